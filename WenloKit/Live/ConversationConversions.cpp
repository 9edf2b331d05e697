/*
 * Translates saved conversations and messages field by field between wire structs and core
 * records. Reading is strict about a conversation's own id alone, where parseWireID throws;
 * session and draft ids go through lenientID instead. Only messages have a way back to the wire.
 */
#include "ConversationConversions.h"

#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Live/WireNames.h"
#include "WenloKit/Support/Text.h"

namespace wenlo::live {

namespace S = Components::Schemas;

namespace {

// These two ids are only hints, so a malformed one is dropped, never fatal.
std::optional<QUuid> lenientID(const std::optional<QString> &text)
{
    return text ? parseUuid(*text) : std::nullopt;
}

} // namespace

SavedConversation makeConversation(const S::Conversation &conversation)
{
    SavedConversation result;
    result.id = parseWireID(conversation.id);
    result.title = conversation.title;
    result.claudeSessionID = lenientID(conversation.claudeSessionId);
    result.messageCount = conversation.messageCount;
    result.updatedAt = conversation.updatedAt;
    return result;
}

SavedMessage makeMessage(const S::ConversationMessage &message)
{
    SavedMessage result;
    result.kind = byName(message.kind, SavedMessage::Kind::notice);
    result.text = message.text;
    result.attachments = message.attachments;
    result.draftID = lenientID(message.draftId);
    result.failed = message.failed;
    return result;
}

S::NewConversationMessage wireMessage(const SavedMessage &message)
{
    S::NewConversationMessage result;
    // Uses byName rather than toWire, so a kind without a wire counterpart would go out as a
    // notice instead of tripping toWire's assertion.
    result.kind = byName(message.kind, S::ConversationItemKind::notice);
    result.text = message.text;
    result.attachments = message.attachments;
    // Without a draft id the wire field stays unset, so no empty string is sent in its place.
    if (message.draftID)
        result.draftId = uuidLower(*message.draftID);
    result.failed = message.failed;
    return result;
}

} // namespace wenlo::live
