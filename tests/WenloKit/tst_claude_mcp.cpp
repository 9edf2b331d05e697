/*
 * Checks how Wenlo registers itself as an MCP server through the claude command line. The text
 * helpers are compared with exact strings, and the quoted ones are also run by /bin/sh, so that a
 * real shell judges the quoting. The registration tests put a fake claude in a test home, let the
 * engine run it, and compare the argument lists it recorded, in order, with the expected run of
 * add, get and remove. Failures are told apart by exception type: ClaudeCodeError for a refused or
 * impossible registration, PlatformError for a program that is found but cannot be launched.
 */
#include "FakeClaude.h"
#include "TestSupport.h"

#include "WenloKit/ClaudeCode/MCPRegistration.h"
#include "WenloKit/ClaudeCode/RunFolder.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace {

using Commands = QList<QStringList>;

// The address has a path of its own, so /mcp must be appended to /api and not take its place.
const QUrl server(u"https://wenlo.example/api"_s);
const QString endpointText = u"https://wenlo.example/api/mcp"_s;
const QStringList addArguments {u"mcp"_s,  u"add"_s,  u"--transport"_s, u"http"_s,
                                u"--scope"_s, u"user"_s, u"wenlo"_s,       endpointText};
const QStringList getArguments {u"mcp"_s, u"get"_s, u"wenlo"_s};
// Names the same user scope as the add, so that it removes the entry which that add would collide
// with.
const QStringList removeArguments {u"mcp"_s, u"remove"_s, u"--scope"_s, u"user"_s, u"wenlo"_s};

// Runs `command` with /bin/sh and gives what it printed.
QByteArray shell(const QString &command, std::optional<QProcessEnvironment> environment = std::nullopt)
{
    // The exit status is dropped, so a command that fails shows up through wrong output or missing
    // records.
    const ToolResult result =
        await(runTool(u"/bin/sh"_s, {u"-c"_s, command}, std::move(environment), 5s, 500ms));
    return result.output;
}

// The server registered as "wenlo" in the user's configuration, if any.
QString registeredURL(const FakeClaudeHome &home)
{
    // Invalid JSON or an absent key gives empty objects down the chain, so "not registered" comes
    // out as an empty string and needs no error handling.
    const QJsonObject servers =
        QJsonDocument::fromJson(readFile(home.path(u".claude.json"_s))).object().value(u"mcpServers").toObject();
    return servers.value(u"wenlo").toObject().value(u"url").toString();
}

} // namespace

