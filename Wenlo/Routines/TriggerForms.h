#pragma once

// The forms of the trigger editor, one per kind of trigger. Each shows the
// value the editor hands it and reports every change as the whole new
// trigger; the editor stores it and hands the value back, so a form holds
// nothing the editor does not.

#include "WenloKit/Business/BusinessValue.h"
#include "WenloKit/Routines/RoutineTrigger.h"

#include <QDateTime>
#include <QList>
#include <QTime>
#include <QWidget>

#include <optional>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimeEdit;
class QToolButton;
class QVBoxLayout;

namespace wenlo {

class AppModel;

// The time picker's time for a schedule's "at" text: the first two numbers
// between colons as hour and minute (8 and 0 when missing), today in the
// local zone; `now` itself when they name no time of day.
QDateTime triggerTimeDate(const QString &at, const QDateTime &now = QDateTime::currentDateTime());
// A picked time as "at" text: "07:05".
QString triggerTimeText(const QTime &time);

class ScheduleForm : public QWidget
{
    Q_OBJECT
public:
    explicit ScheduleForm(QWidget *parent = nullptr);
    void setSchedule(const RoutineTrigger::Schedule &schedule);

Q_SIGNALS:
    void changed(const RoutineTrigger &trigger);

private:
    void store(RoutineTrigger::Schedule schedule);

    RoutineTrigger::Schedule m_value;
    QGridLayout *m_grid;
    QComboBox *m_every;
    QComboBox *m_weekday;
    QSpinBox *m_day;
    QTimeEdit *m_at;
    QLineEdit *m_timeZone;
};

class EventForm : public QWidget
{
    Q_OBJECT
public:
    explicit EventForm(QWidget *parent = nullptr);
    void setEvent(const RoutineTrigger::EventTrigger &event);

Q_SIGNALS:
    void changed(const RoutineTrigger &trigger);

private:
    void store(RoutineTrigger::EventTrigger event);

    RoutineTrigger::EventTrigger m_value;
    QComboBox *m_tools;
    QLabel *m_mineNote;
    QList<std::pair<QString, QCheckBox *>> m_types;
};

class FilterRow;

class ConditionForm : public QWidget
{
    Q_OBJECT
public:
    explicit ConditionForm(AppModel *app, QWidget *parent = nullptr);
    ~ConditionForm() override;
    // `type` is the business type of the condition's object type, if any.
    void setCondition(const RoutineTrigger::Condition &condition, const std::optional<BusinessType> &type);

    // The rows in the order of the filters.
    QList<QWidget *> filterRows() const;

Q_SIGNALS:
    void changed(const RoutineTrigger &trigger);

private:
    void store(RoutineTrigger::Condition condition);
    // Changes the filter with that id, wherever it stands now; a row whose
    // filter is gone changes nothing.
    void editFilter(const QUuid &id, const std::function<void(RoutineTrigger::Filter &)> &edit);
    void removeFilter(const QUuid &id);
    void syncRows();

    AppModel *m_app;
    RoutineTrigger::Condition m_value;
    std::optional<BusinessType> m_type;
    QComboBox *m_objectType;
    QVBoxLayout *m_rowsLayout;
    QList<FilterRow *> m_rows;
    QToolButton *m_add;
    QCheckBox *m_repeat;
    QSpinBox *m_repeatDays;
};

} // namespace wenlo
