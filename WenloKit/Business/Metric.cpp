/*
 * Turns metric rows into labels and value texts, computes the date range of a monthly query, and
 * judges whether incomplete rows are merely still running. Period texts are split and checked
 * piece by piece, made into a calendar day and then formatted for the locale; a text that fails a
 * check is shown as it came. Values pass through a business value chosen by their unit. The
 * ongoing check combines the row's own marks with the state of the whole result, so it needs the
 * result that the row belongs to.
 */
#include "Metric.h"

#include "WenloKit/Business/BusinessValue.h"
#include "WenloKit/Support/Decimal.h"
#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <limits>

namespace wenlo {

namespace {

// The day that `instant` falls on in `zone` (UTC when the zone is unusable).
QDate dayIn(const QDateTime &instant, const QTimeZone &zone)
{
    return zone.isValid() ? instant.toTimeZone(zone).date() : instant.toUTC().date();
}

QString isoDay(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// A whole number in base 10: an optional sign, then only the digits 0 to 9,
// within 64 bits.
std::optional<qint64> wholeNumber(QStringView text)
{
    // The digits are checked by hand because toLongLong alone would also accept surrounding white
    // space. What is left for it to refuse is overflow, such as 9223372036854775808.
    QStringView digits = text;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.sliced(1);
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

// The day that a calendar makes from components: months and days out of
// range roll over into the next or previous year and month (2026-13 is
// January 2027). Components far beyond any calendar give no day.
std::optional<QDate> calendarDay(qint64 year, qint64 month, qint64 day)
{
    // Keeps the month arithmetic below far from 64-bit overflow: the index stays near 1.3 billion
    // at most.
    constexpr qint64 limit = 100'000'000;
    if (year < -limit || year > limit || month < -limit || month > limit || day < -limit || day > limit)
        return std::nullopt;
    // Counts months from January of year 0. For 2026-13 the index is 2026 * 12 + 12 = 24324, which
    // gives year 2027 and month 1.
    const qint64 monthIndex = year * 12 + (month - 1);
    // Rounds down for negative indexes too, where plain division would round towards zero. Index
    // -1 gives year -1 and month 12, so the month stays within 1 to 12.
    const qint64 fullYear = monthIndex >= 0 ? monthIndex / 12 : -((-monthIndex + 11) / 12);
    const qint64 monthOfYear = monthIndex - fullYear * 12 + 1;
    // Components count years astronomically (there is a year 0); QDate has
    // no year 0 and calls 1 BC -1.
    const qint64 qtYear = fullYear <= 0 ? fullYear - 1 : fullYear;
    if (qtYear < std::numeric_limits<int>::min() || qtYear > std::numeric_limits<int>::max())
        return std::nullopt;
    const QDate first(int(qtYear), int(monthOfYear), 1);
    if (!first.isValid())
        return std::nullopt;
    // The day is added as an offset from the first of the month, so an excess rolls over:
    // 2026-02-30 is 1 February plus 29 days, 2 March. Day 0 is the last day of the month before.
    const QDate result = first.addDays(day - 1);
    if (!result.isValid())
        return std::nullopt;
    return result;
}

bool isCurrencyCode(const QString &unit)
{
    // Upper-casing leaves digits alone, so "123" counts as well.
    return characterCount(unit) == 3 && unit.toUpper() == unit;
}

BusinessValue asBusinessValue(const MetricRow &row)
{
    // Currency is tested first because a currency code is also a non-empty unit: "EUR" makes
    // money, "pcs" a quantity.
    if (isCurrencyCode(row.unit))
        return BusinessValue::money(row.value, row.unit);
    if (!row.unit.isEmpty())
        return BusinessValue::quantity(row.value, row.unit);
    return BusinessValue::number(row.value);
}

} // namespace

// Works from the first of the ending month, so that stepping by months cannot be shortened by a
// month with fewer days. With a count of 3 and an end on 2026-03-15, the step back is -2 and the
// range runs from 2026-01-01 to 2026-03-31.
MetricQuery MetricQuery::lastMonths(int count, const QDateTime &endingAt, const QTimeZone &zone)
{
    const QDate endingDay = dayIn(endingAt, zone);
    const QDate monthStart = endingDay.isValid() ? QDate(endingDay.year(), endingDay.month(), 1) : QDate();

    const auto orEndingDay = [&endingDay](const QDate &day) { return day.isValid() ? day : endingDay; };
    const qint64 back = 1 - qint64(count);
    const QDate firstDay = back >= std::numeric_limits<int>::min() ? orEndingDay(monthStart.addMonths(int(back)))
                                                                   : endingDay;
    // The day before the next month's first is the month's last day, whatever its length.
    const QDate lastDay = orEndingDay(monthStart.addMonths(1).addDays(-1));

    return {isoDay(firstDay), isoDay(lastDay), MetricGrain::month, std::nullopt, std::nullopt, zone};
}

QString MetricRow::id() const
{
    return period + u'|' + group.value_or(QString()) + u'|' + unit;
}

std::optional<double> MetricRow::number() const
{
    return parseDecimal(value);
}

QString MetricRow::periodLabel(bool withYear, const QLocale &locale) const
{
    const QStringList pieces = period.split(u'-', Qt::SkipEmptyParts);
    // A lone year such as "2026" has one piece and is already its own label, so it leaves here
    // unchanged.
    if (pieces.size() < 2 || pieces.size() > 3 || pieces.first().size() != 4)
        return period;
    const auto year = wholeNumber(pieces.first());
    if (!year)
        return period;

    std::optional<QDate> day;
    QString skeleton;
    if (pieces.size() == 3) {
        const auto month = wholeNumber(pieces.at(1));
        const auto dayOfMonth = wholeNumber(pieces.at(2));
        if (!month || !dayOfMonth)
            return period;
        day = calendarDay(*year, *month, *dayOfMonth);
        skeleton = withYear ? QStringLiteral("dMMMMyyyy") : QStringLiteral("dMMM");
    } else {
        const QString &second = pieces.at(1);
        if (second.startsWith(u'Q')) {
            const auto quarter = wholeNumber(QStringView(second).sliced(1));
            if (!quarter || *quarter < 1 || *quarter > 4)
                return period;
            // The first month of the quarter: Q3 gives 3 * 3 - 2 = 7, July.
            day = calendarDay(*year, 3 * *quarter - 2, 1);
            skeleton = withYear ? QStringLiteral("QQQyyyy") : QStringLiteral("QQQyy");
        } else if (second.startsWith(u'W')) {
            // Weeks have no skeleton: the week number exactly as written.
            const QString yearText = QString::number(*year);
            // The week number keeps its leading zero: "2026-W07" becomes "W07 2026", or "W07 26"
            // without the full year.
            return KitText::tr("W%1 %2").arg(second.sliced(1), withYear ? yearText : yearText.right(2));
        } else {
            const auto month = wholeNumber(second);
            if (!month)
                return period;
            day = calendarDay(*year, *month, 1);
            skeleton = withYear ? QStringLiteral("MMMMyyyy") : QStringLiteral("MMMyy");
        }
    }
    if (!day)
        return period;
    // Midnight UTC of the day, formatted in UTC; the formatters are shared
    // by the whole process, one per skeleton and locale.
    const QTimeZone utc = QTimeZone::utc();
    // The same zone must make the midnight and format it; a zone west of UTC would show the day
    // before.
    return format::dateBySkeleton(day->startOfDay(utc), skeleton, utc, locale);
}

QString MetricRow::valueText(const QLocale &locale) const
{
    return asBusinessValue(*this).displayText(locale);
}

QString MetricRow::compactValueText(const QLocale &locale) const
{
    if (isCurrencyCode(unit)) {
        const auto amount = number();
        // The absolute value lets -1500 lose its decimals as 1500 does, while 999.99 keeps them. A
        // value that does not parse falls through to the full text.
        if (amount && std::abs(*amount) >= 1000)
            return format::currency(*amount, unit, locale, 0);
    }
    return valueText(locale);
}

QString MetricSourceStatus::id() const
{
    return connection + u'|' + sourceObject;
}

QStringList MetricResult::units() const
{
    QStringList units;
    for (const auto &row : rows)
        if (!units.contains(row.unit))
            units.append(row.unit);
    return units;
}

bool MetricResult::hasIncompleteRows() const
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const MetricRow &row) { return row.isIncomplete; });
}

