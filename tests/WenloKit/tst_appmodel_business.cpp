// Business data in the application model: the paged object list with its
// relation filter, splits and links, and the decisions on graph proposals
// and match groups with the reviewer's place in the matches tab.

#include "AppModelPaging.h"
#include "SampleTesting.h"
#include "TestSupport.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

using Paging = PagingCanonService::Paging;

// Decodes UTF-8, which names such as "Kafé Ormelund" need.
QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// Keeps the order of the list, so comparing the names checks the sorting as well as the content.
QStringList namesOf(const QList<BusinessObjectSummary> &objects)
{
    QStringList names;
    for (const BusinessObjectSummary &object : objects)
        names.append(object.name);
    return names;
}

// A relation proposal between the two sample products.
GraphProposal relationProposal(int n)
{
    // Proposals made here differ only in their id. The kind, both ends and the creation time are
    // equal, so their place among each other in the review order cannot come from the date.
    GraphProposal proposal;
    proposal.id = uuid(n);
    proposal.kind = GraphProposal::Kind::relation;
    proposal.a.id = espresso;
    proposal.b.id = brazil;
    proposal.createdAt = utc("2026-03-01T00:00:00Z");
    return proposal;
}

// Connected as the sample's owner, with three more relation proposals, so
// the matches tab lists the match group and four proposals.
struct MatchesModel {
    ModelFixture f;
    QList<QUuid> order;

    MatchesModel()
    {
        // Inserted from 93 down to 91 while the tests expect 91, 92, 93, which shows that the
        // order of insertion does not matter. They must be in the sample before connect, because
        // the order is read right after it.
        for (int n : {93, 92, 91})
            f.sample.insertProposal(relationProposal(n));
        f.connect();
        // A copy taken before any decision. Tests pick rows from it and compare against it after
        // the model's own lists have changed.
        order = f.model->matchReviewOrder();
    }
};

} // namespace

// Each test builds its own fixture, so no decision, selection or injected failure carries over. A
// slot ending in _data supplies the rows for the slot of the same name without that ending.
class TestAppModelBusiness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void objectPagesAppend();
    void failedNextObjectPageEndsPaging();
    void nextObjectPageOfAnOldListIsDropped();
    void moreObjectsDoesNothingWithoutAList();
    void relatedObjects_data();
    void relatedObjects();
    void splitSelectsTheNewObject();
    void linksRaiseTheRevision();
    void usedTypes();
    void reviewOrder();
    void decisionKeepsTheReviewersPlace_data();
    void decisionKeepsTheReviewersPlace();
    void selectionChangedDuringTheReloadStays();
    void decidedGroupsLeaveAtOnce();
    void refusedDecisionChangesNothing();
};

void TestAppModelBusiness::objectPagesAppend()
{
    ModelFixture f;
    auto paging = std::make_shared<Paging>();
    // The sample has two parties, so one row a page leaves exactly one more page to ask for.
    paging->pageSize = 1;
    usePaging(f, paging);
    f.connect();
    f.model->setSelection(SidebarItem::objects(str("party")));
    ModelFixture::settle();
    QCOMPARE(namesOf(f.model->objects()), QStringList {str("Tindrel Mokka AS")});
    QVERIFY(f.model->canLoadMoreObjects());
    f.model->loadMoreObjects();
    ModelFixture::settle();
    QCOMPARE(namesOf(f.model->objects()), (QStringList {str("Tindrel Mokka AS"), str("Kafé Ormelund")}));
    // The second page was the last, so the cursor is cleared and no further page can be requested.
    QCOMPARE(f.model->objectsCursor(), std::nullopt);
    QVERIFY(!f.model->isLoadingObjects());
}

