/*
 * Opens the setup sheet at a chosen step, waiting for a browser sign-in, entering a token or
 * choosing folders, and drives it with clicks and keys against a scripted server. Tests judge the
 * outcome by which step's widget is visible, which step setup() holds, how often finished fired
 * and how many calls the script counted. A gate holds one kind of server call open, so that a test
 * can close the sheet while the call is in flight and then let the answer arrive. The fixture is
 * declared before any sheet in each test, so it outlives the sheets built from its environment.
 */
#include "SourceSetupFixture.h"

#include "Common/Appearance.h"
#include "Sources/FolderPicker.h"
#include "Sources/SourceSetupSheet.h"
#include "Sources/TokenEntry.h"

#include <QPointer>
#include <QSignalSpy>

using namespace wenlo;
using namespace wenlo::test;

namespace {

const QUrl signInPage(QStringLiteral("https://accounts.example.com/o/oauth2/auth?state=k2"));

// The sheet as the Tools tab presents it: window-modal over the settings
// window, gone once closed.
struct ShownSheet {
    // The sheet is made on the heap because WA_DeleteOnClose deletes it. The spy is attached
    // before open(), so no finished signal can slip past it. A sheet that never gets exposed only
    // logs a warning, and the test goes on to its own checks.
    ShownSheet(Environment env, SourceSetup setup)
    {
        window.resize(580, 540);
        window.show();
        sheet = new SourceSetupSheet(std::move(env), std::move(setup), &window);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        finished = std::make_unique<QSignalSpy>(sheet.data(), &QDialog::finished);
        sheet->open();
        if (!QTest::qWaitForWindowExposed(sheet))
            qWarning("the sheet never showed");
    }
    // Asks for visibility relative to the sheet, so the answer doesn't depend on the sheet itself
    // being on screen. A step whose widget hasn't been created counts as not shown. It goes
    // through the sheet pointer, so don't call it after the sheet has been deleted.
    bool isAt(const char *step) const
    {
        const auto *shown = sheet->findChild<QWidget *>(QString::fromLatin1(step));
        return shown && shown->isVisibleTo(sheet);
    }
    // Declared first, so destroyed last: as the sheet's parent it then deletes a sheet that was
    // never closed.
    QWidget window;
    // Owns nothing and turns null when the sheet is deleted, which is how closingEndsTheWait sees
    // that the sheet has gone.
    QPointer<SourceSetupSheet> sheet;
    std::unique_ptr<QSignalSpy> finished;
};

// Only the id is taken from the connection, so this also works for one that was never seeded, as
// in the last row of signInTexts.
SourceSetup signingIn(const Connection &connection, QUrl url = signInPage)
{
    return SourceSetup {connection.id, SourceSetup::SigningIn {std::move(url)}};
}

} // namespace

class TestSourceSetup : public QObject
{
    Q_OBJECT

    static qsizetype reads(const SourceSetupFixture &fixture)
    {
        // The count runs over the script's whole life, so tests that need an exact number subtract
        // a count taken before the sheet opens.
        return fixture.script->count(QStringLiteral("connections"));
    }

private Q_SLOTS:
    // Qt Test runs this after each test and each data row, when that test's fixture and sheets are
    // already destroyed.
    void cleanup() { settleEvents(); }

