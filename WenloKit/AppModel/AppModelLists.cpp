// The entry and object lists and the lists that the refresh operations load.

#include "AppModel.h"

#include "WenloKit/Support/Log.h"

namespace wenlo {

namespace {

// The call's answer, or none when it failed: loaders report nothing.
template <typename T>
QCoro::Task<std::optional<T>> attempt(QCoro::Task<T> call)
{
    try {
        // Awaited inside the try block, so a failure during the request is caught here too. An
        // empty list is still an answer and differs from none: most loaders replace their data
        // with the first and keep it on the second.
        co_return co_await std::move(call);
    } catch (const std::exception &error) {
        qCDebug(appModelLog) << "A list load failed:" << error.what();
    }
    co_return std::nullopt;
}

// The user-facing text of whatever a call threw.
QString messageOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

} // namespace

// Replaces the running list load with a new one for the current selection and search. Without a
// service, or with a selection that has no entity query, it only cancels and empties the list.
void AppModel::reloadEntities(bool debounce)
{
    if (m_listTask)
        m_listTask->cancel();
    m_entityFirstPagePending = false;
    if (!m_service) {
        setEntities({});
        return;
    }
    std::optional<EntityQuery> query = m_selection ? m_selection->entityQuery() : std::nullopt;
    if (!query) {
        setEntities({});
        return;
    }
    query->search = m_search;
    const AppTask task;
    // The handle is kept so that the next reload, or resetState, can cancel this load.
    m_listTask = task;
    // Set before the load starts, because the load clears it once its first page has arrived or
    // failed.
    m_entityFirstPagePending = true;
    runDetached(loadEntityList(debounce, m_service, std::move(*query), task));
}

void AppModel::reloadObjects(bool debounce)
{
    if (m_objectsTask)
        m_objectsTask->cancel();
    m_objectFirstPagePending = false;
    if (m_selection && m_selection->isObjects() && m_service) {
        // Set before the debounce, so the list counts as loading during that wait too;
        // loadEntityList sets its flag only afterwards.
        setIsLoadingObjects(true);
        const AppTask task;
        m_objectsTask = task;
        m_objectFirstPagePending = true;
        // Reading the key without a check relies on every objects selection having one.
        runDetached(loadObjectList(debounce, m_service, *m_selection->key(), m_objectSearch, m_objectsRelated, task));
        return;
    }
    setObjects({});
    setObjectsCursor(std::nullopt);
    // Nothing loads now; a cancelled load would otherwise leave the flag set.
    setIsLoadingObjects(false);
}

QCoro::Task<> AppModel::loadEntityList(bool debounce, ServicePointer service, EntityQuery query, AppTask task)
{
    // Taken before the first wait, so it stands for the state the load was started in. The task
    // tells of a newer reload, the guard of a reset; each wait is followed by a check of both.
    const StateGuard guard = stateGuard();
    if (debounce) {
        co_await task.sleep(m_options.searchDebounce);
        if (task.isCancelled() || !guard)
            co_return;
    }
    // A load cancelled during the debounce never gets here, so quick typing doesn't switch the
    // flag for each key.
    setIsLoadingEntities(true);
    std::optional<EntityPage> page;
    std::optional<QString> failure;
    bool unauthenticated = false;
    try {
        EntityPage answer = co_await service->entities(query, std::nullopt);
        page = std::move(answer);
    } catch (const WenloError &error) {
        failure = error.message();
        unauthenticated = error.isUnauthenticated();
    } catch (const std::exception &error) {
        failure = messageOf(error);
    }
    // A replaced load must leave the pending flag alone: it now belongs to the newer load.
    if (task.isCancelled() || !guard)
        co_return;
    m_entityFirstPagePending = false;
    if (page) {
        const std::optional<QUuid> selected = m_selectedEntityID;
        // Worked out before the items are moved into the model, since the page's list can't be
        // relied on afterwards. If the page holds A and B, a selected B stays and a selected C is
        // cleared.
        const bool stillListed = selected
            && std::any_of(page->items.cbegin(), page->items.cend(),
                           [&](const Entity &entity) { return entity.id == *selected; });
        setEntities(std::move(page->items));
        setNextCursor(std::move(page->nextCursor));
        setListError(std::nullopt);
        if (selected && !stillListed)
            setSelectedEntityID(std::nullopt);
    } else {
        setEntities({});
        setNextCursor(std::nullopt);
        setListError(failure);
        // signOut resets the state, which cancels this very task and clears the list error and the
        // loading flag. That is why the task is checked once more below.
        if (unauthenticated)
            signOut();
    }
    if (!task.isCancelled())
        setIsLoadingEntities(false);
}

QCoro::Task<> AppModel::loadObjectList(bool debounce, ServicePointer service, QString typeKey, QString search,
                                       std::optional<BusinessRelatedFilter> related, AppTask task)
{
    const StateGuard guard = stateGuard();
    if (debounce) {
        co_await task.sleep(m_options.searchDebounce);
        if (task.isCancelled() || !guard)
            co_return;
    }
    // A failure arrives here as an empty page: the list is emptied and no error is set, unlike in
    // loadEntityList.
    std::optional<BusinessObjectPage> page
        = co_await attempt(service->objects(typeKey, search, related, std::nullopt));
    if (task.isCancelled() || !guard)
        co_return;
    m_objectFirstPagePending = false;
    if (page) {
        setObjects(std::move(page->items));
        setObjectsCursor(std::move(page->nextCursor));
    } else {
        setObjects({});
        setObjectsCursor(std::nullopt);
    }
    setIsLoadingObjects(false);
}

// --- Refresh operations ---

void AppModel::refreshInbox()
{
    startRefresh(&AppModel::loadInbox);
}

void AppModel::refreshActions()
{
    startRefresh(&AppModel::loadActions);
}

void AppModel::refreshRoutineRuns()
{
    startRefresh(&AppModel::loadRoutineRuns);
}

void AppModel::refreshServerRuns()
{
    startRefresh(&AppModel::loadWorkspaceAI);
}

void AppModel::refreshSavedConversations()
{
    startRefresh(&AppModel::loadSavedConversations);
}

void AppModel::refreshCoverage()
{
    startRefresh(&AppModel::loadCoverage);
}

void AppModel::refreshOpenQuestions()
{
    startRefresh(&AppModel::loadOpenQuestions);
}

void AppModel::refreshConnections()
{
    startRefresh(&AppModel::loadSources);
}

void AppModel::refreshBusinessTypes()
{
    startRefresh(&AppModel::loadBusinessTypes);
}

void AppModel::refreshWorkspaces()
{
    // resetState leaves the workspace list alone, so it is emptied here when there is no service
    // to ask.
    if (!m_service) {
        setWorkspaces({});
        return;
    }
    startRefresh(&AppModel::loadWorkspaces);
}

// --- Loaders ---

QCoro::Task<> AppModel::loadInbox(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    // After a failed request the inbox keeps what it had. The guard is read only after the wait,
    // when a reset may have happened.
    std::optional<QList<Draft>> drafts = co_await attempt(service->drafts(DraftStatus::pending));
    if (drafts && guard)
        setInbox(std::move(*drafts));
}

QCoro::Task<> AppModel::loadActions(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    std::optional<QList<ActionProposal>> actions
        = co_await attempt(service->actions(ActionProposal::Status::pending));
    if (actions && guard)
        setActions(std::move(*actions));
}

QCoro::Task<> AppModel::loadRoutineRuns(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    std::optional<QList<RoutineRun>> runs = co_await attempt(service->routineRuns(std::nullopt));
    if (runs && guard)
        setRoutineRuns(std::move(*runs));
}

QCoro::Task<> AppModel::loadWorkspaceAI(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    std::optional<ServerRuns> runs = co_await attempt(service->workspaceAI());
    // Set even when the request failed: earlier runs are then replaced by none, where the other
    // loaders keep their old data.
    if (guard)
        setServerRuns(std::move(runs));
}

QCoro::Task<> AppModel::loadSavedConversations(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    std::optional<QList<SavedConversation>> conversations = co_await attempt(service->conversations());
    if (conversations && guard)
        setSavedConversations(std::move(*conversations));
}

QCoro::Task<> AppModel::loadCoverage(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    std::optional<Coverage> coverage = co_await attempt(service->coverage());
    if (!coverage || !guard)
        co_return;
    setCoverage(std::move(coverage->types));
    setStaleAfterDays(coverage->staleAfterDays);
}

QCoro::Task<> AppModel::loadOpenQuestions(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    std::optional<QList<OpenQuestion>> questions
        = co_await attempt(service->openQuestions(OpenQuestion::Status::open));
    if (!guard)
        co_return;
    // A failed question request doesn't end the loader; the members may still be needed.
    if (questions)
        setOpenQuestions(std::move(*questions));
    // Members are requested only while the list is empty, so the periodic refresh doesn't fetch
    // them each time. resetState empties the list, and the next workspace loads its own.
    if (!m_members.isEmpty())
        co_return;
    std::optional<QList<Member>> members = co_await attempt(service->members());
    if (members && guard)
        setMembers(std::move(*members));
}

// Loads new documents, connectors and connections one after another, for editors only. A failed
// step keeps its old data and doesn't stop the next one.
QCoro::Task<> AppModel::loadSources(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    if (!canEdit())
        co_return;
    std::optional<QList<SourceDocument>> documents
        = co_await attempt(service->documents(std::nullopt, SourceDocument::Status::new_));
    if (!guard)
        co_return;
    if (documents)
        setNewDocuments(std::move(*documents));
    // The rights are read again: the account may have changed meanwhile.
    if (!canEdit())
        co_return;

    std::optional<QList<Connector>> connectors = co_await attempt(service->connectors());
    if (!guard)
        co_return;
    if (connectors) {
        // Anyone who is neither admin nor owner gets only the personal connectors.
        if (!isAdminOrOwner()) {
            connectors->removeIf([](const Connector &connector) { return !connector.isPersonal; });
        }
        setConnectors(std::move(*connectors));
    }

    std::optional<QList<Connection>> connections = co_await attempt(service->connections());
    if (!connections || !guard)
        co_return;
    // Has to run before setConnections: hasNewSync is asked while the model still has the previous
    // connections, and the move below empties the local list of dependable content.
    const bool synced = std::any_of(connections->cbegin(), connections->cend(),
                                    [this](const Connection &connection) { return hasNewSync(connection); });
    setConnections(std::move(*connections));
    // One newly synced connection is enough to load the business types again, and with them the
    // graph proposals.
    if (synced)
        refreshBusinessTypes();
}

QCoro::Task<> AppModel::loadBusinessTypes(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    std::optional<QList<BusinessType>> types = co_await attempt(service->objectTypes());
    if (!guard)
        co_return;
    if (types)
        setBusinessTypes(std::move(*types));
    // Runs even when the types failed, so each periodic refresh also tries to renew proposals and
    // match groups.
    co_await loadGraphProposals();
}

QCoro::Task<> AppModel::loadGraphProposals()
{
    const ServicePointer service = m_service;
    if (!service)
        co_return;
    const StateGuard guard = stateGuard();
    // Without editing rights the request is skipped and the proposals stay as they are.
    if (canEdit()) {
        std::optional<QList<GraphProposal>> proposals = co_await attempt(service->graphProposals());
        if (!guard)
            co_return;
        if (proposals)
            setGraphProposals(std::move(*proposals));
    }
    // Read after the wait above, so a changed role counts. The groups and both counts are cleared
    // together, leaving nothing from an earlier admin role.
    if (!isAdminOrOwner()) {
        setMatchGroups({});
        setMatchGroupsWaiting(0);
        setSureMatchGroups(0);
        co_return;
    }
    std::optional<MatchGroupPage> page = co_await attempt(service->matchGroups());
    if (!page || !guard)
        co_return;
    setMatchGroups(std::move(page->groups));
    // Both counts come from the answer and aren't derived from the groups in it.
    setMatchGroupsWaiting(page->total);
    setSureMatchGroups(page->sure);
}

// Also finds out whether the key is a session key, which signOut uses to decide whether to end a
// session on the server. It doesn't use attempt, because the kind of error matters here.
QCoro::Task<> AppModel::loadWorkspaces(ServicePointer service)
{
    const StateGuard guard = stateGuard();
    std::optional<QList<WorkspaceChoice>> workspaces;
    bool notSession = false;
    try {
        QList<WorkspaceChoice> answer = co_await service->workspaces();
        workspaces = std::move(answer);
    } catch (const WenloError &error) {
        // Only a session key may list workspaces; anything else is dropped.
        notSession = error.isForbidden() || error.isNotFound();
    } catch (const std::exception &error) {
        qCDebug(appModelLog) << "The workspace list failed:" << error.what();
    }
    if (!guard)
        co_return;
    // An answer proves a session key; forbidden or not found means it isn't one. After other
    // failures, such as a lost connection, both the list and the flag stay.
    if (workspaces) {
        setWorkspaces(std::move(*workspaces));
        setIsSession(true);
    } else if (notSession) {
        setWorkspaces({});
        setIsSession(false);
    }
}

} // namespace wenlo
