/*
 * Checks how SampleCanonService groups objects that may be duplicates, applies a person's
 * decisions on those groups, and links entries to objects. Each test builds its own service with
 * sampleKey, so a merge or link made in one test does not reach the next. Changes go in through
 * calls such as decideMatchGroups and linkObject and are read back through matchGroups, object,
 * objects and entryObjects. Refusals are tested on copies made by withKey and withRole, while the
 * owner service they came from reads the same stored data to show whether anything changed.
 */
#include "SampleTesting.h"
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Must stay different from the ids of all stored objects, because the tests use it as the id that
// is not found.
const QUuid nobody(QStringLiteral("0199A000-0000-7000-8000-0000000000ff"));

// Changes the account on a copy, so the service passed in keeps its own role and clearance. The
// copy still works on the same stored objects: linkRefusals links through a copy and expects to
// read the link through the original.
SampleCanonService withRole(const SampleCanonService &service, Role role,
                            Sensitivity clearance = Sensitivity::restricted)
{
    SampleCanonService copy = service;
    copy.sampleAccount.role = role;
    copy.sampleAccount.clearance = clearance;
    return copy;
}

BusinessObject objectOf(SampleCanonService &service, const QUuid &id)
{
    return awaited(service.object(id));
}

// The order of this list is a contract: the records and mergedInto columns of decidingGroups_data
// are matched to it by index. A new object must be added to those columns as well.
QList<BusinessObject> everyObject(SampleCanonService &service)
{
    QList<BusinessObject> objects;
    for (const QUuid &id : {tindrel, ormelund, order5001, espresso, brazil})
        objects.append(objectOf(service, id));
    return objects;
}

BusinessObjectSummary summary(const QUuid &id, const QString &typeKey, const QString &name, qint64 records)
{
    return {id, typeKey, name, records, std::nullopt};
}

// Takes a new id on each call, so two proposals for the same pair remain distinct. The score and
// reason are fixed because groupsFollowTheMergeProposals expects to find them unchanged on the
// resulting group.
GraphProposal mergeProposal(const BusinessObjectSummary &a, const BusinessObjectSummary &b)
{
    GraphProposal proposal;
    proposal.id = QUuid::createUuid();
    proposal.kind = GraphProposal::Kind::merge;
    proposal.a = a;
    proposal.b = b;
    proposal.score = 0.7;
    proposal.reasons = {QStringLiteral("Similar name")};
    return proposal;
}

// Gives a default Entity with a null id when no entry has the type, so a test that depends on the
// entry should check the id first, as linkingAnEntry does.
Entity firstEntry(const SampleCanonService &service, const QString &typeKey)
{
    for (const Entity &entity : service.storedEntities())
        if (entity.typeKey == typeKey)
            return entity;
    return {};
}

// Keeps the order of the summaries, which lets linkedObjectsComeInStoredOrder compare order as
// well as content.
QStringList namesOf(const QList<BusinessObjectSummary> &summaries)
{
    QStringList names;
    for (const BusinessObjectSummary &s : summaries)
        names.append(s.name);
    return names;
}

} // namespace

