/*
 * Runs an application model against doubles that a test steers through shared state. ModelFixture
 * gives the model a factory, and the services it makes share one ServiceScript, so calls made
 * through successive services land in a single list. An operation first goes through enter(),
 * where it is recorded, may wait at a Gate and may throw, and only then reaches the sample
 * workspace. Session, workspace and sign-in answers come from queues instead, one entry used up
 * per call. A test sets failures and gates before it acts, or while a call is held, and then turns
 * the event loop.
 */
#pragma once

// Doubles and a fixture for the application model's tests: a scripted
// session interface and sign-in sheet, and a canon service over the sample
// workspace that records the order of its calls and can fail or hold any of
// them.

#include "TaskTesting.h"

#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Sample/SampleCanonService.h"

#include <QHash>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <coroutine>
#include <deque>
#include <memory>
#include <variant>
#include <vector>

namespace wenlo::test {

// Holds the calls that reach it until it is opened.
class Gate
{
public:
    bool isHeld() const { return m_held; }
    // Affects only waits that start from now on: a call already past the gate, or already released
    // by open(), is not stopped again.
    void hold() { m_held = true; }
    // Lets every waiting call go on, each on a later turn of the event loop.
    void open()
    {
        // Cleared before anything resumes, so a released call that comes back to this gate passes
        // straight through unless the test has held it again.
        m_held = false;
        // The list is swapped out first, so a call that waits again joins a fresh list rather than
        // the one being walked. The zero timer means that nothing resumes inside open() itself:
        // the test must turn the event loop before it sees any effect.
        for (std::coroutine_handle<> waiting : std::exchange(m_waiting, {}))
            QTimer::singleShot(0, [waiting] { waiting.resume(); });
    }
    // Drops to zero as soon as open() is called, although the released calls run only on later
    // turns of the loop.
    qsizetype waiting() const { return qsizetype(m_waiting.size()); }

    // Refers to the gate rather than sharing it, so whoever waits must keep the gate alive until
    // the wait is over; enter() does this with its own shared pointer.
    struct Awaiter {
        Gate &gate;
        // An open gate costs no suspension: the caller goes on at once, in the same turn. The held
        // state is read only here, not again on resuming.
        bool await_ready() const noexcept { return !gate.m_held; }
        void await_suspend(std::coroutine_handle<> waiting) { gate.m_waiting.push_back(waiting); }
        void await_resume() const noexcept {}
    };
    Awaiter wait() { return Awaiter {*this}; }

private:
    bool m_held = false;
    // The handles do not own their coroutines. Those still listed when the gate is destroyed are
    // simply never resumed.
    std::vector<std::coroutine_handle<>> m_waiting;
};

// What every recording service of one test shares: the calls in order, the
// failures to throw and the gates to wait at, by operation name.
struct ServiceScript {
    // Names are added on entry, so a call that is still held or that later fails is already in the
    // list.
    QStringList calls;
    // An entry is not used up by throwing: the operation keeps failing, through every service of
    // the test, until the test removes it.
    QHash<QString, WenloError> failures;
    QHash<QString, std::shared_ptr<Gate>> gates;

