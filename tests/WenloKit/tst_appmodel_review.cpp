// The Review inbox: accepting and dismissing drafts and action proposals,
// opening a Review draft in the editor, and what waits where.

#include "AppModelPaging.h"
#include "TestSupport.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

QString str(const char *text)
{
    return QString::fromUtf8(text);
}

// A pending draft that changes the mission's statement.
Draft missionDraft(const Entity &mission)
{
    Draft draft;
    draft.id = QUuid::createUuid();
    draft.entityID = mission.id;
    draft.typeKey = mission.typeKey;
    draft.title = mission.title;
    // Taken from the entry, as is the base version, so the draft proposes a change of the
    // statement only and is based on the entry as it stands.
    draft.sensitivity = mission.sensitivity;
    draft.fields.insert(str("statement"), FieldValue::text(str("Remember everything.")));
    draft.baseVersion = mission.version;
    draft.createdAt = utc("2026-03-01T00:00:00Z");
    return draft;
}

// The id follows from n, so a test can select or dismiss a proposal by number. The preview repeats
// that id as its proposalID, which keeps the two in agreement.
ActionProposal email(int n)
{
    ActionProposal action;
    action.id = uuid(n);
    EmailPreview preview;
    preview.proposalID = action.id;
    preview.subject = str("Hello");
    action.content = ActionProposal::Content::email(preview);
    action.createdAt = utc("2026-03-01T00:00:00Z");
    return action;
}

// Lets a test set the signed-in phase directly, without connecting. The clearance is the same for
// every role, so differences between rows come from the role alone.
Account accountAs(Role role)
{
    Account account;
    account.workspace.id = uuid(1);
    account.role = role;
    account.clearance = Sensitivity::internal;
    return account;
}

// The type key is fixed, as only the count matters here. Two of these in one coverage list test
// that the counts are added up.
TypeCoverage pendingVersions(qint64 count)
{
    TypeCoverage coverage;
    coverage.typeKey = str("policy");
    coverage.pending = count;
    return coverage;
}

} // namespace

// Most tests here connect to the sample service, act through the model and then compare both its
// state and the requests recorded. waiting() and tabs() do without a service: they put lists,
// counts and an account into the model and check the values it derives from them.
// ModelFixture::settle() lets refreshes that follow an action finish, while the free settle()
// turns a running task into an outcome that can be examined later.
class TestAppModelReview : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void acceptingADraft();
    void dismissingADraft();
    void dismissingAnAction_data();
    void dismissingAnAction();
    void refusedDismissalChangesNothing();
    void reviewDraftForEditing_data();
    void reviewDraftForEditing();
    void unknownDraftTypeFetchesNothing();
    void acceptResumingAfterSignOutWritesNothing();
    void waiting_data();
    void waiting();
    void tabs_data();
    void tabs();
};

void TestAppModelReview::acceptingADraft()
{
    ModelFixture f;
    const Entity mission = sampleEntry(f.sample, str("Mission"));
    const Draft draft = missionDraft(mission);
    f.sample.insertDraft(draft);
    f.connect();
    // With the list of all entries open, accepting a draft must reload it too, which accounts for
    // the entities request expected below.
    f.model->setSelection(SidebarItem::all());
    ModelFixture::settle();
    // Selected before accepting, to show that the selection outlives the draft's place in the
    // inbox.
    f.model->setSelectedDraftID(draft.id);
    QCOMPARE(f.model->inbox().size(), 1);

    f.script->calls.clear();
    TASK_AWAIT(entity, f.model->acceptDraft(draft.id, DraftEdits {}, QString()));
    ModelFixture::settle();
    QCOMPARE(entity.id, mission.id);
    // The fallback is a number, which cannot equal the expected text, so a missing field fails the
    // comparison.
    QCOMPARE(entity.fields.value(str("statement"), FieldValue::number(-1)), FieldValue::text(str("Remember everything.")));
    // The revision goes from 0 to 1 with one accepted draft. A refused dismissal or an accept cut
    // off by signing out must leave it alone.
    QCOMPARE(f.model->draftsRevision(), 1);
    QCOMPARE(f.model->latest().value(mission.id), entity);
    // The inbox, the entry list at once, then the coverage.
    QCOMPARE(f.script->calls,
             (QStringList {str("acceptDraft"), str("drafts"), str("entities"), str("coverage")}));
    QVERIFY(f.model->inbox().isEmpty());
    QCOMPARE(f.model->selectedDraftID(), std::optional(draft.id));
}

