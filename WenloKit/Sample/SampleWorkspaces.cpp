// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<QList<WorkspaceChoice>> SampleCanonService::workspaces()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<SessionResult> SampleCanonService::switchWorkspace(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<SessionResult> SampleCanonService::createAnotherWorkspace(QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<void> SampleCanonService::endSession()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

QCoro::Task<Account> SampleCanonService::setContentLanguage(QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Account> SampleCanonService::setTimeZone(QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

} // namespace wenlo
