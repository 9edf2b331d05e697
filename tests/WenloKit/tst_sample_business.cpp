/*
 * Checks the business graph of the sample service: the seeded objects, their listing and search,
 * splitting records off an object, and deciding proposals to relate or merge two objects. A
 * typical test builds a service, reads the state, makes one change and reads again, so that what
 * must stay the same is checked along with what changes. Copies of a service share the store but
 * hold their own key and account, which lets one copy act with a lesser role while another reads
 * the outcome. Separately built services share nothing, so the tests do not depend on one another.
 */
#include "SampleTesting.h"
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {


// Builds a new store each time, so a change made through the result is not seen by other services.
// The clearance defaults to restricted so that a test can vary the role alone.
SampleCanonService serviceAs(Role role, Sensitivity clearance = Sensitivity::restricted)
{
    SampleCanonService service(sampleKey);
    service.sampleAccount.role = role;
    service.sampleAccount.clearance = clearance;
    return service;
}

BusinessObject objectOf(SampleCanonService &service, const QUuid &id)
{
    return awaited(service.object(id));
}

// Keeps the order of the page, so comparing the result with a list checks sorting as well as
// content.
QStringList namesOf(const BusinessObjectPage &page)
{
    QStringList names;
    for (const BusinessObjectSummary &item : page.items)
        names.append(item.name);
    return names;
}

QList<QUuid> recordIDs(const BusinessObject &object)
{
    QList<QUuid> ids;
    for (const BusinessRecord &record : object.records)
        ids.append(record.id);
    return ids;
}

// The hash drops the order of the types, which is checked separately where it matters. A type that
// is missing reads as 0 through value(), so the size has to be compared as well to tell the two
// apart.
QHash<QString, qint64> typeCounts(SampleCanonService &service)
{
    QHash<QString, qint64> counts;
    for (const BusinessType &type : awaited(service.objectTypes()))
        counts.insert(type.key, type.objects);
    return counts;
}

// Draws a new id on each call, so a proposal that must be found again has to be kept by the
// caller. The names and record counts of both sides are fillers; the ids decide which objects are
// meant, and they need not exist in the store.
GraphProposal relationProposal(const QUuid &a, const QUuid &b, std::optional<RelationSuggestion> suggestion)
{
    GraphProposal proposal;
    proposal.id = QUuid::createUuid();
    proposal.kind = GraphProposal::Kind::relation;
    proposal.a = {a, QStringLiteral("product"), QStringLiteral("A"), 1, std::nullopt};
    proposal.b = {b, QStringLiteral("product"), QStringLiteral("B"), 1, std::nullopt};
    proposal.relation = std::move(suggestion);
    return proposal;
}

// Three cases are told apart: no value leaves the name field out, an empty list stores the field
// without content, and a filled list gives a name. The ref value differs per record, so a test can
// see whose values were copied even when names are missing.
BusinessRecord namedRecord(const QString &externalID, std::optional<QList<BusinessValue>> names)
{
    BusinessRecord record;
    record.id = QUuid::createUuid();
    record.system = QStringLiteral("Webshop");
    record.sourceObject = QStringLiteral("customer");
    record.externalID = externalID;
    if (names)
        record.values.insert(QStringLiteral("name"), *names);
    record.values.insert(QStringLiteral("ref"), {BusinessValue::text(externalID)});
    return record;
}

} // namespace

