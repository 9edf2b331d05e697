// The type catalogue of business objects and relations, and the preview of
// an entry's type change, over loopback HTTP: each operation's success
// answer and a documented error answer.

#include "OperationTesting.h"

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;
namespace S = Components::Schemas;
namespace Op = Operations;

// Checks the type catalogue operations and the type change preview against a scripted loopback
// server, first as whole exchanges and then by reading decoded values. The two table-driven tests
// feed their rows to runOperationRow, with a flag set for statuses the operation does not
// document. answersDecode builds its own server and client instead, and depends on its calls being
// made in the order in which the answers were queued.
class TestOperationsCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exchanges_data()
    {
        QTest::addColumn<OperationRow>("row");
        QTest::newRow("previewTypeChange ok")
            << row(&Client::previewTypeChange, {.path = {u"e1"_s}, .query = {u"playbook"_s}}, "GET",
                   "/v1/entities/e1/type-change?to=playbook", {}, jsonAnswer(200, "type_change.json"));
        // An unescaped "a&b=c" would end the value at the ampersand and add a second parameter b.
        // Encoded as a%26b%3Dc it stays one value of "to".
        QTest::newRow("previewTypeChange unprocessableContent, key escaped")
            << row(&Client::previewTypeChange, {.path = {u"e1"_s}, .query = {u"a&b=c"_s}}, "GET",
                   "/v1/entities/e1/type-change?to=a%26b%3Dc", {}, problemAnswer(422));
        QTest::newRow("listObjectTypes ok")
            << row(&Client::listObjectTypes, {}, "GET", "/v1/object-types", {}, jsonAnswer(200, "object_types.json"));
        QTest::newRow("listObjectTypes unauthorized")
            << row(&Client::listObjectTypes, {}, "GET", "/v1/object-types", {}, problemAnswer(401));
        QTest::newRow("getObjectType ok") << row(&Client::getObjectType, {.path = {u"customer"_s}}, "GET",
                                                 "/v1/object-types/customer", {}, jsonAnswer(200, "object_type.json"));
        // The slash in the key becomes %2F, so the key remains a single path segment.
        QTest::newRow("getObjectType notFound") << row(&Client::getObjectType, {.path = {u"sales/order"_s}}, "GET",
                                                       "/v1/object-types/sales%2Forder", {}, problemAnswer(404));
        QTest::newRow("listRelationKinds ok") << row(&Client::listRelationKinds, {}, "GET", "/v1/relation-kinds", {},
                                                     jsonAnswer(200, "relation_kinds.json"));
        QTest::newRow("listRelationKinds unauthorized")
            << row(&Client::listRelationKinds, {}, "GET", "/v1/relation-kinds", {}, problemAnswer(401));
    }
    void exchanges()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row);
    }

    void undocumentedStatuses_data()
    {
        QTest::addColumn<OperationRow>("row");
        QTest::newRow("previewTypeChange 403")
            << row(&Client::previewTypeChange, {.path = {u"e"_s}, .query = {u"t"_s}}, "GET",
                   "/v1/entities/e/type-change?to=t", {}, problemAnswer(403));
        // A 404 is documented for getObjectType, but here it must surface as undocumented.
        QTest::newRow("listRelationKinds 404")
            << row(&Client::listRelationKinds, {}, "GET", "/v1/relation-kinds", {}, problemAnswer(404));
    }
    void undocumentedStatuses()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row, true);
    }

    // The preview the entry page shows arrives whole; one object type that
    // does not decode fails the whole list rather than vanishing from it.
    void answersDecode()
    {
        // Declared before the client because the transport gets its address. Locals are destroyed
        // in reverse order, so the manager outlives the client.
        QNetworkAccessManager network;
        ScenarioServer server;
        server.answer(jsonAnswer(200, "type_change.json"));
        // The item has a key and nothing else, which is too little for an object type.
        server.answer({200, "application/json", R"({"items": [{"key": "customer"}]})"});
        const Client client(server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network));

        const auto preview = outcomeOf(client.previewTypeChange({.path = {u"e"_s}, .query = {u"playbook"_s}}));
        // Leaves the test on failure, so the value is not dereferenced when the call failed, and
        // prints what went wrong.
        QVERIFY2(preview.value, qPrintable(preview.describe()));
        const S::TypeChange &change = preview.value->ok().body.json();
        QCOMPARE(change.toType, u"playbook"_s);
        // The comparison covers order as well as content. The extra parentheses keep the macro
        // from splitting the braced list at its comma.
        QCOMPARE(change.kept, (QList<QString> {u"summary"_s, u"owner"_s}));
        QVERIFY(change.movedToNotes.isEmpty());

        const auto types = outcomeOf(client.listObjectTypes());
        QVERIFY(types.exception);
    }
};

QTEST_GUILESS_MAIN(TestOperationsCatalogue)
#include "tst_operations_catalogue.moc"
