// A connection row of the Tools tab: what it says about the connection's
// setup and sync, which button and menu items it offers, and what those
// send to the server.

#include "ToolsFixture.h"

#include "Common/EmptyStates.h"
#include "Common/FreshTimes.h"
#include "Sources/ConnectionRow.h"
#include "Sources/SourcesText.h"
#include "Sources/ToolIcon.h"

#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

using namespace wenlo;

// Lets a Connection travel inside a QVariant, as the data columns, QFETCH and value<Connection>()
// on a spied signal need. The macro specialises a template of Qt's global namespace, so it stands
// outside the anonymous namespace and names the type in full.
Q_DECLARE_METATYPE(wenlo::Connection)

namespace {

// A connection with no setup step left: signed in and with one folder chosen. Tests then take
// something away or add to it, for instance isSignedIn = false to bring back the sign-in step or
// folders.clear() to bring back the choice of folders. The last sync time stays unset, so without
// further changes it counts as never synced.
Connection makeConnection(const QString &kind, const QString &name)
{
    Connection c;
    c.id = QUuid::createUuid();
    c.kind = kind;
    c.name = name;
    c.isSignedIn = true;
    c.folders = {SourceFolder {QStringLiteral("a"), QStringLiteral("Handbook"), false}};
    return c;
}

// Separators become "---", so a comparison checks their place as well as the order of the items. A
// submenu shows up by its title alone; its own items are not listed.
QStringList menuTitles(const QMenu &menu)
{
    QStringList titles;
    for (QAction *action : menu.actions())
        titles << (action->isSeparator() ? QStringLiteral("---") : action->text());
    return titles;
}

// Returns null when the menu doesn't offer the action, which some tests use as their check.
// findChild searches recursively, so an action inside a submenu is found too.
QAction *menuAction(const QMenu &menu, const char *name)
{
    return menu.findChild<QAction *>(QString::fromLatin1(name));
}

// The button the confirmation's action has.
void answer(ConnectionRow &row, const char *button)
{
    // The confirmation is awaited, as it may open a moment after the click. A failing check in
    // here leaves just this helper and not the test that called it, though QtTest still records
    // the failure.
    QTRY_VERIFY(row.confirmation());
    auto *pressed = row.confirmation()->findChild<QPushButton *>(QString::fromLatin1(button));
    QVERIFY(pressed);
    pressed->click();
}

} // namespace

