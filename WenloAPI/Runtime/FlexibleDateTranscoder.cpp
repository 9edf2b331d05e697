#include "FlexibleDateTranscoder.h"

#include "DecodingError.h"


namespace wenlo {

namespace {

// Digits at [from, from + count) as a number; -1 when any is not a digit.
int digits(QStringView text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The exact form is checked character by character before any date is made:
// Qt's own ISO reading would take a bare date, or a missing zone as local time.
std::optional<QDateTime> parse(QStringView text, bool withFraction)
{
    // yyyy-MM-ddTHH:mm:ss is 19 characters; then the fraction, then Z.
    if (text.size() < 20 || text.back() != u'Z')
        return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':' || text[16] != u':')
        return std::nullopt;
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;

    int millisecond = 0;
    const qsizetype fractionLength = text.size() - 20; // between the seconds and Z
    if (withFraction) {
        // A full stop and one to nine digits; milliseconds keep the first three.
        if (fractionLength < 2 || fractionLength > 10 || text[19] != u'.')
            return std::nullopt;
        const qsizetype count = fractionLength - 1;
        if (digits(text, 20, count) < 0)
            return std::nullopt;
        const QStringView firstThree = text.sliced(20, std::min<qsizetype>(count, 3));
        millisecond = digits(firstThree, 0, firstThree.size());
        for (qsizetype i = firstThree.size(); i < 3; ++i)
            millisecond *= 10;
    } else if (fractionLength != 0) {
        return std::nullopt;
    }

    const QDate date(year, month, day);
    const QTime time(hour, minute, second, millisecond);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

QString FlexibleDateTranscoder::encode(const QDateTime &date)
{
    const QDateTime utc = date.toUTC();
    const QDate day = utc.date();
    const QTime time = utc.time();
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", day.year(), day.month(),
                             day.day(), time.hour(), time.minute(), time.second(), time.msec());
}

std::optional<QDateTime> FlexibleDateTranscoder::tryDecode(QStringView text)
{
    if (auto date = parse(text, true))
        return date;
    return parse(text, false);
}

QDateTime FlexibleDateTranscoder::decode(QStringView text)
{
    if (auto date = tryDecode(text))
        return *date;
    throw Wire::DecodingError(Wire::DecodingError::Kind::dataCorrupted, {},
                              QStringLiteral("Expected date string to be ISO8601-formatted."));
}

} // namespace wenlo
