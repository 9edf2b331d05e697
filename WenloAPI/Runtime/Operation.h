#pragma once

// The shape every server operation shares. An operation is data: a
// namespace named after it holding
//
//     inline constexpr QStringView id = u"getEntity";
//     inline constexpr OpenAPI::Endpoint endpoint {OpenAPI::HttpMethod::get, u"/v1/entities/{}"};
//     using AcceptableContentType = OpenAPI::StandardContentType;
//     using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
//     using Output = OpenAPI::Output<OpenAPI::Ok<Schemas::Entity>, OpenAPI::Unauthorized, ...>;
//     using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
//
// Path and query parameters are records with key tables (the key is the
// parameter's wire name, in the order they are written); the one generic
// client (WenloAPI/Client) walks all of it, given the `Operation` declaration.

#include "WenloAPI/Runtime/Coding.h"
#include "WenloAPI/Schemas/Problem.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <any>
#include <array>
#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace wenlo::OpenAPI {

enum class HttpMethod { get, post, put, patch, delete_ };
QByteArray methodName(HttpMethod method);

struct Endpoint {
    HttpMethod method;
    QStringView pathTemplate; // "{}" stands for the next path parameter
};

// What the generic client needs of an operation, gathered from the
// operation's namespace: `using Operation = OperationSpec<&id, &endpoint, Input, Output>;`
template <const QStringView *Id, const Endpoint *EndpointOf, class InputType, class OutputType>
struct OperationSpec {
    static constexpr QStringView id = *Id;
    static constexpr Endpoint endpoint = *EndpointOf;
    using Input = InputType;
    using Output = OutputType;
};

// The media types the server's documented answers carry.
enum class MediaType { json, applicationProblemJson, html };
QString mediaTypeText(MediaType type);

// A content type an operation accepts: one of its known media types, or any
// other text. Equal (and hashed) by its raw value.
template <MediaType... Known>
class AcceptableContentType
{
public:
    static constexpr std::array<MediaType, sizeof...(Known)> knownCases {Known...};

    AcceptableContentType(MediaType known) : m_rawValue(mediaTypeText(known)) { }
    // Never fails: a text that is not one of the known types (compared in
    // lower case, parameters included) is `other`, kept as it came.
    static AcceptableContentType parse(const QString &text)
    {
        const QString lower = text.toLower();
        for (MediaType known : knownCases)
            if (lower == mediaTypeText(known))
                return AcceptableContentType(known);
        return AcceptableContentType(text, 0);
    }
    static AcceptableContentType other(const QString &text) { return AcceptableContentType(text, 0); }

    const QString &rawValue() const { return m_rawValue; }
    std::optional<MediaType> known() const
    {
        for (MediaType type : knownCases)
            if (m_rawValue == mediaTypeText(type))
                return type;
        return std::nullopt;
    }

    friend bool operator==(const AcceptableContentType &a, const AcceptableContentType &b)
    {
        return a.m_rawValue == b.m_rawValue;
    }
    friend size_t qHash(const AcceptableContentType &value, size_t seed = 0)
    {
        return ::qHash(value.m_rawValue, seed);
    }

private:
    AcceptableContentType(QString text, int) : m_rawValue(std::move(text)) { }
    QString m_rawValue;
};

using StandardContentType = AcceptableContentType<MediaType::json, MediaType::applicationProblemJson>;
using ProblemOnlyContentType = AcceptableContentType<MediaType::applicationProblemJson>;
using JsonOnlyContentType = AcceptableContentType<MediaType::json>;
using HtmlOnlyContentType = AcceptableContentType<MediaType::html>;

// Quality in thousandths; digits beyond the third decimal are cut off.
int qualityThousandths(double quality);
QString writeAcceptEntry(const QString &contentType, int qualityThousandths);

// One entry of an Accept header. Equal when the written forms are equal.
template <class ContentType>
struct AcceptHeaderEntry {
    ContentType contentType;
    int quality = 1000;

    AcceptHeaderEntry(ContentType type, double q = 1.0) : contentType(std::move(type)), quality(qualityThousandths(q)) { }

    QString written() const { return writeAcceptEntry(contentType.rawValue(), quality); }
    friend bool operator==(const AcceptHeaderEntry &a, const AcceptHeaderEntry &b) { return a.written() == b.written(); }
    friend size_t qHash(const AcceptHeaderEntry &entry, size_t seed = 0) { return ::qHash(entry.written(), seed); }
};

