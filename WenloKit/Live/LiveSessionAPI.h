#pragma once

// Sign-in before a key exists, over the server's client. Every call makes its
// own client for the address it is given, with the language header and
// without any key, and drops it when the call ends.

#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Live/Session.h"

namespace wenlo {

class LiveSessionAPI final : public SessionAPI
{
public:
    explicit LiveSessionAPI(LiveConnection connection = {}) : m_connection(connection) { }

    QCoro::Task<QList<SignInProvider>> signInProviders(QUrl serverURL) override;
    QCoro::Task<SessionResult> createSession(QUrl serverURL, SignInGrant grant, QString device,
                                             std::optional<QUuid> workspaceID) override;
    QCoro::Task<SessionResult> createWorkspace(QUrl serverURL, SignInGrant grant, QString companyName,
                                               QString device) override;

    // A problem document of these calls: only the 401 status means the grant
    // is not accepted; every other code stays the server's own.
    static WenloError mapProblem(const Components::Schemas::Problem &problem, int status);

private:
    LiveConnection m_connection;
};

} // namespace wenlo
