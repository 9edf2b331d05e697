#pragma once

#include <QLoggingCategory>

namespace wenlo {

// The application's one log of conversations and Claude Code runs. Secrets
// never go into it.
Q_DECLARE_LOGGING_CATEGORY(conversationLog)

// The application model: connections, sign-in and background loads.
Q_DECLARE_LOGGING_CATEGORY(appModelLog)

} // namespace wenlo
