/*
 * Describes JSON forms by table, so that coding needs no hand-written code per type. A struct
 * lists its keys in wireKeys, or hands its single member through wireWrapped so that it adds no
 * key; an enum gets its texts from an enumTable overload. An ObjectType holds its fields as a list
 * of ObjectFieldDef, and RelationKind stands beside it, sharing the Dimension enum with the
 * fields. The structs hold data only: links between them are plain texts, and none of them checks
 * its own content. The typed values in TypedValues.h reuse IdentifierScheme from here.
 */
#pragma once

// The catalogue of business object types and relation kinds, and the
// preview of an entry's change of type.

#include "WenloAPI/Runtime/Coding.h"
#include "WenloAPI/Schemas/EntityTypes.h"

namespace wenlo::Components::Schemas {

// What changing an entry to another type keeps and what it moves to notes.
struct TypeChange {
    QString fromType;
    QString toType;
    QList<QString> kept;
    // Like kept, a plain list and not an optional, so "nothing" has one form in memory: the empty
    // list.
    QList<QString> movedToNotes;

    static constexpr auto wireKeys()
    {
        // The member pointer binds the C++ side and the quoted text the JSON side. Renaming
        // fromType leaves from_type as it is, while a new member stays out of the table until it
        // gets an entry here.
        return Wire::keys(Wire::key(u"from_type", &TypeChange::fromType), Wire::key(u"to_type", &TypeChange::toType),
                          Wire::key(u"kept", &TypeChange::kept),
                          Wire::key(u"moved_to_notes", &TypeChange::movedToNotes));
    }
};

// The kinds of value a field holds: the same texts as the kinds of typed values.
enum class ObjectFieldType { text, number, _bool, date, datetime, money, quantity, _enum, identifier, address, ref };

// The parameter has no name because only its type matters: it selects this overload by
// argument-dependent lookup, which is why the function sits in the enum's own namespace.
constexpr auto enumTable(ObjectFieldType)
{
    using enum ObjectFieldType;
    // The positions differ from those of TypedValue's alternatives: text is 0 here and 10 there,
    // address is 9 here and 0 there. Match the two by text, not by index. The underscores of _bool
    // and _enum avoid C++ keywords and do not appear in the texts.
    return std::array {EnumName {text, u"text"},         EnumName {number, u"number"},
                       EnumName {_bool, u"bool"},        EnumName {date, u"date"},
                       EnumName {datetime, u"datetime"}, EnumName {money, u"money"},
                       EnumName {quantity, u"quantity"}, EnumName {_enum, u"enum"},
                       EnumName {identifier, u"identifier"}, EnumName {address, u"address"},
                       EnumName {ref, u"ref"}};
}

// Used both by a field and by RelationKind, so a dimension added here becomes possible in both.
enum class Dimension { mass, volume, length, count, duration };

constexpr auto enumTable(Dimension)
{
    using enum Dimension;
    // The array takes its size from the entries, so a new enumerator without an entry still
    // compiles on this line but has no text in the table.
    return std::array {EnumName {mass, u"mass"}, EnumName {volume, u"volume"}, EnumName {length, u"length"},
                       EnumName {count, u"count"}, EnumName {duration, u"duration"}};
}

enum class IdentifierScheme { email, phone, orgNo, vat, ean, sku, domain };

// IdentifierValue in TypedValues.h holds this enum too, so a changed text alters the values as
// well as the field definitions.
constexpr auto enumTable(IdentifierScheme)
{
    using enum IdentifierScheme;
    return std::array {EnumName {email, u"email"}, EnumName {phone, u"phone"}, EnumName {orgNo, u"org_no"},
                       EnumName {vat, u"vat"},     EnumName {ean, u"ean"},     EnumName {sku, u"sku"},
                       EnumName {domain, u"domain"}};
}

// One field of a business object type.
struct ObjectFieldDef {
    enum class RolePayload { name, number, identifies, amount, occurredAt, status, owner, description };
    // As a friend defined inside the struct, this is found only through an argument of the nested
    // enum's type; it is not a member and cannot be called as ObjectFieldDef::enumTable.
    friend constexpr auto enumTable(RolePayload)
    {
        using enum RolePayload;
        // The text "number" also occurs in ObjectFieldType, but there it is a kind of value and
        // here a role. The two enums do not convert to each other.
        return std::array {EnumName {name, u"name"},          EnumName {number, u"number"},
                           EnumName {identifies, u"identifies"}, EnumName {amount, u"amount"},
                           EnumName {occurredAt, u"occurred_at"}, EnumName {status, u"status"},
                           EnumName {owner, u"owner"},        EnumName {description, u"description"}};
    }