class TestClaudeMCP : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEndpoint_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare host") << QUrl(u"https://wenlo.example"_s) << u"https://wenlo.example/mcp"_s;
        QTest::newRow("trailing slash") << QUrl(u"https://wenlo.example/"_s) << u"https://wenlo.example/mcp"_s;
        QTest::newRow("a path") << QUrl(u"https://wenlo.example/api"_s) << u"https://wenlo.example/api/mcp"_s;
        // The trailing slash must not be doubled: /a/b/ becomes /a/b/mcp, not /a/b//mcp.
        QTest::newRow("a path and a slash") << QUrl(u"https://wenlo.example/a/b/"_s)
                                            << u"https://wenlo.example/a/b/mcp"_s;
        QTest::newRow("a port") << QUrl(u"http://127.0.0.1:8080"_s) << u"http://127.0.0.1:8080/mcp"_s;
        // The %20 has to stay encoded, because a decoded space would change the text that ends up
        // in the command.
        QTest::newRow("an encoded path") << QUrl(u"https://wenlo.example/a%20b"_s)
                                         << u"https://wenlo.example/a%20b/mcp"_s;
    }
    void theEndpoint()
    {
        QFETCH(QUrl, address);
        QFETCH(QString, expected);
        QCOMPARE(ClaudeCodeConnection::endpointText(address), expected);
        QCOMPARE(ClaudeCodeConnection::endpoint(address), QUrl(expected));
    }

    void theCommandTexts()
    {
        QCOMPARE(ClaudeCodeConnection::addCommandWithoutKey(QUrl(u"https://wenlo.example"_s)),
                 u"claude mcp add --transport http --scope user wenlo 'https://wenlo.example/mcp'"_s);
        // A single quote can't appear inside single quotes, so it closes them, adds an escaped
        // quote and opens them again: wk_1'2 becomes 'wk_1'\''2'. The backslash is doubled here
        // for C++ alone.
        QCOMPARE(ClaudeCodeConnection::addCommand(QUrl(u"https://wenlo.example"_s), u"wk_1'2"_s),
                 u"claude mcp add --transport http --scope user wenlo 'https://wenlo.example/mcp'"
                 u" --header 'Authorization: Bearer wk_1'\\''2'"_s);
        QCOMPARE(ClaudeCodeConnection::promptCommand(u"next_steps"_s), u"/mcp__wenlo__next_steps"_s);
    }

    void quotingSurvivesAShell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << u"https://wenlo.example/mcp"_s;
        QTest::newRow("a quote") << u"it's"_s;
        QTest::newRow("only quotes") << u"''"_s;
        QTest::newRow("shell syntax") << u"$HOME `id` $(id) \\ \"q\" ; & | * ~"_s;
        QTest::newRow("a line break") << u"two\nlines"_s;
        QTest::newRow("empty") << QString();
    }
    void quotingSurvivesAShell()
    {
        QFETCH(QString, text);
        // printf %s prints its argument without a line break and without reading backslashes in
        // it, which echo may do, so the bytes can be compared exactly.
        QCOMPARE(shell(u"printf %s "_s + ClaudeCodeConnection::shellQuoted(text)), text.toUtf8());
    }

    void theCommandWithAKeyAsAShellRunsIt()
    {
        FakeClaudeHome home;
        const QString executable = home.install();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The command text starts with a bare claude, so the fake's folder must come first on the
        // PATH to be found before an installed one.
        environment.insert(u"PATH"_s, QFileInfo(executable).absolutePath() + u":/usr/bin:/bin"_s);
        // Without quoting, the space would split the header into two arguments, the quote would
        // stay open and $secret would be expanded.
        const QString key = u"wk_it's $secret"_s;
        shell(ClaudeCodeConnection::addCommand(server, key), environment);
        const QList<QJsonObject> records = home.records();
        QCOMPARE(records.size(), 1);
        const QStringList expected = addArguments + QStringList {u"--header"_s, u"Authorization: Bearer "_s + key};
        QCOMPARE(FakeClaudeHome::arguments(records[0]), expected);
    }

    void keyNamesAndGuides()
    {
        QCOMPARE(ClaudeCodeConnection::keyName(u"Ada's laptop"_s), u"Claude Code on Ada's laptop"_s);
        const QList<ClaudeCodeConnection::Guide> guides = ClaudeCodeConnection::guides();
        QStringList prompts;
        for (const auto &guide : guides)
            prompts.append(guide.prompt);
        // The order counts too. The titles checked below then tie the first and last entries to
        // their prompts.
        QCOMPARE(prompts, (QStringList {u"interview"_s, u"capture_documents"_s, u"knowledge_check"_s,
                                        u"precision_check"_s, u"policies_playbooks"_s, u"next_steps"_s}));
        QCOMPARE(guides.first().title, u"Interview me about the company"_s);
        QCOMPARE(guides.last().title, u"What should we do next?"_s);

        // Holds for the rest of the test. The titles and the key name follow the language, while
        // the prompt name next_steps stays as it is, since it is part of a command.
        LocaleScope norwegian(QLocale(u"nb_NO"_s));
        QCOMPARE(ClaudeCodeConnection::keyName(u"Kontoret"_s), u"Claude Code på Kontoret"_s);
        QCOMPARE(ClaudeCodeConnection::guides().last(),
                 (ClaudeCodeConnection::Guide {u"Hva bør vi gjøre nå?"_s, u"next_steps"_s}));
    }

    void registering_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("registeredBefore");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<Commands>("commands");
        QTest::newRow("first registration")
            << QString() << false << true << Commands {addArguments};
        // The add is tried first and is refused because the name is taken. The get then confirms
        // the old entry, the remove clears it and the second add succeeds: four commands in all.
        QTest::newRow("an older registration is replaced")
            << QString() << true << true << Commands {addArguments, getArguments, removeArguments, addArguments};
        // Here the get finds nothing to remove, so the sequence ends after two commands and the
        // first failure is reported.
        QTest::newRow("add fails, nothing registered")
            << u"mcp-add-fails"_s << false << false << Commands {addArguments, getArguments};
        // The second add is the last attempt. Its failure is reported and does not start another
        // round.
        QTest::newRow("add fails again after the removal")
            << u"mcp-add-fails"_s << true << false
            << Commands {addArguments, getArguments, removeArguments, addArguments};
    }
    void registering()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, registeredBefore);
        QFETCH(bool, succeeds);
        QFETCH(Commands, commands);
        FakeClaudeHome home;
        home.install();
        if (!scenario.isEmpty())
            home.setScenario(scenario);
        if (registeredBefore) {
            // Written before the engine runs, with a different address, so that finding the new
            // one afterwards proves the replacement. The file is closed, and so flushed, at the
            // end of this block.
            QFile file(home.path(u".claude.json"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            // (No raw string here: moc reads it as code.)
            file.write("{\"mcpServers\":{\"wenlo\":{\"type\":\"http\",\"url\":\"https://old.example/mcp\"}}}");
        }
        const ClaudeCodeEngine engine(home.engineOptions());
        try {
            await(engine.addWenlo(server));
            QVERIFY(succeeds);
            QCOMPARE(registeredURL(home), endpointText);
        } catch (const ClaudeCodeError &error) {
            QVERIFY2(!succeeds, error.what());
            QVERIFY(error.isCouldNotAddWenlo());
        }
        // Reached after success and after the expected error, so the failing rows check the exact
        // sequence as well.
        Commands ran;
        for (const QJsonObject &record : home.records()) {
            ran.append(FakeClaudeHome::arguments(record));
            // No key goes along: Claude Code asks the user to sign in.
            QVERIFY(!record.value(u"environment").toObject().contains(u"WENLO_API_KEY"));
        }
        QCOMPARE(ran, commands);
    }

    void registeringWithoutClaude()
    {
        // No install() here, so the home has no claude in it.
        FakeClaudeHome home;
        const ClaudeCodeEngine engine(home.engineOptions());
        try {
            await(engine.addWenlo(server));
            QFAIL("registered");
        } catch (const ClaudeCodeError &error) {
            QVERIFY(error.isNotInstalled());
        }
    }

    void aSubCommandThatCantBeLaunched()
    {
        FakeClaudeHome home;
        // Executable, but its interpreter is missing: every launch fails.
        const QString path = home.path(u".local/bin/claude"_s);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        writePrivateFile(path, "#!/nonexistent/interpreter\n");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const ClaudeCodeEngine engine(home.engineOptions());
        try {
            await(engine.addWenlo(server));
            QFAIL("registered");
        } catch (const PlatformError &error) {
            // The file exists and is executable, so the search finds it. The error must therefore
            // be a launch failure and not "not installed".
            QCOMPARE(error.kind(), PlatformError::Kind::launch);
        }
    }
};

// The moc output is included after this because the Q_OBJECT class is defined in a source file and
// has no header.
WENLO_TEST_MAIN(TestClaudeMCP)
#include "tst_claude_mcp.moc"