    // A gate for the operation, held from now on.
    Gate &hold(const QString &operation)
    {
        // A first request creates an empty slot, which is filled below. A repeated hold finds the
        // same gate again, so references a test already has stay good and the calls waiting there
        // are kept.
        auto &gate = gates[operation];
        if (!gate)
            gate = std::make_shared<Gate>();
        gate->hold();
        // Refers to the gate, not to the slot in the hash, so holding further operations, which
        // may move the slots, does not disturb it.
        return *gate;
    }
    // Matches the whole name with its case, so counting "entity" leaves out calls to "entities".
    qsizetype count(const QString &operation) const { return calls.count(operation); }
};

// The stringized method name is the key into the script: the forwarder for entities looks up
// "entities" in the gates and failures. Parameters are taken by value, since a held call outlasts
// the caller's expression and needs its own copies in the coroutine frame. The sample is read
// through this after the wait, so the service must live until the call has finished.
#define WENLO_FORWARD(Ret, name, params, args)                                                                      \
    QCoro::Task<Ret> name params override                                                                           \
    {                                                                                                               \
        co_await enter(QStringLiteral(#name));                                                                     \
        co_return co_await m_sample.name args;                                                                      \
    }
// The same path for operations without a result. As enter() throws before the sample is touched, a
// scripted failure of deleteConversation leaves the conversation in the sample as it was.
#define WENLO_FORWARD_VOID(name, params, args)                                                                      \
    QCoro::Task<void> name params override                                                                          \
    {                                                                                                               \
        co_await enter(QStringLiteral(#name));                                                                     \
        co_await m_sample.name args;                                                                                \
    }

// The sample service behind a script: each call is recorded, then waits at
// its gate when one is held, then fails when the script says so.
class RecordingCanonService : public CanonService
{
public:
    RecordingCanonService(SampleCanonService sample, std::shared_ptr<ServiceScript> script)
        : m_sample(std::move(sample))
        , m_script(std::move(script))
    {
    }

    // Reaches the sample past the script: calls made on it are neither recorded, held nor failed.
    SampleCanonService &sample() { return m_sample; }

    // Generated from the interface: one forwarder per operation.
    WENLO_FORWARD(Account, account, (), ())
    WENLO_FORWARD(QList<EntityType>, entityTypes, (), ())
    WENLO_FORWARD(EntityPage, entities, (EntityQuery query, std::optional<QString> cursor), (std::move(query), std::move(cursor)))
    WENLO_FORWARD(Entity, entity, (QUuid id), (std::move(id)))
    WENLO_FORWARD(QList<Version>, versions, (QUuid entityID), (std::move(entityID)))
    WENLO_FORWARD(Version, decideVersion, (QUuid entityID, qint64 number, ReviewDecision decision, QString note), (std::move(entityID), std::move(number), std::move(decision), std::move(note)))
    WENLO_FORWARD(Entity, createEntity, (EntityDraft draft), (std::move(draft)))
    WENLO_FORWARD(Version, proposeVersion, (QUuid entityID, FieldValues fields, QList<Source> sources, QString changeNote, qint64 baseVersion, bool review), (std::move(entityID), std::move(fields), std::move(sources), std::move(changeNote), std::move(baseVersion), std::move(review)))
    WENLO_FORWARD(Entity, updateEntity, (QUuid entityID, EntityPatch patch), (std::move(entityID), std::move(patch)))
    WENLO_FORWARD(Entity, verifyEntity, (QUuid entityID), (std::move(entityID)))
    WENLO_FORWARD(TypeChangePreview, previewTypeChange, (QUuid entityID, QString typeKey), (std::move(entityID), std::move(typeKey)))
    WENLO_FORWARD(SavedEmailDraft, executeAction, (EmailPreview email), (std::move(email)))
    WENLO_FORWARD(std::optional<SavedEmailDraft>, emailDraft, (QUuid proposalID), (std::move(proposalID)))
    WENLO_FORWARD(QList<ActionProposal>, actions, (std::optional<ActionProposal::Status> status), (std::move(status)))
    WENLO_FORWARD(ActionProposal, action, (QUuid id), (std::move(id)))
    WENLO_FORWARD(ActionProposal, dismissAction, (QUuid id), (std::move(id)))
    WENLO_FORWARD(QList<RoutineRun>, routineRuns, (std::optional<QUuid> routineID), (std::move(routineID)))
    WENLO_FORWARD(std::optional<ClaimedRoutineRun>, claimRoutineRun, (), ())
    WENLO_FORWARD(RoutineRun, finishRoutineRun, (QUuid runID, bool failed, QString summary, QString error), (std::move(runID), std::move(failed), std::move(summary), std::move(error)))
    WENLO_FORWARD(RoutineRun, runRoutine, (QUuid routineID), (std::move(routineID)))
    WENLO_FORWARD(ServerRuns, workspaceAI, (), ())
    WENLO_FORWARD(ServerRuns, setProviderKey, (AIProvider provider, QString key, std::optional<QString> model, bool use), (std::move(provider), std::move(key), std::move(model), std::move(use)))
    WENLO_FORWARD(ServerRuns, removeProviderKey, (AIProvider provider), (std::move(provider)))
    WENLO_FORWARD(ServerRuns, setServerRuns, (bool allowed), (std::move(allowed)))
    WENLO_FORWARD(Entity, changeEntityType, (QUuid entityID, QString typeKey), (std::move(entityID), std::move(typeKey)))
    WENLO_FORWARD(QList<Draft>, drafts, (std::optional<DraftStatus> status), (std::move(status)))
    WENLO_FORWARD(Draft, draft, (QUuid id), (std::move(id)))
    WENLO_FORWARD(AcceptedDraft, acceptDraft, (QUuid id, std::optional<DraftEdits> edits, QString note), (std::move(id), std::move(edits), std::move(note)))
    WENLO_FORWARD(Draft, dismissDraft, (QUuid id, QString note), (std::move(id), std::move(note)))
    WENLO_FORWARD(QList<SavedConversation>, conversations, (), ())
    WENLO_FORWARD(ConversationTranscript, conversation, (QUuid id), (std::move(id)))
    WENLO_FORWARD(SavedConversation, createConversation, (QString title), (std::move(title)))
    WENLO_FORWARD(SavedConversation, updateConversation, (QUuid id, std::optional<QString> title, std::optional<QUuid> claudeSessionID), (std::move(id), std::move(title), std::move(claudeSessionID)))
    WENLO_FORWARD_VOID(appendMessages, (QUuid id, QList<SavedMessage> messages), (std::move(id), std::move(messages)))
    WENLO_FORWARD_VOID(deleteConversation, (QUuid id), (std::move(id)))
    WENLO_FORWARD(Coverage, coverage, (), ())
    WENLO_FORWARD(QList<SourceChange>, sourceChanges, (std::optional<QString> typeKey), (std::move(typeKey)))
    WENLO_FORWARD(QList<OpenQuestion>, openQuestions, (std::optional<OpenQuestion::Status> status), (std::move(status)))
    WENLO_FORWARD(OpenQuestion, updateQuestion, (QUuid id, QuestionUpdate update), (std::move(id), std::move(update)))
    WENLO_FORWARD(QList<Member>, members, (), ())
    WENLO_FORWARD_VOID(removeMember, (QUuid id), (std::move(id)))
    WENLO_FORWARD(QList<Invite>, invites, (), ())
    WENLO_FORWARD(Invite, createInvite, (QString email, Role role), (std::move(email), std::move(role)))
    WENLO_FORWARD_VOID(revokeInvite, (QUuid id), (std::move(id)))
    WENLO_FORWARD(ActivityPage, auditLog, (std::optional<qint64> before), (std::move(before)))
    WENLO_FORWARD(CreatedAPIKey, createAPIKey, (QString name, Role role), (std::move(name), std::move(role)))
    WENLO_FORWARD(QList<APIKey>, apiKeys, (), ())
    WENLO_FORWARD_VOID(revokeAPIKey, (QUuid id), (std::move(id)))
    WENLO_FORWARD(QList<WorkspaceChoice>, workspaces, (), ())
    WENLO_FORWARD(SessionResult, switchWorkspace, (QUuid workspaceID), (std::move(workspaceID)))
    WENLO_FORWARD(SessionResult, createAnotherWorkspace, (QString companyName), (std::move(companyName)))
    WENLO_FORWARD_VOID(endSession, (), ())
    WENLO_FORWARD(Account, setContentLanguage, (QString code), (std::move(code)))
    WENLO_FORWARD(Account, setTimeZone, (QString timeZoneID), (std::move(timeZoneID)))
    WENLO_FORWARD(QList<Connector>, connectors, (), ())
    WENLO_FORWARD(QList<Connection>, connections, (), ())
    WENLO_FORWARD(Connection, createConnection, (QString connectorKind, Sensitivity sensitivity), (std::move(connectorKind), std::move(sensitivity)))
    WENLO_FORWARD(Connection, updateConnection, (QUuid id, ConnectionUpdate update), (std::move(id), std::move(update)))
    WENLO_FORWARD_VOID(deleteConnection, (QUuid id), (std::move(id)))
    WENLO_FORWARD(Connection, syncConnection, (QUuid id), (std::move(id)))
    WENLO_FORWARD(QUrl, startConnectionSignIn, (QUuid id), (std::move(id)))
    WENLO_FORWARD(Connection, setConnectionToken, (QUuid id, QString token, std::optional<QString> clientID), (std::move(id), std::move(token), std::move(clientID)))
    WENLO_FORWARD(QList<SourceFolder>, connectionFolders, (QUuid id, std::optional<QString> parentID), (std::move(id), std::move(parentID)))
    WENLO_FORWARD(QList<SourceDocument>, documents, (std::optional<QUuid> connectionID, std::optional<SourceDocument::Status> status), (std::move(connectionID), std::move(status)))
    WENLO_FORWARD(QList<BusinessType>, objectTypes, (), ())
    WENLO_FORWARD(BusinessObjectPage, objects, (QString typeKey, QString search, std::optional<BusinessRelatedFilter> related, std::optional<QString> cursor), (std::move(typeKey), std::move(search), std::move(related), std::move(cursor)))
    WENLO_FORWARD(BusinessObject, object, (QUuid id), (std::move(id)))
    WENLO_FORWARD(QUuid, splitObject, (QUuid id, QList<QUuid> recordIDs), (std::move(id), std::move(recordIDs)))
    WENLO_FORWARD(QList<GraphProposal>, graphProposals, (), ())
    WENLO_FORWARD_VOID(decideGraphProposal, (QUuid id, bool accept, QString note), (std::move(id), std::move(accept), std::move(note)))
    WENLO_FORWARD(MatchGroupPage, matchGroups, (), ())
    WENLO_FORWARD_VOID(decideMatchGroups, (QList<MatchGroupDecision> decisions, QString note), (std::move(decisions), std::move(note)))
    WENLO_FORWARD(QList<BusinessObjectSummary>, entryObjects, (QUuid entityID), (std::move(entityID)))
    WENLO_FORWARD_VOID(linkObject, (QUuid entityID, QUuid objectID), (std::move(entityID), std::move(objectID)))
    WENLO_FORWARD_VOID(unlinkObject, (QUuid entityID, QUuid objectID), (std::move(entityID), std::move(objectID)))
    WENLO_FORWARD(MetricResult, queryMetric, (QUuid entityID, MetricQuery query), (std::move(entityID), std::move(query)))
    WENLO_FORWARD(MetricResult, queryMetricDefinition, (QString definition, MetricQuery query), (std::move(definition), std::move(query)))

private:
    // The one place where the script takes effect. The order is fixed: record, wait, fail. A test
    // can therefore see that a call has arrived while it is held, and decide during the hold how
    // it will end.
    QCoro::Task<> enter(QString operation)
    {
        // A share of its own, kept in the coroutine frame, so that what follows the wait does not
        // depend on the member.
        const std::shared_ptr<ServiceScript> script = m_script;
        script->calls.append(operation);
        // An operation without a gate yields a null pointer and goes on. The pointer declared here
        // lives through the wait, so the gate stays alive even if the test drops it from the
        // script meanwhile.
        if (const std::shared_ptr<Gate> gate = script->gates.value(operation); gate && gate->isHeld())
            co_await gate->wait();
        // Looked up after the wait, not before, so a failure set while the call is held still
        // strikes it, and one removed by then does not.
        if (const auto failure = script->failures.constFind(operation); failure != script->failures.cend())
            throw *failure;
    }

    SampleCanonService m_sample;
    std::shared_ptr<ServiceScript> m_script;
};

#undef WENLO_FORWARD
#undef WENLO_FORWARD_VOID

// A session interface whose answers the test lines up.
class ScriptedSessionAPI final : public SessionAPI
{
public:
    using Answer = std::variant<SessionResult, WenloError>;

    struct SessionCall {
        QUrl serverURL;
        SignInGrant grant;
        QString device;
        std::optional<QUuid> workspaceID;
    };
    struct WorkspaceCall {
        QUrl serverURL;
        SignInGrant grant;
        QString companyName;
        QString device;
    };

    QList<SignInProvider> providers;
    // Stays in force until the test clears it, unlike the queued answers, which are used up one by
    // one.
    std::optional<WenloError> providersFailure;
    std::deque<Answer> sessionAnswers;
    std::deque<Answer> workspaceAnswers;
    QList<QUrl> providerCalls;
    QList<SessionCall> sessionCalls;
    QList<WorkspaceCall> workspaceCalls;
    // Holds createSession() only; the other two operations do not pass through it.
    Gate sessionGate;

    QCoro::Task<QList<SignInProvider>> signInProviders(QUrl serverURL) override
    {
        // Noted before the failure check, so failed requests count as well.
        providerCalls.append(serverURL);
        if (providersFailure)
            throw *providersFailure;
        co_return QList<SignInProvider>(providers);
    }

    QCoro::Task<SessionResult> createSession(QUrl serverURL, SignInGrant grant, QString device,
                                             std::optional<QUuid> workspaceID) override
    {
        sessionCalls.append(SessionCall {serverURL, grant, device, workspaceID});
        // The answer is taken after the wait, so a test may line it up while the call is held.
        // With several calls held, answers go out in the order the calls resume, not the order
        // they arrived.
        co_await sessionGate.wait();
        co_return take(sessionAnswers);
    }

    QCoro::Task<SessionResult> createWorkspace(QUrl serverURL, SignInGrant grant, QString companyName,
                                               QString device) override
    {
        workspaceCalls.append(WorkspaceCall {serverURL, grant, companyName, device});
        // Draws on its own queue, so session and workspace answers can be lined up independently
        // of each other.
        co_return take(workspaceAnswers);
    }

private:
    static SessionResult take(std::deque<Answer> &answers)
    {
        // A call the test did not expect ends in a recognisable server error instead of reading
        // from an empty queue.
        if (answers.empty())
            throw WenloError::server(QStringLiteral("unscripted"));
        Answer answer = std::move(answers.front());
        // Removed before the check for an error, so a failure is used up too: with an error and
        // then a result lined up, the first call throws and the second returns the result.
        answers.pop_front();
        if (const auto *error = std::get_if<WenloError>(&answer))
            throw *error;
        return std::get<SessionResult>(std::move(answer));
    }
};

// A sign-in sheet that hands back the grants or failures the test lines up.
class ScriptedSignInSheet final : public SignInSheet
{
public:
    using Answer = std::variant<SignInGrant, IdentityError>;

    std::deque<Answer> answers;
    QList<std::pair<QUrl, QString>> calls;

    QCoro::Task<SignInGrant> presentSignIn(QUrl serverURL, QString providerID) override
    {
        calls.append({serverURL, providerID});
        // With nothing lined up, the sheet acts as if the sign-in had been canceled, so a test of
        // that case needs no script.
        if (answers.empty())
            throw IdentityError::canceled();
        Answer answer = std::move(answers.front());
        answers.pop_front();
        if (const auto *error = std::get_if<IdentityError>(&answer))
            throw *error;
        co_return std::get<SignInGrant>(std::move(answer));
    }
};

// A pending draft of a new entry: the sample's inbox starts empty, and a
// test of what the inbox holds needs something in it.
inline Draft pendingDraft(const QString &title)
{
    Draft draft;
    draft.id = QUuid::createUuid();
    draft.typeKey = QStringLiteral("policy");
    draft.title = title;
    // A fixed time keeps results independent of the clock. Drafts made here all share it, so a
    // test that depends on their order by time has to set its own.
    draft.createdAt = QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());
    return draft;
}

// An application model over the sample workspace, with settings in a
// temporary file, an in-memory key store and the scripted doubles. Every
// service the model makes records into `script`; `services` holds them in
// the order they were made.
struct ModelFixture {
    QTemporaryDir folder;
    // Needs the folder's path, so it must stay declared after the folder. Destruction runs the
    // other way round: the settings are written out before the directory is removed.
    QSettings settings {folder.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat};
    InMemorySecretStore secrets;
    ScriptedSessionAPI sessions;
    ScriptedSignInSheet sheet;
    SampleCanonService sample {QStringLiteral("sample-key")};
    std::shared_ptr<ServiceScript> script = std::make_shared<ServiceScript>();
    // One entry per service made, in order, across every model the fixture builds; makeModel()
    // does not clear it.
    QList<std::pair<QUrl, QString>> madeFor;
    std::unique_ptr<AppModel> model;

    static AppModel::Options fastOptions()
    {
        AppModel::Options options;
        // One hour, 3'600'000 ms, keeps the periodic refresh out of a test's call list, while the
        // two short intervals below let tests wait out the debounce and the recheck in
        // milliseconds.
        options.refreshInterval = std::chrono::milliseconds(3'600'000);
        options.searchDebounce = std::chrono::milliseconds(20);
        options.connectionRecheckInterval = std::chrono::milliseconds(10);
        return options;
    }

    explicit ModelFixture(AppModel::Options options = fastOptions())
    {
        markSecret(sample.validKey);
        makeModel(std::move(options));
    }

    // Lets the model's waits end once it is gone, so no task outlives the test.
    ~ModelFixture()
    {
        // Done in the destructor's body, while the script, the sample and the scripted doubles
        // still exist, so tasks that finish during settle() can still reach them. Calls held at a
        // gate nobody opened are not woken by this.
        model.reset();
        settle();
    }

    void makeModel(AppModel::Options options = fastOptions())
    {
        // The old model goes first; assigning alone would build the new one while the old one
        // still used the same settings and key store. As those are kept, calling this again
        // mid-test acts like a restart of the application.
        model.reset();
        model = std::make_unique<AppModel>(
            secrets, settings,
            [this](const QUrl &url, const QString &key) -> AppModel::ServicePointer {
                // The factory captures the fixture itself, so the fixture must stay in place for
                // as long as the model can ask for services.
                madeFor.append({url, key});
                return std::make_shared<RecordingCanonService>(sample.withKey(key), script);
            },
            sessions, sheet, QStringLiteral("Test Machine"), QUrl(QStringLiteral("https://built-in.example")),
            std::move(options));
    }

    // Connects with the sample key and lets the first loads settle.
    void connect()
    {
        const auto outcome = outcomeOf(model->connectWithKey(model->serverURL(), sample.validKey));
        // A failed check returns from connect() alone, before settling; the calling test carries
        // on unless it checks for the failure itself.
        QVERIFY2(!outcome.exception, qPrintable(outcome.describe()));
        settle();
    }

    // Lets every task that waits only for the event loop run.
    static void settle(int turns = 5)
    {
        // Each turn handles what is ready and does not wait for timers still running, so the 20 ms
        // debounce is not waited out here. A task that resumes through several zero timers in a
        // row may need one turn for each, and a longer chain a higher count.
        for (int i = 0; i < turns; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
};

} // namespace wenlo::test
