// The client's one send path over real HTTP: what reaches the wire, how
// answers become outputs, and how transport faults end a call.

// The wire headers come first: the core library's qHash overloads would
// otherwise hide Qt's from the wire hasher.
#include "WenloAPI/Client/Client.h"
#include "WenloAPI/Client/NetworkTransport.h"

#include "ScenarioServer.h"
#include "TaskTesting.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTest>

using namespace wenlo;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using test::ScenarioServer;
using test::ScriptedAnswer;

namespace {

// Adds one header and notes, in a shared list, when it saw the request and
// when the answer.
class HeaderMiddleware : public OpenAPI::ClientMiddleware
{
public:
    // The trace is not owned: the list must outlive the calls that write to it.
    HeaderMiddleware(QByteArray header, QByteArray value, QStringList *trace)
        : m_header(std::move(header)), m_value(std::move(value)), m_trace(trace)
    {
    }
    // The header name doubles as the middleware's name, which tells the entries of several
    // instances apart in one trace.
    QString name() const override { return QString::fromLatin1(m_header); }
    // Notes the request, sets the header, hands over to the next step and notes the answer on the
    // way back. If the next step throws, the exception passes through and no answer is noted.
    QCoro::Task<OpenAPI::HttpExchange> intercept(OpenAPI::HttpRequest request, std::optional<QByteArray> body,
                                                 QUrl serverUrl, QString operationId, OpenAPI::Next next) override
    {
        m_trace->append(QStringLiteral("%1 request %2").arg(name(), operationId));
        request.setHeader(m_header, m_value);
        OpenAPI::HttpExchange exchange = co_await next(std::move(request), std::move(body), std::move(serverUrl));
        m_trace->append(QStringLiteral("%1 answer %2").arg(name()).arg(exchange.response.status));
        co_return exchange;
    }

private:
    QByteArray m_header;
    QByteArray m_value;
    QStringList *m_trace;
};

// Throws without calling next, so neither a later middleware nor the transport gets the request.
class FailingMiddleware : public OpenAPI::ClientMiddleware
{
public:
    QString name() const override { return QStringLiteral("FailingMiddleware"); }
    QCoro::Task<OpenAPI::HttpExchange> intercept(OpenAPI::HttpRequest, std::optional<QByteArray>, QUrl, QString,
                                                 OpenAPI::Next) override
    {
        throw std::runtime_error("no key");
        // Not reached, but its presence makes the function a coroutine. The exception is then
        // stored in the task and appears when it is awaited, instead of leaving intercept() at the
        // call.
        co_return OpenAPI::HttpExchange {};
    }
};

ScriptedAnswer json(int status, const QString &fixture)
{
    return {status, "application/json", ScriptedAnswer::fixture(fixture)};
}

// The body is the same fixture whatever the status, and its own "status" member stays 404 even in
// an answer of 409.
ScriptedAnswer problem(int status)
{
    return {status, "application/problem+json", ScriptedAnswer::fixture(QStringLiteral("problem.json"))};
}

} // namespace

// Each test scripts answers on a local server, makes calls through a real network transport, and
// then checks both the output and what the server received. Only the network manager is shared
// between tests.
class TestClientRuntime : public QObject
{
    Q_OBJECT

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<ScenarioServer> m_server;

    // An empty url means the current test's server. Tests use the returned client as a temporary
    // within the awaited expression, which keeps it alive until the call has ended.
    Client client(QUrl url = {}, OpenAPI::NetworkTransport::Options options = {},
                  std::vector<std::shared_ptr<OpenAPI::ClientMiddleware>> middlewares = {})
    {
        return Client(url.isEmpty() ? m_server->url() : url,
                      std::make_shared<OpenAPI::NetworkTransport>(&m_network, options), std::move(middlewares));
    }

    // Runs a call that is expected to fail and gives its error. Success and an exception of
    // another type both end at the same failure below.
    template <class T>
    OpenAPI::ClientError clientError(QCoro::Task<T> task)
    {
        const auto outcome = test::outcomeOf(std::move(task));
        try {
            if (outcome.exception)
                std::rethrow_exception(outcome.exception);
        } catch (const OpenAPI::ClientError &error) {
            return error;
        } catch (...) {
        }
        // The QFAIL macro does not fit here, as its plain return is no use in a function that
        // returns a value. The failure is recorded by hand and the caller goes on with an empty
        // error.
        QTest::qFail("the call did not fail with a client error", __FILE__, __LINE__);
        return {};
    }

private Q_SLOTS:
    // Runs before each test function and each data row, so received() starts empty and its indexes
    // count from 0 in every case.
    void init() { m_server = std::make_unique<ScenarioServer>(); }
    void cleanup() { m_server.reset(); }

