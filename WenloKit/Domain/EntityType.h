#pragma once

// Entry types, their field definitions, and the values that entries hold.

#include "WenloKit/Domain/Account.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace wenlo {

enum class FieldKind {
    text,
    longtext,
    list,
    examples,
    url,
    number,
    date,
    email,
    phone,
    metricDefinition,
    triggerDefinition,
};

constexpr auto enumTable(FieldKind)
{
    using K = FieldKind;
    return std::array {EnumName {K::text, QStringView(u"text")},
                       EnumName {K::longtext, QStringView(u"longtext")},
                       EnumName {K::list, QStringView(u"list")},
                       EnumName {K::examples, QStringView(u"examples")},
                       EnumName {K::url, QStringView(u"url")},
                       EnumName {K::number, QStringView(u"number")},
                       EnumName {K::date, QStringView(u"date")},
                       EnumName {K::email, QStringView(u"email")},
                       EnumName {K::phone, QStringView(u"phone")},
                       EnumName {K::metricDefinition, QStringView(u"metric_definition")},
                       EnumName {K::triggerDefinition, QStringView(u"trigger_definition")}};
}

// A do/don't pair, the item of an examples field.
struct Example {
    QString doText;
    QString dontText;

    bool operator==(const Example &) const = default;
};

inline size_t qHash(const Example &e, size_t seed = 0)
{
    return hashAll(seed, e.doText, e.dontText);
}

// The value of one field: a text, a number, a list of texts or examples.
class FieldValue
{
public:
    enum class Case { text, number, list, examples };

    static FieldValue text(QString value) { return FieldValue(std::move(value)); }
    static FieldValue number(double value) { return FieldValue(value); }
    static FieldValue list(QStringList value) { return FieldValue(std::move(value)); }
    static FieldValue examples(QList<Example> value) { return FieldValue(std::move(value)); }

    Case valueCase() const { return Case(m_value.index()); }
    bool isText() const { return valueCase() == Case::text; }
    bool isNumber() const { return valueCase() == Case::number; }
    bool isList() const { return valueCase() == Case::list; }
    bool isExamples() const { return valueCase() == Case::examples; }

    // The payload when the value is of that case, else null.
    const QString *asText() const { return std::get_if<QString>(&m_value); }
    const double *asNumber() const { return std::get_if<double>(&m_value); }
    const QStringList *asList() const { return std::get_if<QStringList>(&m_value); }
    const QList<Example> *asExamples() const { return std::get_if<QList<Example>>(&m_value); }

    // Holds nothing: a text of only white space and line breaks, or a list
    // without elements. A number is never empty.
    bool isEmpty() const;

    // The kind the value is shown and edited as, given its field's declared
    // kind: a text field whose text is long or spans lines shows as longtext.
    FieldKind showsAsLongText(FieldKind declared) const;

    // Numbers compare as doubles, so a value holding NaN equals nothing.
    bool operator==(const FieldValue &) const = default;

    friend size_t qHash(const FieldValue &v, size_t seed = 0)
    {
        seed = hashAll(seed, int(v.valueCase()));
        return std::visit([seed](const auto &payload) { return hashAll(seed, payload); }, v.m_value);
    }

private:
    using Storage = std::variant<QString, double, QStringList, QList<Example>>;
    explicit FieldValue(Storage value)
        : m_value(std::move(value))
    {
    }

    Storage m_value;
};

using FieldValues = QHash<QString, FieldValue>;

struct Entity;
struct EntityGroup;
struct FieldChange;

struct FieldDefinition {
    QString key;
    QString label;
    FieldKind kind = FieldKind::text;
    bool isEssential = false;
    std::optional<QString> help;
    QStringList suggestions;

    bool operator==(const FieldDefinition &) const = default;
};

inline size_t qHash(const FieldDefinition &d, size_t seed = 0)
{
    return hashAll(seed, d.key, d.label, d.kind, d.isEssential, d.help, d.suggestions);
}

struct EntityType {
    QString key;
    QString name;
    QString pluralName;
    QString summary;
    QString symbol;
    bool isSingleton = false;
    Sensitivity defaultSensitivity = Sensitivity::internal;
    QList<FieldDefinition> fields;
    bool isSystem = false;
    std::optional<QString> groupBy;

    bool operator==(const EntityType &) const = default;

    // The differences between two states of an entry, in the order of the
    // type's fields. Keys the type does not define never make a change.
    QList<FieldChange> fieldChanges(const FieldValues &before, const FieldValues &after) const;

    // The groups of an entry list under groupBy, in display order: suggested
    // values first, then the rest in file-browser order, then the entries
    // without a group value. Declared here, defined with Entity (Entity.h).
    QList<EntityGroup> groupEntries(const QList<Entity> &entities) const;
};

inline size_t qHash(const EntityType &t, size_t seed = 0)
{
    return hashAll(seed, t.key, t.name, t.pluralName, t.summary, t.symbol, t.isSingleton, t.defaultSensitivity, t.fields,
                   t.isSystem, t.groupBy);
}

// What moving an entry to another type would keep.
struct TypeChangePreview {
    QString from;
    QString to;
    QStringList kept;
    QStringList movedToNotes;

    bool operator==(const TypeChangePreview &) const = default;
};

inline size_t qHash(const TypeChangePreview &p, size_t seed = 0)
{
    return hashAll(seed, p.from, p.to, p.kept, p.movedToNotes);
}

// One field's difference between two states of an entry.
struct FieldChange {
    enum class Kind { added, removed, modified };

    FieldDefinition definition;
    Kind kind = Kind::modified;
    std::optional<FieldValue> before;
    std::optional<FieldValue> after;

    bool operator==(const FieldChange &) const = default;
};

inline size_t qHash(const FieldChange &c, size_t seed = 0)
{
    return hashAll(seed, c.definition, c.kind, c.before, c.after);
}

} // namespace wenlo
