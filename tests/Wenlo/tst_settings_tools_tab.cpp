// The Tools tab: what it shows for the catalogue and the connections, adding
// a tool from the picker and the setup step that follows, the documents
// sheet, and the reloads while it is shown.

#include "ToolsFixture.h"

#include "Common/EmptyStates.h"
#include "Sources/ConnectionRow.h"
#include "Sources/SourceDocumentsSheet.h"
#include "Sources/SourceSetupSheet.h"
#include "Sources/SourcesText.h"
#include "Sources/SourcesView.h"
#include "Sources/ToolPicker.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>

using namespace wenlo;

namespace {

// Tests compare the footer with this sentence to tell the short form from the long one. The long
// form's wording is not spelled out here.
const QString shortFooter = QStringLiteral("Wenlo only reads. It never changes anything in your tools.");

// Builds a catalogue entry for a test from just the values it cares about. The Connector is filled
// by position, so a field added or moved in that struct shifts what these arguments mean. The
// sixth value has no parameter and is false for each tool made here.
Connector tool(const char *kind, const char *name, bool signsIn = false, bool usesToken = false,
    bool isPersonal = false, const char *summary = "Things from it.")
{
    return Connector {QString::fromUtf8(kind), QString::fromUtf8(name), QString::fromUtf8(summary), signsIn, usesToken,
        false, isPersonal};
}

// Looks a tool up by kind in the sample catalogue. An unknown kind gives a default Connector
// instead of a failure here, so a mistyped kind only shows up in the checks of the calling test.
Connector catalogued(const QString &kind)
{
    for (const Connector &connector : SampleCanonService::toolCatalogue())
        if (connector.kind == kind)
            return connector;
    return {};
}

// Keeps the order of the list, so comparing the result checks the sorting as well as the contents.
QStringList names(const QList<Connector> &connectors)
{
    QStringList result;
    for (const Connector &connector : connectors)
        result << connector.name;
    return result;
}

// Finds a child by its object name. QWidget::isVisible is true only when every ancestor is visible
// too, so the view must have been shown before this is asked. A child that doesn't exist counts as
// not shown, the same as a hidden one.
bool shown(const SourcesSettingsView &view, const char *name)
{
    auto *widget = view.findChild<QWidget *>(QString::fromLatin1(name));
    return widget && widget->isVisible();
}

} // namespace