// Rows are built directly, without the tab around them. Invented states come from
// makeConnection(), while the sample's own connections come from f.connection(name). What a row
// sets off is read from the updates and call counts of the fixture, from its signals and from the
// fake desktop. A test that needs the row to show a changed connection hands it over with
// setConnection().
class TestConnectionRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void showsTheStepAndTheSync_data()
    {
        QTest::addColumn<Connection>("connection");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("accent");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("tip");

        // Taken once and shared by the rows below. They run moments later, so the age still reads
        // "1 hour ago".
        const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
        // The folder from makeConnection() is still there, yet the row asks for the sign-in: being
        // signed out comes before anything about folders or syncing.
        Connection drive = makeConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"));
        drive.isSignedIn = false;
        QTest::newRow("needs sign-in") << drive << QStringLiteral("Sign in to finish connecting") << true
                                       << QStringLiteral("Sign in…") << true << QString();
        // The same missing sign-in is worded by how the tool is entered: a service account here,
        // an API token for the next one, a browser sign-in for the one above.
        Connection roastery = makeConnection(QStringLiteral("cropster"), QStringLiteral("Cropster"));
        roastery.isSignedIn = false;
        QTest::newRow("service account") << roastery << QStringLiteral("Enter the service account to finish connecting")
                                         << true << QStringLiteral("Enter service account…") << true << QString();
        Connection books = makeConnection(QStringLiteral("fiken"), QStringLiteral("Fiken"));
        books.isSignedIn = false;
        QTest::newRow("token") << books << QStringLiteral("Enter an API token to finish connecting") << true
                               << QStringLiteral("Enter token…") << true << QString();
        // Signed in but with nothing chosen, so the next step is the choice. It is called labels
        // for mail and shop for the web shop.
        Connection mail = makeConnection(QStringLiteral("gmail"), QStringLiteral("Gmail"));
        mail.folders.clear();
        QTest::newRow("labels") << mail << QStringLiteral("Choose labels to sync") << true
                                << QStringLiteral("Choose labels…") << true << QString();
        Connection shop = makeConnection(QStringLiteral("mystore"), QStringLiteral("Mystore"));
        shop.folders.clear();
        QTest::newRow("shop") << shop << QStringLiteral("Choose the shop to sync") << true
                              << QStringLiteral("Choose shop…") << true << QString();

        // The error text is shown as it stands, and its wording picks the button. "Please sign in
        // again" gives "Sign in again…", while "Sign in again" with a capital S gives the plain
        // "Sync now", so the case of the letters matters.
        Connection failing = makeConnection(QStringLiteral("fiken"), QStringLiteral("Fiken"));
        failing.status = Connection::Status::error;
        failing.lastError = QStringLiteral("Please sign in again");
        QTest::newRow("failing, asks to sign in") << failing << QStringLiteral("Please sign in again") << true
                                                   << QStringLiteral("Sign in again…") << true << QString();
        failing.lastError = QStringLiteral("Sign in again");
        QTest::newRow("failing, capital S") << failing << QStringLiteral("Sign in again") << true
                                            << QStringLiteral("Sync now") << true
                                            << QStringLiteral("Check Fiken for changes now");
        // Without an error text the row falls back to a fixed sentence, and the failure keeps its
        // accent.
        failing.lastError.clear();
        QTest::newRow("failing, no text") << failing << QStringLiteral("Couldn't sync.") << true
                                          << QStringLiteral("Sync now") << true
                                          << QStringLiteral("Check Fiken for changes now");

        // A paused connection keeps its button but disabled, and the tip tells what has to happen
        // first.
        Connection paused = makeConnection(QStringLiteral("fiken"), QStringLiteral("Fiken"));
        paused.status = Connection::Status::paused;
        QTest::newRow("paused") << paused << QStringLiteral("Paused") << false << QStringLiteral("Sync now") << false
                                << QStringLiteral("Resume syncing to sync again");
        // This object is changed and reused for the next two rows. Streaming it into a row stores
        // a copy, so later changes don't reach the rows already added.
        Connection sample = makeConnection(QStringLiteral("cropster"), QStringLiteral("Cropster"));
        sample.isTestSync = true;
        QTest::newRow("test sync") << sample
                                   << QStringLiteral(
                                          "Test sync: about 200 of each, to check before Wenlo takes everything")
                                   << false << QStringLiteral("Sync everything…") << true
                                   << QStringLiteral("Take everything from Cropster, not just a sample");
        // Paused wins over the test sync in the status line, while the button keeps the wording of
        // the test sync and is merely disabled.
        sample.status = Connection::Status::paused;
        QTest::newRow("test sync, paused") << sample << QStringLiteral("Paused") << false
                                           << QStringLiteral("Sync everything…") << false
                                           << QStringLiteral("Resume syncing first");
        // "Sync everything…" stays enabled while the sample is being taken, unlike "Sync now",
        // which the next rows expect disabled during a sync.
        sample.status = Connection::Status::active;
        sample.isSyncing = true;
        QTest::newRow("taking a sample") << sample << QStringLiteral("Taking a sample…") << false
                                         << QStringLiteral("Sync everything…") << true
                                         << QStringLiteral("Take everything from Cropster, not just a sample");

        // Syncing without an earlier sync time is what makes it the first sync.
        Connection syncing = makeConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"));
        syncing.isSyncing = true;
        QTest::newRow("first sync") << syncing << QStringLiteral("Syncing for the first time…") << false
                                    << QStringLiteral("Sync now") << false << QStringLiteral("Check Drive for changes now");
        // With an earlier sync the line counts the documents held so far; a count of 1 must read
        // "1 document", in the singular.
        syncing.lastSyncedAt = hourAgo;
        syncing.documents = 1;
        QTest::newRow("syncing documents") << syncing << QStringLiteral("Syncing · 1 document") << false
                                           << QStringLiteral("Sync now") << false
                                           << QStringLiteral("Check Drive for changes now");
        // Progress takes the place of the document count: 120 done out of 480 reads "120 of 480
        // files", even though documents is still 1.
        syncing.progress = SyncProgress {QStringLiteral("files"), 120, 480, std::nullopt};
        QTest::newRow("progress") << syncing << QStringLiteral("Syncing everything · 120 of 480 files") << false
                                  << QStringLiteral("Sync now") << false << QStringLiteral("Check Drive for changes now");
        // This tool syncs records, so neither the syncing line nor the synced line below carries a
        // document count.
        Connection records = makeConnection(QStringLiteral("fiken"), QStringLiteral("Fiken"));
        records.isSyncing = true;
        records.lastSyncedAt = hourAgo;
        QTest::newRow("syncing records") << records << QStringLiteral("Syncing…") << false << QStringLiteral("Sync now")
                                         << false << QStringLiteral("Check Fiken for changes now");
        records.isSyncing = false;
        QTest::newRow("synced records") << records << QStringLiteral("Synced 1 hour ago") << false
                                        << QStringLiteral("Sync now") << true
                                        << QStringLiteral("Check Fiken for changes now");
        // For a tool with documents a count of zero is still spelled out next to the time.
        Connection synced = makeConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"));
        synced.lastSyncedAt = hourAgo;
        QTest::newRow("synced, none") << synced << QStringLiteral("0 documents · synced 1 hour ago") << false
                                      << QStringLiteral("Sync now") << true << QStringLiteral("Check Drive for changes now");
        // Large counts are grouped, so 1204 reads "1,204".
        synced.documents = 1204;
        QTest::newRow("synced, many") << synced << QStringLiteral("1,204 documents · synced 1 hour ago") << false
                                      << QStringLiteral("Sync now") << true << QStringLiteral("Check Drive for changes now");
        // The missing sync time decides, not the count: with 1204 documents still set, the row
        // says it is waiting for its first sync.
        synced.lastSyncedAt.reset();
        QTest::newRow("never synced") << synced << QStringLiteral("Waiting for the first sync") << false
                                      << QStringLiteral("Sync now") << true << QStringLiteral("Check Drive for changes now");
        // Not in the catalogue: neither sign-in nor token, a step from its kind.
        Connection unknown = makeConnection(QStringLiteral("dropbox"), QStringLiteral("Dropbox"));
        // Signed out and without folders, a known tool would show a setup step. For a kind the
        // catalogue lacks, the row asks for neither and offers the sync.
        unknown.isSignedIn = false;
        unknown.folders.clear();
        QTest::newRow("unknown kind") << unknown << QStringLiteral("Waiting for the first sync") << false
                                      << QStringLiteral("Sync now") << true
                                      << QStringLiteral("Check Dropbox for changes now");
    }

    void showsTheStepAndTheSync()
    {
        QFETCH(Connection, connection);
        QFETCH(QString, status);
        QFETCH(bool, accent);
        QFETCH(QString, button);
        QFETCH(bool, enabled);
        QFETCH(QString, tip);
        test::ToolsFixture f;
        f.connect();
        // The row isn't shown here, so status, button and tip must be right as soon as the
        // constructor returns.
        ConnectionRow row(f.environment(), connection);
        QCOMPARE(row.statusText(), status);
        // The palette role tells the accent, so the check doesn't depend on a particular colour.
        QCOMPARE(row.findChild<QLabel *>(QStringLiteral("connectionStatus"))->foregroundRole() == QPalette::Link,
            accent);
        QCOMPARE(row.primaryButton()->text(), button);
        QCOMPARE(row.primaryButton()->isEnabled(), enabled);
        QCOMPARE(row.primaryButton()->toolTip(), tip);
    }

    // "Synced 58 seconds ago" moves on while the row is shown.
    void theSyncTimeMovesOn()
    {
        test::ToolsFixture f;
        f.connect();
        Connection records = makeConnection(QStringLiteral("fiken"), QStringLiteral("Fiken"));
        // Two seconds short of a minute: the text starts in seconds and has to change soon after,
        // without the connection being set again.
        records.lastSyncedAt = QDateTime::currentDateTimeUtc().addSecs(-58);
        const auto pause = relativeTimeInterval();
        // The interval is a setting outside the row, so it is shortened before the row is built
        // and shown. At 50 ms the row picks up the new minute almost at once.
        setRelativeTimeInterval(std::chrono::milliseconds(50));
        ConnectionRow row(f.environment(), records);
        row.show();
        // The number itself is left out, since it may be 58 or already 59 by the time the text is
        // read.
        QVERIFY(row.statusText().endsWith(QStringLiteral("seconds ago")));
        // The change takes about two seconds of real time, and ten seconds leave room on a slow
        // machine.
        QTRY_COMPARE_WITH_TIMEOUT(row.statusText(), QStringLiteral("Synced 1 minute ago"), 10000);
        // Puts the shared interval back, so that later tests get the usual pace.
        setRelativeTimeInterval(pause);
    }

    // A long failure names how long it has gone on; a notice shows only
    // under the synced line.
    void failuresAndNotices()
    {
        test::ToolsFixture f;
        f.connect();
        // The sample's failure is joined with its duration: the error sentence first, then
        // "Failing since 3 days ago."
        ConnectionRow books(f.environment(), f.connection(QStringLiteral("Fiken")));
        QCOMPARE(books.statusText(), QStringLiteral("Fiken refused the API token. Failing since 3 days ago."));
        QVERIFY(books.noticeLabel()->isHidden());

        ConnectionRow mail(f.environment(), f.connection(QStringLiteral("Gmail")));
        // The cast gives access to fullText(), which holds the whole notice even if the label
        // shows a shortened one.
        QCOMPARE(static_cast<ClampedLabel *>(mail.noticeLabel())->fullText(),
            QStringLiteral("3 conversations were too long to read in full."));
        // isHidden() tells whether the label itself was hidden. isVisible() would be false in any
        // case, because this row isn't shown.
        QVERIFY(!mail.noticeLabel()->isHidden());
        // A copy with the notice cleared is handed back to the same row, so setConnection() has to
        // hide a label that was in use.
        Connection quiet = mail.connection();
        quiet.notice.clear();
        mail.setConnection(quiet);
        QVERIFY(mail.noticeLabel()->isHidden());
    }

    void menuFollowsTheTool_data()
    {
        QTest::addColumn<Connection>("connection");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<bool>("choiceEnabled");

        // A personal connection has no item about who can see it, and the words follow mail:
        // conversations and labels.
        Connection mail = makeConnection(QStringLiteral("gmail"), QStringLiteral("Gmail"));
        mail.isPersonal = true;
        QTest::newRow("gmail") << mail
                               << QStringList {QStringLiteral("Show conversations…"), QStringLiteral("Choose labels…"),
                                      QStringLiteral("Pause syncing"), QStringLiteral("Sign in again…"),
                                      QStringLiteral("---"), QStringLiteral("Disconnect…")}
                               << true;
        // Signing out takes no item away. "Choose folders…" stays in its place but is disabled, as
        // the false in the last column expects.
        Connection drive = makeConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"));
        drive.isSignedIn = false;
        QTest::newRow("drive, signed out")
            << drive
            << QStringList {QStringLiteral("Show documents…"), QStringLiteral("Choose folders…"),
                   QStringLiteral("Who can see its documents"), QStringLiteral("Pause syncing"),
                   QStringLiteral("Sign in again…"), QStringLiteral("---"), QStringLiteral("Disconnect…")}
            << false;
        // No documents to show and nothing to choose for this tool, so the last column has nothing
        // to check here. Being paused turns "Pause syncing" into "Resume syncing".
        Connection roastery = makeConnection(QStringLiteral("cropster"), QStringLiteral("Cropster"));
        roastery.status = Connection::Status::paused;
        QTest::newRow("cropster, paused")
            << roastery
            << QStringList {QStringLiteral("Change service account…"), QStringLiteral("Who can see its data"),
                   QStringLiteral("Resume syncing"), QStringLiteral("---"), QStringLiteral("Disconnect…")}
            << true;
        Connection shop = makeConnection(QStringLiteral("mystore"), QStringLiteral("Mystore"));
        QTest::newRow("mystore") << shop
                                 << QStringList {QStringLiteral("Change API token…"), QStringLiteral("Choose shop…"),
                                        QStringLiteral("Who can see its data"), QStringLiteral("Pause syncing"),
                                        QStringLiteral("---"), QStringLiteral("Disconnect…")}
                                 << true;
        // An unknown kind is treated as a tool with documents, but it gets no item for credentials
        // or folders. The last column goes unchecked here too.
        Connection unknown = makeConnection(QStringLiteral("dropbox"), QStringLiteral("Dropbox"));
        QTest::newRow("not in the catalogue")
            << unknown
            << QStringList {QStringLiteral("Show documents…"), QStringLiteral("Who can see its documents"),
                   QStringLiteral("Pause syncing"), QStringLiteral("---"), QStringLiteral("Disconnect…")}
            << true;
    }

    void menuFollowsTheTool()
    {
        QFETCH(Connection, connection);
        QFETCH(QStringList, items);
        QFETCH(bool, choiceEnabled);
        test::ToolsFixture f;
        f.connect();
        ConnectionRow row(f.environment(), connection);
        // The whole list is compared, so an extra, missing or moved item fails as surely as a
        // wrong title.
        QCOMPARE(menuTitles(*row.menu()), items);
        if (QAction *choose = menuAction(*row.menu(), "chooseFolders"))
            QCOMPARE(choose->isEnabled(), choiceEnabled);
        QCOMPARE(row.moreButton()->accessibleName(), QStringLiteral("More"));
    }

    void detailLineTellsWhoSeesItAndWhoAddedIt_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("visibility");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("folders");
        QTest::addColumn<QString>("addedBy");

        // The names are those of the fixture's sample connections. An empty string in the last two
        // columns means that the line shows nothing there.
        QTest::newRow("personal") << QStringLiteral("Google Drive") << QStringLiteral("Only you")
                                  << QStringLiteral("lock") << QStringLiteral("Handbook and Sales") << QString();
        QTest::newRow("someone who left") << QStringLiteral("Fiken") << QStringLiteral("Everyone at the company")
                                          << QStringLiteral("person.2") << QStringLiteral("Acme AS")
                                          << QStringLiteral("Added by someone who has left");
        QTest::newRow("a colleague, restricted") << QStringLiteral("Cropster") << QStringLiteral("Only admins and owners")
                                                 << QStringLiteral("person.badge.key") << QString()
                                                 << QStringLiteral("Added by Jonas Berg");
        QTest::newRow("you") << QStringLiteral("Mystore") << QStringLiteral("Everyone at the company")
                             << QStringLiteral("person.2") << QStringLiteral("Acme shop")
                             << QStringLiteral("Added by you");
    }

    void detailLineTellsWhoSeesItAndWhoAddedIt()
    {
        QFETCH(QString, name);
        QFETCH(QString, visibility);
        QFETCH(QString, symbol);
        QFETCH(QString, folders);
        QFETCH(QString, addedBy);
        test::ToolsFixture f;
        f.connect();
        // The members are loaded before the row is built, because the person who added a
        // connection is named from that list.
        test::awaited(f.model->loadMembers());
        ConnectionRow row(f.environment(), f.connection(name));
        // The checks with isVisible() further down need a row that is really on screen.
        row.show();
        QCOMPARE(row.visibilityLabel()->title(), visibility);
        QCOMPARE(row.visibilityLabel()->symbol(), symbol);
        QCOMPARE(row.folderList(), folders);
        QCOMPARE(row.addedBy().value_or(QString()), addedBy);
        auto *added = row.findChild<QWidget *>(QStringLiteral("connectionAddedBy"));
        // This widget and the one for the folders exist even when they have nothing to say, and
        // are then hidden. The visibility menu is different: a personal connection doesn't have it
        // at all.
        QCOMPARE(added->isVisible(), !addedBy.isEmpty());
        QCOMPARE(row.findChild<QWidget *>(QStringLiteral("connectionFolders"))->isVisible(), !folders.isEmpty());
        // Personal connections keep who sees them to themselves.
        QCOMPARE(row.menu()->findChild<QMenu *>(QStringLiteral("visibilityMenu")) != nullptr, name != u"Google Drive");
    }

    void addedByNeedsTheMembers()
    {
        test::ToolsFixture f;
        f.connect();
        // With the member list emptied nobody can be named, and the row must say nothing at all:
        // nullopt, not an empty text and not "someone who has left".
        f.model->setMembers({});
        ConnectionRow row(f.environment(), f.connection(QStringLiteral("Mystore")));
        QCOMPARE(row.addedBy(), std::nullopt);
        // A member without a name is named by e-mail.
        Connection byMail = row.connection();
        const QUuid someone = QUuid::createUuid();
        byMail.createdBy = someone;
        row.setConnection(byMail);
        // The members change after the row got its connection, and the row isn't told. addedBy()
        // must therefore look at the current list when it is asked.
        f.model->setMembers({Member {someone, QString(), QStringLiteral("ola@acme.example"), Role::editor}});
        QCOMPARE(row.addedBy(), std::optional(QStringLiteral("Added by ola@acme.example")));
    }

    // Each change sends one update that sets only what it names.
    void changesSendOnlyWhatTheyName()
    {
        test::ToolsFixture f;
        f.connect();
        auto *host = new QWidget;
        // The host owns the rows made in this test. It is declared after the fixture, so it is
        // destroyed first and the rows go while the environment they use still exists.
        std::unique_ptr<QWidget> owner(host);
        auto *row = new ConnectionRow(f.environment(), f.connection(QStringLiteral("Fiken")), host);
        host->show();

        // The action sits in the visibility submenu; findChild reaches it from the top menu
        // because it searches recursively.
        row->menu()->findChild<QAction *>(QStringLiteral("visibility-restricted"))->trigger();
        QTRY_COMPARE(f.updates->size(), 1);
        // The expected update has one field set and the others at their defaults. Comparing the
        // whole object therefore also fails if the row sends along a field that didn't change.
        ConnectionUpdate visibility;
        visibility.sensitivity = Sensitivity::restricted;
        QCOMPARE(f.updates->last(), visibility);
        // Waits until the model holds the change, since the next line copies the connection from
        // there into the row.
        QTRY_COMPARE(f.connection(QStringLiteral("Fiken")).sensitivity, Sensitivity::restricted);

        row->setConnection(f.connection(QStringLiteral("Fiken")));
        menuAction(*row->menu(), "pauseSyncing")->trigger();
        QTRY_COMPARE(f.updates->size(), 2);
        ConnectionUpdate pause;
        pause.paused = true;
        QCOMPARE(f.updates->last(), pause);
        QTRY_COMPARE(f.connection(QStringLiteral("Fiken")).status, Connection::Status::paused);
        // The row needs the paused connection before its menu can offer to resume.
        row->setConnection(f.connection(QStringLiteral("Fiken")));
        QCOMPARE(menuAction(*row->menu(), "pauseSyncing")->text(), QStringLiteral("Resume syncing"));

        // Taking everything asks first; cancelling sends nothing.
        auto *roastery = new ConnectionRow(f.environment(), f.connection(QStringLiteral("Cropster")), host);
        roastery->primaryButton()->click();
        QCOMPARE(roastery->confirmation()->text(), QStringLiteral("Sync everything from Cropster?"));
        answer(*roastery, "confirmCancel");
        // Gives a request sent by mistake the time to arrive before the count is compared; it must
        // still be 2, from the visibility and the pause.
        test::settleEvents();
        QCOMPARE(f.updates->size(), 2);
        // After a cancel the same button has to ask again, and this time the answer goes through
        // as the third update.
        roastery->primaryButton()->click();
        answer(*roastery, "confirmAction");
        QTRY_COMPARE(f.updates->size(), 3);
        ConnectionUpdate everything;
        everything.syncEverything = true;
        QCOMPARE(f.updates->last(), everything);
        QTRY_VERIFY(!f.connection(QStringLiteral("Cropster")).isTestSync);
    }

    void disconnectingAsksWithTheToolsOwnWords_data()
    {
        // The message differs in what is forgotten and what stays: mail also loses the private
        // drafts made from it, the personal drive keeps accepted entries, and the shop keeps the
        // entries already in Knowledge.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("mail") << QStringLiteral("Gmail")
                              << QStringLiteral("Wenlo forgets the mail it synced and your private drafts from it. "
                                                "Entries you accepted stay.");
        QTest::newRow("personal drive") << QStringLiteral("Google Drive")
                                        << QStringLiteral("Wenlo forgets the files it synced from your Drive. Entries "
                                                          "you accepted stay.");
        QTest::newRow("shop") << QStringLiteral("Mystore")
                              << QStringLiteral("Wenlo forgets the documents it synced from it. Entries already in "
                                                "Knowledge stay.");
    }

    void disconnectingAsksWithTheToolsOwnWords()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        test::ToolsFixture f;
        f.connect();
        QWidget host;
        auto *row = new ConnectionRow(f.environment(), f.connection(name), &host);
        host.show();
        // Kept before anything is removed, so the last check can look for the connection by id
        // without asking the row.
        const QUuid id = row->connection().id;
        menuAction(*row->menu(), "disconnect")->trigger();
        // Checked without waiting: trigger() must return with the confirmation open. A box that
        // ran its own event loop would block here, and the test could never press a button.
        QVERIFY(row->confirmation());
        QCOMPARE(row->confirmation()->text(), QStringLiteral("Disconnect %1?").arg(name));
        QCOMPARE(row->confirmation()->informativeText(), message);
        answer(*row, "confirmCancel");
        test::settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("deleteConnection")), 0);
        // Asked a second time after the cancel, which must have left both the row and the
        // connection in place.
        menuAction(*row->menu(), "disconnect")->trigger();
        answer(*row, "confirmAction");
        QTRY_VERIFY(std::none_of(f.model->connections().cbegin(), f.model->connections().cend(),
            [&](const Connection &c) { return c.id == id; }));
    }

    // One request at a time; the button comes back whether it worked or not.
    void syncNowRunsOnceAndComesBack()
    {
        test::ToolsFixture f;
        f.connect();
        QWidget host;
        auto *row = new ConnectionRow(f.environment(), f.connection(QStringLiteral("Mystore")), &host);
        host.show();
        // Resumed first: a paused connection cannot be synced.
        Connection shop = row->connection();
        // This changes a copy that is given to the row alone; no update is sent for it.
        shop.status = Connection::Status::active;
        row->setConnection(shop);
        QVERIFY(row->primaryButton()->isEnabled());

        // Holding the request keeps the first sync in flight while the button is pressed again.
        test::Gate &gate = f.script->hold(QStringLiteral("syncConnection"));
        QTest::mouseClick(row->primaryButton(), Qt::LeftButton);
        // The flag and the disabled button are checked right after the click, before the event
        // loop runs. That immediate change is what keeps a quick second click from sending another
        // request.
        QVERIFY(row->requestsSync());
        QVERIFY(!row->primaryButton()->isEnabled());
        // This click lands on the disabled button. Its lack of effect shows in the count of one,
        // compared after the gate has opened.
        QTest::mouseClick(row->primaryButton(), Qt::LeftButton);
        QTRY_COMPARE(gate.waiting(), 1);
        gate.open();
        QTRY_VERIFY(!row->requestsSync());
        QCOMPARE(f.script->count(QStringLiteral("syncConnection")), 1);
        QVERIFY(row->primaryButton()->isEnabled());

        // The second half needs a request that fails instead of waiting. The gates are removed
        // here, so the gate reference from above must not be used after this line.
        f.script->gates.clear();
        f.script->failures.insert(QStringLiteral("syncConnection"), WenloError::unreachable(QStringLiteral("Offline")));
        row->primaryButton()->click();
        QTRY_VERIFY(f.model->actionError().has_value());
        // Read without waiting: once the error can be seen, the row must already have stopped
        // requesting and its button be back.
        QVERIFY(!row->requestsSync());
        QVERIFY(row->primaryButton()->isEnabled());
    }

    // The browser opens only a web page, and the sheet waits only for one.
    void signingInOpensOnlyWebPages_data()
    {
        QTest::addColumn<QUrl>("address");
        QTest::addColumn<bool>("opens");
        // The query is part of the address, so the comparison with the opened URL also catches one
        // that gets lost on the way.
        QTest::newRow("https") << QUrl(QStringLiteral("https://accounts.example.com/o/auth?x=1")) << true;
        QTest::newRow("javascript") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
        QTest::newRow("file") << QUrl(QStringLiteral("file:///etc/passwd")) << false;
    }

    void signingInOpensOnlyWebPages()
    {
        QFETCH(QUrl, address);
        QFETCH(bool, opens);
        test::ToolsFixture f;
        f.sample.setSignInAddress(address);
        f.connect();
        ConnectionRow row(f.environment(), f.connection(QStringLiteral("Gmail")));
        QSignalSpy setups(&row, &ConnectionRow::setupRequested);
        menuAction(*row.menu(), "signInAgain")->trigger();
        // Waits for either outcome, the request for the sheet or the error. A wrong outcome then
        // fails at the exact check below instead of as a timeout.
        QTRY_VERIFY(!setups.isEmpty() || f.model->actionError());
        if (opens) {
            QCOMPARE(f.desktop.urls, QList<QUrl> {address});
            const auto setup = setups.first().first().value<SourceSetup>();
            // The parentheses around the value are needed: the preprocessor would take the comma
            // inside the braces as the start of another macro argument.
            QCOMPARE(setup, (SourceSetup {row.connection().id, SourceSetup::SigningIn {address}}));
            QVERIFY(!f.model->actionError());
        } else {
            // A refused address must leave no trace but the error: no browser, and no sheet that
            // would wait for a sign-in that can't happen.
            QVERIFY(f.desktop.urls.isEmpty());
            QVERIFY(setups.isEmpty());
            QCOMPARE(f.model->actionError(), std::optional(QStringLiteral("The sign-in address isn't valid.")));
        }
    }

    // The sheet is asked for before the browser opens, so that a browser
    // that does not open is told over the sheet, never hidden under it.
    void signingInAgainAsksForTheSheetBeforeTheBrowser()
    {
        test::ToolsFixture f;
        // The fake desktop now reports that it can't open addresses, which sets off
        // LinkOpener::failed.
        f.desktop.opens = false;
        f.connect();
        ConnectionRow row(f.environment(), f.connection(QStringLiteral("Gmail")));
        QList<qsizetype> openedBeforeTheSheet;
        // The lambda runs while the signal is being emitted, so it notes how many addresses had
        // reached the desktop at that moment.
        connect(&row, &ConnectionRow::setupRequested, this,
                [&] { openedBeforeTheSheet.append(f.desktop.urls.size()); });
        QSignalSpy failures(&f.links, &LinkOpener::failed);
        menuAction(*row.menu(), "signInAgain")->trigger();
        QTRY_COMPARE(failures.size(), 1);
        // A single entry of 0 says two things: the sheet was asked for once, and no address had
        // been opened by then.
        QCOMPARE(openedBeforeTheSheet, QList<qsizetype> {0});
        // The fake keeps the address even when it refuses to open it, so the attempt itself can be
        // counted.
        QCOMPARE(f.desktop.urls.size(), 1);
    }

    void setupStepsAndDocumentsGoToTheTab()
    {
        test::ToolsFixture f;
        f.connect();
        ConnectionRow row(f.environment(), f.connection(QStringLiteral("Mystore")));
        QSignalSpy setups(&row, &ConnectionRow::setupRequested);
        QSignalSpy documents(&row, &ConnectionRow::documentsRequested);
        menuAction(*row.menu(), "changeToken")->trigger();
        menuAction(*row.menu(), "chooseFolders")->trigger();
        // Compared without waiting: both steps ask for their sheet straight from the menu, whereas
        // signing in again first has to get an address.
        QCOMPARE(setups.size(), 2);
        // Step is a variant, so the expected alternative is wrapped in it before comparing. The
        // spy keeps the order of the clicks: the token first, the folders second.
        QCOMPARE(setups[0].first().value<SourceSetup>().step, SourceSetup::Step(SourceSetup::EnteringToken {}));
        QCOMPARE(setups[1].first().value<SourceSetup>().step, SourceSetup::Step(SourceSetup::ChoosingFolders {}));
        // A tool that syncs records has no documents to show.
        QVERIFY(!menuAction(*row.menu(), "showDocuments"));

        ConnectionRow drive(f.environment(), f.connection(QStringLiteral("Google Drive")));
        QSignalSpy driveDocuments(&drive, &ConnectionRow::documentsRequested);
        menuAction(*drive.menu(), "showDocuments")->trigger();
        QCOMPARE(driveDocuments.size(), 1);
        // The signal carries the whole connection; the id is enough to show that it is this row's.
        QCOMPARE(driveDocuments.first().first().value<Connection>().id, drive.connection().id);
    }

    void screenshots()
    {
        test::ToolsFixture f;
        f.connect();
        // Loaded up front so that the pictures include the line about who added the connection.
        test::awaited(f.model->loadMembers());
        const QList<std::pair<QString, QString>> states {
            {QStringLiteral("syncing"), QStringLiteral("Google Drive")},
            {QStringLiteral("failing"), QStringLiteral("Fiken")},
            {QStringLiteral("noticing"), QStringLiteral("Gmail")},
            {QStringLiteral("paused"), QStringLiteral("Mystore")},
            {QStringLiteral("test-sync"), QStringLiteral("Cropster")},
            {QStringLiteral("ready"), QStringLiteral("Web pages")},
        };
        QList<Connection> shown;
        for (const auto &[state, name] : states)
            shown.append(f.connection(name));
        // Connections still waiting for a sign-in are found by their state and go after the six
        // named ones.
        for (const Connection &held : f.model->connections())
            if (!held.isSignedIn)
                shown.append(held);
        test::inBothAppearances([&](const QString &appearance) {
            // The index ties a connection to its picture's name: 0 to 5 take the name listed
            // above, and from 6 on it is "needs-sign-in".
            for (qsizetype i = 0; i < shown.size(); ++i) {
                QWidget frame;
                auto *layout = new QVBoxLayout(&frame);
                layout->setContentsMargins(20, 8, 20, 8);
                // The layout makes the frame the row's parent, so the row is deleted with the
                // frame at the end of each round.
                layout->addWidget(new ConnectionRow(f.environment(), shown[i]));
                frame.setAutoFillBackground(true);
                const QString state = i < states.size() ? states[i].first : QStringLiteral("needs-sign-in");
                // As tall as the row asks to be at that width, as a list gives it.
                const int height = std::max(90, frame.heightForWidth(580));
                // The margins of 20 on both sides leave the row 540 of the 580 pixels. The height
                // is at least 90, which also covers a layout that gives no height for the width.
                test::screenshot(frame, QStringLiteral("connection-row-%1-%2").arg(state, appearance), QSize(580, height));
            }
        });
    }
};

WENLO_WIDGET_TEST_MAIN(TestConnectionRow)
#include "tst_settings_tools_row.moc"
