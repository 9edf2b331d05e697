#pragma once

// Table-driven reading of the JSON lines Claude Code prints. A record lists
// its JSON keys once, as `static constexpr auto wireKeys()` returning a tuple
// of WireKey; readRecord() walks that table. The member's type says what the
// key must hold: std::optional<T> may be missing or null, anything else is
// required; QString wants a string, bool a Boolean, QList<T> an array whose
// every element reads as T, a record with a table an object, JSONValue any
// value. A wrong type at any depth fails the whole record; keys outside the
// table are ignored.

#include "WenloKit/ClaudeCode/JSONValue.h"

#include <QByteArrayView>
#include <QLatin1StringView>
#include <QList>
#include <QString>

#include <optional>
#include <tuple>

namespace wenlo::wire {

template <typename Record, typename Member> struct WireKey
{
    const char *key;
    Member Record::*member;
};

template <typename Record, typename Member>
constexpr WireKey<Record, Member> key(const char *text, Member Record::*member)
{
    return { text, member };
}

template <typename T>
concept WireRecord = requires
{
    T::wireKeys();
};

// Declared up front so that each reader sees all the others.
template <typename T> bool readValue(const JSONValue &value, T &out);
template <typename T> bool readValue(const JSONValue &value, QList<T> &out);
template <typename T> bool readMember(const JSONValue::Object &object, const char *key, T &out);
template <typename T> bool readMember(const JSONValue::Object &object, const char *key, std::optional<T> &out);

inline bool readValue(const JSONValue &value, QString &out)
{
    const QString *text = value.asString();
    if (!text)
        return false;
    out = *text;
    return true;
}

inline bool readValue(const JSONValue &value, bool &out)
{
    const bool *flag = value.asBool();
    if (!flag)
        return false;
    out = *flag;
    return true;
}

inline bool readValue(const JSONValue &value, JSONValue &out)
{
    out = value;
    return true;
}

template <typename T> bool readValue(const JSONValue &value, QList<T> &out)
{
    const JSONValue::Array *array = value.asArray();
    if (!array)
        return false;
    QList<T> elements;
    elements.reserve(array->size());
    for (const auto &element : *array) {
        T decoded {};
        if (!readValue(element, decoded))
            return false;
        elements.append(std::move(decoded));
    }
    out = std::move(elements);
    return true;
}

template <WireRecord T> bool readRecord(const JSONValue::Object &object, T &out)
{
    return std::apply(
        [&](const auto &...keys) { return (readMember(object, keys.key, out.*(keys.member)) && ...); }, T::wireKeys());
}

template <typename T> bool readValue(const JSONValue &value, T &out)
{
    if constexpr (WireRecord<T>) {
        const JSONValue::Object *object = value.asObject();
        return object && readRecord(*object, out);
    } else {
        // A value with a reader of its own (one of several shapes), found
        // next to its type.
        return readWire(value, out);
    }
}

// A required member: missing or null fails.
template <typename T> bool readMember(const JSONValue::Object &object, const char *key, T &out)
{
    const auto it = object.constFind(QLatin1StringView(key));
    if (it == object.cend() || it->isNull())
        return false;
    return readValue(*it, out);
}

// An optional member: missing or null leaves it absent.
template <typename T> bool readMember(const JSONValue::Object &object, const char *key, std::optional<T> &out)
{
    out.reset();
    const auto it = object.constFind(QLatin1StringView(key));
    if (it == object.cend() || it->isNull())
        return true;
    T decoded {};
    if (!readValue(*it, decoded))
        return false;
    out = std::move(decoded);
    return true;
}

// One whole line: a JSON object that reads as T, else none. The JSON is
// read strictly and with bounded nesting (JSONValue::decode).
template <WireRecord T> std::optional<T> readLine(QByteArrayView line)
{
    const std::optional<JSONValue> value = JSONValue::decode(line);
    if (!value)
        return std::nullopt;
    const JSONValue::Object *object = value->asObject();
    if (!object)
        return std::nullopt;
    T record {};
    if (!readRecord(*object, record))
        return std::nullopt;
    return record;
}

} // namespace wenlo::wire
