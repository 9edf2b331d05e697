#include "LiveCalls.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

namespace {

WenloError notAvailable()
{
    return WenloError::server(QStringLiteral("not_available"), KitText::tr("This isn't available yet."));
}

} // namespace

QCoro::Task<QList<Connector>> LiveCanonService::connectors()
{
    throw notAvailable();
}

QCoro::Task<QList<Connection>> LiveCanonService::connections()
{
    throw notAvailable();
}

QCoro::Task<Connection> LiveCanonService::createConnection(QString, Sensitivity)
{
    throw notAvailable();
}

QCoro::Task<Connection> LiveCanonService::updateConnection(QUuid, ConnectionUpdate)
{
    throw notAvailable();
}

QCoro::Task<void> LiveCanonService::deleteConnection(QUuid)
{
    throw notAvailable();
}

QCoro::Task<Connection> LiveCanonService::syncConnection(QUuid)
{
    throw notAvailable();
}

QCoro::Task<QUrl> LiveCanonService::startConnectionSignIn(QUuid)
{
    throw notAvailable();
}

QCoro::Task<Connection> LiveCanonService::setConnectionToken(QUuid, QString, std::optional<QString>)
{
    throw notAvailable();
}

QCoro::Task<QList<SourceFolder>> LiveCanonService::connectionFolders(QUuid, std::optional<QString>)
{
    throw notAvailable();
}

QCoro::Task<QList<SourceDocument>> LiveCanonService::documents(std::optional<QUuid>, std::optional<SourceDocument::Status>)
{
    throw notAvailable();
}

} // namespace wenlo
