/*
 * Tests the channel to a child process that talks in lines of JSON, from the inside out: cutting
 * bytes into lines, keeping and masking the end of standard error, then whole runs against a fake
 * executable. A run is set up through its FakeClaudeHome, then launched, written to, closed, and
 * read until its stream of events ends. The scenario and the variables have to be set before the
 * launch, because launchFake takes the environment as it is at that moment. Where a recording is
 * replayed, the expected events come from parsing the same recording directly.
 */
#include "FakeClaude.h"
#include "TestSupport.h"

#include "WenloKit/ClaudeCode/ClaudeStreamParser.h"
#include "WenloKit/ClaudeCode/ProcessChannel.h"
#include "WenloKit/ClaudeCode/RunFolder.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QtTest>

#include <numeric>

using namespace wenlo;
using namespace wenlo::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

using Lines = QList<QByteArray>;

// Every message of the program while it lives, with its category.
class MessageLog
{
public:
    // Qt's message handler is a plain function with no room for an object, so handle finds the log
    // through s_current. One log may live at a time: a second would take over the pointer and
    // clear it when it ends. The pointer is set before the handler is installed, so the first
    // message already finds it.
    MessageLog()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    // The earlier handler is put back first, so no new message is sent to handle once the pointer
    // is cleared.
    ~MessageLog()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList messages(const char *category) const
    {
        QStringList found;
        for (const auto &[name, text] : m_messages) {
            // name is a QByteArray, so this compares the characters and not two addresses.
            if (name == category)
                found.append(text);
        }
        return found;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_current) {
            // The category is copied into a QByteArray, since the context's pointer need not
            // outlive the call.
            s_current->m_messages.append({QByteArray(context.category), text});
            // Debug and info messages are recorded but not passed on. Warnings and worse also go
            // to the earlier handler, so Qt Test still sees them.
            if (s_current->m_previous && type != QtDebugMsg && type != QtInfoMsg)
                s_current->m_previous(type, context, text);
        }
    }

    static inline MessageLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QList<std::pair<QByteArray, QString>> m_messages;
};

const QStringList runArguments {u"-p"_s, u"--model"_s, u"opus"_s};

// The stand-in as a run; the staged close has the product's delays unless
// told otherwise.
std::shared_ptr<ClaudeProcessChannel> launchFake(const FakeClaudeHome &home, QStringList cleanup = {},
                                                 QStringList secrets = {},
                                                 ChannelCloseDelays delays = ChannelCloseDelays())
{
    // The environment is copied here, so variables set on the home later don't reach the child.
    // The delays and secrets come after the cleanup list, which is why tests that need just those
    // pass empty lists before them.
    return await(ClaudeProcessChannel::launch(QStringLiteral(FAKECLAUDE_PATH), runArguments,
                                              QProcessEnvironment::systemEnvironment(), home.workFolder(),
                                              std::move(cleanup), delays, std::move(secrets)));
}

} // namespace

class TestClaudeChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The chunks are handed over in order. lines holds what they complete and rest what remains
    // after the last line feed.
    void cuttingLines_data()
    {
        QTest::addColumn<Lines>("chunks");
        QTest::addColumn<Lines>("lines");
        QTest::addColumn<QByteArray>("rest");
        QTest::newRow("three lines in one chunk") << Lines {"a\nbb\nccc\n"} << Lines {"a", "bb", "ccc"} << QByteArray();
        QTest::newRow("a line over two chunks") << Lines {"ab", "c\nd"} << Lines {"abc"} << QByteArray("d");
        // A line feed alone ends a line. The carriage return is left on, even where the two arrive
        // in different chunks.
        QTest::newRow("carriage return stays") << Lines {"x\r\n", "y\r", "\n"} << Lines {"x\r", "y\r"} << QByteArray();
        QTest::newRow("empty lines") << Lines {"\n\na\n"} << Lines {"", "", "a"} << QByteArray();
        QTest::newRow("no final line feed") << Lines {"a\nbc"} << Lines {"a"} << QByteArray("bc");
        QTest::newRow("empty chunks") << Lines {"", "a", "", "\n"} << Lines {"a"} << QByteArray();
    }
    void cuttingLines()
    {
        QFETCH(Lines, chunks);
        QFETCH(Lines, lines);
        QFETCH(QByteArray, rest);
        LineCutter cutter;
        Lines delivered;
        for (const QByteArray &chunk : chunks)
            delivered += cutter.append(chunk);
        QCOMPARE(delivered, lines);
        // takeRest also empties the cutter, so the pending size is checked after it.
        QCOMPARE(cutter.takeRest(), rest);
        QCOMPARE(cutter.pendingSize(), 0);
    }

    void aLongLineIsSearchedOnce()
    {
        LineCutter cutter;
        const QByteArray long_(10'000, 'x');
        QCOMPARE(cutter.append(long_), Lines());
        // Known to hold no line feed: the next chunk is searched from its
        // first byte.
        QCOMPARE(cutter.searched(), 10'000);
        // Had the search begun anew, 10,000 bytes would be read again, and a long line arriving in
        // many chunks would cost quadratic time.
        QCOMPARE(cutter.append(QByteArray(5'000, 'y')), Lines());
        QCOMPARE(cutter.searched(), 15'000);
        QCOMPARE(cutter.append("\nz"), Lines {long_ + QByteArray(5'000, 'y')});
        // The finished line has left the buffer, which now holds just the "z". That byte has been
        // searched already, hence 1.
        QCOMPARE(cutter.searched(), 1);
        QCOMPARE(cutter.takeRest(), QByteArray("z"));
    }

    void keepingTheErrorTail()
    {
        TailBuffer tail;
        tail.keepTail(QByteArray(3000, 'a'));
        // 3000 and 3003 bytes are 6003, more than the capacity of 4096. The whole second chunk
        // stays, with the last 1093 bytes of the first before it.
        tail.keepTail(QByteArray(3000, 'b') + "end");
        QCOMPARE(tail.data().size(), TailBuffer::capacity);
        QVERIFY(tail.data().endsWith("bend"));
        QVERIFY(tail.data().startsWith("aaa"));

        // The cut fell inside "é": its second byte is not shown.
        TailBuffer cut;
        // Two bytes and 4095 make 4097, one over the capacity, so the first byte of the letter
        // goes and a lone continuation byte stays. text leaves that out instead of showing a
        // replacement character.
        cut.keepTail("\xC3\xA9" + QByteArray(4095, 'b'));
        QCOMPARE(cut.text(), QString(4095, u'b'));

        // Invalid bytes of an untrimmed tail are replaced.
        TailBuffer invalid;
        // The literal is split because "b" is a hex digit and would be read as part of the escape.
        // Nothing was cut here, so the bad byte shows as U+FFFD.
        invalid.keepTail("a\xFF" "b");
        QCOMPARE(invalid.text(), u"a\uFFFDb"_s);
    }

    void maskingSecrets_data()
    {
        QTest::addColumn<QStringList>("secrets");
        QTest::addColumn<Lines>("chunks");
        QTest::addColumn<QString>("expected");
        const QStringList key {u"k3y"_s};
        QTest::newRow("in one chunk") << key << Lines {"a k3y b"} << u"a *** b"_s;
        // A chunk that ends in a possible start of a secret can't be settled until more bytes
        // arrive.
        QTest::newRow("split over chunks") << key << Lines {"a k", "3", "y b"} << u"a *** b"_s;
        // The two keys touch and are masked one by one, giving six stars.
        QTest::newRow("twice in a row") << key << Lines {"k3yk", "3y"} << u"******"_s;
        // The first chunk ends in a full "k3y", but the longer secret began one byte earlier and
        // needs one more. Masking the short one at once would leave its "s" on both sides.
        QTest::newRow("a secret inside a longer one")
            << QStringList {u"k3y"_s, u"sk3ys"_s} << Lines {"x sk3y", "s k3y"} << u"x *** ***"_s;
        // Bytes held back as a possible start must still be shown when the output ends there.
        QTest::newRow("a start that ends the output") << key << Lines {"a k3"} << u"a k3"_s;
        QTest::newRow("a start that goes on otherwise") << key << Lines {"k3", "x"} << u"k3x"_s;
        // "k3y" waits in case a "z" follows. When nothing does, it is still a secret and has to be
        // masked.
        QTest::newRow("a shorter secret held with a longer start")
            << QStringList {u"k3y"_s, u"k3yz"_s} << Lines {"a k3y"} << u"a ***"_s;
        QTest::newRow("no secrets") << QStringList() << Lines {"k3y"} << u"k3y"_s;
        // An empty search text would match at every position, so it must not count as a secret.
        QTest::newRow("an empty secret is none") << QStringList {QString()} << Lines {"k3y"} << u"k3y"_s;
    }
    void maskingSecrets()
    {
        QFETCH(QStringList, secrets);
        QFETCH(Lines, chunks);
        QFETCH(QString, expected);
        TailBuffer tail(secrets);
        for (const QByteArray &chunk : chunks)
            tail.keepTail(chunk);
        // text is called straight after the last chunk. No closing call tells the buffer that the
        // output is over.
        QCOMPARE(tail.text(), expected);
    }

    // A key whose bytes straddle the cut: the masking comes first, so the
    // tail is the last bytes of the masked output, wherever the cut falls
    // and however the output is chunked.
    void maskingBeforeTheCut_data()
    {
        // 25 cuts by four chunk sizes make 100 rows. The cuts run from two bytes before the
        // 20-byte key to two bytes after it, so both edges are covered. A chunk size of 0 means
        // the output in one piece.
        QTest::addColumn<int>("cutInKey");
        QTest::addColumn<int>("chunkSize");
        for (int cut = -2; cut <= 22; ++cut) {
            for (int chunk : {0, 1, 7, 4096})
                QTest::addRow("cut at %d, chunks of %d", cut, chunk) << cut << chunk;
        }
    }
    void maskingBeforeTheCut()
    {
        QFETCH(int, cutInKey);
        QFETCH(int, chunkSize);
        const QByteArray key = "wk_secret_0123456789";
        // The range of cuts in the data slot is chosen for a key of this length.
        QCOMPARE(key.size(), 20);
        const QByteArray before = QByteArray(100, 'a');
        // So many bytes after the key that the last `capacity` bytes begin
        // `cutInKey` bytes into it.
        const QByteArray after = QByteArray(TailBuffer::capacity - (key.size() - cutInKey) - 1, 'b') + '\n';
        const QByteArray output = before + key + after;

        TailBuffer tail({QString::fromUtf8(key)});
        if (chunkSize == 0) {
            tail.keepTail(output);
        } else {
            // The last piece may be shorter, and sliced must not reach past the end. One-byte
            // chunks make the key arrive over twenty calls.
            for (qsizetype at = 0; at < output.size(); at += chunkSize)
                tail.keepTail(QByteArrayView(output).sliced(at, qMin<qsizetype>(chunkSize, output.size() - at)));
        }
        // Masking shortens the output by 17 bytes, so the tail reaches further back than the raw
        // cut. With a cut of 5 it holds 12 bytes of the text before the key, the three stars and
        // the 4081 bytes after.
        const QByteArray masked = before + "***" + after;
        QCOMPARE(tail.data(), masked.right(TailBuffer::capacity));
        QCOMPARE(tail.text(), QString::fromLatin1(masked.right(TailBuffer::capacity)));
    }

    void replayingRecordings_data()
    {
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QByteArray>("crlf");
        QTest::addColumn<QByteArray>("chunk");
        for (const char *name : {"01_basic", "02_partial", "04_multiturn", "07_mcp_wrong_key",
                                 "10_model_error_midstream", "11_model_unreachable", "13_parallel_tools",
                                 "15_interrupt", "22_app_flags"}) {
            QTest::addRow("%s", name) << QString::fromLatin1(name) << QByteArray() << QByteArray();
        }
        // An empty column means that the variable is not set at all, see the two conditions in
        // replayingRecordings.
        QTest::newRow("02_partial, CR LF") << u"02_partial"_s << QByteArray("1") << QByteArray();
        // Small writes of a fixed size end in the middle of lines, so the channel has to join them
        // again.
        QTest::newRow("22_app_flags, 61-byte writes") << u"22_app_flags"_s << QByteArray() << QByteArray("61");
        QTest::newRow("13_parallel_tools, CR LF in 1000-byte writes")
            << u"13_parallel_tools"_s << QByteArray("1") << QByteArray("1000");
    }
    void replayingRecordings()
    {
        QFETCH(QString, recording);
        QFETCH(QByteArray, crlf);
        QFETCH(QByteArray, chunk);
        FakeClaudeHome home;
        home.setScenario(u"replay:"_s + recording);
        if (!crlf.isEmpty())
            home.environment().set("FAKECLAUDE_CRLF", crlf);
        if (!chunk.isEmpty())
            home.environment().set("FAKECLAUDE_CHUNK", chunk);

        const QList<ClaudeEvent> expected = parsedLines(fixtureLines(recording + u".jsonl"_s));
        // These three guard the expectation itself: an empty or broken recording could otherwise
        // equal a run that delivered nothing.
        QVERIFY(expected.size() >= 3);
        QVERIFY(expected.first().isStarted());
        QVERIFY(expected.last().isTurnFinished());

        const auto channel = launchFake(home);
        await(channel->send(u"hello"_s));
        // collectEvents reads to the end of the stream, so the input is closed first to let the
        // child finish. The message was sent before, and closing must not lose it.
        channel->close();
        QCOMPARE(collectEvents(*channel), expected);
    }

    void everyLineShape()
    {
        FakeClaudeHome home;
        home.setScenario(u"shapes"_s);
        const auto channel = launchFake(home);
        // No message is sent; this scenario writes its lines by itself.
        channel->close();
        const QList<ClaudeEvent> expected {
            ClaudeEvent::started(u"opus"_s, true),
            ClaudeEvent::notice(u"Claude is busy; retrying\u2026"_s),
            ClaudeEvent::textDelta(u"Hel"_s),
            ClaudeEvent::text(u"Hello"_s),
            ClaudeEvent::toolCall(u"toolu_1"_s, u"mcp__wenlo__search_canon"_s,
                                  JSONValue::object({{u"query"_s, JSONValue::string(u"prices"_s)}})),
            ClaudeEvent::toolResult(u"toolu_1"_s, u"one\ntwo"_s, false),
            ClaudeEvent::toolResult(u"toolu_2"_s, u"denied"_s, true),
            ClaudeEvent::turnFinished(),
            // The last line has no line feed; it still counts.
            ClaudeEvent::turnFinished(u"Too many turns"_s),
        };
        QCOMPARE(collectEvents(*channel), expected);
    }

    void exitStatuses_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QByteArray>("exit");
        QTest::addColumn<QList<ClaudeEvent>>("expected");
        const ClaudeEvent started = ClaudeEvent::started(u"opus"_s, true);
        // A failing status adds a finished turn whose error is the text from standard error.
        QTest::newRow("status 2 with a line on standard error")
            << u"stderr-exit"_s << QByteArray("2")
            << QList<ClaudeEvent> {started, ClaudeEvent::turnFinished(u"fatal: the model is unavailable"_s)};
        // With nothing on standard error a general text gives the exit code. No started event
        // comes either, as the child wrote no line.
        QTest::newRow("status 1 with nothing on standard error")
            << u"exit-silent"_s << QByteArray("1")
            << QList<ClaudeEvent> {ClaudeEvent::turnFinished(u"Claude Code stopped unexpectedly (exit code 1)."_s)};
        // Status 0 is a normal end, so the text on standard error is dropped and no turn is added.
        QTest::newRow("status 0 with text on standard error")
            << u"stderr-exit"_s << QByteArray("0") << QList<ClaudeEvent> {started};
        // Two scenarios are joined by a comma. The key is masked while the rest of its line stays
        // readable.
        QTest::newRow("the key never shows in the error")
            << u"stderr-exit,leak-key"_s << QByteArray("3")
            << QList<ClaudeEvent> {started, ClaudeEvent::turnFinished(
                                                u"request refused for key ***\nfatal: the model is unavailable"_s)};
    }
    void exitStatuses()
    {
        QFETCH(QString, scenario);
        QFETCH(QByteArray, exit);
        QFETCH(QList<ClaudeEvent>, expected);
        FakeClaudeHome home;
        home.setScenario(scenario);
        home.environment().set("FAKECLAUDE_EXIT", exit);
        home.environment().set("WENLO_API_KEY", "wk_secret_0123456789");
        // The child gets the key through its environment; the channel masks it because it is also
        // in the list of secrets. There is no close, since the child exits by itself.
        const auto channel = launchFake(home, {}, {u"wk_secret_0123456789"_s});
        QCOMPARE(collectEvents(*channel), expected);
    }

    void aKeyAcrossTheCut()
    {
        FakeClaudeHome home;
        home.setScenario(u"key-at-cut"_s);
        const QByteArray key = "wk_secret_0123456789";
        home.environment().set("WENLO_API_KEY", key);
        const auto channel = launchFake(home, {}, {QString::fromUtf8(key)});
        const QList<ClaudeEvent> events = collectEvents(*channel);
        // The child wrote its last 4096 bytes from the middle of the key on.
        const QByteArray last = "fatal: the model is unavailable\n";
        const QByteArray masked = "request refused for key ***"
                                  + QByteArray(TailBuffer::capacity - key.size() / 2 - last.size() - 1, 'y') + '\n'
                                  + last;
        // The error text comes without the final line feed, hence the trimming.
        QCOMPARE(events,
                 (QList<ClaudeEvent> {ClaudeEvent::started(u"opus"_s, true),
                                      ClaudeEvent::turnFinished(
                                          QString::fromLatin1(masked.right(TailBuffer::capacity)).trimmed())}));
    }

    // The real tool exits with status 1 when its input closes after a turn
    // the model refused; that turn already ended with its error, and the
    // exit is the end the close asked for.
    void aFailedLastTurnThenClose()
    {
        FakeClaudeHome home;
        home.setScenario(u"failed-turn"_s);
        const QList<ClaudeEvent> turn = parsedLines(fixtureLines(u"09_model_error_400.jsonl"_s));
        // The test means something only if the recording really ends in a turn that failed, so
        // that is checked first.
        QVERIFY(turn.last().isTurnFinished());
        QVERIFY(turn.last().asTurnFinished()->errorText);

        const auto channel = launchFake(home);
        await(channel->send(u"hello"_s));
        channel->close();
        // The events are those of the recording and no more: the exit status after the close must
        // not add a second error.
        QCOMPARE(collectEvents(*channel), turn);
        // It did end by exiting with 1, not by a signal.
        QCOMPARE(home.receivedSignals(), QByteArray());
    }

    void aMessageThatCantBeWritten()
    {
        FakeClaudeHome home;
        home.setScenario(u"input-closed"_s);
        // This child doesn't end when its input closes, as it has closed that itself, so short
        // delays keep the wait for the signals brief.
        const auto channel = launchFake(home, {}, {}, {300ms, 300ms, 300ms});
        // Reads one event at a time with a limit of ten seconds, so a missing event fails the test
        // instead of hanging it.
        const auto next = [&] { return await(channel->events().next(), 10s); };
        // The child closed its input before it said it started.
        QCOMPARE(next(), ClaudeEvent::started(u"opus"_s, true));
        // Taken by the pipe's buffer, then lost: the reader is told.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"a message could not be written"_s));
        // This send succeeds although the message is lost. The failure shows up later, as an event
        // of the stream.
        await(channel->send(u"hello"_s));
        QCOMPARE(next(), ClaudeEvent::turnFinished(u"Couldn't write to Claude Code: its input is closed."_s));
        // A failed write doesn't end the run: the child may still have output to deliver.
        QVERIFY(channel->isRunning());
        // A later message fails at once.
        try {
            await(channel->send(u"again"_s));
            QFAIL("sent to a closed input");
        } catch (const PlatformError &error) {
            // The process still runs, so the error is about the pipe. After the process has ended
            // it is a ClaudeCodeError instead, see sendingAndInterrupting.
            QCOMPARE(error.kind(), PlatformError::Kind::pipe);
        }
        channel->close();
        // The failed write has been reported once and is not repeated, and the end of the run adds
        // no event.
        QCOMPARE(collectEvents(*channel), QList<ClaudeEvent>());
    }

    void theStoppedTextInNorwegian()
    {
        // Has to be alive until the events are collected, since the text is made when the child
        // has exited.
        LocaleScope norwegian(QLocale(u"nb_NO"_s));
        FakeClaudeHome home;
        home.setScenario(u"exit-silent"_s);
        home.environment().set("FAKECLAUDE_EXIT", "4");
        const auto channel = launchFake(home);
        QCOMPARE(collectEvents(*channel),
                 QList<ClaudeEvent> {ClaudeEvent::turnFinished(u"Claude Code stoppet uventet (avslutningskode 4)."_s)});
    }

    void onlyTheLastErrorBytesAreKept()
    {
        FakeClaudeHome home;
        home.setScenario(u"stderr-exit,long-stderr"_s);
        const auto channel = launchFake(home);
        const QList<ClaudeEvent> events = collectEvents(*channel);
        // The started event and the one with the error. The count is checked before last is used.
        QCOMPARE(events.size(), 2);
        const std::optional<QString> text = events.last().asTurnFinished()->errorText;
        QVERIFY(text);
        QVERIFY(text->endsWith(u"debug: "_s + QString(92, u'n') + u"\nfatal: the model is unavailable"_s));
        // The bounds leave room for trimming, but show that the tail was filled nearly to its
        // capacity.
        QVERIFY(text->size() <= TailBuffer::capacity);
        QVERIFY(text->size() > 4000);
        // The start of the long first line was cut away.
        QVERIFY(text->startsWith(u"xxx"));
    }

    void theRunFolderGoesBeforeTheStreamEnds()
    {
        FakeClaudeHome home;
        const QString folder = home.path(u"run"_s);
        // The folder has a folder inside, so removing it has to work on a whole tree.
        QVERIFY(QDir().mkpath(folder + u"/inner"_s));
        const auto channel = launchFake(home, {folder});
        QVERIFY(QFileInfo::exists(folder));
        channel->close();
        // The folder is checked in the same step in which the stream reports its end. Checking
        // after a separate wait would also pass if the removal came a little late. The path is
        // taken by value so that the coroutine keeps its own copy.
        const auto read = [](ConversationChannel &from, QString watched) -> QCoro::Task<bool> {
            // Whenever the stream reports its end, the folder is gone.
            while (true) {
                const std::optional<ClaudeEvent> event = co_await from.events().next();
                if (!event)
                    break;
            }
            co_return !QFileInfo::exists(watched);
        };
        QVERIFY(await(read(*channel, folder)));
        runQueuedCalls();
        // The working folder is not the channel's to remove.
        QVERIFY(QFileInfo::exists(home.workFolder()));
    }

    void aLaunchThatFails_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<bool>("workingFolderExists");
        // Both rows must end in the same error, whether the program or its working folder is
        // missing.
        QTest::newRow("no such program") << u"/nonexistent/claude"_s << true;
        QTest::newRow("no such working folder") << QStringLiteral(FAKECLAUDE_PATH) << false;
    }
    void aLaunchThatFails()
    {
        QFETCH(QString, executable);
        QFETCH(bool, workingFolderExists);
        FakeClaudeHome home;
        const QString folder = home.path(u"run"_s);
        // The folder is made beforehand, so that its absence at the end can only come from the
        // failed launch. The caller gets no channel that could clean up for it.
        QVERIFY(QDir().mkpath(folder));
        const QString working = workingFolderExists ? home.workFolder() : home.path(u"missing"_s);
        try {
            await(ClaudeProcessChannel::launch(executable, runArguments, QProcessEnvironment::systemEnvironment(),
                                               working, {folder}));
            QFAIL("launched");
        } catch (const ClaudeCodeError &error) {
            QVERIFY(error.isCouldNotStart());
            QVERIFY(!error.asCouldNotStart()->isEmpty());
        }
        QVERIFY(!QFileInfo::exists(folder));
    }

    void sendingAndInterrupting()
    {
        FakeClaudeHome home;
        const auto channel = launchFake(home);
        QVERIFY(channel->isRunning());
        // The quotes, the backslash and the line feed all need escaping in JSON. A raw line feed
        // would split the message into two lines for the child.
        const QString message = u"Say \"hi\"\nwith a \\ and a line break"_s;
        await(channel->send(message));
        await(channel->interrupt());
        channel->close();
        const QList<ClaudeEvent> events = collectEvents(*channel);
        QCOMPARE(events,
                 (QList<ClaudeEvent> {ClaudeEvent::started(u"opus"_s, true), ClaudeEvent::textDelta(u"echo: "_s),
                                      ClaudeEvent::text(u"echo: "_s + message), ClaudeEvent::turnFinished()}));

        // Exactly the two lines, each one line long.
        const Lines written = home.stdinLines().split('\n');
        // Two lines that each end in a line feed split into three pieces, the last one empty.
        QCOMPARE(written.size(), 3);
        QCOMPARE(written[0] + '\n', ClaudeStreamParser::userMessageLine(message));
        // The rest of the request id is not fixed, so the line is checked by its beginning and its
        // subtype.
        QVERIFY(written[1].startsWith("{\"type\":\"control_request\",\"request_id\":\"wenlo-interrupt-"));
        QVERIFY(written[1].contains("\"subtype\":\"interrupt\""));

        // collectEvents has read to the end, so the process is gone. Sending and interrupting must
        // both say so instead of being silently dropped.
        try {
            await(channel->send(u"again"_s));
            QFAIL("sent to an ended process");
        } catch (const ClaudeCodeError &error) {
            QVERIFY(error.isNotRunning());
        }
        try {
            await(channel->interrupt());
            QFAIL("interrupted an ended process");
        } catch (const ClaudeCodeError &error) {
            QVERIFY(error.isNotRunning());
        }
    }

    void closingInStages_data()
    {
        QTest::addColumn<QString>("scenario");
        // How many of the three signals were due before the child ended.
        QTest::addColumn<int>("stages");
        QTest::addColumn<QByteArray>("signalsReceived");
        QTest::newRow("exits when its input closes") << u"echo"_s << 0 << QByteArray();
        QTest::newRow("ends on the interrupt signal") << u"linger"_s << 1 << QByteArray("INT\n");
        QTest::newRow("ignores the interrupt signal") << u"ignore-sigint"_s << 2 << QByteArray("INT\nTERM\n");
        // The kill signal can't be caught, so it leaves no trace.
        QTest::newRow("ignores both: killed") << u"ignore-sigint,ignore-sigterm"_s << 3 << QByteArray("INT\nTERM\n");
    }
    void closingInStages()
    {
        QFETCH(QString, scenario);
        QFETCH(int, stages);
        QFETCH(QByteArray, signalsReceived);
        FakeClaudeHome home;
        home.setScenario(scenario);
        // Each delay counts from the stage before: the interrupt is due 1000 ms after the close,
        // the terminate signal at 1500 ms and the kill at 2000 ms.
        const ChannelCloseDelays delays {1000ms, 500ms, 500ms};
        const auto channel = launchFake(home, {}, {}, delays);
        await(channel->send(u"hello"_s));
        QElapsedTimer elapsed;
        // Started right before the close, because the delays run from there and not from the
        // launch.
        elapsed.start();
        channel->close();
        const QList<ClaudeEvent> events = collectEvents(*channel);
        const std::chrono::milliseconds waits[] {delays.interrupt, delays.terminate, delays.kill};
        // Adds up the first stages delays: 0, 1000, 1500 or 2000 ms for 0 to 3 stages.
        const std::chrono::milliseconds due = std::accumulate(waits, waits + stages, 0ms);
        const QByteArray took = QByteArray::number(elapsed.elapsed());
        if (stages == 0)
            QVERIFY2(elapsed.elapsed() < delays.interrupt.count(), took); // before any signal was due
        else
            QVERIFY2(elapsed.elapsed() >= due.count() * 9 / 10, took); // timers may fire a little early
        // A signal ends a run without an error.
        QCOMPARE(events.last(), ClaudeEvent::turnFinished());
        // The message was answered in full before the close took effect: started, a delta, the
        // text and the finished turn. The signal adds nothing.
        QCOMPARE(events.size(), 4);
        // No late signal either.
        QTest::qWait(1700);
        QCOMPARE(home.receivedSignals(), signalsReceived);
    }

    void writingToAChildThatDoesNotRead()
    {
        FakeClaudeHome home;
        home.setScenario(u"no-read"_s);
        // The third delay is left at its default.
        const auto channel = launchFake(home, {}, {}, {300ms, 300ms});
        int ticks = 0;
        QTimer ticker;
        // The ticks show that the event loop kept turning. A send that blocked the thread would
        // hold them back.
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        QElapsedTimer elapsed;
        elapsed.start();
        // Far more than a pipe holds: the write is buffered, never awaited.
        await(channel->send(QString(8 * 1024 * 1024, u'x')));
        await(channel->send(u"more"_s));
        // Bounds both sends together, so a wait for the child to read would show here too.
        QVERIFY2(elapsed.elapsed() < 10'000, qPrintable(QString::number(elapsed.elapsed())));
        channel->close();
        // The child is ended with most of its input unread, and that is not reported as a failed
        // write.
        QCOMPARE(collectEvents(*channel), QList<ClaudeEvent>());
        // Ten ticks of 20 ms are about 200 ms, less than the 300 ms before the first signal.
        QVERIFY(ticks >= 10);
    }

    void theRunIsLogged()
    {
        // Debug messages of these categories have to be switched on before the launch, or the
        // first line would be missing.
        QLoggingCategory::setFilterRules(u"wenlo.*.debug=true"_s);
        // Declared before the channel, so it is destroyed after it and still records what the
        // channel says at its end.
        MessageLog log;
        FakeClaudeHome home;
        const auto channel = launchFake(home);
        // Taken while the process runs, since the expected lines all begin with it.
        const QString pid = QString::number(channel->processId());
        await(channel->send(u"hello"_s));
        channel->close();
        collectEvents(*channel);
        // Events are logged by kind alone, without their content, so neither the message nor the
        // answer appears here.
        const QStringList expected {
            u"Claude Code "_s + pid + u" started"_s,
            u"Claude Code "_s + pid + u": started"_s,
            u"Claude Code "_s + pid + u": textDelta"_s,
            u"Claude Code "_s + pid + u": text"_s,
            u"Claude Code "_s + pid + u": turnFinished"_s,
            u"Claude Code "_s + pid + u" output ended"_s,
        };
        // The whole list is compared, so an extra line in this category fails the test. Messages
        // of other categories don't matter.
        QCOMPARE(log.messages("wenlo.conversation"), expected);
    }
};

WENLO_TEST_MAIN(TestClaudeChannel)
#include "tst_claude_channel.moc"
