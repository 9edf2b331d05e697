/*
 * Tidies typed text: one function strips spaces and tabs from both ends, the other turns a typed
 * website into a web URL or into nothing.
 */
#include "WebsiteAddress.h"

namespace wenlo {

QString trimmedSpacesAndTabs(const QString &text)
{
    // Text made only of blanks brings start up to end, and the result is empty.
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start);
}

std::optional<QUrl> websiteURL(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.contains(u' '))
        return std::nullopt;
    const QString full = trimmed.contains(QStringLiteral("://")) ? trimmed : QStringLiteral("https://") + trimmed;
    const QUrl url(full, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    const QString host = url.host();
    // The dot must stand inside the host: "localhost" and ".b" are refused, "a.b" passes.
    if (!host.contains(u'.') || host.startsWith(u'.') || host.endsWith(u'.'))
        return std::nullopt;
    return url;
}

} // namespace wenlo
