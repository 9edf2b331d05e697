// The object list and its related-object filter bar over the application
// model: rows, subtitles, empty states, paging (a page that adds nothing
// ends it), a superseded load, selection, search, refresh, and the bar's
// two ways out of the filter.

#include "../WenloKit/AppModelPaging.h"
#include "WidgetTesting.h"

#include "Business/ObjectListView.h"
#include "Business/RelatedFilterBar.h"
#include "Common/Appearance.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace wenlo;
using namespace wenlo::test;

namespace {

using Paging = PagingCanonService::Paging;

QString party()
{
    return QStringLiteral("party");
}

// Connected as the sample's owner over listings of 50 objects a page, with
// the seeded customers (67 in all) and a customer's orders, showing the
// customer list.
struct ListFixture {
    // Declared first so that it is destroyed last: env keeps a plain pointer to the model that f
    // owns, and members go in reverse order.
    ModelFixture f;
    std::shared_ptr<Paging> paging = std::make_shared<Paging>();
    SampleCanonService::ObjectListSeed seed;
    Environment env;

    // The overlap is how many rows the second page repeats from the first. With 0 the 67 customers
    // split into 50 and 17.
    explicit ListFixture(qsizetype overlap = 0)
    {
        // The order matters. Seeding and paging come before connect so that the first listing
        // already meets the seeded rows and the page size of 50. Selecting the list starts that
        // load, and settle lets it finish, so tests may read 50 objects straight after
        // construction.
        seed = f.sample.seedObjectList();
        paging->pageSize = 50;
        paging->overlap = overlap;
        usePaging(f, paging);
        f.connect();
        f.model->setSelection(SidebarItem::objects(party()));
        ModelFixture::settle();
        env.app = f.model.get();
    }
    // Runs before any member goes, so events still queued are delivered while the model exists.
    // Views declared after the fixture in a test are gone by then.
    ~ListFixture() { settleEvents(); }

    AppModel &app() { return *f.model; }
};

BusinessObjectSummary summary(const QString &name, qint64 records, std::optional<QDateTime> at = std::nullopt)
{
    // Each call makes a new id, so two summaries with the same name are still different objects.
    return BusinessObjectSummary {QUuid::createUuid(), party(), name, records, std::move(at)};
}

void scrollToEnd(QListView *list)
{
    // Scrolling may only queue work. Handling events here gives the list a chance to react before
    // the caller checks; an answer that takes longer still needs a QTRY check.
    list->scrollToBottom();
    QCoreApplication::processEvents();
}

BusinessObject buyerOf(const ListFixture &l)
{
    // The id must be the seeded customer's, since filterBarActions expects a click on the name in
    // the bar to select exactly that object.
    BusinessObject buyer;
    buyer.id = l.seed.customer;
    buyer.typeKey = party();
    buyer.name = l.seed.customerName;
    return buyer;
}

BusinessRelationGroup ordersGroup(const ListFixture &l)
{
    // Kind and total come from the seed, so the count in the bar and the rows in the list describe
    // the same orders.
    BusinessRelationGroup group;
    group.kind = l.seed.orderKind;
    group.name = QStringLiteral("Placed");
    group.isOutgoing = true;
    group.total = l.seed.orders;
    group.otherTypeKey = QStringLiteral("order");
    return group;
}

} // namespace

// Each test builds its own ListFixture, so models, searches and request counts never carry over
// from one to the next. Only the appearance set in screenshots reaches beyond the fixture.
class TestBusinessObjectsList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its table by the _data suffix, so the two names have to change
    // together.
    void rows_data();
    void rows();
    void titleFallsBackToTheKey();
    void emptyStates();
    void pagesLoadWhileTheEndIsInView_data();
    void pagesLoadWhileTheEndIsInView();
    void failedPageEndsPaging();
    void supersededLoadsWriteNothing();
    void selectionSearchAndRefresh();
    void filterBar_data();
    void filterBar();
    void filterBarElidesOnlyWhenItMust_data();
    void filterBarElidesOnlyWhenItMust();
    void filterBarKeepsItsPlaces();
    void filterBarActions();
    void screenshots();
};

