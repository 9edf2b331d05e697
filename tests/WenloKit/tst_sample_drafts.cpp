/*
 * Checks how SampleCanonService keeps drafts and turns them into entries. A test builds its own
 * service, stores drafts with insertDraft, decides them with acceptDraft or dismissDraft, and
 * reads the outcome back through draft, drafts, storedEntities and versions. An accepted draft
 * without an entityID becomes a new entry, while one with an entityID becomes a further version of
 * that entry. The expected values lean on the sample data: four entries, with Mission at version
 * 3. A slot ending in _data fills a table, and Qt Test runs the slot of the same name once per
 * row.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QtTest>

#include "WenloKit/Drafts/FieldCheck.h"

#include <QThread>

#include <atomic>
#include <latch>

using namespace wenlo;

namespace {

const QString validKey = QStringLiteral("sample-valid-key");

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

FieldValue text(const char *value)
{
    return FieldValue::text(str(value));
}

// Returns a copy, so a result taken before an action still holds the old state afterwards and can
// serve as the "before" side of a comparison.
Entity byTitle(const SampleCanonService &service, const char *title)
{
    for (const Entity &entity : service.storedEntities()) {
        if (entity.title == str(title))
            return entity;
    }
    // qFatal ends the program, so no return value is needed here. Renaming a sample entry
    // therefore stops the whole run instead of failing a single test.
    qFatal("no sample entry titled %s", title);
}

// Only the id depends on n, so two calls with the same arguments give equal drafts. No entityID is
// set, which makes accepting create an entry, and the status is left at its default, which the
// tests rely on being pending.
Draft newEntryDraft(int n, const char *typeKey = "product", const char *title = "Roast planner")
{
    Draft draft;
    draft.id = test::uuid(n);
    draft.typeKey = str(typeKey);
    draft.title = str(title);
    draft.sensitivity = Sensitivity::internal;
    draft.fields = { { str("description"), text("Plans the week's roasts.") } };
    Source source;
    source.kind = Source::Kind::conversation;
    source.title = str("Roasting chat");
    draft.sources = { source };
    draft.rationale = str("Came up twice this week.");
    // A fixed time shared by all these drafts: the order seen in listingOrder can then come only
    // from the order of insertion.
    draft.createdAt = test::utc("2026-03-01T00:30:00Z");
    return draft;
}

// A proposed change of "Mission", drafted against version 3.
Draft missionChange(const SampleCanonService &service, int n)
{
    const Entity mission = byTitle(service, "Mission");
    Draft draft = newEntryDraft(n, "mission", "Our mission");
    // The entityID is what makes this a change to Mission. The title and sensitivity set next to
    // it differ from the entry's on purpose, so that acceptingAChange can show they are not taken
    // over.
    draft.entityID = mission.id;
    draft.changesTitle = true;
    draft.sensitivity = Sensitivity::restricted;
    draft.fields = { { str("statement"), text("A memory every company can trust.") } };
    // Has to equal the entry's current version, or accepting ends in a conflict. The "entry moved
    // on" row lowers it to 2 to get just that.
    draft.baseVersion = 3;
    return draft;
}

// Keeps order and repeats, so comparing the result also checks the sequence and a duplicated id.
QList<QUuid> ids(const QList<Draft> &drafts)
{
    QList<QUuid> result;
    for (const Draft &draft : drafts)
        result.append(draft.id);
    return result;
}

// The key stays valid whatever the role, so a refusal from this service comes from the role.
SampleCanonService serviceAs(Role role)
{
    SampleCanonService service(validKey);
    service.sampleAccount.role = role;
    return service;
}

} // namespace

class TestSampleDrafts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freshServiceHasNoDrafts_data()
    {
        // An empty optional asks for drafts without a status filter. The other rows come from
        // allCases, so a status listed there gets its row without a change here.
        QTest::addColumn<std::optional<DraftStatus>>("status");
        QTest::newRow("any") << std::optional<DraftStatus>();
        for (DraftStatus status : allCases<DraftStatus>())
            QTest::newRow(wireString(status).toUtf8()) << std::optional(status);
    }

    void freshServiceHasNoDrafts()
    {
        QFETCH(std::optional<DraftStatus>, status);
        SampleCanonService service(validKey);
        TASK_AWAIT(drafts, service.drafts(status));
        QVERIFY(drafts.isEmpty());
        TASK_FAILS(service.draft(test::uuid(1)), WenloError::notFound());
        TASK_FAILS(service.acceptDraft(test::uuid(1), std::nullopt, QString()), WenloError::notFound());
        TASK_FAILS(service.dismissDraft(test::uuid(1), QString()), WenloError::notFound());
        // The same unknown id gave notFound above. A viewer gets forbidden instead, which shows
        // that the role is checked before the draft is looked up.
        SampleCanonService viewer = serviceAs(Role::viewer);
        TASK_FAILS(viewer.acceptDraft(test::uuid(1), std::nullopt, QString()), WenloError::forbidden());
    }

    // Insertion runs 1 (dismissed), 2, 3, 1 (pending), and listing returns the newest first: 1, 3,
    // 2, 1. Filtering by pending drops the oldest and leaves 1, 3, 2.
    void listingOrder()
    {
        SampleCanonService service(validKey);
        Draft dismissed = newEntryDraft(1);
        dismissed.status = DraftStatus::dismissed;
        service.insertDraft(dismissed);
        service.insertDraft(newEntryDraft(2));
        service.insertDraft(newEntryDraft(3));
        // A duplicate id is stored too; lookups find the one inserted last.
        Draft duplicate = newEntryDraft(1);
        duplicate.title = str("Newer");
        service.insertDraft(duplicate);

        TASK_AWAIT(all, service.drafts(std::nullopt));
        QCOMPARE(ids(all), (QList<QUuid> { test::uuid(1), test::uuid(3), test::uuid(2), test::uuid(1) }));
        TASK_AWAIT(pending, service.drafts(DraftStatus::pending));
        QCOMPARE(ids(pending), (QList<QUuid> { test::uuid(1), test::uuid(3), test::uuid(2) }));
        // The status is matched against each stored draft, not against the one its id leads to:
        // the older draft 1 is found here although a lookup by that id gives the newer one.
        TASK_AWAIT(onlyDismissed, service.drafts(DraftStatus::dismissed));
        QCOMPARE(onlyDismissed, QList<Draft> { dismissed });
        TASK_AWAIT(found, service.draft(test::uuid(1)));
        QCOMPARE(found, duplicate);
    }

    void acceptingANewEntry()
    {
        SampleCanonService service(validKey);
        Draft draft = newEntryDraft(1);
        draft.isPrivate = true;
        draft.existingEntityID = byTitle(service, "Wenlo").id; // not looked at
        service.insertDraft(draft);

        TASK_AWAIT(accepted, service.acceptDraft(draft.id, std::nullopt, str("Fine")));
        const Entity &entity = accepted.entity;
        QCOMPARE(entity.typeKey, str("product"));
        QCOMPARE(entity.title, str("Roast planner"));
        QCOMPARE(entity.sensitivity, Sensitivity::internal);
        QCOMPARE(entity.fields, draft.fields);
        QCOMPARE(entity.sources, draft.sources);
        QCOMPARE(entity.version, std::optional<qint64>(1));
        QVERIFY(!entity.isPrivate); // accepting shares it

        // Built from the draft with just two members changed, so the comparison also proves that
        // nothing else moved: the draft keeps isPrivate set although the entry made from it is
        // shared.
        Draft expected = draft;
        expected.status = DraftStatus::accepted;
        expected.resultEntityID = entity.id;
        QCOMPARE(accepted.draft, expected);
        TASK_AWAIT(stored, service.draft(draft.id));
        QCOMPARE(stored, expected);
        // A new entry goes to the front of the list, and the four sample entries plus this one
        // make five.
        QCOMPARE(service.storedEntities().first(), entity);
        QCOMPARE(service.storedEntities().size(), 5);
    }

    void acceptingWithEdits_data()
    {
        QTest::addColumn<DraftEdits>("edits");
        QTest::addColumn<QString>("title");
        QTest::addColumn<Sensitivity>("sensitivity");
        QTest::addColumn<FieldValues>("fields");

        // The rows fill DraftEdits by position, so reordering its members would break them. An
        // absent member leaves the draft's own value in force.
        const FieldValues original { { str("description"), text("Plans the week's roasts.") } };
        QTest::newRow("no edits") << DraftEdits {} << str("Roast planner") << Sensitivity::internal << original;
        // The edited title is trimmed on the way in: " Roast plan " is stored as "Roast plan".
        QTest::newRow("title and sensitivity")
            << DraftEdits { str(" Roast plan "), Sensitivity::public_, std::nullopt, std::nullopt } << str("Roast plan")
            << Sensitivity::public_ << original;
        // Edited fields replace the draft's set instead of being merged into it: "description" is
        // gone and only "features" remains.
        QTest::newRow("fields") << DraftEdits { std::nullopt, std::nullopt,
            FieldValues { { str("features"), FieldValue::list({ str("Calendar") }) } }, std::nullopt }
                                << str("Roast planner") << Sensitivity::internal
                                << FieldValues { { str("features"), FieldValue::list({ str("Calendar") }) } };
        // An empty set is not the same as an absent one. It clears the fields, while std::nullopt
        // would have kept "description".
        QTest::newRow("empty fields are given fields")
            << DraftEdits { std::nullopt, std::nullopt, FieldValues {}, std::nullopt } << str("Roast planner")
            << Sensitivity::internal << FieldValues {};
    }

    void acceptingWithEdits()
    {
        QFETCH(DraftEdits, edits);
        QFETCH(QString, title);
        QFETCH(Sensitivity, sensitivity);
        QFETCH(FieldValues, fields);

        SampleCanonService service(validKey);
        service.insertDraft(newEntryDraft(1));
        TASK_AWAIT(accepted, service.acceptDraft(test::uuid(1), edits, QString()));
        QCOMPARE(accepted.entity.title, title);
        QCOMPARE(accepted.entity.sensitivity, sensitivity);
        QCOMPARE(accepted.entity.fields, fields);
    }

    // Accepted, dismissed and superseded are all final: either decision is refused with a conflict
    // that names the status the draft already has.
    void decidedDraftsStayDecided()
    {
        SampleCanonService service(validKey);
        service.insertDraft(newEntryDraft(1));
        service.insertDraft(newEntryDraft(2));
        Draft superseded = newEntryDraft(3);
        superseded.status = DraftStatus::superseded;
        superseded.supersededBy = test::uuid(2);
        service.insertDraft(superseded);

        TASK_AWAIT(accepted, service.acceptDraft(test::uuid(1), std::nullopt, QString()));
        // Taken after the one accept that works. It must still match after the refusals and after
        // the dismissal, since neither may touch the entries.
        const auto afterAccept = service.storedEntities();
        const WenloError alreadyAccepted = WenloError::conflict(str("This draft is already accepted."));
        TASK_FAILS(service.acceptDraft(test::uuid(1), std::nullopt, QString()), alreadyAccepted);
        TASK_FAILS(service.dismissDraft(test::uuid(1), QString()), alreadyAccepted);
        QCOMPARE(service.storedEntities(), afterAccept);
        TASK_AWAIT(stillAccepted, service.draft(test::uuid(1)));
        QCOMPARE(stillAccepted, accepted.draft);

        TASK_AWAIT(dismissed, service.dismissDraft(test::uuid(2), str("Not now")));
        QCOMPARE(dismissed.status, DraftStatus::dismissed);
        // Dismissing makes no entry, so there is no id to point to.
        QVERIFY(!dismissed.resultEntityID);
        const WenloError alreadyDismissed = WenloError::conflict(str("This draft is already dismissed."));
        TASK_FAILS(service.acceptDraft(test::uuid(2), std::nullopt, QString()), alreadyDismissed);
        TASK_FAILS(service.dismissDraft(test::uuid(2), QString()), alreadyDismissed);

        const WenloError alreadySuperseded = WenloError::conflict(str("This draft is already superseded."));
        TASK_FAILS(service.acceptDraft(test::uuid(3), std::nullopt, QString()), alreadySuperseded);
        TASK_FAILS(service.dismissDraft(test::uuid(3), QString()), alreadySuperseded);
        QCOMPARE(service.storedEntities(), afterAccept);
    }

    void viewersDismissButNeverAccept()
    {
        SampleCanonService service = serviceAs(Role::viewer);
        service.insertDraft(newEntryDraft(1));
        TASK_FAILS(service.acceptDraft(test::uuid(1), std::nullopt, QString()), WenloError::forbidden());
        // The refused accept must leave the draft pending, otherwise the dismissal that follows
        // would meet a decided draft and fail.
        TASK_AWAIT(pending, service.draft(test::uuid(1)));
        QCOMPARE(pending.status, DraftStatus::pending);
        TASK_AWAIT(dismissed, service.dismissDraft(test::uuid(1), QString()));
        QCOMPARE(dismissed.status, DraftStatus::dismissed);
    }

    void failedAcceptsLeaveTheDraftPending_data()
    {
        QTest::addColumn<Draft>("draft");
        QTest::addColumn<WenloError>("expected");

        // Used only to build rows. The test makes a service of its own and finds Mission there by
        // the id taken from this one, so sample ids must be the same in each instance; if they
        // differed, the "entry moved on" row would get notFound instead of its conflict.
        SampleCanonService reference(validKey);
        // The title is new, but the limit counts by type: one active mission is enough to block a
        // second.
        QTest::newRow("singleton that exists") << newEntryDraft(1, "mission", "Second mission")
                                               << WenloError::conflict(str("An active Mission already exists."));
        QTest::newRow("unknown type") << newEntryDraft(1, "policy") << WenloError::notFound();
        // The expected issues come from the validator itself, so their wording is not repeated
        // here. The type is picked by position, so reordering sampleTypes changes which type does
        // the validating.
        EntityDraft blankEntry;
        blankEntry.typeKey = str("product");
        blankEntry.title = str(" ");
        QTest::newRow("blank title") << newEntryDraft(
            1, "product", " ") << WenloError::invalid(entityTypeValidate(reference.sampleTypes.at(2), blankEntry));
        Draft gone = missionChange(reference, 1);
        gone.entityID = test::uuid(99);
        QTest::newRow("entry that does not exist") << gone << WenloError::notFound();
        Draft stale = missionChange(reference, 1);
        // One behind the current version 3. The message names the version that is current, not the
        // one the draft started from.
        stale.baseVersion = 2;
        QTest::newRow("entry moved on") << stale
                                        << WenloError::conflict(str(
                                               "This entry changed while you were editing: version 3 is now current."));
    }

    void failedAcceptsLeaveTheDraftPending()
    {
        QFETCH(Draft, draft);
        QFETCH(WenloError, expected);

        SampleCanonService service(validKey);
        service.insertDraft(draft);
        // Entries and the versions of Mission are compared separately, because a version stored by
        // a failed accept need not show in the entry itself.
        const auto entitiesBefore = service.storedEntities();
        const Entity mission = byTitle(service, "Mission");
        TASK_AWAIT(versionsBefore, service.versions(mission.id));

        TASK_FAILS(service.acceptDraft(draft.id, std::nullopt, QString()), expected);
        TASK_AWAIT(after, service.draft(draft.id));
        QCOMPARE(after, draft);
        QCOMPARE(service.storedEntities(), entitiesBefore);
        TASK_AWAIT(versionsAfter, service.versions(mission.id));
        QCOMPARE(versionsAfter, versionsBefore);
        // Still pending, so it can be dismissed.
        TASK_AWAIT(dismissed, service.dismissDraft(draft.id, QString()));
        QCOMPARE(dismissed.status, DraftStatus::dismissed);
    }

    void acceptingAChange()
    {
        SampleCanonService service(validKey);
        const Entity before = byTitle(service, "Mission");
        const Draft draft = missionChange(service, 1);
        service.insertDraft(draft);

        TASK_AWAIT(accepted, service.acceptDraft(draft.id, std::nullopt, QString()));
        QCOMPARE(accepted.draft.resultEntityID, draft.entityID);
        QCOMPARE(accepted.draft.status, DraftStatus::accepted);
        // Only fields and sources change: the new title and sensitivity are not taken.
        QCOMPARE(accepted.entity.title, str("Mission"));
        QCOMPARE(accepted.entity.sensitivity, before.sensitivity);
        QCOMPARE(accepted.entity.version, std::optional<qint64>(4));
        // The draft's fields are laid over the entry's: "statement" is overwritten and the entry's
        // other fields stay. Sources, by contrast, are replaced as a whole.
        FieldValues expected = before.fields;
        expected.insert(str("statement"), text("A memory every company can trust."));
        QCOMPARE(accepted.entity.fields, expected);
        QCOMPARE(accepted.entity.sources, draft.sources);
        QCOMPARE(service.storedEntities().first(), accepted.entity);

        TASK_AWAIT(versions, service.versions(before.id));
        QCOMPARE(versions.first().number, 4);
        QCOMPARE(versions.first().state, VersionState::approved);
        QCOMPARE(versions.first().changeNote, str("From a draft"));
    }

    void acceptingAChangeLaysItOverTheEntry()
    {
        SampleCanonService service(validKey);
        const Entity before = byTitle(service, "Mission");
        Draft draft = missionChange(service, 1);
        draft.fields.insert(str("rationale"), text("Drafted rationale"));
        // Removal wins over the drafted value for the same key, so "rationale" disappears although
        // the draft also sets it. With "statement" in conflict as well, nothing the draft wrote
        // survives, and the entry's own statement is the single field left.
        draft.removeFields = { str("rationale") };
        draft.conflicts = { str("statement") }; // the entry's statement wins
        service.insertDraft(draft);

        TASK_AWAIT(accepted, service.acceptDraft(draft.id, std::nullopt, QString()));
        QCOMPARE(accepted.entity.fields,
            (FieldValues { { str("statement"), before.fields.constFind(str("statement")).value() } }));
    }

    void acceptingAChangeWithAnotherBase()
    {
        SampleCanonService service(validKey);
        const QUuid mission = byTitle(service, "Mission").id;
        service.insertDraft(missionChange(service, 1));
        // Publishes version 4 at once, which leaves the stored draft with an outdated base of 3.
        TASK_AWAIT(moved, service.proposeVersion(mission, {}, {}, QString(), 3, false));
        TASK_FAILS(service.acceptDraft(test::uuid(1), std::nullopt, QString()),
            WenloError::conflict(str("This entry changed while you were editing: version 4 is now current.")));

        DraftEdits edits;
        // The base given in the edits takes the place of the draft's own: 4 matches the current
        // version, so accepting now works and yields version 5. It can be tried again because the
        // failed accept left the draft pending.
        edits.baseVersion = 4;
        TASK_AWAIT(accepted, service.acceptDraft(test::uuid(1), edits, QString()));
        QCOMPARE(accepted.entity.version, std::optional<qint64>(5));
    }

    void acceptingByAnEditorProposes()
    {
        // The editor's accepted change waits for review like any of theirs.
        SampleCanonService service = serviceAs(Role::editor);
        const Entity before = byTitle(service, "Mission");
        service.insertDraft(missionChange(service, 1));
        TASK_AWAIT(accepted, service.acceptDraft(test::uuid(1), std::nullopt, QString()));
        // The draft counts as accepted as soon as its version is proposed, even though the entry
        // still shows its old version and fields.
        QCOMPARE(accepted.draft.status, DraftStatus::accepted);
        QCOMPARE(accepted.entity.version, before.version);
        QCOMPARE(accepted.entity.fields, before.fields);
        QVERIFY(accepted.entity.hasPendingChanges);
    }

    void twoAcceptsStartedTogether()
    {
        SampleCanonService service(validKey);
        service.insertDraft(newEntryDraft(1));
        // A second service object over the same stored drafts and entries, which is why the two
        // accepts compete for one draft.
        SampleCanonService other = service.withKey(validKey);

        auto first = test::settle(service.acceptDraft(test::uuid(1), std::nullopt, QString()));
        auto second = test::settle(other.acceptDraft(test::uuid(1), std::nullopt, QString()));
        const auto firstOutcome = QCoro::waitFor(first);
        const auto secondOutcome = QCoro::waitFor(second);

        // Either call may win, so the test counts successes and then looks at whichever one
        // failed.
        const int succeeded = int(firstOutcome.value.has_value()) + int(secondOutcome.value.has_value());
        QCOMPARE(succeeded, 1);
        const auto &failed = firstOutcome.value ? secondOutcome : firstOutcome;
        QCOMPARE(failed.error, std::optional(WenloError::conflict(str("This draft is already accepted."))));
        QCOMPARE(service.storedEntities().size(), 5);
    }

    void acceptsFromManyThreads()
    {
        // Every thread tries every draft, all starting at once: each draft
        // becomes exactly one entry, and every other attempt meets it accepted.
        SampleCanonService service(validKey);
        constexpr int drafts = 150;
        constexpr int threadCount = 4;
        for (int i = 0; i < drafts; ++i)
            service.insertDraft(newEntryDraft(1000 + i));

        std::atomic<int> succeeded = 0;
        std::atomic<int> refused = 0;
        std::atomic<int> otherwise = 0;
        // Holds the threads until all four have arrived. Without it, the first could accept many
        // drafts before the others had started.
        std::latch start(threadCount);
        QList<QThread *> threads;
        for (int t = 0; t < threadCount; ++t) {
            SampleCanonService copy = service.withKey(validKey);
            // Each thread owns its service copy, while the latch and the counters are shared by
            // reference. The count of drafts needs no capture because it is a compile-time
            // constant.
            threads.append(QThread::create([copy, &start, &succeeded, &refused, &otherwise]() mutable {
                const WenloError expected = WenloError::conflict(str("This draft is already accepted."));
                start.arrive_and_wait();
                for (int i = 0; i < drafts; ++i) {
                    const auto outcome
                        = test::outcomeOf(copy.acceptDraft(test::uuid(1000 + i), std::nullopt, QString()));
                    if (outcome.value)
                        ++succeeded;
                    else if (outcome.error == expected)
                        ++refused;
                    else
                        ++otherwise;
                }
            }));
        }
        for (QThread *thread : std::as_const(threads))
            thread->start();
        for (QThread *thread : std::as_const(threads)) {
            // wait returns false if the thread is still running after 60000 ms. QVERIFY then
            // leaves the test before the delete, which must not be reached for a running QThread.
            QVERIFY(thread->wait(60000));
            delete thread;
        }

        // Four threads times 150 drafts make 600 attempts: 150 succeed, 450 are refused, and no
        // other error may turn up.
        QCOMPARE(otherwise.load(), 0);
        QCOMPARE(succeeded.load(), drafts);
        QCOMPARE(refused.load(), drafts * (threadCount - 1));
        const QList<Entity> entities = service.storedEntities();
        QCOMPARE(entities.size(), 4 + drafts);
        TASK_AWAIT(all, service.drafts(DraftStatus::accepted));
        QCOMPARE(all.size(), drafts);
        // A set drops repeats, so 150 ids in it mean that no two drafts point to the same entry.
        QSet<QUuid> results;
        for (const Draft &draft : std::as_const(all)) {
            QVERIFY(draft.resultEntityID);
            results.insert(*draft.resultEntityID);
        }
        QCOMPARE(results.size(), drafts);
    }

    void conflictsInNorwegian()
    {
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        SampleCanonService service(validKey);
        // No supersededBy is given: the status alone decides the refusal and its wording.
        Draft superseded = newEntryDraft(1);
        superseded.status = DraftStatus::superseded;
        service.insertDraft(superseded);
        TASK_FAILS(service.dismissDraft(test::uuid(1), QString()),
            WenloError::conflict(str("Dette utkastet er allerede erstattet.")));
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it.
WENLO_TEST_MAIN(TestSampleDrafts)
#include "tst_sample_drafts.moc"
