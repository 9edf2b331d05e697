// The application model's state: creation, the choice of server address,
// observation, the side effects of selections, derived role tests, the
// common action mechanics and the two list reloads.

#include "AppModelPaging.h"
#include "TestSupport.h"

#include "WenloKit/AppModel/ServerAddress.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The timers of this process on the boot-time clock (CLOCK_BOOTTIME, clock 7).
int bootTimeTimers()
{
    int count = 0;
    const QDir info(QStringLiteral("/proc/self/fdinfo"));
    for (const QString &fd : info.entryList(QDir::Files)) {
        QFile file(info.filePath(fd));
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains("\nclockid: 7\n"))
            ++count;
    }
    return count;
}

// Sets or clears an environment variable for the life of the scope.
class EnvironmentScope
{
public:
    EnvironmentScope(const char *name, std::optional<QByteArray> value)
        : m_name(name)
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvironmentScope() { qunsetenv(m_name); }

private:
    const char *m_name;
};

Account accountWith(Role role, Sensitivity clearance)
{
    Account account;
    account.workspace.id = uuid(1);
    account.role = role;
    account.clearance = clearance;
    return account;
}

// A change that outlives a sign-out: what the sample holds first, the
// operation, and the calls it is held at in turn (the sign-out comes while
// it waits at the last).
struct LeftChange {
    std::function<void(SampleCanonService &)> seed;
    std::function<QCoro::Task<>(AppModel &, SampleCanonService &)> start;
    QStringList heldAt;
};

// The "Mission" entry as a working copy, its statement rewritten.
EntityDraft rewrittenMission(const SampleCanonService &sample)
{
    EntityDraft draft = EntityDraft::forEntity(sampleEntry(sample, str("Mission")));
    draft.fields.insert(str("statement"), FieldValue::text(str("Remember everything.")));
    return draft;
}

// How a task ended, as the views tell it.
QString told(const std::exception_ptr &failure)
{
    if (!failure)
        return str("succeeded");
    try {
        std::rethrow_exception(failure);
    } catch (const AppModel::TakenThenSuperseded &taken) {
        return taken.isWhole() ? str("taken") : str("taken in part");
    } catch (const AppModel::Superseded &) {
        return str("not taken");
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    }
}

} // namespace

Q_DECLARE_METATYPE(LeftChange)

class TestAppModelState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsAsTheTableSays();
    void serverAddressAtCreation_data();
    void serverAddressAtCreation();
    void equalValuesNotifyNobody();
    void selectionClearsWhatBelongsToTheOldItem();
    void objectSelectionSurvivesOnlyBetweenObjectLists_data();
    void objectSelectionSurvivesOnlyBetweenObjectLists();
    void inspectorSelectionsClearCitations();
    void roleTests_data();
    void roleTests();
    void newSyncTest();
    void performReportsFailuresOnly();
    void withoutServiceOperationsFailAndRefreshesDoNothing();
    void entityListFollowsTheSelection_data();
    void entityListFollowsTheSelection();
    void typingSendsOneRequestForTheLastText();
    void waitsRunOnTheBootTimeClock_data();
    void waitsRunOnTheBootTimeClock();
    void staleAnswersNeverReachTheNewList();
    void loadsResumingAfterSignOutWriteNothing();
    void changesResumingAfterSignOutTellWhatWasTaken_data();
    void changesResumingAfterSignOutTellWhatWasTaken();
    void serverAddressCheck_data();
    void serverAddressCheck();
    void localHost_data();
    void localHost();
};

void TestAppModelState::startsAsTheTableSays()
{
    ModelFixture f;
    const AppModel &model = *f.model;
    QCOMPARE(model.phase(), AppModel::Phase::launching());
    QCOMPARE(model.selection(), std::optional(SidebarItem::today()));
    QCOMPARE(model.staleAfterDays(), 90);
    QCOMPARE(model.draftsRevision(), 0);
    QVERIFY(!model.service());
    QVERIFY(!model.apiKey());
    QVERIFY(model.entities().isEmpty());
    QCOMPARE(model.device(), QStringLiteral("Test Machine"));
    // Creation reads neither the key store nor the network.
    QVERIFY(f.madeFor.isEmpty());
    QVERIFY(f.script->calls.isEmpty());
}