void TestAppModelReview::dismissingADraft()
{
    ModelFixture f;
    const Draft draft = missionDraft(sampleEntry(f.sample, str("Mission")));
    f.sample.insertDraft(draft);
    f.connect();
    f.script->calls.clear();
    TASK_AWAIT(done, f.model->dismissDraft(draft.id, str("Not now")));
    Q_UNUSED(done);
    ModelFixture::settle();
    QCOMPARE(f.model->draftsRevision(), 1);
    // Dismissing leaves the entries as they are, so only the inbox is read again, with no request
    // for the coverage as after accepting.
    QCOMPARE(f.script->calls, (QStringList {str("dismissDraft"), str("drafts")}));
    QVERIFY(f.model->inbox().isEmpty());

    // A second dismissal is refused: nothing changes, nothing reloads.
    f.script->calls.clear();
    // The refusal comes from the service, as the recorded dismissDraft call shows. The revision
    // stays at 1 from the first dismissal, and no drafts request follows.
    TASK_FAILS(f.model->dismissDraft(draft.id, QString()),
               WenloError::conflict(str("This draft is already dismissed.")));
    QCOMPARE(f.model->draftsRevision(), 1);
    QCOMPARE(f.script->calls, QStringList {str("dismissDraft")});
}

void TestAppModelReview::dismissingAnAction_data()
{
    QTest::addColumn<std::optional<QUuid>>("selected");
    QTest::addColumn<std::optional<QUuid>>("after");
    // Action 71 is the one dismissed in each row. The selection is cleared only when it pointed at
    // 71; a selection of 72 stays, and none stays none.
    QTest::newRow("the selected one") << std::optional(uuid(71)) << std::optional<QUuid>();
    QTest::newRow("another one") << std::optional(uuid(72)) << std::optional(uuid(72));
    QTest::newRow("none selected") << std::optional<QUuid>() << std::optional<QUuid>();
}

void TestAppModelReview::dismissingAnAction()
{
    QFETCH(std::optional<QUuid>, selected);
    QFETCH(std::optional<QUuid>, after);
    ModelFixture f;
    f.sample.addAction(email(71));
    f.sample.addAction(email(72));
    f.connect();
    f.model->setSelectedActionID(selected);
    f.script->calls.clear();
    TASK_AWAIT(done, f.model->dismissAction(uuid(71)));
    Q_UNUSED(done);
    ModelFixture::settle();
    QCOMPARE(f.model->selectedActionID(), after);
    QCOMPARE(f.script->calls, (QStringList {str("dismissAction"), str("actions")}));
    // Two were added and 71 is gone, so only 72 is left after the reload.
    QCOMPARE(f.model->actions().size(), 1);
}

void TestAppModelReview::refusedDismissalChangesNothing()
{
    ModelFixture f;
    f.sample.addAction(email(71));
    f.connect();
    f.model->setSelectedActionID(uuid(71));
    // The action still exists on the service; only the answer is replaced by a conflict. This
    // checks that the model clears the selection and reloads after success, not when the request
    // is merely sent.
    f.script->failures.insert(str("dismissAction"), WenloError::conflict(str("Already sent.")));
    f.script->calls.clear();
    TASK_FAILS(f.model->dismissAction(uuid(71)), WenloError::conflict(str("Already sent.")));
    ModelFixture::settle();
    QCOMPARE(f.script->calls, QStringList {str("dismissAction")});
    QCOMPARE(f.model->selectedActionID(), std::optional(uuid(71)));
}

void TestAppModelReview::reviewDraftForEditing_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<Sensitivity>("draftSensitivity");
    QTest::addColumn<Sensitivity>("expectedSensitivity");
    QTest::addColumn<bool>("fetches");

    QTest::newRow("a change of an entry") << str("entry") << true << Sensitivity::public_ << Sensitivity::public_ << true;
    // The higher of the two levels wins: a public draft on an internal entry opens as internal,
    // and in the next row a restricted draft opens as restricted. Otherwise opening a draft could
    // lower an entry's sensitivity unnoticed.
    QTest::newRow("a lower sensitivity keeps the entry's")
        << str("entry") << true << Sensitivity::public_ << Sensitivity::internal << true;
    QTest::newRow("a higher sensitivity wins") << str("entry") << true << Sensitivity::restricted
                                               << Sensitivity::restricted << true;
    QTest::newRow("an entry someone added meanwhile")
        << str("existing") << true << Sensitivity::internal << Sensitivity::internal << true;
    // With no entry to build on there is nothing to fetch, which is why the last row can work
    // signed out as well.
    QTest::newRow("a new entry, signed in") << str("new") << true << Sensitivity::restricted
                                            << Sensitivity::restricted << false;
    QTest::newRow("a new entry, signed out") << str("new") << false << Sensitivity::restricted
                                             << Sensitivity::restricted << false;
}

