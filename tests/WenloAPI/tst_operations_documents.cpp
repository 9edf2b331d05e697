// The source document operations over loopback HTTP: their success answers
// and documented error answers, one table row each, and the statuses they
// leave undocumented.

#include "OperationTesting.h"

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;
namespace S = Components::Schemas;
namespace Op = Operations;

// Checks how the client's document calls build their URLs and bodies and how they read what a
// scripted loopback server sends back. The table slots describe a request and its answer as an
// OperationRow and leave the exchange and its checks to runOperationRow(), with true added for
// undocumented statuses. The remaining tests make the calls themselves through outcomeOf(), which
// yields either a value or a description of the failure, so a value must be checked before it is
// read.
class TestOperationsDocuments : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exchanges_data()
    {
        QTest::addColumn<OperationRow>("row");

        using Review = Op::ReviewDocument::JsonPayload;
        using DocumentsQuery = Op::ListDocuments::Input::Query;

        QTest::newRow("listDocuments ok, bare path")
            << row(&Client::listDocuments, {}, "GET", "/v1/documents", {}, jsonAnswer(200, "documents_page.json"));
        // The query follows a fixed order, status, connection_id, limit, and a space is written as
        // %20 and not as a plus: c 1 becomes c%201.
        QTest::newRow("listDocuments ok, status, connection and limit in order")
            << row(&Client::listDocuments,
                   {.query = {.status = S::DocumentStatus::drafted, .connectionId = u"c 1"_s, .limit = 100}}, "GET",
                   "/v1/documents?status=drafted&connection_id=c%201&limit=100", {},
                   jsonAnswer(200, "documents_page.json"));
        // The enumerator is _new because new is a C++ keyword, but the wire value is plain new.
        // The unset connection and limit leave no empty parameters between status and cursor.
        QTest::newRow("listDocuments ok, new and cursor")
            << row(&Client::listDocuments, {.query = DocumentsQuery {.status = S::DocumentStatus::_new, .cursor = u"n2"_s}},
                   "GET", "/v1/documents?status=new&cursor=n2", {}, jsonAnswer(200, "documents_page.json"));
        // The limit is sent as given, without clamping, so 5000 reaches the server and the 400 is
        // the server's verdict.
        QTest::newRow("listDocuments badRequest")
            << row(&Client::listDocuments, {.query = {.limit = 5000}}, "GET", "/v1/documents?limit=5000", {},
                   problemAnswer(400));
        QTest::newRow("getDocument ok") << row(&Client::getDocument, {.path = {u"d"_s}}, "GET", "/v1/documents/d", {},
                                               jsonAnswer(200, "document_detail.json"));
        // With the slash escaped, d/.. stays one path segment. Sent raw, it would form a separate
        // .. segment, which URL handling may resolve to the parent path.
        QTest::newRow("getDocument notFound")
            << row(&Client::getDocument, {.path = {u"d/.."_s}}, "GET", "/v1/documents/d%2F..", {}, problemAnswer(404));
        QTest::newRow("reviewDocument ok, ignored")
            << row(&Client::reviewDocument, {.path = {u"d"_s}, .body = {Review {Review::StatusPayload::ignored}}}, "POST",
                   "/v1/documents/d/review", QStringList {u"status"_s}, jsonAnswer(200, "document_detail.json"));
        QTest::newRow("reviewDocument unprocessableContent")
            << row(&Client::reviewDocument, {.path = {u"d"_s}, .body = {Review {Review::StatusPayload::drafted}}}, "POST",
                   "/v1/documents/d/review", QStringList {u"status"_s}, problemAnswer(422));
    }
    void exchanges()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row);
    }

    void undocumentedStatuses_data()
    {
        QTest::addColumn<OperationRow>("row");
        QTest::newRow("listDocuments 403")
            << row(&Client::listDocuments, {}, "GET", "/v1/documents", {}, problemAnswer(403));
        QTest::newRow("getDocument 403")
            << row(&Client::getDocument, {.path = {u"d"_s}}, "GET", "/v1/documents/d", {}, problemAnswer(403));
        // A default payload still writes the status key, so the request is complete and the 409 is
        // what the row tests.
        QTest::newRow("reviewDocument 409")
            << row(&Client::reviewDocument, {.path = {u"d"_s}, .body = {Op::ReviewDocument::JsonPayload {}}}, "POST",
                   "/v1/documents/d/review", QStringList {u"status"_s}, problemAnswer(409));
    }
    void undocumentedStatuses()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row, true);
    }

    // What the server sends is what the caller reads: the page without a
    // next cursor, the review's answer with the document's text.
    void decodedAnswers()
    {
        // The transport is given a plain pointer to this manager. Declared before the client, the
        // manager is destroyed after it and outlives the transport's use of it.
        QNetworkAccessManager network;
        ScenarioServer server;
        const Client client(server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network));

        server.answer(jsonAnswer(200, "documents_page.json"));
        const auto page = outcomeOf(client.listDocuments());
        QVERIFY2(page.value, qPrintable(page.describe()));
        const auto &documents = page.value->ok().body.json();
        QCOMPARE(documents.items.size(), 1);
        // A page without a cursor must read as nullopt, not as an empty string, so that a caller
        // can tell the last page.
        QCOMPARE(documents.nextCursor, std::nullopt);

        server.answer(jsonAnswer(200, "document_detail.json"));
        const auto reviewed = outcomeOf(
            client.reviewDocument({.path = {u"d"_s}, .body = {Op::ReviewDocument::JsonPayload {}}}));
        QVERIFY2(reviewed.value, qPrintable(reviewed.describe()));
        QCOMPARE(reviewed.value->ok().body.json().value2.text, u"Reisepolicy"_s);
    }

    // Only "application/json" is offered for a success: a problem document
    // in its place is a broken answer, not a document.
    void mismatchedContentTypeFails()
    {
        QNetworkAccessManager network;
        ScenarioServer server;
        // decodedAnswers() reads the same fixture successfully as JSON, so the label alone must
        // cause the failure here.
        server.answer({200, "application/problem+json", ScriptedAnswer::fixture(u"document_detail.json"_s)});
        const Client client(server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network));
        const auto outcome = outcomeOf(client.getDocument({.path = {u"d"_s}}));
        QVERIFY(!outcome.value);
        QVERIFY2(outcome.describe().contains(u"getDocument"_s), qPrintable(outcome.describe()));
    }
};

QTEST_GUILESS_MAIN(TestOperationsDocuments)
#include "tst_operations_documents.moc"
