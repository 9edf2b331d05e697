/*
 * Defines both interfaces' destructors, and the channel's constructor, out of line.
 */
#include "ConversationEngine.h"

namespace wenlo {

ConversationChannel::ConversationChannel() = default;
ConversationChannel::~ConversationChannel() = default;
ConversationEngine::~ConversationEngine() = default;

} // namespace wenlo
