/*
 * Flattens a transcript item into the single record shape used for storage. The item's visit picks
 * the overload that matches its case, and that overload fills in the kind and whichever fields the
 * case uses, leaving the others empty or false.
 */
#include "SavedConversation.h"

#include "WenloKit/Conversation/ConversationItem.h"

namespace wenlo {

namespace {

// The records are filled by position: kind, text, attachments, draft id, failed. Reordering the
// fields of SavedMessage means changing each return here too.
struct ToSaved {
    SavedMessage operator()(const ConversationItemKind::User &p) const
    {
        return {SavedMessage::Kind::user, p.text, p.attachments, std::nullopt, false};
    }
    SavedMessage operator()(const ConversationItemKind::Assistant &p) const
    {
        return {SavedMessage::Kind::assistant, p.text, {}, std::nullopt, false};
    }
    SavedMessage operator()(const ConversationItemKind::Activity &p) const
    {
        return {SavedMessage::Kind::activity, p.text, {}, std::nullopt, p.failed};
    }
    // Keeps only a reference to the draft, so its content has to be looked up by id.
    SavedMessage operator()(const ConversationItemKind::Draft &p) const
    {
        return {SavedMessage::Kind::draft, {}, {}, p.id, false};
    }
    SavedMessage operator()(const ConversationItemKind::Question &p) const
    {
        return {SavedMessage::Kind::question, p.text, {}, std::nullopt, false};
    }
    SavedMessage operator()(const ConversationItemKind::Notice &p) const
    {
        return {SavedMessage::Kind::notice, p.text, {}, std::nullopt, false};
    }
    SavedMessage operator()(const ConversationItemKind::Error &p) const
    {
        return {SavedMessage::Kind::error, p.text, {}, std::nullopt, true};
    }
    SavedMessage operator()(const ConversationItemKind::Email &p) const
    {
        QByteArray json = p.preview.toJSON();
        // An empty result becomes an empty JSON object, so the stored text is never blank for an
        // email.
        if (json.isEmpty())
            json = QByteArrayLiteral("{}");
        return {SavedMessage::Kind::email, QString::fromUtf8(json), {}, std::nullopt, false};
    }
};

} // namespace

SavedMessage SavedMessage::fromItem(const ConversationItemKind &item)
{
    return item.visit(ToSaved {});
}

} // namespace wenlo
