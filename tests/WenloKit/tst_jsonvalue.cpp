/*
 * Checks JSONValue as a strict JSON reader, a comparable value and a compact writer. Accepted
 * samples are decoded, compared with a value built by hand, then encoded and decoded again, so
 * reader and writer are held to each other. Malformed or too deeply nested input must give an
 * empty optional. The remaining tests cover equality with its matching hash, access to members,
 * and the exact bytes written.
 */
#include "TestSupport.h"

#include "WenloKit/ClaudeCode/JSONValue.h"

#include <QtTest>

#include <cmath>

using namespace wenlo;
using namespace Qt::Literals::StringLiterals;

class TestJSONValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodes_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<JSONValue>("value");
        QTest::newRow("null") << u" null "_s << JSONValue::null();
        QTest::newRow("true") << u"true"_s << JSONValue::bool_(true);
        QTest::newRow("integer") << u"2"_s << JSONValue::number(2);
        QTest::newRow("fraction") << u"-0.25e1"_s << JSONValue::number(-2.5);
        // Covers a capital E, a plus sign and a negative exponent. -0 matches 0 because the two
        // compare equal as doubles.
        QTest::newRow("exponent") << u"[0E+2, 1e-1, -0]"_s
                                  << JSONValue::array(
                                         { JSONValue::number(0), JSONValue::number(0.1), JSONValue::number(0) });
        // The escaped null character must stay in the string, not end it. It is built from a QChar
        // because a C-style string would stop there.
        QTest::newRow("escapes") << u"\"\\u0000\\t\\\"\""_s << JSONValue::string(QString(QChar(0)) + u"\t\""_s);
        QTest::newRow("string") << u"\"a\\nb\""_s << JSONValue::string(u"a\nb"_s);
        QTest::newRow("array") << u"[1, \"x\", null, [false]]"_s
                               << JSONValue::array({ JSONValue::number(1), JSONValue::string(u"x"_s), JSONValue::null(),
                                      JSONValue::array({ JSONValue::bool_(false) }) });
        QTest::newRow("object") << u"{\"b\": {\"c\": []}, \"a\": 1}"_s
                                << JSONValue::object({ { u"a"_s, JSONValue::number(1) },
                                       { u"b"_s, JSONValue::object({ { u"c"_s, JSONValue::array({}) } }) } });
    }

    void decodes()
    {
        QFETCH(QString, json);
        QFETCH(JSONValue, value);
        // Decodes from a QString here and from UTF-8 bytes in the round trip below, so both
        // overloads are used.
        const auto decoded = JSONValue::decode(json);
        QVERIFY(decoded);
        QCOMPARE(*decoded, value);
        // Encoding gives the same value back.
        QCOMPARE(JSONValue::decode(QByteArrayView(decoded->encode())), value);
    }

    void rejectsMalformed_data()
    {
        QTest::addColumn<QString>("json");
        // "1],[2" would become valid if the text were simply wrapped in brackets before parsing.
        // "1e400" is well-formed but too large for a double. The last two hold a raw tab and a raw
        // line break inside a string, where JSON requires escapes.
        for (const char *text : { "", " ", "{", "[1,]", "{} {}", "1 2", "1],[2", "]", "nul", "'a'", "{\"a\" 1}",
                 "1e400", "[1] x", ".5", "1.", "-", "1e", "1e+", "[01]", "\"a\tb\"", "\"\n\"" })
            QTest::newRow(text) << QString::fromUtf8(text);
    }

    void rejectsMalformed()
    {
        QFETCH(QString, json);
        QCOMPARE(JSONValue::decode(json), std::nullopt);
    }

    void boundsNesting()
    {
        // Each repeated unit opens an array and an object, so it adds two levels: 256 means 128
        // units. An odd depth would be rounded down by the division.
        const auto nested
            = [](int depth) { return u"[{\"a\":"_s.repeated(depth / 2) + u"1"_s + u"}]"_s.repeated(depth / 2); };
        QVERIFY(JSONValue::decode(nested(256)));
        QCOMPARE(JSONValue::decode(nested(258)), std::nullopt);
        // 100,000 units must be refused in the ordinary way, without using up the stack.
        QCOMPARE(JSONValue::decode(nested(200000)), std::nullopt);
    }

    void equality()
    {
        QCOMPARE(JSONValue::number(1), *JSONValue::decode(u"1.0"_s));
        QVERIFY(JSONValue::number(NAN) != JSONValue::number(NAN));
        QVERIFY(JSONValue::number(1) != JSONValue::bool_(true));
        QVERIFY(JSONValue::string(u"1"_s) != JSONValue::number(1));
        QVERIFY(JSONValue::array({ JSONValue::number(1), JSONValue::number(2) })
            != JSONValue::array({ JSONValue::number(2), JSONValue::number(1) }));
        QCOMPARE(*JSONValue::decode(u"{\"a\": 1, \"b\": 2}"_s), *JSONValue::decode(u"{\"b\": 2, \"a\": 1}"_s));
        // Equal values must hash equally under the same seed, so neither the order of the keys nor
        // 2 against 2.0 may affect the result.
        QCOMPARE(qHash(*JSONValue::decode(u"{\"a\": 1, \"b\": 2}"_s), 5),
            qHash(*JSONValue::decode(u"{\"b\": 2.0, \"a\": 1}"_s), 5));
        // The two zeros are equal but differ in their bits, so hashing the raw bytes would break
        // the rule.
        QCOMPARE(qHash(JSONValue::number(0.0), 5), qHash(JSONValue::number(-0.0), 5));
        QVERIFY(qHash(JSONValue::null(), 5) != qHash(JSONValue::bool_(false), 5));
    }

    void accessors()
    {
        const auto value = *JSONValue::decode(u"{\"name\": \"x\", \"n\": 3}"_s);
        QCOMPARE(value.valueCase(), JSONValue::Case::object);
        QCOMPARE(value.member(u"name"_s), JSONValue::string(u"x"_s));
        QCOMPARE(value.member(u"missing"_s), std::nullopt);
        QCOMPARE(value.member(u"name"_s)->stringValue(), u"x"_s);
        // A number isn't converted to text; asking for a string gives nothing.
        QCOMPARE(value.member(u"n"_s)->stringValue(), std::nullopt);
        // Asking a value that isn't an object for a member gives nothing and doesn't fail.
        QCOMPARE(JSONValue::string(u"x"_s).member(u"x"_s), std::nullopt);
        QVERIFY(JSONValue().isNull());
    }

    void encodesCompactly()
    {
        QCOMPARE(JSONValue::string(u"a\"b"_s).encode(), QByteArray("\"a\\\"b\""));
        // Fixes the compact form: no blanks after the colon or comma. The object has a single key,
        // so no order of keys is implied.
        QCOMPARE(
            JSONValue::object({ { u"k"_s, JSONValue::array({ JSONValue::number(1.5), JSONValue::null() }) } }).encode(),
            QByteArray("{\"k\":[1.5,null]}"));
    }
};

WENLO_TEST_MAIN(TestJSONValue)
#include "tst_jsonvalue.moc"
