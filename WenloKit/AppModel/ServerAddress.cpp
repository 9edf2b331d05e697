#include "ServerAddress.h"

#include <QStringList>

#include <optional>

namespace wenlo {

namespace {

// A whole decimal number as a part of a dotted address: ASCII digits after at
// most one sign, where a minus sign is allowed only before zero.
std::optional<int> readOctet(QStringView part)
{
    bool negative = false;
    if (part.startsWith(u'+') || part.startsWith(u'-')) {
        negative = part.front() == u'-';
        part = part.mid(1);
    }
    if (part.isEmpty())
        return std::nullopt;
    int value = 0;
    for (const QChar c : part) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        if (value > 255)
            return std::nullopt;
    }
    if (negative && value != 0)
        return std::nullopt;
    return value;
}

} // namespace

bool isLocalHost(const QString &host)
{
    QStringView text(host);
    QString lower = host.toLower();
    text = lower;
    while (!text.isEmpty() && (text.front() == u'[' || text.front() == u']'))
        text = text.mid(1);
    while (!text.isEmpty() && (text.back() == u'[' || text.back() == u']'))
        text.chop(1);
    if (text == u"localhost" || text == u"::1")
        return true;
    const QList<QStringView> parts = text.split(u'.', Qt::KeepEmptyParts);
    if (parts.size() != 4)
        return false;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<int> octet = readOctet(parts[i]);
        if (!octet || (i == 0 && *octet != 127))
            return false;
    }
    return true;
}

} // namespace wenlo
