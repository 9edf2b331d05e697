#include "RoutineRunner.h"

#include "WenloKit/ClaudeCode/ClaudeModel.h"
#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Routines/BackgroundPrompt.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Log.h"
#include "WenloKit/Support/Property.h"
#include "WenloKit/Support/Text.h"

#include <QDir>
#include <QPointer>
#include <QTimer>

#include <stop_token>

namespace wenlo {

namespace {

// The user-facing text of whatever a step threw.
QString describe(const std::exception_ptr &failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return KitText::tr("Something went wrong. Try again.");
    }
}

RoutineRunner::Outcome failedWith(QString error)
{
    return RoutineRunner::Outcome {true, QString(), std::move(error)};
}

// A run whose workspace was left before it ended.
QString signedOut()
{
    return KitText::tr("Signed out of Wenlo.");
}

// Removing a run's folder ignores every failure.
void removeFolder(const QString &folder)
{
    QDir(folder).removeRecursively();
}

// Makes the run's private folder and any missing parents, each 0700; the
// error text when that fails.
std::optional<QString> makePrivateRunFolder(const QString &folder)
{
    try {
        makePrivateFolders(folder);
    } catch (const PlatformError &error) {
        return error.description();
    }
    return std::nullopt;
}

// A turn nobody awaits. A turn reports its runs' failures itself; anything
// else that escapes it is logged, never lost silently.
QCoro::Task<> detachedTurn(QPointer<RoutineRunner> runner, bool forced)
{
    try {
        if (runner)
            co_await runner->pollOnce(forced);
    } catch (const std::exception &error) {
        qCWarning(conversationLog) << "A routine turn failed:" << error.what();
    }
}

// Fires `stop` once `deadline` has passed on the continuous clock, looking
// at it at least every `check`.
class Deadline : public QObject
{
public:
    Deadline(std::chrono::nanoseconds deadline, std::function<std::chrono::nanoseconds()> clock,
             std::chrono::milliseconds check, std::stop_source stop)
        : m_deadline(deadline)
        , m_clock(std::move(clock))
        , m_check(check)
        , m_stop(std::move(stop))
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { arm(); });
        arm();
    }

    bool hasPassed() const { return m_passed; }

private:
    void arm()
    {
        const auto remaining = m_deadline - m_clock();
        if (remaining <= std::chrono::nanoseconds::zero()) {
            m_passed = true;
            m_stop.request_stop();
            return;
        }
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(remaining);
        m_timer.start(std::min(wait, m_check));
    }

    std::chrono::nanoseconds m_deadline;
    std::function<std::chrono::nanoseconds()> m_clock;
    std::chrono::milliseconds m_check;
    std::stop_source m_stop;
    QTimer m_timer;
    bool m_passed = false;
};

} // namespace

QString RoutineRunner::enabledKey()
{
    return QStringLiteral("runsRoutinesInBackground");
}

