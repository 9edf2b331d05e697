/*
 * Tests the monitor's consent gate, its status checks and the script it hands to a terminal. Gate
 * and check tests set a status directly or let FakeEngine answer, then compare signals, run counts
 * and the stored account. Fixture ties the engine, a settings file and the monitor together, and
 * reads the file again to see what the next launch would see. Terminal tests use TerminalFixture,
 * whose temporary folders stand for the PATH and the script folder and whose opener records starts
 * without launching anything. Answers with a delay need the event loop, so tests wait with awaited
 * or poll with QTRY_COMPARE before they compare.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/ClaudeCode/MCPRegistration.h"

#include <QCoro/QCoroTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using namespace wenlo;
using namespace wenlo::test;
using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

namespace wenlo {

// Lets QCOMPARE print both statuses when they differ. It must be in the namespace of
// ClaudeCodeStatus to be found by argument-dependent lookup, and it returns a qstrdup copy because
// Qt Test frees the text with delete[].
char *toString(const ClaudeCodeStatus &status)
{
    QString text;
    QDebug(&text) << status;
    return qstrdup(qPrintable(text));
}

} // namespace wenlo

namespace {

// The version and the flag are fixed, so two of these statuses differ by account alone. No e-mail
// stands for an account that uses an API key.
ClaudeCodeStatus readyAs(std::optional<QString> email, std::optional<QString> plan = u"pro"_s)
{
    return ClaudeCodeStatus::ready(u"2.1.3"_s, true, ClaudeAccount { std::move(email), std::move(plan) });
}

// An engine whose answers the test sets. Each answer is taken in turn and
// the last one repeats; each takes its delay (none: the answer comes
// without suspending).
class FakeEngine final : public ConversationEngine
{
public:
    // Must hold at least one answer, because status() reads the first one without checking for an
    // empty list.
    QList<ClaudeCodeStatus> answers { ClaudeCodeStatus::notInstalled() };
    std::optional<std::chrono::milliseconds> delay = 5ms;
    // Per call, before `delay`.
    QList<std::chrono::milliseconds> delays;
    // Counts checks as they start, while `answered` counts them as they end. The difference is the
    // number still under way.
    int calls = 0;
    // Answers given so far.
    int answered = 0;
    // Called as each check starts.
    std::function<void()> onCall;

    QCoro::Task<ClaudeCodeStatus> status() override
    {
        // Numbered before anything can suspend, so overlapping checks each find their own entry in
        // `delays`.
        const int call = calls++;
        if (onCall)
            onCall();
        // Taken before the wait, so answers go out in the order the checks started, even when they
        // end in another order.
        ClaudeCodeStatus answer = answers.size() > 1 ? answers.takeFirst() : answers.first();
        const std::optional<std::chrono::milliseconds> wait = call < delays.size() ? delays[call] : delay;
        if (wait)
            co_await QCoro::sleepFor(*wait);
        // Touches the engine after the wait, so the engine has to outlive every check it has
        // started.
        ++answered;
        co_return answer;
    }
    // Only fills in the interface. The null channel is enough because these tests hold no
    // conversation.
    QCoro::Task<std::shared_ptr<ConversationChannel>> start(ConversationSetup) override
    {
        co_return std::shared_ptr<ConversationChannel>();
    }
    QCoro::Task<QList<ClaudeModel>> models() override { co_return QList<ClaudeModel>(); }
};

// A monitor over a fake engine and defaults in a temporary file.
struct Fixture
{
    // The account is stored before the monitor is built, because the monitor reads it while it is
    // being constructed.
    explicit Fixture(std::optional<QString> allowed = std::nullopt, ClaudeCodeMonitor::Options options = {})
    {
        if (allowed)
            defaults->setValue(ClaudeCodeMonitor::allowedAccountKey(), *allowed);
        monitor = std::make_unique<ClaudeCodeMonitor>(engine, *defaults, options);
    }

    // The defaults as the next launch reads them.
    std::optional<QString> storedAccount() const
    {
        // Writes pending changes out before the file is opened a second time. The key is then
        // looked up explicitly, since a missing value would otherwise read as an empty string and
        // not as "no account".
        defaults->sync();
        const QSettings reread(defaultsFile(), QSettings::IniFormat);
        if (!reread.contains(ClaudeCodeMonitor::allowedAccountKey()))
            return std::nullopt;
        return reread.value(ClaudeCodeMonitor::allowedAccountKey()).toString();
    }

    QString defaultsFile() const { return folder.filePath(u"defaults.ini"_s); }

    // The member order matters. The folder must exist before `defaults` asks for its file name,
    // and the monitor comes last so that it is destroyed before the engine and the settings it
    // refers to.
    QTemporaryDir folder;
    std::unique_ptr<QSettings> defaults = std::make_unique<QSettings>(defaultsFile(), QSettings::IniFormat);
    FakeEngine engine;
    std::unique_ptr<ClaudeCodeMonitor> monitor;
};

// The monitor's signals in the order they came.
class SignalLog : public QObject
{
public:
    // Hears only what is emitted after it is built, so tests create it once their setup is done.
    // Using itself as context ends the connections when it goes out of scope.
    explicit SignalLog(ClaudeCodeMonitor &monitor)
    {
        connect(&monitor, &ClaudeCodeMonitor::statusChanged, this, [this] { names << u"status"_s; });
        connect(&monitor, &ClaudeCodeMonitor::allowedAccountChanged, this, [this] { names << u"account"_s; });
        connect(&monitor, &ClaudeCodeMonitor::isAskingChanged, this, [this] { names << u"asking"_s; });
        connect(&monitor, &ClaudeCodeMonitor::isAllowedChanged, this, [this] { names << u"allowed"_s; });
    }
    QStringList names;
};

// What the prompt sheet does: accept by itself once allowed while asking.
void acceptWhenAllowed(ClaudeCodeMonitor &monitor)
{
    QObject::connect(&monitor, &ClaudeCodeMonitor::isAllowedChanged, &monitor, [&monitor] {
        // Both conditions are needed: consent can also start to hold while no prompt is open, as
        // when a status arrives for the stored account, and then there is nothing to accept.
        if (monitor.isAllowed() && monitor.isAsking())
            monitor.accept();
    });
}

// ---- the Terminal ------------------------------------------------------------

class RecordingOpener final : public DesktopOpener
{
public:
    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return true;
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        // Recorded before the result is decided, so a start that is made to fail still counts as
        // an attempt and the fallback order can be checked.
        started.append(QStringList { program } + arguments);
        return !failing.contains(program);
    }

    QList<QUrl> urls;
    // Each start as the program followed by its arguments.
    QList<QStringList> started;
    QStringList failing;
};

// Takes the path by value because a coroutine keeps its parameters in its own frame, where a
// reference could outlive what it refers to.
QCoro::Task<std::optional<QString>> found(std::optional<QString> path)
{
    co_return path;
}

// Makes a script that does nothing but can be executed, creating parent folders as needed. A
// failed QVERIFY leaves this helper only: the failure is recorded, but the calling test goes on.
void writeProgram(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("#!/bin/sh\nexit 0\n");
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

// A missing file and an empty one both give an empty array, so compare with real content or check
// the file's state as well.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct FileState
{
    bool regular = false;
    bool link = false;
    int mode = 0;
    bool ours = false;
};

FileState fileState(const QString &path)
{
    struct stat info
    { };
    // lstat describes a link itself, where stat would follow it and report the target as a regular
    // file. A missing path gives the defaults, which fail each check made on them.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    // The mask keeps the setuid, setgid and sticky bits along with the permissions, so a
    // comparison with 0700 also rules those out.
    return { S_ISREG(info.st_mode), S_ISLNK(info.st_mode), int(info.st_mode & 07777), info.st_uid == ::getuid() };
}

// A private script folder, a folder of programs standing for the PATH, and
// a Claude Code whose path has a space and a single quote in it.
struct TerminalFixture
{
    TerminalFixture()
    {
        QVERIFY(QDir().mkpath(scripts));
        QFile::setPermissions(scripts, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QDir().mkpath(bin));
        writeProgram(claude);
        writeProgram(bin + u"/zsh"_s);
    }

    ClaudeCodeMonitor::Terminal terminal()
    {
        ClaudeCodeMonitor::Terminal terminal;
        // The path is copied when terminal() is called, so a test that changes `executable` or
        // `terminalVariable` must do so first. The opener is passed as a pointer, so the fixture
        // must live until the work is done.
        terminal.findExecutable = [path = executable] { return found(path); };
        terminal.opener = &opener;
        terminal.folder = scripts;
        terminal.shell = bin + u"/zsh"_s;
        terminal.searchPath = { bin };
        terminal.terminalVariable = terminalVariable;
        return terminal;
    }

    QString script() const { return scripts + u"/wenlo-claude.command"_s; }
    QString xterm() const { return bin + u"/x-terminal-emulator"_s; }

    // Comes first because the paths below are built from it as the members are initialised.
    // `executable` likewise has to follow `claude`.
    QTemporaryDir root;
    QString scripts = root.filePath(u"scripts"_s);
    QString bin = root.filePath(u"bin"_s);
    QString claude = root.filePath(u"Claude Tools/it's here/claude"_s);
    std::optional<QString> executable = claude;
    std::optional<QString> terminalVariable;
    RecordingOpener opener;
};

} // namespace

class TestClaudeMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- state -----------------------------------------------------------

    void startsCheckingWithTheStoredAccount()
    {
        Fixture stored(u"ada@example.com"_s);
        QCOMPARE(stored.monitor->status(), ClaudeCodeStatus::checking());
        QCOMPARE(stored.monitor->allowedAccount().value_or(u"none"_s), u"ada@example.com"_s);
        QVERIFY(!stored.monitor->isAsking());
        QVERIFY(!stored.monitor->isAllowed());
        // Building a monitor asks the engine nothing. A check starts when someone calls for it.
        QCOMPARE(stored.engine.calls, 0);

        Fixture fresh;
        QVERIFY(!fresh.monitor->allowedAccount());
    }

    void propertiesNotifyOnlyRealChanges()
    {
        Fixture f(u"ada@example.com"_s);
        SignalLog log(*f.monitor);

        // The monitor starts out as checking, so this sets the value it already has and must stay
        // silent.
        f.monitor->setStatus(ClaudeCodeStatus::checking());
        QCOMPARE(log.names, QStringList());

        f.monitor->setStatus(readyAs(u"ada@example.com"_s, u"pro"_s));
        // The status is announced first and the consent that follows from it second. Both values
        // are compared with the old ones before a signal goes out.
        QCOMPARE(log.names, QStringList({ u"status"_s, u"allowed"_s }));
        QVERIFY(f.monitor->isAllowed());

        // Another plan is another status, but consent does not change.
        log.names.clear();
        f.monitor->setStatus(readyAs(u"ada@example.com"_s, u"max"_s));
        QCOMPARE(log.names, QStringList({ u"status"_s }));

        log.names.clear();
        f.monitor->setStatus(readyAs(u"ada@example.com"_s, u"max"_s));
        QCOMPARE(log.names, QStringList());

        f.monitor->setStatus(readyAs(u"bob@example.com"_s, u"max"_s));
        // No "account" signal here: the stored consent is still the first account's, it just no
        // longer matches the one signed in.
        QCOMPARE(log.names, QStringList({ u"status"_s, u"allowed"_s }));
        QVERIFY(!f.monitor->isAllowed());
    }

    void allowStoresTheIdentityAcrossLaunches_data()
    {
        QTest::addColumn<std::optional<QString>>("email");
        QTest::newRow("no e-mail") << std::optional<QString>();
        // The prompt names it "an API key", and so does the consent.
        QTest::newRow("an empty e-mail") << std::optional<QString>(u""_s);
    }
    void allowStoresTheIdentityAcrossLaunches()
    {
        QFETCH(std::optional<QString>, email);
        Fixture f;
        // A missing and an empty e-mail must end up as the same identity, api-key. Otherwise
        // consent given in one form would be asked for again in the other.
        f.monitor->setStatus(readyAs(email));
        QCOMPARE(f.monitor->accountLine(), u"an API key"_s);
        SignalLog log(*f.monitor);
        f.monitor->allow();
        QCOMPARE(f.monitor->allowedAccount().value_or(u"none"_s), u"api-key"_s);
        QVERIFY(f.monitor->isAllowed());
        // The status did not change, so the account and the consent derived from it are the only
        // signals.
        QCOMPARE(log.names, QStringList({ u"account"_s, u"allowed"_s }));
        QCOMPARE(f.storedAccount().value_or(u"none"_s), u"api-key"_s);

        // The next launch starts from the stored identity.
        QSettings reread(f.defaultsFile(), QSettings::IniFormat);
        // A second monitor over the same file plays the next launch. It knows the account at once,
        // but is allowed only after a ready status with a matching account has come in.
        ClaudeCodeMonitor next(f.engine, reread);
        QCOMPARE(next.allowedAccount().value_or(u"none"_s), u"api-key"_s);
        next.setStatus(readyAs(email));
        QVERIFY(next.isAllowed());
    }

    void allowOutsideReadyStoresNothing()
    {
        Fixture f;
        f.monitor->setStatus(ClaudeCodeStatus::signedOut(u"2.1.3"_s));
        SignalLog log(*f.monitor);
        // Signed out means there is no account to consent to, so nothing is stored and no signal
        // goes out.
        f.monitor->allow();
        QVERIFY(!f.monitor->allowedAccount());
        QVERIFY(!f.storedAccount());
        QCOMPARE(log.names, QStringList());
    }

    void withdrawForgetsTheAccount()
    {
        Fixture f(u"ada@example.com"_s);
        f.monitor->setStatus(readyAs(u"ada@example.com"_s));
        SignalLog log(*f.monitor);
        // The status stays ready. Only the consent goes, from memory and from the settings file.
        f.monitor->withdraw();
        QVERIFY(!f.monitor->allowedAccount());
        QVERIFY(!f.monitor->isAllowed());
        QVERIFY(!f.storedAccount());
        QCOMPARE(log.names, QStringList({ u"account"_s, u"allowed"_s }));
    }

    // ---- the gate --------------------------------------------------------

    void gateRunsAtOnceWhenAllowed_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<ClaudeCodeStatus>("status");
        QTest::newRow("the same e-mail") << u"ada@example.com"_s << readyAs(u"ada@example.com"_s);
        QTest::newRow("an API key") << u"api-key"_s << readyAs(std::nullopt, std::nullopt);
        QTest::newRow("an empty e-mail is an API key") << u"api-key"_s << readyAs(u""_s, std::nullopt);
    }
    void gateRunsAtOnceWhenAllowed()
    {
        QFETCH(QString, stored);
        QFETCH(ClaudeCodeStatus, status);
        Fixture f(stored);
        f.monitor->setStatus(status);
        SignalLog log(*f.monitor);
        int runs = 0;
        // The action runs inside this call, so the count can be checked straight away. The known
        // status is enough: no prompt opens and no check starts.
        f.monitor->ensureAllowed([&] { ++runs; });
        QCOMPARE(runs, 1);
        QCOMPARE(log.names, QStringList());
        QCOMPARE(f.engine.calls, 0);
    }

    void gateAsksAboutAnotherAccountWithoutACheck()
    {
        Fixture f(u"ada@example.com"_s);
        f.monitor->setStatus(readyAs(u"bob@example.com"_s, u"max"_s));
        int runs = 0;
        // A ready status already tells whose account it is, so the gate asks about that account
        // without checking again. The action is kept until the prompt is answered.
        f.monitor->ensureAllowed([&] { ++runs; });
        QCOMPARE(runs, 0);
        QVERIFY(f.monitor->isAsking());
        QCOMPARE(f.monitor->status(), readyAs(u"bob@example.com"_s, u"max"_s));
        QCOMPARE(f.engine.calls, 0);
        QCOMPARE(f.monitor->accountLine(), u"bob@example.com · Claude Max"_s);

        // Stores the account now signed in, in place of the earlier one, and then runs the waiting
        // action.
        f.monitor->accept();
        QCOMPARE(runs, 1);
        QVERIFY(!f.monitor->isAsking());
        QCOMPARE(f.monitor->allowedAccount().value_or(u"none"_s), u"bob@example.com"_s);
        QCOMPARE(f.storedAccount().value_or(u"none"_s), u"bob@example.com"_s);
    }

    void gateChecksWhenNotReady_data()
    {
        QTest::addColumn<std::optional<std::chrono::milliseconds>>("delay");
        QTest::addColumn<ClaudeCodeStatus>("answer");
        QTest::addColumn<bool>("runs");
        QTest::newRow("ready and allowed: accepted by itself")
            << std::optional(20ms) << readyAs(u"ada@example.com"_s) << true;
        // With no delay the answer arrives while ensureAllowed is still running. The row passes
        // only if the prompt is open and the action is waiting before the check starts, because
        // the handler accepts only while asking.
        QTest::newRow("an answer without suspending is accepted too")
            << std::optional<std::chrono::milliseconds>() << readyAs(u"ada@example.com"_s) << true;
        QTest::newRow("another account: still asking") << std::optional(20ms) << readyAs(u"bob@example.com"_s) << false;
        QTest::newRow("signed out: still asking")
            << std::optional(20ms) << ClaudeCodeStatus::signedOut(u"2.1.3"_s) << false;
    }
    void gateChecksWhenNotReady()
    {
        QFETCH(std::optional<std::chrono::milliseconds>, delay);
        QFETCH(ClaudeCodeStatus, answer);
        QFETCH(bool, runs);
        Fixture f(u"ada@example.com"_s);
        f.monitor->setStatus(ClaudeCodeStatus::notInstalled());
        f.engine.answers = { answer };
        f.engine.delay = delay;
        // Connected before the gate is used, since an answer without a delay brings the consent
        // signal before ensureAllowed returns.
        acceptWhenAllowed(*f.monitor);
        QList<ClaudeCodeStatus> statuses;
        connect(
            f.monitor.get(), &ClaudeCodeMonitor::statusChanged, this, [&] { statuses.append(f.monitor->status()); });
        int ran = 0;
        f.monitor->ensureAllowed([&] { ++ran; });
        QCOMPARE(f.engine.calls, 1);
        // The first status must be checking, whatever follows. If nothing was recorded, value()
        // falls back to the answer, and the comparison fails without reading past the list.
        QCOMPARE(statuses.value(0, answer), ClaudeCodeStatus::checking());

        QTRY_COMPARE(f.monitor->status(), answer);
        QCOMPARE(ran, runs ? 1 : 0);
        // The prompt closes exactly when the action ran. With another account or signed out it
        // stays open, for the user to answer.
        QCOMPARE(f.monitor->isAsking(), !runs);
        QCOMPARE(f.engine.calls, 1);
    }

    void onlyTheLatestActionWaits_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("Use Claude Code") << true;
        QTest::newRow("Not now") << false;
    }
    void onlyTheLatestActionWaits()
    {
        QFETCH(bool, accepted);
        Fixture f(u"ada@example.com"_s);
        f.monitor->setStatus(readyAs(u"bob@example.com"_s));
        QStringList ran;
        f.monitor->ensureAllowed([&] { ran << u"first"_s; });
        // Takes the place of the first action while the prompt stays open, so there is one slot
        // and not a queue: accepting runs "second" alone, and declining runs neither.
        f.monitor->ensureAllowed([&] { ran << u"second"_s; });
        QVERIFY(f.monitor->isAsking());
        if (accepted)
            f.monitor->accept();
        else
            f.monitor->decline();
        QVERIFY(!f.monitor->isAsking());
        QCOMPARE(ran, accepted ? QStringList({ u"second"_s }) : QStringList());
        // Accepting moves the consent to the account signed in. Declining leaves the earlier
        // account's consent as it was.
        QCOMPARE(f.storedAccount().value_or(u"none"_s), accepted ? u"bob@example.com"_s : u"ada@example.com"_s);

        // Nothing is left waiting.
        f.monitor->accept();
        // This accept finds the slot empty, so the count stays at 1 after an accept and at 0 after
        // a decline.
        QCOMPARE(ran.size(), accepted ? 1 : 0);
    }

    void acceptClearsThePromptBeforeRunning()
    {
        Fixture f;
        f.monitor->setStatus(readyAs(u"ada@example.com"_s));
        int runs = 0;
        bool askingInside = true;
        int nestedRuns = 0;
        // The action calls back into the monitor, so the prompt and the waiting slot must both be
        // cleared before it runs. If they were not, the nested accept would start the same action
        // again. The consent must be stored by then too, or the nested gate would ask.
        f.monitor->ensureAllowed([&] {
            ++runs;
            askingInside = f.monitor->isAsking();
            f.monitor->accept();
            // Allowed by now: the gate runs new work at once.
            f.monitor->ensureAllowed([&] { ++nestedRuns; });
        });
        f.monitor->accept();
        QCOMPARE(runs, 1);
        QVERIFY(!askingInside);
        QCOMPARE(nestedRuns, 1);
        QVERIFY(!f.monitor->isAsking());
    }

    void promptThatDeclinesAsItClosesKeepsAcceptedWork()
    {
        Fixture f;
        f.monitor->setStatus(readyAs(u"ada@example.com"_s));
        // The sheet's presented flag: closing it declines.
        connect(f.monitor.get(), &ClaudeCodeMonitor::isAskingChanged, this, [&] {
            // accept() closes the prompt, so this decline runs in the middle of it. The accepted
            // action must already be out of the waiting slot by then, or the decline would drop it
            // and `runs` would stay at 0.
            if (!f.monitor->isAsking())
                f.monitor->decline();
        });
        int runs = 0;
        f.monitor->ensureAllowed([&] { ++runs; });
        f.monitor->accept();
        QCOMPARE(runs, 1);
    }

    void acceptOutsideReadyStillRunsTheWork()
    {
        Fixture f;
        f.monitor->setStatus(ClaudeCodeStatus::failed(u"didn't start"_s));
        f.engine.answers = { ClaudeCodeStatus::signedOut(u"2.1.3"_s) };
        int runs = 0;
        // A failed status is not ready, so the gate opens the prompt and starts a check, which
        // here ends signed out.
        f.monitor->ensureAllowed([&] { ++runs; });
        QTRY_COMPARE(f.monitor->status(), ClaudeCodeStatus::signedOut(u"2.1.3"_s));
        // Accepting lets the waiting action go ahead even though there is no account. Nothing is
        // stored, so the consent question is still open the next time.
        f.monitor->accept();
        QCOMPARE(runs, 1);
        QVERIFY(!f.monitor->isAsking());
        QVERIFY(!f.monitor->allowedAccount());
        QVERIFY(!f.storedAccount());
    }

    // ---- accountLine -----------------------------------------------------

    void accountLine_data()
    {
        QTest::addColumn<ClaudeCodeStatus>("status");
        QTest::addColumn<QString>("expected");
        // Outside ready there is no account to describe, and the line is empty.
        QTest::newRow("checking") << ClaudeCodeStatus::checking() << QString();
        QTest::newRow("signed out") << ClaudeCodeStatus::signedOut(u"2.1.3"_s) << QString();
        QTest::newRow("plan pro") << readyAs(u"ada@example.com"_s, u"pro"_s) << u"ada@example.com · Claude Pro"_s;
        QTest::newRow("plan max") << readyAs(u"ada@example.com"_s, u"max"_s) << u"ada@example.com · Claude Max"_s;
        // Each word of the plan gets a capital and the rest in lower case: "TEAM plan" becomes
        // "Team Plan".
        QTest::newRow("every word, the rest lower case")
            << readyAs(u"ada@example.com"_s, u"TEAM plan"_s) << u"ada@example.com · Claude Team Plan"_s;
        // An empty plan counts as no plan, so the separator is left out with it.
        QTest::newRow("empty plan") << readyAs(u"ada@example.com"_s, u""_s) << u"ada@example.com"_s;
        QTest::newRow("no plan") << readyAs(u"ada@example.com"_s, std::nullopt) << u"ada@example.com"_s;
        // Without an e-mail the plan is left out even when one is given.
        QTest::newRow("API key") << readyAs(std::nullopt, u"pro"_s) << u"an API key"_s;
        QTest::newRow("empty e-mail") << readyAs(u""_s, u"pro"_s) << u"an API key"_s;
    }
    void accountLine()
    {
        QFETCH(ClaudeCodeStatus, status);
        QFETCH(QString, expected);
        Fixture f;
        f.monitor->setStatus(status);
        QCOMPARE(f.monitor->accountLine(), expected);
    }

    void accountLineInNorwegian()
    {
        const LocaleScope norwegian(QLocale(u"nb_NO"_s));
        Fixture f;
        f.monitor->setStatus(readyAs(std::nullopt));
        QCOMPARE(f.monitor->accountLine(), u"en API-nøkkel"_s);
    }

    // ---- checks ----------------------------------------------------------

    void recheckShowsCheckingThenTheAnswer()
    {
        Fixture f;
        f.monitor->setStatus(readyAs(u"ada@example.com"_s));
        f.engine.answers = { ClaudeCodeStatus::outdated(u"1.0.0"_s) };
        f.monitor->recheck();
        // recheck() returns at once, with checking already shown and the engine already asked. The
        // answer comes later through the event loop.
        QCOMPARE(f.monitor->status(), ClaudeCodeStatus::checking());
        QCOMPARE(f.engine.calls, 1);
        QTRY_COMPARE(f.monitor->status(), ClaudeCodeStatus::outdated(u"1.0.0"_s));

        // refresh() can be awaited, so its check has ended when this returns. The engine repeats
        // its last answer, leaving the call count to show that it was asked again.
        awaited(f.monitor->refresh());
        QCOMPARE(f.engine.calls, 2);
    }

    void overlappingChecksLastToEndWins()
    {
        Fixture f;
        f.engine.answers = { ClaudeCodeStatus::signedOut(u"slow"_s), ClaudeCodeStatus::signedOut(u"fast"_s) };
        // The first check takes "slow" and 200 ms, the second "fast" and 10 ms. They end in
        // reverse order, so "fast" is shown first and "slow" stays. A check is not dropped because
        // a later one has started.
        f.engine.delays = { 200ms, 10ms };
        QList<ClaudeCodeStatus> statuses;
        connect(
            f.monitor.get(), &ClaudeCodeMonitor::statusChanged, this, [&] { statuses.append(f.monitor->status()); });
        f.monitor->recheck();
        f.monitor->recheck();
        QTRY_COMPARE(f.engine.answered, 2);
        // There is no checking entry, because the monitor was already checking when both checks
        // began.
        QCOMPARE(statuses,
            QList<ClaudeCodeStatus>(
                { ClaudeCodeStatus::signedOut(u"fast"_s), ClaudeCodeStatus::signedOut(u"slow"_s) }));
    }

    void checkMayOutliveTheMonitor()
    {
        Fixture f;
        f.engine.delay = 30ms;
        f.monitor->recheck();
        // The check is still waiting when the monitor goes, so its end must not touch the monitor.
        // The engine lives on in the fixture, and the poll below keeps the test running until the
        // check resumes.
        f.monitor.reset();
        QTRY_COMPARE(f.engine.answered, 1);
    }

    // ---- the re-check loop ----------------------------------------------

    void watchEndsAtOnceWhenReady()
    {
        Fixture f;
        f.monitor->setStatus(readyAs(u"ada@example.com"_s));
        std::stop_source stop;
        // The token is never stopped, so this returns only because the status is already ready.
        // The engine is not asked.
        awaited(f.monitor->watchStatus(stop.get_token()));
        QCOMPARE(f.engine.calls, 0);
    }

    void watchChecksUntilReady()
    {
        Fixture f(std::nullopt, { .recheckInterval = 20ms });
        f.monitor->setStatus(ClaudeCodeStatus::notInstalled());
        // The first three passes use the first three answers. The fourth is there to be noticed:
        // if the loop went on after ready, it would show up among the statuses and in the call
        // count.
        f.engine.answers = { ClaudeCodeStatus::failed(u"didn't start"_s), ClaudeCodeStatus::signedOut(u"2.1.3"_s),
            readyAs(u"ada@example.com"_s), ClaudeCodeStatus::notInstalled() };
        QList<ClaudeCodeStatus> statuses;
        connect(
            f.monitor.get(), &ClaudeCodeMonitor::statusChanged, this, [&] { statuses.append(f.monitor->status()); });
        std::stop_source stop;
        awaited(f.monitor->watchStatus(stop.get_token()));
        // It never shows checking, goes on after a failure, and stops on the
        // pass that found Claude Code ready.
        QCOMPARE(statuses,
            QList<ClaudeCodeStatus>({ ClaudeCodeStatus::failed(u"didn't start"_s),
                ClaudeCodeStatus::signedOut(u"2.1.3"_s), readyAs(u"ada@example.com"_s) }));
        QCOMPARE(f.engine.calls, 3);
    }

    void watchEndsAtOnceWhenStopped_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("stopped before it starts") << u"before"_s;
        QTest::newRow("stopped while it pauses") << u"pausing"_s;
        QTest::newRow("stopped from another thread") << u"thread"_s;
    }
    void watchEndsAtOnceWhenStopped()
    {
        QFETCH(QString, when);
        // The pause is far longer than the 5 seconds allowed below, so the test passes only if a
        // stop request cuts the pause short.
        Fixture f(std::nullopt, { .recheckInterval = 60s });
        f.monitor->setStatus(ClaudeCodeStatus::notInstalled());
        std::stop_source stop;
        std::thread stopper;
        if (when == u"before")
            stop.request_stop();
        else if (when == u"pausing")
            QTimer::singleShot(50ms, this, [&] { stop.request_stop(); });
        else
            stopper = std::thread([&] {
                std::this_thread::sleep_for(50ms);
                // A stop callback runs on the thread that makes the request, so this row covers a
                // wake-up that starts outside the monitor's own thread.
                stop.request_stop();
            });
        QElapsedTimer elapsed;
        elapsed.start();
        awaited(f.monitor->watchStatus(stop.get_token()));
        // Joined before the checks below, because a failing check returns early and destroying a
        // thread that is still joinable ends the program.
        if (stopper.joinable())
            stopper.join();
        QVERIFY2(elapsed.elapsed() < 5'000, qPrintable(QString::number(elapsed.elapsed())));
        // The loop pauses before its first check, so a stop during that pause leaves the engine
        // unasked.
        QCOMPARE(f.engine.calls, 0);
    }

    void watchStoppedDuringACheckKeepsItsAnswer()
    {
        Fixture f(std::nullopt, { .recheckInterval = 10ms });
        f.monitor->setStatus(ClaudeCodeStatus::notInstalled());
        f.engine.answers = { ClaudeCodeStatus::signedOut(u"2.1.3"_s) };
        f.engine.delay = 50ms;
        std::stop_source stop;
        // Runs as the check starts, before its 50 ms wait. The stop therefore comes mid-check:
        // that answer is still taken over, and no second check follows.
        f.engine.onCall = [&] { stop.request_stop(); };
        awaited(f.monitor->watchStatus(stop.get_token()));
        QCOMPARE(f.engine.calls, 1);
        QCOMPARE(f.monitor->status(), ClaudeCodeStatus::signedOut(u"2.1.3"_s));
    }

    // ---- the Terminal script ---------------------------------------------

    void shellQuoting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"update"_s << u"'update'"_s;
        // The quote inside closes the quoted text, is added as \' and opens it again, giving '\''
        // in its place.
        QTest::newRow("it's") << u"When it's done"_s << uR"('When it'\''s done')"_s;
        QTest::newRow("a path with a space and a quote")
            << u"/home/o'neil/my apps/claude"_s << uR"('/home/o'\''neil/my apps/claude')"_s;
        // Each of the two quotes becomes '\'', and the outer pair goes around them. That leaves
        // empty quoted pieces, which the shell joins to nothing.
        QTest::newRow("only quotes") << u"''"_s << uR"(''\'''\''')"_s;
        // Even an empty text needs its pair of quotes. Without them the shell would see no
        // argument at all.
        QTest::newRow("empty") << QString() << u"''"_s;
        // Nothing is expanded between single quotes, so $, backquotes and backslashes pass through
        // unchanged.
        QTest::newRow("what a shell expands") << u"$HOME `id` \"x\" \\ *"_s << u"'$HOME `id` \"x\" \\ *'"_s;
        QTest::newRow("line break") << u"a\nb"_s << u"'a\nb'"_s;
    }
    void shellQuoting()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const QString quoted = ClaudeCodeConnection::shellQuoted(text);
        QCOMPARE(quoted, expected);

        // A real shell reads it back as the text itself.
        QProcess shell;
        // QProcess hands the command over as one argument, so /bin/sh is the only shell that reads
        // the quoting.
        shell.start(u"/bin/sh"_s, { u"-c"_s, u"printf %s "_s + quoted });
        QVERIFY(shell.waitForFinished(10'000));
        QCOMPARE(QString::fromUtf8(shell.readAllStandardOutput()), text);
    }

    void scriptInterpreter_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("expected");
        // %1 stands for a folder of stand-in shells.
        QTest::newRow("zsh") << u"%1/zsh"_s << u"%1/zsh -il"_s;
        QTest::newRow("bash") << u"%1/bash"_s << u"%1/bash -il"_s;
        QTest::newRow("sh") << u"%1/sh"_s << u"%1/sh -il"_s;
        // The message and the path are quoted in the sh manner, so a shell that reads quotes
        // differently is replaced by bash, though it is installed and executable.
        QTest::newRow("fish reads other quoting") << u"%1/fish"_s << u"/bin/bash -il"_s;
        QTest::newRow("tcsh") << u"%1/tcsh"_s << u"/bin/bash -il"_s;
        QTest::newRow("unknown") << QString() << u"/bin/bash -il"_s;
        QTest::newRow("relative") << u"zsh"_s << u"/bin/bash -il"_s;
        QTest::newRow("missing") << u"%1/missing/zsh"_s << u"/bin/bash -il"_s;
        QTest::newRow("a space would split the line") << u"%1/my shells/zsh"_s << u"/bin/bash -il"_s;
    }
    void scriptInterpreter()
    {
        QFETCH(QString, shell);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        // fish, tcsh and the zsh under "my shells" really exist, so they are turned down for their
        // name or the space. The folder "missing" is left out on purpose.
        for (const QString &name : { u"zsh"_s, u"bash"_s, u"sh"_s, u"fish"_s, u"tcsh"_s, u"my shells/zsh"_s })
            writeProgram(folder.filePath(name));
        // arg() warns when the text has no place marker, so texts such as "zsh" and "/bin/bash
        // -il" are passed on untouched.
        const auto place = [&](const QString &text) { return text.contains(u"%1") ? text.arg(folder.path()) : text; };
        QCOMPARE(ClaudeCodeMonitor::scriptInterpreter(place(shell)), place(expected));
    }

    void scriptBytes()
    {
        // The message and the program path are quoted but the arguments are not, so "auth login"
        // reaches the program as two words. Callers must pass arguments that are already valid
        // shell text.
        const QByteArray script = ClaudeCodeMonitor::terminalScript(
            u"/bin/zsh -il"_s, u"When it's done, return."_s, u"/opt/o'neil apps/claude"_s, u"auth login"_s);
        QCOMPARE(script,
            QByteArray("#!/bin/zsh -il\n"
                       "clear\n"
                       "echo 'When it'\\''s done, return.'\n"
                       "'/opt/o'\\''neil apps/claude' auth login\n"));
    }

    void signInAndUpdate_data()
    {
        QTest::addColumn<bool>("signIn");
        QTest::addColumn<bool>("norwegian");
        QTest::addColumn<QByteArray>("lines");
        QTest::newRow("sign in") << true << false
                                 << QByteArray("echo 'Sign in to Claude Code with your Claude account, then return to "
                                               "Wenlo.'\n%1 auth login\n");
        QTest::newRow("update") << false << false
                                << QByteArray("echo 'Updating Claude Code. When it'\\''s done, return to Wenlo.'\n"
                                              "%1 update\n");
        // The expected bytes spell å as UTF-8, since the script is compared as bytes and not as
        // text.
        QTest::newRow("sign in, Norwegian")
            << true << true
            << QByteArray("echo 'Logg inn i Claude Code med Claude-kontoen din, og g\xc3\xa5 s\xc3\xa5 tilbake til "
                          "Wenlo.'\n%1 auth login\n");
    }
    void signInAndUpdate()
    {
        QFETCH(bool, signIn);
        QFETCH(bool, norwegian);
        QFETCH(QByteArray, lines);
        // Optional so that the language changes for one row alone. When set, it lasts to the end
        // of the test, covering the call that picks the message.
        std::optional<LocaleScope> locale;
        if (norwegian)
            locale.emplace(QLocale(u"nb_NO"_s));
        TerminalFixture t;
        writeProgram(t.xterm());
        if (signIn)
            ClaudeCodeMonitor::signIn(t.terminal());
        else
            ClaudeCodeMonitor::update(t.terminal());
        // signIn and update give nothing to await, so the recorded start is the sign that the
        // script has been written.
        QTRY_COMPARE(t.opener.started.size(), 1);
        QCOMPARE(t.opener.started[0], QStringList({ t.xterm(), u"-e"_s, t.script() }));
        QCOMPARE(t.opener.urls, QList<QUrl>());

        const QByteArray quotedClaude = ClaudeCodeConnection::shellQuoted(t.claude).toUtf8();
        // Makes sure the fixture's path really needs escaping, or the comparison below would prove
        // less than it seems to.
        QVERIFY(quotedClaude.contains("/it'\\''s here/claude'"));
        QCOMPARE(readAll(t.script()),
            "#!" + t.bin.toUtf8() + "/zsh -il\nclear\n" + QByteArray(lines).replace("%1", quotedClaude));
        const FileState state = fileState(t.script());
        QVERIFY(state.regular);
        QVERIFY(state.ours);
        // Exactly the owner's read, write and execute bits: the terminal must be able to run the
        // file, and no other user may read or change it.
        QCOMPARE(state.mode, 0700);
    }

    void terminalChoice_data()
    {
        QTest::addColumn<bool>("claude");
        QTest::addColumn<bool>("xterm");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<bool>("xtermFails");
        QTest::addColumn<QStringList>("expected");
        // In `variable` and `expected`, %1 stands for the program folder and
        // %2 for a folder outside the search path; "guide" for the setup guide.
        const QString none;
        QTest::newRow("x-terminal-emulator")
            << true << true << none << false << QStringList { u"%1/x-terminal-emulator"_s };
        QTest::newRow("x-terminal-emulator before $TERMINAL")
            << true << true << u"myterm"_s << false << QStringList { u"%1/x-terminal-emulator"_s };
        QTest::newRow("$TERMINAL by name") << true << false << u"myterm"_s << false << QStringList { u"%1/myterm"_s };
        QTest::newRow("$TERMINAL by path") << true << false << u"%2/term"_s << false << QStringList { u"%2/term"_s };
        // The failed start is recorded as well, so the expected list shows both attempts in order.
        QTest::newRow("$TERMINAL after a failed start")
            << true << true << u"myterm"_s << true << QStringList { u"%1/x-terminal-emulator"_s, u"%1/myterm"_s };
        QTest::newRow("$TERMINAL that isn't there")
            << true << false << u"absent"_s << false << QStringList { u"guide"_s };
        QTest::newRow("no terminal") << true << false << none << false << QStringList { u"guide"_s };
        // A terminal is present here, but there is no program to run in it, so the setup guide
        // opens instead.
        QTest::newRow("no Claude Code") << false << true << none << false << QStringList { u"guide"_s };
    }
    void terminalChoice()
    {
        QFETCH(bool, claude);
        QFETCH(bool, xterm);
        QFETCH(QString, variable);
        QFETCH(bool, xtermFails);
        QFETCH(QStringList, expected);
        TerminalFixture t;
        const QString outside = t.root.filePath(u"elsewhere"_s);
        // Both programs are there in every row, so when one of them is not started, the choice
        // decided it and not a missing file.
        writeProgram(t.bin + u"/myterm"_s);
        writeProgram(outside + u"/term"_s);
        if (xterm)
            writeProgram(t.xterm());
        if (xtermFails) {
            t.opener.failing = { t.xterm() };
            // This also demands the warning: the test fails if no message matches.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"did not start"_s));
        }
        if (!claude)
            t.executable.reset();
        // A null text stands for a variable that is not set, and then the fixture's empty optional
        // is kept.
        if (!variable.isNull())
            t.terminalVariable = QString(variable).replace(u"%2"_s, outside);

        awaited(ClaudeCodeMonitor::runInTerminal(u"hello"_s, u"update"_s, t.terminal()));

        if (expected == QStringList { u"guide"_s }) {
            QCOMPARE(t.opener.urls, QList<QUrl>({ QUrl(u"https://docs.anthropic.com/en/docs/claude-code/setup"_s) }));
            QCOMPARE(t.opener.started.size(), 0);
            // With nothing to start, no script may be left behind either.
            QVERIFY(!QFileInfo::exists(t.script()));
            return;
        }
        QCOMPARE(t.opener.urls.size(), 0);
        QStringList programs;
        for (const QStringList &start : std::as_const(t.opener.started)) {
            // Whichever terminal is tried, it gets the same -e and script path, as two separate
            // arguments.
            QCOMPARE(start.mid(1), QStringList({ u"-e"_s, t.script() }));
            programs << start.first();
        }
        for (QString &program : expected)
            program = program.replace(u"%1"_s, t.bin).replace(u"%2"_s, outside);
        QCOMPARE(programs, expected);
    }

    void earlierScriptIsReplaced_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("an earlier script") << false;
        QTest::newRow("a link put in its place") << true;
    }
    // The new script must replace what is there and not be written into it. Writing in place would
    // keep the old permissions in the first row and, in the second, follow the link and overwrite
    // the file it points to.
    void earlierScriptIsReplaced()
    {
        QFETCH(bool, link);
        TerminalFixture t;
        writeProgram(t.xterm());
        const QString elsewhere = t.root.filePath(u"elsewhere.txt"_s);
        {
            QFile file(link ? elsewhere : t.script());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier\n");
            file.close();
            // Readable by others and not executable, so a mode of 0700 afterwards can't be left
            // over from this file.
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
        }
        if (link)
            QVERIFY(QFile::link(elsewhere, t.script()));

        awaited(ClaudeCodeMonitor::runInTerminal(u"hello"_s, u"update"_s, t.terminal()));

        const FileState state = fileState(t.script());
        QVERIFY(state.regular);
        QCOMPARE(state.mode, 0700);
        QVERIFY(readAll(t.script()).endsWith(" update\n"));
        // The link's target keeps its content, which shows that the link was replaced and not
        // followed.
        if (link)
            QCOMPARE(readAll(elsewhere), QByteArray("earlier\n"));
        QCOMPARE(t.opener.started.size(), 1);
    }

    void scriptGoesToTheUserTemporaryFolder()
    {
        QTemporaryDir runtime;
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        // Kept apart from the value because qgetenv gives an empty array for an unset variable and
        // for an empty one, and the two are restored differently.
        const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        // A failed check returns early, so the restoring is tied to the scope. Otherwise later
        // tests would see a folder that has been deleted.
        const auto restore = qScopeGuard([&] {
            if (wasSet)
                qputenv("XDG_RUNTIME_DIR", saved);
            else
                qunsetenv("XDG_RUNTIME_DIR");
        });

        TerminalFixture t;
        writeProgram(t.xterm());
        ClaudeCodeMonitor::Terminal terminal = t.terminal();
        // An empty folder means "choose one", which leads to the runtime folder set above.
        terminal.folder.clear();
        awaited(ClaudeCodeMonitor::runInTerminal(u"hello"_s, u"update"_s, terminal));
        const QString script = runtime.filePath(u"wenlo-claude.command"_s);
        QCOMPARE(fileState(script).mode, 0700);
        QCOMPARE(t.opener.started, QList<QStringList>({ { t.xterm(), u"-e"_s, script } }));
    }

    void unwritableScriptOpensNothing()
    {
        TerminalFixture t;
        writeProgram(t.xterm());
        ClaudeCodeMonitor::Terminal terminal = t.terminal();
        // This folder was not created and must not be made on demand. Without a script there is
        // nothing to start, and the setup guide is not opened either, because Claude Code itself
        // was found.
        terminal.folder = t.root.filePath(u"missing"_s);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"script could not be written"_s));
        awaited(ClaudeCodeMonitor::runInTerminal(u"hello"_s, u"update"_s, terminal));
        QCOMPARE(t.opener.started.size(), 0);
        QCOMPARE(t.opener.urls.size(), 0);
    }

    void scriptRunsClaudeCodeInALoginShell()
    {
        if (!QFileInfo(u"/bin/bash"_s).isExecutable())
            QSKIP("needs /bin/bash");
        TerminalFixture t;
        writeProgram(t.xterm());
        // A Claude Code that writes down its arguments.
        {
            // Truncating keeps the execute permission that the fixture gave this file. The block
            // closes it before anything tries to run it.
            QFile file(t.claude);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$HOME/arguments\"\n");
        }
        ClaudeCodeMonitor::Terminal terminal = t.terminal();
        // The script has to be run for real here, and the fixture's zsh would exit without reading
        // it.
        terminal.shell = u"/bin/bash"_s;
        awaited(ClaudeCodeMonitor::runInTerminal(u"When it's done, return."_s, u"auth login"_s, terminal));

        QProcess script;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Keeps the user's own shell start-up files out of the run and sends the fake's
        // `arguments` file into the test folder.
        environment.insert(u"HOME"_s, t.root.path());
        environment.remove(u"TERM"_s);
        script.setProcessEnvironment(environment);
        // An interactive shell could wait for input, and the null device ends any read at once.
        script.setStandardInputFile(QProcess::nullDevice());
        // Started by its path, so the system itself reads the #! line and the file's permissions,
        // as it would for a terminal.
        script.start(t.script(), {});
        QVERIFY(script.waitForFinished(30'000));
        QCOMPARE(script.exitCode(), 0);
        // Looks for the message anywhere in the output, since clear and the shell's start-up may
        // print something before it.
        QVERIFY(script.readAllStandardOutput().contains("When it's done, return.\n"));
        // One word to a line shows that the quoted path was found and that "auth login" arrived as
        // two arguments.
        QCOMPARE(readAll(t.root.filePath(u"arguments"_s)), QByteArray("auth\nlogin\n"));
    }
};

WENLO_TEST_MAIN(TestClaudeMonitor)
#include "tst_claude_monitor.moc"
