/*
 * Exercises the saved-conversation operations of SampleCanonService: create, list, read, update,
 * append and delete. Each test builds its own service and drives it through awaited() for results
 * or TASK_FAILS for the expected error, then reads the store back and compares it with what the
 * calls returned. The exact list comparisons rely on a new service starting with no conversations.
 * Order checks depend on updatedAt, so changes whose order matters are kept apart by tick().
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QTest>

#include <optional>
#include <QThread>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Every service here is built with this key and accepts it; the refusal test derives a second
// service with a different one.
const QString validKey = QStringLiteral("sample-key");

// Sets only the kind and the text. A test that needs a draft id or attachments adds them to the
// returned message.
SavedMessage message(SavedMessage::Kind kind, const char *text)
{
    SavedMessage m;
    m.kind = kind;
    m.text = QString::fromUtf8(text);
    return m;
}

// Times are read from the clock in milliseconds: a short pause keeps the
// order of two changes visible in their times.
void tick()
{
    // Three milliseconds exceed the one-millisecond step of the stored times, so two changes
    // around the pause cannot share a time.
    QThread::msleep(3);
}

// Keeps the list's order but drops titles, counts and times. Copies returned by earlier calls go
// out of date when a conversation changes, so order checks compare ids alone.
QList<QUuid> ids(const QList<SavedConversation> &conversations)
{
    QList<QUuid> result;
    for (const SavedConversation &c : conversations)
        result.append(c.id);
    return result;
}

} // namespace

// Qt Test runs the private slots in declaration order, and create() once for each row of
// create_data(). The class has no members, so no slot depends on what another one left behind.
class TestSampleConversations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshWorkspace();
    void create_data();
    void create();
    void listedByLatestChange();
    void update();
    void appendMessages();
    void unknownIdStoresNothing();
    void deleteConversation();
    void wrongKeyRefusesEverything();
};

// With nothing stored, listing succeeds with an empty list, while reading one id is an error.
void TestSampleConversations::freshWorkspace()
{
    SampleCanonService service(validKey);
    QVERIFY(awaited(service.conversations()).isEmpty());
    TASK_FAILS(service.conversation(test::uuid(1)), WenloError::notFound());
}

void TestSampleConversations::create_data()
{
    // Titles must come back exactly as given: the empty one is not refused, and the untrimmed one
    // keeps its two leading spaces, its trailing space and its newline.
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << QStringLiteral("Pricing for cafés");
    QTest::newRow("empty") << QString();
    QTest::newRow("untrimmed") << QStringLiteral("  Spring roast \n");
}

void TestSampleConversations::create()
{
    QFETCH(QString, title);

    SampleCanonService service(validKey);
    // The two clock readings enclose the creation. Both ends are inclusive because all three times
    // can fall in the same millisecond.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const SavedConversation made = awaited(service.createConversation(title));
    const QDateTime after = QDateTime::currentDateTimeUtc();

    QVERIFY(!made.id.isNull());
    QCOMPARE(made.title, title);
    QCOMPARE(made.claudeSessionID, std::nullopt);
    QCOMPARE(made.messageCount, 0);
    QVERIFY(made.updatedAt >= before && made.updatedAt <= after);

    // Whole values are compared, times included, so reading a conversation must not count as a
    // change to it.
    QCOMPARE(awaited(service.conversation(made.id)), (ConversationTranscript {made, {}}));
    QCOMPARE(awaited(service.conversations()), QList<SavedConversation> {made});

    // The same title again is another conversation.
    const SavedConversation twin = awaited(service.createConversation(title));
    QVERIFY(twin.id != made.id);
    QCOMPARE(awaited(service.conversations()).size(), 2);
}

void TestSampleConversations::listedByLatestChange()
{
    SampleCanonService service(validKey);
    const SavedConversation a = awaited(service.createConversation(QStringLiteral("A")));
    // Without the pause A and B could carry the same time, and their order in the list would not
    // follow from it.
    tick();
    const SavedConversation b = awaited(service.createConversation(QStringLiteral("B")));
    tick();
    const SavedConversation c = awaited(service.createConversation(QStringLiteral("C")));
    QCOMPARE(ids(awaited(service.conversations())), (QList<QUuid> {c.id, b.id, a.id}));

    // An update that changes nothing still counts as a change.
    tick();
    // Moves A from last to first: C, B, A becomes A, C, B, with the other two keeping their order.
    awaited(service.updateConversation(a.id, std::nullopt, std::nullopt));
    QCOMPARE(ids(awaited(service.conversations())), (QList<QUuid> {a.id, c.id, b.id}));

    tick();
    awaited(service.appendMessages(b.id, {}));
    QCOMPARE(ids(awaited(service.conversations())), (QList<QUuid> {b.id, a.id, c.id}));
}

void TestSampleConversations::update()
{
    SampleCanonService service(validKey);
    const SavedConversation made = awaited(service.createConversation(QStringLiteral("Draft title")));
    // Gives the update a count to preserve: it must report the stored 1, not the 0 that the older
    // copy in made still holds.
    awaited(service.appendMessages(made.id, {message(SavedMessage::Kind::user, "Hi")}));

    tick();
    SavedConversation updated
        = awaited(service.updateConversation(made.id, QStringLiteral("Roast plan"), test::uuid(7)));
    QCOMPARE(updated.id, made.id);
    QCOMPARE(updated.title, QStringLiteral("Roast plan"));
    QCOMPARE(updated.claudeSessionID, test::uuid(7));
    QCOMPARE(updated.messageCount, 1);
    QVERIFY(updated.updatedAt > made.updatedAt);

    // No session id keeps the stored one; an empty title is stored as it is.
    updated = awaited(service.updateConversation(made.id, QString(), std::nullopt));
    QCOMPARE(updated.title, QString());
    QCOMPARE(updated.claudeSessionID, test::uuid(7));

    // An absent title keeps the stored one, here the empty title from the call before. Absent and
    // empty are therefore different inputs.
    updated = awaited(service.updateConversation(made.id, std::nullopt, test::uuid(8)));
    QCOMPARE(updated.title, QString());
    QCOMPARE(updated.claudeSessionID, test::uuid(8));
    // The value returned by an update must equal what a later read finds in the store.
    QCOMPARE(awaited(service.conversation(made.id)).conversation, updated);
}

void TestSampleConversations::appendMessages()
{
    SampleCanonService service(validKey);
    const SavedConversation made = awaited(service.createConversation(QStringLiteral("Order 5001")));
    const SavedConversation other = awaited(service.createConversation(QStringLiteral("Other")));

    // The four messages differ in kind, and two of them also carry a draft id or an attachment, so
    // the comparison below notices if any of these is lost in storage.
    SavedMessage draft = message(SavedMessage::Kind::draft, "");
    draft.draftID = test::uuid(3);
    SavedMessage user = message(SavedMessage::Kind::user, "When does it ship?");
    user.attachments = {QStringLiteral("order.pdf")};
    const QList<SavedMessage> first {user, message(SavedMessage::Kind::assistant, "On Monday.")};
    const QList<SavedMessage> second {draft, message(SavedMessage::Kind::error, "Stopped.")};

    awaited(service.appendMessages(made.id, first));
    awaited(service.appendMessages(made.id, second));

    ConversationTranscript transcript = awaited(service.conversation(made.id));
    // The second batch goes after the first, each in its own order, which gives 2 + 2 = 4
    // messages.
    QCOMPARE(transcript.messages, first + second);
    QCOMPARE(transcript.conversation.messageCount, 4);
    // Messages belong to one conversation: the other one, stored beside it, stays empty.
    QCOMPARE(awaited(service.conversation(other.id)).messages, QList<SavedMessage> {});

    // An empty append keeps the count and still counts as a change.
    const QDateTime before = transcript.conversation.updatedAt;
    tick();
    awaited(service.appendMessages(made.id, {}));
    // Overwrites the earlier transcript, which is why its time was copied out before the append.
    transcript = awaited(service.conversation(made.id));
    QCOMPARE(transcript.conversation.messageCount, 4);
    QCOMPARE(transcript.messages.size(), 4);
    QVERIFY(transcript.conversation.updatedAt > before);
}

void TestSampleConversations::unknownIdStoresNothing()
{
    SampleCanonService service(validKey);
    const SavedConversation made = awaited(service.createConversation(QStringLiteral("Kept")));

    TASK_FAILS(service.conversation(test::uuid(9)), WenloError::notFound());
    TASK_FAILS(service.updateConversation(test::uuid(9), QStringLiteral("New"), test::uuid(1)), WenloError::notFound());
    TASK_FAILS(service.appendMessages(test::uuid(9), {message(SavedMessage::Kind::user, "Lost")}),
                   WenloError::notFound());

    // Equality covers the title, count and time, so the failed calls neither created a
    // conversation for the unknown id nor touched the existing one.
    QCOMPARE(awaited(service.conversations()), QList<SavedConversation> {made});
    QCOMPARE(awaited(service.conversation(made.id)), (ConversationTranscript {made, {}}));
}

void TestSampleConversations::deleteConversation()
{
    SampleCanonService service(validKey);
    const SavedConversation a = awaited(service.createConversation(QStringLiteral("A")));
    tick();
    const SavedConversation b = awaited(service.createConversation(QStringLiteral("B")));
    tick();
    const SavedConversation c = awaited(service.createConversation(QStringLiteral("C")));
    awaited(service.appendMessages(b.id, {message(SavedMessage::Kind::user, "Hello")}));

    // Deleting an unknown id succeeds and removes nothing, unlike reading, updating or appending,
    // which fail with notFound.
    awaited(service.deleteConversation(test::uuid(42)));
    QCOMPARE(awaited(service.conversations()).size(), 3);

    awaited(service.deleteConversation(b.id));
    // Repeating a deletion succeeds as well, so a caller may retry it.
    awaited(service.deleteConversation(b.id));
    TASK_FAILS(service.conversation(b.id), WenloError::notFound());
    QCOMPARE(ids(awaited(service.conversations())), (QList<QUuid> {c.id, a.id}));
    QCOMPARE(awaited(service.conversation(a.id)).messages, QList<SavedMessage> {});
}

void TestSampleConversations::wrongKeyRefusesEverything()
{
    SampleCanonService service(validKey);
    const SavedConversation made = awaited(service.createConversation(QStringLiteral("Kept")));
    // The derived service has its own key, and the original keeps the valid one, which the checks
    // at the end need in order to read the store.
    SampleCanonService stranger = service.withKey(QStringLiteral("revoked"));

    TASK_FAILS(stranger.conversations(), WenloError::unauthenticated());
    TASK_FAILS(stranger.conversation(made.id), WenloError::unauthenticated());
    TASK_FAILS(stranger.createConversation(QStringLiteral("New")), WenloError::unauthenticated());
    TASK_FAILS(
        stranger.updateConversation(made.id, QStringLiteral("New"), std::nullopt), WenloError::unauthenticated());
    TASK_FAILS(stranger.appendMessages(made.id, {message(SavedMessage::Kind::user, "Hi")}),
                   WenloError::unauthenticated());
    // Deletion accepts even unknown ids under a valid key, so this error can come only from the
    // key check.
    TASK_FAILS(stranger.deleteConversation(made.id), WenloError::unauthenticated());

    QCOMPARE(awaited(service.conversations()), QList<SavedConversation> {made});
    QCOMPARE(awaited(service.conversation(made.id)), (ConversationTranscript {made, {}}));
}

// The Q_OBJECT class is defined in a source file, so the moc output has to be included after it;
// otherwise its meta-object code would be missing at link time.
WENLO_TEST_MAIN(TestSampleConversations)
#include "tst_sample_conversations.moc"