void TestAppModelReview::reviewDraftForEditing()
{
    QFETCH(QString, target);
    QFETCH(bool, signedIn);
    QFETCH(Sensitivity, draftSensitivity);
    QFETCH(Sensitivity, expectedSensitivity);
    QFETCH(bool, fetches);

    ModelFixture f;
    // "Our voice", at version 5 with a change waiting, made internal where
    // the draft proposes public.
    Entity voice = sampleEntry(f.sample, str("Our voice"));
    // True only for the row where a public draft meets an internal entry. The entry is raised
    // before connecting, and the updated copy replaces voice so that the later checks of version
    // and fields use the current entry.
    if (draftSensitivity == Sensitivity::public_ && expectedSensitivity == Sensitivity::internal) {
        TASK_AWAIT(internal, f.sample.withKey(f.sample.validKey)
                                 .updateEntity(voice.id, EntityPatch {{}, Sensitivity::internal}));
        voice = internal;
    }
    f.connect();
    Draft draft = missionDraft(voice);
    draft.sensitivity = draftSensitivity;
    draft.title = str("Voice");
    draft.changesTitle = true;
    // The draft treats three fields differently: principles is removed, summary is set and
    // examples is not mentioned. The checks at the end follow each of them into the editor.
    draft.removeFields = {str("principles")};
    draft.fields = {{str("summary"), FieldValue::text(str("Plain."))}};
    // The draft names no entry to change but points at one that exists by now. The editor must
    // then treat it as a change of that entry, with its id and version.
    if (target == str("existing")) {
        draft.entityID.reset();
        draft.existingEntityID = voice.id;
    } else if (target == str("new")) {
        draft.entityID.reset();
        draft.typeKey = str("product");
    }
    if (!signedIn) {
        // Kept and put back after signing out, because the draft's type is looked up among the
        // model's types and an unknown one ends in notFound.
        const QList<EntityType> types = f.model->types();
        f.model->signOut();
        f.model->setTypes(types);
    }

    f.script->calls.clear();
    TASK_AWAIT(editing, f.model->loadReviewDraftForEditing(draft));
    QCOMPARE(f.script->calls.contains(str("entity")), fetches);
    QCOMPARE(editing.type.key, draft.typeKey);
    const EntityDraft &d = editing.draft;
    QCOMPARE(d.title, str("Voice"));
    QCOMPARE(d.sensitivity, expectedSensitivity);
    QCOMPARE(d.sources, draft.sources);
    // The editor starts with an empty change note and not marked for review, whichever kind of
    // draft was opened.
    QVERIFY(d.changeNote.isEmpty());
    QVERIFY(!d.forReview);
    // A new entry takes exactly the draft's fields, has no id and starts from version 0. The
    // checks below compare with an existing entry, so they do not apply.
    if (target == str("new")) {
        QCOMPARE(d.entityID, std::nullopt);
        QCOMPARE(d.fields, draft.fields);
        QCOMPARE(d.baseVersion, 0);
        return;
    }
    QCOMPARE(d.entityID, std::optional(voice.id));
    // The base is the version of the entry that was read, so a save from the editor builds on the
    // current state.
    QCOMPARE(d.baseVersion, *voice.version);
    QVERIFY(!d.fields.contains(str("principles")));
    QCOMPARE(d.fields.value(str("summary"), FieldValue::number(-1)), FieldValue::text(str("Plain.")));
    // The two fallbacks differ on purpose: if the field were missing on both sides, -1 would be
    // compared with -2 and the test would fail instead of passing on nothing.
    QCOMPARE(d.fields.value(str("examples"), FieldValue::number(-1)),
             voice.fields.value(str("examples"), FieldValue::number(-2)));
    // The entry read for the editor is also kept as the latest known one.
    QCOMPARE(f.model->latest().value(voice.id), voice);
}

