/*
 * Tests how conversation values are read from and written to JSON. The data slots add rows that
 * name a type as text, and the tables in the unnamed namespace tie those names to C++ types for
 * the slots that run the rows. Fixture rows use the round-trip table, and failure rows expect a
 * given error kind at a given path. A last test compares encoded bytes directly.
 */
#include "TestSupport.h"
#include "SchemaTesting.h"

#include "WenloAPI/Schemas/Conversations.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::Components::Schemas;
using Kind = Wire::DecodingError::Kind;

namespace {

const std::map<QString, test::RoundTrip> roundTrips {
    test::roundTrip<Conversation>("Conversation"),
    test::roundTrip<ConversationDetail>("ConversationDetail"),
    test::roundTrip<ConversationChange>("ConversationChange"),
    test::roundTrip<NewConversationMessage>("NewConversationMessage"),
};

const std::map<QString, test::Failing> failing {
    test::failing<ConversationDetail>("ConversationDetail"),
    test::failing<ConversationChange>("ConversationChange"),
    test::failing<ConversationMessage>("ConversationMessage"),
    test::failing<NewConversationMessage>("NewConversationMessage"),
};

const char *header = R"("id":"c","title":"T","message_count":1,"created_at":"2026-03-01T10:00:00Z",)"
                     R"("updated_at":"2026-03-01T10:00:00Z")";

// Places the argument straight after the last header member, so a non-empty argument has to begin
// with its own comma. detail("") closes the object at once and so gives a detail with no messages
// key.
QByteArray detail(const char *messages)
{
    return QByteArray("{") + header + messages + '}';
}

} // namespace

class TestSchemasConversations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot ending in _data first, then runs its partner once for each row added.
    // Both slots need the same set name and table.
    void fixtures_data() { test::addFixtureRows(u"schemas_conversations"_qs, roundTrips); }
    void fixtures() { test::runFixtureRow(u"schemas_conversations"_qs, roundTrips); }

    void failures_data()
    {
        test::addFailureColumns();
        test::addFailure("detail without messages", "ConversationDetail", detail("").constData(), Kind::keyNotFound,
                         "messages");
        // The path counts array elements from zero, so the first message is "Index 0". The kind
        // fails on its capital letter: the next rows write it as "user".
        test::addFailure("one message of an unknown kind", "ConversationDetail",
                         detail(R"(,"messages":[{"id":"m","seq":1,"kind":"User","text":"","attachments":[],)"
                                R"("failed":false,"created_at":"2026-03-01T10:00:00Z"}])").constData(),
                         Kind::dataCorrupted, "messages/Index 0/kind");
        test::addFailure("message without attachments", "ConversationMessage",
                         R"({"id":"m","seq":1,"kind":"user","text":"","failed":false,"created_at":"2026-03-01T10:00:00Z"})",
                         Kind::keyNotFound, "attachments");
        test::addFailure("message without failed", "ConversationMessage",
                         R"({"id":"m","seq":1,"kind":"user","text":"","attachments":[],"created_at":"2026-03-01T10:00:00Z"})",
                         Kind::keyNotFound, "failed");
        // The key message_count belongs to a conversation, but a change does not accept it. The
        // unknown key is an error here rather than being skipped.
        test::addFailure("change with message count", "ConversationChange", R"({"title":"T","message_count":2})",
                         Kind::dataCorrupted, "message_count");
        test::addFailure("new message with an id", "NewConversationMessage", R"({"kind":"user","id":"m"})",
                         Kind::dataCorrupted, "id");
        test::addFailure("new message without kind", "NewConversationMessage", R"({"text":"x"})", Kind::keyNotFound,
                         "kind");
    }
    void failures() { test::checkFailure(failing); }

    void detailIsOneFlatObject()
    {
        // Messages stay empty, yet the key is still written as [].
        ConversationDetail value;
        value.value1 = Conversation {u"c"_qs, u"T"_qs, u"s"_qs, 0, test::utc("2026-03-01T10:00:00Z"),
                                     test::utc("2026-03-01T11:00:00Z")};
        // The members of value1 appear beside messages, with no "value1" key. The comparison is
        // byte for byte, so it also fixes the sorted keys and the milliseconds in dates.
        QCOMPARE(Wire::toJson(value),
                 QByteArray(R"({"claude_session_id":"s","created_at":"2026-03-01T10:00:00.000Z","id":"c",)"
                            R"("message_count":0,"messages":[],"title":"T","updated_at":"2026-03-01T11:00:00.000Z"})"));
        QCOMPARE(allCases<ConversationItemKind>().size(), 8);
    }
};

WENLO_TEST_MAIN(TestSchemasConversations)
#include "tst_schemas_conversations.moc"