void TestAppModelState::serverAddressAtCreation_data()
{
    QTest::addColumn<QByteArray>("environment"); // empty: unset
    QTest::addColumn<QString>("stored");         // empty: nothing stored
    QTest::addColumn<QUrl>("expected");

    const QUrl builtIn(QStringLiteral("https://built-in.example"));
    QTest::newRow("nothing: built-in") << QByteArray() << QString() << builtIn;
    QTest::newRow("stored address") << QByteArray() << QStringLiteral("https://stored.example/api")
                                    << QUrl(QStringLiteral("https://stored.example/api"));
    QTest::newRow("environment wins") << QByteArray("  https://env.example  ")
                                      << QStringLiteral("https://stored.example")
                                      << QUrl(QStringLiteral("https://env.example"));
    QTest::newRow("local http from the environment") << QByteArray("http://127.0.0.1:8080") << QString()
                                                      << QUrl(QStringLiteral("http://127.0.0.1:8080"));
    QTest::newRow("remote http in the environment is ignored")
        << QByteArray("http://192.168.1.20") << QStringLiteral("https://stored.example")
        << QUrl(QStringLiteral("https://stored.example"));
    QTest::newRow("refused environment, nothing stored") << QByteArray("ftp://files.example") << QString()
                                                         << builtIn;
}

void TestAppModelState::serverAddressAtCreation()
{
    QFETCH(QByteArray, environment);
    QFETCH(QString, stored);
    QFETCH(QUrl, expected);

    const EnvironmentScope scope("WENLO_SERVER_URL",
                                 environment.isEmpty() ? std::nullopt : std::optional(environment));
    ModelFixture f;
    if (!stored.isEmpty()) {
        f.settings.setValue(AppModel::serverURLKey(), QUrl(stored));
        f.makeModel();
    }
    QCOMPARE(f.model->serverURL(), expected);
}

void TestAppModelState::equalValuesNotifyNobody()
{
    ModelFixture f;
    AppModel &model = *f.model;
    QSignalSpy search(&model, &AppModel::searchChanged);
    QSignalSpy inbox(&model, &AppModel::inboxChanged);
    QSignalSpy phase(&model, &AppModel::phaseChanged);

    model.setPhase(AppModel::Phase::launching());
    model.setSearch(QString());
    QCOMPARE(phase.size(), 0);
    QCOMPARE(search.size(), 0);

    // A list notifies when its contents change, not when an equal list comes.
    const QList<Draft> waiting {pendingDraft(QStringLiteral("Travel policy"))};
    model.setInbox(waiting);
    QCOMPARE(inbox.size(), 1);
    model.setInbox(QList<Draft>(waiting));
    QCOMPARE(inbox.size(), 1);
    QList<Draft> changed = waiting;
    changed.first().title = QStringLiteral("Travel policy 2");
    model.setInbox(changed);
    QCOMPARE(inbox.size(), 2);

    model.setPhase(AppModel::Phase::signedIn(accountWith(Role::editor, Sensitivity::internal)));
    model.setPhase(AppModel::Phase::signedIn(accountWith(Role::editor, Sensitivity::internal)));
    QCOMPARE(phase.size(), 1);
    model.setPhase(AppModel::Phase::signedIn(accountWith(Role::admin, Sensitivity::internal)));
    QCOMPARE(phase.size(), 2);

    // The revision counters notify on every raise.
    QSignalSpy drafts(&model, &AppModel::draftsRevisionChanged);
    model.raiseDraftsRevision();
    model.raiseDraftsRevision();
    QCOMPARE(model.draftsRevision(), 2);
    QCOMPARE(drafts.size(), 2);
}

