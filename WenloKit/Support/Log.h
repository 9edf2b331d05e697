#pragma once

#include <QLoggingCategory>

namespace wenlo {

// The application's one log of conversations and Claude Code runs. Secrets
// never go into it.
Q_DECLARE_LOGGING_CATEGORY(conversationLog)

} // namespace wenlo
