/*
 * Gives out the payload of an inspector item by case and hashes it; the pointers lead into the
 * item itself and hold only while it lives unchanged.
 */
#include "ConversationInspectorItem.h"

namespace wenlo {

const OpenQuestion *ConversationInspectorItem::asQuestion() const
{
    const auto *payload = std::get_if<Question>(&m_value);
    return payload ? &payload->question : nullptr;
}

const QUuid *ConversationInspectorItem::asEntry() const
{
    const auto *payload = std::get_if<Entry>(&m_value);
    return payload ? &payload->id : nullptr;
}

const QUuid *ConversationInspectorItem::asObject() const
{
    const auto *payload = std::get_if<Object>(&m_value);
    return payload ? &payload->id : nullptr;
}

const QUuid *ConversationInspectorItem::asDraft() const
{
    const auto *payload = std::get_if<DraftCase>(&m_value);
    return payload ? &payload->id : nullptr;
}

size_t qHash(const ConversationInspectorItem &item, size_t seed)
{
    // Mixed in first, so an entry and an object with the same identifier feed different values
    // into the hash.
    seed = hashAll(seed, size_t(item.itemCase()));
    if (const OpenQuestion *question = item.asQuestion())
        return hashAll(seed, *question);
    if (const QUuid *id = item.asEntry())
        return hashAll(seed, *id);
    if (const QUuid *id = item.asObject())
        return hashAll(seed, *id);
    // Only a draft is left here; a new case needs its own branch above.
    return hashAll(seed, *item.asDraft());
}

} // namespace wenlo
