/*
 * Checks two ways of reading a metric definition from JSON text. Definition::read builds the full
 * tree of measures, filters, ratios and formulas, and gives null as soon as one part is malformed
 * or the nesting is too deep. MetricDefinitionSummary::parse looks at the dimensions and the
 * window alone, ignores faults in other keys, and turns the window into a phrase in the user's
 * language. entityMetricSummary does the same for the text in an entity's definition field. Both
 * readers are also given the deeply nested texts from nestedRatios.
 */
#include "TestSupport.h"

#include "WenloKit/Business/MetricDefinition.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::MetricDescription;

namespace {

// With 3 the text holds two ratios around one plain measure, a chain of three along the
// numerators. Values below 2 skip both loops and give the plain measure alone.
QString nestedRatios(int definitions)
{
    // `definitions` nodes in all: each ratio's numerator is the next node.
    QString text;
    // The denominator is written first so that the nested numerator comes last. Each step leaves
    // two objects open, the node and its ratio, and the second loop closes them with one pair of
    // braces per step.
    for (int i = 1; i < definitions; ++i)
        text += QStringLiteral(R"({"ratio":{"denominator":{"measure":{"agg":"count"}},"numerator":)");
    text += QStringLiteral(R"({"measure":{"agg":"count"}})");
    for (int i = 1; i < definitions; ++i)
        text += QStringLiteral("}}");
    return text;
}

// Follows numerators only, matching the way nestedRatios grows. A null node gives 0, and a node
// without a ratio is the last one counted.
int depthOf(const DefinitionPtr &node)
{
    int depth = 0;
    for (auto current = node; current; current = current->ratio ? current->ratio->numerator : nullptr)
        ++depth;
    return depth;
}

// The id and type key are fixed filler, so cases differ only in the fields they pass.
Entity entityWith(FieldValues fields)
{
    Entity entity;
    entity.id = test::uuid(1);
    entity.typeKey = QStringLiteral("metric");
    entity.fields = std::move(fields);
    return entity;
}

} // namespace

