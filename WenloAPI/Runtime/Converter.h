#pragma once

// Turning an operation's input into a request and an answer into its
// output: the pure half of the client (no network here).

#include "WenloAPI/Runtime/Operation.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>

namespace wenlo::OpenAPI {

struct HttpRequest {
    HttpMethod method = HttpMethod::get;
    // Percent-encoded path and query, relative to the server address.
    QByteArray path;
    HeaderFields headerFields;

    void setHeader(QByteArray name, QByteArray value);
};

struct HttpResponse {
    int status = 0;
    HeaderFields headerFields;
};

// A request with its answer; a body that is absent is not the empty body.
struct HttpExchange {
    HttpResponse response;
    std::optional<QByteArray> body;
};

// Every byte of the UTF-8 text but ASCII letters, digits and "-._~" as "%XX".
QByteArray percentEncode(const QString &text);

// A path parameter as one segment. A value that is exactly "." or ".." would
// address another resource (URLs read "%2E" as "." and resolve dot segments),
// so it fails with RequestError and nothing is sent.
QByteArray pathSegment(const QString &text);

// Why a request could not be built.
class RequestError : public std::exception
{
public:
    explicit RequestError(QString description);
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QByteArray m_what;
};

// The server address joined with a request's path: the address's own path
// keeps its segments, and a trailing "/" never doubles ("//v1").
QUrl joinUrl(const QUrl &serverUrl, const QByteArray &requestPath);

// Why an answer could not be read; its text is the cause description.
class ResponseError : public std::exception
{
public:
    explicit ResponseError(QString description);
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_description;
    QByteArray m_what;
};

// Fails with ResponseError unless the answer's Content-Type fits the one
// documented media type (none, a wildcard, or the same type and subtype
// whatever the parameters).
void checkContentType(const HeaderFields &fields, MediaType documented);

// A parameter's text.
QString parameterText(const QString &value);
QString parameterText(qint64 value);
QString parameterText(bool value);
QString parameterText(const QDateTime &value);
template <NamedEnum E>
QString parameterText(E value)
{
    return wireString(value);
}

template <class T>
void addFormPair(QList<std::pair<QString, QString>> &pairs, QStringView name, const T &value)
{
    if constexpr (Wire::Optional<T>) {
        if (value)
            pairs.append({name.toString(), parameterText(*value)});
    } else {
        pairs.append({name.toString(), parameterText(value)});
    }
}

// "application/x-www-form-urlencoded" text of the pairs, sorted by key.
QByteArray writeForm(QList<std::pair<QString, QString>> pairs);

} // namespace wenlo::OpenAPI
