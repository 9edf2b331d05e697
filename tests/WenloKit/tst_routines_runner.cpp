#include "AppModelTesting.h"
#include "FakeClaude.h"
#include "TestSupport.h"

#include "WenloKit/Routines/RoutineRunner.h"
#include "WenloKit/Support/Text.h"

#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>

using namespace wenlo;
using namespace std::chrono_literals;

namespace {

// Whether a child process of this test still runs (a Claude Code stand-in
// whose staged close is under way).
bool hasChildProcesses()
{
    // Linux lists children under the thread that started them, so the main thread's list alone
    // would miss a process started from a worker thread.
    for (const QString &thread : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(QStringLiteral("/proc/self/task/%1/children").arg(thread));
        // A thread can end between the listing and this open; its file then fails to open and is
        // passed over. A list of nothing but white space means that the thread has no children.
        if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty())
            return true;
    }
    return false;
}

// One routine runner over the sample workspace, signed in, with the Claude
// Code stand-in installed and every limit short.
struct RunnerFixture {
    // The order of these members matters: engine is built from home's options, and runner is built
    // on app, engine and data. Members are destroyed in reverse, so the runner goes before what it
    // was given.
    test::ModelFixture app;
    test::FakeClaudeHome home;
    ClaudeCodeEngine engine;
    QTemporaryDir data;
    // Read through the runner's callback at the time of the call, so a change made after
    // construction still takes effect. The same goes for clockJump, which the clock callback adds
    // to the real reading.
    bool claudeAllowed = true;
    std::chrono::nanoseconds clockJump {0};
    std::unique_ptr<RoutineRunner> runner;

    explicit RunnerFixture(const char *scenario, bool install = true)
        : engine(home.engineOptions())
    {
        if (install)
            home.install();
        home.setScenario(QString::fromLatin1(scenario));
        app.connect();
        // Built last, because options() reads the data folder. The callbacks capture this fixture
        // by address, so it must stay where it was built.
        runner = std::make_unique<RoutineRunner>(*app.model, engine, app.settings, [this] { return claudeAllowed; },
                                                 options());
    }

    // Lets every stand-in end and its channel's close finish, so that no
    // task outlives the test.
    ~RunnerFixture()
    {
        runner.reset();
        QDeadlineTimer limit(10s);
        while (hasChildProcesses() && !limit.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        test::ModelFixture::settle(20);
    }

    // Gives a fresh value at each call, so a test can change one limit and hand the copy to a
    // runner of its own without touching the others.
    RoutineRunner::Options options()
    {
        RoutineRunner::Options options;
        // Generous: only the tests of the limit shorten it.
        options.timeout = 60s;
        options.conversationsFolder = data.filePath(QStringLiteral("Conversations"));
        options.clockCheck = 20ms;
        options.continuousClock = [this] { return continuousNow() + clockJump; };
        return options;
    }

    // Puts a run straight into the sample's queue under a new id, without a poll. The prompt
    // travels beside the run, not inside it, as it does in the answer to a claim.
    QUuid queue(const char *prompt = "Remind the customers whose invoices are overdue.")
    {
        RoutineRun run;
        run.id = QUuid::createUuid();
        run.routineID = QUuid::createUuid();
        run.title = QStringLiteral("Overdue invoices");
        run.reason = RoutineRun::Reason::schedule;
        run.createdAt = QDateTime::currentDateTimeUtc();
        app.sample.queueRun(ClaimedRoutineRun {run, QString::fromUtf8(prompt)});
        return run.id;
    }

    // Fetches the list anew at each call, so QTRY_COMPARE can wait on its result for a state to
    // change. An id that isn't listed gives a default-built run, not a failure, so a caller learns
    // of it only through the fields it compares.
    RoutineRun listed(const QUuid &id)
    {
        const auto runs = test::awaited(app.sample.routineRuns(std::nullopt));
        const auto found = std::find_if(runs.cbegin(), runs.cend(), [&](const RoutineRun &r) { return r.id == id; });
        return found == runs.cend() ? RoutineRun {} : *found;
    }

    QString runFolder(const QUuid &id) const
    {
        return QDir(data.filePath(QStringLiteral("Conversations"))).filePath(QStringLiteral("routine-") + uuidUpper(id));
    }

    qsizetype count(const char *operation) const { return app.script->count(QString::fromLatin1(operation)); }
};

} // namespace