    // The sheet re-reads the connections until the server sees the sign-in,
    // then shows the folder choice by itself.
    void aSignInMovesOnToTheFolderChoice()
    {
        SourceSetupFixture fixture;
        const Connection drive = fixture.seedConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"), false);
        fixture.sample->signInAfterReads(drive.id, 4);
        // Taken before the sheet exists, so that a read made while it opens is counted too.
        const qsizetype before = reads(fixture);
        ShownSheet shown(fixture.environment(), signingIn(drive));
        QVERIFY(shown.isAt("sourceSetupSignIn"));
        QVERIFY(shown.isAt("sourceSetupWaiting"));
        QCOMPARE(labelText(*shown.sheet, "sourceSetupHeading"), QStringLiteral("Sign in to Google Drive in your browser"));
        screenshot(*shown.sheet, QStringLiteral("source-setup-waiting"));
        applyAppearance(Appearance::dark);
        screenshot(*shown.sheet, QStringLiteral("source-setup-waiting-dark"));
        // The appearance belongs to the whole program, not to this sheet, so it is put back for
        // the tests that follow.
        applyAppearance(Appearance::light);
        QTRY_VERIFY(shown.isAt("folderPicker"));
        // Three reads find the connection signed out and the fourth finds it signed in, so the
        // wait takes exactly four. Fewer would mean that the sheet moved on without the server's
        // word.
        QCOMPARE(reads(fixture) - before, 4);
        QVERIFY(std::holds_alternative<SourceSetup::ChoosingFolders>(shown.sheet->setup().step));
        QVERIFY(!shown.sheet->gaveUp());
        QVERIFY(fixture.app->connections().first().isSignedIn);
        // The wait is over: nothing more is read.
        const qsizetype after = reads(fixture);
        // Five recheck intervals leave room for several more reads if the timer were still
        // running. qWait takes milliseconds, so recheck has to be counted in them.
        QTest::qWait(int(SourceSetupFixture::recheck.count()) * 5);
        QCOMPARE(reads(fixture), after);
        // Moving on swaps the step inside the same sheet; it doesn't close one sheet and open
        // another.
        QCOMPARE(shown.finished->count(), 0);
    }

    // Signed in already: the first read moves on.
    void alreadySignedIn()
    {
        SourceSetupFixture fixture;
        const Connection mail = fixture.seedConnection(QStringLiteral("gmail"), QStringLiteral("Mail"), true);
        const qsizetype before = reads(fixture);
        ShownSheet shown(fixture.environment(), signingIn(mail));
        QTRY_VERIFY(shown.isAt("folderPicker"));
        // Even for a connection seeded as signed in, the sheet asks the server once before it
        // moves on.
        QCOMPARE(reads(fixture) - before, 1);
    }

