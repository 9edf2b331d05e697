#pragma once

// What a conversation uses of the application model: who is signed in, the
// key and address its runs need, the saved conversations on the server, the
// drafts it shows, and the lists to reload after the assistant changed
// something. The application passes its application model through this.

#include "WenloKit/CanonService.h"
#include "WenloKit/Domain/Account.h"
#include "WenloKit/Domain/OpenQuestion.h"
#include "WenloKit/Domain/SavedConversation.h"
#include "WenloKit/Drafts/Draft.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace wenlo {

class ConversationApp
{
public:
    // The application model's lists that a conversation asks to reload.
    enum class List { inbox, openQuestions, coverage, actions, connections };

    virtual ~ConversationApp() = default;

    // The signed-in account; none unless signed in.
    virtual std::optional<Account> account() const = 0;
    virtual std::optional<QString> apiKey() const = 0;
    virtual QUrl serverURL() const = 0;
    virtual QList<Member> members() const = 0;

    // The saved conversations; each fails with WenloError (unauthenticated
    // without a canon service).
    virtual QCoro::Task<SavedConversation> createConversation(QString title) = 0;
    virtual QCoro::Task<> updateConversation(
        QUuid id, std::optional<QString> title, std::optional<QUuid> claudeSessionID) = 0;
    virtual QCoro::Task<ConversationTranscript> loadConversation(QUuid id) = 0;
    // Appends messages to a saved conversation; fails like the above.
    using MessageSaver = std::function<QCoro::Task<>(QUuid id, QList<SavedMessage> messages)>;
    // Saves into the workspace signed in to now, and stays bound to it (its
    // service and key) once it was left: what was said there is saved
    // there, never in the next. None when not signed in.
    virtual MessageSaver messageSaver() = 0;
    // A draft as the server has it now; fails like the above.
    virtual QCoro::Task<Draft> loadDraft(QUuid id) = 0;

    // Starts reloading one list and returns at once; without a canon service
    // it does nothing, and a failure stays with that load.
    virtual void refresh(List list) = 0;

protected:
    ConversationApp() = default;
};

class AppModel;

// The application model as a conversation sees it. An operation that finds
// the signed-in state gone after a suspension fails as unauthenticated.
class AppModelConversations final : public ConversationApp
{
public:
    explicit AppModelConversations(AppModel &app)
        : m_app(app)
    {
    }

    std::optional<Account> account() const override;
    std::optional<QString> apiKey() const override;
    QUrl serverURL() const override;
    QList<Member> members() const override;
    QCoro::Task<SavedConversation> createConversation(QString title) override;
    QCoro::Task<> updateConversation(
        QUuid id, std::optional<QString> title, std::optional<QUuid> claudeSessionID) override;
    QCoro::Task<ConversationTranscript> loadConversation(QUuid id) override;
    // A sign-out ends the session only after the saves of this saver.
    MessageSaver messageSaver() override;
    QCoro::Task<Draft> loadDraft(QUuid id) override;
    void refresh(List list) override;

private:
    AppModel &m_app;
};

} // namespace wenlo
