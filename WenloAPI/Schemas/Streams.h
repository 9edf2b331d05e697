/*
 * Holds the sync state of a stream and the records taken from it as plain data with JSON key
 * tables. A Stream carries at most one StreamPass, wrapped so that its keys appear directly under
 * "pass", and a list of windows with kinds and statuses of their own. A Record stands apart from
 * Stream: it refers to its connection and source by text, takes FieldError from Problem.h for its
 * issues and Values from TypedValues.h for its content. No code here updates or compares these
 * figures.
 */
#pragma once

// The ingest side of a connection: the state of each stream it reads, and
// the records the server keeps of the items it delivered.

#include "WenloAPI/Schemas/Problem.h"
#include "WenloAPI/Schemas/TypedValues.h"

namespace wenlo::Components::Schemas {

// One pass of a sync over one stream of a connection.
struct StreamPass {
    enum class KindPayload { incremental, full, test, listing };
    friend constexpr auto enumTable(KindPayload)
    {
        using enum KindPayload;
        return std::array {EnumName {incremental, u"incremental"}, EnumName {full, u"full"}, EnumName {test, u"test"},
                           EnumName {listing, u"listing"}};
    }

    KindPayload kind = KindPayload::incremental;
    qint64 rows = 0;
    // Unset means that no total is given, which is not the same as 0. A share such as 50 rows of
    // 200, or 25 percent, can be worked out only when this is set and above zero.
    std::optional<qint64> expected;
    QDateTime startedAt;
    std::optional<QDateTime> updatedAt;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"kind", &StreamPass::kind), Wire::key(u"rows", &StreamPass::rows),
                          Wire::key(u"expected", &StreamPass::expected), Wire::key(u"started_at", &StreamPass::startedAt),
                          Wire::key(u"updated_at", &StreamPass::updatedAt));
    }
};

struct Stream {
    // The underscore is there because new is a C++ keyword; the text on the wire is plain "new".
    enum class StatusPayload { _new, ok, error, mismatch };
    friend constexpr auto enumTable(StatusPayload)
    {
        using enum StatusPayload;
        return std::array {EnumName {_new, u"new"}, EnumName {ok, u"ok"}, EnumName {error, u"error"},
                           EnumName {mismatch, u"mismatch"}};
    }

    // On the wire the stream pass's own object, with no key of its own.
    struct PassPayload {
        // Held by value, so StreamPass must be fully defined above this point. In code the row
        // count of a pass is read as pass->value1.rows.
        StreamPass value1;
        static constexpr auto wireWrapped() { return &PassPayload::value1; }
    };

    struct WindowsPayloadPayload {
        // The reverse order of a pass's first two kinds; a distinct type.
        enum class KindPayload { full, incremental };
        // Convert between the two kinds by name or text: full is 0 here but 1 in StreamPass, so a
        // cast through the number would turn a full window into an incremental pass.
        friend constexpr auto enumTable(KindPayload)
        {
            return std::array {EnumName {KindPayload::full, u"full"},
                               EnumName {KindPayload::incremental, u"incremental"}};
        }

        // Within this struct the name hides the stream's own StatusPayload, so a window is
        // complete or failed and cannot be ok or mismatch.
        enum class StatusPayload { complete, failed };
        friend constexpr auto enumTable(StatusPayload)
        {
            return std::array {EnumName {StatusPayload::complete, u"complete"},
                               EnumName {StatusPayload::failed, u"failed"}};
        }

        qint64 run = 0;
        KindPayload kind = KindPayload::full;
        // Only the start may be unset; the end is a plain member, so code that computes a length
        // must first test from.
        std::optional<QDateTime> from;
        QDateTime to;
        qint64 rows = 0;
        StatusPayload status = StatusPayload::complete;
        // A plain text, so a window without an error holds an empty string here rather than an
        // unset value.
        QString error;
        QDateTime createdAt;

        static constexpr auto wireKeys()
        {
            using P = WindowsPayloadPayload;
            return Wire::keys(Wire::key(u"run", &P::run), Wire::key(u"kind", &P::kind), Wire::key(u"from", &P::from),
                              Wire::key(u"to", &P::to), Wire::key(u"rows", &P::rows), Wire::key(u"status", &P::status),
                              Wire::key(u"error", &P::error), Wire::key(u"created_at", &P::createdAt));
        }
    };

