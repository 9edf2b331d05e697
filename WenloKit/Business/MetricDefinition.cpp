/*
 * Reads the JSON text of a metric definition, either whole into a tree of shared immutable nodes
 * or just far enough for a short summary. Both ways first parse the text into an object, then hand
 * it to a Reader, which walks the key table of each record and picks a read overload by the
 * member's type. Ratios and formulas lead back into whole definitions, so the Reader counts its
 * depth as it descends. A failed read anywhere gives the caller nothing rather than a partial
 * result.
 */
#include "MetricDefinition.h"

#include "WenloKit/Support/Localization.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cmath>
#include <tuple>

namespace wenlo {

using namespace MetricDescription;

namespace {

// The summary's own view of a definition: the two keys it reads.
struct SummaryWire {
    std::optional<QStringList> dimensions;
    std::optional<Window> window;
};

// Key tables: the JSON key of each member. A member that is a std::optional
// may be absent or null; any other member is required.
template <typename Record, typename Member>
struct Key {
    QStringView name;
    Member Record::*member;
};

// Lets the record and member types be deduced from the member pointer, so the tables need not
// spell them out.
template <typename Record, typename Member>
constexpr Key<Record, Member> key(QStringView name, Member Record::*member)
{
    return {name, member};
}

// The pointer parameter serves only to select the overload and is not dereferenced; callers pass
// null. A member added to a record stays unread until its key is added to the record's table.
constexpr auto keysOf(const Measure *)
{
    return std::tuple {key(u"agg", &Measure::agg), key(u"field", &Measure::field),
                       key(u"at_least", &Measure::atLeast), key(u"times", &Measure::times)};
}

constexpr auto keysOf(const Filter *)
{
    return std::tuple {key(u"field", &Filter::field), key(u"op", &Filter::op), key(u"value", &Filter::value),
                       key(u"values", &Filter::values)};
}

constexpr auto keysOf(const Window *)
{
    return std::tuple {key(u"months", &Window::months), key(u"days", &Window::days)};
}

constexpr auto keysOf(const Ratio *)
{
    return std::tuple {key(u"numerator", &Ratio::numerator), key(u"denominator", &Ratio::denominator)};
}

constexpr auto keysOf(const Formula *)
{
    return std::tuple {key(u"op", &Formula::op), key(u"left", &Formula::left), key(u"right", &Formula::right)};
}

constexpr auto keysOf(const Definition *)
{
    return std::tuple {key(u"object_type", &Definition::objectType), key(u"measure", &Definition::measure),
                       key(u"filters", &Definition::filters),         key(u"dimensions", &Definition::dimensions),
                       key(u"window", &Definition::window),           key(u"ratio", &Definition::ratio),
                       key(u"formula", &Definition::formula)};
}

constexpr auto keysOf(const SummaryWire *)
{
    return std::tuple {key(u"dimensions", &SummaryWire::dimensions), key(u"window", &SummaryWire::window)};
}

// Limits the general record overload of read to types with a key table, so that it does not
// compete for texts, numbers, lists or optionals.
template <typename Record>
concept KeyedRecord = requires { keysOf(static_cast<const Record *>(nullptr)); };

// Reads JSON values into the records above by walking their key tables.
// Every read gives false on the first value of the wrong shape; the caller
// then drops everything read so far.
class Reader
{
public:
    bool read(const QJsonValue &json, QString &out)
    {
        if (!json.isString())
            return false;
        out = json.toString();
        return true;
    }

    // JSON does not tell 2 from 2.0: any whole number in range will do,
    // whatever its spelling; 2.5, 1e30 and a text "2" will not.
    bool read(const QJsonValue &json, qint64 &out)
    {
        if (!json.isDouble())
            return false;
        // Going through CBOR keeps integers exact. As a double, 9007199254740993 would be rounded
        // to 9007199254740992.
        const QCborValue number = QCborValue::fromJsonValue(json);
        if (number.isInteger()) {
            out = number.toInteger();
            return true;
        }
        const double value = number.toDouble();
        // The upper bound is excluded because 2^63 is one more than the largest qint64, while
        // -2^63 fits. The range must be settled before the cast, which is undefined for values
        // outside it; the negated form also refuses NaN.
        if (!(value >= -0x1p63 && value < 0x1p63) || std::trunc(value) != value)
            return false;
        out = qint64(value);
        return true;
    }

