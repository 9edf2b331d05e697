/*
 * Converts between JSON text and JSONValue trees, with Qt's JSON classes as parser and writer in
 * between. decode() scans the raw bytes with passesStrictChecks(), lets QJsonDocument parse them
 * inside a one-element array, bounds the nesting with nestsWithin() and has fromJson() build the
 * tree; a failed step gives none. The depth check has to come before fromJson(), which recurses
 * once per level. encode() goes the other way, through toJson() and the same wrapping.
 */
#include "JSONValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace wenlo {

namespace {

// -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
bool isJsonNumber(QByteArrayView token)
{
    qsizetype i = 0;
    // Moves i past a run of digits and returns its length, so 0 means a required digit is missing.
    const auto digits = [&] {
        const qsizetype start = i;
        while (i < token.size() && token[i] >= '0' && token[i] <= '9')
            ++i;
        return i - start;
    };
    if (i < token.size() && token[i] == '-')
        ++i;
    // A leading zero ends the integer part: for "012" i stops at 1, and the comparison with the
    // size, 3, refuses the token.
    if (i < token.size() && token[i] == '0')
        ++i;
    else if (digits() == 0)
        return false;
    if (i < token.size() && token[i] == '.') {
        ++i;
        if (digits() == 0)
            return false;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Leftover characters refuse the token: "1.5e+3" is used up at 6 of 6, while "1-2" stops at 1
    // of 3.
    return i == token.size();
}

// What Qt's parser lets through but JSON does not: numbers such as ".5" or
// "1.", and control characters inside strings. Qt checks the rest.
bool passesStrictChecks(QByteArrayView json)
{
    const auto isNumberCharacter
        = [](char c) { return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E'; };
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString) {
            // Skipping the character after a backslash keeps an escaped quote from ending the
            // string. The unsigned cast below matters where char is signed: UTF-8 bytes from 0x80
            // up would be negative there and pass for control characters.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            else if (static_cast<unsigned char>(c) < 0x20)
                return false;
        } else if (c == '"') {
            inString = true;
        } else if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
            // Takes the longest run of number characters, so "1-2" is checked as one token and
            // refused. A letter e can't start a run, which leaves the words true and false alone.
            qsizetype end = i;
            while (end < json.size() && isNumberCharacter(json[end]))
                ++end;
            if (!isJsonNumber(json.sliced(i, end - i)))
                return false;
            // The loop's own ++i then lands on the character right after the number, which may
            // matter to the scan, such as a quote.
            i = end - 1;
        }
    }
    // An unclosed string also gets this far; Qt's parser refuses it, because the closing bracket
    // that decode() adds falls inside the string.
    return true;
}

// Documents with arrays and objects deeper than this are refused: the conversion, comparison, hashing and
// destruction of a value all recurse once per level.
constexpr int maxDepth = 256;

// At most maxDepth arrays and objects inside one another, `depth` counting
// the value itself; stops as soon as the bound is passed.
bool nestsWithin(const QJsonValue &value, int depth)
{
    // Scalars return before the depth is compared, so a number inside the 256th nested array
    // passes, though it sits at depth 257; a 257th array there is refused.
    if (!value.isArray() && !value.isObject())
        return true;
    if (depth > maxDepth)
        return false;
    if (value.isArray()) {
        for (const auto &element : value.toArray())
            if (!nestsWithin(element, depth + 1))
                return false;
    } else if (value.isObject()) {
        // Both iterators must come from one object, and toObject() returns a new one per call,
        // hence the local copy.
        const QJsonObject members = value.toObject();
        for (auto it = members.begin(); it != members.end(); ++it)
            if (!nestsWithin(it.value(), depth + 1))
                return false;
    }
    return true;
}

} // namespace

JSONValue::Case JSONValue::valueCase() const
{
    if (isString())
        return Case::string;
    if (isNumber())
        return Case::number;
    if (isBool())
        return Case::bool_;
    if (isArray())
        return Case::array;
    if (isObject())
        return Case::object;
    return Case::null;
}

