/*
 * Sends a request through Qt's network access and returns status, headers and body as an exchange.
 * send builds the address and the network request, starts the reply, suspends until it has
 * finished, and then sorts the outcome: too large an answer, a connection that failed, or an
 * answer with whatever status. The progress handler runs during that wait and shares the tooLarge
 * flag with the code after it.
 */
#include "NetworkTransport.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace wenlo::OpenAPI {

NetworkTransport::NetworkTransport(QNetworkAccessManager *manager) : NetworkTransport(manager, Options {}) { }

NetworkTransport::NetworkTransport(QNetworkAccessManager *manager, Options options)
    : m_manager(manager), m_options(options)
{
}

QCoro::Task<HttpExchange> NetworkTransport::send(HttpRequest request, std::optional<QByteArray> body, QUrl serverUrl,
                                                 QString)
{
    // The manager is held by QPointer, which turns null when the manager is deleted, so a late
    // call fails cleanly here.
    if (!m_manager)
        throw TransportError(TransportError::Kind::interrupted, QStringLiteral("The network access is gone."));
    const QUrl url = joinUrl(serverUrl, request.path);
    if (!url.isValid())
        throw TransportError(TransportError::Kind::connectionFailed, QStringLiteral("The address is not valid."));

    QNetworkRequest networkRequest(url);
    networkRequest.setTransferTimeout(int(m_options.transferTimeout.count()));
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    networkRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    for (const auto &[name, value] : request.headerFields)
        networkRequest.setRawHeader(name, value);

    // The reply is owned here and deleted on every way out, thrown errors included. An absent body
    // is sent as an empty one.
    std::unique_ptr<QNetworkReply> reply(m_manager->sendCustomRequest(networkRequest, methodName(request.method),
                                                                      body.value_or(QByteArray())));
    bool tooLarge = false;
    const qint64 limit = m_options.maxBodyBytes;
    QNetworkReply *raw = reply.get();
    QObject::connect(raw, &QNetworkReply::downloadProgress, raw, [raw, limit, &tooLarge](qint64 received, qint64 total) {
        // total is -1 while the length is unknown, so received catches those answers; a known
        // total stops an oversized one early. With the default limit of 268435456 bytes, an
        // announced 300000000 aborts at the first progress signal.
        if (received > limit || total > limit) {
            // Set before the abort, which ends the wait below. Without the flag the aborted reply
            // would look like a time-out.
            tooLarge = true;
            raw->abort();
        }
    });
    // -1 gives the wait itself no limit; the transfer time-out set above ends a stalled reply.
    co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));

    // The server did answer, with more than the client takes: that answer is
    // broken, which is not the same as a server out of reach.
    if (tooLarge)
        throw ResponseError(QStringLiteral("The answer is larger than %1 bytes.").arg(limit));
    // A 404, for example, gives ContentNotFoundError, which is 203 in Qt, together with a valid
    // status, so it goes on as an answer.
    const QNetworkReply::NetworkError code = raw->error();
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Errors below 200 are the connection's own (refused, closed early,
    // time-out, TLS); above, Qt only reports the status, which is an answer.
    if ((code != QNetworkReply::NoError && int(code) < 200) || !status.isValid()) {
        // Qt ends a transfer that timed out by aborting it, which shows as OperationCanceledError;
        // hence both codes count as a time-out.
        const auto kind = code == QNetworkReply::TimeoutError || code == QNetworkReply::OperationCanceledError
                              ? TransportError::Kind::timedOut
                              : TransportError::Kind::connectionFailed;
        throw TransportError(kind, raw->errorString());
    }

    HttpExchange exchange;
    exchange.response.status = status.toInt();
    for (const auto &[name, value] : raw->rawHeaderPairs())
        exchange.response.headerFields.append({name, value});
    // The body is set even when no bytes came, so requireBody accepts it and an empty JSON answer
    // fails at decoding instead.
    exchange.body = raw->readAll();
    co_return exchange;
}

} // namespace wenlo::OpenAPI
