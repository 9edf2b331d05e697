// The live service's members, invites, audit log, API keys, workspaces and
// workspace settings over real HTTP against a scripted server on 127.0.0.1;
// and a created key's secret never reaches a log line or an error.

#include "LiveTesting.h"
#include "TestLog.h"

#include <QLoggingCategory>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Must name the same instant as expires(), since the invite tests send this text and compare the
// result with that value.
const QString expiresText = u"2024-03-31T12:00:00Z"_qs;
// The key answers in createAPIKey carry this text. It is registered in initTestCase and searched
// for in cleanupTestCase, so it must not resemble ordinary log text.
const QString secret = u"wk_live_sEcReT_4f9a2c7e1b3d5068"_qs;

QDateTime expires()
{
    // UTC is given explicitly because QDateTime otherwise takes the time as local, and the
    // comparison would then depend on the machine's time zone.
    return QDateTime(QDate(2024, 3, 31), QTime(12, 0), Qt::UTC);
}

// An id as the server may send it: in upper case.
QString upper(const QUuid &id)
{
    // Only the hex letters change; digits and hyphens stay. Tests mix this form with lower() to
    // show that ids are read in either case.
    return lower(id).toUpper();
}

// Builds the request target a call must produce: the id in lower case and without braces.
QByteArray path(const char *prefix, const QUuid &id)
{
    return QByteArray(prefix) + lower(id).toLatin1();
}

// An empty list still yields an items key holding an empty array, which is a valid answer with
// nothing in it, not one with the key missing.
QJsonObject items(const QJsonArray &list)
{
    return {{u"items"_qs, list}};
}

// The id is plain text instead of a QUuid so that a test can also send a malformed one, such as
// "u-3".
QJsonObject wireMember(const QString &id, const QString &role)
{
    return {{u"user_id"_qs, id}, {u"name"_qs, u"Kari"_qs}, {u"email"_qs, u"kari@example.com"_qs}, {u"role"_qs, role}};
}

// Besides the fields that expectedInvite() mirrors, this sends invited_by with text that is no
// UUID. The answer must be accepted all the same, so that value may not be parsed as an id.
QJsonObject wireInvite(const QString &id = upper(hexID1))
{
    return {{u"id"_qs, id},
            {u"email"_qs, u" Ann@Example.com "_qs},
            {u"role"_qs, u"admin"_qs},
            {u"invited_by"_qs, u"not-read"_qs},
            {u"created_at"_qs, createdText},
            {u"expires_at"_qs, expiresText}};
}

// The counterpart of wireInvite() with its default id. The address keeps its spaces and capitals;
// change either function and the other has to follow.
Invite expectedInvite()
{
    return Invite {hexID1, u" Ann@Example.com "_qs, Role::admin, created(), expires()};
}

// An API key as the server lists it; `extra` adds or replaces keys.
QJsonObject wireKey(const QString &id, const QJsonObject &extra = {})
{
    QJsonObject key {{u"id"_qs, id},
                     {u"name"_qs, u" Zapier "_qs},
                     {u"prefix"_qs, u"wk_live_4f"_qs},
                     {u"role"_qs, u"editor"_qs},
                     {u"max_sensitivity"_qs, u"internal"_qs},
                     {u"created_at"_qs, createdText},
                     {u"session"_qs, false},
                     {u"kind"_qs, u"key"_qs}};
    // insert() replaces a value that is already there, so an extra role of "owner" overrides
    // "editor". Extras can't take a key away; a test that needs one missing removes it from the
    // result.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        key.insert(it.key(), it.value());
    return key;
}

