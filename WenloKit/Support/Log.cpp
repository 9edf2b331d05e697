/*
 * Defines the two logging categories, with debug messages off by default.
 */
#include "Log.h"

namespace wenlo {

Q_LOGGING_CATEGORY(conversationLog, "wenlo.conversation", QtInfoMsg)
Q_LOGGING_CATEGORY(appModelLog, "wenlo.appmodel", QtInfoMsg)

} // namespace wenlo
