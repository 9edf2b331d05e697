/*
 * Checks the values and the event stream that pass between a conversation and the engine behind
 * it, then drives both interfaces through in-memory fakes. A producer pushes events into a
 * ClaudeEventStream and finishes it; a reader awaits next() until it gets an empty optional, which
 * means either the end or a requested stop. Those two cases look the same to the reader, so tests
 * that read to the end pass a Watchdog token and compare the whole list of events. Ordinary test
 * slots run the coroutines to completion through QCoro::waitFor or test::resultOf.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/ClaudeCode/ConversationEngine.h"

#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <thread>

using namespace wenlo;
using namespace Qt::Literals::StringLiterals;

namespace {

// Reads a stream to its end (or until `stop`), as a conversation's listener
// does.
QCoro::Task<QList<ClaudeEvent>> readAll(ClaudeEventStream &stream, std::stop_token stop = {})
{
    QList<ClaudeEvent> events;
    // Awaited into a variable first: GCC 12 miscompiles co_await in a condition.
    for (;;) {
        // An empty result means the end or a stop. Either way the events gathered so far are
        // returned, which is why a timeout shows up as a short list.
        auto event = co_await stream.next(stop);
        if (!event)
            break;
        events.append(std::move(*event));
    }
    co_return events;
}

// A stop that fires after a while, so that a lost wake-up fails the test
// (too few events) instead of hanging it.
class Watchdog
{
public:
    // The countdown starts here, so create the watchdog just before the read it guards. The timer
    // can only fire while this thread runs an event loop, which QCoro::waitFor does while it
    // waits.
    explicit Watchdog(int milliseconds = 10000)
    {
        // With m_context as the receiver, destroying the watchdog also drops a timer that has not
        // fired, so the lambda can't touch m_stop after it is gone.
        QTimer::singleShot(milliseconds, &m_context, [this] { m_stop.request_stop(); });
    }
    std::stop_token token() const { return m_stop.get_token(); }

private:
    QObject m_context;
    std::stop_source m_stop;
};

// Makes text deltas that count up from "0", so a lost, repeated or swapped event breaks a list
// comparison. numbered(3) holds "0", "1" and "2".
QList<ClaudeEvent> numbered(int count)
{
    QList<ClaudeEvent> events;
    for (int i = 0; i < count; ++i)
        events.append(ClaudeEvent::textDelta(QString::number(i)));
    return events;
}

// An in-memory channel, as tests of the conversation model would use one.
class FakeChannel : public ConversationChannel
{
public:
    // Answers each text at once with an echo event in the inherited stream. After close() the task
    // fails instead, and the caller gets the exception when it awaits the result.
    QCoro::Task<> send(QString text) override
    {
        // Checked first, so that a refused text is neither recorded nor echoed.
        if (m_closed)
            throw ClaudeCodeError::notRunning();
        sent.append(text);
        m_events.push(ClaudeEvent::text(u"echo "_s + text));
        // Keeps this function a coroutine although it awaits nothing; as a plain function it would
        // throw directly instead of through the task.
        co_return;
    }
    QCoro::Task<> interrupt() override
    {
        if (m_closed)
            throw ClaudeCodeError::notRunning();
        // The interruption is an ordinary event, so the reader meets it after everything pushed
        // before it.
        m_events.push(ClaudeEvent::turnFinished(u"interrupted"_s));
        co_return;
    }
    // Closing ends the stream but does not empty it: events pushed earlier can still be read,
    // while send() and interrupt() fail from now on.
    void close() override
    {
        m_closed = true;
        m_events.finish();
    }

    QStringList sent;

private:
    bool m_closed = false;
};

// An engine without a process. A setup with no model makes start() fail; any other gives a new
// channel whose stream already holds the started event.
class FakeEngine : public ConversationEngine
{
public:
    QCoro::Task<ClaudeCodeStatus> status() override { co_return ClaudeCodeStatus::notInstalled(); }
    QCoro::Task<std::shared_ptr<ConversationChannel>> start(ConversationSetup setup) override
    {
        if (setup.model.isEmpty())
            throw ClaudeCodeError::couldNotStart(u"no model"_s);
        auto channel = std::make_shared<FakeChannel>();
        // Pushed before the caller gets the channel, so it comes ahead of any echo from send().
        channel->events().push(ClaudeEvent::started(setup.model, true));
        co_return channel;
    }
    QCoro::Task<QList<ClaudeModel>> models() override { co_return ClaudeModel::builtInModels(); }
};

// Only the model varies between callers, since that is what FakeEngine::start() looks at. The
// effort is left out and the IDs are fixed.
ConversationSetup setup(const QString &model)
{
    return ConversationSetup(u"/tmp/run"_s, QUrl(u"https://wenlo.example"_s), u"key"_s, model, std::nullopt,
        u"prompt"_s, ClaudeSession::new_(test::uuid(1)), test::uuid(2));
}

} // namespace

class TestClaudeSeam : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The constructor takes the conversation ID as its last argument, while the routine run ID
    // starts empty and is set afterwards.
    void makesSetups()
    {
        ConversationSetup made(u"/tmp/run"_s, QUrl(u"https://wenlo.example/"_s), u"key"_s, u"opus"_s, u"high"_s,
            u"prompt"_s, ClaudeSession::resume(test::uuid(1)), std::nullopt);
        QCOMPARE(made.directory, u"/tmp/run"_s);
        QCOMPARE(made.effort, u"high"_s);
        QCOMPARE(made.conversationID, std::nullopt);
        QCOMPARE(made.routineRunID, std::nullopt);
        // A copy from before the change, so that the two values differ in routineRunID alone and
        // equality must take it into account.
        const ConversationSetup before = made;
        made.routineRunID = test::uuid(3);
        QVERIFY(made != before);
    }

    // Both the kind and the ID count: a new and a resumed session with the same UUID are
    // different. Equal sessions must also hash alike under the same seed, here 7.
    void comparesSessions()
    {
        QCOMPARE(ClaudeSession::new_(test::uuid(1)), ClaudeSession::new_(test::uuid(1)));
        QCOMPARE(qHash(ClaudeSession::resume(test::uuid(1)), 7), qHash(ClaudeSession::resume(test::uuid(1)), 7));
        QVERIFY(ClaudeSession::new_(test::uuid(1)) != ClaudeSession::resume(test::uuid(1)));
        QVERIFY(ClaudeSession::new_(test::uuid(1)) != ClaudeSession::new_(test::uuid(2)));
        QVERIFY(ClaudeSession::resume(test::uuid(4)).isResume());
        QCOMPARE(ClaudeSession::resume(test::uuid(4)).id(), test::uuid(4));
    }

    void comparesStatuses()
    {
        // A null pointer becomes a missing value, not an empty string, so the rows can tell an
        // account without a plan from one with a plan.
        const auto ready = [](const char *email, const char *plan) {
            return ClaudeCodeStatus::ready(u"2.1.348"_s, true,
                ClaudeAccount { email ? std::optional(QString::fromUtf8(email)) : std::nullopt,
                    plan ? std::optional(QString::fromUtf8(plan)) : std::nullopt });
        };
        QCOMPARE(ready("a@b.c", "max"), ready("a@b.c", "max"));
        QCOMPARE(qHash(ready("a@b.c", "max"), 3), qHash(ready("a@b.c", "max"), 3));
        QVERIFY(ready("a@b.c", "max") != ready("a@b.c", "pro"));
        QVERIFY(ready("a@b.c", nullptr) != ready("a@b.c", "pro"));
        // Version and account are the same on both sides; only the flag differs.
        QVERIFY(ready("a@b.c", "max")
            != ClaudeCodeStatus::ready(u"2.1.348"_s, false, ClaudeAccount { u"a@b.c"_s, u"max"_s }));
        // The same text in two kinds of status: the kind has to count as well as what it carries.
        QVERIFY(ClaudeCodeStatus::signedOut(u"1"_s) != ClaudeCodeStatus::outdated(u"1"_s));
        QVERIFY(ClaudeCodeStatus::signedOut(u"1"_s) != ClaudeCodeStatus::signedOut(u"2"_s));
        QCOMPARE(ClaudeCodeStatus::checking(), ClaudeCodeStatus::checking());
        QVERIFY(ClaudeCodeStatus::checking() != ClaudeCodeStatus::notInstalled());
        // Each accessor is called on the kind it belongs to, since its result is dereferenced
        // without a check.
        QCOMPARE(ClaudeCodeStatus::failed(u"x"_s).asFailed()->text, u"x"_s);
        QCOMPARE(ready("a@b.c", "max").asReady()->account.plan, u"max"_s);
    }

    // The email identifies the account when there is one. Without it the identity is "api-key",
    // with or without a plan.
    void namesAccounts()
    {
        QCOMPARE((ClaudeAccount { u"a@b.c"_s, u"max"_s }).identity(), u"a@b.c"_s);
        QCOMPARE((ClaudeAccount { std::nullopt, u"max"_s }).identity(), u"api-key"_s);
        QCOMPARE(ClaudeAccount {}.identity(), u"api-key"_s);
        QCOMPARE((ClaudeAccount { u""_s, u"max"_s }).identity(), u"api-key"_s);
    }

    void comparesErrors()
    {
        QCOMPARE(ClaudeCodeError::couldNotStart(u"a"_s), ClaudeCodeError::couldNotStart(u"a"_s));
        QVERIFY(ClaudeCodeError::couldNotStart(u"a"_s) != ClaudeCodeError::couldNotStart(u"b"_s));
        // One error of each of four kinds. Comparing every pair gives 16 results, and only the 4
        // where an error meets itself may be equal.
        const QList<ClaudeCodeError> distinct { ClaudeCodeError::couldNotStart(QString()),
            ClaudeCodeError::notInstalled(), ClaudeCodeError::notRunning(), ClaudeCodeError::couldNotAddWenlo() };
        for (qsizetype i = 0; i < distinct.size(); ++i)
            for (qsizetype j = 0; j < distinct.size(); ++j)
                QCOMPARE(distinct.at(i) == distinct.at(j), i == j);
    }

    void describesErrors_data()
    {
        QTest::addColumn<ClaudeCodeError>("error");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("norwegian");
        // The reason contains "%1" on purpose: it must reach the message as it is, not be taken
        // for a placeholder.
        QTest::newRow("couldNotStart") << ClaudeCodeError::couldNotStart(u"No such file (%1)"_s)
                                       << u"Couldn't start Claude Code: No such file (%1)"_s
                                       << u"Kunne ikke starte Claude Code: No such file (%1)"_s;
        QTest::newRow("notInstalled") << ClaudeCodeError::notInstalled()
                                      << u"Claude Code isn't installed. Install it from "_s
                + ClaudeCodeError::installPageAddress() + u", then sign in."_s
                                      << u"Claude Code er ikke installert. Installer det fra "_s
                + ClaudeCodeError::installPageAddress() + u", og logg deretter inn."_s;
        QTest::newRow("notRunning") << ClaudeCodeError::notRunning()
                                    << u"The conversation has ended. Start a new one."_s
                                    << u"Samtalen er avsluttet. Start en ny."_s;
        QTest::newRow("couldNotAddWenlo")
            << ClaudeCodeError::couldNotAddWenlo()
            << u"Claude Code didn't take Wenlo's address. Copy the command and paste it in Terminal instead."_s
            << u"Claude Code godtok ikke adressen til Wenlo. Kopier kommandoen og lim den inn i Terminal i stedet."_s;
    }

    // The text is made for the locale in force when it is asked for, not when the error was
    // created: one error object gives English first and Norwegian afterwards. The English checks
    // must come before the LocaleScope, which lasts to the end of the slot.
    void describesErrors()
    {
        QFETCH(ClaudeCodeError, error);
        QFETCH(QString, english);
        QFETCH(QString, norwegian);
        QCOMPARE(error.message(), english);
        // Called through the base class, as a handler that catches std::exception would do.
        QCOMPARE(QString::fromUtf8(static_cast<const std::exception &>(error).what()), english);
        const test::LocaleScope nb(QLocale(u"nb_NO"_s));
        QCOMPARE(error.message(), norwegian);
        QCOMPARE(QString::fromUtf8(error.what()), norwegian);
    }

    // Finished and at the end are two states. After finish() with three events waiting,
    // isFinished() is true but atEnd() is false; atEnd() turns true once the reader has taken them
    // all.
    void deliversBufferedEvents()
    {
        ClaudeEventStream stream;
        for (const auto &event : numbered(3))
            stream.push(event);
        QVERIFY(!stream.isFinished());
        stream.finish();
        QVERIFY(stream.isFinished());
        QVERIFY(!stream.atEnd());
        // Nothing counts after the end.
        stream.push(ClaudeEvent::notice(u"late"_s));
        stream.finish();

        const Watchdog watchdog;
        QCOMPARE(QCoro::waitFor(readAll(stream, watchdog.token())), numbered(3));
        QVERIFY(stream.atEnd());
        // Reading past the end gives an empty result again.
        QCOMPARE(QCoro::waitFor(stream.next(watchdog.token())), std::nullopt);
    }

    void wakesAWaitingReader()
    {
        ClaudeEventStream stream;
        int step = 0;
        QTimer timer;
        // Ticks 0 to 4 push one event each and tick 5 finishes the stream. The reader therefore
        // finds the stream empty between ticks and has to be woken.
        QObject::connect(&timer, &QTimer::timeout, &stream, [&] {
            if (step == 5) {
                stream.finish();
                // Without this, the next tick would have step 6 and push into the finished stream.
                timer.stop();
            } else {
                stream.push(ClaudeEvent::textDelta(QString::number(step)));
            }
            ++step;
        });
        // No tick arrives until waitFor below runs the event loop, so the reader is in place
        // first.
        timer.start(5);
        const Watchdog watchdog;
        QCOMPARE(QCoro::waitFor(readAll(stream, watchdog.token())), numbered(5));
    }

    // The producer may be another thread; the reader still gets every event
    // in order and learns the end.
    void takesEventsFromAnotherThread()
    {
        constexpr int count = 20000;
        ClaudeEventStream stream;
        // The thread uses the stream by reference, so it must be joined before the stream goes out
        // of scope.
        std::thread producer([&stream] {
            for (int i = 0; i < count; ++i) {
                stream.push(ClaudeEvent::textDelta(QString::number(i)));
                // Gives up the processor at 0, 1000 and so on, 20 times in all, to mix the two
                // threads' work more.
                if (i % 1000 == 0)
                    std::this_thread::yield();
            }
            stream.finish();
        });
        const Watchdog watchdog(30000);
        const QList<ClaudeEvent> events = QCoro::waitFor(readAll(stream, watchdog.token()));
        // Joined before any check: a failed QCOMPARE returns from the slot, and destroying a
        // thread that is still joinable ends the program.
        producer.join();
        QCOMPARE(events.size(), count);
        QCOMPARE(events, numbered(count));
    }

    // A cancelled reader stops waiting; the events stay for a later read.
    void stopsAReaderOnRequest()
    {
        ClaudeEventStream stream;
        std::stop_source stop;
        // The stream is empty at this point, so the stop reaches a reader that is already waiting.
        QTimer::singleShot(20, &stream, [&] { stop.request_stop(); });
        QCOMPARE(QCoro::waitFor(stream.next(stop.get_token())), std::nullopt);

        stream.push(ClaudeEvent::text(u"kept"_s));
        // The token is still stopped, and a stop wins over a waiting event: next() gives nothing
        // and leaves the event in place.
        QCOMPARE(QCoro::waitFor(stream.next(stop.get_token())), std::nullopt);
        // takeNext() neither waits nor takes a token. The first call shows that the event was
        // kept, the second that it was there only once.
        QCOMPARE(stream.takeNext(), ClaudeEvent::text(u"kept"_s));
        QCOMPARE(stream.takeNext(), std::nullopt);
    }

    // Notifications come later, on the stream's thread, one for a burst.
    void notifiesOncePerBurst()
    {
        ClaudeEventStream stream;
        QSignalSpy changed(&stream, &ClaudeEventStream::changed);
        stream.push(ClaudeEvent::text(u"a"_s));
        stream.push(ClaudeEvent::text(u"b"_s));
        stream.finish();
        // Nothing is signalled from inside push() or finish(). Two pushes and the finish then give
        // a single signal when the event loop runs.
        QCOMPARE(changed.count(), 0);
        QCoreApplication::processEvents();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(stream.takeNext(), ClaudeEvent::text(u"a"_s));

        // A stream destroyed with a notification still queued is simply gone.
        auto *doomed = new ClaudeEventStream;
        doomed->push(ClaudeEvent::text(u"x"_s));
        delete doomed;
        QCoreApplication::processEvents();
    }

    void worksThroughTheInterfaces()
    {
        FakeEngine fake;
        // From here on the test uses only the abstract types, so it shows that the interfaces are
        // enough to run a whole conversation.
        ConversationEngine &engine = fake;
        QVERIFY_THROWS_EXCEPTION(ClaudeCodeError, test::resultOf(engine.start(setup(QString()))));

        const std::shared_ptr<ConversationChannel> channel = test::resultOf(engine.start(setup(u"opus"_s)));
        test::resultOf(channel->send(u"hi"_s));
        test::resultOf(channel->interrupt());
        channel->close();
        // Caught by hand, not with the macro used above, because the error's value is compared and
        // not just its type.
        try {
            test::resultOf(channel->send(u"again"_s));
            QFAIL("send after close must fail");
        } catch (const ClaudeCodeError &error) {
            QCOMPARE(error, ClaudeCodeError::notRunning());
        }
        const Watchdog watchdog;
        // Read only after close(), so all of it comes from the buffer. The order is that of the
        // calls, and the refused "again" has left no trace.
        QCOMPARE(QCoro::waitFor(readAll(channel->events(), watchdog.token())),
            (QList<ClaudeEvent> { ClaudeEvent::started(u"opus"_s, true), ClaudeEvent::text(u"echo hi"_s),
                ClaudeEvent::turnFinished(u"interrupted"_s) }));
    }
};

WENLO_TEST_MAIN(TestClaudeSeam)
#include "tst_claude_seam.moc"
