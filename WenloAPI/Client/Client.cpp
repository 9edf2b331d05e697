#include "Client.h"

namespace wenlo {

Q_LOGGING_CATEGORY(lcClient, "wenlo.client")

} // namespace wenlo
