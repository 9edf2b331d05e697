// E-mail proposals, the members and routine runs that the Today view and
// the activity bar show, and the workspace's AI provider keys.

#include "AppModel.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Log.h"

namespace wenlo {

// --- E-mail proposals ---

QCoro::Task<SavedEmailDraft> AppModel::executeAction(EmailPreview email)
{
    const ServicePointer service = requireService();
    // An e-mail that belongs to no proposal has nothing on the server to save it under.
    if (!email.proposalID)
        throw WenloError::server(QStringLiteral("invalid"),
            KitText::tr("This email can't be saved; ask Wenlo to write it again."));
    const StateGuard guard = stateGuard();
    SavedEmailDraft saved = co_await service->executeAction(std::move(email));
    if (!guard)
        throw TakenThenSuperseded();
    refreshActions();
    co_return saved;
}

QCoro::Task<std::optional<SavedEmailDraft>> AppModel::loadEmailDraft(QUuid proposalID)
{
    const ServicePointer service = requireService();
    std::optional<SavedEmailDraft> saved = co_await service->emailDraft(proposalID);
    co_return saved;
}

// --- Routine runs ---

void AppModel::refreshRunsAndConnections()
{
    startRefresh(&AppModel::loadRunsAndConnections);
}

QCoro::Task<> AppModel::loadRunsAndConnections(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    try {
        QList<RoutineRun> runs = co_await service->routineRuns(std::nullopt);
        if (guard)
            setRoutineRuns(std::move(runs));
    } catch (const std::exception &error) {
        qCDebug(appModelLog) << "The routine runs failed to load:" << error.what();
    }
    // Every role above viewer sees the connections.
    if (!guard || !(isAdminOrOwner() || canEdit()))
        co_return;
    try {
        QList<Connection> connections = co_await service->connections();
        if (guard)
            storeLoadedConnections(std::move(connections));
    } catch (const std::exception &error) {
        qCDebug(appModelLog) << "The connections failed to load:" << error.what();
    }
}

QCoro::Task<QList<RoutineRun>> AppModel::loadRunsOfRoutine(QUuid routineID)
{
    const ServicePointer service = requireService();
    QList<RoutineRun> runs = co_await service->routineRuns(routineID);
    co_return runs;
}

// --- AI provider keys for runs on the server ---

QCoro::Task<> AppModel::setProviderKey(AIProvider provider, QString key, std::optional<QString> model, bool use)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    // The key goes to the server and is not kept here.
    ServerRuns runs = co_await service->setProviderKey(provider, std::move(key), std::move(model), use);
    if (!guard)
        throw TakenThenSuperseded();
    setServerRuns(std::optional(std::move(runs)));
}

QCoro::Task<> AppModel::removeProviderKey(AIProvider provider)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    ServerRuns runs = co_await service->removeProviderKey(provider);
    if (!guard)
        throw TakenThenSuperseded();
    setServerRuns(std::optional(std::move(runs)));
}

// --- The Today view ---

void AppModel::refreshToday()
{
    refreshInbox();
    refreshActions();
    refreshOpenQuestions();
    refreshRoutineRuns();
    refreshCoverage();
    refreshConnections();
    runDetached(loadMembers());
}

TodayDigest AppModel::todayDigest() const
{
    return TodayDigest::make(m_actions, m_inbox, m_openQuestions, m_routineRuns, currentMemberID(),
                             m_options.clock->now());
}

} // namespace wenlo
