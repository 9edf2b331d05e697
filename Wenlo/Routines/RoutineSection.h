#pragma once

// A routine entry's recent runs and its "Run now" action: the last five runs
// with their state, a reminder when nothing would carry the routine out on
// its own, and the failure of the last "Run now".

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Routines/RoutineRun.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QWidget>

#include <optional>
#include <stop_token>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace wenlo {

class RoutineSection : public QWidget
{
    Q_OBJECT
public:
    // Only the entry's id is used.
    RoutineSection(Environment environment, Entity entity, QWidget *parent = nullptr);
    ~RoutineSection() override;

    // This routine's runs as last loaded, in the server's order.
    const QList<RoutineRun> &runs() const { return m_runs; }
    const std::optional<QString> &error() const { return m_error; }
    bool isQueueing() const { return m_isQueueing; }

    // What a press of "Run now" does: behind the Claude Code consent, queue
    // a run, have this computer carry it out, and load the runs again.
    void runNow();

    // The status's symbol and text in the run rows.
    static QString statusSymbol(RoutineRun::Status status);
    static QString statusText(RoutineRun::Status status);
    // The error of a run that failed or was skipped, the summary of the others.
    static QString detailText(const RoutineRun &run);

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The load follows the entry and every status of the model's recent runs.
    QString loadingKey() const;
    void restartLoading();
    // The routine's runs, or none when they could not be read.
    static QCoro::Task<std::optional<QList<RoutineRun>>> readRuns(AppModel *app, QUuid id);
    void queue();
    void setRuns(QList<RoutineRun> runs);
    void setQueueing(bool queueing);
    void setError(std::optional<QString> error);
    void refreshReminder();
    void refreshRunButton();
    QWidget *makeRow(const RoutineRun &run);

    Environment m_env;
    Entity m_entity;
    QList<RoutineRun> m_runs;
    std::optional<QString> m_error;
    bool m_isQueueing = false;

    bool m_started = false;
    QString m_loadingKey;
    std::optional<TaskHandle> m_loading;

    QPushButton *m_runNow;
    QLabel *m_reminder;
    QLabel *m_empty;
    QWidget *m_rows = nullptr;
    QVBoxLayout *m_column;
    QWidget *m_errorLine;
    QLabel *m_errorText;
};

} // namespace wenlo