// Qt Test runs each private slot as a test and calls it once per row when a slot of the same name
// ending in _data exists. Tests that show the tab build their own fixture and view, so
// connections, scripted failures and recorded calls don't carry over from one test to the next.
// The fixture is declared before the view, which makes the view go first at the end of the scope,
// while the environment it was given still exists.
class TestSourcesTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test and every data row, so that events still queued by one view are dealt
    // with before the next one starts.
    void cleanup() { test::settleEvents(); }

    // The intro belongs to a tab without connections, whatever the catalogue holds. The two rows
    // with a single tool differ in their footer: the personal tool expects the long one.
    void contentsFollowTheCatalogue_data()
    {
        QTest::addColumn<bool>("seeded");
        QTest::addColumn<QList<Connector>>("catalogue");
        QTest::addColumn<bool>("intro");
        QTest::addColumn<bool>("connect");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("longFooter");
        QTest::newRow("nothing at all") << false << QList<Connector> {} << true << false << 0 << false;
        QTest::newRow("a catalogue") << false << QList<Connector> {tool("fiken", "Fiken", false, true)} << true << true
                                     << 0 << false;
        QTest::newRow("a personal tool") << false
                                         << QList<Connector> {tool("gmail", "Gmail", true, false, true)} << true
                                         << true << 0 << true;
        // Seven rows from a catalogue of six tools: the tab lists connections, not catalogue
        // entries.
        QTest::newRow("connections") << true << SampleCanonService::toolCatalogue() << false << true << 7 << true;
    }

    // The catalogue is set before the fixture connects and the view is built, so what is checked
    // never depends on a later reload picking it up.
    void contentsFollowTheCatalogue()
    {
        QFETCH(bool, seeded);
        QFETCH(QList<Connector>, catalogue);
        QFETCH(bool, intro);
        QFETCH(bool, connect);
        QFETCH(int, rows);
        QFETCH(bool, longFooter);
        test::ToolsFixture f(seeded);
        f.sample.setConnectors(catalogue);
        f.connect();
        SourcesSettingsView view(f.environment());
        view.resize(580, 540);
        view.show();
        test::settleEvents();
        QCOMPARE(shown(view, "sourcesIntro"), intro);
        QCOMPARE(shown(view, "connectTool"), connect);
        // The button to connect a tool and the line saying there are none exclude each other:
        // exactly one of them is visible in each row.
        QCOMPARE(shown(view, "sourcesNoTools"), !connect);
        QCOMPARE(view.rows().size(), rows);
        QVERIFY(!shown(view, "sourcesError"));
        const QString footer = view.findChild<QLabel *>(QStringLiteral("sourcesFooter"))->text();
        // Both sides are booleans. For the personal tool longFooter is true, so the text has to
        // differ from shortFooter; for the plain catalogue it has to equal it.
        QCOMPARE(footer == shortFooter, !longFooter);
        QCOMPARE(view.connectButton()->text(), QStringLiteral("Choose…"));
    }

    // Every row hands out a sign-in address, also where it must be ignored, so the step has to
    // come from the connector and not from whether an address came back. An empty step means that
    // no setup may start.
    void addingAToolStartsItsSetup_data()
    {
        QTest::addColumn<Connector>("connector");
        QTest::addColumn<QUrl>("signInAddress");
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("browser");
        QTest::addColumn<QString>("error");
        const QUrl web(QStringLiteral("https://accounts.example.com/o/auth?state=1"));
        QTest::newRow("token") << catalogued(QStringLiteral("fiken")) << web << QStringLiteral("token") << false
                               << QString();
        // A token wins even when an address came back: no browser.
        QTest::newRow("token and sign-in") << tool("ledger", "Ledger", true, true) << web << QStringLiteral("token")
                                           << false << QString();
        QTest::newRow("browser sign-in") << catalogued(QStringLiteral("gmail")) << web << QStringLiteral("signIn")
                                         << true << QString();
        QTest::newRow("neither") << catalogued(QStringLiteral("web_pages")) << web << QStringLiteral("folders") << false
                                 << QString();
        // This row and the next return an address with a scheme other than https. The desktop must
        // not be asked to open it, no setup begins, and the tab shows the error instead.
        QTest::newRow("javascript sign-in") << catalogued(QStringLiteral("gmail"))
                                            << QUrl(QStringLiteral("javascript:alert(document.cookie)")) << QString()
                                            << false << QStringLiteral("The sign-in address isn't valid.");
        QTest::newRow("file sign-in") << catalogued(QStringLiteral("gmail"))
                                      << QUrl(QStringLiteral("file:///etc/passwd")) << QString() << false
                                      << QStringLiteral("The sign-in address isn't valid.");
    }

    // Starts without connections, so the one found after choosing a tool must be the one just
    // added. Ledger is not part of the sample catalogue and is appended so that the service knows
    // it too.
    void addingAToolStartsItsSetup()
    {
        QFETCH(Connector, connector);
        QFETCH(QUrl, signInAddress);
        QFETCH(QString, step);
        QFETCH(bool, browser);
        QFETCH(QString, error);
        test::ToolsFixture f(false);
        f.sample.setConnectors(SampleCanonService::toolCatalogue() + QList<Connector> {tool("ledger", "Ledger", true, true)});
        f.sample.setSignInAddress(signInAddress);
        f.connect();
        SourcesSettingsView view(f.environment());
        view.resize(580, 540);
        view.show();
        view.chooseTool(connector);
        // Adding a tool finishes later, through the event loop. Everything below reads its result,
        // so the wait has to come first.
        QTRY_VERIFY(!view.isConnecting());

        // Compares the whole list, which also catches an address opened twice.
        QCOMPARE(f.desktop.urls, browser ? QList<QUrl> {signInAddress} : QList<QUrl> {});
        QCOMPARE(view.error().value_or(QString()), error);
        QCOMPARE(shown(view, "sourcesError"), !error.isEmpty());
        // With a refused address there is neither a setup nor a sheet. Returning here keeps the
        // checks below from reading a setup that was never made.
        if (step.isEmpty()) {
            QVERIFY(!view.setup());
            QVERIFY(!view.setupSheet());
            return;
        }
        // The connection was added as internal, and its sheet opened.
        QCOMPARE(f.model->connections().size(), 1);
        const Connection added = f.model->connections().first();
        QCOMPARE(added.kind, connector.kind);
        QCOMPARE(added.sensitivity, Sensitivity::internal);
        // Each branch is wrapped in Step because the conditional operator needs one common type
        // and the three steps are different types. SigningIn carries the address, so the
        // comparison below covers that as well as the kind of step.
        const SourceSetup::Step expected = step == u"token" ? SourceSetup::Step(SourceSetup::EnteringToken {})
            : step == u"folders"                             ? SourceSetup::Step(SourceSetup::ChoosingFolders {})
                                                             : SourceSetup::Step(SourceSetup::SigningIn {signInAddress});
        QCOMPARE(view.setup(), std::optional(SourceSetup {added.id, expected}));
        QVERIFY(view.setupSheet());
        // The sheet starts from the tab's setup; a sign-in it sees moves its own copy on.
        QCOMPARE(view.setupSheet()->setup().connectionID, added.id);
        QVERIFY(view.setupSheet()->isVisible());
        // Window modal blocks the window the sheet belongs to and leaves the application's other
        // windows usable.
        QCOMPARE(view.setupSheet()->windowModality(), Qt::WindowModal);
        // Closing the sheet, however it closes, ends the setup.
        view.setupSheet()->reject();
        QTRY_VERIFY(!view.setup());
        QVERIFY(!view.setupSheet());
    }

    // A tool whose connection never finished signing in is continued.
    void anUnfinishedConnectionIsReused()
    {
        test::ToolsFixture f;
        f.connect();
        QUuid unfinished;
        // Only the sign-in state is looked at, not the kind. The test therefore relies on the
        // seeded connection that isn't signed in being the Google Drive one chosen below.
        for (const Connection &held : f.model->connections())
            if (!held.isSignedIn)
                unfinished = held.id;
        const qsizetype before = f.model->connections().size();
        SourcesSettingsView view(f.environment());
        view.show();
        view.chooseTool(catalogued(QStringLiteral("google_drive")));
        QTRY_VERIFY(view.setup());
        QCOMPARE(view.setup()->connectionID, unfinished);
        // Two separate proofs of reuse: the service was never asked to create a connection, and
        // the model's list did not grow.
        QCOMPARE(f.script->count(QStringLiteral("createConnection")), 0);
        QCOMPARE(f.model->connections().size(), before);
    }

    void aFailedAddShowsUntilTheNextChoice()
    {
        test::ToolsFixture f(false);
        f.sample.setConnectors(SampleCanonService::toolCatalogue());
        f.connect();
        SourcesSettingsView view(f.environment());
        view.resize(580, 540);
        view.show();
        // The scripted failure is keyed by the name of the service call, and its message is
        // expected in the tab word for word.
        f.script->failures.insert(QStringLiteral("createConnection"),
            WenloError::conflict(QStringLiteral("This workspace can't add more tools.")));
        view.chooseTool(catalogued(QStringLiteral("fiken")));
        QTRY_VERIFY(!view.isConnecting());
        QCOMPARE(view.error(), std::optional(QStringLiteral("This workspace can't add more tools.")));
        QVERIFY(shown(view, "sourcesError"));
        // Checks the palette role and not a colour, so the result is the same in a light and a
        // dark appearance.
        QCOMPARE(view.findChild<QLabel *>(QStringLiteral("sourcesError"))->foregroundRole(), QPalette::Link);
        QVERIFY(!view.setup());

        // Choosing again clears it at once; while it runs the button waits.
        f.script->failures.clear();
        // The gate has to be in place before the tool is chosen. It holds the call open, which
        // gives the test time to look at the tab while it is connecting.
        test::Gate &gate = f.script->hold(QStringLiteral("createConnection"));
        view.chooseTool(catalogued(QStringLiteral("fiken")));
        QVERIFY(!view.error());
        QVERIFY(!shown(view, "sourcesError"));
        QCOMPARE(view.connectButton()->text(), QStringLiteral("Connecting…"));
        QVERIFY(!view.connectButton()->isEnabled());
        // A direct call goes past the disabled button, so the view itself has to refuse to open
        // the picker while a connection is being added.
        view.openToolPicker();
        QVERIFY(!view.choosesTool());
        // Makes sure the call has reached the gate before it is opened.
        QTRY_COMPARE(gate.waiting(), 1);
        gate.open();
        QTRY_VERIFY(!view.isConnecting());
        QCOMPARE(view.connectButton()->text(), QStringLiteral("Choose…"));
        QVERIFY(view.connectButton()->isEnabled());
        QVERIFY(view.setup());
        // The failed attempt counts as well: one call that was refused and one that went through.
        QCOMPARE(f.script->count(QStringLiteral("createConnection")), 2);
    }

    // While shown the tab reads the connections again and again, also when
    // nothing syncs; hidden, it stops.
    void keepsCurrentOnlyWhileShown()
    {
        // A fixture without connections, so nothing can be syncing and the repeated reads can't be
        // put down to that.
        test::ToolsFixture f(false);
        f.sample.setConnectors(SampleCanonService::toolCatalogue());
        f.connect();
        SourcesSettingsView view(f.environment());
        view.setRefreshInterval(std::chrono::milliseconds(20));
        // Forgets the calls made while connecting and building the view, so that only reads caused
        // by showing it are counted.
        f.script->calls.clear();
        view.show();
        // A single load on showing would stop at one call. Three can only come from repeated
        // reads.
        QTRY_VERIFY(f.script->count(QStringLiteral("connections")) >= 3);
        // Loaded members are not loaded again.
        QCOMPARE(f.script->count(QStringLiteral("members")), 0);
        view.hide();
        test::settleEvents();
        // Three intervals of 20 ms let a read that was already under way finish before the count
        // is taken. The 100 ms after it are five more intervals, in which a timer still running
        // would raise the count.
        QTest::qWait(60);
        const qsizetype stopped = f.script->count(QStringLiteral("connections"));
        QTest::qWait(100);
        QCOMPARE(f.script->count(QStringLiteral("connections")), stopped);
    }

    void loadsTheMembersFirstWhenNoneAreHeld()
    {
        test::ToolsFixture f;
        f.connect();
        // Emptied after connecting, so the view starts with a connected model that holds no
        // members.
        f.model->setMembers({});
        SourcesSettingsView view(f.environment());
        // An hour between refreshes keeps the timer out of the test, which leaves only the load
        // made on showing.
        view.setRefreshInterval(std::chrono::milliseconds(3'600'000));
        f.script->calls.clear();
        view.show();
        QTRY_VERIFY(f.script->count(QStringLiteral("connections")) == 1);
        // indexOf gives -1 for a call that was never made, and -1 would pass the order check
        // below. This line rules that out for the members; missing connectors fail below, since no
        // index is less than -1.
        QVERIFY(f.script->calls.indexOf(QStringLiteral("members")) >= 0);
        QVERIFY(f.script->calls.indexOf(QStringLiteral("members"))
            < f.script->calls.indexOf(QStringLiteral("connectors")));
        QTRY_VERIFY(!f.model->members().isEmpty());
        // The rows now say who added each connection.
        QTRY_COMPARE(view.row(f.connection(QStringLiteral("Cropster")).id)->addedBy(),
            std::optional(QStringLiteral("Added by Jonas Berg")));
    }

    // The full list is written in the order the picker shows it, so the two rows without a real
    // query check the sorting too. The others cover trimming, letter case, accents and the
    // summary. The last one has the underscore of a kind, which matches neither a name nor a
    // summary.
    void pickerSearch_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        const QStringList all {QStringLiteral("Cropster"), QStringLiteral("Fiken"), QStringLiteral("Gmail"),
            QStringLiteral("Google Drive"), QStringLiteral("Mystore"), QStringLiteral("Web pages")};
        QTest::newRow("empty") << QString() << all;
        QTest::newRow("spaces only") << QStringLiteral("  \t ") << all;
        QTest::newRow("any case") << QStringLiteral("DRIVE") << QStringList {QStringLiteral("Google Drive")};
        QTest::newRow("spaces around") << QStringLiteral("  drive ") << QStringList {QStringLiteral("Google Drive")};
        QTest::newRow("summary") << QStringLiteral("roasts") << QStringList {QStringLiteral("Cropster")};
        QTest::newRow("accents") << QStringLiteral("bookkéeping") << QStringList {QStringLiteral("Fiken")};
        QTest::newRow("kind is not searched") << QStringLiteral("google_drive") << QStringList {};
    }

    // Calls the filter directly, so no picker or window is needed.
    void pickerSearch()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        QCOMPARE(names(ToolPicker::visibleConnectors(SampleCanonService::toolCatalogue(), query)), shown);
    }

    // Numbers inside names compare by value: Shop 9 comes before Shop 10, where a plain text
    // comparison would put 10 first because 1 sorts before 9. Letter case doesn't separate the two
    // Fikens, and they come out in their catalogue order. The kinds run from a to f in another
    // order than the names, so sorting by kind would fail.
    void pickerSortsAsAFileBrowser()
    {
        const QList<Connector> catalogue {tool("a", "Mystore"), tool("b", "fiken"), tool("c", "Cropster"),
            tool("d", "Shop 10"), tool("e", "Shop 9"), tool("f", "Fiken")};
        QCOMPARE(names(ToolPicker::visibleConnectors(catalogue, {})),
            (QStringList {QStringLiteral("Cropster"), QStringLiteral("fiken"), QStringLiteral("Fiken"),
                QStringLiteral("Mystore"), QStringLiteral("Shop 9"), QStringLiteral("Shop 10")}));
    }

    void pickerListsAndChooses()
    {
        test::ToolsFixture f;
        f.connect();
        SourcesSettingsView view(f.environment());
        view.resize(580, 540);
        view.show();
        // A field can only have keyboard focus in an active window, and the focus check below
        // depends on it.
        QVERIFY(QTest::qWaitForWindowActive(&view));
        QTest::mouseClick(view.connectButton(), Qt::LeftButton);
        QVERIFY(view.choosesTool());
        ToolPicker *picker = view.toolPicker();
        QVERIFY(picker);
        QTRY_VERIFY(picker->searchField()->hasFocus());
        QCOMPARE(picker->width(), 340);
        // Six choices of 50 pixels and 12 more make 312, just under the limit of 320 that
        // pickerHeightFollowsTheCatalogue checks.
        QCOMPARE(picker->scrollArea()->height(), 6 * 50 + 12);
        QCOMPARE(picker->choices().size(), 6);
        // Every kind with a connection is marked, also one waiting for its sign-in.
        for (ToolChoice *choice : picker->choices()) {
            QCOMPARE(choice->height(), 50);
            QCOMPARE(choice->findChild<QLabel *>(QStringLiteral("connectedMark")) != nullptr, true);
            // The prefix must be there for personal tools and absent for all others, since both
            // sides are compared as booleans.
            QCOMPARE(choice->summaryLabel()->fullText().startsWith(QStringLiteral("Only you see it · ")),
                choice->connector().isPersonal);
        }

        // Return with no match does nothing; the no-match line quotes the query as typed.
        QTest::keyClicks(picker->searchField(), QStringLiteral(" zz "));
        QVERIFY(picker->choices().isEmpty());
        QCOMPARE(picker->noMatchLabel()->text(), QStringLiteral("No tools match “ zz ”"));
        // The list keeps its height with nothing in it, so the picker doesn't shrink while someone
        // types.
        QCOMPARE(picker->scrollArea()->height(), 6 * 50 + 12);
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        QVERIFY(view.choosesTool());
        QVERIFY(!view.isConnecting());

        // Return chooses the first tool shown, and the picker closes.
        picker->searchField()->setText(QStringLiteral("roasts"));
        // Read without waiting: the choices are filtered as soon as the text changes, so Return
        // acts on the list that matches the query.
        QCOMPARE(picker->choices().size(), 1);
        QTest::keyClick(picker->searchField(), Qt::Key_Return);
        QVERIFY(!view.choosesTool());
        QTRY_VERIFY(view.setup());
        QCOMPARE(view.setup()->step, SourceSetup::Step(SourceSetup::EnteringToken {}));
        view.setupSheet()->reject();
        QTRY_VERIFY(!view.setup());
    }

    // The height is 50 for each tool plus 12, up to 320. Three tools give 3 * 50 + 12 = 162. Seven
    // would need 362 and twelve 612, so both stop at 320.
    void pickerHeightFollowsTheCatalogue_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        QTest::newRow("3") << 3 << 162;
        QTest::newRow("7") << 7 << 320;
        QTest::newRow("12") << 12 << 320;
    }

    void pickerHeightFollowsTheCatalogue()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        QList<Connector> catalogue;
        for (int i = 0; i < count; ++i)
            catalogue.append(Connector {QStringLiteral("k%1").arg(i), QStringLiteral("Tool %1").arg(i), {}});
        // The picker is built on its own, without the tab. The callback does nothing because no
        // tool is chosen here.
        ToolPicker picker(catalogue, {}, [](const Connector &) {});
        QCOMPARE(picker.scrollArea()->height(), height);
        // Also while a query shows fewer.
        picker.searchField()->setText(QStringLiteral("Tool 1"));
        QCOMPARE(picker.scrollArea()->height(), height);
    }

    // Closing with Escape chooses nothing, so no connection may be started by it.
    void escapeClosesThePicker()
    {
        test::ToolsFixture f;
        f.connect();
        SourcesSettingsView view(f.environment());
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.openToolPicker();
        QVERIFY(view.choosesTool());
        QTest::keyClick(view.toolPicker()->searchField(), Qt::Key_Escape);
        QTRY_VERIFY(!view.choosesTool());
        QVERIFY(!view.isConnecting());
    }

    void aRowOpensItsDocuments()
    {
        test::ToolsFixture f;
        f.connect();
        SourcesSettingsView view(f.environment());
        view.show();
        test::settleEvents();
        ConnectionRow *drive = view.row(f.connection(QStringLiteral("Google Drive")).id);
        // The action is found by its object name and triggered directly, so the menu never has to
        // open. Renaming the action breaks this lookup.
        drive->menu()->findChild<QAction *>(QStringLiteral("showDocuments"))->trigger();
        QVERIFY(view.documentsSheet());
        QCOMPARE(view.documentsFor()->id, drive->connection().id);
        // The documents arrive after the sheet has opened, so the state is waited for and not read
        // at once.
        QTRY_COMPARE(view.documentsSheet()->shownState(), QStringLiteral("list"));
        QTest::mouseClick(view.documentsSheet()->findChild<QPushButton *>(QStringLiteral("documentsDone")),
            Qt::LeftButton);
        QTRY_VERIFY(!view.documentsFor());
        QVERIFY(!view.documentsSheet());

        // A row's setup step opens the setup sheet the same way.
        ConnectionRow *shop = view.row(f.connection(QStringLiteral("Mystore")).id);
        // Changing a token goes straight to the token step of the existing connection, with no
        // picker and no new connection in between.
        shop->menu()->findChild<QAction *>(QStringLiteral("changeToken"))->trigger();
        QCOMPARE(view.setup(), std::optional(SourceSetup {shop->connection().id, SourceSetup::EnteringToken {}}));
        QVERIFY(view.setupSheet()->isVisible());
    }

    // Rows follow the model's list: a change shows at once, a removed
    // connection's row goes.
    void rowsFollowTheConnections()
    {
        test::ToolsFixture f;
        f.connect();
        SourcesSettingsView view(f.environment());
        view.show();
        test::settleEvents();
        const Connection shop = f.connection(QStringLiteral("Mystore"));
        ConnectionRow *row = view.row(shop.id);
        QCOMPARE(row->statusText(), QStringLiteral("Paused"));
        // Fills only the last two fields, both with false, and leaves the first four empty. This
        // is what takes the row from Paused to a synced status.
        test::awaited(f.model->updateConnection(shop.id, ConnectionUpdate {{}, {}, {}, {}, false, false}));
        QTRY_VERIFY(row->statusText().startsWith(QStringLiteral("Synced ")));
        // The same row object must still be in use after the change. The line above already reads
        // the status through the old pointer, so it relies on rows being updated in place.
        QCOMPARE(view.row(shop.id), row);
        test::awaited(f.model->deleteConnection(shop.id));
        // Looks the row up by id again, because the old pointer may not be used once the
        // connection is gone.
        QTRY_VERIFY(!view.row(shop.id));
        QCOMPARE(view.rows().size(), 6);
    }

    void documentCounts_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<QString>("text");
        // The casts are needed: Qt Test wants the value in a row to have exactly the column's
        // type, and a plain 0 would be an int.
        QTest::newRow("none") << qint64(0) << QStringLiteral("0 documents");
        QTest::newRow("one") << qint64(1) << QStringLiteral("1 document");
        QTest::newRow("two") << qint64(2) << QStringLiteral("2 documents");
        // Thousands are separated by a comma.
        QTest::newRow("many") << qint64(12040) << QStringLiteral("12,040 documents");
    }

    void documentCounts()
    {
        QFETCH(qint64, count);
        QFETCH(QString, text);
        QCOMPARE(documentCountText(count), text);
    }

    // Both fixtures are shared by all appearances, while the views are built anew inside the
    // callback for each one. The members are loaded first so that the rows can say who added each
    // connection.
    void screenshots()
    {
        test::ToolsFixture f;
        f.connect();
        test::awaited(f.model->loadMembers());
        test::ToolsFixture empty(false);
        empty.sample.setConnectors(SampleCanonService::toolCatalogue());
        empty.connect();
        test::inBothAppearances([&](const QString &appearance) {
            SourcesSettingsView view(f.environment());
            test::screenshot(view, QStringLiteral("settings-tools-%1").arg(appearance), QSize(580, 540));
            // The picture above has to come first, since nothing else here shows the view and a
            // window that isn't shown can't become active.
            QVERIFY(QTest::qWaitForWindowActive(&view));
            view.openToolPicker();
            // The picture is taken of the picker's parent, the popup that holds it, and not of the
            // picker alone.
            QWidget *popup = view.toolPicker()->parentWidget();
            test::settleEvents();
            test::screenshot(*popup, QStringLiteral("tool-picker-%1").arg(appearance));
            view.toolPicker()->searchField()->setText(QStringLiteral("zz"));
            test::screenshot(*popup, QStringLiteral("tool-picker-no-match-%1").arg(appearance));
            // Closed before the next view is pictured, so no popup is left open over it.
            popup->close();

            SourcesSettingsView nothing(empty.environment());
            test::screenshot(nothing, QStringLiteral("settings-tools-empty-%1").arg(appearance), QSize(580, 540));
        });
    }
};

// Supplies the program's entry point for this class. The moc include after it is needed because a
// class with Q_OBJECT is declared in a source file and not in a header.
WENLO_WIDGET_TEST_MAIN(TestSourcesTab)
#include "tst_settings_tools_tab.moc"
