#include "LiveCalls.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

namespace {

WenloError notAvailable()
{
    return WenloError::server(QStringLiteral("not_available"), KitText::tr("This isn't available yet."));
}

} // namespace

QCoro::Task<QList<BusinessType>> LiveCanonService::objectTypes()
{
    throw notAvailable();
}

QCoro::Task<BusinessObjectPage> LiveCanonService::objects(QString, QString, std::optional<BusinessRelatedFilter>, std::optional<QString>)
{
    throw notAvailable();
}

QCoro::Task<BusinessObject> LiveCanonService::object(QUuid)
{
    throw notAvailable();
}

QCoro::Task<QUuid> LiveCanonService::splitObject(QUuid, QList<QUuid>)
{
    throw notAvailable();
}

QCoro::Task<QList<GraphProposal>> LiveCanonService::graphProposals()
{
    throw notAvailable();
}

QCoro::Task<void> LiveCanonService::decideGraphProposal(QUuid, bool, QString)
{
    throw notAvailable();
}

QCoro::Task<MatchGroupPage> LiveCanonService::matchGroups()
{
    throw notAvailable();
}

QCoro::Task<void> LiveCanonService::decideMatchGroups(QList<MatchGroupDecision>, QString)
{
    throw notAvailable();
}

QCoro::Task<QList<BusinessObjectSummary>> LiveCanonService::entryObjects(QUuid)
{
    throw notAvailable();
}

QCoro::Task<void> LiveCanonService::linkObject(QUuid, QUuid)
{
    throw notAvailable();
}

QCoro::Task<void> LiveCanonService::unlinkObject(QUuid, QUuid)
{
    throw notAvailable();
}

BusinessObjectSummary LiveCanonService::objectSummary(const Components::Schemas::ObjectSummary &)
{
    throw notAvailable();
}

BusinessValue LiveCanonService::businessValue(const Components::Schemas::TypedValue &)
{
    throw notAvailable();
}

BusinessValues LiveCanonService::businessValues(const Components::Schemas::Values &)
{
    throw notAvailable();
}

} // namespace wenlo
