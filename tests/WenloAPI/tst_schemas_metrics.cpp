/*
 * Reads, writes and compares the metric types through their JSON form. Table-driven tests come in
 * pairs: QtTest runs the slot ending in _data to fill rows, then the slot of the plain name once
 * for each row. A row names its type by text, which has to match an entry in the table handed to
 * the check. The remaining slots look at how copies share storage, how separately built values
 * compare and how deeply input may nest.
 */
#include "SchemaTesting.h"
#include "TestSupport.h"

#include "WenloAPI/Schemas/Metrics.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

// The extra text must begin with a comma, as it lands just before the closing brace. It may repeat
// a key: with ,"rows":[{...}] the document holds "rows" twice, and the paths expected below are
// reached because the later one wins.
QByteArray result(const char *more = "")
{
    return QByteArray(R"({"definition":{},"from":"a","to":"b","grain":"month","timezone":"UTC","rows":[],"sources":[],"notes":[])")
        + more + "}";
}

} // namespace

class TestSchemasMetrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrips_data() { test::addFixtureRows(u"schemas_metrics"_qs, types()); }
    void roundTrips() { test::runFixtureRow(u"schemas_metrics"_qs, types()); }

    void copiesShareTheBoxUntilOneChanges()
    {
        const auto original = Wire::fromJson<MetricDefinition>(
            R"({"object_type":"order","ratio":{"numerator":{"object_type":"a"},"denominator":{}}})");
        MetricDefinition copy = original;
        // Comparing addresses instead of values shows that copying did not clone the contents.
        QCOMPARE(&copy.contents(), &original.contents());

        copy.setObjectType(u"invoice"_qs);
        QCOMPARE(*original.objectType(), u"order"_qs);
        QCOMPARE(*copy.objectType(), u"invoice"_qs);
        QVERIFY(&copy.contents() != &original.contents());
        // The nested definitions are still shared and equal.
        QCOMPARE(&copy.ratio()->numerator.contents(), &original.ratio()->numerator.contents());

        // The only holder of a box changes it in place.
        const auto *box = &copy.contents();
        // The pointer is taken after setObjectType, since that call moved the copy to a box of its
        // own. With no other holder left, setTime has nothing to detach from.
        copy.setTime(u"occurred_at"_qs);
        QCOMPARE(&copy.contents(), box);
    }

    void separatelyBuiltDefinitionsAreEqual()
    {
        // The definitions nest through formula, left, ratio and denominator, so equality has to
        // follow the boxes down to the 7 days instead of stopping at differing addresses.
        const QByteArray json = R"({"formula":{"op":"subtract","left":{"ratio":{"numerator":{},"denominator":{"window":{"days":7}}}},)"
                                R"("right":{"measure":{"agg":"count"}}}})";
        const auto a = Wire::fromJson<MetricDefinition>(json);
        const auto b = Wire::fromJson<MetricDefinition>(json);
        QVERIFY(&a.contents() != &b.contents());
        QVERIFY(a == b);
        QCOMPARE(qHash(a, 5), qHash(b, 5));

        MetricDefinition built({.objectType = {}, .measure = {}, .filters = {}, .time = {}, .dimensions = {}, .window = {},
                                .ratio = {}, .formula = MetricDefinition::FormulaPayload {u"subtract"_qs, {}, {}}});
        QVERIFY(!(built == a));
        // The empty operands are written as {} while unset members are left out. Keys come out
        // sorted, so left precedes op although op is given first.
        QCOMPARE(Wire::toJson(built), QByteArray(R"({"formula":{"left":{},"op":"subtract","right":{}}})"));
    }

    void failures_data()
    {
        test::addFailureColumns();
        // The path of a missing key ends in that key. An empty ratio lacks both of its parts, and
        // the numerator is the one reported.
        test::addFailure("empty ratio", "MetricDefinition", R"({"ratio":{}})", Kind::keyNotFound, "ratio/numerator");
        test::addFailure("formula without op", "MetricDefinition", R"({"formula":{"left":{},"right":{}}})",
                         Kind::keyNotFound, "formula/op");
        // 2.5 is a JSON number, so the type fits and the value is at fault. A text in place of a
        // number, as in the months row below, is a type mismatch.
        test::addFailure("fractional at least", "MetricDefinition", R"({"measure":{"agg":"count","at_least":2.5}})",
                         Kind::dataCorrupted, "measure/at_least");
        test::addFailure("measure without agg", "MetricDefinition", R"({"measure":{"field":"x"}})", Kind::keyNotFound,
                         "measure/agg");
        test::addFailure("filter value as a number", "MetricDefinition",
                         R"({"filters":[{"field":"f","op":"eq","value":3}]})", Kind::typeMismatch, "filters/Index 0/value");
        test::addFailure("failure deep inside", "MetricDefinition",
                         R"({"ratio":{"numerator":{},"denominator":{"formula":{"op":"add","left":{"window":{"months":"3"}},"right":{}}}}})",
                         Kind::typeMismatch, "ratio/denominator/formula/left/window/months");
        test::addFailure("result without notes", "MetricResult",
                         R"({"definition":{},"from":"a","to":"b","grain":"g","timezone":"UTC","rows":[],"sources":[]})",
                         Kind::keyNotFound, "notes");
        // result() returns a temporary that lives to the end of the statement, so the constData()
        // pointer stays valid during the call.
        test::addFailure("group value as a number", "MetricResult",
                         result(R"(,"rows":[{"period":"p","value":"1","groups":{"region":1}}])").constData(),
                         Kind::typeMismatch, "rows/Index 0/groups/region");
        test::addFailure("row value as a number", "MetricResult",
                         result(R"(,"rows":[{"period":"p","value":1.5}])").constData(), Kind::typeMismatch,
                         "rows/Index 0/value");
        // A date without a time is still text, so this is corrupted data and not a type mismatch.
        test::addFailure("unreadable completion time", "MetricResult",
                         result(R"(,"complete_through":"2026-03-01")").constData(), Kind::dataCorrupted,
                         "complete_through");
    }
    void failures()
    {
        test::checkFailure({test::failing<MetricDefinition>("MetricDefinition"), test::failing<MetricResult>("MetricResult")});
    }

    void depthIsBounded()
    {
        // One level gives {"ratio":{"denominator":{},"numerator":{}}}. Each pass opens the
        // definition and its ratio, so the second loop closes two braces per level.
        const auto nested = [](int levels) {
            QByteArray json;
            for (int i = 0; i < levels; ++i)
                json += R"({"ratio":{"denominator":{},"numerator":)";
            json += "{}";
            for (int i = 0; i < levels; ++i)
                json += "}}";
            return json;
        };
        // Twenty levels are accepted and a hundred refused; the exact limit between them is left
        // open.
        QVERIFY(Wire::fromJson<MetricDefinition>(nested(20)).ratio());
        QCOMPARE(test::decodingError<MetricDefinition>(nested(100)).kind(), Kind::dataCorrupted);
    }

    void equality_data()
    {
        test::addEqualityColumns();
        test::addEquality("absent and empty filters", "MetricDefinition", "{}", R"({"filters":[]})", false);
        test::addEquality("unknown keys play no part", "MetricDefinition", R"({"time":"t"})", R"({"time":"t","x":1})", true);
        test::addEquality("absent and empty groups", "MetricResult",
                          result(R"(,"rows":[{"period":"p","value":"1"}])").constData(),
                          result(R"(,"rows":[{"period":"p","value":"1","groups":{}}])").constData(), false);
        // Groups compare as a map, by key, so their order in the text does not count.
        test::addEquality("groups in another order", "MetricResult",
                          result(R"(,"rows":[{"period":"p","value":"1","groups":{"a":"1","b":"2"}}])").constData(),
                          result(R"(,"rows":[{"period":"p","value":"1","groups":{"b":"2","a":"1"}}])").constData(), true);
    }
    void equality()
    {
        test::checkEquality(
            {test::comparing<MetricDefinition>("MetricDefinition"), test::comparing<MetricResult>("MetricResult")});
    }

private:
    static test::TypeTable types()
    {
        return {test::roundTrip<MetricDefinition>("MetricDefinition"), test::roundTrip<MetricResult>("MetricResult")};
    }
};

WENLO_TEST_MAIN(TestSchemasMetrics)
#include "tst_schemas_metrics.moc"
