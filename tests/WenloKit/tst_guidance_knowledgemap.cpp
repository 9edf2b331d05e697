/*
 * Checks the summaries built from a set of entries: short facts per type, the feeds the knowledge
 * came from, the text on what needs attention, and the ranked list of gaps. The builders make
 * minimal types, entries, sources and health records, and each test combines them so that sorting,
 * counting and filtering all show in one expected result. Many expected values are full English
 * sentences, so plurals, separators and the "and 1 more" endings are covered as well. Input order
 * often differs from the expected order on purpose.
 */
#include "TestSupport.h"

#include "WenloKit/Guidance/KnowledgeMap.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::KnowledgeMap;
using test::uuid;

namespace {

// The plural is passed separately because the texts are built from it, as in "Nothing about
// missions yet". The single body field is there for the facts test, which fills it in.
EntityType type(const char *key, const char *plural, const char *summary = "")
{
    EntityType t;
    t.key = QString::fromUtf8(key);
    t.name = t.key;
    t.pluralName = QString::fromUtf8(plural);
    t.summary = QString::fromUtf8(summary);
    t.symbol = QStringLiteral("sym.") + t.key;
    t.fields = {FieldDefinition {QStringLiteral("body"), QStringLiteral("Body"), FieldKind::text, false, {}, {}}};
    return t;
}

// The version is set because entries without one are left out of the facts. Tests that need such
// an entry reset it.
Entity entry(int n, const char *typeKey, const char *title, QList<Source> sources = {})
{
    Entity e;
    e.id = uuid(n);
    e.typeKey = QString::fromUtf8(typeKey);
    e.title = QString::fromUtf8(title);
    e.version = 1;
    e.sources = std::move(sources);
    return e;
}

Source link(const char *url)
{
    return Source {Source::Kind::url, QString(), QUrl(QString::fromUtf8(url)), std::nullopt};
}

// A source without a URL, for kinds where the kind alone decides the feed.
Source of(Source::Kind kind)
{
    return Source {kind, QString(), std::nullopt, std::nullopt};
}

// The last argument is a number of gaps, not a list. With 3, the gaps are labelled Field 0 to
// Field 2 and each has a count of 1.
TypeHealth health(const EntityType &t, qint64 entries, qint64 complete, qint64 stale = 0, qint64 questions = 0,
                  qint64 gaps = 0)
{
    TypeHealth h;
    h.type = t;
    h.entries = entries;
    h.complete = complete;
    h.stale = stale;
    h.openQuestions = questions;
    for (int i = 0; i < gaps; ++i)
        h.gaps.append(TypeHealth::Gap {FieldDefinition {QStringLiteral("f%1").arg(i), QStringLiteral("Field %1").arg(i),
                                                        FieldKind::text, false, {}, {}},
                                       1});
    return h;
}

QStringList gapIDs(const QList<Gap> &gaps)
{
    QStringList ids;
    for (const auto &g : gaps)
        ids.append(g.id);
    return ids;
}

} // namespace

// The macro specializes a template in the global namespace, so it has to stand outside the unnamed
// namespace and name the type in full. It must also come before the test that uses TypeHealth as a
// column type.
Q_DECLARE_METATYPE(wenlo::TypeHealth)

class TestGuidanceKnowledgeMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void facts()
    {
        // The calls are qualified because the test slots have the same names as the functions and
        // would hide them.
        QVERIFY(KnowledgeMap::facts({}, {}).isEmpty());
        const EntityType mission = type("mission", "Missions");
        const EntityType product = type("product", "Products");
        const EntityType empty = type("policy", "Policies");
        Entity withText = entry(1, "mission", "Our mission");
        // The line break has to come out as a space, so that the fact fits on one line.
        withText.fields.insert(QStringLiteral("body"), FieldValue::text(QStringLiteral("Make\nthings")));
        Entity archived = entry(2, "policy", "Old");
        // Neither policy entry counts, one being archived and the other without a version. The
        // policy type then has no fact, and only two groups are expected below.
        archived.status = EntityStatus::archived;
        Entity draftOnly = entry(3, "policy", "New");
        draftOnly.version.reset();

        QList<Entity> entries {withText, archived, draftOnly};
        // Seven names, one more than a fact lists. Capitals sort before small letters, so alpha
        // ends up last and becomes the "1 more".
        const char *names[] = {"Gamma", "alpha", "Beta", "Delta", "Epsilon", "Zeta", "Eta"};
        for (int i = 0; i < 7; ++i)
            entries.append(entry(10 + i, "product", names[i]));

        // The types are passed with product first, yet identity has to lead: the groups have an
        // order of their own.
        const auto result = KnowledgeMap::facts({product, empty, mission}, entries);
        QCOMPARE(result.size(), 2);
        QCOMPARE(result[0].first, TypeGroup::identity);
        QCOMPARE(result[0].second.first().text, QStringLiteral("Make things"));
        QCOMPARE(result[0].second.first().entryID, uuid(1));
        QCOMPARE(result[1].first, TypeGroup::market);
        const Fact products = result[1].second.first();
        QCOMPARE(products.text, QStringLiteral("Beta, Delta, Epsilon, Eta, Gamma, Zeta and 1 more"));
        // A fact points to an entry only if it stands for exactly one, like the mission above.
        // With seven products there is no single one to open.
        QCOMPARE(products.entryID, std::nullopt);
        QCOMPARE(products.label, QStringLiteral("Products"));

        // Two titles are sorted and joined with "and"; a single title, without body text, stands
        // alone.
        const auto two = KnowledgeMap::fact(product, KnowledgeMap::entriesByType({entry(1, "product", "B"), entry(2, "product", "A")}));
        QCOMPARE(two->text, QStringLiteral("A and B"));
        QCOMPARE(KnowledgeMap::fact(product, KnowledgeMap::entriesByType({entry(1, "product", "Solo")}))->text,
                 QStringLiteral("Solo"));
    }

    void feeds()
    {
        QVERIFY(KnowledgeMap::feeds({}, {}, {}).isEmpty());
        // An entry counts once per feed, however many of its sources belong there. Entry 1 has two
        // links but adds one to web, and entry 4 adds the other, giving web=2. Entry 2 counts for
        // both conversations and documents, entry 5 without sources counts as manual, and the host
        // in capitals in entry 3 is still recognized as gmail.
        const QList<Entity> entries {
            entry(1, "a", "1", {link("https://www.acme.no/a"), link("https://www.acme.no/b")}),
            entry(2, "a", "2", {of(Source::Kind::conversation), of(Source::Kind::file)}),
            entry(3, "a", "3", {link("https://MAIL.GOOGLE.COM/x")}),
            entry(4, "a", "4", {link("https://docs.google.com/d"), link("https://other.org/p")}),
            entry(5, "a", "5"),
            entry(6, "a", "6", {of(Source::Kind::conversation)}),
        };
        const QHash<QString, QString> tools {{QStringLiteral("gmail"), QStringLiteral("Sales inbox")}};
        // The source with 0 records must not appear among the feeds.
        const auto feeds = KnowledgeMap::feeds(entries, tools,
                                               {{QStringLiteral("Fiken"), QStringLiteral("fiken"), 1200},
                                                {QStringLiteral("Empty"), QStringLiteral("mystore"), 0},
                                                {QStringLiteral("Cropster"), QStringLiteral("cropster"), 2}});
        // Joins id and count in one string, so a single comparison covers which feeds exist, their
        // order and their numbers.
        QStringList ids;
        for (const auto &feed : feeds)
            ids.append(feed.id() + QLatin1Char('=') + QString::number(feed.count));
        QCOMPARE(ids, (QStringList {QStringLiteral("records.Fiken=1200"), QStringLiteral("conversations=2"),
                                    QStringLiteral("web=2"), QStringLiteral("records.Cropster=2"),
                                    QStringLiteral("gmail=1"), QStringLiteral("drive=1"),
                                    QStringLiteral("documents=1"), QStringLiteral("manual=1")}));
        const Feed web = feeds[2];
        QCOMPARE(web.detail, QStringLiteral("acme.no, other.org"));
        // The name given for the connected tool replaces the general name of the feed.
        QCOMPARE(feeds[4].name, QStringLiteral("Sales inbox"));
        QCOMPARE(feeds[0].symbol, QStringLiteral("building.columns"));
        // Checks the thousands separator and, with the next line, that the singular is used for
        // exactly 1.
        QCOMPARE(feeds[0].countText(), QStringLiteral("1,200 records"));
        QCOMPARE(feeds[4].countText(), QStringLiteral("1 entry"));

        // A connected tool is listed even before an entry comes from it, unlike a record source
        // with nothing in it.
        const auto onlyTool = KnowledgeMap::feeds({}, tools, {});
        QCOMPARE(onlyTool.size(), 1);
        QCOMPARE(onlyTool.first().kind, Feed::Kind::gmail);
        QCOMPARE(onlyTool.first().countText(), QStringLiteral("0 entries"));
    }

    void siteSummary()
    {
        QCOMPARE(KnowledgeMap::siteSummary({}), QString());
        // The highest count comes first, so c.no with 5 leads. The others tie at 1 and go by name,
        // which makes a.no second although b.no is given before it. Two sites are named and the
        // remaining four are counted.
        QCOMPARE(KnowledgeMap::siteSummary({{QStringLiteral("b.no"), 1}, {QStringLiteral("a.no"), 1},
                                            {QStringLiteral("c.no"), 5}, {QStringLiteral("d.no"), 1},
                                            {QStringLiteral("e.no"), 1}, {QStringLiteral("f.no"), 1}}),
                 QStringLiteral("c.no, a.no and 4 more"));
    }

    void attentionText_data()
    {
        QTest::addColumn<TypeHealth>("health");
        QTest::addColumn<std::optional<QString>>("text");
        const EntityType t = type("x", "Xs");
        // Two of three entries are incomplete, but no missing field is known, so there is nothing
        // to say.
        QTest::newRow("nothing") << health(t, 3, 1) << std::optional<QString>();
        QTest::newRow("stale") << health(t, 3, 3, 3) << std::optional(QStringLiteral("3 out of date"));
        // Only the first missing field is named, with a small initial letter; the other two are
        // counted.
        QTest::newRow("gaps and a question")
            << health(t, 3, 1, 0, 1, 3) << std::optional(QStringLiteral("Missing field 0 and 2 more · 1 open question"));
        TypeHealth changed = health(t, 3, 3, 0, 2, 1);
        // Set by hand because the helper has no argument for it.
        changed.sourcesChanged = 1;
        QTest::newRow("all parts") << changed
                                   << std::optional(QStringLiteral("Missing field 0 · 2 open questions · 1 source changed"));
    }

    void attentionText()
    {
        QFETCH(TypeHealth, health);
        QFETCH(std::optional<QString>, text);
        QCOMPARE(KnowledgeMap::attentionText(health), text);
    }

    void gaps()
    {
        const EntityType mission = type("mission", "Missions", "Why we exist");
        const EntityType vision = type("vision", "Visions");
        const EntityType policy = type("policy", "Policies");
        const EntityType playbook = type("playbook", "Playbooks");
        const EntityType custom = type("custom", "Customs");
        const EntityType pricing = type("pricing", "Prices");
        // Mission and pricing aren't started, so they lead the expected gaps in this order. Vision
        // is started and can appear only through its health record.
        const QList<ChecklistItem> checklist {
            ChecklistItem {mission, ChecklistItem::State::notStarted, 0, QStringLiteral("p1")},
            ChecklistItem {vision, ChecklistItem::State::started, 0, QStringLiteral("p2")},
            ChecklistItem {pricing, ChecklistItem::State::notStarted, 0, QStringLiteral("p3")},
        };
        // Custom is listed first but expected last. Vision and custom appear because of their
        // stale entries, 2 and 1, and playbook with 0 entries causes the policies gap.
        const QList<TypeHealth> healths {health(custom, 2, 0, 1), health(policy, 2, 2), health(playbook, 0, 0),
                                         health(pricing, 4, 1, 0, 0, 0), health(vision, 3, 3, 2)};
        const auto gaps = KnowledgeMap::gaps(healths, checklist);
        // Pricing has only incomplete entries without missing fields: no text,
        // not picked.
        QCOMPARE(gapIDs(gaps), (QStringList {QStringLiteral("mission"), QStringLiteral("pricing"),
                                             QStringLiteral("vision"), QStringLiteral("policies"),
                                             QStringLiteral("custom")}));
        // The title uses the plural with a small initial letter, and the detail below is the
        // summary of the type.
        QCOMPARE(gaps[0].title, QStringLiteral("Nothing about missions yet"));
        QCOMPARE(gaps[0].detail, QStringLiteral("Why we exist"));
        QCOMPARE(gaps[0].action, Gap::Action::startTopic(checklist[0]));
        // Pricing has no summary, so a fixed text takes its place. It is in the list only because
        // of its checklist item.
        QCOMPARE(gaps[1].detail, QStringLiteral("One of the essentials"));
        QCOMPARE(gaps[2].action, Gap::Action::openTopic(QStringLiteral("vision")));
        QCOMPARE(gaps[2].detail, QStringLiteral("2 out of date"));
        // There are two policies, so only the missing half of the pair is named. The last check
        // has neither and names both.
        QCOMPARE(gaps[3].title, QStringLiteral("No playbooks yet"));
        QCOMPARE(gaps[3].action, Gap::Action::policies());

        // Without playbooks in the health list, no policies gap at all.
        QVERIFY(!gapIDs(KnowledgeMap::gaps({health(policy, 0, 0)}, {})).contains(QStringLiteral("policies")));
        QCOMPARE(KnowledgeMap::gaps({health(policy, 0, 0), health(playbook, 0, 0)}, {}).first().title,
                 QStringLiteral("No policies or playbooks yet"));
    }
};

WENLO_TEST_MAIN(TestGuidanceKnowledgeMap)
#include "tst_guidance_knowledgemap.moc"
