// The connector and connection operations over loopback HTTP: their success
// answers and documented error answers, one table row each, the statuses
// they leave undocumented, and answers that do not fit.

#include "OperationTesting.h"

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;
namespace S = Components::Schemas;
namespace Op = Operations;

namespace {

using Decode = std::function<void(const QByteArray &)>;

// Wraps the decoding of one payload type in a function that no longer mentions the type, so rows
// for different operations can share a single Decode column. The decoded value is discarded on
// purpose: returning normally means the JSON was accepted, and an exception from fromJson passes
// through to the caller.
template <class Payload>
Decode decoderOf()
{
    return [](const QByteArray &json) { (void)Wire::fromJson<Payload>(json); };
}

} // namespace

// Makes the function type known to Qt's meta-type system, so that addColumn and QFETCH can carry
// it. The macro specializes a Qt template and therefore has to stand outside the anonymous
// namespace, after the alias and ahead of its first use.
Q_DECLARE_METATYPE(Decode)

class TestOperationsConnections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Groups the rows by operation. The payloads at the top differ in which optional members are
    // set, because the rows check that exactly those members turn up as keys in the request.
    void exchanges_data()
    {
        QTest::addColumn<OperationRow>("row");

        // Name, config and sensitivity stay unset, so the body is expected to hold "kind" and
        // nothing else. The same payload serves the two error rows.
        Op::CreateConnection::JsonPayload kindOnly;
        kindOnly.kind = u"gmail"_s;
        Op::CreateConnection::JsonPayload everything;
        everything.kind = u"google_drive"_s;
        everything.name = u"Drive"_s;
        // The nested object has its own member, days, but the row lists "config" alone: the
        // expected keys are those of the outermost object.
        S::ConnectionConfig thirtyDays;
        thirtyDays.days = 30;
        everything.config = thirtyDays;
        everything.sensitivity = S::Sensitivity::restricted;
        Op::UpdateConnection::JsonPayload pause;
        pause.paused = true;
        Op::UpdateConnection::JsonPayload syncEverything;
        // False is a value and not the same as unset. The key test_sync has to be sent, or the
        // server could not tell that the test sync should end.
        syncEverything.testSync = false;
        Op::UpdateConnection::JsonPayload renameAndShare;
        renameAndShare.name = u"Mail"_s;
        // The leading underscore is needed because public is a C++ keyword.
        renameAndShare.sensitivity = S::Sensitivity::_public;
        // The second member is the client id. As nullopt it is left out of the body, so the rows
        // with this payload expect just "token", while those with clientSecret expect "client_id"
        // as well.
        const Op::SetConnectionToken::JsonPayload token {u"tok-1"_s, std::nullopt};
        const Op::SetConnectionToken::JsonPayload clientSecret {u"secret"_s, u"client-7"_s};
        using FoldersQuery = Op::ListConnectionFolders::Input::Query;

        QTest::newRow("listConnectors ok") << row(&Client::listConnectors, {}, "GET", "/v1/connectors", {},
                                                  jsonAnswer(200, "connectors.json"));
        QTest::newRow("listConnectors unauthorized")
            << row(&Client::listConnectors, {}, "GET", "/v1/connectors", {}, problemAnswer(401));
        QTest::newRow("listConnections ok") << row(&Client::listConnections, {}, "GET", "/v1/connections", {},
                                                   jsonAnswer(200, "connections.json"));
        QTest::newRow("listConnections forbidden")
            << row(&Client::listConnections, {}, "GET", "/v1/connections", {}, problemAnswer(403));

        // The success status for creating is 201. The same body answered with 200 appears further
        // down among the undocumented statuses.
        QTest::newRow("createConnection created, kind only")
            << row(&Client::createConnection, {.body = {kindOnly}}, "POST", "/v1/connections",
                   QStringList {u"kind"_s}, jsonAnswer(201, "connection.json"));
        QTest::newRow("createConnection created, every field")
            << row(&Client::createConnection, {.body = {everything}}, "POST", "/v1/connections",
                   QStringList {u"kind"_s, u"name"_s, u"config"_s, u"sensitivity"_s}, jsonAnswer(201, "connection.json"));
        QTest::newRow("createConnection badRequest")
            << row(&Client::createConnection, {.body = {kindOnly}}, "POST", "/v1/connections",
                   QStringList {u"kind"_s}, problemAnswer(400));
        QTest::newRow("createConnection unprocessableContent")
            << row(&Client::createConnection, {.body = {kindOnly}}, "POST", "/v1/connections",
                   QStringList {u"kind"_s}, problemAnswer(422));

        QTest::newRow("getConnection ok") << row(&Client::getConnection, {.path = {u"c"_s}}, "GET",
                                                 "/v1/connections/c", {}, jsonAnswer(200, "connection.json"));
        // The identifier "a/b?c#d" must arrive as a%2Fb%3Fc%23d. Left as they are, the slash would
        // start a new segment, the question mark a query, and everything from the hash on would be
        // a fragment, which is not sent to a server.
        QTest::newRow("getConnection ok, slash and question mark stay in the segment")
            << row(&Client::getConnection, {.path = {u"a/b?c#d"_s}}, "GET", "/v1/connections/a%2Fb%3Fc%23d", {},
                   jsonAnswer(200, "connection.json"));
        QTest::newRow("getConnection notFound")
            << row(&Client::getConnection, {.path = {u"c"_s}}, "GET", "/v1/connections/c", {}, problemAnswer(404));

        QTest::newRow("updateConnection ok, paused only")
            << row(&Client::updateConnection, {.path = {u"c"_s}, .body = {pause}}, "PATCH", "/v1/connections/c",
                   QStringList {u"paused"_s}, jsonAnswer(200, "connection.json"));
        QTest::newRow("updateConnection ok, test sync ended")
            << row(&Client::updateConnection, {.path = {u"c"_s}, .body = {syncEverything}}, "PATCH",
                   "/v1/connections/c", QStringList {u"test_sync"_s}, jsonAnswer(200, "connection.json"));
        // A default payload is still sent, as an object without keys. QStringList {} expects that
        // empty object, whereas {} in the neighbouring rows expects no body.
        QTest::newRow("updateConnection ok, empty object")
            << row(&Client::updateConnection, {.path = {u"c"_s}, .body = {Op::UpdateConnection::JsonPayload {}}},
                   "PATCH", "/v1/connections/c", QStringList {}, jsonAnswer(200, "connection.json"));
        // The two members that no other update row sets are covered here, so the key names are
        // checked even though the answer is an error.
        QTest::newRow("updateConnection badRequest")
            << row(&Client::updateConnection, {.path = {u"c"_s}, .body = {renameAndShare}}, "PATCH",
                   "/v1/connections/c", QStringList {u"name"_s, u"sensitivity"_s}, problemAnswer(400));
        QTest::newRow("updateConnection notFound")
            << row(&Client::updateConnection, {.path = {u"c"_s}, .body = {pause}}, "PATCH", "/v1/connections/c",
                   QStringList {u"paused"_s}, problemAnswer(404));
        QTest::newRow("updateConnection unprocessableContent")
            << row(&Client::updateConnection, {.path = {u"c"_s}, .body = {pause}}, "PATCH", "/v1/connections/c",
                   QStringList {u"paused"_s}, problemAnswer(422));

        // Success is a 204, which has no content to accept, so these rows pass problemAccept as
        // the expected Accept header. The rows of the other operations leave that argument at its
        // default.
        QTest::newRow("deleteConnection noContent")
            << row(&Client::deleteConnection, {.path = {u"c"_s}}, "DELETE", "/v1/connections/c", {}, emptyAnswer(204),
                   problemAccept);
        // The status alone decides the case. An HTML type and body on a 204 must not make the call
        // fail, since there is nothing to decode for this status.
        QTest::newRow("deleteConnection noContent, body and odd type ignored")
            << row(&Client::deleteConnection, {.path = {u"c"_s}}, "DELETE", "/v1/connections/c", {},
                   ScriptedAnswer {204, "text/html", "<p>gone</p>"}, problemAccept);
        QTest::newRow("deleteConnection forbidden")
            << row(&Client::deleteConnection, {.path = {u"c"_s}}, "DELETE", "/v1/connections/c", {},
                   problemAnswer(403), problemAccept);
        QTest::newRow("deleteConnection notFound")
            << row(&Client::deleteConnection, {.path = {u"c"_s}}, "DELETE", "/v1/connections/c", {},
                   problemAnswer(404), problemAccept);

        QTest::newRow("syncConnection ok") << row(&Client::syncConnection, {.path = {u"c"_s}}, "POST",
                                                  "/v1/connections/c/sync", {}, jsonAnswer(200, "connection.json"));
        QTest::newRow("syncConnection notFound")
            << row(&Client::syncConnection, {.path = {u"c"_s}}, "POST", "/v1/connections/c/sync", {}, problemAnswer(404));

        QTest::newRow("startConnectionSignIn ok")
            << row(&Client::startConnectionSignIn, {.path = {u"c"_s}}, "POST", "/v1/connections/c/sign-in", {},
                   jsonAnswer(200, "sign_in.json"));
        QTest::newRow("startConnectionSignIn unprocessableContent")
            << row(&Client::startConnectionSignIn, {.path = {u"c"_s}}, "POST", "/v1/connections/c/sign-in", {},
                   problemAnswer(422));
        // This operation documents 503 as a case of its own. For syncConnection and
        // listConnectionFolders the same status is undocumented.
        QTest::newRow("startConnectionSignIn serviceUnavailable")
            << row(&Client::startConnectionSignIn, {.path = {u"c"_s}}, "POST", "/v1/connections/c/sign-in", {},
                   problemAnswer(503));

        QTest::newRow("setConnectionToken ok, token only")
            << row(&Client::setConnectionToken, {.path = {u"c"_s}, .body = {token}}, "PUT", "/v1/connections/c/token",
                   QStringList {u"token"_s}, jsonAnswer(200, "connection.json"));
        QTest::newRow("setConnectionToken ok, client id and secret")
            << row(&Client::setConnectionToken, {.path = {u"c"_s}, .body = {clientSecret}}, "PUT",
                   "/v1/connections/c/token", QStringList {u"token"_s, u"client_id"_s},
                   jsonAnswer(200, "connection.json"));
        QTest::newRow("setConnectionToken unauthorized")
            << row(&Client::setConnectionToken, {.path = {u"c"_s}, .body = {token}}, "PUT", "/v1/connections/c/token",
                   QStringList {u"token"_s}, problemAnswer(401));
        QTest::newRow("setConnectionToken unprocessableContent")
            << row(&Client::setConnectionToken, {.path = {u"c"_s}, .body = {token}}, "PUT", "/v1/connections/c/token",
                   QStringList {u"token"_s}, problemAnswer(422));

        // Without a query the target ends at "folders", with no question mark and no empty parent
        // parameter.
        QTest::newRow("listConnectionFolders ok, first level")
            << row(&Client::listConnectionFolders, {.path = {u"c"_s}}, "GET", "/v1/connections/c/folders", {},
                   jsonAnswer(200, "folders.json"));
        // The parent is encoded as UTF-8 bytes and then percent-encoded: the slash becomes %2F, Å
        // becomes %C3%85, the space %20, the ampersand %26 and the equals sign %3D. The ampersand
        // matters most, because unescaped it would cut the value off at "b".
        QTest::newRow("listConnectionFolders ok, parent encoded as a query value")
            << row(&Client::listConnectionFolders, {.path = {u"c"_s}, .query = FoldersQuery {u"Mine/Å b&c=d"_s}}, "GET",
                   "/v1/connections/c/folders?parent=Mine%2F%C3%85%20b%26c%3Dd", {}, jsonAnswer(200, "folders.json"));
        QTest::newRow("listConnectionFolders conflict")
            << row(&Client::listConnectionFolders, {.path = {u"c"_s}}, "GET", "/v1/connections/c/folders", {},
                   problemAnswer(409));
        QTest::newRow("listConnectionFolders unprocessableContent")
            << row(&Client::listConnectionFolders, {.path = {u"c"_s}}, "GET", "/v1/connections/c/folders", {},
                   problemAnswer(422));
    }
    // Runs once per row and passes it on without the flag, so the answer has to be one the
    // operation documents.
    void exchanges()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row);
    }

    // Statuses a neighbouring operation documents and this one does not:
    // handed on as undocumented, never read as the neighbour's case.
    void undocumentedStatuses_data()
    {
        // A row has the same form here as in exchanges_data. What sets the tables apart is the
        // flag that undocumentedStatuses passes to the runner.
        QTest::addColumn<OperationRow>("row");
        Op::CreateConnection::JsonPayload kindOnly;
        kindOnly.kind = u"gmail"_s;

        QTest::newRow("listConnectors 403")
            << row(&Client::listConnectors, {}, "GET", "/v1/connectors", {}, problemAnswer(403));
        QTest::newRow("listConnections 404")
            << row(&Client::listConnections, {}, "GET", "/v1/connections", {}, problemAnswer(404));
        // The body would decode as a connection, but createConnection documents 201 and not 200. A
        // fitting body must not make up for the wrong status.
        QTest::newRow("createConnection 200 with a connection")
            << row(&Client::createConnection, {.body = {kindOnly}}, "POST", "/v1/connections",
                   QStringList {u"kind"_s}, jsonAnswer(200, "connection.json"));
        QTest::newRow("createConnection 409")
            << row(&Client::createConnection, {.body = {kindOnly}}, "POST", "/v1/connections",
                   QStringList {u"kind"_s}, problemAnswer(409));
        // A 200 with a connection is what syncConnection returns on success. For a delete it is
        // undocumented, and the Accept header expected is still the one without a JSON success
        // type.
        QTest::newRow("deleteConnection 200")
            << row(&Client::deleteConnection, {.path = {u"c"_s}}, "DELETE", "/v1/connections/c", {},
                   jsonAnswer(200, "connection.json"), problemAccept);
        QTest::newRow("syncConnection 503")
            << row(&Client::syncConnection, {.path = {u"c"_s}}, "POST", "/v1/connections/c/sync", {}, problemAnswer(503));
        QTest::newRow("setConnectionToken 409")
            << row(&Client::setConnectionToken, {.path = {u"c"_s}, .body = {Op::SetConnectionToken::JsonPayload {u"t"_s, std::nullopt}}}, "PUT",
                   "/v1/connections/c/token", QStringList {u"token"_s}, problemAnswer(409));
        // For an undocumented status the content type is not held against the answer, so an HTML
        // page from something in front of the server is handed on like any other body.
        QTest::newRow("listConnectionFolders 503, an HTML page")
            << row(&Client::listConnectionFolders, {.path = {u"c"_s}}, "GET", "/v1/connections/c/folders", {},
                   ScriptedAnswer {503, "text/html", "<html>down</html>"});
    }
    void undocumentedStatuses()
    {
        QFETCH(OperationRow, row);
        runOperationRow(row, true);
    }

    // What the server sends is what the caller reads.
    void decodedAnswers()
    {
        // One server and one client serve the whole test. The five answers are queued up front, so
        // the calls below must keep the same order: connectors, sign-in, folders, create, and
        // sign-in again for the 503.
        Loopback loopback;
        loopback.server.answer(jsonAnswer(200, "connectors.json"));
        loopback.server.answer(jsonAnswer(200, "sign_in.json"));
        loopback.server.answer(jsonAnswer(200, "folders.json"));
        loopback.server.answer(jsonAnswer(201, "connection.json"));
        loopback.server.answer(problemAnswer(503));

        const auto connectors = awaited(loopback.client.listConnectors());
        const QList<S::Connector> &kinds = connectors.ok().body.json().items;
        QCOMPARE(kinds.size(), 2);
        // The kind is read as text, so a connector the client has no special knowledge of keeps
        // its name and does not break the list.
        QCOMPARE(kinds.at(1).kind, u"new_tool"_s);

        // The address comes as the server wrote it; only the caller reads it as a URL.
        const auto signIn = awaited(loopback.client.startConnectionSignIn({.path = {u"c"_s}}));
        // The ampersand and equals signs must come through unchanged. Any decoding or normalizing
        // on the way could alter the query that the sign-in page receives.
        QCOMPARE(signIn.ok().body.json().url, u"https://accounts.example.com/o/oauth2/auth?client_id=w&state=s"_s);

        const auto folders = awaited(loopback.client.listConnectionFolders({.path = {u"c"_s}}));
        const QList<S::SourceFolder> &level = folders.ok().body.json().items;
        QCOMPARE(level.size(), 2);
        QCOMPARE(level.at(0).hasChildren, true);
        // No value is distinct from false: the server has not said whether this folder has
        // children. Code that shows folders has to handle three states.
        QCOMPARE(level.at(1).hasChildren, std::nullopt);

        // The empty braces leave name, config and sensitivity unset. What comes back is the
        // fixture and no echo of the request, so the kind "mystore" plays no part in the checks
        // below.
        const auto created = awaited(loopback.client.createConnection({.body = {Op::CreateConnection::JsonPayload {u"mystore"_s, {}, {}, {}}}}));
        QCOMPARE(created.created().body.json().id, u"c"_s);
        QCOMPARE(created.created().body.json().progress->value1.expected, 1200);

        const auto unavailable = awaited(loopback.client.startConnectionSignIn({.path = {u"c"_s}}));
        // The title is taken from the problem body and does not depend on the status, which is why
        // a 503 can read "Not found" here.
        QCOMPARE(unavailable.serviceUnavailable().body.applicationProblemJson().title, u"Not found"_s);
        // Asking an answer for a case it does not hold throws. The error names the case that was
        // asked for, "ok", and not the one that arrived, and it carries the complete output so a
        // handler can still look at the real answer.
        try {
            (void)unavailable.ok();
            QFAIL("ok() of a 503 answer returned");
        } catch (const OpenAPI::UnexpectedStatusError &error) {
            QCOMPARE(error.caseName(), u"ok"_s);
            // The output type has to be named by the caller, as the error class itself is not tied
            // to one operation.
            QVERIFY(error.output<Op::StartConnectionSignIn::Output>());
        }
    }

    // Answers that do not fit their documented status fail the call, named
    // after the operation; one that fits is read even without a content type.
    void answersThatDoNotFit_data()
    {
        // The second column says whether the answer should be readable. It lets the one positive
        // row share the test with the failing ones.
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("fits");
        // The body is a proper problem document, but it is labelled application/json. For a
        // documented error status the content type must fit too, so this fails before the body
        // could matter.
        QTest::newRow("401 as plain JSON")
            << ScriptedAnswer {401, "application/json", ScriptedAnswer::fixture(u"problem.json"_s)} << false;
        // The reverse mismatch: a valid connection under the type reserved for problem documents
        // does not count as a success.
        QTest::newRow("200 as a problem document")
            << ScriptedAnswer {200, "application/problem+json", ScriptedAnswer::fixture(u"connection.json"_s)} << false;
        // The JSON is well formed, but an object with just an id lacks other members that the
        // answer needs, so decoding fails.
        QTest::newRow("200 without items") << ScriptedAnswer {200, "application/json", R"({"id":"c"})"} << false;
        QTest::newRow("200 not JSON") << ScriptedAnswer {200, "application/json", "<html>"} << false;
        // An empty body is not valid JSON, and this operation's 200 promises one. Compare the 204
        // of deleteConnection, where an empty answer is the expected one.
        QTest::newRow("200 without a body") << ScriptedAnswer {200, "application/json", ""} << false;
        // A missing content type is tolerated and the body is read as JSON. A wrong type, as in
        // the first two rows, is not.
        QTest::newRow("200 without a content type")
            << ScriptedAnswer {200, "", ScriptedAnswer::fixture(u"connection.json"_s)} << true;
    }
    void answersThatDoNotFit()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, fits);
        Loopback loopback;
        loopback.server.answer(answer);
        // outcomeOf captures either the value or the exception, so failure can be checked as data.
        // The token is a distinctive string, which makes the search for it in the error text
        // meaningful.
        const auto outcome = outcomeOf(
            loopback.client.setConnectionToken({.path = {u"c"_s}, .body = {Op::SetConnectionToken::JsonPayload {u"tok-SECRET-1"_s, std::nullopt}}}));
        QCOMPARE(bool(outcome.value), fits);
        // The fitting answer has no error to describe, so the checks on the text apply to the
        // failing rows.
        if (fits)
            return;
        const QString text = outcome.describe();
        QVERIFY2(text.contains(u"setConnectionToken"_s), qPrintable(text));
        // The error keeps the request for diagnosis, but its text never shows the token.
        QVERIFY2(!text.contains(u"tok-SECRET-1"_s), qPrintable(text));
    }

    // Every request body an operation sends is closed: what it does not
    // declare is refused, never dropped in silence.
    void requestBodiesRejectUndeclaredKeys_data()
    {
        // Each row holds a decoder, a body it must accept and a body it must refuse. The accepted
        // one acts as a control: it shows that the decoder works on ordinary input.
        QTest::addColumn<Decode>("decode");
        QTest::addColumn<QByteArray>("declared");
        QTest::addColumn<QByteArray>("undeclared");
        // An explicit null is accepted for the optional name. The key "paused" belongs to
        // updateConnection, so it is refused although a related operation knows it.
        QTest::newRow("createConnection") << decoderOf<Op::CreateConnection::JsonPayload>()
                                          << QByteArray(R"({"kind":"gmail","name":null})")
                                          << QByteArray(R"({"kind":"gmail","paused":true})");
        QTest::newRow("updateConnection") << decoderOf<Op::UpdateConnection::JsonPayload>()
                                          << QByteArray(R"({"test_sync":false})")
                                          << QByteArray(R"({"test_sync":false,"kind":"gmail"})");
        // The decoder checks shape and not meaning, so an empty token passes. A "secret" key is
        // refused: the client secret travels in "token", next to client_id.
        QTest::newRow("setConnectionToken") << decoderOf<Op::SetConnectionToken::JsonPayload>()
                                            << QByteArray(R"({"token":"","client_id":null})")
                                            << QByteArray(R"({"token":"t","secret":"s"})");
        QTest::newRow("pushRaw") << decoderOf<Op::PushRaw::JsonPayload>() << QByteArray(R"({"items":[]})")
                                 << QByteArray(R"({"items":[],"connection":"c"})");
        // The optional "from" may be null. The refused body names the stream, which is not a
        // member of this payload.
        QTest::newRow("resyncStream") << decoderOf<Op::ResyncStream::JsonPayload>() << QByteArray(R"({"from":null})")
                                      << QByteArray(R"({"stream":"orders"})");
        QTest::newRow("setProviderAIKey") << decoderOf<Op::SetProviderAIKey::JsonPayload>()
                                          << QByteArray(R"({"api_key":"k"})")
                                          << QByteArray(R"({"api_key":"k","provider":"openai"})");
        QTest::newRow("setWorkspaceAIKey") << decoderOf<Op::SetWorkspaceAIKey::JsonPayload>()
                                           << QByteArray(R"({"api_key":"k"})")
                                           << QByteArray(R"({"api_key":"k","model":"m"})");
        QTest::newRow("setServerRuns") << decoderOf<Op::SetServerRuns::JsonPayload>()
                                       << QByteArray(R"({"allowed":true})")
                                       << QByteArray(R"({"allowed":true,"use":true})");
        QTest::newRow("reviewDocument") << decoderOf<Op::ReviewDocument::JsonPayload>()
                                        << QByteArray(R"({"status":"ignored"})")
                                        << QByteArray(R"({"status":"ignored","note":"dup"})");
        // A failed run may carry an error text, while "output" is not declared for this body and
        // is refused whatever the status says.
        QTest::newRow("finishRoutineRun") << decoderOf<Op::FinishRoutineRun::JsonPayload>()
                                          << QByteArray(R"({"status":"failed","error":"e"})")
                                          << QByteArray(R"({"status":"failed","output":"o"})");
        QTest::newRow("executeAction") << decoderOf<Op::ExecuteAction::JsonPayload>()
                                       << QByteArray(R"({"signature":true})")
                                       << QByteArray(R"({"signature":true,"send":true})");
        // An empty recipient list decodes, as the decoder sets no minimum length. Adding "bcc" to
        // otherwise identical content is enough for a refusal, so a recipient list cannot get lost
        // unnoticed.
        QTest::newRow("saveMailDraft") << decoderOf<Op::SaveMailDraft::JsonPayload>()
                                       << QByteArray(R"({"proposal_id":"p","to":[],"subject":"s","body":"b"})")
                                       << QByteArray(R"({"proposal_id":"p","to":[],"subject":"s","body":"b","bcc":[]})");
    }
    void requestBodiesRejectUndeclaredKeys()
    {
        QFETCH(Decode, decode);
        QFETCH(QByteArray, declared);
        QFETCH(QByteArray, undeclared);
        // Stands outside any try block: if the declared body were refused, the exception would
        // fail the test at this point.
        decode(declared);
        // Requires a DecodingError in particular. Another exception type, or none, counts as a
        // failure.
        QVERIFY_THROWS_EXCEPTION(Wire::DecodingError, decode(undeclared));
    }

    // A path parameter that would climb out of its segment is refused before
    // anything is sent.
    void dotSegmentsAreNeverSent()
    {
        // No answer is queued, since neither call should reach the server.
        Loopback loopback;
        // Percent-encoding cannot protect these two values. A dot is an unreserved character, so
        // %2E means the same as a dot, and /v1/connections/.. would resolve to /v1/, away from the
        // connection. Refusing the call is what remains.
        for (const QString &id : {u".."_s, u"."_s}) {
            const auto outcome = outcomeOf(loopback.client.deleteConnection({.path = {id}}));
            QVERIFY(!outcome.value);
            // The error names the operation, so a caller can tell which call was refused even
            // though no request exists.
            QVERIFY2(outcome.describe().contains(u"deleteConnection"_s), qPrintable(outcome.describe()));
        }
        // Checked after the loop, so it covers both identifiers. A failed outcome alone would not
        // prove this, because a request could have been sent and then failed.
        QCOMPARE(loopback.server.received().size(), 0);
    }
};

// The event loop of a QCoreApplication is enough for the network code, so no GUI platform is
// needed. The moc file must be included after the class it describes.
QTEST_GUILESS_MAIN(TestOperationsConnections)
#include "tst_operations_connections.moc"
