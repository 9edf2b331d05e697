#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QCoro/QCoroTask>
#include <QTest>

#include <exception>
#include <optional>
#include <type_traits>
#include <variant>
#include <QThread>

using namespace wenlo;

namespace {

const QString validKey = QStringLiteral("sample-key");

// QCoro's waitFor never returns from a task that throws, so a task is run to
// its end inside a coroutine that keeps the exception, and get() throws it
// again outside the event loop.
template <typename T>
struct Outcome {
    std::conditional_t<std::is_void_v<T>, std::monostate, std::optional<T>> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(task);
        else
            outcome.value = co_await std::move(task);
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

template <typename T>
T get(QCoro::Task<T> task)
{
    Outcome<T> outcome = QCoro::waitFor(settle(std::move(task)));
    if (outcome.error)
        std::rethrow_exception(outcome.error);
    if constexpr (!std::is_void_v<T>)
        return std::move(*outcome.value);
}

// The error a task fails with, or none when it succeeds.
template <typename T>
std::optional<WenloError> failure(QCoro::Task<T> task)
{
    try {
        get(std::move(task));
    } catch (const WenloError &error) {
        return error;
    }
    return std::nullopt;
}

#define EXPECT_FAILURE(task, expected)                                                                      \
    do {                                                                                                   \
        const std::optional<WenloError> caught = failure(task);                                            \
        QVERIFY2(caught.has_value(), "the operation succeeded");                                          \
        QVERIFY2(*caught == (expected), qPrintable(caught->message()));                                   \
    } while (false)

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
    QThread::msleep(3);
}

QList<QUuid> ids(const QList<SavedConversation> &conversations)
{
    QList<QUuid> result;
    for (const SavedConversation &c : conversations)
        result.append(c.id);
    return result;
}

} // namespace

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

void TestSampleConversations::freshWorkspace()
{
    SampleCanonService service(validKey);
    QVERIFY(get(service.conversations()).isEmpty());
    EXPECT_FAILURE(service.conversation(test::uuid(1)), WenloError::notFound());
}

void TestSampleConversations::create_data()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << QStringLiteral("Pricing for cafés");
    QTest::newRow("empty") << QString();
    QTest::newRow("untrimmed") << QStringLiteral("  Spring roast \n");
}

void TestSampleConversations::create()
{
    QFETCH(QString, title);

    SampleCanonService service(validKey);
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const SavedConversation made = get(service.createConversation(title));
    const QDateTime after = QDateTime::currentDateTimeUtc();

    QVERIFY(!made.id.isNull());
    QCOMPARE(made.title, title);
    QCOMPARE(made.claudeSessionID, std::nullopt);
    QCOMPARE(made.messageCount, 0);
    QVERIFY(made.updatedAt >= before && made.updatedAt <= after);

    QCOMPARE(get(service.conversation(made.id)), (ConversationTranscript {made, {}}));
    QCOMPARE(get(service.conversations()), QList<SavedConversation> {made});

    // The same title again is another conversation.
    const SavedConversation twin = get(service.createConversation(title));
    QVERIFY(twin.id != made.id);
    QCOMPARE(get(service.conversations()).size(), 2);
}

void TestSampleConversations::listedByLatestChange()
{
    SampleCanonService service(validKey);
    const SavedConversation a = get(service.createConversation(QStringLiteral("A")));
    tick();
    const SavedConversation b = get(service.createConversation(QStringLiteral("B")));
    tick();
    const SavedConversation c = get(service.createConversation(QStringLiteral("C")));
    QCOMPARE(ids(get(service.conversations())), (QList<QUuid> {c.id, b.id, a.id}));

    // An update that changes nothing still counts as a change.
    tick();
    get(service.updateConversation(a.id, std::nullopt, std::nullopt));
    QCOMPARE(ids(get(service.conversations())), (QList<QUuid> {a.id, c.id, b.id}));

    tick();
    get(service.appendMessages(b.id, {}));
    QCOMPARE(ids(get(service.conversations())), (QList<QUuid> {b.id, a.id, c.id}));
}

void TestSampleConversations::update()
{
    SampleCanonService service(validKey);
    const SavedConversation made = get(service.createConversation(QStringLiteral("Draft title")));
    get(service.appendMessages(made.id, {message(SavedMessage::Kind::user, "Hi")}));

    tick();
    SavedConversation updated = get(service.updateConversation(made.id, QStringLiteral("Roast plan"), test::uuid(7)));
    QCOMPARE(updated.id, made.id);
    QCOMPARE(updated.title, QStringLiteral("Roast plan"));
    QCOMPARE(updated.claudeSessionID, test::uuid(7));
    QCOMPARE(updated.messageCount, 1);
    QVERIFY(updated.updatedAt > made.updatedAt);

    // No session id keeps the stored one; an empty title is stored as it is.
    updated = get(service.updateConversation(made.id, QString(), std::nullopt));
    QCOMPARE(updated.title, QString());
    QCOMPARE(updated.claudeSessionID, test::uuid(7));

    updated = get(service.updateConversation(made.id, std::nullopt, test::uuid(8)));
    QCOMPARE(updated.title, QString());
    QCOMPARE(updated.claudeSessionID, test::uuid(8));
    QCOMPARE(get(service.conversation(made.id)).conversation, updated);
}

