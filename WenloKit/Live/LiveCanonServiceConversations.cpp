#include "LiveCalls.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

namespace {

WenloError notAvailable()
{
    return WenloError::server(QStringLiteral("not_available"), KitText::tr("This isn't available yet."));
}

} // namespace

QCoro::Task<QList<SavedConversation>> LiveCanonService::conversations()
{
    throw notAvailable();
}

QCoro::Task<ConversationTranscript> LiveCanonService::conversation(QUuid)
{
    throw notAvailable();
}

QCoro::Task<SavedConversation> LiveCanonService::createConversation(QString)
{
    throw notAvailable();
}

QCoro::Task<SavedConversation> LiveCanonService::updateConversation(QUuid, std::optional<QString>, std::optional<QUuid>)
{
    throw notAvailable();
}

QCoro::Task<void> LiveCanonService::appendMessages(QUuid, QList<SavedMessage>)
{
    throw notAvailable();
}

QCoro::Task<void> LiveCanonService::deleteConversation(QUuid)
{
    throw notAvailable();
}

} // namespace wenlo
