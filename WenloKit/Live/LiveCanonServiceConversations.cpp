#include "WenloKit/Live/ConversationConversions.h"
#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace S = Components::Schemas;
namespace Op = Operations;

namespace {

// Only the first page: a list of saved conversations never pages on.
constexpr qint64 conversationPage = 100;

} // namespace

QCoro::Task<QList<SavedConversation>> LiveCanonService::conversations()
{
    const auto output = co_await callServer(client().listConversations({.query = {.limit = conversationPage}}));
    co_return answer(output, [](const auto &ok) { return convertAll(ok.body.json().items, live::makeConversation); });
}

QCoro::Task<ConversationTranscript> LiveCanonService::conversation(QUuid id)
{
    const auto output = co_await callServer(client().getConversation({.path = {uuidLower(id)}}));
    co_return answer(output, [](const auto &ok) {
        const S::ConversationDetail &detail = ok.body.json();
        ConversationTranscript transcript {live::makeConversation(detail.value1), {}};
        for (const S::ConversationMessage &message : detail.value2.messages)
            transcript.messages.append(live::makeMessage(message));
        return transcript;
    });
}

QCoro::Task<SavedConversation> LiveCanonService::createConversation(QString title)
{
    S::ConversationChange change;
    change.title = std::move(title);
    const auto output = co_await callServer(client().createConversation({.body = {std::move(change)}}));
    co_return answer(output, [](const auto &created) { return live::makeConversation(created.body.json()); });
}

QCoro::Task<SavedConversation> LiveCanonService::updateConversation(QUuid id, std::optional<QString> title,
                                                                    std::optional<QUuid> claudeSessionID)
{
    S::ConversationChange change;
    change.title = std::move(title);
    if (claudeSessionID)
        change.claudeSessionId = uuidLower(*claudeSessionID);
    const auto output =
        co_await callServer(client().updateConversation({.path = {uuidLower(id)}, .body = {std::move(change)}}));
    co_return answer(output, [](const auto &ok) { return live::makeConversation(ok.body.json()); });
}

QCoro::Task<void> LiveCanonService::appendMessages(QUuid id, QList<SavedMessage> messages)
{
    Op::AppendConversationMessages::InputJsonPayload body;
    body.messages.reserve(messages.size());
    for (const SavedMessage &message : messages)
        body.messages.append(live::wireMessage(message));
    const auto output =
        co_await callServer(client().appendConversationMessages({.path = {uuidLower(id)}, .body = {std::move(body)}}));
    // The stored messages of the answer are not compared with the ones sent.
    answer(output, [](const auto &) {});
}

QCoro::Task<void> LiveCanonService::deleteConversation(QUuid id)
{
    const auto output = co_await callServer(client().deleteConversation({.path = {uuidLower(id)}}));
    answer(output, [](const auto &) {});
}

} // namespace wenlo
