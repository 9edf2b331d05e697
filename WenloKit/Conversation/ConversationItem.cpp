/*
 * Gives transcript items their hash, their conversion from stored messages and their debug text.
 * Hashing and printing both visit the variant's payload, so each new case needs its part here. The
 * conversion goes the other way: it picks a case from the stored kind and builds the payload
 * through the factory functions of ConversationItemKind.
 */
#include "ConversationItem.h"

#include "WenloKit/Domain/SavedConversation.h"

namespace wenlo {

namespace {

// Each overload hashes the fields that its payload's equality compares, so equal payloads hash
// alike. The visit in qHash picks the overload by type; a new payload without one does not
// compile.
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
    // The case goes into the seed first, since several payloads hold just a text: a question
    // "Why?" and a notice "Why?" are unequal, yet would otherwise hash the same.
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
        // The id is optional in the stored message, and a draft item consists of nothing else.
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
        // For an e-mail the text field holds the preview as JSON; text that does not parse gives
        // no item instead of an empty preview.
        if (auto preview = EmailPreview::fromJSON(saved.text))
            return email(std::move(*preview));
        return std::nullopt;
    }
    // Reached only when the kind holds a value outside the enumerators.
    return std::nullopt;
}

QDebug operator<<(QDebug debug, const ConversationItemKind &kind)
{
    // Restores the caller's spacing settings on return, so nospace() does not leak into the rest
    // of the debug line.
    QDebugStateSaver saver(debug);
    debug.nospace();
    kind.visit([&debug](const auto &p) {
        using P = std::decay_t<decltype(p)>;
        // The final else takes whatever type is left, which is Email; a new payload needs its own
        // branch before it.
        if constexpr (std::is_same_v<P, ConversationItemKind::User>)
            debug << "user(" << p.text << ", " << p.attachments << ')';
        else if constexpr (std::is_same_v<P, ConversationItemKind::Assistant>)
            debug << "assistant(" << p.text << ')';
        else if constexpr (std::is_same_v<P, ConversationItemKind::Activity>)
            debug << "activity(" << p.text << (p.failed ? ", failed)" : ")");
        else if constexpr (std::is_same_v<P, ConversationItemKind::Draft>)
            debug << "draft(" << p.id << ')';
        else if constexpr (std::is_same_v<P, ConversationItemKind::Question>)
            debug << "question(" << p.text << ')';
        else if constexpr (std::is_same_v<P, ConversationItemKind::Notice>)
            debug << "notice(" << p.text << ')';
        else if constexpr (std::is_same_v<P, ConversationItemKind::Error>)
            debug << "error(" << p.text << ')';
        else
            debug << "email(" << p.preview.subject << ')';
    });
    return debug;
}

QDebug operator<<(QDebug debug, const ConversationItem &item)
{
    QDebugStateSaver saver(debug);
    // A reply still arriving prints as: assistant("Hi") streaming.
    debug.nospace() << item.kind << (item.isStreaming ? " streaming" : "");
    return debug;
}

QDebug operator<<(QDebug debug, const ConversationStatus &status)
{
    QDebugStateSaver saver(debug);
    // Indexed by the number of the case, so the names must keep the order of
    // ConversationStatus::Case: failed is 3 and reads the fourth name. A case added without a name
    // would read past the end.
    static constexpr const char *names[] = {"idle", "connecting", "responding", "failed"};
    debug.nospace() << names[int(status.statusCase())];
    if (status.isFailed())
        debug << '(' << status.failureText() << ')';
    return debug;
}

} // namespace wenlo
