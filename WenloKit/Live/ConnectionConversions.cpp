/*
 * Converts the server's connectors, connections, folders and documents into the app's records, and
 * folders and sensitivities back into wire form. Enums are mapped through byName, whose second
 * argument is the answer for an unknown value, so a newer server's value does not fail the
 * conversion. Missing optional fields mostly become a plain default such as false, 0 or an empty
 * text, while an id that does not parse fails the whole record.
 */
#include "ConnectionConversions.h"

#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Live/WireNames.h"

namespace wenlo::live {

namespace S = Components::Schemas;

namespace {

// An unknown sensitivity is treated as the strictest.
Sensitivity makeSensitivity(S::Sensitivity sensitivity)
{
    return byName(sensitivity, Sensitivity::restricted);
}

} // namespace

std::optional<QUrl> parseLink(const QString &text)
{
    QUrl url(text, QUrl::StrictMode);
    // A text without a scheme, such as "docs/a", can be a valid URL but is relative, and leads
    // nowhere without a base, so it gives no link.
    if (!url.isValid() || url.isRelative())
        return std::nullopt;
    return url;
}

Connector makeConnector(const S::Connector &connector)
{
    Connector result;
    result.kind = connector.kind;
    result.name = connector.name;
    result.summary = connector.description;
    result.signsIn = connector.auth == S::Connector::AuthPayload::oauth2;
    result.usesToken = connector.auth == S::Connector::AuthPayload::token;
    // A connector that lists no capabilities at all counts as not syncing records.
    result.syncsRecords = connector.capabilities
                          && connector.capabilities->contains(S::Connector::CapabilitiesPayloadPayload::records);
    result.isPersonal = connector.personal.value_or(false);
    return result;
}

Connection makeConnection(const S::Connection &connection)
{
    Connection result;
    result.id = parseWireID(connection.id);
    result.kind = connection.kind;
    result.name = connection.name;
    // A mail connector keeps labels where other tools keep folders.
    const auto &chosen = connection.config.folders ? connection.config.folders : connection.config.labels;
    if (chosen)
        for (const S::SourceFolder &folder : *chosen)
            result.folders.append(makeSourceFolder(folder));
    result.sensitivity = makeSensitivity(connection.sensitivity);
    // An unknown status shows as an error rather than as a working connection.
    result.status = byName(connection.status, Connection::Status::error);
    result.lastError = connection.lastError;
    result.isSignedIn = connection.hasCredentials;
    result.isSyncing = connection.syncing;
    result.documents = connection.documents;
    // A missing count and a count of zero look the same from here on.
    result.records = connection.records.value_or(0);
    result.lastSyncedAt = connection.lastSyncedAt;
    result.nextSyncAt = connection.nextSyncAt;
    result.isPersonal = connection.personal;
    if (connection.createdBy)
        result.createdBy = parseWireID(*connection.createdBy);
    result.isTestSync = connection.testSync.value_or(false);
    if (connection.progress) {
        const S::SyncProgress &progress = connection.progress->value1;
        result.progress = SyncProgress {progress.stream, progress.rows, progress.expected, progress.secondsLeft};
    }
    result.failures = connection.failures.value_or(0);
    result.failingSince = connection.failingSince;
    result.notice = connection.notice.value_or(QString());
    return result;
}

SourceFolder makeSourceFolder(const S::SourceFolder &folder)
{
    return SourceFolder {folder.id, folder.name, folder.hasChildren.value_or(false)};
}

QList<S::SourceFolder> wireSourceFolders(const QList<SourceFolder> &folders)
{
    QList<S::SourceFolder> result;
    result.reserve(folders.size());
    // A folder whose hasChildren was missing when read goes back with an explicit false.
    for (const SourceFolder &folder : folders)
        result.append(S::SourceFolder {folder.id, folder.name, folder.hasChildren});
    return result;
}

SourceDocument makeSourceDocument(const S::Document &document)
{
    SourceDocument result;
    result.id = parseWireID(document.id);
    result.connectionID = parseWireID(document.connectionId);
    result.title = document.title;
    // A link that does not parse only loses the link.
    if (!document.url.isEmpty())
        result.url = parseLink(document.url);
    result.sensitivity = makeSensitivity(document.sensitivity);
    result.status = byName(document.status, SourceDocument::Status::new_);
    result.modifiedAt = document.modifiedAt;
    result.syncedAt = document.syncedAt;
    result.isPersonal = document.personal;
    // When the server does not say whether a document is mail, a personal one is taken to be mail
    // and any other is not.
    result.isMail = document.mail.value_or(document.personal);
    return result;
}

S::Sensitivity wireSensitivity(Sensitivity sensitivity)
{
    // The way back has the same fallback as makeSensitivity: a value without a wire name is sent
    // as restricted, never as something more open.
    return byName(sensitivity, S::Sensitivity::restricted);
}

} // namespace wenlo::live
