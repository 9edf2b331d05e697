// Every conversation operation over loopback HTTP: its success answer and a
// documented error answer, one table row each.

#include "OperationTesting.h"

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;
namespace S = Components::Schemas;
namespace Op = Operations;

// Drives the client's conversation calls against a scripted local HTTP server and checks both the
// request sent and the answer read. In the table tests, Qt Test calls the _data slot first and
// then runs the slot of the same name once per row, which passes the row to runOperationRow(); a
// second argument of true marks statuses the operation does not document. The other tests queue
// answers on their own ScenarioServer before calling, then inspect the decoded value or the stored
// exception. The class has no fields, so tests pass nothing to each other.
class TestOperationsConversations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exchanges_data()
    {
        QTest::addColumn<OperationRow>("row");

        // titled and resumed each set one field, so their rows show that an unset field is left
        // out of the JSON: titled must produce the key title and nothing else.
        const S::ConversationChange titled {.title = u"Pricing"_s};
        const S::ConversationChange resumed {.claudeSessionId = u"s-1"_s};
        Op::AppendConversationMessages::InputJsonPayload messages;
        messages.messages = {S::NewConversationMessage {.kind = S::ConversationItemKind::user, .text = u"Hi"_s}};

        QTest::newRow("listConversations ok, no query") << row(&Client::listConversations, {}, "GET", "/v1/conversations",
                                                               {}, jsonAnswer(200, "conversations_page.json"));
        // Values are percent-encoded and the parameter order is fixed: cursor c/2 has to arrive as
        // cursor=c%2F2, after limit.
        QTest::newRow("listConversations ok, limit before cursor")
            << row(&Client::listConversations, {.query = {.limit = 20, .cursor = u"c/2"_s}}, "GET",
                   "/v1/conversations?limit=20&cursor=c%2F2", {}, jsonAnswer(200, "conversations_page.json"));
        QTest::newRow("listConversations forbidden")
            << row(&Client::listConversations, {}, "GET", "/v1/conversations", {}, problemAnswer(403));
        // In the body-keys place, {} stands for a request without a body, while a QStringList,
        // even an empty one, stands for a JSON object with those keys.
        QTest::newRow("createConversation created, no body")
            << row(&Client::createConversation, {}, "POST", "/v1/conversations", {}, jsonAnswer(201, "conversation.json"));
        QTest::newRow("createConversation unprocessableContent, title alone")
            << row(&Client::createConversation, {.body = OpenAPI::JsonBody<S::ConversationChange> {titled}}, "POST",
                   "/v1/conversations", QStringList {u"title"_s}, problemAnswer(422));
        QTest::newRow("getConversation ok") << row(&Client::getConversation, {.path = {u"c1"_s}}, "GET",
                                                   "/v1/conversations/c1", {}, jsonAnswer(200, "conversation_detail.json"));
        QTest::newRow("getConversation notFound") << row(&Client::getConversation, {.path = {u"c?1"_s}}, "GET",
                                                         "/v1/conversations/c%3F1", {}, problemAnswer(404));
        QTest::newRow("updateConversation ok, session alone")
            << row(&Client::updateConversation, {.path = {u"c1"_s}, .body = {resumed}}, "PATCH", "/v1/conversations/c1",
                   QStringList {u"claude_session_id"_s}, jsonAnswer(200, "conversation.json"));
        // A change with nothing set is still sent, as an object without keys, so the refusal comes
        // from the server's 422 and not from a check in the client.
        QTest::newRow("updateConversation unprocessableContent, empty change")
            << row(&Client::updateConversation, {.path = {u"c1"_s}, .body = {S::ConversationChange {}}}, "PATCH",
                   "/v1/conversations/c1", QStringList {}, problemAnswer(422));
        // A 204 has no content type to ask for, so the delete rows pass the problem type alone as
        // last argument, where the other rows rely on the default.
        QTest::newRow("deleteConversation noContent")
            << row(&Client::deleteConversation, {.path = {u"c1"_s}}, "DELETE", "/v1/conversations/c1", {},
                   emptyAnswer(204), "application/problem+json");
        // The status decides here: JSON sent along with a 204 must neither be decoded nor make the
        // call fail.
        QTest::newRow("deleteConversation noContent, body ignored")
            << row(&Client::deleteConversation, {.path = {u"c1"_s}}, "DELETE", "/v1/conversations/c1", {},
                   ScriptedAnswer {204, "application/json", "{\"deleted\": true}"}, "application/problem+json");
        QTest::newRow("deleteConversation notFound")
            << row(&Client::deleteConversation, {.path = {u"c1"_s}}, "DELETE", "/v1/conversations/c1", {},
                   problemAnswer(404), "application/problem+json");
        QTest::newRow("appendConversationMessages created")
            << row(&Client::appendConversationMessages, {.path = {u"c1"_s}, .body = {messages}}, "POST",
                   "/v1/conversations/c1/messages", QStringList {u"messages"_s},
                   jsonAnswer(201, "conversation_messages.json"));
        // The messages key is expected although the list is empty, unlike the unset fields of a
        // ConversationChange, which disappear from the body.
        QTest::newRow("appendConversationMessages badRequest, no messages")
            << row(&Client::appendConversationMessages,
                   {.path = {u"c1"_s}, .body = {Op::AppendConversationMessages::InputJsonPayload {}}}, "POST",
                   "/v1/conversations/c1/messages", QStringList {u"messages"_s}, problemAnswer(400));
    }
    void exchanges()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row);
    }

    void undocumentedStatuses_data()
    {
        QTest::addColumn<OperationRow>("row");
        QTest::newRow("listConversations 404")
            << row(&Client::listConversations, {}, "GET", "/v1/conversations", {}, problemAnswer(404));
        QTest::newRow("createConversation 400")
            << row(&Client::createConversation, {}, "POST", "/v1/conversations", {}, problemAnswer(400));
        QTest::newRow("getConversation 403")
            << row(&Client::getConversation, {.path = {u"c"_s}}, "GET", "/v1/conversations/c", {}, problemAnswer(403));
        // A success status can be undocumented too: this operation documents 204, so a 200 must
        // not pass for it, even with a well-formed conversation as its body.
        QTest::newRow("deleteConversation 200")
            << row(&Client::deleteConversation, {.path = {u"c"_s}}, "DELETE", "/v1/conversations/c", {},
                   jsonAnswer(200, "conversation.json"), "application/problem+json");
    }
    void undocumentedStatuses()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row, true);
    }

    // What the application reads of the answers arrives whole.
    void answersDecodeWhole()
    {
        QNetworkAccessManager network;
        ScenarioServer server;
        // Answers are used in the order they are queued, so getConversation() has to be called
        // before the append to receive the 200.
        server.answer(jsonAnswer(200, "conversation_detail.json"));
        server.answer(jsonAnswer(201, "conversation_messages.json"));
        const Client client(server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network));

        const auto detail = outcomeOf(client.getConversation({.path = {u"c"_s}}));
        QVERIFY2(detail.value, qPrintable(detail.describe()));
        const S::ConversationDetail &conversation = detail.value->ok().body.json();
        QCOMPARE(conversation.value1.title, u"Pricing"_s);
        QCOMPARE(conversation.value2.messages.size(), 3);
        QCOMPARE(conversation.value2.messages[1].draftId, u"d"_s);

        // The request carries no messages, yet two items are expected back, because the scripted
        // answer alone decides what is decoded.
        const auto appended = outcomeOf(client.appendConversationMessages(
            {.path = {u"c"_s}, .body = {Op::AppendConversationMessages::InputJsonPayload {}}}));
        QVERIFY2(appended.value, qPrintable(appended.describe()));
        QCOMPARE(appended.value->created().body.json().items.size(), 2);
        QCOMPARE(appended.value->created().body.json().items[0].seq, 1);
    }

    // A stored-messages answer without its items, or a success labelled as a
    // problem, is no answer the operation documents: the call fails.
    void malformedSuccessFails_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        // Status, content type and JSON syntax are as documented here; the missing items list is
        // what has to make decoding fail.
        QTest::newRow("no items") << ScriptedAnswer {201, "application/json", "{\"stored\": 2}"};
        // This body is the one answersDecodeWhole() reads successfully, which leaves the content
        // type as the sole cause of failure.
        QTest::newRow("problem content type")
            << ScriptedAnswer {201, "application/problem+json", ScriptedAnswer::fixture(u"conversation_messages.json"_s)};
    }
    void malformedSuccessFails()
    {
        QFETCH(ScriptedAnswer, answer);
        QNetworkAccessManager network;
        ScenarioServer server;
        server.answer(answer);
        const Client client(server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network));
        const auto outcome = outcomeOf(client.appendConversationMessages(
            {.path = {u"c"_s}, .body = {Op::AppendConversationMessages::InputJsonPayload {}}}));
        // Rethrowing a null exception pointer is undefined behaviour, so a call that unexpectedly
        // succeeded has to end the test here.
        QVERIFY(outcome.exception);
        try {
            std::rethrow_exception(outcome.exception);
        } catch (const OpenAPI::ClientError &error) {
            QCOMPARE(error.operationId, u"appendConversationMessages"_s);
            QCOMPARE(error.responseBody, answer.body);
        }
    }
};

QTEST_GUILESS_MAIN(TestOperationsConversations)
#include "tst_operations_conversations.moc"
