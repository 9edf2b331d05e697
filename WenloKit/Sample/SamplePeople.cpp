/*
 * Answers the calls about members, invitations, the activity log and API keys, mostly from the
 * state behind withState. The permission checks run ahead of that access, and what a caller may
 * see or do depends on sampleAccount. Changes show up in the matching list call: createInvite in
 * invites, removeMember in members, createAPIKey and revokeAPIKey in apiKeys. The activity log
 * stands apart: no method here writes to it, and it shows either seeded events or a fixed table.
 */
#include "WenloKit/Sample/SampleCanonService.h"

#include <algorithm>

namespace wenlo {

namespace {

// Marks secrets made by the sample service; 13 lower-case characters.
constexpr QStringView sampleKeyPrefix = u"wenlo_sample_";

constexpr qint64 inviteLifetimeSeconds = 14 * 86400;

// The server sends a name for everyone; without one we still show a row.
QString displayName(const std::optional<QString> &userName)
{
    return userName.value_or(QStringLiteral("You"));
}

} // namespace

QCoro::Task<QList<Member>> SampleCanonService::members()
{
    checkKey();
    // The account's own row is built on each call and comes first; removeMember searches only the
    // stored members that follow it.
    QList<Member> result { Member { sampleMemberID(), displayName(sampleAccount.userName),
        sampleAccount.userEmail.value_or(QString()), sampleAccount.role } };
    result += withState([](sample::State &s) { return s.members; });
    co_return result;
}

QCoro::Task<void> SampleCanonService::removeMember(QUuid id)
{
    checkKey();
    requireAdminOrOwner();
    withState([&](sample::State &s) {
        const auto it = std::find_if(s.members.begin(), s.members.end(), [&](const Member &m) { return m.id == id; });
        // The end iterator must not reach erase, so an unknown id has to leave here. Removing the
        // same member a second time therefore fails.
        if (it == s.members.end())
            throw WenloError::notFound();
        s.members.erase(it);
    });
    co_return;
}

QCoro::Task<QList<Invite>> SampleCanonService::invites()
{
    checkKey();
    requireAdminOrOwner();
    co_return withState([](sample::State &s) { return s.invites; });
}

QCoro::Task<Invite> SampleCanonService::createInvite(QString email, Role role)
{
    checkKey();
    requireAdminOrOwner();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const Invite invite { QUuid::createUuid(), email, role, now, now.addSecs(inviteLifetimeSeconds) };
    withState([&](sample::State &s) {
        // One pending invitation per address: a new one replaces the old.
        s.invites.removeIf([&](const Invite &i) { return i.email == email; });
        // Prepending keeps the newest invitation first in what invites returns.
        s.invites.prepend(invite);
    });
    co_return invite;
}

QCoro::Task<void> SampleCanonService::revokeInvite(QUuid id)
{
    checkKey();
    // Only those who may see and send invitations may withdraw them.
    requireAdminOrOwner();
    // An id that matches nothing is ignored, so revoking twice is no error.
    withState([&](sample::State &s) { s.invites.removeIf([&](const Invite &i) { return i.id == id; }); });
    co_return;
}

QCoro::Task<ActivityPage> SampleCanonService::auditLog(std::optional<qint64> before)
{
    checkKey();
    std::optional<ActivityPage> seeded = withState([&](sample::State &s) -> std::optional<ActivityPage> {
        // Without seeded events the fixed table below is used. A seeded but empty log stays empty
        // and does not fall back to it.
        if (!s.auditEvents)
            return std::nullopt;
        ActivityPage page;
        for (const ActivityEvent &event : *s.auditEvents) {
            // The cursor itself is excluded, and events must be stored with the highest id first.
            // With ids 5 to 1 and a page size of 2, the pages are 5 and 4, then 3 and 2 for before
            // = 4, then 1.
            if (before && event.id >= *before)
                continue;
            // Tested before appending, so nextBefore is set only if a further matching event
            // exists; a last page that is exactly full gets none. The page size must be at least
            // 1, as last() needs an event to read.
            if (page.events.size() == s.auditPageSize) {
                page.nextBefore = page.events.last().id;
                break;
            }
            page.events.append(event);
        }
        return page;
    });
    if (seeded) {
        ActivityPage page = std::move(*seeded);
        co_return page;
    }
    // The sample log has a single page.
    if (before)
        co_return ActivityPage {};

    // The views point at string literals, which live as long as the program, so the static table
    // owns no text. In changes, 0 is a given count, while nullopt means that there is none.
    struct Row
    {
        qint64 id;
        QStringView action;
        QStringView targetKind;
        QStringView targetTitle;
        bool byUser;
        QStringView via;
        std::optional<qint64> changes;
        qint64 secondsAgo;
    };
    static const Row rows[] = {
        { 7, u"connection.sync", u"connection", u"Google Drive", false, {}, 2, 300 },
        { 6, u"draft.accept", u"draft", u"Pricing", true, {}, std::nullopt, 1200 },
        { 5, u"draft.propose", u"draft", u"Pricing", true, u"Claude", std::nullopt, 2100 },
        { 4, u"connection.sync", u"connection", u"Google Drive", false, {}, 0, 3600 },
        { 3, u"entity.version.approve", u"entity", u"Mission", true, {}, std::nullopt, 5400 },
        { 2, u"invite.create", u"invite", u"jonas@acme.example", true, {}, std::nullopt, 93600 },
        { 1, u"workspace.create", u"tenant", u"Acme", true, {}, std::nullopt, 97200 },
    };

    // Taken once, so the gaps between the rows are exactly those in secondsAgo.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString user = displayName(sampleAccount.userName);
    ActivityPage page;
    for (const Row &row : rows) {
        page.events.append(ActivityEvent { row.id, row.action.toString(), row.targetKind.toString(),
            QUuid::createUuid(), row.targetTitle.toString(), row.byUser ? user : QString(), row.via.toString(),
            row.changes, now.addSecs(-row.secondsAgo) });
    }
    co_return page;
}

QCoro::Task<CreatedAPIKey> SampleCanonService::createAPIKey(QString name, Role role)
{
    checkKey();
    requireAdminOrOwner();
    // Passing the admin check is not enough: the key's role must also be one that this account may
    // assign.
    if (!canAssign(sampleAccount.role, role))
        throw WenloError::forbidden();
    const APIKey key { QUuid::createUuid(), name, sampleUserID(), role, std::nullopt, false, APIKey::Kind::key };
    withState([&](sample::State &s) { s.apiKeys.append(key); });
    // Kept nowhere: the caller sees the secret this once.
    const QString secret = sampleKeyPrefix.toString() + QUuid::createUuid().toString(QUuid::Id128).toLower();
    // The secret is the 13-character prefix followed by 32 hex digits, 45 characters in all.
    co_return CreatedAPIKey { key, secret };
}

QCoro::Task<QList<APIKey>> SampleCanonService::apiKeys()
{
    checkKey();
    // This is a copy, so the filter below leaves the stored keys in place. Revoked keys are listed
    // too, since revokeAPIKey only marks them.
    QList<APIKey> keys = withState([](sample::State &s) { return s.apiKeys; });
    if (!isAdminOrOwner(sampleAccount.role)) {
        const QUuid own = sampleUserID();
        keys.removeIf([&](const APIKey &k) { return k.userID != own; });
    }
    co_return keys;
}

QCoro::Task<void> SampleCanonService::revokeAPIKey(QUuid id)
{
    checkKey();
    const bool mayRevokeAny = isAdminOrOwner(sampleAccount.role);
    const QUuid own = sampleUserID();
    withState([&](sample::State &s) {
        // Someone else's key is not found rather than forbidden, so its existence stays hidden.
        const auto it = std::find_if(s.apiKeys.begin(), s.apiKeys.end(),
            [&](const APIKey &k) { return k.id == id && (mayRevokeAny || k.userID == own); });
        if (it == s.apiKeys.end())
            throw WenloError::notFound();
        it->isRevoked = true;
    });
    co_return;
}

} // namespace wenlo
