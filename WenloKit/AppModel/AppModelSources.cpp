// Connected tools: the new documents they delivered, the connection lists,
// and setting a connection up and changing it.

#include "AppModel.h"

#include "WenloKit/Support/Log.h"
#include "WenloKit/Support/Text.h"

#include <QSet>

namespace wenlo {

// --- Documents ---

QCoro::Task<QList<SourceDocument>> AppModel::loadDocuments(QUuid connectionID)
{
    const ServicePointer service = requireService();
    QList<SourceDocument> documents = co_await service->documents(connectionID, std::nullopt);
    co_return documents;
}

QList<SourceDocument> AppModel::newDocumentsExceptMail() const
{
    // Filters a copy, so the held list stays whole. Together with newMailDocuments this splits it:
    // each document is in exactly one of the two.
    QList<SourceDocument> documents = m_newDocuments;
    documents.removeIf([](const SourceDocument &document) { return document.isMail; });
    return documents;
}

QList<SourceDocument> AppModel::newMailDocuments() const
{
    QList<SourceDocument> documents = m_newDocuments;
    documents.removeIf([](const SourceDocument &document) { return !document.isMail; });
    return documents;
}

// Collects the connections that delivered something other than mail, then walks the connection
// list, so the names come in its order. Two connections with the same name give it once, and a
// document whose connection is not held adds none.
QStringList AppModel::newDocumentSourceNames() const
{
    QSet<QUuid> sources;
    for (const SourceDocument &document : m_newDocuments) {
        if (!document.isMail)
            sources.insert(document.connectionID);
    }
    QStringList names;
    for (const Connection &connection : m_connections) {
        if (sources.contains(connection.id) && !names.contains(connection.name))
            names.append(connection.name);
    }
    return names;
}

// --- Connection lists ---

std::optional<Connector> AppModel::connector(const QString &kind) const
{
    for (const Connector &connector : m_connectors) {
        if (connector.kind == kind)
            return connector;
    }
    // Null also while the connectors have not been loaded.
    return std::nullopt;
}

// Replaces the connection with the same ID where it stands, or puts a new one first. The change is
// made on a copy and goes through setConnections.
void AppModel::storeConnection(const Connection &connection)
{
    QList<Connection> connections = m_connections;
    const auto stored = std::find_if(connections.begin(), connections.end(),
                                     [&](const Connection &held) { return held.id == connection.id; });
    if (stored != connections.end())
        *stored = connection;
    else
        connections.prepend(connection);
    setConnections(std::move(connections));
}

void AppModel::storeLoadedConnections(QList<Connection> connections)
{
    // Tested against the list held before it is replaced.
    const bool synced = std::any_of(connections.cbegin(), connections.cend(),
                                    [this](const Connection &connection) { return hasNewSync(connection); });
    setConnections(std::move(connections));
    // Runs after the new list is in place; the flag was worked out above because the old list is
    // gone by now.
    if (synced)
        refreshBusinessTypes();
}

// --- Setting a connection up ---

QCoro::Task<AppModel::AddedConnection> AppModel::addConnection(Connector connector, Sensitivity sensitivity)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();

    // A connection of this kind that was added but never signed in is reused.
    const auto unfinished = std::find_if(m_connections.cbegin(), m_connections.cend(), [&](const Connection &held) {
        // The step depends on how this kind of connector signs in, so both of its traits are
        // passed along.
        const Connection::Setup step = held.setup(connector.signsIn, connector.usesToken);
        return held.kind == connector.kind && (step == Connection::Setup::signIn || step == Connection::Setup::enterToken);
    });
    std::optional<Connection> connection;
    if (unfinished != m_connections.cend()) {
        // Copied, because the list the iterator points into can be replaced during the await
        // below.
        connection = *unfinished;
    } else {
        // Only a new connection gets the sensitivity passed in; a reused one goes on with its own.
        Connection created = co_await service->createConnection(connector.kind, sensitivity);
        if (!guard)
            throw TakenThenSuperseded();
        // Stored before the sign-in starts. If starting it fails, the next attempt can find this
        // connection in the list instead of creating a second one.
        storeConnection(created);
        connection = std::move(created);
    }
    // Without a browser sign-in there is no address to open, so the caller gets the connection
    // alone. Connectors that use a token go on with setConnectionToken.
    if (!connector.signsIn)
        co_return AddedConnection {std::move(*connection), std::nullopt};
    QUrl address = co_await service->startConnectionSignIn(connection->id);
    co_return AddedConnection {std::move(*connection), std::move(address)};
}

