/*
 * Tests the generic coding apart from the real schemas, using small record types declared in the
 * probe namespace. Each probe describes its wire form through static members such as wireKeys(),
 * wireWrapped() or the discriminator constants, and the coding functions derive reading, writing,
 * equality and hashing from that description. The tests then take the shapes one by one: optional
 * keys, closed records, merged records, leftover keys, wrappers, alternatives and recursive boxes.
 * The last ones deal with free-form JSON and with dates.
 */
#include "TestSupport.h"
#include "WireTesting.h"

#include "WenloAPI/Runtime/Coding.h"

#include <QtTest>

using namespace wenlo;
using Kind = Wire::DecodingError::Kind;

// Small records of every shape, so that the generic coding is tested apart
// from any one schema.
namespace probe {

enum class Colour { red, darkBlue };
// The argument has no name because its value is not used; its type picks the table for this
// enumeration. The second entry shows that the wire text may differ from the C++ name.
constexpr auto enumTable(Colour)
{
    return std::array {EnumName {Colour::red, u"red"}, EnumName {Colour::darkBlue, u"dark_blue"}};
}

// The first two members are required and the rest are optional, which decides whether an absent
// key is an error.
struct Item {
    QString name;
    qint64 count = 0;
    std::optional<double> weight;
    std::optional<Colour> colour;
    std::optional<QList<QString>> tags;
    std::optional<QDateTime> seenAt;

    // Pairs each wire text with a pointer to its member, so names may differ, as with seen_at and
    // seenAt. The order here is not the order of the output, where the keys are sorted.
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"name", &Item::name), Wire::key(u"count", &Item::count),
                          Wire::key(u"weight", &Item::weight), Wire::key(u"colour", &Item::colour),
                          Wire::key(u"tags", &Item::tags), Wire::key(u"seen_at", &Item::seenAt));
    }
};

struct Strict {
    QString name;
    std::optional<bool> flag;

    // Turns on the refusal of undeclared keys. Item does not have this constant and ignores them.
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"name", &Strict::name), Wire::key(u"flag", &Strict::flag));
    }
};

struct Extra {
    QString title;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"title", &Extra::title)); }
};

// Combines two records whose keys lie side by side in one object. The names value1 and value2 do
// not appear on the wire.
struct Both {
    Item value1;
    Extra value2;
    static constexpr auto wireKeys() { return Wire::keys(Wire::merged(&Both::value1), Wire::merged(&Both::value2)); }
};

struct Config {
    std::optional<qint64> days;
    Wire::JsonObject additionalProperties;
    static constexpr auto wireKeys()
    {
        // The second entry collects each key that is not declared, so "days" does not turn up
        // among the additional properties.
        return Wire::keys(Wire::key(u"days", &Config::days), Wire::otherKeys(&Config::additionalProperties));
    }
};

// Has no declared key at all, so the whole object becomes the map, and each value has to be a
// 64-bit integer.
struct Counts {
    QMap<QString, qint64> additionalProperties;
    static constexpr auto wireKeys() { return Wire::keys(Wire::otherKeys(&Counts::additionalProperties)); }
};

// Is coded as its member, so on the wire it is a bare array and not an object with a key value1.
struct Items {
    QList<Item> value1;
    static constexpr auto wireWrapped() { return &Items::value1; }
};

struct Holder {
    std::optional<Items> items;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"items", &Holder::items)); }
};

// The order of the types is the order in which they are tried, and it fixes the indexes: 0 for
// text, 1 for a number, 2 for a list.
struct Loose : Wire::OneOf<QString, double, QList<QString>> {
    using OneOf::OneOf;
};

struct Tagged : Wire::OneOf<Item, Extra> {
    using OneOf::OneOf;
    static constexpr QStringView wireDiscriminatorKey = u"t";
    // The values run parallel to the alternatives above: "item" selects index 0 and "extra" index
    // 1. Changing the order of one list means changing the other.
    static constexpr std::array<QStringView, 2> wireDiscriminatorValues {u"item", u"extra"};
};

