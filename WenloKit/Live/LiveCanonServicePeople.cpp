// Members, invites, API keys and the audit log.

#include "LiveCalls.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;

namespace {

// Filled by position. A role without a counterpart by name becomes viewer, here and for members
// and keys.
Invite makeInvite(const S::Invite &wire)
{
    return Invite {parseWireID(wire.id), wire.email, byName(wire.role, Role::viewer), wire.createdAt, wire.expiresAt};
}

APIKey makeAPIKey(const S::APIKey &wire)
{
    APIKey key;
    key.id = parseWireID(wire.id);
    key.name = wire.name;
    // A key need not belong to a user; userID then stays unset. An identifier that is present must
    // parse, or the conversion fails.
    if (wire.userId)
        key.userID = parseWireID(*wire.userId);
    key.role = byName(wire.role, Role::viewer);
    key.lastUsedAt = wire.lastUsedAt;
    // The time of revocation is reduced to a flag, so it can't be read from the result.
    key.isRevoked = wire.revokedAt.has_value();
    // Spelled out with key as the last case: a kind that is neither session nor aiTool is shown as
    // an ordinary key.
    key.kind = wire.kind == S::APIKey::KindPayload::session ? APIKey::Kind::session
        : wire.kind == S::APIKey::KindPayload::aiTool       ? APIKey::Kind::aiTool
                                                            : APIKey::Kind::key;
    return key;
}

ActivityEvent makeEvent(const S::AuditEntry &wire)
{
    ActivityEvent event;
    event.id = wire.id;
    event.action = wire.action;
    event.targetKind = wire.targetType;
    // One target that is no UUID fails the whole page; the error names it.
    if (wire.targetId)
        event.targetID = parseWireID(*wire.targetId);
    event.targetTitle = wire.targetTitle;
    event.actorName = wire.actorName;
    event.actorVia = wire.actorVia;
    event.changes = wire.changes;
    event.at = wire.createdAt;
    return event;
}

} // namespace

QCoro::Task<QList<Member>> LiveCanonService::members()
{
    const auto client = m_client;
    auto call = client->listMembers();
    const auto output = co_await callServer(std::move(call));
    // One member whose identifier does not parse fails the whole list.
    co_return convertAll(expectSuccess(output).items, [](const S::Member &member) {
        return Member {parseWireID(member.userId), member.name, member.email, byName(member.role, Role::viewer)};
    });
}

QCoro::Task<void> LiveCanonService::removeMember(QUuid id)
{
    const auto client = m_client;
    auto call = client->removeMember({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    // The payload is not used; the check is what makes a refused removal reach the caller as a
    // failure.
    expectSuccess(output);
}

QCoro::Task<QList<Invite>> LiveCanonService::invites()
{
    const auto client = m_client;
    auto call = client->listInvites();
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, makeInvite);
}

QCoro::Task<Invite> LiveCanonService::createInvite(QString email, Role role)
{
    const auto client = m_client;
    // The email is sent as it was given, without trimming or a check of its form.
    auto call = client->createInvite({.body = Operations::CreateInvite::JsonPayload {email, toWire<S::Role>(role)}});
    const auto output = co_await callServer(std::move(call));
    co_return makeInvite(expectSuccess(output));
}

QCoro::Task<void> LiveCanonService::revokeInvite(QUuid id)
{
    const auto client = m_client;
    auto call = client->revokeInvite({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    expectSuccess(output);
}

// Pages are chained through before: the first call passes nothing, and each later one passes the
// nextBefore of the page it already has.
QCoro::Task<ActivityPage> LiveCanonService::auditLog(std::optional<qint64> before)
{
    const auto client = m_client;
    auto call = client->listAuditLog({.query = {.limit = listPageSize, .before = before}});
    const auto output = co_await callServer(std::move(call));
    const auto &page = expectSuccess(output);
    // The page keeps the order of the answer, and nextBefore is passed on unchanged.
    co_return ActivityPage {convertAll(page.items, makeEvent), page.nextBefore};
}

// The answer has two parts: value1 describes the key and value2 carries its text. makeAPIKey
// copies no key text, so apiKeys() can't give it later; a caller that needs it must keep it from
// this result.
QCoro::Task<CreatedAPIKey> LiveCanonService::createAPIKey(QString name, Role role)
{
    const auto client = m_client;
    S::CreateAPIKey body;
    body.name = name;
    body.role = toWire<S::Role>(role);
    auto call = client->createAPIKey({.body = std::move(body)});
    const auto output = co_await callServer(std::move(call));
    const auto &created = expectSuccess(output);
    co_return CreatedAPIKey {makeAPIKey(created.value1), created.value2.key};
}

QCoro::Task<QList<APIKey>> LiveCanonService::apiKeys()
{
    const auto client = m_client;
    auto call = client->listAPIKeys();
    const auto output = co_await callServer(std::move(call));
    // Revoked keys are not filtered out here. A caller that wants working keys has to look at
    // isRevoked.
    co_return convertAll(expectSuccess(output).items, makeAPIKey);
}

QCoro::Task<void> LiveCanonService::revokeAPIKey(QUuid id)
{
    const auto client = m_client;
    auto call = client->revokeAPIKey({.path = {wireID(id)}});
    const auto output = co_await callServer(std::move(call));
    expectSuccess(output);
}

} // namespace wenlo
