// The live service's client: the two steps every request passes before it is
// sent (the key and the language), and what a failure inside the client
// becomes.

// The client first: its hashing must not see the core's qHash overloads.
#include "WenloAPI/Client/Client.h"
#include "WenloAPI/Client/NetworkTransport.h"

#include "LiveTesting.h"

#include "WenloKit/Live/LiveMiddlewares.h"

using namespace wenlo;
using namespace wenlo::test;

namespace {

using Fields = QList<std::pair<QByteArray, QByteArray>>;

QCoro::Task<OpenAPI::HttpExchange> keep(OpenAPI::HttpRequest *seen, OpenAPI::HttpRequest request)
{
    *seen = std::move(request);
    co_return OpenAPI::HttpExchange {};
}

// The request as the middleware hands it on.
OpenAPI::HttpRequest handedOn(OpenAPI::ClientMiddleware &middleware, const Fields &fields)
{
    OpenAPI::HttpRequest request;
    request.path = "/v1/entities/e";
    request.headerFields = fields;
    OpenAPI::HttpRequest seen;
    const OpenAPI::Next next = [&seen](OpenAPI::HttpRequest sent, std::optional<QByteArray>, QUrl) {
        return keep(&seen, std::move(sent));
    };
    awaited(middleware.intercept(std::move(request), std::nullopt, QUrl(u"http://127.0.0.1"_qs), u"getEntity"_qs,
                                 next));
    return seen;
}

// Every value of the fields of that name, whatever their case.
QList<QByteArray> valuesOf(const OpenAPI::HttpRequest &request, QByteArrayView name)
{
    QList<QByteArray> values;
    for (const auto &[field, value] : request.headerFields) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            values.append(value);
    }
    return values;
}

} // namespace

class LiveClientTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void languageOfEachRequest_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QByteArray>("expected");
        const QLocale bokmal(QLocale::NorwegianBokmal, QLocale::Norway);
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << Fields {} << QByteArray("en");
        QTest::newRow("Norwegian Bokmal") << bokmal << Fields {} << QByteArray("nb");
        QTest::newRow("Norwegian Nynorsk") << QLocale(QLocale::NorwegianNynorsk, QLocale::Norway) << Fields {}
                                           << QByteArray("nb");
        QTest::newRow("another language answers in English")
            << QLocale(QLocale::German, QLocale::Germany) << Fields {} << QByteArray("en");
        QTest::newRow("a field of the same name is replaced")
            << bokmal << Fields {{"Accept-Language", "en"}} << QByteArray("nb");
        QTest::newRow("fields of the name in any case are replaced")
            << bokmal << Fields {{"accept-language", "fr, de"}, {"ACCEPT-LANGUAGE", "sv"}} << QByteArray("nb");
    }
    void languageOfEachRequest()
    {
        QFETCH(QLocale, locale);
        QFETCH(Fields, fields);
        QFETCH(QByteArray, expected);
        const LocaleScope scope(locale);
        AcceptLanguage language;
        const OpenAPI::HttpRequest sent = handedOn(language, Fields {{"Accept", "application/json"}} + fields);
        QCOMPARE(valuesOf(sent, "Accept-Language"), QList<QByteArray> {expected});
        QCOMPARE(valuesOf(sent, "Accept"), QList<QByteArray> {"application/json"});
        QCOMPARE(sent.path, QByteArray("/v1/entities/e"));
    }

    // A key set earlier never travels beside the service's own.
    void bearerKeyReplacesAnyOther()
    {
        BearerAuth bearer(liveKey);
        const OpenAPI::HttpRequest sent = handedOn(bearer, {{"authorization", "Bearer wk_earlier"}});
        QCOMPARE(valuesOf(sent, "Authorization"), QList<QByteArray> {"Bearer " + liveKey.toUtf8()});
    }

    // The server answered, with more than the client takes: the answer is
    // broken, and the server is not out of reach.
    void answerOverTheSizeBound()
    {
        QNetworkAccessManager network;
        ScenarioServer server;
        server.answer(raw(200, QByteArray(64 * 1024, ' ')));
        const Client client(server.url(),
                            std::make_shared<OpenAPI::NetworkTransport>(
                                &network, OpenAPI::NetworkTransport::Options {.maxBodyBytes = 16 * 1024}),
                            {});
        const auto outcome = outcomeOf(client.getEntity({.path = {entryID}}));
        QVERIFY(outcome.exception);
        try {
            std::rethrow_exception(outcome.exception);
        } catch (const OpenAPI::ClientError &error) {
            QCOMPARE(LiveCanonService::clientFailure(error), mismatch());
        } catch (...) {
            QFAIL(qPrintable(outcome.describe()));
        }
    }
};

WENLO_TEST_MAIN(LiveClientTest)
#include "tst_live_client.moc"
