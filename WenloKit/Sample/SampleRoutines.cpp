// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<QList<RoutineRun>> SampleCanonService::routineRuns(std::optional<QUuid>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<std::optional<ClaimedRoutineRun>> SampleCanonService::claimRoutineRun()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<RoutineRun> SampleCanonService::finishRoutineRun(QUuid, bool, QString, QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<RoutineRun> SampleCanonService::runRoutine(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<ServerRuns> SampleCanonService::workspaceAI()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<ServerRuns> SampleCanonService::setProviderKey(AIProvider, QString, QString, bool)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<ServerRuns> SampleCanonService::removeProviderKey(AIProvider)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<ServerRuns> SampleCanonService::setServerRuns(bool)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

} // namespace wenlo