void TestAppModelBusiness::failedNextObjectPageEndsPaging()
{
    ModelFixture f;
    auto paging = std::make_shared<Paging>();
    paging->pageSize = 1;
    usePaging(f, paging);
    f.connect();
    f.model->setSelection(SidebarItem::objects(str("party")));
    ModelFixture::settle();
    // Injected after the first page has arrived, so it hits only the request for the next one. The
    // failure is keyed by the name of the call.
    f.script->failures.insert(str("objects"), WenloError::forbidden());
    f.model->loadMoreObjects();
    ModelFixture::settle();
    QCOMPARE(namesOf(f.model->objects()), QStringList {str("Tindrel Mokka AS")});
    // Losing the cursor is what ends paging: the rows already listed stay and no error is shown.
    // An entry list behaves differently and keeps its cursor so the page can be asked for again.
    QCOMPARE(f.model->objectsCursor(), std::nullopt);
    QVERIFY(!f.model->isLoadingObjects());
    QVERIFY(!f.model->canLoadMoreObjects());
    QCOMPARE(f.model->actionError(), std::nullopt);
}

void TestAppModelBusiness::nextObjectPageOfAnOldListIsDropped()
{
    ModelFixture f;
    auto paging = std::make_shared<Paging>();
    paging->pageSize = 1;
    usePaging(f, paging);
    f.connect();
    f.model->setSelection(SidebarItem::objects(str("party")));
    ModelFixture::settle();
    // Holds the answer to the next page, so the list can be changed while that request is still
    // out. The request is already waiting when loadMoreObjects returns.
    paging->nextPages.hold();
    f.model->loadMoreObjects();
    QCOMPARE(paging->nextPages.waiting(), 1);

    f.model->setSelection(SidebarItem::objects(str("product")));
    ModelFixture::settle();
    const QList<BusinessObjectSummary> products = f.model->objects();
    QCOMPARE(products.size(), 1);
    QCOMPARE(products.first().typeKey, str("product"));
    // Remembered instead of written out, because the check below is that the late page leaves the
    // cursor of the new list as it was.
    const std::optional<QString> cursor = f.model->objectsCursor();

    // Lets the page of parties through after products are shown. Were it appended, the product
    // list would gain a party and take over a cursor that belongs to another list.
    paging->nextPages.open();
    ModelFixture::settle();
    QCOMPARE(f.model->objects(), products);
    QCOMPARE(f.model->objectsCursor(), cursor);
    QVERIFY(!f.model->isLoadingObjects());
}

void TestAppModelBusiness::moreObjectsDoesNothingWithoutAList()
{
    ModelFixture f;
    auto paging = std::make_shared<Paging>();
    paging->pageSize = 1;
    usePaging(f, paging);
    f.connect();
    f.model->setSelection(SidebarItem::objects(str("party")));
    ModelFixture::settle();

    const qsizetype before = f.script->count(str("objects"));
    // While a search waits for typing to stop, the cursor is the old list's.
    f.model->setObjectSearch(str("t"));
    f.model->loadMoreObjects();
    // Compared without settling first: the call must decline on the spot, before the delayed
    // search sends its own request.
    QCOMPARE(f.script->count(str("objects")), before);
    // The one extra request is the search itself, sent once the pause in typing is over. The rest
    // of the test counts from before + 1.
    QTRY_COMPARE(f.script->count(str("objects")), before + 1);

    // Sets the flag by hand to act as a load in progress. It is reset afterwards so that the next
    // case is stopped by its own condition and not by this one.
    f.model->setIsLoadingObjects(true);
    f.model->loadMoreObjects();
    f.model->setIsLoadingObjects(false);
    f.model->setSelection(SidebarItem::all());
    // With a cursor in place, the missing object list is the only thing left to stop the request.
    // Without this line the test would pass merely because there is no cursor.
    f.model->setObjectsCursor(str("1"));
    f.model->loadMoreObjects();
    ModelFixture::settle();
    QCOMPARE(f.script->count(str("objects")), before + 1);
}

void TestAppModelBusiness::relatedObjects_data()
{
    // With true, the list starts on the customer's own type with a search typed in, so both must
    // change. With false, the wanted type is already selected, and the filter alone has to bring
    // about a new list.
    QTest::addColumn<bool>("fromOtherType");
    QTest::newRow("from an object of another type") << true;
    QTest::newRow("while that type is shown") << false;
}

