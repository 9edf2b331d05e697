/*
 * Drives the knowledge page against a signed-in sample workspace and checks what its dashboard
 * loads, shows and hides. Tests build a KnowledgeFixture, which signs in and selects the health
 * item, and then a ShownBrain, which shows the page in a window and counts the entriesLoaded
 * signals. From there they change the app model or the sample service behind it and wait for that
 * count, or for the widgets, to follow. The model is the shared state: role, inbox, selected type
 * and errors all pass through it.
 */
#include "EntryPageFixture.h"

#include "Common/Appearance.h"
#include "Knowledge/BrainView.h"
#include "Knowledge/FactSheet.h"
#include "Knowledge/HealthSummary.h"
#include "Knowledge/KnowledgeFlow.h"
#include "Knowledge/TypeHealthView.h"
#include "Setup/SetupPath.h"
#include "WenloKit/Support/Text.h"

#include <QMenu>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Sign-in has to be finished before the selection is set, and the settled events leave the model
// quiet before a test builds its page. The role defaults to owner, the one role in
// whatEachRoleSees that gets both the set-up path and the banner.
struct KnowledgeFixture : EntryPageFixture {
    explicit KnowledgeFixture(Who who = Who::owner)
        : EntryPageFixture(who)
    {
        QTRY_VERIFY(app->phase().isSignedIn());
        app->setSelection(SidebarItem::health());
        settleEvents();
    }
};

// The page at the detail column's size, on screen.
struct ShownBrain {
    // The spy is attached while the members are initialised, before show(), so the first reading
    // is counted and tests can wait for a count of 1.
    explicit ShownBrain(Environment env, QSize size = {760, 700})
        : view(std::move(env))
        , loaded(view.dashboard(), &BrainDashboard::entriesLoaded)
    {
        view.resize(size);
        view.show();
        // A QVERIFY here would at best leave the constructor and not the test, so a window that
        // stays hidden is reported as a warning.
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("the knowledge page never showed");
    }
    BrainDashboard &dashboard() const { return *view.dashboard(); }
    // Must stay declared before loaded: members are initialised in declaration order, and the spy
    // needs the dashboard that the view owns.
    BrainView view;
    QSignalSpy loaded;
};

// Asks for visibility relative to the dashboard, so the answer does not depend on the dashboard
// itself being on screen. A section that does not exist counts as not shown.
bool sectionShown(const BrainDashboard &dashboard, const char *name)
{
    const auto *section = dashboard.findChild<QWidget *>(QString::fromLatin1(name));
    return section && section->isVisibleTo(&dashboard);
}

} // namespace

