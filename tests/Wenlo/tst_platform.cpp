/*
 * Tests the parts of the application that touch the desktop, using a fake desktop, temporary
 * folders and child processes: which links may leave, the badge text, desktop entries, opening at
 * login, the single running copy and the browser sign-in. Links and badge texts run from tables;
 * the other tests are sequences in which a step relies on the state the one before it left. The
 * tests that hand over to a running copy start this same program again with one test function as
 * its argument, and pass it the folder and server name through the environment. Without those
 * variables that function skips itself.
 */
#include "FakeDesktop.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Platform/BrowserSignIn.h"
#include "Platform/DesktopEntry.h"
#include "Platform/DockBadge.h"
#include "Platform/LinkOpener.h"
#include "Platform/LoginItem.h"
#include "Platform/SingleInstance.h"

#include <QEventLoop>
#include <QProcess>
#include <QSysInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace wenlo;
using Outcome = LinkOpener::Outcome;

// Qt Test runs the private slots as test functions, and takes a slot ending in _data as the table
// for the slot of the same name. forwardFromChild stands under plain private so that it isn't run
// as a test.
class TestPlatform : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A row gives a link and its outcome, and the test derives the rest of its checks from that
    // outcome. A new entry or object link has to carry the same id as the rows here, since the
    // test compares with one fixed UUID.
    void linksGoWhereTheyMay_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<Outcome>("outcome");
        QTest::newRow("https") << "https://example.com/a?b=c" << Outcome::desktop;
        QTest::newRow("http") << "http://example.com" << Outcome::desktop;
        // QUrl lower-cases the scheme while parsing, so classify sees https here.
        QTest::newRow("upper-case scheme") << "HTTPS://example.com" << Outcome::desktop;
        QTest::newRow("mailto") << "mailto:hello@example.com" << Outcome::desktop;
        QTest::newRow("tel") << "tel:+4712345678" << Outcome::desktop;
        QTest::newRow("entry link") << "wenlo://entry/6F9619FF-8B86-D011-B42D-00CF4FC964FF" << Outcome::entry;
        QTest::newRow("object link") << "wenlo://object/6f9619ff-8b86-d011-b42d-00cf4fc964ff" << Outcome::object;
        // The right host isn't enough: without an id in the path there is nothing to open, so the
        // link is refused instead of passed on with a null id.
        QTest::newRow("entry link without an id") << "wenlo://entry/" << Outcome::refused;
        QTest::newRow("other wenlo host") << "wenlo://settings/6f9619ff-8b86-d011-b42d-00cf4fc964ff" << Outcome::refused;
        // This and the next three rows parse as valid URLs, so the refusal has to come from their
        // scheme and not from a parse error.
        QTest::newRow("file") << "file:///etc/passwd" << Outcome::refused;
        QTest::newRow("javascript") << "javascript:alert(1)" << Outcome::refused;
        QTest::newRow("ssh") << "ssh://host" << Outcome::refused;
        QTest::newRow("smb") << "smb://server/share" << Outcome::refused;
        // An allowed scheme doesn't let a web link through when its host is empty.
        QTest::newRow("https without a host") << "https:///path" << Outcome::refused;
        QTest::newRow("relative") << "/etc/passwd" << Outcome::refused;
        QTest::newRow("empty") << "" << Outcome::refused;
    }

    // Checks the verdict twice, first from classify alone and then from what open does with the
    // same URL. One of four receivers (desktop, entry handler, object handler, refused signal)
    // must get the link, and the other three nothing.
    void linksGoWhereTheyMay()
    {
        QFETCH(QString, link);
        QFETCH(Outcome, outcome);
        const QUrl url(link);
        QCOMPARE(LinkOpener::classify(url), outcome);

        test::FakeDesktop desktop;
        LinkOpener opener(desktop);
        QList<QUuid> entries;
        QList<QUuid> objects;
        opener.setEntryHandler([&](QUuid id) { entries << id; });
        opener.setObjectHandler([&](QUuid id) { objects << id; });
        QSignalSpy refused(&opener, &LinkOpener::refused);
        // True means that somebody took the link, whether the desktop or a handler inside the
        // application.
        QCOMPARE(opener.open(url), outcome != Outcome::refused);
        // For an entry link the four counts are 0, 1, 0 and 0. Checking the zeros too catches a
        // link that is handled inside and also sent to the desktop.
        QCOMPARE(desktop.urls.size(), outcome == Outcome::desktop ? 1 : 0);
        QCOMPARE(entries.size(), outcome == Outcome::entry ? 1 : 0);
        QCOMPARE(objects.size(), outcome == Outcome::object ? 1 : 0);
        QCOMPARE(refused.size(), outcome == Outcome::refused ? 1 : 0);
        if (outcome == Outcome::entry || outcome == Outcome::object) {
            // The counts above end the test if the list is empty, so first() has an element here.
            // QUuid compares by value, so the upper-case entry id equals the lower-case constant.
            const QUuid id = outcome == Outcome::entry ? entries.first() : objects.first();
            QCOMPARE(id, QUuid(QStringLiteral("6f9619ff-8b86-d011-b42d-00cf4fc964ff")));
        }
    }

    // Zero and below give no label, 1 to 99 show as they are, and from 100 on the text stays at
    // 99+. The rows sit on both sides of each limit.
    void badgeLabels_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << 0 << QString();
        QTest::newRow("negative") << -3 << QString();
        QTest::newRow("one") << 1 << QStringLiteral("1");
        QTest::newRow("99") << 99 << QStringLiteral("99");
        QTest::newRow("100") << 100 << QStringLiteral("99+");
        QTest::newRow("250") << 250 << QStringLiteral("99+");
    }

    void badgeLabels()
    {
        QFETCH(int, count);
        QFETCH(QString, label);
        // A missing label becomes a null QString, which compares equal to an empty one.
        QCOMPARE(badgeLabel(count).value_or(QString()), label);
    }

    void desktopEntriesQuoteTheProgram()
    {
        const QByteArray entry = desktopEntry(QStringLiteral("/opt/My \"Apps\"/$wenlo"), DesktopEntryKind::launcher);
        // In the file this reads Exec="/opt/My \\"Apps\\"/\\$wenlo" %u. The path is escaped twice:
        // quoting puts one backslash before each quote and dollar sign, and the rule for string
        // values in desktop entries then doubles that backslash.
        QVERIFY(entry.contains("Exec=\"/opt/My \\\\\"Apps\\\\\"/\\\\$wenlo\" %u\n"));
        QVERIFY(entry.contains("MimeType=x-scheme-handler/" + callbackScheme().toUtf8() + ";\n"));
        const QByteArray autostart = desktopEntry(QStringLiteral("/usr/bin/wenlo"), DesktopEntryKind::autostart);
        // The line break right after the closing quote shows that the autostart entry has no %u:
        // it is started without a link, and so claims no scheme either.
        QVERIFY(autostart.contains("Exec=\"/usr/bin/wenlo\"\n"));
        QVERIFY(!autostart.contains("MimeType"));

        QTemporaryDir dir;
        QVERIFY(installLauncherEntry(QStringLiteral("/usr/bin/wenlo"), dir.path()));
        QFile file(dir.filePath(desktopFileName()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The installed file must match the generated text byte for byte, so the checks on the
        // text above hold for the file too.
        QCOMPARE(file.readAll(), desktopEntry(QStringLiteral("/usr/bin/wenlo"), DesktopEntryKind::launcher));
    }

    // The setting is the entry file itself. setOpensAtLogin answers whether the item is on after
    // the call, not whether the call worked, which is why switching it off gives false.
    void loginItemIsAnAutostartEntry()
    {
        QTemporaryDir dir;
        // The autostart folder doesn't exist yet, so the first switch to on has to create it as
        // well.
        LoginItem item(QStringLiteral("/usr/bin/wenlo"), dir.filePath(QStringLiteral("autostart")));
        QVERIFY(!item.isEnabled());
        QVERIFY(!item.setOpensAtLogin(false)); // Nothing to remove: quietly false.
        QVERIFY(item.setOpensAtLogin(true));
        QVERIFY(QFile::exists(item.entryPath()));
        QVERIFY(item.setOpensAtLogin(true)); // Twice: still on.
        QVERIFY(!item.setOpensAtLogin(false));
        QVERIFY(!QFile::exists(item.entryPath()));

        // An entry the desktop's settings hid counts as off.
        QVERIFY(item.setOpensAtLogin(true));
        // The entry stays in place and gains one line, so isEnabled has to read its content and
        // can't go by the file's existence.
        QFile file(item.entryPath());
        QVERIFY(file.open(QIODevice::Append));
        file.write("Hidden=true\n");
        // Closing flushes the line to disk before isEnabled looks at the file.
        file.close();
        QVERIFY(!item.isEnabled());

        // A folder that can't be made: the answer says so.
        QFile blocker(dir.filePath(QStringLiteral("blocked")));
        // A plain file now has the name the parent folder would need, so creating the folder fails
        // whatever rights the test runs with.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        LoginItem blocked(QStringLiteral("/usr/bin/wenlo"), dir.filePath(QStringLiteral("blocked/autostart")));
        QVERIFY(!blocked.setOpensAtLogin(true));
    }

    void oneCopyRunsAndLaterStartsHandOver()
    {
        QTemporaryDir dir;
        // The process id keeps the server name apart from that of another run going on at the same
        // time.
        const QString name = QStringLiteral("wenlo-test-%1").arg(QCoreApplication::applicationPid());
        SingleInstance first(dir.path(), name);
        QVERIFY(first.acquire());
        QVERIFY(first.isPrimary());

        SingleInstance second(dir.path(), name);
        QVERIFY(!second.acquire());
        QVERIFY(!second.isPrimary());

        // The spy has to exist before the child starts, since the signal arrives while
        // forwardFromChild runs its event loop.
        QSignalSpy received(&first, &SingleInstance::argumentsReceived);
        forwardFromChild(dir.path(), name);
        // Taken before the child heard the answer it exits on.
        QCOMPARE(received.size(), 1);
        // The outer first() is the one signal, the inner one its only checked argument, the list
        // the child sent.
        QCOMPARE(received.first().first().toStringList(), QStringList {QStringLiteral("no.wenlo.app://callback?code=1")});

        // The lock goes with the copy that held it.
        QLocalServer::removeServer(name);
    }

    // A copy with another data folder (another home, a test run) runs beside
    // the first and never takes its socket: a later start of the first's
    // folder still reaches the first.
    void copiesOfOtherFoldersKeepTheirOwnSocket()
    {
        QTemporaryDir one;
        QTemporaryDir other;
        QVERIFY(SingleInstance::defaultServerName(one.path()) != SingleInstance::defaultServerName(other.path()));
        // The added "/." spells the same folder differently. The name must not change with the
        // spelling, or two starts on one folder would miss each other.
        QCOMPARE(SingleInstance::defaultServerName(one.path()),
                 SingleInstance::defaultServerName(one.path() + QStringLiteral("/.")));
        SingleInstance first(one.path(), SingleInstance::defaultServerName(one.path()));
        QVERIFY(first.acquire());
        SingleInstance beside(other.path(), SingleInstance::defaultServerName(other.path()));
        QVERIFY(beside.acquire());

        QSignalSpy toFirst(&first, &SingleInstance::argumentsReceived);
        QSignalSpy toBeside(&beside, &SingleInstance::argumentsReceived);
        // Both copies listen in this process, so the counts 1 and 0 below show that the message
        // went to the copy of its own folder.
        forwardFromChild(one.path(), SingleInstance::defaultServerName(one.path()));
        QCOMPARE(toFirst.size(), 1);
        QCOMPARE(toBeside.size(), 0);
    }

private:
    // A later start, which blocks on its socket while the running copy
    // answers from its event loop, so it runs in a child here. Its end is
    // awaited however long its start takes on a busy machine (seconds under
    // the sanitizers and a parallel run); a hang is the test runner's to
    // catch.
    static void forwardFromChild(const QString &folder, const QString &name)
    {
        QProcess child;
        // The child is this test program again. Qt Test takes a function name as argument and runs
        // just that function.
        child.setProgram(QCoreApplication::applicationFilePath());
        child.setArguments({QStringLiteral("forwardHelper")});
        // setProcessEnvironment replaces the whole environment, so the child's is built from the
        // parent's and the two variables are added.
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WENLO_FORWARD_FOLDER"), folder);
        env.insert(QStringLiteral("WENLO_FORWARD_NAME"), name);
        child.setProcessEnvironment(env);
        // The running copy lives on this thread and answers from its event loop. A blocking wait
        // such as waitForFinished would leave parent and child waiting for each other.
        QEventLoop ended;
        QObject::connect(&child, &QProcess::finished, &ended, &QEventLoop::quit);
        // A child that fails to start doesn't emit finished, so an error has to end the loop too.
        QObject::connect(&child, &QProcess::errorOccurred, &ended, &QEventLoop::quit);
        child.start();
        // If the start failed at once, quit has already been called on a loop that wasn't running
        // and had no effect; entering the loop now would wait forever.
        if (child.state() != QProcess::NotRunning)
            ended.exec();
        QCOMPARE(child.state(), QProcess::NotRunning);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        // Qt Test exits with the number of failed tests, so a failed check inside the child shows
        // up here.
        QCOMPARE(child.exitCode(), 0);
    }

private Q_SLOTS:
    // This has to remain a test slot, because Qt Test looks up the function named on the command
    // line among them.
    void forwardHelper()
    {
        // Runs only as the child of oneCopyRunsAndLaterStartsHandOver.
        const QString folder = qEnvironmentVariable("WENLO_FORWARD_FOLDER");
        // In a normal run of the whole program the variable isn't set, and the helper skips.
        if (folder.isEmpty())
            QSKIP("helper");
        SingleInstance later(folder, qEnvironmentVariable("WENLO_FORWARD_NAME"));
        // The parent process holds the lock, so this copy must lose before it hands its arguments
        // over.
        QVERIFY(!later.acquire());
        // No time limit: the running copy answers when its busy machine lets it.
        QVERIFY(later.forward({QStringLiteral("no.wenlo.app://callback?code=1")}, -1));
    }

    void staleLockIsTakenOver()
    {
        QTemporaryDir dir;
        const QString name = QStringLiteral("wenlo-stale-%1").arg(QCoreApplication::applicationPid());
        {
            // A lock file whose holder is gone.
            QFile lock(dir.filePath(QStringLiteral("wenlo.lock")));
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // Process id, program name and host name, one to a line, is how QLockFile lays out its
            // files. The host is this machine's, since a process id tells nothing about a holder
            // elsewhere.
            lock.write("999999\nwenlo\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        // The block above has ended, so the lock file is closed and written before acquire meets
        // it.
        SingleInstance instance(dir.path(), name);
        QVERIFY(instance.acquire());
    }

    // deliver takes a URL only while a sign-in is pending and only with the state that present
    // added. The flag in the refused signal tells whether a sign-in was still waiting when the URL
    // was turned down.
    void signInTakesOnlyItsOwnCallbackOnce()
    {
        test::FakeDesktop desktop;
        BrowserSignIn signIn(desktop);
        const QUrl start(QStringLiteral("https://server.example/v1/auth/google/start?code_challenge=abc"));
        QSignalSpy refused(&signIn, &BrowserSignIn::refused);
        QVERIFY(!signIn.deliver(QUrl(QStringLiteral("no.wenlo.app://callback?code=x&state=y")))); // Nothing pending.
        // takeFirst also empties the spy, so the count of 2 further down starts from zero.
        QCOMPARE(refused.takeFirst().at(0).toBool(), false);

        std::optional<BrowserSignIn::Outcome> outcome;
        // present opens the browser within the call: the checks below hold before anything is
        // connected to the task.
        auto task = signIn.present(start);
        QVERIFY(signIn.isPending());
        QCOMPARE(desktop.urls.size(), 1);
        const QUrlQuery opened(desktop.urls.first());
        // The state joins the query that was already there and doesn't replace it.
        QCOMPARE(opened.queryItemValue(QStringLiteral("code_challenge")), QStringLiteral("abc"));
        const QString state = opened.queryItemValue(QStringLiteral("state"));
        // The wrong state below keeps the first 42 characters and changes the last, which relies
        // on this length.
        QCOMPARE(state.size(), 43);
        QCoro::connect(std::move(task), &signIn, [&](BrowserSignIn::Outcome o) { outcome = o; });

        auto callback = [&](const QString &query) { return QUrl(QStringLiteral("no.wenlo.app://callback?") + query); };
        QVERIFY(!signIn.deliver(callback(QStringLiteral("code=evil")))); // No state.
        // One character off; never the state itself, whatever its last one is.
        const QString wrong = state.left(42) + (state.endsWith(u'A') ? u'B' : u'A');
        QVERIFY(!signIn.deliver(callback(QStringLiteral("code=evil&state=") + wrong)));
        // Refused aloud, while the sign-in goes on waiting.
        QCOMPARE(refused.size(), 2);
        QVERIFY(refused.at(0).at(0).toBool() && refused.at(1).at(0).toBool());
        refused.clear();
        // The state is the right one, yet another scheme is turned down, and without a signal.
        QVERIFY(!signIn.deliver(QUrl(QStringLiteral("other://callback?code=evil&state=") + state)));
        QVERIFY(refused.isEmpty()); // Not a callback at all.
        QVERIFY(!outcome);
        QVERIFY(signIn.deliver(callback(QStringLiteral("code=good&state=") + state)));
        // The outcome is there as soon as deliver returns, with no turn of the event loop between.
        QVERIFY(outcome);
        QCOMPARE(outcome->kind, BrowserSignIn::Outcome::Kind::callback);
        QCOMPARE(QUrlQuery(outcome->callback).queryItemValue(QStringLiteral("code")), QStringLiteral("good"));
        QVERIFY(refused.isEmpty());
        // Once only.
        QVERIFY(!signIn.deliver(callback(QStringLiteral("code=again&state=") + state)));
        // False again: the good callback used up the pending sign-in, so its state no longer
        // counts.
        QCOMPARE(refused.takeFirst().at(0).toBool(), false);
    }

    void signInThatCannotOpenOrIsReplaced()
    {
        test::FakeDesktop desktop;
        BrowserSignIn signIn(desktop);
        desktop.opens = false;
        QCOMPARE(test::awaited(signIn.present(QUrl(QStringLiteral("https://server.example/start")))).kind,
            BrowserSignIn::Outcome::Kind::couldNotOpen);
        QVERIFY(!signIn.isPending());
        desktop.opens = true;
        // The desktop would open links again by now, so this refusal comes from the URL's scheme.
        // The count below stays at 1, the earlier try, because the file URL isn't passed on.
        QCOMPARE(test::awaited(signIn.present(QUrl(QStringLiteral("file:///etc/passwd")))).kind,
            BrowserSignIn::Outcome::Kind::couldNotOpen);
        QCOMPARE(desktop.urls.size(), 1);

        std::optional<BrowserSignIn::Outcome> first;
        QCoro::connect(signIn.present(QUrl(QStringLiteral("https://server.example/start"))), &signIn,
            [&](BrowserSignIn::Outcome o) { first = o; });
        // Read before the next present adds its URL, after which last() would give the second
        // sign-in's state.
        const QString firstState = QUrlQuery(desktop.urls.last()).queryItemValue(QStringLiteral("state"));
        std::optional<BrowserSignIn::Outcome> second;
        // Only one sign-in can be pending: starting this one ends the first as canceled before
        // present returns.
        QCoro::connect(signIn.present(QUrl(QStringLiteral("https://server.example/start"))), &signIn,
            [&](BrowserSignIn::Outcome o) { second = o; });
        QVERIFY(first);
        QCOMPARE(first->kind, BrowserSignIn::Outcome::Kind::canceled);
        // The first sign-in's state no longer counts.
        QVERIFY(!signIn.deliver(QUrl(QStringLiteral("no.wenlo.app://cb?code=x&state=") + firstState)));
        signIn.cancel();
        QVERIFY(second);
        QCOMPARE(second->kind, BrowserSignIn::Outcome::Kind::canceled);
    }
};

WENLO_WIDGET_TEST_MAIN(TestPlatform)
#include "tst_platform.moc"