    template <typename T>
    bool read(const QJsonValue &json, QList<T> &out)
    {
        if (!json.isArray())
            return false;
        const QJsonArray array = json.toArray();
        QList<T> list;
        list.reserve(array.size());
        // One bad element, a null included, fails the whole list, and `out` is assigned only after
        // the last element has been read.
        for (const QJsonValue &element : array) {
            T item {};
            if (!read(element, item))
                return false;
            list.append(std::move(item));
        }
        out = std::move(list);
        return true;
    }

    // Only members are optional: absent and null both leave them empty.
    template <typename T>
    bool read(const QJsonValue &json, std::optional<T> &out)
    {
        // A key that the object lacks arrives here as undefined. The overloads for required
        // members refuse undefined by their type checks, which is what makes those keys required.
        if (json.isUndefined() || json.isNull()) {
            out.reset();
            return true;
        }
        T value {};
        if (!read(json, value))
            return false;
        out = std::move(value);
        return true;
    }

    bool read(const QJsonValue &json, DefinitionPtr &out)
    {
        // The root enters at depth 0, so 32 nested nodes are accepted and the 33rd is refused
        // before the recursion goes further.
        if (m_depth >= maximumDefinitionDepth)
            return false;
        ++m_depth;
        Definition node;
        const bool ok = read(json, node);
        // Undone before the result is looked at, so that siblings such as numerator and
        // denominator start from the same depth.
        --m_depth;
        if (!ok)
            return false;
        out = std::make_shared<const Definition>(std::move(node));
        return true;
    }

    template <KeyedRecord Record>
    bool read(const QJsonValue &json, Record &out)
    {
        if (!json.isObject())
            return false;
        const QJsonObject object = json.toObject();
        // Reads the keys in table order and stops at the first failure. Keys of the object that
        // are not in the table are ignored.
        return std::apply(
            [&](const auto &...keys) { return (read(object.value(keys.name), out.*(keys.member)) && ...); },
            keysOf(static_cast<const Record *>(nullptr)));
    }

private:
    int m_depth = 0;
};

// The top level must be an object; the bytes are the text's UTF-8.
std::optional<QJsonObject> readObject(const QString &text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// Months win over days: 3 months with 10 days gives "3 months". A count of zero or less is treated
// as absent, and with neither usable the text is empty.
QString windowText(const Window &window)
{
    if (window.months && *window.months > 0) {
        if (*window.months == 1)
            return KitText::tr("month");
        return KitText::tr("%1 months").arg(*window.months);
    }
    if (window.days && *window.days > 0) {
        if (*window.days == 1)
            return KitText::tr("day");
        return KitText::tr("%1 days").arg(*window.days);
    }
    return {};
}

} // namespace

DefinitionPtr Definition::read(const QString &text)
{
    const auto object = readObject(text);
    if (!object)
        return nullptr;
    DefinitionPtr root;
    Reader reader;
    // Reading into a pointer, not a plain record, sends the root through the depth count like
    // every nested node.
    if (!reader.read(QJsonValue(*object), root))
        return nullptr;
    return root;
}

std::optional<MetricDefinitionSummary> MetricDefinitionSummary::parse(const QString &text)
{
    const auto object = readObject(text);
    if (!object)
        return std::nullopt;
    // Only these two keys are checked, so a malformed measure does not prevent a summary, but a
    // window of the wrong JSON type does.
    SummaryWire wire;
    Reader reader;
    if (!reader.read(QJsonValue(*object), wire))
        return std::nullopt;

    MetricDefinitionSummary summary;
    summary.dimensions = wire.dimensions.value_or(QStringList());
    // The mere presence of a window object counts: an empty one gives a running metric with an
    // empty window text, while null gives one that is not running.
    summary.isRunning = wire.window.has_value();
    if (wire.window)
        summary.window = windowText(*wire.window);
    return summary;
}

std::optional<MetricDefinitionSummary> entityMetricSummary(const Entity &entity)
{
    const auto field = entity.fields.constFind(QStringLiteral("definition"));
    if (field == entity.fields.cend())
        return std::nullopt;
    const QString *text = field->asText();
    if (!text)
        return std::nullopt;
    return MetricDefinitionSummary::parse(*text);
}

} // namespace wenlo
