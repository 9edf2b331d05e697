// Sign-in before a key exists, over real HTTP against a scripted server on
// 127.0.0.1; and no secret of the sign-in reaches a log line or an error.

#include "LiveTesting.h"

#include "WenloKit/Live/LiveSessionAPI.h"

#include <QLoggingCategory>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Requests must carry both values unchanged, and cleanupTestCase searches for them afterwards, so
// each has to be text that would not turn up in a log line or an error by chance.
const SignInGrant grant {u"code-5c1d9e"_qs, u"verifier-Q2xpZW50U2VjcmV0VmFsdWU"_qs};
const QString issuedKey = u"wk_issued_0b7e44c1d2"_qs;
// Has to stay lower case: createSession passes an id parsed from the upper-case form and expects
// this spelling in the request body.
const QString tenant = u"8c3d4e5f-6a7b-4c8d-9e0f-1a2b3c4d5e6f"_qs;

// The tenantID argument changes only the workspace entry; the top-level tenant_id stays the same.
// A row that passes "42" therefore breaks one id and leaves the rest of the answer good.
QJsonObject session(const QString &tenantID = tenant, bool withKey = true)
{
    QJsonObject body {{u"user"_qs, QJsonObject {{u"id"_qs, u"u1"_qs}, {u"email"_qs, u"kari@example.com"_qs},
                                               {u"name"_qs, u"Kari"_qs}}},
                      {u"workspaces"_qs, QJsonArray {QJsonObject {{u"tenant_id"_qs, tenantID},
                                                                  {u"slug"_qs, u"acme"_qs},
                                                                  {u"name"_qs, u"Acme"_qs},
                                                                  {u"role"_qs, u"admin"_qs}}}},
                      {u"tenant_id"_qs, tenant},
                      {u"expires_at"_qs, createdText}};
    if (withKey)
        body.insert(u"api_key"_qs, issuedKey);
    return body;
}

// The session answer with a second workspace after the first, good one.
QJsonObject withSecondWorkspace(const QJsonObject &second)
{
    QJsonObject body = session();
    // toArray() returns a copy, so the longer array has to be inserted again below. Appending
    // alone would leave the body with one workspace.
    QJsonArray workspaces = body[u"workspaces"_qs].toArray();
    workspaces.append(second);
    body.insert(u"workspaces"_qs, workspaces);
    return body;
}

} // namespace

// Each test scripts the server's answers first, then makes the calls and compares both the request
// that arrived and the result. Qt Test runs initTestCase first and cleanupTestCase last, so errors
// that failures and unreachable put into m_leaks are all there when the final search for secrets
// runs.
class LiveSessionTest : public QObject
{
    Q_OBJECT

    LeakWatch m_leaks;

private Q_SLOTS:
    void initTestCase()
    {
        // Debug lines are switched on for the logging categories so that the search for secrets
        // covers them too; a line that is filtered out could not be caught.
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    }