    // On the wire the bare sensitivity text.
    struct SensitivityPayload {
        Sensitivity value1 {};
        static constexpr auto wireWrapped() { return &SensitivityPayload::value1; }
    };

    struct ValuesPayloadPayload {
        QString key;
        QString label;
        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"key", &ValuesPayloadPayload::key),
                              Wire::key(u"label", &ValuesPayloadPayload::label));
        }
    };

    QString key;
    QString label;
    // A definition built in code without a type counts as text.
    ObjectFieldType _type = ObjectFieldType::text;
    std::optional<QString> help;
    bool many = false;
    std::optional<RolePayload> role;
    // Reading takes two steps: test the optional, then take value1 from what it holds.
    std::optional<SensitivityPayload> sensitivity;
    // Nothing ties this list, dimensions, schemes or relation to _type: the struct can hold any
    // combination, so code that relies on one of them must test that it is set. A set but empty
    // list is also a different state from an unset one.
    std::optional<QList<ValuesPayloadPayload>> values;
    std::optional<QList<Dimension>> dimensions;
    std::optional<QList<IdentifierScheme>> schemes;
    std::optional<QString> relation;
    bool custom = false;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"key", &ObjectFieldDef::key), Wire::key(u"label", &ObjectFieldDef::label),
                          Wire::key(u"type", &ObjectFieldDef::_type), Wire::key(u"help", &ObjectFieldDef::help),
                          Wire::key(u"many", &ObjectFieldDef::many), Wire::key(u"role", &ObjectFieldDef::role),
                          Wire::key(u"sensitivity", &ObjectFieldDef::sensitivity),
                          Wire::key(u"values", &ObjectFieldDef::values),
                          Wire::key(u"dimensions", &ObjectFieldDef::dimensions),
                          Wire::key(u"schemes", &ObjectFieldDef::schemes),
                          Wire::key(u"relation", &ObjectFieldDef::relation),
                          Wire::key(u"custom", &ObjectFieldDef::custom));
    }
};

// One kind of business object (customers, products, orders, ...).
struct ObjectType {
    QString key;
    QString name;
    QString pluralName;
    QString description;
    QString icon;
    Sensitivity defaultSensitivity {};
    // The list keeps its order and does not prevent two fields with the same key, so a lookup by
    // key has to search it.
    QList<ObjectFieldDef> fields;
    bool system = false;
    qint64 version = 0;
    qint64 extensionVersion = 0;
    // Three states: unset, false and true. Testing the optional itself asks only whether it is
    // set, so a stored false passes such a test; use value_or or dereference it to get the answer.
    std::optional<bool> newestFirst;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"key", &ObjectType::key), Wire::key(u"name", &ObjectType::name),
                          Wire::key(u"plural_name", &ObjectType::pluralName),
                          Wire::key(u"description", &ObjectType::description), Wire::key(u"icon", &ObjectType::icon),
                          Wire::key(u"default_sensitivity", &ObjectType::defaultSensitivity),
                          Wire::key(u"fields", &ObjectType::fields), Wire::key(u"system", &ObjectType::system),
                          Wire::key(u"version", &ObjectType::version),
                          Wire::key(u"extension_version", &ObjectType::extensionVersion),
                          Wire::key(u"newest_first", &ObjectType::newestFirst));
    }
};

// One kind of relation between business objects.
struct RelationKind {
    enum class CardinalityPayload { one, many };
    friend constexpr auto enumTable(CardinalityPayload)
    {
        return std::array {EnumName {CardinalityPayload::one, u"one"}, EnumName {CardinalityPayload::many, u"many"}};
    }

    QString key;
    QString name;
    QString inverseName;
    QString description;
    // The struct does not check that from and to name a known object type.
    QString from;
    QString to;
    // Starts as one, so a kind built in code for many targets has to set this.
    CardinalityPayload cardinality = CardinalityPayload::one;
    std::optional<QList<Dimension>> dimensions;
    bool temporal = false;
    bool system = false;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"key", &RelationKind::key), Wire::key(u"name", &RelationKind::name),
                          Wire::key(u"inverse_name", &RelationKind::inverseName),
                          Wire::key(u"description", &RelationKind::description),
                          Wire::key(u"from", &RelationKind::from), Wire::key(u"to", &RelationKind::to),
                          Wire::key(u"cardinality", &RelationKind::cardinality),
                          Wire::key(u"dimensions", &RelationKind::dimensions),
                          Wire::key(u"temporal", &RelationKind::temporal), Wire::key(u"system", &RelationKind::system));
    }
};

} // namespace wenlo::Components::Schemas
