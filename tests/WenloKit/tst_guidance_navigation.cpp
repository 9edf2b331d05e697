/*
 * Checks navigation logic against fixed answers: how sidebar items compare, hash and turn into
 * entity queries, how entity types fall into groups, and how wide a panel becomes. Qt Test runs
 * each private slot as a test. A slot with a partner ending in _data runs once for each row the
 * partner adds and reads that row with QFETCH, so column names and types must agree in both. The
 * slots share no state and don't depend on their order.
 */
#include "TestSupport.h"

#include "WenloKit/Guidance/Navigation.h"
#include "WenloKit/Guidance/PanelLayout.h"

#include <QtTest>

using namespace wenlo;

namespace {

// A test chooses just the key; name and plural follow from it, so "policy" gets the plural
// "policys".
EntityType type(const char *key)
{
    EntityType t;
    t.key = QString::fromUtf8(key);
    t.name = t.key;
    t.pluralName = t.key + u's';
    return t;
}

QStringList keys(const QList<EntityType> &types)
{
    QStringList result;
    for (const auto &t : types)
        result.append(t.key);
    return result;
}

} // namespace

// Test columns carry their values through Qt's metatype system. The declarations have to stand at
// global scope, outside any namespace.
Q_DECLARE_METATYPE(wenlo::SidebarItem)
Q_DECLARE_METATYPE(std::optional<wenlo::EntityQuery>)

