// Conversations with the Claude Code stand-in as a real child process,
// through the real engine, saved through the application model on the
// sample service.

#include "ConversationTesting.h"
#include "FakeClaude.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

// The application model's periodic refresh sleeps for 30 seconds and is
// still asleep when the test program ends; it is not ours to end, and
// waking it early trips UBSan in its timer wait (QTimer::timeout awaited
// through QCoro), so its sleeping frame is not reported as a leak.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:wenlo::AppTask::sleep\n";
}

namespace {

const QUuid fakeDraftID(u"0199a000-0000-7000-8000-00000000d001"_s);

// The texts of the user lines the stand-in read, in order.
QStringList userLines(const FakeClaudeHome &home)
{
    QStringList texts;
    for (const QByteArray &line : home.stdinLines().split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        if (object.value(u"type") == u"user"_s)
            texts.append(object.value(u"message").toObject().value(u"content").toString());
    }
    return texts;
}

bool hasInterruptLine(const FakeClaudeHome &home)
{
    return home.stdinLines().contains(R"("subtype":"interrupt")");
}

// Whether the process is still there (and not yet reaped).
bool processExists(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

QStringList kindsAndTexts(const QList<SavedMessage> &messages)
{
    QStringList lines;
    for (const SavedMessage &m : messages)
        lines.append(wireName(m.kind).toString() + u": "_s + m.text + (m.failed ? u" !"_s : QString()));
    return lines;
}

// Everything one test needs: the stand-in installed in a home of its own,
// the application model signed in, and a conversation.
struct Run {
    explicit Run(const QString &scenario)
        : signedIn(home.path(u"settings.ini"_s))
        , engine(home.engineOptions())
        , defaults(home.path(u"defaults.ini"_s), QSettings::IniFormat)
    {
        QStandardPaths::setTestModeEnabled(true);
        home.install();
        home.setScenario(scenario);
        ConversationModel::Timing timing;
        timing.revealInterval = 5ms;
        timing.stopGrace = 300ms;
        model = std::make_unique<ConversationModel>(signedIn.app, engine, defaults, timing, Clock::system());
    }
    ~Run()
    {
        // End the child and let its channel go before the home goes.
        model.reset();
        QTest::qWait(50);
        runQueuedCalls();
    }

    void waitIdle()
    {
        QTRY_VERIFY_WITH_TIMEOUT(model->status().isIdle() && model->items().size() > 1, 20000);
    }

    FakeClaudeHome home;
    SignedInAppModel signedIn;
    ClaudeCodeEngine engine;
    QSettings defaults;
    std::unique_ptr<ConversationModel> model;
};

} // namespace

class TestConversationRuns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void messageToSavedTranscriptAndBack();
    void resumeThatFailsReplays_data();
    void resumeThatFailsReplays();
    void mcpWarningAndFailedTurn();
    void processDiesWithoutResult();
    void stopThatTheChildIgnores();
};