// There is no target_id or changes unless the caller adds them, so the plain entry also covers
// events without either. Extras replace the defaults in the same way as in wireKey().
QJsonObject wireAudit(qint64 id, const QJsonObject &extra = {})
{
    QJsonObject entry {{u"id"_qs, id},
                       {u"action"_qs, u"draft.accept"_qs},
                       {u"target_type"_qs, u"draft"_qs},
                       {u"metadata"_qs, QJsonObject {{u"note"_qs, u"ok"_qs}}},
                       {u"created_at"_qs, createdText},
                       {u"actor_name"_qs, u"Mira"_qs},
                       {u"actor_via"_qs, u"Claude Code"_qs},
                       {u"target_title"_qs, u"Refunds"_qs}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        entry.insert(it.key(), it.value());
    return entry;
}

// The slug is derived from the name, "Acme" giving "acme". WorkspaceChoice values are compared
// without it, so it only has to be present in the answer.
QJsonObject wireChoice(const QString &id, const QString &name, const QString &role)
{
    return {{u"tenant_id"_qs, id}, {u"slug"_qs, name.toLower()}, {u"name"_qs, name}, {u"role"_qs, role}};
}

// With std::nullopt the api_key is left out entirely, not sent as null. The workspace is hexID1
// whatever the request asked for, so results compared with expectedSession() show what was read
// from the answer.
QJsonObject wireSession(std::optional<QString> key)
{
    QJsonObject session {
        {u"user"_qs, QJsonObject {{u"id"_qs, u"u1"_qs}, {u"email"_qs, u"kari@example.com"_qs}, {u"name"_qs, u"Kari"_qs}}},
        {u"workspaces"_qs, QJsonArray {wireChoice(lower(hexID1), u"Acme"_qs, u"owner"_qs)}},
        {u"tenant_id"_qs, lower(hexID1)}};
    if (key)
        session.insert(u"api_key"_qs, *key);
    return session;
}

// Mirrors wireSession(): pass the same optional to both, so that a missing key is expected as
// missing.
SessionResult expectedSession(std::optional<QString> key)
{
    return SessionResult {u"Kari"_qs, u"kari@example.com"_qs, {WorkspaceChoice {hexID1, u"Acme"_qs, Role::owner}},
                          std::move(key)};
}

// The current-user document after a settings change.
QJsonObject wireMe(const QString &language, bool withUser = true)
{
    // The workspace id is in upper case and the key id in lower case, so both spellings are read
    // in one answer. The time zone is sent too, but expectedAccount() has nothing to compare it
    // with.
    QJsonObject me {{u"tenant"_qs, QJsonObject {{u"id"_qs, upper(hexID1)},
                                                {u"slug"_qs, u"acme"_qs},
                                                {u"name"_qs, u"Acme"_qs},
                                                {u"require_approval"_qs, true},
                                                {u"content_language"_qs, language},
                                                {u"time_zone"_qs, u"Europe/Oslo"_qs}}},
                    {u"role"_qs, u"admin"_qs},
                    {u"clearance"_qs, u"internal"_qs},
                    {u"api_key_id"_qs, lower(hexID2)}};
    // Leaving out the user gives an answer that must still be readable, with the rest of the
    // account intact.
    if (withUser)
        me.insert(u"user"_qs, QJsonObject {{u"id"_qs, u"u1"_qs}, {u"email"_qs, u"kari@example.com"_qs},
                                          {u"name"_qs, u"Kari"_qs}});
    return me;
}

// The counterpart of wireMe() for the same arguments. Without a user, the name and address keep
// the defaults of Account.
Account expectedAccount(const QString &language, bool withUser = true)
{
    Account account;
    account.workspace = Workspace {hexID1, u"acme"_qs, u"Acme"_qs, true, language};
    if (withUser) {
        account.userName = u"Kari"_qs;
        account.userEmail = u"kari@example.com"_qs;
    }
    account.role = Role::admin;
    account.clearance = Sensitivity::internal;
    account.keyID = hexID2;
    return account;
}

ScriptedAnswer noContent()
{
    // The body is empty as well as the status being 204, so a client that tried to read JSON from
    // it would fail.
    return raw(204, {}, {});
}

} // namespace

// Most tests build a LiveFixture of their own, script an answer on its server, call its service
// and compare the last request and the result. Two things are shared: m_leaks, which createAPIKey
// fills and cleanupTestCase searches, and the table in calls(), which failures_data turns into
// rows and failures indexes into.
class LiveWorkspaceTest : public QObject
{
    Q_OBJECT

