// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<QList<Draft>> SampleCanonService::drafts(std::optional<DraftStatus>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Draft> SampleCanonService::draft(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<AcceptedDraft> SampleCanonService::acceptDraft(QUuid, std::optional<DraftEdits>, QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Draft> SampleCanonService::dismissDraft(QUuid, QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

} // namespace wenlo
