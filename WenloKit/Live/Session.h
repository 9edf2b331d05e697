#pragma once

// What entering a workspace gives back: the user, the workspaces they may
// enter and, when the server issues one, the key to use from now on; and the
// session interface through which the application signs in before it holds
// a key.

#include "WenloKit/Domain/Account.h"
#include "WenloKit/Identity/SignIn.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace wenlo {

struct WorkspaceChoice {
    QUuid id;
    QString name;
    Role role = Role::viewer;

    bool operator==(const WorkspaceChoice &) const = default;
};

inline size_t qHash(const WorkspaceChoice &w, size_t seed = 0)
{
    return hashAll(seed, w.id, w.name, w.role);
}

struct SessionResult {
    QString name;
    QString email;
    QList<WorkspaceChoice> workspaces;
    std::optional<QString> apiKey;

    bool operator==(const SessionResult &) const = default;
};

inline size_t qHash(const SessionResult &s, size_t seed = 0)
{
    return hashAll(seed, s.name, s.email, s.workspaces, s.apiKey);
}

// Sign-in before a key exists; nothing here sends a key. Every operation
// throws WenloError.
class SessionAPI
{
public:
    virtual ~SessionAPI() = default;

    // The providers the server offers, in its order.
    virtual QCoro::Task<QList<SignInProvider>> signInProviders(QUrl serverURL) = 0;
    // Exchanges a grant for a session, optionally entering one workspace.
    // WenloError::unauthenticated means the grant has expired.
    virtual QCoro::Task<SessionResult> createSession(QUrl serverURL, SignInGrant grant, QString device,
                                                     std::optional<QUuid> workspaceID) = 0;
    // Creates the person's first workspace with the grant.
    virtual QCoro::Task<SessionResult> createWorkspace(QUrl serverURL, SignInGrant grant, QString companyName,
                                                       QString device) = 0;
};

} // namespace wenlo