// Only asks for a new sign-in address; the held connection does not change, so there is no guard.
QCoro::Task<QUrl> AppModel::restartConnectionSignIn(QUuid connectionID)
{
    const ServicePointer service = requireService();
    QUrl address = co_await service->startConnectionSignIn(connectionID);
    co_return address;
}

// Reads the connections again and again until this one is signed in. It returns null rather than
// throwing when there is no service, the time is up, the task is cancelled or the state has moved
// on.
QCoro::Task<std::optional<Connection>> AppModel::awaitConnectionSignIn(QUuid connectionID,
                                                                       std::chrono::milliseconds interval,
                                                                       std::chrono::milliseconds limit, AppTask task)
{
    const ServicePointer service = m_service;
    if (!service)
        co_return std::nullopt;
    const StateGuard guard = stateGuard();
    const std::function<std::chrono::nanoseconds()> clock = m_options.continuousClock;
    // Fixed once, so the time spent on slow reads counts too. With a limit of 10 s, an interval of
    // 2 s and instant reads, it reads at 0, 2, 4, 6 and 8 s and stops at 10.
    const std::chrono::nanoseconds deadline = clock() + limit;
    while (clock() < deadline && !task.isCancelled() && guard) {
        // Stays empty when the read fails, which only costs this round: the loop sleeps and tries
        // again.
        std::optional<QList<Connection>> connections;
        try {
            QList<Connection> read = co_await service->connections();
            connections = std::move(read);
        } catch (const std::exception &error) {
            qCDebug(appModelLog) << "A connection re-read failed:" << error.what();
        }
        // The guard and the cancellation are tested again, since both can change during the read
        // and an outdated list must not be published.
        if (connections && guard && !task.isCancelled()) {
            const auto connection = std::find_if(connections->cbegin(), connections->cend(),
                                                 [&](const Connection &held) { return held.id == connectionID; });
            if (connection != connections->cend()) {
                // Copied out first, because the next line moves away the list the iterator points
                // into.
                std::optional<Connection> found = *connection;
                // Published even while the sign-in is still open, so other changes in the list
                // show during the wait.
                setConnections(std::move(*connections));
                if (found->isSignedIn)
                    co_return found;
            }
        }
        co_await task.sleep(interval);
    }
    co_return std::nullopt;
}

QCoro::Task<> AppModel::setConnectionToken(QString token, std::optional<QString> clientID, QUuid connectionID)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    // A missing client ID stays missing, while one of spaces only is sent as an empty string. Both
    // values are trimmed because they may be pasted with spaces or a line break around them.
    if (clientID)
        clientID = trimmed(*clientID);
    token = trimmed(token);
    const Connection connection = co_await service->setConnectionToken(connectionID, std::move(token), std::move(clientID));
    if (!guard)
        throw TakenThenSuperseded();
    storeConnection(connection);
}

// The folders go to the caller and are not kept in the model, so each call asks the server again.
QCoro::Task<QList<SourceFolder>> AppModel::loadConnectionFolders(QUuid connectionID, std::optional<QString> parentID)
{
    const ServicePointer service = requireService();
    QList<SourceFolder> folders = co_await service->connectionFolders(connectionID, std::move(parentID));
    co_return folders;
}

// --- Changing a connection ---

QCoro::Task<Connection> AppModel::updateConnection(QUuid connectionID, ConnectionUpdate update)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    Connection connection = co_await service->updateConnection(connectionID, std::move(update));
    if (!guard)
        throw TakenThenSuperseded();
    // What is stored is the connection the server answered with, not the update that was sent, so
    // the list shows what the server made of it.
    storeConnection(connection);
    co_return connection;
}

QCoro::Task<> AppModel::syncConnection(QUuid connectionID)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    const Connection connection = co_await service->syncConnection(connectionID);
    if (!guard)
        throw TakenThenSuperseded();
    // Replaces the held entry with the one from the answer; the other connections are not read
    // again.
    storeConnection(connection);
}

QCoro::Task<> AppModel::deleteConnection(QUuid connectionID)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->deleteConnection(connectionID);
    if (!guard)
        throw TakenThenSuperseded();
    // The list is read after the await, so connections added or changed during the request are
    // kept. If the connection is already gone from it, nothing is removed.
    QList<Connection> connections = m_connections;
    connections.removeIf([&](const Connection &held) { return held.id == connectionID; });
    setConnections(std::move(connections));
}

} // namespace wenlo
