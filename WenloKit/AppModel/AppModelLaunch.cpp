// Launch, connection, the server address, the periodic refresh and sign-out.

#include "AppModel.h"

#include "ServerAddress.h"
#include "WenloKit/Support/Log.h"

namespace wenlo {

QCoro::Task<> AppModel::launch()
{
    std::optional<QString> key;
    try {
        key = m_secrets.readSecret();
    } catch (const std::exception &error) {
        qCInfo(appModelLog) << "The stored key could not be read:" << error.what();
    }
    if (!key || key->isEmpty()) {
        setPhase(Phase::signedOut());
        co_return;
    }
    const QPointer<AppModel> self(this);
    std::optional<WenloError> failure;
    bool failed = false;
    try {
        co_await connectWithKey(m_serverURL, *key);
    } catch (const WenloError &error) {
        failure = error;
        failed = true;
    } catch (const std::exception &error) {
        qCInfo(appModelLog) << "The launch could not connect:" << error.what();
        failed = true;
    }
    if (!self || !failed)
        co_return;
    if (failure && failure->isUnauthenticated()) {
        // The server rejected the key: forget it, so the next launch asks.
        try {
            m_secrets.deleteSecret();
        } catch (const std::exception &error) {
            qCInfo(appModelLog) << "The rejected key could not be deleted:" << error.what();
        }
    }
    // An unreachable server keeps the key for the next launch.
    setPhase(Phase::signedOut());
}

QCoro::Task<AppModel::OpenedConnection> AppModel::openConnection(QUrl serverURL, QString apiKey)
{
    ServicePointer service = m_makeService(serverURL, apiKey);
    // Both requests run at once; the account is awaited first. When one
    // fails, the other is still awaited before the error goes on.
    QCoro::Task<Account> accountRequest = service->account();
    QCoro::Task<QList<EntityType>> typesRequest = service->entityTypes();
    std::optional<Account> account;
    std::optional<QList<EntityType>> types;
    std::exception_ptr failure;
    try {
        Account answer = co_await std::move(accountRequest);
        account = std::move(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        QList<EntityType> answer = co_await std::move(typesRequest);
        types = std::move(answer);
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return OpenedConnection {std::move(service), std::move(serverURL), std::move(*account), std::move(*types)};
}

void AppModel::installConnection(OpenedConnection connection, QString apiKey)
{
    // The address goes in with its service: nothing may run against the new
    // server under an older address, whatever happens after this.
    setService(std::move(connection.service));
    setServerURL(std::move(connection.serverURL));
    setApiKey(std::move(apiKey));
    setTypes(std::move(connection.types));
    setPhase(Phase::signedIn(std::move(connection.account)));
    startRefreshLoop(m_options.refreshInterval);
    refreshWorkspaces();
    reloadEntities(false);
    refreshInbox();
    refreshActions();
    refreshRoutineRuns();
    refreshServerRuns();
    refreshSavedConversations();
    refreshCoverage();
    refreshOpenQuestions();
    refreshConnections();
    refreshBusinessTypes();
}

QCoro::Task<> AppModel::connectWithKey(QUrl serverURL, QString apiKey)
{
    const StateGuard guard = stateGuard();
    OpenedConnection connection = co_await openConnection(serverURL, apiKey);
    if (!guard)
        throw Superseded();
    installConnection(std::move(connection), std::move(apiKey));
}

QCoro::Task<> AppModel::signInWithKey(QString serverAddress, QString apiKey)
{
    const QString key = apiKey.trimmed();
    const std::optional<QUrl> url = checkServerAddress(serverAddress);
    if (!url)
        throw WenloError::invalidServerURL();
    if (key.isEmpty())
        throw WenloError::unauthenticated();
    setIsSession(false);
    co_await connectWithKey(*url, key);
    m_defaults.setValue(serverURLKey(), *url);
    // Last: a key that can't be kept is reported, while the connection and
    // its address stand for this run.
    m_secrets.saveSecret(key);
}

std::optional<QUrl> AppModel::checkServerAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty())
        return std::nullopt;
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty())
        return std::nullopt;
    if (scheme == u"https")
        return url;
    if (scheme == u"http" && isLocalHost(host))
        return url;
    return std::nullopt;
}

void AppModel::changeServer(const QString &serverAddress)
{
    const std::optional<QUrl> url = checkServerAddress(serverAddress);
    if (!url)
        throw WenloError::invalidServerURL();
    m_defaults.setValue(serverURLKey(), *url);
    setServerURL(*url);
    ++m_signInAttempt;
    // A sign-in waiting in the browser belongs to the old server.
    m_signInSheet.cancel();
    setSignInProviders({});
    setServerAnswered(false);
    setPendingSignIn(std::nullopt);
    setSignInStep(std::nullopt);
}

void AppModel::cancelPendingSignIn()
{
    ++m_signInAttempt;
    // A sign-in still waiting in the browser ends now, as canceled.
    m_signInSheet.cancel();
    setPendingSignIn(std::nullopt);
    setSignInStep(std::nullopt);
}

void AppModel::startRefreshLoop(std::chrono::milliseconds interval)
{
    if (m_businessRefreshTask)
        m_businessRefreshTask->cancel();
    const AppTask task;
    m_businessRefreshTask = task;
    runDetached(refreshLoop(interval, task));
}