void TestAppModelState::selectionClearsWhatBelongsToTheOldItem()
{
    ModelFixture f;
    AppModel &model = *f.model;
    const auto select = [&] {
        model.setSelectedDraftID(uuid(1));
        model.setSelectedActionID(uuid(2));
        model.setSelectedHealthTypeKey(QStringLiteral("policy"));
        model.setSelectedProposalID(uuid(3));
        model.setCitedEntityID(uuid(4));
        model.setSelectedEntityID(uuid(5));
        model.setSearch(QStringLiteral("kept"));
    };

    select();
    QSignalSpy draft(&model, &AppModel::selectedDraftIDChanged);
    model.setSelection(SidebarItem::today()); // the item it already shows
    QCOMPARE(draft.size(), 0);
    QCOMPARE(model.selectedActionID(), std::optional(uuid(2)));

    model.setSelection(SidebarItem::all());
    QVERIFY(!model.selectedDraftID());
    QVERIFY(!model.selectedActionID());
    QVERIFY(!model.selectedHealthTypeKey());
    QVERIFY(!model.selectedProposalID());
    QVERIFY(!model.citedEntityID());
    // Never touched by the selection.
    QCOMPARE(model.selectedEntityID(), std::optional(uuid(5)));
    QCOMPARE(model.search(), QStringLiteral("kept"));
}

void TestAppModelState::objectSelectionSurvivesOnlyBetweenObjectLists_data()
{
    QTest::addColumn<SidebarItem>("from");
    QTest::addColumn<SidebarItem>("to");
    QTest::addColumn<bool>("kept");

    QTest::newRow("object type to object type") << SidebarItem::objects(QStringLiteral("customer"))
                                                << SidebarItem::objects(QStringLiteral("order")) << true;
    QTest::newRow("object list to entries") << SidebarItem::objects(QStringLiteral("customer"))
                                            << SidebarItem::type(QStringLiteral("customer")) << false;
    QTest::newRow("entries to object list") << SidebarItem::all() << SidebarItem::objects(QStringLiteral("order"))
                                            << false;
}

void TestAppModelState::objectSelectionSurvivesOnlyBetweenObjectLists()
{
    QFETCH(SidebarItem, from);
    QFETCH(SidebarItem, to);
    QFETCH(bool, kept);

    ModelFixture f;
    AppModel &model = *f.model;
    model.setSelection(from);
    model.setSelectedObjectID(uuid(7));
    model.setObjectsRelated(BusinessRelatedFilter {});
    model.setSelection(to);
    QCOMPARE(model.selectedObjectID().has_value(), kept);
    QVERIFY(!model.objectsRelated());
}

void TestAppModelState::inspectorSelectionsClearCitations()
{
    ModelFixture f;
    AppModel &model = *f.model;

    model.setCitedEntityID(uuid(1));
    model.setCitedObjectID(uuid(2));
    QVERIFY(!model.citedEntityID()); // citing an object clears a cited entry
    model.setCitedEntityID(uuid(1));
    QCOMPARE(model.citedObjectID(), std::optional(uuid(2))); // citing an entry clears nothing

    model.setSelectedDraftID(uuid(3));
    QVERIFY(!model.citedEntityID());
    QVERIFY(!model.citedObjectID());

    model.setCitedObjectID(uuid(2));
    model.setSelectedQuestionID(uuid(4));
    QVERIFY(!model.citedObjectID());
    // Clearing a selection clears nothing else.
    model.setCitedEntityID(uuid(1));
    model.setSelectedQuestionID(std::nullopt);
    QCOMPARE(model.citedEntityID(), std::optional(uuid(1)));
}

void TestAppModelState::roleTests_data()
{
    QTest::addColumn<std::optional<Account>>("account");
    QTest::addColumn<bool>("canEdit");
    QTest::addColumn<bool>("adminOrOwner");
    QTest::addColumn<bool>("adminRole");

    QTest::newRow("signed out") << std::optional<Account>() << false << false << false;
    QTest::newRow("viewer") << std::optional(accountWith(Role::viewer, Sensitivity::restricted)) << false << false
                            << false;
    QTest::newRow("editor") << std::optional(accountWith(Role::editor, Sensitivity::restricted)) << true << false
                            << false;
    QTest::newRow("admin, restricted") << std::optional(accountWith(Role::admin, Sensitivity::restricted)) << true
                                       << true << true;
    QTest::newRow("admin, internal") << std::optional(accountWith(Role::admin, Sensitivity::internal)) << true
                                     << false << true;
    QTest::newRow("owner, public") << std::optional(accountWith(Role::owner, Sensitivity::public_)) << true << false
                                   << true;
}

