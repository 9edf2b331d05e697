/*
 * Fails each session call and each new service connection with the same unreachable error, built
 * in one place.
 */
#include "OfflineServer.h"

#include "Shell/AppText.h"
#include "WenloKit/Domain/WenloError.h"

namespace wenlo {

namespace {

WenloError unreachable()
{
    return WenloError::unreachable(AppText::tr("This build of Wenlo can't talk to a server yet."));
}

} // namespace

QCoro::Task<QList<SignInProvider>> OfflineSessionAPI::signInProviders(QUrl)
{
    // The co_return below is not reached but makes this a coroutine, so the error arrives when the
    // task is awaited.
    throw unreachable();
    co_return {};
}

QCoro::Task<SessionResult> OfflineSessionAPI::createSession(QUrl, SignInGrant, QString, std::optional<QUuid>)
{
    throw unreachable();
    co_return {};
}

QCoro::Task<SessionResult> OfflineSessionAPI::createWorkspace(QUrl, SignInGrant, QString, QString)
{
    throw unreachable();
    co_return {};
}

AppModel::ServiceFactory offlineServiceFactory()
{
    // This one is no coroutine: it throws straight at its caller.
    return [](const QUrl &, const QString &) -> AppModel::ServicePointer { throw unreachable(); };
}

} // namespace wenlo
