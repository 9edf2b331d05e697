/*
 * Carries two flows as plain data: RawItem goes in and is answered by the counts in PushResult,
 * while Mapping describes how such items become records. A Mapping holds FieldRules, a FieldRule
 * holds MappingInputs, and a MappingInput may hold further inputs, so a mapping is a tree.
 * MappingVersion wraps one with its number and creation data, and SourceObject shows the current
 * one beside its counts. Since the client does not evaluate mappings, the types let through
 * combinations that may make no sense to the server.
 */
#pragma once

// The server's ingest interface: raw items that connected tools push, and
// the mappings that turn them into records. The client carries mappings
// unchanged; only the server evaluates them.

#include "WenloAPI/Schemas/ObjectCatalogue.h"

#include <vector>

namespace wenlo::Components::Schemas {

// One item of a source object as a tool delivers it.
struct RawItem {
    QString sourceObject;
    QString externalId;
    // Kept as a raw JSON object because its keys belong to the tool, not to this interface. Unset
    // differs from an empty object, and nothing here ties it to the deleted flag.
    std::optional<Wire::JsonObject> payload;
    // Three states: unset, false and true. Testing the optional itself asks only whether a value
    // is present, so a present false would pass; compare with true instead.
    std::optional<bool> deleted;
    // Text in the tool's own format, so do not order versions by comparing it: as text, "10" sorts
    // before "9".
    std::optional<QString> sourceVersion;
    std::optional<QDateTime> sourceUpdatedAt;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"source_object", &RawItem::sourceObject),
                          Wire::key(u"external_id", &RawItem::externalId), Wire::key(u"payload", &RawItem::payload),
                          Wire::key(u"deleted", &RawItem::deleted),
                          Wire::key(u"source_version", &RawItem::sourceVersion),
                          Wire::key(u"source_updated_at", &RawItem::sourceUpdatedAt));
    }
};

// Counts only, with no list of the items behind them. Nothing here relates the numbers to each
// other, so do not compute one from the rest.
struct PushResult {
    qint64 stored = 0;
    qint64 unchanged = 0;
    qint64 stale = 0;
    qint64 changed = 0;
    qint64 pending = 0;
    qint64 withIssues = 0;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"stored", &PushResult::stored), Wire::key(u"unchanged", &PushResult::unchanged),
                          Wire::key(u"stale", &PushResult::stale), Wire::key(u"changed", &PushResult::changed),
                          Wire::key(u"pending", &PushResult::pending),
                          Wire::key(u"with_issues", &PushResult::withIssues));
    }
};

struct ReplayResult {
    qint64 records = 0;
    qint64 changed = 0;
    qint64 withIssues = 0;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"records", &ReplayResult::records), Wire::key(u"changed", &ReplayResult::changed),
                          Wire::key(u"with_issues", &ReplayResult::withIssues));
    }
};

// Where a value comes from. Inputs nest through "join" and "first" to any
// depth the reader allows; held by value, so a copy copies the whole tree.
struct MappingInput {
    // One transform step; which operations exist is the server's business.
    struct TransformsPayloadPayload {
        // Collects whatever keys the object has: {"map":{"a":"b"}} gives a single pair, "a" to
        // "b". QMap sorts the pairs by key, which is harmless for a lookup table.
        struct MapPayload {
            QMap<QString, QString> additionalProperties;
            static constexpr auto wireKeys() { return Wire::keys(Wire::otherKeys(&MapPayload::additionalProperties)); }
        };

        // Required and plain text rather than an enum, so an operation this client has never heard
        // of survives reading and writing. The optionals below are its possible arguments, in one
        // flat set for the different operations.
        QString op;
        std::optional<QString> pattern;
        std::optional<QString> with;
        std::optional<QString> sep;
        std::optional<MapPayload> map;
        std::optional<QString> fallback;
        // Text keeps the digits as written; a double could hold only the nearest binary fraction
        // of a factor such as 0.1.
        std::optional<QString> factor;
        std::optional<QString> text;

        static constexpr auto wireKeys()
        {
            using P = TransformsPayloadPayload;
            return Wire::keys(Wire::key(u"op", &P::op), Wire::key(u"pattern", &P::pattern),
                              Wire::key(u"with", &P::with), Wire::key(u"sep", &P::sep), Wire::key(u"map", &P::map),
                              Wire::key(u"fallback", &P::fallback), Wire::key(u"factor", &P::factor),
                              Wire::key(u"text", &P::text));
        }
    };