void TestAppModelState::roleTests()
{
    QFETCH(std::optional<Account>, account);
    QFETCH(bool, canEdit);
    QFETCH(bool, adminOrOwner);
    QFETCH(bool, adminRole);

    ModelFixture f;
    f.model->setPhase(account ? AppModel::Phase::signedIn(*account) : AppModel::Phase::signedOut());
    QCOMPARE(f.model->canEdit(), canEdit);
    QCOMPARE(f.model->isAdminOrOwner(), adminOrOwner);
    QCOMPARE(f.model->hasAdminRole(), adminRole);
}

void TestAppModelState::newSyncTest()
{
    ModelFixture f;
    Connection stored;
    stored.id = uuid(1);
    stored.lastSyncedAt = utc("2026-03-01T10:00:00Z");
    Connection neverSynced;
    neverSynced.id = uuid(2);
    f.model->setConnections({stored, neverSynced});

    Connection returned = stored;
    QVERIFY(!f.model->hasNewSync(returned)); // same time
    returned.lastSyncedAt = utc("2026-03-01T11:00:00Z");
    QVERIFY(f.model->hasNewSync(returned));
    returned.lastSyncedAt.reset();
    QVERIFY(!f.model->hasNewSync(returned)); // no sync at all
    Connection other;
    other.id = uuid(9);
    other.lastSyncedAt = utc("2026-03-01T10:00:00Z");
    QVERIFY(f.model->hasNewSync(other)); // not stored
    neverSynced.lastSyncedAt = utc("2026-03-01T10:00:00Z");
    QVERIFY(f.model->hasNewSync(neverSynced)); // stored without a sync time
}

void TestAppModelState::performReportsFailuresOnly()
{
    ModelFixture f;
    AppModel &model = *f.model;
    model.setActionError(QStringLiteral("earlier"));
    model.perform([]() -> QCoro::Task<> { co_return; });
    ModelFixture::settle();
    QCOMPARE(model.actionError(), std::optional(QStringLiteral("earlier")));

    model.perform([]() -> QCoro::Task<> {
        co_await AppTask().sleep(std::chrono::milliseconds(1));
        throw WenloError::conflict(QStringLiteral("Someone changed it first."));
    });
    QTRY_COMPARE(model.actionError(), std::optional(WenloError::conflict(QStringLiteral("Someone changed it first.")).message()));

    // An operation that a newer state superseded says nothing.
    model.setActionError(std::nullopt);
    model.perform([]() -> QCoro::Task<> {
        co_await AppTask().sleep(std::chrono::milliseconds(1));
        throw AppModel::Superseded();
    });
    QTest::qWait(20);
    QVERIFY(!model.actionError());
}

void TestAppModelState::withoutServiceOperationsFailAndRefreshesDoNothing()
{
    ModelFixture f;
    AppModel &model = *f.model;
    model.refreshInbox();
    model.refreshCoverage();
    model.refreshBusinessTypes();
    model.setWorkspaces({WorkspaceChoice {uuid(1), QStringLiteral("Old"), Role::owner}});
    model.refreshWorkspaces(); // without a service it empties the list
    ModelFixture::settle();
    QVERIFY(f.script->calls.isEmpty());
    QVERIFY(model.workspaces().isEmpty());
    QCOMPARE(failureOf(model.setContentLanguage(QStringLiteral("nb"))), Failure(WenloError::unauthenticated()));
}

void TestAppModelState::entityListFollowsTheSelection_data()
{
    QTest::addColumn<SidebarItem>("start");
    QTest::addColumn<SidebarItem>("selection");
    QTest::addColumn<bool>("requested");
    QTest::addColumn<bool>("pendingOnly");

    const SidebarItem all = SidebarItem::all();
    QTest::newRow("one type") << all << SidebarItem::type(QStringLiteral("product")) << true << false;
    QTest::newRow("all") << SidebarItem::type(QStringLiteral("product")) << all << true << false;
    QTest::newRow("review changes") << all << SidebarItem::review(ReviewTab::changes) << true << true;
    QTest::newRow("review drafts") << all << SidebarItem::review(ReviewTab::drafts) << false << false;
    QTest::newRow("objects") << all << SidebarItem::objects(QStringLiteral("customer")) << false << false;
    QTest::newRow("health") << all << SidebarItem::health() << false << false;
}

