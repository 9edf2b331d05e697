#pragma once

// The server as this build reaches it: the server client comes with a later
// build, so until then every sign-in call and every connection fails as an
// unreachable server does, and the sign-in screen says so.

#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Live/Session.h"

namespace wenlo {

class OfflineSessionAPI final : public SessionAPI
{
public:
    QCoro::Task<QList<SignInProvider>> signInProviders(QUrl serverURL) override;
    QCoro::Task<SessionResult> createSession(QUrl serverURL, SignInGrant grant, QString device,
        std::optional<QUuid> workspaceID) override;
    QCoro::Task<SessionResult> createWorkspace(QUrl serverURL, SignInGrant grant, QString companyName,
        QString device) override;
};

// A service factory whose connections fail as unreachable.
AppModel::ServiceFactory offlineServiceFactory();

} // namespace wenlo
