/*
 * Holds the JSON payload types of the connection and raw ingest calls, each in its operation's
 * namespace, so that InputJsonPayload can be a different type in each. List answers are aliases of
 * OpenAPI::Items over a schema type; the others are structs whose wireKeys tie members to wire
 * names. The request structs set wireClosed, while the one answer struct does not.
 */
#pragma once

// Inline payloads of connections and raw ingest.

#include "WenloAPI/Operations/InlinePayloads.h"
#include "WenloAPI/Schemas/Connections.h"
#include "WenloAPI/Schemas/Ingest.h"

namespace wenlo::Operations {

namespace ListConnectors {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Items<Components::Schemas::Connector>;
} // namespace ListConnectors

namespace ListConnections {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Items<Components::Schemas::Connection>;
} // namespace ListConnections

namespace CreateConnection {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // The only required member. The body of UpdateConnection has no kind, so a connection cannot
    // be given another one through it.
    QString kind;
    std::optional<QString> name;
    std::optional<Components::Schemas::ConnectionConfig> config;
    std::optional<Components::Schemas::Sensitivity> sensitivity;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"kind", &P::kind), Wire::key(u"name", &P::name), Wire::key(u"config", &P::config),
                          Wire::key(u"sensitivity", &P::sensitivity));
    }
};
} // namespace CreateConnection

namespace UpdateConnection {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    std::optional<QString> name;
    std::optional<Components::Schemas::ConnectionConfig> config;
    std::optional<Components::Schemas::Sensitivity> sensitivity;
    // Unset leaves pausing out of the update, while false asks outright for a connection that is
    // not paused.
    std::optional<bool> paused;
    std::optional<bool> testSync;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"name", &P::name), Wire::key(u"config", &P::config),
                          Wire::key(u"sensitivity", &P::sensitivity), Wire::key(u"paused", &P::paused),
                          Wire::key(u"test_sync", &P::testSync));
    }
};
} // namespace UpdateConnection

namespace StartConnectionSignIn {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    QString url;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"url", &OkJsonPayload::url)); }
};
} // namespace StartConnectionSignIn

namespace SetConnectionToken {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QString token;
    std::optional<QString> clientId;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        // token is registered with secretKey and client_id with key. Keep that mark when changing
        // the list, since nothing else here sets the token apart from ordinary text.
        return Wire::keys(Wire::secretKey(u"token", &InputJsonPayload::token),
                          Wire::key(u"client_id", &InputJsonPayload::clientId));
    }
};
} // namespace SetConnectionToken

namespace ListConnectionFolders {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Items<Components::Schemas::SourceFolder>;
} // namespace ListConnectionFolders

namespace PushRaw {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // Several items go in one request. An empty list is still a list, so the type does not rule
    // out a push with nothing in it.
    QList<Components::Schemas::RawItem> items;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"items", &InputJsonPayload::items)); }
};
} // namespace PushRaw

namespace ListMappings {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Items<Components::Schemas::SourceObject>;
}

} // namespace wenlo::Operations
