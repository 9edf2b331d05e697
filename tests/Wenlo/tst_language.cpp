/*
 * Tests the offer to restart when the chosen language differs from the running one. A test writes
 * the choice into the fixture's settings, and LanguageSwitch compares it with the language it was
 * told is running, stores the preferred language and opens a prompt. The restart itself is a
 * callback that only counts here. The last test runs the real relaunch command against a process
 * that it starts and kills.
 */
#include "AppFixture.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/LanguageSwitch.h"
#include "WenloKit/AppModel/AppLanguage.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace wenlo;

namespace {

// Without sign-in the app is never launched, so the choice to follow the workspace has no
// workspace to follow.
struct Switch : test::AppFixture {
    explicit Switch(bool signedIn = true)
    {
        if (signedIn) {
            test::awaited(app->launch());
            QTRY_VERIFY(app->phase().isSignedIn());
        }
    }
    // Writes one key and stored() reads another: the first is the user's choice, the second is
    // what the switch derives from it for the next start.
    void choose(const char *choice) { defaults.setValue(appLanguageStorageKey(), QString::fromLatin1(choice)); }
    QStringList stored() const { return defaults.value(preferredLanguagesKey()).toStringList(); }
    // The switch is created after the fixture in each test and so destroyed first, which keeps
    // this widget alive as long as the prompt may need it.
    QWidget host;
    int relaunches = 0;
};

} // namespace

class TestLanguage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void firstLook_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("running");
        QTest::addColumn<QString>("offered"); // empty: no prompt
        QTest::newRow("signed out, following the workspace") << false << "workspace" << "en" << "";
        QTest::newRow("English while running in English") << true << "english" << "en" << "";
        QTest::newRow("Norwegian while running in English") << true << "norwegian" << "en" << "nb";
        QTest::newRow("English while running in Norwegian") << true << "english" << "nb" << "en";
        QTest::newRow("unknown choice reads as the workspace") << false << "klingon" << "en" << "";
    }

    void firstLook()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, choice);
        QFETCH(QString, running);
        QFETCH(QString, offered);
        Switch f(signedIn);
        f.choose(choice.toLatin1().constData());
        // The relaunch callback is empty because no button is pressed in this test.
        LanguageSwitch language(*f.app, f.defaults, running, {}, &f.host);
        // With nothing offered this passes at once, so the next line runs the event loop once more
        // to let an unwanted prompt appear.
        QTRY_VERIFY(offered.isEmpty() || language.pending());
        QTest::qWait(0);
        QCOMPARE(language.pending().value_or(QString()), offered);
        QCOMPARE(language.prompt() != nullptr, !offered.isEmpty());
        // Written before the prompt, so a later start uses it either way.
        QCOMPARE(f.stored(), offered.isEmpty() ? QStringList() : QStringList {offered});
    }

    void laterIsNotAskedAgain()
    {
        Switch f;
        f.choose("norwegian");
        LanguageSwitch language(*f.app, f.defaults, QStringLiteral("en"), [&f] { ++f.relaunches; }, &f.host);
        QTRY_VERIFY(language.prompt());
        QMessageBox *prompt = language.prompt();
        // Asked in the language the restart brings.
        QCOMPARE(prompt->text(), LanguageSwitch::translated(QStringLiteral("nb"), "Restart to change the language"));
        // Guards the comparison above: if the Norwegian text were missing, both sides could be the
        // same English words and still match.
        QVERIFY(prompt->text() != QStringLiteral("Restart to change the language"));
        test::screenshot(*prompt, QStringLiteral("language-prompt"));
        QTest::mouseClick(prompt->findChild<QPushButton *>(QStringLiteral("restartLater")), Qt::LeftButton);
        QTRY_VERIFY(!language.pending());
        QCOMPARE(language.postponed(), QStringLiteral("nb"));

        // Choosing the running language leaves nothing to offer. The stored value is then removed,
        // so finding "nb" again at the end proves that the second Norwegian choice was written
        // although no prompt came.
        f.choose("english");
        language.reevaluate();
        QVERIFY(!language.pending());
        f.defaults.remove(preferredLanguagesKey());
        f.choose("norwegian");
        language.reevaluate();
        QVERIFY(!language.pending());
        QVERIFY(!language.prompt() || !language.prompt()->isVisible());
        QCOMPARE(f.stored(), QStringList {QStringLiteral("nb")});
        QCOMPARE(f.relaunches, 0);
    }

    void restartNowRelaunches()
    {
        Switch f;
        f.choose("norwegian");
        LanguageSwitch language(*f.app, f.defaults, QStringLiteral("en"), [&f] { ++f.relaunches; }, &f.host);
        QTRY_VERIFY(language.prompt());
        QTest::mouseClick(language.prompt()->findChild<QPushButton *>(QStringLiteral("restartNow")), Qt::LeftButton);
        // The click is handled before mouseClick() returns, so the count is read without waiting.
        QCOMPARE(f.relaunches, 1);
    }

    void relaunchWaitsForTheOldProcessAndQuotesNothing()
    {
        QTemporaryDir dir;
        // A program path that would break any script it were pasted into.
        const QString folder = dir.filePath(QStringLiteral("it's \"here\" $(no)"));
        QVERIFY(QDir().mkpath(folder));
        const QString program = folder + QStringLiteral("/run me.sh");
        const QString marker = dir.filePath(QStringLiteral("started"));
        QFile script(program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Writes its first argument into the file named by the second, which shows both that it
        // ran and that the arguments arrived whole.
        script.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$2\"\n");
        // Closing flushes the text; a file still open for writing may also be refused when it is
        // run.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QProcess old;
        // Only has to outlive the checks below; it is killed long before the 30 seconds are over.
        old.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QVERIFY(old.waitForStarted());
        const QStringList command =
            LanguageSwitch::relaunchCommand(old.processId(), program, {QStringLiteral("--sample"), marker});
        QCOMPARE(command.mid(0, 2), (QStringList {QStringLiteral("/bin/sh"), QStringLiteral("-c")}));
        // The third item is the script text. The path may not be part of it, since the shell would
        // read its quotes and $(no) as code.
        QVERIFY(!command[2].contains(program));
        QProcess shell;
        shell.start(command.first(), command.mid(1));
        QVERIFY(shell.waitForStarted());
        QVERIFY(!shell.waitForFinished(300)); // Still waiting for the old process.
        QVERIFY(!QFile::exists(marker));
        old.kill();
        // Also collects the killed process. Until its parent does so, its id still exists and can
        // look alive to a waiting script.
        QVERIFY(old.waitForFinished());
        QVERIFY(shell.waitForFinished(5000));
        QFile started(marker);
        QVERIFY(started.open(QIODevice::ReadOnly));
        QCOMPARE(started.readAll(), QByteArrayLiteral("--sample"));
    }
};

WENLO_WIDGET_TEST_MAIN(TestLanguage)
#include "tst_language.moc"
