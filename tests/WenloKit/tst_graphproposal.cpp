/*
 * Pins the wording that explains why a match or relation is proposed, and the rules for identity,
 * detail order and wire names around such proposals. The describe table gives each rule with its
 * English and Norwegian text, and the test runs every row twice, first in the default locale and
 * then in Norwegian. The other tests build groups and members directly and check which id a group
 * takes, which keys a member lists, and that fixedRowID hands out one shared object even to
 * several threads.
 */
#include "TestSupport.h"

#include "WenloKit/Business/GraphProposal.h"

#include <QtTest>

#include <thread>

using namespace wenlo;

namespace {

// Members share one name and type, so a test can tell them apart only by the id made from the
// number.
MatchMember member(int id, BusinessValues values = {})
{
    MatchMember m;
    m.summary.id = test::uuid(id);
    m.summary.typeKey = QStringLiteral("party");
    m.summary.name = QStringLiteral("Fjord AS");
    m.values = std::move(values);
    return m;
}

} // namespace

class TestGraphProposal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void describe_data()
    {
        QTest::addColumn<QString>("rule");
        // An optional column keeps a missing scheme or score apart from an empty string or zero.
        QTest::addColumn<std::optional<QString>>("scheme");
        QTest::addColumn<std::optional<double>>("score");
        QTest::addColumn<bool>("asRelation");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("norwegian");

        // Qt Test needs each value in a row to have exactly the type of its column. A bare
        // std::nullopt has a type of its own, so typed empty values are used.
        const std::optional<QString> noScheme;
        const std::optional<double> noScore;
        const auto scheme = [](const char *s) { return std::optional(QString::fromLatin1(s)); };
        const QString similar = QStringLiteral("similar_name");
        const QString shared = QStringLiteral("shared_identifier");

        // The threshold is inclusive: at exactly 0.95 a relation says that the names match,
        // without a percentage.
        QTest::newRow("relation, names match at 0.95")
            << similar << noScheme << std::optional(0.95) << true << QStringLiteral("Their names match")
            << QStringLiteral("Navnene stemmer");
        // For a relation, a missing score reads as a full match. For a match candidate, the row
        // without score further down shows 0% instead.
        QTest::newRow("relation, names match without score")
            << similar << noScheme << noScore << true << QStringLiteral("Their names match")
            << QStringLiteral("Navnene stemmer");
        // 0.949 rounds to 95 percent, yet it is below the threshold.
        QTest::newRow("relation, names partly match")
            << similar << noScheme << std::optional(0.949) << true << QStringLiteral("Their names partly match (95%)")
            << QStringLiteral("Navnene stemmer delvis (95\u00a0%)");
        // The same 0.95 as in the first row, but not as a relation: the percentage is then shown
        // even at the threshold.
        QTest::newRow("match, similar name")
            << similar << noScheme << std::optional(0.95) << false << QStringLiteral("Similar name (95%)")
            << QStringLiteral("Lignende navn (95\u00a0%)");
        QTest::newRow("match, similar name without score")
            << similar << noScheme << noScore << false << QStringLiteral("Similar name (0%)")
            << QStringLiteral("Lignende navn (0\u00a0%)");

        QTest::newRow("same email") << shared << scheme("email") << noScore << false
                                    << QStringLiteral("Same email address") << QStringLiteral("Samme e-postadresse");
        QTest::newRow("same phone") << shared << scheme("phone") << noScore << false
                                    << QStringLiteral("Same phone number") << QStringLiteral("Samme telefonnummer");
        // The scheme is called domain, but the text speaks of a website.
        QTest::newRow("same website") << shared << scheme("domain") << noScore << true << QStringLiteral("Same website")
                                      << QStringLiteral("Samme nettsted");
        // A scheme without wording of its own gets the general text, the same as when there is no
        // scheme at all.
        QTest::newRow("same org number") << shared << scheme("org_no") << noScore << false
                                         << QStringLiteral("Same identifier") << QStringLiteral("Samme identifikator");
        QTest::newRow("shared, no scheme") << shared << noScheme << noScore << false << QStringLiteral("Same identifier")
                                           << QStringLiteral("Samme identifikator");
        // The score of 1.0 must not show up: for this rule the text has no percentage.
        QTest::newRow("auto conflict") << QStringLiteral("auto_conflict") << noScheme << std::optional(1.0) << false
                                       << QStringLiteral("Share an organisation number or barcode")
                                       << QStringLiteral("Har samme organisasjonsnummer eller strekkode");
        QTest::newRow("agent as relation") << QStringLiteral("agent") << noScheme << noScore << true
                                           << QStringLiteral("Suggested by Claude") << QStringLiteral("Foreslått av Claude");
        QTest::newRow("manual") << QStringLiteral("manual") << noScheme << noScore << false
                                << QStringLiteral("Suggested by a colleague") << QStringLiteral("Foreslått av en kollega");
        // A rule the code doesn't know is shown under its raw name in both languages, so the user
        // still sees a reason instead of an empty text.
        QTest::newRow("newer rule") << QStringLiteral("same_bank_account") << noScheme << std::optional(0.5) << false
                                    << QStringLiteral("same_bank_account") << QStringLiteral("same_bank_account");
        // Rule names are case-sensitive. With a capital A this counts as an unknown rule and comes
        // back as it is, not as the text for agent.
        QTest::newRow("rule is exact") << QStringLiteral("Agent") << noScheme << noScore << false
                                       << QStringLiteral("Agent") << QStringLiteral("Agent");
    }

    void describe()
    {
        QFETCH(QString, rule);
        QFETCH(std::optional<QString>, scheme);
        QFETCH(std::optional<double>, score);
        QFETCH(bool, asRelation);
        // English has to come first, because the Norwegian scope created next lasts until the end
        // of the function.
        QTEST(GraphEvidence::describe(rule, scheme, score, asRelation), "english");
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        QTEST(GraphEvidence::describe(rule, scheme, score, asRelation), "norwegian");
    }

    void groupIdentity()
    {
        // The ids are out of order on purpose. The group takes the id of its first member, 3, not
        // the lowest, and the members stay in the order given, so the one at index 1 has id 1.
        // Reordering the members before the call would change the identity of the group.
        const auto group = MatchGroup::make(QStringLiteral("party"), {member(3), member(1), member(2)}, {},
                                            {QStringLiteral("Same email address")}, 0.9, true);
        QCOMPARE(group.id, test::uuid(3));
        QCOMPARE(group.typeKey, QStringLiteral("party"));
        QCOMPARE(group.reasons, QStringList {QStringLiteral("Same email address")});
        QCOMPARE(group.score, 0.9);
        QVERIFY(group.isSure);
        QCOMPARE(group.memberSummaries().size(), 3);
        QCOMPARE(group.memberSummaries().at(1).id, test::uuid(1));

        // Without members there is no id to take over, so each empty group gets a new one. Two of
        // them must not share an id, or they would pass for the same group.
        const auto empty = MatchGroup::make(QStringLiteral("party"), {}, {}, {}, 0, false);
        const auto other = MatchGroup::make(QStringLiteral("party"), {}, {}, {}, 0, false);
        QVERIFY(!empty.id.isNull());
        QVERIFY(empty.id != other.id);
    }

    void detailKeysNeverHoldName()
    {
        BusinessType party;
        // The type lists name and phone but not city, so the test can see where a key unknown to
        // the type ends up.
        party.fields = {{QStringLiteral("name"), QStringLiteral("Name"), false},
                        {QStringLiteral("phone"), QStringLiteral("Phone"), true}};
        const auto text = BusinessValue::text(QStringLiteral("x"));
        // Three text values and one reference. The reference, erp, is expected in neither list
        // below, and neither is name.
        const auto m = member(1, {{QStringLiteral("name"), {text}},
                                  {QStringLiteral("city"), {text}},
                                  {QStringLiteral("phone"), {text}},
                                  {QStringLiteral("erp"), {BusinessValue::reference(QStringLiteral("7"))}}});
        // With a type, its own fields lead and the rest follow: phone comes before city although
        // city is given first. Passing null is allowed and puts city first.
        QCOMPARE(m.detailKeys(&party), (QStringList {QStringLiteral("phone"), QStringLiteral("city")}));
        QCOMPARE(m.detailKeys(nullptr), (QStringList {QStringLiteral("city"), QStringLiteral("phone")}));
    }

    void kindFromRawValue()
    {
        // Only the exact lower-case spelling is recognized. Other text gives an empty optional
        // rather than a default kind, so the caller has to handle it.
        QCOMPARE(fromWireName<GraphProposal::Kind>(u"merge"), GraphProposal::Kind::merge);
        QCOMPARE(fromWireName<GraphProposal::Kind>(u"relation"), GraphProposal::Kind::relation);
        QCOMPARE(fromWireName<GraphProposal::Kind>(u"Merge"), std::nullopt);
        QCOMPARE(fromWireName<GraphProposal::Kind>(u"RELATION"), std::nullopt);
    }

    void fixedRowIDIsOneValue()
    {
        QCOMPARE(fixedRowID(), QUuid(QStringLiteral("5e5e5e5e-0000-4000-8000-000000000000")));
        // Threads that meet it first at the same time see the same object.
        std::vector<std::thread> threads;
        // Sized before the threads start, so the elements never move, and each thread writes only
        // its own slot. That is why no lock is needed.
        std::vector<const QUuid *> seen(8, nullptr);
        // The index is captured by value because the loop goes on changing it while the threads
        // run. The vector is captured by reference and outlives them, as they are joined below.
        for (std::size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&seen, i] { seen[i] = &fixedRowID(); });
        // Joining makes the threads' writes visible here before they are read. It is also
        // required: destroying a std::thread that is still joinable ends the program.
        for (auto &thread : threads)
            thread.join();
        // Compares addresses, not values, since separate copies with the same UUID would be equal
        // by value.
        for (const QUuid *id : seen)
            QCOMPARE(id, &fixedRowID());
    }
};

WENLO_TEST_MAIN(TestGraphProposal)
#include "tst_graphproposal.moc"
