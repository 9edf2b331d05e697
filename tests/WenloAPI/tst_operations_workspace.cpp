// Every workspace, session and OAuth operation over loopback HTTP: its
// success answer and a documented error answer, one table row each.

#include "OperationTesting.h"

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;
namespace S = Components::Schemas;
namespace Op = Operations;

namespace {

// Success and error answers share the page.html body, so the status is what tells them apart. The
// content type carries a charset parameter while htmlOnly below holds the bare type, so the two
// strings are not equal as they stand.
ScriptedAnswer htmlAnswer(int status)
{
    return {status, "text/html; charset=utf-8", ScriptedAnswer::fixture(u"page.html"_s)};
}

} // namespace

// Qt Test finds the private slots through the meta-object and pairs exchanges with exchanges_data
// by the _data suffix. It fills the table first and then runs exchanges once per row; the other
// two slots have no table and run once. Renaming one half of the pair without the other breaks the
// link.
class TestOperationsWorkspace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Builds the shared payloads first, then the rows. Where a success row and an error row use
    // the same payload, they send the same request and differ in the scripted answer. The row name
    // joins operation and outcome, as in "getMe unauthorized", and is what a failure report shows.
    void exchanges_data()
    {
        // Name and type must agree with QFETCH(OperationRow, row) in exchanges: Qt Test looks the
        // column up by this name and aborts when the type differs.
        QTest::addColumn<OperationRow>("row");
        // These go in as the last argument of row. problemOnly goes with operations whose success
        // is a 204 without a body, jsonOnly with those that have no problem document among their
        // rows, and htmlOnly with the two that answer a browser.
        const QByteArray problemOnly = "application/problem+json";
        const QByteArray jsonOnly = "application/json";
        const QByteArray htmlOnly = "text/html";

        // The rows name "name" and "role" as the body's keys, which are the two members set here.
        // The lists have to follow if another member is set.
        S::CreateAPIKey key;
        key.name = u"CI"_s;
        key.role = S::Role::editor;
        const Op::CreateSession::JsonPayload session {u"code"_s, u"verifier"_s};
        const Op::JoinWaitlist::JsonPayload waitlist {.email = u"a@b.no"_s,
                                                      .language = Op::JoinWaitlist::JsonPayload::LanguagePayload::nb,
                                                      .platform = Op::JoinWaitlist::JsonPayload::PlatformPayload::other};
        // The four strings are matched by position: code, verifier, company name, device. Swapping
        // two would still compile, and the key lists in the rows would not show it, since they
        // hold field names and no values.
        const Op::CreateWorkspace::JsonPayload workspace {u"code"_s, u"verifier"_s, u"Acme"_s, u"Mac"_s};
        // A partial update: the one member set here is the one key, content_language, that the
        // PATCH rows name.
        Op::UpdateWorkspace::JsonPayload language;
        language.contentLanguage = Op::UpdateWorkspace::JsonPayload::ContentLanguagePayload::nn;
        const Op::CreateInvite::JsonPayload invite {u"a@b.no"_s, S::Role::viewer};
        Op::RegisterOAuthClient::JsonPayload registration;
        registration.redirectUris = {u"http://127.0.0.1:9/cb"_s};
        registration.tokenEndpointAuthMethod =
            Op::RegisterOAuthClient::JsonPayload::TokenEndpointAuthMethodPayload::none;
        // The space in the state is deliberate: it has to reach the URL as s%20t. The expected URL
        // also holds response_type=code and code_challenge_method=S256, which are not set here and
        // so must come from the query type itself.
        Op::AuthorizeOAuth::Query authorize;
        authorize.clientId = u"c1"_s;
        authorize.codeChallenge = u"abc"_s;
        authorize.state = u"s t"_s;
        // The space in "r t" checks form encoding, where it becomes a plus sign:
        // refresh_token=r+t. The same character in the authorize query above is expected as %20,
        // so the two encoders cannot be swapped for one another.
        Op::OauthToken::UrlEncodedFormPayload refresh;
        refresh.grantType = Op::OauthToken::UrlEncodedFormPayload::GrantTypePayload::refreshToken;
        refresh.refreshToken = u"r t"_s;
        // By position these are the token, its type hint, the client id and the client secret. The
        // expected form text has another order, client_id, client_secret, token, token_type_hint,
        // so the encoder's order is not the order of this list.
        Op::RevokeOAuthToken::UrlEncodedFormPayload revoke {u"tok"_s, u"refresh_token"_s, u"c1"_s, u"s"_s};

        // The arguments of row are the client method, its input, the HTTP verb, the request
        // target, the JSON body's keys and the scripted answer, with the media type as an optional
        // last one. An empty key list goes with requests that send no JSON body.
        QTest::newRow("health ok") << row(&Client::health, {}, "GET", "/healthz", {}, jsonAnswer(200, "health.json"));
        QTest::newRow("health serviceUnavailable")
            << row(&Client::health, {}, "GET", "/healthz", {}, problemAnswer(503));
        QTest::newRow("getMe ok") << row(&Client::getMe, {}, "GET", "/v1/me", {}, jsonAnswer(200, "me.json"));
        QTest::newRow("getMe unauthorized") << row(&Client::getMe, {}, "GET", "/v1/me", {}, problemAnswer(401));
        QTest::newRow("listAPIKeys ok") << row(&Client::listAPIKeys, {}, "GET", "/v1/api-keys", {},
                                               jsonAnswer(200, "api_keys.json"));
        QTest::newRow("listAPIKeys forbidden")
            << row(&Client::listAPIKeys, {}, "GET", "/v1/api-keys", {}, problemAnswer(403));
        QTest::newRow("createAPIKey created") << row(&Client::createAPIKey, {.body = {key}}, "POST", "/v1/api-keys",
                                                     QStringList {u"name"_s, u"role"_s},
                                                     jsonAnswer(201, "created_api_key.json"));
        QTest::newRow("createAPIKey unprocessableContent")
            << row(&Client::createAPIKey, {.body = {key}}, "POST", "/v1/api-keys", QStringList {u"name"_s, u"role"_s},
                   problemAnswer(422));
        // The slash in "k/1" must leave as %2F. Sent raw, it would split the id into two path
        // segments and address a different resource.
        QTest::newRow("revokeAPIKey noContent") << row(&Client::revokeAPIKey, {.path = {u"k/1"_s}}, "DELETE",
                                                       "/v1/api-keys/k%2F1", {}, emptyAnswer(204), problemOnly);
        QTest::newRow("revokeAPIKey notFound") << row(&Client::revokeAPIKey, {.path = {u"k"_s}}, "DELETE",
                                                      "/v1/api-keys/k", {}, problemAnswer(404), problemOnly);
        // Both query members are set, giving limit=20&before=41 in that order. The badRequest row
        // below passes an empty input and expects the bare path, so unset members must add neither
        // a key nor a question mark.
        QTest::newRow("listAuditLog ok") << row(&Client::listAuditLog, {.query = {.limit = 20, .before = 41}}, "GET",
                                                "/v1/audit-log?limit=20&before=41", {},
                                                jsonAnswer(200, "audit_page.json"));
        QTest::newRow("listAuditLog badRequest")
            << row(&Client::listAuditLog, {}, "GET", "/v1/audit-log", {}, problemAnswer(400));
        QTest::newRow("listMembers ok") << row(&Client::listMembers, {}, "GET", "/v1/members", {},
                                               jsonAnswer(200, "members.json"));
        QTest::newRow("listMembers unauthorized")
            << row(&Client::listMembers, {}, "GET", "/v1/members", {}, problemAnswer(401));
        QTest::newRow("removeMember noContent") << row(&Client::removeMember, {.path = {u"u1"_s}}, "DELETE",
                                                       "/v1/members/u1", {}, emptyAnswer(204), problemOnly);
        QTest::newRow("removeMember conflict") << row(&Client::removeMember, {.path = {u"u1"_s}}, "DELETE",
                                                      "/v1/members/u1", {}, problemAnswer(409), problemOnly);
        // This operation has a success row alone, and its media type is plain JSON, without the
        // problem type.
        QTest::newRow("listSignInProviders ok") << row(&Client::listSignInProviders, {}, "GET", "/v1/auth/providers",
                                                       {}, jsonAnswer(200, "providers.json"), jsonOnly);
        QTest::newRow("createSession ok")
            << row(&Client::createSession, {.body = {session}}, "POST", "/v1/sessions",
                   QStringList {u"code"_s, u"code_verifier"_s}, jsonAnswer(200, "session.json"));
        QTest::newRow("createSession forbidden")
            << row(&Client::createSession, {.body = {session}}, "POST", "/v1/sessions",
                   QStringList {u"code"_s, u"code_verifier"_s}, problemAnswer(403));
        // Success here is 202, not 200, so the client has to treat it as a documented answer of
        // its own. The two enum members travel as text under language and platform.
        QTest::newRow("joinWaitlist accepted")
            << row(&Client::joinWaitlist, {.body = {waitlist}}, "POST", "/v1/waitlist",
                   QStringList {u"email"_s, u"language"_s, u"platform"_s}, jsonAnswer(202, "joined.json"));
        QTest::newRow("joinWaitlist tooManyRequests")
            << row(&Client::joinWaitlist, {.body = {waitlist}}, "POST", "/v1/waitlist",
                   QStringList {u"email"_s, u"language"_s, u"platform"_s}, problemAnswer(429));
        // The session to end is not passed in: the path has the fixed word "current", and the
        // input stays empty.
        QTest::newRow("endSession noContent") << row(&Client::endSession, {}, "DELETE", "/v1/sessions/current", {},
                                                     emptyAnswer(204), problemOnly);
        QTest::newRow("endSession unauthorized") << row(&Client::endSession, {}, "DELETE", "/v1/sessions/current", {},
                                                        problemAnswer(401), problemOnly);
        // The 201 answer is read from session.json, the fixture createSession uses, so creating a
        // workspace yields the same kind of result as signing in. createAnotherWorkspace and
        // switchWorkspace below reuse it too.
        QTest::newRow("createWorkspace created")
            << row(&Client::createWorkspace, {.body = {workspace}}, "POST", "/v1/workspaces",
                   QStringList {u"code"_s, u"code_verifier"_s, u"company_name"_s, u"device"_s},
                   jsonAnswer(201, "session.json"));
        QTest::newRow("createWorkspace conflict")
            << row(&Client::createWorkspace, {.body = {workspace}}, "POST", "/v1/workspaces",
                   QStringList {u"code"_s, u"code_verifier"_s, u"company_name"_s, u"device"_s}, problemAnswer(409));
        QTest::newRow("listMyWorkspaces ok") << row(&Client::listMyWorkspaces, {}, "GET", "/v1/me/workspaces", {},
                                                    jsonAnswer(200, "workspace_choices.json"));
        QTest::newRow("listMyWorkspaces notFound")
            << row(&Client::listMyWorkspaces, {}, "GET", "/v1/me/workspaces", {}, problemAnswer(404));
        QTest::newRow("createAnotherWorkspace created")
            << row(&Client::createAnotherWorkspace, {.body = {Op::CreateAnotherWorkspace::JsonPayload {u"Acme 2"_s}}}, "POST", "/v1/me/workspaces",
                   QStringList {u"company_name"_s}, jsonAnswer(201, "session.json"));
        QTest::newRow("createAnotherWorkspace unprocessableContent")
            << row(&Client::createAnotherWorkspace, {.body = {Op::CreateAnotherWorkspace::JsonPayload {u""_s}}}, "POST", "/v1/me/workspaces",
                   QStringList {u"company_name"_s}, problemAnswer(422));
        // The workspace id "t2" goes out as tenant_id in the body, while the path keeps pointing
        // at the current session.
        QTest::newRow("switchWorkspace ok")
            << row(&Client::switchWorkspace, {.body = {Op::SwitchWorkspace::JsonPayload {u"t2"_s}}}, "POST", "/v1/sessions/current/switch",
                   QStringList {u"tenant_id"_s}, jsonAnswer(200, "session.json"));
        QTest::newRow("switchWorkspace forbidden")
            << row(&Client::switchWorkspace, {.body = {Op::SwitchWorkspace::JsonPayload {u"t2"_s}}}, "POST", "/v1/sessions/current/switch",
                   QStringList {u"tenant_id"_s}, problemAnswer(403));
        // The answer is the me.json fixture that getMe reads as well, so a change to that file
        // affects both rows.
        QTest::newRow("updateWorkspace ok")
            << row(&Client::updateWorkspace, {.body = {language}}, "PATCH", "/v1/workspace",
                   QStringList {u"content_language"_s}, jsonAnswer(200, "me.json"));
        QTest::newRow("updateWorkspace badRequest")
            << row(&Client::updateWorkspace, {.body = {language}}, "PATCH", "/v1/workspace",
                   QStringList {u"content_language"_s}, problemAnswer(400));
        QTest::newRow("listInvites ok") << row(&Client::listInvites, {}, "GET", "/v1/invites", {},
                                               jsonAnswer(200, "invites.json"));
        QTest::newRow("listInvites forbidden")
            << row(&Client::listInvites, {}, "GET", "/v1/invites", {}, problemAnswer(403));
        QTest::newRow("createInvite created") << row(&Client::createInvite, {.body = {invite}}, "POST", "/v1/invites",
                                                     QStringList {u"email"_s, u"role"_s}, jsonAnswer(201, "invite.json"));
        QTest::newRow("createInvite conflict") << row(&Client::createInvite, {.body = {invite}}, "POST", "/v1/invites",
                                                      QStringList {u"email"_s, u"role"_s}, problemAnswer(409));
        QTest::newRow("revokeInvite noContent") << row(&Client::revokeInvite, {.path = {u"i"_s}}, "DELETE",
                                                       "/v1/invites/i", {}, emptyAnswer(204), problemOnly);
        QTest::newRow("revokeInvite badRequest") << row(&Client::revokeInvite, {.path = {u"i"_s}}, "DELETE",
                                                        "/v1/invites/i", {}, problemAnswer(400), problemOnly);

        // The two metadata documents sit outside /v1 and have a success row alone.
        QTest::newRow("getProtectedResourceMetadata ok")
            << row(&Client::getProtectedResourceMetadata, {}, "GET", "/.well-known/oauth-protected-resource/mcp", {},
                   jsonAnswer(200, "protected_resource.json"), jsonOnly);
        QTest::newRow("getAuthorizationServerMetadata ok")
            << row(&Client::getAuthorizationServerMetadata, {}, "GET", "/.well-known/oauth-authorization-server", {},
                   jsonAnswer(200, "authorization_server.json"), jsonOnly);
        QTest::newRow("registerOAuthClient created")
            << row(&Client::registerOAuthClient, {.body = {registration}}, "POST", "/oauth/register",
                   QStringList {u"redirect_uris"_s, u"token_endpoint_auth_method"_s},
                   jsonAnswer(201, "registered_client.json"), jsonOnly);
        // OAuth errors arrive as plain JSON from oauth_error.json, not as
        // application/problem+json. That is why problemAnswer is not used for this operation, nor
        // for the token and revoke rows further down.
        QTest::newRow("registerOAuthClient badRequest")
            << row(&Client::registerOAuthClient, {.body = {registration}}, "POST", "/oauth/register",
                   QStringList {u"redirect_uris"_s, u"token_endpoint_auth_method"_s},
                   jsonAnswer(400, "oauth_error.json"), jsonOnly);
        // The redirect is itself the success answer: status 302, no content type, no body, and the
        // result in the Location header. Following it would lose the answer this row is about.
        QTest::newRow("authorizeOAuth found")
            << row(&Client::authorizeOAuth, {.query = authorize}, "GET",
                   "/oauth/authorize?response_type=code&client_id=c1&state=s%20t&code_challenge=abc&code_challenge_method=S256",
                   {}, ScriptedAnswer {302, "", "", {{"Location", "http://127.0.0.1:9/cb?code=x"}}}, htmlOnly);
        QTest::newRow("authorizeOAuth badRequest")
            << row(&Client::authorizeOAuth, {.query = authorize}, "GET",
                   "/oauth/authorize?response_type=code&client_id=c1&state=s%20t&code_challenge=abc&code_challenge_method=S256",
                   {}, htmlAnswer(400), htmlOnly);
        // The key list stays empty because the body is a form and not JSON; withForm adds the
        // exact text expected instead. That text holds grant_type and refresh_token, the two
        // members set above, so unset ones must not appear as empty pairs.
        QTest::newRow("oauthToken ok") << withForm(row(&Client::oauthToken, {.body = {refresh}}, "POST", "/oauth/token",
                                                       {}, jsonAnswer(200, "token.json"), jsonOnly),
                                                   "grant_type=refresh_token&refresh_token=r+t");
        QTest::newRow("oauthToken unauthorized")
            << withForm(row(&Client::oauthToken, {.body = {refresh}}, "POST", "/oauth/token", {},
                            jsonAnswer(401, "oauth_error.json"), jsonOnly),
                        "grant_type=refresh_token&refresh_token=r+t");
        // Success is a text/plain body although the row passes jsonOnly, which fits the JSON error
        // of the next row. Reading this answer must therefore not depend on its body being JSON.
        QTest::newRow("revokeOAuthToken ok")
            << withForm(row(&Client::revokeOAuthToken, {.body = {revoke}}, "POST", "/oauth/revoke", {},
                            ScriptedAnswer {200, "text/plain", "revoked"}, jsonOnly),
                        "client_id=c1&client_secret=s&token=tok&token_type_hint=refresh_token");
        QTest::newRow("revokeOAuthToken unauthorized")
            << withForm(row(&Client::revokeOAuthToken, {.body = {revoke}}, "POST", "/oauth/revoke", {},
                            jsonAnswer(401, "oauth_error.json"), jsonOnly),
                        "client_id=c1&client_secret=s&token=tok&token_type_hint=refresh_token");
        // With both members set the target is state=s&code=c, in that order. The badRequest row
        // leaves the input empty and expects no query at all.
        QTest::newRow("oauthCallback ok") << row(&Client::oauthCallback, {.query = {.state = u"s"_s, .code = u"c"_s}},
                                                 "GET", "/v1/oauth/callback?state=s&code=c", {}, htmlAnswer(200),
                                                 htmlOnly);
        QTest::newRow("oauthCallback badRequest") << row(&Client::oauthCallback, {}, "GET", "/v1/oauth/callback", {},
                                                         htmlAnswer(400), htmlOnly);
    }
    // A failing row is reported under its name, and the rows after it still run.
    void exchanges()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row);
    }

    // The type name must match in case as well: the lower-case "bearer" is refused with a
    // DecodingError.
    void tokenTypeIsExact()
    {
        Op::OauthToken::UrlEncodedFormPayload form;
        form.code = u"c"_s;
        // Parsing stands outside the throwing check below, so a slip in the JSON text itself could
        // not pass for the refusal under test.
        const auto lower = Wire::readJson(R"({"access_token":"a","token_type":"bearer","expires_in":1,"refresh_token":"r","scope":"s"})");
        QVERIFY_THROWS_EXCEPTION(Wire::DecodingError, Wire::decode<Op::OauthToken::Token>(lower));
        // Secrets of the form and the token print masked.
        QString printed;
        // The temporary QDebug is gone at the end of this statement, so the text is complete when
        // it is searched. The search includes the quotes that QDebug puts round a QString, because
        // a bare c could also come from a field name such as code.
        QDebug(&printed) << Op::OauthToken::Input {.body = {form}}.body;
        QVERIFY2(!printed.contains(u"\"c\""_s), qPrintable(printed));
    }

    // Covers both policies: one body type refuses a key it does not know, the other lets it pass.
    void closedRequestBodiesRejectUnknownKeys()
    {
        // tenant_id is present and a string, which leaves "extra" as the one reason to throw.
        const auto extra = Wire::readJson(R"({"tenant_id":"t","extra":1})");
        QVERIFY_THROWS_EXCEPTION(Wire::DecodingError, Wire::decode<Op::SwitchWorkspace::JsonPayload>(extra));
        // The client registration is open, so the same extra key decodes without an error here. An
        // empty redirect_uris list is accepted as well and reads as size 0.
        const auto registration = Wire::readJson(R"({"redirect_uris":[],"extra":1})");
        QCOMPARE(Wire::decode<Op::RegisterOAuthClient::JsonPayload>(registration).redirectUris.size(), 0);
    }
};

// A QCoreApplication is enough, as the exchanges need an event loop but no GUI. The moc include
// that follows must stay, because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestOperationsWorkspace)
#include "tst_operations_workspace.moc"