void TestBusinessObjectsList::rows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("records");
    QTest::addColumn<bool>("dated");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<bool>("unnamed");

    QTest::newRow("one system") << "Kafé Ormelund" << qint64(1) << false << "Kafé Ormelund" << "In 1 system" << false;
    QTest::newRow("several systems") << "Havn Bar" << qint64(3) << false << "Havn Bar" << "In 3 systems" << false;
    QTest::newRow("no system") << "Torget Kiosk" << qint64(0) << false << "Torget Kiosk" << "In 0 systems" << false;
    // The time is the one fixed in rows(). The character before AM is a narrow no-break space, and
    // an ordinary space there would not match. With 2 systems and a date, the date is the subtitle
    // and the systems are not mentioned.
    QTest::newRow("a date wins over the systems") << "Order 20410" << qint64(2) << true << "Order 20410"
                                                  << QString::fromUtf8("Mar 4, 2026, 9:05\u202FAM") << false;
    // The list puts a word in place of an empty name, and the separate flag tells this row from an
    // object that is really called Unnamed.
    QTest::newRow("no name") << "" << qint64(2) << false << "Unnamed" << "In 2 systems" << true;
}

void TestBusinessObjectsList::rows()
{
    QFETCH(QString, name);
    QFETCH(qint64, records);
    QFETCH(bool, dated);
    QFETCH(QString, shown);
    QFETCH(QString, subtitle);
    QFETCH(bool, unnamed);

    ListFixture l;
    ObjectListView view(l.env, party());
    // Built in the machine's own zone, so the expected 9:05 holds wherever the test runs.
    const QDateTime at(QDate(2026, 3, 4), QTime(9, 5), QTimeZone::systemTimeZone());
    // Replaces the 50 customers of the first page with a single row. The view follows the model a
    // little later, hence the retry on the row count.
    l.app().setObjects({summary(name, records, dated ? std::optional(at) : std::nullopt)});
    // The first page left a cursor for the other 17 customers. Without it the one row is the whole
    // list and no further page is due.
    l.app().setObjectsCursor(std::nullopt);
    QTRY_COMPARE(view.rows()->rowCount(), 1);
    const QModelIndex row = view.rows()->index(0);
    QCOMPARE(row.data().toString(), shown);
    QCOMPARE(row.data(ObjectListModel::SubtitleRole).toString(), subtitle);
    QCOMPARE(row.data(ObjectListModel::UnnamedRole).toBool(), unnamed);
}

void TestBusinessObjectsList::titleFallsBackToTheKey()
{
    ListFixture l;
    ObjectListView customers(l.env, party());
    QCOMPARE(customers.title()->text(), QStringLiteral("Customers and contacts"));
    ObjectListView unknown(l.env, QStringLiteral("ticket"));
    // No type is known under this key, so the key itself is the title.
    QCOMPARE(unknown.title()->text(), QStringLiteral("ticket"));
    // Types read later give the title then.
    l.app().setBusinessTypes({});
    // With the types emptied, the title drops from "Customers and contacts" to the bare key. The
    // view was built before the change, so this also shows that the title is not fixed at
    // construction.
    QTRY_COMPARE(customers.title()->text(), party());
}

void TestBusinessObjectsList::emptyStates()
{
    ListFixture l;
    // The model has to be on the same type as the view, because the view shows the model's current
    // objects.
    l.app().setSelection(SidebarItem::objects(QStringLiteral("invoice")));
    ObjectListView view(l.env, QStringLiteral("invoice"));
    QTRY_VERIFY(view.emptyState());
    // The object name tells the two empty states apart: this one for a list without content,
    // objectListNoResults for a search that found nothing.
    QCOMPARE(view.emptyState()->objectName(), QStringLiteral("objectListEmpty"));
    auto *state = qobject_cast<UnavailableState *>(view.emptyState());
    QCOMPARE(state->titleLabel()->text(), QStringLiteral("Nothing here yet"));
    QCOMPARE(state->messageLabel()->text(), QStringLiteral("What your connected systems know appears here."));

    // While a load is under way and nothing is left from before, the list is blank.
    Gate &gate = l.f.script->hold(QStringLiteral("objects"));
    // The gate is already held, so this request stops there and the blank list can be looked at
    // for as long as needed. The search goes out after a short wait, so the request is awaited and
    // not expected at once.
    l.app().setObjectSearch(QStringLiteral("zzz"));
    QTRY_COMPARE(gate.waiting(), 1);
    QTRY_VERIFY(!view.emptyState());
    QCOMPARE(view.rows()->rowCount(), 0);
    gate.open();
    QTRY_VERIFY(view.emptyState());
    QCOMPARE(view.emptyState()->objectName(), QStringLiteral("objectListNoResults"));
    QVERIFY(qobject_cast<UnavailableState *>(view.emptyState())->titleLabel()->text().contains(QStringLiteral("zzz")));
}

