// The raw ingest, mapping and stream operations over loopback HTTP: their
// success answers and documented error answers, one table row each, the
// statuses they leave undocumented, and the optional resync body.

#include "OperationTesting.h"
#include "TestSupport.h"

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;
namespace S = Components::Schemas;
namespace Op = Operations;

namespace {

// Tests how the client sends raw items, mappings and stream requests and how it decodes the
// answers, using a scripted loopback server. customerMapping() supplies the mapping body that the
// table rows and decodedAnswers() share. The table slots turn each call into an OperationRow that
// runOperationRow() plays and checks. The last two tests use a Loopback, which holds a server and
// a client together: answers are queued on the server first, then awaited() returns the output of
// each call, and the received request can be read back afterwards.
S::Mapping customerMapping()
{
    S::Mapping mapping;
    // The mappingKeys lists in both tables name the JSON keys of the three members set here.
    // Setting another member adds a key to the body, so those lists would have to change with it.
    mapping.objectType = u"customer"_s;
    mapping.timezone = u"Europe/Oslo"_s;
    S::FieldRule name;
    name.field = u"name"_s;
    mapping.fields = QList<S::FieldRule> {name};
    return mapping;
}

} // namespace

class TestOperationsIngest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exchanges_data()
    {
        QTest::addColumn<OperationRow>("row");

        // An empty item list is still written, so this payload and oneItem both produce the single
        // key items; the rows compare top-level keys and do not tell the two apart by them.
        const Op::PushRaw::JsonPayload noItems {};
        Op::PushRaw::JsonPayload oneItem;
        S::RawItem item;
        item.sourceObject = u"order"_s;
        item.externalId = u"42"_s;
        oneItem.items.append(item);
        const S::Mapping mapping = customerMapping();
        const QStringList mappingKeys {u"object_type"_s, u"timezone"_s, u"fields"_s};
        // Timezone and fields stay unset and are therefore left out of the body, which is why the
        // row using this mapping expects object_type alone.
        S::Mapping typeOnly;
        typeOnly.objectType = u"x"_s;
        using ResyncBody = OpenAPI::JsonBody<Op::ResyncStream::JsonPayload>;
        using PreviewQuery = Op::PreviewMapping::Input::Query;

        QTest::newRow("pushRaw ok, no items")
            << row(&Client::pushRaw, {.path = {u"c"_s}, .body = {noItems}}, "POST", "/v1/connections/c/raw",
                   QStringList {u"items"_s}, jsonAnswer(200, "push_result.json"));
        QTest::newRow("pushRaw ok, one item")
            << row(&Client::pushRaw, {.path = {u"c"_s}, .body = {oneItem}}, "POST", "/v1/connections/c/raw",
                   QStringList {u"items"_s}, jsonAnswer(200, "push_result.json"));
        QTest::newRow("pushRaw contentTooLarge")
            << row(&Client::pushRaw, {.path = {u"c"_s}, .body = {oneItem}}, "POST", "/v1/connections/c/raw",
                   QStringList {u"items"_s}, problemAnswer(413));
        QTest::newRow("pushRaw unprocessableContent")
            << row(&Client::pushRaw, {.path = {u"c"_s}, .body = {oneItem}}, "POST", "/v1/connections/c/raw",
                   QStringList {u"items"_s}, problemAnswer(422));

        QTest::newRow("listMappings ok") << row(&Client::listMappings, {.path = {u"c"_s}}, "GET",
                                                "/v1/connections/c/mappings", {}, jsonAnswer(200, "source_objects.json"));
        // The answer's status is the one difference from the row above: the request is identical,
        // so the pair exercises both answer paths of one call.
        QTest::newRow("listMappings notFound")
            << row(&Client::listMappings, {.path = {u"c"_s}}, "GET", "/v1/connections/c/mappings", {}, problemAnswer(404));

        // The mapping itself is the body: its keys, not a wrapper's.
        QTest::newRow("setMapping ok, source object with a slash")
            << row(&Client::setMapping, {.path = {u"c"_s, u"sales/order"_s}, .body = {mapping}}, "PUT",
                   "/v1/connections/c/mappings/sales%2Forder", mappingKeys, jsonAnswer(200, "mapping_stored.json"));
        QTest::newRow("setMapping badRequest")
            << row(&Client::setMapping, {.path = {u"c"_s, u"order"_s}, .body = {typeOnly}},
                   "PUT", "/v1/connections/c/mappings/order", QStringList {u"object_type"_s}, problemAnswer(400));
        QTest::newRow("setMapping unprocessableContent")
            << row(&Client::setMapping, {.path = {u"c"_s, u"order"_s}, .body = {mapping}}, "PUT",
                   "/v1/connections/c/mappings/order", mappingKeys, problemAnswer(422));

        QTest::newRow("previewMapping ok, no limit")
            << row(&Client::previewMapping, {.path = {u"c"_s, u"order"_s}, .body = {mapping}}, "POST",
                   "/v1/connections/c/mappings/order/preview", mappingKeys, jsonAnswer(200, "mapping_preview.json"));
        // PreviewQuery {20} fills the query's first member by position, which the expected URL
        // shows to be limit. The mapping stays in the body; the limit travels in the URL.
        QTest::newRow("previewMapping ok, limit 20")
            << row(&Client::previewMapping,
                   {.path = {u"c"_s, u"order"_s}, .query = PreviewQuery {20}, .body = {mapping}}, "POST",
                   "/v1/connections/c/mappings/order/preview?limit=20", mappingKeys,
                   jsonAnswer(200, "mapping_preview.json"));
        QTest::newRow("previewMapping unprocessableContent")
            << row(&Client::previewMapping, {.path = {u"c"_s, u"order"_s}, .body = {mapping}}, "POST",
                   "/v1/connections/c/mappings/order/preview", mappingKeys, problemAnswer(422));

        // The connection and the source object in the path say what to replay, so the post has no
        // body and its expected keys are {}.
        QTest::newRow("replayMapping ok, a post without a body")
            << row(&Client::replayMapping, {.path = {u"c"_s, u"order"_s}}, "POST",
                   "/v1/connections/c/mappings/order/replay", {}, jsonAnswer(200, "replay_result.json"));
        QTest::newRow("replayMapping forbidden")
            << row(&Client::replayMapping, {.path = {u"c"_s, u"order"_s}}, "POST",
                   "/v1/connections/c/mappings/order/replay", {}, problemAnswer(403));

        QTest::newRow("listStreams ok") << row(&Client::listStreams, {.path = {u"c"_s}}, "GET",
                                               "/v1/connections/c/streams", {}, jsonAnswer(200, "streams.json"));
        QTest::newRow("listStreams forbidden")
            << row(&Client::listStreams, {.path = {u"c"_s}}, "GET", "/v1/connections/c/streams", {}, problemAnswer(403));

        // A body of nullopt sends nothing, while the next row sends an empty JSON object. Both are
        // accepted, and the differing expectations, {} here and QStringList {} there, keep the two
        // forms apart.
        QTest::newRow("resyncStream accepted, no body")
            << row(&Client::resyncStream, {.path = {u"c"_s, u"orders"_s}, .body = std::nullopt}, "POST",
                   "/v1/connections/c/streams/orders/resync", {}, emptyAnswer(202), problemAccept);
        QTest::newRow("resyncStream accepted, empty object")
            << row(&Client::resyncStream, {.path = {u"c"_s, u"orders"_s}, .body = ResyncBody {Op::ResyncStream::JsonPayload {}}},
                   "POST", "/v1/connections/c/streams/orders/resync", QStringList {}, emptyAnswer(202), problemAccept);
        // A 202 is settled by its status, so neither the text/plain label nor the text queued may
        // turn the accepted call into a failure.
        QTest::newRow("resyncStream accepted, body and odd type ignored")
            << row(&Client::resyncStream, {.path = {u"c"_s, u"orders"_s}, .body = std::nullopt}, "POST",
                   "/v1/connections/c/streams/orders/resync", {}, ScriptedAnswer {202, "text/plain", "queued"},
                   problemAccept);
        QTest::newRow("resyncStream badRequest, from set")
            << row(&Client::resyncStream,
                   {.path = {u"c"_s, u"orders"_s},
                    .body = ResyncBody {Op::ResyncStream::JsonPayload {utc("2026-01-01T00:00:00Z")}}},
                   "POST", "/v1/connections/c/streams/orders/resync", QStringList {u"from"_s}, problemAnswer(400),
                   problemAccept);
        // Both characters need escaping for the name to stay in its segment: a b? becomes
        // a%20b%3F, and a raw question mark would cut off /resync as a query.
        QTest::newRow("resyncStream notFound, stream name escaped")
            << row(&Client::resyncStream, {.path = {u"c"_s, u"a b?"_s}, .body = std::nullopt}, "POST",
                   "/v1/connections/c/streams/a%20b%3F/resync", {}, problemAnswer(404), problemAccept);
    }
    void exchanges()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row);
    }

    void undocumentedStatuses_data()
    {
        QTest::addColumn<OperationRow>("row");
        const S::Mapping mapping = customerMapping();
        const QStringList mappingKeys {u"object_type"_s, u"timezone"_s, u"fields"_s};

        // Documented statuses belong to one operation at a time: 413 is a documented answer of
        // pushRaw but not of setMapping.
        QTest::newRow("setMapping 413")
            << row(&Client::setMapping, {.path = {u"c"_s, u"order"_s}, .body = {mapping}}, "PUT",
                   "/v1/connections/c/mappings/order", mappingKeys, problemAnswer(413));
        // pushRaw documents 200 as its success, so an empty 202 has to count as undocumented
        // although it is in the success range.
        QTest::newRow("pushRaw 202")
            << row(&Client::pushRaw, {.path = {u"c"_s}, .body = {Op::PushRaw::JsonPayload {}}}, "POST",
                   "/v1/connections/c/raw", QStringList {u"items"_s}, emptyAnswer(202));
        QTest::newRow("listMappings 422")
            << row(&Client::listMappings, {.path = {u"c"_s}}, "GET", "/v1/connections/c/mappings", {}, problemAnswer(422));
        QTest::newRow("replayMapping 400")
            << row(&Client::replayMapping, {.path = {u"c"_s, u"order"_s}}, "POST",
                   "/v1/connections/c/mappings/order/replay", {}, problemAnswer(400));
        QTest::newRow("listStreams 400")
            << row(&Client::listStreams, {.path = {u"c"_s}}, "GET", "/v1/connections/c/streams", {}, problemAnswer(400));
        // The reverse of the pushRaw case: resyncStream documents 202, so neither a 200 with JSON
        // nor the empty 204 below may be taken for acceptance.
        QTest::newRow("resyncStream 200")
            << row(&Client::resyncStream, {.path = {u"c"_s, u"orders"_s}, .body = std::nullopt}, "POST",
                   "/v1/connections/c/streams/orders/resync", {}, jsonAnswer(200, "streams.json"), problemAccept);
        QTest::newRow("resyncStream 204")
            << row(&Client::resyncStream, {.path = {u"c"_s, u"orders"_s}, .body = std::nullopt}, "POST",
                   "/v1/connections/c/streams/orders/resync", {}, emptyAnswer(204), problemAccept);
    }
    void undocumentedStatuses()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row, true);
    }

    // What the server sends is what the caller reads.
    void decodedAnswers()
    {
        // The four answers are consumed in the order queued, so the calls below must keep the
        // order preview, set, push, push; the second push is the one that meets the 413.
        Loopback loopback;
        loopback.server.answer(jsonAnswer(200, "mapping_preview.json"));
        loopback.server.answer(jsonAnswer(200, "mapping_stored.json"));
        loopback.server.answer(jsonAnswer(200, "push_result.json"));
        loopback.server.answer(problemAnswer(413));

        const auto preview = awaited(
            loopback.client.previewMapping({.path = {u"c"_s, u"order"_s}, .body = {customerMapping()}}));
        const auto &items = preview.ok().body.json().items;
        // QCOMPARE leaves the test on a mismatch, so this size check guards the at(0) and at(1)
        // calls that follow.
        QCOMPARE(items.size(), 2);
        QVERIFY(items.at(0).current.has_value());
        QCOMPARE(items.at(0).issues.size(), 1);
        QCOMPARE(items.at(0).issues.at(0).field, u"vat"_s);
        // "current": null reads as absent.
        QCOMPARE(items.at(1).current.has_value(), false);
        QVERIFY(items.at(1).issues.isEmpty());

        const auto stored = awaited(
            loopback.client.setMapping({.path = {u"c"_s, u"order"_s}, .body = {customerMapping()}}));
        // The mapping sent has no version set, so the 4 can come from the answer alone and shows
        // that the stored mapping is read, not the one sent.
        QCOMPARE(stored.ok().body.json().mapping.version, 4);
        // The replay part nested in mapping_stored.json is compared with replay_result.json
        // decoded on its own, so the two fixtures must be changed together.
        QCOMPARE(stored.ok().body.json().replay, Wire::fromJson<S::ReplayResult>(ScriptedAnswer::fixture(u"replay_result.json"_s)));

        const auto pushed = awaited(loopback.client.pushRaw({.path = {u"c"_s}, .body = {Op::PushRaw::JsonPayload {}}}));
        QCOMPARE(pushed.ok().body.json(), Wire::fromJson<S::PushResult>(ScriptedAnswer::fixture(u"push_result.json"_s)));

        const auto tooLarge = awaited(loopback.client.pushRaw({.path = {u"c"_s}, .body = {Op::PushRaw::JsonPayload {}}}));
        // Two statuses are in play: the HTTP status 413 selects contentTooLarge(), while the 404
        // compared here is the status field inside the problem body.
        QCOMPARE(tooLarge.contentTooLarge().body.applicationProblemJson().status, 404);
        // Asking an output for a case it does not hold throws. The error names the case that was
        // asked for, so a 413 answer read through ok() reports ok. QFAIL catches an accessor that
        // returns instead.
        try {
            (void)tooLarge.ok();
            QFAIL("ok() of a 413 answer returned");
        } catch (const OpenAPI::UnexpectedStatusError &error) {
            QCOMPARE(error.caseName(), u"ok"_s);
        }
    }

    // The resync time travels in the client's date form and the body holds
    // nothing else.
    void resyncFromIsSentInTheDateForm()
    {
        Loopback loopback;
        loopback.server.answer(emptyAnswer(202));
        const Op::ResyncStream::JsonPayload from {utc("2026-03-01T10:15:30.250Z")};
        const auto output = awaited(loopback.client.resyncStream(
            {.path = {u"c"_s, u"orders"_s}, .body = OpenAPI::JsonBody<Op::ResyncStream::JsonPayload> {from}}));
        // The accepted() call below adds to this check: reading a case the output does not hold
        // throws, which would end the test.
        QCOMPARE(output.status(), 202);
        (void)output.accepted();
        // One call was made on this loopback, so the first received request is the resync. Its raw
        // body is parsed again to check the wire form rather than the payload object.
        const Wire::JsonObject sent = Wire::readJson(loopback.server.received().first().body).toObject();
        QCOMPARE(sent.size(), 1);
        // The key is confirmed before find() is dereferenced in the next check, since a missing
        // key would leave nothing valid to read there.
        QVERIFY(sent.contains(u"from"));
        // The milliseconds and the UTC suffix must survive the round trip: 10:15:30.250Z is
        // expected back in full, not shortened to whole seconds.
        QCOMPARE(sent.find(u"from")->toString(), u"2026-03-01T10:15:30.250Z"_s);
    }
};

// This main creates a QCoreApplication, which gives the network classes an event loop without a
// display. The .moc include below is needed because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(TestOperationsIngest)
#include "tst_operations_ingest.moc"
