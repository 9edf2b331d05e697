/*
 * Checks how the JSON text of a chart block becomes a ChartSpec: which texts are refused and with
 * what message, and which values are defaulted, clamped or ignored in those that are accepted.
 * Helpers build a block with a title and a metric id, so that a row can name just the member it is
 * about, and errorOf turns a refusal into its message. Parsing takes a clock because missing dates
 * are worked out from the current month; tests use one fixed in March 2026 unless the month itself
 * is at stake. In the table-driven tests a _data slot fills rows and the slot of the same name
 * runs once for each.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/ChartSpec.h"

#include <QtTest>

using namespace wenlo;
using namespace Qt::Literals::StringLiterals;

namespace {

// The parsed query carries the clock's zone, so the expected queries below name this same zone.
// Oslo is one hour ahead of UTC in winter and two in summer, which countsMonthsInTheClocksZone
// depends on.
const QTimeZone oslo(QByteArrayLiteral("Europe/Oslo"));

// The clock is built on the first call and lives until the program ends, so the returned reference
// stays valid in all tests. Noon on the 15th is far from a change of month in either zone, which
// keeps the default dates independent of the offset.
const FixedClock &midMarch()
{
    static const FixedClock clock(test::utc("2026-03-15T12:00:00Z"), oslo);
    return clock;
}

// A bare member without a comma, to be joined into an object. Its parsed value is what
// test::uuid(1) gives.
const QString metric = u"\"metric_id\": \"00000000-0000-4000-8000-000000000001\""_s;

// A block of the given type and title with a metric id, and further members.
QString block(const QString &type, const QString &more = {})
{
    // The title and the metric id are fixed. A row about a missing title, another title or no
    // metric id therefore has to write its JSON out in full.
    QString text = u"{\"type\": \""_s + type + u"\", \"title\": \"Revenue\", "_s + metric;
    // The comma is added only when a member follows; a trailing one would make the text invalid
    // JSON, and a row would then fail for the wrong reason. The caller passes further members
    // without a leading comma.
    if (!more.isEmpty())
        text += u", "_s + more;
    return text + u'}';
}

// Content that parses gives "(no error)", which matches none of the expected messages, so such a
// row fails with a readable difference. An exception of another type is not caught here and
// reaches the caller.
QString errorOf(const QString &content)
{
    try {
        ChartSpec::parse(content, midMarch());
    } catch (const ChartSpecError &error) {
        return error.message;
    }
    return u"(no error)"_s;
}

} // namespace

class TestChartSpec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows go through the checks in turn: object, type, title, metric id, source, grouping,
    // grain. Some contain two faults and so fix which one is reported: a type of 1 with an empty
    // title is told about its type.
    void errors_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("message");
        const QString notObject = u"isn't a JSON object"_s;
        const QString badType = u"type must be one of line, bar, share, pie, ranking, number"_s;
        const QString oneOf = u"give metric_id or definition, one of them"_s;
        const QString badGrain = u"grain must be day, week, month, quarter or year"_s;

        QTest::newRow("empty") << QString() << notObject;
        QTest::newRow("text before the JSON") << u"chart: {\"type\": \"line\"}"_s << notObject;
        QTest::newRow("array") << u"[{\"type\": \"line\"}]"_s << notObject;
        QTest::newRow("bare string") << u"\"line\""_s << notObject;
        // The whole text has to be one JSON object. The first object is not picked out and the
        // rest dropped.
        QTest::newRow("two objects") << u"{} {}"_s << notObject;
        QTest::newRow("empty object") << u"{}"_s << badType;
        // Type names are compared with their case, so "Line" is as unknown as a type that doesn't
        // exist.
        QTest::newRow("capitalised type") << block(u"Line"_s) << badType;
        QTest::newRow("type not a string") << u"{\"type\": 1, \"title\": \"\"}"_s << badType;
        QTest::newRow("no title") << u"{\"type\": \"line\"}"_s << u"needs a title"_s;
        // The doubled backslash leaves \t for the JSON decoder, so the title is space, tab, space,
        // and trimming leaves nothing.
        QTest::newRow("title of spaces") << u"{\"type\": \"line\", \"title\": \" \\t \"}"_s << u"needs a title"_s;
        QTest::newRow("title not a string") << u"{\"type\": \"line\", \"title\": 1}"_s << u"needs a title"_s;
        // A definition is given as well, yet the malformed id is what gets reported: the form of
        // the id is checked before the clash between the two sources.
        QTest::newRow("metric id no id")
            << u"{\"type\": \"line\", \"title\": \"t\", \"metric_id\": \"7\", \"definition\": {}}"_s
            << u"metric_id isn't an id"_s;
        // block has already put in a metric id, so even an empty definition object makes it two
        // sources.
        QTest::newRow("metric id and definition") << block(u"line"_s, u"\"definition\": {}"_s) << oneOf;
        QTest::newRow("neither") << u"{\"type\": \"line\", \"title\": \"t\"}"_s << oneOf;
        // A number is not a definition and counts as absent, which leaves no source at all. The
        // message is the same for none and for both.
        QTest::newRow("definition of another type")
            << u"{\"type\": \"line\", \"title\": \"t\", \"definition\": 3}"_s << oneOf;
        QTest::newRow("pie without grouping") << block(u"pie"_s) << u"a pie chart needs group_by"_s;
        // A group_by that isn't text counts as missing, so this ends like the pie above.
        QTest::newRow("share with a grouping of another type")
            << block(u"share"_s, u"\"group_by\": 2"_s) << u"a share chart needs group_by"_s;
        // Here a grouping is refused rather than ignored, unlike the grain of a number chart,
        // which is not needed at all.
        QTest::newRow("number with grouping")
            << block(u"number"_s, u"\"group_by\": \"kind\""_s) << u"a number has no group_by"_s;
        // MetricGrain has a value none, but a block may not ask for it by name.
        QTest::newRow("grain none") << block(u"line"_s, u"\"grain\": \"none\""_s) << badGrain;
        QTest::newRow("grain no grain") << block(u"bar"_s, u"\"grain\": \"hour\""_s) << badGrain;
        QTest::newRow("grain in capitals") << block(u"bar"_s, u"\"grain\": \"Month\""_s) << badGrain;
    }

    void errors()
    {
        QFETCH(QString, content);
        QFETCH(QString, message);
        // The exact message is compared, not just the fact of a failure, so a row can't pass
        // because some other check refused it.
        QCOMPARE(errorOf(content), message);
    }

    void messagesAreTranslated()
    {
        // The messages are made while this scope is alive, so it has to be set up before errorOf
        // is called. Type names and group_by stay untranslated, since they are the words a block
        // must use.
        test::LocaleScope norwegian(QLocale(u"nb_NO"_s));
        QCOMPARE(errorOf(block(u"pie"_s)), u"et pie-diagram trenger group_by"_s);
        QCOMPARE(errorOf(u"{}"_s), u"type må være én av line, bar, share, pie, ranking, number"_s);
        QCOMPARE(errorOf(u"[]"_s), u"er ikke et JSON-objekt"_s);
    }

    void readsAFullBlock()
    {
        // Gives each optional member a value that differs from its default, and adds "colour", an
        // unknown member that must not cause an error. The \t in the title is a JSON escape, so
        // the title ends in a real tab that trimming removes.
        const auto spec = ChartSpec::parse(uR"({"type": "share", "title": "  Andel\t", "definition": {"object_type":
            "order", "measure": {"agg": "sum"}, "dimensions": ["customer.kind"]}, "from": "2025-01-01",
            "to": "2025-12-31", "grain": "quarter", "group_by": "customer.kind", "top": 3,
            "labels": {"person": "Privatperson", "organisation": "Bedrift"}, "colour": "red"})"_s,
            midMarch());
        QCOMPARE(spec.kind, ChartSpec::Kind::share);
        QCOMPARE(spec.title, u"Andel"_s);
        QCOMPARE(spec.metricID, std::nullopt);
        QVERIFY(spec.definition);
        // The definition is kept as JSON text. Both sides are decoded before the comparison, so
        // the order of members and the spacing don't matter.
        QCOMPARE(JSONValue::decode(*spec.definition),
            JSONValue::decode(uR"({"dimensions": ["customer.kind"], "measure": {"agg": "sum"},
                                        "object_type": "order"})"_s));
        // The dates, grain, grouping and top come from the block, but the time zone comes from the
        // clock.
        const MetricQuery expected { u"2025-01-01"_s, u"2025-12-31"_s, MetricGrain::quarter, u"customer.kind"_s, 3,
            oslo };
        QCOMPARE(spec.query, expected);
        const QHash<QString, QString> labels { { u"person"_s, u"Privatperson"_s },
            { u"organisation"_s, u"Bedrift"_s } };
        QCOMPARE(spec.labels, labels);
    }

    void defaultsToTheLastTwelveMonths()
    {
        // With no dates the range is twelve whole months and the current one is the last. In March
        // 2026 that is 1 April 2025 to 31 March 2026, so the range ends after the clock's own day.
        const auto spec = ChartSpec::parse(block(u"line"_s), midMarch());
        QCOMPARE(spec.metricID, test::uuid(1));
        QCOMPARE(spec.definition, std::nullopt);
        // A line without a grain goes by month. Without a group_by there is no top either, not
        // even the default one.
        const MetricQuery expected { u"2025-04-01"_s, u"2026-03-31"_s, MetricGrain::month, std::nullopt, std::nullopt,
            oslo };
        QCOMPARE(spec.query, expected);
        QVERIFY(spec.labels.isEmpty());
    }

    void countsMonthsInTheClocksZone()
    {
        // Still March in UTC, already April in Oslo.
        const FixedClock clock(test::utc("2026-03-31T22:30:00Z"), oslo);
        // A start given alone is kept and just the end is filled in. 22:30 UTC is 00:30 on 1 April
        // in Oslo's summer time, so the end is 30 April; counted in UTC it would be 31 March.
        const auto spec = ChartSpec::parse(block(u"bar"_s, u"\"from\": \"2026-01-01\""_s), clock);
        QCOMPARE(spec.query.from, u"2026-01-01"_s);
        QCOMPARE(spec.query.to, u"2026-04-30"_s);
        QCOMPARE(spec.query.timeZone, oslo);
    }

    void grain_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<MetricGrain>("grain");
        QTest::newRow("line by week") << block(u"line"_s, u"\"grain\": \"week\""_s) << MetricGrain::week;
        // A grain that isn't text counts as absent and gives the default month, while unknown text
        // such as "hour" is an error for the same type.
        QTest::newRow("grain as a number") << block(u"line"_s, u"\"grain\": 5"_s) << MetricGrain::month;
        QTest::newRow("share by day") << block(u"share"_s, u"\"grain\": \"day\", \"group_by\": \"k\""_s)
                                      << MetricGrain::day;
        // A pie has no steps in time, so its grain is none whatever the block asks for.
        QTest::newRow("pie ignores its grain")
            << block(u"pie"_s, u"\"grain\": \"week\", \"group_by\": \"k\""_s) << MetricGrain::none;
        // The grain is not even checked for a ranking: "hour" passes here but is refused for a bar
        // in errors_data.
        QTest::newRow("ranking ignores even a bad grain")
            << block(u"ranking"_s, u"\"grain\": \"hour\", \"group_by\": \"k\""_s) << MetricGrain::none;
        QTest::newRow("number") << block(u"number"_s) << MetricGrain::none;
    }

    void grain()
    {
        QFETCH(QString, content);
        QFETCH(MetricGrain, grain);
        QCOMPARE(ChartSpec::parse(content, midMarch()).query.grain, grain);
    }

    void top_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<std::optional<qint64>>("top");
        // The top is pasted in as raw JSON, so a row can give a number or quoted text. An empty
        // one leaves the member out. The grouping is put in each time because a top has no effect
        // without it.
        const auto grouped = [](const char16_t *type, const char16_t *top) {
            QString more = u"\"group_by\": \"k\""_s;
            if (*top)
                more += u", \"top\": "_s + QString::fromUtf16(top);
            return block(QString::fromUtf16(type), more);
        };
        QTest::newRow("cut toward zero") << grouped(u"bar", u"7.9") << std::optional<qint64>(7);
        QTest::newRow("zero") << grouped(u"bar", u"0") << std::optional<qint64>(1);
        // 0.5 is cut to 0 first and then raised to 1, the lower bound. The upper bound is 25.
        QTest::newRow("below one") << grouped(u"bar", u"0.5") << std::optional<qint64>(1);
        QTest::newRow("negative") << grouped(u"bar", u"-3") << std::optional<qint64>(1);
        QTest::newRow("above 25") << grouped(u"bar", u"100") << std::optional<qint64>(25);
        // The value is far beyond qint64, and C++ leaves the conversion of such a double
        // undefined, so the bound has to be applied before the number becomes an integer.
        QTest::newRow("huge") << grouped(u"bar", u"1e300") << std::optional<qint64>(25);
        // Text is not read as a number. It counts as absent, and the pie gets its default of 5
        // rather than 3.
        QTest::newRow("text of a digit") << grouped(u"pie", u"\"3\"") << std::optional<qint64>(5);
        QTest::newRow("absent") << grouped(u"share", u"") << std::optional<qint64>(5);
        // The default depends on the type: 10 for a ranking, 5 for the pie and the share above.
        QTest::newRow("ranking default") << grouped(u"ranking", u"") << std::optional<qint64>(10);
        QTest::newRow("ranking, text") << grouped(u"ranking", u"\"3\"") << std::optional<qint64>(10);
        // Without a group_by the top is dropped, not clamped, so the 3 leaves no trace.
        QTest::newRow("no grouping, no top") << block(u"line"_s, u"\"top\": 3"_s) << std::optional<qint64>();
    }

    void top()
    {
        QFETCH(QString, content);
        QFETCH(std::optional<qint64>, top);
        QCOMPARE(ChartSpec::parse(content, midMarch()).query.top, top);
    }

    void acceptedVariants()
    {
        // A metric id of another type counts as absent.
        auto spec = ChartSpec::parse(
            u"{\"type\": \"line\", \"title\": \"t\", \"metric_id\": 7, \"definition\": \"\"}"_s, midMarch());
        QCOMPARE(spec.metricID, std::nullopt);
        // A definition may be given as text as well as an object. It is the one source here,
        // because the number in metric_id doesn't count.
        QCOMPARE(spec.definition, u""_s);

        spec = ChartSpec::parse(
            u"{\"type\": \"pie\", \"title\": \"t\", \"metric_id\": \"0000000A-0000-4000-8000-00000000000B\", "
            u"\"group_by\": \"k\", \"labels\": {\"a\": \"A\", \"b\": 2, \"c\": null}}"_s,
            midMarch());
        // The id is written in mixed case, but QUuid compares values, so the case of the hex
        // digits is lost.
        QCOMPARE(spec.metricID, QUuid(u"0000000a-0000-4000-8000-00000000000b"_s));
        // Labels that aren't text are left out one by one and the rest are kept. The outer
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(spec.labels, (QHash<QString, QString> { { u"a"_s, u"A"_s } }));
        QCOMPARE(spec.query.groupBy, u"k"_s);

        // Labels of the wrong type give an empty table instead of an error, so a block isn't lost
        // over them.
        spec = ChartSpec::parse(block(u"bar"_s, u"\"labels\": \"person\""_s), midMarch());
        QVERIFY(spec.labels.isEmpty());
    }

    void stringLabels()
    {
        const auto object = JSONValue::decode(uR"({"a": "A", "b": 1, "c": true, "d": ["x"], "e": ""})"_s);
        // The next statement dereferences both levels. QVERIFY leaves the slot on failure, so it
        // acts as the guard.
        QVERIFY(object && object->asObject());
        QCOMPARE(ChartSpec::stringLabels(*object->asObject()),
            (QHash<QString, QString> { { u"a"_s, u"A"_s }, { u"e"_s, u""_s } }));
    }

    void equalityAndHash()
    {
        const auto a = ChartSpec::parse(block(u"line"_s), midMarch());
        auto b = ChartSpec::parse(block(u"line"_s), midMarch());
        QCOMPARE(a, b);
        // Equal values must give equal hashes under the same seed, or a QHash would not find them
        // again.
        QCOMPARE(qHash(a, 1), qHash(b, 1));
        // Only the labels are changed, which shows that they take part in the comparison.
        b.labels.insert(u"x"_s, u"X"_s);
        QVERIFY(a != b);
    }

    void prompt()
    {
        const QString prompt = ChartSpec::prompt();
        const QStringList lines = prompt.split(u'\n');
        // The checks below go by line number up to lines[10]. QCOMPARE leaves the slot when the
        // count differs, so none of them reads past the end.
        QCOMPARE(lines.size(), 11);
        QVERIFY(lines.first().startsWith(u"In this app you can draw a chart in a reply: a ```chart block"_s));
        QCOMPARE(lines[1],
            u"- line: a trend over time (\"how is revenue developing?\"); a running figure such as ARR "
            u"is always a line."_s);
        QVERIFY(lines[7].contains(u"(\"Omsetning eks. mva. per m\u00e5ned, 2025\")"_s));
        QCOMPARE(lines[8], u"```chart"_s);
        QCOMPARE(lines[10], u"```"_s);
        // The example in the prompt is itself a valid chart block.
        const auto example = ChartSpec::parse(lines[9], midMarch());
        QCOMPARE(example.kind, ChartSpec::Kind::share);
        QCOMPARE(example.query.from, u"2025-01-01"_s);
        QCOMPARE(example.query.top, 5);
    }
};

// A class with Q_OBJECT in a .cpp file needs its moc output included in that file, after the class
// is defined.
WENLO_TEST_MAIN(TestChartSpec)
#include "tst_chartspec.moc"
