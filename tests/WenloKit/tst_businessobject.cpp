/*
 * Checks the joined business object and its relation types in memory: display names, the tool
 * behind a value, the order of tools and of value keys, identity strings, equality and hashing.
 * Most cases start from customer(), which builds a fresh object whose values, value sources and
 * records refer to each other by key and by id, so a change there moves several expectations at
 * once. The slots ending in _data supply the rows for the slot of the same name, and QTEST
 * compares with the column it is given.
 */
#include "TestSupport.h"

#include "WenloKit/Business/BusinessObject.h"

#include <QtTest>

using namespace wenlo;

namespace {

// The number serves twice, as the record's id and as its external id: 11 gives test::uuid(11) and
// "11". That lets valueSources below point at a record by repeating its number.
BusinessRecord record(int id, const char *system)
{
    BusinessRecord r;
    r.id = test::uuid(id);
    r.system = QString::fromLatin1(system);
    r.sourceObject = QStringLiteral("customer");
    r.externalID = QString::number(id);
    r.updatedAt = test::utc("2026-03-01T00:00:00Z");
    return r;
}

// An object joined from three records of two tools.
BusinessObject customer()
{
    BusinessObject o;
    o.id = test::uuid(1);
    o.typeKey = QStringLiteral("party");
    o.name = QStringLiteral("Fjord AS");
    // crm_id is the one reference among the values, and it has no entry in valueSources, so it
    // serves both the key filter and the "no source" row.
    o.values = {{QStringLiteral("name"), {BusinessValue::text(QStringLiteral("Fjord AS"))}},
                {QStringLiteral("email"), {BusinessValue::identifier(QStringLiteral("email"), {}, QStringLiteral("a@fjord.no"))}},
                {QStringLiteral("crm_id"), {BusinessValue::reference(QStringLiteral("C-7"))}}};
    // Sources 11 and 12 match records below, while 99 matches none.
    o.valueSources = {{QStringLiteral("name"), test::uuid(11)},
                      {QStringLiteral("email"), test::uuid(12)},
                      {QStringLiteral("phone"), test::uuid(99)}};
    // Shares its system with record 11, so systems() stays at two names until a test renames this
    // one.
    auto deleted = record(13, "Tripletex");
    deleted.isDeleted = true;
    o.records = {record(11, "Tripletex"), record(12, "HubSpot"), deleted};
    return o;
}

} // namespace

