/*
 * Checks how the Claude Code executable is found, how the login shell's PATH is read and cached,
 * how a child's PATH and environment are put together, and how sub-commands are run and stopped.
 * Pure functions are tested with data tables, where each `_data` slot feeds the slot of the same
 * name. The other tests build a temporary home with a fake executable and usually a bash profile,
 * then wait for the asynchronous result with `await`. Every shell start leaves a line in the home
 * folder, so a test can tell a cached answer from a new read. Where age matters, a hand-moved
 * clock replaces real waiting.
 */
#include "FakeClaude.h"
#include "TestSupport.h"

#include "WenloKit/ClaudeCode/ClaudeCodeLocator.h"
#include "WenloKit/ClaudeCode/RunFolder.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QtTest>

#include <csignal>
#include <memory>

using namespace wenlo;
using namespace wenlo::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// A login profile that counts its runs and puts `folders` (relative to the
// home folder) before the system's PATH; `extra` is shell text run after.
void writeProfile(const FakeClaudeHome &home, const QStringList &folders, const QByteArray &extra = {})
{
    // Counting comes first, so a run is recorded even when `extra` ends the shell or hangs it.
    QByteArray profile = "echo run >> \"$HOME/shell-runs\"\n";
    // Each export puts its folder in front of the ones before it, so the list is walked backwards
    // to keep its order. For {system, tools}, tools is exported first and system second, which
    // gives system:tools:$PATH.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        profile += "export PATH=\"$HOME/" + it->toUtf8() + ":$PATH\"\n";
    profile += extra;
    QFile file(home.path(QStringLiteral(".bash_profile")));
    // Truncating lets a test call this again to swap the profile halfway through. QVERIFY returns
    // only from this helper on failure, so the calling test is marked failed but carries on.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(profile);
}

int shellRuns(const FakeClaudeHome &home)
{
    // The profile appends one line per start, so the number of newlines is the number of shell
    // starts.
    return int(readFile(home.path(QStringLiteral("shell-runs"))).count('\n'));
}

QStringList folderEntries(const QString &folder)
{
    // Hidden entries are included so that a leftover file whose name starts with a dot would also
    // be noticed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A monotonic clock that only moves when told.
struct ManualClock {
    // The time sits behind a shared pointer so that the clock and each function made from it see
    // the same value.
    std::shared_ptr<SteadyTime> time = std::make_shared<SteadyTime>(std::chrono::steady_clock::now());
    std::function<SteadyTime()> function() const
    {
        // The pointer is captured by value, so advancing the clock later also changes what an
        // engine reads, and the function stays valid even if the clock object is gone.
        return [time = time] { return *time; };
    }
    // Const because only the pointed-to time changes, which lets the tests declare their clock
    // const.
    void advance(std::chrono::seconds by) const { *time += by; }
};

} // namespace

