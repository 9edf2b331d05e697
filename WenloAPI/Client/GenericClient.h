/*
 * Turns an operation's input into an HTTP request, sends it and turns the answer into the
 * operation's output. send calls serialize, which fills path and query through wireKeys and writes
 * the body, then pass, which leads through the middlewares to the transport, and last deserialize,
 * which picks the output case by status. A ClientError made for the call gathers input, request
 * and answer on the way, so a failure carries what was known by then. Which parts an input has is
 * found at compile time, so an input without a path, query or body simply lacks that member.
 */
#pragma once

// The one send path of every operation: the operation's declaration (its
// endpoint, input parts and output cases) is walked here; nothing is written
// per operation.

#include "WenloAPI/Client/ClientError.h"
#include "WenloAPI/Runtime/Converter.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace wenlo::OpenAPI {

using Next = std::function<QCoro::Task<HttpExchange>(HttpRequest, std::optional<QByteArray>, QUrl)>;

// The end of the chain. An answer with an error status is returned like any other exchange;
// exceptions are kept for calls that yield no usable answer.
class ClientTransport
{
public:
    virtual ~ClientTransport() = default;
    // Throws TransportError when the request or its answer did not get through,
    // ResponseError when an answer came that cannot be taken.
    virtual QCoro::Task<HttpExchange> send(HttpRequest request, std::optional<QByteArray> body, QUrl serverUrl,
                                           QString operationId) = 0;
};

// A layer around the transport. intercept may change the request, body or address before calling
// next, look at the exchange afterwards, or answer without calling next.
class ClientMiddleware
{
public:
    virtual ~ClientMiddleware() = default;
    // For the error text: "Middleware of type '<name>' threw an error."
    virtual QString name() const = 0;
    // A failure thrown by next should be let through: if intercept throws something else in its
    // place, step describes that as this middleware's own error and overwrites the cause already
    // recorded.
    virtual QCoro::Task<HttpExchange> intercept(HttpRequest request, std::optional<QByteArray> body, QUrl serverUrl,
                                                QString operationId, Next next) = 0;
};

