/*
 * Holds request and answer bodies in one namespace per operation, which the operation headers
 * reopen to build their Input and Output types. The structs are plain data: wireKeys() pairs each
 * wire name with a pointer to a member, and enumTable() pairs each enumerator with its text.
 * Strictness is stated by each struct for itself through wireClosed and does not pass to nested
 * structs. Rules that span several fields are not expressed in these types, so a value that
 * compiles may still be refused by the server.
 */
#pragma once

// Inline payloads of the operations on ingest mappings and streams, business
// objects and their relations, graph proposals and match groups, metrics,
// records, workspace AI keys, routine runs, actions, mail drafts and
// document reviews.

#include "WenloAPI/Operations/InlinePayloads.h"
#include "WenloAPI/Schemas/GraphProposals.h"
#include "WenloAPI/Schemas/Ingest.h"
#include "WenloAPI/Schemas/Connections.h"
#include "WenloAPI/Schemas/Metrics.h"
#include "WenloAPI/Schemas/Routines.h"
#include "WenloAPI/Schemas/Streams.h"

namespace wenlo::Operations {

namespace SetMapping {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    // The answer pairs the mapping version with the replay result, so one reply covers both the
    // change and its effect on items.
    Components::Schemas::MappingVersion mapping;
    Components::Schemas::ReplayResult replay;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"mapping", &OkJsonPayload::mapping), Wire::key(u"replay", &OkJsonPayload::replay));
    }
};
} // namespace SetMapping

namespace PreviewMapping {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    // What one raw item would become.
    struct ItemsPayloadPayload {
        QString externalId;
        // Optional, unlike mapped: an item may have no current values to compare with. Test it
        // before showing a difference.
        std::optional<Components::Schemas::Values> current;
        Components::Schemas::Values mapped;
        // A list and not an optional, so an item without errors has an empty list.
        QList<Components::Schemas::FieldError> issues;

        static constexpr auto wireKeys()
        {
            using P = ItemsPayloadPayload;
            return Wire::keys(Wire::key(u"external_id", &P::externalId), Wire::key(u"current", &P::current),
                              Wire::key(u"mapped", &P::mapped), Wire::key(u"issues", &P::issues));
        }
    };

    QList<ItemsPayloadPayload> items;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"items", &OkJsonPayload::items)); }
};
} // namespace PreviewMapping

namespace ListStreams {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Items<Components::Schemas::Stream>;
}

namespace ResyncStream {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // The only field, so a default body is valid and names no starting time.
    std::optional<QDateTime> from;

    // Closing the body matters most when everything in it is optional. A misspelled {"form": ...}
    // fails, where an open record would pass it as a resync with no start.
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"from", &InputJsonPayload::from)); }
};
} // namespace ResyncStream

namespace ListEntryObjects {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Items<Components::Schemas::ObjectSummary>;
}

namespace LinkEntryObject {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // A plain string that isn't checked here: an empty id passes the type.
    QString objectId;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"object_id", &InputJsonPayload::objectId)); }
};
} // namespace LinkEntryObject

namespace ListObjects {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Page<Components::Schemas::ObjectSummary>;
}

namespace ObjectCounts {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    // One row per object type. The counts come as a list, not as a map, so a lookup by type has to
    // search it.
    struct ItemsPayloadPayload {
        QString objectType;
        // Set to 0 because a qint64 without an initializer would be indeterminate in a
        // default-made row.
        qint64 objects = 0;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"object_type", &ItemsPayloadPayload::objectType),
                              Wire::key(u"objects", &ItemsPayloadPayload::objects));
        }
    };

    QList<ItemsPayloadPayload> items;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"items", &OkJsonPayload::items)); }
};
} // namespace ObjectCounts

namespace MergeObject {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // The id of the object that the merge goes into. Direction matters: swapping the two objects
    // asks for a different merge.
    QString into;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"into", &InputJsonPayload::into)); }
};

