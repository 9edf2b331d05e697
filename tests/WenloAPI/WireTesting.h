#pragma once

// Helpers for the wire type tests: fixtures, round trips and the failures.

#include "WenloAPI/Runtime/Coding.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <map>

namespace wenlo::test {

// The fixture file tests/WenloAPI/fixtures/<name>.json, read with the wire
// reader (so that numbers keep their kind).
inline Wire::JsonValue wireFixture(const QString &name)
{
    QFile file(QStringLiteral(WENLO_WIRE_FIXTURES "/") + name + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return Wire::readJson(file.readAll());
}

inline QByteArray jsonText(const Wire::JsonValue &value)
{
    return Wire::writeJson(value);
}

// Equal JSON where numbers compare by value: a double member written from
// the fixture's 3 comes back as 3.0.
inline bool sameJson(const Wire::JsonValue &a, const Wire::JsonValue &b)
{
    if (a.isNumber() && b.isNumber())
        return a.isInteger() && b.isInteger() ? a.toInteger() == b.toInteger() : a.toDouble() == b.toDouble();
    if (a.kind() != b.kind())
        return false;
    if (a.isArray()) {
        if (a.toArray().size() != b.toArray().size())
            return false;
        for (qsizetype i = 0; i < a.toArray().size(); ++i)
            if (!sameJson(a.toArray().at(i), b.toArray().at(i)))
                return false;
        return true;
    }
    if (a.isObject()) {
        if (a.toObject().size() != b.toObject().size())
            return false;
        for (const auto &[key, value] : a.toObject()) {
            const Wire::JsonValue *other = b.toObject().find(key);
            if (!other || !sameJson(value, *other))
                return false;
        }
        return true;
    }
    return a == b;
}

// Decodes, encodes and decodes again: the encoding must give the JSON back
// (optional keys written as null in the fixture come back left out), and
// the second value must equal the first and hash alike.
template <class T>
bool roundTrips(const Wire::JsonValue &json, const Wire::JsonValue &expected)
{
    const T value = Wire::decode<T>(json);
    const Wire::JsonValue encoded = Wire::encode(value);
    if (!sameJson(encoded, expected)) {
        qWarning().noquote() << "encoded:" << jsonText(encoded) << "\nexpected:" << jsonText(expected);
        return false;
    }
    const T again = Wire::decode<T>(Wire::readJson(Wire::writeJson(encoded, Wire::JsonFormat::indented)));
    if (!(again == value) || qHash(again, 7) != qHash(value, 7)) {
        qWarning() << "a decoded copy differs from the value";
        return false;
    }
    return true;
}

// Every fixture case: {"<Type>/<case>": {"json": ..., "encoded": ...}} where
// "encoded" (what encoding gives back) defaults to "json". The table maps
// each type name to its round trip; a case naming no type fails, so every
// fixture is used.
using RoundTrip = std::function<bool(const Wire::JsonValue &, const Wire::JsonValue &)>;

template <class T>
std::pair<QString, RoundTrip> roundTrip(const char *name)
{
    return {QString::fromLatin1(name), &roundTrips<T>};
}

inline void addFixtureRows(const QString &fixture, const std::map<QString, RoundTrip> &types)
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("index");
    const Wire::JsonObject cases = wireFixture(fixture).toObject();
    int index = 0;
    for (const auto &[name, value] : cases) {
        const QString type = name.section(u'/', 0, 0);
        QTest::newRow(qPrintable(name)) << type << index++;
        if (!types.count(type))
            qFatal("fixture case %s names no known type", qPrintable(name));
    }
}

inline void runFixtureRow(const QString &fixture, const std::map<QString, RoundTrip> &types)
{
    QFETCH(QString, type);
    QFETCH(int, index);
    const Wire::JsonObject cases = wireFixture(fixture).toObject();
    const Wire::JsonObject &testCase = (cases.begin() + index)->second.toObject();
    const Wire::JsonValue *json = testCase.find(u"json");
    QVERIFY2(json, "a fixture case needs \"json\"");
    const Wire::JsonValue *encoded = testCase.find(u"encoded");
    try {
        QVERIFY(types.at(type)(*json, encoded ? *encoded : *json));
    } catch (const Wire::DecodingError &error) {
        QFAIL(error.what());
    }
}

// Decoding must fail; gives the failure.
template <class T>
Wire::DecodingError decodingError(QByteArrayView json)
{
    try {
        Wire::fromJson<T>(json);
    } catch (const Wire::DecodingError &error) {
        return error;
    }
    qWarning() << "decoded without failure:" << json;
    return Wire::DecodingError(Wire::DecodingError::Kind::dataCorrupted, {QStringLiteral("<none>")},
                               QStringLiteral("no failure"));
}

} // namespace wenlo::test
