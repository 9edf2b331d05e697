#pragma once

// The system prompt of a routine run that nobody watches: whose machine and
// role, today's date, and how such a run behaves. Always English.

#include "WenloKit/Domain/Account.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace wenlo {

// "editor at Acme": the role's wire name and the workspace's name.
QString roleAndWorkspace(const Account &account);

// The whole prompt for the signed-in account (none: "a member of the
// company") on the UTC day of `now`.
QString backgroundRoutinePrompt(const std::optional<Account> &account, const QDateTime &now);

} // namespace wenlo