struct OkJsonPayload {
    // Identifies the merge, not an object. Both kinds of id are QString, so the compiler won't
    // notice if this one is passed as an object id.
    QString mergeId;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"merge_id", &OkJsonPayload::mergeId)); }
};
} // namespace MergeObject

namespace SplitObject {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // Ids of records, while the answer holds the id of an object. The list is required but may be
    // empty as far as the type goes.
    QList<QString> recordIds;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"record_ids", &InputJsonPayload::recordIds)); }
};

struct OkJsonPayload {
    QString objectId;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"object_id", &OkJsonPayload::objectId)); }
};
} // namespace SplitObject

namespace AddRelation {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // Unlike the body around it, the quantity ignores keys it does not know.
    struct QuantityPayload {
        // Text rather than a number, so digits survive as written: "0.10" stays "0.10", where a
        // double would lose the final zero and could not hold one tenth exactly.
        QString value;
        QString unit;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"value", &QuantityPayload::value), Wire::key(u"unit", &QuantityPayload::unit));
        }
    };

    // Free text here, whereas ProposeGraph has an enumeration under the same key with another
    // meaning: there it tells a merge from a relation.
    QString kind;
    QString from;
    QString to;
    std::optional<QuantityPayload> quantity;
    // Both limits are strings, not QDateTime, so no date is parsed or checked on this side, nor is
    // it checked that validFrom comes before validTo.
    std::optional<QString> validFrom;
    std::optional<QString> validTo;
    std::optional<QString> rationale;

    // Applies to this struct only. An unknown key beside "quantity" fails, while one inside it is
    // ignored.
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"kind", &P::kind), Wire::key(u"from", &P::from), Wire::key(u"to", &P::to),
                          Wire::key(u"quantity", &P::quantity), Wire::key(u"valid_from", &P::validFrom),
                          Wire::key(u"valid_to", &P::validTo), Wire::key(u"rationale", &P::rationale));
    }
};

struct CreatedJsonPayload {
    QString id;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"id", &CreatedJsonPayload::id)); }
};
} // namespace AddRelation

namespace ListGraphProposals {
WENLO_WIRE_OPERATORS

enum class QueryStatusPayload { pending, accepted, rejected, superseded };
// A free function, because the enumeration stands at namespace scope and argument-dependent lookup
// finds it there. Being constexpr makes it implicitly inline, so several source files can include
// this header.
constexpr auto enumTable(QueryStatusPayload)
{
    using enum QueryStatusPayload;
    return std::array {EnumName {pending, u"pending"}, EnumName {accepted, u"accepted"},
                       EnumName {rejected, u"rejected"}, EnumName {superseded, u"superseded"}};
}

// The same two texts as ProposeGraph's KindPayload, but a separate type with its own table. A new
// kind has to be added in both places.
enum class QueryKindPayload { merge, relation };
constexpr auto enumTable(QueryKindPayload)
{
    return std::array {EnumName {QueryKindPayload::merge, u"merge"}, EnumName {QueryKindPayload::relation, u"relation"}};
}

using OkJsonPayload = OpenAPI::Items<Components::Schemas::GraphProposal>;
} // namespace ListGraphProposals

namespace ProposeGraph {
WENLO_WIRE_OPERATORS

// Nothing ties the kind to the other fields: the server checks that.
struct InputJsonPayload {
    enum class KindPayload { merge, relation };
    friend constexpr auto enumTable(KindPayload)
    {
        return std::array {EnumName {KindPayload::merge, u"merge"}, EnumName {KindPayload::relation, u"relation"}};
    }

    // Starts as merge, so a relation proposal must set it. Filling in from, to and relation alone
    // would still send "merge".
    KindPayload kind = KindPayload::merge;
    // objectA and objectB suit a merge; from, to and relation suit a relation. All are optional
    // because one struct serves both kinds, so a merge without any objects also compiles.
    std::optional<QString> objectA;
    std::optional<QString> objectB;
    std::optional<QString> from;
    std::optional<QString> to;
    std::optional<Components::Schemas::RelationSpec> relation;
    std::optional<QString> rationale;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"kind", &P::kind), Wire::key(u"object_a", &P::objectA),
                          Wire::key(u"object_b", &P::objectB), Wire::key(u"from", &P::from), Wire::key(u"to", &P::to),
                          Wire::key(u"relation", &P::relation), Wire::key(u"rationale", &P::rationale));
    }
};
} // namespace ProposeGraph

