/*
 * Keeps saved chats in the shared sample state as two collections tied by id: the conversations
 * themselves and, beside them, their messages. Changes are made inside withState, so both
 * collections and the message count move together. Updating or appending refreshes the time that
 * the listing sorts by, which lifts that conversation to the top.
 */
#include "WenloKit/Sample/SampleCanonService.h"

#include <algorithm>

namespace wenlo {

namespace {

// Returns null for an unknown id and leaves the refusal to the caller. The pointer is good only
// within the current withState call.
SavedConversation *findConversation(sample::State &s, const QUuid &id)
{
    const auto found = std::find_if(s.conversations.begin(), s.conversations.end(),
                                    [&](const SavedConversation &c) { return c.id == id; });
    return found == s.conversations.end() ? nullptr : &*found;
}

} // namespace

QCoro::Task<QList<SavedConversation>> SampleCanonService::conversations()
{
    checkKey();
    // Sorting works on a copy, so the stored order remains the order of creation.
    QList<SavedConversation> listed = withState([](sample::State &s) { return s.conversations; });
    // Stable, so conversations touched at the same moment keep the order they were made in.
    std::stable_sort(listed.begin(), listed.end(), [](const SavedConversation &a, const SavedConversation &b) {
        return a.updatedAt > b.updatedAt;
    });
    co_return listed;
}

QCoro::Task<ConversationTranscript> SampleCanonService::conversation(QUuid id)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        const SavedConversation *found = findConversation(s, id);
        if (!found)
            throw WenloError::notFound();
        // A conversation nobody has written to has no message entry; value then gives an empty
        // list without adding one to the state.
        return ConversationTranscript {*found, s.messages.value(id)};
    });
}

QCoro::Task<SavedConversation> SampleCanonService::createConversation(QString title)
{
    checkKey();
    SavedConversation made;
    made.id = QUuid::createUuid();
    made.title = std::move(title);
    made.updatedAt = QDateTime::currentDateTimeUtc();
    withState([&](sample::State &s) { s.conversations.append(made); });
    co_return made;
}

QCoro::Task<SavedConversation> SampleCanonService::updateConversation(QUuid id, std::optional<QString> title,
                                                                      std::optional<QUuid> claudeSessionID)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        SavedConversation *found = findConversation(s, id);
        if (!found)
            throw WenloError::notFound();
        if (title)
            found->title = *title;
        // Only ever replaced: an update never unlinks the session.
        if (claudeSessionID)
            found->claudeSessionID = *claudeSessionID;
        // Set even when neither title nor session was given, so an empty update still moves the
        // conversation up the list.
        found->updatedAt = QDateTime::currentDateTimeUtc();
        return *found;
    });
}

QCoro::Task<void> SampleCanonService::appendMessages(QUuid id, QList<SavedMessage> messages)
{
    checkKey();
    withState([&](sample::State &s) {
        SavedConversation *found = findConversation(s, id);
        if (!found)
            throw WenloError::notFound();
        // The count moves together with the stored messages, under one hold of the lock.
        s.messages[id].append(messages);
        found->messageCount += messages.size();
        found->updatedAt = QDateTime::currentDateTimeUtc();
    });
    co_return;
}

QCoro::Task<void> SampleCanonService::deleteConversation(QUuid id)
{
    checkKey();
    withState([&](sample::State &s) {
        // Both removals ignore an unknown id, so a repeated delete succeeds.
        s.conversations.removeIf([&](const SavedConversation &c) { return c.id == id; });
        s.messages.remove(id);
    });
    co_return;
}

} // namespace wenlo