void TestBusinessObjectsList::pagesLoadWhileTheEndIsInView_data()
{
    QTest::addColumn<qsizetype>("overlap");
    QTest::addColumn<int>("rows");
    // Counts every listing request, including the one the fixture made, so 2 means one further
    // page was asked for.
    QTest::addColumn<int>("loads");

    QTest::newRow("pages one after another") << qsizetype(0) << 67 << 2;
    // The second page repeats 10 rows and brings 17 new ones: 50 + 17 = 67, not 77.
    QTest::newRow("rows listed again are dropped") << qsizetype(10) << 67 << 2;
    // The server hands back the cursor it was given, with nothing new.
    QTest::newRow("a page that adds nothing ends the paging") << qsizetype(50) << 50 << 2;
}

void TestBusinessObjectsList::pagesLoadWhileTheEndIsInView()
{
    QFETCH(qsizetype, overlap);
    QFETCH(int, rows);
    QFETCH(int, loads);

    ListFixture l(overlap);
    QCOMPARE(l.app().objects().size(), 50);
    ObjectListView view(l.env, party());
    // At this height 50 rows do not fit, so the end is out of view and the count below is still 1
    // until the test scrolls.
    view.resize(520, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The progress row follows rows 0 to 49, so its index equals the number of objects. It is -1
    // when no further page is expected.
    QCOMPARE(view.rows()->progressRow(), 50);
    QCOMPARE(l.f.script->count(QStringLiteral("objects")), 1);

    scrollToEnd(view.list());
    // When a page adds nothing, this and the next check pass at once, before the second page has
    // answered. The waits below are what give that case its time.
    QTRY_COMPARE(l.app().objects().size(), qsizetype(rows));
    QTRY_COMPARE(view.rows()->rowCount(), rows);
    // Waits for any further asking that would come.
    QTest::qWait(50);
    // New rows push the end out of view again. Scrolling back to it would ask for a third page if
    // a cursor were still there.
    scrollToEnd(view.list());
    QTest::qWait(50);
    QCOMPARE(l.f.script->count(QStringLiteral("objects")), loads);
    QCOMPARE(view.rows()->progressRow(), -1);
    QCOMPARE(l.app().objectsCursor(), std::nullopt);
    const QList<QUuid> listed = view.rows()->ids();
    // A set drops repeats, so a customer listed twice would leave fewer ids than rows.
    const QSet<QUuid> ids(listed.cbegin(), listed.cend());
    QCOMPARE(ids.size(), rows);
}

void TestBusinessObjectsList::failedPageEndsPaging()
{
    ListFixture l;
    ObjectListView view(l.env, party());
    view.resize(520, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Set after the first page has arrived and before the scroll, so only the second request
    // fails.
    l.f.script->failures.insert(QStringLiteral("objects"), WenloError::server(QStringLiteral("down")));
    scrollToEnd(view.list());
    // The failed request is counted too: one from the fixture, one from the scroll.
    QTRY_COMPARE(l.f.script->count(QStringLiteral("objects")), 2);
    QTRY_COMPARE(view.rows()->progressRow(), -1);
    QCOMPARE(view.rows()->rowCount(), 50);
    // The 50 rows already there stay, and no empty state takes their place.
    QVERIFY(!view.emptyState());
    // From here a request would succeed, so a count that stays at 2 shows that the list does not
    // try again by itself.
    l.f.script->failures.clear();
    QTest::qWait(50);
    QCOMPARE(l.f.script->count(QStringLiteral("objects")), 2);

    // A refresh loads afresh and pages again.
    QTest::mouseClick(view.refreshButton(), Qt::LeftButton);
    // Index 50 means the first page is back with a cursor, so paging is possible again.
    QTRY_COMPARE(view.rows()->progressRow(), 50);
}

void TestBusinessObjectsList::supersededLoadsWriteNothing()
{
    ListFixture l;
    ObjectListView view(l.env, party());

    // A further page asked for before a search: the search's rows stay.
    l.paging->nextPages.hold();
    l.app().loadMoreObjects();
    // The page request must have reached the gate before the search starts, or there would be
    // nothing to supersede.
    QTRY_COMPARE(l.paging->nextPages.waiting(), 1);
    l.app().setObjectSearch(QStringLiteral("Havn"));
    // The size below is checked without a retry, which relies on the flag being up from the moment
    // the search is set and not only once its request goes out.
    QTRY_VERIFY(!l.app().isLoadingObjects());
    const QList<BusinessObjectSummary> havn = l.app().objects();
    QCOMPARE(havn.size(), 8);
    l.paging->nextPages.open();
    ModelFixture::settle();
    // Compares the whole list and not just its size, so rows that the late page replaced would
    // show as well as rows it added.
    QCOMPARE(l.app().objects(), havn);

    // Two first pages under way: the older one answers last and is dropped.
    Gate &gate = l.f.script->hold(QStringLiteral("objects"));
    l.app().setObjectSearch(QStringLiteral("Fjord"));
    QTRY_COMPARE(gate.waiting(), 1);
    l.app().setObjectSearch(QStringLiteral("Torget"));
    // Both requests wait together: the second search does not take the first one out of the gate,
    // so two answers really do compete.
    QTRY_COMPARE(gate.waiting(), 2);
    gate.open();
    QTRY_VERIFY(!l.app().isLoadingObjects());
    ModelFixture::settle();
    QCOMPARE(l.app().objects().size(), 8);
    // Searches for Havn and Brygga also find 8, so the count cannot tell whose answer won. The
    // names can.
    for (const BusinessObjectSummary &object : l.app().objects())
        QVERIFY2(object.name.startsWith(QStringLiteral("Torget")), qPrintable(object.name));
    QTRY_COMPARE(view.rows()->rowCount(), 8);
    QCOMPARE(view.rows()->index(0).data().toString(), l.app().objects().first().name);
}

void TestBusinessObjectsList::selectionSearchAndRefresh()
{
    ListFixture l;
    ObjectListView view(l.env, party());
    view.resize(520, 600);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Read once while the list stands still, then used as the expected id for each position.
    const QList<QUuid> ids = view.rows()->ids();

    // A click selects in the model; the arrows move from there.
    const QRect second = view.list()->visualRect(view.rows()->index(1));
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the list
    // around it.
    QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(l.app().selectedObjectID(), std::optional(ids.at(1)));
    QTest::keyClick(view.list(), Qt::Key_Down);
    QCOMPARE(l.app().selectedObjectID(), std::optional(ids.at(2)));
    // Three steps up from row 2 go to 1, then 0, then stay at 0, so the last one checks that the
    // top row holds.
    QTest::keyClick(view.list(), Qt::Key_Up);
    QTest::keyClick(view.list(), Qt::Key_Up);
    QTest::keyClick(view.list(), Qt::Key_Up);
    QCOMPARE(l.app().selectedObjectID(), std::optional(ids.at(0)));
    // The model's selection shows in the list.
    l.app().setSelectedObjectID(ids.at(40));
    QTRY_COMPARE(view.list()->currentIndex().row(), 40);
    QVERIFY(view.list()->selectionModel()->isSelected(view.rows()->index(40)));
    l.app().setSelectedObjectID(std::nullopt);
    QTRY_VERIFY(view.list()->selectionModel()->selectedIndexes().isEmpty());
    // Checked after the list has emptied its selection, so a change written back from the list to
    // the model would show here.
    QCOMPARE(l.app().selectedObjectID(), std::nullopt);

    // The search field writes the model's search, and follows it.
    QTest::keyClicks(view.search(), QStringLiteral("Brygga"));
    QCOMPARE(l.app().objectSearch(), QStringLiteral("Brygga"));
    QTRY_COMPARE(view.rows()->rowCount(), 8);
    l.app().setObjectSearch(QStringLiteral("Nordlys"));
    QTRY_COMPARE(view.search()->text(), QStringLiteral("Nordlys"));

    // Refresh reloads the list, without the wait, and the types.
    QTRY_VERIFY(!l.app().isLoadingObjects());
    const qsizetype objects = l.f.script->count(QStringLiteral("objects"));
    const qsizetype types = l.f.script->count(QStringLiteral("objectTypes"));
    Gate &gate = l.f.script->hold(QStringLiteral("objects"));
    QTest::mouseClick(view.refreshButton(), Qt::LeftButton);
    // Checked without a retry: the click itself sends the request, unlike a change of search.
    QCOMPARE(gate.waiting(), 1);
    gate.open();
    QTRY_COMPARE(l.f.script->count(QStringLiteral("objects")), objects + 1);
    QTRY_COMPARE(l.f.script->count(QStringLiteral("objectTypes")), types + 1);
    QCOMPARE(view.refreshButton()->toolTip(), QStringLiteral("Refresh (Ctrl+R)"));
}

void TestBusinessObjectsList::filterBar_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("link");

    QTest::newRow("named") << "Fjellkaffe Bergen AS" << qint64(14) << "14 related to" << "Fjellkaffe Bergen AS";
    // The word for an empty name is used for the link and, through the same column, in the tooltip
    // of the clear button.
    QTest::newRow("no name") << "" << qint64(3) << "3 related to" << "Unnamed";
    QTest::newRow("none related") << "Havn Bar" << qint64(0) << "0 related to" << "Havn Bar";
    // Expects English grouping, 12345 as 12,345.
    QTest::newRow("grouped digits") << "Havn Bar" << qint64(12345) << "12,345 related to" << "Havn Bar";
}

void TestBusinessObjectsList::filterBar()
{
    QFETCH(QString, name);
    QFETCH(qint64, total);
    QFETCH(QString, count);
    QFETCH(QString, link);

    ListFixture l;
    // The id is new and belongs to no seeded object, so the texts can only come from the filter
    // itself.
    RelatedFilterBar bar(l.env, BusinessRelatedFilter {QUuid::createUuid(), party(), name, QStringLiteral("placed"),
                                                       true, total});
    QCOMPARE(bar.countLabel()->text(), count);
    QCOMPARE(bar.nameButton()->text(), link);
    QCOMPARE(bar.clearButton()->toolTip(), QStringLiteral("Show every one, not only those related to %1").arg(link));
    // The accessible name stays short and the same for every object; only the tooltip carries the
    // name.
    QCOMPARE(bar.clearButton()->accessibleName(), QStringLiteral("Show every one"));
}

void TestBusinessObjectsList::filterBarElidesOnlyWhenItMust_data()
{
    QTest::addColumn<QString>("name");
    // Each name serves as row tag and as data. They differ in length and letters, so the measured
    // text width is tried on several values.
    for (const char *name : {"Fjellkaffe Bergen AS", "Havn Bar", "Kaffebrenneriet Fjord", "Nordlys Kaffe AS",
             "Bryggen Brødbakeri", "Mølla Mathus"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TestBusinessObjectsList::filterBarElidesOnlyWhenItMust()
{
    QFETCH(QString, name);
    ListFixture l;
    RelatedFilterBar bar(l.env, BusinessRelatedFilter {QUuid::createUuid(), party(), name, QStringLiteral("placed"), true, 7});
    // At its own size, and wider, the whole name shows.
    for (const int extra : {0, 200}) {
        bar.resize(bar.sizeHint().width() + extra, bar.sizeHint().height());
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        // The name button alone takes the extra width: its hint with 0 added, and its hint plus
        // 200 in the wider bar. The layout may settle after the resize, hence the retry.
        QTRY_COMPARE(bar.nameButton()->width(), bar.nameButton()->sizeHint().width() + extra);
        QCOMPARE(bar.shownName(), name);
    }
    // Narrower, it is cut.
    bar.resize(bar.sizeHint().width() - 30, bar.sizeHint().height());
    QTRY_VERIFY(bar.nameButton()->width() < bar.nameButton()->sizeHint().width());
    // The cut is marked by the single ellipsis character, not by three dots.
    QVERIFY(bar.shownName().endsWith(QChar(0x2026)));
}

void TestBusinessObjectsList::filterBarKeepsItsPlaces()
{
    ListFixture l;
    RelatedFilterBar bar(l.env, BusinessRelatedFilter {QUuid::createUuid(), party(),
                                                       QStringLiteral("Kaffebrenneriet Fjord og Omegn Holding AS avd. "
                                                                      "Sentrum Nord"),
                                                       QStringLiteral("placed"), true, 1234});
    // Far too narrow for this name, so something in the bar has to give way.
    bar.resize(320, bar.sizeHint().height());
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    // The name gives up its width; the count and the clear button keep theirs.
    QVERIFY(bar.nameButton()->width() < bar.nameButton()->sizeHint().width());
    QCOMPARE(bar.countLabel()->width(), bar.countLabel()->sizeHint().width());
    // Keeps a margin of 12 pixels on the right. In a bar 320 wide the button's last pixel column
    // may be at most 308.
    QVERIFY(bar.clearButton()->geometry().right() <= bar.width() - 12);
    QVERIFY(bar.clearButton()->geometry().left() > bar.nameButton()->geometry().right());
}

void TestBusinessObjectsList::filterBarActions()
{
    ListFixture l;
    const QString order = QStringLiteral("order");
    // What the relation list of the customer's page does.
    l.app().showRelatedObjects(ordersGroup(l), buyerOf(l), order);
    ObjectListView view(l.env, order);
    view.resize(520, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_COMPARE(view.rows()->rowCount(), 14);
    QTRY_VERIFY(view.filterBar());
    // Valid only until the filter is cleared, when the view's filterBar() becomes null. The second
    // round below fetches the bar again.
    RelatedFilterBar *bar = view.filterBar();
    QCOMPARE(bar->countLabel()->text(), QStringLiteral("14 related to"));
    // Above the rows and outside what scrolls.
    QVERIFY(bar->mapTo(&view, QPoint(0, bar->height())).y() <= view.list()->mapTo(&view, QPoint()).y());
    QVERIFY(!view.list()->isAncestorOf(bar));

    // Clearing keeps the search and reloads at once with it.
    l.app().setObjectSearch(QStringLiteral("Order 2041"));
    QTRY_VERIFY(!l.app().isLoadingObjects());
    QCOMPARE(l.app().objects().size(), 10);
    Gate &gate = l.f.script->hold(QStringLiteral("objects"));
    QTest::mouseClick(bar->clearButton(), Qt::LeftButton);
    QCOMPARE(l.app().objectsRelated(), std::nullopt);
    // The reload leaves within the click, without the wait a search has.
    QCOMPARE(gate.waiting(), 1);
    gate.open();
    QTRY_VERIFY(!view.filterBar());
    QTRY_VERIFY(!l.app().isLoadingObjects());
    QCOMPARE(l.app().objectSearch(), QStringLiteral("Order 2041"));
    QCOMPARE(view.search()->text(), QStringLiteral("Order 2041"));
    QCOMPARE(l.app().objects().size(), 10);

    // The name of an object of another type leads to that type's list, unfiltered.
    l.app().showRelatedObjects(ordersGroup(l), buyerOf(l), order);
    QTRY_VERIFY(view.filterBar());
    QTest::mouseClick(view.filterBar()->nameButton(), Qt::LeftButton);
    QCOMPARE(l.app().selection(), std::optional(SidebarItem::objects(party())));
    QCOMPARE(l.app().objectsRelated(), std::nullopt);
    QCOMPARE(l.app().objectSearch(), QString());
    // The list does not just open on the other type; the customer the filter was about is selected
    // in it.
    QCOMPARE(l.app().selectedObjectID(), std::optional(l.seed.customer));

    // On a list of the object's own type only the selection changes.
    ObjectListView customers(l.env, party());
    const BusinessRelatedFilter same {l.seed.customer, party(), l.seed.customerName, QStringLiteral("knows"), true, 2};
    // The customer is still selected from the step before. Clearing it means the check below can
    // only pass through the new click.
    l.app().setSelectedObjectID(std::nullopt);
    l.app().setObjectsRelated(same);
    QTRY_VERIFY(customers.filterBar());
    QTest::mouseClick(customers.filterBar()->nameButton(), Qt::LeftButton);
    QCOMPARE(l.app().selectedObjectID(), std::optional(l.seed.customer));
    QCOMPARE(l.app().objectsRelated(), std::optional(same));
    // Gives a late removal time to happen, so the last check shows that the bar stays and is not
    // merely still there.
    ModelFixture::settle();
    QVERIFY(customers.filterBar());
}

void TestBusinessObjectsList::screenshots()
{
    ListFixture l;
    {
        ObjectListView view(l.env, party());
        // The customer without a name, a screen down the list.
        const auto unnamed = std::find_if(l.app().objects().cbegin(), l.app().objects().cend(),
            [](const BusinessObjectSummary &object) { return object.name.isEmpty(); });
        QVERIFY(unnamed != l.app().objects().cend());
        l.app().setSelectedObjectID(unnamed->id);
        for (int width : {760, 520, 320}) {
            test::screenshot(view, QStringLiteral("business_object_list_customers_%1").arg(width), QSize(width, 640));
            applyAppearance(Appearance::dark);
            test::screenshot(view, QStringLiteral("business_object_list_customers_%1_dark").arg(width), QSize(width, 640));
            // The appearance is not tied to one view, so it goes back to light for the next width
            // and for whatever is drawn afterwards.
            applyAppearance(Appearance::light);
        }
    }

    // A customer's orders, dated as a server dates them.
    const QString order = QStringLiteral("order");
    l.app().showRelatedObjects(ordersGroup(l), buyerOf(l), order);
    // The load must be over before the dated copies are written, or its answer could replace them.
    QTRY_COMPARE(l.app().objects().size(), 14);
    QList<BusinessObjectSummary> orders = l.app().objects();
    // The orders lie 3 days apart with hours from 8 to 16. The first is February 1 at 8:15; the
    // last, with i = 13, is 39 days later, March 12, at 12:15.
    for (qsizetype i = 0; i < orders.size(); ++i)
        orders[i].occurredAt = QDateTime(QDate(2026, 2, 1).addDays(i * 3), QTime(8 + int(i % 9), 15), QTimeZone::systemTimeZone());
    // The list was changed as a copy, so the dates reach the model only when it is set as a whole.
    l.app().setObjects(orders);
    {
        ObjectListView view(l.env, order);
        for (int width : {760, 520, 320}) {
            test::screenshot(view, QStringLiteral("business_object_list_related_%1").arg(width), QSize(width, 640));
            applyAppearance(Appearance::dark);
            test::screenshot(view, QStringLiteral("business_object_list_related_%1_dark").arg(width), QSize(width, 640));
            applyAppearance(Appearance::light);
        }
    }

    // Cleared first, so the empty state comes from the search alone and no filter bar is in the
    // picture.
    l.app().clearRelatedFilter();
    l.app().setObjectSearch(QStringLiteral("Nothing like it"));
    QTRY_VERIFY(!l.app().isLoadingObjects());
    QTRY_VERIFY(l.app().objects().isEmpty());
    ObjectListView view(l.env, order);
    test::screenshot(view, QStringLiteral("business_object_list_no_results_520"), QSize(520, 500));
    applyAppearance(Appearance::dark);
    test::screenshot(view, QStringLiteral("business_object_list_no_results_320_dark"), QSize(320, 500));
    applyAppearance(Appearance::light);
}

// Supplies the main function that runs the slots. The moc include after it is needed because the
// Q_OBJECT class is declared in a source file.
WENLO_WIDGET_TEST_MAIN(TestBusinessObjectsList)
#include "tst_business_objects_list.moc"