// Does not convert: the number 5 gives none, not "5".
std::optional<QString> JSONValue::stringValue() const
{
    if (const auto *text = asString())
        return *text;
    return std::nullopt;
}

// None means the value is not an object or lacks the key; a member that is present but null comes
// back as a JSONValue holding null.
std::optional<JSONValue> JSONValue::member(const QString &key) const
{
    if (const auto *members = asObject()) {
        const auto it = members->constFind(key);
        if (it != members->cend())
            return *it;
    }
    return std::nullopt;
}

std::optional<JSONValue> JSONValue::decode(QByteArrayView json)
{
    if (!passesStrictChecks(json))
        return std::nullopt;
    // QJsonDocument reads only arrays and objects at the top; inside a
    // one-element array any document reads, and "[T]" holds exactly one
    // element only when T is exactly one JSON value.
    QByteArray wrapped;
    wrapped.reserve(json.size() + 2);
    wrapped.append('[');
    wrapped.append(json);
    wrapped.append(']');
    QJsonParseError error;
    const auto document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    const QJsonArray array = document.array();
    // Empty input becomes "[]" with 0 elements and "1,2" becomes "[1,2]" with 2, so both are
    // refused. Depth counting starts at 1 with the element itself, which leaves the added array
    // out of the bound.
    if (array.size() != 1 || !nestsWithin(array.first(), 1))
        return std::nullopt;
    return fromJson(array.first());
}

std::optional<JSONValue> JSONValue::decode(QStringView json)
{
    // The temporary UTF-8 bytes live until the full expression ends, long enough for the view
    // passed to decode().
    return decode(QByteArrayView(json.toUtf8()));
}

QByteArray JSONValue::encode() const
{
    // Written as a one-element array, then unwrapped, so scalars encode too.
    const QByteArray wrapped = QJsonDocument(QJsonArray { toJson() }).toJson(QJsonDocument::Compact);
    // For true, "[true]" has 6 bytes and the 4 from index 1 remain. This relies on the compact
    // format, which puts no white space around the element.
    return wrapped.sliced(1, wrapped.size() - 2);
}

JSONValue JSONValue::fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return bool_(value.toBool());
    case QJsonValue::Double:
        // Numbers are held as doubles, so whole numbers beyond 2^53 can be rounded:
        // 9007199254740993 becomes 9007199254740992.
        return number(value.toDouble());
    case QJsonValue::String:
        return string(value.toString());
    case QJsonValue::Array: {
        const QJsonArray source = value.toArray();
        Array elements;
        elements.reserve(source.size());
        for (const auto &element : source)
            elements.append(fromJson(element));
        return array(std::move(elements));
    }
    case QJsonValue::Object: {
        const QJsonObject source = value.toObject();
        Object members;
        for (auto it = source.begin(); it != source.end(); ++it)
            members.insert(it.key(), fromJson(it.value()));
        return object(std::move(members));
    }
    // Undefined, which has no JSON form, is folded into null.
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return null();
}

QJsonValue JSONValue::toJson() const
{
    return std::visit(
        [](const auto &payload) -> QJsonValue {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (std::is_same_v<T, Null>) {
                return QJsonValue(QJsonValue::Null);
            } else if constexpr (std::is_same_v<T, Array>) {
                QJsonArray elements;
                for (const auto &element : payload)
                    elements.append(element.toJson());
                return elements;
            } else if constexpr (std::is_same_v<T, Object>) {
                QJsonObject members;
                for (auto it = payload.cbegin(); it != payload.cend(); ++it)
                    members.insert(it.key(), it.value().toJson());
                return members;
            } else {
                // The payloads left here, such as bool, number and string, convert directly
                // through QJsonValue's constructors; a new payload type without such a constructor
                // needs a branch above.
                return QJsonValue(payload);
            }
        },
        m_value);
}

} // namespace wenlo
