/*
 * Drives the help page as a user would and reads back the words, buttons and clipboard it leaves.
 * Each test signs in through the Help fixture, stores a topic under "helpTopic", and then builds
 * the view, which picks its page from that setting. For the Claude Code page the test lets the
 * view's opening check end before setting the status it wants. Requests are caught midway with
 * gates, and their end is counted through requestEnded. The page rebuilds its rows as its state
 * changes, so widgets are found by object name again at each use and not kept.
 */
#include "AppFixture.h"
#include "AppModelTesting.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Library/HelpView.h"
#include "Common/Appearance.h"
#include "WenloKit/ClaudeCode/ClaudeCodeError.h"
#include "WenloKit/ClaudeCode/MCPRegistration.h"
#include "WenloKit/Domain/WenloError.h"

#include <QApplication>
#include <QClipboard>
#include <QCoro/QCoroTimer>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace wenlo;
using namespace std::chrono_literals;

namespace {

// A signed-in owner over the sample workspace, and a Claude Code that takes
// (or refuses) the server when asked.
struct Help : test::AppFixture {
    // Each test starts signed in as the owner, because the key alternative on the Claude Code page
    // depends on the role.
    Help()
    {
        test::awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
    }
    // The fixture's environment with the step that would register the server with Claude Code
    // replaced by one that records the address, waits at the gate and then succeeds or throws.
    Environment helpEnvironment()
    {
        Environment env = environment();
        env.conversation = nullptr;
        // A coroutine lambda reads its captures through the closure, even after it was suspended.
        // The environment holding this closure must therefore live until the request has ended.
        // The address is a parameter by value and lives in the coroutine itself.
        env.addWenlo = [this](QUrl server) -> QCoro::Task<> {
            addedServers.append(server);
            co_await adding.wait();
            // Read after the wait, so what counts is the value when the gate opens, not the one at
            // the click.
            if (refuseAdd)
                throw ClaudeCodeError::couldNotAddWenlo();
        };
        return env;
    }
    // Lets the check the view starts on its own end, then sets `status`.
    void settleStatus(const ClaudeCodeStatus &status)
    {
        // A check still running would end later and write its own result over the status set
        // below.
        QTRY_VERIFY(!claude->status().isChecking());
        claude->setStatus(status);
    }
    // Every status the monitor takes from now on.
    void recordStatuses()
    {
        // Checking can be over before a test gets to look, so the statuses are kept as a history
        // instead of being read from the monitor.
        QObject::connect(claude.get(), &ClaudeCodeMonitor::statusChanged, claude.get(),
            [this] { statuses.append(claude->status()); });
    }
    // Whether a check has begun since recordStatuses was called, even if it has ended by now.
    bool checked() const
    {
        return std::any_of(statuses.begin(), statuses.end(), [](const ClaudeCodeStatus &s) { return s.isChecking(); });
    }
    QList<ClaudeCodeStatus> statuses;
    QList<QUrl> addedServers;
    // Holds an add request until the test lets it go.
    test::Gate adding;
    bool refuseAdd = false;
};

// "a|b" as a list, for the tables of cases.
QStringList listOf(const char *joined)
{
    // Empty parts are dropped, so an empty string gives an empty list and not a list with one
    // empty entry.
    return QString::fromUtf8(joined).split(u'|', Qt::SkipEmptyParts);
}

QString text(const HelpView &view, const char *name)
{
    auto *label = view.findChild<QLabel *>(QString::fromLatin1(name));
    if (!label)
        return QStringLiteral("<none>");
    // A rich text label holds markup in text(), so its words are taken from the accessible name.
    return label->textFormat() == Qt::RichText ? label->accessibleName() : label->text();
}

// Gives four entries whatever the page holds. A missing step leaves an empty string in its place,
// so a failed comparison points at the step concerned. The titles share one object name and are
// therefore sought inside their own step.
QStringList stepTitles(const HelpView &view)
{
    QStringList titles;
    for (int step = 1; step <= 4; ++step) {
        auto *box = view.findChild<QWidget *>(QStringLiteral("helpStep%1").arg(step));
        auto *title = box ? box->findChild<QLabel *>(QStringLiteral("helpStepTitle")) : nullptr;
        titles.append(title ? title->text() : QString());
    }
    return titles;
}

// Turns the name in a table row into a status. Any name not listed, "checking" among them, gives
// the checking status.
ClaudeCodeStatus statusNamed(const QString &name)
{
    if (name == u"notInstalled")
        return ClaudeCodeStatus::notInstalled();
    if (name == u"signedOut")
        return ClaudeCodeStatus::signedOut(QStringLiteral("2.1.0"));
    if (name == u"outdated")
        return ClaudeCodeStatus::outdated(QStringLiteral("1.0.3"));
    // The message contains markup, so the test can see whether the page shows it letter for letter
    // or interprets it.
    if (name == u"failed")
        return ClaudeCodeStatus::failed(QStringLiteral("<b>exec</b> format error"));
    if (name == u"ready")
        return ClaudeCodeStatus::ready(QStringLiteral("2.1.0"), true, ClaudeAccount {});
    return ClaudeCodeStatus::checking();
}

// Searches by QWidget, so it finds labels, buttons and plain containers alike.
bool has(const HelpView &view, const char *name)
{
    return view.findChild<QWidget *>(QString::fromLatin1(name)) != nullptr;
}

// Null until the button is on the page, which is why callers wait for it first. Topic buttons and
// the key toggle are QToolButtons and can't be found this way.
QPushButton *button(const HelpView &view, const char *name)
{
    return view.findChild<QPushButton *>(QString::fromLatin1(name));
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void topicPages_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("ask");
        // %1 takes the assistant's name. Claude and ChatGPT share this text, while Copilot has its
        // own.
        const QString askChat = QStringLiteral("Start a new chat and ask about the company in your own words, like "
                                               "\"How do we handle refunds?\" If %1 doesn't use Wenlo, turn it on in "
                                               "the chat's tools.");
        QTest::newRow("never stored") << QString() << "Use Wenlo in Claude"
                                      << listOf("Copy Wenlo's address|Add it to Claude|Sign in and connect|Ask away")
                                      << askChat.arg(QStringLiteral("Claude"));
        // A stored topic that the page doesn't know leads to the same page as no stored topic at
        // all.
        QTest::newRow("unknown text") << "gemini" << "Use Wenlo in Claude"
                                      << listOf("Copy Wenlo's address|Add it to Claude|Sign in and connect|Ask away")
                                      << askChat.arg(QStringLiteral("Claude"));
        QTest::newRow("chatGPT") << "chatGPT" << "Use Wenlo in ChatGPT"
                                 << listOf("Copy Wenlo's address|Add it to ChatGPT|Sign in and connect|Ask away")
                                 << askChat.arg(QStringLiteral("ChatGPT"));
        QTest::newRow("copilot") << "copilot" << "Use Wenlo in Copilot"
                                 << listOf("Copy Wenlo's address|Add it in Copilot Studio|Sign in and connect|Ask away")
                                 << "Publish the agent to Teams and Microsoft 365 Copilot, then ask it about the company "
                                    "in your own words, like \"How do we handle refunds?\"";
        QTest::newRow("claudeCode") << "claudeCode" << "Use Wenlo in Claude Code"
                                    << listOf("Install Claude Code|Add Wenlo to Claude Code|Sign in and connect|Ask away")
                                    << "<none>";
    }

