/*
 * Sets one header on an outgoing request and passes the request on to the next step. Both
 * intercept methods go through replaceHeader and return the task of next directly, so they act
 * before sending and never look at the answer.
 */
#include "LiveMiddlewares.h"

#include <QLocale>

namespace wenlo {

namespace {

// Exactly one field of that name afterwards.
void replaceHeader(OpenAPI::HttpRequest &request, QByteArrayView name, QByteArray value)
{
    // Removal must come before the append, or the new field would go too. Case is ignored, so an
    // earlier "authorization" is dropped in favour of "Authorization".
    request.headerFields.removeIf(
        [&](const auto &field) { return field.first.compare(name, Qt::CaseInsensitive) == 0; });
    request.headerFields.append({name.toByteArray(), std::move(value)});
}

} // namespace

QCoro::Task<OpenAPI::HttpExchange> BearerAuth::intercept(OpenAPI::HttpRequest request, std::optional<QByteArray> body,
                                                         QUrl serverUrl, QString, OpenAPI::Next next)
{
    replaceHeader(request, "Authorization", "Bearer " + m_token.toUtf8());
    return next(std::move(request), std::move(body), std::move(serverUrl));
}

QCoro::Task<OpenAPI::HttpExchange> AcceptLanguage::intercept(OpenAPI::HttpRequest request,
                                                             std::optional<QByteArray> body, QUrl serverUrl, QString,
                                                             OpenAPI::Next next)
{
    replaceHeader(request, "Accept-Language", currentLocalization().toUtf8());
    return next(std::move(request), std::move(body), std::move(serverUrl));
}

QString AcceptLanguage::currentLocalization()
{
    // Reads Qt's default locale. Both written forms of Norwegian share one answer: nn_NO gives
    // "nb", and so does nb_NO, while de_DE gives "en".
    switch (QLocale().language()) {
    case QLocale::NorwegianBokmal:
    case QLocale::NorwegianNynorsk:
        return QStringLiteral("nb");
    default:
        return QStringLiteral("en");
    }
}

} // namespace wenlo
