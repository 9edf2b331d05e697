#pragma once

// Table helpers for the schema tests: the round trips of a fixture file, the
// decoding failures and the equality rules of several types in one table.

#include "WireTesting.h"

#include <QTest>

#include <functional>
#include <map>

namespace wenlo::test {

using TypeTable = std::map<QString, RoundTrip>;

// A decoding that must fail, by type name.
using Failing = std::function<Wire::DecodingError(QByteArrayView)>;

template <class T>
std::pair<QString, Failing> failing(const char *name)
{
    return {QString::fromLatin1(name), &decodingError<T>};
}

inline void addFailureColumns()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path");
}

inline void addFailure(const char *name, const char *type, const char *json, Wire::DecodingError::Kind kind,
                       const char *path)
{
    QTest::newRow(name) << QString::fromLatin1(type) << QByteArray(json) << int(kind) << QString::fromUtf8(path);
}

// The failure's kind and its coding path, joined with "/".
inline void checkFailure(const std::map<QString, Failing> &types)
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(int, kind);
    QFETCH(QString, path);
    QVERIFY2(types.count(type), qPrintable(type));
    const Wire::DecodingError error = types.at(type)(json);
    QVERIFY2(error.codingPath() != QStringList {QStringLiteral("<none>")}, "decoded without failure");
    QCOMPARE(int(error.kind()), kind);
    QCOMPARE(error.codingPath().join(u'/'), path);
}

// Two documents of one type, decoded, and whether the values are equal;
// equal values must hash alike.
using Comparing = std::function<std::pair<bool, bool>(QByteArrayView, QByteArrayView)>;

template <class T>
std::pair<QString, Comparing> comparing(const char *name)
{
    return {QString::fromLatin1(name), [](QByteArrayView a, QByteArrayView b) {
                const T first = Wire::fromJson<T>(a);
                const T second = Wire::fromJson<T>(b);
                return std::pair {first == second, qHash(first, 3) == qHash(second, 3)};
            }};
}

inline void addEqualityColumns()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<bool>("equal");
}

inline void addEquality(const char *name, const char *type, const char *a, const char *b, bool equal)
{
    QTest::newRow(name) << QString::fromLatin1(type) << QByteArray(a) << QByteArray(b) << equal;
}

inline void checkEquality(const std::map<QString, Comparing> &types)
{
    QFETCH(QString, type);
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QFETCH(bool, equal);
    QVERIFY2(types.count(type), qPrintable(type));
    try {
        const auto [same, sameHash] = types.at(type)(a, b);
        QCOMPARE(same, equal);
        if (equal)
            QVERIFY(sameHash);
        // Unequal values may collide, but not for the small cases here.
        else
            QVERIFY(!sameHash);
    } catch (const Wire::DecodingError &error) {
        QFAIL(error.what());
    }
}

} // namespace wenlo::test