void TestSampleConversations::appendMessages()
{
    SampleCanonService service(validKey);
    const SavedConversation made = get(service.createConversation(QStringLiteral("Order 5001")));
    const SavedConversation other = get(service.createConversation(QStringLiteral("Other")));

    SavedMessage draft = message(SavedMessage::Kind::draft, "");
    draft.draftID = test::uuid(3);
    SavedMessage user = message(SavedMessage::Kind::user, "When does it ship?");
    user.attachments = {QStringLiteral("order.pdf")};
    const QList<SavedMessage> first {user, message(SavedMessage::Kind::assistant, "On Monday.")};
    const QList<SavedMessage> second {draft, message(SavedMessage::Kind::error, "Stopped.")};

    get(service.appendMessages(made.id, first));
    get(service.appendMessages(made.id, second));

    ConversationTranscript transcript = get(service.conversation(made.id));
    QCOMPARE(transcript.messages, first + second);
    QCOMPARE(transcript.conversation.messageCount, 4);
    QCOMPARE(get(service.conversation(other.id)).messages, QList<SavedMessage> {});

    // An empty append keeps the count and still counts as a change.
    const QDateTime before = transcript.conversation.updatedAt;
    tick();
    get(service.appendMessages(made.id, {}));
    transcript = get(service.conversation(made.id));
    QCOMPARE(transcript.conversation.messageCount, 4);
    QCOMPARE(transcript.messages.size(), 4);
    QVERIFY(transcript.conversation.updatedAt > before);
}

void TestSampleConversations::unknownIdStoresNothing()
{
    SampleCanonService service(validKey);
    const SavedConversation made = get(service.createConversation(QStringLiteral("Kept")));

    EXPECT_FAILURE(service.conversation(test::uuid(9)), WenloError::notFound());
    EXPECT_FAILURE(service.updateConversation(test::uuid(9), QStringLiteral("New"), test::uuid(1)), WenloError::notFound());
    EXPECT_FAILURE(service.appendMessages(test::uuid(9), {message(SavedMessage::Kind::user, "Lost")}),
                   WenloError::notFound());

    QCOMPARE(get(service.conversations()), QList<SavedConversation> {made});
    QCOMPARE(get(service.conversation(made.id)), (ConversationTranscript {made, {}}));
}

void TestSampleConversations::deleteConversation()
{
    SampleCanonService service(validKey);
    const SavedConversation a = get(service.createConversation(QStringLiteral("A")));
    tick();
    const SavedConversation b = get(service.createConversation(QStringLiteral("B")));
    tick();
    const SavedConversation c = get(service.createConversation(QStringLiteral("C")));
    get(service.appendMessages(b.id, {message(SavedMessage::Kind::user, "Hello")}));

    get(service.deleteConversation(test::uuid(42)));
    QCOMPARE(get(service.conversations()).size(), 3);

    get(service.deleteConversation(b.id));
    get(service.deleteConversation(b.id));
    EXPECT_FAILURE(service.conversation(b.id), WenloError::notFound());
    QCOMPARE(ids(get(service.conversations())), (QList<QUuid> {c.id, a.id}));
    QCOMPARE(get(service.conversation(a.id)).messages, QList<SavedMessage> {});
}

void TestSampleConversations::wrongKeyRefusesEverything()
{
    SampleCanonService service(validKey);
    const SavedConversation made = get(service.createConversation(QStringLiteral("Kept")));
    SampleCanonService stranger = service.withKey(QStringLiteral("revoked"));

    EXPECT_FAILURE(stranger.conversations(), WenloError::unauthenticated());
    EXPECT_FAILURE(stranger.conversation(made.id), WenloError::unauthenticated());
    EXPECT_FAILURE(stranger.createConversation(QStringLiteral("New")), WenloError::unauthenticated());
    EXPECT_FAILURE(stranger.updateConversation(made.id, QStringLiteral("New"), std::nullopt), WenloError::unauthenticated());
    EXPECT_FAILURE(stranger.appendMessages(made.id, {message(SavedMessage::Kind::user, "Hi")}),
                   WenloError::unauthenticated());
    EXPECT_FAILURE(stranger.deleteConversation(made.id), WenloError::unauthenticated());

    QCOMPARE(get(service.conversations()), QList<SavedConversation> {made});
    QCOMPARE(get(service.conversation(made.id)), (ConversationTranscript {made, {}}));
}

WENLO_TEST_MAIN(TestSampleConversations)
#include "tst_sample_conversations.moc"