void TestAppModelState::entityListFollowsTheSelection()
{
    QFETCH(SidebarItem, start);
    QFETCH(SidebarItem, selection);
    QFETCH(bool, requested);
    QFETCH(bool, pendingOnly);

    ModelFixture f;
    f.connect();
    AppModel &model = *f.model;
    model.setSelection(start);
    QTRY_VERIFY(!model.entities().isEmpty());
    f.script->calls.clear();

    model.setSelection(selection);
    if (!requested) {
        // Emptied at once, without a request.
        QVERIFY(model.entities().isEmpty());
        ModelFixture::settle();
        QCOMPARE(f.script->count(QStringLiteral("entities")), 0);
        return;
    }
    QTRY_VERIFY(!model.isLoadingEntities());
    QCOMPARE(f.script->count(QStringLiteral("entities")), 1);
    const QList<Entity> expected
        = awaited(f.sample.entities(EntityQuery {selection.key(), QString(), pendingOnly}, std::nullopt)).items;
    QCOMPARE(model.entities(), expected);
    QVERIFY(!model.listError());
}

void TestAppModelState::typingSendsOneRequestForTheLastText()
{
    ModelFixture f;
    f.connect();
    AppModel &model = *f.model;
    model.setSelection(SidebarItem::all());
    QTRY_VERIFY(!model.isLoadingEntities());
    f.script->calls.clear();

    model.setSearch(QStringLiteral("p"));
    model.setSearch(QStringLiteral("po"));
    model.setSearch(QStringLiteral("pol"));
    model.setSearch(QStringLiteral("pol")); // unchanged: starts nothing
    QTRY_COMPARE(f.script->count(QStringLiteral("entities")), 1);
    QTest::qWait(60);
    QCOMPARE(f.script->count(QStringLiteral("entities")), 1);
    const QList<Entity> expected
        = awaited(f.sample.entities(EntityQuery {std::nullopt, QStringLiteral("pol"), false}, std::nullopt)).items;
    QTRY_COMPARE(model.entities(), expected);
}

void TestAppModelState::waitsRunOnTheBootTimeClock_data()
{
    QTest::addColumn<bool>("search");
    QTest::newRow("account refresh") << false;
    QTest::newRow("search wait") << true;
}

// A machine that sleeps must not postpone the account refresh or a search:
// both wait on a timer of the boot-time clock, which counts on while it
// sleeps. A cancel ends the wait at once.
void TestAppModelState::waitsRunOnTheBootTimeClock()
{
    QFETCH(bool, search);
    AppModel::Options options = ModelFixture::fastOptions();
    options.refreshInterval = std::chrono::hours(1);
    options.searchDebounce = std::chrono::hours(1);
    ModelFixture f(options);
    const int before = bootTimeTimers();
    f.connect();
    QCOMPARE(bootTimeTimers(), before + 1); // the refresh loop's wait
    if (search) {
        f.model->setSelection(SidebarItem::all());
        QTRY_VERIFY(!f.model->isLoadingEntities());
        f.model->setSearch(QStringLiteral("pol"));
        QCOMPARE(bootTimeTimers(), before + 2);
    }
    f.model->signOut();
    QTRY_COMPARE(bootTimeTimers(), before);
}

void TestAppModelState::staleAnswersNeverReachTheNewList()
{
    ModelFixture f;
    f.connect();
    AppModel &model = *f.model;
    Gate &gate = f.script->hold(QStringLiteral("entities"));
    model.setSelection(SidebarItem::type(QStringLiteral("product")));
    QTRY_COMPARE(gate.waiting(), 1);
    f.script->gates.remove(QStringLiteral("entities")); // the next load answers at once
    model.setSelection(SidebarItem::all());
    const QList<Entity> all
        = awaited(f.sample.entities(EntityQuery {std::nullopt, QString(), false}, std::nullopt)).items;
    QTRY_COMPARE(model.entities(), all);
    gate.open(); // the answer for the earlier selection arrives last
    ModelFixture::settle();
    QCOMPARE(model.entities(), all);
    QVERIFY(!model.isLoadingEntities());
}

