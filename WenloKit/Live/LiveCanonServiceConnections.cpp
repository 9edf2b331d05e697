/*
 * Lists, creates, changes and syncs connections, and reads their folders and documents. Each
 * operation follows one path: copy the shared client pointer, build the input, await the call
 * through callServer, then let expectSuccess either yield the payload or throw, and convert that
 * payload into core records. The operations keep no state between calls, so a caller sees a change
 * only in the record an operation returns or by asking again.
 */
#include "LiveCalls.h"

#include "WenloKit/Live/ConnectionConversions.h"
#include "WenloKit/Live/WireNames.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;
namespace Op = Operations;

namespace {

// Documents are read one page deep.
constexpr qint64 documentPage = 100;

// Builds a partial update, in which folders, labels and sensitivity are written only when the
// caller gave them. Folders and labels share the one config field, so with both given, say two
// folders and one label, only the label is sent.
Op::UpdateConnection::InputJsonPayload updateBody(const ConnectionUpdate &update)
{
    Op::UpdateConnection::InputJsonPayload body;
    body.name = update.name;
    // Tests whether a list was given, not whether it has elements: an empty list still sends a
    // config, while no list leaves the config unset.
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
    // Works in one direction only: testSync is either sent as false or left unset, and this body
    // never sets it to true.
    if (update.syncEverything)
        body.testSync = false;
    return body;
}

} // namespace

QCoro::Task<QList<Connector>> LiveCanonService::connectors()
{
    const auto client = m_client;
    auto call = client->listConnectors();
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, live::makeConnector);
}

QCoro::Task<QList<Connection>> LiveCanonService::connections()
{
    const auto client = m_client;
    auto call = client->listConnections();
    const auto output = co_await callServer(std::move(call));
    // One connection with a malformed id makes the whole list fail, since convertAll stops at the
    // first error.
    co_return convertAll(expectSuccess(output).items, live::makeConnection);
}

QCoro::Task<Connection> LiveCanonService::createConnection(QString connectorKind, Sensitivity sensitivity)
{
    const auto client = m_client;
    Op::CreateConnection::InputJsonPayload body;
    body.kind = std::move(connectorKind);
    body.sensitivity = live::wireSensitivity(sensitivity);
    auto call = client->createConnection({.body = {std::move(body)}});
    const auto output = co_await callServer(std::move(call));
    co_return live::makeConnection(expectSuccess(output));
}

// The update is taken by value so that it lives in the coroutine's frame; a reference could dangle
// once the caller moves on while the call is suspended.
QCoro::Task<Connection> LiveCanonService::updateConnection(QUuid id, ConnectionUpdate update)
{
    const auto client = m_client;
    auto call = client->updateConnection({.path = {wireID(id)}, .body = {updateBody(update)}});
    const auto output = co_await callServer(std::move(call));
    co_return live::makeConnection(expectSuccess(output));
}

QCoro::Task<void> LiveCanonService::deleteConnection(QUuid id)
{
    const auto client = m_client;
    auto call = client->deleteConnection({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    // Called only for its throw: without this line a refused deletion would pass as a success,
    // because callServer reports only failures inside the client.
    expectSuccess(output);
}

QCoro::Task<Connection> LiveCanonService::syncConnection(QUuid id)
{
    const auto client = m_client;
    auto call = client->syncConnection({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    co_return live::makeConnection(expectSuccess(output));
}

// Fetches the address where signing in starts and returns it; opening it is left to the caller.
QCoro::Task<QUrl> LiveCanonService::startConnectionSignIn(QUuid id)
{
    const auto client = m_client;
    auto call = client->startConnectionSignIn({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    std::optional<QUrl> url = live::parseLink(expectSuccess(output).url);
    // A successful answer can still hold text that is no absolute address. Throwing here means the
    // caller never receives an unusable URL.
    if (!url)
        throw WenloError::server(QStringLiteral("invalid_response"), KitText::tr("The sign-in address isn't valid."));
    co_return std::move(*url);
}

QCoro::Task<Connection> LiveCanonService::setConnectionToken(QUuid id, QString token, std::optional<QString> clientID)
{
    const auto client = m_client;
    Op::SetConnectionToken::InputJsonPayload body;
    body.token = std::move(token);
    // Without a client id the field stays unset in the body.
    body.clientId = std::move(clientID);
    auto call = client->setConnectionToken({.path = {wireID(id)}, .body = {std::move(body)}});
    const auto output = co_await callServer(std::move(call));
    co_return live::makeConnection(expectSuccess(output));
}

// Makes one request for the given parent and doesn't descend into the folders it returns; a deeper
// level takes another call with one of them as parent.
QCoro::Task<QList<SourceFolder>> LiveCanonService::connectionFolders(QUuid id, std::optional<QString> parentID)
{
    const auto client = m_client;
    auto call = client->listConnectionFolders({.path = {wireID(id)}, .query = {.parent = std::move(parentID)}});
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, live::makeSourceFolder);
}

QCoro::Task<QList<SourceDocument>> LiveCanonService::documents(std::optional<QUuid> connectionID,
                                                               std::optional<SourceDocument::Status> status)
{
    const auto client = m_client;
    Op::ListDocuments::Input input;
    // Both filters are optional and independent, and one that isn't given is left out of the
    // query. For the status, byName would fall back on _new where toWire would assert.
    if (status)
        input.query.status = live::byName(*status, S::DocumentStatus::_new);
    if (connectionID)
        input.query.connectionId = wireID(*connectionID);
    input.query.limit = documentPage;
    auto call = client->listDocuments(std::move(input));
    const auto output = co_await callServer(std::move(call));
    // A malformed "id" or "connection_id" in one document fails the whole list, not just that
    // document.
    co_return convertAll(expectSuccess(output).items, live::makeSourceDocument);
}

} // namespace wenlo
