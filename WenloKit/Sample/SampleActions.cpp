// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<SavedEmailDraft> SampleCanonService::executeAction(EmailPreview)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<std::optional<SavedEmailDraft>> SampleCanonService::emailDraft(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QList<ActionProposal>> SampleCanonService::actions(std::optional<ActionProposal::Status>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<ActionProposal> SampleCanonService::action(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<ActionProposal> SampleCanonService::dismissAction(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

} // namespace wenlo
