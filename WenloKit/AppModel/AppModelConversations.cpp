// Conversations saved on the server, and the decision on a pending version.

#include "AppModel.h"

namespace wenlo {

QCoro::Task<ConversationTranscript> AppModel::loadConversation(QUuid id)
{
    const ServicePointer service = requireService();
    ConversationTranscript transcript = co_await service->conversation(id);
    co_return transcript;
}

QCoro::Task<SavedConversation> AppModel::createConversation(QString title)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    SavedConversation conversation = co_await service->createConversation(std::move(title));
    // Handed back even after a reset: it exists in the workspace left, and
    // the caller keeps what was said in it there.
    if (guard)
        refreshSavedConversations();
    co_return conversation;
}

QCoro::Task<> AppModel::updateConversation(QUuid id, std::optional<QString> title, std::optional<QUuid> claudeSessionID)
{
    const ServicePointer service = requireService();
    co_await service->updateConversation(id, std::move(title), std::move(claudeSessionID));
}

QCoro::Task<> AppModel::appendMessages(QUuid id, QList<SavedMessage> messages)
{
    const ServicePointer service = requireService();
    co_await service->appendMessages(id, std::move(messages));
}

QCoro::Task<> AppModel::deleteConversation(QUuid id)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->deleteConversation(id);
    if (!guard)
        throw TakenThenSuperseded();
    refreshSavedConversations();
}

QCoro::Task<Entity> AppModel::decideVersion(QUuid entityID, qint64 number, ReviewDecision decision, QString note)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->decideVersion(entityID, number, decision, std::move(note));
    if (!guard)
        throw TakenThenSuperseded();
    // One version fewer waits: the Review badge and the Changes tab count it.
    refreshCoverage();
    Entity entity = co_await fetchChangedEntity(service, entityID);
    reloadEntities(false);
    co_return entity;
}

} // namespace wenlo
