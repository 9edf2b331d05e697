/*
 * Separates what is read back about a conversation from what is sent to change it. Conversation is
 * the header alone, and ConversationDetail joins that same header to the message list, so code
 * written for the header also works on value1. Stored and new messages share one kind enum and
 * thus one string table. The request bodies have no members for the record's own id, seq, message
 * count or timestamps, so a caller cannot set them there.
 */
#pragma once

// Table-driven: each type declares its JSON keys once (Runtime/Coding.h).
// Saved conversations with the assistant: headers, stored messages, and the
// bodies that create, change and append to them (those reject unknown keys).

#include "WenloAPI/Runtime/Coding.h"

namespace wenlo::Components::Schemas {

enum class ConversationItemKind { user, assistant, activity, draft, question, notice, error, email };
constexpr auto enumTable(ConversationItemKind)
{
    // The array takes its length from these rows, one for each enumerator, so the compiler does
    // not notice when a new kind lacks its string.
    return std::array {EnumName {ConversationItemKind::user, u"user"},
                       EnumName {ConversationItemKind::assistant, u"assistant"},
                       EnumName {ConversationItemKind::activity, u"activity"},
                       EnumName {ConversationItemKind::draft, u"draft"},
                       EnumName {ConversationItemKind::question, u"question"},
                       EnumName {ConversationItemKind::notice, u"notice"},
                       EnumName {ConversationItemKind::error, u"error"},
                       EnumName {ConversationItemKind::email, u"email"}};
}

struct Conversation {
    QString id;
    QString title;
    std::optional<QString> claudeSessionId {};
    qint64 messageCount = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &Conversation::id), Wire::key(u"title", &Conversation::title),
                          Wire::key(u"claude_session_id", &Conversation::claudeSessionId),
                          Wire::key(u"message_count", &Conversation::messageCount),
                          Wire::key(u"created_at", &Conversation::createdAt),
                          Wire::key(u"updated_at", &Conversation::updatedAt));
    }
};

struct ConversationMessage {
    QString id;
    qint64 seq = 0;
    ConversationItemKind kind {};
    QString text;
    // A plain list, so a message without attachments simply has an empty one.
    // NewConversationMessage makes it optional and can leave the key out altogether.
    QList<QString> attachments;
    std::optional<QString> draftId {};
    bool failed = false;
    QDateTime createdAt;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &ConversationMessage::id), Wire::key(u"seq", &ConversationMessage::seq),
                          Wire::key(u"kind", &ConversationMessage::kind),
                          Wire::key(u"text", &ConversationMessage::text),
                          Wire::key(u"attachments", &ConversationMessage::attachments),
                          Wire::key(u"draft_id", &ConversationMessage::draftId),
                          Wire::key(u"failed", &ConversationMessage::failed),
                          Wire::key(u"created_at", &ConversationMessage::createdAt));
    }
};

// A conversation with all its messages, as one flat object.
struct ConversationDetail {
    struct Value2Payload {
        QList<ConversationMessage> messages;
        static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"messages", &Value2Payload::messages)); }
    };

    Conversation value1;
    Value2Payload value2;

    static constexpr auto wireKeys()
    {
        // The header keys and messages lie side by side: {"id":"c1","messages":[]} sets value1.id
        // and leaves value2.messages empty. A messages key added to Conversation would clash with
        // the second part.
        return Wire::keys(Wire::merged(&ConversationDetail::value1), Wire::merged(&ConversationDetail::value2));
    }
};

// Only these two values can be changed through this body. Since it is closed, a key such as
// message_count is refused, even though Conversation has it.
struct ConversationChange {
    std::optional<QString> title {};
    std::optional<QString> claudeSessionId {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"title", &ConversationChange::title),
                          Wire::key(u"claude_session_id", &ConversationChange::claudeSessionId));
    }
};

struct NewConversationMessage {
    // The one member that is not optional. Its default is user, the first enumerator, so a caller
    // who forgets to set it sends the message as the user's.
    ConversationItemKind kind {};
    std::optional<QString> text {};
    std::optional<QList<QString>> attachments {};
    std::optional<QString> draftId {};
    // Absent and false are different values here, while the stored message has a plain bool.
    // Testing the optional in an if finds only whether it was set.
    std::optional<bool> failed {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"kind", &NewConversationMessage::kind),
                          Wire::key(u"text", &NewConversationMessage::text),
                          Wire::key(u"attachments", &NewConversationMessage::attachments),
                          Wire::key(u"draft_id", &NewConversationMessage::draftId),
                          Wire::key(u"failed", &NewConversationMessage::failed));
    }
};

} // namespace wenlo::Components::Schemas