    void signInProviders()
    {
        QNetworkAccessManager network;
        ScenarioServer server;
        LiveSessionAPI sessions({&network});
        server.answer(ok({{u"items"_qs, QJsonArray {QJsonObject {{u"id"_qs, u"google"_qs}, {u"name"_qs, u"Google"_qs}},
                                                    QJsonObject {{u"id"_qs, u"microsoft"_qs},
                                                                 {u"name"_qs, u"Microsoft"_qs}}}}}));
        // The request is expected to say "nb" for this locale: the language alone, without the
        // country.
        const LocaleScope norwegian(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        TASK_AWAIT(providers, sessions.signInProviders(server.url()));
        QCOMPARE(providers, QList<SignInProvider>({{u"google"_qs, u"Google"_qs}, {u"microsoft"_qs, u"Microsoft"_qs}}));
        QCOMPARE(server.received().last().target, QByteArray("/v1/auth/providers"));
        // The service was built from a network manager and no key, so there is nothing to send as
        // authorization.
        QCOMPARE(server.received().last().header("Authorization"), std::nullopt);
        QCOMPARE(server.received().last().header("Accept-Language"), QByteArray("nb"));

        // Any documented problem is not documented here: its status decides.
        server.answer(problem(404, u"not_found"_qs));
        // The same status and code give a server error carrying "not_found" when createSession
        // meets them in failures(); here only the number 404 survives.
        TASK_FAILS(sessions.signInProviders(server.url()), WenloError::unexpectedStatus(404));
    }

    void createSession()
    {
        QNetworkAccessManager network;
        ScenarioServer server;
        LiveSessionAPI sessions({&network});
        server.answer(ok(session()));
        // The workspace id is parsed from upper-case text, which QUuid accepts, and must still go
        // out in lower case.
        TASK_AWAIT(result, sessions.createSession(server.url(), grant, u"Kari's laptop"_qs,
                                                  QUuid::fromString(tenant.toUpper())));
        const ReceivedRequest &request = server.received().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, QByteArray("/v1/sessions"));
        QCOMPARE(request.header("Authorization"), std::nullopt);
        // Whole objects are compared, so an extra key in the request fails the test just as a
        // missing one does. The order of keys doesn't matter.
        QCOMPARE(bodyOf(request), (QJsonObject {{u"code"_qs, grant.code},
                                                {u"code_verifier"_qs, grant.verifier},
                                                {u"device"_qs, u"Kari's laptop"_qs},
                                                {u"tenant_id"_qs, tenant}}));
        QCOMPARE(result, (SessionResult {u"Kari"_qs, u"kari@example.com"_qs,
                                         {WorkspaceChoice {QUuid::fromString(tenant), u"Acme"_qs, Role::admin}},
                                         issuedKey}));

        // Without a workspace the key is left out; an empty device is still sent.
        server.answer(ok(session(tenant, false)));
        TASK_AWAIT(keyless, sessions.createSession(server.url(), grant, QString(), std::nullopt));
        QCOMPARE(bodyOf(server.received().last()),
                 (QJsonObject {{u"code"_qs, grant.code}, {u"code_verifier"_qs, grant.verifier}, {u"device"_qs, u""_qs}}));
        // No api_key in the answer gives no key at all, which sessionAnswer tells apart from a key
        // that is present but empty.
        QCOMPARE(keyless.apiKey, std::nullopt);
    }

    void sessionAnswer()
    {
        // Ids in either case, the server's order, and an empty key that
        // stays an empty key rather than none.
        QNetworkAccessManager network;
        ScenarioServer server;
        LiveSessionAPI sessions({&network});
        QJsonObject body = withSecondWorkspace({{u"tenant_id"_qs, u"0199A000-0000-7000-8000-00000000000B"_qs},
                                                {u"slug"_qs, u"beta"_qs},
                                                {u"name"_qs, u"Beta"_qs},
                                                {u"role"_qs, u"viewer"_qs}});
        // Replaces the issued key that session() has already put in the body.
        body.insert(u"api_key"_qs, u""_qs);
        server.answer(ok(body));
        TASK_AWAIT(result, sessions.createSession(server.url(), grant, u"Laptop"_qs, std::nullopt));
        QCOMPARE(result.workspaces,
                 (QList<WorkspaceChoice> {
                     {QUuid::fromString(tenant), u"Acme"_qs, Role::admin},
                     {QUuid::fromString(u"0199a000-0000-7000-8000-00000000000b"_qs), u"Beta"_qs, Role::viewer}}));
        // Comparing with an optional that holds a value is what matters here: an absent key would
        // be std::nullopt and fail, although both would look empty to a caller that only reads the
        // text.
        QCOMPARE(result.apiKey, std::optional(QString()));
    }

    void createWorkspace()
    {
        QNetworkAccessManager network;
        ScenarioServer server;
        LiveSessionAPI sessions({&network});
        // Creating answers 201 instead of 200, and the body is read in the same way.
        server.answer(ok(session(), 201));
        TASK_AWAIT(result, sessions.createWorkspace(server.url(), grant, u" Acme AS "_qs, u"Laptop"_qs));
        QCOMPARE(server.received().last().target, QByteArray("/v1/workspaces"));
        // The spaces around the company name must arrive untrimmed, and no tenant_id is sent.
        QCOMPARE(bodyOf(server.received().last()), (QJsonObject {{u"code"_qs, grant.code},
                                                                 {u"code_verifier"_qs, grant.verifier},
                                                                 {u"company_name"_qs, u" Acme AS "_qs},
                                                                 {u"device"_qs, u"Laptop"_qs}}));
        QCOMPARE(result.apiKey, issuedKey);
    }