namespace detail {

// Visits the members in the order wireKeys lists them, as the comma fold runs left to right.
// renderPath depends on that order.
template <class Record, class Visit>
void forEachParameter(const Record &record, Visit &&visit)
{
    std::apply([&](const auto &...entries) { (visit(entries.name, record.*(entries.member)), ...); },
               Record::wireKeys());
}

// Calls itself to unwrap values: an empty optional adds nothing, and a list repeats the name, so
// type with the elements a and b gives ?type=a&type=b. An empty list adds nothing either.
template <class T>
void appendQueryItem(QByteArray &query, QStringView name, const T &value)
{
    if constexpr (Wire::Optional<T>) {
        if (value)
            appendQueryItem(query, name, *value);
    } else if constexpr (requires { value.begin(); typename T::value_type; } && !std::is_same_v<T, QString>) {
        for (const auto &element : value)
            appendQueryItem(query, name, element);
    } else {
        // The query carries its own leading '?', so a query whose parameters are all unset stays
        // empty and leaves no stray '?' on the path.
        query += query.isEmpty() ? '?' : '&';
        query += percentEncode(name.toString()) + '=' + percentEncode(parameterText(value));
    }
}

// Path parameters fill the {} slots by position, not by name, so the template needs one slot for
// each entry of wireKeys, in the same order. For /v1/entities/{}/versions/{}/approve with id e1
// and version 3, the slots are found at 13 and 25, and the result is
// /v1/entities/e1/versions/3/approve.
template <class Input>
QByteArray renderPath(QStringView pathTemplate, const Input &input)
{
    QByteArray path;
    qsizetype from = 0;
    if constexpr (requires { input.path; }) {
        forEachParameter(input.path, [&](QStringView, const auto &value) {
            const qsizetype slot = pathTemplate.indexOf(u"{}", from);
            path += pathTemplate.mid(from, slot - from).toUtf8();
            path += pathSegment(parameterText(value));
            from = slot + 2;
        });
    }
    // What follows the last slot, or the whole template when the input has no path.
    path += pathTemplate.mid(from).toUtf8();
    if constexpr (requires { input.query; }) {
        QByteArray query;
        forEachParameter(input.query, [&](QStringView name, const auto &value) { appendQueryItem(query, name, value); });
        path += query;
    }
    return path;
}

// The type of the body chooses the encoding: one with urlEncodedForm goes out as a form, the
// others as JSON.
template <class Body>
void writeBody(HttpRequest &request, std::optional<QByteArray> &out, const Body &body)
{
    if constexpr (requires { body.urlEncodedForm(); }) {
        out = body.formText();
        request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    } else {
        out = Wire::toJson(body.json(), Wire::JsonFormat::indented);
        request.setHeader("Content-Type", "application/json; charset=utf-8");
    }
    // Counted on the encoded bytes, so it must come after out is filled.
    request.setHeader("Content-Length", QByteArray::number(out->size()));
}

template <class Operation>
std::pair<HttpRequest, std::optional<QByteArray>> serialize(const typename Operation::Input &input)
{
    HttpRequest request;
    request.method = Operation::endpoint.method;
    request.path = renderPath(Operation::endpoint.pathTemplate, input);
    request.setHeader("Accept", acceptHeader(input.headers.accept).toUtf8());
    std::optional<QByteArray> body;
    if constexpr (requires { input.body; }) {
        // An optional body that is not set leaves body as nullopt, and no Content-Type or
        // Content-Length is added.
        if constexpr (Wire::Optional<std::remove_cvref_t<decltype(input.body)>>) {
            if (input.body)
                writeBody(request, body, *input.body);
        } else {
            writeBody(request, body, input.body);
        }
    }
    return {std::move(request), std::move(body)};
}

// How each kind of documented answer is read.
template <class Payload>
struct ResponseReader;

// Returns a reference into the exchange, to be used only while that exchange lives. A body that is
// present but empty passes; only an absent one throws.
inline const QByteArray &requireBody(const std::optional<QByteArray> &body)
{
    if (!body)
        throw ResponseError(QStringLiteral("Missing required response body"));
    return *body;
}

// The content type is checked ahead of the body, so a complaint about the type comes before one
// about a missing or undecodable body.
template <class Payload>
struct ResponseReader<JsonResponse<Payload>> {
    static JsonResponse<Payload> read(const HttpExchange &exchange)
    {
        checkContentType(exchange.response.headerFields, MediaType::json);
        return {JsonBody<Payload>(Wire::fromJson<Payload>(requireBody(exchange.body)))};
    }
};

template <class Payload, class Headers>
struct ResponseReader<JsonResponseWithHeaders<Payload, Headers>> {
    static JsonResponseWithHeaders<Payload, Headers> read(const HttpExchange &exchange)
    {
        Headers headers = Headers::read(exchange.response.headerFields);
        checkContentType(exchange.response.headerFields, MediaType::json);
        return {std::move(headers), JsonBody<Payload>(Wire::fromJson<Payload>(requireBody(exchange.body)))};
    }
};

// Keeps the bytes as they came; no decoding takes place.
template <>
struct ResponseReader<HtmlResponse> {
    static HtmlResponse read(const HttpExchange &exchange)
    {
        checkContentType(exchange.response.headerFields, MediaType::html);
        return {HtmlBody(RawBody(requireBody(exchange.body)))};
    }
};

// Neither content type nor body is looked at, so a body sent along with such an answer is ignored
// and causes no failure.
template <>
struct ResponseReader<EmptyResponse> {
    static EmptyResponse read(const HttpExchange &) { return {}; }
};

// Problem answers have a media type of their own; a body sent as plain JSON does not have the type
// asked for here.
template <>
struct ResponseReader<Components::Responses::Problem> {
    static Components::Responses::Problem read(const HttpExchange &exchange)
    {
        checkContentType(exchange.response.headerFields, MediaType::applicationProblemJson);
        return {Components::Responses::Problem::Body(
            Wire::fromJson<Components::Schemas::Problem>(requireBody(exchange.body)))};
    }
};

template <>
struct ResponseReader<Components::Responses::OAuthError> {
    static Components::Responses::OAuthError read(const HttpExchange &exchange)
    {
        checkContentType(exchange.response.headerFields, MediaType::json);
        return {Components::Responses::OAuthError::Body(
            Wire::fromJson<Components::Responses::OAuthErrorJsonPayload>(requireBody(exchange.body)))};
    }
};

// Once the status matches, the answer is committed to this case: a payload that cannot be read
// throws out of the fold in deserialize instead of being tried as another case or as undocumented.
template <class Output, size_t I>
bool readCase(const HttpExchange &exchange, std::optional<Output> &output)
{
    using C = std::variant_alternative_t<I, typename Output::Variant>;
    if (C::status != exchange.response.status)
        return false;
    // The index that found the case's status also places the value, so the two cannot drift apart.
    output.emplace(std::in_place_index<I>, C {ResponseReader<typename C::PayloadType>::read(exchange)});
    return true;
}

// The || fold stops at the first case that matches. With three documented cases the indexes are 0
// to 2, and an answer that fits none becomes Undocumented at index 3, with its status, headers and
// raw body kept. Undocumented must therefore stay the last alternative.
template <class Output, size_t... I>
Output deserialize(const HttpExchange &exchange, std::index_sequence<I...>)
{
    std::optional<Output> output;
    if ((readCase<Output, I>(exchange, output) || ...))
        return std::move(*output);
    UndocumentedResponse undocumented {exchange.response.headerFields, std::nullopt};
    if (exchange.body)
        undocumented.body = RawBody(*exchange.body);
    return Output(std::in_place_index<sizeof...(I)>, Undocumented {exchange.response.status, std::move(undocumented)});
}

} // namespace detail