namespace ListMatchGroups {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    QList<Components::Schemas::MatchGroup> items;
    // Sent as numbers of their own beside the list. Nothing here compares total or sure with
    // items.size().
    qint64 total = 0;
    qint64 sure = 0;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"items", &OkJsonPayload::items), Wire::key(u"total", &OkJsonPayload::total),
                          Wire::key(u"sure", &OkJsonPayload::sure));
    }
};
} // namespace ListMatchGroups

namespace DecideMatchGroups {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // Object ids to combine and to keep apart; closed like the body.
    struct GroupsPayloadPayload {
        // Unset and an empty list are different values, and a group may hold combine, apart, both
        // or neither.
        std::optional<QList<QString>> combine;
        std::optional<QList<QString>> apart;

        // Needed although the outer body is closed too: without it a misspelled "combine" inside a
        // group would be ignored, and the decision lost without an error.
        static constexpr bool wireClosed = true;
        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"combine", &GroupsPayloadPayload::combine),
                              Wire::key(u"apart", &GroupsPayloadPayload::apart));
        }
    };

    QList<GroupsPayloadPayload> groups;
    std::optional<QString> note;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"groups", &InputJsonPayload::groups), Wire::key(u"note", &InputJsonPayload::note));
    }
};
} // namespace DecideMatchGroups

namespace QueryMetric {
WENLO_WIRE_OPERATORS

// A stored metric by id, or a definition; "from" and "to" are plain texts.
struct InputJsonPayload {
    // none is a value of its own, sent as "none". It differs from an unset grain, which states no
    // choice.
    enum class GrainPayload { none, day, week, month, quarter, year };
    friend constexpr auto enumTable(GrainPayload)
    {
        using enum GrainPayload;
        return std::array {EnumName {none, u"none"},   EnumName {day, u"day"},         EnumName {week, u"week"},
                           EnumName {month, u"month"}, EnumName {quarter, u"quarter"}, EnumName {year, u"year"}};
    }

    // Either this or definition should be set. Both are optional, so the type also admits both or
    // neither, and the caller must choose.
    std::optional<QString> metricId;
    std::optional<Components::Schemas::MetricDefinition> definition;
    std::optional<QString> from;
    std::optional<QString> to;
    std::optional<GrainPayload> grain;
    std::optional<QList<QString>> groupBy;
    // Signed and without a range check on this side, so 0 and negative numbers can be held.
    std::optional<qint64> top;
    std::optional<QString> timezone;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"metric_id", &P::metricId), Wire::key(u"definition", &P::definition),
                          Wire::key(u"from", &P::from), Wire::key(u"to", &P::to), Wire::key(u"grain", &P::grain),
                          Wire::key(u"group_by", &P::groupBy), Wire::key(u"top", &P::top),
                          Wire::key(u"timezone", &P::timezone));
    }
};
} // namespace QueryMetric

namespace ListRecords {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Page<Components::Schemas::Record>;
}

namespace GetRecordRaw {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    QString id;
    // Kept as a generic JSON object because its keys depend on the source. Code that reads it has
    // to expect missing keys and other value types.
    Wire::JsonObject payload;
    bool deleted = false;
    QString sourceVersion;
    // The source's own time, which it may not give. receivedAt is required, so it is the time to
    // rely on when this one is unset.
    std::optional<QDateTime> sourceUpdatedAt;
    QDateTime receivedAt;