bool MetricResult::hasFailingSource() const
{
    return std::any_of(sources.cbegin(), sources.cend(), [](const MetricSourceStatus &source) {
        // A source without a status compares unequal to both texts and so does not count as
        // failing.
        return source.status == u"error" || source.status == u"mismatch";
    });
}

bool MetricResult::rowIsOngoing(const MetricRow &row, const QDateTime &now, const QTimeZone &zone) const
{
    if (!row.isIncomplete || !row.isOngoing)
        return false;
    if (hasFailingSource())
        return false;
    if (!completeThrough)
        return false;
    const QDate today = dayIn(now, zone);
    // For a `now` of 14:00 on 5 March, the data must reach 00:00 on 5 March in the zone. The
    // fallback to UTC has to match the one in dayIn, or the day and its start would belong to
    // different zones.
    return *completeThrough >= today.startOfDay(zone.isValid() ? zone : QTimeZone::utc());
}

bool MetricResult::incompleteRowsAreOngoing(const Clock &clock) const
{
    // The clock is read once, so that a change of day during the loop cannot judge rows by
    // different days.
    const QDateTime now = clock.now();
    const QTimeZone zone = clock.timeZone();
    // Complete rows pass, so the answer is also true when no row is incomplete or there are no
    // rows; hasIncompleteRows tells these cases apart.
    return std::all_of(rows.cbegin(), rows.cend(), [&](const MetricRow &row) {
        return !row.isIncomplete || rowIsOngoing(row, now, zone);
    });
}

} // namespace wenlo
