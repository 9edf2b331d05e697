/*
 * Defines the vocabulary that the other schema types build on: enums with their JSON names, field
 * values of varying shape, sources, and the entry types that say which fields an entry has. An
 * EntityType lists FieldDefs, and an entry's Fields map holds the values, matched to them by
 * FieldDef::key. Nothing here checks a value against its FieldKind; code that reads a value has to
 * look at both. The enum tables are found through the enum's own type, so each table must stay in
 * the same namespace or class as its enum.
 */
#pragma once

// Table-driven: each type declares its JSON keys once (Runtime/Coding.h).
// Entry types and their fields, with the small values that entries,
// versions, drafts and questions share: roles, sensitivity, states, field
// values and sources.

#include "WenloAPI/Runtime/Coding.h"

namespace wenlo::Components::Schemas {

enum class Role { viewer, editor, admin, owner };
// The parameter has no name because only its type matters: it picks the right overload. The array
// takes its length from the rows, so an enumerator without a row still compiles but has no JSON
// name. Add both together.
constexpr auto enumTable(Role)
{
    return std::array {EnumName {Role::viewer, u"viewer"}, EnumName {Role::editor, u"editor"},
                       EnumName {Role::admin, u"admin"}, EnumName {Role::owner, u"owner"}};
}

// _public comes first and is therefore what a zeroed Sensitivity means. The underscores avoid the
// C++ keyword "public" and never reach the JSON, where the table supplies "public" and "internal".
enum class Sensitivity { _public, _internal, restricted };
constexpr auto enumTable(Sensitivity)
{
    return std::array {EnumName {Sensitivity::_public, u"public"},
                       EnumName {Sensitivity::_internal, u"internal"},
                       EnumName {Sensitivity::restricted, u"restricted"}};
}

enum class EntityStatus { active, archived };
constexpr auto enumTable(EntityStatus)
{
    return std::array {EnumName {EntityStatus::active, u"active"}, EnumName {EntityStatus::archived, u"archived"}};
}

enum class VersionState { pending, approved, rejected };
constexpr auto enumTable(VersionState)
{
    return std::array {EnumName {VersionState::pending, u"pending"}, EnumName {VersionState::approved, u"approved"},
                       EnumName {VersionState::rejected, u"rejected"}};
}

// The last two kinds show why the table is needed: metricDefinition is written as
// "metric_definition", so a JSON name cannot be derived from the enumerator as it stands.
enum class FieldKind { text, longtext, list, examples, url, number, date, email, phone, metricDefinition, triggerDefinition };
constexpr auto enumTable(FieldKind)
{
    return std::array {EnumName {FieldKind::text, u"text"},
                       EnumName {FieldKind::longtext, u"longtext"},
                       EnumName {FieldKind::list, u"list"},
                       EnumName {FieldKind::examples, u"examples"},
                       EnumName {FieldKind::url, u"url"},
                       EnumName {FieldKind::number, u"number"},
                       EnumName {FieldKind::date, u"date"},
                       EnumName {FieldKind::email, u"email"},
                       EnumName {FieldKind::phone, u"phone"},
                       EnumName {FieldKind::metricDefinition, u"metric_definition"},
                       EnumName {FieldKind::triggerDefinition, u"trigger_definition"}};
}

// One do-and-don't pair of an examples field.
struct Example {
    QString _do;
    QString dont;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"do", &Example::_do), Wire::key(u"dont", &Example::dont));
    }
};

// A field's value: text, number, list of texts or list of examples, tried in
// that order.
struct FieldValue : Wire::OneOf<QString, double, QList<QString>, QList<Example>> {
    using OneOf::OneOf;

    // The number in getIf is the position in the OneOf list above, so reordering that list changes
    // what these accessors return and which shape wins on reading. For example, ["a"] fits case3,
    // while [{"do":"x","dont":"y"}] fails as a list of texts and falls through to case4. An empty
    // array has no element that could fail, so it lands in case3 even for an examples field.
    const QString *case1() const { return getIf<0>(); }
    const double *case2() const { return getIf<1>(); }
    const QList<QString> *case3() const { return getIf<2>(); }
    const QList<Example> *case4() const { return getIf<3>(); }
};

