#pragma once

#include "WenloAPI/Client/GenericClient.h"

#include <QPointer>

#include <chrono>

class QNetworkAccessManager;

namespace wenlo::OpenAPI {

// The transport over one QNetworkAccessManager on the main thread. Every
// request has a transfer time-out; redirects are answers, never followed (a
// redirect must not carry the bearer key elsewhere); no cookie is stored or
// sent; nothing is cached. An answer's body is collected whole, up to a bound;
// a larger one fails the call as an answer that cannot be read.
class NetworkTransport : public ClientTransport
{
public:
    struct Options {
        std::chrono::milliseconds transferTimeout {60'000};
        qint64 maxBodyBytes = 256 * 1024 * 1024;
    };

    explicit NetworkTransport(QNetworkAccessManager *manager);
    NetworkTransport(QNetworkAccessManager *manager, Options options);

    QCoro::Task<HttpExchange> send(HttpRequest request, std::optional<QByteArray> body, QUrl serverUrl,
                                   QString operationId) override;

private:
    QPointer<QNetworkAccessManager> m_manager;
    Options m_options;
};

} // namespace wenlo::OpenAPI