    // Each row pairs one scripted answer with the error createSession must make of it. The column
    // types have to match those that failures() fetches.
    void failures_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<WenloError>("expected");
        // Status 401 wins over the code: "forbidden" in the body must not turn this into a
        // forbidden error.
        QTest::newRow("401 whatever the code") << problem(401, u"forbidden"_qs) << WenloError::unauthenticated();
        QTest::newRow("not found stays the server's code")
            << problem(404, u"not_found"_qs, {{u"detail"_qs, u"No such workspace"_qs}})
            << WenloError::server(u"not_found"_qs, u"No such workspace"_qs);
        // No detail is passed in this row, so the expected text is the problem's title. The row
        // above has a detail and expects that instead.
        QTest::newRow("unauthenticated code under 403") << problem(403, u"unauthenticated"_qs)
                                                        << WenloError::server(u"unauthenticated"_qs, u"The title"_qs);
        // The message is made into a sentence, from "expired" to "Expired.", while the field name
        // stays exactly as sent.
        QTest::newRow("validation keeps the field's prefix")
            << problem(400, u"validation_failed"_qs,
                       {{u"errors"_qs, QJsonArray {QJsonObject {{u"field"_qs, u"fields.code"_qs},
                                                                {u"message"_qs, u"expired"_qs}}}}})
            << WenloError::invalid({{u"fields.code"_qs, u"Expired."_qs}});
        // The adjacent literals form one string, which has to match the library's wording letter
        // for letter or the rows using it fail.
        const WenloError mismatch = WenloError::server(
            u"invalid_response"_qs,
            KitText::tr("The server's answer didn't match this version of Wenlo. Make sure the app and the server "
                        "are both up to date, then try again."));
        QTest::newRow("a workspace id that is no UUID") << ok(session(u"42"_qs)) << mismatch;
        // One bad workspace fails the whole answer, the good one before it too.
        QTest::newRow("a second workspace's id in braces")
            << ok(withSecondWorkspace({{u"tenant_id"_qs, u"{0199a000-0000-7000-8000-00000000000b}"_qs},
                                       {u"slug"_qs, u"b"_qs},
                                       {u"name"_qs, u"B"_qs},
                                       {u"role"_qs, u"owner"_qs}}))
            << mismatch;
        QTest::newRow("a second workspace without an id")
            << ok(withSecondWorkspace({{u"slug"_qs, u"b"_qs}, {u"name"_qs, u"B"_qs}, {u"role"_qs, u"owner"_qs}}))
            << mismatch;
        // Only the role is changed, in copies that are put back one level at a time. The id and
        // names stay good, so the role alone must cause the mismatch.
        QTest::newRow("an unknown role") << ok([] {
            QJsonObject body = session();
            QJsonObject workspace = body[u"workspaces"_qs].toArray()[0].toObject();
            workspace.insert(u"role"_qs, u"janitor"_qs);
            body.insert(u"workspaces"_qs, QJsonArray {workspace});
            return body;
        }()) << mismatch;
        // With a status the call doesn't expect, the code "internal" is dropped and only the
        // number is reported.
        QTest::newRow("undocumented") << problem(500, u"internal"_qs) << WenloError::unexpectedStatus(500);
    }

    void failures()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(WenloError, expected);
        QNetworkAccessManager network;
        ScenarioServer server;
        LiveSessionAPI sessions({&network});
        // Queued twice because the same call is made twice below: once to keep its error for the
        // leak search, once to compare it with the expected one.
        server.answer(answer);
        server.answer(answer);
        const auto outcome = outcomeOf(sessions.createSession(server.url(), grant, u"Laptop"_qs, std::nullopt));
        m_leaks.note(outcome.error);
        TASK_FAILS(sessions.createSession(server.url(), grant, u"Laptop"_qs, std::nullopt), expected);
    }

    void unreachable()
    {
        QNetworkAccessManager network;
        ScenarioServer silent;
        silent.answer(neverAnswered());
        // The short timeout ends the wait for an answer that never comes; here that takes 200
        // milliseconds.
        LiveSessionAPI sessions({&network, std::chrono::milliseconds(200)});
        const auto outcome = outcomeOf(sessions.createSession(silent.url(), grant, u"Laptop"_qs, std::nullopt));
        // Only the kind of error is checked, not its text; on failure the whole outcome is
        // printed.
        QVERIFY2(outcome.error && outcome.error->isUnreachable(), qPrintable(outcome.describe()));
        m_leaks.note(outcome.error);
    }

    // The grant, its verifier and the keys never reach a log line or an
    // error's text, whatever happened above.
    void cleanupTestCase() { m_leaks.verifyNoneShows({grant.code, grant.verifier, issuedKey, liveKey}); }
};

// Runs the tests with an event loop but no GUI. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(LiveSessionTest)
#include "tst_live_session.moc"
