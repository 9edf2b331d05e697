#pragma once

// Inline payloads of the object-type and relation-kind lists and of the
// conversations.

#include "WenloAPI/Operations/InlinePayloads.h"
#include "WenloAPI/Schemas/Conversations.h"
#include "WenloAPI/Schemas/ObjectCatalogue.h"

namespace wenlo::Operations {

namespace ListObjectTypes {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Items<Components::Schemas::ObjectType>;
} // namespace ListObjectTypes

namespace ListRelationKinds {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Items<Components::Schemas::RelationKind>;
} // namespace ListRelationKinds

namespace ListConversations {
WENLO_WIRE_OPERATORS

using OkJsonPayload = OpenAPI::Page<Components::Schemas::Conversation>;
} // namespace ListConversations

namespace AppendConversationMessages {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QList<Components::Schemas::NewConversationMessage> messages;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"messages", &InputJsonPayload::messages)); }
};

using CreatedJsonPayload = OpenAPI::Items<Components::Schemas::ConversationMessage>;
} // namespace AppendConversationMessages

} // namespace wenlo::Operations