    void pathParameterIsOneSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("plain") << QStringLiteral("e-1") << QByteArray("/v1/entities/e-1");
        // The space becomes %20, the slash %2F, and é its two UTF-8 bytes, %C3%A9. An unescaped
        // slash would split the id into two segments.
        QTest::newRow("space, slash, letter") << QStringLiteral("a b/é") << QByteArray("/v1/entities/a%20b%2F%C3%A9");
        QTest::newRow("question mark") << QStringLiteral("x?y=1") << QByteArray("/v1/entities/x%3Fy%3D1");
        QTest::newRow("dots inside") << QStringLiteral("a..b") << QByteArray("/v1/entities/a..b");
        // The percent sign itself is escaped, otherwise an id holding "%2F" could not be told from
        // an escaped slash.
        QTest::newRow("percent") << QStringLiteral("100%") << QByteArray("/v1/entities/100%25");
        // An empty id is sent as it is and leaves the path with a trailing slash.
        QTest::newRow("empty") << QString() << QByteArray("/v1/entities/");
    }
    // Compares the raw target as the server received it, behind QUrl and the network code, where
    // an escape could still be undone or doubled.
    void pathParameterIsOneSegment()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, target);
        m_server->answer(json(200, QStringLiteral("entity.json")));
        const auto output = test::awaited(client().getEntity({.path = {id}}));
        QCOMPARE(output.status(), 200);
        QCOMPARE(m_server->received().size(), 1);
        QCOMPARE(m_server->received().first().target, target);
        QCOMPARE(m_server->received().first().method, QByteArray("GET"));
    }

    // URL resolution removes "." and ".." as whole segments, so /v1/entities/.. would address /v1/
    // instead. Escaping is no way out, since %2E means the same as a dot. An id such as "a..b" is
    // not affected.
    void dotSegmentsAreRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("parent") << u".."_s;
        QTest::newRow("self") << u"."_s;
    }
    void dotSegmentsAreRefused()
    {
        QFETCH(QString, id);
        const auto error = clientError(client().getEntity({.path = {id}}));
        // The error holds no request, so the call failed while the request was still being built.
        // No answer is scripted, as the server must not be asked.
        QCOMPARE(error.causeDescription, u"Unknown"_s);
        QVERIFY(!error.request);
        QVERIFY(m_server->received().isEmpty());
    }

    void serverAddressJoinsWithoutDoubleSlash_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("bare") << QString() << QByteArray("/v1/entities/e");
        QTest::newRow("trailing slash") << QStringLiteral("/") << QByteArray("/v1/entities/e");
        QTest::newRow("prefix") << QStringLiteral("/api") << QByteArray("/api/v1/entities/e");
        // "/api/" and "/v1/entities/e" meet with one slash, and the prefix is kept rather than
        // replaced by the operation's path.
        QTest::newRow("prefix, trailing slash") << QStringLiteral("/api/") << QByteArray("/api/v1/entities/e");
    }
    void serverAddressJoinsWithoutDoubleSlash()
    {
        QFETCH(QString, suffix);
        QFETCH(QByteArray, target);
        m_server->answer(json(200, QStringLiteral("entity.json")));
        const QUrl url(m_server->url().toString() + suffix);
        test::awaited(client(url).getEntity({.path = {QStringLiteral("e")}}));
        QCOMPARE(m_server->received().first().target, target);
    }

    void queryItemsInOrderAndOnlyWhenSet_data()
    {
        using Query = Operations::ListEntities::Input::Query;
        QTest::addColumn<Query>("query");
        QTest::addColumn<QByteArray>("target");
        // Without items there is not even a question mark.
        QTest::newRow("nothing set") << Query {} << QByteArray("/v1/entities");
        QTest::newRow("pending only") << Query {.pending = true} << QByteArray("/v1/entities?pending=true");
        // The & and = inside the text become %26 and %3D, otherwise "a b&c=d" would read as an
        // extra item c.
        QTest::newRow("all, escaped text")
            << Query {.status = Query::StatusPayload::all, .q = QStringLiteral("a b&c=d"), .limit = 50}
            << QByteArray("/v1/entities?status=all&q=a%20b%26c%3Dd&limit=50");
        // The values are given by position, so this row depends on the order of Query's members.
        // It also shows that a false that was set is written; only an unset item is left out.
        QTest::newRow("every item")
            << Query {QStringLiteral("policy"), Query::StatusPayload::archived, QStringLiteral("x"), false, 2,
                      QStringLiteral("c/1")}
            << QByteArray("/v1/entities?type=policy&status=archived&q=x&pending=false&limit=2&cursor=c%2F1");
    }
    void queryItemsInOrderAndOnlyWhenSet()
    {
        QFETCH(Operations::ListEntities::Input::Query, query);
        QFETCH(QByteArray, target);
        // The answer must decode for the call to succeed, so it is a page of entities even though
        // only the request is checked.
        m_server->answer(json(200, QStringLiteral("entities_last_page.json")));
        test::awaited(client().listEntities({.query = query}));
        QCOMPARE(m_server->received().first().target, target);
    }

    void acceptHeader_data()
    {
        using Entry = OpenAPI::AcceptHeaderEntry<OpenAPI::StandardContentType>;
        using Type = OpenAPI::StandardContentType;
        QTest::addColumn<QList<Entry>>("accept");
        QTest::addColumn<QByteArray>("header");
        // Full quality is written without a q parameter, and the entries keep the order of the
        // list.
        QTest::newRow("default") << OpenAPI::defaultAcceptList<Type>()
                                 << QByteArray("application/json, application/problem+json");
        QTest::newRow("half quality")
            << QList<Entry> {Entry(OpenAPI::MediaType::json), Entry(OpenAPI::MediaType::applicationProblemJson, 0.5)}
            << QByteArray("application/json, application/problem+json; q=0.500");
        // Cut, not rounded: 0.9999 would round to 1.000 and turn into full quality.
        QTest::newRow("cut to thousandths") << QList<Entry> {Entry(Type::other(QStringLiteral("text/plain")), 0.9999)}
                                            << QByteArray("text/plain; q=0.999");
        QTest::newRow("below zero, kept at zero")
            << QList<Entry> {Entry(OpenAPI::MediaType::json, -0.5)} << QByteArray("application/json; q=0.000");
        // NaN compares false with any number, so a clamp made of plain comparisons can let it
        // through. It has to end as 0, like the negative value above.
        QTest::newRow("not a number, kept at zero")
            << QList<Entry> {Entry(OpenAPI::MediaType::json, std::nan(""))} << QByteArray("application/json; q=0.000");
        // 7.0 is brought down to 1, and full quality has no q.
        QTest::newRow("above one, full quality")
            << QList<Entry> {Entry(OpenAPI::MediaType::json, 7.0)} << QByteArray("application/json");
    }
    void acceptHeader()
    {
        QFETCH(QList<OpenAPI::AcceptHeaderEntry<OpenAPI::StandardContentType>>, accept);
        QFETCH(QByteArray, header);
        m_server->answer(json(200, QStringLiteral("entity.json")));
        test::awaited(client().getEntity({.path = {QStringLiteral("e")}, .headers = {accept}}));
        // The fallback text makes a missing header fail as a readable mismatch.
        QCOMPARE(m_server->received().first().header("Accept").value_or("(none)"), header);
    }

    void jsonBodies()
    {
        // Absent optionals are left out, never written as null.
        m_server->answer(json(201, QStringLiteral("entity.json")));
        Components::Schemas::CreateEntity created;
        created._type = QStringLiteral("policy");
        created.title = QStringLiteral("Travel");
        created.changeNote = QStringLiteral("first");
        test::awaited(client().createEntity({.body = {created}}));
        const auto &sent = m_server->received().first();
        QCOMPARE(sent.method, QByteArray("POST"));
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(sent.header("Content-Length"), QByteArray::number(sent.body.size()));
        const Wire::JsonObject body = Wire::readJson(sent.body).toObject();
        QStringList keys;
        for (const auto &[key, value] : body) {
            keys.append(key);
            QVERIFY2(!value.isNull(), qPrintable(key));
        }
        keys.sort();
        // "fields" is sent although the test does not set it, while unset optional members are
        // missing. The keys are sorted first, so their order in the body is not part of the check.
        QCOMPARE(keys, (QStringList {u"change_note"_s, u"fields"_s, u"title"_s, u"type"_s}));

        // Nothing set is an empty object; no body at all is no body and no type.
        m_server->answer(json(200, QStringLiteral("entity.json")));
        test::awaited(client().updateEntity({.path = {QStringLiteral("e")}, .body = {Components::Schemas::UpdateEntity {}}}));
        QCOMPARE(m_server->received().at(1).method, QByteArray("PATCH"));
        // Parsed and written again before the comparison, so spacing in the sent body does not
        // matter.
        QCOMPARE(Wire::writeJson(Wire::readJson(m_server->received().at(1).body)), QByteArray("{}"));
        m_server->answer(json(200, QStringLiteral("entity.json")));
        test::awaited(client().verifyEntity({.path = {QStringLiteral("e")}}));
        QCOMPARE(m_server->received().at(2).body, QByteArray());
        // The missing header is checked apart from the empty body: a Content-Type without content
        // would announce JSON that is not there.
        QCOMPARE(m_server->received().at(2).header("Content-Type"), std::nullopt);
    }

    // The first middleware in the list is the outermost: it sees the request first and the answer
    // last. The trace therefore runs Authorization, Accept-Language on the way out and
    // Accept-Language, Authorization on the way back.
    void middlewaresRunInOrder()
    {
        QStringList trace;
        m_server->answer(json(200, QStringLiteral("entity.json")));
        const auto output = test::awaited(
            client({}, {},
                   {std::make_shared<HeaderMiddleware>("Authorization", "Bearer wk_secret", &trace),
                    std::make_shared<HeaderMiddleware>("Accept-Language", "nb", &trace)})
                .getEntity({.path = {QStringLiteral("e")}}));
        QCOMPARE(output.status(), 200);
        QCOMPARE(trace, (QStringList {u"Authorization request getEntity"_s, u"Accept-Language request getEntity"_s,
                                      u"Accept-Language answer 200"_s, u"Authorization answer 200"_s}));
        QCOMPARE(m_server->received().first().header("Authorization"), QByteArray("Bearer wk_secret"));
        QCOMPARE(m_server->received().first().header("Accept-Language"), QByteArray("nb"));
    }

    void failingMiddlewareSendsNothing()
    {
        const auto error =
            clientError(client({}, {}, {std::make_shared<FailingMiddleware>()}).getEntity({.path = {u"e"_s}}));
        // The cause is built from the middleware's name(), while the text of the thrown exception
        // is kept separately as the underlying error.
        QCOMPARE(error.causeDescription, u"Middleware of type 'FailingMiddleware' threw an error."_s);
        QCOMPARE(error.underlyingDescription(), u"no key"_s);
        QVERIFY(!error.response);
        QVERIFY(m_server->received().isEmpty());
    }

    // How status and content type choose the outcome of getEntity. A status of 0 in the table
    // stands for a call that fails with the given cause; otherwise it is the status of the output.
    void answersBecomeCases_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<int>("status"); // of the output case, 0 for a failure
        QTest::addColumn<bool>("undocumented");
        QTest::addColumn<QString>("cause");
        const QByteArray entity = ScriptedAnswer::fixture(u"entity.json"_s);
        const QByteArray problemDocument = ScriptedAnswer::fixture(u"problem.json"_s);
        QTest::newRow("json") << json(200, u"entity.json"_s) << 200 << false << QString();
        QTest::newRow("json with charset")
            << ScriptedAnswer {200, "application/json; charset=utf-8", entity} << 200 << false << QString();
        QTest::newRow("capitals") << ScriptedAnswer {200, "Application/JSON", entity} << 200 << false << QString();
        // An answer without a content type is still read as JSON, and so is the wildcard below.
        QTest::newRow("no content type") << ScriptedAnswer {200, "", entity} << 200 << false << QString();
        QTest::newRow("wildcard") << ScriptedAnswer {200, "*/*", entity} << 200 << false << QString();
        // The Accept header offers both types, but a 200 is documented with application/json
        // alone. The body would decode, and the call still fails on the type.
        QTest::newRow("problem type on success")
            << ScriptedAnswer {200, "application/problem+json", entity} << 0 << false
            << u"Unexpected content type, expected: application/json, received: application/problem+json"_s;
        QTest::newRow("plain text on success") << ScriptedAnswer {200, "text/plain", entity} << 0 << false
                                               << u"Unexpected content type, expected: application/json, received: text/plain"_s;
        QTest::newRow("problem") << problem(404) << 404 << false << QString();
        // The same rule the other way round: a 404 must come as application/problem+json, even if
        // its body is a valid problem document.
        QTest::newRow("problem as json")
            << ScriptedAnswer {404, "application/json", problemDocument} << 0 << false
            << u"Unexpected content type, expected: application/problem+json, received: application/json"_s;
        // The content type is not held against an undocumented status, so an HTML error page
        // becomes an output and not a failure.
        QTest::newRow("5xx html") << ScriptedAnswer {502, "text/html", "<html>Bad gateway</html>"} << 502 << true
                                  << QString();
        // 409 is not documented for getEntity, so the problem document is handed on as raw bytes
        // and not decoded.
        QTest::newRow("status of another operation") << problem(409) << 409 << true << QString();
        QTest::newRow("undocumented success") << json(202, u"entity.json"_s) << 202 << true << QString();
        // This row and the next two have the right type but a body that does not decode: no JSON,
        // nothing at all, and JSON of the wrong shape. They share the cause "Unknown".
        QTest::newRow("not json") << ScriptedAnswer {200, "application/json", "<html>"} << 0 << false << u"Unknown"_s;
        QTest::newRow("empty body") << ScriptedAnswer {200, "application/json", ""} << 0 << false << u"Unknown"_s;
        QTest::newRow("wrong payload") << ScriptedAnswer {200, "application/json", "{\"id\": 1}"} << 0 << false
                                       << u"Unknown"_s;
    }
    void answersBecomeCases()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(int, status);
        QFETCH(bool, undocumented);
        QFETCH(QString, cause);
        m_server->answer(answer);
        const auto outcome = test::outcomeOf(client().getEntity({.path = {u"e"_s}}));
        if (status == 0) {
            QVERIFY(outcome.exception);
            try {
                std::rethrow_exception(outcome.exception);
            } catch (const OpenAPI::ClientError &error) {
                QCOMPARE(error.causeDescription, cause);
                // The answer did arrive, so the error must carry its status and the unchanged body
                // along with the cause.
                QCOMPARE(error.response->status, answer.status);
                QCOMPARE(error.responseBody, answer.body);
            }
            return;
        }
        // Reports what happened instead if the call failed, and stops before the empty value is
        // read.
        QVERIFY2(outcome.value, qPrintable(outcome.describe()));
        const Operations::GetEntity::Output &output = *outcome.value;
        QCOMPARE(output.status(), status);
        QCOMPARE(output.undocumented() != nullptr, undocumented);
        if (undocumented) {
            // The bytes must come through exactly as sent, as nothing has parsed them.
            QCOMPARE(output.undocumented()->response.body->bytes(), answer.body);
            QCOMPARE(OpenAPI::headerValue(output.undocumented()->response.headerFields, "content-type"),
                     answer.contentType);
        } else if (status == 404) {
            QCOMPARE(output.notFound().body.applicationProblemJson().code,
                     Components::Schemas::Problem::CodePayload::notFound);
        } else {
            QCOMPARE(output.ok().body.json().title, u"Travel policy"_s);
        }
    }

    // Scripts three answers ahead, which the server uses up in order, one for each call below.
    void locationHeaderOfCreatedAnswer()
    {
        Components::Schemas::CreateEntity created;
        created.title = u"T"_s;
        ScriptedAnswer withLocation = json(201, u"entity.json"_s);
        withLocation.headers = {{"Location", "/v1/entities/5f0c"}};
        m_server->answer(withLocation);
        m_server->answer(json(201, u"entity.json"_s));
        m_server->answer({413, "application/problem+json", ScriptedAnswer::fixture(u"problem.json"_s)});
        const auto first = test::awaited(client().createEntity({.body = {created}}));
        QCOMPARE(first.created().headers.location, u"/v1/entities/5f0c"_s);
        const auto second = test::awaited(client().createEntity({.body = {created}}));
        // A missing Location header is no failure: the field stays empty and the body is decoded
        // as usual.
        QCOMPARE(second.created().headers.location, std::nullopt);
        QCOMPARE(second.created().body.json().title, u"Travel policy"_s);
        const auto third = test::awaited(client().createEntity({.body = {created}}));
        // The HTTP status, 413, picks the case. The 404 comes from the fixture's own "status"
        // member, which has no say in it.
        QCOMPARE(third.contentTooLarge().body.applicationProblemJson().status, 404);
    }

    void errorsCarryTheBodyButPrintNoSecret()
    {
        // The closing brace is missing, so decoding fails and the error takes the body along,
        // secret included.
        m_server->answer({200, "application/json", "{\"secret\": \"wk_created_key\""});
        QStringList trace;
        const auto error = clientError(
            client({}, {}, {std::make_shared<HeaderMiddleware>("Authorization", "Bearer wk_bearer", &trace)})
                .getEntity({.path = {u"e"_s}}));
        QVERIFY(error.responseBody->contains("wk_created_key"));
        // what() is the text likely to end up in a log. It must name the operation and the status,
        // but show neither the body nor the Authorization value.
        const QString text = QString::fromUtf8(error.what());
        QVERIFY2(text.contains(u"getEntity"_s) && text.contains(u"200"_s), qPrintable(text));
        QVERIFY2(!text.contains(u"wk_created_key"_s) && !text.contains(u"wk_bearer"_s), qPrintable(text));
    }

    // Listens briefly to get a port number from the system and then closes it, so that nothing
    // accepts the connection on that port.
    void refusedConnection()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        const auto error = clientError(client(url).getEntity({.path = {u"e"_s}}));
        QCOMPARE(error.causeDescription, u"Transport threw an error."_s);
        QVERIFY(error.transportError());
        // A refused connection has a kind of its own, apart from a timeout, and without an answer
        // there is no response in the error.
        QCOMPARE(error.transportError()->kind(), OpenAPI::TransportError::Kind::connectionFailed);
        QVERIFY(!error.response);
    }

    void serverThatNeverAnswersTimesOut()
    {
        ScriptedAnswer silence;
        silence.mode = ScriptedAnswer::Mode::neverAnswer;
        m_server->answer(silence);
        // The short limit keeps the test quick. The failure must be reported as timedOut and not
        // as a lost connection.
        const auto error = clientError(client({}, {.transferTimeout = 200ms}).getEntity({.path = {u"e"_s}}));
        QVERIFY(error.transportError());
        QCOMPARE(error.transportError()->kind(), OpenAPI::TransportError::Kind::timedOut);
    }

    // The second server stands for the redirect's target. Following the redirect would repeat the
    // request there, with the bearer header if it were kept, so that server must receive nothing.
    void redirectIsAnAnswerNotFollowed()
    {
        ScenarioServer elsewhere;
        ScriptedAnswer redirect {302, "", ""};
        redirect.headers = {{"Location", elsewhere.url().toEncoded() + "/v1/entities/e"}};
        m_server->answer(redirect);
        QStringList trace;
        const auto output = test::awaited(
            client({}, {}, {std::make_shared<HeaderMiddleware>("Authorization", "Bearer wk_bearer", &trace)})
                .getEntity({.path = {u"e"_s}}));
        // getEntity does not document 302, so the redirect reaches the caller as an undocumented
        // output.
        QVERIFY(output.undocumented());
        QCOMPARE(output.status(), 302);
        QVERIFY(elsewhere.received().isEmpty());
    }

    void bodyCutShort()
    {
        ScriptedAnswer cut = json(200, u"entity.json"_s);
        cut.mode = ScriptedAnswer::Mode::cutShort;
        m_server->answer(cut);
        const auto error = clientError(client().getEntity({.path = {u"e"_s}}));
        QVERIFY(error.transportError());
        // A body that breaks off is a transport failure. The half-received JSON must not come back
        // as a decoding error.
        QCOMPARE(error.transportError()->kind(), OpenAPI::TransportError::Kind::connectionFailed);
    }

    void veryLargeBodies()
    {
        // Whole, when within the bound (an undocumented status hands it on unread).
        const QByteArray large(50 * 1024 * 1024, 'x');
        // 50 MiB has to pass with the default options, so lowering the default bound below that
        // breaks this test.
        m_server->answer({500, "text/plain", large});
        const auto output = test::awaited(client().getEntity({.path = {u"e"_s}}));
        QCOMPARE(output.undocumented()->response.body->bytes().size(), large.size());

        // Over the bound, the transfer stops, and the answer is a broken one:
        // the server was reached, so this is no transport failure.
        m_server->answer({200, "application/json", QByteArray(2 * 1024 * 1024, ' ')});
        const auto error = clientError(client({}, {.maxBodyBytes = 1024 * 1024}).getEntity({.path = {u"e"_s}}));
        QVERIFY(!error.transportError());
        QVERIFY(error.underlyingError);
        try {
            // Rethrown because the type of a stored exception can only be seen by catching it.
            std::rethrow_exception(error.underlyingError);
        } catch (const OpenAPI::ResponseError &failure) {
            QCOMPARE(failure.description(), u"The answer is larger than 1048576 bytes."_s);
        } catch (...) {
            QFAIL("an answer over the bound is not a response error");
        }
    }

    // The first page names the cursor c2. The request for c2 gets the same page again, which names
    // c2 once more, and paging ends there instead of asking without end. The third answer stays
    // unused.
    void pagingStopsOnRepeatedCursor()
    {
        m_server->answer(json(200, u"entities_page.json"_s));
        m_server->answer(json(200, u"entities_page.json"_s));
        m_server->answer(json(200, u"entities_last_page.json"_s));
        const auto items = test::awaited(client().allPages<Operations::ListEntities::Operation>({.query = {.limit = 1}}));
        QCOMPARE(items.size(), 2);
        QCOMPARE(m_server->received().size(), 2);
        // The following request keeps the original limit and adds the cursor to it.
        QCOMPARE(m_server->received().at(1).target, QByteArray("/v1/entities?limit=1&cursor=c2"));
    }

    // Asking an output for a case it does not hold throws. The error names the case asked for and
    // carries the output, which is taken out again by its type.
    void outputAccessorsAndEquality()
    {
        using Output = Operations::GetEntity::Output;
        const Output undocumented(OpenAPI::Undocumented {500, {{}, OpenAPI::RawBody("x")}});
        try {
            (void)undocumented.ok();
            QFAIL("ok() of an undocumented output");
        } catch (const OpenAPI::UnexpectedStatusError &error) {
            QCOMPARE(error.caseName(), u"ok"_s);
            QVERIFY(error.output<Output>());
            QCOMPARE(error.output<Output>()->status(), 500);
        }
        // Bodies compare by identity, never by their bytes.
        const Output sameBytes(OpenAPI::Undocumented {500, {{}, OpenAPI::RawBody("x")}});
        QVERIFY(!(undocumented == sameBytes));
        // A copy shares the body's identity and so stays equal to the original, and equal values
        // must give equal hashes.
        const Output copy = undocumented;
        QVERIFY(copy == undocumented);
        QCOMPARE(qHash(copy, 0), qHash(undocumented, 0));
    }

    void contentTypeParsing()
    {
        using Type = OpenAPI::StandardContentType;
        QCOMPARE(Type::parse(u"Application/Problem+JSON"_s).known(), OpenAPI::MediaType::applicationProblemJson);
        // A known type is found regardless of case and is then written in lower case. An unknown
        // one, as in the next line, keeps its spelling.
        QCOMPARE(Type::parse(u"Application/Problem+JSON"_s).rawValue(), u"application/problem+json"_s);
        QCOMPARE(Type::parse(u"Text/Plain"_s).rawValue(), u"Text/Plain"_s);
        // parse() does not strip parameters, so a type with a charset is not a known one here,
        // although an answer with that header is accepted as JSON.
        QCOMPARE(Type::parse(u"application/json; charset=utf-8"_s).known(), std::nullopt);
        // A known type built from its text must equal and hash like the one built from the enum,
        // otherwise the same type could be in a hash twice.
        QVERIFY(Type::other(u"application/json"_s) == Type(OpenAPI::MediaType::json));
        QCOMPARE(qHash(Type::other(u"application/json"_s)), qHash(Type(OpenAPI::MediaType::json)));
        // The known types depend on the class: here JSON is just some other type.
        QCOMPARE(OpenAPI::ProblemOnlyContentType::parse(u"application/json"_s).known(), std::nullopt);
        using Entry = OpenAPI::AcceptHeaderEntry<Type>;
        // Accept lists with the same entries in another order are different, as the order shows in
        // the header.
        QVERIFY(!(QList<Entry> {Entry(OpenAPI::MediaType::json), Entry(OpenAPI::MediaType::applicationProblemJson)}
                  == QList<Entry> {Entry(OpenAPI::MediaType::applicationProblemJson), Entry(OpenAPI::MediaType::json)}));
    }
};

QTEST_GUILESS_MAIN(TestClientRuntime)
#include "tst_client_runtime.moc"