void TestConversationRuns::messageToSavedTranscriptAndBack()
{
    // The stand-in holds each reply's end until the test lets it go.
    Run run(u"conversation,hold"_s);
    Draft draft;
    draft.id = fakeDraftID;
    draft.typeKey = u"policy"_s;
    draft.title = u"Pricing policy"_s;
    draft.createdAt = utc("2026-03-01T10:00:00Z");
    run.signedIn.service.insertDraft(draft);

    // A file attached to the first message.
    const QString file = run.home.path(u"price list.csv"_s);
    QFile csv(file);
    QVERIFY(csv.open(QIODevice::WriteOnly));
    csv.write("espresso;32\n");
    csv.close();
    run.model->attach({file});
    QCOMPARE(run.model->attachments().size(), 1);

    // Every state of the answer items, to see the reveal's steps.
    QStringList seen;
    connect(run.model.get(), &ConversationModel::itemsChanged, this, [&] {
        if (run.model->items().isEmpty())
            return;
        const ConversationItem &last = run.model->items().constLast();
        if (const auto *assistant = last.kind.asAssistant(); assistant && last.isStreaming)
            seen.append(assistant->text);
    });

    run.model->send(u"Show me the tools"_s);
    QCOMPARE(run.model->status(), ConversationStatus::connecting());
    QTRY_VERIFY_WITH_TIMEOUT(run.model->status() == ConversationStatus::responding(), 20000);
    QVERIFY(run.model->submit(u"and then?"_s));
    QCOMPARE(run.model->waiting().size(), 1);
    run.home.releaseTurns();
    QTRY_COMPARE_WITH_TIMEOUT(userLines(run.home).size(), 2, 20000);
    run.waitIdle();

    QCOMPARE(userLines(run.home),
        (QStringList {u"Show me the tools\n\nI attached these files (in your current folder; read them with the Read "
                      u"tool):\n- price list.csv"_s,
            u"and then?"_s}));
    // One process served both messages, in the conversation's folder.
    QCOMPARE(run.home.records().size(), 1);
    const QJsonObject record = run.home.records().constFirst();
    QVERIFY(QFile::exists(QDir(record.value(u"cwd").toString()).filePath(u"price list.csv"_s)));
    QVERIFY(seen.contains(u"Let me"_s));

    const QStringList expected {
        u"user: Show me the tools [price list.csv]"_s,
        u"assistant: Let me look."_s,
        u"activity: Searched for “pricing”"_s,
        u"activity: Read “Crew handbook”"_s,
        u"activity: Read a page on example.com"_s,
        u"draft: "_s + fakeDraftID.toString(QUuid::WithoutBraces),
        u"question: Who sets our prices?"_s,
        u"email: New prices"_s,
        u"activity: Recorded the answer"_s,
        u"activity: Unassigned a question"_s,
        u"activity: Set aside a document with nothing new"_s,
        u"activity!: Couldn't read the entry: no entry e-1"_s,
        u"assistant: All done."_s,
        u"user: and then?"_s,
        u"assistant: Hello"_s,
    };
    QCOMPARE(transcript(run.model->items()), expected);
    QTRY_VERIFY(run.model->drafts().contains(fakeDraftID));
    QCOMPARE(run.model->drafts().value(fakeDraftID).title, u"Pricing policy"_s);

    // The server holds every item, in order, under the first message's title
    // and the conversation's Claude session.
    QVERIFY(run.model->conversationID());
    const QUuid id = *run.model->conversationID();
    QTRY_COMPARE(awaited(run.signedIn.service.conversation(id)).messages.size(), expected.size());
    const ConversationTranscript saved = awaited(run.signedIn.service.conversation(id));
    QCOMPARE(saved.conversation.title, u"Show me the tools"_s);
    QCOMPARE(saved.conversation.claudeSessionID, run.model->claudeSessionID());
    QCOMPARE(saved.messages.constFirst().attachments, QStringList {u"price list.csv"_s});
    QCOMPARE(kindsAndTexts(saved.messages).last(), u"assistant: Hello"_s);
    QVERIFY(kindsAndTexts(saved.messages).contains(u"activity: Couldn't read the entry: no entry e-1 !"_s));

    // Renamed on the server, then reopened: the same items, and the next
    // message resumes the same Claude session.
    awaited(run.signedIn.app.updateConversation(id, u"Tools tour"_s, std::nullopt));
    const std::optional<QUuid> session = run.model->claudeSessionID();
    run.model->startNew();
    QVERIFY(run.model->items().isEmpty());
    awaited(run.model->openSaved(id));
    QCOMPARE(transcript(run.model->items()), expected);
    QCOMPARE(run.model->persistedCount(), expected.size());
    QCOMPARE(run.model->claudeSessionID(), session);
    QVERIFY(run.model->isResumable());
    QCOMPARE(awaited(run.signedIn.service.conversation(id)).conversation.title, u"Tools tour"_s);

    run.model->send(u"hi again"_s);
    QTRY_COMPARE_WITH_TIMEOUT(run.home.records().size(), 2, 20000);
    const QStringList arguments = FakeClaudeHome::arguments(run.home.records().last());
    QCOMPARE(arguments.mid(arguments.indexOf(u"--resume"_s), 2),
        (QStringList {u"--resume"_s, session->toString(QUuid::WithoutBraces)}));
    QTRY_VERIFY_WITH_TIMEOUT(run.model->status().isIdle(), 20000);
    QTRY_COMPARE(awaited(run.signedIn.service.conversation(id)).messages.size(), expected.size() + 2);
}

void TestConversationRuns::resumeThatFailsReplays_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("the process lives on") << u"conversation,resume-fails"_s;
    // Then the failed turn, the exit's error and the end of the output come
    // together.
    QTest::newRow("the process exits") << u"conversation,resume-fails,resume-exits"_s;
}