void TestAppModelReview::unknownDraftTypeFetchesNothing()
{
    ModelFixture f;
    f.connect();
    Draft draft = missionDraft(sampleEntry(f.sample, str("Mission")));
    // The type is checked before the entry is read: the draft still names an existing entry, yet
    // no request goes out.
    draft.typeKey = str("no-such-type");
    f.script->calls.clear();
    TASK_FAILS(f.model->loadReviewDraftForEditing(draft), WenloError::notFound());
    QVERIFY(f.script->calls.isEmpty());
}

void TestAppModelReview::acceptResumingAfterSignOutWritesNothing()
{
    ModelFixture f;
    const Draft draft = missionDraft(sampleEntry(f.sample, str("Mission")));
    f.sample.insertDraft(draft);
    f.connect();
    // The gate keeps the request open, so that signing out falls between sending it and handling
    // its answer. The count of 1 is checked at once, without waiting, as the task runs up to the
    // gate when it is started.
    Gate &gate = f.script->hold(str("acceptDraft"));
    auto accepting = settle(f.model->acceptDraft(draft.id, DraftEdits {}, QString()));
    QCOMPARE(gate.waiting(), 1);
    f.model->signOut();
    // Cleared after signing out and before the gate opens, so any call found at the end was made
    // by the resumed accept.
    f.script->calls.clear();
    gate.open();
    const auto outcome = QCoro::waitFor(std::move(accepting));
    QVERIFY(!outcome.value);
    ModelFixture::settle();
    // Neither the revision nor the latest entries may change, since they would now belong to a
    // workspace the user has left.
    QCOMPARE(f.model->draftsRevision(), 0);
    QVERIFY(f.model->latest().isEmpty());
    // No refresh ran for the workspace that was left.
    QVERIFY(f.script->calls.isEmpty());
}

void TestAppModelReview::waiting_data()
{
    QTest::addColumn<std::optional<Role>>("role");
    QTest::addColumn<int>("drafts");
    QTest::addColumn<int>("actions");
    QTest::addColumn<int>("proposals");
    QTest::addColumn<qint64>("groups");
    QTest::addColumn<qint64>("pending");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("many");

    // Without a role the three pending versions are not counted, and the editor's row expects the
    // same 0. The owner's row counts all 3.
    QTest::newRow("signed out, versions never count")
        << std::optional<Role>() << 0 << 0 << 0 << qint64(0) << qint64(3) << qint64(0) << false;
    QTest::newRow("an editor does not count versions")
        << std::optional(Role::editor) << 0 << 0 << 0 << qint64(0) << qint64(3) << qint64(0) << false;
    QTest::newRow("an owner does") << std::optional(Role::owner) << 0 << 0 << 0 << qint64(0) << qint64(3) << qint64(3)
                                   << false;
    // 2 drafts, 1 action, 3 proposals, 4 match groups and 5 pending versions make 15, with a
    // different share from each source so that a missing one shows in the sum.
    QTest::newRow("everything adds up") << std::optional(Role::admin) << 2 << 1 << 3 << qint64(4) << qint64(5)
                                        << qint64(15) << false;
    // This row and the next sit on both sides of the limit: 199 proposals are not many, 200 are.
    // The number waiting is still given in full in both.
    QTest::newRow("199 proposals are not many") << std::optional(Role::editor) << 0 << 0 << 199 << qint64(0)
                                                << qint64(0) << qint64(199) << false;
    QTest::newRow("200 are") << std::optional(Role::editor) << 0 << 0 << 200 << qint64(0) << qint64(0) << qint64(200)
                             << true;
}

