// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<MatchGroupPage> SampleCanonService::matchGroups()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<void> SampleCanonService::decideMatchGroups(QList<MatchGroupDecision>, QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

QCoro::Task<QList<BusinessObjectSummary>> SampleCanonService::entryObjects(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<void> SampleCanonService::linkObject(QUuid, QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

QCoro::Task<void> SampleCanonService::unlinkObject(QUuid, QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

} // namespace wenlo