    static constexpr auto wireKeys()
    {
        using P = OkJsonPayload;
        return Wire::keys(Wire::key(u"id", &P::id), Wire::key(u"payload", &P::payload), Wire::key(u"deleted", &P::deleted),
                          Wire::key(u"source_version", &P::sourceVersion),
                          Wire::key(u"source_updated_at", &P::sourceUpdatedAt),
                          Wire::key(u"received_at", &P::receivedAt));
    }
};
} // namespace GetRecordRaw

namespace SetProviderAIKey {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // Optional here, unlike in SetWorkspaceAIKey, so a body can change only the model or only use
    // and leave the key out. secretKey marks the value as secret in wireKeys().
    std::optional<QString> apiKey;
    std::optional<QString> model;
    std::optional<bool> use;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::secretKey(u"api_key", &InputJsonPayload::apiKey), Wire::key(u"model", &InputJsonPayload::model),
                          Wire::key(u"use", &InputJsonPayload::use));
    }
};
} // namespace SetProviderAIKey

namespace SetWorkspaceAIKey {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // Required, as it is the whole content of the request. An empty string still passes the type.
    QString apiKey;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::secretKey(u"api_key", &InputJsonPayload::apiKey)); }
};
} // namespace SetWorkspaceAIKey

namespace SetServerRuns {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    // Defaults to false, so a body whose field nobody assigned asks to disallow runs and never to
    // allow them.
    bool allowed = false;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"allowed", &InputJsonPayload::allowed)); }
};
} // namespace SetServerRuns

namespace FinishRoutineRun {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    enum class StatusPayload { done, failed };
    friend constexpr auto enumTable(StatusPayload)
    {
        return std::array {EnumName {StatusPayload::done, u"done"}, EnumName {StatusPayload::failed, u"failed"}};
    }

    // Starts as done. A failed run must set the status itself, since filling in error does not
    // change it.
    StatusPayload status = StatusPayload::done;
    std::optional<QString> summary;
    // Not tied to the status: done with an error text and failed without one can both be built.
    std::optional<QString> error;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"status", &InputJsonPayload::status),
                          Wire::key(u"summary", &InputJsonPayload::summary),
                          Wire::key(u"error", &InputJsonPayload::error));
    }
};
} // namespace FinishRoutineRun

namespace ExecuteAction {
WENLO_WIRE_OPERATORS

// The e-mail as the person approved it, and whether to add the signature.
struct InputJsonPayload {
    std::optional<Components::Schemas::EmailActionInput> email;
    // Three states: unset expresses no wish, while false is an explicit choice to leave the
    // signature out. Don't fold the two together with value_or(false).
    std::optional<bool> signature;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"email", &InputJsonPayload::email),
                          Wire::key(u"signature", &InputJsonPayload::signature));
    }
};
} // namespace ExecuteAction

namespace SaveMailDraft {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QString proposalId;
    std::optional<QString> revises;
    std::optional<QString> threadId;
    // Required, while cc is optional. An empty recipient list still passes the type, so the type
    // does not ensure that a draft has an addressee.
    QList<QString> to;
    std::optional<QList<QString>> cc;
    QString subject;
    QString body;
    std::optional<bool> signature;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::key(u"proposal_id", &P::proposalId), Wire::key(u"revises", &P::revises),
                          Wire::key(u"thread_id", &P::threadId), Wire::key(u"to", &P::to), Wire::key(u"cc", &P::cc),
                          Wire::key(u"subject", &P::subject), Wire::key(u"body", &P::body),
                          Wire::key(u"signature", &P::signature));
    }
};
} // namespace SaveMailDraft

namespace ReviewDocument {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    enum class StatusPayload { drafted, ignored };
    friend constexpr auto enumTable(StatusPayload)
    {
        return std::array {EnumName {StatusPayload::drafted, u"drafted"}, EnumName {StatusPayload::ignored, u"ignored"}};
    }

    // Starts as drafted, so a review that ignores the document has to say so. Only these two
    // outcomes can be sent.
    StatusPayload status = StatusPayload::drafted;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"status", &InputJsonPayload::status)); }
};
} // namespace ReviewDocument

} // namespace wenlo::Operations