template <class ContentType>
QList<AcceptHeaderEntry<ContentType>> defaultAcceptList()
{
    QList<AcceptHeaderEntry<ContentType>> list;
    for (MediaType known : ContentType::knownCases)
        list.append(AcceptHeaderEntry<ContentType>(known));
    return list;
}

template <class ContentType>
QString acceptHeader(const QList<AcceptHeaderEntry<ContentType>> &entries)
{
    QStringList written;
    for (const auto &entry : entries)
        written.append(entry.written());
    return written.join(u", ");
}

// The only request header an operation states itself.
template <class ContentType>
struct Headers {
    QList<AcceptHeaderEntry<ContentType>> accept = defaultAcceptList<ContentType>();
    friend bool operator==(const Headers &, const Headers &) = default;
};

// A body handed on unread. Copies share it; equal only to the very same body.
class RawBody
{
public:
    explicit RawBody(QByteArray bytes) : m_bytes(std::make_shared<const QByteArray>(std::move(bytes))) { }
    const QByteArray &bytes() const { return *m_bytes; }
    friend bool operator==(const RawBody &a, const RawBody &b) { return a.m_bytes == b.m_bytes; }

private:
    std::shared_ptr<const QByteArray> m_bytes;
};

using HeaderFields = QList<std::pair<QByteArray, QByteArray>>;

// Header values looked up by name, without regard to case.
std::optional<QByteArray> headerValue(const HeaderFields &fields, QByteArrayView name);

struct UndocumentedResponse {
    HeaderFields headerFields;
    std::optional<RawBody> body;
    friend bool operator==(const UndocumentedResponse &, const UndocumentedResponse &) = default;
};

struct Undocumented {
    qint64 statusCode = 0;
    UndocumentedResponse response;
};

// Asking an output for a case it does not hold.
class UnexpectedStatusError : public std::exception
{
public:
    UnexpectedStatusError(QString caseName, std::any output);
    const QString &caseName() const { return m_caseName; }
    template <class Output>
    const Output *output() const
    {
        return std::any_cast<Output>(&m_output);
    }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_caseName;
    std::any m_output;
    QByteArray m_what;
};

// ---------------------------------------------------------------------------
// Response payloads

// A JSON answer: `body.json()` is the payload.
template <class Payload>
struct JsonBody : Wire::OneOf<Payload> {
    using JsonPayload = Payload;
    using Wire::OneOf<Payload>::OneOf;
    const Payload &json() const { return std::get<0>(this->value); }
};

template <class Payload>
struct JsonResponse {
    using Body = JsonBody<Payload>;
    Body body;
    static constexpr auto wireWrapped() { return &JsonResponse::body; }
};

// A JSON answer with documented headers (a record with a `read` from the
// header fields and a key table).
template <class Payload, class ResponseHeaders>
struct JsonResponseWithHeaders {
    using Headers = ResponseHeaders;
    using Body = JsonBody<Payload>;
    Headers headers;
    Body body;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"headers", &JsonResponseWithHeaders::headers),
                          Wire::key(u"body", &JsonResponseWithHeaders::body));
    }
};

struct HtmlBody : Wire::OneOf<RawBody> {
    using OneOf::OneOf;
    const RawBody &html() const { return std::get<0>(value); }
};

struct HtmlResponse {
    HtmlBody body;
    static constexpr auto wireWrapped() { return &HtmlResponse::body; }
};

// A documented answer without content.
struct EmptyResponse {
    static constexpr auto wireKeys() { return Wire::keys(); }
};

// ---------------------------------------------------------------------------
// Output

template <int Status, class Payload>
struct Case {
    static constexpr int status = Status;
    using PayloadType = Payload;
    Payload value;
    static constexpr auto wireWrapped() { return &Case::value; }
};

// The cases that operations share, by their status names.
namespace Cases {
template <class P> using Ok = Case<200, JsonResponse<P>>;
template <class P> using Created = Case<201, JsonResponse<P>>;
using NoContent = Case<204, EmptyResponse>;
using BadRequest = Case<400, Components::Responses::Problem>;
using Unauthorized = Case<401, Components::Responses::Problem>;
using Forbidden = Case<403, Components::Responses::Problem>;
using NotFound = Case<404, Components::Responses::Problem>;
using Conflict = Case<409, Components::Responses::Problem>;
using ContentTooLarge = Case<413, Components::Responses::Problem>;
using UnprocessableContent = Case<422, Components::Responses::Problem>;
using TooManyRequests = Case<429, Components::Responses::Problem>;
using ServiceUnavailable = Case<503, Components::Responses::Problem>;
} // namespace Cases
using namespace Cases;

