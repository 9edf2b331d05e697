/*
 * Runs the Claude Code engine against a fake executable and checks what reaches the child process,
 * what lies on disk meanwhile and what remains afterwards. The first tests look at the building
 * blocks without launching a child: the MCP JSON, the argument list, and the private folders and
 * files. The later ones start children, talk to one over its channel, make starts fail, and end
 * the engine while children still wait. Helpers ask the system itself (lstat, kill, /proc) about
 * modes and processes, so the engine's own view is not taken for granted. The API key is searched
 * for in JSON, arguments, files and log messages, and expected in the child's environment.
 */
#include "FakeClaude.h"
#include "TestSupport.h"

#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Support/Text.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using namespace wenlo;
using namespace wenlo::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

// Ids with letters, so that the case they are written in shows.
const QUuid sessionID = QUuid::fromString(u"6F1C2B4A-0D3E-4C5B-9A8F-7E6D5C4B3A21"_s);
const QUuid conversationID = QUuid::fromString(u"A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D"_s);
const QUuid routineRunID = QUuid::fromString(u"FEDCBA98-7654-4321-8FED-CBA987654321"_s);
// Distinctive text, so that a search for it in arguments, files or messages matches where the key
// itself was written and not by chance.
const QString apiKey = u"wk_live_Secr3t_Key_4711"_s;

// Gives a new session with neither effort nor ids. Tests set the effort, the ids or a resumed
// session on the returned value.
ConversationSetup makeSetup(const QString &directory, const QUrl &server = QUrl(u"https://wenlo.example"_s))
{
    return ConversationSetup(directory, server, apiKey, u"opus"_s, std::nullopt, u"Be brief."_s,
                             ClaudeSession::new_(sessionID), std::nullopt);
}

QString permissions(const QString &path)
{
    // lstat describes a link itself rather than its target, so a link can't pass for the folder or
    // file it points to.
    struct stat info {};
    // The empty string equals no expected mode, so a path that is gone fails the comparison.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // Drops the file type but keeps the set-id and sticky bits: a folder's 040700 gives "700", and
    // with the sticky bit set it would give "1700".
    return QString::number(info.st_mode & 07777, 8);
}

// Every byte of every file below `folder`.
QByteArray allFileBytes(const QString &folder)
{
    QByteArray bytes;
    // Hidden files count too, or a key in a dotfile would go unnoticed. The order of the files is
    // not fixed, so the result suits a search but not a comparison.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        bytes += readFile(it.next());
    return bytes;
}