    LeakWatch m_leaks;

private Q_SLOTS:
    void initTestCase()
    {
        // Without this, debug lines could be filtered out and a secret written to one of them
        // would go unnoticed.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        // The suite's log check looks for it in every log line and error text.
        markSecret(secret);
    }

    void members()
    {
        LiveFixture live;
        // One id arrives in upper case and one in lower case; both must come out as the same QUuid
        // values the tests use elsewhere.
        live.server.answer(ok(items({wireMember(upper(hexID1), u"owner"_qs),
                                     wireMember(lower(hexID2), u"viewer"_qs)})));
        TASK_AWAIT(all, live.service.members());
        QCOMPARE(live.last().method, QByteArray("GET"));
        QCOMPARE(live.last().target, QByteArray("/v1/members"));
        QCOMPARE(live.last().header("Authorization"), "Bearer " + liveKey.toLatin1());
        QCOMPARE(all, (QList<Member> {{hexID1, u"Kari"_qs, u"kari@example.com"_qs, Role::owner},
                                      {hexID2, u"Kari"_qs, u"kari@example.com"_qs, Role::viewer}}));

        live.server.answer(ok(items({})));
        TASK_AWAIT(none, live.service.members());
        QVERIFY(none.isEmpty());

        // The third member's id fails the whole list.
        live.server.answer(ok(items({wireMember(lower(hexID1), u"owner"_qs), wireMember(lower(hexID2), u"editor"_qs),
                                     wireMember(u"u-3"_qs, u"editor"_qs)})));
        // The error names the offending id, unlike workspaces(), where a bad id gives the general
        // mismatch error.
        TASK_FAILS(live.service.members(), invalidIdentifier(u"u-3"_qs));
    }

    void invites()
    {
        LiveFixture live;
        // A copy of the invite without invited_by, under another id, to show that the key may be
        // absent.
        QJsonObject uninvited = wireInvite(lower(hexID2));
        uninvited.remove(u"invited_by"_qs);
        live.server.answer(ok(items({wireInvite(), uninvited})));
        TASK_AWAIT(all, live.service.invites());
        QCOMPARE(live.last().method, QByteArray("GET"));
        QCOMPARE(live.last().target, QByteArray("/v1/invites"));
        // The second invite differs from the first only in its id, so the expected list is built
        // by changing that one field.
        Invite second = expectedInvite();
        second.id = hexID2;
        QCOMPARE(all, (QList<Invite> {expectedInvite(), second}));

        live.server.answer(ok(items({wireInvite(), wireInvite(u"i-2"_qs)})));
        // The first invite is good, yet no partial list is returned: the bad second id fails the
        // whole call.
        TASK_FAILS(live.service.invites(), invalidIdentifier(u"i-2"_qs));
    }

    void createInvite()
    {
        LiveFixture live;
        live.server.answer(ok(wireInvite(), 201));
        // The address goes as typed, spaces and capitals included.
        TASK_AWAIT(invite, live.service.createInvite(u" Ann@Example.com "_qs, Role::admin));
        QCOMPARE(live.last().method, QByteArray("POST"));
        QCOMPARE(live.last().target, QByteArray("/v1/invites"));
        QCOMPARE(bodyOf(live.last()), (QJsonObject {{u"email"_qs, u" Ann@Example.com "_qs}, {u"role"_qs, u"admin"_qs}}));
        QCOMPARE(invite, expectedInvite());

        // The server's field message is turned into a sentence: "must be an address" is expected
        // back as "Must be an address."
        live.server.answer(problem(422, u"validation_failed"_qs,
                                   {{u"errors"_qs, QJsonArray {QJsonObject {{u"field"_qs, u"email"_qs},
                                                                            {u"message"_qs, u"must be an address"_qs}}}}}));
        TASK_FAILS(live.service.createInvite(u"ann"_qs, Role::viewer),
                   WenloError::invalid({{u"email"_qs, u"Must be an address."_qs}}));
        // For a conflict, the problem's detail becomes the text of the error.
        live.server.answer(problem(409, u"conflict"_qs, {{u"detail"_qs, u"Already a member"_qs}}));
        TASK_FAILS(live.service.createInvite(u"kari@example.com"_qs, Role::viewer),
                   WenloError::conflict(u"Already a member"_qs));
    }