class TestMetricDefinition : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsTheWholeExample()
    {
        const auto definition = Definition::read(QStringLiteral(R"({
            "object_type": "order",
            "measure": {"agg": "sum", "field": "total_excl_vat", "times": "quantity", "at_least": 3},
            "filters": [{"field": "status", "op": "not_in", "values": ["cancelled", "refunded"]},
                        {"field": "total", "op": "gt", "value": "100"}],
            "dimensions": ["customer.kind", "region"],
            "window": {"months": 12},
            "time": "created_at"
        })"));
        // QVERIFY leaves the test when it fails, so the lines after it can dereference the
        // definition. The checks on measure, filters and window further down do the same for those
        // parts.
        QVERIFY(definition);
        QCOMPARE(definition->objectType, QStringLiteral("order"));
        QVERIFY(definition->measure);
        QCOMPARE(definition->measure->agg, QStringLiteral("sum"));
        QCOMPARE(definition->measure->field, QStringLiteral("total_excl_vat"));
        QCOMPARE(definition->measure->times, QStringLiteral("quantity"));
        QCOMPARE(definition->measure->atLeast, qint64(3));
        QVERIFY(definition->filters);
        QCOMPARE(definition->filters->size(), 2);
        const Filter &first = definition->filters->at(0);
        QCOMPARE(first.field, QStringLiteral("status"));
        QCOMPARE(first.op, QStringLiteral("not_in"));
        // A filter keeps its single value and its list apart. This one was written with a list, so
        // value is absent; the second filter is the reverse.
        QCOMPARE(first.value, std::nullopt);
        QCOMPARE(first.values, (QStringList {QStringLiteral("cancelled"), QStringLiteral("refunded")}));
        QCOMPARE(definition->filters->at(1).value, QStringLiteral("100"));
        QCOMPARE(definition->filters->at(1).values, std::nullopt);
        QCOMPARE(definition->dimensions, (QStringList {QStringLiteral("customer.kind"), QStringLiteral("region")}));
        QVERIFY(definition->window);
        QCOMPARE(definition->window->months, qint64(12));
        QCOMPARE(definition->window->days, std::nullopt);
        QVERIFY(!definition->ratio);
        QVERIFY(!definition->formula);
    }

    // An object without keys is a valid definition with nothing set, and it differs from
    // unreadable text, which gives null. Spaces around the object do no harm.
    void readsAnEmptyObjectAsNoKeys()
    {
        const auto definition = Definition::read(QStringLiteral(" {} "));
        QVERIFY(definition);
        QVERIFY(!definition->objectType && !definition->measure && !definition->filters && !definition->dimensions
                && !definition->window && !definition->ratio && !definition->formula);
    }

    // A null counts as a key that was not written, and unknown keys are skipped whatever they
    // hold, even inside measure and window.
    void nullAndUnknownKeysAreIgnored()
    {
        const auto definition = Definition::read(QStringLiteral(R"({
            "object_type": null, "ratio": null, "formula": null, "filters": null, "surprise": [1, {"x": 2}],
            "measure": {"agg": "count", "field": null, "at_least": null, "extra": true},
            "window": {"months": null, "days": 30, "weeks": "two"},
            "dimensions": []
        })"));
        QVERIFY(definition);
        QVERIFY(!definition->objectType && !definition->ratio && !definition->formula && !definition->filters);
        QCOMPARE(definition->measure->agg, QStringLiteral("count"));
        QCOMPARE(definition->measure->field, std::nullopt);
        QCOMPARE(definition->measure->atLeast, std::nullopt);
        QCOMPARE(definition->window->months, std::nullopt);
        QCOMPARE(definition->window->days, qint64(30));
        // An empty array is an empty list, not an absent one.
        QCOMPARE(definition->dimensions, QStringList());
    }

    // Zero is kept as a number and not turned into an absent value, and both lengths are kept side
    // by side. Choosing between them is left to the summary.
    void readsBothWindowLengths()
    {
        const auto definition = Definition::read(QStringLiteral(R"({"window": {"months": 0, "days": 30}})"));
        QVERIFY(definition);
        QCOMPARE(definition->window->months, qint64(0));
        QCOMPARE(definition->window->days, qint64(30));
    }

    // Ratios and formulas may hold each other in either order: here a formula holds two ratios,
    // and one of their denominators is a formula again.
    void readsNestedDefinitions()
    {
        const auto definition = Definition::read(QStringLiteral(R"({
            "dimensions": ["region"],
            "formula": {
                "op": "subtract",
                "left": {"ratio": {"numerator": {"object_type": "order", "measure": {"agg": "count"}},
                                   "denominator": {"object_type": "customer", "measure": {"agg": "count"}}}},
                "right": {"ratio": {"numerator": {"measure": {"agg": "sum", "field": "paid"}},
                                    "denominator": {"formula": {"op": "add",
                                                                "left": {"measure": {"agg": "min"}},
                                                                "right": {"measure": {"agg": "max"}}}}}}
            }
        })"));
        QVERIFY(definition);
        QVERIFY(definition->formula);
        const Formula &formula = *definition->formula;
        QCOMPARE(formula.op, QStringLiteral("subtract"));
        // Both operands must exist before the lines below follow their pointers.
        QVERIFY(formula.left && formula.right);
        QCOMPARE(formula.left->ratio->numerator->objectType, QStringLiteral("order"));
        QCOMPARE(formula.left->ratio->denominator->objectType, QStringLiteral("customer"));
        QCOMPARE(formula.right->ratio->numerator->measure->field, QStringLiteral("paid"));
        const auto &inner = formula.right->ratio->denominator->formula;
        QVERIFY(inner);
        QCOMPARE(inner->op, QStringLiteral("add"));
        QCOMPARE(inner->left->measure->agg, QStringLiteral("min"));
        QCOMPARE(inner->right->measure->agg, QStringLiteral("max"));
        // Operands carry their own keys only; nothing is inherited from the parent.
        QCOMPARE(formula.left->dimensions, std::nullopt);
    }

    // The first column is raw JSON put into the text as it stands, which is why the text case
    // brings its own quotes. An empty expectation means the whole definition is rejected, not just
    // this key.
    void integers_data()
    {
        QTest::addColumn<QString>("atLeast");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("plain") << QStringLiteral("2") << std::optional<qint64>(2);
        QTest::newRow("negative") << QStringLiteral("-7") << std::optional<qint64>(-7);
        // The value decides and not the spelling, so 2.0 and 1e2 are whole numbers while 2.5
        // further down is not.
        QTest::newRow("written with a fraction") << QStringLiteral("2.0") << std::optional<qint64>(2);
        QTest::newRow("exponent") << QStringLiteral("1e2") << std::optional<qint64>(100);
        // A double cannot hold this number and would round it up to 9223372036854775808, which no
        // longer fits. The row passes only if the digits are read exactly.
        QTest::newRow("largest") << QStringLiteral("9223372036854775807")
                                 << std::optional<qint64>(std::numeric_limits<qint64>::max());
        QTest::newRow("smallest") << QStringLiteral("-9223372036854775808")
                                  << std::optional<qint64>(std::numeric_limits<qint64>::min());
        // A number past the 64-bit range is rejected; it is neither clamped to the limit nor
        // wrapped round to a negative one.
        QTest::newRow("one past the largest") << QStringLiteral("9223372036854775808") << std::optional<qint64>();
        QTest::newRow("far too large") << QStringLiteral("1e30") << std::optional<qint64>();
        QTest::newRow("fraction") << QStringLiteral("2.5") << std::optional<qint64>();
        QTest::newRow("text") << QStringLiteral(R"("2")") << std::optional<qint64>();
        QTest::newRow("boolean") << QStringLiteral("true") << std::optional<qint64>();
    }

    void integers()
    {
        QFETCH(QString, atLeast);
        QFETCH(std::optional<qint64>, expected);
        const auto definition =
            Definition::read(QStringLiteral(R"({"measure": {"agg": "count_distinct", "at_least": %1}})").arg(atLeast));
        // The comparison below needs a definition, so rows that expect a rejection end here.
        if (!expected) {
            QVERIFY(!definition);
            return;
        }
        QVERIFY(definition);
        QCOMPARE(definition->measure->atLeast, expected);
    }

    // One wrong part anywhere makes the whole reading fail, so that no half-read definition comes
    // out.
    void unreadable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("not json") << QStringLiteral("measure: count");
        QTest::newRow("trailing garbage") << QStringLiteral("{} {}");
        QTest::newRow("top level array") << QStringLiteral(R"([{"measure": {"agg": "count"}}])");
        // The string holds valid JSON, but it is not unpacked and read a second time.
        QTest::newRow("top level string") << QStringLiteral(R"("{}")");
        QTest::newRow("object type number") << QStringLiteral(R"({"object_type": 3})");
        QTest::newRow("measure without agg") << QStringLiteral(R"({"measure": {"field": "total"}})");
        // Since null counts as not written, a required key set to null fails like a missing one.
        QTest::newRow("agg null") << QStringLiteral(R"({"measure": {"agg": null}})");
        QTest::newRow("agg number") << QStringLiteral(R"({"measure": {"agg": 1}})");
        QTest::newRow("measure array") << QStringLiteral(R"({"measure": ["count"]})");
        QTest::newRow("measure field number") << QStringLiteral(R"({"measure": {"agg": "sum", "field": 4}})");
        QTest::newRow("times object") << QStringLiteral(R"({"measure": {"agg": "sum", "times": {}}})");
        QTest::newRow("filters object") << QStringLiteral(R"({"filters": {"field": "a", "op": "eq"}})");
        // Inside an array a null is an entry of the wrong type and is not skipped, unlike a null
        // key. The same goes for dimensions further down.
        QTest::newRow("filter null") << QStringLiteral(R"({"filters": [null]})");
        QTest::newRow("filter without op") << QStringLiteral(R"({"filters": [{"field": "status"}]})");
        QTest::newRow("filter without field") << QStringLiteral(R"({"filters": [{"op": "exists"}]})");
        // Filter values have to be text: "100" in quotes is read in the whole example above, but
        // the bare number is refused.
        QTest::newRow("filter value number") << QStringLiteral(R"({"filters": [{"field": "a", "op": "gt", "value": 100}]})");
        // The first filter is fine, yet the fault in the second one discards both.
        QTest::newRow("second filter bad")
            << QStringLiteral(R"({"filters": [{"field": "a", "op": "eq"}, {"field": "b", "op": 1}]})");
        QTest::newRow("values text") << QStringLiteral(R"({"filters": [{"field": "a", "op": "in", "values": "x"}]})");
        QTest::newRow("values with a number")
            << QStringLiteral(R"({"filters": [{"field": "a", "op": "in", "values": ["x", 2]}]})");
        QTest::newRow("dimensions text") << QStringLiteral(R"({"dimensions": "customer"})");
        QTest::newRow("dimension null") << QStringLiteral(R"({"dimensions": ["a", null]})");
        QTest::newRow("window array") << QStringLiteral(R"({"window": [12]})");
        QTest::newRow("months text") << QStringLiteral(R"({"window": {"months": "12"}})");
        QTest::newRow("days fraction") << QStringLiteral(R"({"window": {"days": 1.5}})");
        QTest::newRow("ratio without denominator")
            << QStringLiteral(R"({"ratio": {"numerator": {"measure": {"agg": "count"}}}})");
        QTest::newRow("ratio denominator null")
            << QStringLiteral(R"({"ratio": {"numerator": {}, "denominator": null}})");
        QTest::newRow("ratio operand array") << QStringLiteral(R"({"ratio": {"numerator": {}, "denominator": []}})");
        QTest::newRow("formula without op") << QStringLiteral(R"({"formula": {"left": {}, "right": {}}})");
        QTest::newRow("formula without right") << QStringLiteral(R"({"formula": {"op": "add", "left": {}}})");
        // The measure without agg sits in a denominator below the right operand, so the failure
        // has to travel up through a ratio and a formula.
        QTest::newRow("bad node deep inside") << QStringLiteral(R"({"formula": {"op": "add", "left": {},
            "right": {"ratio": {"numerator": {}, "denominator": {"measure": {"field": "x"}}}}}})");
        // Just one level past the bound. Together with readsUpToTheDepthBound, which accepts the
        // bound itself, it pins the limit from both sides.
        QTest::newRow("one level too deep") << nestedRatios(maximumDefinitionDepth + 1);
        // Text nested this far must still end in a plain null result instead of using up the
        // stack. The next row does the same with bare arrays, which hold no definition at all.
        QTest::newRow("ten thousand levels") << nestedRatios(10000);
        QTest::newRow("ten thousand arrays") << QString(10000, QLatin1Char('[')) + QString(10000, QLatin1Char(']'));
    }

    void unreadable()
    {
        QFETCH(QString, text);
        QVERIFY(!Definition::read(text));
    }

    void readsUpToTheDepthBound()
    {
        const auto definition = Definition::read(nestedRatios(maximumDefinitionDepth));
        QVERIFY(definition);
        // Counting the nodes shows that the chain came through whole and was not cut off at some
        // level.
        QCOMPARE(depthOf(definition), maximumDefinitionDepth);
    }

    // isRunning tells whether a window object is present, whatever it contains. The phrase is
    // empty when neither length is above zero.
    void summary_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("dimensions");
        QTest::addColumn<bool>("isRunning");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("norwegianWindow");
        const QStringList none;
        QTest::newRow("months and dimensions")
            << QStringLiteral(R"({"window":{"months":12},"dimensions":["customer.kind"]})")
            << QStringList {QStringLiteral("customer.kind")} << true << QStringLiteral("12 months")
            << QStringLiteral("12 måneder");
        // A length of one gives the bare noun without a number, in both languages.
        QTest::newRow("one month") << QStringLiteral(R"({"window":{"months":1}})") << none << true
                                   << QStringLiteral("month") << QStringLiteral("måned");
        QTest::newRow("days") << QStringLiteral(R"({"window":{"days":30}})") << none << true
                              << QStringLiteral("30 days") << QStringLiteral("30 dager");
        QTest::newRow("one day") << QStringLiteral(R"({"window":{"days":1}})") << none << true
                                 << QStringLiteral("day") << QStringLiteral("dag");
        // Zero months do not count as a length, so the days are used; the next row shows that
        // months above zero take precedence.
        QTest::newRow("zero months give way to days") << QStringLiteral(R"({"window":{"months":0,"days":7}})")
                                                      << none << true << QStringLiteral("7 days")
                                                      << QStringLiteral("7 dager");
        QTest::newRow("months win over days") << QStringLiteral(R"({"window":{"months":2,"days":7}})") << none
                                              << true << QStringLiteral("2 months") << QStringLiteral("2 måneder");
        // The window is there, so the metric is running, but no length means no phrase.
        QTest::newRow("empty window") << QStringLiteral(R"({"window":{}})") << none << true << QString() << QString();
        QTest::newRow("negative months") << QStringLiteral(R"({"window":{"months":-3}})") << none << true << QString()
                                         << QString();
        // A null window counts as no window, so unlike the empty object above it leaves isRunning
        // false.
        QTest::newRow("null window") << QStringLiteral(R"({"window":null})") << none << false << QString()
                                     << QString();
        QTest::newRow("no window") << QStringLiteral(R"({"dimensions":["a","b"]})")
                                   << QStringList {QStringLiteral("a"), QStringLiteral("b")} << false << QString()
                                   << QString();
        QTest::newRow("null dimensions") << QStringLiteral(R"({"dimensions":null})") << none << false << QString()
                                         << QString();
        // The summary reads only its two keys, so what the full reading rejects does not matter.
        QTest::newRow("measure without agg")
            << QStringLiteral(R"({"measure":{},"filters":7,"ratio":{"numerator":1},"time":[]})") << none << false
            << QString() << QString();
        QTest::newRow("unknown window keys") << QStringLiteral(R"({"window":{"weeks":"x","days":3}})") << none << true
                                             << QStringLiteral("3 days") << QStringLiteral("3 dager");
    }

    void summary()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, dimensions);
        QFETCH(bool, isRunning);
        QFETCH(QString, window);
        QFETCH(QString, norwegianWindow);
        // The phrase is made while parsing and stored as finished text. The same definition is
        // therefore parsed again under Norwegian below, and the English check has to come before
        // that switch.
        QCOMPARE(MetricDefinitionSummary::parse(text), (MetricDefinitionSummary {dimensions, isRunning, window}));

        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        QCOMPARE(MetricDefinitionSummary::parse(text),
                 (MetricDefinitionSummary {dimensions, isRunning, norwegianWindow}));
    }

    // The two keys the summary does read are checked as strictly as in the full reading: wrong
    // types, fractions and numbers out of range give no summary at all.
    void noSummary_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("not json") << QStringLiteral("window: 12 months");
        QTest::newRow("top level array") << QStringLiteral("[]");
        QTest::newRow("dimensions text") << QStringLiteral(R"({"dimensions":"customer"})");
        QTest::newRow("dimension number") << QStringLiteral(R"({"dimensions":["a",1]})");
        QTest::newRow("window text") << QStringLiteral(R"({"window":"12 months"})");
        QTest::newRow("months text") << QStringLiteral(R"({"window":{"months":"12"}})");
        QTest::newRow("days fraction") << QStringLiteral(R"({"window":{"days":0.5}})");
        // 1e19 is above the largest 64-bit signed value, about 9.22e18.
        QTest::newRow("months out of range") << QStringLiteral(R"({"window":{"months":1e19}})");
        // The text has neither dimensions nor a window, so it would give an empty summary if its
        // depth did not matter.
        QTest::newRow("ten thousand levels") << nestedRatios(10000);
    }

    void noSummary()
    {
        QFETCH(QString, text);
        // No summary differs from an empty one: a definition whose dimensions are null still gives
        // a summary, with an empty list and no phrase.
        QCOMPARE(MetricDefinitionSummary::parse(text), std::nullopt);
    }

    void summaryEquality()
    {
        const MetricDefinitionSummary a {{QStringLiteral("a")}, true, QStringLiteral("month")};
        MetricDefinitionSummary b = a;
        // Equal summaries must hash alike under the same seed. Hashes of unequal ones are not
        // compared, because they may collide.
        QCOMPARE(qHash(a, 3), qHash(b, 3));
        b.isRunning = false;
        QVERIFY(a != b);
        // Resets the flag changed above, so that the dimensions are the only difference in the
        // last comparison.
        b = a;
        b.dimensions.append(QStringLiteral("b"));
        QVERIFY(a != b);
    }

    void entitySummary()
    {
        const QString definition = QStringLiteral(R"({"window":{"days":1},"dimensions":["region"]})");
        // A text field under the key definition is parsed just like a bare string, and one day
        // again gives the phrase without a number.
        QCOMPARE(entityMetricSummary(entityWith({{QStringLiteral("definition"), FieldValue::text(definition)}})),
                 (MetricDefinitionSummary {{QStringLiteral("region")}, true, QStringLiteral("day")}));
        // A field of another type gives no summary, and it is not converted to text first.
        QCOMPARE(entityMetricSummary(entityWith({{QStringLiteral("definition"), FieldValue::number(12)}})),
                 std::nullopt);
        // The list's one entry would be readable as text, so it is the list type that rules it
        // out.
        QCOMPARE(entityMetricSummary(
                     entityWith({{QStringLiteral("definition"), FieldValue::list({QStringLiteral("{}")})}})),
                 std::nullopt);
        // The text is the valid one from above, but it sits under another key and is not looked
        // for there.
        QCOMPARE(entityMetricSummary(entityWith({{QStringLiteral("summary"), FieldValue::text(definition)}})),
                 std::nullopt);
        // Right key and right type, but text that is not JSON ends in no summary as well.
        QCOMPARE(entityMetricSummary(entityWith({{QStringLiteral("definition"), FieldValue::text(QStringLiteral("x"))}})),
                 std::nullopt);
    }
};

// Q_OBJECT is used in this source file, so its .moc file has to be included here, after the class.
WENLO_TEST_MAIN(TestMetricDefinition)
#include "tst_metricdefinition.moc"
