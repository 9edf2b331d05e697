/*
 * Checks how SampleCanonService lists, creates, changes and reviews entries. A test builds a
 * service holding the sample entries, calls one operation, and then reads the entry, its versions
 * or the whole list again to see what moved and what stayed. Content changes travel as numbered
 * versions: a proposal names the version it started from, is either approved at once or left
 * pending, and decideVersion settles a pending one. What is allowed depends on the account's role
 * together with the workspace's requireApproval flag, both set through serviceAs. Slots ending in
 * _data supply the rows for the slot of the same name.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QtTest>

using namespace wenlo;

namespace {

const QString validKey = QStringLiteral("sample-valid-key");

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// Matches the exact title and returns a copy, so the result keeps the state from before a later
// call. A missing title ends the program through qFatal.
Entity byTitle(const SampleCanonService &service, const QString &title)
{
    for (const Entity &entity : service.storedEntities()) {
        if (entity.title == title)
            return entity;
    }
    qFatal("no sample entry titled %s", qPrintable(title));
}

// Takes the id from the service under test, so no sample id has to be written down here.
QUuid idOf(const SampleCanonService &service, const char *title)
{
    return byTitle(service, str(title)).id;
}

QStringList titles(const QList<Entity> &entities)
{
    QStringList result;
    for (const Entity &entity : entities)
        result.append(entity.title);
    return result;
}

// The title is passed on as it is, blank or padded, because trimming and refusing it is the
// service's task. Fields stay empty, which a product allows.
EntityDraft productDraft(const char *title)
{
    EntityDraft draft;
    draft.typeKey = str("product");
    draft.title = str(title);
    draft.sensitivity = Sensitivity::internal;
    return draft;
}

// A service whose account has another role, in a workspace that does or does
// not require approval.
SampleCanonService serviceAs(Role role, bool requireApproval = true)
{
    SampleCanonService service(validKey);
    service.sampleAccount.role = role;
    // The flag makes a difference for an editor, who can publish and decide only where no approval
    // is required. A viewer is refused either way, and an admin may decide even where approval is
    // required.
    service.sampleAccount.workspace.requireApproval = requireApproval;
    return service;
}

Source manual(const char *title)
{
    Source source;
    source.kind = Source::Kind::manual;
    source.title = str(title);
    return source;
}

} // namespace

class TestSampleEntries : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listing_data()
    {
        QTest::addColumn<EntityQuery>("query");
        QTest::addColumn<QStringList>("expected");

        // The order counts: it is the order of the sample entries in the store, and the filters
        // keep it.
        const QStringList all { str("Mission"), str("Our voice"), str("Wenlo"), str("Go for the backend") };
        QTest::newRow("everything") << EntityQuery {} << all;
        QTest::newRow("pending only") << EntityQuery { std::nullopt, QString(), true }
                                      << QStringList { str("Our voice") };
        QTest::newRow("search ignores case")
            << EntityQuery { std::nullopt, str("VOICE"), false } << QStringList { str("Our voice") };
        QTest::newRow("search inside a title")
            << EntityQuery { std::nullopt, str("for the"), false } << QStringList { str("Go for the backend") };
        QTest::newRow("search reads titles only") << EntityQuery { std::nullopt, str("warm"), false } << QStringList {};
        QTest::newRow("type") << EntityQuery { str("decision"), QString(), false }
                              << QStringList { str("Go for the backend") };
        // "decision" alone finds one entry and "voice" alone another, so requiring both leaves
        // nothing.
        QTest::newRow("type and search must both match")
            << EntityQuery { str("decision"), str("voice"), false } << QStringList {};
        // Filtering by an unknown type gives an empty page, whereas creating an entry of such a
        // type fails with notFound.
        QTest::newRow("unknown type") << EntityQuery { str("policy"), QString(), false } << QStringList {};
    }

    void listing()
    {
        QFETCH(EntityQuery, query);
        QFETCH(QStringList, expected);
        SampleCanonService service(validKey);
        // The cursor is passed to show that it has no effect: the full result comes back in one
        // page and there is no next one.
        TASK_AWAIT(page, service.entities(query, str("cursor")));
        QCOMPARE(titles(page.items), expected);
        QVERIFY(!page.nextCursor);
    }

    void versionsNewestFirst()
    {
        SampleCanonService service(validKey);
        TASK_AWAIT(versions, service.versions(idOf(service, "Our voice")));
        QCOMPARE(versions.size(), 2);
        QCOMPARE(versions.at(0).number, 6);
        QCOMPARE(versions.at(0).state, VersionState::pending);
        QCOMPARE(versions.at(1).number, 5);
        QCOMPARE(versions.at(1).state, VersionState::approved);
        // An unknown entry is an error here, not an empty list of versions.
        TASK_FAILS(service.versions(test::uuid(1)), WenloError::notFound());
        TASK_FAILS(service.entity(test::uuid(1)), WenloError::notFound());
    }

    void approvingTakesTheVersion()
    {
        SampleCanonService service(validKey);
        const Entity before = byTitle(service, str("Our voice"));
        TASK_AWAIT(decided, service.decideVersion(before.id, 6, ReviewDecision::approve, str("Good")));
        QCOMPARE(decided.state, VersionState::approved);
        QCOMPARE(decided.reviewNote, str("Good"));
        QVERIFY(decided.reviewedAt);

        TASK_AWAIT(after, service.entity(before.id));
        QCOMPARE(after.version, std::optional<qint64>(6));
        QCOMPARE(after.fields, decided.fields);
        // Version 6 has no "principles", and approving it replaces the entry's fields as a whole.
        // Merging them would have left the old value in place.
        QVERIFY(!after.fields.contains(str("principles")));
        QVERIFY(!after.hasPendingChanges);
        QVERIFY(after.updatedAt > before.updatedAt);
        TASK_AWAIT(versions, service.versions(before.id));
        QCOMPARE(versions.first(), decided);

        // A decided version stays decided. The refusal reports that version's own state, so
        // version 5 still counts as approved after 6 has taken its place.
        TASK_FAILS(service.decideVersion(before.id, 6, ReviewDecision::approve, QString()),
            WenloError::conflict(str("Version 6 is already approved.")));
        TASK_FAILS(service.decideVersion(before.id, 5, ReviewDecision::reject, QString()),
            WenloError::conflict(str("Version 5 is already approved.")));
        TASK_AWAIT(unchanged, service.entity(before.id));
        QCOMPARE(unchanged, after);
    }

    void rejectingKeepsTheEntry()
    {
        SampleCanonService service(validKey);
        const Entity before = byTitle(service, str("Our voice"));
        TASK_AWAIT(decided, service.decideVersion(before.id, 6, ReviewDecision::reject, str("Too short")));
        QCOMPARE(decided.state, VersionState::rejected);
        TASK_AWAIT(after, service.entity(before.id));
        // Rejecting settles the version and clears the pending mark, but leaves the entry's
        // version, fields and update time alone.
        QCOMPARE(after.version, before.version);
        QCOMPARE(after.fields, before.fields);
        QCOMPARE(after.updatedAt, before.updatedAt);
        QVERIFY(!after.hasPendingChanges);
        TASK_FAILS(service.decideVersion(before.id, 6, ReviewDecision::approve, QString()),
            WenloError::conflict(str("Version 6 is already rejected.")));
    }

    void decidingUnknownVersions()
    {
        SampleCanonService service(validKey);
        // Version 7 is missing from an entry that exists, and the second call names an entry that
        // does not. Both give the same error.
        TASK_FAILS(service.decideVersion(idOf(service, "Our voice"), 7, ReviewDecision::approve, QString()),
            WenloError::notFound());
        TASK_FAILS(
            service.decideVersion(test::uuid(3), 1, ReviewDecision::approve, QString()), WenloError::notFound());
    }

    void decidingNeedsAReviewer_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<bool>("requireApproval");
        QTest::addColumn<bool>("allowed");

        // A viewer never decides, an editor does so only where the workspace needs no approval,
        // and an admin may do so even where it does.
        QTest::newRow("viewer") << Role::viewer << true << false;
        QTest::newRow("viewer without approval") << Role::viewer << false << false;
        QTest::newRow("editor who needs approval") << Role::editor << true << false;
        QTest::newRow("editor without approval") << Role::editor << false << true;
        QTest::newRow("admin") << Role::admin << true << true;
    }

    void decidingNeedsAReviewer()
    {
        QFETCH(Role, role);
        QFETCH(bool, requireApproval);
        QFETCH(bool, allowed);
        SampleCanonService service = serviceAs(role, requireApproval);
        const QUuid voice = idOf(service, "Our voice");
        // failureOf gives the error if there was one, so an empty result means the decision went
        // through.
        const auto failed = test::failureOf(service.decideVersion(voice, 6, ReviewDecision::reject, QString()));
        if (allowed) {
            QVERIFY(!failed);
        } else {
            QCOMPARE(failed, std::optional(WenloError::forbidden()));
            TASK_AWAIT(versions, service.versions(voice));
            QCOMPARE(versions.first().state, VersionState::pending);
        }
    }

    void proposalsForReview()
    {
        SampleCanonService service(validKey);
        const QUuid mission = idOf(service, "Mission");
        const FieldValues fields { { str("statement"), FieldValue::text(str("  Memory for every company. ")) } };
        // The last argument asks for a review. This account could publish at once, as
        // proposalsPublishedAtOnce shows with the same call and false.
        TASK_AWAIT(
            fourth, service.proposeVersion(mission, fields, { manual("Board notes") }, str("Shorter"), 3, true));
        QCOMPARE(fourth.number, 4);
        QCOMPARE(fourth.state, VersionState::pending);
        QCOMPARE(fourth.fields, fields); // stored as given, untrimmed
        QCOMPARE(fourth.changeNote, str("Shorter"));
        QVERIFY(!fourth.reviewedAt);

        TASK_AWAIT(entry, service.entity(mission));
        QCOMPARE(entry.version, std::optional<qint64>(3));
        QVERIFY(entry.hasPendingChanges);
        QVERIFY(entry.fields != fields);

        // The base is still 3, because a pending version does not become the current one. Numbers
        // go on from the newest version, pending or not, so this one is 5.
        TASK_AWAIT(fifth, service.proposeVersion(mission, fields, {}, QString(), 3, true));
        QCOMPARE(fifth.number, 5);
        TASK_FAILS(service.proposeVersion(mission, fields, {}, QString(), 2, true),
            WenloError::conflict(str("This entry changed while you were editing: version 3 is now current.")));

        // Approving 5 while 4 still waits makes 4 out of date: approving it afterwards would take
        // the entry back to older content, so that is refused.
        TASK_AWAIT(approved, service.decideVersion(mission, 5, ReviewDecision::approve, QString()));
        TASK_FAILS(service.decideVersion(mission, 4, ReviewDecision::approve, QString()),
            WenloError::conflict(str("Version 5 is newer and already approved.")));
        TASK_AWAIT(stillPending, service.entity(mission));
        // The mark stays as long as an undecided version is left. Rejecting version 4 is still
        // possible and is what finally clears it.
        QVERIFY(stillPending.hasPendingChanges);
        QCOMPARE(stillPending.version, std::optional<qint64>(5));
        TASK_AWAIT(rejected, service.decideVersion(mission, 4, ReviewDecision::reject, QString()));
        TASK_AWAIT(settled, service.entity(mission));
        QVERIFY(!settled.hasPendingChanges);

        TASK_AWAIT(versions, service.versions(mission));
        QList<qint64> numbers;
        for (const Version &version : std::as_const(versions))
            numbers.append(version.number);
        // The sample Mission comes with a single version, number 3, so the two proposals bring the
        // list to three.
        QCOMPARE(numbers, (QList<qint64> { 5, 4, 3 }));
    }

    void proposalsPublishedAtOnce()
    {
        SampleCanonService service(validKey);
        const QUuid mission = idOf(service, "Mission");
        const FieldValues fields { { str("statement"), FieldValue::text(str("Memory for every company.")) } };
        TASK_AWAIT(version, service.proposeVersion(mission, fields, { manual("Board notes") }, QString(), 3, false));
        QCOMPARE(version.state, VersionState::approved);
        // Publishing at once uses one moment throughout: the version's creation, its review and
        // the entry's update all carry the same time.
        QCOMPARE(version.reviewedAt, std::optional(version.createdAt));
        TASK_AWAIT(entry, service.entity(mission));
        QCOMPARE(entry.version, std::optional<qint64>(4));
        QCOMPARE(entry.fields, fields);
        QCOMPARE(entry.sources, QList<Source> { manual("Board notes") });
        QCOMPARE(entry.updatedAt, version.createdAt);
        QVERIFY(!entry.hasPendingChanges);
    }

    void proposalsByAnEditorWait()
    {
        SampleCanonService service = serviceAs(Role::editor);
        const QUuid mission = idOf(service, "Mission");
        // Review is not asked for, yet the proposal waits: for an editor in a workspace that
        // requires approval, the role outweighs the argument.
        TASK_AWAIT(version, service.proposeVersion(mission, {}, {}, QString(), 3, false));
        QCOMPARE(version.state, VersionState::pending);
        TASK_AWAIT(entry, service.entity(mission));
        QCOMPARE(entry.version, std::optional<qint64>(3));
        QVERIFY(entry.hasPendingChanges);
    }

    void creating()
    {
        SampleCanonService service(validKey);
        EntityDraft draft = productDraft("  Gift box \n");
        // Each value is cleaned in its own way: " Three bags. " loses its outer spaces, the blank
        // item is dropped from the list, and "url", being nothing but spaces, is left out
        // altogether.
        draft.fields = { { str("description"), FieldValue::text(str(" Three bags. ")) },
            { str("features"), FieldValue::list({ str(" "), str("Gift wrap") }) },
            { str("url"), FieldValue::text(str("  ")) } };
        draft.sources = { manual("Catalogue") };
        draft.changeNote = str("New for winter");
        draft.forReview = true; // not read when creating
        TASK_AWAIT(created, service.createEntity(draft));

        const FieldValues trimmed { { str("description"), FieldValue::text(str("Three bags.")) },
            { str("features"), FieldValue::list({ str("Gift wrap") }) } };
        QCOMPARE(created.title, str("Gift box"));
        QCOMPARE(created.typeKey, str("product"));
        QCOMPARE(created.sensitivity, Sensitivity::internal);
        QCOMPARE(created.version, std::optional<qint64>(1));
        QCOMPARE(created.fields, trimmed);
        QCOMPARE(created.sources, draft.sources);
        QVERIFY(!created.hasPendingChanges);
        QVERIFY(!created.lastVerifiedAt);
        // Creating takes a single moment for both times, and the first version's review time below
        // equals it too.
        QCOMPARE(created.createdAt, created.updatedAt);

        TASK_AWAIT(page, service.entities({}, std::nullopt));
        // New entries go to the front of the list.
        QCOMPARE(page.items.first(), created);
        TASK_AWAIT(versions, service.versions(created.id));
        QCOMPARE(versions.size(), 1);
        QCOMPARE(versions.first().number, 1);
        QCOMPARE(versions.first().state, VersionState::approved);
        QCOMPARE(versions.first().fields, trimmed);
        QCOMPARE(versions.first().changeNote, str("New for winter"));
        QCOMPARE(versions.first().reviewedAt, std::optional(created.createdAt));
    }

    void creatingForReview()
    {
        // An editor whose changes need approval: the entry waits without content.
        SampleCanonService service = serviceAs(Role::editor);
        EntityDraft draft = productDraft("Gift box");
        draft.fields = { { str("description"), FieldValue::text(str(" Three bags. ")) } };
        TASK_AWAIT(created, service.createEntity(draft));
        // Nothing has been approved yet, so the entry has no version and no fields. The trimmed
        // content is held by pending version 1 until someone decides on it.
        QVERIFY(!created.version);
        QVERIFY(created.fields.isEmpty());
        QVERIFY(created.hasPendingChanges);
        TASK_AWAIT(versions, service.versions(created.id));
        QCOMPARE(versions.first().state, VersionState::pending);
        QCOMPARE(
            versions.first().fields, (FieldValues { { str("description"), FieldValue::text(str("Three bags.")) } }));

        // Its first proposal must start from no version at all.
        TASK_FAILS(service.proposeVersion(created.id, {}, {}, QString(), 1, false),
            WenloError::conflict(str("This entry changed while you were editing: version 0 is now current.")));
        // An entry without a version counts as being at 0, so that is the base to give. The new
        // version is number 2, because the pending first one already holds 1.
        TASK_AWAIT(second, service.proposeVersion(created.id, {}, {}, QString(), 0, false));
        QCOMPARE(second.number, 2);

        // A private entry is never reviewed.
        draft.isPrivate = true;
        TASK_AWAIT(privateEntry, service.createEntity(draft));
        QCOMPARE(privateEntry.version, std::optional<qint64>(1));
        QVERIFY(privateEntry.isPrivate);
        QVERIFY(!privateEntry.hasPendingChanges);
    }

    void singletons()
    {
        SampleCanonService service(validKey);
        EntityDraft mission;
        mission.typeKey = str("mission");
        mission.title = str("Mission two");
        TASK_FAILS(service.createEntity(mission), WenloError::conflict(str("An active Mission already exists.")));
        QCOMPARE(service.storedEntities().size(), 4);

        // Only an active entry takes the single place of its type, so archiving Mission makes room
        // for another one.
        EntityPatch archive;
        archive.status = EntityStatus::archived;
        TASK_AWAIT(archived, service.updateEntity(idOf(service, "Mission"), archive));
        QCOMPARE(archived.status, EntityStatus::archived);
        TASK_AWAIT(created, service.createEntity(mission));
        QCOMPARE(created.typeKey, str("mission"));

        EntityDraft voice;
        voice.typeKey = str("tone_of_voice");
        voice.title = str("Secret voice");
        // This is refused as invalid input on the field "private", not as a conflict with an entry
        // that exists.
        voice.isPrivate = true;
        TASK_FAILS(service.createEntity(voice),
            WenloError::invalid({ FieldIssue { str("private"), str("One per company can't be private.") } }));
    }

    void creatingRefusals()
    {
        SampleCanonService service(validKey);
        EntityDraft unknown = productDraft("Gift box");
        unknown.typeKey = str("policy");
        TASK_FAILS(service.createEntity(unknown), WenloError::notFound());

        const auto blank = test::failureOf(service.createEntity(productDraft("  ")));
        // The optional is tested first, so that the lines after it can read the error. Only the
        // field of the first issue is compared, which leaves its wording free to change.
        QVERIFY(blank && blank->isInvalid());
        QCOMPARE(blank->asInvalid()->first().field, str("title"));

        EntityDraft badLink = productDraft("Gift box");
        badLink.fields = { { str("url"), FieldValue::text(str("not a link")) } };
        const auto link = test::failureOf(service.createEntity(badLink));
        QVERIFY(link && link->isInvalid());
        QCOMPARE(link->asInvalid()->first().field, str("url"));
        QCOMPARE(service.storedEntities().size(), 4);
    }

    void writesNeedMoreThanAViewer()
    {
        // Approval is switched off so that the refusals can come only from the role.
        SampleCanonService service = serviceAs(Role::viewer, false);
        const QUuid mission = idOf(service, "Mission");
        // Making an entry private is open to an editor even where approval is required, so the
        // refusal below is about being a viewer.
        EntityPatch patch;
        patch.isPrivate = true;
        TASK_FAILS(service.createEntity(productDraft("Gift box")), WenloError::forbidden());
        TASK_FAILS(service.proposeVersion(mission, {}, {}, QString(), 3, false), WenloError::forbidden());
        TASK_FAILS(service.updateEntity(mission, patch), WenloError::forbidden());
        TASK_FAILS(service.verifyEntity(mission), WenloError::forbidden());
        TASK_FAILS(service.changeEntityType(mission, str("product")), WenloError::forbidden());
        // The role comes before the lookup.
        TASK_FAILS(service.verifyEntity(test::uuid(4)), WenloError::forbidden());
        // Compared with a newly made service, which works only because the sample entries, ids and
        // times included, are equal in each instance.
        QCOMPARE(service.storedEntities(), SampleCanonService(validKey).storedEntities());
    }

    void updating_data()
    {
        QTest::addColumn<Role>("role");
        QTest::addColumn<bool>("requireApproval");
        QTest::addColumn<EntityPatch>("patch");
        QTest::addColumn<bool>("allowed");

        EntityPatch title;
        title.title = str(" Purpose ");
        EntityPatch sensitivity;
        sensitivity.sensitivity = Sensitivity::restricted;
        EntityPatch status;
        status.status = EntityStatus::archived;
        EntityPatch privacy;
        privacy.isPrivate = true;

        // The rows follow three rules. An editor may rename or archive only where no approval is
        // required, may make an entry private even where it is, and may not change the sensitivity
        // even where it is not. An admin may change both title and sensitivity.
        QTest::newRow("editor renames, needing approval") << Role::editor << true << title << false;
        QTest::newRow("editor renames, no approval needed") << Role::editor << false << title << true;
        QTest::newRow("editor archives, needing approval") << Role::editor << true << status << false;
        QTest::newRow("editor makes private") << Role::editor << true << privacy << true;
        QTest::newRow("editor changes sensitivity") << Role::editor << false << sensitivity << false;
        QTest::newRow("admin changes sensitivity") << Role::admin << true << sensitivity << true;
        QTest::newRow("admin renames") << Role::admin << true << title << true;
        QTest::newRow("empty patch") << Role::editor << true << EntityPatch {} << true;
    }

    void updating()
    {
        QFETCH(Role, role);
        QFETCH(bool, requireApproval);
        QFETCH(EntityPatch, patch);
        QFETCH(bool, allowed);

        SampleCanonService service = serviceAs(role, requireApproval);
        const Entity before = byTitle(service, str("Mission"));
        TASK_AWAIT(versionsBefore, service.versions(before.id));
        const auto outcome = test::outcomeOf(service.updateEntity(before.id, patch));
        if (!allowed) {
            QCOMPARE(outcome.error, std::optional(WenloError::forbidden()));
            // A refused update leaves the entry exactly as it was, its update time included.
            QCOMPARE(service.storedEntities().first(), before);
            return;
        }
        QVERIFY2(outcome.value, qPrintable(outcome.describe()));
        // Only members present in the patch are carried over, so the comparison also shows that
        // absent ones left the entry alone.
        Entity expected = before;
        if (patch.title)
            expected.title = *patch.title; // untrimmed
        if (patch.sensitivity)
            expected.sensitivity = *patch.sensitivity;
        if (patch.status)
            expected.status = *patch.status;
        if (patch.isPrivate)
            expected.isPrivate = *patch.isPrivate;
        // The time comes from the clock and can't be known beforehand, so it is taken from the
        // result and checked by itself below. It moves forward even for the empty patch.
        expected.updatedAt = outcome.value->updatedAt;
        QCOMPARE(*outcome.value, expected);
        QVERIFY(outcome.value->updatedAt > before.updatedAt);
        QCOMPARE(service.storedEntities().first(), expected);
        // Updating these properties adds no version; only content goes through versions.
        TASK_AWAIT(versionsAfter, service.versions(before.id));
        QCOMPARE(versionsAfter, versionsBefore);
        TASK_FAILS(service.updateEntity(test::uuid(5), patch), WenloError::notFound());
    }

    void verifying()
    {
        SampleCanonService service(validKey);
        const Entity before = byTitle(service, str("Wenlo"));
        const Entity mission = byTitle(service, str("Mission"));
        // Builds equal changes from equal arguments, so the same calls can state the expected list
        // later.
        const auto change = [](const Entity &entity, int document) {
            SourceChange sourceChange;
            sourceChange.entityID = entity.id;
            sourceChange.entityTitle = entity.title;
            sourceChange.typeKey = entity.typeKey;
            sourceChange.documentID = test::uuid(document);
            sourceChange.changedAt = test::utc("2026-03-01T00:30:00Z");
            return sourceChange;
        };
        // The two entries alternate, so removing those of one also shows that the other's changes
        // keep their order: 1, 2, 3, 4 becomes 2, 4.
        service.replaceSourceChanges({ change(before, 1), change(mission, 2), change(before, 3), change(mission, 4) });

        // Taken before the call, so the stored time can't be earlier. Equality is allowed because
        // both may fall in the same millisecond.
        const QDateTime start = QDateTime::currentDateTimeUtc();
        TASK_AWAIT(verified, service.verifyEntity(before.id));
        QVERIFY(verified.lastVerifiedAt && *verified.lastVerifiedAt >= start);
        // Verifying sets only lastVerifiedAt. The update time stays, and the entry keeps its third
        // place in the list.
        Entity expected = before;
        expected.lastVerifiedAt = verified.lastVerifiedAt;
        QCOMPARE(verified, expected);
        QCOMPARE(service.storedEntities().at(2), expected);
        // Only that entry's changed sources are settled; the rest keep their order.
        TASK_AWAIT(remaining, service.sourceChanges(std::nullopt));
        QCOMPARE(remaining, (QList<SourceChange> { change(mission, 2), change(mission, 4) }));
        TASK_FAILS(service.verifyEntity(test::uuid(6)), WenloError::notFound());
    }

    void previewingTypeChanges_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("moved");

        // A value is kept when the target type has a field with the same key and the same kind;
        // otherwise it is listed as moved. The mission type has none of these three keys, so all
        // of them move.
        QTest::newRow("decision as mission") << str("Go for the backend") << str("mission") << QStringList {}
                                             << QStringList { str("context"), str("decision"), str("decided_on") };
        // "description" keeps its kind; "url" is a link here and a text there.
        QTest::newRow("product as service") << str("Wenlo") << str("service") << QStringList { str("description") }
                                            << QStringList { str("features"), str("url") };
        QTest::newRow("values without a field are not reported")
            << str("Our voice") << str("service") << QStringList {}
            << QStringList { str("summary"), str("principles"), str("examples"), str("vocabulary_avoid") };
    }

    void previewingTypeChanges()
    {
        QFETCH(QString, title);
        QFETCH(QString, target);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, moved);

        SampleCanonService service(validKey);
        // A type made for this test, with one field that matches the product type in key and kind
        // and one that matches in key alone. Together they tell the two conditions apart.
        EntityType serviceType;
        serviceType.key = str("service");
        serviceType.name = str("Service");
        FieldDefinition description;
        description.key = str("description");
        description.kind = FieldKind::longtext;
        FieldDefinition link;
        link.key = str("url");
        link.kind = FieldKind::text;
        serviceType.fields = { description, link };
        // Has to be added before the preview. An unknown target gives notFound, as
        // previewingRefusals shows with "policy".
        service.sampleTypes.append(serviceType);
        const Entity entry = byTitle(service, title);
        TASK_AWAIT(preview, service.previewTypeChange(entry.id, target));
        QCOMPARE(preview, (TypeChangePreview { entry.typeKey, target, kept, moved }));
    }

    void previewingRefusals()
    {
        SampleCanonService service(validKey);
        const QUuid backend = idOf(service, "Go for the backend");
        // Previewing a change to the type the entry already has fails just like an unknown type or
        // an unknown entry.
        TASK_FAILS(service.previewTypeChange(backend, str("decision")), WenloError::notFound());
        TASK_FAILS(service.previewTypeChange(backend, str("policy")), WenloError::notFound());
        TASK_FAILS(service.previewTypeChange(test::uuid(7), str("mission")), WenloError::notFound());
    }

    void changingTypes()
    {
        SampleCanonService service(validKey);
        const Entity before = byTitle(service, str("Go for the backend"));
        TASK_AWAIT(versionsBefore, service.versions(before.id));
        TASK_AWAIT(changed, service.changeEntityType(before.id, str("product")));
        Entity expected = before;
        expected.typeKey = str("product");
        QCOMPARE(changed, expected); // fields, version and times as they were
        // The entry keeps its place at the end of the list; changing the type does not bring it to
        // the front.
        QCOMPARE(service.storedEntities().last(), expected);
        TASK_AWAIT(versionsAfter, service.versions(before.id));
        QCOMPARE(versionsAfter, versionsBefore);

        // The very call that worked a moment ago now fails, because the entry is a product
        // already.
        TASK_FAILS(service.changeEntityType(before.id, str("product")), WenloError::notFound());
        TASK_FAILS(service.changeEntityType(before.id, str("policy")), WenloError::notFound());
        TASK_FAILS(service.changeEntityType(test::uuid(8), str("mission")), WenloError::notFound());

        // An editor in a workspace that requires approval can't change a type, even for an entry
        // and a target that both exist.
        SampleCanonService editor = serviceAs(Role::editor);
        TASK_FAILS(editor.changeEntityType(idOf(editor, "Wenlo"), str("decision")), WenloError::forbidden());
    }

    void messagesInNorwegian()
    {
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        SampleCanonService service(validKey);
        const QUuid mission = idOf(service, "Mission");
        // The base has to equal the current version, not merely be at least as new: 12 is above 3
        // and still gives the conflict.
        TASK_FAILS(service.proposeVersion(mission, {}, {}, QString(), 12, false),
            WenloError::conflict(str("Denne oppføringen ble endret mens du redigerte: versjon 3 er nå gjeldende.")));
        EntityDraft draft;
        draft.typeKey = str("mission");
        draft.title = str("Mission two");
        // The sentence is translated, but the type's name in it stays "Mission", as in the English
        // message.
        TASK_FAILS(service.createEntity(draft), WenloError::conflict(str("Det finnes allerede en aktiv Mission.")));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file, not
// in a header.
WENLO_TEST_MAIN(TestSampleEntries)
#include "tst_sample_entries.moc"
