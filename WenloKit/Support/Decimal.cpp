#include "Decimal.h"

#include <QByteArray>
#include <QString>

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace wenlo {

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

std::optional<double> parseDecimal(QStringView text)
{
    // Only a plain decimal: an optional sign, digits, a point, an exponent.
    // strtod alone would also take white space, "inf", "nan" and hex.
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        const bool allowed = (c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c == u'+' || c == u'e' || c == u'E';
        if (!allowed)
            return std::nullopt;
    }
    const QByteArray bytes = text.toUtf8();
    const char *begin = bytes.constData();
    char *end = nullptr;
    const double value = strtod_l(begin, &end, cLocale());
    if (end == begin || end != begin + bytes.size())
        return std::nullopt;
    return value;
}

} // namespace wenlo
