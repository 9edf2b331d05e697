/*
 * Holds plain data records without behaviour of their own: each pairs its members with a static
 * wireKeys() table that ties a wire name to a member pointer. Enum members get their wire texts
 * from an enumTable() friend in the same way. The full object nests its parts by value, and its
 * relations refer to other objects through the short form only, so one object never contains
 * another full one. No record checks or synchronises its members, so code that fills one must keep
 * related members consistent itself.
 */
#pragma once

// Business objects as the server hands them out: the short form for lists
// and references, the full object with its records, relations and linked
// entries, and the digest of its relations by kind.

#include "WenloAPI/Schemas/TypedValues.h"

namespace wenlo::Components::Schemas {

struct ObjectSummary {
    QString id;
    QString objectType;
    QString displayName;
    qint64 records = 0;
    std::optional<QDateTime> occurredAt;

    // The wire name is a literal apart from the member's name: displayName can be renamed in C++
    // while "display_name" stays as it is. A new member also needs an entry here, because nothing
    // ties the table to the member list at compile time.
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &ObjectSummary::id), Wire::key(u"object_type", &ObjectSummary::objectType),
                          Wire::key(u"display_name", &ObjectSummary::displayName),
                          Wire::key(u"records", &ObjectSummary::records),
                          Wire::key(u"occurred_at", &ObjectSummary::occurredAt));
    }
};

// The relations of one kind and direction, summarised.
struct RelationGroup {
    QString kind;
    // Part of what identifies a group: the same kind can occur once for each direction, so a
    // look-up by kind alone is ambiguous.
    bool outgoing = false;
    QString name;
    qint64 total = 0;
    std::optional<QDateTime> firstAt;
    std::optional<QDateTime> lastAt;
    QList<Measure> totals;
    std::optional<QString> otherType;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"kind", &RelationGroup::kind), Wire::key(u"outgoing", &RelationGroup::outgoing),
                          Wire::key(u"name", &RelationGroup::name), Wire::key(u"total", &RelationGroup::total),
                          Wire::key(u"first_at", &RelationGroup::firstAt), Wire::key(u"last_at", &RelationGroup::lastAt),
                          Wire::key(u"totals", &RelationGroup::totals),
                          Wire::key(u"other_type", &RelationGroup::otherType));
    }
};

struct Object {
    // For a field key of "values", the record that the value comes from.
    struct SourcesPayload {
        // The keys are data rather than fixed names, so the table registers the whole map through
        // otherKeys instead of listing keys. QMap holds one record per field key and iterates in
        // key order.
        QMap<QString, QString> additionalProperties;
        static constexpr auto wireKeys() { return Wire::keys(Wire::otherKeys(&SourcesPayload::additionalProperties)); }
    };

    // One record of a connected tool linked to the object.
    struct RecordsPayloadPayload {
        // `new` is a C++ keyword, hence the underscore; the table below maps _new to plain "new".
        enum class MethodPayload { _new, rule, manual, merge, undo, split };
        // The unnamed parameter only selects the overload, found through the enum's type. The
        // array's size is deduced from its entries, so an enumerator left out here still compiles;
        // add both together.
        friend constexpr auto enumTable(MethodPayload)
        {
            using enum MethodPayload;
            return std::array {EnumName {_new, u"new"},     EnumName {rule, u"rule"},   EnumName {manual, u"manual"},
                               EnumName {merge, u"merge"}, EnumName {undo, u"undo"}, EnumName {split, u"split"}};
        }

        QString recordId;
        QString connectionId;
        QString connectionName;
        QString sourceObject;
        QString externalId;
        bool deleted = false;
        Values values;
        QDateTime updatedAt;
        // Without an initialiser a default-initialised record would hold an indeterminate enum
        // value.
        MethodPayload method = MethodPayload::_new;
        QString rule;
        QDateTime linkedAt;
        std::optional<QDateTime> unlinkedAt;

