#pragma once

// The Activity tab: the workspace's audit log, newest first, one section per
// day, read a page at a time, narrowed by area and (for admins and owners) by
// who acted. A row about an entry, a draft or a question shows it in the main
// window.
//
// Controls tests and the end-to-end run reach: the pickers "activityArea" and
// "activityPerson", the lines "activityError" and "activityEmpty", the day
// sections "activityDay", the rows "activityRow" (property "rowID"), the
// button "activityShowOlder" and the indicator "activityLoading".

#include "Common/Environment.h"
#include "WenloKit/Business/ActivityLog.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QDate>
#include <QLocale>
#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace wenlo {

class FormSection;
class Spinner;

// One row of a day: an event's sentence and time, or the day's tool syncs. A
// row that leads somewhere is a link over its whole area.
class ActivityRowView : public QAbstractButton
{
    Q_OBJECT
public:
    explicit ActivityRowView(ActivityDay::Row row, QWidget *parent = nullptr);

    const ActivityDay::Row &row() const { return m_row; }
    std::optional<ActivityDestination> destination() const;
    bool isHovering() const { return m_hovering; }
    QLabel *sentenceLabel() const { return m_sentence; }

Q_SIGNALS:
    void opened(const wenlo::ActivityDestination &destination);

protected:
    void paintEvent(QPaintEvent *) override { }
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void showSentence();

    ActivityDay::Row m_row;
    QLabel *m_sentence;
    bool m_hovering = false;
};

class ActivitySettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit ActivitySettingsView(Environment environment, QWidget *parent = nullptr);
    ~ActivitySettingsView() override;

    // The events kept by the area and the actor label (empty keeps everyone), in order.
    static QList<ActivityEvent> filteredEvents(
        const QList<ActivityEvent> &events, ActivityLog::Area area, const QString &person);
    // Every actor label once, sorted by plain comparison of the texts.
    static QStringList people(const QList<ActivityEvent> &events);
    // "Today", "Yesterday", else the weekday, day and month in the locale's words.
    static QString dayTitle(const QDate &day, const QDate &today, const QLocale &locale = QLocale());
    static QString areaLabel(ActivityLog::Area area);

    const QList<ActivityEvent> &events() const { return m_events; }
    const std::optional<qint64> &nextBefore() const { return m_nextBefore; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &error() const { return m_error; }
    ActivityLog::Area area() const { return m_area; }
    const QString &person() const { return m_person; }
    void setArea(ActivityLog::Area area);
    void setPerson(const QString &person);

    // The newest page, or with `more` the next older one; nothing while a page loads.
    void load(bool more);
    // Shows the destination in the main window and brings that window forward.
    void open(const ActivityDestination &destination);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<> loading(std::optional<qint64> before, bool more, quint64 generation);
    static QCoro::Task<> openEntry(AppModel *app, QUuid id);
    // A new workspace drops the old one's log and any page still on its way.
    void followWorkspace();
    void refresh();
    void refreshPeople();
    void refreshDays();

    Environment m_env;
    QList<ActivityEvent> m_events;
    std::optional<qint64> m_nextBefore;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    QString m_person;
    ActivityLog::Area m_area = ActivityLog::Area::everything;
    std::optional<QUuid> m_workspace;
    // Raised by every load and every workspace change: only the newest
    // load's page is taken.
    quint64 m_generation = 0;

    FormSection *m_filters;
    QComboBox *m_areaBox;
    QLabel *m_personLabel;
    QComboBox *m_personBox;
    FormSection *m_message;
    QLabel *m_errorLine;
    QLabel *m_emptyLine;
    QWidget *m_days;
    QVBoxLayout *m_daysLayout;
    QWidget *m_paging;
    Spinner *m_spinner;
    QPushButton *m_showOlder;
};

} // namespace wenlo
