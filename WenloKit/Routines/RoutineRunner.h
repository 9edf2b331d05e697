#pragma once

// Carries out, on this machine, the routine runs that the server queued:
// claims the next run, runs it through the user's own Claude Code in a
// private folder until Claude Code finishes its turn or the time limit runs
// out, reports the outcome and has the application model reload what a
// routine can change. A turn comes at once when the loop starts, then an
// interval after the previous turn ended, and whenever a view asks.
//
// Lives on the main thread, like everything it starts; nothing blocks. The
// application model, the engine and the settings must outlive it.
//
// Every run it claims is reported exactly once, done or failed: restarting
// the loop, switching background routines off or losing Claude Code during
// a run never drops a claimed run. Leaving the workspace (a sign-out, a
// switch) ends its run, which is reported to the workspace it was claimed in
// (before a sign-out ends that workspace's session).

#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/AppModel/AppTask.h"
#include "WenloKit/ClaudeCode/ConversationEngine.h"
#include "WenloKit/Routines/RoutineRun.h"
#include "WenloKit/Support/Clock.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSettings>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace wenlo {

class RoutineRunner : public QObject
{
    Q_OBJECT

public:
    struct Options {
        // The longest one run may take, on the continuous clock.
        std::chrono::milliseconds timeout {900'000};
        // The folder in which each run gets its own folder ("Conversations"
        // in the application's data folder); empty when it can't be found.
        QString conversationsFolder;
        // A clock that keeps counting while the machine sleeps; the loop's
        // interval and the time limit are measured on it.
        std::function<std::chrono::nanoseconds()> continuousClock = continuousNow;
        // The longest a wait goes without looking at the continuous clock:
        // the timers underneath stop while the machine sleeps.
        std::chrono::milliseconds clockCheck {1'000};
        // Today's date for the background prompt.
        const Clock *clock = &Clock::system();
    };

    // What one run came to.
    struct Outcome {
        bool failed = false;
        QString summary;
        QString error;

        bool operator==(const Outcome &) const = default;
    };

    // The settings key of isEnabled.
    static QString enabledKey();

    // Reads isEnabled from the settings; starts no turn and no loop.
    RoutineRunner(AppModel &app, ConversationEngine &engine, QSettings &defaults, std::function<bool()> canUseClaude,
                  Options options, QObject *parent = nullptr);
    ~RoutineRunner() override;

    // Whether background routines run on this machine. Setting it stores
    // it, also when unchanged, and switching on asks for a turn at once.
    bool isEnabled() const { return m_isEnabled; }
    void setEnabled(bool enabled);

    // The run being carried out.
    const std::optional<RoutineRun> &current() const { return m_current; }
    // Why the last run or its report failed; none after a run reported done.
    const std::optional<QString> &lastError() const { return m_lastError; }
    // A turn claims and carries out runs.
    bool isWorking() const { return m_isWorking; }
    // The loop has been started (and not replaced since).
    bool isLooping() const { return m_loop.has_value(); }

    // Replaces the loop: a turn now, then one `interval` after each turn
    // ended. A turn of the old loop that is at work goes on to its end.
    void startLoop(std::chrono::milliseconds interval);
    // A turn now; a forced one runs even with background routines off.
    void pollNow(bool forced);

    // One turn, for the loop, pollNow and tests.
    QCoro::Task<> pollOnce(bool forced);

    // The system prompt of a run, for the signed-in account and today.
    QString backgroundPrompt() const;

Q_SIGNALS:
    void isEnabledChanged();
    void currentChanged();
    void lastErrorChanged();
    void isWorkingChanged();
    void isLoopingChanged();

private:
    // A run belongs to the workspace it was claimed in: `service` is that
    // workspace's, and `left` stops when it is left.
    QCoro::Task<> carryOutAndReport(ClaimedRoutineRun claimed, AppModel::ServicePointer service, std::stop_token left);
    QCoro::Task<Outcome> runClaimedRun(ClaimedRoutineRun claimed, std::stop_token left);
    QCoro::Task<Outcome> waitForOutcome(std::shared_ptr<ConversationChannel> channel, std::stop_token left);
    static QCoro::Task<> reportOutcome(AppModel::ServicePointer service, QUuid runID, Outcome outcome);
    // Waits until `duration` has passed on the continuous clock, or `task`
    // is cancelled.
    QCoro::Task<> sleep(std::chrono::milliseconds duration, AppTask task) const;

    void setCurrent(std::optional<RoutineRun> value);
    void setLastError(std::optional<QString> value);
    void setWorking(bool value);

    AppModel &m_app;
    ConversationEngine &m_engine;
    QSettings &m_defaults;
    std::function<bool()> m_canUseClaude;
    Options m_options;

    bool m_isEnabled = false;
    std::optional<RoutineRun> m_current;
    std::optional<QString> m_lastError;
    bool m_isWorking = false;
    std::optional<AppTask> m_loop;
    // Stopped when the workspace signed in to is left.
    std::stop_source m_workspace;
};

} // namespace wenlo
