/*
 * Checks how the tools indicator turns the model's connections into a state line, an amount, a
 * summary pill and a popover with its actions. The table-driven tests use Indicated, which puts a
 * catalogue and connections straight into the model, while those that need a server to sync with
 * or re-read from use AppFixture and launch the app. Both hand their environment to a
 * SourcesIndicator, whose popover is opened by a click or by setShowing(true). Closing and
 * re-reading may finish in later events, so tests settle events or wait before they compare.
 */
#include "AppFixture.h"

#include "TaskTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Knowledge/HealthSummary.h"
#include "Knowledge/SourcesIndicator.h"
#include "Settings/SettingsView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The grey expected for the states that are neither good nor bad: paused, and waiting for a first
// sync.
const QColor gray(142, 142, 147);

// Builds a healthy connection: signed in, with one folder, idle and synced before. Cases start
// from it and spoil just what they are about, so a change to these defaults shifts the expected
// text of many rows.
Connection connection(const QString &kind, const QString &name = QStringLiteral("Tool"))
{
    Connection c;
    c.id = QUuid::createUuid();
    c.kind = kind;
    c.name = name;
    c.isSignedIn = true;
    // Without a folder, kinds that need a company, a shop or folders would ask for one before
    // showing any other state.
    c.folders.append(SourceFolder {QStringLiteral("f"), QStringLiteral("Folder"), false});
    // 7200 seconds back is what the "Synced 2 hours ago" rows rely on.
    c.lastSyncedAt = QDateTime::currentDateTimeUtc().addSecs(-7200);
    return c;
}

// One row of the state table: the connection and what it shows.
struct StateCase {
    const char *name;
    // A function and not a ready connection, so the time of the last sync is counted from the
    // moment the case runs.
    std::function<Connection()> make;
    QString text;
    QColor color;
    bool busy;
};

// The rows also fix which state wins when several hold. A missing sign-in beats an error, an error
// beats a running sync, and a notice beats the time of the last sync. For a kind the catalogue
// lacks, isSignedIn is ignored: "abacus" is signed out and still shows as synced.
QList<StateCase> stateCases()
{
    // Returns a maker that applies the change to a fresh connection on each call. It keeps the
    // kind as a bare pointer, which is fine for string literals since they live as long as the
    // program.
    const auto with = [](const char *kind, std::function<void(Connection &)> change) {
        return [kind, change] {
            Connection c = connection(QString::fromLatin1(kind));
            change(c);
            return c;
        };
    };
    return {
        {"signs in, not signed in, paused and failing",
            with("gmail",
                [](Connection &c) {
                    c.isSignedIn = false;
                    // The error is set along with the missing sign-in to show that the request to
                    // sign in comes first.
                    c.status = Connection::Status::error;
                }),
            QStringLiteral("Sign in to finish"), systemOrange(), false},
        {"token missing", with("fiken", [](Connection &c) { c.isSignedIn = false; }),
            QStringLiteral("Enter an API token to finish"), systemOrange(), false},
        {"bookkeeping without company", with("fiken", [](Connection &c) { c.folders.clear(); }),
            QStringLiteral("Choose the company"), systemOrange(), false},
        {"shop without shop", with("mystore", [](Connection &c) { c.folders.clear(); }),
            QStringLiteral("Choose the shop"), systemOrange(), false},
        {"drive without folders", with("google_drive", [](Connection &c) { c.folders.clear(); }),
            QStringLiteral("Choose folders"), systemOrange(), false},
        {"paused", with("gmail", [](Connection &c) { c.status = Connection::Status::paused; }),
            QStringLiteral("Paused"), gray, false},
        {"failing while syncing",
            with("gmail",
                [](Connection &c) {
                    c.status = Connection::Status::error;
                    // Syncing and failing at once: the error text and red win, and the row does
                    // not count as busy.
                    c.isSyncing = true;
                    c.lastError = QStringLiteral("The token expired");
                }),
            QStringLiteral("The token expired"), systemRed(), false},
        {"syncing with progress",
            with("google_drive",
                [](Connection &c) {
                    c.isSyncing = true;
                    // Gives "3 of 10 files": the name of the unit comes from the progress itself.
                    // The next row has no progress and falls back to the plain "Syncing…".
                    c.progress = SyncProgress {QStringLiteral("files"), 3, 10, std::nullopt};
                }),
            QStringLiteral("Syncing · 3 of 10 files"), systemGreen(), true},
        {"syncing", with("google_drive", [](Connection &c) { c.isSyncing = true; }), QStringLiteral("Syncing…"),
            systemGreen(), true},
        {"notice after a sync", with("gmail", [](Connection &c) { c.notice = QStringLiteral("Too long to read."); }),
            QStringLiteral("Too long to read."), systemOrange(), false},
        {"never synced", with("web_pages", [](Connection &c) { c.lastSyncedAt.reset(); }),
            QStringLiteral("Waiting for the first sync"), gray, false},
        {"synced", with("web_pages", [](Connection &) { }), QStringLiteral("Synced 2 hours ago"), systemGreen(),
            false},
        {"kind the catalogue lacks", with("abacus", [](Connection &c) { c.isSignedIn = false; }),
            QStringLiteral("Synced 2 hours ago"), systemGreen(), false},
    };
}

