#pragma once

#include "WenloAPI/Runtime/Converter.h"

#include <QString>
#include <QUrl>

#include <any>
#include <exception>
#include <optional>

namespace wenlo::OpenAPI {

// The transport could not deliver the request or its answer.
class TransportError : public std::exception
{
public:
    enum class Kind { connectionFailed, timedOut, interrupted };
    TransportError(Kind kind, QString description);
    Kind kind() const { return m_kind; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_description;
    QByteArray m_what;
};

// Whatever ended an operation. It keeps the request and the answer for
// diagnosis; its text names the operation, the cause and the status, and
// never a header or a body, so that no bearer key, created key or token
// reaches a log through it.
class ClientError : public std::exception
{
public:
    QString operationId;
    std::any input;
    std::optional<HttpRequest> request;
    std::optional<QByteArray> requestBody;
    QUrl serverUrl;
    std::optional<HttpResponse> response;
    std::optional<QByteArray> responseBody;
    QString causeDescription;
    std::exception_ptr underlyingError;

    // The underlying error's own text.
    QString underlyingDescription() const;
    // The transport failure beneath, if that is what happened.
    const TransportError *transportError() const;

    QString description() const;
    const char *what() const noexcept override;

private:
    mutable QByteArray m_what;
};

} // namespace wenlo::OpenAPI
