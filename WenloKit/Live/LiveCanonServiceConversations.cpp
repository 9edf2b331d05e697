/*
 * Reads and writes saved conversations through the API client. Each operation builds a request,
 * awaits it through callServer and passes the output to expectSuccess, which yields the payload or
 * fails. makeConversation and makeMessage turn payloads into the kit's own types, while wireID and
 * wireMessage prepare what is sent. The operations share no state but m_client, so none needs
 * another to have run first.
 */
#include "LiveCalls.h"

#include "WenloKit/Live/ConversationConversions.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;
namespace Op = Operations;

namespace {

// Only the first page: a list of saved conversations never pages on.
constexpr qint64 conversationPage = 100;

} // namespace

QCoro::Task<QList<SavedConversation>> LiveCanonService::conversations()
{
    // The coroutine keeps its own copy of the client, so nothing after the suspension reads a
    // member of the service.
    const auto client = m_client;
    auto call = client->listConversations({.query = {.limit = conversationPage}});
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, live::makeConversation);
}

QCoro::Task<ConversationTranscript> LiveCanonService::conversation(QUuid id)
{
    const auto client = m_client;
    auto call = client->getConversation({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    const S::ConversationDetail &detail = expectSuccess(output);
    // The detail comes in two parts: value1 is the conversation itself, value2 carries its
    // messages. They are appended in the order of the answer, with no sorting here.
    ConversationTranscript transcript {live::makeConversation(detail.value1), {}};
    for (const S::ConversationMessage &message : detail.value2.messages)
        transcript.messages.append(live::makeMessage(message));
    co_return transcript;
}

QCoro::Task<SavedConversation> LiveCanonService::createConversation(QString title)
{
    const auto client = m_client;
    S::ConversationChange change;
    change.title = std::move(title);
    auto call = client->createConversation({.body = {std::move(change)}});
    const auto output = co_await callServer(std::move(call));
    co_return live::makeConversation(expectSuccess(output));
}

QCoro::Task<SavedConversation> LiveCanonService::updateConversation(QUuid id, std::optional<QString> title,
                                                                    std::optional<QUuid> claudeSessionID)
{
    const auto client = m_client;
    S::ConversationChange change;
    change.title = std::move(title);
    // Without a session identifier the field stays unset, so a request that changes the title
    // alone carries no session.
    if (claudeSessionID)
        change.claudeSessionId = wireID(*claudeSessionID);
    auto call = client->updateConversation({.path = {wireID(id)}, .body = {std::move(change)}});
    const auto output = co_await callServer(std::move(call));
    co_return live::makeConversation(expectSuccess(output));
}

QCoro::Task<void> LiveCanonService::appendMessages(QUuid id, QList<SavedMessage> messages)
{
    const auto client = m_client;
    Op::AppendConversationMessages::InputJsonPayload body;
    body.messages.reserve(messages.size());
    for (const SavedMessage &message : messages)
        body.messages.append(live::wireMessage(message));
    // An empty list is not caught earlier: the request still goes out, with no messages in it.
    auto call = client->appendConversationMessages({.path = {wireID(id)}, .body = {std::move(body)}});
    const auto output = co_await callServer(std::move(call));
    // The stored messages of the answer are not compared with the ones sent.
    expectSuccess(output);
}

QCoro::Task<void> LiveCanonService::deleteConversation(QUuid id)
{
    const auto client = m_client;
    auto call = client->deleteConversation({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    // Nothing is returned, but the output must still be checked, or a refused deletion would look
    // like success.
    expectSuccess(output);
}

} // namespace wenlo