// Slots ending in _data supply the rows for the slot of the same name. The test slots build their
// own fixture, so runs, settings and counts don't carry over from one test or row to the next.
class TestRoutinesRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void carriesOutAQueuedRun()
    {
        RunnerFixture f("routine");
        const QUuid id = f.queue();
        QSignalSpy current(f.runner.get(), &RoutineRunner::currentChanged);
        // Starting points for the reload checks at the end: connecting the model may already have
        // loaded these lists, so growth is what counts.
        const qsizetype runsLoads = f.count("routineRuns");
        const qsizetype inboxLoads = f.count("drafts");

        // Forced, because the routines setting starts as off, and an unforced turn would claim
        // nothing.
        test::awaited(f.runner->pollOnce(true));

        const RoutineRun run = f.listed(id);
        QCOMPARE(run.error, QString());
        QCOMPARE(run.status, RoutineRun::Status::done);
        QCOMPARE(run.summary, QStringLiteral("Prepared 2 reminder drafts.")); // the last text, trimmed
        QCOMPARE(f.runner->lastError(), std::nullopt);
        QCOMPARE(f.runner->current(), std::nullopt);
        QCOMPARE(current.size(), 2); // set, then cleared
        QVERIFY(!f.runner->isWorking());
        QCOMPARE(f.count("claimRoutineRun"), 2); // the run, then an empty queue
        QCOMPARE(f.count("finishRoutineRun"), 1);

        // Claude Code ran in the run's own folder, named the run to the
        // server, got the background prompt and the server's prompt.
        const auto records = f.home.records();
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().value(u"cwd").toString(), f.runFolder(id));
        const QStringList arguments = test::FakeClaudeHome::arguments(records.first());
        // The value follows its flag. If the flag were missing, indexOf would give -1 and this
        // would read argument 0, so the comparison would fail without running off the list.
        QCOMPARE(arguments.at(arguments.indexOf(QStringLiteral("--model")) + 1), QStringLiteral("opus"));
        QVERIFY(!arguments.contains(QStringLiteral("--effort")));
        QVERIFY(arguments.at(arguments.indexOf(QStringLiteral("--append-system-prompt")) + 1)
                    .startsWith(QStringLiteral("You're running a Wenlo routine in the background")));
        // A key missing anywhere along this chain gives an empty object, so the header below would
        // read as empty text and fail the comparison. The header carries the id in small letters,
        // unlike the folder name.
        const QJsonObject server = QJsonDocument::fromJson(f.home.mcpCopy())
                                       .object()
                                       .value(u"mcpServers")
                                       .toObject()
                                       .value(u"wenlo")
                                       .toObject();
        QCOMPARE(server.value(u"headers").toObject().value(u"X-Wenlo-Routine-Run").toString(), uuidLower(id));
        QVERIFY(f.home.stdinLines().contains("Remind the customers whose invoices are overdue."));
        QVERIFY(!QFileInfo::exists(f.runFolder(id)));

        // The lists a routine can change are reloaded.
        QTRY_VERIFY(f.count("routineRuns") > runsLoads && f.count("drafts") > inboxLoads);
        // Waited for, because the turn can be over before the reloads have been asked for.
        QTRY_VERIFY(f.count("actions") > 0 && f.count("openQuestions") > 0 && f.count("coverage") > 0);
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QByteArray>("prompt"); // the server's prompt, when it matters
        QTest::addColumn<bool>("install");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("error");
        // A run that ends well without any text counts as done: neither the summary nor the error
        // is filled in.
        QTest::newRow("no text") << QStringLiteral("routine-silent") << QByteArray() << true
                                 << int(RoutineRun::Status::done) << QString() << QString();
        QTest::newRow("turn failed") << QStringLiteral("routine-error") << QByteArray() << true
                                     << int(RoutineRun::Status::failed) << QString()
                                     << QStringLiteral("The tool budget ran out");
        // Here the process itself ends badly, so the exit code goes into the error. The row after
        // this one covers a clean exit in mid-turn, which has no code to tell of.
        QTest::newRow("process failed") << QStringLiteral("exit-silent") << QByteArray() << true
                                        << int(RoutineRun::Status::failed) << QString()
                                        << QStringLiteral("Claude Code stopped unexpectedly (exit code 1).");
        // Exits cleanly in the middle of the turn: only the runner can tell.
        QTest::newRow("process ended") << QStringLiteral("conversation") << QByteArray("Now die.") << true
                                       << int(RoutineRun::Status::failed) << QString()
                                       << QStringLiteral("Claude Code stopped before it finished.");
        // The scenario name does double duty: outcomes() looks for "hang" and shortens the time
        // limit for this row, since the fixture's 60 seconds would hold up the test.
        QTest::newRow("too long") << QStringLiteral("hang") << QByteArray() << true << int(RoutineRun::Status::failed)
                                  << QString() << QStringLiteral("It took too long and was stopped.");
        // The expected text comes from ClaudeCodeError itself, so a change of its wording doesn't
        // break this row.
        QTest::newRow("not installed") << QStringLiteral("routine") << QByteArray() << false
                                       << int(RoutineRun::Status::failed) << QString()
                                       << ClaudeCodeError::notInstalled().message();
    }

    void outcomes()
    {
        QFETCH(QString, scenario);
        QFETCH(QByteArray, prompt);
        QFETCH(bool, install);
        QFETCH(int, status);
        QFETCH(QString, summary);
        QFETCH(QString, error);
        RunnerFixture f(scenario.toLatin1().constData(), install);
        if (scenario == u"hang") {
            RoutineRunner::Options options = f.options();
            options.timeout = 300ms;
            // The new runner is built before the assignment destroys the old one, so for a moment
            // both exist on the same model and settings. The old one hasn't been polled, so it has
            // no run in hand.
            f.runner = std::make_unique<RoutineRunner>(*f.app.model, f.engine, f.app.settings, [] { return true; },
                                                       options);
        }
        // An empty prompt in the row means that the text doesn't matter, and queue() falls back on
        // its own.
        const QUuid id = prompt.isEmpty() ? f.queue() : f.queue(prompt.constData());
        test::awaited(f.runner->pollOnce(true));
        const RoutineRun run = f.listed(id);
        // The status is held as a number in the table, so the enum needs no registration with Qt's
        // type system.
        QCOMPARE(int(run.status), status);
        QCOMPARE(run.summary, summary);
        QCOMPARE(run.error, error);
        // lastError mirrors the run: a failed run leaves its own error text there, a done run
        // leaves nothing. An empty text would not do for the second case, since the optional must
        // hold no value.
        QCOMPARE(f.runner->lastError(), status == int(RoutineRun::Status::failed) ? std::optional(run.error) : std::nullopt);
        QCOMPARE(f.count("finishRoutineRun"), 1);
        QVERIFY(!QFileInfo::exists(f.runFolder(id)));
    }

    void timeLimitCountsSleep()
    {
        // The machine sleeps past the limit: the continuous clock jumps
        // 901 seconds once the run's deadline is set, while the timers
        // underneath would still wait for 15 minutes.
        RunnerFixture f("hang");
        RoutineRunner::Options options = f.options();
        options.timeout = 900s;
        // Readings 1 and 2 give the real time; from reading 3 on, 901 seconds are added, which is
        // one more than the limit of 900. The run is therefore over its deadline at the first
        // check that uses such a reading, after milliseconds of real time.
        int readings = 0;
        QUuid id;
        QFile::Permissions folderMode;
        options.continuousClock = [&] {
            // The first reading sets the deadline; the run's folder exists.
            if (++readings == 1)
                folderMode = QFileInfo(f.runFolder(id)).permissions();
            return continuousNow() + (readings > 2 ? std::chrono::nanoseconds(901s) : std::chrono::nanoseconds(0));
        };
        f.runner = std::make_unique<RoutineRunner>(*f.app.model, f.engine, f.app.settings, [] { return true; }, options);
        // The clock callback looks the folder up by this id, so it must be set before the poll.
        // The runner is built earlier, which works as long as it doesn't read the clock on
        // construction.
        id = f.queue();
        test::awaited(f.runner->pollOnce(true));
        QCOMPARE(f.listed(id).error, QStringLiteral("It took too long and was stopped."));
        // This is mode 0700. Qt reports the rights twice, as the owner's and as the current
        // user's, who are the same here; an exact match also rules out any right for group or
        // others.
        QCOMPARE(folderMode, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
                                 | QFile::WriteUser | QFile::ExeUser);
        QVERIFY(!QFileInfo::exists(f.runFolder(id)));
    }

    void foldersItMakesArePrivate()
    {
        // Whatever the umask lets through, the Conversations folder that the
        // first run makes is closed to others, like the run's own folder.
        const mode_t previous = ::umask(0);
        // The umask belongs to the whole process, and a failed QCOMPARE returns early, so a guard
        // puts it back on every way out.
        const auto restore = qScopeGuard([previous] { ::umask(previous); });
        RunnerFixture f("routine");
        const QString conversations = f.data.filePath(QStringLiteral("Conversations"));
        // The folder must be new, or the mode checked below could be one that the runner didn't
        // set.
        QVERIFY(!QFileInfo::exists(conversations));
        const QUuid id = f.queue();
        test::awaited(f.runner->pollOnce(true));
        QCOMPARE(f.listed(id).status, RoutineRun::Status::done);
        // Conversations itself stays after the run, and can still be examined; the run's own
        // folder inside it is removed.
        QCOMPARE(QFileInfo(conversations).permissions(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                             | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QVERIFY(!QFileInfo::exists(f.runFolder(id)));
    }

    void aFolderThatCantBeMade()
    {
        // The Conversations folder would lie inside a file: the run fails
        // with the reason, is reported once, and Claude Code never starts.
        RunnerFixture f("routine");
        // An ordinary file now holds the name that the runner needs for its folder, so creating
        // anything beneath it fails, whatever rights the user has.
        QFile blocker(f.data.filePath(QStringLiteral("Conversations")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QUuid id = f.queue();
        test::awaited(f.runner->pollOnce(true));
        const RoutineRun run = f.listed(id);
        QCOMPARE(run.status, RoutineRun::Status::failed);
        // Only the start is compared, because the rest names a temporary path that differs from
        // one test run to the next.
        QVERIFY2(run.error.startsWith(QStringLiteral("Couldn't prepare a folder for it: Couldn't create the folder ")),
                 qPrintable(run.error));
        QCOMPARE(f.runner->lastError(), run.error);
        QCOMPARE(f.count("finishRoutineRun"), 1);
        QCOMPARE(f.home.records().size(), 0);
        // The runner must not clear the way by deleting or replacing what it finds there.
        QVERIFY(QFileInfo(blocker.fileName()).isFile());
    }

    void nothingIsClaimed_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("forced");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("signedIn");
        // Each row breaks one condition. This one is unforced, because forcing overrides the
        // setting; the other two are forced, to show that forcing overrides neither the permission
        // nor the sign-in.
        QTest::newRow("routines off") << false << false << true << true;
        QTest::newRow("Claude Code not allowed") << true << true << false << true;
        QTest::newRow("signed out") << true << true << true << false;
    }

    void nothingIsClaimed()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, forced);
        QFETCH(bool, allowed);
        QFETCH(bool, signedIn);
        RunnerFixture f("routine");
        f.queue();
        // Stored before the runner is replaced, so the value holds whether it is read on
        // construction or at the poll.
        f.app.settings.setValue(RoutineRunner::enabledKey(), enabled);
        f.runner = std::make_unique<RoutineRunner>(*f.app.model, f.engine, f.app.settings,
                                                   [allowed] { return allowed; }, f.options());
        if (!signedIn)
            f.app.model->signOut();
        test::awaited(f.runner->pollOnce(forced));
        // Asking an empty queue counts as a claim too, so 0 means that the runner didn't ask at
        // all.
        QCOMPARE(f.count("claimRoutineRun"), 0);
        QVERIFY(!f.runner->isWorking());
    }

    void reportFailure()
    {
        RunnerFixture f("routine");
        f.queue();
        // The run itself goes well here; it is the report that is refused. Its message must still
        // reach lastError, and the run must not stay current.
        f.app.script->failures.insert(QStringLiteral("finishRoutineRun"),
                                      WenloError::server(QStringLiteral("busy"), QStringLiteral("Try later.")));
        test::awaited(f.runner->pollOnce(true));
        QCOMPARE(f.runner->lastError(), QStringLiteral("Try later."));
        QCOMPARE(f.runner->current(), std::nullopt);
    }

    void signedOutAfterTheClaim()
    {
        // The claim is answered after the sign-out: the run can't start, and
        // is reported to the workspace it was claimed in, before the session
        // (whose key the report goes with) is ended.
        RunnerFixture f("routine");
        // Marks the sign-in as a session, so that signing out has one to end; the order of calls
        // checked below depends on it.
        f.app.model->setIsSession(true);
        const QUuid id = f.queue();
        test::Gate &claim = f.app.script->hold(QStringLiteral("claimRoutineRun"));
        f.runner->pollNow(true);
        // pollNow doesn't wait for the turn, which is now stuck at the gate. Waiting for it to
        // arrive there puts the sign-out between the claim and its answer; sooner, the runner
        // might not claim at all.
        QTRY_COMPARE(claim.waiting(), 1);
        f.app.model->signOut();
        claim.open();
        QTRY_VERIFY(f.runner->lastError().has_value());
        QTRY_VERIFY(!f.runner->isWorking());
        QCOMPARE(*f.runner->lastError(), QStringLiteral("Signed out of Wenlo."));
        QCOMPARE(f.listed(id).status, RoutineRun::Status::failed);
        QCOMPARE(f.home.records().size(), 0);
        QTRY_COMPARE(f.count("endSession"), 1);
        // indexOf gives -1 for an operation that wasn't called, which would also pass. The check
        // of the run's status above is what shows that the report was made, so the two belong
        // together.
        QVERIFY(f.app.script->calls.indexOf(QStringLiteral("finishRoutineRun"))
                < f.app.script->calls.indexOf(QStringLiteral("endSession")));
    }

    // Leaving the workspace while its run works ends the run's Claude Code
    // (which holds that workspace's key) at once; the run is reported, to
    // the workspace it was claimed in, as signed out (before a sign-out ends
    // the session), and the turn claims nothing more.
    void leavingTheWorkspaceEndsItsRun_data()
    {
        QTest::addColumn<bool>("switching");
        QTest::newRow("switch") << true;
        QTest::newRow("sign-out") << false;
    }
    void leavingTheWorkspaceEndsItsRun()
    {
        QFETCH(bool, switching);
        RunnerFixture f("hang");
        const WorkspaceChoice other {QUuid::createUuid(), QStringLiteral("Other"), Role::owner};
        // The sample must know the second workspace before the model can switch to it.
        f.app.sample.addWorkspace(other);
        f.app.model->setIsSession(true);
        const QUuid id = f.queue();
        f.runner->pollNow(true);
        QTRY_COMPARE(f.home.records().size(), 1);
        const qint64 pid = f.home.records().constFirst().value(u"pid").toInteger();
        QTRY_VERIFY(f.runner->current().has_value());
        // Signal 0 sends nothing and merely asks whether the process exists. Without this check,
        // the later one could pass for a process id that was wrong from the start.
        QVERIFY(::kill(pid_t(pid), 0) == 0);
        const qsizetype claims = f.count("claimRoutineRun");

        if (switching)
            test::awaited(f.app.model->switchWorkspace(other.id));
        else
            f.app.model->signOut();
        QTRY_VERIFY_WITH_TIMEOUT(!f.runner->isWorking(), 10000);
        // A process that has ended but hasn't been collected still answers signal 0, so this
        // passes once the child is both dead and reaped.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(pid), 0) != 0, 10000);
        const RoutineRun run = f.listed(id);
        QCOMPARE(run.status, RoutineRun::Status::failed);
        QCOMPARE(run.error, QStringLiteral("Signed out of Wenlo."));
        QCOMPARE(f.runner->lastError(), QStringLiteral("Signed out of Wenlo."));
        QCOMPARE(f.count("finishRoutineRun"), 1);
        QCOMPARE(f.count("claimRoutineRun"), claims);
        QVERIFY(!QFileInfo::exists(f.runFolder(id)));
        // The session ends with a sign-out, not with a switch, so the order of the report and the
        // end is checked for that row alone.
        if (!switching) {
            QTRY_COMPARE(f.count("endSession"), 1);
            QVERIFY(f.app.script->calls.indexOf(QStringLiteral("finishRoutineRun"))
                    < f.app.script->calls.indexOf(QStringLiteral("endSession")));
        }
    }

    void switchingOnStoresAndPolls()
    {
        RunnerFixture f("routine");
        const QUuid id = f.queue();
        QSignalSpy enabled(f.runner.get(), &RoutineRunner::isEnabledChanged);
        f.runner->setEnabled(true);
        QCOMPARE(f.app.settings.value(RoutineRunner::enabledKey()).toBool(), true);
        QTRY_COMPARE(f.listed(id).status, RoutineRun::Status::done);
        // The run is reported before its turn is over. Waiting for the end makes sure that the
        // next setEnabled starts a turn of its own.
        QTRY_VERIFY(!f.runner->isWorking());
        f.runner->setEnabled(true); // the same value: stored, no signal, another turn
        QCOMPARE(enabled.size(), 1);
        // Claim 1 gets the run and claim 2 finds the queue empty, both in the first turn; claim 3
        // is the second turn's look at the empty queue.
        QTRY_COMPARE(f.count("claimRoutineRun"), 3);
        f.runner->setEnabled(false);
        QCOMPARE(f.app.settings.value(RoutineRunner::enabledKey()).toBool(), false);
        QCOMPARE(enabled.size(), 2);
    }

    void restartingTheLoopKeepsAClaimedRun()
    {
        // The first loop is at work on a claimed run when a second loop
        // replaces it: the run is still carried out and reported once.
        RunnerFixture f("hang");
        // Turns of the loop aren't forced, so without this setting the loop would claim nothing.
        f.app.settings.setValue(RoutineRunner::enabledKey(), true);
        RoutineRunner::Options options = f.options();
        options.timeout = 300ms;
        f.runner = std::make_unique<RoutineRunner>(*f.app.model, f.engine, f.app.settings, [] { return true; },
                                                   options);
        const QUuid id = f.queue();
        // With an hour between turns, the first turn of each loop is the only one that can fall
        // within the test.
        f.runner->startLoop(1h);
        // The second loop must start while the run is in hand, and the 300 ms limit leaves that
        // long before the hanging run is stopped.
        QTRY_VERIFY(f.runner->current().has_value());
        f.runner->startLoop(1h);
        QVERIFY(f.runner->isLooping());
        QTRY_COMPARE(f.listed(id).status, RoutineRun::Status::failed);
        QTRY_VERIFY(!f.runner->isWorking());
        QCOMPARE(f.count("finishRoutineRun"), 1);
        QCOMPARE(f.count("claimRoutineRun"), 2); // the second loop's first turn found the first at work
    }

    void loopPollsAgainAfterTheInterval()
    {
        RunnerFixture f("routine");
        f.app.settings.setValue(RoutineRunner::enabledKey(), true);
        f.runner = std::make_unique<RoutineRunner>(*f.app.model, f.engine, f.app.settings, [] { return true; },
                                                   f.options());
        f.runner->startLoop(50ms);
        // The run is queued after the loop has begun to look, so a later turn has to find it,
        // without a call from the test.
        QTRY_VERIFY(f.count("claimRoutineRun") >= 1);
        const QUuid id = f.queue();
        QTRY_COMPARE(f.listed(id).status, RoutineRun::Status::done);
    }
};

// The class is declared in a source file, so the code that moc generates for its Q_OBJECT has to
// be included after it.
WENLO_TEST_MAIN(TestRoutinesRunner)
#include "tst_routines_runner.moc"
