#pragma once

// Connectors, connections, their folders and the documents they deliver,
// between the server's payloads and the core records. Wire types stand in
// this header: live service only.

// The wire headers come first: their unqualified qHash calls must not see our overloads.
#include "WenloAPI/Schemas/Connections.h"

#include "WenloKit/Domain/Connection.h"

namespace wenlo::live {

Connector makeConnector(const Components::Schemas::Connector &connector);

// Fails as parseWireID does on "id" or a present "created_by".
Connection makeConnection(const Components::Schemas::Connection &connection);

SourceFolder makeSourceFolder(const Components::Schemas::SourceFolder &folder);
QList<Components::Schemas::SourceFolder> wireSourceFolders(const QList<SourceFolder> &folders);

// Fails as parseWireID does on "id", then "connection_id".
SourceDocument makeSourceDocument(const Components::Schemas::Document &document);

// An absolute address in strict syntax, or nothing.
std::optional<QUrl> parseLink(const QString &text);

Components::Schemas::Sensitivity wireSensitivity(Sensitivity sensitivity);

} // namespace wenlo::live