void TestAppModelBusiness::relatedObjects()
{
    QFETCH(bool, fromOtherType);
    ModelFixture f;
    f.connect();
    TASK_AWAIT(customer, f.model->loadObject(tindrel));
    QVERIFY(!customer.relations.isEmpty());
    const BusinessRelation &relation = customer.relations.first();
    BusinessRelationGroup group;
    group.kind = relation.kind;
    group.isOutgoing = relation.isOutgoing;
    // The group is built by hand from the first relation. Its total of 1 must agree with what the
    // server returns, as the size of the filtered list is compared with it below.
    group.total = 1;
    const QString otherType = relation.other.typeKey;

    f.model->setSelection(SidebarItem::objects(fromOtherType ? customer.typeKey : otherType));
    f.model->setObjectSearch(fromOtherType ? str("tea") : QString());
    // Selected beforehand so the check for an empty selection below proves that showing related
    // objects cleared it.
    f.model->setSelectedObjectID(tindrel);
    ModelFixture::settle();
    f.model->showRelatedObjects(group, customer, otherType);
    ModelFixture::settle();

    QCOMPARE(f.model->selection(), std::optional(SidebarItem::objects(otherType)));
    QVERIFY(f.model->objectSearch().isEmpty());
    QCOMPARE(f.model->selectedObjectID(), std::nullopt);
    // The filter names the object the relations start from, not the type being listed, and takes
    // the kind, direction and total from the group.
    const BusinessRelatedFilter filter {customer.id, customer.typeKey, customer.name, group.kind, group.isOutgoing,
                                        group.total};
    QCOMPARE(f.model->objectsRelated(), std::optional(filter));
    QVERIFY(!f.model->objects().isEmpty());
    QCOMPARE(f.model->objects().size(), group.total);

    f.model->clearRelatedFilter();
    ModelFixture::settle();
    QCOMPARE(f.model->objectsRelated(), std::nullopt);
}

void TestAppModelBusiness::splitSelectsTheNewObject()
{
    ModelFixture f;
    f.connect();
    f.model->setSelection(SidebarItem::objects(str("party")));
    f.model->setSelectedObjectID(tindrel);
    ModelFixture::settle();
    TASK_AWAIT(customer, f.model->loadObject(tindrel));
    // A split has to leave at least one record behind, so the object needs two for one of them to
    // be taken out.
    QCOMPARE(customer.records.size(), 2);

    // Cleared so that the call to objectTypes found below can only come from the split and not
    // from connecting.
    f.script->calls.clear();
    TASK_AWAIT(done, f.model->splitObject(tindrel, {customer.records.last().id}));
    Q_UNUSED(done);
    ModelFixture::settle();
    QCOMPARE(f.model->businessRevision(), 1);
    QVERIFY(f.model->selectedObjectID() && *f.model->selectedObjectID() != tindrel);
    // Two parties before the split and one new object after it. The types are read again as well,
    // since their counts have changed.
    QCOMPARE(f.model->objects().size(), 3);
    QVERIFY(f.script->calls.contains(str("objectTypes")));

    // A refused split changes nothing.
    TASK_FAILS(f.model->splitObject(tindrel, {}),
               WenloError::invalid({FieldIssue {str("record_ids"), str("Must leave at least one record.")}}));
    // Still 1 from the split that went through: a refused one must not raise the revision.
    QCOMPARE(f.model->businessRevision(), 1);
}

void TestAppModelBusiness::linksRaiseTheRevision()
{
    ModelFixture f;
    f.connect();
    const Entity mission = sampleEntry(f.sample, str("Mission"));
    // The revision starts at 0, rises to 1 with the link and to 2 with the unlink. The refused
    // link at the end must leave it at 2.
    TASK_AWAIT(linked, f.model->linkObject(mission.id, tindrel));
    Q_UNUSED(linked);
    QCOMPARE(f.model->businessRevision(), 1);
    TASK_AWAIT(objects, f.model->loadEntryObjects(mission.id));
    QCOMPARE(namesOf(objects), QStringList {str("Tindrel Mokka AS")});
    TASK_AWAIT(unlinked, f.model->unlinkObject(mission.id, tindrel));
    Q_UNUSED(unlinked);
    QCOMPARE(f.model->businessRevision(), 2);

    f.script->failures.insert(str("linkObject"), WenloError::forbidden());
    TASK_FAILS(f.model->linkObject(mission.id, tindrel), WenloError::forbidden());
    QCOMPARE(f.model->businessRevision(), 2);
}