struct TreeContents;
// A tree holds trees, which a plain struct cannot do by value. The box can be declared while
// TreeContents is still incomplete, and this breaks the circle.
struct Tree : Wire::Boxed<TreeContents> {
    using Boxed::Boxed;
};
struct TreeContents {
    QString label;
    std::vector<Tree> children;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"label", &TreeContents::label), Wire::key(u"children", &TreeContents::children));
    }
};

using Wire::operator==;
using Wire::qHash;

} // namespace probe

class TestWireCoding : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void optionalKeysAreLeftOutNeverNull()
    {
        // For an optional member, null in the input means the same as an absent key.
        const auto item = Wire::fromJson<probe::Item>(R"({"name":"a","count":2,"weight":null,"tags":null})");
        QVERIFY(!item.weight);
        QVERIFY(!item.tags);
        QCOMPARE(Wire::toJson(item), QByteArray(R"({"count":2,"name":"a"})"));

        // The members are given in the order of their declaration. The empty tag list is a value,
        // so it is written as [] and not left out.
        probe::Item full {u"b"_qs, 3, 0.5, probe::Colour::darkBlue, QList<QString> {}, test::utc("2024-03-01T12:00:00Z")};
        QCOMPARE(Wire::toJson(full),
                 QByteArray(R"({"colour":"dark_blue","count":3,"name":"b","seen_at":"2024-03-01T12:00:00.000Z","tags":[],"weight":0.5})"));
    }

    void failures_data()
    {
        // The column names and types have to agree with the QFETCH lines in failures().
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("path");

        QTest::newRow("missing required key") << QByteArray(R"({"count":1})") << Kind::keyNotFound << "name";
        QTest::newRow("null for a required key") << QByteArray(R"({"name":null,"count":1})") << Kind::valueNotFound << "name";
        QTest::newRow("text for an integer") << QByteArray(R"({"name":"a","count":"1"})") << Kind::typeMismatch << "count";
        QTest::newRow("fraction in an integer") << QByteArray(R"({"name":"a","count":2.5})") << Kind::dataCorrupted << "count";
        // What counts is how the number is written. 2.0 has a fraction part in the text, so it is
        // refused although its value is whole.
        QTest::newRow("2.0 is no integer") << QByteArray(R"({"name":"a","count":2.0})") << Kind::dataCorrupted << "count";
        // The number is 2 to the power of 63, one more than the largest signed 64-bit integer.
        QTest::newRow("beyond 64 bits") << QByteArray(R"({"name":"a","count":9223372036854775808})") << Kind::dataCorrupted << "count";
        // Optional covers absent and null. A value of the wrong type is still an error.
        QTest::newRow("optional of the wrong kind") << QByteArray(R"({"name":"a","count":1,"weight":"x"})") << Kind::typeMismatch << "weight";
        QTest::newRow("unknown enumeration text") << QByteArray(R"({"name":"a","count":1,"colour":"Red"})") << Kind::dataCorrupted << "colour";
        QTest::newRow("element of the wrong kind") << QByteArray(R"({"name":"a","count":1,"tags":["x",3]})") << Kind::typeMismatch << "tags/Index 1";
        QTest::newRow("date without time") << QByteArray(R"({"name":"a","count":1,"seen_at":"2024-03-01"})") << Kind::dataCorrupted << "seen_at";
        QTest::newRow("date without zone") << QByteArray(R"({"name":"a","count":1,"seen_at":"2024-03-01T12:00:00"})") << Kind::dataCorrupted << "seen_at";
        // From here on the document fails as a whole, before a key is reached, so the path is
        // empty.
        QTest::newRow("not an object") << QByteArray(R"(["a"])") << Kind::typeMismatch << "";
        QTest::newRow("not JSON") << QByteArray(R"({"name":"a",)") << Kind::dataCorrupted << "";
        QTest::newRow("text after the value") << QByteArray(R"({"name":"a","count":1} x)") << Kind::dataCorrupted << "";
        // The byte FF cannot occur in UTF-8. An ordinary string literal is used because a raw one
        // would keep the escape as plain characters.
        QTest::newRow("invalid UTF-8") << QByteArray("{\"name\":\"\xff\",\"count\":1}") << Kind::dataCorrupted << "";
    }

    void failures()
    {
        QFETCH(QByteArray, json);
        QFETCH(Kind, kind);
        QFETCH(QString, path);
        const auto error = test::decodingError<probe::Item>(json);
        QCOMPARE(error.kind(), kind);
        // The path is a list of steps and is joined here just for the comparison.
        QCOMPARE(error.codingPath().join(u'/'), path);
    }

    // An error deep inside has to lead back to its place. The first item is valid, so the path
    // starts with index 1, and the message joins its steps with dots.
    void enumerationErrorNamesTheValue()
    {
        const auto error = test::decodingError<QList<probe::Item>>(
            R"([{"name":"a","count":1,"colour":"red"},{"name":"b","count":1,"colour":"green"}])");
        QCOMPARE(error.codingPath(), (QStringList {u"Index 1"_qs, u"colour"_qs}));
        QVERIFY2(error.description().contains(u"\"green\""), qPrintable(error.description()));
        QVERIFY(error.message().contains(u"Index 1.colour"));
    }

    void openRecordsIgnoreUnknownKeysClosedOnesReject()
    {
        QCOMPARE(Wire::fromJson<probe::Item>(R"({"name":"a","count":1,"extra":true})").name, u"a"_qs);
        QCOMPARE(Wire::fromJson<probe::Strict>(R"({"name":"a","flag":false})").flag, false);

        // "zz" comes first in the text but "b" comes first in sorted order. Reporting by sorted
        // order makes the error the same however the keys are arranged.
        const auto error = test::decodingError<probe::Strict>(R"({"zz":1,"name":"a","b":2})");
        QCOMPARE(error.kind(), Kind::dataCorrupted);
        QCOMPARE(error.codingPath(), QStringList {u"b"_qs}); // the unknown key that sorts first
        QVERIFY2(error.description().contains(u"2 unknown"), qPrintable(error.description()));

        // A declared key that is missing is reported before unknown keys.
        QCOMPARE(test::decodingError<probe::Strict>(R"({"zz":1})").kind(), Kind::keyNotFound);
    }

    void allOfIsOneFlatObject()
    {
        // The keys are already in sorted order, so the output can be compared with the input as it
        // stands.
        const QByteArray json = R"({"count":1,"name":"a","title":"T"})";
        const auto both = Wire::fromJson<probe::Both>(json);
        QCOMPARE(both.value1.name, u"a"_qs);
        QCOMPARE(both.value2.title, u"T"_qs);
        QCOMPARE(Wire::toJson(both), json);
    }

    void otherKeysKeepEveryUndeclaredKey()
    {
        // The undeclared values are free-form, so 2.0 stays floating and the null inside "deep"
        // survives.
        const auto config = Wire::fromJson<probe::Config>(R"({"days":3,"region":"eu","limit":2.0,"deep":{"x":null}})");
        QCOMPARE(config.days, 3);
        QCOMPARE(config.additionalProperties.size(), 3);
        QVERIFY(config.additionalProperties.find(u"limit")->isFloating());
        QCOMPARE(Wire::toJson(config), QByteArray(R"({"days":3,"deep":{"x":null},"limit":2.0,"region":"eu"})"));
        // With no keys left over the map is empty, and that is not an error.
        QVERIFY(Wire::fromJson<probe::Config>("{}").additionalProperties.isEmpty());

        const auto counts = Wire::fromJson<probe::Counts>(R"({"a":1,"b":2})");
        QCOMPARE(counts.additionalProperties.value(u"b"_qs), 2);
        // The map holds integers, so null does not fit, and the path names the key it belongs to.
        QCOMPARE(test::decodingError<probe::Counts>(R"({"a":1,"b":null})").codingPath(), QStringList {u"b"_qs});
    }

    void wrappersAreTheirMember()
    {
        // The array stands directly under "items", with no level for the wrapper between them.
        const auto holder = Wire::fromJson<probe::Holder>(R"({"items":[{"name":"a","count":1}]})");
        QVERIFY(holder.items);
        QCOMPARE(holder.items->value1.size(), 1);
        QCOMPARE(Wire::toJson(holder), QByteArray(R"({"items":[{"count":1,"name":"a"}]})"));
        // Null applies to the optional around the wrapper, so the holder ends up with no items
        // instead of an empty list.
        QVERIFY(!Wire::fromJson<probe::Holder>(R"({"items":null})").items);
        QCOMPARE(Wire::toJson(probe::Holder {}), QByteArray("{}"));
    }

    void oneOfTakesTheFirstFittingAlternative()
    {
        // A bare 5 is not a text, so the first alternative fails and the number is taken. In
        // quotes it fits the first one.
        QCOMPARE(Wire::fromJson<probe::Loose>("5").value.index(), 1u);
        QCOMPARE(Wire::fromJson<probe::Loose>(R"("5")").value.index(), 0u);
        QCOMPARE(Wire::fromJson<probe::Loose>("[]").value.index(), 2u);
        QCOMPARE(Wire::toJson(probe::Loose(2.5)), QByteArray("2.5"));

        // A boolean fits none of the three alternatives, and the error keeps one underlying
        // failure for each of them.
        const auto error = test::decodingError<probe::Loose>("true");
        QCOMPARE(error.kind(), Kind::valueNotFound);
        QCOMPARE(error.underlyingErrors().size(), 3);
        QCOMPARE(error.description(), u"The oneOf structure did not decode into any child schema."_qs);
        QCOMPARE(test::decodingError<probe::Loose>("null").kind(), Kind::valueNotFound);
    }

    void discriminatedOneOf()
    {
        const auto tagged = Wire::fromJson<probe::Tagged>(R"({"t":"extra","title":"T"})");
        QCOMPARE(tagged.value.index(), 1u);
        // The tag is an ordinary key of the alternative, ignored by it here.
        QCOMPARE(Wire::toJson(tagged), QByteArray(R"({"title":"T"})"));

        // An unknown tag and an absent tag are of the same kind. The description quotes the tag
        // that was found, which tells the two apart.
        const auto unknown = test::decodingError<probe::Tagged>(R"({"t":"other"})");
        QCOMPARE(unknown.kind(), Kind::keyNotFound);
        QCOMPARE(unknown.codingPath(), QStringList {u"t"_qs});
        QVERIFY(unknown.description().contains(u"'other'"));
        QCOMPARE(test::decodingError<probe::Tagged>(R"({"title":"T"})").kind(), Kind::keyNotFound);
    }

    void boxesAreCopiedOnChange()
    {
        const auto tree = Wire::fromJson<probe::Tree>(R"({"label":"root","children":[{"label":"leaf","children":[]}]})");
        probe::Tree copy = tree;
        // edit() is called on the root box and again on the child box, since each level has
        // contents of its own to detach. The original still reads "leaf" afterwards, so neither
        // change reached it.
        copy.edit().children.front().edit().label = u"changed"_qs;
        QCOMPARE(tree->children.front()->label, u"leaf"_qs);
        QVERIFY(!(copy == tree));
        const auto again = Wire::fromJson<probe::Tree>(Wire::toJson(tree));
        QVERIFY(again == tree);
        // Equal values must hash alike for the same seed, even when they were built separately.
        QCOMPARE(qHash(again, 1), qHash(tree, 1));
    }

    void deepDocumentsFailCleanly()
    {
        QByteArray deep;
        // Each round opens one object and one array, so the nesting goes 10000 levels deep.
        for (int i = 0; i < 5000; ++i)
            deep += R"({"label":"x","children":[)";
        QCOMPARE(test::decodingError<probe::Tree>(deep).kind(), Kind::dataCorrupted);

        // Within the reader's bound, the decoder's own bound still holds.
        Wire::JsonValue nested = Wire::JsonObject {{u"label"_qs, u"x"}, {u"children"_qs, Wire::JsonArray {}}};
        // Each round wraps the tree in one more parent, which gives 201 trees inside each other.
        for (int i = 0; i < 200; ++i)
            nested = Wire::JsonObject {{u"label"_qs, u"x"}, {u"children"_qs, Wire::JsonArray {nested}}};
        // The value is handed to the decoder directly, so the limit being tested is not that of
        // the text reader.
        QVERIFY_THROWS_EXCEPTION(Wire::DecodingError, Wire::decode<probe::Tree>(nested));
    }

    void equalityAndHashing()
    {
        // The first text has é as a single code point, the second has e followed by a combining
        // accent.
        probe::Item a {u"caf\u00e9"_qs, 1, {}, {}, {}, {}};
        probe::Item b {u"cafe\u0301"_qs, 1, {}, {}, {}, {}};
        QVERIFY(a == b); // canonically equivalent texts
        QCOMPARE(qHash(a, 3), qHash(b, 3));

        // The two items differ in nothing but the tags: one has none, the other has an empty list.
        probe::Item absent = a;
        probe::Item empty = a;
        empty.tags = QList<QString> {};
        QVERIFY(!(absent == empty));
        QVERIFY(qHash(absent, 3) != qHash(empty, 3));

        // The two zeros are equal as doubles although their sign bits differ. The hash therefore
        // cannot be taken from the raw bits, or equal items would hash differently.
        probe::Item zero = a;
        zero.weight = 0.0;
        probe::Item negativeZero = a;
        negativeZero.weight = -0.0;
        QVERIFY(zero == negativeZero);
        QCOMPARE(qHash(zero, 3), qHash(negativeZero, 3));

        // The same entries are given in opposite orders, which must affect neither equality nor
        // the hash.
        probe::Counts first {{{u"a"_qs, 1}, {u"b"_qs, 2}}};
        probe::Counts second = Wire::fromJson<probe::Counts>(R"({"b":2,"a":1})");
        QVERIFY(first == second);
        QCOMPARE(qHash(first, 5), qHash(second, 5));

        // A one-text list twice against one two-text list: every count is fed.
        using Lists = QList<QList<QString>>;
        QVERIFY(Wire::hashValue(Lists {{u"a"_qs}, {u"b"_qs}}) != Wire::hashValue(Lists {{u"a"_qs, u"b"_qs}}));
    }

    void freeFormValuesKeepTheirKind()
    {
        // Whether a number is an integer or floating is decided by its notation and is then part
        // of the value, which is why 2 and 2.0 differ below.
        const auto three = Wire::readJson("3");
        const auto threeAndAHalf = Wire::readJson("3.5");
        QVERIFY(three.isInteger());
        QVERIFY(threeAndAHalf.isFloating());
        QVERIFY(!(Wire::readJson("2") == Wire::JsonValue(2.0)));
        QVERIFY(Wire::readJson("2.0") == Wire::JsonValue(2.0));

        const auto x = Wire::readJson(R"({"a":1,"b":[true,null,"s"]})");
        const auto y = Wire::readJson(R"({"b":[true,null,"s"],"a":1})");
        QVERIFY(x == y);
        // Both hashers start from the same seed. x and y differ in the order of their keys, so
        // equal results show that this order does not reach the hash.
        Wire::Hasher hx(9), hy(9);
        Wire::hashJson(hx, x);
        Wire::hashJson(hy, y);
        QCOMPARE(hx.finalize(), hy.finalize());

        // Escapes in and out; floating numbers stay floating.
        QCOMPARE(Wire::writeJson(Wire::readJson("{\"b\":-0.0,\"a\":\"\\u00e9\\n\\\"\\\\\",\"c\":[1e3,-5]}")),
                 QByteArray("{\"a\":\"\xc3\xa9\\n\\\"\\\\\",\"b\":-0.0,\"c\":[1000.0,-5]}"));
        // A key given twice keeps its last value.
        QCOMPARE(Wire::writeJson(Wire::readJson(R"({"a":1,"b":2,"a":3})")), QByteArray(R"({"a":3,"b":2})"));
        // The two escapes are a surrogate pair and have to become one character outside the basic
        // plane.
        QCOMPARE(Wire::readJson(R"("\ud83d\ude00")").toString(), u"\U0001F600"_qs);
        // A lone surrogate has no UTF-8 form; it goes out as the escape it came in.
        QCOMPARE(Wire::writeJson(Wire::readJson(R"("a\udc00b\ud83d\ude00")")), QByteArray("\"a\\udc00b\xf0\x9f\x98\x80\""));
    }

    void dates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("msecs"); // -1: fails

        // The other rows count from this instant, so the expected values are easy to follow.
        const qint64 noon = test::utc("2024-03-01T12:00:00Z").toMSecsSinceEpoch();
        QTest::newRow("with fraction") << u"2024-03-01T12:00:00.500Z"_qs << noon + 500;
        QTest::newRow("without fraction") << u"2024-03-01T12:00:00Z"_qs << noon;
        // The digits are a decimal fraction: .5 means 500 milliseconds, not 5.
        QTest::newRow("one digit") << u"2024-03-01T12:00:00.5Z"_qs << noon + 500;
        // Digits beyond the milliseconds are cut off, so .123456 counts as 123.
        QTest::newRow("microseconds") << u"2024-03-01T12:00:00.123456Z"_qs << noon + 123;
        QTest::newRow("bare date") << u"2024-03-01"_qs << qint64(-1);
        QTest::newRow("no zone") << u"2024-03-01T12:00:00"_qs << qint64(-1);
        // The time zone has to be given as Z. An offset is refused, even though it names a
        // definite instant.
        QTest::newRow("offset") << u"2024-03-01T12:00:00+01:00"_qs << qint64(-1);
        QTest::newRow("empty fraction") << u"2024-03-01T12:00:00.Z"_qs << qint64(-1);
        // The form is right but the day is not in the calendar, so checking the pattern alone
        // would not be enough.
        QTest::newRow("no such day") << u"2024-02-30T12:00:00Z"_qs << qint64(-1);
        QTest::newRow("number") << u"1709294400"_qs << qint64(-1);
    }

    void dates()
    {
        QFETCH(QString, text);
        QFETCH(qint64, msecs);
        const auto date = FlexibleDateTranscoder::tryDecode(text);
        // A negative number marks a row that must fail, so a date before 1970 cannot be given as
        // an expected result here.
        if (msecs < 0) {
            QVERIFY(!date);
            // Both ways of reading must agree: tryDecode() returns nothing where decode() throws.
            QVERIFY_THROWS_EXCEPTION(Wire::DecodingError, FlexibleDateTranscoder::decode(text));
        } else {
            QVERIFY(date);
            QCOMPARE(date->toMSecsSinceEpoch(), msecs);
            // A decoded date has no more than milliseconds, which is what encode() writes, so the
            // round trip loses nothing.
            QCOMPARE(FlexibleDateTranscoder::decode(FlexibleDateTranscoder::encode(*date)), *date);
        }
    }

    void datesAreWrittenInUtcWithMilliseconds()
    {
        QCOMPARE(FlexibleDateTranscoder::encode(test::utc("2024-03-01T12:00:00Z")), u"2024-03-01T12:00:00.000Z"_qs);
        // Oslo is one hour ahead of UTC on this day, so 13:00 there is written as 12:00. The test
        // needs a system whose time zone data knows Europe/Oslo.
        const QDateTime oslo(QDate(2024, 3, 1), QTime(13, 0, 0, 500), QTimeZone("Europe/Oslo"));
        QCOMPARE(FlexibleDateTranscoder::encode(oslo), u"2024-03-01T12:00:00.500Z"_qs);
    }
};

WENLO_TEST_MAIN(TestWireCoding)
#include "tst_wire_coding.moc"