class TestBusinessObject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void displayName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("norwegian");
        QTest::newRow("named") << QStringLiteral("Fjord AS") << QStringLiteral("Fjord AS") << QStringLiteral("Fjord AS");
        QTest::newRow("empty") << QString() << QStringLiteral("Unnamed") << QStringLiteral("Uten navn");
        QTest::newRow("a space is a name") << QStringLiteral(" ") << QStringLiteral(" ") << QStringLiteral(" ");
    }

    void displayName()
    {
        QFETCH(QString, name);
        BusinessObjectSummary summary;
        summary.name = name;
        BusinessObject object;
        object.name = name;
        QTEST(summary.displayName(), "english");
        QTEST(object.displayName(), "english");
        // The same two objects are asked again after the switch, so a fallback word kept from the
        // first call would fail the "empty" row.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        QTEST(summary.displayName(), "norwegian");
        QTEST(object.displayName(), "norwegian");
    }

    void sourceSystem_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<QString>>("expected");
        QTest::newRow("first record") << QStringLiteral("name") << std::optional(QStringLiteral("Tripletex"));
        QTest::newRow("second record") << QStringLiteral("email") << std::optional(QStringLiteral("HubSpot"));
        // The key has a source id, 99, but no record carries it, so the answer is an empty
        // optional, as for a key without a source.
        QTest::newRow("record missing") << QStringLiteral("phone") << std::optional<QString>();
        QTest::newRow("no source") << QStringLiteral("crm_id") << std::optional<QString>();
    }

    void sourceSystem()
    {
        QFETCH(QString, key);
        QTEST(customer().sourceSystem(key), "expected");
    }

    void systemsInOrderOfFirstAppearance()
    {
        // Tripletex stands on records 11 and 13 but is listed once, at its first place.
        QCOMPARE(customer().systems(), (QStringList {QStringLiteral("Tripletex"), QStringLiteral("HubSpot")}));
        QCOMPARE(BusinessObject().systems(), QStringList());
        // Deleted records count as well.
        auto object = customer();
        // A system found on no other record makes the deleted record's part in the list visible.
        object.records.last().system = QStringLiteral("Visma");
        QCOMPARE(object.systems(),
                 (QStringList {QStringLiteral("Tripletex"), QStringLiteral("HubSpot"), QStringLiteral("Visma")}));
    }

    void valueKeysLeaveOutReferences()
    {
        BusinessType party;
        party.key = QStringLiteral("party");
        party.fields = {{QStringLiteral("name"), QStringLiteral("Name"), false},
                        {QStringLiteral("crm_id"), QStringLiteral("CRM"), false}};
        // name leads because the type lists it, email follows as a key the type does not know, and
        // crm_id is dropped although the type lists it.
        QCOMPARE(customer().valueKeys(&party), (QStringList {QStringLiteral("name"), QStringLiteral("email")}));
        // Without a type the keys are sorted, so email comes before name.
        QCOMPARE(customer().valueKeys(nullptr), (QStringList {QStringLiteral("email"), QStringLiteral("name")}));
    }

    void relationIdentity_data()
    {
        QTest::addColumn<bool>("isOutgoing");
        QTest::addColumn<std::optional<QString>>("validFrom");
        QTest::addColumn<QString>("expected");
        // The last separator stays when there is no start date, and the id is in upper case
        // without braces.
        QTest::newRow("outgoing, open") << true << std::optional<QString>()
                                        << QStringLiteral("bought|true|0000000A-0000-4000-8000-0000000000BC|");
        QTest::newRow("incoming, dated") << false << std::optional(QStringLiteral("2026-01-01"))
                                         << QStringLiteral("bought|false|0000000A-0000-4000-8000-0000000000BC|2026-01-01");
    }

    void relationIdentity()
    {
        QFETCH(bool, isOutgoing);
        QFETCH(std::optional<QString>, validFrom);
        BusinessRelation relation;
        relation.kind = QStringLiteral("bought");
        relation.isOutgoing = isOutgoing;
        // Given in lower case, so the upper case expected above must come from id().
        relation.other.id = QUuid(QStringLiteral("0000000a-0000-4000-8000-0000000000bc"));
        relation.validFrom = validFrom;
        relation.validTo = QStringLiteral("2026-12-31"); // not part of the identity
        QTEST(relation.id(), "expected");
    }

    void groupIdentity()
    {
        BusinessRelationGroup outgoing;
        outgoing.kind = QStringLiteral("bought");
        outgoing.isOutgoing = true;
        // A copy, so that the direction alone tells the two ids apart.
        auto incoming = outgoing;
        incoming.isOutgoing = false;
        QCOMPARE(outgoing.id(), QStringLiteral("bought|true"));
        QCOMPARE(incoming.id(), QStringLiteral("bought|false"));
    }

    void equalityIgnoresMapOrder()
    {
        const auto first = customer();
        BusinessObject second = first;
        // Rebuild the maps in the other order.
        second.values.clear();
        second.valueSources.clear();
        // keys() returns a new list at each call, so both iterators must come from this one stored
        // list.
        const auto valueKeys = first.values.keys();
        for (auto it = valueKeys.crbegin(); it != valueKeys.crend(); ++it)
            second.values.insert(*it, first.values.value(*it));
        const auto sourceKeys = first.valueSources.keys();
        for (auto it = sourceKeys.crbegin(); it != sourceKeys.crend(); ++it)
            second.valueSources.insert(*it, first.valueSources.value(*it));
        QCOMPARE(second, first);
        // Equal objects must hash alike, or a hash container would hold them as two.
        QCOMPARE(qHash(second), qHash(first));

        // Records are a list, and unlike the maps their order counts.
        second.records.swapItemsAt(0, 1);
        QVERIFY(second != first);
    }
};

WENLO_TEST_MAIN(TestBusinessObject)
#include "tst_businessobject.moc"
