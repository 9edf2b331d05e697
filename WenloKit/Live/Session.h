#pragma once

// What entering a workspace gives back: the user, the workspaces they may
// enter and, when the server issues one, the key to use from now on.

#include "WenloKit/Domain/Account.h"

#include <QList>
#include <QString>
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

} // namespace wenlo
