#pragma once

// A routine's trigger, edited as its JSON text, with the trigger in words
// above it. It starts from a weekly schedule on Monday at 08:00 in the
// device's time zone: an empty text takes that default when first shown.

#include <QString>
#include <QWidget>

class QLabel;

namespace wenlo {

class ProseEditor;

class TriggerEditor : public QWidget
{
    Q_OBJECT
public:
    explicit TriggerEditor(QString json, QWidget *parent = nullptr);

    const QString &json() const { return m_json; }
    void setReadOnly(bool readOnly);

    // The JSON of the trigger an empty field starts from.
    static QString defaultJSON();

Q_SIGNALS:
    // The user changed the trigger.
    void jsonChanged(const QString &json);
    // The default was taken for an empty text, without the user doing
    // anything; a host that keeps no value for it has nothing to save.
    void defaultTaken(const QString &json);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showSummary();

    QString m_json;
    bool m_shown = false;
    QLabel *m_summary;
    ProseEditor *m_text;
};

} // namespace wenlo
