// The operation interface: each requirement reaches the client's method of
// the same name, so it sends the same request under the same operation id,
// and hands back the same output or the same error.

#include "WenloAPI/Client/APIProtocol.h"
#include "WenloAPI/Client/Client.h"
#include "WenloAPI/Client/ClientError.h"

#include "TaskTesting.h"

#include <QTest>

#include <functional>

using namespace wenlo;
using namespace Qt::StringLiterals;
namespace Op = wenlo::Operations;

namespace {

// One request as the transport saw it. The defaulted comparison covers operation id, method, path
// and body, so two calls match only if all four agree. Header fields and the server URL are not
// kept, so a difference there would not show.
struct Sent {
    QString operationId;
    OpenAPI::HttpMethod method {};
    QByteArray path;
    std::optional<QByteArray> body;
    bool operator==(const Sent &) const = default;
};

// Records what it was handed and answers with one scripted response.
class RecordingTransport final : public OpenAPI::ClientTransport
{
public:
    // The defaults describe a 200 with an empty JSON object. send() reads these members at the
    // moment of the call, so a test has to set them before it starts one.
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray answer = "{}";
    QList<Sent> sent;

    // Appends before it answers, so the order of the entries in sent is the order of the calls.
    // The answer does not depend on the request: two calls in a row get the same status, type and
    // body.
    QCoro::Task<OpenAPI::HttpExchange> send(OpenAPI::HttpRequest request, std::optional<QByteArray> body, QUrl,
                                            QString operationId) override
    {
        sent.append({operationId, request.method, request.path, body});
        OpenAPI::HttpExchange exchange;
        exchange.response.status = status;
        exchange.response.headerFields = {{"Content-Type", contentType}};
        exchange.body = answer;
        co_return exchange;
    }
};

// What is compared of an output. Each operation has its own Output type, and this common form lets
// calls of different operations share one function type and one test table.
struct Summary {
    int status = 0;
    bool undocumented = false;
    bool operator==(const Summary &) const = default;
};

template <class Output>
Summary summary(const Output &output)
{
    return {output.status(), output.undocumented() != nullptr};
}

// One call made once through the interface and once on the client directly.
using Call = std::function<QCoro::Task<Summary>(const APIProtocol &)>;
using DirectCall = std::function<QCoro::Task<Summary>(const Client &)>;

// Binds one input to a requirement and to the client's method. Input and Output are deduced from
// both member pointers, so a pair whose signatures differ does not compile. The caller still has
// to name the same operation twice.
template <class Input, class Output>
std::pair<Call, DirectCall> both(QCoro::Task<Output> (APIProtocol::*requirement)(Input) const,
                                 QCoro::Task<Output> (Client::*method)(Input) const, Input input)
{
    // A lambda coroutine keeps its captures in the closure, not in the coroutine frame. The
    // closure, here inside the std::function, must therefore live until the task has finished; the
    // test holds it in a local variable for that long.
    Call viaInterface = [requirement, input](const APIProtocol &api) -> QCoro::Task<Summary> {
        auto task = (api.*requirement)(input);
        co_return summary(co_await std::move(task));
    };
    DirectCall direct = [method, input](const Client &client) -> QCoro::Task<Summary> {
        auto task = (client.*method)(input);
        co_return summary(co_await std::move(task));
    };
    return {viaInterface, direct};
}

} // namespace

// The test table stores its cells by meta type, so both function types are declared to Qt. The
// macro specialises a Qt template and has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Call)
Q_DECLARE_METATYPE(DirectCall)