void TestAppModelState::loadsResumingAfterSignOutWriteNothing()
{
    ModelFixture f;
    f.sample.insertDraft(pendingDraft(QStringLiteral("Travel policy")));
    f.connect();
    AppModel &model = *f.model;
    // The loads below would fill both lists again.
    QCOMPARE(model.inbox().size(), 1);
    QVERIFY(!model.coverage().isEmpty());
    model.setInbox({});
    model.setCoverage({});
    Gate &drafts = f.script->hold(QStringLiteral("drafts"));
    Gate &coverage = f.script->hold(QStringLiteral("coverage"));
    model.refreshInbox();
    model.refreshCoverage();
    QTRY_COMPARE(drafts.waiting(), 1);
    QTRY_COMPARE(coverage.waiting(), 1);

    model.signOut();
    drafts.open();
    coverage.open();
    ModelFixture::settle();
    QVERIFY(model.inbox().isEmpty());
    QVERIFY(model.coverage().isEmpty());
    QCOMPARE(model.staleAfterDays(), AppModel::defaultStaleAfterDays);
}

void TestAppModelState::changesResumingAfterSignOutTellWhatWasTaken_data()
{
    QTest::addColumn<LeftChange>("change");
    QTest::addColumn<QString>("expected");
    const auto none = [](SampleCanonService &) {};
    const auto row = [](const char *name, std::function<void(SampleCanonService &)> seed,
                         std::function<QCoro::Task<>(AppModel &, SampleCanonService &)> start, QStringList heldAt,
                         const char *expected) {
        QTest::newRow(name) << LeftChange {std::move(seed), std::move(start), std::move(heldAt)} << str(expected);
    };
    const auto saving = [](std::function<EntityDraft(const SampleCanonService &)> draft) {
        return [draft](AppModel &model, SampleCanonService &sample) -> QCoro::Task<> {
            co_await model.saveDraft(draft(sample));
        };
    };
    const auto product = [](const SampleCanonService &) {
        EntityDraft draft;
        draft.typeKey = str("product");
        draft.title = str("Ledger");
        return draft;
    };
    const auto renamed = [](const SampleCanonService &sample) {
        EntityDraft draft = rewrittenMission(sample);
        draft.title = str("Purpose");
        return draft;
    };
    const auto retitled = [](const SampleCanonService &sample) {
        EntityDraft draft = EntityDraft::forEntity(sampleEntry(sample, str("Mission")));
        draft.title = str("Purpose");
        return draft;
    };
    const QUuid id = uuid(77);

    // An entry: the server takes each call in turn.
    row("a new entry", none, saving(product), {str("createEntity")}, "taken");
    row("an entry's content, before anything is sent", none, saving(rewrittenMission), {str("entity")}, "not taken");
    row("an entry's content", none, saving(rewrittenMission), {str("proposeVersion")}, "taken");
    row("an entry's content, read again", none, saving(rewrittenMission), {str("proposeVersion"), str("entity")},
        "taken");
    row("an entry's content, its new title unsent", none, saving(renamed), {str("proposeVersion")}, "taken in part");
    row("an entry's title", none, saving(retitled), {str("updateEntity")}, "taken");
    row("an entry's settings, read again", none, [](AppModel &model, SampleCanonService &sample) -> QCoro::Task<> {
        const QUuid mission = sampleEntry(sample, str("Mission")).id;
        co_await model.updateEntity(mission, patchOf(&EntityPatch::sensitivity, Sensitivity::internal));
    }, {str("updateEntity"), str("entity")}, "taken");
    row("a check", none, [](AppModel &model, SampleCanonService &sample) -> QCoro::Task<> {
        co_await model.verifyEntity(sampleEntry(sample, str("Mission")).id);
    }, {str("verifyEntity")}, "taken");
    row("a change of type", none, [](AppModel &model, SampleCanonService &sample) -> QCoro::Task<> {
        co_await model.changeEntityType(sampleEntry(sample, str("Go for the backend")).id, str("product"));
    }, {str("changeEntityType")}, "taken");

    // Review and the other changes of a workspace.
    Draft draft = pendingDraft(str("Ledger"));
    draft.id = id;
    draft.typeKey = str("product");
    row("a draft accepted", [draft](SampleCanonService &sample) { sample.insertDraft(draft); },
        [id](AppModel &model, SampleCanonService &) -> QCoro::Task<> {
            co_await model.acceptDraft(id, DraftEdits(), QString());
        }, {str("acceptDraft")}, "taken");
    row("a draft dismissed", [draft](SampleCanonService &sample) { sample.insertDraft(draft); },
        [id](AppModel &model, SampleCanonService &) -> QCoro::Task<> { co_await model.dismissDraft(id, QString()); },
        {str("dismissDraft")}, "taken");
    row("an action dismissed", [id](SampleCanonService &sample) {
            ActionProposal action;
            action.id = id;
            action.createdAt = QDateTime::currentDateTimeUtc();
            sample.addAction(action);
        }, [id](AppModel &model, SampleCanonService &) -> QCoro::Task<> { co_await model.dismissAction(id); },
        {str("dismissAction")}, "taken");
    row("a question handed to nobody", [id](SampleCanonService &sample) {
            OpenQuestion question;
            question.id = id;
            question.question = str("Who signs supplier contracts?");
            question.createdAt = QDateTime::currentDateTimeUtc();
            sample.insertQuestion(question);
        }, [id](AppModel &model, SampleCanonService &) -> QCoro::Task<> {
            QuestionUpdate update;
            update.assignee = QuestionUpdate::Assignee::nobody();
            co_await model.updateQuestion(id, update);
        }, {str("updateQuestion")}, "taken");
    row("an invitation, the members read again", none, [](AppModel &model, SampleCanonService &) -> QCoro::Task<> {
        co_await model.invite(str("new@acme.example"), Role::editor);
    }, {str("createInvite"), str("members")}, "taken");
    row("a member removed", [id](SampleCanonService &sample) {
            sample.addMember(Member {id, str("Vera Viewer"), str("vera@acme.example"), Role::viewer});
        }, [id](AppModel &model, SampleCanonService &) -> QCoro::Task<> { co_await model.removeMember(id); },
        {str("removeMember")}, "taken");
    row("a provider key", none, [](AppModel &model, SampleCanonService &) -> QCoro::Task<> {
        const QString key = str("sk-ant-api03-0123456789abcdefAN22");
        co_await model.setProviderKey(AIProvider::anthropic, key, std::nullopt, true);
    }, {str("setProviderKey")}, "taken");
    row("runs on the server allowed", none, [](AppModel &model, SampleCanonService &) -> QCoro::Task<> {
        co_await model.setServerRuns(true);
    }, {str("setServerRuns")}, "taken");
    row("a relation accepted, the proposals read again", none,
        [](AppModel &model, SampleCanonService &sample) -> QCoro::Task<> {
            const QList<GraphProposal> proposals = co_await sample.graphProposals();
            const auto relation = std::find_if(proposals.cbegin(), proposals.cend(),
                [](const GraphProposal &proposal) { return proposal.kind == GraphProposal::Kind::relation; });
            co_await model.decideGraphProposal(relation->id, true, QString());
        }, {str("decideGraphProposal"), str("graphProposals")}, "taken");
    row("a conversation deleted", none, [](AppModel &model, SampleCanonService &sample) -> QCoro::Task<> {
        const SavedConversation saved = co_await sample.createConversation(str("Pricing"));
        co_await model.deleteConversation(saved.id);
    }, {str("deleteConversation")}, "taken");
}