    void topicPages()
    {
        QFETCH(QString, stored);
        QFETCH(QString, heading);
        QFETCH(QStringList, steps);
        QFETCH(QString, ask);
        Help f;
        // An empty row leaves the setting untouched, so the case of a topic that was never stored
        // is really tested. It has to be set before the view is built.
        if (!stored.isEmpty())
            f.defaults.setValue(QStringLiteral("helpTopic"), stored);
        HelpView view(f.helpEnvironment());
        QCOMPARE(text(view, "helpHeading"), heading);
        QCOMPARE(stepTitles(view), steps);
        QCOMPARE(text(view, "askText"), ask);
        QCOMPARE(text(view, "helpClosingNote"),
            QStringLiteral("It sees what you can see in Wenlo, and nothing more. Disconnect it any time in Settings → AI."));
        // On the Claude Code page the same label holds a terminal command instead of an address,
        // and the sign-in step is worded differently, so these two checks don't apply.
        if (view.topic() != HelpTopic::claudeCode) {
            // The address is the server's with "mcp" after it.
            QCOMPARE(text(view, "commandText"), QStringLiteral("https://wenlo.example/mcp"));
            QVERIFY(text(view, "signInText").startsWith(helpTopicTitle(view.topic()) + QStringLiteral(" opens")));
        }
    }

