// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<QList<Member>> SampleCanonService::members()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<void> SampleCanonService::removeMember(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

QCoro::Task<QList<Invite>> SampleCanonService::invites()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Invite> SampleCanonService::createInvite(QString, Role)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<void> SampleCanonService::revokeInvite(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

QCoro::Task<ActivityPage> SampleCanonService::auditLog(std::optional<qint64>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<CreatedAPIKey> SampleCanonService::createAPIKey(QString, Role)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QList<APIKey>> SampleCanonService::apiKeys()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<void> SampleCanonService::revokeAPIKey(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

} // namespace wenlo