void TestAppModelState::changesResumingAfterSignOutTellWhatWasTaken()
{
    QFETCH(LeftChange, change);
    QFETCH(QString, expected);
    ModelFixture f;
    change.seed(f.sample);
    f.connect();
    SampleCanonService owner = f.sample.withKey(f.sample.validKey);
    Gate *gate = &f.script->hold(change.heldAt.first());
    auto running = settle(change.start(*f.model, owner));
    QTRY_COMPARE(gate->waiting(), 1);
    for (const QString &next : change.heldAt.sliced(1)) {
        Gate &later = f.script->hold(next);
        gate->open();
        QTRY_COMPARE(later.waiting(), 1);
        gate = &later;
    }
    f.model->signOut();
    gate->open();
    const auto outcome = QCoro::waitFor(std::move(running));
    QCOMPARE(told(outcome.exception), expected);
    ModelFixture::settle();
    QVERIFY(!f.model->service());
    QVERIFY(f.model->entities().isEmpty());
}

void TestAppModelState::serverAddressCheck_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("accepted"); // empty: refused

    QTest::newRow("https") << QStringLiteral("https://wenlo.example/base?x=1")
                           << QStringLiteral("https://wenlo.example/base?x=1");
    QTest::newRow("trimmed") << QStringLiteral(" \n https://wenlo.example \t") << QStringLiteral("https://wenlo.example");
    QTest::newRow("upper-case scheme") << QStringLiteral("HTTPS://wenlo.example") << QStringLiteral("https://wenlo.example");
    QTest::newRow("http localhost") << QStringLiteral("http://localhost:8080") << QStringLiteral("http://localhost:8080");
    QTest::newRow("http 127.x") << QStringLiteral("http://127.12.0.3") << QStringLiteral("http://127.12.0.3");
    QTest::newRow("http ::1") << QStringLiteral("http://[::1]:9000") << QStringLiteral("http://[::1]:9000");
    QTest::newRow("http other host") << QStringLiteral("http://wenlo.example") << QString();
    QTest::newRow("http private network") << QStringLiteral("http://10.0.0.2") << QString();
    QTest::newRow("other scheme") << QStringLiteral("ftp://wenlo.example") << QString();
    QTest::newRow("no host") << QStringLiteral("https://") << QString();
    QTest::newRow("no scheme") << QStringLiteral("wenlo.example") << QString();
    QTest::newRow("not a URL") << QStringLiteral("https://wen lo.example") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestAppModelState::serverAddressCheck()
{
    QFETCH(QString, address);
    QFETCH(QString, accepted);

    const std::optional<QUrl> url = AppModel::checkServerAddress(address);
    if (accepted.isEmpty())
        QCOMPARE(url, std::nullopt);
    else
        QCOMPARE(url, std::optional(QUrl(accepted)));
}

