/*
 * Turns the method and media type enums into header text, writes Accept entries and looks up
 * response fields. A quality is cut to whole thousandths first, and the entry writer then works on
 * that integer alone.
 */
#include "Operation.h"

namespace wenlo::OpenAPI {

QByteArray methodName(HttpMethod method)
{
    switch (method) {
    case HttpMethod::get:
        return "GET";
    case HttpMethod::post:
        return "POST";
    case HttpMethod::put:
        return "PUT";
    case HttpMethod::patch:
        return "PATCH";
    case HttpMethod::delete_:
        return "DELETE";
    }
    return {};
}

QString mediaTypeText(MediaType type)
{
    switch (type) {
    case MediaType::json:
        return QStringLiteral("application/json");
    case MediaType::applicationProblemJson:
        return QStringLiteral("application/problem+json");
    case MediaType::html:
        return QStringLiteral("text/html");
    }
    return {};
}

int qualityThousandths(double quality)
{
    // A quality lies between 0 and 1: anything else (NaN included) would
    // write a header no server reads, or overflow the conversion.
    if (!(quality > 0.0))
        return 0;
    if (quality >= 1.0)
        return 1000;
    // The small allowance keeps 0.29 at 290 although 0.29 * 1000 is 289.99...
    return int(std::floor(quality * 1000.0 + 1e-9));
}

QString writeAcceptEntry(const QString &contentType, int thousandths)
{
    // HTTP takes a missing q as 1, so full quality needs no parameter.
    if (thousandths >= 1000)
        return contentType;
    // The remainder is padded to three digits: 290 gives "q=0.290", and 5 gives "q=0.005" rather
    // than "q=0.5".
    return QStringLiteral("%1; q=%2.%3")
        .arg(contentType, QString::number(thousandths / 1000), QStringLiteral("%1").arg(thousandths % 1000, 3, 10, QLatin1Char('0')));
}

std::optional<QByteArray> headerValue(const HeaderFields &fields, QByteArrayView name)
{
    // The first match wins; later fields of the same name are not reached.
    for (const auto &[fieldName, value] : fields)
        if (fieldName.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

// m_what reads the member m_caseName, since the parameter has been moved from; this needs
// m_caseName declared before m_what.
UnexpectedStatusError::UnexpectedStatusError(QString caseName, std::any output)
    : m_caseName(std::move(caseName)), m_output(std::move(output)),
      m_what(QStringLiteral("Unexpected status: the output does not hold the case \"%1\".").arg(m_caseName).toUtf8())
{
}

} // namespace wenlo::OpenAPI