void TestAppModelBusiness::usedTypes()
{
    ModelFixture f;
    // Keeps its default number of objects, which makes it an unused type. It drops out of
    // usedBusinessTypes but can still be looked up by key, and that lookup is case-sensitive.
    BusinessType empty;
    empty.key = str("invoice");
    BusinessType used;
    used.key = str("party");
    used.objects = 2;
    f.model->setBusinessTypes({empty, used});
    QCOMPARE(f.model->usedBusinessTypes(), QList<BusinessType> {used});
    QCOMPARE(f.model->businessType(str("invoice")), std::optional(empty));
    QCOMPARE(f.model->businessType(str("Invoice")), std::nullopt);
}

void TestAppModelBusiness::reviewOrder()
{
    MatchesModel m;
    const AppModel &model = *m.f.model;
    QCOMPARE(model.matchGroups().size(), 1);
    QCOMPARE(model.graphProposals().size(), 4);
    QList<QUuid> expected;
    // The extra row stands before the groups only while one of them is sure. The expected order
    // follows the sample's flag here, and the lines below set the flag both ways.
    if (model.matchGroups().first().isSure)
        expected.append(fixedRowID());
    expected.append(model.matchGroups().first().id);
    // The three added proposals come in order of their ids, and the sample's own proposal is last.
    expected += {uuid(91), uuid(92), uuid(93), model.graphProposals().last().id};
    QCOMPARE(m.order, expected);

    // Without a sure group the order starts with the first group.
    QList<MatchGroup> groups = model.matchGroups();
    groups.first().isSure = false;
    m.f.model->setMatchGroups(groups);
    QCOMPARE(model.matchReviewOrder().first(), groups.first().id);
    groups.first().isSure = true;
    m.f.model->setMatchGroups(groups);
    QCOMPARE(model.matchReviewOrder().first(), fixedRowID());
}

// Positions count from the end because the sure row may or may not be there, which shifts
// positions counted from the front. From the end, -1 is the sample's own proposal, -2 is 93, -3 is
// 92 and -4 is 91.
void TestAppModelBusiness::decisionKeepsTheReviewersPlace_data()
{
    // Rows: the group (and the sure row before it when it is sure), then
    // proposals 91, 92, 93 and the sample's own.
    QTest::addColumn<std::optional<int>>("selected"); // a position, from the end when negative
    QTest::addColumn<int>("decided");                 // a position, from the end when negative
    QTest::addColumn<std::optional<int>>("expected"); // a position in the new order
    // Proposal 92 is selected and decided. The order then ends 91, 93, own, so -2 is 93, the row
    // that followed it.
    QTest::newRow("the selected row in the middle: its successor")
        << std::optional(-3) << -3 << std::optional(-2);
    QTest::newRow("the last row: the new last") << std::optional(-1) << -1 << std::optional(-1);
    // Proposal 91 is selected and 93 is decided. The order then ends 91, 92, own, so the same row
    // 91 has moved from -4 to -3.
    QTest::newRow("another row: it stays") << std::optional(-4) << -2 << std::optional(-3);
    QTest::newRow("nothing selected: the first row") << std::optional<int>() << -2 << std::optional(0);
}

void TestAppModelBusiness::decisionKeepsTheReviewersPlace()
{
    QFETCH(std::optional<int>, selected);
    QFETCH(int, decided);
    QFETCH(std::optional<int>, expected);
    MatchesModel m;
    AppModel &model = *m.f.model;
    // Turns a negative position into an index: in a list of five, -1 becomes 4.
    const auto at = [](const QList<QUuid> &order, int position) {
        return order.at(position < 0 ? order.size() + position : position);
    };
    if (selected)
        model.setSelectedProposalID(at(m.order, *selected));
    const QUuid decidedID = at(m.order, decided);

    m.f.script->calls.clear();
    TASK_AWAIT(done, model.decideGraphProposal(decidedID, true, str("Yes")));
    Q_UNUSED(done);
    ModelFixture::settle();
    const QList<QUuid> order = model.matchReviewOrder();
    QVERIFY(!order.contains(decidedID));
    QCOMPARE(model.selectedProposalID(), std::optional(at(order, *expected)));
    QCOMPARE(model.businessRevision(), 1);
    // The proposals are read again, then the types for the new counts.
    QVERIFY(m.f.script->calls.indexOf(str("graphProposals")) >= 0);
    // indexOf gives -1 for a call that was not made, so this also fails when the types are not
    // read at all.
    QVERIFY(m.f.script->calls.indexOf(str("objectTypes")) > m.f.script->calls.indexOf(str("graphProposals")));
}