// An entry's field values by field key.
struct Fields {
    // The map's own name never appears in the JSON: {"summary":"x"} becomes one pair, "summary" to
    // "x". QMap sorts by key, so the order of the JSON is not kept; take the display order from
    // EntityType::fields.
    QMap<QString, FieldValue> additionalProperties;

    static constexpr auto wireKeys() { return Wire::keys(Wire::otherKeys(&Fields::additionalProperties)); }
};

struct FieldDef {
    QString key;
    QString label;
    // Zeroed to text, the first enumerator. A metric definition also travels as text, so its value
    // is found through case1 and has to be parsed a second time.
    FieldKind kind {};
    bool essential = false;
    std::optional<QString> help {};
    std::optional<QList<QString>> suggestions {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"key", &FieldDef::key), Wire::key(u"label", &FieldDef::label),
                          Wire::key(u"kind", &FieldDef::kind), Wire::key(u"essential", &FieldDef::essential),
                          Wire::key(u"help", &FieldDef::help), Wire::key(u"suggestions", &FieldDef::suggestions));
    }
};

// Where a piece of knowledge came from.
struct Source {
    enum class KindPayload { conversation, file, url, manual };
    // A friend defined inside the class is visible only through argument-dependent lookup, which
    // works because KindPayload is a member of Source. It lets other types have a KindPayload of
    // their own with a separate table.
    friend constexpr auto enumTable(KindPayload)
    {
        return std::array {EnumName {KindPayload::conversation, u"conversation"},
                           EnumName {KindPayload::file, u"file"}, EnumName {KindPayload::url, u"url"},
                           EnumName {KindPayload::manual, u"manual"}};
    }

    KindPayload kind {};
    QString title;
    // Independent of the kind as far as this type goes: a source of kind url can still lack a url,
    // so test it before making a link.
    std::optional<QString> url {};
    std::optional<QString> excerpt {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"kind", &Source::kind), Wire::key(u"title", &Source::title),
                          Wire::key(u"url", &Source::url), Wire::key(u"excerpt", &Source::excerpt));
    }
};

// Advice for drafting entries of a type; an empty object is a whole guide.
struct DraftingGuide {
    std::optional<QString> goodLooksLike {};
    std::optional<QList<QString>> questions {};
    std::optional<QList<QString>> avoid {};
    std::optional<QString> sensitivity {}; // free text
    std::optional<QString> example {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"good_looks_like", &DraftingGuide::goodLooksLike),
                          Wire::key(u"questions", &DraftingGuide::questions),
                          Wire::key(u"avoid", &DraftingGuide::avoid),
                          Wire::key(u"sensitivity", &DraftingGuide::sensitivity),
                          Wire::key(u"example", &DraftingGuide::example));
    }
};

struct EntityType {
    QString key;
    QString name;
    QString pluralName;
    QString description;
    QString icon;
    bool singleton = false;
    // Zeroed to _public until a value is read or set.
    Sensitivity defaultSensitivity {};
    QList<FieldDef> fields;
    bool system = false;
    // Not optional, because a guide without advice is already expressed by an empty object; its
    // members are the ones to test.
    DraftingGuide guide;
    std::optional<QString> groupBy {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"key", &EntityType::key), Wire::key(u"name", &EntityType::name),
                          Wire::key(u"plural_name", &EntityType::pluralName),
                          Wire::key(u"description", &EntityType::description),
                          Wire::key(u"icon", &EntityType::icon), Wire::key(u"singleton", &EntityType::singleton),
                          Wire::key(u"default_sensitivity", &EntityType::defaultSensitivity),
                          Wire::key(u"fields", &EntityType::fields), Wire::key(u"system", &EntityType::system),
                          Wire::key(u"guide", &EntityType::guide), Wire::key(u"group_by", &EntityType::groupBy));
    }
};

} // namespace wenlo::Components::Schemas
