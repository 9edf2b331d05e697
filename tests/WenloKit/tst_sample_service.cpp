/*
 * Covers what a SampleCanonService starts with and how its copies behave: the sample account,
 * types, entries and versions, the key check, and the store that copies share. A plain copy or
 * withKey() gives a service with its own account, types and key over the same entries and drafts,
 * whereas a newly built service gets a store of its own. keyCheck() picks a call from operations()
 * by index and compares snapshots around refused ones; it must insert the draft with draftID
 * first. The last test writes to one store from four threads.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QtTest>

#include <QThread>

#include <functional>
#include <memory>

using namespace wenlo;

namespace {

const QString validKey = QStringLiteral("sample-valid-key");

// Returns a copy of the first entry with the title, and aborts the program through qFatal if there
// is none, which is why no return follows the loop. It must also work for a service with a refused
// key, since operations() looks up ids through the caller; storedEntities() therefore has to stay
// outside the key check.
Entity byTitle(const SampleCanonService &service, const QString &title)
{
    for (const Entity &entity : service.storedEntities()) {
        if (entity.title == title)
            return entity;
    }
    qFatal("no sample entry titled %s", qPrintable(title));
}

// Drafts made here differ in their id alone. The creation time is fixed, so it does not depend on
// when the draft was made.
Draft newProductDraft(const QUuid &id)
{
    Draft draft;
    draft.id = id;
    draft.typeKey = QStringLiteral("product");
    draft.title = QStringLiteral("Roast planner");
    draft.sensitivity = Sensitivity::internal;
    draft.fields = { { QStringLiteral("description"), FieldValue::text(QStringLiteral("Plans the week's roasts.")) } };
    draft.createdAt = test::utc("2026-03-01T00:30:00Z");
    return draft;
}

// Everything the operations of the entry and draft areas can change, read
// through a copy that always passes the key check.
struct Snapshot
{
    QList<Entity> entities;
    QHash<QUuid, QList<Version>> versions;
    QList<Draft> drafts;

    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const SampleCanonService &service)
{
    SampleCanonService reader = service.withKey(service.validKey);
    Snapshot result;
    result.entities = reader.storedEntities();
    // Versions are gathered for the entries just read, under their ids. A versions or drafts call
    // that fails is recorded as an empty list. std::as_const keeps the loop from detaching the
    // list.
    for (const Entity &entity : std::as_const(result.entities))
        result.versions.insert(
            entity.id, test::outcomeOf(reader.versions(entity.id)).value.value_or(QList<Version> {}));
    result.drafts = test::outcomeOf(reader.drafts(std::nullopt)).value.value_or(QList<Draft> {});
    return result;
}

// One operation of the entry and draft areas, called with arguments that
// would change the state if the key were accepted; the failure, if any.
using Operation = std::function<std::optional<WenloError>(SampleCanonService &)>;

struct NamedOperation
{
    const char *name;
    Operation call;
};

const QUuid draftID = test::uuid(500);

// Builds the list anew on each call but in a fixed order, so an index chosen in keyCheck_data()
// means the same operation in keyCheck().
QList<NamedOperation> operations()
{
    // Ids are looked up by title when the operation runs, on the service it runs against. The
    // list's lambdas capture these helpers by value, because the returned list outlives them.
    // updateEntity renames Mission, after which a lookup of that title in the same store would
    // abort, so keyCheck() builds a new service for each row.
    const auto mission = [](SampleCanonService &s) { return byTitle(s, QStringLiteral("Mission")).id; };
    const auto voice = [](SampleCanonService &s) { return byTitle(s, QStringLiteral("Our voice")).id; };
    const auto backend = [](SampleCanonService &s) { return byTitle(s, QStringLiteral("Go for the backend")).id; };
    return {
        { "account", [](SampleCanonService &s) { return test::failureOf(s.account()); } },
        { "entityTypes", [](SampleCanonService &s) { return test::failureOf(s.entityTypes()); } },
        { "entities", [](SampleCanonService &s) { return test::failureOf(s.entities({}, std::nullopt)); } },
        { "entity", [=](SampleCanonService &s) { return test::failureOf(s.entity(mission(s))); } },
        { "versions", [=](SampleCanonService &s) { return test::failureOf(s.versions(voice(s))); } },
        { "decideVersion",
            [=](SampleCanonService &s) {
                // 6 is the number of the pending version of "Our voice", the one version in the
                // sample that waits for a decision.
                return test::failureOf(s.decideVersion(voice(s), 6, ReviewDecision::approve, QString()));
            } },
        { "createEntity",
            [](SampleCanonService &s) {
                EntityDraft draft;
                draft.typeKey = QStringLiteral("product");
                draft.title = QStringLiteral("Gift box");
                return test::failureOf(s.createEntity(draft));
            } },
        { "proposeVersion",
            [=](SampleCanonService &s) {
                return test::failureOf(s.proposeVersion(mission(s), {}, {}, QStringLiteral("Shorter"), 3, false));
            } },
        { "updateEntity",
            [=](SampleCanonService &s) {
                EntityPatch patch;
                patch.title = QStringLiteral("Purpose");
                return test::failureOf(s.updateEntity(mission(s), patch));
            } },
        { "verifyEntity", [=](SampleCanonService &s) { return test::failureOf(s.verifyEntity(mission(s))); } },
        { "previewTypeChange",
            [=](SampleCanonService &s) {
                return test::failureOf(s.previewTypeChange(backend(s), QStringLiteral("product")));
            } },
        { "changeEntityType",
            [=](SampleCanonService &s) {
                return test::failureOf(s.changeEntityType(backend(s), QStringLiteral("product")));
            } },
        { "drafts", [](SampleCanonService &s) { return test::failureOf(s.drafts(std::nullopt)); } },
        { "draft", [](SampleCanonService &s) { return test::failureOf(s.draft(draftID)); } },
        { "acceptDraft",
            [](SampleCanonService &s) { return test::failureOf(s.acceptDraft(draftID, std::nullopt, QString())); } },
        { "dismissDraft", [](SampleCanonService &s) { return test::failureOf(s.dismissDraft(draftID, QString())); } },
    };
}

} // namespace

class TestSampleService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sampleAccountAndTypes()
    {
        SampleCanonService service(validKey);
        const Account &account = service.sampleAccount;
        QCOMPARE(account.workspace.slug, QStringLiteral("acme"));
        QCOMPARE(account.workspace.name, QStringLiteral("Acme"));
        QVERIFY(account.workspace.requireApproval);
        QCOMPARE(account.workspace.contentLanguage, QStringLiteral("en"));
        QCOMPARE(account.userName, std::optional(QStringLiteral("Mira Holt")));
        QVERIFY(account.userEmail && account.userEmail->contains(u'@'));
        QCOMPARE(account.role, Role::owner);
        QCOMPARE(account.clearance, Sensitivity::restricted);
        QVERIFY(!account.keyID);
        // The owner can save directly even though the workspace requires approval.
        QVERIFY(accountCanSaveDirectly(account));

        QStringList keys;
        for (const EntityType &type : service.sampleTypes) {
            keys.append(type.key);
            QVERIFY(type.isSystem);
            QVERIFY(!type.groupBy);
            for (const FieldDefinition &field : type.fields)
                QVERIFY(!field.help && field.suggestions.isEmpty());
        }
        // The order is part of the check, and the lookups by index below rely on it: 1 is
        // tone_of_voice and 3 is decision.
        QCOMPARE(keys,
            (QStringList { QStringLiteral("mission"), QStringLiteral("tone_of_voice"), QStringLiteral("product"),
                QStringLiteral("decision") }));
        const EntityType &decision = service.sampleTypes.at(3);
        QCOMPARE(decision.pluralName, QStringLiteral("Decisions"));
        QCOMPARE(decision.defaultSensitivity, Sensitivity::internal);
        QVERIFY(!decision.isSingleton);
        QVERIFY(service.sampleTypes.at(0).isSingleton && service.sampleTypes.at(1).isSingleton);
        QCOMPARE(service.sampleTypes.at(1).fields.at(2).label, QStringLiteral("Do / don't"));
        QCOMPARE(service.sampleTypes.at(1).fields.at(2).kind, FieldKind::examples);
        QCOMPARE(decision.fields.at(2).kind, FieldKind::date);
        QVERIFY(decision.fields.at(0).isEssential && decision.fields.at(1).isEssential);
        QVERIFY(!decision.fields.at(2).isEssential);
    }

    void sampleEntries()
    {
        SampleCanonService service(validKey);
        const QList<Entity> entities = service.storedEntities();
        QStringList titles;
        for (const Entity &entity : entities) {
            titles.append(entity.title);
            QCOMPARE(entity.status, EntityStatus::active);
            QVERIFY(entity.sources.isEmpty());
            QVERIFY(!entity.isPrivate);
            // Compares two flags, so it demands pending changes of "Our voice" and their absence
            // from the other three.
            QCOMPARE(entity.hasPendingChanges, entity.title == QStringLiteral("Our voice"));
        }
        QCOMPARE(titles,
            (QStringList { QStringLiteral("Mission"), QStringLiteral("Our voice"), QStringLiteral("Wenlo"),
                QStringLiteral("Go for the backend") }));

        // All times count back from one moment.
        const Entity &mission = entities.at(0);
        // The reference moment is worked out from Mission, last updated 12 days before it: adding
        // 12 * 86400 = 1036800 seconds gives t0. The other times are then checked as whole days
        // or, for the update of "Our voice", one hour before it.
        const QDateTime t0 = mission.updatedAt.addSecs(12 * 86400);
        QCOMPARE(mission.version, std::optional<qint64>(3));
        QCOMPARE(mission.lastVerifiedAt, std::optional(t0.addSecs(-12 * 86400)));
        QCOMPARE(mission.createdAt, t0.addSecs(-90 * 86400));
        const Entity &voice = entities.at(1);
        QCOMPARE(voice.version, std::optional<qint64>(5));
        QCOMPARE(voice.updatedAt, t0.addSecs(-3600));
        QCOMPARE(voice.createdAt, t0.addSecs(-60 * 86400));
        QVERIFY(!voice.lastVerifiedAt);
        QVERIFY(voice.fields.contains(QStringLiteral("examples")));
        QCOMPARE(voice.fields.constFind(QStringLiteral("examples"))->asExamples()->size(), 2);
        QCOMPARE(entities.at(2).createdAt, t0.addSecs(-3 * 86400));
        QCOMPARE(entities.at(3).updatedAt, t0.addSecs(-86400));
        QCOMPARE(entities.at(3).sensitivity, Sensitivity::internal);
        QCOMPARE(entities.at(3).fields.constFind(QStringLiteral("decided_on")).value(),
            FieldValue::text(QStringLiteral("2026-10-07")));
    }

    void sampleVersions()
    {
        SampleCanonService service(validKey);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        for (const Entity &entity : service.storedEntities()) {
            TASK_AWAIT(versions, service.versions(entity.id));
            // Versions come newest first: the approved one is last, and where a pending one exists
            // it is first.
            const Version &approved = versions.last();
            QCOMPARE(approved.number, *entity.version);
            QCOMPARE(approved.state, VersionState::approved);
            // The entry shows its approved version; the changes of a pending one do not appear in
            // its fields.
            QCOMPARE(approved.fields, entity.fields);
            QCOMPARE(approved.createdAt, entity.updatedAt);
            QCOMPARE(approved.reviewedAt, std::optional(entity.updatedAt));
            QVERIFY(approved.changeNote.isEmpty() && approved.reviewNote.isEmpty());
            QCOMPARE(versions.size(), entity.hasPendingChanges ? 2 : 1);
        }

        const Entity voice = byTitle(service, QStringLiteral("Our voice"));
        TASK_AWAIT(versions, service.versions(voice.id));
        const Version &pending = versions.first();
        QCOMPARE(pending.number, 6);
        QCOMPARE(pending.state, VersionState::pending);
        QCOMPARE(pending.changeNote, QStringLiteral("Tighten the summary"));
        QVERIFY(!pending.reviewedAt);
        QVERIFY(pending.sources.isEmpty());
        // Made with the store, an hour back from then.
        QVERIFY(pending.createdAt.addSecs(3600) <= QDateTime::currentDateTimeUtc());
        // The store was made a moment before the clock was read, and the second of slack allows
        // for that: with the reading at 10:00:00.0, a store made at 09:59:59.2 passes.
        QVERIFY(pending.createdAt.addSecs(3600) >= before.addSecs(-1));

        // The pending fields are the approved ones with two values replaced and principles taken
        // out, so a version carries its full set of fields and not just the changes.
        FieldValues expected = voice.fields;
        expected.insert(QStringLiteral("summary"), FieldValue::text(QStringLiteral("Warm, plain and confident.")));
        expected.insert(QStringLiteral("vocabulary_avoid"),
            FieldValue::list({ QStringLiteral("leverage"), QStringLiteral("synergy"), QStringLiteral("best-in-class"),
                QStringLiteral("solution") }));
        expected.remove(QStringLiteral("principles"));
        QCOMPARE(pending.fields, expected);
    }

    void servicesShareEntriesButNotTheirState()
    {
        SampleCanonService first(validKey);
        SampleCanonService second(validKey);
        QCOMPARE(first.storedEntities(), second.storedEntities());
        QVERIFY(first.sampleAccount.workspace.id != second.sampleAccount.workspace.id);
        const QUuid voice = byTitle(first, QStringLiteral("Our voice")).id;
        TASK_AWAIT(firstVersions, first.versions(voice));
        // The id taken from the first service also finds the entry in the second, because entry
        // ids are the same in both. The workspace ids and the ids of the pending versions are not.
        TASK_AWAIT(secondVersions, second.versions(voice));
        QVERIFY(firstVersions.first().id != secondVersions.first().id);

        EntityDraft draft;
        draft.typeKey = QStringLiteral("product");
        draft.title = QStringLiteral("Gift box");
        TASK_AWAIT(created, first.createEntity(draft));
        QCOMPARE(first.storedEntities().size(), 5);
        QCOMPARE(second.storedEntities().size(), 4);
        TASK_FAILS(second.entity(created.id), WenloError::notFound());
    }

    void copiesShareOneStore()
    {
        SampleCanonService service(validKey);
        SampleCanonService plainCopy = service;
        SampleCanonService keyed = service.withKey(validKey);

        EntityDraft draft;
        draft.typeKey = QStringLiteral("product");
        draft.title = QStringLiteral("Gift box");
        TASK_AWAIT(created, keyed.createEntity(draft));
        TASK_AWAIT(seen, service.entity(created.id));
        QCOMPARE(seen, created);
        // A new entry goes to the front of the list, and the plain copy sees it although it was
        // created through the keyed one.
        QCOMPARE(plainCopy.storedEntities().first(), created);

        plainCopy.insertDraft(newProductDraft(draftID));
        TASK_AWAIT(drafts, keyed.drafts(std::nullopt));
        QCOMPARE(drafts.size(), 1);

        // Dropping the original keeps the store alive for the copies.
        auto owned = std::make_unique<SampleCanonService>(validKey);
        // The store must be owned jointly by the copies: survivor still reads its 4 entries after
        // the service it came from is destroyed.
        SampleCanonService survivor = owned->withKey(validKey);
        owned.reset();
        QCOMPARE(survivor.storedEntities().size(), 4);
    }

    void accountAndTypesBelongToTheCopy()
    {
        SampleCanonService service(validKey);
        SampleCanonService viewer = service;
        // Both changes touch values held by the copy itself. The original keeps the role owner and
        // 4 types, while viewer has 3.
        viewer.sampleAccount.role = Role::viewer;
        viewer.sampleTypes.removeLast();

        EntityDraft draft;
        draft.typeKey = QStringLiteral("product");
        draft.title = QStringLiteral("Gift box");
        TASK_FAILS(viewer.createEntity(draft), WenloError::forbidden());
        TASK_AWAIT(viewerAccount, viewer.account());
        QCOMPARE(viewerAccount.role, Role::viewer);
        TASK_AWAIT(viewerTypes, viewer.entityTypes());
        QCOMPARE(viewerTypes.size(), 3);

        // Reading them hands out copies and leaves the copy's own values whole.
        TASK_AWAIT(account, service.account());
        QCOMPARE(account.role, Role::owner);
        QCOMPARE(account, service.sampleAccount);
        TASK_AWAIT(types, service.entityTypes());
        QCOMPARE(types.size(), 4);
        QCOMPARE(types, service.sampleTypes);
        TASK_AWAIT(created, service.createEntity(draft));
        // Entries are shared all the same: what the owner creates is at the front for the viewer.
        QCOMPARE(viewer.storedEntities().first(), created);
    }

    void keyCheck_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<std::optional<QString>>("key");
        QTest::addColumn<bool>("refused");

        const auto all = operations();
        for (int i = 0; i < all.size(); ++i) {
            const QByteArray name = all.at(i).name;
            // Four rows for each of the 16 operations make 64. Without a key the service is used
            // as built, which is accepted; an empty key goes through withKey() and is refused like
            // a wrong one.
            QTest::newRow(name + " without a key") << i << std::optional<QString>() << false;
            QTest::newRow(name + " with the valid key") << i << std::optional(validKey) << false;
            QTest::newRow(name + " with another key") << i << std::optional(QStringLiteral("sample-wrong-key")) << true;
            QTest::newRow(name + " with an empty key") << i << std::optional(QString()) << true;
        }
    }

    void keyCheck()
    {
        QFETCH(int, operation);
        QFETCH(std::optional<QString>, key);
        QFETCH(bool, refused);

        SampleCanonService service(validKey);
        // Inserted before the snapshot, so the draft operations find it and it does not count as a
        // change.
        service.insertDraft(newProductDraft(draftID));
        const Snapshot before = snapshot(service);
        SampleCanonService caller = key ? service.withKey(*key) : service;

        const auto failed = operations().at(operation).call(caller);
        if (refused) {
            QVERIFY(failed.has_value());
            QCOMPARE(*failed, WenloError::unauthenticated());
            QVERIFY(snapshot(service) == before);
        } else {
            // The inner test keeps the message from dereferencing an empty optional when the call
            // succeeded.
            QVERIFY2(!failed, failed ? qPrintable(failed->message()) : "");
        }
    }

    void failureInsideTheLockReleasesIt()
    {
        SampleCanonService service(validKey);
        // No entry has the id uuid(9), so both lookups fail. The reads after them show that the
        // store can still be entered, which a lock left held would prevent.
        TASK_FAILS(service.entity(test::uuid(9)), WenloError::notFound());
        TASK_FAILS(service.versions(test::uuid(9)), WenloError::notFound());
        TASK_AWAIT(entity, service.entity(byTitle(service, QStringLiteral("Mission")).id));
        QCOMPARE(entity.title, QStringLiteral("Mission"));
        QCOMPARE(service.storedEntities().size(), 4);
    }

    void freshInspection()
    {
        SampleCanonService service(validKey);
        QVERIFY(!service.sessionEnded());
        QVERIFY(service.switches().isEmpty());
    }

    void seedingFromManyThreads()
    {
        // Each seeding call is one step under the lock: nothing is lost when
        // several threads seed at once.
        SampleCanonService service(validKey);
        constexpr int perThread = 200;
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            // Each thread works through its own captured copy, all over one store. The ids are
            // 1000 + t * 200 + i, so thread 0 takes 1000 to 1199 and thread 3 takes 1600 to 1799,
            // without overlap.
            SampleCanonService copy = service;
            threads.append(QThread::create([copy, t]() mutable {
                for (int i = 0; i < perThread; ++i)
                    copy.insertDraft(newProductDraft(test::uuid(1000 + t * perThread + i)));
            }));
        }
        for (QThread *thread : std::as_const(threads))
            thread->start();
        for (QThread *thread : std::as_const(threads)) {
            QVERIFY(thread->wait(30000));
            // QThread::create() leaves the thread object to the caller, and it may be deleted only
            // once the thread has finished, hence the wait before it.
            delete thread;
        }
        TASK_AWAIT(drafts, service.drafts(std::nullopt));
        QCOMPARE(drafts.size(), 4 * perThread);
        QSet<QUuid> ids;
        for (const Draft &draft : std::as_const(drafts))
            ids.insert(draft.id);
        // 800 distinct ids among 800 drafts show that no insert was lost or stored twice.
        QCOMPARE(ids.size(), 4 * perThread);
    }
};

// The generated code for the Q_OBJECT class above comes in through the .moc include, which has to
// stay after the class definition.
WENLO_TEST_MAIN(TestSampleService)
#include "tst_sample_service.moc"
