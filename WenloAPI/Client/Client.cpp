/*
 * Holds the single definitions of the client's log category and both destructors.
 */
#include "Client.h"

namespace wenlo {

Q_LOGGING_CATEGORY(lcClient, "wenlo.client")

APIProtocol::~APIProtocol() = default;
Client::~Client() = default;

} // namespace wenlo