class TestSampleMatches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pins the starting state that the other tests count from: one group of two parties, with 2
    // and 1 records, that is not sure even at a score of 0.9. The group takes the id of its first
    // member, tindrel.
    void theSampleMergeIsOneGroup()
    {
        SampleCanonService service(sampleKey);
        const MatchGroupPage page = awaited(service.matchGroups());

        const MatchMember first {summary(tindrel, u"party"_qs, u"Tindrel Mokka AS"_qs, 2), {}, {}, {}};
        const MatchMember second {summary(ormelund, u"party"_qs, u"Kafé Ormelund"_qs, 1), {}, {}, {}};
        const MatchGroup group {tindrel, u"party"_qs, {first, second}, {}, {u"Same email address"_qs}, 0.9, false};
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(page, (MatchGroupPage {{group}, 1, 0}));
    }

    // Seeing the groups takes both a role and a clearance. An owner with internal clearance and an
    // editor with restricted clearance get an empty page without an error, while a viewer is
    // refused outright.
    void whoSeesTheGroups_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Sensitivity>("clearance");
        QTest::addColumn<std::optional<WenloError>>("error");
        QTest::addColumn<qint64>("groups");

        // An empty optional stands for a call that succeeds. It is typed to match the column,
        // since Qt checks the type of each value streamed into a row.
        const std::optional<WenloError> fine;
        QTest::newRow("owner, restricted") << Role::owner << Sensitivity::restricted << fine << qint64(1);
        QTest::newRow("admin, restricted") << Role::admin << Sensitivity::restricted << fine << qint64(1);
        QTest::newRow("owner, internal") << Role::owner << Sensitivity::internal << fine << qint64(0);
        QTest::newRow("admin, public") << Role::admin << Sensitivity::public_ << fine << qint64(0);
        QTest::newRow("editor, restricted") << Role::editor << Sensitivity::restricted << fine << qint64(0);
        QTest::newRow("viewer") << Role::viewer << Sensitivity::restricted
                                << std::optional(WenloError::forbidden()) << qint64(0);
    }

    void whoSeesTheGroups()
    {
        QFETCH(Role, role);
        QFETCH(Sensitivity, clearance);
        QFETCH(std::optional<WenloError>, error);
        QFETCH(qint64, groups);

        SampleCanonService service = withRole(SampleCanonService(sampleKey), role, clearance);
        // The outcome is compared before a page is awaited, so rows that expect a refusal end here
        // and have no page to inspect.
        QCOMPARE(failureOf(service.matchGroups()), error);
        if (error)
            return;
        const MatchGroupPage page = awaited(service.matchGroups());
        QCOMPARE(page.groups.size(), groups);
        QCOMPARE(page.total, groups);
        QCOMPARE(page.sure, 0);

        // The same role and clearance with another key must fail as unauthenticated, even in rows
        // where the right key gives an empty page.
        QCOMPARE(failureOf(service.withKey(u"wrong"_qs).matchGroups()), WenloError::unauthenticated());
    }

    // Two proposals are inserted for one pair, but only the merge makes a group, so the total is
    // 2: the inserted one and the sample's own. Being sure does not follow from the score, as this
    // group is sure at 0.7 while the sample group is not at 0.9.
    void groupsFollowTheMergeProposals()
    {
        SampleCanonService service(sampleKey);
        // Names that differ only in letter case make a sure group.
        GraphProposal sure = mergeProposal(summary(espresso, u"product"_qs, u"Espresso Blend"_qs, 1),
                                           summary(brazil, u"product"_qs, u"ESPRESSO blend"_qs, 1));
        service.insertProposal(sure);
        GraphProposal relation = sure;
        // A separate id makes this a second proposal beside the merge, so the total below shows
        // that its kind is what keeps it out.
        relation.id = QUuid::createUuid();
        relation.kind = GraphProposal::Kind::relation;
        service.insertProposal(relation);

        const MatchGroupPage page = awaited(service.matchGroups());
        QCOMPARE(page.total, 2);
        QCOMPARE(page.sure, 1);
        // In stored order; the inserted proposal is at the front.
        QCOMPARE(page.groups.at(0).id, espresso);
        QVERIFY(page.groups.at(0).isSure);
        QCOMPARE(page.groups.at(0).reasons, sure.reasons);
        QCOMPARE(page.groups.at(0).score, 0.7);
        QCOMPARE(page.groups.at(1).id, tindrel);
        QVERIFY(!page.groups.at(1).isSure);
    }

    // A decision holds two lists. The first id of the combine list is the object that remains and
    // the later ones are merged into it; the second list names objects to keep apart. A merge
    // proposal is settled once both its objects are named in a decision, in either list, whether
    // or not anything was merged.
    void decidingGroups_data()
    {
        QTest::addColumn<QList<MatchGroupDecision>>("decisions");
        QTest::addColumn<qint64>("groupsLeft");
        QTest::addColumn<qint64>("relationProposalsLeft");
        // Per object in the order tindrel, ormelund, order, espresso, brazil:
        // the external ids of its records, and the object it was merged into.
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QList<std::optional<QUuid>>>("mergedInto");

        // The starting records, used by rows in which nothing is merged. The first string holds
        // two ids because tindrel has two records.
        const QStringList untouched {u"10432 w-1"_qs, u"w-2"_qs, u"5001"_qs, u"esp"_qs, u"BR-7"_qs};
        const std::optional<QUuid> no;
        const QList<std::optional<QUuid>> noneMerged {no, no, no, no, no};
        const auto decision = [](QList<QUuid> combine, QList<QUuid> apart) {
            return MatchGroupDecision {std::move(combine), std::move(apart)};
        };

        QTest::newRow("combine into the first")
            << QList {decision({tindrel, ormelund}, {})} << qint64(0) << qint64(1)
            << QStringList {u"10432 w-1 w-2"_qs, QString(), u"5001"_qs, u"esp"_qs, u"BR-7"_qs}
            << QList<std::optional<QUuid>> {no, tindrel, no, no, no};
        // The order decides who survives: ormelund keeps w-2 in front, takes over 10432 and w-1
        // behind it, and tindrel is left without records and points to ormelund.
        QTest::newRow("the other way round")
            << QList {decision({ormelund, tindrel}, {})} << qint64(0) << qint64(1)
            << QStringList {QString(), u"w-2 10432 w-1"_qs, u"5001"_qs, u"esp"_qs, u"BR-7"_qs}
            << QList<std::optional<QUuid>> {ormelund, no, no, no, no};
        QTest::newRow("kept apart") << QList {decision({}, {tindrel, ormelund})} << qint64(0) << qint64(1) << untouched
                                    << noneMerged;
        // A combine list of one id has nothing to merge, so the records stay put. The group still
        // goes, because its two objects are named across the two lists.
        QTest::newRow("one combined, one apart")
            << QList {decision({tindrel}, {ormelund})} << qint64(0) << qint64(1) << untouched << noneMerged;
        // Ormelund is not named, so the proposal is still open and the group is counted again.
        QTest::newRow("only one side named") << QList {decision({tindrel}, {})} << qint64(1) << qint64(1) << untouched
                                             << noneMerged;
        // The repeated id is the object that remains, which must not be merged into itself.
        // Ormelund, after it, is still merged.
        QTest::newRow("the first id repeated is skipped")
            << QList {decision({tindrel, tindrel, ormelund}, {})} << qint64(0) << qint64(1)
            << QStringList {u"10432 w-1 w-2"_qs, QString(), u"5001"_qs, u"esp"_qs, u"BR-7"_qs}
            << QList<std::optional<QUuid>> {no, tindrel, no, no, no};
        QTest::newRow("unknown ids are skipped")
            << QList {decision({tindrel, nobody, ormelund}, {nobody})} << qint64(0) << qint64(1)
            << QStringList {u"10432 w-1 w-2"_qs, QString(), u"5001"_qs, u"esp"_qs, u"BR-7"_qs}
            << QList<std::optional<QUuid>> {no, tindrel, no, no, no};
        // The next known id does not step in as the target. The group is settled all the same,
        // since tindrel and ormelund are both named.
        QTest::newRow("an unknown object to remain merges nothing")
            << QList {decision({nobody, tindrel, ormelund}, {})} << qint64(0) << qint64(1) << untouched << noneMerged;
        // Relation proposals are never removed here, even when both objects are named.
        QTest::newRow("a relation proposal stays")
            << QList {decision({espresso, brazil}, {})} << qint64(1) << qint64(1)
            << QStringList {u"10432 w-1"_qs, u"w-2"_qs, u"5001"_qs, u"esp BR-7"_qs, QString()}
            << QList<std::optional<QUuid>> {no, no, no, no, espresso};
        // After the first decision tindrel holds 10432, w-1 and w-2; the second moves all three
        // behind 5001. Ormelund goes on pointing to tindrel, not to order5001, so a reader of
        // mergedInto may have to follow more than one step.
        QTest::newRow("each decision in turn")
            << QList {decision({tindrel, ormelund}, {}), decision({order5001, tindrel}, {})} << qint64(0) << qint64(1)
            << QStringList {QString(), QString(), u"5001 10432 w-1 w-2"_qs, u"esp"_qs, u"BR-7"_qs}
            << QList<std::optional<QUuid>> {order5001, tindrel, no, no, no};
        QTest::newRow("no decisions") << QList<MatchGroupDecision> {} << qint64(1) << qint64(1) << untouched
                                      << noneMerged;
    }

    // Applies the decisions of a row and then checks the open proposals and the five objects.
    // Merged objects can still be fetched by id, which is how their emptied records and mergedInto
    // are read.
    void decidingGroups()
    {
        QFETCH(QList<MatchGroupDecision>, decisions);
        QFETCH(qint64, groupsLeft);
        QFETCH(qint64, relationProposalsLeft);
        QFETCH(QStringList, records);
        QFETCH(QList<std::optional<QUuid>>, mergedInto);

        SampleCanonService service(sampleKey);
        // Taken before deciding, because values, relations and names are compared with this copy
        // rather than with columns in the table.
        const QList<BusinessObject> before = everyObject(service);
        awaited(service.decideMatchGroups(decisions, u"checked by hand"_qs));

        QCOMPARE(awaited(service.matchGroups()).total, groupsLeft);
        // Rows that leave the merge group open still expect 1 here, so an open merge proposal is
        // not part of this list.
        QCOMPARE(awaited(service.graphProposals()).size(), relationProposalsLeft);
        const QList<BusinessObject> after = everyObject(service);
        // The index ties each object to its expected values, in the order everyObject sets.
        for (qsizetype i = 0; i < after.size(); ++i) {
            QStringList externalIDs;
            for (const BusinessRecord &record : after.at(i).records)
                externalIDs.append(record.externalID);
            QCOMPARE(externalIDs.join(u' '), records.at(i));
            QCOMPARE(after.at(i).mergedInto, mergedInto.at(i));
            // Nothing but records moves.
            QCOMPARE(after.at(i).values, before.at(i).values);
            QCOMPARE(after.at(i).relations, before.at(i).relations);
            QCOMPARE(after.at(i).name, before.at(i).name);
        }
    }

    // Once ormelund is merged, the party list holds tindrel alone, now with 2 + 1 = 3 records. The
    // count in objectTypes has to agree with the list.
    void combinedObjectsLeaveTheLists()
    {
        SampleCanonService service(sampleKey);
        awaited(service.decideMatchGroups({MatchGroupDecision {{tindrel, ormelund}, {}}}, QString()));
        const BusinessObjectPage parties =
            awaited(service.objects(u"party"_qs, QString(), std::nullopt, std::nullopt));
        QCOMPARE(parties.items, {summary(tindrel, u"party"_qs, u"Tindrel Mokka AS"_qs, 3)});
        QCOMPARE(awaited(service.objectTypes()).at(0).objects, 1);
    }

    // Rights here are narrower than for linking: an editor, who may link in linkRefusals_data, is
    // refused. An owner below restricted clearance is refused too, and a wrong key gives its own
    // error even for an owner.
    void decidingNeedsAnAdminWithRestrictedClearance_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<Sensitivity>("clearance");
        QTest::addColumn<QString>("presentedKey");
        QTest::addColumn<WenloError>("error");

        QTest::newRow("editor") << Role::editor << Sensitivity::restricted << sampleKey << WenloError::forbidden();
        QTest::newRow("viewer") << Role::viewer << Sensitivity::restricted << sampleKey << WenloError::forbidden();
        QTest::newRow("owner, internal") << Role::owner << Sensitivity::internal << sampleKey << WenloError::forbidden();
        QTest::newRow("wrong key") << Role::owner << Sensitivity::restricted << u"wrong"_qs
                                   << WenloError::unauthenticated();
    }

    void decidingNeedsAnAdminWithRestrictedClearance()
    {
        QFETCH(Role, role);
        QFETCH(Sensitivity, clearance);
        QFETCH(QString, presentedKey);
        QFETCH(WenloError, error);

        SampleCanonService owner(sampleKey);
        const QList<BusinessObject> before = everyObject(owner);
        // The refused call goes through a copy with the presented key and role, while owner keeps
        // full access to compare the objects afterwards.
        SampleCanonService service = withRole(owner.withKey(presentedKey), role, clearance);
        QCOMPARE(failureOf(service.decideMatchGroups({MatchGroupDecision {{tindrel, ormelund}, {}}}, QString())),
                 error);
        QCOMPARE(everyObject(owner), before);
        QCOMPARE(awaited(owner.matchGroups()).total, 1);
    }

    // A link is visible from both ends, so each step checks the objects listed for the entry and
    // the canon list on the object.
    void linkingAnEntry()
    {
        SampleCanonService service(sampleKey);
        const Entity mission = firstEntry(service, u"mission"_qs);
        // Stops the test if the sample has no such entry; otherwise the calls below would run with
        // a null id.
        QVERIFY(!mission.id.isNull());
        QVERIFY(awaited(service.entryObjects(mission.id)).isEmpty());

        awaited(service.linkObject(mission.id, espresso));
        QCOMPARE(awaited(service.entryObjects(mission.id)),
                 {summary(espresso, u"product"_qs, u"Espresso blend"_qs, 1)});
        const QList<CanonLink> link {CanonLink {mission.id, u"mission"_qs, u"Mission"_qs}};
        QCOMPARE(objectOf(service, espresso).canon, link);

        // Linking again keeps the one link.
        awaited(service.linkObject(mission.id, espresso));
        QCOMPARE(objectOf(service, espresso).canon, link);

        awaited(service.unlinkObject(mission.id, espresso));
        QVERIFY(awaited(service.entryObjects(mission.id)).isEmpty());
        QVERIFY(objectOf(service, espresso).canon.isEmpty());
        // Unlinking what is not linked, or an object that does not exist, succeeds.
        QCOMPARE(failureOf(service.unlinkObject(mission.id, espresso)), std::nullopt);
        QCOMPARE(failureOf(service.unlinkObject(mission.id, nobody)), std::nullopt);
    }

    // Brazil is linked before tindrel but listed after it, so the order comes from the stored
    // objects and not from the time of linking.
    void linkedObjectsComeInStoredOrder()
    {
        SampleCanonService service(sampleKey);
        const Entity voice = firstEntry(service, u"tone_of_voice"_qs);
        const Entity product = firstEntry(service, u"product"_qs);
        awaited(service.linkObject(voice.id, brazil));
        awaited(service.linkObject(voice.id, tindrel));
        awaited(service.linkObject(product.id, tindrel));
        QCOMPARE(namesOf(awaited(service.entryObjects(voice.id))),
                 (QStringList {u"Tindrel Mokka AS"_qs, u"Brazil Cerrado green"_qs}));
        QCOMPARE(objectOf(service, tindrel).canon.size(), 2);

        // Unlinking one entry leaves the other entry's link.
        awaited(service.unlinkObject(voice.id, tindrel));
        // The link that is left carries the entry's id, type key and title, so comparing all of it
        // shows that the right one was removed.
        QCOMPARE(objectOf(service, tindrel).canon, (QList {CanonLink {product.id, product.typeKey, product.title}}));
    }

    void unlinkingRemovesEveryLinkOfTheEntry()
    {
        SampleCanonService service(sampleKey);
        const Entity mission = firstEntry(service, u"mission"_qs);
        const CanonLink other {QUuid::createUuid(), u"decision"_qs, u"Other"_qs};
        const CanonLink link {mission.id, u"mission"_qs, u"Mission"_qs};
        BusinessObject object;
        object.id = QUuid::createUuid();
        object.typeKey = QStringLiteral("product");
        object.name = QStringLiteral("Seeded");
        // The double link is seeded through addObject because linkObject would keep just one. The
        // object must still be listed once, and one unlink must remove both copies and leave the
        // other entry's link.
        object.canon = {link, other, link};
        service.addObject(object);

        QCOMPARE(namesOf(awaited(service.entryObjects(mission.id))), QStringList {u"Seeded"_qs});
        awaited(service.unlinkObject(mission.id, object.id));
        QCOMPARE(objectOf(service, object.id).canon, {other});
    }

    // Merging hides an object from the entry's list but does not close it to linking.
    void mergedObjectsCanBeLinkedButAreNotListed()
    {
        SampleCanonService service(sampleKey);
        const Entity mission = firstEntry(service, u"mission"_qs);
        awaited(service.linkObject(mission.id, ormelund));
        awaited(service.decideMatchGroups({MatchGroupDecision {{tindrel, ormelund}, {}}}, QString()));
        // An empty list also shows that the link did not pass to tindrel, which is not merged and
        // would be listed.
        QVERIFY(awaited(service.entryObjects(mission.id)).isEmpty());

        awaited(service.linkObject(mission.id, ormelund));
        QCOMPARE(objectOf(service, ormelund).canon.size(), 1);
        QVERIFY(awaited(service.entryObjects(mission.id)).isEmpty());
    }

    // Linking and unlinking differ on unknown ids: linking fails as not found, unlinking succeeds
    // because there is nothing to remove. The role is checked before the entry is looked up, so a
    // viewer with an unknown entry is told forbidden, not not found.
    void linkRefusals_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<QString>("presentedKey");
        QTest::addColumn<bool>("knownEntry");
        QTest::addColumn<bool>("knownObject");
        QTest::addColumn<std::optional<WenloError>>("linkError");
        QTest::addColumn<std::optional<WenloError>>("unlinkError");

        const std::optional<WenloError> fine;
        // Wraps the error so that its type matches the optional columns.
        const auto error = [](WenloError e) { return std::optional(e); };
        QTest::newRow("unknown entry") << Role::owner << sampleKey << false << true << error(WenloError::notFound()) << fine;
        QTest::newRow("unknown object") << Role::owner << sampleKey << true << false << error(WenloError::notFound())
                                        << fine;
        QTest::newRow("editor") << Role::editor << sampleKey << true << true << fine << fine;
        QTest::newRow("viewer") << Role::viewer << sampleKey << true << true << error(WenloError::forbidden())
                                << error(WenloError::forbidden());
        QTest::newRow("viewer, unknown entry") << Role::viewer << sampleKey << false << true
                                               << error(WenloError::forbidden()) << error(WenloError::forbidden());
        QTest::newRow("wrong key") << Role::owner << u"wrong"_qs << true << true
                                   << error(WenloError::unauthenticated()) << error(WenloError::unauthenticated());
    }

    void linkRefusals()
    {
        QFETCH(Role, role);
        QFETCH(QString, presentedKey);
        QFETCH(bool, knownEntry);
        QFETCH(bool, knownObject);
        QFETCH(std::optional<WenloError>, linkError);
        QFETCH(std::optional<WenloError>, unlinkError);

        SampleCanonService owner(sampleKey);
        // A new random id plays the unknown entry, since no stored entry has it.
        const QUuid entry = knownEntry ? firstEntry(owner, u"decision"_qs).id : QUuid::createUuid();
        const QUuid object = knownObject ? espresso : nobody;
        SampleCanonService service = withRole(owner.withKey(presentedKey), role);

        QCOMPARE(failureOf(service.linkObject(entry, object)), linkError);
        // The condition groups as (linkError || !knownObject) ? 0 : 1. The editor row links
        // espresso and expects 1; a refused row, or one aimed at nobody, leaves espresso with 0.
        QCOMPARE(objectOf(owner, espresso).canon.size(), linkError || !knownObject ? 0 : 1);
        QCOMPARE(failureOf(service.unlinkObject(entry, object)), unlinkError);
        if (!unlinkError)
            QVERIFY(objectOf(owner, espresso).canon.isEmpty());
    }

    // Reading links has no role or clearance check: a viewer with public clearance gets the same
    // one object, and only the wrong key is refused.
    void listingLinksNeedsOnlyTheKey()
    {
        SampleCanonService owner(sampleKey);
        const Entity mission = firstEntry(owner, u"mission"_qs);
        awaited(owner.linkObject(mission.id, espresso));
        QCOMPARE(awaited(withRole(owner, Role::viewer, Sensitivity::public_).entryObjects(mission.id)).size(),
                 1);
        QCOMPARE(failureOf(owner.withKey(u"wrong"_qs).entryObjects(mission.id)), WenloError::unauthenticated());
    }
};

WENLO_TEST_MAIN(TestSampleMatches)
#include "tst_sample_matches.moc"
