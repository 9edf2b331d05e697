#pragma once

// Conversations with the assistant as the server keeps them, and the stored
// form of their transcript items.

#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace wenlo {

class ConversationItemKind;

struct SavedConversation {
    QUuid id;
    QString title;
    std::optional<QUuid> claudeSessionID; // the local assistant session that carries it on
    qint64 messageCount = 0;
    QDateTime updatedAt;

    bool operator==(const SavedConversation &) const = default;
};

inline size_t qHash(const SavedConversation &c, size_t seed = 0)
{
    return hashAll(seed, c.id, c.title, c.claudeSessionID, c.messageCount, c.updatedAt);
}

// One transcript item as stored; its place in the list is its order.
struct SavedMessage {
    enum class Kind { user, assistant, activity, draft, question, notice, error, email };

    Kind kind = Kind::user;
    QString text;              // for email, the preview's JSON text; empty for draft
    QStringList attachments;   // only for user
    std::optional<QUuid> draftID; // only for draft
    bool failed = false;       // the activity failed; always true for error

    // The stored form of a transcript item. Never fails.
    static SavedMessage fromItem(const ConversationItemKind &item);

    bool operator==(const SavedMessage &) const = default;
};

constexpr auto enumTable(SavedMessage::Kind)
{
    using K = SavedMessage::Kind;
    return std::array {EnumName {K::user, QStringView(u"user")},         EnumName {K::assistant, QStringView(u"assistant")},
                       EnumName {K::activity, QStringView(u"activity")}, EnumName {K::draft, QStringView(u"draft")},
                       EnumName {K::question, QStringView(u"question")}, EnumName {K::notice, QStringView(u"notice")},
                       EnumName {K::error, QStringView(u"error")},       EnumName {K::email, QStringView(u"email")}};
}

inline size_t qHash(const SavedMessage &m, size_t seed = 0)
{
    return hashAll(seed, m.kind, m.text, m.attachments, m.draftID, m.failed);
}

} // namespace wenlo