void TestAppModelBusiness::selectionChangedDuringTheReloadStays()
{
    MatchesModel m;
    AppModel &model = *m.f.model;
    model.setSelectedProposalID(uuid(92));
    // Holds the reload that follows the decision, not the decision itself. The checks in between
    // therefore see the model after the server accepted but before the new list arrived.
    Gate &gate = m.f.script->hold(str("graphProposals"));
    auto deciding = settle(model.decideGraphProposal(uuid(92), false, QString()));
    QCOMPARE(gate.waiting(), 1);
    // The row that slid into the decided one's place is selected at once.
    QCOMPARE(model.selectedProposalID(), std::optional(uuid(93)));
    // The reviewer moves on while the reload is out. When it finishes, the model must not put its
    // own choice of 93 back.
    model.setSelectedProposalID(uuid(91));
    gate.open();
    const auto outcome = QCoro::waitFor(std::move(deciding));
    QVERIFY2(outcome.value, qPrintable(outcome.describe()));
    QCOMPARE(model.selectedProposalID(), std::optional(uuid(91)));
}

void TestAppModelBusiness::decidedGroupsLeaveAtOnce()
{
    MatchesModel m;
    AppModel &model = *m.f.model;
    // Two loaded groups share a decided object; the server's count is 1.
    MatchGroup first = model.matchGroups().first();
    // A copy with the same members under another id, so deciding one member concerns both groups.
    // The third group has no members and has to stay.
    MatchGroup second = first;
    second.id = uuid(60);
    second.isSure = true;
    MatchGroup unrelated = first;
    unrelated.id = uuid(61);
    unrelated.members = {};
    model.setMatchGroups({first, second, unrelated});
    // Two loaded groups leave while the count is just 1. Subtracting them would give -1, so the
    // count has to stop at 0; the count of sure groups is held to the same rule.
    model.setMatchGroupsWaiting(1);
    model.setSureMatchGroups(1);

    // With the reload held, what the checks see can only be the model's own removal and not a
    // fresh list from the server.
    Gate &gate = m.f.script->hold(str("graphProposals"));
    const MatchGroupDecision decision {{first.members.first().summary.id}, {}};
    auto deciding = settle(model.decideMatchGroups({decision}, std::nullopt));
    QCOMPARE(gate.waiting(), 1);
    QCOMPARE(model.matchGroups(), QList<MatchGroup> {unrelated});
    QCOMPARE(model.matchGroupsWaiting(), 0);
    QCOMPARE(model.sureMatchGroups(), 0);
    QCOMPARE(model.businessRevision(), 1);
    gate.open();
    const auto outcome = QCoro::waitFor(std::move(deciding));
    QVERIFY2(outcome.value, qPrintable(outcome.describe()));
}

void TestAppModelBusiness::refusedDecisionChangesNothing()
{
    MatchesModel m;
    AppModel &model = *m.f.model;
    model.setSelectedProposalID(uuid(92));
    m.f.script->failures.insert(str("decideGraphProposal"), WenloError::conflict(str("Decided already.")));
    // Cleared after connecting, so the final comparison can demand that the refused request is the
    // only call, with no reload after it.
    m.f.script->calls.clear();
    TASK_FAILS(model.decideGraphProposal(uuid(92), true, QString()), WenloError::conflict(str("Decided already.")));
    QCOMPARE(model.matchReviewOrder(), m.order);
    QCOMPARE(model.selectedProposalID(), std::optional(uuid(92)));
    QCOMPARE(model.businessRevision(), 0);
    QCOMPARE(m.f.script->calls, QStringList {str("decideGraphProposal")});
}

WENLO_TEST_MAIN(TestAppModelBusiness)

#include "tst_appmodel_business.moc"
