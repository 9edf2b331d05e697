// The workspace's people, open questions, the audit log, API keys and the
// AI tools connected to the server.

#include "AppModel.h"

#include "WenloKit/Support/Text.h"

namespace wenlo {

// --- Members and invites ---

QCoro::Task<> AppModel::loadMembers()
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    // The guard is tested after each await and before the setter that follows. An answer that
    // arrives once the state has moved on throws Superseded instead of filling the lists of
    // another state.
    QList<Member> members = co_await service->members();
    if (!guard)
        throw Superseded();
    setMembers(std::move(members));

    // Invites and keys are for admins and owners, whatever their clearance.
    const Account *account = m_phase.account();
    if (!account || !wenlo::isAdminOrOwner(account->role)) {
        // Both lists are emptied rather than left alone, so nothing from an earlier load under a
        // higher role stays on show.
        setInvites({});
        setApiKeys({});
        co_return;
    }
    // The members are already published here. If this read or the next one throws, the new members
    // stand beside the invites and keys held before.
    QList<Invite> invites = co_await service->invites();
    if (!guard)
        throw Superseded();
    setInvites(std::move(invites));
    QList<APIKey> keys = co_await service->apiKeys();
    if (!guard)
        throw Superseded();
    keys.removeIf([](const APIKey &key) { return key.isRevoked || key.isSession(); });
    setApiKeys(std::move(keys));
}

// Finds the signed-in person by e-mail in the held list, ignoring case. The result is null without
// an account or its e-mail, and also until loadMembers has filled the list.
std::optional<QUuid> AppModel::currentMemberID() const
{
    const Account *account = m_phase.account();
    if (!account || !account->userEmail)
        return std::nullopt;
    for (const Member &member : m_members) {
        if (member.email.compare(*account->userEmail, Qt::CaseInsensitive) == 0)
            return member.id;
    }
    return std::nullopt;
}

QCoro::Task<> AppModel::invite(QString email, Role role)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    QString address = trimmed(email);
    co_await service->createInvite(std::move(address), role);
    if (!guard)
        throw TakenThenSuperseded();
    // QCoro::Task starts running when it is called, so the reload may only be made after the guard
    // has passed. It is a named local moved into the call; chooseWorkspace tells why temporaries
    // are avoided there.
    QCoro::Task<> reload = loadMembers();
    co_await afterChange(std::move(reload));
}

QCoro::Task<> AppModel::revokeInvite(QUuid id)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->revokeInvite(id);
    // The server has taken the change by now, so this throws TakenThenSuperseded; plain Superseded
    // is for reads, where nothing was changed.
    if (!guard)
        throw TakenThenSuperseded();
    QCoro::Task<> reload = loadMembers();
    co_await afterChange(std::move(reload));
}

QCoro::Task<> AppModel::removeMember(QUuid id)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->removeMember(id);
    if (!guard)
        throw TakenThenSuperseded();
    QCoro::Task<> reload = loadMembers();
    co_await afterChange(std::move(reload));
}

// --- Questions and the audit log ---

QCoro::Task<> AppModel::updateQuestion(QUuid id, QuestionUpdate update)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->updateQuestion(id, std::move(update));
    if (!guard)
        throw TakenThenSuperseded();
    // Neither refresh is awaited, so the caller can resume before the questions and the coverage
    // are up to date.
    refreshOpenQuestions();
    refreshCoverage();
}

// The page goes straight to the caller and no list of the model is set, so no guard is needed.
QCoro::Task<ActivityPage> AppModel::loadAuditLog(std::optional<qint64> before)
{
    const ServicePointer service = requireService();
    ActivityPage page = co_await service->auditLog(before);
    co_return page;
}

// --- Keys and connected AI tools ---

QCoro::Task<> AppModel::revokeAPIKey(QUuid id)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->revokeAPIKey(id);
    if (!guard)
        throw TakenThenSuperseded();
    QCoro::Task<> reload = loadMembers();
    co_await afterChange(std::move(reload));
}

QCoro::Task<> AppModel::loadAPIKeys()
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    QList<APIKey> keys = co_await service->apiKeys();
    if (!guard)
        throw Superseded();

    // The phase is read now that the list is here.
    const Account *account = m_phase.account();
    // The user is found through the key in use: the account's key ID, then that key in the list,
    // then its user. This must come before the filter, which drops keys of other kinds and could
    // take this one with them. It stays null if any link is missing.
    std::optional<QUuid> ownUser;
    if (account && account->keyID) {
        const auto own = std::find_if(keys.cbegin(), keys.cend(),
                                      [&](const APIKey &key) { return key.id == *account->keyID; });
        if (own != keys.cend())
            ownUser = own->userID;
    }
    const bool restrictedView = !account || !wenlo::isAdminOrOwner(account->role);
    keys.removeIf([&](const APIKey &key) {
        if (key.kind != APIKey::Kind::aiTool || key.isRevoked)
            return true;
        // With a known user only that user's tools stay. With none, an admin or owner gets an
        // empty list, while others keep each live AI tool key the server returned.
        if (ownUser)
            return key.userID != ownUser;
        return !restrictedView;
    });
    setConnectedTools(std::move(keys));
}

QCoro::Task<> AppModel::disconnectAITool(QUuid keyID)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->revokeAPIKey(keyID);
    if (!guard)
        throw TakenThenSuperseded();
    // Reloads through loadAPIKeys, not loadMembers, because that is the method that fills the
    // connected tools.
    QCoro::Task<> reload = loadAPIKeys();
    co_await afterChange(std::move(reload));
}

} // namespace wenlo