void TestAppModelReview::waiting()
{
    QFETCH(std::optional<Role>, role);
    QFETCH(int, drafts);
    QFETCH(int, actions);
    QFETCH(int, proposals);
    QFETCH(qint64, groups);
    QFETCH(qint64, pending);
    QFETCH(qint64, count);
    QFETCH(bool, many);

    ModelFixture f;
    // Without a role the model keeps the phase it started with, which stands for being signed out.
    if (role)
        f.model->setPhase(AppModel::Phase::signedIn(accountAs(*role)));
    // Makes a list of that many default drafts; only their number matters here, as with the
    // proposals below.
    QList<Draft> inbox(drafts);
    QList<ActionProposal> waitingActions;
    for (int i = 0; i < actions; ++i)
        waitingActions.append(email(i));
    QList<GraphProposal> graph(proposals);
    f.model->setInbox(inbox);
    f.model->setActions(waitingActions);
    f.model->setGraphProposals(graph);
    f.model->setMatchGroupsWaiting(groups);
    // The count is split over two entries to test the sum: 5 becomes 4 and 1. For 0 the parts are
    // -1 and 1, which still add up to 0.
    f.model->setCoverage({pendingVersions(pending - 1), pendingVersions(1)});

    // This count does not depend on the role: it is 3 for the editor too, while waitingCount()
    // leaves those versions out.
    QCOMPARE(f.model->pendingVersionCount(), pending);
    // Match groups and single graph proposals are counted together, so 4 groups and 3 proposals
    // give 7.
    QCOMPARE(f.model->matchesWaiting(), groups + proposals);
    QCOMPARE(f.model->hasManyGraphProposals(), many);
    QCOMPARE(f.model->waitingCount(), count);
}

void TestAppModelReview::tabs_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<bool>("actions");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<qint64>("pending");
    QTest::addColumn<std::optional<ReviewTab>>("shown");
    QTest::addColumn<QList<ReviewTab>>("tabs");
    QTest::addColumn<ReviewTab>("opens");

    using T = ReviewTab;
    // Pending versions alone give an editor no changes tab, and opening the inbox falls back to
    // drafts. The owner in the next row gets the tab and lands on it.
    QTest::newRow("an editor with only pending versions")
        << Role::editor << false << false << qint64(3) << std::optional<T>() << QList<T> {T::drafts, T::questions}
        << T::drafts;
    QTest::newRow("an owner with only pending versions")
        << Role::owner << false << false << qint64(3) << std::optional<T>()
        << QList<T> {T::drafts, T::questions, T::changes} << T::changes;
    // The actions tab stays listed because it is the one selected, so it does not vanish under the
    // user when its last action goes. Opening the inbox afresh still leads to drafts, since
    // nothing waits under actions.
    QTest::newRow("the open actions tab stays when empty")
        << Role::editor << false << false << qint64(0) << std::optional(T::actions)
        << QList<T> {T::drafts, T::actions, T::questions} << T::drafts;
    QTest::newRow("actions waiting") << Role::editor << true << false << qint64(0) << std::optional<T>()
                                     << QList<T> {T::drafts, T::actions, T::questions} << T::actions;
    QTest::newRow("a viewer never sees matches") << Role::viewer << false << true << qint64(0) << std::optional<T>()
                                                 << QList<T> {T::drafts, T::questions} << T::matches;
    QTest::newRow("an editor sees matches") << Role::editor << false << true << qint64(0) << std::optional<T>()
                                            << QList<T> {T::drafts, T::questions, T::matches} << T::matches;
}

void TestAppModelReview::tabs()
{
    QFETCH(Role, role);
    QFETCH(bool, actions);
    QFETCH(bool, matches);
    QFETCH(qint64, pending);
    QFETCH(std::optional<ReviewTab>, shown);
    QFETCH(QList<ReviewTab>, tabs);
    QFETCH(ReviewTab, opens);

    ModelFixture f;
    f.model->setPhase(AppModel::Phase::signedIn(accountAs(role)));
    if (actions)
        f.model->setActions({email(1)});
    // Match groups are given as a bare count, and any number above 0 would do to make matches
    // wait.
    f.model->setMatchGroupsWaiting(matches ? 2 : 0);
    f.model->setCoverage({pendingVersions(pending)});
    // Has to come before reviewTabs() is read, because the selected tab is one of the things that
    // decide which tabs are listed.
    if (shown)
        f.model->setSelection(SidebarItem::review(*shown));
    QCOMPARE(f.model->reviewTabs(), tabs);

    // Without an argument the model chooses the tab from what is waiting, whatever tab was
    // selected before.
    f.model->openReview();
    QCOMPARE(f.model->selection(), std::optional(SidebarItem::review(opens)));
    // A given tab is opened even when empty.
    f.model->openReview(ReviewTab::questions);
    QCOMPARE(f.model->selection(), std::optional(SidebarItem::review(ReviewTab::questions)));
}

WENLO_TEST_MAIN(TestAppModelReview)

#include "tst_appmodel_review.moc"