QStringList entries(const QString &folder)
{
    // Names only, hidden ones included, so a leftover dotfile shows. A folder that does not exist
    // gives an empty list as well.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Every message of the program while it lives.
class MessageLog
{
public:
    // The handler finds its object through s_current, so that is set before the handler is
    // installed. Only one log may live at a time: a second would take over the pointer and clear
    // it when it ends.
    MessageLog()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    ~MessageLog()
    {
        // The former handler goes back first; clearing s_current then leaves no pointer to the
        // dead object.
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    const QStringList &messages() const { return m_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_current) {
            s_current->m_messages.append(text);
            // Debug and info messages are recorded but not passed on. Warnings and worse still
            // reach the former handler, so recording them does not hide them.
            if (s_current->m_previous && type != QtDebugMsg && type != QtInfoMsg)
                s_current->m_previous(type, context, text);
        }
    }

    // Static because a Qt message handler is a plain function pointer and is given no object to
    // work on.
    static inline MessageLog *s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

// Whether the process runs (a zombie that nobody reaped counts as running).
bool running(qint64 pid)
{
    // Signal 0 delivers nothing and only asks whether the process can be signalled. Zero and
    // negative numbers address process groups, so without the first test a pid of 0 would count as
    // running. Since a zombie counts too, a false result for a child means that it was also
    // reaped.
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// The processes this test started that have not been reaped.
QList<qint64> childProcesses()
{
    QList<qint64> pids;
    // Linux lists children under the thread that created them, so the lists of all threads are
    // joined.
    for (const QString &thread : QDir(u"/proc/self/task"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QByteArray listed = readFile(u"/proc/self/task/%1/children"_s.arg(thread)).trimmed();
        // "4101 4102" gives two pids. An empty list still splits into one empty item, which the
        // check below drops instead of reading it as pid 0.
        for (const QByteArray &pid : listed.split(' '))
            if (!pid.isEmpty())
                pids.append(pid.toLongLong());
    }
    return pids;
}

} // namespace

// A slot whose name ends in _data fills the table for the slot of the same name, which Qt Test
// then runs once per row.
class TestClaudeRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theMCPConfiguration_data()
    {
        QTest::addColumn<QUrl>("server");
        QTest::addColumn<bool>("withConversation");
        QTest::addColumn<bool>("withRoutineRun");
        QTest::addColumn<QByteArray>("expected");
        // The placeholder stays literal in the JSON: the file names the variable, and aRun checks
        // that the child's environment holds its value.
        const QByteArray authorization = R"("Authorization":"Bearer ${WENLO_API_KEY}")";
        QTest::newRow("no ids") << QUrl(u"https://wenlo.example"_s) << false << false
                                << R"({"mcpServers":{"wenlo":{"headers":{)" + authorization
                                       + R"(},"type":"http","url":"https://wenlo.example/mcp"}}})";
        // Must give the same address as the row before, with one slash and not two ahead of "mcp".
        QTest::newRow("trailing slash") << QUrl(u"https://wenlo.example/"_s) << false << false
                                        << R"({"mcpServers":{"wenlo":{"headers":{)" + authorization
                                               + R"(},"type":"http","url":"https://wenlo.example/mcp"}}})";
        // The last part of the path stays. Resolving "mcp" as a relative link would replace it and
        // give /tenant/mcp.
        QTest::newRow("a path is kept") << QUrl(u"https://wenlo.example/tenant/a"_s) << false << false
                                        << R"({"mcpServers":{"wenlo":{"headers":{)" + authorization
                                               + R"(},"type":"http","url":"https://wenlo.example/tenant/a/mcp"}}})";
        QTest::newRow("a path with a trailing slash")
            << QUrl(u"http://127.0.0.1:8080/tenant/"_s) << false << false
            << R"({"mcpServers":{"wenlo":{"headers":{)" + authorization
                   + R"(},"type":"http","url":"http://127.0.0.1:8080/tenant/mcp"}}})";
        QTest::newRow("both ids, in lower case") << QUrl(u"https://wenlo.example"_s) << true << true
            << R"({"mcpServers":{"wenlo":{"headers":{)" + authorization
                   + R"(,"X-Wenlo-Conversation":"a1b2c3d4-e5f6-4a7b-8c9d-0e1f2a3b4c5d",)"
                     R"("X-Wenlo-Routine-Run":"fedcba98-7654-4321-8fed-cba987654321"},)"
                     R"("type":"http","url":"https://wenlo.example/mcp"}}})";
        // An id that is not set leaves its header out altogether, and the two ids do not depend on
        // each other.
        QTest::newRow("a routine run set afterwards") << QUrl(u"https://wenlo.example"_s) << false << true
            << R"({"mcpServers":{"wenlo":{"headers":{)" + authorization
                   + R"(,"X-Wenlo-Routine-Run":"fedcba98-7654-4321-8fed-cba987654321"},)"
                     R"("type":"http","url":"https://wenlo.example/mcp"}}})";
    }
    void theMCPConfiguration()
    {
        QFETCH(QUrl, server);
        QFETCH(bool, withConversation);
        QFETCH(bool, withRoutineRun);
        QFETCH(QByteArray, expected);
        ConversationSetup setup = makeSetup(u"/tmp"_s, server);
        if (withConversation)
            setup.conversationID = conversationID;
        // makeSetup does not pass this id, so it has to start out empty; the rows without a
        // routine run rely on that.
        QCOMPARE(setup.routineRunID, std::nullopt);
        if (withRoutineRun)
            setup.routineRunID = routineRunID;
        const QByteArray json = mcpConfigJSON(setup);
        QCOMPARE(json, expected);
        // Not implied by the comparison for future rows: it also fails if the key ever gets into
        // an expected text.
        QVERIFY(!json.contains(apiKey.toUtf8()));
    }

    void theCommandLine_data()
    {
        QTest::addColumn<std::optional<QString>>("effort");
        QTest::addColumn<bool>("resume");
        QTest::newRow("new session, no effort") << std::optional<QString>() << false;
        QTest::newRow("resumed session with an effort") << std::optional<QString>(u"high"_s) << true;
    }
    void theCommandLine()
    {
        QFETCH(std::optional<QString>, effort);
        QFETCH(bool, resume);
        ConversationSetup setup = makeSetup(u"/tmp"_s);
        setup.effort = effort;
        // The line break must stay inside a single argument, as the expected list shows.
        setup.systemPrompt = u"Be brief.\nUse the canon."_s;
        if (resume)
            setup.session = ClaudeSession::resume(sessionID);
        // The path is only placed in the list. aRun compares a real child's arguments with this
        // same function, so the literal list below is what pins both down.
        const QStringList arguments = ClaudeCodeEngine::commandLine(setup, u"/run/wenlo-runtime-X/mcp.json"_s);

        QStringList expected {u"-p"_s, u"--input-format"_s, u"stream-json"_s, u"--output-format"_s,
                              u"stream-json"_s, u"--verbose"_s, u"--include-partial-messages"_s, u"--model"_s,
                              u"opus"_s, u"--mcp-config"_s, u"/run/wenlo-runtime-X/mcp.json"_s,
                              u"--strict-mcp-config"_s, u"--tools"_s, u"Read,WebSearch"_s, u"--allowedTools"_s,
                              u"mcp__wenlo,WebSearch"_s, u"--permission-mode"_s, u"dontAsk"_s,
                              u"--setting-sources"_s, u"project"_s, u"--append-system-prompt"_s,
                              u"Be brief.\nUse the canon."_s};
        if (effort)
            expected << u"--effort"_s << *effort;
        const QString sessionFlag = resume ? u"--resume"_s : u"--session-id"_s;
        // Both flags take the same id, and it comes out in lower case although the constant is
        // written in upper case.
        expected << sessionFlag << u"6f1c2b4a-0d3e-4c5b-9a8f-7e6d5c4b3a21"_s;
        QCOMPARE(arguments, expected);
        // Exactly 22 items (24 with an effort) before the session arguments,
        // which come last.
        QCOMPARE(arguments.indexOf(sessionFlag), effort ? 24 : 22);
        QCOMPARE(arguments.size(), effort ? 26 : 24);
        QVERIFY(!arguments.join(u' ').contains(apiKey));
    }

    void runFolders()
    {
        FakeClaudeHome home;
        const QString parent = home.path(u"a/b"_s);
        // Neither "a" nor "a/b" exists yet, so this call has to make both; the next one finds them
        // in place and adds a sibling.
        const QString first = makeRunFolder(parent);
        const QString second = makeRunFolder(parent);
        QVERIFY(first != second);
        // Upper case here, unlike the ids in headers and arguments. What QUuid::toString() returns
        // by itself is lower case and would not match.
        static const QRegularExpression name(
            u"^wenlo-runtime-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s);
        QVERIFY2(name.match(QFileInfo(first).fileName()).hasMatch(), qPrintable(first));
        QCOMPARE(QFileInfo(first).absolutePath(), parent);
        QCOMPARE(permissions(first), u"700"_s);
        // Missing parents are made private too.
        QCOMPARE(permissions(home.path(u"a"_s)), u"700"_s);
        QCOMPARE(permissions(parent), u"700"_s);

        const QString file = QDir(first).filePath(u"mcp.json"_s);
        writePrivateFile(file, "{}");
        QCOMPARE(permissions(file), u"600"_s);
        QCOMPARE(readFile(file), QByteArray("{}"));
        // Never over an existing file, nor through a link.
        QVERIFY_THROWS_EXCEPTION(PlatformError, writePrivateFile(file, "other"));
        // The refusal must come before the file is truncated, so the old content is still whole.
        QCOMPARE(readFile(file), QByteArray("{}"));
        const QString target = home.path(u"target"_s);
        const QString link = QDir(second).filePath(u"mcp.json"_s);
        // The link dangles: the target does not exist. An open that followed it would create the
        // target, which the check after the refusal would find.
        QVERIFY(QFile::link(target, link));
        QVERIFY_THROWS_EXCEPTION(PlatformError, writePrivateFile(link, "leak"));
        QVERIFY(!QFileInfo::exists(target));

        // A place where no folder can be made.
        writePrivateFile(home.path(u"plain"_s), "x");
        try {
            makeRunFolder(home.path(u"plain"_s));
            QFAIL("made a folder inside a file");
        } catch (const PlatformError &error) {
            QCOMPARE(error.kind(), PlatformError::Kind::fileSystem);
        }
    }

    void theUserOnlyTemporaryFolder()
    {
        FakeClaudeHome home;
        const QString runtime = home.path(u"runtime"_s);
        QVERIFY(QDir().mkpath(runtime));
        // The mode mkpath gives depends on the umask, so the private mode is set explicitly.
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString temporary = home.path(u"system-tmp"_s);
        QVERIFY(QDir().mkpath(temporary));
        home.environment().set("TMPDIR", QFile::encodeName(temporary));
        // For user 1000 this is "wenlo-1000" inside TMPDIR. The steps below build on each other:
        // the second makes this folder, the third opens it up, the last replaces it.
        const QString fallback = QDir(temporary).filePath(u"wenlo-"_s + QString::number(::getuid()));

        // A private runtime folder of ours is used as it is.
        home.environment().set("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QCOMPARE(userTemporaryFolder(), runtime);

        // One that others can read is passed over.
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadOther | QFile::ExeOther));
        QCOMPARE(userTemporaryFolder(), fallback);
        QCOMPARE(permissions(fallback), u"700"_s);

        // A folder of ours left open is closed.
        home.environment().unset("XDG_RUNTIME_DIR");
        QVERIFY(QFile::setPermissions(fallback, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                    | QFile::ReadGroup | QFile::ExeGroup));
        QCOMPARE(userTemporaryFolder(), fallback);
        QCOMPARE(permissions(fallback), u"700"_s);

        // Something else in its place (here a link to a folder) is refused.
        QVERIFY(QDir(fallback).removeRecursively());
        QVERIFY(QFile::link(runtime, fallback));
        QVERIFY_THROWS_EXCEPTION(PlatformError, userTemporaryFolder());
    }

    void aRun()
    {
        // Without this rule debug messages may not be produced at all, and a key in one of them
        // would escape the log. The rule holds for the whole process, so it stays on for later
        // tests.
        QLoggingCategory::setFilterRules(u"wenlo.*.debug=true"_s);
        MessageLog log;
        FakeClaudeHome home;
        const QString executable = home.install();
        // The application's own value is replaced, not passed on.
        home.environment().set("WENLO_API_KEY", "the-applications-own");
        home.environment().set("FAKECLAUDE_SCENARIO", "echo");
        const QString directory = home.path(u"work/conversation"_s);
        QVERIFY(QDir().mkpath(directory));
        ConversationSetup setup = makeSetup(directory, QUrl(u"https://wenlo.example/api"_s));
        setup.effort = u"high"_s;
        setup.conversationID = conversationID;
        setup.routineRunID = routineRunID;

        ClaudeCodeEngine engine(home.engineOptions());
        const std::shared_ptr<ConversationChannel> channel = await(engine.start(setup));
        // The record may arrive after the start is reported, so it is polled for.
        QTRY_COMPARE(home.records().size(), 1);
        const QJsonObject record = home.records().first();
        const QJsonObject mcp = record.value(u"mcpConfig").toObject();
        const QString config = mcp.value(u"path").toString();
        // The channel does not tell where the run folder is; it is derived from the configuration
        // path the child was given. The checks on it must come before the channel closes, as the
        // folder goes with the run.
        const QString runFolder = QFileInfo(config).absolutePath();

        // The run folder, live: private, holding the configuration alone.
        QCOMPARE(QFileInfo(runFolder).absolutePath(), home.temporaryFolder());
        QVERIFY(QFileInfo(runFolder).fileName().startsWith(u"wenlo-runtime-"_s));
        QCOMPARE(mcp.value(u"folderMode").toString(), u"700"_s);
        QCOMPARE(mcp.value(u"fileMode").toString(), u"600"_s);
        QCOMPARE(permissions(runFolder), u"700"_s);
        QCOMPARE(permissions(config), u"600"_s);
        QCOMPARE(entries(runFolder), QStringList {u"mcp.json"_s});
        QCOMPARE(readFile(config), mcpConfigJSON(setup));
        QCOMPARE(home.mcpCopy(), mcpConfigJSON(setup));

        // The exact command line, in the caller's folder.
        QCOMPARE(FakeClaudeHome::arguments(record), ClaudeCodeEngine::commandLine(setup, config));
        // Both sides are resolved, since the path to the temporary home may itself lead through
        // links.
        QCOMPARE(QFileInfo(record.value(u"cwd").toString()).canonicalFilePath(),
                 QFileInfo(directory).canonicalFilePath());

        // The key reaches the child through its environment only.
        const QJsonObject environment = record.value(u"environment").toObject();
        QCOMPARE(environment.value(u"WENLO_API_KEY").toString(), apiKey);
        QCOMPARE(environment.value(u"FAKECLAUDE_SCENARIO").toString(), u"echo"_s);
        // The colon makes the match a whole entry: "/x/bin:" does not match "/x/bin2:".
        QVERIFY(environment.value(u"PATH").toString().startsWith(QFileInfo(executable).absolutePath() + u':'));
        QVERIFY(!FakeClaudeHome::arguments(record).join(u'\n').contains(apiKey));
        QVERIFY(!allFileBytes(runFolder).contains(apiKey.toUtf8()));
        QVERIFY(!home.mcpCopy().contains(apiKey.toUtf8()));

        await(channel->send(u"hello"_s));
        channel->close();
        // The reply to "hello" comes as a partial "echo: ", then the full text, then the end of
        // the turn.
        QCOMPARE(collectEvents(*channel),
                 (QList<ClaudeEvent> {ClaudeEvent::started(u"opus"_s, true), ClaudeEvent::textDelta(u"echo: "_s),
                                      ClaudeEvent::text(u"echo: hello"_s), ClaudeEvent::turnFinished()}));

        // The run folder goes with the run; the caller's folder stays.
        QVERIFY(!QFileInfo::exists(runFolder));
        QVERIFY(QFileInfo::exists(directory));
        // Without a minimum, the loop below would pass on an empty log.
        QVERIFY(log.messages().size() >= 4);
        for (const QString &message : log.messages())
            QVERIFY2(!message.contains(apiKey), qPrintable(message));
    }

    void aRunThatCantStart_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("directoryExists");
        // Each row has exactly one cause, so the two kinds of error can be told apart.
        QTest::newRow("Claude Code not installed") << false << true;
        QTest::newRow("the working folder is missing") << true << false;
    }
    void aRunThatCantStart()
    {
        QFETCH(bool, installed);
        QFETCH(bool, directoryExists);
        MessageLog log;
        FakeClaudeHome home;
        if (installed)
            home.install();
        const QString directory = directoryExists ? home.workFolder() : home.path(u"missing"_s);
        ClaudeCodeEngine engine(home.engineOptions());
        try {
            await(engine.start(makeSetup(directory)));
            QFAIL("started");
        } catch (const ClaudeCodeError &error) {
            // Checked as a pair: without the program only "not installed" may be set, with it only
            // "could not start".
            QCOMPARE(error.isNotInstalled(), !installed);
            QCOMPARE(error.isCouldNotStart(), installed);
            QVERIFY(!error.message().contains(apiKey));
        }
        // No run folder is left behind.
        QCOMPARE(entries(home.temporaryFolder()), QStringList());
        for (const QString &message : log.messages())
            QVERIFY2(!message.contains(apiKey), qPrintable(message));
    }

    void aRunFolderThatCantBeMade()
    {
        FakeClaudeHome home;
        home.install();
        writePrivateFile(home.path(u"not-a-folder"_s), "x");
        ClaudeCodeEngine::Options options = home.engineOptions();
        options.temporaryFolder = home.path(u"not-a-folder"_s);
        try {
            // The temporary engine lives until the end of this whole statement, so it outlasts the
            // wait.
            await(ClaudeCodeEngine(options).start(makeSetup(home.workFolder())));
            QFAIL("started");
        } catch (const PlatformError &error) {
            QCOMPARE(error.kind(), PlatformError::Kind::fileSystem);
        }
        // The folder comes before the launch, so a failure there must leave no child behind.
        QCOMPARE(home.records().size(), 0);
    }

    void quittingEndsEveryChild_data()
    {
        QTest::addColumn<QStringList>("children");
        QTest::newRow("two runs, a probe and the checks")
            << QStringList {u"run"_s, u"run"_s, u"models"_s, u"status"_s, u"mcp"_s, u"shell"_s};
        QTest::newRow("a status check") << QStringList {u"status"_s};
        QTest::newRow("a registration") << QStringList {u"mcp"_s};
        QTest::newRow("the login shell") << QStringList {u"shell"_s};
    }

    void quittingEndsEveryChild()
    {
        // The application ends while Claude Code children wait, each
        // ignoring the terminate signal, and the login shell reads a
        // profile that never ends. One end leaves none of them running and
        // nothing of theirs in the temporary folder, and the tasks that
        // waited on them finish without starting another.
        QFETCH(QStringList, children);
        FakeClaudeHome home;
        home.install();
        home.setScenario(u"hang,ignore-sigterm"_s);
        {
            // The shell notes its pid, leaves unfinished output in the file named by its first
            // argument, and hangs. With exec, sleep keeps that pid, so the number stays valid. The
            // block closes the file, and so flushes it, before any shell reads it.
            QFile profile(home.path(u".bash_profile"_s));
            QVERIFY(profile.open(QIODevice::WriteOnly));
            profile.write("echo $$ > \"$HOME/shell-pid\"\nprintf partial > \"$1\"\nexec sleep 60\n");
        }
        ClaudeCodeEngine::Options options = home.engineOptions();
        // Nothing ends by its own limit meanwhile; a fresh PATH runs the shell.
        options.toolLimit = options.probeLimit = options.shellLimit = 60s;
        options.shellPathReuse = 0ms;
        ClaudeCodeEngine engine(options);

        QList<std::shared_ptr<ConversationChannel>> runs;
        std::optional<QCoro::Task<ClaudeCodeStatus>> status;
        std::optional<QCoro::Task<QList<ClaudeModel>>> models;
        std::optional<QCoro::Task<>> registration;
        std::optional<QCoro::Task<std::optional<QString>>> shell;
        // Runs are awaited until they have started. The others are only begun, since a QCoro task
        // runs up to its first wait when called; awaiting them here would block on children that
        // hang.
        for (const QString &child : std::as_const(children)) {
            if (child == u"run")
                runs.append(await(engine.start(makeSetup(home.workFolder()))));
            else if (child == u"models")
                models = engine.models();
            else if (child == u"status")
                status = engine.status();
            else if (child == u"mcp")
                registration = engine.addWenlo(QUrl(u"https://wenlo.example"_s));
            else
                shell = engine.loginShellPath(true);
        }
        // The login shell is not the fake program and writes no record: the first row has six
        // children and expects five records, the shell alone expects none.
        const qsizetype started = children.size() - children.count(u"shell"_s);
        QTRY_COMPARE(home.records().size(), started);
        QList<qint64> pids;
        for (const QJsonObject &record : home.records())
            pids.append(record.value(u"pid").toInteger());
        if (shell) {
            QTRY_VERIFY(!entries(home.temporaryFolder()).filter(u"wenlo-path-"_s).isEmpty());
            // The redirection creates the file before echo fills it, so waiting for the file alone
            // could read an empty pid.
            QTRY_VERIFY(!readFile(home.path(u"shell-pid"_s)).trimmed().isEmpty());
            pids.append(readFile(home.path(u"shell-pid"_s)).trimmed().toLongLong());
        }
        // Shows that each process was alive before the end; otherwise the checks after it would
        // prove nothing.
        for (const qint64 pid : std::as_const(pids))
            QVERIFY(running(pid));

        engine.endRuns();
        // No event loop turn lies between the end and this check, so endRuns() must itself kill
        // and reap the children before it returns. The terminate signal is not enough, as the fake
        // ignores it.
        for (const qint64 pid : std::as_const(pids))
            QVERIFY2(!running(pid), qPrintable(QString::number(pid)));
        QCOMPARE(entries(home.temporaryFolder()), QStringList());

        // The waiting tasks learn that their children are gone.
        if (status)
            QVERIFY(await(std::move(*status)).isFailed());
        if (models)
            QCOMPARE(await(std::move(*models)), QList<ClaudeModel>());
        if (registration)
            QVERIFY_THROWS_EXCEPTION(std::exception, await(std::move(*registration)));
        // No value is compared here; the task only has to finish.
        if (shell)
            await(std::move(*shell));
        // Lets calls still in the queue run first, so that a late launch or a folder made again
        // would show in the two checks below.
        runQueuedCalls();
        QCOMPARE(home.records().size(), started);
        QCOMPARE(entries(home.temporaryFolder()), QStringList());
    }

    void quittingWhileARunStartsEndsIt()
    {
        // The application ends after a run's process was launched but before
        // it was reported started (which takes a turn of the event loop):
        // the process, which holds the key, ends with the rest.
        FakeClaudeHome home;
        home.install();
        home.setScenario(u"hang"_s);
        ClaudeCodeEngine engine(home.engineOptions());
        // With the login shell's PATH known, a start runs to the launch
        // without waiting.
        await(engine.loginShellPath(false));
        // Children that are already there are subtracted, so that only what start() launches is
        // counted.
        const QList<qint64> before = childProcesses();
        QCoro::Task<std::shared_ptr<ConversationChannel>> starting = engine.start(makeSetup(home.workFolder()));
        // Read before the event loop turns again: the process exists, but its start has not been
        // reported.
        QList<qint64> launched = childProcesses();
        launched.removeIf([&before](qint64 pid) { return before.contains(pid); });
        QCOMPARE(launched.size(), 1);

        engine.endRuns();
        QVERIFY(!running(launched.constFirst()));
        // The pending start has to fail rather than hand out a channel to a process that is gone.
        QVERIFY_THROWS_EXCEPTION(std::exception, await(std::move(starting)));
        QCOMPARE(entries(home.temporaryFolder()), QStringList());
    }
};

// The class with Q_OBJECT is defined in this source file, so moc's output is included after it;
// without that the meta-object code would be missing at link time.
WENLO_TEST_MAIN(TestClaudeRun)
#include "tst_claude_run.moc"
