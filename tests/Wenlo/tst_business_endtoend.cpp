// The business data's main road on the real application, over a seeded
// sample workspace: a merge proposal accepted, a match group kept apart, the
// sure matches combined, the customers paged through, an object's page with
// its records, the orders filtered by that customer, and a metric entry's
// chart with a period hovered.

#include "BusinessSeed.h"
#include "FakeDesktop.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Business/GraphProposalView.h"
#include "Business/MatchGroupView.h"
#include "Business/MergeQuestion.h"
#include "Business/ObjectDetailView.h"
#include "Business/ObjectListView.h"
#include "Business/RecordCard.h"
#include "Business/RelatedFilterBar.h"
#include "Business/SureMatchesView.h"
#include "Common/Appearance.h"
#include "Entries/EntityDetailView.h"
#include "Library/LibraryView.h"
#include "Metrics/MetricChart.h"
#include "Metrics/MetricSection.h"
#include "Shell/WenloApp.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Sample/SampleCanonService.h"

#include <QAbstractButton>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QListView>
#include <QMainWindow>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// Walks one real application window through the business data pages, against a sample service
// filled beforehand. seed() puts the objects, proposals and metric into the service and hands back
// the ids; the single test then builds the application on that same service, so the pages and the
// test's own questions see one state. Selections are made on AppModel, decisions by mouse clicks
// on the buttons the pages show. The steps run in a fixed order, because each decision changes the
// lists the next one reads. Answers come asynchronously, so nearly every effect is waited for, not
// read at once.
bool hasProposal(SampleCanonService &service, const QUuid &id)
{
    // Asks the service and not AppModel, so a proposal counts as gone only when the service itself
    // no longer lists it.
    const QList<GraphProposal> proposals = awaited(service.graphProposals());
    return std::any_of(proposals.cbegin(), proposals.cend(), [&](const GraphProposal &p) { return p.id == id; });
}

// The ids the test needs after seeding. `apart` and `sure` hold the id of the first object in each
// merge, not the proposal's own id, because the match groups are looked up by that object's id
// later on.
struct Seed {
    QUuid apart;
    QUuid sure;
    SampleCanonService::ObjectListSeed objects;
    QUuid customerPage;
    QUuid metric;
};

// Has to run before the application is made, so that the first load already finds everything. The
// objects are added before the proposals that refer to them.
Seed seed(SampleCanonService &service)
{
    Seed seed;
    // Two pairs with different outcomes: the Bergen names differ, so that group stays a question
    // to be answered, while the two Nordlys objects carry the same name and form a sure match.
    const BusinessObject bergen = test::seedCustomer(u"Bergen Bønner"_s);
    const BusinessObject bergenAS = test::seedCustomer(u"Bergen Bønner Engros AS"_s);
    const BusinessObject nordlys = test::seedCustomer(u"Nordlys Kaffe AS"_s);
    const BusinessObject nordlysAgain = test::seedCustomer(u"Nordlys Kaffe AS"_s);
    for (const BusinessObject &object : {bergen, bergenAS, nordlys, nordlysAgain})
        service.addObject(object);
    GraphProposal apart = test::seedMerge(bergen, bergenAS);
    service.insertProposal(apart);
    seed.apart = bergen.id;
    service.insertProposal(test::seedMerge(nordlys, nordlysAgain));
    seed.sure = nordlys.id;
    seed.objects = service.seedObjectList();
    // The list has to come in pages for the scrolling step, which waits for the row count to grow
    // beyond the first page.
    service.pageObjectsBy(50);
    seed.customerPage = service.addObjectPageSample();
    seed.metric = service.seedChannelMetric();
    return seed;
}

} // namespace

class TestBusinessEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Set before any application object exists, so that paths taken from QStandardPaths lead
        // to Qt's test locations and not to the user's own folders.
        QStandardPaths::setTestModeEnabled(true);
        prepareWidgets();
        installBrandStyle();
    }

    // The steps depend on one another. A failed check returns from the function at once, so no
    // later step runs on a state that an earlier one did not reach.
    void businessMainRoad()
    {
        // Declared before the application because locals are destroyed in reverse order: on an
        // early return the application goes first, and the folder and desktop it was given go
        // after it.
        QTemporaryDir folder;
        FakeDesktop desktop;
        auto service = std::make_shared<SampleCanonService>(WenloApp::sampleKey());
        const Seed seeded = seed(*service);
        WenloApp::Options options;
        options.sample = true;
        // The pointer is shared, so hasProposal() later asks the very object that the application
        // has changed.
        options.sampleService = service;
        // Settings and data both go into the temporary folder, which is removed with `folder`, so
        // a run neither reads nor leaves a user's files.
        options.settingsFile = folder.filePath(u"settings.ini"_s);
        options.dataFolder = folder.path();
        options.desktop = &desktop;
        auto application = std::make_unique<WenloApp>(options);
        application->showMainWindow();
        QMainWindow *window = application->mainWindow();
        window->resize(1180, 760);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        AppModel &app = application->app();
        // Signing in and building the first page get longer limits than the five seconds of a
        // plain QTRY_VERIFY.
        QTRY_VERIFY_WITH_TIMEOUT(app.phase().isSignedIn(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<LibraryView *>(), 10000);

        // Review's matches: a pair that may be one customer, combined.
        app.openReview(ReviewTab::matches);
        QTRY_VERIFY(window->findChild<QWidget *>(u"graphProposalList"_s));
        // Two groups are seeded, one to keep apart and one sure, so three is the least that leaves
        // another for the search below.
        QTRY_VERIFY(app.matchGroups().size() >= 3);
        // Sure groups and the seeded one are passed over because later steps need them. Exactly
        // two members are asked for, since the merge question awaited below compares a pair.
        const auto pair = std::find_if(app.matchGroups().cbegin(), app.matchGroups().cend(), [&](const MatchGroup &g) {
            return !g.isSure && g.id != seeded.apart && g.members.size() == 2;
        });
        QVERIFY(pair != app.matchGroups().cend());
        // Copied now, because the list behind the iterator changes as soon as the pair is
        // combined.
        const QUuid combined = pair->id;
        app.setSelectedProposalID(combined);
        MatchGroupDetailView *pairPage = nullptr;
        // The id is compared too: a page for an earlier selection may still be in the window when
        // the search runs.
        QTRY_VERIFY((pairPage = window->findChild<MatchGroupDetailView *>()) && pairPage->isVisible()
                    && pairPage->id() == combined);
        QTRY_VERIFY(pairPage->findChild<MergeQuestion *>());
        screenshot(*window, u"business_endtoend_merge"_s);
        auto *same = pairPage->findChild<QAbstractButton *>(u"combine"_s);
        QTRY_VERIFY(same && same->isVisible() && same->isEnabled());
        QTest::mouseClick(same, Qt::LeftButton);
        QTRY_VERIFY(std::none_of(app.matchGroups().cbegin(), app.matchGroups().cend(),
            [&](const MatchGroup &g) { return g.id == combined; }));

        // A suggested relation accepted on its proposal page.
        QTRY_VERIFY(!app.graphProposals().isEmpty());
        // Taken by value before the click, since the accepted proposal leaves the list it is read
        // from.
        const QUuid relation = app.graphProposals().first().id;
        app.setSelectedProposalID(relation);
        GraphProposalDetailView *proposalPage = nullptr;
        QTRY_VERIFY((proposalPage = window->findChild<GraphProposalDetailView *>()) && proposalPage->isVisible());
        screenshot(*window, u"business_endtoend_relation"_s);
        QTRY_VERIFY(proposalPage->acceptButton()->isEnabled());
        QTest::mouseClick(proposalPage->acceptButton(), Qt::LeftButton);
        QTRY_VERIFY(!hasProposal(*service, relation));

        // A group kept apart.
        QTRY_VERIFY(std::any_of(app.matchGroups().cbegin(), app.matchGroups().cend(),
            [&](const MatchGroup &g) { return g.id == seeded.apart; }));
        app.setSelectedProposalID(seeded.apart);
        MatchGroupDetailView *group = nullptr;
        QTRY_VERIFY((group = window->findChild<MatchGroupDetailView *>()) && group->isVisible() && group->id() == seeded.apart);
        screenshot(*window, u"business_endtoend_group"_s);
        auto *keepApart = group->findChild<QAbstractButton *>(u"keepApart"_s);
        QTRY_VERIFY(keepApart && keepApart->isVisible() && keepApart->isEnabled());
        QTest::mouseClick(keepApart, Qt::LeftButton);
        QTRY_VERIFY(std::none_of(app.matchGroups().cbegin(), app.matchGroups().cend(),
            [&](const MatchGroup &g) { return g.id == seeded.apart; }));

        // The sure matches combined.
        QTRY_VERIFY(app.matchReviewOrder().contains(fixedRowID()));
        app.setSelectedProposalID(fixedRowID());
        SureMatchesView *sure = nullptr;
        QTRY_VERIFY((sure = window->findChild<SureMatchesView *>()) && sure->isVisible());
        screenshot(*window, u"business_endtoend_sure"_s);
        auto *combine = sure->findChild<QAbstractButton *>(u"combineSure"_s);
        QTRY_VERIFY(combine && combine->isEnabled());
        QTest::mouseClick(combine, Qt::LeftButton);
        QTRY_VERIFY(std::none_of(app.matchGroups().cbegin(), app.matchGroups().cend(),
            [&](const MatchGroup &g) { return g.id == seeded.sure; }));

        // The customers, paged through by scrolling to the end.
        app.setSelection(SidebarItem::objects(u"party"_s));
        ObjectListView *list = nullptr;
        QTRY_VERIFY((list = window->findChild<ObjectListView *>()) && list->isVisible());
        QTRY_VERIFY(list->list()->model() && list->list()->model()->rowCount() > 0);
        const int firstPage = list->list()->model()->rowCount();
        // At most 20 rounds of 50 ms, about a second. Each round reads the maximum again, because
        // it can move while rows are laid out or added, and the loop ends once more rows than the
        // first page are there.
        for (int i = 0; i < 20 && list->list()->model()->rowCount() <= firstPage; ++i) {
            list->list()->verticalScrollBar()->setValue(list->list()->verticalScrollBar()->maximum());
            QTest::qWait(50);
        }
        QTRY_VERIFY(list->list()->model()->rowCount() > firstPage);

        // A customer's page with its records, one unfolded.
        app.setSelectedObjectID(seeded.customerPage);
        ObjectDetailView *object = nullptr;
        QTRY_VERIFY((object = window->findChild<ObjectDetailView *>()) && object->isVisible());
        QTRY_VERIFY(object->object().has_value());
        QList<RecordCard *> records = object->findChildren<RecordCard *>();
        QVERIFY(records.size() >= 2);
        records.first()->setExpanded(true);
        QVERIFY(records.first()->isExpanded());
        screenshot(*window, u"business_endtoend_object"_s);

        // Another customer's orders, narrowed to that customer from its
        // page's relations.
        app.setSelectedObjectID(seeded.objects.customer);
        // The window showed another customer's page just before, so the wait also compares the
        // object's id; otherwise the old page could pass and its relations be clicked.
        QTRY_VERIFY((object = window->findChild<ObjectDetailView *>()) && object->isVisible()
                    && object->object() && object->object()->id == seeded.objects.customer);
        QAbstractButton *related = nullptr;
        // This is an assignment inside the check: each try searches again, and the wait ends once
        // a button is found.
        QTRY_VERIFY(related = object->findChild<QAbstractButton *>(u"relationShowAll"_s));
        QTest::mouseClick(related, Qt::LeftButton);
        QTRY_VERIFY(app.objectsRelated().has_value());
        RelatedFilterBar *bar = nullptr;
        QTRY_VERIFY((list = window->findChild<ObjectListView *>()) && (bar = list->filterBar()) && bar->isVisible());
        // The exact number of seeded orders, not just a shorter list, shows that other customers'
        // orders are filtered out and none of this customer's is lost.
        QTRY_COMPARE(list->list()->model()->rowCount(), int(seeded.objects.orders));
        screenshot(*window, u"business_endtoend_related"_s);

        // A metric entry's chart, a period hovered.
        app.setSelection(SidebarItem::type(u"metric"_s));
        app.setSelectedEntityID(seeded.metric);
        MetricSection *metric = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((metric = window->findChild<MetricSection *>()) && metric->isVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!metric->isLoading() && !metric->charts().isEmpty(), 10000);
        // The pointer moved over the middle of the chart shown now (a later
        // answer may draw it anew). Sent to the chart's view itself: the
        // test screen is smaller than the window.
        QTRY_VERIFY([&] {
            MetricChart *chart = metric->charts().isEmpty() ? nullptr : metric->charts().first();
            auto *view = chart ? chart->findChild<QGraphicsView *>() : nullptr;
            if (!view || !view->isVisible())
                return false;
            const QPointF at = view->viewport()->rect().center();
            QMouseEvent move(QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            // sendEvent delivers the event before it returns, so the hovered period can be read on
            // the next line. It goes to the viewport, where a QGraphicsView receives its mouse
            // events.
            QCoreApplication::sendEvent(view->viewport(), &move);
            return metric->hovered().has_value();
        }());
        screenshot(*window, u"business_endtoend_metric"_s);

        // Claude Code's status check, started with the application, ends
        // before it goes.
        QVERIFY(QTest::qWaitFor([&] { return !application->claude().status().isChecking(); }, 60000));
        // The application ends here, while the folder, the desktop and the service it was given
        // still exist, and the events left over are handled before the test returns.
        application.reset();
        settleEvents();
    }
};

QTEST_MAIN(TestBusinessEndToEnd)
#include "tst_business_endtoend.moc"