void TestAppModelState::localHost_data()
{
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("local");

    QTest::newRow("LOCALHOST") << QStringLiteral("LOCALHOST") << true;
    QTest::newRow("[::1]") << QStringLiteral("[::1]") << true;
    QTest::newRow("127.0.0.1") << QStringLiteral("127.0.0.1") << true;
    QTest::newRow("127.255.255.254") << QStringLiteral("127.255.255.254") << true;
    QTest::newRow("+127.0.0.1") << QStringLiteral("+127.0.0.1") << true;
    QTest::newRow("127.-0.0.1") << QStringLiteral("127.-0.0.1") << true;
    QTest::newRow("127.-1.0.1") << QStringLiteral("127.-1.0.1") << false;
    QTest::newRow("127.0.0.256") << QStringLiteral("127.0.0.256") << false;
    QTest::newRow("127.0.0") << QStringLiteral("127.0.0") << false;
    QTest::newRow("trailing dot") << QStringLiteral("127.0.0.1.") << false;
    QTest::newRow("empty part") << QStringLiteral("127..0.1") << false;
    QTest::newRow("localhost.") << QStringLiteral("localhost.") << false;
    QTest::newRow("128.0.0.1") << QStringLiteral("128.0.0.1") << false;
    QTest::newRow("hexadecimal") << QStringLiteral("0x7f.0.0.1") << false;
    QTest::newRow("mapped IPv6") << QStringLiteral("::ffff:127.0.0.1") << false;
}

void TestAppModelState::localHost()
{
    QFETCH(QString, host);
    QFETCH(bool, local);
    QCOMPARE(isLocalHost(host), local);
}

WENLO_TEST_MAIN(TestAppModelState)

#include "tst_appmodel_state.moc"