// Throws ResponseError or Wire::DecodingError for an answer that does not
// fit its documented status.
template <class Output>
Output deserialize(const HttpExchange &exchange)
{
    return detail::deserialize<Output>(exchange, std::make_index_sequence<Output::statuses.size()>());
}

// The members are not changed by a send and each call has its own ClientError, so calls may
// overlap. The client must outlive its unfinished tasks, because step reads the members again
// after a suspension.
class GenericClient
{
public:
    GenericClient(QUrl serverUrl, std::shared_ptr<ClientTransport> transport,
                  std::vector<std::shared_ptr<ClientMiddleware>> middlewares = {});

    const QUrl &serverUrl() const { return m_serverUrl; }

    // Every failure is a ClientError; every answer, whatever its status, an output.
    template <class Operation>
    QCoro::Task<typename Operation::Output> send(typename Operation::Input input) const
    {
        ClientError error;
        error.operationId = Operation::id.toString();
        error.serverUrl = m_serverUrl;
        error.input = input;
        HttpRequest request;
        std::optional<QByteArray> body;
        try {
            // A failure here happens before anything is sent, and the error then has the input but
            // no request.
            std::tie(request, body) = detail::serialize<Operation>(input);
        } catch (...) {
            error.causeDescription = QStringLiteral("Unknown");
            error.underlyingError = std::current_exception();
            throw error;
        }
        // Copied before the moves below. This is the request as built here, without later changes
        // by middlewares.
        error.request = request;
        error.requestBody = body;
        // Outside the try blocks on purpose: pass already throws a complete ClientError, which
        // must not be wrapped again.
        HttpExchange exchange = co_await pass(std::move(request), std::move(body), error);
        // Recorded before decoding, so that an answer that cannot be read is still in the error.
        error.response = exchange.response;
        error.responseBody = exchange.body;
        try {
            auto output = deserialize<typename Operation::Output>(exchange);
            co_return output;
        } catch (const ResponseError &failure) {
            // A ResponseError brings its own description; other failures, such as a decoding
            // error, are told apart through underlyingError.
            error.causeDescription = failure.description();
            error.underlyingError = std::current_exception();
        } catch (...) {
            error.causeDescription = QStringLiteral("Unknown");
            error.underlyingError = std::current_exception();
        }
        throw error;
    }

private:
    // Through the middlewares, in their order, to the transport.
    QCoro::Task<HttpExchange> pass(HttpRequest request, std::optional<QByteArray> body, ClientError &error) const;
    QCoro::Task<HttpExchange> step(size_t index, HttpRequest request, std::optional<QByteArray> body, QUrl serverUrl,
                                   ClientError *error) const;

    QUrl m_serverUrl;
    std::shared_ptr<ClientTransport> m_transport;
    // The first entry is the outermost: it sees the request first and the answer last.
    std::vector<std::shared_ptr<ClientMiddleware>> m_middlewares;
};

} // namespace wenlo::OpenAPI
