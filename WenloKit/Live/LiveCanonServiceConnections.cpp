#include "WenloKit/Live/ConnectionConversions.h"
#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Live/WireNames.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace S = Components::Schemas;
namespace Op = Operations;

namespace {

// Documents are read one page deep.
constexpr qint64 documentPage = 100;

Op::UpdateConnection::InputJsonPayload updateBody(const ConnectionUpdate &update)
{
    Op::UpdateConnection::InputJsonPayload body;
    body.name = update.name;
    if (update.folders) {
        S::ConnectionConfig config;
        config.folders = live::wireSourceFolders(*update.folders);
        body.config = std::move(config);
    }
    // Labels replace folders: a mail connection has only labels.
    if (update.labels) {
        S::ConnectionConfig config;
        config.labels = live::wireSourceFolders(*update.labels);
        body.config = std::move(config);
    }
    if (update.sensitivity)
        body.sensitivity = live::wireSensitivity(*update.sensitivity);
    body.paused = update.paused;
    if (update.syncEverything)
        body.testSync = false;
    return body;
}

} // namespace

QCoro::Task<QList<Connector>> LiveCanonService::connectors()
{
    const auto output = co_await callServer(client().listConnectors());
    co_return answer(output, [](const auto &ok) { return convertAll(ok.body.json().items, live::makeConnector); });
}

QCoro::Task<QList<Connection>> LiveCanonService::connections()
{
    const auto output = co_await callServer(client().listConnections());
    co_return answer(output, [](const auto &ok) { return convertAll(ok.body.json().items, live::makeConnection); });
}

QCoro::Task<Connection> LiveCanonService::createConnection(QString connectorKind, Sensitivity sensitivity)
{
    Op::CreateConnection::InputJsonPayload body;
    body.kind = std::move(connectorKind);
    body.sensitivity = live::wireSensitivity(sensitivity);
    const auto output = co_await callServer(client().createConnection({.body = {std::move(body)}}));
    co_return answer(output, [](const auto &created) { return live::makeConnection(created.body.json()); });
}

QCoro::Task<Connection> LiveCanonService::updateConnection(QUuid id, ConnectionUpdate update)
{
    const auto output =
        co_await callServer(client().updateConnection({.path = {uuidLower(id)}, .body = {updateBody(update)}}));
    co_return answer(output, [](const auto &ok) { return live::makeConnection(ok.body.json()); });
}

QCoro::Task<void> LiveCanonService::deleteConnection(QUuid id)
{
    const auto output = co_await callServer(client().deleteConnection({.path = {uuidLower(id)}}));
    answer(output, [](const auto &) {});
}

QCoro::Task<Connection> LiveCanonService::syncConnection(QUuid id)
{
    const auto output = co_await callServer(client().syncConnection({.path = {uuidLower(id)}}));
    co_return answer(output, [](const auto &ok) { return live::makeConnection(ok.body.json()); });
}

QCoro::Task<QUrl> LiveCanonService::startConnectionSignIn(QUuid id)
{
    const auto output = co_await callServer(client().startConnectionSignIn({.path = {uuidLower(id)}}));
    co_return answer(output, [](const auto &ok) {
        std::optional<QUrl> url = live::parseLink(ok.body.json().url);
        if (!url)
            throw WenloError::server(QStringLiteral("invalid_response"), KitText::tr("The sign-in address isn't valid."));
        return std::move(*url);
    });
}

QCoro::Task<Connection> LiveCanonService::setConnectionToken(QUuid id, QString token, std::optional<QString> clientID)
{
    Op::SetConnectionToken::InputJsonPayload body;
    body.token = std::move(token);
    body.clientId = std::move(clientID);
    const auto output =
        co_await callServer(client().setConnectionToken({.path = {uuidLower(id)}, .body = {std::move(body)}}));
    co_return answer(output, [](const auto &ok) { return live::makeConnection(ok.body.json()); });
}

QCoro::Task<QList<SourceFolder>> LiveCanonService::connectionFolders(QUuid id, std::optional<QString> parentID)
{
    const auto output = co_await callServer(
        client().listConnectionFolders({.path = {uuidLower(id)}, .query = {.parent = std::move(parentID)}}));
    co_return answer(output, [](const auto &ok) { return convertAll(ok.body.json().items, live::makeSourceFolder); });
}

QCoro::Task<QList<SourceDocument>> LiveCanonService::documents(std::optional<QUuid> connectionID,
                                                               std::optional<SourceDocument::Status> status)
{
    Op::ListDocuments::Input input;
    if (status)
        input.query.status = live::byName(*status, S::DocumentStatus::_new);
    if (connectionID)
        input.query.connectionId = uuidLower(*connectionID);
    input.query.limit = documentPage;
    const auto output = co_await callServer(client().listDocuments(std::move(input)));
    co_return answer(output, [](const auto &ok) { return convertAll(ok.body.json().items, live::makeSourceDocument); });
}

} // namespace wenlo
