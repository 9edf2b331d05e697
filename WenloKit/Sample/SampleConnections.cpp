// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<QList<Connector>> SampleCanonService::connectors()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QList<Connection>> SampleCanonService::connections()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Connection> SampleCanonService::createConnection(QString, Sensitivity)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Connection> SampleCanonService::updateConnection(QUuid, ConnectionUpdate)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<void> SampleCanonService::deleteConnection(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

QCoro::Task<Connection> SampleCanonService::syncConnection(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QUrl> SampleCanonService::startConnectionSignIn(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<Connection> SampleCanonService::setConnectionToken(QUuid, QString, std::optional<QString>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QList<SourceFolder>> SampleCanonService::connectionFolders(QUuid, std::optional<QString>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<QList<SourceDocument>> SampleCanonService::documents(std::optional<QUuid>, std::optional<SourceDocument::Status>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

} // namespace wenlo
