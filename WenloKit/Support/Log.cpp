#include "Log.h"

namespace wenlo {

Q_LOGGING_CATEGORY(conversationLog, "wenlo.conversation", QtInfoMsg)

} // namespace wenlo
