// Metric queries and record reads over loopback HTTP: each operation's
// success answer and a documented error answer, one table row each.

#include "OperationTesting.h"

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;
namespace S = Components::Schemas;
namespace Op = Operations;

// Calls the client's metric query and record read operations against a local scripted server and
// checks what goes out and what comes back. Each data slot builds rows that pair a typed input
// with its method, path, body keys and answer, and the slot it feeds passes the fetched row to
// runOperationRow. The last two slots skip the tables because they look inside a decoded payload
// or a thrown error. Both build their own server and client, so no state passes between slots.
class TestOperationsMetrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exchanges_data()
    {
        // QFETCH finds the column by the name of its variable, so this name and type must match
        // the QFETCH in exchanges; a mismatch shows only at run time.
        QTest::addColumn<OperationRow>("row");

        using Query = Op::QueryMetric::InputJsonPayload;
        const Query byId {.metricId = u"5f0c6a8e-8a4b-4d21-9d57-0b7d3c1e2a10"_s,
                          .from = u"2026-01-01"_s,
                          .to = u"2026-03-31"_s,
                          .grain = Query::GrainPayload::month,
                          .groupBy = QList<QString> {u"region"_s},
                          .top = 5,
                          .timezone = u"Europe/Oslo"_s};
        // The enumerator none is a value like the others and still goes out as grain, whereas
        // members left unset, such as from and to, are missing from the expected keys.
        const Query byDefinition {
            .definition = Wire::fromJson<S::MetricDefinition>(R"({"object_type": "order", "measure": {"agg": "count"}})"),
            .grain = Query::GrainPayload::none};

        // Filled back to front: the wire order is the client's, not the caller's.
        Op::ListRecords::Input::Query everyFilter;
        everyFilter.cursor = u"c2"_s;
        everyFilter.limit = 10;
        everyFilter.deleted = true;
        everyFilter.issues = false;
        everyFilter.connectionId = u"k1"_s;
        everyFilter._type = u"order"_s;

        QTest::newRow("queryMetric ok, by id")
            << row(&Client::queryMetric, {.body = {byId}}, "POST", "/v1/metrics/query",
                   QStringList {u"metric_id"_s, u"from"_s, u"to"_s, u"grain"_s, u"group_by"_s, u"top"_s, u"timezone"_s},
                   jsonAnswer(200, "metric_result.json"));
        QTest::newRow("queryMetric unprocessableContent, by definition")
            << row(&Client::queryMetric, {.body = {byDefinition}}, "POST", "/v1/metrics/query",
                   QStringList {u"definition"_s, u"grain"_s}, problemAnswer(422));
        // No member of the query is required, so the body is an object without keys. That is
        // written QStringList {}, while rows that send no body write a bare {}.
        QTest::newRow("queryMetric notFound, empty query")
            << row(&Client::queryMetric, {.body = {Query {}}}, "POST", "/v1/metrics/query", QStringList {},
                   problemAnswer(404));
        QTest::newRow("listRecords ok, no query")
            << row(&Client::listRecords, {}, "GET", "/v1/records", {}, jsonAnswer(200, "records_page.json"));
        // The assignments ran from cursor to type, yet the expected string runs from type to
        // cursor; _type loses its underscore on the wire.
        QTest::newRow("listRecords ok, every filter in order")
            << row(&Client::listRecords,
                   {.query = everyFilter},
                   "GET", "/v1/records?type=order&connection_id=k1&issues=false&deleted=true&limit=10&cursor=c2", {},
                   jsonAnswer(200, "records_page.json"));
        // False counts as set: it is written as deleted=false, and only a filter without a value
        // is left out.
        QTest::newRow("listRecords badRequest, deleted false only")
            << row(&Client::listRecords, {.query = {.deleted = false}}, "GET", "/v1/records?deleted=false", {},
                   problemAnswer(400));
        QTest::newRow("getRecord ok")
            << row(&Client::getRecord, {.path = {u"r1"_s}}, "GET", "/v1/records/r1", {}, jsonAnswer(200, "record.json"));
        // An unescaped # would start the URL's fragment, and the server would see the id r instead
        // of r#1.
        QTest::newRow("getRecord notFound")
            << row(&Client::getRecord, {.path = {u"r#1"_s}}, "GET", "/v1/records/r%231", {}, problemAnswer(404));
        QTest::newRow("getRecordRaw ok") << row(&Client::getRecordRaw, {.path = {u"r1"_s}}, "GET", "/v1/records/r1/raw",
                                                {}, jsonAnswer(200, "record_raw.json"));
        QTest::newRow("getRecordRaw forbidden")
            << row(&Client::getRecordRaw, {.path = {u"r1"_s}}, "GET", "/v1/records/r1/raw", {}, problemAnswer(403));
    }
    void exchanges()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row);
    }

    void undocumentedStatuses_data()
    {
        QTest::addColumn<OperationRow>("row");
        // The statuses in this table are documented by a neighbour: 404 by getRecord, 403 by
        // getRecordRaw, 400 by listRecords.
        QTest::newRow("listRecords 404") << row(&Client::listRecords, {}, "GET", "/v1/records", {}, problemAnswer(404));
        QTest::newRow("getRecord 403")
            << row(&Client::getRecord, {.path = {u"r"_s}}, "GET", "/v1/records/r", {}, problemAnswer(403));
        QTest::newRow("getRecordRaw 400")
            << row(&Client::getRecordRaw, {.path = {u"r"_s}}, "GET", "/v1/records/r/raw", {}, problemAnswer(400));
        QTest::newRow("queryMetric 403") << row(&Client::queryMetric, {.body = {Op::QueryMetric::InputJsonPayload {}}},
                                                "POST", "/v1/metrics/query", QStringList {}, problemAnswer(403));
    }
    void undocumentedStatuses()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row, true);
    }

    // The raw record's payload arrives whole, nested lists and nulls included.
    void rawPayloadArrivesWhole()
    {
        QNetworkAccessManager network;
        ScenarioServer server;
        server.answer(jsonAnswer(200, "record_raw.json"));
        const Client client(server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network));
        const auto outcome = outcomeOf(client.getRecordRaw({.path = {u"r1"_s}}));
        // A failed check leaves the slot here, so the dereference below never meets an empty
        // outcome.
        QVERIFY2(outcome.value, qPrintable(outcome.describe()));
        const auto &raw = outcome.value->ok().body.json();
        const Wire::JsonValue expected =
            Wire::readJson(R"({"name": "Acme", "lines": [{"sku": "A-1", "qty": 2}], "vip": null})");
        QVERIFY(Wire::JsonValue(raw.payload) == expected);
        QCOMPARE(raw.sourceVersion, u"7"_s);
        QCOMPARE(raw.receivedAt, QDateTime(QDate(2026, 3, 1), QTime(10, 0, 5), Qt::UTC));
    }

    // A metric result labelled as HTML is no answer the operation documents.
    void htmlSuccessFails()
    {
        QNetworkAccessManager network;
        ScenarioServer server;
        // Status and body are those of the passing queryMetric row; only the label differs, so it
        // alone can cause the failure.
        server.answer({200, "text/html", ScriptedAnswer::fixture(u"metric_result.json"_s)});
        const Client client(server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network));
        const auto outcome = outcomeOf(client.queryMetric({.body = {Op::QueryMetric::InputJsonPayload {}}}));
        // Rethrowing a null exception pointer is undefined, so this check must come before the
        // try.
        QVERIFY(outcome.exception);
        try {
            std::rethrow_exception(outcome.exception);
        } catch (const OpenAPI::ClientError &error) {
            QCOMPARE(error.operationId, u"queryMetric"_s);
            QVERIFY(error.causeDescription.contains(u"text/html"_s));
        }
    }
};

// The network classes need an application object and its event loop but no GUI, which is what this
// main provides.
QTEST_GUILESS_MAIN(TestOperationsMetrics)
#include "tst_operations_metrics.moc"
