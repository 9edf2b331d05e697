#pragma once

// Saved conversations and their messages between the server's payloads and
// the core records. Wire types stand in this header: live service only.

// The wire headers come first: their unqualified qHash calls must not see our overloads.
#include "WenloAPI/Schemas/Conversations.h"

#include "WenloKit/Domain/SavedConversation.h"

namespace wenlo::live {

// Fails as parseWireID does on "id"; a session id that is no UUID is dropped.
SavedConversation makeConversation(const Components::Schemas::Conversation &conversation);

// Never fails: an unknown kind reads as a notice, a draft id that is no UUID is dropped.
SavedMessage makeMessage(const Components::Schemas::ConversationMessage &message);

Components::Schemas::NewConversationMessage wireMessage(const SavedMessage &message);

} // namespace wenlo::live
