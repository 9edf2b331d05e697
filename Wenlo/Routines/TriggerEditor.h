#pragma once

// A routine's trigger, edited in words (the kind, its form and a summary
// line) or as its JSON text. Every change in words rewrites the text; typing
// in the JSON mode changes the text alone, and "Edit in words" reads it back.
// A text that is not a trigger is shown raw and left as it is, and an empty
// text takes the default weekly schedule when the editor is first shown.

#include "WenloKit/Routines/RoutineTrigger.h"

#include <QString>
#include <QWidget>

class QAbstractButton;
class QButtonGroup;
class QLabel;

namespace wenlo {

class AppModel;
class ConditionForm;
class EventForm;
class ProseEditor;
class ScheduleForm;

class TriggerEditor : public QWidget
{
    Q_OBJECT
public:
    // The kinds of trigger, in the picker's order.
    using Kind = RoutineTrigger::Case;

    // `app` gives the business types; it may be null.
    TriggerEditor(AppModel *app, QString json, QWidget *parent = nullptr);
    ~TriggerEditor() override;

    const QString &json() const { return m_json; }
    const RoutineTrigger &trigger() const { return m_trigger; }
    // The user chose the JSON mode.
    bool showsJSON() const { return m_showsJSON; }
    // The JSON mode is on screen: chosen, or forced by a text that is not a trigger.
    bool isShowingJSON() const;
    void setReadOnly(bool readOnly);

    // The one way a change reaches the text: takes the trigger and writes its JSON.
    void store(const RoutineTrigger &trigger);
    // Replaces the trigger by the kind's default.
    void chooseKind(Kind kind);
    // Reads the text into the trigger; an empty text takes the trigger's JSON.
    void loadTrigger();

    static QString kindTitle(Kind kind);
    static QString kindName(Kind kind);
    // The trigger a new choice of kind starts from; a condition starts on
    // the first business type that has objects.
    static RoutineTrigger defaultTrigger(Kind kind, const AppModel *app);
    // The JSON of the trigger an empty field starts from.
    static QString defaultJSON();
    // A business type's name for the summary, or the key itself.
    QString typeName(const QString &key) const;

Q_SIGNALS:
    // The text changed through the editor: a change in words or typing.
    void jsonChanged(const QString &json);
    // The default was taken for an empty text, without the user doing
    // anything; a host that keeps no value for it has nothing to save.
    void defaultTaken(const QString &json);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void setJSON(const QString &json);
    // The mode, the kind picker, the form and the summary from the state.
    void refresh();

    AppModel *m_app;
    QString m_json;
    RoutineTrigger m_trigger;
    bool m_showsJSON = false;
    bool m_shown = false;

    QWidget *m_words;
    QButtonGroup *m_kinds;
    ScheduleForm *m_schedule;
    ConditionForm *m_condition;
    EventForm *m_event;
    QLabel *m_summary;
    QAbstractButton *m_editJSON;
    QWidget *m_raw;
    ProseEditor *m_text;
    QAbstractButton *m_editWords;
};

} // namespace wenlo