void TestConversationRuns::resumeThatFailsReplays()
{
    QFETCH(QString, scenario);
    Run run(scenario);
    const SavedConversation saved = awaited(run.signedIn.service.createConversation(u"Earlier"_s));
    const QUuid oldSession = uuid(7);
    awaited(run.signedIn.service.updateConversation(saved.id, std::nullopt, oldSession));
    SavedMessage question {SavedMessage::Kind::user, u"What do we charge?"_s, {}, std::nullopt, false};
    SavedMessage answer {SavedMessage::Kind::assistant, u"32 kroner."_s, {}, std::nullopt, false};
    awaited(run.signedIn.service.appendMessages(saved.id, {question, answer}));

    awaited(run.model->openSaved(saved.id));
    run.model->send(u"And for tea?"_s);
    // Waits while the reply runs.
    QVERIFY(run.model->submit(u"And coffee?"_s));
    const QStringList expected {u"user: What do we charge?"_s, u"assistant: 32 kroner."_s, u"user: And for tea?"_s,
        u"assistant: Hello"_s, u"user: And coffee?"_s, u"assistant: Hello"_s};
    QTRY_COMPARE_WITH_TIMEOUT(transcript(run.model->items()), expected, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(run.model->status().isIdle(), 20000);

    // The first run resumed and failed without output; the second started a
    // new session, was told what was said, and served the waiting message.
    QCOMPARE(run.home.records().size(), 2);
    const QStringList first = FakeClaudeHome::arguments(run.home.records().constFirst());
    QVERIFY(first.contains(u"--resume"_s));
    const QStringList second = FakeClaudeHome::arguments(run.home.records().last());
    const QString newSession = second.value(second.indexOf(u"--session-id"_s) + 1);
    QVERIFY(!newSession.isEmpty());
    QCOMPARE(run.model->claudeSessionID(), QUuid(newSession));
    QCOMPARE(userLines(run.home),
        (QStringList {u"And for tea?"_s,
            u"We're continuing an earlier conversation. Here's what was said:\n\nMe: What do we charge?\nYou: 32 "
            u"kroner.\n\nNow: And for tea?"_s,
            u"And coffee?"_s}));
    // The failed run's process is gone, not left waiting for input.
    QTRY_VERIFY_WITH_TIMEOUT(!processExists(run.home.records().constFirst().value(u"pid").toInteger()), 20000);
    QTRY_COMPARE(awaited(run.signedIn.service.conversation(saved.id)).conversation.claudeSessionID,
        std::optional<QUuid>(QUuid(newSession)));
    // Nothing of the failure was shown or saved.
    QTRY_COMPARE(kindsAndTexts(awaited(run.signedIn.service.conversation(saved.id)).messages), expected);
}

void TestConversationRuns::mcpWarningAndFailedTurn()
{
    Run run(u"conversation,mcp-failed"_s);
    run.model->send(u"please fail"_s);
    QTRY_VERIFY_WITH_TIMEOUT(run.model->status().isFailed(), 20000);
    QCOMPARE(run.model->status().failureText(), u"The model is overloaded."_s);
    QCOMPARE(transcript(run.model->items()),
        (QStringList {u"user: please fail"_s,
            u"error: Claude Code couldn't connect to Wenlo. Check that the Wenlo server is reachable."_s,
            u"error: The model is overloaded."_s}));
    // The process serves the next message.
    QVERIFY(run.model->submit(u"hello"_s));
    QTRY_VERIFY_WITH_TIMEOUT(run.model->status().isIdle(), 20000);
    QCOMPARE(run.home.records().size(), 1);
    QCOMPARE(transcript(run.model->items()).last(), u"assistant: Hello"_s);
}

void TestConversationRuns::processDiesWithoutResult()
{
    Run run(u"conversation"_s);
    run.model->send(u"die now"_s);
    QTRY_VERIFY_WITH_TIMEOUT(run.model->status().isFailed(), 20000);
    QCOMPARE(transcript(run.model->items()).last(), u"error: Claude Code ended the conversation."_s);
    QVERIFY(!run.model->hasChannel());
    // The next message starts a new run.
    run.model->send(u"hello"_s);
    QTRY_VERIFY_WITH_TIMEOUT(run.model->status().isIdle(), 20000);
    QCOMPARE(run.home.records().size(), 2);
}

void TestConversationRuns::stopThatTheChildIgnores()
{
    Run run(u"conversation,ignore-interrupt"_s);
    run.model->send(u"go slow"_s);
    QTRY_VERIFY_WITH_TIMEOUT(transcript(run.model->items()).contains(u"assistant: Thinking about it …"_s), 20000);
    QCOMPARE(run.model->status(), ConversationStatus::responding());
    run.model->stop();
    QVERIFY(run.model->isStopping());
    QTRY_VERIFY_WITH_TIMEOUT(run.model->status().isIdle(), 20000);
    QVERIFY(hasInterruptLine(run.home));
    QVERIFY(!run.model->isStopping());
    // Ended here: no error, nothing streaming, the process kept.
    QCOMPARE(transcript(run.model->items()), (QStringList {u"user: go slow"_s, u"assistant: Thinking about it"_s}));
    QVERIFY(run.model->hasChannel());
}

WENLO_TEST_MAIN(TestConversationRuns)
#include "tst_conversation_runs.moc"
