#pragma once

// Table-driven: each type declares its JSON keys once (Runtime/Coding.h).
// Connected tools: the catalogue of connectors, the workspace's connections
// with their settings and sync progress, and the documents they deliver.
// (A stream's pass, which the stream payload embeds, is in Streams.h.)

#include "WenloAPI/Schemas/EntityTypes.h"

namespace wenlo::Components::Schemas {

// ---------------------------------------------------------------------------
// Connectors and connections

struct Connector {
    enum class AuthPayload { none, oauth2, token };
    // The unnamed parameter only selects the overload by its type; its value is not used. A friend
    // defined inside the class is found by argument-dependent lookup, which works because the
    // enclosing struct is associated with its nested enum. A static member function would not be
    // found that way.
    friend constexpr auto enumTable(AuthPayload)
    {
        using enum AuthPayload;
        // The array deduces its size from the rows, so a new enumerator compiles without a row
        // here and then has no wire name. Add both together.
        return std::array {EnumName {none, u"none"}, EnumName {oauth2, u"oauth2"}, EnumName {token, u"token"}};
    }

    enum class CapabilitiesPayloadPayload { documents, records };
    friend constexpr auto enumTable(CapabilitiesPayloadPayload)
    {
        using enum CapabilitiesPayloadPayload;
        return std::array {EnumName {documents, u"documents"}, EnumName {records, u"records"}};
    }

    QString kind; // free text: the server's catalogue decides which kinds exist
    QString name;
    QString description;
    // Empty braces give the zero value, which is none because it is declared first. Putting
    // another enumerator ahead of it would change this default.
    AuthPayload auth {};
    QList<QString> scopes;
    std::optional<QList<CapabilitiesPayloadPayload>> capabilities {};
    // Three states: absent, false and true. Testing the optional itself only asks whether a value
    // is present, so one that holds false still passes an if. Use value_or(false) where absent
    // should count as no.
    std::optional<bool> push {};
    std::optional<bool> personal {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"kind", &Connector::kind), Wire::key(u"name", &Connector::name),
                          Wire::key(u"description", &Connector::description), Wire::key(u"auth", &Connector::auth),
                          Wire::key(u"scopes", &Connector::scopes),
                          Wire::key(u"capabilities", &Connector::capabilities), Wire::key(u"push", &Connector::push),
                          Wire::key(u"personal", &Connector::personal));
    }
};

// A folder, mail label, company or shop that a connection can sync.
struct SourceFolder {
    QString id;
    QString name;
    std::optional<bool> hasChildren {};

    static constexpr auto wireKeys()
    {
        // The literals must match the JSON spelling exactly, as has_children does for hasChildren.
        // The C++ member can be renamed freely as long as its pointer here follows.
        return Wire::keys(Wire::key(u"id", &SourceFolder::id), Wire::key(u"name", &SourceFolder::name),
                          Wire::key(u"has_children", &SourceFolder::hasChildren));
    }
};

// A connection's settings: the named ones, and every further key as read.
struct ConnectionConfig {
    // An absent list and an empty one stay distinct: the first is nullopt, the second a present
    // list of size 0. Check has_value() before reading the list.
    std::optional<QList<SourceFolder>> folders {};
    std::optional<QList<SourceFolder>> labels {};
    std::optional<qint64> days {};
    Wire::JsonObject additionalProperties;

    static constexpr auto wireKeys()
    {
        // The last row takes the keys that the three named rows do not claim. For example
        // {"days":30,"region":"eu"} gives days = 30 and leaves region in additionalProperties.
        // Giving a setting its own row moves it out of that object, so code that looks it up there
        // has to change too.
        return Wire::keys(Wire::key(u"folders", &ConnectionConfig::folders),
                          Wire::key(u"labels", &ConnectionConfig::labels), Wire::key(u"days", &ConnectionConfig::days),
                          Wire::otherKeys(&ConnectionConfig::additionalProperties));
    }
};

struct SyncProgress {
    QString stream;
    qint64 rows = 0;
    // Absent is not the same as 0. A share can be worked out only from a present, non-zero value:
    // rows = 250 with expected = 1000 is 25 percent.
    std::optional<qint64> expected {};
    QDateTime startedAt;
    std::optional<qint64> secondsLeft {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"stream", &SyncProgress::stream), Wire::key(u"rows", &SyncProgress::rows),
                          Wire::key(u"expected", &SyncProgress::expected),
                          Wire::key(u"started_at", &SyncProgress::startedAt),
                          Wire::key(u"seconds_left", &SyncProgress::secondsLeft));
    }
};

struct Connection {
    enum class StatusPayload { active, paused, error };
    friend constexpr auto enumTable(StatusPayload)
    {
        using enum StatusPayload;
        return std::array {EnumName {active, u"active"}, EnumName {paused, u"paused"}, EnumName {error, u"error"}};
    }

    // On the wire the sync progress object itself.
    struct ProgressPayload {
        // Code goes one step deeper than the JSON: {"progress":{"rows":5}} ends up in
        // progress->value1.rows, and there is no value1 key on the wire.
        SyncProgress value1;
        // Names the one member that stands for the whole struct, in place of a key table. A second
        // member added here would have no place in the JSON.
        static constexpr auto wireWrapped() { return &ProgressPayload::value1; }
    };