    QString stream;
    // A stream built in code starts as _new, not as ok.
    StatusPayload status = StatusPayload::_new;
    QString lastError;
    std::optional<QDateTime> positionAt;
    std::optional<QDateTime> completeThrough;
    std::optional<QDateTime> lastFullPassAt;
    bool fullPassDue = false;
    std::optional<QDateTime> resyncFrom;
    // Test both counts before comparing them. Two unset optionals compare equal, which would look
    // like agreement, and an unset one compares as less than any number, even 0.
    std::optional<qint64> sourceCount;
    std::optional<qint64> wenloCount;
    std::optional<QDateTime> reconciledAt;
    qint64 rowsIn = 0;
    std::optional<QDateTime> lastSyncedAt;
    // Unset when the stream has no pass to show, so test it before reaching for value1.
    std::optional<PassPayload> pass;
    std::optional<QDateTime> blockedAt;
    // As an optional, this keeps "not given" apart from a count of 0; rowsIn has no such state and
    // starts at 0.
    std::optional<qint64> skipped;
    std::optional<QString> skippedNote;
    // A plain list, so a stream without windows holds an empty one.
    QList<WindowsPayloadPayload> windows;

    static constexpr auto wireKeys()
    {
        using P = Stream;
        return Wire::keys(Wire::key(u"stream", &P::stream), Wire::key(u"status", &P::status),
                          Wire::key(u"last_error", &P::lastError), Wire::key(u"position_at", &P::positionAt),
                          Wire::key(u"complete_through", &P::completeThrough),
                          Wire::key(u"last_full_pass_at", &P::lastFullPassAt),
                          Wire::key(u"full_pass_due", &P::fullPassDue), Wire::key(u"resync_from", &P::resyncFrom),
                          Wire::key(u"source_count", &P::sourceCount), Wire::key(u"wenlo_count", &P::wenloCount),
                          Wire::key(u"reconciled_at", &P::reconciledAt), Wire::key(u"rows_in", &P::rowsIn),
                          Wire::key(u"last_synced_at", &P::lastSyncedAt), Wire::key(u"pass", &P::pass),
                          Wire::key(u"blocked_at", &P::blockedAt), Wire::key(u"skipped", &P::skipped),
                          Wire::key(u"skipped_note", &P::skippedNote), Wire::key(u"windows", &P::windows));
    }
};

// One record the server keeps for an item of a connected tool.
struct Record {
    QString id;
    QString connectionId;
    QString sourceObject;
    QString externalId;
    QString objectType;
    // Three separate version numbers follow, for type, extension and mapping; the record's own
    // version is a fourth, further down. They share one integer type, so the compiler will not
    // notice a mix-up.
    qint64 typeVersion = 0;
    qint64 extensionVersion = 0;
    qint64 mappingVersion = 0;
    QString rawId;
    Sensitivity sensitivity {};
    // Only a flag: a record marked as deleted can still hold values, so readers that want live
    // records must test it.
    bool deleted = false;
    // An empty list stands for no issues, unlike the errors of a Problem, which may also be unset.
    QList<FieldError> issues;
    // The JSON has an object under "values" whose keys are the field keys. In memory they sit in a
    // QMap, which sorts by key and holds one entry per key, so the order of the source object is
    // not kept.
    Values values;
    // The source's time may be unset, while createdAt and updatedAt are plain members: left
    // unfilled, those are invalid QDateTime values, not the epoch.
    std::optional<QDateTime> sourceUpdatedAt;
    qint64 version = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    static constexpr auto wireKeys()
    {
        using P = Record;
        return Wire::keys(Wire::key(u"id", &P::id), Wire::key(u"connection_id", &P::connectionId),
                          Wire::key(u"source_object", &P::sourceObject), Wire::key(u"external_id", &P::externalId),
                          Wire::key(u"object_type", &P::objectType), Wire::key(u"type_version", &P::typeVersion),
                          Wire::key(u"extension_version", &P::extensionVersion),
                          Wire::key(u"mapping_version", &P::mappingVersion), Wire::key(u"raw_id", &P::rawId),
                          Wire::key(u"sensitivity", &P::sensitivity), Wire::key(u"deleted", &P::deleted),
                          Wire::key(u"issues", &P::issues), Wire::key(u"values", &P::values),
                          Wire::key(u"source_updated_at", &P::sourceUpdatedAt), Wire::key(u"version", &P::version),
                          Wire::key(u"created_at", &P::createdAt), Wire::key(u"updated_at", &P::updatedAt));
    }
};

} // namespace wenlo::Components::Schemas
