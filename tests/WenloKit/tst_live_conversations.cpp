/*
 * Runs the live service's saved-conversation calls against scripted answers and checks both
 * directions: the request that went out and the value or error that came back. A test queues the
 * answer on a LiveScenario first, then makes the call, and only then looks at the recorded method,
 * path or body. Many results are compared with pricing(), the decoded form of conversationJson, so
 * those two have to change together. The call table at the end hands the same operations to the
 * shared failure check.
 */
#include "LiveTesting.h"

#include <QJsonArray>
#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The closing brace has to stay the last character: the transcript tests cut it off with
// chopped(1) and append a messages member in its place.
const QByteArray conversationJson = R"({"id":"abcdef01-2345-4678-9abc-def012345678","title":"Pricing","message_count":4,
    "created_at":"2026-03-01T10:00:00Z","updated_at":"2026-03-02T11:30:00Z"})";

// The time is updated_at (2 March, 11:30), not created_at, and the 4 is message_count. The JSON
// has no claude_session_id, hence the nullopt.
SavedConversation pricing()
{
    return SavedConversation {hexID1, QStringLiteral("Pricing"), std::nullopt, 4, utc("2026-03-02T11:30:00Z")};
}

} // namespace

class TestLiveConversations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listReadsOnePageOfAHundred()
    {
        LiveScenario live;
        // The second item has its ids in upper case. They are compared as QUuid values, so letter
        // case makes no difference to the result.
        live.ok(R"({"items":[)" + conversationJson + R"(,
            {"id":"FEDCBA98-7654-4321-8FED-CBA987654321","title":"","message_count":0,
             "claude_session_id":"ABCDEF01-2345-4678-9ABC-DEF012345678",
             "created_at":"2026-03-01T10:00:00Z","updated_at":"2026-03-01T10:00:00Z"},
            {"id":"00000000-0000-4000-8000-000000000003","title":"Old","message_count":1,
             "claude_session_id":"not-a-session",
             "created_at":"2026-03-01T10:00:00Z","updated_at":"2026-03-01T10:00:00Z"}],
            "next_cursor":"more"})");

        TASK_AWAIT(conversations, live.service.conversations());

        QCOMPARE(live.requests(), 1); // the cursor is not followed
        QCOMPARE(live.method(), "GET");
        QCOMPARE(live.path(), u"/v1/conversations");
        QCOMPARE(live.query().toString(), u"limit=100");
        QCOMPARE(live.request().header("authorization"), QByteArray("Bearer wk_test_key"));
        QCOMPARE(conversations,
                 (QList<SavedConversation> {
                     pricing(),
                     {hexID2, QString(), hexID1, 0, utc("2026-03-01T10:00:00Z")},
                     // A session id that is no UUID is only a lost hint.
                     {uuid(3), QStringLiteral("Old"), std::nullopt, 1, utc("2026-03-01T10:00:00Z")},
                 }));
    }

    // A conversation's own id is strict where its session id is lenient: "42" fails the whole list
    // although the first item is good, and the error names the offending text.
    void oneBadConversationIdFailsTheList()
    {
        LiveScenario live;
        live.ok(R"({"items":[)" + conversationJson + R"(,{"id":"42","title":"x","message_count":0,
            "created_at":"2026-03-01T10:00:00Z","updated_at":"2026-03-01T10:00:00Z"}]})");
        QVERIFY(isInvalidIdentifier(failureOf(live.service.conversations()), QStringLiteral("42")));
    }

    void transcriptKeepsTheServersOrder()
    {
        LiveScenario live;
        // The seq values arrive as 9, 1, 3 and the expected list keeps that order, so sorting by
        // seq or by id would break this test.
        live.ok(conversationJson.chopped(1) + R"(,"messages":[
            {"id":"m2","seq":9,"kind":"user","text":"Hi","attachments":["a.pdf","b.png"],"failed":false,
             "created_at":"2026-03-01T10:00:00Z"},
            {"id":"m1","seq":1,"kind":"draft","text":"","attachments":[],
             "draft_id":"FEDCBA98-7654-4321-8FED-CBA987654321","failed":false,"created_at":"2026-03-01T10:00:00Z"},
            {"id":"m3","seq":3,"kind":"error","text":"Broke","attachments":[],"draft_id":"draft-7","failed":true,
             "created_at":"2026-03-01T10:00:00Z"}]})");

        TASK_AWAIT(transcript, live.service.conversation(hexID1));

        QCOMPARE(live.method(), "GET");
        QCOMPARE(live.path(), u"/v1/conversations/"_qs + lower(hexID1));
        QCOMPARE(transcript.conversation, pricing());
        using K = SavedMessage::Kind;
        // The draft_id "draft-7" is no UUID and comes out as nullopt, the same as a missing one;
        // it does not fail the transcript.
        QCOMPARE(transcript.messages,
                 (QList<SavedMessage> {
                     {K::user, QStringLiteral("Hi"), {QStringLiteral("a.pdf"), QStringLiteral("b.png")}, {}, false},
                     {K::draft, QString(), {}, hexID2, false},
                     {K::error, QStringLiteral("Broke"), {}, std::nullopt, true},
                 }));
    }

    // A kind outside the known set is not skipped or mapped to a default. One such message makes
    // the whole transcript an invalid response.
    void unknownMessageKindMakesTheAnswerUnreadable()
    {
        LiveScenario live;
        live.ok(conversationJson.chopped(1) + R"(,"messages":[{"id":"m","seq":1,"kind":"poll","text":"",
            "attachments":[],"failed":false,"created_at":"2026-03-01T10:00:00Z"}]})");
        QVERIFY(isInvalidResponse(failureOf(live.service.conversation(hexID1))));
    }

    void createSendsTheTitleAsGiven_data()
    {
        QTest::addColumn<QString>("title");
        // The surrounding spaces must reach the server, so trimming in the client would fail this
        // row.
        QTest::newRow("untrimmed") << QStringLiteral("  Pricing talk ");
        // An empty title is still sent as an empty string; leaving the key out would give {} and
        // not match.
        QTest::newRow("empty") << QString();
    }

    void createSendsTheTitleAsGiven()
    {
        QFETCH(QString, title);
        LiveScenario live;
        live.json(201, conversationJson);

        TASK_AWAIT(created, live.service.createConversation(title));

        QCOMPARE(live.method(), "POST");
        QCOMPARE(live.path(), u"/v1/conversations");
        QCOMPARE(live.body(), (QJsonObject {{QStringLiteral("title"), title}}));
        QCOMPARE(created, pricing());
    }

    void updateSendsOnlyWhatIsGiven_data()
    {
        QTest::addColumn<std::optional<QString>>("title");
        QTest::addColumn<std::optional<QUuid>>("session");
        QTest::addColumn<QJsonObject>("body");
        // An absent argument leaves its key out altogether. The whole object is compared, so
        // sending null for the title would fail here.
        QTest::newRow("session only") << std::optional<QString>() << std::optional(hexID2)
                                      << QJsonObject {{QStringLiteral("claude_session_id"), lower(hexID2)}};
        QTest::newRow("title only") << std::optional(QStringLiteral("New")) << std::optional<QUuid>()
                                    << QJsonObject {{QStringLiteral("title"), QStringLiteral("New")}};
        QTest::newRow("neither") << std::optional<QString>() << std::optional<QUuid>() << QJsonObject();
    }

    void updateSendsOnlyWhatIsGiven()
    {
        QFETCH(std::optional<QString>, title);
        QFETCH(std::optional<QUuid>, session);
        QFETCH(QJsonObject, body);
        LiveScenario live;
        live.ok(conversationJson);

        TASK_AWAIT(updated, live.service.updateConversation(hexID1, title, session));

        QCOMPARE(live.method(), "PATCH");
        QCOMPARE(live.path(), u"/v1/conversations/"_qs + lower(hexID1));
        QCOMPARE(live.request().body.trimmed().isEmpty(), false); // {} is still sent
        QCOMPARE(live.body(), body);
        QCOMPARE(updated, pricing());
    }

    void appendWritesEveryMessage()
    {
        LiveScenario live;
        // The answer lists no messages although two are sent; the call succeeds all the same, so
        // success does not depend on getting them back.
        live.json(201, R"({"items":[]})");
        using K = SavedMessage::Kind;
        const QList<SavedMessage> messages {
            {K::user, QStringLiteral("Hello"), {}, std::nullopt, false},
            {K::draft, QString(), {}, hexID2, false},
        };

        QCOMPARE(failureOf(live.service.appendMessages(hexID1, messages)), succeeded);

        QCOMPARE(live.method(), "POST");
        QCOMPARE(live.path(), u"/v1/conversations/"_qs + lower(hexID1) + u"/messages"_qs);
        // Only draft_id is optional on the wire. The empty text, the empty attachments and
        // failed=false are written out even though they carry nothing.
        const QJsonArray expected {
            QJsonObject {{QStringLiteral("kind"), QStringLiteral("user")},
                         {QStringLiteral("text"), QStringLiteral("Hello")},
                         {QStringLiteral("attachments"), QJsonArray()},
                         {QStringLiteral("failed"), false}},
            QJsonObject {{QStringLiteral("kind"), QStringLiteral("draft")},
                         {QStringLiteral("text"), QString()},
                         {QStringLiteral("attachments"), QJsonArray()},
                         {QStringLiteral("draft_id"), lower(hexID2)},
                         {QStringLiteral("failed"), false}},
        };
        QCOMPARE(live.body(), (QJsonObject {{QStringLiteral("messages"), expected}}));
    }

    // An empty list does not end the call early: the request still goes out, with messages present
    // as [].
    void appendingNothingSendsAnEmptyList()
    {
        LiveScenario live;
        live.json(201, R"({"items":[]})");
        QCOMPARE(failureOf(live.service.appendMessages(hexID1, {})), succeeded);
        QCOMPARE(live.body(), (QJsonObject {{QStringLiteral("messages"), QJsonArray()}}));
    }

    void deleteEndsOnNoContent()
    {
        LiveScenario live;
        live.empty(204);
        QCOMPARE(failureOf(live.service.deleteConversation(hexID1)), succeeded);
        QCOMPARE(live.method(), "DELETE");
        QCOMPARE(live.path(), u"/v1/conversations/"_qs + lower(hexID1));
    }

    // Rows carry an index, not the case itself; failures() uses it to look the case up in the same
    // list.
    void failures_data() { addCallRows(calls()); }

    void failures()
    {
        QFETCH(int, index);
        checkFailures(calls()[index]);
    }

private:
    // Built once on first use and then shared, so the order behind the rows and the order behind
    // the lookup cannot differ. The update case gives neither title nor session and the append
    // case gives no messages; both still reach the server, as the tests above show, so they can
    // meet a scripted failure.
    static const std::vector<LiveCallCase> &calls()
    {
        static const std::vector<LiveCallCase> all {
            {"list", LIVE_CALL(service.conversations()), 403, 404},
            {"get", LIVE_CALL(service.conversation(hexID1)), 404, 403},
            {"create", LIVE_CALL(service.createConversation(QStringLiteral("t"))), 422, 404},
            {"update", LIVE_CALL(service.updateConversation(hexID1, std::nullopt, std::nullopt)), 404, 403},
            {"append", LIVE_CALL(service.appendMessages(hexID1, {})), 400, 403},
            {"delete", LIVE_CALL(service.deleteConversation(hexID1)), 404, 200},
        };
        return all;
    }
};

// The moc include after this is needed because the Q_OBJECT class is declared in a source file,
// not in a header.
WENLO_TEST_MAIN(TestLiveConversations)
#include "tst_live_conversations.moc"