// The model's catalogue and connections, without a server.
struct Indicated : AppFixture {
    explicit Indicated(QList<Connection> connections = {})
    {
        // The catalogue has to be there as well as the connections, because the same signed-out
        // flag reads as a sign-in, a token or nothing at all depending on the kind.
        app->setConnectors(SampleCanonService::toolCatalogue());
        app->setConnections(std::move(connections));
    }
};

// Collects the state lines in the order of the popover's children, so a comparison checks the
// order of the rows as well as their words.
QStringList rowStates(const QFrame &popover)
{
    QStringList texts;
    for (QLabel *label : popover.findChildren<QLabel *>(QStringLiteral("sourceState"))) {
        // A clamped label may display a shortened text, so its full text is taken instead.
        const auto *clamped = qobject_cast<ClampedLabel *>(label);
        texts.append(clamped ? clamped->fullText() : label->text());
    }
    return texts;
}

} // namespace

class KnowledgeToolsIndicatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareWidgets(); }
    // Qt Test runs this after each test function and data row, passed or failed, so a dark
    // appearance left by one does not reach the next.
    void cleanup()
    {
        applyAppearance(Appearance::light);
        settleEvents();
    }

    // Each data row carries just an index. stateOfAConnection builds the table again and takes the
    // case at that index, so stateCases() must return the same order on each call.
    void stateOfAConnection_data()
    {
        QTest::addColumn<int>("index");
        const QList<StateCase> cases = stateCases();
        for (int i = 0; i < cases.size(); ++i)
            QTest::newRow(cases[i].name) << i;
    }
    void stateOfAConnection()
    {
        QFETCH(int, index);
        const StateCase expected = stateCases().at(index);
        const Connection c = expected.make();
        Indicated f({c});
        SourcesIndicator indicator(f.environment());
        const SourcesIndicator::SourceState state = indicator.state(c);
        QCOMPARE(state.text, expected.text);
        QCOMPARE(state.color, expected.color);
        QCOMPARE(state.busy, expected.busy);
    }

    // Kinds that bring records sum the objects of all business types, and the others count their
    // own documents. For "fiken" with 9 documents and types of 2 and 3 objects the amount is "5
    // records"; for "gmail" with 1 document and 4 objects it is "1 document". The unused number is
    // set to a different value so that a mix-up shows, and the singular is for exactly one.
    void amountOfATool_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("documents");
        QTest::addColumn<QList<qint64>>("objects");
        QTest::addColumn<QString>("amount");
        QTest::newRow("records of every type") << "fiken" << qint64(9) << QList<qint64> {2, 3} << "5 records";
        QTest::newRow("one record") << "mystore" << qint64(9) << QList<qint64> {1, 0} << "1 record";
        QTest::newRow("no records") << "cropster" << qint64(9) << QList<qint64> {} << "0 records";
        QTest::newRow("one document") << "gmail" << qint64(1) << QList<qint64> {4} << "1 document";
        QTest::newRow("documents") << "google_drive" << qint64(0) << QList<qint64> {4} << "0 documents";
        QTest::newRow("unknown kind counts documents") << "abacus" << qint64(2) << QList<qint64> {4} << "2 documents";
    }
    void amountOfATool()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, documents);
        QFETCH(QList<qint64>, objects);
        QFETCH(QString, amount);
        Connection c = connection(kind);
        c.documents = documents;
        Indicated f({c});
        QList<BusinessType> types;
        for (const qint64 count : objects) {
            BusinessType type;
            // The size of the list so far gives each type its own key: t0, t1 and so on.
            type.key = QStringLiteral("t%1").arg(types.size());
            type.objects = count;
            types.append(type);
        }
        f.app->setBusinessTypes(types);
        SourcesIndicator indicator(f.environment());
        QCOMPARE(indicator.state(c).amount, amount);
    }

    // The pill counts all connections, paused ones included, while its dot takes the worst state:
    // red for a failure, then orange for a missing sign-in, then green. Paused or never synced
    // tools are grey in their own rows but do not change the dot.
    void pillSumsUpTheTools_data()
    {
        QTest::addColumn<QList<Connection>>("connections");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("dot");
        Connection paused = connection(QStringLiteral("gmail"));
        paused.status = Connection::Status::paused;
        Connection failing = connection(QStringLiteral("fiken"));
        failing.status = Connection::Status::error;
        Connection signIn = connection(QStringLiteral("google_drive"));
        signIn.isSignedIn = false;
        Connection waiting = connection(QStringLiteral("web_pages"));
        waiting.lastSyncedAt.reset();
        // An invalid QColor stands for "no dot", since the data column cannot be left empty.
        QTest::newRow("none") << QList<Connection> {} << "No tools connected" << QColor();
        QTest::newRow("one synced") << QList<Connection> {connection(QStringLiteral("gmail"))} << "1 tool"
                                    << systemGreen();
        QTest::newRow("paused and waiting leave it green") << QList<Connection> {paused, waiting} << "2 tools"
                                                           << systemGreen();
        QTest::newRow("sign-in turns it orange") << QList<Connection> {paused, signIn} << "2 tools" << systemOrange();
        QTest::newRow("failing wins") << QList<Connection> {signIn, failing, paused} << "3 tools" << systemRed();
    }
    void pillSumsUpTheTools()
    {
        QFETCH(QList<Connection>, connections);
        QFETCH(QString, text);
        QFETCH(QColor, dot);
        Indicated f(connections);
        SourcesIndicator indicator(f.environment());
        QCOMPARE(indicator.pillText(), text);
        QCOMPARE(indicator.pill()->text(), text);
        // Without connections summaryColor() holds no value. value_or turns that into the same
        // invalid colour the "none" row expects.
        QCOMPARE(indicator.summaryColor().value_or(QColor()), dot);
    }

    void popoverListsEveryConnection()
    {
        Connection failing = connection(QStringLiteral("fiken"), QStringLiteral("Fiken"));
        failing.status = Connection::Status::error;
        failing.lastError = QStringLiteral("Fiken refused the token");
        Connection signIn = connection(QStringLiteral("gmail"), QStringLiteral("Gmail"));
        signIn.isSignedIn = false;
        Connection syncing = connection(QStringLiteral("google_drive"), QStringLiteral("Drive"));
        syncing.isSyncing = true;
        // One connection for each look of a row: failing, unfinished and syncing. Their order here
        // is the order expected in the popover.
        Indicated f({failing, signIn, syncing});
        SourcesIndicator indicator(f.environment());
        indicator.show();
        QTest::mouseClick(indicator.pill(), Qt::LeftButton);
        QVERIFY(indicator.isShowing());
        QFrame *popover = indicator.popover();
        QVERIFY(popover && popover->isVisible());
        QCOMPARE(popover->width(), 320);
        QCOMPARE(rowStates(*popover),
            (QStringList {QStringLiteral("Fiken refused the token"), QStringLiteral("Sign in to finish"),
                QStringLiteral("Syncing…")}));
        // A syncing row has a spinner in place of its dot, so three rows give 1 spinner and 2
        // dots.
        QCOMPARE(popover->findChildren<QWidget *>(QStringLiteral("sourceSpinner")).size(), 1);
        QCOMPARE(popover->findChildren<QWidget *>(QStringLiteral("sourceDot")).size(), 2);
        QCOMPARE(child<QAbstractButton>(*popover, "manageToolsLink")->text(), QStringLiteral("Manage tools…"));

        // The rows follow the model while open.
        Connection added = connection(QStringLiteral("web_pages"), QStringLiteral("Site"));
        f.app->storeConnection(added);
        settleEvents();
        // The popover is asked for again instead of using the pointer from above, so the check
        // holds even if the update replaced it.
        QCOMPARE(indicator.popover()->findChildren<QWidget *>(QStringLiteral("sourceRow")).size(), 4);
        QCOMPARE(indicator.pillText(), QStringLiteral("4 tools"));

        // Closed from the popover's own side and not through setShowing(false): the indicator has
        // to notice and report that it no longer shows.
        indicator.popover()->close();
        settleEvents();
        QVERIFY(!indicator.isShowing());
    }

    // The pill sits at the right end of its row: its popover, centred below
    // it, is moved to stay within the window instead of hanging past its
    // right edge (the screen has room there).
    void popoverStaysWithinTheWindow()
    {
        Indicated f({connection(QStringLiteral("google_drive"), QStringLiteral("Drive"))});
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        // The stretch takes the spare width and pushes the indicator to the right end, where a
        // centred popover would cross the window's edge.
        row->addStretch(1);
        auto *indicator = new SourcesIndicator(f.environment(), &window);
        row->addWidget(indicator);
        window.setGeometry(10, 40, 400, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A precondition of the test. A 320 pixel popover centred on a point in the window reaches
        // at most 160 past its edge, so with more than 200 pixels free the screen's edge cannot be
        // what moves it back. The window ends at 10 + 400 - 1 = 409, so the screen must reach
        // beyond 609.
        QVERIFY(window.screen()->availableGeometry().right() > window.geometry().right() + 200);
        indicator->setShowing(true);
        QFrame *popover = indicator->popover();
        QVERIFY(popover && popover->isVisible());
        // Both rectangles are put in global coordinates, since the popover's own position need not
        // be relative to this window.
        const QRect inside(window.mapToGlobal(QPoint()), window.size());
        const QRect placed(popover->mapToGlobal(QPoint()), popover->size());
        QVERIFY2(placed.left() >= inside.left() && placed.right() <= inside.right(),
            qPrintable(QStringLiteral("the popover spans %1 to %2, the window %3 to %4")
                           .arg(placed.left())
                           .arg(placed.right())
                           .arg(inside.left())
                           .arg(inside.right())));
        indicator->setShowing(false);
    }

    // Paused and signed-out tools are not syncable; failing and syncing ones are. The button
    // exists when at least one tool is syncable and is enabled when one of those is not already
    // syncing. Failing, syncing and signed-out together give 2 syncable, and the failing one keeps
    // the button enabled.
    void syncNowOffersOnlyReadyTools_data()
    {
        QTest::addColumn<QList<Connection>>("connections");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("syncable");
        Connection paused = connection(QStringLiteral("gmail"));
        paused.status = Connection::Status::paused;
        Connection signIn = connection(QStringLiteral("google_drive"));
        signIn.isSignedIn = false;
        Connection failing = connection(QStringLiteral("fiken"));
        failing.status = Connection::Status::error;
        Connection syncing = connection(QStringLiteral("web_pages"));
        syncing.isSyncing = true;
        QTest::newRow("none connected") << QList<Connection> {} << false << false << 0;
        QTest::newRow("paused and unfinished") << QList<Connection> {paused, signIn} << false << false << 0;
        QTest::newRow("every syncable one syncing") << QList<Connection> {syncing, paused} << true << false << 1;
        QTest::newRow("failing one can sync") << QList<Connection> {failing, syncing, signIn} << true << true << 2;
    }
    void syncNowOffersOnlyReadyTools()
    {
        QFETCH(QList<Connection>, connections);
        QFETCH(bool, shown);
        QFETCH(bool, enabled);
        QFETCH(int, syncable);
        Indicated f(connections);
        SourcesIndicator indicator(f.environment());
        indicator.show();
        indicator.setShowing(true);
        QCOMPARE(indicator.syncable().size(), syncable);
        auto *sync = indicator.popover()->findChild<QPushButton *>(QStringLiteral("syncNow"));
        QCOMPARE(sync != nullptr, shown);
        // A missing button is an expected outcome, so its enabled state is compared only where
        // there is one.
        if (sync)
            QCOMPARE(sync->isEnabled(), enabled);
        QCOMPARE(child<QAbstractButton>(*indicator.popover(), "manageToolsLink")->text(),
            connections.isEmpty() ? QStringLiteral("Connect a tool…") : QStringLiteral("Manage tools…"));
    }

    // Tools are synced one after another in the model's order. The second fails, so the first must
    // be synced, the third untouched, and the error shown with the popover still open.
    void syncNowStopsAtTheFirstFailure()
    {
        AppFixture f;
        Connection first = connection(QStringLiteral("web_pages"), QStringLiteral("First"));
        Connection third = connection(QStringLiteral("web_pages"), QStringLiteral("Third"));
        // Neither has a sync time to begin with, so finding one later proves that this press
        // synced it.
        first.lastSyncedAt.reset();
        third.lastSyncedAt.reset();
        f.sample->addConnection(third);
        f.sample->addConnection(first);
        awaited(f.app->launch());
        // The launch has to bring in its connections first, or they could replace the list that
        // the test sets next.
        QTRY_VERIFY(f.app->connections().size() >= 2);
        // The second is one the server no longer has: its sync fails.
        Connection gone = connection(QStringLiteral("web_pages"), QStringLiteral("Gone"));
        // Puts the failing one in the middle. It was never added to the sample, so its id is
        // unknown there.
        f.app->setConnections({first, gone, third});
        SourcesIndicator indicator(f.environment());
        indicator.show();
        indicator.setShowing(true);
        QTest::mouseClick(child<QPushButton>(*indicator.popover(), "syncNow"), Qt::LeftButton);
        QTRY_VERIFY(f.app->actionError().has_value());
        QVERIFY(indicator.isShowing());
        // Read from the sample service, because the model's list was set by hand and would not
        // prove what reached the server.
        const QList<Connection> held = awaited(f.sample->connections());
        const auto synced = [&](const QUuid &id) {
            for (const Connection &c : held)
                if (c.id == id)
                    return c.lastSyncedAt.has_value();
            // An id that is not held counts as not synced.
            return false;
        };
        QVERIFY(synced(first.id));
        QVERIFY(!synced(third.id));
        QVERIFY(f.app->connections().first().lastSyncedAt.has_value());
    }

    // Both ways to the settings must store the sources tab before they open the window. They
    // differ in what happens to the popover: the manage button leaves it open, and the link inside
    // it closes it.
    void manageOpensTheToolsTab()
    {
        Indicated f({connection(QStringLiteral("gmail"))});
        int opened = 0;
        Environment env = f.environment();
        env.openSettings = [&] {
            ++opened;
            // Compared inside the callback, because the tab has to be stored already when the
            // settings open, not at some time afterwards.
            QCOMPARE(storedSettingsTab(f.defaults), SettingsTab::sources);
        };
        SourcesIndicator indicator(env);
        indicator.show();
        indicator.setShowing(true);
        QTest::mouseClick(indicator.manageButton(), Qt::LeftButton);
        QCOMPARE(opened, 1);
        QVERIFY(indicator.isShowing());

        // Puts another tab in the store, so the link's click has to store the sources tab itself
        // and cannot pass on what the button left behind.
        storeSettingsTab(f.defaults, SettingsTab::general);
        QTest::mouseClick(child<QAbstractButton>(*indicator.popover(), "manageToolsLink"), Qt::LeftButton);
        settleEvents();
        QCOMPARE(opened, 2);
        QVERIFY(!indicator.isShowing());
    }

    void reReadsOnlyWhileShown()
    {
        AppFixture f;
        awaited(f.app->launch());
        settleEvents();
        SourcesIndicator indicator(f.environment());
        // The timer is tied to visibility: idle after construction, running from show() and
        // stopped by hide().
        QVERIFY(!indicator.refreshTimer()->isActive());
        indicator.show();
        QVERIFY(indicator.refreshTimer()->isActive());
        QCOMPARE(std::chrono::milliseconds(indicator.refreshTimer()->interval()), SourcesIndicator::refreshInterval);

        // Hidden, the loop ends with one last re-read.
        const qsizetype before = f.app->connections().size();
        // Added on the server alone, so the model learns of it just by re-reading. With the timer
        // stopped by hide(), the reading made on hiding is what brings the count to before + 1.
        f.sample->addConnection(connection(QStringLiteral("web_pages"), QStringLiteral("New site")));
        indicator.hide();
        QVERIFY(!indicator.refreshTimer()->isActive());
        QTRY_COMPARE(f.app->connections().size(), before + 1);

        // Each tick re-reads.
        indicator.show();
        f.sample->addConnection(connection(QStringLiteral("web_pages"), QStringLiteral("Another")));
        // Changing the interval of an active QTimer restarts it, so ticks now come after 10
        // milliseconds and the test need not wait for the real interval.
        indicator.refreshTimer()->setInterval(10);
        QTRY_COMPARE(f.app->connections().size(), before + 2);
    }

    void screenshots()
    {
        AppFixture f;
        f.sample->seedTools();
        awaited(f.app->launch());
        // Waits until the seeded tools have reached the model, so the pictures do not catch a
        // half-filled list.
        QTRY_VERIFY(f.app->connections().size() >= 7);
        settleEvents();
        // Two widths in two looks with three pictures each make 12, and the empty popover at the
        // end is the 13th. Summary and indicator are built anew in each round, after the
        // appearance is set.
        for (const int width : {760, 520}) {
            for (const bool dark : {false, true}) {
                applyAppearance(dark ? Appearance::dark : Appearance::light);
                const QString look = dark ? QStringLiteral("-dark") : QString();
                HealthSummary summary(f.environment());
                summary.setReport(f.app->healthReport());
                auto *indicator = new SourcesIndicator(f.environment());
                summary.setToolsIndicator(indicator);
                // Taken before the popover opens. The later "open" picture shows the same summary
                // with it open.
                screenshot(summary, QStringLiteral("knowledge_tools_summary_%1%2").arg(width).arg(look),
                    QSize(width, 120));
                indicator->setShowing(true);
                settleEvents();
                QVERIFY(indicator->popover());
                screenshot(*indicator->popover(), QStringLiteral("knowledge_tools_popover_%1%2").arg(width).arg(look));
                screenshot(summary, QStringLiteral("knowledge_tools_open_%1%2").arg(width).arg(look));
                // Closed while summary and indicator still exist, as the next round builds new
                // ones.
                indicator->setShowing(false);
                settleEvents();
            }
        }
        applyAppearance(Appearance::light);
        // A second model without connections, for the popover that offers to connect a first tool.
        // Light is set again beforehand because the last round of the loop was dark.
        Indicated empty;
        SourcesIndicator none(empty.environment());
        none.show();
        none.setShowing(true);
        settleEvents();
        screenshot(*none.popover(), QStringLiteral("knowledge_tools_popover_empty"));
    }
};

WENLO_WIDGET_TEST_MAIN(KnowledgeToolsIndicatorTest)
#include "tst_knowledge_tools_indicator.moc"
