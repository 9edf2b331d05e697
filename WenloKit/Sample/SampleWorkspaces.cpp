#include "WenloKit/Sample/SampleCanonService.h"

#include <algorithm>

namespace wenlo {

QCoro::Task<QList<WorkspaceChoice>> SampleCanonService::workspaces()
{
    checkKey();
    // Only a signed-in session may see the user's other workspaces, never a plain key.
    const QList<WorkspaceChoice> others = withState([](sample::State &s) {
        if (s.apiKey)
            throw WenloError::forbidden();
        return s.otherWorkspaces;
    });
    QList<WorkspaceChoice> result { WorkspaceChoice {
        sampleAccount.workspace.id, sampleAccount.workspace.name, sampleAccount.role } };
    result += others;
    co_return result;
}

QCoro::Task<SessionResult> SampleCanonService::switchWorkspace(QUuid workspaceID)
{
    QList<WorkspaceChoice> listed = co_await workspaces();
    const bool known
        = std::any_of(listed.cbegin(), listed.cend(), [&](const WorkspaceChoice &w) { return w.id == workspaceID; });
    if (!known)
        throw WenloError::forbidden();
    withState([&](sample::State &s) { s.switches.append(workspaceID); });
    // The sample never leaves its one account: the switch is only recorded.
    co_return SessionResult { sampleAccount.userName.value_or(QString()), sampleAccount.userEmail.value_or(QString()),
        std::move(listed), validKey };
}

QCoro::Task<SessionResult> SampleCanonService::createAnotherWorkspace(QString companyName)
{
    checkKey();
    const WorkspaceChoice created { QUuid::createUuid(), companyName, Role::owner };
    withState([&](sample::State &s) { s.otherWorkspaces.append(created); });
    // As on the server, the workspace exists once made, even when entering it fails.
    co_return co_await switchWorkspace(created.id);
}

QCoro::Task<void> SampleCanonService::endSession()
{
    checkKey();
    withState([](sample::State &s) { s.sessionEnded = true; });
    co_return;
}

QCoro::Task<Account> SampleCanonService::setContentLanguage(QString code)
{
    checkKey();
    requireAdminOrOwner();
    // Answered, not kept: the account as read later keeps its language.
    Account changed = sampleAccount;
    changed.workspace.contentLanguage = code;
    co_return changed;
}

QCoro::Task<Account> SampleCanonService::setTimeZone(QString)
{
    checkKey();
    requireAdminOrOwner();
    // A copy first: QCoro moves from any non-const value handed to co_return.
    Account unchanged = sampleAccount;
    co_return unchanged;
}

} // namespace wenlo