class TestGuidanceNavigation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sidebarItemsCompareByCaseAndPayload()
    {
        QVERIFY(SidebarItem::review(ReviewTab::drafts) != SidebarItem::review(ReviewTab::changes));
        // The same text under two different cases must stay unequal, so comparing the payload
        // alone would not be enough.
        QVERIFY(SidebarItem::type(QStringLiteral("policy")) != SidebarItem::objects(QStringLiteral("policy")));
        QCOMPARE(SidebarItem::type(QStringLiteral("policy")), SidebarItem::type(QStringLiteral("policy")));
        QCOMPARE(qHash(SidebarItem::review(ReviewTab::matches)), qHash(SidebarItem::review(ReviewTab::matches)));
        // Equality doesn't oblige two unequal items to hash differently, but the case is expected
        // to take part in the hash, so that "a" as a type and "a" as objects come apart.
        QVERIFY(qHash(SidebarItem::type(QStringLiteral("a"))) != qHash(SidebarItem::objects(QStringLiteral("a"))));
        QSet<SidebarItem> set {SidebarItem::today(), SidebarItem::today(), SidebarItem::all()};
        QCOMPARE(set.size(), 2);
    }

    void entityQueries_data()
    {
        QTest::addColumn<SidebarItem>("item");
        QTest::addColumn<std::optional<EntityQuery>>("query");
        // A row value must have exactly the column's type. A bare std::nullopt would be a type of
        // its own, hence this typed empty optional and the std::optional(...) around the others.
        const std::optional<EntityQuery> none;
        QTest::newRow("type") << SidebarItem::type(QStringLiteral("policy"))
                              << std::optional(EntityQuery {QStringLiteral("policy"), QString(), false});
        QTest::newRow("all") << SidebarItem::all() << std::optional(EntityQuery {std::nullopt, QString(), false});
        // Of the two review tabs in this table, changes has a query and drafts has none. It
        // differs from the query for all items only in the last field, which is true here.
        QTest::newRow("changes") << SidebarItem::review(ReviewTab::changes)
                                 << std::optional(EntityQuery {std::nullopt, QString(), true});
        QTest::newRow("drafts") << SidebarItem::review(ReviewTab::drafts) << none;
        QTest::newRow("objects") << SidebarItem::objects(QStringLiteral("policy")) << none;
        QTest::newRow("today") << SidebarItem::today() << none;
        QTest::newRow("health") << SidebarItem::health() << none;
        QTest::newRow("conversation") << SidebarItem::conversation() << none;
    }

    void entityQueries()
    {
        QFETCH(SidebarItem, item);
        QFETCH(std::optional<EntityQuery>, query);
        QCOMPARE(item.entityQuery(), query);
    }

    void rawValuesAreExact()
    {
        QCOMPARE(fromWireName<ReviewTab>(u"questions"), ReviewTab::questions);
        // The whole name has to match: a missing letter, or a capital as in "Goals" below, gives
        // no value instead of a near match.
        QCOMPARE(fromWireName<ReviewTab>(u"question"), std::nullopt);
        QCOMPARE(fromWireName<TypeGroup>(u"goals"), TypeGroup::goals);
        QCOMPARE(fromWireName<TypeGroup>(u"Goals"), std::nullopt);
        QCOMPARE(typeGroupTitle(TypeGroup::custom), QStringLiteral("Other"));
    }

    void groupsOfTypes()
    {
        // No types give no groups at all, so a group without types is left out, not returned
        // empty.
        QCOMPARE(typeGroupsOf({}).size(), 0);
        // Keys are matched with their case. "Mission" is unknown and lands in the custom group,
        // while "mission" belongs to identity.
        QCOMPARE(typeGroupOf(type("Mission")), TypeGroup::custom);
        QCOMPARE(typeGroupOf(type("mission")), TypeGroup::identity);

        // Groups in their fixed order, types in input order, duplicates kept.
        const auto groups = typeGroupsOf({type("zebra"), type("policy"), type("mission"), type("routine"),
                                          type("aardvark"), type("policy"), type("icp")});
        QCOMPARE(groups.size(), 5);
        QCOMPARE(groups[0].first, TypeGroup::goals);
        QCOMPARE(keys(groups[0].second), QStringList {QStringLiteral("routine")});
        QCOMPARE(groups[1].first, TypeGroup::identity);
        QCOMPARE(groups[2].first, TypeGroup::market);
        QCOMPARE(groups[3].first, TypeGroup::organization);
        QCOMPARE(keys(groups[3].second), (QStringList {QStringLiteral("policy"), QStringLiteral("policy")}));
        QCOMPARE(groups[4].first, TypeGroup::custom);
        // zebra stays ahead of aardvark because it came first in the input; nothing is sorted by
        // name inside a group.
        QCOMPARE(keys(groups[4].second), (QStringList {QStringLiteral("zebra"), QStringLiteral("aardvark")}));
    }

    void panelWidth_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("panel");
        QTest::newRow("room 620") << 1000.0 << 0.45 << 450.0;
        // The share asks for 1600 * 0.6 = 960, which is cut to 680. In the next row 800 * 0.3 =
        // 240 is raised to 340.
        QTest::newRow("lowered to the room") << 1600.0 << 0.6 << 680.0;
        QTest::newRow("raised to the minimum") << 800.0 << 0.3 << 340.0;
        // Here 700 * 0.6 = 420, but the answer is 350, half the width.
        QTest::newRow("narrow: half") << 700.0 << 0.6 << 350.0;
        QTest::newRow("zero") << 0.0 << 0.45 << 0.0;
        // A negative width is treated like zero, so the panel's width never comes out negative in
        // these rows.
        QTest::newRow("negative") << -50.0 << 0.45 << 0.0;
    }

    void panelWidth()
    {
        QFETCH(double, width);
        QFETCH(double, share);
        QFETCH(double, panel);
        QCOMPARE(PanelLayout::panelWidth(width, share), panel);
    }

    void panelDragAndWideness()
    {
        // A drag to the negative side widens the panel: 0.45 + 250 / 1000 = 0.70, held at the
        // upper limit 0.6. The opposite drag gives 0.20, raised to the lower limit 0.3.
        QCOMPARE(PanelLayout::draggedShare(0.45, -250, 1000), 0.6);
        QCOMPARE(PanelLayout::draggedShare(0.45, 250, 1000), 0.3);
        // 0.45 - 0.1 / 1 = 0.35. Dividing by the real width 0.5 would give 0.25, which the lower
        // limit would turn into 0.3.
        QCOMPARE(PanelLayout::draggedShare(0.45, 0.1, 0.5), 0.35); // divided by 1 below a width of 1
        // The limit itself counts as wide: 1140 passes and half a unit less does not.
        QVERIFY(!PanelLayout::isWide(1139.5));
        QVERIFY(PanelLayout::isWide(1140));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// here, after the class is complete.
WENLO_TEST_MAIN(TestGuidanceNavigation)
#include "tst_guidance_navigation.moc"
