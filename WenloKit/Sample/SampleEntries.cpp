// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<Account> SampleCanonService::account()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QList<EntityType>> SampleCanonService::entityTypes()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<EntityPage> SampleCanonService::entities(EntityQuery, std::optional<QString>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Entity> SampleCanonService::entity(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QList<Version>> SampleCanonService::versions(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Version> SampleCanonService::decideVersion(QUuid, qint64, ReviewDecision, QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Entity> SampleCanonService::createEntity(EntityDraft)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Version> SampleCanonService::proposeVersion(QUuid, FieldValues, QList<Source>, QString, qint64, bool)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Entity> SampleCanonService::updateEntity(QUuid, EntityPatch)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Entity> SampleCanonService::verifyEntity(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<TypeChangePreview> SampleCanonService::previewTypeChange(QUuid, QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Entity> SampleCanonService::changeEntityType(QUuid, QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

} // namespace wenlo