class TestAPIProtocol : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void requirementSendsWhatTheMethodSends_data()
    {
        QTest::addColumn<Call>("viaInterface");
        QTest::addColumn<DirectCall>("direct");
        QTest::addColumn<QString>("operationId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<bool>("undocumented");

        // Spreads the pair over the first two columns. The order of the streamed values must
        // follow the addColumn() calls above.
        const auto add = [](const char *name, std::pair<Call, DirectCall> calls, const QString &id, int status,
                            const QByteArray &contentType, bool undocumented) {
            QTest::newRow(name) << calls.first << calls.second << id << status << contentType << undocumented;
        };
        using Review = Op::ReviewDocument::JsonPayload;
        // 418 is a status the operation does not document, so the output must be the undocumented
        // case rather than an error.
        add("2 getMe, undocumented status", both(&APIProtocol::getMe, &Client::getMe, Op::GetMe::Input {}), u"getMe"_s,
            418, "application/json", true);
        add("64 getProtectedResourceMetadata",
            both(&APIProtocol::getProtectedResourceMetadata, &Client::getProtectedResourceMetadata,
                 Op::GetProtectedResourceMetadata::Input {}),
            u"getProtectedResourceMetadata"_s, 418, "application/json", true);
        // The slash and the question mark would change the path if sent as they are. The row
        // compares the two recorded paths with each other, not with a fixed text.
        add("116 getDocument, path escaped",
            both(&APIProtocol::getDocument, &Client::getDocument, Op::GetDocument::Input {.path = {u"a/b?c"_s}}),
            u"getDocument"_s, 404, "application/problem+json", false);
        // The row that gives Sent::body something to compare: a request lost or changed on the way
        // through the interface would differ here.
        add("117 reviewDocument, with a body",
            both(&APIProtocol::reviewDocument, &Client::reviewDocument,
                 Op::ReviewDocument::Input {.path = {u"d"_s}, .body = {Review {Review::StatusPayload::drafted}}}),
            u"reviewDocument"_s, 404, "application/problem+json", false);
    }

    void requirementSendsWhatTheMethodSends()
    {
        QFETCH(Call, viaInterface);
        QFETCH(DirectCall, direct);
        QFETCH(QString, operationId);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(bool, undocumented);

        auto transport = std::make_shared<RecordingTransport>();
        transport->status = status;
        transport->contentType = contentType;
        // A documented 404 is decoded, so its body must be a complete problem document. The 418
        // rows can do with an empty object.
        transport->answer = status == 418 ? "{}" : R"({"type":"about:blank","title":"Not found","status":404,"code":"not_found"})";
        const Client client(QUrl(u"https://api.example.test"_s), transport);
        // The same object seen as the interface, so both calls share the server address and the
        // transport.
        const APIProtocol &api = client;

        // The interface goes first: sent.at(0) is its request and sent.at(1) that of the direct
        // call.
        const Summary throughInterface = test::resultOf(viaInterface(api));
        const Summary throughMethod = test::resultOf(direct(client));

        // Checked first, because QCOMPARE leaves the test on failure and at(1) is then not read
        // from a shorter list.
        QCOMPARE(transport->sent.size(), 2);
        QCOMPARE(transport->sent.at(0).operationId, operationId);
        QCOMPARE(transport->sent.at(0), transport->sent.at(1));
        QCOMPARE(throughInterface, throughMethod);
        QCOMPARE(throughInterface.status, status);
        QCOMPARE(throughInterface.undocumented, undocumented);
    }

    // An answer in the wrong content type fails the method; the requirement
    // throws the same error, naming the same operation.
    void requirementThrowsWhatTheMethodThrows()
    {
        auto transport = std::make_shared<RecordingTransport>();
        transport->contentType = "text/html";
        transport->answer = "<html></html>";
        const Client client(QUrl(u"https://api.example.test"_s), transport);
        const APIProtocol &api = client;

        // Gives "operationId|cause" for a client error and an empty string when the call succeeds.
        // An exception of another type is not caught and leaves the lambda.
        const auto failure = [](QCoro::Task<Op::GetMe::Output> task) -> QString {
            const auto outcome = test::outcomeOf(std::move(task));
            try {
                if (outcome.exception)
                    std::rethrow_exception(outcome.exception);
            } catch (const OpenAPI::ClientError &error) {
                return error.operationId + u'|' + error.causeDescription;
            }
            return {};
        };
        const QString throughInterface = failure(api.getMe(Op::GetMe::Input {}));
        const QString throughMethod = failure(client.getMe());
        // Two calls that both succeed would give two equal empty strings, so the comparison alone
        // proves nothing. The prefix shows that there was an error and that it names the
        // operation.
        QVERIFY(throughInterface.startsWith(u"getMe|"_s));
        QCOMPARE(throughInterface, throughMethod);
    }
};

QTEST_GUILESS_MAIN(TestAPIProtocol)
#include "tst_api_protocol.moc"
