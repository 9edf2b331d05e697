#pragma once

// The two steps every request of the live service passes before it is sent:
// the bearer key and the language the server should answer in.

#include "WenloAPI/Client/GenericClient.h"

namespace wenlo {

// Sets "Authorization: Bearer <token>", replacing any such field. The token
// is sent as given, also when empty.
class BearerAuth final : public OpenAPI::ClientMiddleware
{
public:
    explicit BearerAuth(QString token) : m_token(std::move(token)) { }

    QString name() const override { return QStringLiteral("BearerAuth"); }
    QCoro::Task<OpenAPI::HttpExchange> intercept(OpenAPI::HttpRequest request, std::optional<QByteArray> body,
                                                 QUrl serverUrl, QString operationId, OpenAPI::Next next) override;

private:
    const QString m_token;
};

// Sets "Accept-Language" to the localisation the application runs in,
// asked anew for each request.
class AcceptLanguage final : public OpenAPI::ClientMiddleware
{
public:
    QString name() const override { return QStringLiteral("AcceptLanguage"); }
    QCoro::Task<OpenAPI::HttpExchange> intercept(OpenAPI::HttpRequest request, std::optional<QByteArray> body,
                                                 QUrl serverUrl, QString operationId, OpenAPI::Next next) override;

    // "nb" when the application runs in Norwegian, else "en".
    static QString currentLocalization();
};

} // namespace wenlo