    std::optional<QString> from;
    // The underscore avoids a C++ keyword; the JSON key is "const". An empty text is a value here,
    // distinct from unset.
    std::optional<QString> _const;
    // MappingInput is still incomplete at this point, and std::vector is a container the standard
    // allows to hold an incomplete element type. That is why join and first differ from the QLists
    // elsewhere. Unlike a QList, a vector copies its elements at once, so pass large trees by
    // reference.
    std::optional<std::vector<MappingInput>> join;
    std::optional<QString> sep;
    std::optional<std::vector<MappingInput>> first;
    // A list, so the order of the steps is part of the mapping and has to be kept when editing.
    std::optional<QList<TransformsPayloadPayload>> transforms;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"from", &MappingInput::from), Wire::key(u"const", &MappingInput::_const),
                          Wire::key(u"join", &MappingInput::join), Wire::key(u"sep", &MappingInput::sep),
                          Wire::key(u"first", &MappingInput::first),
                          Wire::key(u"transforms", &MappingInput::transforms));
    }
};

// How one field of the target type is filled; the inputs are named after
// the parts of the typed value they build.
struct FieldRule {
    // The one required member. The rest are optional because different typed values need different
    // parts: an address may use lines, postalCode, city, region and country, where an amount needs
    // value and currency.
    QString field;
    std::optional<QString> each;
    std::optional<MappingInput> value;
    std::optional<MappingInput> currency;
    std::optional<MappingInput> unit;
    // A fixed choice of the IdentifierScheme type rather than a MappingInput, so it is stated by
    // the rule itself and not taken from the item.
    std::optional<IdentifierScheme> scheme;
    std::optional<MappingInput> country;
    std::optional<QString> format;
    // QList works here because MappingInput is complete by now. The order of the inputs is the
    // order of the lines.
    std::optional<QList<MappingInput>> lines;
    std::optional<MappingInput> postalCode;
    std::optional<MappingInput> city;
    std::optional<MappingInput> region;
    std::optional<QString> sourceObject;
    std::optional<MappingInput> quantity;
    std::optional<MappingInput> validFrom;
    std::optional<MappingInput> validTo;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"field", &FieldRule::field), Wire::key(u"each", &FieldRule::each),
                          Wire::key(u"value", &FieldRule::value), Wire::key(u"currency", &FieldRule::currency),
                          Wire::key(u"unit", &FieldRule::unit), Wire::key(u"scheme", &FieldRule::scheme),
                          Wire::key(u"country", &FieldRule::country), Wire::key(u"format", &FieldRule::format),
                          Wire::key(u"lines", &FieldRule::lines), Wire::key(u"postal_code", &FieldRule::postalCode),
                          Wire::key(u"city", &FieldRule::city), Wire::key(u"region", &FieldRule::region),
                          Wire::key(u"source_object", &FieldRule::sourceObject),
                          Wire::key(u"quantity", &FieldRule::quantity),
                          Wire::key(u"valid_from", &FieldRule::validFrom), Wire::key(u"valid_to", &FieldRule::validTo));
    }
};

struct Mapping {
    QString objectType;
    std::optional<bool> direct;
    std::optional<QString> timezone;
    // Unset and empty are different values; keep that difference when copying a mapping, so that
    // it goes back unchanged.
    std::optional<QList<FieldRule>> fields;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"object_type", &Mapping::objectType), Wire::key(u"direct", &Mapping::direct),
                          Wire::key(u"timezone", &Mapping::timezone), Wire::key(u"fields", &Mapping::fields));
    }
};

struct MappingVersion {
    QString sourceObject;
    // Numbers the mapping, not the items it is applied to; those have RawItem::sourceVersion,
    // which is text.
    qint64 version = 0;
    Mapping mapping;
    std::optional<QString> createdBy;
    QDateTime createdAt;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"source_object", &MappingVersion::sourceObject),
                          Wire::key(u"version", &MappingVersion::version),
                          Wire::key(u"mapping", &MappingVersion::mapping),
                          Wire::key(u"created_by", &MappingVersion::createdBy),
                          Wire::key(u"created_at", &MappingVersion::createdAt));
    }
};

// One source object of a connection, with its current mapping, if any.
struct SourceObject {
    QString sourceObject;
    // Test it before reading a version or rules. The source object's name appears here and again
    // inside the mapping version.
    std::optional<MappingVersion> mapping;
    qint64 keys = 0;
    qint64 records = 0;
    qint64 withIssues = 0;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"source_object", &SourceObject::sourceObject),
                          Wire::key(u"mapping", &SourceObject::mapping), Wire::key(u"keys", &SourceObject::keys),
                          Wire::key(u"records", &SourceObject::records),
                          Wire::key(u"with_issues", &SourceObject::withIssues));
    }
};

} // namespace wenlo::Components::Schemas
