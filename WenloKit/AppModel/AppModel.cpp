/*
 * Builds the model, holds its setters and provides the mechanics that the operations in the other
 * AppModel sources share. Data enters through the setters, most of which hand the value to
 * assignProperty; a few also clear competing selections or restart a list load. Work runs along
 * two paths: startRefresh() sends a loader through runDetached(), which logs failures, while
 * perform() turns a failure into actionError. Superseded marks work whose state is gone, and both
 * paths drop it without a message. The constructor settles the server address, and the destructor
 * cancels the running loads.
 */
#include "AppModel.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Log.h"

#include <QtGlobal>

namespace wenlo {

QUrl AppModel::productionServerURL()
{
    return QUrl(QStringLiteral("https://api.wenlo.app"));
}

// Names the entry the constructor reads. With a different string, an address stored earlier would
// no longer be found and the default would be used.
QString AppModel::serverURLKey()
{
    return QStringLiteral("serverURL");
}

// Delegates with default Options, so the choice of the server address lives in one constructor
// body.
AppModel::AppModel(SecretStore &secrets, QSettings &defaults, ServiceFactory makeService, SessionAPI &sessions,
                   SignInSheet &signInSheet, QString device, QUrl defaultServerURL, QObject *parent)
    : AppModel(secrets, defaults, std::move(makeService), sessions, signInSheet, std::move(device),
               std::move(defaultServerURL), Options {}, parent)
{
}

AppModel::AppModel(SecretStore &secrets, QSettings &defaults, ServiceFactory makeService, SessionAPI &sessions,
                   SignInSheet &signInSheet, QString device, QUrl defaultServerURL, Options options,
                   QObject *parent)
    : QObject(parent)
    , m_secrets(secrets)
    , m_defaults(defaults)
    , m_makeService(std::move(makeService))
    , m_sessions(sessions)
    , m_signInSheet(signInSheet)
    , m_device(std::move(device))
    , m_defaultServerURL(std::move(defaultServerURL))
    , m_options(std::move(options))
{
    // The environment first (a refused value is dropped silently), then the
    // stored address as it was stored, then the built-in one.
    std::optional<QUrl> chosen;
    // A set variable whose value checkServerAddress() refuses leaves `chosen` empty, so the search
    // goes on with the stored address as if the variable were not set.
    if (qEnvironmentVariableIsSet("WENLO_SERVER_URL"))
        chosen = checkServerAddress(qEnvironmentVariable("WENLO_SERVER_URL"));
    if (!chosen) {
        const QVariant stored = m_defaults.value(serverURLKey());
        // A missing key gives an invalid QVariant and an unusable one an empty URL. Both count as
        // not stored, which lets the default through.
        if (stored.isValid() && !stored.toUrl().isEmpty())
            chosen = stored.toUrl();
    }
    // Written straight to the member: no receiver can be connected to this object yet, so there is
    // nobody to notify.
    m_serverURL = chosen.value_or(m_defaultServerURL);
}

// Nothing is sent or written. The running loads and the periodic refresh
// are told to stop, so that their waits end instead of holding on to their
// timers; they find the model gone either way.
AppModel::~AppModel()
{
    // An empty optional means there is no such task to cancel. The three handles are the periodic
    // refresh, the entry list load and the object list load; a new long-running task handle
    // belongs in this list too.
    for (const std::optional<AppTask> &task : {m_businessRefreshTask, m_listTask, m_objectsTask}) {
        if (task)
            task->cancel();
    }
}

// --- Setters ---

void AppModel::setPhase(Phase value)
{
    assignProperty(m_phase, std::move(value), this, &AppModel::phaseChanged);
}

void AppModel::setTypes(QList<EntityType> value)
{
    assignProperty(m_types, std::move(value), this, &AppModel::typesChanged);
}

void AppModel::setSelectedEntityID(std::optional<QUuid> value)
{
    assignProperty(m_selectedEntityID, std::move(value), this, &AppModel::selectedEntityIDChanged);
}

void AppModel::setEditorRequest(std::optional<EditorRequest> value)
{
    assignProperty(m_editorRequest, std::move(value), this, &AppModel::editorRequestChanged);
}

void AppModel::setLatest(QHash<QUuid, Entity> value)
{
    assignProperty(m_latest, std::move(value), this, &AppModel::latestChanged);
}

void AppModel::setActionError(std::optional<QString> value)
{
    assignProperty(m_actionError, std::move(value), this, &AppModel::actionErrorChanged);
}

void AppModel::setInbox(QList<Draft> value)
{
    assignProperty(m_inbox, std::move(value), this, &AppModel::inboxChanged);
}

void AppModel::setActions(QList<ActionProposal> value)
{
    assignProperty(m_actions, std::move(value), this, &AppModel::actionsChanged);
}

void AppModel::setSelectedActionID(std::optional<QUuid> value)
{
    assignProperty(m_selectedActionID, std::move(value), this, &AppModel::selectedActionIDChanged);
}

void AppModel::setCitedEntityID(std::optional<QUuid> value)
{
    assignProperty(m_citedEntityID, std::move(value), this, &AppModel::citedEntityIDChanged);
}

// A counter and not a state: it emits on every call, so views can re-read drafts even when no
// property of the model has changed.
void AppModel::raiseDraftsRevision()
{
    ++m_draftsRevision;
    Q_EMIT draftsRevisionChanged();
}

// Changes the copy in memory. Writing the key to the secret store, or deleting it there, is a
// separate step for the caller.
void AppModel::setApiKey(std::optional<QString> value)
{
    assignProperty(m_apiKey, std::move(value), this, &AppModel::apiKeyChanged);
}

void AppModel::setEntities(QList<Entity> value)
{
    assignProperty(m_entities, std::move(value), this, &AppModel::entitiesChanged);
}

void AppModel::setIsLoadingEntities(bool value)
{
    assignProperty(m_isLoadingEntities, std::move(value), this, &AppModel::isLoadingEntitiesChanged);
}

void AppModel::setListError(std::optional<QString> value)
{
    assignProperty(m_listError, std::move(value), this, &AppModel::listErrorChanged);
}

void AppModel::setNextCursor(std::optional<QString> value)
{
    assignProperty(m_nextCursor, std::move(value), this, &AppModel::nextCursorChanged);
}

// Neither stores the address under serverURLKey() nor replaces the service. Code that changes the
// address of a connection must set the service as well, or the two will disagree.
void AppModel::setServerURL(QUrl value)
{
    assignProperty(m_serverURL, std::move(value), this, &AppModel::serverURLChanged);
}

void AppModel::setRoutineRuns(QList<RoutineRun> value)
{
    assignProperty(m_routineRuns, std::move(value), this, &AppModel::routineRunsChanged);
}

void AppModel::setServerRuns(std::optional<ServerRuns> value)
{
    assignProperty(m_serverRuns, std::move(value), this, &AppModel::serverRunsChanged);
}

void AppModel::setSignInProviders(QList<SignInProvider> value)
{
    assignProperty(m_signInProviders, std::move(value), this, &AppModel::signInProvidersChanged);
}

void AppModel::setSignInStep(std::optional<SignInStep> value)
{
    assignProperty(m_signInStep, std::move(value), this, &AppModel::signInStepChanged);
}

void AppModel::setIsSession(bool value)
{
    assignProperty(m_isSession, std::move(value), this, &AppModel::isSessionChanged);
}

void AppModel::setServerAnswered(bool value)
{
    assignProperty(m_serverAnswered, std::move(value), this, &AppModel::serverAnsweredChanged);
}

void AppModel::setIsConnectingToServer(bool value)
{
    assignProperty(m_isConnectingToServer, std::move(value), this, &AppModel::isConnectingToServerChanged);
}

void AppModel::setWorkspaces(QList<WorkspaceChoice> value)
{
    assignProperty(m_workspaces, std::move(value), this, &AppModel::workspacesChanged);
}

void AppModel::setIsCreatingWorkspace(bool value)
{
    assignProperty(m_isCreatingWorkspace, std::move(value), this, &AppModel::isCreatingWorkspaceChanged);
}

void AppModel::setCoverage(QList<TypeCoverage> value)
{
    assignProperty(m_coverage, std::move(value), this, &AppModel::coverageChanged);
}

void AppModel::setStaleAfterDays(qint64 value)
{
    assignProperty(m_staleAfterDays, std::move(value), this, &AppModel::staleAfterDaysChanged);
}

void AppModel::setSelectedHealthTypeKey(std::optional<QString> value)
{
    assignProperty(m_selectedHealthTypeKey, std::move(value), this, &AppModel::selectedHealthTypeKeyChanged);
}

void AppModel::setOpenQuestions(QList<OpenQuestion> value)
{
    assignProperty(m_openQuestions, std::move(value), this, &AppModel::openQuestionsChanged);
}

void AppModel::setMembers(QList<Member> value)
{
    assignProperty(m_members, std::move(value), this, &AppModel::membersChanged);
}

void AppModel::setQuestionFilter(std::optional<QString> value)
{
    assignProperty(m_questionFilter, std::move(value), this, &AppModel::questionFilterChanged);
}

void AppModel::setInvites(QList<Invite> value)
{
    assignProperty(m_invites, std::move(value), this, &AppModel::invitesChanged);
}

void AppModel::setApiKeys(QList<APIKey> value)
{
    assignProperty(m_apiKeys, std::move(value), this, &AppModel::apiKeysChanged);
}

void AppModel::setConnectedTools(QList<APIKey> value)
{
    assignProperty(m_connectedTools, std::move(value), this, &AppModel::connectedToolsChanged);
}

void AppModel::setConnectors(QList<Connector> value)
{
    assignProperty(m_connectors, std::move(value), this, &AppModel::connectorsChanged);
}

void AppModel::setConnections(QList<Connection> value)
{
    assignProperty(m_connections, std::move(value), this, &AppModel::connectionsChanged);
}

void AppModel::setNewDocuments(QList<SourceDocument> value)
{
    assignProperty(m_newDocuments, std::move(value), this, &AppModel::newDocumentsChanged);
}

void AppModel::setBusinessTypes(QList<BusinessType> value)
{
    assignProperty(m_businessTypes, std::move(value), this, &AppModel::businessTypesChanged);
}

void AppModel::setObjects(QList<BusinessObjectSummary> value)
{
    assignProperty(m_objects, std::move(value), this, &AppModel::objectsChanged);
}

void AppModel::setIsLoadingObjects(bool value)
{
    assignProperty(m_isLoadingObjects, std::move(value), this, &AppModel::isLoadingObjectsChanged);
}

void AppModel::setObjectsCursor(std::optional<QString> value)
{
    assignProperty(m_objectsCursor, std::move(value), this, &AppModel::objectsCursorChanged);
}

// Does not reload the object list. setSelection() sets the filter and then calls reloadObjects();
// another caller has to follow the same order for the list to show the new filter.
void AppModel::setObjectsRelated(std::optional<BusinessRelatedFilter> value)
{
    assignProperty(m_objectsRelated, std::move(value), this, &AppModel::objectsRelatedChanged);
}

void AppModel::setSelectedObjectID(std::optional<QUuid> value)
{
    assignProperty(m_selectedObjectID, std::move(value), this, &AppModel::selectedObjectIDChanged);
}

// Like the drafts revision, this emits on every call and tells views to re-read business data they
// fetched themselves.
void AppModel::raiseBusinessRevision()
{
    ++m_businessRevision;
    Q_EMIT businessRevisionChanged();
}

void AppModel::setGraphProposals(QList<GraphProposal> value)
{
    assignProperty(m_graphProposals, std::move(value), this, &AppModel::graphProposalsChanged);
}

void AppModel::setMatchGroups(QList<MatchGroup> value)
{
    assignProperty(m_matchGroups, std::move(value), this, &AppModel::matchGroupsChanged);
}

// Independent of setMatchGroups(): the count is not derived from the list, so code that removes
// groups must lower it separately.
void AppModel::setMatchGroupsWaiting(qint64 value)
{
    assignProperty(m_matchGroupsWaiting, std::move(value), this, &AppModel::matchGroupsWaitingChanged);
}

void AppModel::setSureMatchGroups(qint64 value)
{
    assignProperty(m_sureMatchGroups, std::move(value), this, &AppModel::sureMatchGroupsChanged);
}

void AppModel::setSelectedProposalID(std::optional<QUuid> value)
{
    assignProperty(m_selectedProposalID, std::move(value), this, &AppModel::selectedProposalIDChanged);
}

void AppModel::setSavedConversations(QList<SavedConversation> value)
{
    assignProperty(m_savedConversations, std::move(value), this, &AppModel::savedConversationsChanged);
}

// Swaps the shared pointer. A task that took the old service holds its own reference and can
// finish with it, so the swap does not pull the service away from running work.
void AppModel::setService(ServicePointer service)
{
    m_service = std::move(service);
    Q_EMIT serviceChanged();
}

void AppModel::setPendingSignIn(std::optional<PendingSignIn> pendingSignIn)
{
    m_pendingSignIn = std::move(pendingSignIn);
    Q_EMIT pendingSignInChanged();
}

void AppModel::setSelection(std::optional<SidebarItem> value)
{
    // Copied before the assignment, because the old value is needed twice below: to detect a real
    // change and to see whether an object list was left.
    const std::optional<SidebarItem> old = m_selection;
    assignProperty(m_selection, std::move(value), this, &AppModel::selectionChanged);
    // Choosing the item already open ends here, so the selected draft, question or object stays
    // and no list is reloaded.
    if (old == m_selection)
        return;
    // These belong to the screen being left. They are cleared after selectionChanged was emitted,
    // so a directly connected slot can still see the old ones.
    setSelectedDraftID(std::nullopt);
    setSelectedActionID(std::nullopt);
    setSelectedQuestionID(std::nullopt);
    setSelectedHealthTypeKey(std::nullopt);
    setSelectedProposalID(std::nullopt);
    setCitedEntityID(std::nullopt);
    setCitedObjectID(std::nullopt);
    // Moving between two object lists keeps the selected object, so it can be selected before the
    // switch to the list of its type. Coming from Today to an object list clears it; the object
    // must then be selected after this call.
    const bool objectListToObjectList = old && old->isObjects() && m_selection && m_selection->isObjects();
    if (!objectListToObjectList)
        setSelectedObjectID(std::nullopt);
    // Cleared before the reload, so the new list is not narrowed by the filter of the old one. A
    // caller that wants a filter sets it after the selection and reloads again.
    setObjectsRelated(std::nullopt);
    // Passes false since no typing is involved and the load need not wait. Both lists are asked to
    // reload whatever the new item is.
    reloadEntities(false);
    reloadObjects(false);
}

void AppModel::setSearch(QString value)
{
    // Reloads only for a text that differs, so setting the same search again does not restart the
    // wait. With the default options a load starts 250 ms after typing stops.
    if (assignProperty(m_search, std::move(value), this, &AppModel::searchChanged))
        reloadEntities(true);
}

void AppModel::setObjectSearch(QString value)
{
    if (assignProperty(m_objectSearch, std::move(value), this, &AppModel::objectSearchChanged))
        reloadObjects(true);
}

void AppModel::setSelectedDraftID(std::optional<QUuid> value)
{
    assignProperty(m_selectedDraftID, std::move(value), this, &AppModel::selectedDraftIDChanged);
    // Tests the value held, not whether it changed: selecting the draft already selected still
    // closes an open citation. Clearing the draft leaves the citations alone.
    if (m_selectedDraftID) {
        setCitedEntityID(std::nullopt);
        setCitedObjectID(std::nullopt);
    }
}

void AppModel::setSelectedQuestionID(std::optional<QUuid> value)
{
    assignProperty(m_selectedQuestionID, std::move(value), this, &AppModel::selectedQuestionIDChanged);
    // The same rule as for drafts: a selected question replaces a cited entry or object, while
    // clearing the question touches neither.
    if (m_selectedQuestionID) {
        setCitedEntityID(std::nullopt);
        setCitedObjectID(std::nullopt);
    }
}

void AppModel::setCitedObjectID(std::optional<QUuid> value)
{
    assignProperty(m_citedObjectID, std::move(value), this, &AppModel::citedObjectIDChanged);
    // Works in one direction. Citing an object drops the cited entry, but setCitedEntityID() does
    // not drop the object in turn.
    if (m_citedObjectID)
        setCitedEntityID(std::nullopt);
}

// --- Derived values ---

std::optional<Account> AppModel::account() const
{
    // Returns a copy, so the caller can keep it across a later phase change. The pointer from
    // m_phase is valid only while that phase stands.
    if (const Account *account = m_phase.account())
        return *account;
    return std::nullopt;
}

std::optional<EntityType> AppModel::entityType(const QString &key) const
{
    for (const EntityType &type : m_types) {
        if (type.key == key)
            return type;
    }
    return std::nullopt;
}

bool AppModel::canEdit() const
{
    const Account *account = m_phase.account();
    // account() is null while launching and when signed out, so the null test comes first and
    // gives false for both.
    return account && account->role != Role::viewer;
}

bool AppModel::isAdminOrOwner() const
{
    const Account *account = m_phase.account();
    // The wenlo:: prefix is needed: inside the class the plain name finds this member function,
    // which hides the free function taking a role.
    return account && wenlo::isAdminOrOwner(account->role) && account->clearance == Sensitivity::restricted;
}

bool AppModel::hasAdminRole() const
{
    const Account *account = m_phase.account();
    // Leaves the clearance out. An admin whose clearance is below restricted gets true here and
    // false from isAdminOrOwner().
    return account && wenlo::isAdminOrOwner(account->role);
}

// Call this before the returned connection is stored; afterwards both copies carry the same time
// and the answer is false. A connection that never synced gives false, and one not yet in the list
// gives true if it has a sync time.
bool AppModel::hasNewSync(const Connection &returned) const
{
    if (!returned.lastSyncedAt)
        return false;
    for (const Connection &stored : m_connections) {
        if (stored.id == returned.id)
            return stored.lastSyncedAt != returned.lastSyncedAt;
    }
    return true;
}

// --- Common action mechanics ---

AppModel::ServicePointer AppModel::requireService() const
{
    if (!m_service)
        throw WenloError::unauthenticated();
    return m_service;
}

void AppModel::startRefresh(QCoro::Task<> (AppModel::*loader)(ServicePointer))
{
    if (!m_service)
        return;
    // Calls the loader through the member pointer and hands it a copy of the service pointer, so
    // the load keeps that service even if setService() replaces it meanwhile.
    runDetached((this->*loader)(m_service));
}

namespace {

// Owns the task in its coroutine frame, so the task lives until it has ended. Superseded must be
// caught before std::exception, its base, or abandoned work would be logged as a failure; the
// handler covers TakenThenSuperseded too.
QCoro::Task<> dropFailure(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (const AppModel::Superseded &) {
    } catch (const std::exception &error) {
        // Our errors carry user-facing texts, never a key.
        qCDebug(appModelLog) << "A background task failed:" << error.what();
    } catch (...) {
        qCDebug(appModelLog) << "A background task failed.";
    }
}

} // namespace

// QCoro tasks start eagerly, so the task has already run up to its first suspension when this
// returns.
void AppModel::runDetached(QCoro::Task<> task)
{
    // Nobody awaits it: the task runs on and frees itself when it ends.
    [[maybe_unused]] QCoro::Task<> running = dropFailure(std::move(task));
}

// For steps after the server has accepted a change. A normal end returns, and an ordinary error
// passes through unchanged. Superseded leaves the try block and becomes TakenThenSuperseded, so
// the caller learns that the change itself was made.
QCoro::Task<> AppModel::afterChange(QCoro::Task<> step)
{
    try {
        co_await std::move(step);
        co_return;
    } catch (const Superseded &) {
    }
    throw TakenThenSuperseded();
}

void AppModel::perform(std::function<QCoro::Task<>()> operation)
{
    [[maybe_unused]] QCoro::Task<> running = performing(std::move(operation));
}

// Takes the function by value on purpose: a coroutine lambda reads its captures from the closure
// object, which must outlive every suspension. The frame of this coroutine keeps it alive until
// the operation ends.
QCoro::Task<> AppModel::performing(std::function<QCoro::Task<>()> operation)
{
    // The operation itself may reset the state (a workspace switch) and
    // still fail; its error is reported as long as the model exists.
    const QPointer<AppModel> self(this);
    // Collected here and reported after the try block, so success and Superseded both leave an
    // earlier actionError standing.
    std::optional<QString> failure;
    try {
        co_await operation();
    } catch (const Superseded &) {
        // Belongs to a state that is gone: nothing to tell.
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = KitText::tr("Something went wrong. Try again.");
    }
    // The model may have been destroyed during the wait. The QPointer is then null, and the
    // message is dropped without touching `this`.
    if (failure && self)
        self->setActionError(std::move(failure));
}

} // namespace wenlo