class TestKnowledgePage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareWidgets(); }

    // The two columns differ by role: the set-up path is for the owner alone of these three, while
    // the new documents banner also reaches the editor.
    void whatEachRoleSees_data()
    {
        QTest::addColumn<Who>("who");
        QTest::addColumn<bool>("setupPath");
        QTest::addColumn<bool>("banner");
        QTest::newRow("owner") << Who::owner << true << true;
        QTest::newRow("editor") << Who::editor << false << true;
        QTest::newRow("viewer") << Who::viewer << false << false;
    }
    void whatEachRoleSees()
    {
        QFETCH(Who, who);
        QFETCH(bool, setupPath);
        QFETCH(bool, banner);
        KnowledgeFixture f(who);
        ShownBrain page(f.environment());
        QTRY_COMPARE(page.loaded.count(), 1);
        SourceDocument document;
        document.id = QUuid::createUuid();
        document.title = QStringLiteral("Price list");
        // Set after the first reading, so the card has to react to the model while the page is
        // already open.
        f.app->setNewDocuments({document});
        QCOMPARE(page.view.setupPath() != nullptr, setupPath);
        QCOMPARE(test::child(page.dashboard(), "newDocumentsCard")->isVisible(), banner);
        // The flow is always there, whatever is known.
        QVERIFY(sectionShown(page.dashboard(), "knowledgeFlowSection"));
    }

    // A change of role inside the workspace brings or takes the set-up path.
    void setupPathFollowsTheRole()
    {
        KnowledgeFixture f(Who::editor);
        ShownBrain page(f.environment());
        QTRY_COMPARE(page.loaded.count(), 1);
        QVERIFY(!page.view.setupPath());
        // A copy of the current account: role and clearance are changed together, and setPhase
        // hands the result back as a new signed-in phase in the same workspace.
        Account account = *f.app->account();
        account.role = Role::admin;
        account.clearance = Sensitivity::restricted;
        f.app->setPhase(AppModel::Phase::signedIn(account));
        QVERIFY(page.view.setupPath());
        QVERIFY(page.dashboard().isAncestorOf(page.view.setupPath()));
        account.role = Role::editor;
        account.clearance = Sensitivity::internal;
        f.app->setPhase(AppModel::Phase::signedIn(account));
        QVERIFY(!page.view.setupPath());
        // The null pointer above is not enough: a set-up path merely hidden or waiting for
        // deleteLater would still be found among the dashboard's children.
        QVERIFY(!page.dashboard().findChild<SetupPath *>());
    }

    void sectionsFollowWhatIsKnown()
    {
        KnowledgeFixture f;
        ShownBrain page(f.environment());
        QSignalSpy &loaded = page.loaded;
        QTRY_COMPARE(loaded.count(), 1);
        BrainDashboard &dashboard = page.dashboard();
        QVERIFY(!dashboard.entries().isEmpty());
        QTRY_COMPARE(dashboard.summary()->report(), f.app->healthReport());
        // Facts are read from the loaded entries.
        QVERIFY(!dashboard.facts()->groups().isEmpty());
        QVERIFY(sectionShown(dashboard, "knowledgeFactsSection"));

        // A workspace with nothing in it: no facts and no "What we know".
        f.sample->removeEntities();
        // The sample was emptied behind the model's back, which leaves the entries key as it was,
        // so a refresh is needed to read again.
        dashboard.refresh();
        QTRY_COMPARE(loaded.count(), 2);
        QVERIFY(dashboard.entries().isEmpty());
        QVERIFY(!sectionShown(dashboard, "knowledgeFactsSection"));
        QVERIFY(sectionShown(dashboard, "knowledgeFlowSection"));
    }

    // The entries are read again when the workspace, the drafts waiting in
    // Review or the refreshes change, and on each appearance; answers for an
    // older reading are dropped.
    void entriesFollowTheirKey()
    {
        // The count is followed through the whole test: 1 on appearance, 3 after two refreshes, 4
        // after a new draft, still 4 while hidden, and 5 on coming back.
        KnowledgeFixture f;
        ShownBrain page(f.environment());
        BrainDashboard &dashboard = page.dashboard();
        QSignalSpy &loaded = page.loaded;
        QTRY_COMPARE(loaded.count(), 1);
        const QString workspace = uuidUpper(f.app->account()->workspace.id);
        // The key is workspace, inbox size and refresh count joined by dashes. With 3 drafts it
        // would end in "-3-0", after two refreshes in "-3-2", and after one more draft in "-4-2".
        QCOMPARE(dashboard.entriesKey(), QStringLiteral("%1-%2-0").arg(workspace).arg(f.app->inbox().size()));

        dashboard.refresh();
        dashboard.refresh();
        QCOMPARE(dashboard.refreshes(), 2);
        QVERIFY(dashboard.entriesKey().endsWith(QStringLiteral("-2")));
        // Each press reads them again.
        QTRY_COMPARE(loaded.count(), 3);

        // A draft entering Review changes the key.
        Draft draft;
        draft.id = QUuid::createUuid();
        draft.typeKey = QStringLiteral("account");
        f.app->setInbox(f.app->inbox() + QList<Draft> {draft});
        QTRY_COMPARE(loaded.count(), 4);

        // Off screen nothing is read; coming back reads again.
        page.view.hide();
        // Emptying the inbox changes the key while the page is hidden. The events are settled
        // before the count is compared, so a reading started by mistake would have time to show
        // up.
        f.app->setInbox({});
        settleEvents();
        QCOMPARE(loaded.count(), 4);
        page.view.show();
        QTRY_COMPARE(loaded.count(), 5);
    }

    void aLateAnswerIsDropped()
    {
        KnowledgeFixture f;
        ShownBrain page(f.environment());
        BrainDashboard &dashboard = page.dashboard();
        QSignalSpy &loaded = page.loaded;
        QTRY_COMPARE(loaded.count(), 1);
        const qsizetype before = dashboard.entries().size();
        // Calls named "entities" now wait at the gate until open(), which lets the test decide
        // when the answers arrive.
        Gate &gate = f.script->hold(QStringLiteral("entities"));
        // A newer reading replaces the one in flight.
        dashboard.refresh();
        dashboard.refresh();
        // Both requests did reach the service, so the single signal that follows comes from
        // dropping the older answer and not from skipping its request.
        QTRY_COMPARE(gate.waiting(), 2);
        gate.open();
        QTRY_COMPARE(loaded.count(), 2);
        // The wait above ends as soon as the count is 2. Settling and comparing again catches a
        // third signal that comes late.
        settleEvents();
        QCOMPARE(loaded.count(), 2);

        gate.hold();
        dashboard.refresh();
        // The reading must be in flight before the page is hidden, or there would be nothing to
        // cancel.
        QTRY_VERIFY(gate.waiting() > 0);
        // Leaving the page cancels the reading.
        page.view.hide();
        // Emptied while the reading waits, so entries taken from the sample after this point would
        // differ in number from before.
        f.sample->removeEntities();
        gate.open();
        settleEvents();
        QCOMPARE(loaded.count(), 2);
        QCOMPARE(dashboard.entries().size(), before);
    }

    void aFailedReadingIsShownAndKeepsTheEntries()
    {
        KnowledgeFixture f;
        ShownBrain page(f.environment());
        BrainDashboard &dashboard = page.dashboard();
        QSignalSpy &loaded = page.loaded;
        QTRY_COMPARE(loaded.count(), 1);
        const QList<Entity> before = dashboard.entries();
        // The failure is keyed by the same call name the gate uses. It reaches the user as the
        // model's actionError, and the old entries must survive it unchanged, not just in number.
        f.script->failures.insert(QStringLiteral("entities"), WenloError::unreachable(QStringLiteral("Database down")));
        dashboard.refresh();
        QTRY_VERIFY(f.app->actionError());
        QVERIFY2(f.app->actionError()->contains(QStringLiteral("Database down")), qPrintable(*f.app->actionError()));
        QCOMPARE(dashboard.entries(), before);
    }

    void aTypeHealthPageOpensAndCloses()
    {
        KnowledgeFixture f;
        ShownBrain page(f.environment());
        QVERIFY(!page.view.typePage());
        QToolButton *types = page.dashboard().typeHealthButton();
        QVERIFY(types->isEnabled());
        // The menu is never popped up, so the signal is sent by hand to let it prepare its
        // actions, one for each type in the health report.
        Q_EMIT types->menu()->aboutToShow();
        const QList<QAction *> actions = types->menu()->actions();
        QCOMPARE(actions.size(), f.app->healthReport().size());
        actions.first()->trigger();
        QCOMPARE(f.app->selectedHealthTypeKey(), f.app->healthReport().first().type.key);
        QWidget *typePage = page.view.typePage();
        QVERIFY(typePage);
        QVERIFY(typePage->isVisible());
        // The type page takes the dashboard's place: one is hidden while the other shows.
        QVERIFY(!page.dashboard().isVisible());
        auto *health = typePage->findChild<TypeHealthView *>();
        QVERIFY(health);
        QCOMPARE(health->health().type.key, f.app->healthReport().first().type.key);

        // Another type gets a page of its own.
        actions.last()->trigger();
        QVERIFY(page.view.typePage() != typePage);
        QCOMPARE(page.view.typePage()->findChild<TypeHealthView *>()->health().type.key,
                 f.app->healthReport().last().type.key);

        // Leaving the page for another sidebar item, then coming back, shows
        // the dashboard.
        f.app->setSelection(SidebarItem::today());
        // The selected type does not survive the round trip, which is why the dashboard is back
        // without a press on the back button.
        f.app->setSelection(SidebarItem::health());
        QVERIFY(!page.view.typePage());
        QVERIFY(page.dashboard().isVisible());
    }

    // A key missing from the health report still opens a page, without a TypeHealthView but with
    // its back button, which clears the key to nullopt.
    void aKeyOfNoTypeShowsAnEmptyPage()
    {
        KnowledgeFixture f;
        ShownBrain page(f.environment());
        f.app->setSelectedHealthTypeKey(QStringLiteral("no-such-type"));
        QWidget *typePage = page.view.typePage();
        QVERIFY(typePage && typePage->isVisible());
        QVERIFY(!typePage->findChild<TypeHealthView *>());
        auto *back = test::child<QToolButton>(*typePage, "typeHealthBack");
        back->click();
        QCOMPARE(f.app->selectedHealthTypeKey(), std::nullopt);
        QVERIFY(page.dashboard().isVisible());
    }

    // The column fills the page up to 1172 pixels and then stops, so only the wide row expects
    // less than the window's width.
    void theColumnStopsGrowingAndStaysCentred_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("column");
        QTest::newRow("narrow") << 520 << 520;
        QTest::newRow("default") << 760 << 760;
        QTest::newRow("wide") << 1600 << 1172;
    }
    void theColumnStopsGrowingAndStaysCentred()
    {
        QFETCH(int, width);
        QFETCH(int, column);
        KnowledgeFixture f;
        ShownBrain page(f.environment(), {width, 700});
        auto *content = test::child(page.dashboard(), "knowledgeColumn");
        auto *scroll = page.dashboard().findChild<QScrollArea *>();
        QTRY_VERIFY(content->width() > 0);
        const int viewport = scroll->viewport()->width();
        // A vertical scroll bar can make the viewport narrower than the window. With 505 pixels
        // left of 520, the column should be 505 wide.
        QCOMPARE(content->width(), std::min(column, viewport));
        const int left = content->x();
        // QRect::right() is x + width - 1, hence the extra 1. In a 1600 pixel viewport a column at
        // 214 has right() 1385, which leaves 1600 - 1385 - 1 = 214.
        const int right = viewport - content->geometry().right() - 1;
        // An odd remainder cannot be halved evenly: 1601 - 1172 = 429 gives 214 and 215, so one
        // pixel of difference passes.
        QVERIFY2(qAbs(left - right) <= 1, qPrintable(QStringLiteral("%1 vs %2").arg(left).arg(right)));
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light") << false << 760;
        QTest::newRow("dark") << true << 760;
        QTest::newRow("narrow-light") << false << 520;
        QTest::newRow("narrow-dark") << true << 520;
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        KnowledgeFixture f;
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        ShownBrain page(f.environment(), {width, 700});
        QSignalSpy &loaded = page.loaded;
        QTRY_COMPARE(loaded.count(), 1);
        settleEvents();
        const QString name = QStringLiteral("knowledge_page_%1").arg(QString::fromLatin1(QTest::currentDataTag()));
        test::screenshot(page.view, name);
        // The whole column, as a user scrolls through it.
        auto *column = test::child(page.dashboard(), "knowledgeColumn");
        test::screenshot(*column, name + QStringLiteral("_column"));
        f.app->setSelectedHealthTypeKey(QString::fromUtf16(EntrySeed::typeKey));
        QVERIFY(page.view.typePage());
        // Waits for the type's own data, so the picture shows the filled page instead of its
        // loading state.
        QTRY_VERIFY(!page.view.typePage()->findChild<TypeHealthView *>()->isLoading());
        test::screenshot(page.view, QStringLiteral("knowledge_page_type_%1").arg(QString::fromLatin1(QTest::currentDataTag())));
        // The appearance outlives the page, and this class has no cleanup() to put it back.
        applyAppearance(Appearance::light);
    }
};

QTEST_MAIN(TestKnowledgePage)
#include "tst_knowledge_page.moc"