    // Removing a member, withdrawing an invite, revoking a key and ending
    // the session: DELETE with no body, done on 204 without reading one; the
    // refusal each is most likely to meet goes through the problem mapping.
    void deletions_data()
    {
        // The index picks a call from the list in deletions(), so the numbers here and the order
        // there have to be changed together.
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<ScriptedAnswer>("refusal");
        QTest::addColumn<WenloError>("error");
        QTest::newRow("remove member") << 0 << path("/v1/members/", hexID1)
                                       << problem(409, u"conflict"_qs, {{u"detail"_qs, u"A workspace keeps one owner"_qs}})
                                       << WenloError::conflict(u"A workspace keeps one owner"_qs);
        QTest::newRow("revoke invite") << 1 << path("/v1/invites/", hexID2) << problem(404, u"not_found"_qs)
                                       << WenloError::notFound();
        QTest::newRow("revoke API key") << 2 << path("/v1/api-keys/", hexID1) << problem(404, u"not_found"_qs)
                                        << WenloError::notFound();
        // This target holds no id: the session to end is the current one.
        QTest::newRow("end session") << 3 << QByteArray("/v1/sessions/current") << problem(401, u"unauthenticated"_qs)
                                     << WenloError::unauthenticated();
    }

    void deletions()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, target);
        QFETCH(ScriptedAnswer, refusal);
        QFETCH(WenloError, error);
        // Calls are stored as functions and made later on the fixture of the row. The order must
        // follow the indexes in deletions_data: member, invite, API key, session. Being static,
        // the list is built once for all rows.
        static const std::vector<LiveCall> calls {
            LIVE_CALL(service.removeMember(hexID1)), LIVE_CALL(service.revokeInvite(hexID2)),
            LIVE_CALL(service.revokeAPIKey(hexID1)), LIVE_CALL(service.endSession())};
        LiveFixture live;
        live.server.answer(noContent());
        QCOMPARE(failureOf(calls[index](live.service)), succeeded);
        QCOMPARE(live.last().method, QByteArray("DELETE"));
        QCOMPARE(live.last().target, target);
        // A DELETE request has to go out with no body at all, not with an empty JSON object.
        QVERIFY(live.last().body.isEmpty());

        // The same call is repeated on the same fixture, so the refusal is the only thing that has
        // changed.
        live.server.answer(refusal);
        QCOMPARE(failureOf(calls[index](live.service)), failed(error));
    }

    void auditLog()
    {
        LiveFixture live;
        // The user id and the address are extra keys with no field in the expected event, so they
        // must be ignored. The target id and the count of changes do have one.
        const QJsonObject full = wireAudit(812, {{u"target_id"_qs, upper(hexID1)},
                                                 {u"actor_user_id"_qs, u"not-read"_qs},
                                                 {u"ip"_qs, u"10.0.0.1"_qs},
                                                 {u"changes"_qs, 3}});
        // An action the application has no sentence for passes unchanged.
        const QJsonObject bare = wireAudit(811, {{u"action"_qs, u"sandbox.open"_qs},
                                                 {u"target_type"_qs, u"workspace"_qs},
                                                 {u"actor_name"_qs, u""_qs},
                                                 {u"actor_via"_qs, u""_qs},
                                                 {u"target_title"_qs, u""_qs}});
        live.server.answer(ok({{u"items"_qs, QJsonArray {full, bare}}, {u"next_before"_qs, 811}}));
        TASK_AWAIT(first, live.service.auditLog(std::nullopt));
        QCOMPARE(live.last().method, QByteArray("GET"));
        QCOMPARE(live.last().target, QByteArray("/v1/audit-log?limit=100"));
        ActivityEvent accepted;
        accepted.id = 812;
        accepted.action = u"draft.accept"_qs;
        accepted.targetKind = u"draft"_qs;
        accepted.targetID = hexID1;
        accepted.targetTitle = u"Refunds"_qs;
        accepted.actorName = u"Mira"_qs;
        accepted.actorVia = u"Claude Code"_qs;
        accepted.changes = 3;
        accepted.at = created();
        // Fields not set here keep their defaults. The entry has neither a target id nor a count
        // of changes, so the defaults are what must come back.
        ActivityEvent opened;
        opened.id = 811;
        opened.action = u"sandbox.open"_qs;
        opened.targetKind = u"workspace"_qs;
        opened.at = created();
        // The page's cursor is next_before from the answer, 811, which here is also the id of the
        // last entry.
        QCOMPARE(first, (ActivityPage {{accepted, opened}, 811}));

        // The cursor goes back as "before", after the limit; the last page has none.
        live.server.answer(ok(items({})));
        // The argument is 812 while the first page gave 811, so the target shows that the caller's
        // value is sent and not one the service remembered.
        TASK_AWAIT(last, live.service.auditLog(812));
        QCOMPARE(live.last().target, QByteArray("/v1/audit-log?limit=100&before=812"));
        QCOMPARE(last, (ActivityPage {{}, std::nullopt}));

        // The first entry is sound; the second one's target id alone must make the whole page
        // fail.
        live.server.answer(ok(items({full, wireAudit(810, {{u"target_id"_qs, u"t-9"_qs}})})));
        TASK_FAILS(live.service.auditLog(std::nullopt), invalidIdentifier(u"t-9"_qs));
    }

    void apiKeys()
    {
        LiveFixture live;
        // The first key has a user and a time of last use, the second has neither, so both
        // optional fields are covered present and absent.
        live.server.answer(ok(items({wireKey(upper(hexID1),
                                             {{u"user_id"_qs, lower(hexID2)},
                                              {u"last_used_at"_qs, createdText},
                                              {u"kind"_qs, u"ai_tool"_qs}}),
                                     wireKey(lower(hexID2), {{u"revoked_at"_qs, expiresText},
                                                             {u"session"_qs, true},
                                                             {u"kind"_qs, u"session"_qs},
                                                             {u"role"_qs, u"owner"_qs}})})));
        TASK_AWAIT(keys, live.service.apiKeys());
        QCOMPARE(live.last().method, QByteArray("GET"));
        QCOMPARE(live.last().target, QByteArray("/v1/api-keys"));
        // Revoked keys and keys of every kind are listed, in the server's order.
        QCOMPARE(keys, (QList<APIKey> {
                           {hexID1, u" Zapier "_qs, hexID2, Role::editor, created(), false, APIKey::Kind::aiTool},
                           {hexID2, u" Zapier "_qs, std::nullopt, Role::owner, std::nullopt, true, APIKey::Kind::session}}));

        // The key's own id is good here. The id of its user is checked just as strictly, and the
        // error names that text.
        live.server.answer(ok(items({wireKey(lower(hexID1), {{u"user_id"_qs, u"someone"_qs}})})));
        TASK_FAILS(live.service.apiKeys(), invalidIdentifier(u"someone"_qs));
    }

    void createAPIKey()
    {
        LiveFixture live;
        live.server.answer(ok(wireKey(lower(hexID1), {{u"key"_qs, secret}}), 201));
        // This local variable hides the helper function created() for the rest of the test, so the
        // helper can't be called below this line.
        TASK_AWAIT(created, live.service.createAPIKey(u" Zapier "_qs, Role::editor));
        QCOMPARE(live.last().method, QByteArray("POST"));
        QCOMPARE(live.last().target, QByteArray("/v1/api-keys"));
        // Only the name and the role: no sensitivity, no expiry.
        QCOMPARE(bodyOf(live.last()), (QJsonObject {{u"name"_qs, u" Zapier "_qs}, {u"role"_qs, u"editor"_qs}}));
        // The secret comes back beside the key, not inside it. The APIKey compared next has no
        // field for it.
        QCOMPARE(created.secret, secret);
        // The answer has a created_at but no last_used_at, and the time of last use must stay
        // empty instead of borrowing the other.
        QCOMPARE(created.key,
                 (APIKey {hexID1, u" Zapier "_qs, std::nullopt, Role::editor, std::nullopt, false, APIKey::Kind::key}));

        // An answer with the secret that can't be used: its error names
        // the bad id, or nothing at all, but never the secret.
        live.server.answer(ok(wireKey(u"k-1"_qs, {{u"key"_qs, secret}}), 201));
        // outcomeOf is used instead of TASK_FAILS because the error itself is needed afterwards,
        // for the leak search.
        const auto badID = outcomeOf(live.service.createAPIKey(u"Zapier"_qs, Role::editor));
        QVERIFY2(isInvalidIdentifier(badID.error, u"k-1"_qs), qPrintable(badID.describe()));
        m_leaks.note(badID.error);
        // The kind has to be removed from the finished object, since wireKey() always puts one in.
        // Its absence alone makes the answer unreadable.
        QJsonObject unreadable = wireKey(lower(hexID1), {{u"key"_qs, secret}});
        unreadable.remove(u"kind"_qs);
        live.server.answer(ok(unreadable, 201));
        const auto broken = outcomeOf(live.service.createAPIKey(u"Zapier"_qs, Role::editor));
        QCOMPARE(broken.error, std::optional(mismatch()));
        m_leaks.note(broken.error);

        live.server.answer(problem(422, u"validation_failed"_qs,
                                   {{u"errors"_qs, QJsonArray {QJsonObject {{u"field"_qs, u"name"_qs},
                                                                            {u"message"_qs, u"is required"_qs}}}}}));
        // The empty name is not expected to be refused beforehand: the error carries the scripted
        // server's words, "is required", made into a sentence.
        TASK_FAILS(live.service.createAPIKey({}, Role::viewer), WenloError::invalid({{u"name"_qs, u"Is required."_qs}}));
    }

    void workspaces()
    {
        LiveFixture live;
        live.server.answer(ok(items({wireChoice(upper(hexID1), u"Acme"_qs, u"owner"_qs),
                                     wireChoice(lower(hexID2), u"Beta"_qs, u"viewer"_qs)})));
        TASK_AWAIT(all, live.service.workspaces());
        QCOMPARE(live.last().method, QByteArray("GET"));
        QCOMPARE(live.last().target, QByteArray("/v1/me/workspaces"));
        // The choices keep the server's order, and an id sent in upper case equals its lower-case
        // form once parsed.
        QCOMPARE(all, (QList<WorkspaceChoice> {{hexID1, u"Acme"_qs, Role::owner}, {hexID2, u"Beta"_qs, Role::viewer}}));

        live.server.answer(ok(items({})));
        TASK_AWAIT(none, live.service.workspaces());
        QVERIFY(none.isEmpty());

        // A workspace id that is no UUID makes the whole answer unreadable.
        live.server.answer(ok(items({wireChoice(lower(hexID1), u"Acme"_qs, u"owner"_qs),
                                     wireChoice(u"acme"_qs, u"Beta"_qs, u"viewer"_qs)})));
        // The first workspace is good, but it is not returned on its own. The error is the general
        // one and doesn't name the id "acme".
        TASK_FAILS(live.service.workspaces(), mismatch());
    }

    void switchWorkspace()
    {
        LiveFixture live;
        const QString issued = u"wk_live_issued_9e8d7c6b5a"_qs;
        live.server.answer(ok(wireSession(issued)));
        TASK_AWAIT(switched, live.service.switchWorkspace(hexID1));
        QCOMPARE(live.last().method, QByteArray("POST"));
        QCOMPARE(live.last().target, QByteArray("/v1/sessions/current/switch"));
        // The workspace goes in the body, as lower-case text, and not in the request's path.
        QCOMPARE(bodyOf(live.last()), (QJsonObject {{u"tenant_id"_qs, lower(hexID1)}}));
        QCOMPARE(switched, expectedSession(issued));

        // Without a key in the answer, none; the service keeps sending its own.
        live.server.answer(ok(wireSession(std::nullopt)));
        // The request names hexID2 while the scripted answer describes hexID1. The result must
        // follow the answer.
        TASK_AWAIT(keyless, live.service.switchWorkspace(hexID2));
        QCOMPARE(keyless, expectedSession(std::nullopt));
        // The first switch returned a newly issued key, yet this later request still carries
        // liveKey. Using the new key is therefore up to the caller.
        QCOMPARE(live.last().header("Authorization"), "Bearer " + liveKey.toLatin1());

        live.server.answer(problem(403, u"forbidden"_qs));
        TASK_FAILS(live.service.switchWorkspace(hexID2), WenloError::forbidden());
    }

    void createAnotherWorkspace()
    {
        LiveFixture live;
        live.server.answer(ok(wireSession(std::nullopt), 201));
        TASK_AWAIT(result, live.service.createAnotherWorkspace(u" Acme AS "_qs));
        QCOMPARE(live.last().method, QByteArray("POST"));
        QCOMPARE(live.last().target, QByteArray("/v1/me/workspaces"));
        // Unlike signing in with a new workspace, this request has no code, verifier or device,
        // only the name with its spaces kept.
        QCOMPARE(bodyOf(live.last()), (QJsonObject {{u"company_name"_qs, u" Acme AS "_qs}}));
        QCOMPARE(result, expectedSession(std::nullopt));

        live.server.answer(problem(422, u"validation_failed"_qs,
                                   {{u"errors"_qs, QJsonArray {QJsonObject {{u"field"_qs, u"company_name"_qs},
                                                                            {u"message"_qs, u"is too long"_qs}}}}}));
        // The name of 300 letters is passed on as it is, and the refusal is expected in the words
        // of the server's answer.
        TASK_FAILS(live.service.createAnotherWorkspace(QString(300, u'a')),
                   WenloError::invalid({{u"company_name"_qs, u"Is too long."_qs}}));
    }

    void contentLanguage()
    {
        LiveFixture live;
        live.server.answer(ok(wireMe(u"nn"_qs)));
        TASK_AWAIT(account, live.service.setContentLanguage(u"nn"_qs));
        QCOMPARE(live.last().method, QByteArray("PATCH"));
        QCOMPARE(live.last().target, QByteArray("/v1/workspace"));
        // The one key it sets, nothing else.
        QCOMPARE(bodyOf(live.last()), (QJsonObject {{u"content_language"_qs, u"nn"_qs}}));
        // The change answers with the whole current-user document, so the caller gets a complete
        // account and needs no second request to see the new language.
        QCOMPARE(account, expectedAccount(u"nn"_qs));
    }

    // Each code is a near miss or empty. Together the rows show that the code is matched exactly:
    // "EN" is not lowered, " nb" is not trimmed and "en-GB" is not cut down to its language.
    void refusedContentLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("upper case") << u"EN"_qs;
        QTest::newRow("Norwegian in general") << u"no"_qs;
        QTest::newRow("regional") << u"en-GB"_qs;
        QTest::newRow("with a space") << u" nb"_qs;
        QTest::newRow("empty") << QString();
    }

    void refusedContentLanguage()
    {
        QFETCH(QString, code);
        LiveFixture live;
        TASK_FAILS(live.service.setContentLanguage(code),
                   WenloError::invalid({{u"content_language"_qs, KitText::tr("That language isn't supported.")}}));
        // No answer was scripted and no request may have arrived: the code is refused before
        // anything is sent.
        QVERIFY(live.server.received().isEmpty());
    }

    void timeZone_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::newRow("a zone") << u"Europe/Oslo"_qs;
        // Not checked here: the server decides.
        QTest::newRow("empty still sent") << QString();
    }

    void timeZone()
    {
        QFETCH(QString, zone);
        LiveFixture live;
        // The answer leaves out the user, so this also covers an account without a name or an
        // address. Its time zone is fixed and need not match the one that was sent.
        live.server.answer(ok(wireMe(u"en"_qs, false)));
        TASK_AWAIT(account, live.service.setTimeZone(zone));
        QCOMPARE(live.last().method, QByteArray("PATCH"));
        QCOMPARE(live.last().target, QByteArray("/v1/workspace"));
        // For the empty row the key must be present with an empty text. Dropping it would send an
        // object that changes nothing.
        QCOMPARE(bodyOf(live.last()), (QJsonObject {{u"time_zone"_qs, zone}}));
        QCOMPARE(account, expectedAccount(u"en"_qs, false));
    }

    void timeZoneRefused()
    {
        LiveFixture live;
        live.server.answer(problem(422, u"validation_failed"_qs,
                                   {{u"errors"_qs, QJsonArray {QJsonObject {{u"field"_qs, u"time_zone"_qs},
                                                                            {u"message"_qs, u"unknown zone"_qs}}}}}));
        // The zone isn't checked before sending, unlike a content language: the error is the
        // server's own, with "unknown zone" made into a sentence.
        TASK_FAILS(live.service.setTimeZone(u"Mars/Olympus"_qs),
                   WenloError::invalid({{u"time_zone"_qs, u"Unknown zone."_qs}}));
    }

    // Makes the rows from the same table that failures() reads, so a call added to calls() is
    // covered by both without further changes.
    void failures_data() { addCallRows(calls()); }

    void failures()
    {
        // The row carries only a position, which is valid because calls() returns the same table
        // each time.
        QFETCH(int, index);
        checkFailures(calls()[index]);
    }

    // The created key's secret never reaches a log line or an error's text,
    // whatever happened above.
    void cleanupTestCase() { m_leaks.verifyNoneShows({secret}); }

