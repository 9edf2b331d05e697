// The object page: values with their links, record cards, the relation
// groups, the document's parts by role and object, and the page's loading
// and separating of records, over the sample workspace behind a recording
// service.

#include "RecordedAppFixture.h"

#include "Business/ObjectDetailView.h"
#include "Business/ObjectDocument.h"
#include "Business/RecordCard.h"
#include "Business/RelationList.h"
#include "Business/ValuesView.h"
#include "Common/Appearance.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Library/ConversationWorkspace.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Checks the object page from the inside out: single values, record cards, relation groups, the
// whole document, and finally ObjectDetailView, which loads an object and separates records. Small
// builders make objects by hand where no service is needed. PageFixture seeds a sample workspace,
// launches the app over it and supplies the environment for the rest. The script between app and
// sample counts calls, injects failures and holds calls at gates, which lets the tests choose the
// order in which loads are answered. A page reloads when the app's business revision moves, and
// bumpRevision() triggers that without touching the customer on show.
BusinessRelation relation(const QString &kind, bool outgoing, const QString &typeKey, const QString &name)
{
    BusinessRelation made;
    made.kind = kind;
    made.name = QStringLiteral("placed");
    made.isOutgoing = outgoing;
    made.other = BusinessObjectSummary {QUuid::createUuid(), typeKey, name, 1, std::nullopt};
    return made;
}

// The number of relations carried and the total reported are independent, so withRelations(2, 40)
// carries two orders of a reported forty. Without a total no group summary is added, and the list
// has to count its own items.
BusinessObject withRelations(int count, std::optional<qint64> serverTotal)
{
    BusinessObject object;
    object.id = QUuid::createUuid();
    object.typeKey = QStringLiteral("party");
    object.name = QStringLiteral("Fjellbris");
    for (int i = 0; i < count; ++i)
        object.relations.append(relation(QStringLiteral("placed_by"), false, QStringLiteral("order"),
            QStringLiteral("Order %1").arg(i)));
    if (serverTotal)
        object.relationGroups.append(BusinessRelationGroup {QStringLiteral("placed_by"), QStringLiteral("placed"), false,
            *serverTotal, std::nullopt, std::nullopt, {}, std::nullopt});
    return object;
}

// Searches the whole tree below the widget. Children of that name that are neither labels nor
// buttons are left out, so the size of the result counts texts, not widgets.
QStringList texts(const QWidget &widget, const char *name)
{
    QStringList found;
    for (const QObject *child : widget.findChildren<QObject *>(QString::fromLatin1(name))) {
        if (const auto *label = qobject_cast<const QLabel *>(child))
            found << label->text();
        else if (const auto *button = qobject_cast<const QAbstractButton *>(child))
            found << button->text();
    }
    return found;
}

// An entry type, separate from the business type "party" that the sample objects carry. Without it
// in the workspace the document offers no way to write a customer down.
EntityType customerType()
{
    EntityType type;
    type.key = QStringLiteral("customer");
    type.name = QStringLiteral("Customer");
    type.pluralName = QStringLiteral("Customers");
    type.symbol = QStringLiteral("person.crop.circle");
    return type;
}

// Everything the app should know from the start is put into the sample before launch(). Three
// spare objects are kept aside so that a test can change business data without changing the
// customer it looks at.
struct PageFixture : RecordedAppFixture {
    explicit PageFixture(Role role = Role::owner, bool withCustomerType = true)
        : RecordedAppFixture(role)
    {
        if (withCustomerType)
            sample->sampleTypes.append(customerType());
        customerID = sample->addObjectPageSample(8);
        for (int i = 0; i < 3; ++i)
            spares << sample->addObjectPageSample(0);
        launch();
        app->refreshBusinessTypes();
        // On a timeout the macro returns from the constructor, so spareObjects stays empty and a
        // later bumpRevision() has nothing to take.
        QTRY_VERIFY(!app->businessTypes().isEmpty());
        // The spares are loaded here because bumpRevision() needs a record id. Loading them later
        // would add "object" calls in tests that count or hold exactly those.
        for (const QUuid &spare : std::as_const(spares))
            spareObjects << awaited(app->loadObject(spare));
    }
    // A change to business data that the application made elsewhere: a
    // record separated from another customer moves the revision on.
    void bumpRevision()
    {
        // Each call uses up one spare, so a test can call this three times at most; takeFirst()
        // needs a list that is not empty.
        const qint64 revision = app->businessRevision();
        const BusinessObject other = spareObjects.takeFirst();
        awaited(app->splitObject(other.id, {other.records.first().id}));
        // A mismatch here leaves only this helper. The calling test runs on, but is marked as
        // failed.
        QCOMPARE(app->businessRevision(), revision + 1);
    }

    QUuid customerID;
    QList<QUuid> spares;
    // Shrinks with each bumpRevision(), while spares keeps all three ids.
    QList<BusinessObject> spareObjects;
};

} // namespace

class TestBusinessObjectPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Runs once the test's own objects are gone. Screenshot tests leave the dark appearance
        // set, and settling here keeps leftover events out of the next test.
        applyAppearance(Appearance::light);
        settleEvents();
    }

    // MARK: Values

    void valuesOpenOnlyMailPhoneAndWeb_data()
    {
        QTest::addColumn<BusinessValue>("value");
        QTest::addColumn<QString>("shown");
        // Empty means that the line has no link and must be drawn as plain text.
        QTest::addColumn<QString>("opens");
        const auto id = [](const char *scheme, const char *value) {
            return BusinessValue::identifier(QString::fromLatin1(scheme), std::nullopt, QString::fromLatin1(value));
        };
        QTest::newRow("email") << id("email", "hei@fjellbris.no") << "hei@fjellbris.no" << "mailto:hei@fjellbris.no";
        // The link keeps the stored digits, while the text goes through phoneText(). The
        // expectation uses the same function, so this row does not fix how the digits are grouped.
        QTest::newRow("phone: stored digits, grouped text")
            << id("phone", "+4791234567") << BusinessValue::phoneText(QStringLiteral("+4791234567"))
            << "tel:+4791234567";
        QTest::newRow("domain") << id("domain", "fjellbris.no") << "fjellbris.no" << "https://fjellbris.no";
        QTest::newRow("organisation number") << id("org_no", "918273645") << "918273645" << "";
        // The kind of value decides, not how it looks: a text stays unlinked even when it reads as
        // a web address.
        QTest::newRow("a text that looks like a link") << BusinessValue::text(QStringLiteral("https://x.no"))
                                                       << "https://x.no" << "";
        // The space cannot be part of a host name, so no link is made and the value is still shown
        // as it stands.
        QTest::newRow("a domain that is no address") << id("domain", "exa mple.no") << "exa mple.no" << "";
        QTest::newRow("markup stays text") << id("email", "<b>a@b.no</b>") << "<b>a@b.no</b>" << "";
    }
    void valuesOpenOnlyMailPhoneAndWeb()
    {
        QFETCH(BusinessValue, value);
        QFETCH(QString, shown);
        QFETCH(QString, opens);
        AppFixture f;
        ValuesView view(&f.links, {value});
        QCOMPARE(view.lines().size(), 1);
        QLabel *line = view.lines().first();
        // A line without a link gives an empty URL, which compares equal to the empty expectation.
        QCOMPARE(ValuesView::lineLink(line).toString(), opens);
        if (opens.isEmpty()) {
            QCOMPARE(line->textFormat(), Qt::PlainText);
            QCOMPARE(line->text(), shown);
        } else {
            QVERIFY(line->text().contains(shown.toHtmlEscaped()));
            // Emitting the label's signal takes the place of a click. The address travels through
            // the links object to the fixture's desktop, which records it and opens nothing.
            Q_EMIT line->linkActivated(opens);
            QCOMPARE(f.desktop.urls, QList<QUrl> {QUrl(opens)});
        }
    }

    void valuesKeepEveryLineAndDrawNothingWhenEmpty()
    {
        AppFixture f;
        const BusinessValue same = BusinessValue::text(QStringLiteral("Café"));
        // Equal values are not merged: two times "Café" and one reference make three lines.
        ValuesView twice(&f.links, {same, same, BusinessValue::reference(QStringLiteral("ext-9"))});
        QCOMPARE(twice.lines().size(), 3);
        QCOMPARE(twice.lines().at(1)->text(), QStringLiteral("Café"));
        ValuesView none(&f.links, {});
        QVERIFY(none.lines().isEmpty());
        // The layout exists even without values but holds no item, so an empty view takes up no
        // rows or spacing.
        QCOMPARE(none.layout()->count(), 0);
    }

    // MARK: Record card

    void recordCardShowsItsRecord()
    {
        AppFixture f;
        // The keys are given with "b" ahead of "B" to show that the card sorts them, and "name"
        // has an empty value list to show that it still gets a row.
        BusinessRecord record {QUuid::createUuid(), QStringLiteral("CRM"), QStringLiteral("account"), QString(), true,
            {{QStringLiteral("b"), {BusinessValue::text(QStringLiteral("2"))}},
                {QStringLiteral("B"), {BusinessValue::text(QStringLiteral("1"))}},
                {QStringLiteral("name"), {}}},
            QDateTime::currentDateTime().addDays(-1)};
        BusinessType type;
        type.fields = {BusinessField {QStringLiteral("name"), QStringLiteral("Name")}};
        RecordCard card(&f.links, record, type, false);
        QCOMPARE(RecordCard::orderedKeys(record), (QStringList {QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("name")}));
        // The current time is passed in as exactly one day after the update, so "yesterday" does
        // not depend on when the test runs.
        QCOMPARE(RecordCard::subtitle(record, record.updatedAt.addDays(1)), QStringLiteral("account  · updated yesterday"));
        QCOMPARE(card.badge()->text(), QStringLiteral("Deleted in CRM"));
        QVERIFY(!card.actions());
        QCOMPARE(card.disclosure()->text(), QStringLiteral("What CRM says"));
        QVERIFY(!card.isExpanded());
        // The card is never shown, so isVisible() would be false whether it is folded or not.
        // isHidden() tells the two states apart.
        QVERIFY(card.valuesGrid()->isHidden());
        card.disclosure()->click();
        QVERIFY(card.isExpanded());
        QVERIFY(!card.valuesGrid()->isHidden());
        // The type's label where it has one, the raw key elsewhere; an empty list still a row.
        QStringList labels;
        // Direct children only, so that a label nested deeper in the grid is not mistaken for a
        // key.
        for (QLabel *label : card.valuesGrid()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            labels << label->text();
        QCOMPARE(labels, (QStringList {QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("Name")}));

        // The opposite case: without values there is nothing to unfold, without deletion no badge,
        // and with the last argument true the card offers its actions.
        BusinessRecord bare = record;
        bare.values.clear();
        bare.isDeleted = false;
        RecordCard header(&f.links, bare, std::nullopt, true);
        QVERIFY(!header.disclosure());
        QVERIFY(!header.badge());
        QVERIFY(header.actions());
        QSignalSpy split(&header, &RecordCard::splitRequested);
        // Triggering the action directly avoids opening the menu. The card only announces the wish
        // to separate; the page that owns it has to act on it.
        header.actions()->menu()->actions().first()->trigger();
        QCOMPARE(split.size(), 1);
    }

    // MARK: Relation list

    void relationGroupsAreListedOrSummarised_data()
    {
        QTest::addColumn<int>("relations");
        QTest::addColumn<int>("serverTotal"); // -1: no summary from the server
        QTest::addColumn<int>("latest");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("showAll");
        // Five is the limit given to the list, and a total equal to it is still listed in full.
        // Six is the first total to be summarised.
        QTest::newRow("five in full") << 5 << 5 << 3 << 5 << "" << "";
        QTest::newRow("six summarised") << 6 << 6 << 3 << 3 << "6 orders" << "Show all 6";
        // The total picks the form, the carried items limit the rows: 40 is over five, so a
        // summary is shown, but only two of the three latest rows exist.
        QTest::newRow("the server's total counts") << 2 << 40 << 3 << 2 << "40 orders" << "Show all 40";
        // The reported 3 is within the limit, so all seven carried relations are listed, even
        // though seven alone would be over it.
        QTest::newRow("a small total lists all it carries") << 7 << 3 << 3 << 7 << "" << "";
        // Without a server summary the nine items are the total, which is over five, so three rows
        // and a summary appear.
        QTest::newRow("no summary: its items count") << 9 << -1 << 3 << 3 << "9 orders" << "Show all 9";
        QTest::newRow("none of the latest") << 8 << 1200 << 0 << 0 << "1,200 orders" << "Show all 1,200";
    }
    void relationGroupsAreListedOrSummarised()
    {
        QFETCH(int, relations);
        QFETCH(int, serverTotal);
        QFETCH(int, latest);
        QFETCH(int, rows);
        QFETCH(QString, summary);
        QFETCH(QString, showAll);
        PageFixture f;
        // Table columns hold plain integers, so -1 is turned back into a missing total here.
        const BusinessObject object =
            withRelations(relations, serverTotal < 0 ? std::nullopt : std::optional<qint64>(serverTotal));
        // The 5 is the largest total listed in full; latest is how many rows remain above the
        // summary once a total goes beyond it.
        RelationList list(f.environment(), object, 5, latest);
        QCOMPARE(texts(list, "relationHeading"), QStringList {QStringLiteral("Placed")});
        QCOMPARE(texts(list, "relationLink").size(), rows);
        // An empty expectation means that no such label exists at all. A label with empty text
        // would give a list of one and fail.
        QCOMPARE(texts(list, "relationSummary"), summary.isEmpty() ? QStringList() : QStringList {summary});
        QCOMPARE(texts(list, "relationShowAll"), showAll.isEmpty() ? QStringList() : QStringList {showAll});
    }

    void relationWordsAndNavigation()
    {
        PageFixture f;
        // Two directions of one kind are two groups, in order of first appearance.
        BusinessObject object = withRelations(7, 7);
        // The same kind in the other direction, put first and without a name. The group summary
        // made by withRelations() is for the incoming side, so this group counts its single item.
        object.relations.prepend(relation(QStringLiteral("placed_by"), true, QStringLiteral("order"), QString()));
        const QList<RelationList::Group> groups = RelationList::groups(object);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).id(), QStringLiteral("placed_by|true"));
        QCOMPARE(groups.at(0).summary.total, qint64(1));
        QCOMPARE(groups.at(1).items.size(), 7);

        // A copy, so that dates and totals can be set for the summary line without changing the
        // object used for the list further down.
        RelationList::Group group = groups.at(1);
        const QDateTime march(QDate(2025, 3, 4), QTime(12, 0));
        group.summary.firstAt = march;
        group.summary.lastAt = march.addDays(2);
        group.summary.totals = {BusinessValue::quantity(QStringLiteral("12"), QStringLiteral("kg"))};
        BusinessType caps;
        caps.pluralName = QStringLiteral("SKUs");
        // March 4 and March 6 fall in one month, so the month is written once. "SKUs" keeps its
        // capitals, while "Big Orders" below is lowered to fit the sentence.
        QCOMPARE(RelationList::summaryLine(group, &caps), QStringLiteral("7 SKUs · Mar 2025 · 12 kg"));
        // Two months later the line spans from March to May, so both ends are written.
        group.summary.lastAt = march.addMonths(2);
        caps.pluralName = QStringLiteral("Big Orders");
        QCOMPARE(RelationList::summaryLine(group, &caps), QStringLiteral("7 big orders · Mar 2025 – May 2025 · 12 kg"));
        // Without a type there is no plural name to use, and the number stands alone.
        QCOMPARE(RelationList::summaryLine(group, nullptr), QStringLiteral("7 · Mar 2025 – May 2025 · 12 kg"));

        BusinessRelation bare = relation(QStringLiteral("buys"), true, QStringLiteral("product"), QStringLiteral("X"));
        QCOMPARE(RelationList::detailLine(bare), std::nullopt);
        bare.quantity = BusinessValue::quantity(QStringLiteral("3"), QStringLiteral("kg"));
        bare.validFrom = QStringLiteral("2024-01-05");
        // A date that cannot be read is shown as it came, so nothing the server sent is lost.
        bare.validTo = QStringLiteral("not a date");
        bare.isAdded = true;
        QCOMPARE(RelationList::detailLine(bare),
            QStringLiteral("3 kg · from Jan 5, 2024 · until not a date · added in Wenlo"));

        // The links open the other object and the filtered list.
        RelationList list(f.environment(), object, 5, 3);
        QList<QAbstractButton *> links = list.findChildren<QAbstractButton *>(QStringLiteral("relationLink"));
        // The prepended relation has an empty name and takes the fallback text. Links follow the
        // order of the relations, so link 1 belongs to relations.at(1).
        QCOMPARE(links.first()->text(), QStringLiteral("Unnamed"));
        links.at(1)->click();
        QCOMPARE(f.app->selection(), std::optional(SidebarItem::objects(QStringLiteral("order"))));
        QCOMPARE(f.app->selectedObjectID(), std::optional(object.relations.at(1).other.id));
        // Just one such button exists: the outgoing group has a single item, and only the incoming
        // seven exceed five.
        list.findChild<QAbstractButton *>(QStringLiteral("relationShowAll"))->click();
        // Opening the filtered list gives up the selected object, so the list is not hidden behind
        // a page. The filter keeps the object, the direction and the group's total.
        QVERIFY(!f.app->selectedObjectID());
        QVERIFY(f.app->objectsRelated());
        QCOMPARE(f.app->objectsRelated()->objectID, object.id);
        QCOMPARE(f.app->objectsRelated()->isOutgoing, false);
        QCOMPARE(f.app->objectsRelated()->total, qint64(7));
    }

    void aLongRelationListDrawsItsGroupsAsTheyComeNear()
    {
        PageFixture f;
        // With three relations each, 100 groups make 300 relations. Dividing the index by three
        // puts 0 to 2 in kind_0 and 297 to 299 in kind_99.
        constexpr int groupCount = 100;
        BusinessObject object;
        object.id = QUuid::createUuid();
        object.typeKey = QStringLiteral("party");
        object.name = QStringLiteral("Fjellbris");
        for (int i = 0; i < 3 * groupCount; ++i)
            object.relations.append(relation(QStringLiteral("kind_%1").arg(i / 3), true, QStringLiteral("order"),
                QStringLiteral("Order %1").arg(i)));
        ObjectDocument document(f.environment(), object, std::nullopt, false);
        document.resize(1180, 760);
        document.show();
        // Which groups are near depends on real geometry, so the window has to be exposed before
        // anything is counted.
        QVERIFY(QTest::qWaitForWindowExposed(&document));
        settleEvents();
        // The group of kind `k`, while it is drawn.
        const auto box = [&](int k) -> QWidget * {
            // Searches again on each call, because groups come and go while scrolling. A group
            // that is not drawn gives null.
            for (QWidget *group : document.findChildren<QWidget *>(QStringLiteral("relationGroup")))
                if (group->property("groupID").toString() == QStringLiteral("kind_%1|true").arg(k))
                    return group;
            return nullptr;
        };
        const qsizetype drawn = document.findChildren<QWidget *>(QStringLiteral("relationGroup")).size();
        QVERIFY(box(0) && box(0)->isVisible());
        // Some groups but not all: drawing none would pass a plain upper bound, and drawing all
        // would defeat the purpose.
        QVERIFY(drawn > 0 && drawn < groupCount);
        QVERIFY(!box(groupCount - 1));

        // Scrolled to the end, the last groups are drawn in view.
        QScrollBar *bar = document.verticalScrollBar();
        bar->setValue(bar->maximum());
        settleEvents();
        // Groups drawn by the first jump can change the height of the content and with it the
        // maximum, so the end is sought a second time.
        bar->setValue(bar->maximum());
        settleEvents();
        QWidget *last = box(groupCount - 1);
        QVERIFY(last && last->isVisible());
        // isVisible() also holds for a widget scrolled out of sight. A visible region with some
        // height shows that the group is really in the viewport.
        QVERIFY(last->visibleRegion().boundingRect().height() > 0);

        // A fresher copy with one group changed draws that group again and keeps the others.
        QPointer<QWidget> before = box(groupCount - 2);
        // QPointer turns null when its widget is deleted, which tells a group that was drawn anew
        // from one that was kept and updated.
        QPointer<QWidget> changed = last;
        // Index 299 is the last relation of kind_99, so just the last group differs from the copy
        // shown before.
        object.relations[3 * groupCount - 1].other.name = QStringLiteral("Renamed");
        document.setObject(object, std::nullopt, false);
        settleEvents();
        QVERIFY(before);
        QCOMPARE(box(groupCount - 2), before.data());
        QVERIFY(!changed);
        // Replacing the group may have moved the end of the content, so the bar goes to the bottom
        // again before the new group is looked up.
        bar->setValue(bar->maximum());
        settleEvents();
        QVERIFY(box(groupCount - 1));
        QVERIFY(texts(*box(groupCount - 1), "relationLink").contains(QStringLiteral("Renamed")));
    }

    // MARK: Document

    void whatWeKnowFollowsRoleTypeAndMerge_data()
    {
        // The last column feeds the fixture and the three before it are expected results. In these
        // rows the section appears with links or with the menu, and "nothing yet" appears with the
        // menu but no links. The menu itself needs a role that may write, a customer that is not
        // merged, and the customer entry type.
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("typeKey");
        QTest::addColumn<bool>("merged");
        QTest::addColumn<bool>("hasCanon");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("section");
        QTest::addColumn<bool>("nothingYet");
        QTest::addColumn<bool>("customerType");
        QTest::newRow("an editor on a customer without links") << Role::editor << "party" << false << false << true << true << true << true;
        QTest::newRow("an editor on a customer with links") << Role::editor << "party" << false << true << true << true << false << true;
        QTest::newRow("a viewer") << Role::viewer << "party" << false << false << false << false << false << true;
        QTest::newRow("a viewer sees links") << Role::viewer << "party" << false << true << false << true << false << true;
        QTest::newRow("merged") << Role::owner << "party" << true << false << false << false << false << true;
        QTest::newRow("an order") << Role::owner << "order" << false << true << false << true << false << true;
        QTest::newRow("a customer without the entry type") << Role::owner << "party" << false << false << false << false << false << false;
    }
    void whatWeKnowFollowsRoleTypeAndMerge()
    {
        QFETCH(Role, role);
        QFETCH(QString, typeKey);
        QFETCH(bool, merged);
        QFETCH(bool, hasCanon);
        QFETCH(bool, menu);
        QFETCH(bool, section);
        QFETCH(bool, nothingYet);
        QFETCH(bool, customerType);
        // The entry type goes through the fixture because it must be in the sample before the app
        // launches.
        PageFixture f(role, customerType);
        // Built by hand and never added to the sample, as the document draws the object it is
        // given and loads nothing for this.
        BusinessObject object;
        object.id = QUuid::createUuid();
        object.typeKey = typeKey;
        if (merged)
            object.mergedInto = QUuid::createUuid();
        if (hasCanon)
            object.canon = {CanonLink {QUuid::createUuid(), QStringLiteral("memo"), QStringLiteral("Visit")}};
        ObjectDocument document(f.environment(), object, std::nullopt, false);
        QCOMPARE(document.addMenu() != nullptr, menu);
        // Absent parts are expected not to exist, which is stricter than being hidden. The merged
        // notice depends on mergedInto alone, whatever the role.
        QCOMPARE(document.findChild<QWidget *>(QStringLiteral("objectKnowledge")) != nullptr, section);
        QCOMPARE(document.findChild<QWidget *>(QStringLiteral("nothingYet")) != nullptr, nothingYet);
        QCOMPARE(document.findChild<QWidget *>(QStringLiteral("mergedNotice")) != nullptr, merged);
        if (hasCanon)
            QCOMPARE(document.findChild<QLabel *>(QStringLiteral("canonSymbol"))->property("symbol").toString(),
                QStringLiteral("doc.text"));
    }

    void documentReadsTheObject()
    {
        PageFixture f;
        // Passing through the app gives the object as a page would receive it, with its records,
        // values and links to entries.
        BusinessObject object = awaited(f.app->loadObject(f.customerID));
        ObjectDocument document(f.environment(), object, f.app->businessType(QStringLiteral("party")), false);
        QCOMPARE(document.windowTitle(), QStringLiteral("Fjellbris Kaffebar AS"));
        QCOMPARE(texts(document, "objectSystems"), QStringList {QStringLiteral("Known to Accounting, Webshop, and CRM")});
        QCOMPARE(texts(document, "sectionHeading"),
            (QStringList {QStringLiteral("Details"), QStringLiteral("Related"), QStringLiteral("What we know"), QStringLiteral("In your systems")}));
        // Every value has its source with several tools.
        QCOMPARE(texts(document, "valueSource").size(), object.values.size());
        QVERIFY(texts(document, "valueSource").contains(QStringLiteral("From CRM")));
        QCOMPARE(document.recordCards().size(), 3);

        // One tool: no source lines, though the sources name records.
        BusinessObject single = object;
        // Just the records are cut down. The values keep their sources, so what removes the lines
        // is the number of records.
        single.records = {object.records.first()};
        document.setObject(single, f.app->businessType(QStringLiteral("party")), false);
        QVERIFY(texts(document, "valueSource").isEmpty());

        // A canon link shows the entry; merged's "Show it" opens the survivor.
        document.findChild<QAbstractButton *>(QStringLiteral("canonLink"))->click();
        QCOMPARE(f.app->selection(), std::optional(SidebarItem::type(QStringLiteral("customer"))));
        QCOMPARE(f.app->selectedEntityID(), std::optional(object.canon.first().id));
        BusinessObject merged = object;
        // The surviving object's id is random and unknown to the app. The button has to navigate
        // by id alone, without loading the object first.
        merged.mergedInto = QUuid::createUuid();
        document.setObject(merged, std::nullopt, false);
        document.findChild<QPushButton *>(QStringLiteral("showMerged"))->click();
        QCOMPARE(f.app->selection(), std::optional(SidebarItem::objects(QStringLiteral("party"))));
        QCOMPARE(f.app->selectedObjectID(), merged.mergedInto);
    }

    void unfoldedCardsSurviveAFresherCopy()
    {
        PageFixture f;
        BusinessObject object = awaited(f.app->loadObject(f.customerID));
        ObjectDocument document(f.environment(), object, std::nullopt, true);
        document.recordCards().at(1)->setExpanded(true);
        object.name = QStringLiteral("Fjellbris");
        // The records are the same and only the name differs, so the open state of the middle card
        // has to carry over.
        document.setObject(object, std::nullopt, true);
        QCOMPARE(document.windowTitle(), QStringLiteral("Fjellbris"));
        QList<bool> expanded;
        // The cards are fetched again after setObject(), since pointers taken earlier may no
        // longer belong to the document.
        for (RecordCard *card : document.recordCards())
            expanded << card->isExpanded();
        QCOMPARE(expanded, (QList<bool> {false, true, false}));
    }

    void writingItDown()
    {
        PageFixture f(Role::editor);
        f.allowClaude();
        BusinessObject object = awaited(f.app->loadObject(f.customerID));
        ObjectDocument document(f.environment(), object, std::nullopt, false);
        QVERIFY(document.addMenu());
        // Writing by hand only leaves an editor request with the app. It has to say that the new
        // entry is about something, which ties it to the object.
        document.writeIt();
        QVERIFY(f.app->editorRequest());
        QVERIFY(f.app->editorRequest()->isAbout());

        // The conversation holds an earlier talk: a new one starts.
        f.conversation->send(QStringLiteral("Earlier"));
        // While the earlier turn runs nothing can be sent, and the draft action is disabled along
        // with it. finishTurn() below releases both.
        QTRY_VERIFY(!f.conversation->canSend());
        QTRY_COMPARE(f.conversationEngine.channels.size(), 1);
        QVERIFY(!document.draftAction()->isEnabled());
        f.conversationEngine.channels.last()->finishTurn();
        QTRY_VERIFY(f.conversation->canSend());
        QVERIFY(document.draftAction()->isEnabled());
        document.draftAction()->trigger();
        // The earlier message is missing from the list, which shows that the draft began a fresh
        // talk. The second channel confirms it.
        QTRY_COMPARE(userTexts(*f.conversation), QStringList {QStringLiteral("Let's write down what we know about Fjellbris Kaffebar AS.")});
        QCOMPARE(f.app->selection(), std::optional(SidebarItem::conversation()));
        QTRY_COMPARE(f.conversationEngine.channels.size(), 2);
        // The channel exists before anything is sent on it, so the test waits before it reads the
        // last prompt.
        QTRY_VERIFY(!f.conversationEngine.channels.last()->sent.isEmpty());
        const QString prompt = f.conversationEngine.channels.last()->sent.last();
        // The prompt names the object by its id, without braces and in lower case, as well as the
        // kind of entry to write.
        QVERIFY(prompt.contains(f.customerID.toString(QUuid::WithoutBraces).toLower()));
        QVERIFY(prompt.contains(QStringLiteral("customer entry (type customer)")));
    }

    // Clicked in the open menu on the page in the conversation's panel: the
    // item may move the selection or start a talk while the menu still
    // handles the click.
    void addWhatWeKnowFromTheOpenMenu_data()
    {
        // These are the names by which the helper finds the entry in the open menu.
        QTest::addColumn<QString>("item");
        QTest::newRow("write it") << QStringLiteral("writeIt");
        QTest::newRow("let Wenlo draft it") << QStringLiteral("letWenloDraft");
    }
    void addWhatWeKnowFromTheOpenMenu()
    {
        QFETCH(QString, item);
        PageFixture f(Role::editor);
        f.allowClaude();
        f.conversation->send(QStringLiteral("Earlier"));
        QTRY_COMPARE(f.conversationEngine.channels.size(), 1);
        // The earlier turn is finished first, because the draft item is disabled as long as the
        // conversation cannot send.
        f.conversationEngine.channels.last()->finishTurn();
        QTRY_VERIFY(f.conversation->canSend());
        ConversationDetailView panel(f.environment());
        panel.resize(1000, 700);
        panel.show();
        // Citing an object is what makes the conversation panel build an object page, so the page
        // is looked up only afterwards.
        f.app->setCitedObjectID(f.customerID);
        QTRY_VERIFY(panel.findChild<ObjectDetailView *>(QStringLiteral("panel-object")));
        auto *page = panel.findChild<ObjectDetailView *>(QStringLiteral("panel-object"));
        QTRY_VERIFY(page->document() && page->document()->addMenu());
        QToolButton *add = page->document()->addMenu();
        // Guarded, because the chosen item may replace the page and destroy the menu with it.
        const QPointer<QMenu> menu = add->menu();
        // Has to be prepared before the press: the press opens the menu and may not return until
        // that menu is closed.
        clickWhenOpen(menu, item);
        QTest::mousePress(add, Qt::LeftButton);
        if (item == u"writeIt") {
            QTRY_VERIFY(f.app->editorRequest());
            QVERIFY(f.app->editorRequest()->isAbout());
        } else {
            QTRY_COMPARE(f.app->selection(), std::optional(SidebarItem::conversation()));
            QCOMPARE(userTexts(*f.conversation),
                QStringList {QStringLiteral("Let's write down what we know about Fjellbris Kaffebar AS.")});
        }
        // Both endings are accepted: the menu is gone with its page, or it still exists but is
        // closed.
        QVERIFY(!menu || !menu->isVisible());
    }

    // MARK: Page

    void whoMaySeparate_data()
    {
        // Separating needs both a deciding role and more than one record, since a single record
        // has nothing to be separated from.
        QTest::addColumn<Role>("role");
        QTest::addColumn<bool>("oneRecord");
        QTest::addColumn<bool>("canSplit");
        QTest::newRow("owner, three records") << Role::owner << false << true;
        QTest::newRow("admin, three records") << Role::admin << false << true;
        QTest::newRow("owner, one record") << Role::owner << true << false;
        QTest::newRow("editor") << Role::editor << false << false;
        QTest::newRow("viewer") << Role::viewer << false << false;
    }
    void whoMaySeparate()
    {
        QFETCH(Role, role);
        QFETCH(bool, oneRecord);
        QFETCH(bool, canSplit);
        PageFixture f(role);
        QUuid id = f.customerID;
        if (oneRecord) {
            BusinessObject single = awaited(f.app->loadObject(id));
            // The copy gets an id of its own, so it does not collide in the sample with the
            // customer that has three records.
            single.id = QUuid::createUuid();
            single.records = {single.records.first()};
            f.sample->addObject(single);
            id = single.id;
        }
        ObjectDetailView page(f.environment(), id);
        QTRY_VERIFY(page.document());
        QCOMPARE(page.canSplit(), canSplit);
        // The cards have to agree with the page: none may offer an action that the page would
        // refuse.
        for (RecordCard *card : page.document()->recordCards())
            QCOMPARE(card->actions() != nullptr, canSplit);
    }

    void separatingARecord()
    {
        PageFixture f;
        // Selects the customer in the app, so that the later move of the selection to the new
        // object can be seen.
        f.app->openObject(f.customerID, QStringLiteral("party"));
        ObjectDetailView page(f.environment(), f.customerID);
        QTRY_VERIFY(page.document());
        // A copy, since the page's object is replaced when it loads again after the separation.
        const BusinessRecord crm = page.object()->records.last();

        // Cancelled: nothing changes.
        page.document()->recordCards().last()->actions()->menu()->actions().first()->trigger();
        QCOMPARE(page.splitTitle(), QStringLiteral("Separate the record from CRM?"));
        QVERIFY(page.splitDialog());
        QCOMPARE(page.splitDialog()->informativeText(),
            QStringLiteral("CRM's record (account A-3310) becomes its own entry. Wenlo won't suggest joining them again."));
        test::screenshot(*page.splitDialog(), QStringLiteral("object-split-confirmation"));
        applyAppearance(Appearance::dark);
        test::screenshot(*page.splitDialog(), QStringLiteral("object-split-confirmation-dark"));
        // The appearance is put back while the dialog is open, so the rest of the test runs in the
        // light one.
        applyAppearance(Appearance::light);
        page.splitDialog()->findChild<QPushButton *>(QStringLiteral("confirmCancel"))->click();
        QVERIFY(!page.splitting());
        QCOMPARE(page.splitTitle(), QString());
        // The count is taken at the service: cancelling must not reach it at all.
        QCOMPARE(f.script->count(QStringLiteral("splitObject")), 0);

        // Confirmed twice over: one separation, then the page shows the
        // object again without the record, and the library the new object.
        const qint64 revision = f.app->businessRevision();
        page.requestSplit(crm);
        QPushButton *separate = page.splitDialog()->findChild<QPushButton *>(QStringLiteral("makeSeparate"));
        separate->click();
        // The click has already started the separation. This second confirmation must find it
        // under way and do nothing, which the count of 1 below proves.
        page.confirmSplit();
        QTRY_COMPARE(f.app->businessRevision(), revision + 1);
        QCOMPARE(f.script->count(QStringLiteral("splitObject")), 1);
        // The page loads again by itself after the revision moves, and of three records two
        // remain.
        QTRY_COMPARE(page.object()->records.size(), 2);
        QVERIFY(f.app->selectedObjectID() != f.customerID);
        // Differing from the customer is not enough, because no selection would differ too.
        // Something must be selected.
        QVERIFY(f.app->selectedObjectID());
        QVERIFY(!f.app->actionError());
    }

    void aFailedSeparationIsTheModelsError()
    {
        PageFixture f;
        ObjectDetailView page(f.environment(), f.customerID);
        QTRY_VERIFY(page.document());
        f.script->failures.insert(QStringLiteral("splitObject"), WenloError::unreachable(QStringLiteral("Offline")));
        page.requestSplit(page.object()->records.first());
        // Called directly instead of pressing the button, as the dialog itself is covered by
        // separatingARecord.
        page.confirmSplit();
        QTRY_VERIFY(f.app->actionError());
        // The error belongs to the app model. The page keeps its three records and goes on showing
        // the document, not an error page.
        QCOMPARE(page.object()->records.size(), 3);
        QCOMPARE(page.shownPage(), page.document());
    }

    void loadFailures()
    {
        PageFixture f;
        // First load fails: the error as the server words it.
        f.script->failures.insert(QStringLiteral("object"), WenloError::unreachable(QStringLiteral("No <b>route</b>")));
        {
        ObjectDetailView failing(f.environment(), f.customerID);
        QTRY_VERIFY(failing.loadError());
        QCOMPARE(failing.shownPage(), failing.unavailable());
        QCOMPARE(failing.unavailable()->titleLabel()->text(), QStringLiteral("Couldn't load"));
        QCOMPARE(failing.unavailable()->messageLabel()->text(), *failing.loadError());
        // The failure text contains markup on purpose. Plain text keeps the tags as characters and
        // stops them from formatting the message.
        QCOMPARE(failing.unavailable()->messageLabel()->textFormat(), Qt::PlainText);
        }

        // A later success replaces it; a failed reload keeps the object.
        f.script->failures.clear();
        f.app->openObject(f.customerID, QStringLiteral("party"));
        ObjectDetailView page(f.environment(), f.customerID);
        QTRY_VERIFY(page.document());
        // Set after the first load has succeeded, so it strikes the reload. bumpRevision() itself
        // uses the splitObject call, which this failure does not touch.
        f.script->failures.insert(QStringLiteral("object"), WenloError::unreachable(QStringLiteral("Offline")));
        const qsizetype calls = f.script->count(QStringLiteral("object"));
        f.bumpRevision();
        // The count shows that the page reloaded once for the one change, before its error is
        // looked at.
        QTRY_COMPARE(f.script->count(QStringLiteral("object")), calls + 1);
        QTRY_VERIFY(page.loadError());
        // An object already loaded outranks a failed reload: the error is kept, but the document
        // stays in view.
        QCOMPARE(page.shownPage(), page.document());
        QVERIFY(page.object());
    }

    void aSupersededLoadNeverShows_data()
    {
        QTest::addColumn<bool>("failing");
        QTest::newRow("answered with a failure") << true;
        QTest::newRow("answered with another object") << false;
    }
    void aSupersededLoadNeverShows()
    {
        QFETCH(bool, failing);
        PageFixture f;
        // Set by hand instead of through hold(), because two loads need two gates. The shared
        // pointer keeps this gate alive after the map entry is replaced below.
        const std::shared_ptr<Gate> first = f.script->gates[QStringLiteral("object")] = std::make_shared<Gate>();
        first->hold();
        ObjectDetailView page(f.environment(), f.customerID);
        // Waits until the first load has reached its gate. Replacing the entry sooner could send
        // both loads to the second one.
        QTRY_COMPARE(first->waiting(), 1);
        // The load a change elsewhere starts waits at a gate of its own, so
        // the superseded one can answer last.
        Gate &second = *(f.script->gates[QStringLiteral("object")] = std::make_shared<Gate>());
        second.hold();
        f.bumpRevision();
        QTRY_COMPARE(second.waiting(), 1);
        // The newer load is answered first, so the older one comes back to a page that already
        // shows its object.
        second.open();
        QTRY_VERIFY(page.document());
        QCOMPARE(page.object()->records.size(), 3);
        // Arranged after the newer answer has arrived, so it can reach only the load still held at
        // the first gate.
        if (failing)
            f.script->failures.insert(QStringLiteral("object"), WenloError::server(QStringLiteral("busy")));
        else // What the superseded load reads: a record gone, unknown to the model.
            awaited(f.sample->splitObject(f.customerID, {page.object()->records.first().id}));
        first->open();
        settleEvents();
        // A page that accepted the late answer would show two records here, or a load error in the
        // failing row.
        QCOMPARE(page.object()->records.size(), 3);
        QCOMPARE(page.document()->recordCards().size(), 3);
        QVERIFY(!page.loadError());
    }

    void closingWhileLoading()
    {
        PageFixture f;
        Gate &gate = f.script->hold(QStringLiteral("object"));
        // On the heap, so that the page can be destroyed in the middle of its load.
        auto *page = new ObjectDetailView(f.environment(), f.customerID);
        QTRY_COMPARE(gate.waiting(), 1);
        delete page;
        // The answer arrives after the page is gone. There is nothing left to compare: the test
        // passes if handling the late answer does not crash.
        gate.open();
        settleEvents();
    }

    void conversationPanelShowsThePage()
    {
        PageFixture f;
        ConversationDetailView panel(f.environment());
        panel.resize(1000, 700);
        // The app is put on the conversation first and cites the object second, which is the state
        // in which the panel places the object page beside the talk.
        f.app->setSelection(SidebarItem::conversation());
        f.app->setCitedObjectID(f.customerID);
        QTRY_VERIFY(panel.findChild<ObjectDetailView *>(QStringLiteral("panel-object")));
        auto *page = panel.findChild<ObjectDetailView *>(QStringLiteral("panel-object"));
        QCOMPARE(page->objectID(), f.customerID);
        QTRY_VERIFY(page->document());
        // The title comes from the loaded object, so it is read only once the document exists.
        QCOMPARE(page->windowTitle(), QStringLiteral("Fjellbris Kaffebar AS"));
    }

    // MARK: Screenshots

    void screenshots()
    {
        PageFixture f;
        // Two widths and two appearances give four pages, each taken at two heights: eight
        // pictures, such as business_object_page_760_light and the same name with _tall.
        for (const int width : {760, 520})
            for (const bool dark : {false, true}) {
                applyAppearance(dark ? Appearance::dark : Appearance::light);
                ObjectDetailView page(f.environment(), f.customerID);
                QTRY_VERIFY(page.document());
                // The third card is unfolded so that the pictures contain a grid of values besides
                // the folded cards.
                page.document()->recordCards().at(2)->setExpanded(true);
                const QString name = QStringLiteral("business_object_page_%1_%2")
                                         .arg(width)
                                         .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
                screenshot(page, name, QSize(width, 760));
                screenshot(page, name + QStringLiteral("_tall"), QSize(width, 1500));
            }
    }

};

// The test class is declared in this source file, so the moc output included below has to follow
// its definition.
WENLO_WIDGET_TEST_MAIN(TestBusinessObjectPage)
#include "tst_business_object_page.moc"