class TestClaudeLocator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void loginShellChoice_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("expected");
        QTest::newRow("SHELL wins") << "/usr/bin/fish" << "/bin/bash" << "/usr/bin/fish";
        QTest::newRow("no SHELL: the account's shell") << QString() << "/bin/bash" << "/bin/bash";
        // The literal gives an empty but non-null QString, so this row passes a present, empty
        // variable, while QString() in the other rows passes none.
        QTest::newRow("empty SHELL counts as none") << "" << "/bin/dash" << "/bin/dash";
        QTest::newRow("neither: /bin/sh") << QString() << QString() << "/bin/sh";
    }
    void loginShellChoice()
    {
        QFETCH(QString, variable);
        QFETCH(QString, account);
        QFETCH(QString, expected);
        // Tests for null, not for empty, because the table relies on the difference between a
        // missing value and an empty one.
        const auto optional = [](const QString &text) {
            return text.isNull() ? std::nullopt : std::optional<QString>(text);
        };
        QCOMPARE(chooseLoginShell(optional(variable), optional(account)), expected);
    }

    void shellProbeArguments()
    {
        // With `-c`, the word after the script becomes $0 and the next one $1. So "wenlo" only
        // fills the name slot, and the file path reaches the script as an argument without being
        // pasted into shell text.
        const QStringList arguments = shellPathArguments(QStringLiteral("/tmp/x/wenlo-path-1"));
        QCOMPARE(arguments,
                 QStringList({u"-ilc"_s, uR"(printf %s "$PATH" > "$1")"_s, u"wenlo"_s, u"/tmp/x/wenlo-path-1"_s}));
        // The script is 24 characters long with plain quotes and no backslashes; an extra level of
        // escaping would make it longer.
        QCOMPARE(arguments[1].size(), 24);
    }

    void childPathParts_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("expected");
        // A null text stands for "none".
        QTest::newRow("folder first, duplicates once")
            << "/opt/homebrew/bin" << "/usr/bin:/opt/homebrew/bin" << "/usr/bin:/bin"
            << "/opt/homebrew/bin:/usr/bin:/bin";
        QTest::newRow("no login PATH, no application PATH")
            << "/home/u/.local/bin" << QString() << QString() << "/home/u/.local/bin:/usr/bin:/bin:/usr/sbin:/sbin";
        QTest::newRow("the folder among the defaults appears once")
            << "/usr/bin" << QString() << QString() << "/usr/bin:/bin:/usr/sbin:/sbin";
        // Traced: /x comes first, the login part gives /a and /b while its empty pieces and second
        // /a drop out, then the application part adds only /c because /b is already there.
        QTest::newRow("repeated and empty login parts")
            << "/x" << "/a::/b:/a:" << "/b:/c" << "/x:/a:/b:/c";
        // Relative entries are dropped from both sources: `.` and `bin` from the login PATH,
        // `node_modules/.bin` from the application's.
        QTest::newRow("relative parts are skipped")
            << "/x" << ".:bin:/a" << "node_modules/.bin:/c" << "/x:/a:/c";
        // The empty text is not null, so childPath receives a present value with no folders in it,
        // unlike the rows that pass QString().
        QTest::newRow("an empty application PATH adds nothing") << "/x" << "/a" << "" << "/x:/a";
    }
    void childPathParts()
    {
        QFETCH(QString, folder);
        QFETCH(QString, login);
        QFETCH(QString, application);
        QFETCH(QString, expected);
        const auto optional = [](const QString &text) {
            return text.isNull() ? std::nullopt : std::optional<QString>(text);
        };
        QCOMPARE(childPath(folder, optional(login), optional(application)), expected);
    }

    void readingTheLoginShell_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("givesPath");
        QTest::newRow("the profile's PATH") << "/bin/bash" << QByteArray() << true;
        // printf is a shell builtin, so the script still runs with this useless PATH and writes
        // three spaces. The reader has to treat such an answer as no path.
        QTest::newRow("white space only") << "/bin/bash" << QByteArray("export PATH='   '\n") << false;
        // The profile runs before the `-c` script, so the shell exits without writing any answer.
        QTest::newRow("the profile ends the shell") << "/bin/bash" << QByteArray("exit 3\n") << false;
        QTest::newRow("no such shell") << "/nonexistent/bin/sh" << QByteArray() << false;
    }
    void readingTheLoginShell()
    {
        QFETCH(QString, shell);
        QFETCH(QByteArray, extra);
        QFETCH(bool, givesPath);
        FakeClaudeHome home;
        writeProfile(home, {QStringLiteral("tools")}, extra);

        const std::optional<QString> path = await(readShellPath(5s, home.temporaryFolder(), shell, 500ms));
        if (givesPath) {
            QVERIFY(path);
            // The colon in the expected prefix makes sure tools is a complete first entry with
            // more folders behind it, not just the start of a longer name.
            QVERIFY2(path->startsWith(home.path(QStringLiteral("tools")) + u':'), qPrintable(*path));
            // The script prints with `%s` and no newline, so the last folder must not end in one.
            QVERIFY(!path->endsWith(u'\n'));
        } else {
            QCOMPARE(path, std::nullopt);
        }
        // The answer's file never stays behind.
        QCOMPARE(folderEntries(home.temporaryFolder()), QStringList());
    }

    void aShellThatHangsIsStopped()
    {
        FakeClaudeHome home;
        // An interactive shell ignores the terminate signal; it is killed.
        writeProfile(home, {}, "sleep 5\n");
        QElapsedTimer elapsed;
        elapsed.start();
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        const std::optional<QString> path =
            await(readShellPath(300ms, home.temporaryFolder(), QStringLiteral("/bin/bash"), 300ms));
        QCOMPARE(path, std::nullopt);
        QVERIFY2(elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
        // The event loop ran while the shell was awaited.
        QVERIFY(ticks >= 5);
        QCOMPARE(folderEntries(home.temporaryFolder()), QStringList());
    }

    void findingTheExecutable_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("expected");
        // "system" stands for a fixed place outside the home folder (like
        // /usr/local/bin); the login profile lists it before "tools".
        QTest::newRow("home .local/bin before a fixed place")
            << QStringList {u"system"_s, u".local/bin"_s} << ".local/bin";
        QTest::newRow("home .claude/local") << QStringList {u".claude/local"_s, u"tools"_s} << ".claude/local";
        QTest::newRow("a fixed place") << QStringList {u"system"_s, u"tools"_s} << "system";
        QTest::newRow("a folder of the login PATH") << QStringList {u"tools"_s} << "tools";
        QTest::newRow("nowhere") << QStringList {} << QString();
    }
    void findingTheExecutable()
    {
        QFETCH(QStringList, installed);
        QFETCH(QString, expected);
        FakeClaudeHome home;
        writeProfile(home, {QStringLiteral("system"), QStringLiteral("tools")});
        for (const QString &folder : installed)
            home.install(folder);
        ShellPathCache cache;
        ClaudeCodeEngine::Options options = home.engineOptions();
        // The engine gets a pointer to this local cache. The cache is declared before the engine
        // and so is destroyed after it.
        options.shellPathCache = &cache;
        // Replaces the fixed places with one inside the temporary home, so a copy really installed
        // on the machine can't decide the result.
        options.systemCandidates = {home.path(QStringLiteral("system/claude"))};
        const ClaudeCodeEngine engine(options);

        const std::optional<QString> found = await(engine.findExecutable());
        if (expected.isEmpty())
            QCOMPARE(found, std::nullopt);
        else
            QCOMPARE(found, QDir(home.path(expected)).filePath(QStringLiteral("claude")));
    }

    void aFileThatIsNotExecutableIsPassedOver()
    {
        FakeClaudeHome home;
        writeProfile(home, {QStringLiteral("tools")});
        QDir(home.home()).mkpath(QStringLiteral(".local/bin"));
        QFile plain(home.path(QStringLiteral(".local/bin/claude")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("#!/bin/sh\n");
        plain.close();
        // Without an execute bit the file in .local/bin has to be skipped, although that folder
        // otherwise comes first. The search must go on to the copy in tools instead of stopping or
        // returning the plain file.
        QVERIFY(plain.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        const QString inTools = home.install(QStringLiteral("tools"));
        ShellPathCache cache;
        ClaudeCodeEngine::Options options = home.engineOptions();
        options.shellPathCache = &cache;
        // The temporary engine lives until the end of the full expression, so it still exists
        // while `await` waits for the search.
        QCOMPARE(await(ClaudeCodeEngine(options).findExecutable()), inTools);
    }

    void theApplicationsOwnPathIsNeverSearched()
    {
        FakeClaudeHome home;
        writeProfile(home, {});
        const QString elsewhere = home.install(QStringLiteral("own-path"));
        // The fake is reachable through the application's PATH alone, since the profile adds no
        // folder. Finding nothing shows that this PATH is not a search source.
        home.environment().set("PATH", QFile::encodeName(QFileInfo(elsewhere).absolutePath()) + ":/usr/bin:/bin");
        ShellPathCache cache;
        ClaudeCodeEngine::Options options = home.engineOptions();
        options.shellPathCache = &cache;
        QCOMPARE(await(ClaudeCodeEngine(options).findExecutable()), std::nullopt);
    }

    void searchesReuseTheShellPathForThirtySeconds()
    {
        FakeClaudeHome home;
        writeProfile(home, {QStringLiteral("tools")});
        ShellPathCache cache;
        const ManualClock clock;
        ClaudeCodeEngine::Options options = home.engineOptions();
        options.shellPathCache = &cache;
        options.now = clock.function();
        const ClaudeCodeEngine engine(options);

        // Nothing is installed yet, so the search has to go as far as the login PATH, which starts
        // the shell for the first time.
        QCOMPARE(await(engine.findExecutable()), std::nullopt);
        QCOMPARE(shellRuns(home), 1);
        clock.advance(10s);
        QCOMPARE(await(engine.findExecutable()), std::nullopt);
        QCOMPARE(shellRuns(home), 1);
        // The reading is now 10 + 21 = 31 seconds old, just past the thirty-second limit, so the
        // next search starts the shell again.
        clock.advance(21s);
        // Installed meanwhile in a folder of the login PATH.
        const QString installed = home.install(QStringLiteral("tools"));
        QCOMPARE(await(engine.findExecutable()), installed);
        QCOMPARE(shellRuns(home), 2);
        // The child environment takes whatever was read, however old.
        clock.advance(100s);
        // The reading is 100 seconds old here, yet the run count must stay at 2: building an
        // environment does not refresh a path that is already known.
        const QProcessEnvironment environment = await(engine.childEnvironment(installed));
        QCOMPARE(shellRuns(home), 2);
        QVERIFY(environment.value(QStringLiteral("PATH")).contains(home.path(QStringLiteral("tools"))));
    }

    void aFailedReadKeepsTheLastPath()
    {
        FakeClaudeHome home;
        writeProfile(home, {QStringLiteral("tools")});
        ShellPathCache cache;
        const ManualClock clock;
        ClaudeCodeEngine::Options options = home.engineOptions();
        options.shellPathCache = &cache;
        options.now = clock.function();
        const ClaudeCodeEngine engine(options);

        const std::optional<QString> first = await(engine.loginShellPath(true));
        QVERIFY(first);
        // The new profile still counts its run before exiting, so the failed attempt shows up as
        // the second run.
        writeProfile(home, {}, "exit 3\n");
        clock.advance(31s);
        // At 31 seconds the shell is started again and gives nothing, and the caller still
        // receives the earlier path instead of none.
        QCOMPARE(await(engine.loginShellPath(true)), first);
        QCOMPARE(shellRuns(home), 2);
        // The failed read still counts as a read.
        clock.advance(10s);
        // The last successful read is 41 seconds old by now but the failed one only 10. No third
        // run means the age is counted from the latest attempt, so a broken profile isn't rerun on
        // every call.
        QCOMPARE(await(engine.loginShellPath(true)), first);
        QCOMPARE(shellRuns(home), 2);
    }

    void aFirstReadThatFailsIsRememberedToo()
    {
        FakeClaudeHome home;
        writeProfile(home, {}, "exit 3\n");
        ShellPathCache cache;
        const ManualClock clock;
        ClaudeCodeEngine::Options options = home.engineOptions();
        options.shellPathCache = &cache;
        options.now = clock.function();
        const ClaudeCodeEngine engine(options);

        QCOMPARE(await(engine.loginShellPath(false)), std::nullopt);
        // The second call gets the remembered failure. "Read, but no path" must stay distinct from
        // "not read yet", or this call would start the shell again.
        QCOMPARE(await(engine.loginShellPath(false)), std::nullopt);
        QCOMPARE(shellRuns(home), 1);
        clock.advance(31s);
        writeProfile(home, {QStringLiteral("tools")});
        // After 31 seconds the remembered failure has expired, so the repaired profile is read and
        // now gives a path.
        QVERIFY(await(engine.loginShellPath(true)));
        QCOMPARE(shellRuns(home), 2);
    }

    void theChildEnvironment()
    {
        FakeClaudeHome home;
        const QString executable = home.install();
        home.environment().set("PATH", "/opt/x:/usr/bin:relative/bin");
        home.environment().set("WENLO_TEST_MARKER", "kept");
        // The login PATH is put into the home's cache beforehand, so this test needs no profile.
        // Its empty part and repeated /usr/bin check that the clean-up also applies to a cached
        // path.
        home.cache().store(QStringLiteral("/usr/bin:/bin::/usr/bin"), std::chrono::steady_clock::now());
        const QProcessEnvironment environment =
            await(ClaudeCodeEngine(home.engineOptions()).childEnvironment(executable));
        // Traced: the executable's own folder first, then /usr/bin and /bin from the cached login
        // PATH, then /opt/x from the application. Its /usr/bin is a repeat and relative/bin is not
        // absolute, so both drop out.
        QCOMPARE(environment.value(QStringLiteral("PATH")),
                 home.path(QStringLiteral(".local/bin")) + QStringLiteral(":/usr/bin:/bin:/opt/x"));
        QCOMPARE(environment.value(QStringLiteral("WENLO_TEST_MARKER")), QStringLiteral("kept"));
        QCOMPARE(environment.value(QStringLiteral("HOME")), home.home());
    }

    void runningASubCommand()
    {
        FakeClaudeHome home;
        const QString executable = home.install();
        const ToolResult version = await(runTool(executable, {QStringLiteral("--version")}, std::nullopt, 5s, 500ms));
        // The output is compared byte for byte, including the final newline, so runTool must not
        // trim it.
        QCOMPARE(version, (ToolResult {"2.1.348 (Claude Code)\n", 0}));

        // A failure status is an ordinary result, output and all.
        home.setScenario(QStringLiteral("auth-signed-out"));
        // This run inherits nothing, so the record file and scenario the fake relies on have to be
        // passed along explicitly.
        QProcessEnvironment given;
        given.insert(QStringLiteral("FAKECLAUDE_RECORD"), home.path(QStringLiteral("record.jsonl")));
        given.insert(QStringLiteral("FAKECLAUDE_SCENARIO"), QStringLiteral("auth-signed-out"));
        given.insert(QStringLiteral("HOME"), home.home());
        const ToolResult auth =
            await(runTool(executable, {QStringLiteral("auth"), QStringLiteral("status")}, given, 5s, 500ms));
        QCOMPARE(auth.status, 1);
        QVERIFY(auth.output.contains("\"loggedIn\": false"));

        // The given environment is the child's whole environment.
        const QList<QJsonObject> records = home.records();
        // Records are in the order of the runs: the first belongs to `--version`, started with no
        // environment given, the second to `auth status`. FAKECLAUDE_STDIN is in the first and was
        // left out of `given`, so its absence from the second shows that nothing was merged in.
        QCOMPARE(records.size(), 2);
        QVERIFY(records[0].value(u"environment").toObject().contains(u"FAKECLAUDE_STDIN"));
        const QJsonObject second = records[1].value(u"environment").toObject();
        QVERIFY(!second.contains(u"FAKECLAUDE_STDIN"));
        QCOMPARE(second.value(u"HOME").toString(), home.home());
    }

    void aSubCommandPastItsLimitIsStopped()
    {
        FakeClaudeHome home;
        const QString executable = home.install();
        home.setScenario(QStringLiteral("hang"));
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(20);
        QElapsedTimer elapsed;
        elapsed.start();
        const ToolResult result =
            await(runTool(executable, {QStringLiteral("--version")}, std::nullopt, 300ms, 500ms));
        // A tool ended by a signal reports the signal's number as its status and doesn't throw.
        // SIGTERM here also shows that the terminate signal was enough and no kill had to follow.
        QCOMPARE(result.status, SIGTERM);
        QVERIFY(result.output.isEmpty());
        QVERIFY2(elapsed.elapsed() < 3000, qPrintable(QString::number(elapsed.elapsed())));
        QVERIFY(ticks >= 5);
    }

    void aSubCommandThatCantBeLaunched_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::newRow("no such file") << false;
        QTest::newRow("not executable") << true;
    }
    void aSubCommandThatCantBeLaunched()
    {
        QFETCH(bool, exists);
        FakeClaudeHome home;
        const QString path = home.path(QStringLiteral("claude"));
        if (exists) {
            // QFile creates the file without execute permission, which is what this row needs. The
            // block's end closes it before the launch is tried.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
        }
        // Being unable to start is an exception, unlike a non-zero exit, which comes back as a
        // ToolResult. QFAIL is reached only if nothing was thrown, and both rows must report the
        // same kind.
        try {
            await(runTool(path, {QStringLiteral("--version")}, std::nullopt, 5s, 500ms));
            QFAIL("launched");
        } catch (const PlatformError &error) {
            QCOMPARE(error.kind(), PlatformError::Kind::launch);
            QVERIFY(!error.description().isEmpty());
        }
    }
};

WENLO_TEST_MAIN(TestClaudeLocator)
#include "tst_claude_locator.moc"
