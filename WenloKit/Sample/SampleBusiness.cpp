// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<QList<BusinessType>> SampleCanonService::objectTypes()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<BusinessObjectPage> SampleCanonService::objects(QString, QString, std::optional<BusinessRelatedFilter>, std::optional<QString>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<BusinessObject> SampleCanonService::object(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QUuid> SampleCanonService::splitObject(QUuid, QList<QUuid>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QList<GraphProposal>> SampleCanonService::graphProposals()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<void> SampleCanonService::decideGraphProposal(QUuid, bool, QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

} // namespace wenlo
