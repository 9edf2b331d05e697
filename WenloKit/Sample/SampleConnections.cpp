/*
 * Plays the part of connected document tools from memory, with no network behind it. A connection
 * is created, becomes signed in (at once, by token, or after a set number of list reads), gets its
 * chosen folders through an update, and a sync then turns those folders into documents that can be
 * listed. The connections and documents live in the shared sample state and are touched only
 * inside withState, while key and role checks run before it. The seeding methods at the end take
 * no such check and change what the others answer.
 */
#include "WenloKit/Sample/SampleCanonService.h"

#include "WenloKit/Support/Localization.h"

#include <QHash>

#include <algorithm>

namespace wenlo {

namespace {

// The one token the sample accepts in place of a real tool's API token.
constexpr QStringView sampleToken = u"mirko-dummy-wafers";

// Names both the built-in connector and a new connection whose kind has no seeded connector, so
// the two agree.
const QString &driveName()
{
    static const QString name = QStringLiteral("Google Drive");
    return name;
}

// Where every synced document opens: the sample reads no real file store.
QUrl fileStorageAddress()
{
    return QUrl(QStringLiteral("https://drive.example.com/drive/my-drive"));
}

QUrl signInPageAddress()
{
    return QUrl(QStringLiteral("https://accounts.example.com/signin"));
}

// The folders of the sample's drive, by the id of their parent ("" for the top level).
const QHash<QString, QList<SourceFolder>> &folderTree()
{
    static const QHash<QString, QList<SourceFolder>> tree {
        { QString(),
            { SourceFolder { QStringLiteral("root"), QStringLiteral("My Drive"), true },
                SourceFolder { QStringLiteral("ops"), QStringLiteral("Operations"), true } } },
        { QStringLiteral("root"),
            { SourceFolder { QStringLiteral("handbook"), QStringLiteral("Handbook"), true },
                SourceFolder { QStringLiteral("sales"), QStringLiteral("Sales"), false } } },
        { QStringLiteral("handbook"), { SourceFolder { QStringLiteral("safety"), QStringLiteral("Safety"), false } } },
    };
    return tree;
}

// Throws instead of returning null, so callers dereference the result directly. The pointer leads
// into the connection list: use it only inside the withState call that supplied the state, and not
// after the list has grown or shrunk.
Connection *findConnection(sample::State &s, const QUuid &id)
{
    const auto it
        = std::find_if(s.connections.begin(), s.connections.end(), [&](const Connection &c) { return c.id == id; });
    if (it == s.connections.end())
        throw WenloError::notFound();
    return &*it;
}

} // namespace

QCoro::Task<QList<Connector>> SampleCanonService::connectors()
{
    checkKey();
    // A seeded list replaces the built-in connector entirely, even when it is empty: seeding an
    // empty list means no tools are offered.
    if (std::optional<QList<Connector>> seeded = withState([](sample::State &s) { return s.connectors; }))
        co_return std::move(*seeded);
    co_return QList<Connector> { Connector { QStringLiteral("google_drive"), driveName(),
        QStringLiteral("Docs, Slides, Sheets and text files from the folders you choose in your Drive, shared ones "
                       "too, read-only and private to you."),
        true, false, false, true } };
}

QCoro::Task<QList<Connection>> SampleCanonService::connections()
{
    requireAdmin();
    co_return withState([](sample::State &s) {
        // Reading has a side effect here: each call counts every waiting sign-in down by one. With
        // a count of 2, the first read leaves 1 and the connection stays signed out; the second
        // reaches 0 and already returns it as signed in. A count of 1 or less completes on the
        // next read.
        for (auto it = s.readsUntilSignedIn.begin(); it != s.readsUntilSignedIn.end();) {
            if (--it.value() > 0) {
                ++it;
                continue;
            }
            for (Connection &c : s.connections)
                if (c.id == it.key())
                    c.isSignedIn = true;
            // erase hands back the following entry, which is why the loop header has no increment.
            // A count whose connection no longer exists is dropped here too.
            it = s.readsUntilSignedIn.erase(it);
        }
        return s.connections;
    });
}

QCoro::Task<Connection> SampleCanonService::createConnection(QString connectorKind, Sensitivity sensitivity)
{
    requireAdmin();
    Connection connection;
    connection.id = QUuid::createUuid();
    connection.kind = connectorKind;
    connection.name = driveName();
    connection.sensitivity = sensitivity;
    connection.status = Connection::Status::active;
    connection.nextSyncAt = QDateTime::currentDateTimeUtc();
    connection.isPersonal = true;
    withState([&](sample::State &s) {
        // Only seeded connectors are searched. Without a match the name and the personal flag set
        // above stay; if several share the kind, the last one wins.
        for (const Connector &tool : s.connectors.value_or(QList<Connector>()))
            if (tool.kind == connectorKind) {
                connection.name = tool.name;
                connection.isPersonal = tool.isPersonal;
            }
        s.connections.prepend(connection);
    });
    co_return connection;
}

QCoro::Task<Connection> SampleCanonService::updateConnection(QUuid id, ConnectionUpdate update)
{
    requireAdmin();
    co_return withState([&](sample::State &s) {
        Connection &c = *findConnection(s, id);
        // Recorded after the lookup, so an update for an unknown id throws without replacing the
        // last one remembered.
        s.lastConnectionUpdate = update;
        if (update.name)
            c.name = *update.name;
        // Folders and labels share one list, and folders win if both are given. An empty list that
        // is present clears the choice, whereas an absent one leaves it alone.
        if (update.folders)
            c.folders = *update.folders;
        else if (update.labels)
            c.folders = *update.labels;
        if (update.sensitivity)
            c.sensitivity = *update.sensitivity;
        if (update.paused)
            c.status = *update.paused ? Connection::Status::paused : Connection::Status::active;
        // Asking for everything matters only during a test sync; on other connections the flag
        // changes nothing.
        if (update.syncEverything && c.isTestSync) {
            c.isTestSync = false;
            c.isSyncing = true;
        }
        return c;
    });
}

QCoro::Task<void> SampleCanonService::deleteConnection(QUuid id)
{
    requireAdmin();
    withState([&](sample::State &s) {
        // An unknown id is not an error, so deleting twice succeeds. The documents go in the same
        // hold, which keeps the list free of documents whose connection was just removed.
        s.connections.removeIf([&](const Connection &c) { return c.id == id; });
        s.documents.removeIf([&](const SourceDocument &d) { return d.connectionID == id; });
    });
    co_return;
}

QCoro::Task<Connection> SampleCanonService::syncConnection(QUuid id)
{
    requireAdmin();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // One hold for the connection and its documents: a deletion in between
    // would otherwise leave documents behind for a connection that is gone.
    co_return withState([&](sample::State &s) {
        Connection &c = *findConnection(s, id);
        c.lastSyncedAt = now;
        c.status = Connection::Status::active;
        // The count equals the number of chosen folders because the loop below makes exactly one
        // document for each.
        c.documents = c.folders.size();
        const Connection synced = c;

        // Earlier documents are replaced, not added to: syncing three folders twice leaves three
        // documents, not six. The replacements get new ids, so a document id does not survive a
        // sync.
        s.documents.removeIf([&](const SourceDocument &d) { return d.connectionID == id; });
        for (const SourceFolder &folder : synced.folders) {
            s.documents.append(SourceDocument { QUuid::createUuid(), id, folder.name + QStringLiteral(" overview"),
                fileStorageAddress(), synced.sensitivity, SourceDocument::Status::new_, now, now, true, false });
        }
        return synced;
    });
}

QCoro::Task<QUrl> SampleCanonService::startConnectionSignIn(QUuid id)
{
    requireAdmin();
    // Signed in at once: the sample has no browser round trip to wait for.
    const std::optional<QUrl> seeded = withState([&](sample::State &s) {
        findConnection(s, id)->isSignedIn = true;
        return s.signInAddress;
    });
    co_return seeded.value_or(signInPageAddress());
}

QCoro::Task<Connection> SampleCanonService::setConnectionToken(QUuid id, QString token, std::optional<QString> clientID)
{
    requireAdmin();
    // The token is compared, never repeated: the issue names only the field.
    const auto accepted = withState([](sample::State &s) { return s.acceptedCredential; });
    // A seeded credential must match as a pair, so a missing client ID differs from a present one.
    // With nothing seeded, giving any client ID is refused even beside the right token. This runs
    // before the lookup, so a wrong token for an unknown id reports the token.
    if (accepted ? std::pair(token, clientID) != *accepted : (clientID || token != sampleToken))
        throw WenloError::invalid(
            { FieldIssue { QStringLiteral("token"), KitText::tr("Fiken didn't accept the API token.") } });
    co_return withState([&](sample::State &s) {
        Connection &c = *findConnection(s, id);
        c.isSignedIn = true;
        return c;
    });
}

QCoro::Task<QList<SourceFolder>> SampleCanonService::connectionFolders(QUuid id, std::optional<QString> parentID)
{
    requireAdmin();
    // An unknown id already throws not found in here; the conflict below is left for a known
    // connection that is still signed out.
    const bool signedIn = withState([&](sample::State &s) { return findConnection(s, id)->isSignedIn; });
    if (!signedIn)
        throw WenloError::conflict(KitText::tr("Sign in to the tool first."));
    const auto seeded = withState([&](sample::State &s) { return s.folderTrees.value(id); });
    // An empty seeded tree counts as none and falls back to the built-in one. A parent without an
    // entry gives an empty list, not an error.
    co_return (seeded.isEmpty() ? folderTree() : seeded).value(parentID.value_or(QString()));
}

QCoro::Task<QList<SourceDocument>> SampleCanonService::documents(
    std::optional<QUuid> connectionID, std::optional<SourceDocument::Status> status)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        QList<SourceDocument> result;
        for (const SourceDocument &d : s.documents) {
            if (connectionID && d.connectionID != *connectionID)
                continue;
            // Without a status filter, removed documents are hidden; they are listed only when
            // asked for by that status.
            if (status ? d.status != *status : d.status == SourceDocument::Status::removed)
                continue;
            result.append(d);
        }
        return result;
    });
}

// Seeding for the setup of connected tools.

void SampleCanonService::setConnectionFolders(QUuid connectionID, QHash<QString, QList<SourceFolder>> tree)
{
    withState([&](sample::State &s) { s.folderTrees.insert(connectionID, std::move(tree)); });
}

void SampleCanonService::signInAfterReads(QUuid connectionID, int reads)
{
    // Seeding the same connection again restarts its count, as insert replaces the old value.
    withState([&](sample::State &s) { s.readsUntilSignedIn.insert(connectionID, reads); });
}

void SampleCanonService::acceptCredential(QString token, std::optional<QString> clientID)
{
    // From here on only this pair is accepted, and the built-in sample token stops working unless
    // it is the one given.
    withState([&](sample::State &s) { s.acceptedCredential = std::pair(std::move(token), std::move(clientID)); });
}

std::optional<ConnectionUpdate> SampleCanonService::lastConnectionUpdate() const
{
    return withState([](sample::State &s) { return s.lastConnectionUpdate; });
}

} // namespace wenlo
