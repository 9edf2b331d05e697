/*
 * Turns typed values into the parts of an HTTP request and checks the content type of a response.
 * Path text and form pairs both go through percentEncode, and joinUrl appends an already encoded
 * path to the server's URL. Input that cannot be used is reported by throwing RequestError or
 * ResponseError.
 */
#include "Converter.h"

#include "WenloAPI/Runtime/FlexibleDateTranscoder.h"

namespace wenlo::OpenAPI {

void HttpRequest::setHeader(QByteArray name, QByteArray value)
{
    // Only the first match is replaced, and it keeps its position and the spelling of its stored
    // name.
    for (auto &field : headerFields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
            field.second = std::move(value);
            return;
        }
    }
    headerFields.append({std::move(name), std::move(value)});
}

QByteArray percentEncode(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        // Unsigned, because a negative char would shift to a negative index into hex. "é" is the
        // bytes C3 A9 and becomes "%C3%A9".
        const auto byte = uchar(c);
        const bool unreserved = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
                                || (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '~'
                                || byte == '.';
        if (unreserved) {
            out.append(c);
        } else {
            out.append('%');
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0xF]);
        }
    }
    return out;
}

QByteArray pathSegment(const QString &text)
{
    // Dots pass through percentEncode unchanged, so these two would remain dot segments, which URL
    // resolution removes or climbs by.
    if (text == u"." || text == u"..")
        throw RequestError(QStringLiteral("A path parameter of \"%1\" cannot name one resource.").arg(text));
    return percentEncode(text);
}

RequestError::RequestError(QString description) : m_what(description.toUtf8()) { }

QUrl joinUrl(const QUrl &serverUrl, const QByteArray &requestPath)
{
    QByteArray base = serverUrl.toEncoded(QUrl::RemoveQuery | QUrl::RemoveFragment);
    // The request path must bring its own leading slash: "/v1/" and "/objects" join as
    // "/v1/objects".
    while (base.endsWith('/'))
        base.chop(1);
    return QUrl::fromEncoded(base + requestPath, QUrl::StrictMode);
}

ResponseError::ResponseError(QString description)
    : m_description(std::move(description)), m_what(m_description.toUtf8())
{
}

void checkContentType(const HeaderFields &fields, MediaType documented)
{
    const std::optional<QByteArray> received = headerValue(fields, "Content-Type");
    // A response without the header is accepted.
    if (!received)
        return;
    // Parameters are dropped before comparing, so "application/json; charset=utf-8" matches
    // "application/json".
    const QByteArray mediaType = received->split(';').first().trimmed();
    const qsizetype slash = mediaType.indexOf('/');
    if (slash <= 0 || slash == mediaType.size() - 1)
        return; // not a media type: as if none came
    const QByteArray type = mediaType.left(slash);
    const QByteArray subtype = mediaType.mid(slash + 1);
    if (type == "*" || subtype == "*")
        return;
    const QString expected = mediaTypeText(documented);
    if (QString::fromLatin1(mediaType).compare(expected, Qt::CaseInsensitive) == 0)
        return;
    throw ResponseError(QStringLiteral("Unexpected content type, expected: %1, received: %2")
                            .arg(expected, QString::fromLatin1(received->trimmed())));
}

QByteArray writeForm(QList<std::pair<QString, QString>> pairs)
{
    // Keys sort without regard to case; stability keeps the values of a repeated key in the order
    // given.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto &a, const auto &b) { return a.first.toLower() < b.first.toLower(); });
    QByteArray form;
    for (const auto &[key, value] : pairs) {
        if (!form.isEmpty())
            form += '&';
        // A literal plus is already "%2B" by now, so "+" can only mean a space: "a b+c" becomes
        // "a+b%2Bc".
        form += percentEncode(key).replace("%20", "+") + '=' + percentEncode(value).replace("%20", "+");
    }
    return form;
}

QString parameterText(const QString &value)
{
    return value;
}

QString parameterText(qint64 value)
{
    return QString::number(value);
}

QString parameterText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString parameterText(const QDateTime &value)
{
    return FlexibleDateTranscoder::encode(value);
}

} // namespace wenlo::OpenAPI
