/*
 * Builds the text of failed operations and digs out the error beneath them. A ClientError holds
 * its cause as an exception_ptr, which can only be examined by rethrowing it, so both accessors
 * throw and catch locally. description() joins the parts that are present, and what() stores that
 * text as bytes.
 */
#include "ClientError.h"

namespace wenlo::OpenAPI {

// Members are initialised in the order they are declared. m_what comes after m_description and
// reads the member, not the moved-from parameter; declaring m_what first would make it read an
// unbuilt string.
TransportError::TransportError(Kind kind, QString description)
    : m_kind(kind), m_description(std::move(description)), m_what(m_description.toUtf8())
{
}

QString ClientError::underlyingDescription() const
{
    // rethrow_exception must not be given a null pointer, so a missing cause returns an empty
    // string, which description() then leaves out.
    if (!underlyingError)
        return {};
    try {
        std::rethrow_exception(underlyingError);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        // Reached for thrown values that do not derive from std::exception, such as an int, which
        // have no what() to read.
        return QStringLiteral("(unknown error)");
    }
}

// Null means either no underlying error or one of another type; the handler also matches classes
// derived from TransportError.
const TransportError *ClientError::transportError() const
{
    if (!underlyingError)
        return nullptr;
    try {
        std::rethrow_exception(underlyingError);
    } catch (const TransportError &error) {
        // The exception object lives as long as the pointer that holds it.
        return &error;
    } catch (...) {
        return nullptr;
    }
}

QString ClientError::description() const
{
    // Passing both values to one arg call fills them in a single pass, so a %2 inside operationId
    // stays as text.
    QString text = QStringLiteral("Client error - operation: %1, cause: %2").arg(operationId, causeDescription);
    if (request)
        text += QStringLiteral(", request: %1 %2")
                    .arg(QString::fromLatin1(methodName(request->method)),
                         QString::fromUtf8(request->path.left(request->path.indexOf('?'))));
    if (response)
        text += QStringLiteral(", status: %1").arg(response->status);
    if (const QString underlying = underlyingDescription(); !underlying.isEmpty())
        text += QStringLiteral(", underlying error: %1").arg(underlying);
    return text;
}

const char *ClientError::what() const noexcept
{
    // The bytes live in a member because a local would be gone when the pointer is returned. Each
    // call replaces them, so a pointer from an earlier what() should not be kept.
    m_what = description().toUtf8();
    return m_what.constData();
}

} // namespace wenlo::OpenAPI