    QString id;
    QString kind;
    QString name;
    ConnectionConfig config;
    Sensitivity sensitivity {};
    // The default is active, the first enumerator, so a Connection that was never filled in
    // already reads as active.
    StatusPayload status {};
    QString lastError;
    // The plain bools and integers carry initialisers because a default-initialised struct would
    // otherwise leave them indeterminate.
    bool hasCredentials = false;
    bool syncing = false;
    qint64 documents = 0;
    std::optional<qint64> records {};
    std::optional<QDateTime> lastSyncedAt {};
    // Not optional, unlike lastSyncedAt. A default QDateTime is invalid, so test isValid() here
    // where lastSyncedAt needs has_value().
    QDateTime nextSyncAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool personal = false;
    std::optional<QString> createdBy {};
    std::optional<bool> testSync {};
    std::optional<qint64> failures {};
    std::optional<QDateTime> failingSince {};
    std::optional<QString> notice {};
    std::optional<ProgressPayload> progress {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(
            Wire::key(u"id", &Connection::id), Wire::key(u"kind", &Connection::kind),
            Wire::key(u"name", &Connection::name), Wire::key(u"config", &Connection::config),
            Wire::key(u"sensitivity", &Connection::sensitivity), Wire::key(u"status", &Connection::status),
            Wire::key(u"last_error", &Connection::lastError),
            Wire::key(u"has_credentials", &Connection::hasCredentials), Wire::key(u"syncing", &Connection::syncing),
            Wire::key(u"documents", &Connection::documents), Wire::key(u"records", &Connection::records),
            Wire::key(u"last_synced_at", &Connection::lastSyncedAt),
            Wire::key(u"next_sync_at", &Connection::nextSyncAt), Wire::key(u"created_at", &Connection::createdAt),
            Wire::key(u"updated_at", &Connection::updatedAt), Wire::key(u"personal", &Connection::personal),
            Wire::key(u"created_by", &Connection::createdBy), Wire::key(u"test_sync", &Connection::testSync),
            Wire::key(u"failures", &Connection::failures), Wire::key(u"failing_since", &Connection::failingSince),
            Wire::key(u"notice", &Connection::notice), Wire::key(u"progress", &Connection::progress));
    }
};

// ---------------------------------------------------------------------------
// Source documents

enum class DocumentStatus { _new, drafted, ignored, removed };
// The enum sits at namespace scope, so lookup finds this function through the namespace and no
// friend is needed. Being constexpr makes it implicitly inline, which lets several source files
// include the header.
constexpr auto enumTable(DocumentStatus)
{
    using enum DocumentStatus;
    // The enumerator has an underscore because new is a C++ keyword; the wire string has none.
    return std::array {EnumName {_new, u"new"}, EnumName {drafted, u"drafted"}, EnumName {ignored, u"ignored"},
                       EnumName {removed, u"removed"}};
}

struct Document {
    QString id;
    QString connectionId;
    QString externalId;
    QString title;
    QString url; // may be empty
    QString mimeType;
    Sensitivity sensitivity {};
    DocumentStatus status {};
    std::optional<QDateTime> modifiedAt {};
    QDateTime syncedAt;
    // Nothing in the struct ties this to reviewedAt. They are separate optionals, so check the one
    // you are about to read.
    std::optional<QString> reviewedBy {};
    std::optional<QDateTime> reviewedAt {};
    QDateTime createdAt;
    QDateTime updatedAt;
    bool personal = false;
    std::optional<bool> mail {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &Document::id), Wire::key(u"connection_id", &Document::connectionId),
                          Wire::key(u"external_id", &Document::externalId), Wire::key(u"title", &Document::title),
                          Wire::key(u"url", &Document::url), Wire::key(u"mime_type", &Document::mimeType),
                          Wire::key(u"sensitivity", &Document::sensitivity), Wire::key(u"status", &Document::status),
                          Wire::key(u"modified_at", &Document::modifiedAt),
                          Wire::key(u"synced_at", &Document::syncedAt),
                          Wire::key(u"reviewed_by", &Document::reviewedBy),
                          Wire::key(u"reviewed_at", &Document::reviewedAt),
                          Wire::key(u"created_at", &Document::createdAt),
                          Wire::key(u"updated_at", &Document::updatedAt), Wire::key(u"personal", &Document::personal),
                          Wire::key(u"mail", &Document::mail));
    }
};

// A document with its text, as one flat object.
struct DocumentDetail {
    struct Value2Payload {
        QString text;
        static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"text", &Value2Payload::text)); }
    };

    Document value1;
    Value2Payload value2;

    static constexpr auto wireKeys()
    {
        // Both parts share one JSON object: {"id":"d1","text":"Hi"} sets value1.id and
        // value2.text. Key names must therefore stay distinct across the two parts; Document
        // declares no text key of its own.
        return Wire::keys(Wire::merged(&DocumentDetail::value1), Wire::merged(&DocumentDetail::value2));
    }
};

} // namespace wenlo::Components::Schemas
