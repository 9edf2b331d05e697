/*
 * Builds the client that the service's operations call and turns failures into WenloError. The
 * constructor joins network access, time-out and middlewares into one client, which operations
 * share by pointer. Failures arrive by two routes: callServer passes what the client throws to
 * clientFailure, while throwFailure passes a problem document found in an answer to mapProblem.
 * Identifiers that are no UUID end in the same "invalid_response" code as answers that don't fit.
 */
#include "LiveCalls.h"

#include "WenloKit/Live/LiveMiddlewares.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include "WenloAPI/Client/NetworkTransport.h"

namespace wenlo {

// A QNetworkAccessManager belongs to the thread that creates it, so the first caller settles where
// it may be used.
QNetworkAccessManager *live::sharedNetwork()
{
    // Lives as long as the process; made on the main thread like every caller.
    static QNetworkAccessManager *network = new QNetworkAccessManager();
    return network;
}

WenloError live::mismatch()
{
    return WenloError::server(QStringLiteral("invalid_response"),
                              KitText::tr("The server's answer didn't match this version of Wenlo. Make sure the "
                                          "app and the server are both up to date, then try again."));
}

namespace {

// Makes a server field error presentable: "fields.owner" with "is required" becomes field "owner"
// with "Is required." A path without the prefix is kept whole.
FieldIssue fieldIssue(const Components::Schemas::FieldError &error)
{
    static const QString prefix = QStringLiteral("fields.");
    QString field = error.field.startsWith(prefix) ? error.field.mid(prefix.size()) : error.field;
    QString message = error.message;
    // An empty message has no first character to change, so indexing it must be skipped.
    if (!message.isEmpty())
        message[0] = message[0].toUpper();
    message += u'.';
    return FieldIssue {std::move(field), std::move(message)};
}

} // namespace

QUuid parseWireID(const QString &text)
{
    if (const std::optional<QUuid> id = parseUuid(text))
        return *id;
    throw WenloError::server(QStringLiteral("invalid_response"), KitText::tr("Invalid identifier %1.").arg(text));
}

QString live::wireID(const QUuid &id)
{
    return uuidLower(id);
}

LiveCanonService::LiveCanonService(QUrl serverURL, QString apiKey, LiveConnection connection)
{
    QNetworkAccessManager *network = connection.network ? connection.network : live::sharedNetwork();
    OpenAPI::NetworkTransport::Options options;
    options.transferTimeout = connection.transferTimeout;
    std::vector<std::shared_ptr<OpenAPI::ClientMiddleware>> middlewares {
        std::make_shared<BearerAuth>(std::move(apiKey)), std::make_shared<AcceptLanguage>()};
    m_client = std::make_shared<const Client>(std::move(serverURL),
                                              std::make_shared<OpenAPI::NetworkTransport>(network, options),
                                              std::move(middlewares));
}

WenloError LiveCanonService::mapProblem(const Components::Schemas::Problem &problem)
{
    using Code = Components::Schemas::Problem::CodePayload;
    // Only a conflict and the general server error at the end carry this text; the other cases
    // ignore it.
    const QString text = problem.detail.value_or(problem.title);
    switch (problem.code) {
    case Code::unauthenticated:
        return WenloError::unauthenticated();
    case Code::forbidden:
        return WenloError::forbidden();
    case Code::notFound:
        return WenloError::notFound();
    case Code::conflict:
        return WenloError::conflict(text);
    // A problem without an error list still becomes an invalid error, with no issues in it.
    case Code::validationFailed: {
        QList<FieldIssue> issues;
        for (const auto &error : problem.errors.value_or(QList<Components::Schemas::FieldError> {}))
            issues.append(fieldIssue(error));
        return WenloError::invalid(std::move(issues));
    }
    // Listed by name instead of under a default, so a compiler that checks switches can point out
    // a newly added code.
    case Code::badRequest:
    case Code::payloadTooLarge:
    case Code::unavailable:
    case Code::_internal:
    case Code::emailNotVerified:
    case Code::rateLimited:
        break;
    }
    return WenloError::server(wireName(problem.code).toString(), text);
}

WenloError LiveCanonService::clientFailure(const OpenAPI::ClientError &error)
{
    // Only a transport failure counts as unreachable; any other client error is reported as a
    // mismatch.
    if (const OpenAPI::TransportError *transport = error.transportError())
        return WenloError::unreachable(transport->description());
    return live::mismatch();
}

} // namespace wenlo
