#include "AppFixture.h"
#include "FakeClaude.h"
#include "SampleAppOptions.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Platform/DockBadge.h"
#include "Shell/RootView.h"
#include "Library/HelpView.h"
#include "Common/AppText.h"
#include "Shell/WenloApp.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Routines/RoutineRunner.h"
#include "WenloUpdates/AppUpdater.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

#include <csignal>
#include <optional>

using namespace wenlo;

namespace {

class RecordingBadge final : public DockBadge
{
public:
    void setLabel(const std::optional<QString> &label) override { labels.append(label.value_or(QStringLiteral("-"))); }
    QStringList labels;
};

// Runs the real program in a home of its own.
struct Program {
    QTemporaryDir home;
    QProcess process;

    QProcessEnvironment environment(bool checkLeaks = true) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!checkLeaks)
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // No Claude Code here: the check ends as not installed.
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
        env.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        return env;
    }

    QString run(const QStringList &arguments, bool checkLeaks = true)
    {
        process.setProcessEnvironment(environment(checkLeaks));
        process.start(QStringLiteral(WENLO_PROGRAM), arguments);
        if (!process.waitForFinished(60000))
            return QStringLiteral("timed out");
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
};

// Whether the process runs (a zombie that nobody reaped counts as running:
// its parent never looked after it).
bool running(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

// Lets the stand-in's held turns end, and gives its run `pid` a moment to
// end before its home (and the file that lets it go) is removed.
void release(test::FakeClaudeHome &home, qint64 pid)
{
    home.releaseTurns();
    for (QDeadlineTimer ended(5000); running(pid) && !ended.hasExpired();)
        QTest::qWait(20);
}

// An X server of the test's own, and keys that reach the program through
// it from outside, as a user's do.
struct XServer {
    QProcess server;
    QString name;

    XServer()
    {
        using namespace Qt::StringLiterals;
        server.setStandardErrorFile(QProcess::nullDevice());
        // The server takes a free display and writes its number.
        server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x800x24"_s, u"-nolisten"_s, u"tcp"_s});
        QByteArray number;
        while (!number.contains('\n') && server.waitForReadyRead(10000))
            number += server.readAllStandardOutput();
        if (number.contains('\n'))
            name = u':' + QString::fromLatin1(number.trimmed());
    }
    ~XServer()
    {
        server.terminate();
        if (!server.waitForFinished(5000)) {
            server.kill();
            server.waitForFinished();
        }
    }

    // What xdotool wrote; nothing when it failed or took longer than `limit`.
    std::optional<QByteArray> xdotool(const QStringList &arguments, int limit = 10000) const
    {
        using namespace Qt::StringLiterals;
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DISPLAY"_s, name);
        tool.setProcessEnvironment(env);
        tool.start(u"xdotool"_s, arguments);
        if (!tool.waitForFinished(limit)) {
            tool.kill();
            tool.waitForFinished();
            return std::nullopt;
        }
        if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return std::nullopt;
        return tool.readAllStandardOutput();
    }
};

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        test::settleEvents();
        // A test's watch over the event loop ends with the test: one left
        // waiting would end a later test's loop.
        QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
        for (QObject *timer : dispatcher->children())
            for (const auto &pending : dispatcher->registeredTimers(timer))
                QVERIFY2(pending.interval < 5000, qPrintable(QStringLiteral("%1 waits %2 ms after the test")
                                                                 .arg(QString::fromLatin1(timer->metaObject()->className()))
                                                                 .arg(pending.interval)));
    }

    void sampleStartsSignedInToTheLibrary()
    {
        Program program;
        // What a previous run left in the folder the conversations work in.
        const QString leftOver = program.home.filePath(QStringLiteral("data/wenlo-sample/Conversations/run-1"));
        QVERIFY(QDir().mkpath(leftOver));
        QCOMPARE(program.run({QStringLiteral("--sample"), QStringLiteral("--quit-when-shown")}), QStringLiteral("library shown"));
        QVERIFY(!QFile::exists(leftOver));
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
    }

    void withoutTheSampleItAsksToSignIn()
    {
        // No key in a keychain, no server client: the sign-in. It quits while
        // the sign-in still asks the silent server every few seconds, so that
        // wait is left unreclaimed at exit; leaks are the in-process tests'.
        Program program;
        QCOMPARE(program.run({QStringLiteral("--quit-when-shown")}, false), QStringLiteral("sign-in shown"));
        QCOMPARE(program.process.exitCode(), 0);
        // The launcher entry that registers the callback scheme.
        QVERIFY(QFile::exists(program.home.filePath(QStringLiteral("data/applications/wenlo.desktop"))));
    }

    void noClaudeCodeOutlivesItsUser_data()
    {
        QTest::addColumn<bool>("quit");
        QTest::newRow("quit") << true;
        QTest::newRow("sign-out") << false;
    }

    void noClaudeCodeOutlivesItsUser()
    {
        // The application as the program runs it: the user's Claude Code
        // (the stand-in, which goes on with its reply whatever it is told)
        // is replying when the user quits with Ctrl+Q, or signs out. Once the
        // loop has ended and the application is gone, as at the program's
        // end, or soon after the sign-out, no Claude Code runs and no run
        // folder with its MCP configuration is left.
        QFETCH(bool, quit);
        using namespace Qt::StringLiterals;
        test::FakeClaudeHome home;
        home.install();
        home.setScenario(u"conversation,hold"_s);
        // However the test ends, a held reply is let go and its stand-in ends.
        qint64 pid = 0;
        const auto letGo = qScopeGuard([&home, &pid] { release(home, pid); });
        auto application = std::make_unique<WenloApp>(test::sampleOver(home));
        application->showMainWindow();
        QMainWindow *window = application->mainWindow();
        QTRY_VERIFY_WITH_TIMEOUT(application->app().phase().isSignedIn(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(application->claude().status().isReady(), 20000);
        application->claude().allow();
        application->conversation().send(u"Hello"_s);

        const auto replying = [&home]() -> std::optional<QJsonObject> {
            for (const QJsonObject &record : home.records())
                if (test::FakeClaudeHome::arguments(record).contains(u"--mcp-config"_s))
                    return record;
            return std::nullopt;
        };
        QTRY_VERIFY_WITH_TIMEOUT(replying(), 20000);
        pid = replying()->value(u"pid").toInteger();
        const QString runFolder =
            QFileInfo(replying()->value(u"mcpConfig").toObject().value(u"path").toString()).path();
        QVERIFY(running(pid));
        QVERIFY(QFileInfo(runFolder).isDir());
        QTRY_VERIFY(application->conversation().hasChannel());

        if (!quit) {
            application->app().signOut();
            QTRY_VERIFY_WITH_TIMEOUT(!running(pid) && !QFileInfo::exists(runFolder), 10000);
            return;
        }
        // A Norwegian system's question about the language is answered
        // first: while it is open it takes every key.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *prompt = qobject_cast<QMessageBox *>(widget); prompt && prompt->objectName() == u"languagePrompt")
                prompt->reject();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTimer::singleShot(0, window, [window] { QTest::keySequence(window, QKeySequence(Qt::CTRL | Qt::Key_Q)); });
        // A quit that never comes fails here instead of hanging.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
        watchdog.start(10000);
        QCOMPARE(QApplication::exec(), 0);
        application.reset();
        QVERIFY(!running(pid));
        QVERIFY(!QFileInfo::exists(runFolder));
    }

    void quittingEndsTheClaudeCodeCheck()
    {
        // The check of Claude Code starts with the application and still
        // waits on the tool, which ignores the terminate signal, when the
        // application ends: the tool ends with it.
        using namespace Qt::StringLiterals;
        test::FakeClaudeHome home;
        home.install();
        home.setScenario(u"hang,ignore-sigterm"_s);
        qint64 pid = 0;
        const auto reap = qScopeGuard([&pid] {
            if (running(pid))
                ::kill(pid_t(pid), SIGKILL);
        });
        auto application = std::make_unique<WenloApp>(test::sampleOver(home));
        QTRY_COMPARE_WITH_TIMEOUT(home.records().size(), 1, 20000);
        pid = home.records().first().value(u"pid").toInteger();
        QCOMPARE(test::FakeClaudeHome::arguments(home.records().first()), QStringList {u"--version"_s});
        QVERIFY(running(pid));
        application.reset();
        QVERIFY(!running(pid));
        test::settleEvents();
        QCOMPARE(home.records().size(), 1);
    }

    void theProgramQuitsMidReplyLeavingNothing()
    {
        // The program as a user runs it, on a display with keys from outside:
        // they open Talk to Wenlo, send Hello, and quit with Ctrl+Q while the
        // reply (the stand-in's, which goes on whatever it is told) streams.
        // The program ends by itself, and no Claude Code runs on and no run
        // folder with its MCP configuration is left.
        using namespace Qt::StringLiterals;
        XServer display;
        QVERIFY2(!display.name.isEmpty(), "no X server (scripts/setup installs Xvfb)");
        QVERIFY2(display.xdotool({u"version"_s}), "no xdotool (scripts/setup installs it)");

        Program program;
        test::FakeClaudeHome standIn;
        standIn.setScenario(u"conversation,hold"_s);
        // Where a user's Claude Code commonly is: found through the home.
        standIn.install(program.home.filePath(u".local/bin"_s));
        // Claude Code was allowed for the stand-in's account (an API key)
        // at an earlier start.
        const QString dataFolder = program.home.filePath(u"data/wenlo-sample"_s);
        QVERIFY(QDir().mkpath(dataFolder));
        QSettings(dataFolder + u"/sample.ini"_s, QSettings::IniFormat)
            .setValue(ClaudeCodeMonitor::allowedAccountKey(), ClaudeAccount {}.identity());

        QProcessEnvironment env = program.environment();
        env.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        env.insert(u"DISPLAY"_s, display.name);
        // No session bus, so none is started for the display to outlive it.
        env.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + program.home.filePath(u"no-bus"_s));
        QVERIFY(QDir(program.home.path()).mkpath(u"tmp"_s));
        env.insert(u"TMPDIR"_s, program.home.filePath(u"tmp"_s));
        // English whatever the suite's locale: a Norwegian system is asked
        // about the language first, in a box that takes every key.
        env.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
        env.insert(u"LANG"_s, u"C.UTF-8"_s);
        env.remove(u"LANGUAGE"_s);
        program.process.setProcessEnvironment(env);
        program.process.start(QStringLiteral(WENLO_PROGRAM), {u"--sample"_s});
        QVERIFY(program.process.waitForStarted());
        // However the test ends, a program that did not quit is ended (and
        // what it said is shown), and the held reply is let go.
        qint64 pid = 0;
        const auto letGo = qScopeGuard([&standIn, &pid] { release(standIn, pid); });
        const auto end = qScopeGuard([&program] {
            if (program.process.state() != QProcess::NotRunning) {
                program.process.kill();
                program.process.waitForFinished();
            }
            if (QTest::currentTestFailed())
                qWarning().noquote() << program.process.readAllStandardError();
        });

        const std::optional<QByteArray> windows = display.xdotool(
            {u"search"_s, u"--sync"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(program.process.processId())},
            20000);
        QVERIFY2(windows, "the window did not show");
        QVERIFY(display.xdotool({u"windowfocus"_s, u"--sync"_s, QString::fromLatin1(windows->split('\n').first())}));

        // A run of the stand-in with `-p`: the model probe once the
        // conversation shows, the conversation's own with its configuration.
        const auto started = [&standIn](bool conversation) -> std::optional<QJsonObject> {
            for (const QJsonObject &record : standIn.records()) {
                const QStringList arguments = test::FakeClaudeHome::arguments(record);
                if (arguments.contains(u"-p"_s) && arguments.contains(u"--mcp-config"_s) == conversation)
                    return record;
            }
            return std::nullopt;
        };
        // Up, then Down, is Talk to Wenlo from wherever the sidebar stands.
        // Keys may come before the library is there, so they are given
        // again until the conversation shows.
        for (QDeadlineTimer deadline(20000); !started(false) && !deadline.hasExpired();) {
            QVERIFY(display.xdotool({u"key"_s, u"Up"_s, u"Down"_s}));
            for (QDeadlineTimer settled(2000); !started(false) && !settled.hasExpired();)
                QTest::qWait(50);
        }
        QVERIFY2(started(false), "Talk to Wenlo did not open");
        // The composer has the focus.
        QVERIFY(display.xdotool({u"type"_s, u"--delay"_s, u"20"_s, u"Hello"_s}));
        QVERIFY(display.xdotool({u"key"_s, u"Return"_s}));
        QTRY_VERIFY_WITH_TIMEOUT(started(true), 15000);
        QTRY_VERIFY(standIn.stdinLines().contains("Hello"));
        pid = started(true)->value(u"pid").toInteger();
        const QString runFolder =
            QFileInfo(started(true)->value(u"mcpConfig").toObject().value(u"path").toString()).path();
        QVERIFY(running(pid));
        QVERIFY(QFileInfo(runFolder).isDir());

        QVERIFY(display.xdotool({u"key"_s, u"ctrl+q"_s}));
        QVERIFY2(program.process.waitForFinished(15000), "the program did not quit");
        QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.process.exitCode(), 0);
        QVERIFY(!running(pid));
        QVERIFY(!QFileInfo::exists(runFolder));
        // Nor any other run's folder (the probe's).
        QCOMPARE(QDir(QFileInfo(runFolder).path()).entryList({u"wenlo-runtime-*"_s}, QDir::AllEntries), QStringList());
    }

    void conversationsFolderIsCleared()
    {
        QTemporaryDir data;
        QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("Conversations/run-1/attachments"))));
        QFile file(data.filePath(QStringLiteral("Conversations/run-1/mcp.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        WenloApp::removeConversationsFolder(data.path());
        QVERIFY(!QFile::exists(data.filePath(QStringLiteral("Conversations"))));
        // Missing folders are fine.
        WenloApp::removeConversationsFolder(data.filePath(QStringLiteral("nowhere")));
        WenloApp::removeConversationsFolder({});
    }

    void sampleApplicationAndMenus()
    {
        QTemporaryDir dir;
        WenloApp::Options options;
        options.sample = true;
        options.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
        options.dataFolder = dir.path();
        WenloApp wenlo(options);
        QVERIFY(!wenlo.updater().isEnabled());
        QCOMPARE(wenlo.app().phase().phaseCase(), AppModel::Phase::Case::launching);
        QVERIFY(!wenlo.canEdit()); // Signed out.
        wenlo.showMainWindow();
        QVERIFY(wenlo.claude().status().isChecking());
        QTRY_VERIFY(wenlo.app().phase().isSignedIn());
        QTRY_COMPARE(wenlo.rootView()->content()->objectName(), QStringLiteral("libraryView"));
        QVERIFY(wenlo.canEdit());
        test::screenshot(*wenlo.mainWindow(), QStringLiteral("app-sample-library"));

        auto *newEntry = wenlo.mainWindow()->findChild<QAction *>(QStringLiteral("newEntryItem"));
        auto *edit = wenlo.mainWindow()->findChild<QAction *>(QStringLiteral("editEntryItem"));
        auto *refresh = wenlo.mainWindow()->findChild<QAction *>(QStringLiteral("refreshItem"));
        QTRY_VERIFY(newEntry->isEnabled());
        QVERIFY(refresh->isEnabled());
        QVERIFY(!edit->isEnabled()); // No entry chosen.
        wenlo.app().setSelection(SidebarItem::today());
        QCOMPARE(wenlo.newEntryTypeKey(), std::nullopt);
        wenlo.app().setSelection(SidebarItem::type(QStringLiteral("decision")));
        QCOMPARE(wenlo.newEntryTypeKey(), QStringLiteral("decision"));
        // A singleton with its entry is never preset.
        wenlo.app().setSelection(SidebarItem::type(QStringLiteral("mission")));
        QCOMPARE(wenlo.newEntryTypeKey(), std::nullopt);
        newEntry->trigger();
        QVERIFY(wenlo.app().editorRequest());
        QTRY_VERIFY(!newEntry->isEnabled()); // The editor is open.
        // The routine loop runs once the launch has decided the phase.
        QTRY_VERIFY(wenlo.routines().isLooping());

        // The Help menu opens the one help window at its topic; another item
        // brings the same window to its topic, with nothing marked copied.
        wenlo.mainWindow()->findChild<QAction *>(QStringLiteral("helpItem-chatGPT"))->trigger();
        QTRY_VERIFY(wenlo.helpView() && wenlo.helpView()->isVisible());
        HelpView *help = wenlo.helpView();
        QCOMPARE(help->topic(), HelpTopic::chatGPT);
        QCOMPARE(help->window()->windowTitle(), AppText::tr("Wenlo Help"));
        help->copy(QStringLiteral("https://wenlo.example/mcp"));
        QTRY_VERIFY(!wenlo.claude().status().isChecking());
        const bool wasReady = wenlo.claude().status().isReady();
        bool checked = false;
        connect(&wenlo.claude(), &ClaudeCodeMonitor::statusChanged, this,
            [&] { checked = checked || wenlo.claude().status().isChecking(); });
        wenlo.mainWindow()->findChild<QAction *>(QStringLiteral("helpItem-claudeCode"))->trigger();
        QCOMPARE(wenlo.helpView(), help);
        QCOMPARE(help->topic(), HelpTopic::claudeCode);
        QVERIFY(!help->copied());
        // Claude Code is checked again unless it was ready.
        QCOMPARE(checked, !wasReady);
        test::screenshot(*help->window(), QStringLiteral("app-help-window"));

        // The real Claude Code check ends before the application does.
        QTRY_VERIFY_WITH_TIMEOUT(!wenlo.claude().status().isChecking(), 30000);
    }

    void rootViewFollowsThePhaseAndKeepsTheBadge()
    {
        test::AppFixture f;
        RecordingBadge badge;
        Environment env = f.environment();
        env.badge = &badge;
        RootView root(env);
        root.resize(1000, 700);
        root.show();
        QCOMPARE(root.content()->objectName(), QStringLiteral("launching"));
        test::awaited(f.app->launch());
        QTRY_COMPARE(root.content()->objectName(), QStringLiteral("libraryView"));
        QTRY_VERIFY(!badge.labels.isEmpty());
        QCOMPARE(badge.labels.last(), badgeLabel(int(f.app->waitingCount())).value_or(QStringLiteral("-")));
        f.app->signOut();
        QTRY_COMPARE(root.content()->objectName(), QStringLiteral("signInView"));
        QTRY_COMPARE(badge.labels.last(), QStringLiteral("-"));
        test::screenshot(root, QStringLiteral("app-signed-out"));

        // The monitor asks: the prompt opens; Escape drops the work.
        int ran = 0;
        f.claude->ensureAllowed([&] { ++ran; });
        QTRY_VERIFY(root.promptSheet() && root.promptSheet()->isVisible());
        QTest::keyClick(root.promptSheet(), Qt::Key_Escape);
        QVERIFY(!f.claude->isAsking());
        QCOMPARE(ran, 0);
    }
};

WENLO_WIDGET_TEST_MAIN(TestApp)
#include "tst_app.moc"