    // The install column is the text of the first step and the controls are the widgets that must
    // be present in that state. While checking there is no text, only the sign of a running check.
    void claudeCodeFollowsTheMonitor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("install");
        QTest::addColumn<QStringList>("controls");
        QTest::newRow("checking") << "checking" << "<none>" << listOf("claudeChecking");
        QTest::newRow("not installed") << "notInstalled"
                                       << "Claude Code is Anthropic's assistant for Terminal. Wenlo works with your own "
                                          "Claude subscription."
                                       << listOf("howToInstall|checkAgain");
        QTest::newRow("signed out") << "signedOut"
                                    << "Claude Code is installed. Sign in with your Claude account to use it."
                                    << listOf("claudeSignIn");
        QTest::newRow("outdated") << "outdated"
                                  << "Claude Code 1.0.3 is too old for Wenlo. Update it, then check again."
                                  << listOf("claudeUpdate|checkAgain");
        // The failure message must appear with its tags as plain characters.
        QTest::newRow("failed") << "failed" << "<b>exec</b> format error" << listOf("howToInstall|checkAgain");
        QTest::newRow("ready") << "ready" << "Claude Code is installed and signed in on this computer."
                               << listOf("addToClaudeCode|pasteYourself");
    }

    void claudeCodeFollowsTheMonitor()
    {
        QFETCH(QString, name);
        QFETCH(QString, install);
        QFETCH(QStringList, controls);
        Help f;
        f.defaults.setValue(QStringLiteral("helpTopic"), QStringLiteral("claudeCode"));
        // Set before the view exists: a status that isn't ready is what makes the page start a
        // check when it opens.
        f.claude->setStatus(ClaudeCodeStatus::signedOut(QStringLiteral("2.1.0")));
        // Recording has to begin before the view is built, or the check it starts at once could be
        // missed.
        f.recordStatuses();
        HelpView view(f.helpEnvironment());
        const ClaudeCodeStatus status = statusNamed(name);
        // Opening the page while Claude Code is not ready checks it at once.
        QTRY_VERIFY(f.checked());
        // For the row "checking" this waits for the opening check to end and then puts the monitor
        // back into that state, so the page is tested with a check that doesn't finish by itself.
        f.settleStatus(status);
        QTRY_COMPARE(text(view, "installText"), install);
        for (const QString &control : controls)
            QVERIFY2(has(view, control.toLatin1().constData()), qPrintable(control));
        // The add command, its copy row and the remove hint stand in every state.
        QCOMPARE(text(view, "commandText"), f.app->mcpAddCommand());
        QCOMPARE(text(view, "copyCommandText"), QStringLiteral("Paste this in Terminal and press Return."));
        QCOMPARE(text(view, "removeHint"),
            QStringLiteral("If you've added Wenlo before, run claude mcp remove --scope user wenlo first."));
        // The button to add Wenlo appears in the ready state and must be absent in the other five.
        QCOMPARE(has(view, "addToClaudeCode"), status.isReady());
        // The owner sees the key alternative, collapsed.
        QVERIFY(has(view, "useKeyToggle"));
        QVERIFY(!has(view, "keySection"));
        // Counts the widgets whose names begin with "guide-", so the page must show one for each
        // guide, without leaving one out or repeating one.
        QCOMPARE(view.findChildren<QWidget *>(QRegularExpression(QStringLiteral("^guide-"))).size(),
            ClaudeCodeConnection::guides().size());
    }

    void checkAgainAsksAtOnce()
    {
        Help f;
        f.defaults.setValue(QStringLiteral("helpTopic"), QStringLiteral("claudeCode"));
        HelpView view(f.helpEnvironment());
        f.settleStatus(ClaudeCodeStatus::outdated(QStringLiteral("1.0.3")));
        QTRY_VERIFY(button(view, "checkAgain"));
        // Recording starts after the opening check has ended, so a check seen from here on comes
        // from the click.
        f.recordStatuses();
        QTest::mouseClick(button(view, "checkAgain"), Qt::LeftButton);
        // No retry here: the monitor must already be checking when the click returns.
        QVERIFY(f.checked());
        // The check really runs and replaces the outdated status set above with what it finds in
        // the fixture, which is no Claude Code.
        QTRY_VERIFY(f.claude->status().isNotInstalled());
    }

    void copyingMarksTheRowAndConcealsTheText()
    {
        Help f;
        f.defaults.setValue(QStringLiteral("helpTopic"), QStringLiteral("claudeCode"));
        HelpView view(f.helpEnvironment());
        f.settleStatus(ClaudeCodeStatus::notInstalled());
        view.resize(640, 760);
        view.show();
        // QApplication::focusWidget() reports a widget only in an active window, so the focus
        // check below depends on this.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTRY_VERIFY(button(view, "copyCommand"));
        button(view, "copyCommand")->setFocus();
        QTest::mouseClick(button(view, "copyCommand"), Qt::LeftButton);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), f.app->mcpAddCommand());
        // KDE's clipboard history leaves out an entry that carries this hint with the value
        // "secret". The text itself is still there to paste.
        QCOMPARE(data->data(QStringLiteral("x-kde-passwordManagerHint")), QByteArrayLiteral("secret"));
        QTRY_COMPARE(text(view, "copyCommandText"), QStringLiteral("Copied. Paste it in Terminal and press Return."));
        QCOMPARE(button(view, "copyCommand")->text(), QStringLiteral("Copy again"));
        // The row was built anew and the keyboard stayed on its button.
        QCOMPARE(QApplication::focusWidget(), button(view, "copyCommand"));

        // Another topic: nothing there reads as copied.
        QTest::mouseClick(view.findChild<QToolButton *>(QStringLiteral("topic-claude")), Qt::LeftButton);
        // Choosing a topic also stores it, so the page opens there next time.
        QCOMPARE(f.defaults.value(QStringLiteral("helpTopic")).toString(), QStringLiteral("claude"));
        // The copied mark belongs to a text, not to a row. It is cleared with the change of topic,
        // so the address row starts with its ordinary words and button.
        QVERIFY(!view.copied());
        QTRY_COMPARE(text(view, "copyAddressText"), QStringLiteral("This is where Claude reaches Wenlo."));
        QTest::mouseClick(button(view, "copyAddress"), Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("https://wenlo.example/mcp"));
        QTRY_COMPARE(text(view, "copyAddressText"), QStringLiteral("Copied."));
        QCOMPARE(button(view, "copyAddress")->text(), QStringLiteral("Copy again"));
    }

    void addingToClaudeCode_data()
    {
        QTest::addColumn<bool>("refuse");
        QTest::newRow("taken") << false;
        QTest::newRow("refused") << true;
    }

    void addingToClaudeCode()
    {
        QFETCH(bool, refuse);
        Help f;
        f.refuseAdd = refuse;
        f.defaults.setValue(QStringLiteral("helpTopic"), QStringLiteral("claudeCode"));
        HelpView view(f.helpEnvironment());
        f.settleStatus(ClaudeCodeStatus::ready(QStringLiteral("2.1.0"), true, ClaudeAccount {}));
        QTRY_VERIFY(button(view, "addToClaudeCode"));
        // The key section is opened first, so that its button exists and can be seen waiting while
        // the add request runs.
        QTest::mouseClick(view.findChild<QToolButton *>(QStringLiteral("useKeyToggle")), Qt::LeftButton);
        QTRY_VERIFY(button(view, "makeKey"));
        QSignalSpy ended(&view, &HelpView::requestEnded);
        // Held before the click, so the request is certain to stop at the gate and the page can be
        // examined while it works.
        f.adding.hold();
        QTest::mouseClick(button(view, "addToClaudeCode"), Qt::LeftButton);
        // One request at a time: both request buttons wait.
        QTRY_VERIFY(!button(view, "addToClaudeCode")->isEnabled());
        QVERIFY(!button(view, "makeKey")->isEnabled());
        // The disabled buttons above belong to a running request, not to one that has already
        // ended.
        QCOMPARE(ended.size(), 0);
        f.adding.open();
        QTRY_COMPARE(ended.size(), 1);
        // One click hands over one address, and it is the server's own, without the "mcp" that the
        // other topics show.
        QCOMPARE(f.addedServers, QList<QUrl> {f.app->serverURL()});
        QTRY_VERIFY(button(view, "makeKey")->isEnabled());
        if (refuse) {
            // The page shows its own words with a way to go on, the command to paste.
            QCOMPARE(text(view, "addError"),
                QStringLiteral("Claude Code didn't take Wenlo's address. Copy the command and paste it in Terminal "
                               "instead."));
            // A failure must leave the button usable, or there would be no second attempt.
            QVERIFY(button(view, "addToClaudeCode")->isEnabled());
            // A second attempt clears the old failure first.
            f.refuseAdd = false;
            // With the second request held, the error has to disappear while that request is still
            // running, and not because it succeeded.
            f.adding.hold();
            QTest::mouseClick(button(view, "addToClaudeCode"), Qt::LeftButton);
            QTRY_VERIFY(!has(view, "addError"));
            f.adding.open();
            QTRY_COMPARE(ended.size(), 2);
        }
        // Both rows arrive here, the first after one request and the second after its successful
        // repeat, and must end in the same state.
        QTRY_COMPARE(button(view, "addToClaudeCode")->text(), QStringLiteral("Added"));
        QVERIFY(!button(view, "addToClaudeCode")->isEnabled());
        QCOMPARE(text(view, "addedNote"),
            QStringLiteral("Claude Code can reach Wenlo now. Sign in the first time you use it."));
        // Added stays, even when Claude Code later reports otherwise.
        f.claude->setStatus(ClaudeCodeStatus::ready(QStringLiteral("2.1.1"), true, ClaudeAccount {}));
        QTRY_COMPARE(button(view, "addToClaudeCode")->text(), QStringLiteral("Added"));
    }

    // Follows the key alternative through its life: making a key replaces the command, copies it
    // and settles the sign-in step; signing out takes all of that back.
    void keyCommandReplacesTheSignInUntilTheWorkspaceChanges()
    {
        Help f;
        f.defaults.setValue(QStringLiteral("helpTopic"), QStringLiteral("claudeCode"));
        HelpView view(f.helpEnvironment());
        f.settleStatus(ClaudeCodeStatus::ready(QStringLiteral("2.1.0"), true, ClaudeAccount {}));
        QTRY_VERIFY(view.findChild<QToolButton *>(QStringLiteral("useKeyToggle")));
        QTest::mouseClick(view.findChild<QToolButton *>(QStringLiteral("useKeyToggle")), Qt::LeftButton);
        QTRY_VERIFY(button(view, "makeKey"));
        QSignalSpy ended(&view, &HelpView::requestEnded);
        QTest::mouseClick(button(view, "makeKey"), Qt::LeftButton);
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(view.command());
        // The key travels in a header inside the command, which is why this command needs no
        // separate sign-in.
        QVERIFY(view.command()->contains(QStringLiteral("Authorization: Bearer ")));
        // Making the key copies the command without a further click, so the row must read as
        // copied from the start.
        QCOMPARE(view.copied(), view.command());
        QCOMPARE(QGuiApplication::clipboard()->text(), *view.command());
        QTRY_COMPARE(text(view, "commandText"), *view.command());
        QCOMPARE(text(view, "copyCommandText"), QStringLiteral("Copied. Paste it in Terminal and press Return."));
        QCOMPARE(text(view, "signInText"), QStringLiteral("Nothing to do: the key signs Claude Code in."));
        // The button would add Wenlo without the key, so it gives way once a command with a key is
        // there.
        QVERIFY(!has(view, "addToClaudeCode"));
        QVERIFY(has(view, "keyMade"));
        QVERIFY(!has(view, "makeKey"));

        // Signed out: no workspace, so the key command goes.
        f.app->signOut();
        QTRY_VERIFY(!view.command());
        QTRY_COMPARE(text(view, "commandText"), f.app->mcpAddCommand());
        // Without the key the sign-in step asks for something again.
        QVERIFY(text(view, "signInText").startsWith(QStringLiteral("Type claude and press Return.")));
        // The key alternative is offered to someone signed in with the right role, so it goes with
        // the sign-out.
        QVERIFY(!has(view, "useKeyToggle"));
    }

    // A sign-out while the server makes the key: the key exists, so the
    // command still comes and shows, and no internal text ever does.
    void keyMadeAcrossASignOutIsShown()
    {
        // The fixture's own model stays unused by this view. A second model is built on the same
        // sample, with a service that can be held in the middle of a call.
        Help f;
        f.sample->useAPIKey();
        auto script = std::make_shared<test::ServiceScript>();
        const std::shared_ptr<SampleCanonService> sample = f.sample;
        // Each service the model asks for wraps the sample in a recorder, and all of them share
        // one script. A hold set on that script therefore applies whichever service makes the
        // call.
        AppModel app(f.secrets, f.defaults,
            [sample, script](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                return std::make_shared<test::RecordingCanonService>(sample->withKey(key), script);
            },
            f.sessions, f.sheet, QStringLiteral("test-host"), QUrl(QStringLiteral("https://wenlo.example")));
        test::awaited(app.launch());
        // Without this role the page would not offer a key, and the test would fail later at a
        // less telling place.
        QVERIFY(app.isAdminOrOwner());
        f.defaults.setValue(QStringLiteral("helpTopic"), QStringLiteral("claudeCode"));
        Environment env = f.helpEnvironment();
        // The environment refers to the model by a plain pointer, so the model is declared before
        // the view and outlives it.
        env.app = &app;
        HelpView view(env);
        f.settleStatus(ClaudeCodeStatus::ready(QStringLiteral("2.1.0"), true, ClaudeAccount {}));
        QTRY_VERIFY(view.findChild<QToolButton *>(QStringLiteral("useKeyToggle")));
        QTest::mouseClick(view.findChild<QToolButton *>(QStringLiteral("useKeyToggle")), Qt::LeftButton);
        QTRY_VERIFY(button(view, "makeKey"));

        // Holds the one call by name before the click, leaving the rest of the service running.
        test::Gate &creating = script->hold(QStringLiteral("createAPIKey"));
        QSignalSpy ended(&view, &HelpView::requestEnded);
        QTest::mouseClick(button(view, "makeKey"), Qt::LeftButton);
        // Waits until the request has reached the server. Signing out before that would test
        // another order of events, in which no key has been made.
        QTRY_COMPARE(creating.waiting(), 1);
        // Sign-out comes first and the answer second: the key arrives when its workspace has
        // already gone from the page.
        app.signOut();
        creating.open();
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(!view.error());
        QVERIFY(view.command());
        QVERIFY(view.command()->contains(QStringLiteral("Authorization: Bearer ")));
        QCOMPARE(QGuiApplication::clipboard()->text(), *view.command());
        QTRY_COMPARE(text(view, "commandText"), *view.command());
        QVERIFY(!has(view, "keyError"));
        // Searches every label and not just the error, since the internal reason for a dropped
        // answer could surface anywhere on the page.
        for (const QLabel *label : view.findChildren<QLabel *>())
            QVERIFY2(!label->text().contains(QStringLiteral("superseded")), qPrintable(label->text()));
    }

    void keyFailureLeavesNoCommand()
    {
        Help f;
        HelpView view(f.helpEnvironment());
        // Nobody signed in: the server can't make a key.
        f.app->signOut();
        QSignalSpy ended(&view, &HelpView::requestEnded);
        // Called directly because the page has no button for it in this state.
        view.makeKey();
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(!view.isWorking());
        QVERIFY(!view.command());
        // The page passes on the words of the error itself; contrast the add request, which has a
        // text of its own.
        QCOMPARE(view.error(), QString::fromUtf8(WenloError::unauthenticated().what()));
    }

    // Opening a terminal is tested with a program made for the occasion in a temporary folder, and
    // the fake desktop lists what it was asked to start.
    void openTerminalStartsTheDesktopsTerminal()
    {
        Help f;
        QTemporaryDir bin;
        const QString program = bin.filePath(QStringLiteral("x-terminal-emulator"));
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n");
        file.close();
        // The execute permission matters: a file without it doesn't count as a program when one is
        // searched for by name.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Environment env = f.helpEnvironment();
        test::FakeDesktop desktop;
        // The closure refers to desktop and bin, which are declared before the view and so still
        // exist whenever it is called.
        env.claudeHelp.terminal = [&] {
            ClaudeCodeMonitor::Terminal terminal;
            terminal.opener = &desktop;
            // Searching the temporary folder alone keeps the result the same whatever terminals
            // the computer has.
            terminal.searchPath = {bin.path()};
            return terminal;
        };
        f.defaults.setValue(QStringLiteral("helpTopic"), QStringLiteral("claudeCode"));
        HelpView view(env);
        QTest::mouseClick(button(view, "openTerminal"), Qt::LeftButton);
        // One start, with the full path of the program and no arguments.
        QCOMPARE(desktop.started, QList<QStringList> {QStringList {program}});
    }

    void screenshots()
    {
        Help f;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *view = new HelpView(f.helpEnvironment());
        layout->addWidget(view);
        test::screenshot(window, QStringLiteral("help-claude"), QSize(640, 760));
        f.defaults.setValue(QStringLiteral("helpTopic"), QStringLiteral("claudeCode"));
        // The view already exists, so it is told to read the newly stored topic; the earlier tests
        // store it before building the view.
        view->followStoredTopic();
        f.settleStatus(ClaudeCodeStatus::ready(QStringLiteral("2.1.0"), true, ClaudeAccount {}));
        // Waits for the page to show the ready state, so the picture doesn't catch the one before
        // it.
        QTRY_VERIFY(button(*view, "addToClaudeCode"));
        test::screenshot(window, QStringLiteral("help-claude-code"), QSize(640, 760));
        applyAppearance(Appearance::dark);
        test::screenshot(window, QStringLiteral("help-claude-code-dark"), QSize(640, 760));
        // Appearance is application-wide, so the light one is put back.
        applyAppearance(Appearance::light);
    }
};

WENLO_WIDGET_TEST_MAIN(TestHelp)
#include "tst_help.moc"
