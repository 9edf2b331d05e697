// Workspaces, the session and the workspace's settings.

#include "LiveCalls.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;

QCoro::Task<QList<WorkspaceChoice>> LiveCanonService::workspaces()
{
    const auto client = m_client;
    auto call = client->listMyWorkspaces();
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, [](const S::WorkspaceChoice &workspace) {
        // One id that can't be parsed throws and fails the whole list; the entry is not skipped,
        // so a caller never sees a list that is silently short.
        const std::optional<QUuid> id = parseUuid(workspace.tenantId);
        if (!id)
            throw mismatch();
        return WorkspaceChoice {*id, workspace.name, byName(workspace.role, Role::viewer)};
    });
}

// The new session is only handed back. m_client is not replaced here, so this object goes on with
// the client it had, and using the returned key is up to the caller.
QCoro::Task<SessionResult> LiveCanonService::switchWorkspace(QUuid workspaceID)
{
    const auto client = m_client;
    auto call = client->switchWorkspace({.body = Operations::SwitchWorkspace::JsonPayload {wireID(workspaceID)}});
    const auto output = co_await callServer(std::move(call));
    co_return sessionResult(expectSuccess(output));
}

// The name is sent as given, even when empty. As with switchWorkspace, the answer is a whole
// session and m_client stays as it was.
QCoro::Task<SessionResult> LiveCanonService::createAnotherWorkspace(QString companyName)
{
    const auto client = m_client;
    auto call = client->createAnotherWorkspace({.body = Operations::CreateAnotherWorkspace::JsonPayload {companyName}});
    const auto output = co_await callServer(std::move(call));
    co_return sessionResult(expectSuccess(output));
}

QCoro::Task<void> LiveCanonService::endSession()
{
    const auto client = m_client;
    auto call = client->endSession();
    const auto output = co_await callServer(std::move(call));
    // Called for its check alone, as there is nothing to return. Without it a refused call would
    // look like an ended session.
    expectSuccess(output);
}

QCoro::Task<Account> LiveCanonService::setContentLanguage(QString code)
{
    using Language = Operations::UpdateWorkspace::JsonPayload::ContentLanguagePayload;
    // The code is checked before any request is made, so an unknown one costs no round trip. As
    // this is a coroutine, the error reaches the caller when the task is awaited, not at the call
    // itself.
    const std::optional<Language> language = fromWireName<Language>(code);
    if (!language)
        throw WenloError::invalid(
            {FieldIssue {QStringLiteral("content_language"), KitText::tr("That language isn't supported.")}});
    const auto client = m_client;
    Operations::UpdateWorkspace::JsonPayload body;
    // Only this field is set, so the update carries no time zone; setTimeZone likewise carries no
    // language.
    body.contentLanguage = language;
    auto call = client->updateWorkspace({.body = std::move(body)});
    const auto output = co_await callServer(std::move(call));
    co_return makeAccount(expectSuccess(output));
}

// Unlike the language, the time zone is not checked here: the text goes to the server as it is.
QCoro::Task<Account> LiveCanonService::setTimeZone(QString timeZoneID)
{
    const auto client = m_client;
    Operations::UpdateWorkspace::JsonPayload body;
    body.timeZone = timeZoneID;
    auto call = client->updateWorkspace({.body = std::move(body)});
    const auto output = co_await callServer(std::move(call));
    co_return makeAccount(expectSuccess(output));
}

} // namespace wenlo
