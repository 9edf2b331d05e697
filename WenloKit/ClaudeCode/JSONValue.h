#pragma once

// Any JSON value, held where the application keeps JSON whose shape it does
// not fix (a tool call's input, a chart block, a metric definition).

#include "WenloKit/Support/Hashing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <optional>
#include <variant>

namespace wenlo {

class JSONValue
{
public:
    struct Null
    {
        bool operator==(const Null &) const = default;
    };
    using Array = QList<JSONValue>;
    // Objects compare as maps: the order of their members never counts.
    using Object = QMap<QString, JSONValue>;

    // `bool` is a keyword, so that case is spelled bool_.
    enum class Case { string, number, bool_, array, object, null };

    // JSON null.
    JSONValue() = default;

    static JSONValue string(QString value) { return JSONValue(Storage(std::move(value))); }
    static JSONValue number(double value) { return JSONValue(Storage(value)); }
    static JSONValue bool_(bool value) { return JSONValue(Storage(value)); }
    static JSONValue array(Array value) { return JSONValue(Storage(std::move(value))); }
    static JSONValue object(Object value) { return JSONValue(Storage(std::move(value))); }
    static JSONValue null() { return JSONValue(); }

    Case valueCase() const;
    bool isString() const { return std::holds_alternative<QString>(m_value); }
    bool isNumber() const { return std::holds_alternative<double>(m_value); }
    bool isBool() const { return std::holds_alternative<bool>(m_value); }
    bool isArray() const { return std::holds_alternative<Array>(m_value); }
    bool isObject() const { return std::holds_alternative<Object>(m_value); }
    bool isNull() const { return std::holds_alternative<Null>(m_value); }

    // The payload when the value is of that case, else null.
    const QString *asString() const { return std::get_if<QString>(&m_value); }
    const double *asNumber() const { return std::get_if<double>(&m_value); }
    const bool *asBool() const { return std::get_if<bool>(&m_value); }
    const Array *asArray() const { return std::get_if<Array>(&m_value); }
    const Object *asObject() const { return std::get_if<Object>(&m_value); }

    // The text of a string; none for every other case.
    std::optional<QString> stringValue() const;
    // The value under `key` of an object that has it; none otherwise.
    std::optional<JSONValue> member(const QString &key) const;

    // Any well-formed JSON document, a bare scalar at the top included, up to
    // 256 levels of nesting; none for malformed or deeper JSON. Every number
    // becomes `number`.
    static std::optional<JSONValue> decode(QByteArrayView json);
    static std::optional<JSONValue> decode(QStringView json);
    // Compact JSON text of the same value.
    QByteArray encode() const;

    // Conversions to and from Qt's JSON values; both recurse once per level
    // of nesting (Qt's parser stops at 1,024 levels).
    static JSONValue fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    // Numbers compare as doubles: 1 equals 1.0 and NaN equals nothing.
    bool operator==(const JSONValue &) const = default;

    friend size_t qHash(const JSONValue &v, size_t seed = 0)
    {
        seed = hashAll(seed, int(v.m_value.index()));
        return std::visit(
            [seed](const auto &payload) {
                if constexpr (std::is_same_v<std::decay_t<decltype(payload)>, Null>)
                    return seed;
                else
                    return hashAll(seed, payload);
            },
            v.m_value);
    }

private:
    using Storage = std::variant<QString, double, bool, Array, Object, Null>;
    explicit JSONValue(Storage value)
        : m_value(std::move(value))
    { }

    Storage m_value = Null {};
};

} // namespace wenlo