RoutineRunner::RoutineRunner(AppModel &app, ConversationEngine &engine, QSettings &defaults,
                             std::function<bool()> canUseClaude, Options options, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_engine(engine)
    , m_defaults(defaults)
    , m_canUseClaude(std::move(canUseClaude))
    , m_options(std::move(options))
    , m_isEnabled(defaults.value(enabledKey(), false).toBool())
{
    // No activity is held while routines are on: nothing throttles or
    // suspends an idle process here.
    connect(&app, &AppModel::leavingWorkspace, this, [this] {
        m_workspace.request_stop();
        m_workspace = std::stop_source();
    });
}

RoutineRunner::~RoutineRunner()
{
    if (m_loop)
        m_loop->cancel();
}

void RoutineRunner::setEnabled(bool enabled)
{
    // Stored and acted on also when unchanged; only a change notifies.
    m_defaults.setValue(enabledKey(), enabled);
    assignProperty(m_isEnabled, enabled, this, &RoutineRunner::isEnabledChanged);
    if (enabled)
        pollNow(false);
}

void RoutineRunner::setCurrent(std::optional<RoutineRun> value)
{
    assignProperty(m_current, std::move(value), this, &RoutineRunner::currentChanged);
}

void RoutineRunner::setLastError(std::optional<QString> value)
{
    assignProperty(m_lastError, std::move(value), this, &RoutineRunner::lastErrorChanged);
}

void RoutineRunner::setWorking(bool value)
{
    assignProperty(m_isWorking, value, this, &RoutineRunner::isWorkingChanged);
}

void RoutineRunner::pollNow(bool forced)
{
    [[maybe_unused]] QCoro::Task<> running = detachedTurn(this, forced);
}

void RoutineRunner::startLoop(std::chrono::milliseconds interval)
{
    // Only the loop stops: a turn it is awaiting carries its run through to
    // the report, and the new loop's first turn, finding it at work, ends.
    if (m_loop)
        m_loop->cancel();
    const AppTask task;
    m_loop = task;
    Q_EMIT isLoopingChanged();

    const auto loop = [](QPointer<RoutineRunner> runner, AppTask task,
                         std::chrono::milliseconds interval) -> QCoro::Task<> {
        while (!task.isCancelled()) {
            if (!runner)
                co_return;
            co_await detachedTurn(runner, false);
            if (!runner)
                co_return;
            co_await runner->sleep(interval, task);
        }
    };
    [[maybe_unused]] QCoro::Task<> running = loop(this, task, interval);
}

QCoro::Task<> RoutineRunner::sleep(std::chrono::milliseconds duration, AppTask task) const
{
    const auto clock = m_options.continuousClock;
    const auto check = m_options.clockCheck;
    const auto deadline = clock() + duration;
    while (!task.isCancelled()) {
        const auto remaining = deadline - clock();
        if (remaining <= std::chrono::nanoseconds::zero())
            co_return;
        co_await task.sleep(std::min(std::chrono::ceil<std::chrono::milliseconds>(remaining), check));
    }
}

QCoro::Task<> RoutineRunner::pollOnce(bool forced)
{
    if ((!m_isEnabled && !forced) || m_isWorking || !m_canUseClaude() || !m_app.account())
        co_return;
    setWorking(true);
    // A turn works for the workspace it began in, and a sign-out ends that
    // workspace's session only after the turn reported its run.
    const AppModel::ServicePointer service = m_app.service();
    const SessionHolds::Hold hold = m_app.holdSession();
    const std::stop_token left = m_workspace.get_token();
    while ((m_isEnabled || forced) && m_canUseClaude() && !left.stop_requested()) {
        std::optional<ClaimedRoutineRun> claimed;
        try {
            claimed = co_await m_app.claimRoutineRun();
        } catch (...) {
            // Not recorded: the next turn simply tries again.
            break;
        }
        if (!claimed)
            break;
        co_await carryOutAndReport(std::move(*claimed), service, left);
    }
    setWorking(false);
}

QCoro::Task<> RoutineRunner::carryOutAndReport(
    ClaimedRoutineRun claimed, AppModel::ServicePointer service, std::stop_token left)
{
    const QUuid runID = claimed.run.id;
    setCurrent(claimed.run);
    const Outcome outcome = co_await runClaimedRun(std::move(claimed), left);
    try {
        co_await reportOutcome(service, runID, outcome);
        setLastError(outcome.failed ? std::optional(outcome.error) : std::nullopt);
    } catch (...) {
        setLastError(describe(std::current_exception()));
    }
    m_app.refreshRoutineRuns();
    m_app.refreshInbox();
    m_app.refreshActions();
    m_app.refreshOpenQuestions();
    m_app.refreshCoverage();
    setCurrent(std::nullopt);
}

QString RoutineRunner::backgroundPrompt() const
{
    return backgroundRoutinePrompt(m_app.account(), m_options.clock->now());
}

QCoro::Task<RoutineRunner::Outcome> RoutineRunner::runClaimedRun(ClaimedRoutineRun claimed, std::stop_token left)
{
    const QString base = m_options.conversationsFolder;
    const QString folder = base.isEmpty() ? QString()
                                          : QDir(base).filePath(QStringLiteral("routine-") + uuidUpper(claimed.run.id));
    const auto folderFailure = base.isEmpty()
        ? std::optional(KitText::tr("The conversations folder can't be found."))
        : makePrivateRunFolder(folder);
    if (folderFailure)
        co_return failedWith(KitText::tr("Couldn't prepare a folder for it: %1").arg(*folderFailure));

    // Claimed in a workspace that has been left: the key now is another
    // workspace's, or there is none.
    if (left.stop_requested() || !m_app.apiKey() || !m_app.account()) {
        removeFolder(folder);
        co_return failedWith(signedOut());
    }
    ConversationSetup setup(folder, m_app.serverURL(), *m_app.apiKey(), ClaudeModel::defaultModel().id, std::nullopt,
                            backgroundPrompt(), ClaudeSession::new_(QUuid::createUuid()), std::nullopt);
    setup.routineRunID = claimed.run.id;

    std::shared_ptr<ConversationChannel> channel;
    std::exception_ptr failure;
    try {
        channel = co_await m_engine.start(std::move(setup));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        removeFolder(folder);
        co_return failedWith(describe(failure));
    }
    if (left.stop_requested()) {
        channel->close();
        removeFolder(folder);
        co_return failedWith(signedOut());
    }

    try {
        co_await channel->send(claimed.prompt);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The process may still run: closing it costs nothing.
        channel->close();
        removeFolder(folder);
        co_return failedWith(describe(failure));
    }

    const Outcome outcome = co_await waitForOutcome(channel, left);
    channel->close();
    removeFolder(folder);
    co_return outcome;
}

QCoro::Task<RoutineRunner::Outcome> RoutineRunner::waitForOutcome(
    std::shared_ptr<ConversationChannel> channel, std::stop_token left)
{
    // The reader races the time limit and the workspace: the deadline, or
    // leaving the workspace, stops the reading.
    std::stop_source stop;
    Deadline deadline(m_options.continuousClock() + m_options.timeout, m_options.continuousClock,
                            m_options.clockCheck, stop);
    const std::stop_callback leaving(left, [stop]() mutable { stop.request_stop(); });
    QString lastAnswer;
    while (true) {
        const std::optional<ClaudeEvent> event = co_await channel->events().next(stop.get_token());
        if (!event) {
            if (left.stop_requested())
                co_return failedWith(signedOut());
            if (deadline.hasPassed())
                co_return failedWith(KitText::tr("It took too long and was stopped."));
            co_return failedWith(KitText::tr("Claude Code stopped before it finished."));
        }
        if (const auto *text = event->asText()) {
            lastAnswer = text->text;
        } else if (const auto *finished = event->asTurnFinished()) {
            if (finished->errorText)
                co_return failedWith(*finished->errorText);
            co_return Outcome {false, lastAnswer.trimmed(), QString()};
        }
    }
}

QCoro::Task<> RoutineRunner::reportOutcome(AppModel::ServicePointer service, QUuid runID, Outcome outcome)
{
    if (!service)
        throw WenloError::unauthenticated();
    co_await service->finishRoutineRun(runID, outcome.failed, outcome.summary, outcome.error);
}

} // namespace wenlo