// One case per documented status in document order, then `Undocumented`.
// The accessor of each status (ok(), notFound() ...) exists only where the
// operation documents it.
template <class... Cases>
struct Output : Wire::OneOf<Cases..., Undocumented> {
    using Wire::OneOf<Cases..., Undocumented>::OneOf;

    static constexpr std::array<int, sizeof...(Cases)> statuses {Cases::status...};
    template <int S>
    static constexpr bool documents = ((Cases::status == S) || ...);

    const auto &ok() const requires documents<200> { return at<200>(u"ok"); }
    const auto &created() const requires documents<201> { return at<201>(u"created"); }
    const auto &accepted() const requires documents<202> { return at<202>(u"accepted"); }
    const auto &noContent() const requires documents<204> { return at<204>(u"noContent"); }
    const auto &found() const requires documents<302> { return at<302>(u"found"); }
    const auto &badRequest() const requires documents<400> { return at<400>(u"badRequest"); }
    const auto &unauthorized() const requires documents<401> { return at<401>(u"unauthorized"); }
    const auto &forbidden() const requires documents<403> { return at<403>(u"forbidden"); }
    const auto &notFound() const requires documents<404> { return at<404>(u"notFound"); }
    const auto &conflict() const requires documents<409> { return at<409>(u"conflict"); }
    const auto &contentTooLarge() const requires documents<413> { return at<413>(u"contentTooLarge"); }
    const auto &unprocessableContent() const requires documents<422> { return at<422>(u"unprocessableContent"); }
    const auto &tooManyRequests() const requires documents<429> { return at<429>(u"tooManyRequests"); }
    const auto &serviceUnavailable() const requires documents<503> { return at<503>(u"serviceUnavailable"); }

    const Undocumented *undocumented() const { return std::get_if<Undocumented>(&this->value); }
    // The status of the case held (the undocumented one's own status).
    int status() const
    {
        if (const Undocumented *other = undocumented())
            return int(other->statusCode);
        return statuses[this->value.index()];
    }

    template <int S>
    static constexpr size_t indexOf()
    {
        size_t index = 0;
        for (int status : statuses) {
            if (status == S)
                return index;
            ++index;
        }
        return index;
    }

private:
    template <int S>
    const auto &at(QStringView name) const
    {
        if (const auto *held = std::get_if<indexOf<S>()>(&this->value))
            return held->value;
        throw UnexpectedStatusError(name.toString(), std::any(*this));
    }
};

} // namespace wenlo::OpenAPI

namespace wenlo::Wire {

template <>
struct Coding<OpenAPI::RawBody> {
    static bool decode(const JsonValue &json, Decoder &decoder, OpenAPI::RawBody &)
    {
        return decoder.failKind(json, u"raw body");
    }
    // Only for debug prints: the size, never the bytes.
    static JsonValue encode(const OpenAPI::RawBody &body)
    {
        return QStringLiteral("(%1 bytes)").arg(body.bytes().size());
    }
    static bool equal(const OpenAPI::RawBody &a, const OpenAPI::RawBody &b) { return a == b; }
    static void hash(Hasher &hasher, const OpenAPI::RawBody &body)
    {
        hasher.feed(qint64(quintptr(&body.bytes())));
    }
};

template <>
struct Coding<OpenAPI::Undocumented> {
    static bool decode(const JsonValue &json, Decoder &decoder, OpenAPI::Undocumented &)
    {
        return decoder.failKind(json, u"undocumented response");
    }
    static JsonValue encode(const OpenAPI::Undocumented &value)
    {
        return JsonObject {{QStringLiteral("status"), value.statusCode}};
    }
    static bool equal(const OpenAPI::Undocumented &a, const OpenAPI::Undocumented &b)
    {
        return a.statusCode == b.statusCode && a.response == b.response;
    }
    static void hash(Hasher &hasher, const OpenAPI::Undocumented &value)
    {
        hasher.feed(value.statusCode);
        for (const auto &[name, text] : value.response.headerFields) {
            hasher.feed(QString::fromLatin1(name));
            hasher.feed(QString::fromLatin1(text));
        }
        hasher.feedByte(value.response.body ? 1 : 0);
        if (value.response.body)
            Coding<OpenAPI::RawBody>::hash(hasher, *value.response.body);
    }
};

} // namespace wenlo::Wire

namespace wenlo::OpenAPI {
using Wire::operator==;
using Wire::operator<<;
using Wire::qHash;
} // namespace wenlo::OpenAPI