    void signInTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("explanationStart");
        QTest::newRow("gmail") << "gmail" << "Sign in to Gmail in your browser" << "Allow Wenlo to read your email";
        QTest::newRow("fiken") << "fiken" << "Sign in to Fiken in your browser" << "Approve Wenlo's access";
        QTest::newRow("mystore") << "mystore" << "Sign in to Mystore in your browser"
                                 << "Sign in with your shop's administrator";
        QTest::newRow("google_drive") << "google_drive" << "Sign in to Google Drive in your browser"
                                      << "Allow Wenlo to see your Google Drive";
        // The empty kind tells the test to seed nothing. The sheet then can't find the id, names
        // "the tool" in its heading and falls back to the explanation used for Google Drive.
        QTest::newRow("a connection the model lacks") << QString() << "Sign in to the tool in your browser"
                                                      << "Allow Wenlo to see your Google Drive";
    }
    void signInTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, heading);
        QFETCH(QString, explanationStart);
        SourceSetupFixture fixture;
        Connection connection;
        // A fresh id that no seeded connection has. Where the row names a kind, the seeded
        // connection replaces it, id included.
        connection.id = QUuid::createUuid();
        if (!kind.isEmpty())
            connection = fixture.seedConnection(kind, QStringLiteral("Tool"), false);
        ShownSheet shown(fixture.environment(), signingIn(connection));
        // The sheet is handed only an id, so it has to find the kind itself; for an unknown id the
        // kind stays empty.
        QCOMPARE(shown.sheet->kind(), kind);
        QCOMPARE(labelText(*shown.sheet, "sourceSetupHeading"), heading);
        QVERIFY(labelText(*shown.sheet, "sourceSetupExplanation").startsWith(explanationStart));
    }

    // Past the limit the sheet says it still waits; opening the browser
    // again opens the same address and waits afresh.
    void aWaitThatRunsOut()
    {
        SourceSetupFixture fixture;
        const Connection drive = fixture.seedConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"), false);
        ShownSheet shown(fixture.environment(), signingIn(drive));
        // Several reads first show that the wait is really running, so the later silence comes
        // from giving up.
        QTRY_VERIFY(reads(fixture) >= 3);
        // The fixture's clock is moved instead of waiting for real. One millisecond past the limit
        // is enough, and the check below polls because the sheet may notice only at a later
        // recheck.
        fixture.advanceClock(SourceSetupFixture::limit + std::chrono::milliseconds(1));
        QTRY_VERIFY(shown.sheet->gaveUp());
        QVERIFY(shown.isAt("sourceSetupGaveUpSymbol"));
        QVERIFY(!shown.isAt("sourceSetupWaiting"));
        QCOMPARE(labelText(*shown.sheet, "sourceSetupHeading"), QStringLiteral("Still waiting for you to sign in"));
        QCOMPARE(labelText(*shown.sheet, "sourceSetupExplanation"),
            QStringLiteral("If the browser didn't open, or you closed it, open it again."));
        // Running out of time is a state of the sheet, not a failed action, so the app reports no
        // error.
        QVERIFY(!fixture.app->actionError());
        screenshot(*shown.sheet, QStringLiteral("source-setup-gave-up"));
        applyAppearance(Appearance::dark);
        screenshot(*shown.sheet, QStringLiteral("source-setup-gave-up-dark"));
        applyAppearance(Appearance::light);
        const qsizetype stopped = reads(fixture);
        QTest::qWait(int(SourceSetupFixture::recheck.count()) * 5);
        QCOMPARE(reads(fixture), stopped);

        QTest::mouseClick(pushButton(*shown.sheet, "sourceSetupOpenAgain"), Qt::LeftButton);
        // The list holds just this one opening, so showing the sheet and giving up had opened
        // nothing by themselves.
        QCOMPARE(fixture.desktop.urls, QList<QUrl>({signInPage}));
        // Checked without polling: the click itself has to restart the wait.
        QVERIFY(!shown.sheet->gaveUp());
        QVERIFY(shown.isAt("sourceSetupWaiting"));
        // At least three new reads are needed: from 5 at the stop, the count has to reach 8. A
        // single read made by the click would not show that the timer runs again.
        QTRY_VERIFY(reads(fixture) > stopped + 2);
        // Set only now, so that the restarted wait could be watched first; the next read then
        // finds the sign-in.
        fixture.sample->signInAfterReads(drive.id, 1);
        QTRY_VERIFY(shown.isAt("folderPicker"));
    }

    // Opening the browser again while waiting keeps the wait's deadline.
    void openingAgainWhileWaitingKeepsTheDeadline()
    {
        SourceSetupFixture fixture;
        const Connection drive = fixture.seedConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"), false);
        ShownSheet shown(fixture.environment(), signingIn(drive));
        fixture.advanceClock(SourceSetupFixture::limit / 2);
        QTest::mouseClick(pushButton(*shown.sheet, "sourceSetupOpenAgain"), Qt::LeftButton);
        QCOMPARE(fixture.desktop.urls.size(), 1);
        // Together the two steps pass the limit, but the time since the click does not. With a
        // limit of 600 s the sheet would be 600.001 s old here and the click 300.001 s, so a click
        // that restarted the wait would keep gaveUp() false.
        fixture.advanceClock(SourceSetupFixture::limit / 2 + std::chrono::milliseconds(1));
        QTRY_VERIFY(shown.sheet->gaveUp());
    }

    // Only a web page's address goes to the browser.
    void onlyWebAddressesOpen_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << signInPage << true;
        // Plain http is let through as well, also with a local host and a port: the scheme
        // decides.
        QTest::newRow("http") << QUrl(QStringLiteral("http://localhost:8080/auth")) << true;
        QTest::newRow("a file") << QUrl(QStringLiteral("file:///etc/passwd")) << false;
        QTest::newRow("a script") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
        QTest::newRow("an entry link") << QUrl(QStringLiteral("wenlo://entry/4f0b")) << false;
        QTest::newRow("mail") << QUrl(QStringLiteral("mailto:ops@example.com")) << false;
        QTest::newRow("a program") << QUrl(QStringLiteral("ms-settings:privacy")) << false;
    }
    void onlyWebAddressesOpen()
    {
        QFETCH(QUrl, address);
        QFETCH(bool, opens);
        SourceSetupFixture fixture;
        const Connection drive = fixture.seedConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"), false);
        ShownSheet shown(fixture.environment(), signingIn(drive, address));
        // The sheet opens with any address and offers the button; a refused address shows only in
        // that the click opens nothing.
        QTest::mouseClick(pushButton(*shown.sheet, "sourceSetupOpenAgain"), Qt::LeftButton);
        QCOMPARE(fixture.desktop.urls, opens ? QList<QUrl>({address}) : QList<QUrl>());
    }

    // Closing the sheet ends its wait without giving up and reads no more;
    // it says it closed once.
    void closingEndsTheWait_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Escape") << true;
    }
    void closingEndsTheWait()
    {
        QFETCH(bool, escape);
        SourceSetupFixture fixture;
        const Connection drive = fixture.seedConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"), false);
        ShownSheet shown(fixture.environment(), signingIn(drive));
        QTRY_VERIFY(reads(fixture) >= 2);
        // The raw pointer stays usable after the close, because WA_DeleteOnClose deletes a dialog
        // through deleteLater(). It may be used only until settleEvents() runs, after which only
        // the QPointer tells the truth.
        SourceSetupSheet *sheet = shown.sheet;
        if (escape)
            QTest::keyClick(sheet, Qt::Key_Escape);
        else
            QTest::mouseClick(pushButton(*sheet, "sourceSetupCancel"), Qt::LeftButton);
        QCOMPARE(shown.finished->count(), 1);
        // The signal's one argument is the result code; both ways of closing have to give
        // Rejected.
        QCOMPARE(shown.finished->first().first().toInt(), int(QDialog::Rejected));
        QVERIFY(!sheet->gaveUp());
        settleEvents();
        // Counted after the events have settled, so that a read already under way at the close
        // isn't taken for a new one.
        const qsizetype closed = reads(fixture);
        QTest::qWait(int(SourceSetupFixture::recheck.count()) * 5);
        QCOMPARE(reads(fixture), closed);
        QVERIFY(!shown.sheet); // gone with its close
    }

    // After the key: the kinds that choose what to sync go on to that
    // choice, the others are done.
    void afterTheToken_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("clientID");
        QTest::addColumn<bool>("choosesNext");
        QTest::newRow("fiken") << "fiken" << QString() << true;
        QTest::newRow("mystore") << "mystore" << QString() << true;
        QTest::newRow("cropster") << "cropster" << "client-7" << false;
    }
    void afterTheToken()
    {
        QFETCH(QString, kind);
        QFETCH(QString, clientID);
        QFETCH(bool, choosesNext);
        SourceSetupFixture fixture;
        // A kind without a client ID is expected to send none at all, so an empty column becomes
        // nullopt rather than an empty string.
        fixture.sample->acceptCredential(QStringLiteral("key-1234"),
            clientID.isEmpty() ? std::nullopt : std::optional<QString>(clientID));
        const Connection connection = fixture.seedConnection(kind, QStringLiteral("Tool"), false);
        // Gives the folder step something to list. The item's widget name ends in the folder's id,
        // which is how the test finds it below.
        fixture.sample->setConnectionFolders(connection.id,
            {{QString(), {SourceFolder {QStringLiteral("nordlys"), QStringLiteral("Nordlys Kaffe AS"), false}}}});
        ShownSheet shown(fixture.environment(), SourceSetup {connection.id, SourceSetup::EnteringToken {}});
        QVERIFY(shown.isAt("tokenEntry"));
        // Continue stays disabled for a service account until both fields are filled, and Return
        // could not press it then.
        if (!clientID.isEmpty())
            lineEdit(*shown.sheet, "tokenEntryClientID")->setText(clientID);
        QTest::keyClicks(lineEdit(*shown.sheet, "tokenEntryToken"), QStringLiteral("key-1234"));
        // Return goes to the sheet's default button: Continue.
        QTest::keyClick(shown.sheet, Qt::Key_Return);
        if (choosesNext) {
            QTRY_VERIFY(shown.isAt("folderPicker"));
            QVERIFY(std::holds_alternative<SourceSetup::ChoosingFolders>(shown.sheet->setup().step));
            QCOMPARE(shown.finished->count(), 0);
            // The picker can be visible before its folders have arrived, so the item is waited for
            // separately.
            QTRY_VERIFY(shown.sheet->findChild<QWidget *>(QStringLiteral("folderPickerItem-nordlys")));
            QTest::mouseClick(shown.sheet->findChild<QWidget *>(QStringLiteral("folderPickerItem-nordlys")),
                Qt::LeftButton);
            // The default button follows the step: the same key that pressed Continue now saves
            // the folders.
            QTest::keyClick(shown.sheet, Qt::Key_Return);
            QTRY_COMPARE(shown.finished->count(), 1);
            QCOMPARE(fixture.app->connections().first().folders.size(), 1);
        } else {
            // With nothing to choose, the saved token ends the setup and the sheet closes as
            // accepted.
            QTRY_COMPARE(shown.finished->count(), 1);
            QCOMPARE(shown.finished->first().first().toInt(), int(QDialog::Accepted));
        }
        QCOMPARE(fixture.script->count(QStringLiteral("setConnectionToken")), 1);
        QVERIFY(fixture.app->connections().first().isSignedIn);
    }

    void cancellingTheToken()
    {
        SourceSetupFixture fixture;
        const Connection connection = fixture.seedConnection(QStringLiteral("fiken"), QStringLiteral("Fiken"), false);
        ShownSheet shown(fixture.environment(), SourceSetup {connection.id, SourceSetup::EnteringToken {}});
        // A key is typed first, so that there is something that Escape could wrongly send.
        QTest::keyClicks(lineEdit(*shown.sheet, "tokenEntryToken"), QStringLiteral("key-1234"));
        QTest::keyClick(shown.sheet, Qt::Key_Escape);
        QCOMPARE(shown.finished->count(), 1);
        QCOMPARE(fixture.script->count(QStringLiteral("setConnectionToken")), 0);
    }

    // A token save that ends after its sheet closed, while a newer sheet
    // shows the same connection: the key is stored, the old sheet neither
    // moves on nor closes again, the newer one is left as it is.
    void aLateTokenSaveTouchesNoNewerSheet()
    {
        SourceSetupFixture fixture;
        fixture.sample->acceptCredential(QStringLiteral("key-1234"), std::nullopt);
        const Connection connection = fixture.seedConnection(QStringLiteral("fiken"), QStringLiteral("Fiken"), false);
        const SourceSetup setup {connection.id, SourceSetup::EnteringToken {}};
        // From here a token save stops at the gate until gate.open(), which leaves time to close
        // one sheet and open another.
        Gate &gate = fixture.script->hold(QStringLiteral("setConnectionToken"));
        auto older = std::make_unique<ShownSheet>(fixture.environment(), setup);
        // The closed sheet has to stay alive, as its step and its finished count are read after
        // the late answer.
        older->sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        QTest::keyClicks(lineEdit(*older->sheet, "tokenEntryToken"), QStringLiteral("key-1234"));
        QTest::mouseClick(pushButton(*older->sheet, "tokenEntryContinue"), Qt::LeftButton);
        // Makes sure that the save has reached the server before the sheet closes; otherwise
        // nothing would be late.
        QTRY_COMPARE(gate.waiting(), 1);
        older->sheet->reject();
        QCOMPARE(older->finished->count(), 1);

        // Same connection and same step as the older sheet, so a late answer matched by connection
        // id alone would move this one on.
        ShownSheet newer(fixture.environment(), setup);
        gate.open();
        QTRY_VERIFY(fixture.app->connections().first().isSignedIn);
        settleEvents();
        QCOMPARE(older->finished->count(), 1);
        // Fiken goes on to the folder choice after a saved token, so a sheet that reacted to the
        // answer would no longer hold this step.
        QVERIFY(std::holds_alternative<SourceSetup::EnteringToken>(older->sheet->setup().step));
        QCOMPARE(newer.finished->count(), 0);
        QVERIFY(newer.sheet->isVisible());
        QVERIFY(newer.isAt("tokenEntry"));
        QVERIFY(std::holds_alternative<SourceSetup::EnteringToken>(newer.sheet->setup().step));
    }

    // A read of the sign-in wait that answers after its sheet closed moves
    // nothing on, even when it finds the connection signed in.
    void aLateSignInReadTouchesNothing()
    {
        SourceSetupFixture fixture;
        const Connection drive = fixture.seedConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"), false);
        // Held before the sheet opens, so that the very first read of the wait is caught.
        Gate &gate = fixture.script->hold(QStringLiteral("connections"));
        ShownSheet older(fixture.environment(), signingIn(drive));
        older.sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        QTRY_COMPARE(gate.waiting(), 1);
        older.sheet->reject();
        // Arranged while the read is still held, so that its answer is the one that could move the
        // sheet on.
        fixture.sample->signInAfterReads(drive.id, 1);
        gate.open();
        settleEvents();
        QTest::qWait(int(SourceSetupFixture::recheck.count()) * 5);
        QCOMPARE(older.finished->count(), 1);
        QVERIFY(std::holds_alternative<SourceSetup::SigningIn>(older.sheet->setup().step));
        QVERIFY(!older.sheet->gaveUp());
        // The one read in flight was the last.
        QCOMPARE(gate.waiting(), 0);
        const qsizetype afterClose = reads(fixture);
        QTest::qWait(int(SourceSetupFixture::recheck.count()) * 5);
        QCOMPARE(reads(fixture), afterClose);
    }

    // A folder save that ends after its sheet closed does not close it again.
    void aLateFolderSaveClosesNothing()
    {
        SourceSetupFixture fixture;
        const Connection drive = fixture.seedConnection(
            QStringLiteral("google_drive"), QStringLiteral("Drive"), true);
        ShownSheet shown(fixture.environment(), SourceSetup {drive.id, SourceSetup::ChoosingFolders {}});
        shown.sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        QTRY_VERIFY(shown.sheet->findChild<QWidget *>(QStringLiteral("folderPickerItem-ops")));
        QTest::mouseClick(shown.sheet->findChild<QWidget *>(QStringLiteral("folderPickerItem-ops")), Qt::LeftButton);
        screenshot(*shown.sheet, QStringLiteral("source-setup-folders"));
        // Held only after the folders are listed and one is picked, so just the save is stopped.
        Gate &gate = fixture.script->hold(QStringLiteral("updateConnection"));
        QTest::mouseClick(pushButton(*shown.sheet, "folderPickerSave"), Qt::LeftButton);
        QTRY_COMPARE(gate.waiting(), 1);
        shown.sheet->reject();
        QCOMPARE(shown.finished->count(), 1);
        gate.open();
        // Closing the sheet doesn't take the save back: the picked folder still reaches the
        // connection.
        QTRY_COMPARE(fixture.app->connections().first().folders.size(), 1);
        settleEvents();
        QCOMPARE(shown.finished->count(), 1);
        // A late accept() would add a second finished signal; the only one has to remain the
        // rejection.
        QCOMPARE(shown.finished->first().first().toInt(), int(QDialog::Rejected));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the moc output has to be included after
// it.
WENLO_WIDGET_TEST_MAIN(TestSourceSetup)
#include "tst_settings_source_setup.moc"