private:
    // Kept out of the private slots because Qt Test would otherwise take it for a test. A call
    // that is refused locally can't be used here: setContentLanguage needs a code it accepts, such
    // as "de", or no request would reach the server.
    static const std::vector<LiveCallCase> &calls()
    {
        // Static, so the reference returned stays valid until the program ends and the table is
        // built only on first use.
        static const std::vector<LiveCallCase> all {
            {"members", LIVE_CALL(service.members()), 401, 403},
            {"remove member", LIVE_CALL(service.removeMember(hexID1)), 409, 422},
            {"invites", LIVE_CALL(service.invites()), 403, 404},
            {"create invite", LIVE_CALL(service.createInvite(QStringLiteral("a@b.c"), Role::viewer)), 422, 404},
            {"revoke invite", LIVE_CALL(service.revokeInvite(hexID1)), 404, 409},
            {"audit log", LIVE_CALL(service.auditLog(std::nullopt)), 400, 404},
            {"API keys", LIVE_CALL(service.apiKeys()), 403, 404},
            {"create API key", LIVE_CALL(service.createAPIKey(QStringLiteral("k"), Role::viewer)), 422, 409},
            {"revoke API key", LIVE_CALL(service.revokeAPIKey(hexID1)), 404, 400},
            {"workspaces", LIVE_CALL(service.workspaces()), 404, 409},
            {"switch workspace", LIVE_CALL(service.switchWorkspace(hexID1)), 409, 422},
            {"another workspace", LIVE_CALL(service.createAnotherWorkspace(QStringLiteral("Acme"))), 422, 429},
            {"end session", LIVE_CALL(service.endSession()), 404, 403},
            {"content language", LIVE_CALL(service.setContentLanguage(QStringLiteral("de"))), 422, 404},
            {"time zone", LIVE_CALL(service.setTimeZone(QStringLiteral("UTC"))), 403, 409},
        };
        return all;
    }
};

// Provides main() with an event loop but no GUI; the moc output is included below because the
// Q_OBJECT class lives in this source file.
QTEST_GUILESS_MAIN(LiveWorkspaceTest)
#include "tst_live_workspace.moc"
