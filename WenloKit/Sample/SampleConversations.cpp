// Not built yet: every operation here answers "not_built".
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

QCoro::Task<QList<SavedConversation>> SampleCanonService::conversations()
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<ConversationTranscript> SampleCanonService::conversation(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<SavedConversation> SampleCanonService::createConversation(QString)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<SavedConversation> SampleCanonService::updateConversation(QUuid, std::optional<QString>, std::optional<QUuid>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return {};
}

QCoro::Task<void> SampleCanonService::appendMessages(QUuid, QList<SavedMessage>)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

QCoro::Task<void> SampleCanonService::deleteConversation(QUuid)
{
    throw WenloError::server(QStringLiteral("not_built"));
    co_return;
}

} // namespace wenlo
