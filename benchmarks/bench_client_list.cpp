// A list request to a server on 127.0.0.1 through the Client (request
// building, the middleware chain, the transport, the answer read into wire
// types), beside the bare QNetworkAccessManager round trip of the same
// request and the same answer, without and with Qt's JSON parser. Each runs
// 1,000 requests; the time per request is the figure to compare.

#include "WenloAPI/Client/Client.h"
#include "WenloAPI/Client/NetworkTransport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

using namespace wenlo;

namespace {

constexpr int requests = 1000;

// Twenty connections, about 14 kB: a workspace's list as the screens ask for it.
QByteArray connectionsAnswer()
{
    const QByteArray connection = R"({"id":"c-%1","kind":"google_drive","name":"Drive %1","sensitivity":"internal",)"
                                  R"("status":"active","config":{"folders":[{"id":"f1","name":"Contracts",)"
                                  R"("has_children":true}],"days":30},"last_error":"","has_credentials":true,)"
                                  R"("syncing":false,"documents":120,"records":0,)"
                                  R"("last_synced_at":"2026-03-01T10:00:00.000Z",)"
                                  R"("next_sync_at":"2026-03-01T11:00:00.000Z",)"
                                  R"("created_at":"2026-01-01T10:00:00.000Z",)"
                                  R"("updated_at":"2026-03-01T10:00:00.000Z","personal":false})";
    QByteArray out = R"({"items":[)";
    for (int n = 0; n < 20; ++n) {
        if (n > 0)
            out += ',';
        out += QByteArray(connection).replace("%1", QByteArray::number(n));
    }
    return out + "]}";
}

// The server and the address both sides send to.
struct Loopback {
    QHttpServer server;
    QUrl url;

    Loopback()
    {
        const QByteArray answer = connectionsAnswer();
        server.route(QStringLiteral("/v1/connections"),
                     [answer] { return QHttpServerResponse(QByteArrayLiteral("application/json"), answer); });
        const quint16 port = server.listen(QHostAddress::LocalHost);
        url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
    }
};

Loopback &loopback()
{
    static Loopback instance;
    return instance;
}

QCoro::Task<bool> listThroughClient(const Client &client)
{
    try {
        // GCC 12 destroys a by-value argument built inside a co_await
        // expression twice: the call stands in a statement of its own.
        auto listing = client.listConnections();
        const auto output = co_await std::move(listing);
        co_return output.ok().body.json().items.size() == 20;
    } catch (...) {
        co_return false;
    }
}

void client(benchmark::State &state)
{
    QNetworkAccessManager network;
    const Client client(loopback().url, std::make_shared<OpenAPI::NetworkTransport>(&network));
    for (auto _ : state) {
        if (!QCoro::waitFor(listThroughClient(client))) {
            state.SkipWithError("the list did not come back");
            break;
        }
    }
}
BENCHMARK(client)->Iterations(requests)->Unit(benchmark::kMicrosecond);

// The same request as the client's transport makes it: the same headers,
// no redirects followed, nothing cached or stored.
QByteArray bareRoundTrip(QNetworkAccessManager &network, const QUrl &url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json, application/problem+json");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(60'000);
    std::unique_ptr<QNetworkReply> reply(network.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    return reply->readAll();
}

void bareNetworkAccessManager(benchmark::State &state)
{
    QNetworkAccessManager network;
    const QUrl url = loopback().url.resolved(QUrl(QStringLiteral("/v1/connections")));
    for (auto _ : state)
        benchmark::DoNotOptimize(bareRoundTrip(network, url));
}
BENCHMARK(bareNetworkAccessManager)->Iterations(requests)->Unit(benchmark::kMicrosecond);

void bareNetworkAccessManagerAndJsonParse(benchmark::State &state)
{
    QNetworkAccessManager network;
    const QUrl url = loopback().url.resolved(QUrl(QStringLiteral("/v1/connections")));
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bareRoundTrip(network, url)));
}
BENCHMARK(bareNetworkAccessManagerAndJsonParse)->Iterations(requests)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
