#include "ConversationItem.h"

#include "WenloKit/Domain/SavedConversation.h"

namespace wenlo {

namespace {

size_t hashPayload(const ConversationItemKind::User &p, size_t seed) { return hashAll(seed, p.text, p.attachments); }
size_t hashPayload(const ConversationItemKind::Assistant &p, size_t seed) { return hashAll(seed, p.text); }
size_t hashPayload(const ConversationItemKind::Activity &p, size_t seed) { return hashAll(seed, p.text, p.failed); }
size_t hashPayload(const ConversationItemKind::Draft &p, size_t seed) { return hashAll(seed, p.id); }
size_t hashPayload(const ConversationItemKind::Question &p, size_t seed) { return hashAll(seed, p.text); }
size_t hashPayload(const ConversationItemKind::Notice &p, size_t seed) { return hashAll(seed, p.text); }
size_t hashPayload(const ConversationItemKind::Error &p, size_t seed) { return hashAll(seed, p.text); }
size_t hashPayload(const ConversationItemKind::Email &p, size_t seed) { return hashAll(seed, p.preview); }

} // namespace

size_t qHash(const ConversationItemKind &item, size_t seed)
{
    seed = hashAll(seed, int(item.itemCase()));
    return item.visit([seed](const auto &payload) { return hashPayload(payload, seed); });
}

std::optional<ConversationItemKind> ConversationItemKind::fromSaved(const SavedMessage &saved)
{
    // Only the fields that belong to the message's kind are read.
    switch (saved.kind) {
    case SavedMessage::Kind::user:
        return user(saved.text, saved.attachments);
    case SavedMessage::Kind::assistant:
        return assistant(saved.text);
    case SavedMessage::Kind::activity:
        return activity(saved.text, saved.failed);
    case SavedMessage::Kind::draft:
        if (!saved.draftID)
            return std::nullopt;
        return draft(*saved.draftID);
    case SavedMessage::Kind::question:
        return question(saved.text);
    case SavedMessage::Kind::notice:
        return notice(saved.text);
    case SavedMessage::Kind::error:
        return error(saved.text);
    case SavedMessage::Kind::email:
        if (auto preview = EmailPreview::fromJSON(saved.text))
            return email(std::move(*preview));
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace wenlo