QCoro::Task<> AppModel::refreshLoop(std::chrono::milliseconds interval, AppTask task)
{
    // Holds the model weakly: the loop never keeps it alive, and touches it
    // only after checking that it still exists.
    const QPointer<AppModel> self(this);
    while (!task.isCancelled()) {
        co_await task.sleep(interval);
        if (task.isCancelled() || !self)
            co_return;
        co_await self->refreshAccount();
        if (task.isCancelled() || !self)
            co_return;
        if (const ServicePointer service = self->m_service) {
            runDetached(self->loadBusinessTypes(service));
            runDetached(self->loadInbox(service));
            runDetached(self->loadActions(service));
            runDetached(self->loadOpenQuestions(service));
        }
    }
}

QCoro::Task<> AppModel::refreshAccount()
{
    const ServicePointer service = m_service;
    if (!service || !m_apiKey || !m_phase.isSignedIn())
        co_return;
    const StateGuard guard = stateGuard();
    std::optional<Account> account;
    try {
        Account answer = co_await service->account();
        account = std::move(answer);
    } catch (const std::exception &error) {
        qCDebug(appModelLog) << "The account could not be read again:" << error.what();
    }
    // An equal account notifies nobody.
    if (account && guard && m_phase.isSignedIn())
        setPhase(Phase::signedIn(std::move(*account)));
}

QCoro::Task<> AppModel::setContentLanguage(QString code)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    Account account = co_await service->setContentLanguage(code);
    if (guard)
        setPhase(Phase::signedIn(std::move(account)));
}

QCoro::Task<> AppModel::setTimeZone(QString identifier)
{
    const ServicePointer service = m_service;
    if (!service)
        co_return;
    const StateGuard guard = stateGuard();
    std::optional<Account> account;
    try {
        Account answer = co_await service->setTimeZone(identifier);
        account = std::move(answer);
    } catch (const std::exception &error) {
        qCDebug(appModelLog) << "The time zone could not be set:" << error.what();
    }
    if (account && guard)
        setPhase(Phase::signedIn(std::move(*account)));
}

QCoro::Task<> AppModel::endSession(ServicePointer service, SessionHolds holds)
{
    co_await holds.released();
    // Holds the service until the server has answered.
    co_await service->endSession();
}

void AppModel::signOut()
{
    // The session ends on the server last: the work of the workspace left
    // that still needs its key (a routine run's report, the conversation's
    // last save) is ended or kept as the state is reset below, and goes out
    // before the key is ended.
    const ServicePointer ending = m_isSession ? m_service : nullptr;
    const SessionHolds holds = m_sessionHolds;
    if (m_isSession)
        setIsSession(false);
    ++m_signInAttempt;
    setPendingSignIn(std::nullopt);
    setSignInStep(std::nullopt);
    setWorkspaces({});
    try {
        m_secrets.deleteSecret();
    } catch (const std::exception &error) {
        qCInfo(appModelLog) << "The key could not be deleted at sign-out:" << error.what();
    }
    resetState();
    setPhase(Phase::signedOut());
    if (ending)
        runDetached(endSession(ending, holds));
}

void AppModel::resetState()
{
    if (m_phase.account())
        Q_EMIT leavingWorkspace();
    // First: whatever resumes from now on belongs to the old state.
    ++m_generation;
    m_sessionHolds = SessionHolds();
    if (m_businessRefreshTask) {
        m_businessRefreshTask->cancel();
        m_businessRefreshTask.reset();
    }
    if (m_listTask)
        m_listTask->cancel();
    m_entityFirstPagePending = false;

    setIsLoadingEntities(false);
    setListError(std::nullopt);
    setService(nullptr);
    setTypes({});
    setEntities({});
    setNextCursor(std::nullopt);
    setSelectedEntityID(std::nullopt);
    setEditorRequest(std::nullopt);
    setLatest({});
    setActionError(std::nullopt);

    setInbox({});
    setActions({});
    setSelectedActionID(std::nullopt);
    setRoutineRuns({});
    setServerRuns(std::nullopt);
    setSavedConversations({});
    setCoverage({});
    setStaleAfterDays(defaultStaleAfterDays);
    setSelectedHealthTypeKey(std::nullopt);
    setCitedEntityID(std::nullopt);
    setCitedObjectID(std::nullopt);

    setConnectors({});
    setConnections({});
    setNewDocuments({});
    setBusinessTypes({});
    setObjects({});
    setObjectsCursor(std::nullopt);
    setObjectSearch(QString());
    setObjectsRelated(std::nullopt);
    setSelectedObjectID(std::nullopt);

    setGraphProposals({});
    setMatchGroups({});
    setMatchGroupsWaiting(0);
    setSureMatchGroups(0);
    setSelectedProposalID(std::nullopt);

    setOpenQuestions({});
    setMembers({});
    setInvites({});
    // The key lists belong to the workspace as much as the members do.
    setApiKeys({});
    setConnectedTools({});
    setSelectedQuestionID(std::nullopt);
    setQuestionFilter(std::nullopt);
    setSelectedDraftID(std::nullopt);

    setApiKey(std::nullopt);
    setSelection(SidebarItem::today());
}

} // namespace wenlo