        static constexpr auto wireKeys()
        {
            using P = RecordsPayloadPayload;
            return Wire::keys(Wire::key(u"record_id", &P::recordId), Wire::key(u"connection_id", &P::connectionId),
                              Wire::key(u"connection_name", &P::connectionName),
                              Wire::key(u"source_object", &P::sourceObject), Wire::key(u"external_id", &P::externalId),
                              Wire::key(u"deleted", &P::deleted), Wire::key(u"values", &P::values),
                              Wire::key(u"updated_at", &P::updatedAt), Wire::key(u"method", &P::method),
                              Wire::key(u"rule", &P::rule), Wire::key(u"linked_at", &P::linkedAt),
                              Wire::key(u"unlinked_at", &P::unlinkedAt));
        }
    };

    // One relation of the object; an open bound is an empty text, never absent.
    struct RelationsPayloadPayload {
        // A separate type from the record's MethodPayload although both have `manual`; the two
        // enumTable friends are told apart by their parameter type.
        enum class OriginPayload { record, manual, agent };
        friend constexpr auto enumTable(OriginPayload)
        {
            using enum OriginPayload;
            return std::array {EnumName {record, u"record"}, EnumName {manual, u"manual"}, EnumName {agent, u"agent"}};
        }

        QString kind;
        bool outgoing = false;
        QString name;
        // Held by value, so ObjectSummary must be defined above. Being the short form, it ends the
        // nesting here: the other object's own relations are not carried along.
        ObjectSummary other;
        std::optional<Measure> quantity;
        // Text rather than QDateTime, so test both bounds for emptiness before parsing them as a
        // date.
        QString validFrom;
        QString validTo;
        OriginPayload origin = OriginPayload::record;
        std::optional<QString> viaRecord;
        std::optional<QString> id;

        static constexpr auto wireKeys()
        {
            using P = RelationsPayloadPayload;
            return Wire::keys(Wire::key(u"kind", &P::kind), Wire::key(u"outgoing", &P::outgoing),
                              Wire::key(u"name", &P::name), Wire::key(u"other", &P::other),
                              Wire::key(u"quantity", &P::quantity), Wire::key(u"valid_from", &P::validFrom),
                              Wire::key(u"valid_to", &P::validTo), Wire::key(u"origin", &P::origin),
                              Wire::key(u"via_record", &P::viaRecord), Wire::key(u"id", &P::id));
        }
    };

    // One canon entry linked to the object.
    struct CanonPayloadPayload {
        QString id;
        // The underscore exists only in C++; the wire name is "type".
        QString _type;
        QString title;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"id", &CanonPayloadPayload::id),
                              Wire::key(u"type", &CanonPayloadPayload::_type),
                              Wire::key(u"title", &CanonPayloadPayload::title));
        }
    };

    QString id;
    QString objectType;
    QString displayName;
    // Being optional, it keeps absent apart from an empty text; test for presence, not for
    // emptiness.
    std::optional<QString> mergedInto;
    Sensitivity sensitivity {};
    Values values;
    SourcesPayload sources;
    QList<RecordsPayloadPayload> records;
    QList<RelationsPayloadPayload> relations;
    // Stored next to `relations`, not computed from it: changing one list leaves the other as it
    // was.
    QList<RelationGroup> relationGroups;
    QList<CanonPayloadPayload> canon;
    QDateTime createdAt;
    QDateTime updatedAt;

    // The nested records carry tables of their own, so this one names only the outermost keys;
    // "id" here and "id" in a canon entry belong to different tables and do not collide.
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &Object::id), Wire::key(u"object_type", &Object::objectType),
                          Wire::key(u"display_name", &Object::displayName),
                          Wire::key(u"merged_into", &Object::mergedInto),
                          Wire::key(u"sensitivity", &Object::sensitivity), Wire::key(u"values", &Object::values),
                          Wire::key(u"sources", &Object::sources), Wire::key(u"records", &Object::records),
                          Wire::key(u"relations", &Object::relations),
                          Wire::key(u"relation_groups", &Object::relationGroups), Wire::key(u"canon", &Object::canon),
                          Wire::key(u"created_at", &Object::createdAt), Wire::key(u"updated_at", &Object::updatedAt));
    }
};

} // namespace wenlo::Components::Schemas
