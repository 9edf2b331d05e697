// The web sign-in, the first workspace, and switching and creating
// workspaces once signed in.

#include "AppModel.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Log.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

// The setting is kept per workspace. The ID is written in lower case, so that each use for one
// workspace builds the same key.
QString AppModel::websiteKey(const QUuid &workspaceID)
{
    return QStringLiteral("setup.website.") + uuidLower(workspaceID);
}

QCoro::Task<> AppModel::loadSignInProviders()
{
    const QUrl serverURL = m_serverURL;
    // The model may be destroyed during the await, which turns this pointer null. It has to be
    // tested before any member is touched.
    const QPointer<AppModel> self(this);
    std::optional<QList<SignInProvider>> providers;
    try {
        QList<SignInProvider> answer = co_await m_sessions.signInProviders(serverURL);
        providers = std::move(answer);
    } catch (const std::exception &error) {
        qCDebug(appModelLog) << "The sign-in providers could not be read:" << error.what();
    }
    // An answer of a server that is no longer the one in use is dropped.
    if (!self || self->m_serverURL != serverURL)
        co_return;
    // A failed read and an empty answer both give an empty list; this flag tells them apart. The
    // failure itself is logged and does not reach the caller.
    self->setServerAnswered(providers.has_value());
    self->setSignInProviders(providers.value_or(QList<SignInProvider>()));
}

QCoro::Task<> AppModel::signIn(SignInProvider provider)
{
    const QUrl serverURL = m_serverURL;
    // Each sign-in takes a new number, which makes the earlier ones stale. If one waits with
    // number 1 and a second takes 2, the first finds 1 against 2 when it resumes and throws
    // Superseded. completeSignIn and signInExpired raise the number too.
    const quint64 attempt = ++m_signInAttempt;
    const QPointer<AppModel> self(this);
    const auto current = [&] { return self && self->m_signInAttempt == attempt; };

    SignInGrant grant = co_await m_signInSheet.presentSignIn(serverURL, provider.id);
    if (!current())
        throw Superseded();
    // The grant is kept with the server that gave it before the exchange starts, so
    // chooseWorkspace and createWorkspace can use it again if the exchange brings no key.
    setPendingSignIn(PendingSignIn {serverURL, grant});
    // The first exchange knows no expiry: its failures go on unchanged.
    SessionResult result = co_await m_sessions.createSession(serverURL, grant, m_device, std::nullopt);
    if (!current())
        throw Superseded();
    co_await finishSession(std::move(result), serverURL);
}

// An API key in the result completes the sign-in. Without one only the step changes: two or more
// workspaces lead to a choice, fewer to noWorkspace, and the pending grant stays for the next
// exchange.
QCoro::Task<> AppModel::finishSession(SessionResult result, QUrl serverURL)
{
    if (result.apiKey) {
        co_await completeSignIn(serverURL, *result.apiKey);
        co_return;
    }
    if (result.workspaces.size() < 2)
        setSignInStep(SignInStep::noWorkspace(result.name, result.email));
    else
        setSignInStep(SignInStep::chooseWorkspace(result.name, result.email, result.workspaces));
}

// Runs a further exchange with the grant kept by signIn, and maps its failures for both callers.
QCoro::Task<SessionResult> AppModel::exchangePendingGrant(
    std::function<QCoro::Task<SessionResult>(const PendingSignIn &)> exchange)
{
    if (!m_pendingSignIn)
        throw WenloError::unauthenticated();
    // A copy, because the member can be cleared or replaced during the await while the exchange
    // still holds a reference to this value.
    const PendingSignIn pending = *m_pendingSignIn;
    // The number is read, not raised: this exchange belongs to the sign-in under way and becomes
    // stale with it.
    const quint64 attempt = m_signInAttempt;
    const QPointer<AppModel> self(this);
    const auto current = [&] { return self && self->m_signInAttempt == attempt; };
    std::optional<SessionResult> result;
    try {
        SessionResult answer = co_await exchange(pending);
        result = std::move(answer);
    } catch (const WenloError &error) {
        // Staleness is tested before the error is looked at. Otherwise a refusal of an old attempt
        // would reach signInExpired and clear the grant of a newer one.
        if (!current())
            throw Superseded();
        // With a grant pending, a refusal means the grant has expired.
        if (error.isUnauthenticated())
            throw signInExpired();
        // Other failures leave the grant and the step in place, so the user can try again.
        throw;
    }
    if (!current())
        throw Superseded();
    co_return std::move(*result);
}

QCoro::Task<> AppModel::chooseWorkspace(QUuid workspaceID)
{
    // Read before the exchange, as the pending sign-in may change during it. The empty address is
    // not used: with nothing pending, exchangePendingGrant throws first.
    const QUrl serverURL = m_pendingSignIn ? m_pendingSignIn->serverURL : QUrl();
    // A named function, not a temporary: GCC 12 may destroy a temporary
    // argument of an awaited call twice.
    std::function<QCoro::Task<SessionResult>(const PendingSignIn &)> exchange
        = [this, workspaceID](const PendingSignIn &pending) {
              return m_sessions.createSession(pending.serverURL, pending.grant, m_device, workspaceID);
          };
    SessionResult result = co_await exchangePendingGrant(std::move(exchange));
    co_await finishSession(std::move(result), serverURL);
}

