/*
 * Exercises the metric queries of the live service against scripted replies, checking both the
 * request that leaves and the result decoded from the answer. A test that expects an answer builds
 * a LiveScenario, sets the shared resultJson as the reply, awaits one call, then compares the
 * recorded request or the result. The reply has to be set before the call is made. Data functions
 * supply the rows, and the failure rows come from one table of calls that ends the class.
 */
#include "LiveTesting.h"

#include <QJsonArray>
#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The second row leaves out unit, incomplete, ongoing and the region group, and the second source
// leaves out pushed, status and complete_through, so one reply covers both present and missing
// optional fields.
const QByteArray resultJson = R"({"definition":{},"from":"2026-01-01","to":"2026-03-31","grain":"month",
    "timezone":"Europe/Oslo","complete_through":"2026-03-30T00:00:00Z","notes":["Partial March"],
    "rows":[
        {"period":"2026-01","value":"1200.50","unit":"NOK","groups":{"region":"North","channel":"web"},
         "incomplete":true,"ongoing":true},
        {"period":"2026-02","value":"7","groups":{"channel":"shop"}}],
    "sources":[
        {"connection":"Shop","source_object":"orders","object_type":"order","pushed":true,"status":"ok",
         "complete_through":"2026-03-29T00:00:00Z"},
        {"connection":"Books","source_object":"invoices","object_type":"invoice"}]})";

// The dates and the zone must equal those in body(), since tests compare the sent request with
// body() plus the fields that vary.
MetricQuery query(std::optional<QString> groupBy = std::nullopt, std::optional<qint64> top = std::nullopt,
                  MetricGrain grain = MetricGrain::month)
{
    return MetricQuery {QStringLiteral("2026-01-01"), QStringLiteral("2026-03-31"), grain, std::move(groupBy), top,
                        QTimeZone("Europe/Oslo")};
}

QJsonObject body(const QJsonObject &extra)
{
    QJsonObject body {{QStringLiteral("from"), QStringLiteral("2026-01-01")},
                      {QStringLiteral("to"), QStringLiteral("2026-03-31")},
                      {QStringLiteral("timezone"), QStringLiteral("Europe/Oslo")}};
    // QJsonObject::insert replaces the value of a key already there, so an entry in extra would
    // win over a default of the same name.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

} // namespace

class TestLiveMetrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedMetricQueries_data()
    {
        QTest::addColumn<MetricQuery>("metricQuery");
        QTest::addColumn<QJsonObject>("sent");
        const QString id = lower(hexID1);
        // A grain of none is sent as the text "none", while a missing group or top leaves no key
        // at all. The objects are compared whole, so a stray key would fail the row.
        QTest::newRow("plain") << query(std::nullopt, std::nullopt, MetricGrain::none)
                               << body({{QStringLiteral("metric_id"), id}, {QStringLiteral("grain"), QStringLiteral("none")}});
        // The single group name goes out as an array with one entry.
        QTest::newRow("grouped, top") << query(QStringLiteral("region"), 5)
                                      << body({{QStringLiteral("metric_id"), id},
                                               {QStringLiteral("grain"), QStringLiteral("month")},
                                               {QStringLiteral("group_by"), QJsonArray {QStringLiteral("region")}},
                                               {QStringLiteral("top"), 5}});
    }

    void storedMetricQueries()
    {
        QFETCH(MetricQuery, metricQuery);
        QFETCH(QJsonObject, sent);
        LiveScenario live;
        live.ok(resultJson);

        TASK_AWAIT(result, live.service.queryMetric(hexID1, metricQuery));

        QCOMPARE(live.method(), "POST");
        QCOMPARE(live.path(), u"/v1/metrics/query");
        QCOMPARE(live.body(), sent);
        QCOMPARE(result.completeThrough, std::optional(utc("2026-03-30T00:00:00Z")));
        QCOMPARE(result.notes, QStringList {QStringLiteral("Partial March")});
        // A source without pushed reads as false, and one without status or complete_through reads
        // as nullopt rather than as an empty value.
        QCOMPARE(result.sources,
                 (QList<MetricSourceStatus> {
                     {QStringLiteral("Shop"), QStringLiteral("orders"), true, QStringLiteral("ok"),
                      utc("2026-03-29T00:00:00Z")},
                     {QStringLiteral("Books"), QStringLiteral("invoices"), false, std::nullopt, std::nullopt},
                 }));
    }

    void rowsKeepOnlyTheAskedGroup_data()
    {
        QTest::addColumn<std::optional<QString>>("groupBy");
        QTest::addColumn<std::optional<QString>>("first");
        QTest::addColumn<std::optional<QString>>("second");
        // The reply carries groups even here, so rows must drop them when no group was asked for.
        QTest::newRow("not grouped") << std::optional<QString>() << std::optional<QString>() << std::optional<QString>();
        // The second row of the reply has a channel but no region, so its group must be nullopt
        // instead of "shop".
        QTest::newRow("by region") << std::optional(QStringLiteral("region")) << std::optional(QStringLiteral("North"))
                                   << std::optional<QString>();
        QTest::newRow("by channel") << std::optional(QStringLiteral("channel")) << std::optional(QStringLiteral("web"))
                                    << std::optional(QStringLiteral("shop"));
    }

    void rowsKeepOnlyTheAskedGroup()
    {
        QFETCH(std::optional<QString>, groupBy);
        QFETCH(std::optional<QString>, first);
        QFETCH(std::optional<QString>, second);
        LiveScenario live;
        live.ok(resultJson);

        TASK_AWAIT(result, live.service.queryMetric(hexID1, query(groupBy)));

        // Values stay text, which keeps the trailing zero of "1200.50". A missing unit becomes an
        // empty string and missing flags become false.
        QCOMPARE(result.rows,
                 (QList<MetricRow> {
                     {QStringLiteral("2026-01"), first, QStringLiteral("1200.50"), QStringLiteral("NOK"), true, true},
                     {QStringLiteral("2026-02"), second, QStringLiteral("7"), QString(), false, false},
                 }));
    }

    void definitionIsSentInPlaceOfTheId_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::addColumn<QJsonObject>("decoded");
        // An empty definition still goes out as {} and is not treated as missing.
        QTest::newRow("empty") << QStringLiteral("{}") << QJsonObject();
        QTest::newRow("count of orders")
            << QStringLiteral(R"({"object_type":"order","measure":{"agg":"count"},"dimensions":["region"]})")
            << QJsonObject {{QStringLiteral("object_type"), QStringLiteral("order")},
                            {QStringLiteral("measure"), QJsonObject {{QStringLiteral("agg"), QStringLiteral("count")}}},
                            {QStringLiteral("dimensions"), QJsonArray {QStringLiteral("region")}}};
    }

    void definitionIsSentInPlaceOfTheId()
    {
        QFETCH(QString, definition);
        QFETCH(QJsonObject, decoded);
        LiveScenario live;
        live.ok(resultJson);

        TASK_AWAIT(result, live.service.queryMetricDefinition(definition, query()));

        // Comparing the whole body also shows that no metric_id travels beside the definition.
        QCOMPARE(live.body(), body({{QStringLiteral("definition"), decoded},
                                    {QStringLiteral("grain"), QStringLiteral("month")}}));
        QCOMPARE(result.rows.size(), 2);
    }

    void definitionThatDoesNotReadSendsNothing_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::newRow("not JSON") << QStringLiteral("count orders");
        // This is valid JSON, but a number stands where the decoder needs text, so syntax alone is
        // not enough.
        QTest::newRow("wrong type") << QStringLiteral(R"({"object_type":7})");
        QTest::newRow("not an object") << QStringLiteral("[]");
    }

    void definitionThatDoesNotReadSendsNothing()
    {
        QFETCH(QString, definition);
        LiveScenario live;
        // No reply is set, because decoding has to fail before a request is made.
        const auto outcome = outcomeOf(live.service.queryMetricDefinition(definition, query()));
        QVERIFY(outcome.exception);
        QVERIFY(!outcome.error); // the decoder's own error, not one of the server's
        QCOMPARE(live.requests(), 0);
    }

    void failures_data() { addCallRows(calls()); }

    void failures()
    {
        // The index points into calls(), the same list the rows were built from, so rows and cases
        // stay matched.
        QFETCH(int, index);
        checkFailures(calls()[index]);
    }

private:
    static const std::vector<LiveCallCase> &calls()
    {
        static const std::vector<LiveCallCase> all {
            {"stored", LIVE_CALL(service.queryMetric(hexID1, query())), 404, 403},
            {"definition", LIVE_CALL(service.queryMetricDefinition(QStringLiteral("{}"), query())), 422, 409},
        };
        return all;
    }
};

// The Q_OBJECT class is defined in this .cpp, so moc's output has to be included after it.
WENLO_TEST_MAIN(TestLiveMetrics)
#include "tst_live_metrics.moc"
