/*
 * Checks the JSON coding of TypedValue and of Values. A TypedValue picks one of eleven
 * alternatives by its tag "t", and Values maps field names to either one such value or a list of
 * them. The tests follow a value from its tag to its position among the alternatives, then to the
 * text written for it, its hash and its equality. Positions appear as plain numbers both in the
 * table of tags and in the hash test, so a change in the order of the alternatives touches both.
 */
#include "SchemaTesting.h"
#include "TestSupport.h"

#include "WenloAPI/Schemas/TypedValues.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

class TestSchemasValues : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrips_data() { test::addFixtureRows(u"schemas_typed_values"_qs, types()); }
    void roundTrips() { test::runFixtureRow(u"schemas_typed_values"_qs, types()); }

    // The second column is the index of the alternative that the tag must select. The rows go
    // through the tags in alphabetical order, which is also the order of the indexes, so a new
    // alternative in the middle moves the number of each one after it.
    void discriminatorPicksTheAlternative_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("position");
        QTest::newRow("address") << QByteArray(R"({"t":"address"})") << 0;
        QTest::newRow("bool") << QByteArray(R"({"t":"bool","v":false})") << 1;
        QTest::newRow("date") << QByteArray(R"({"t":"date","v":"2026-01-01"})") << 2;
        QTest::newRow("datetime") << QByteArray(R"({"t":"datetime","v":"2026-01-01T00:00:00Z"})") << 3;
        QTest::newRow("enum") << QByteArray(R"({"t":"enum","v":"a"})") << 4;
        QTest::newRow("identifier") << QByteArray(R"({"t":"identifier","scheme":"org_no","v":"1"})") << 5;
        QTest::newRow("money") << QByteArray(R"({"t":"money","amount":"1.5","currency":"NOK"})") << 6;
        // A number travels as text and its content is not examined when it is read, so even words
        // are accepted here.
        QTest::newRow("number") << QByteArray(R"({"t":"number","v":"not checked"})") << 7;
        QTest::newRow("quantity") << QByteArray(R"({"t":"quantity","value":"2","unit":"kg"})") << 8;
        QTest::newRow("ref") << QByteArray(R"({"t":"ref","external_id":"X"})") << 9;
        // The tag stands after the value in this row, which shows that it is found wherever it is
        // in the object.
        QTest::newRow("text") << QByteArray(R"({"v":"x","t":"text"})") << 10;
    }
    void discriminatorPicksTheAlternative()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, position);
        QCOMPARE(int(Wire::fromJson<TypedValue>(json).value.index()), position);
    }

    void fieldValuesAreOneValueOrAList()
    {
        const auto values = Wire::fromJson<Values>(
            R"({"one":{"t":"text","v":"a"},"list":[{"t":"text","v":"a"}],"none":[]})");
        // The empty list counts as an entry too, so three names give three entries.
        QCOMPARE(values.additionalProperties.size(), 3);
        QCOMPARE(values.additionalProperties[u"one"_qs].value.index(), 0u);
        QCOMPARE(values.additionalProperties[u"list"_qs].value.index(), 1u);
        // An empty array is read as the list form. std::get<1> would throw if the single form were
        // held, so this line checks the form as well as the length.
        QVERIFY(std::get<1>(values.additionalProperties[u"none"_qs].value).isEmpty());
        // One value is not a list of that one value.
        QVERIFY(!(values.additionalProperties[u"one"_qs] == values.additionalProperties[u"list"_qs]));
    }

    void theTagThatIsHeldIsWritten()
    {
        // Nothing checks the tag against the alternative: a text payload
        // tagged "number" comes back as a number.
        const TypedValue value = TextValue {u"number"_qs, u"12"_qs};
        // Writing uses the tag stored in the value, not the type that holds it. The TextValue
        // would have position 10, but with the tag "number" it is read back at position 7.
        const QByteArray json = Wire::toJson(value);
        QCOMPARE(json, QByteArray(R"({"t":"number","v":"12"})"));
        QCOMPARE(Wire::fromJson<TypedValue>(json).value.index(), 7u);

        // An unknown tag can be written without complaint, and the failure comes when the text is
        // read again.
        const TypedValue stray = TextValue {u"colour"_qs, u"red"_qs};
        QCOMPARE(test::decodingError<TypedValue>(Wire::toJson(stray)).kind(), Kind::keyNotFound);
    }

    void failures_data()
    {
        test::addFailureColumns();
        // Tags are matched by exact case. An unknown tag is reported as keyNotFound at "t", the
        // same as when the tag is absent.
        test::addFailure("tag in capitals", "TypedValue", R"({"t":"Text","v":"a"})", Kind::keyNotFound, "t");
        test::addFailure("empty tag", "TypedValue", R"({"t":"","v":"a"})", Kind::keyNotFound, "t");
        test::addFailure("no tag", "TypedValue", R"({"v":"a"})", Kind::keyNotFound, "t");
        // A tag that is there but null, or of another JSON type, gets its own kind of error
        // instead of keyNotFound.
        test::addFailure("null tag", "TypedValue", R"({"t":null,"v":"a"})", Kind::valueNotFound, "t");
        test::addFailure("tag not a text", "TypedValue", R"({"t":3,"v":"a"})", Kind::typeMismatch, "t");
        test::addFailure("not an object", "TypedValue", R"("text")", Kind::typeMismatch, "");
        test::addFailure("money without currency", "TypedValue", R"({"t":"money","amount":"1"})", Kind::keyNotFound,
                         "currency");
        test::addFailure("bool as text", "TypedValue", R"({"t":"bool","v":"true"})", Kind::typeMismatch, "v");
        // Since numbers are carried as text, a bare JSON 12 is refused where "12" would pass.
        test::addFailure("number as a JSON number", "TypedValue", R"({"t":"number","v":12})", Kind::typeMismatch, "v");
        test::addFailure("unknown scheme", "TypedValue", R"({"t":"identifier","scheme":"iban","v":"x"})",
                         Kind::dataCorrupted, "scheme");
        test::addFailure("scheme in capitals", "TypedValue", R"({"t":"identifier","scheme":"EMAIL","v":"x"})",
                         Kind::dataCorrupted, "scheme");
        // The optional quantity may be left out, but once it is given it has to be complete.
        test::addFailure("measure without unit", "TypedValue", R"({"t":"ref","external_id":"x","quantity":{"value":"2"}})",
                         Kind::keyNotFound, "quantity/unit");
        test::addFailure("date-time without zone", "TypedValue", R"({"t":"datetime","v":"2026-01-01T00:00:00"})",
                         Kind::dataCorrupted, "v");
        // A member that fits neither the single form nor the list form fails as valueNotFound at
        // its own name, whatever went wrong inside it.
        test::addFailure("null member", "Values", R"({"a":{"t":"text","v":"x"},"b":null})", Kind::valueNotFound, "b");
        test::addFailure("text member", "Values", R"({"b":"x"})", Kind::valueNotFound, "b");
        // One bad element makes the whole list fail. The path stops at "b" and does not lead to
        // the element.
        test::addFailure("one bad element", "Values", R"({"b":[{"t":"text","v":"x"},{"t":"colour"}]})",
                         Kind::valueNotFound, "b");
        test::addFailure("array", "Values", R"([])", Kind::typeMismatch, "");
    }
    void failures()
    {
        test::checkFailure({test::failing<TypedValue>("TypedValue"), test::failing<Values>("Values")});
    }

    // The path and kind of the outer error say little, so the reasons are kept as underlying
    // errors, one for each form and in the order in which the forms are tried: first the single
    // value, then the list.
    void aFieldThatFitsNeitherFormKeepsBothFailures()
    {
        const auto error = test::decodingError<Values>(R"({"b":{"t":"Text","v":"x"}})");
        QCOMPARE(error.kind(), Kind::valueNotFound);
        QCOMPARE(error.description(), u"The oneOf structure did not decode into any child schema."_qs);
        QCOMPARE(error.underlyingErrors().size(), 2);
        const auto &first = error.underlyingErrors().at(0);
        QCOMPARE(first.kind(), Kind::keyNotFound);
        QCOMPARE(first.description(), u"The oneOf structure does not contain the provided discriminator value 'Text'."_qs);
        // The list form fails at once, because an object stands where an array is needed.
        QCOMPARE(error.underlyingErrors().at(1).kind(), Kind::typeMismatch);
    }

    void hashFeedsThePositionThenTheMembers()
    {
        // A date and a text with the same "v" differ in position and tag.
        Wire::Hasher expected(9);
        // The 2 is the position of a date, as in the table of tags. The seed 9 must be the same on
        // both sides for the results to match.
        expected.feed(qint64(2));
        expected.feed(u"date"_qs);
        expected.feed(u"2026-01-01"_qs);
        QCOMPARE(qHash(Wire::fromJson<TypedValue>(R"({"t":"date","v":"2026-01-01"})"), 9), expected.finalize());

        // An identifier feeds its scheme as its wire text.
        Wire::Hasher identifier(9);
        identifier.feed(qint64(5));
        identifier.feed(u"identifier"_qs);
        identifier.feed(u"org_no"_qs);
        // An absent optional still feeds one zero byte, at its place between the scheme and the
        // value.
        identifier.feedByte(0); // no country
        identifier.feed(u"1"_qs);
        QCOMPARE(qHash(Wire::fromJson<TypedValue>(R"({"t":"identifier","scheme":"org_no","v":"1"})"), 9),
                 identifier.finalize());

        // Every count is fed, so nesting shows in the hash.
        const QList<QList<QString>> twoLists {{u"a"_qs}, {u"b"_qs}};
        // Both hold the texts a and b in the same order. The counts tell them apart: 2, 1, 1 for
        // the two lists against 1, 2 for the one.
        const QList<QList<QString>> oneList {{u"a"_qs, u"b"_qs}};
        QVERIFY(Wire::hashValue(twoLists) != Wire::hashValue(oneList));
    }

    void equality_data()
    {
        test::addEqualityColumns();
        test::addEquality("same entries in another order", "Values",
                          R"({"a":{"t":"text","v":"x"},"b":[{"t":"bool","v":true}]})",
                          R"({"b":[{"t":"bool","v":true}],"a":{"t":"text","v":"x"}})", true);
        test::addEquality("one value against a list of it", "Values", R"({"a":{"t":"text","v":"x"}})",
                          R"({"a":[{"t":"text","v":"x"}]})", false);
        // The text is equal but the alternatives are at positions 2 and 10, so the values differ.
        test::addEquality("same text, other kind", "TypedValue", R"({"t":"date","v":"2026-01-01"})",
                          R"({"t":"text","v":"2026-01-01"})", false);
        // Date-times are compared as instants, so a fraction of zero makes no difference.
        test::addEquality("same instant, other notation", "TypedValue", R"({"t":"datetime","v":"2026-01-01T00:00:00Z"})",
                          R"({"t":"datetime","v":"2026-01-01T00:00:00.000Z"})", true);
        // An absent list and an empty list are kept apart.
        test::addEquality("absent and empty lines", "TypedValue", R"({"t":"address"})",
                          R"({"t":"address","lines":[]})", false);
        test::addEquality("different keys", "Values", R"({"a":{"t":"text","v":"x"}})", R"({"b":{"t":"text","v":"x"}})",
                          false);
    }
    void equality() { test::checkEquality({test::comparing<TypedValue>("TypedValue"), test::comparing<Values>("Values")}); }

private:
    // Measure has fixtures of its own here. Its failures are covered through the "quantity" of a
    // ref.
    static test::TypeTable types()
    {
        return {test::roundTrip<Values>("Values"), test::roundTrip<TypedValue>("TypedValue"),
                test::roundTrip<Measure>("Measure")};
    }
};

WENLO_TEST_MAIN(TestSchemasValues)
#include "tst_schemas_values.moc"
