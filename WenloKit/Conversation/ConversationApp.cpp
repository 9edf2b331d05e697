/*
 * Lets a conversation reach the application model through the narrow ConversationApp interface.
 * Queries, server operations and list reloads go to m_app at the time of the call, so they follow
 * whatever workspace is current then. The message saver differs: it takes the service and a
 * session hold when it is made, and its later saves use those instead of m_app.
 */
#include "ConversationApp.h"

#include "WenloKit/AppModel/AppModel.h"

namespace wenlo {

std::optional<Account> AppModelConversations::account() const
{
    return m_app.account();
}

std::optional<QString> AppModelConversations::apiKey() const
{
    return m_app.apiKey();
}

QUrl AppModelConversations::serverURL() const
{
    return m_app.serverURL();
}

QList<Member> AppModelConversations::members() const
{
    return m_app.members();
}

QCoro::Task<SavedConversation> AppModelConversations::createConversation(QString title)
{
    SavedConversation created = co_await m_app.createConversation(std::move(title));
    co_return created;
}

QCoro::Task<> AppModelConversations::updateConversation(
    QUuid id, std::optional<QString> title, std::optional<QUuid> claudeSessionID)
{
    co_await m_app.updateConversation(id, std::move(title), claudeSessionID);
}

QCoro::Task<ConversationTranscript> AppModelConversations::loadConversation(QUuid id)
{
    ConversationTranscript transcript = co_await m_app.loadConversation(id);
    co_return transcript;
}

namespace {

// A free coroutine, because its by-value parameters live in the coroutine frame: service and hold
// last until the append ends, even when the saver that started it is already destroyed. Captures
// of a coroutine lambda would die with the closure.
QCoro::Task<> appendTo(AppModel::ServicePointer service, SessionHolds::Hold, QUuid id, QList<SavedMessage> messages)
{
    co_await service->appendMessages(id, std::move(messages));
}

} // namespace

ConversationApp::MessageSaver AppModelConversations::messageSaver()
{
    AppModel::ServicePointer service = m_app.service();
    // The empty function must be tested by the caller, since calling it throws
    // std::bad_function_call.
    if (!service)
        return {};
    return [service = std::move(service), hold = m_app.holdSession()](QUuid id, QList<SavedMessage> messages) {
        return appendTo(service, hold, id, std::move(messages));
    };
}

QCoro::Task<Draft> AppModelConversations::loadDraft(QUuid id)
{
    Draft draft = co_await m_app.loadDraft(id);
    co_return draft;
}

void AppModelConversations::refresh(List list)
{
    // There is no default branch, so a List value added without a case would reload nothing.
    switch (list) {
    case List::inbox:
        m_app.refreshInbox();
        return;
    case List::openQuestions:
        m_app.refreshOpenQuestions();
        return;
    case List::coverage:
        m_app.refreshCoverage();
        return;
    case List::actions:
        m_app.refreshActions();
        return;
    case List::connections:
        m_app.refreshConnections();
        return;
    }
}

} // namespace wenlo