// The tests are defined inside the class, each table directly before the test that reads it. Qt
// Test pairs them by name and builds a new set of rows for that test alone.
class TestSampleBusiness : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleObjectsAreTheRoastery()
    {
        SampleCanonService service(sampleKey);

        const BusinessObject customer = objectOf(service, tindrel);
        QCOMPARE(customer.typeKey, u"party");
        QCOMPARE(customer.name, u"Tindrel Mokka AS");
        QCOMPARE(customer.mergedInto, std::nullopt);
        QCOMPARE(customer.records.size(), 2);
        // The order of the records is relied on here and in the split tests: accounting first, web
        // shop second.
        const BusinessRecord &accounting = customer.records.at(0);
        const BusinessRecord &shop = customer.records.at(1);
        QCOMPARE(accounting.system, u"Accounting");
        QCOMPARE(accounting.externalID, u"10432");
        QCOMPARE(shop.system, u"Webshop");
        QCOMPARE(shop.externalID, u"w-1");
        QCOMPARE(shop.values.value(QStringLiteral("name")), {BusinessValue::text(QStringLiteral("Tindrel Mokka"))});
        // Maps a field to the id of the record its value came from. The organisation number comes
        // from accounting, the segment from the web shop.
        QCOMPARE(customer.valueSources.value(QStringLiteral("org_no")), accounting.id);
        QCOMPARE(customer.valueSources.value(QStringLiteral("segment")), shop.id);

        // The object's e-mails are the accounting record's, then the web shop's.
        const QList<BusinessValue> emails = customer.values.value(QStringLiteral("emails"));
        QCOMPARE(emails.size(), 2);
        QCOMPARE(emails.at(0), accounting.values.value(QStringLiteral("emails")).at(0));
        QCOMPARE(emails.at(1), shop.values.value(QStringLiteral("emails")).at(0));
        const QList<BusinessValue> addresses = customer.values.value(QStringLiteral("addresses"));
        QCOMPARE(addresses.size(), 1);
        const BusinessValue::Address *address = addresses.at(0).asAddress();
        // asAddress gives a pointer, so this check has to come before the fields are read through
        // it.
        QVERIFY(address);
        QCOMPARE(address->city, u"Ålesund");
        QCOMPARE(address->postalCode, u"6002");
        QCOMPARE(address->region, std::nullopt);

        // What the merge proposal proposes to merge on.
        const BusinessObject cafe = objectOf(service, ormelund);
        // The café carries the same address as the customer's accounting record, which is the
        // overlap behind the reason "Same email address" in the merge proposal.
        QCOMPARE(cafe.values.value(QStringLiteral("emails")), {emails.at(0)});
        QVERIFY(cafe.valueSources.isEmpty());

        const BusinessObject order = objectOf(service, order5001);
        QCOMPARE(order.values.value(QStringLiteral("total")),
                 {BusinessValue::money(QStringLiteral("1249.5"), QStringLiteral("NOK"))});
        // The order has a total although its record holds no values, so an object's values cannot
        // be assumed to be derivable from its records.
        QVERIFY(order.records.at(0).values.isEmpty());
        // Summaries inside relations are stored values: one record here, two on the object.
        const BusinessObjectSummary placedBy {tindrel, QStringLiteral("party"), QStringLiteral("Tindrel Mokka AS"), 1,
                                              std::nullopt};
        QCOMPARE(order.relations,
                 (QList {BusinessRelation {QStringLiteral("placed_by"), QStringLiteral("placed by"), true, placedBy,
                                           std::nullopt, std::nullopt, std::nullopt, false}}));
        // The link is stored on both objects: outgoing on the order, incoming on the customer.
        // Changing one side of the sample data means changing the other.
        QCOMPARE(customer.relations.at(0).other.id, order5001);
        QCOMPARE(customer.relations.at(0).isOutgoing, false);

        QCOMPARE(objectOf(service, brazil).records.at(0).sourceObject, u"green_bean");
    }

    void eachStoreMakesItsOwnRecordsAndProposals()
    {
        SampleCanonService first(sampleKey);
        SampleCanonService second(sampleKey);
        const BusinessObject a = objectOf(first, tindrel);
        const BusinessObject b = objectOf(second, tindrel);
        // Object ids are fixed and shared by all stores, which is why tests can name them as
        // constants. Record and proposal ids differ between stores and must be read from the store
        // under test.
        QCOMPARE(a.id, b.id);
        QVERIFY(a.records.at(0).id != b.records.at(0).id);
        QVERIFY(awaited(first.graphProposals()).at(0).id != awaited(second.graphProposals()).at(0).id);
    }

    void sampleProposals()
    {
        // The creation time is relative to the moment of the call, so it is bracketed instead of
        // compared exactly. If the clock reads 12:00:00 before and 12:00:01 after, the merge
        // proposal must date from between 10:00:00 and 10:00:01.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QList<GraphProposal> proposals = sample::sampleProposals();
        const QDateTime after = QDateTime::currentDateTimeUtc();
        QCOMPARE(proposals.size(), 2);

        const GraphProposal &merge = proposals.at(0);
        QCOMPARE(merge.kind, GraphProposal::Kind::merge);
        QCOMPARE(merge.a, (BusinessObjectSummary {tindrel, QStringLiteral("party"), QStringLiteral("Tindrel Mokka AS"),
                                                  2, std::nullopt}));
        QCOMPARE(merge.b.id, ormelund);
        QCOMPARE(merge.score, 0.9);
        QCOMPARE(merge.reasons, QStringList {QStringLiteral("Same email address")});
        QCOMPARE(merge.relation, std::nullopt);
        QVERIFY(!merge.byAgent);
        QVERIFY(merge.createdAt >= before.addSecs(-7200) && merge.createdAt <= after.addSecs(-7200));

        const GraphProposal &relation = proposals.at(1);
        QCOMPARE(relation.reasons, QStringList {QStringLiteral("Suggested by Claude")});
        QCOMPARE(relation.rationale, u"The spring roast plan uses 60 % Brazil Cerrado.");
        QVERIFY(relation.byAgent);
        // Same bracket as above with 600 seconds, so this proposal is ten minutes old and the
        // merge proposal two hours.
        QVERIFY(relation.createdAt >= before.addSecs(-600) && relation.createdAt <= after.addSecs(-600));

        // The reasons are the evidence sentences in the user's language.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        // The proposals have to be built again inside the scope: the reasons are plain strings,
        // and those in the earlier list remain English.
        QCOMPARE(sample::sampleProposals().at(0).reasons, QStringList {QStringLiteral("Samme e-postadresse")});
    }

    void objectTypesCountUnmergedObjects()
    {
        SampleCanonService service(sampleKey);
        const QList<BusinessType> types = awaited(service.objectTypes());
        QStringList keys;
        for (const BusinessType &type : types)
            keys.append(type.key);
        // The order is part of the contract here, and a type without objects is still listed, as
        // invoice shows.
        QCOMPARE(keys, (QStringList {u"party"_qs, u"product"_qs, u"order"_qs, u"invoice"_qs}));
        QCOMPARE(types.at(0).name, u"Customer or contact");
        QCOMPARE(types.at(0).fields.at(2), (BusinessField {QStringLiteral("emails"), QStringLiteral("Email addresses"), true}));
        QVERIFY(types.at(3).fields.isEmpty());
        QCOMPARE(typeCounts(service), (QHash<QString, qint64> {{u"party"_qs, 2}, {u"product"_qs, 2}, {u"order"_qs, 1},
                                                               {u"invoice"_qs, 0}}));

        // A type the catalogue does not know is counted nowhere.
        BusinessObject supplier;
        supplier.id = QUuid::createUuid();
        supplier.typeKey = QStringLiteral("supplier");
        service.addObject(supplier);
        // Copied from the supplier, so it keeps that id too, but it has a known type and points to
        // the object it was merged into. Invoice staying at 0 therefore shows that merged objects
        // are skipped, not that the type is unknown.
        BusinessObject merged = supplier;
        merged.typeKey = QStringLiteral("invoice");
        merged.mergedInto = tindrel;
        service.addObject(merged);
        QCOMPARE(typeCounts(service).value(u"invoice"_qs), 0);
        // Still four types: adding an object of an unknown type does not create an entry for it.
        QCOMPARE(typeCounts(service).size(), 4);
    }

    void objectList_data()
    {
        QTest::addColumn<QString>("typeKey");
        QTest::addColumn<QString>("search");
        QTest::addColumn<std::optional<BusinessRelatedFilter>>("related");
        QTest::addColumn<QStringList>("names");

        // A typed empty optional, because the streamed value must have exactly the type of its
        // column; a bare std::nullopt would not match.
        const std::optional<BusinessRelatedFilter> none;
        // The type and name given to the filter stay "order" and "5001" even when the id is the
        // customer's. The last row still finds its match, so the id, kind and direction are what
        // select.
        const auto filter = [](const QUuid &id, const char *kind, bool outgoing) {
            return std::optional(BusinessRelatedFilter {id, QStringLiteral("order"), QStringLiteral("5001"),
                                                        QString::fromLatin1(kind), outgoing, 1});
        };
        const QString tindrelName = QStringLiteral("Tindrel Mokka AS");

        QTest::newRow("every party") << u"party"_qs << QString() << none
                                     << QStringList {tindrelName, QStringLiteral("Kafé Ormelund")};
        QTest::newRow("type keys compare exactly") << u"Party"_qs << QString() << none << QStringList();
        QTest::newRow("spaces and tabs trimmed, any case")
            << u"party"_qs << u"  MOKKA\t"_qs << none << QStringList {tindrelName};
        QTest::newRow("accented capitals") << u"party"_qs << u"KAFÉ"_qs << none << QStringList {u"Kafé Ormelund"_qs};
        // If the break were trimmed like spaces and tabs, the search would be empty and both
        // parties would be listed, as in the first row.
        QTest::newRow("a line break is searched for") << u"party"_qs << u"\n"_qs << none << QStringList();
        // Two spaces do not match the single one in "Tindrel Mokka AS": inner whitespace is
        // compared as typed.
        QTest::newRow("inner spaces stay") << u"party"_qs << u"mokka  as"_qs << none << QStringList();
        QTest::newRow("related by outgoing placed_by")
            << u"party"_qs << QString() << filter(order5001, "placed_by", true) << QStringList {tindrelName};
        // The direction is seen from the object named in the filter. The order points to its
        // customer, so asking for incoming links from the order finds no party.
        QTest::newRow("related, the other direction")
            << u"party"_qs << QString() << filter(order5001, "placed_by", false) << QStringList();
        QTest::newRow("related, another kind")
            << u"party"_qs << QString() << filter(order5001, "made_from", true) << QStringList();
        QTest::newRow("related to an unknown object")
            << u"party"_qs << QString() << filter(QUuid::createUuid(), "placed_by", true) << QStringList();
        // Both conditions must hold. The search alone would find the café, but it has no link to
        // the order.
        QTest::newRow("related and searched")
            << u"party"_qs << u"ormelund"_qs << filter(order5001, "placed_by", true) << QStringList();
        QTest::newRow("incoming from the customer")
            << u"order"_qs << QString() << filter(tindrel, "placed_by", false) << QStringList {u"5001"_qs};
    }

    void objectList()
    {
        QFETCH(QString, typeKey);
        QFETCH(QString, search);
        QFETCH(std::optional<BusinessRelatedFilter>, related);
        QFETCH(QStringList, names);

        SampleCanonService service(sampleKey);
        const BusinessObjectPage page = awaited(service.objects(typeKey, search, related, std::nullopt));
        QCOMPARE(namesOf(page), names);
        // No further page is announced, even for an empty result.
        QCOMPARE(page.nextCursor, std::nullopt);
        // The cursor changes nothing: every match comes in one page.
        QCOMPARE(awaited(service.objects(typeKey, search, related, u"next"_qs)), page);
    }

    void objectListSummariesAndMergedObjects()
    {
        SampleCanonService service(sampleKey);
        BusinessObject extra;
        extra.id = QUuid::createUuid();
        extra.typeKey = QStringLiteral("party");
        extra.name = QStringLiteral("Gone AS");
        // Pointing at another object is what takes this one out of the listing; its type and name
        // would otherwise put it among the parties.
        extra.mergedInto = tindrel;
        service.addObject(extra);

        const BusinessObjectPage page =
            awaited(service.objects(u"party"_qs, QString(), std::nullopt, std::nullopt));
        // The fourth value is the number of records, counted from the object: 2 for the customer
        // and 1 for the café.
        QCOMPARE(page.items,
                 (QList<BusinessObjectSummary> {
                     {tindrel, u"party"_qs, u"Tindrel Mokka AS"_qs, 2, std::nullopt},
                     {ormelund, u"party"_qs, u"Kafé Ormelund"_qs, 1, std::nullopt},
                 }));
        // Left out of the list, but still there by id.
        QCOMPARE(objectOf(service, extra.id), extra);
    }

    void objectFailures()
    {
        SampleCanonService service(sampleKey);
        // failureOf yields the error, or no value when the task succeeds, so comparing with
        // std::nullopt further down asserts success.
        QCOMPARE(failureOf(service.object(QUuid::createUuid())), WenloError::notFound());
        SampleCanonService stranger = service.withKey(u"wrong"_qs);
        QCOMPARE(failureOf(stranger.objectTypes()), WenloError::unauthenticated());
        QCOMPARE(failureOf(stranger.objects(u"party"_qs, QString(), std::nullopt, std::nullopt)),
                 WenloError::unauthenticated());
        QCOMPARE(failureOf(stranger.object(tindrel)), WenloError::unauthenticated());
        QCOMPARE(failureOf(stranger.graphProposals()), WenloError::unauthenticated());
        // The key presented must be the valid one; the valid one passes.
        QCOMPARE(failureOf(service.withKey(sampleKey).object(tindrel)), std::nullopt);
    }

    void splitTakesRecordsIntoANewObject()
    {
        SampleCanonService service(sampleKey);
        const BusinessObject before = objectOf(service, tindrel);
        const BusinessRecord shop = before.records.at(1);
        // A real record id that belongs to another object. It must be passed over just like the
        // invented one in the call below.
        const QUuid foreignRecord = objectOf(service, brazil).records.at(0).id;

        const QUuid newID =
            awaited(service.splitObject(tindrel, {QUuid::createUuid(), shop.id, foreignRecord}));

        const BusinessObject split = objectOf(service, newID);
        // The type is inherited from the object split, while the name comes from the moved record:
        // "Tindrel Mokka" as the web shop has it, without the "AS" of the original object.
        QCOMPARE(split.typeKey, u"party");
        QCOMPARE(split.name, u"Tindrel Mokka");
        QCOMPARE(split.records, {shop});
        QCOMPARE(split.values, shop.values);
        // The new object starts without value sources or relations; the links of the original are
        // not carried over.
        QVERIFY(split.valueSources.isEmpty());
        QVERIFY(split.relations.isEmpty());
        QCOMPARE(split.mergedInto, std::nullopt);

        // The rest of the object stays as it was.
        BusinessObject expected = before;
        // The web shop record is the last of the two, so dropping the last one describes the whole
        // change. The object's values, including those that came from the moved record, are
        // expected to stay, as are its value sources and relations.
        expected.records.removeLast();
        QCOMPARE(objectOf(service, tindrel), expected);
        QCOMPARE(objectOf(service, brazil).records.size(), 1);

        // Appended at the end: listed last among the parties.
        QCOMPARE(namesOf(awaited(service.objects(u"party"_qs, QString(), std::nullopt, std::nullopt))),
                 (QStringList {u"Tindrel Mokka AS"_qs, u"Kafé Ormelund"_qs, u"Tindrel Mokka"_qs}));
        // Two parties before the split and three after it, so the new object is counted like the
        // others.
        QCOMPARE(typeCounts(service).value(u"party"_qs), 3);
    }

    void splitNamesAfterTheFirstSelectedRecordWithAName_data()
    {
        QTest::addColumn<QList<int>>("chosen");
        QTest::addColumn<QString>("name");
        // Index of the record whose values the new object takes: the first selected one in record
        // order, with or without a name. In the first row the selection is walked as 0, 1, 2, 3;
        // records 0 and 1 give no name, 2 gives "Third", and the values still come from 0.
        QTest::addColumn<int>("valuesOf");

        // Records: 0 without "name", 1 with an empty "name", 2 named "Third", 3 named "Fourth".
        QTest::newRow("in record order, not the list's") << QList<int> {3, 2, 1, 0} << u"Third"_qs << 0;
        // Name and values come from different records here: record 1 is first and supplies the
        // values, while the search for a name goes on to record 3.
        QTest::newRow("an empty name list is no name") << QList<int> {1, 3} << u"Fourth"_qs << 1;
        // The split still succeeds and the new object gets an empty name, not that of the
        // original.
        QTest::newRow("no name at all") << QList<int> {0, 1} << QString() << 0;
    }

    void splitNamesAfterTheFirstSelectedRecordWithAName()
    {
        QFETCH(QList<int>, chosen);
        QFETCH(QString, name);
        QFETCH(int, valuesOf);

        BusinessObject object;
        object.id = QUuid::createUuid();
        object.typeKey = QStringLiteral("party");
        object.name = QStringLiteral("Whole");
        // Five records although the rows choose among the first four: the last is never selected,
        // so even the row that picks all four leaves one behind, which a split requires.
        object.records = {namedRecord(u"r0"_qs, std::nullopt), namedRecord(u"r1"_qs, QList<BusinessValue> {}),
                          namedRecord(u"r2"_qs, QList {BusinessValue::text(u"Third"_qs)}),
                          namedRecord(u"r3"_qs, QList {BusinessValue::text(u"Fourth"_qs)}),
                          namedRecord(u"kept"_qs, QList {BusinessValue::text(u"Kept"_qs)})};
        SampleCanonService service(sampleKey);
        service.addObject(object);

        // The ids go in as the row lists them, so the call sees a different order from that of the
        // records.
        QList<QUuid> ids;
        QList<BusinessRecord> selected;
        for (int index : chosen)
            ids.append(object.records.at(index).id);
        // Walks the indexes upwards, which puts the expected records in record order whatever
        // order the row used.
        for (int index = 0; index < 4; ++index)
            if (chosen.contains(index))
                selected.append(object.records.at(index));

        const BusinessObject split = objectOf(service, awaited(service.splitObject(object.id, ids)));
        QCOMPARE(split.name, name);
        QCOMPARE(split.values, object.records.at(valuesOf).values);
        QCOMPARE(split.records, selected);
        // Selected records are moved, not copied. Choosing four leaves 1, choosing two leaves 3.
        QCOMPARE(objectOf(service, object.id).records.size(), 5 - chosen.size());
    }

    void splitRefusals_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Sensitivity>("clearance");
        QTest::addColumn<QString>("presentedKey");
        QTest::addColumn<bool>("knownObject");
        QTest::addColumn<QString>("records"); // "both", "none", "foreign", "shop"
        QTest::addColumn<WenloError>("error");

        // One message serves three rows: taking all records, taking none, and naming just records
        // of another object, which counts as none.
        const WenloError mustLeave = WenloError::invalid(
            {FieldIssue {QStringLiteral("record_ids"), QStringLiteral("Must leave at least one record.")}});
        const auto owner = Role::owner;
        const auto restricted = Sensitivity::restricted;

        QTest::newRow("every record") << owner << restricted << sampleKey << true << u"both"_qs << mustLeave;
        QTest::newRow("no record") << owner << restricted << sampleKey << true << u"none"_qs << mustLeave;
        QTest::newRow("only another object's records") << owner << restricted << sampleKey << true << u"foreign"_qs << mustLeave;
        QTest::newRow("unknown object") << owner << restricted << sampleKey << false << u"shop"_qs << WenloError::notFound();
        QTest::newRow("editor") << Role::editor << restricted << sampleKey << true << u"shop"_qs << WenloError::forbidden();
        // Role and clearance are separate conditions, and a high role does not make up for a lower
        // clearance.
        QTest::newRow("admin without restricted clearance")
            << Role::admin << Sensitivity::internal << sampleKey << true << u"shop"_qs << WenloError::forbidden();
        // Two things are wrong at once, and the error shows which is checked first. Reporting
        // forbidden here keeps a caller without the role from learning whether the object exists.
        QTest::newRow("role before lookup") << Role::viewer << restricted << sampleKey << false << u"shop"_qs
                                            << WenloError::forbidden();
        // Here both key and role would be refused; the key wins, so nothing about the account is
        // considered before it.
        QTest::newRow("key before role") << Role::viewer << restricted << u"wrong"_qs << true << u"shop"_qs
                                         << WenloError::unauthenticated();
    }

    void splitRefusals()
    {
        QFETCH(Role, role);
        QFETCH(Sensitivity, clearance);
        QFETCH(QString, presentedKey);
        QFETCH(bool, knownObject);
        QFETCH(QString, records);
        QFETCH(WenloError, error);

        // Keeps the valid key and the full rights throughout, so it can read the record ids
        // beforehand and check the store afterwards, whichever rights the row gives to the other
        // copy.
        SampleCanonService owner(sampleKey);
        const BusinessObject before = objectOf(owner, tindrel);
        // Stays empty for "none", which no branch below handles.
        QList<QUuid> ids;
        if (records == u"both")
            ids = recordIDs(before);
        else if (records == u"foreign")
            ids = recordIDs(objectOf(owner, ormelund));
        else if (records == u"shop")
            ids = {before.records.at(1).id};

        SampleCanonService service = owner.withKey(presentedKey);
        service.sampleAccount.role = role;
        service.sampleAccount.clearance = clearance;
        QCOMPARE(failureOf(service.splitObject(knownObject ? tindrel : QUuid::createUuid(), ids)), error);

        // A refused split must not leave a half-made object: the original is compared in full, and
        // the number of parties shows that nothing was appended.
        QCOMPARE(objectOf(owner, tindrel), before);
        QCOMPARE(typeCounts(owner).value(u"party"_qs), 2);
    }

    void splitRefusalIsTranslated()
    {
        SampleCanonService service(sampleKey);
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        const auto error = failureOf(service.splitObject(tindrel, {}));
        // Both the error and its list of field issues can be absent, so they are tested before the
        // first message is read.
        QVERIFY(error && error->asInvalid());
        QCOMPARE(error->asInvalid()->at(0).message, u"Minst én post må bli igjen.");
    }

    void graphProposalsListRelationsOnly()
    {
        SampleCanonService service(sampleKey);
        const QList<GraphProposal> proposals = awaited(service.graphProposals());
        // The store also holds a merge proposal, which is reachable through matchGroups instead.
        QCOMPARE(proposals.size(), 1);
        QCOMPARE(proposals.at(0).kind, GraphProposal::Kind::relation);
        QCOMPARE(proposals.at(0).a.id, espresso);
        QCOMPARE(proposals.at(0).b.id, brazil);
        QCOMPARE(proposals.at(0).relation,
                 (RelationSuggestion {u"made_from"_qs, BusinessValue::quantity(u"0.6"_qs, u"kg"_qs), u"2026-03-01"_qs,
                                      std::nullopt}));

        // Inserted at the front; an inserted merge proposal is not listed here.
        GraphProposal inserted = relationProposal(brazil, espresso, std::nullopt);
        GraphProposal merge = inserted;
        merge.id = QUuid::createUuid();
        merge.kind = GraphProposal::Kind::merge;
        // The merge goes in last and so lands ahead of the relation in the store. The relation is
        // nevertheless first in the list, because merges are filtered out and the remaining order
        // is kept.
        service.insertProposal(inserted);
        service.insertProposal(merge);
        const QList<GraphProposal> after = awaited(service.graphProposals());
        QCOMPARE(after.size(), 2);
        QCOMPARE(after.at(0), inserted);

        // Listing needs more than a viewer, but no particular clearance: an editor with the lowest
        // one used here still gets the list.
        QCOMPARE(failureOf(serviceAs(Role::viewer).graphProposals()), WenloError::forbidden());
        QCOMPARE(awaited(serviceAs(Role::editor, Sensitivity::public_).graphProposals()).size(), 1);
    }

    void acceptingARelation_data()
    {
        QTest::addColumn<Role>("role");
        // A viewer may decide a relation although the list is closed to that role, so the table
        // includes it on purpose.
        QTest::newRow("viewer") << Role::viewer;
        QTest::newRow("editor") << Role::editor;
        QTest::newRow("owner") << Role::owner;
    }

    void acceptingARelation()
    {
        QFETCH(Role, role);
        SampleCanonService owner(sampleKey);
        // Read through the owner, because the service under test could not list proposals in the
        // viewer row.
        const GraphProposal proposal = awaited(owner.graphProposals()).at(0);
        // A copy shares the store and acts with its own role.
        SampleCanonService service = owner;
        service.sampleAccount.role = role;
        // Lowered in all rows to show that accepting a relation, unlike a merge, does not ask for
        // restricted clearance.
        service.sampleAccount.clearance = Sensitivity::public_;

        awaited(service.decideGraphProposal(proposal.id, true, u"fine"_qs));

        const BusinessValue kilos = BusinessValue::quantity(u"0.6"_qs, u"kg"_qs);
        // One acceptance writes two mirrored links. The espresso gets an outgoing one labelled "is
        // made from" and the bean an incoming one labelled "is used in"; kind, quantity and date
        // are the same on both.
        QCOMPARE(objectOf(owner, espresso).relations,
                 (QList {BusinessRelation {u"made_from"_qs, u"is made from"_qs, true, proposal.b, kilos,
                                           u"2026-03-01"_qs, std::nullopt, true}}));
        QCOMPARE(objectOf(owner, brazil).relations,
                 (QList {BusinessRelation {u"made_from"_qs, u"is used in"_qs, false, proposal.a, kilos,
                                           u"2026-03-01"_qs, std::nullopt, true}}));
        QVERIFY(awaited(owner.graphProposals()).isEmpty());
        // The merge proposal is untouched.
        QCOMPARE(awaited(owner.matchGroups()).total, 1);
    }

    void decisionsThatOnlyRemoveTheProposal_data()
    {
        QTest::addColumn<QString>("proposal"); // which proposal is decided
        QTest::addColumn<bool>("accept");

        QTest::newRow("rejected relation") << u"sample relation"_qs << false;
        QTest::newRow("rejected merge") << u"sample merge"_qs << false;
        // These last three rows accept, but there is nothing that could be applied. The call
        // succeeds all the same, drops the proposal and leaves the objects as they are.
        QTest::newRow("relation to a missing object") << u"missing object"_qs << true;
        QTest::newRow("relation without a suggestion") << u"no suggestion"_qs << true;
        QTest::newRow("merge of an object with itself") << u"self merge"_qs << true;
    }

    void decisionsThatOnlyRemoveTheProposal()
    {
        QFETCH(QString, proposal);
        QFETCH(bool, accept);

        SampleCanonService service(sampleKey);
        // Used for its content only. These proposals are built apart from the store and have other
        // ids than the ones it holds, so they must be inserted before they can be decided.
        QList<GraphProposal> initial = sample::sampleProposals();
        GraphProposal decided;
        if (proposal == u"sample relation") {
            decided = awaited(service.graphProposals()).at(0);
        } else if (proposal == u"sample merge") {
            decided = initial.at(0);
            decided.id = QUuid::createUuid();
            service.insertProposal(decided);
        } else if (proposal == u"missing object") {
            // Has a valid suggestion and one known side; the other id is made up, so no link may
            // be written on the existing side either.
            decided = relationProposal(espresso, QUuid::createUuid(), initial.at(1).relation);
            service.insertProposal(decided);
        } else if (proposal == u"no suggestion") {
            decided = relationProposal(espresso, brazil, std::nullopt);
            service.insertProposal(decided);
        } else {
            decided = initial.at(0);
            decided.id = QUuid::createUuid();
            // Both sides name the same object. Carrying this out would append the object's records
            // to itself or mark it as merged into itself, and the comparison of the objects below
            // rules out both.
            decided.b = decided.a;
            service.insertProposal(decided);
        }
        // A snapshot of the five sample objects, taken after the insertion and before the
        // decision, so that a change to an object not named in the proposal would show up too.
        QList<BusinessObject> objects;
        for (const QUuid &id : {tindrel, ormelund, order5001, espresso, brazil})
            objects.append(objectOf(service, id));
        // Counted after the proposal has been inserted. For the inserted merge there are two
        // groups at this point and one after the decision.
        const qint64 relations = awaited(service.graphProposals()).size();
        const qint64 groups = awaited(service.matchGroups()).total;

        awaited(service.decideGraphProposal(decided.id, accept, QString()));

        for (const BusinessObject &object : objects)
            QCOMPARE(objectOf(service, object.id), object);
        // A proposal appears in one of the two lists depending on its kind, so exactly one count
        // drops by one and the other must hold still.
        const bool isMerge = decided.kind == GraphProposal::Kind::merge;
        QCOMPARE(awaited(service.graphProposals()).size(), relations - (isMerge ? 0 : 1));
        QCOMPARE(awaited(service.matchGroups()).total, groups - (isMerge ? 1 : 0));
        // A decision cannot be repeated: the proposal is gone, whether it was accepted or
        // rejected.
        QCOMPARE(failureOf(service.decideGraphProposal(decided.id, accept, QString())), WenloError::notFound());
    }

    void acceptingTheMerge()
    {
        SampleCanonService service(sampleKey);
        const BusinessObject customer = objectOf(service, tindrel);
        const BusinessObject cafe = objectOf(service, ormelund);
        // The store's own merge proposal is never listed with its id (match
        // groups carry object ids), so decide one of the same content.
        const GraphProposal merge = sample::sampleProposals().at(0);
        // This separately built proposal has an id the store does not know yet. The same call
        // succeeds once it has been inserted.
        QCOMPARE(failureOf(service.decideGraphProposal(merge.id, true, QString())), WenloError::notFound());
        service.insertProposal(merge);
        awaited(service.decideGraphProposal(merge.id, true, QString()));

        // The surviving object gains the records at the end of its list and keeps its name, values
        // and relations; nothing is recomputed from the records that arrive.
        BusinessObject expectedCustomer = customer;
        expectedCustomer.records.append(cafe.records);
        QCOMPARE(objectOf(service, tindrel), expectedCustomer);
        // The absorbed object is not deleted. It keeps its name and values, loses its records and
        // points to the survivor, so old references by id still resolve.
        BusinessObject expectedCafe = cafe;
        expectedCafe.records.clear();
        expectedCafe.mergedInto = tindrel;
        QCOMPARE(objectOf(service, ormelund), expectedCafe);

        const BusinessObjectPage parties =
            awaited(service.objects(u"party"_qs, QString(), std::nullopt, std::nullopt));
        QCOMPARE(parties.items.size(), 1);
        // The two records of the customer and the one of the café make 3.
        QCOMPARE(parties.items.at(0).records, 3);
        QCOMPARE(typeCounts(service).value(u"party"_qs), 1);
    }

    void mergeNeedsAnAdminWithRestrictedClearance_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Sensitivity>("clearance");
        QTest::newRow("editor") << Role::editor << Sensitivity::restricted;
        QTest::newRow("viewer") << Role::viewer << Sensitivity::restricted;
        // Fails on clearance alone, as the role would be enough; the two rows above fail on the
        // role alone.
        QTest::newRow("owner with internal clearance") << Role::owner << Sensitivity::internal;
    }

    void mergeNeedsAnAdminWithRestrictedClearance()
    {
        QFETCH(Role, role);
        QFETCH(Sensitivity, clearance);

        SampleCanonService owner(sampleKey);
        GraphProposal merge = sample::sampleProposals().at(0);
        owner.insertProposal(merge);
        // Copied after the insertion, though the order does not matter, since both objects use one
        // store.
        SampleCanonService service = owner;
        service.sampleAccount.role = role;
        service.sampleAccount.clearance = clearance;

        // Refusing is guarded like accepting: the account needs the same rights even to reject a
        // merge.
        QCOMPARE(failureOf(service.decideGraphProposal(merge.id, false, QString())), WenloError::forbidden());
        // The proposal is found first: an unknown id is not found, whatever the role.
        QCOMPARE(failureOf(service.decideGraphProposal(QUuid::createUuid(), true, QString())), WenloError::notFound());
        // The store's own merge proposal and the inserted one, both still waiting after the
        // refusals.
        QCOMPARE(awaited(owner.matchGroups()).total, 2);
        QCOMPARE(objectOf(owner, ormelund).mergedInto, std::nullopt);
    }

    void decidingRemovesEveryProposalWithTheId()
    {
        SampleCanonService service(sampleKey);
        // The same value is inserted twice, so the id occurs twice in the store. With the sample
        // relation that gives 3, and one decision brings it down to 1.
        GraphProposal twice = relationProposal(espresso, brazil, std::nullopt);
        service.insertProposal(twice);
        service.insertProposal(twice);
        QCOMPARE(awaited(service.graphProposals()).size(), 3);
        awaited(service.decideGraphProposal(twice.id, false, QString()));
        QCOMPARE(awaited(service.graphProposals()).size(), 1);
    }

    void wrongKeyChangesNothing()
    {
        SampleCanonService service(sampleKey);
        // Fetched with the valid key so that the call below names a proposal that exists, which
        // leaves the key as the one reason to fail.
        const GraphProposal proposal = awaited(service.graphProposals()).at(0);
        SampleCanonService stranger = service.withKey(u"wrong"_qs);
        QCOMPARE(failureOf(stranger.decideGraphProposal(proposal.id, true, QString())), WenloError::unauthenticated());
        QCOMPARE(failureOf(stranger.splitObject(tindrel, {objectOf(service, tindrel).records.at(1).id})),
                 WenloError::unauthenticated());
        // Checked through the valid copy: the proposal is still waiting, no relation was written,
        // and the customer has both of its records.
        QCOMPARE(awaited(service.graphProposals()).size(), 1);
        QVERIFY(objectOf(service, espresso).relations.isEmpty());
        QCOMPARE(objectOf(service, tindrel).records.size(), 2);
    }
};

// The moc output has to be included after the class, because the Q_OBJECT class lives in this
// source file.
WENLO_TEST_MAIN(TestSampleBusiness)
#include "tst_sample_business.moc"