QCoro::Task<> AppModel::createWorkspace(QString companyName, QString contentLanguage, std::optional<QUrl> website)
{
    const QUrl serverURL = m_pendingSignIn ? m_pendingSignIn->serverURL : QUrl();
    std::function<QCoro::Task<SessionResult>(const PendingSignIn &)> exchange
        = [this, companyName](const PendingSignIn &pending) {
              return m_sessions.createWorkspace(pending.serverURL, pending.grant, companyName, m_device);
          };
    SessionResult result = co_await exchangePendingGrant(std::move(exchange));
    // A new workspace has to come with its key. This is tested outside exchangePendingGrant, so
    // the error is not turned into an expired sign-in.
    if (!result.apiKey)
        throw WenloError::unauthenticated();
    co_await completeSignIn(serverURL, *result.apiKey);
    co_await settleNewWorkspace(std::move(contentLanguage), std::move(website));
}

QCoro::Task<> AppModel::completeSignIn(QUrl serverURL, QString apiKey)
{
    const QPointer<AppModel> self(this);
    // Connecting comes first: if it throws, the pending grant, the step and the stored address are
    // as they were.
    co_await connectWithKey(serverURL, apiKey);
    if (!self)
        throw Superseded();
    setIsSession(true);
    m_defaults.setValue(serverURLKey(), serverURL);
    ++m_signInAttempt;
    setPendingSignIn(std::nullopt);
    setSignInStep(std::nullopt);
    refreshWorkspaces();
    // Last: a key that can't be kept is reported, while the signed-in
    // session and its address stand for this run.
    m_secrets.saveSecret(apiKey);
}

// Ends the sign-in and returns the error for the caller to throw. Raising the number also makes
// any exchange still waiting stale.
WenloError AppModel::signInExpired()
{
    ++m_signInAttempt;
    setPendingSignIn(std::nullopt);
    setSignInStep(std::nullopt);
    return WenloError::server(QStringLiteral("sign_in_expired"),
                              KitText::tr("That took a while, so the sign-in expired. Sign in again."));
}

// Does nothing without a website or an account. The key comes from the account held now, so the
// new workspace must be connected before this is called.
void AppModel::rememberWebsite(const std::optional<QUrl> &website)
{
    const Account *account = m_phase.account();
    if (!website || !account)
        return;
    m_defaults.setValue(websiteKey(account->workspace.id), website->toString(QUrl::FullyEncoded));
}

QCoro::Task<> AppModel::settleNewWorkspace(QString contentLanguage, std::optional<QUrl> website)
{
    const StateGuard guard = stateGuard();
    // English is not sent. A failure to set another language is logged and does not keep the time
    // zone and the website from being set.
    if (contentLanguage != u"en") {
        try {
            co_await setContentLanguage(contentLanguage);
        } catch (const std::exception &error) {
            qCDebug(appModelLog) << "The new workspace's language could not be set:" << error.what();
        }
        if (!guard)
            throw Superseded();
    }
    // The ID is the IANA name, such as Europe/Berlin.
    const QString timeZone = QString::fromUtf8(m_options.clock->timeZone().id());
    co_await setTimeZone(timeZone);
    if (!guard)
        throw Superseded();
    rememberWebsite(website);
    setSelection(SidebarItem::health());
}

QCoro::Task<> AppModel::switchWorkspace(QUuid workspaceID)
{
    const ServicePointer service = m_service;
    const Account *account = m_phase.account();
    // Returns quietly without a service, outside a session, or when the workspace is already the
    // current one.
    if (!service || !m_isSession || (account && account->workspace.id == workspaceID))
        co_return;
    const StateGuard guard = stateGuard();
    SessionResult result = co_await service->switchWorkspace(workspaceID);
    if (!guard)
        throw Superseded();
    co_await adoptSession(std::move(result));
}

QCoro::Task<> AppModel::createAnotherWorkspace(QString name, QString contentLanguage, std::optional<QUrl> website)
{
    const ServicePointer service = m_service;
    if (!service || !m_isSession)
        throw WenloError::forbidden();
    const StateGuard guard = stateGuard();
    SessionResult result = co_await service->createAnotherWorkspace(name);
    if (!guard)
        throw TakenThenSuperseded();
    // The workspace exists: a state left from now on leaves it made.
    QCoro::Task<> adopting = adoptSession(std::move(result));
    co_await afterChange(std::move(adopting));
    // Made only once the adoption is done. The task starts running at this call and takes its
    // guard at once, which has to belong to the new state and not to the one adoptSession resets.
    QCoro::Task<> settling = settleNewWorkspace(std::move(contentLanguage), std::move(website));
    co_await afterChange(std::move(settling));
}

QCoro::Task<> AppModel::adoptSession(SessionResult result)
{
    if (!result.apiKey)
        throw WenloError::unauthenticated();
    const QString key = *result.apiKey;
    // The new workspace is connected and its key kept before anything of the
    // old one is dropped: a failure at any step leaves the model wholly in
    // the old workspace, with its lists, its service and its stored key.
    const StateGuard guard = stateGuard();
    OpenedConnection connection = co_await openConnection(m_serverURL, key);
    if (!guard)
        throw Superseded();
    // Saving can throw, so it stands before the reset. From the reset to installConnection nothing
    // is awaited, so no coroutine resumes at an await between the two.
    m_secrets.saveSecret(key);
    resetState();
    setWorkspaces(std::move(result.workspaces));
    installConnection(std::move(connection), key);
}

} // namespace wenlo
