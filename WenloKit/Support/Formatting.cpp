/*
 * Turns numbers, dates and lists into locale-styled text by handing Qt values to ICU and
 * converting the results back. A public function converts its locale and strings, builds or
 * fetches an ICU formatter, and returns a QString. ICU reports failure through a status, and the
 * fallback is then a plainer text, except in relativeDate, which returns an empty one. The two
 * skeleton functions share a mutex-guarded cache of formatters and work on private clones, so the
 * time zone is set per call and is not part of the cached formatter.
 */
#include "Formatting.h"

#include <unicode/calendar.h>
#include <unicode/dtptngen.h>
#include <unicode/listformatter.h>
#include <unicode/numberformatter.h>
#include <unicode/reldatefmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/simpletz.h>
#include <unicode/timezone.h>

#include <map>
#include <memory>
#include <mutex>

namespace wenlo::format {

namespace {

icu::Locale icuLocale(const QLocale &locale)
{
    return icu::Locale(locale.name().toUtf8().constData());
}

// Dates are always Gregorian, whatever calendar the locale would default to.
icu::Locale gregorianLocale(const QLocale &locale)
{
    icu::Locale result = icuLocale(locale);
    UErrorCode status = U_ZERO_ERROR;
    result.setKeywordValue("calendar", "gregorian", status);
    return result;
}

// The length is passed along and the text is copied, so the result does not depend on the QString
// staying alive.
icu::UnicodeString toIcu(const QString &text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

// ICU's buffer need not end in a null, so the length has to be given.
QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

QString formatNumber(const icu::number::LocalizedNumberFormatter &formatter, double value)
{
    // ICU calls do nothing once the status holds a failure, so a single check after both calls
    // covers them.
    UErrorCode status = U_ZERO_ERROR;
    const auto formatted = formatter.formatDouble(value, status);
    const auto text = formatted.toString(status);
    if (U_FAILURE(status))
        return QString::number(value);
    return fromIcu(text);
}

// The caller owns the result and releases it to the ICU object that adopts it. An invalid zone is
// replaced by the system's.
std::unique_ptr<icu::TimeZone> icuZone(const QTimeZone &zone)
{
    const QTimeZone valid = zone.isValid() ? zone : QTimeZone::systemTimeZone();
    auto result = std::unique_ptr<icu::TimeZone>(
        icu::TimeZone::createTimeZone(toIcu(QString::fromUtf8(valid.id()))));
    // For an unknown name ICU returns its "unknown" zone, not null. The replacement has a fixed
    // offset without daylight saving; Qt counts it in seconds and ICU in milliseconds, so 3600
    // becomes 3600000.
    if (*result == icu::TimeZone::getUnknown()) {
        // A zone ICU does not know by name: keep its offset at least.
        result.reset(new icu::SimpleTimeZone(valid.standardTimeOffset(QDateTime::currentDateTimeUtc()) * 1000,
                                             toIcu(QString::fromUtf8(valid.id()))));
    }
    return result;
}

// Both sides count milliseconds from the same epoch, so no zone is involved here.
UDate toUDate(const QDateTime &date)
{
    return UDate(date.toMSecsSinceEpoch());
}

// The process-wide cache of generated date formatters. Formatters are never
// changed once stored; each use formats on a clone, since an ICU date format
// moves its calendar while formatting.
class SkeletonFormatterCache
{
public:
    // Returns a clone that the caller owns and may change, or null when ICU cannot build the
    // formatter. A failure is not stored, so the next call tries again.
    std::unique_ptr<icu::SimpleDateFormat> formatter(const QString &skeleton, const QLocale &locale)
    {
        const auto key = std::make_pair(skeleton, locale.name());
        std::shared_ptr<const icu::SimpleDateFormat> stored;
        {
            std::lock_guard lock(m_mutex);
            const auto found = m_formatters.find(key);
            if (found != m_formatters.end())
                stored = found->second;
        }
        // The formatter is built outside the lock so that other threads are not held up. Two
        // threads may therefore build the same one; try_emplace keeps the first, and both go on
        // with that.
        if (!stored) {
            stored = make(skeleton, locale);
            if (!stored)
                return nullptr;
            std::lock_guard lock(m_mutex);
            stored = m_formatters.try_emplace(key, stored).first->second;
        }
        return std::unique_ptr<icu::SimpleDateFormat>(stored->clone());
    }

private:
    static std::shared_ptr<const icu::SimpleDateFormat> make(const QString &skeleton, const QLocale &locale)
    {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Locale icu = gregorianLocale(locale);
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icu, status));
        if (U_FAILURE(status))
            return nullptr;
        // The generator orders and punctuates the skeleton's fields for the locale: "yMMMd"
        // becomes "MMM d, y" in American English.
        const auto pattern = generator->getBestPattern(toIcu(skeleton), status);
        auto result = std::make_shared<icu::SimpleDateFormat>(pattern, icu, status);
        if (U_FAILURE(status))
            return nullptr;
        return result;
    }

    // Guards the map only; the stored formatters are const and are cloned without it.
    std::mutex m_mutex;
    std::map<std::pair<QString, QString>, std::shared_ptr<const icu::SimpleDateFormat>> m_formatters;
};

SkeletonFormatterCache &skeletonCache()
{
    static SkeletonFormatterCache cache;
    return cache;
}

} // namespace

QString decimal(double value, const QLocale &locale)
{
    const auto formatter = icu::number::NumberFormatter::withLocale(icuLocale(locale));
    return formatNumber(formatter, value);
}

QString currency(double amount, const QString &isoCode, const QLocale &locale, int fractionDigits)
{
    UErrorCode status = U_ZERO_ERROR;
    // A code that ICU rejects, such as one of two letters, falls back to the decimal number, a
    // space and the code.
    const icu::CurrencyUnit unit(toIcu(isoCode).getTerminatedBuffer(), status);
    if (U_FAILURE(status))
        return decimal(amount, locale) + QLatin1Char(' ') + isoCode;
    auto formatter = icu::number::NumberFormatter::withLocale(icuLocale(locale)).unit(unit);
    if (fractionDigits >= 0)
        formatter = formatter.precision(icu::number::Precision::fixedFraction(fractionDigits));
    return formatNumber(formatter, amount);
}

// The percent unit adds only the sign, so the scale multiplies by 100 first. Ties go to the even
// neighbour: 0.125 gives 12 and 0.375 gives 38.
QString percent(double fraction, const QLocale &locale)
{
    const auto formatter = icu::number::NumberFormatter::withLocale(icuLocale(locale))
                               .unit(icu::NoUnit::percent())
                               .scale(icu::number::Scale::powerOfTen(2))
                               .precision(icu::number::Precision::integer());
    return formatNumber(formatter, fraction);
}

QString integer(qint64 value, const QLocale &locale)
{
    const auto formatter = icu::number::NumberFormatter::withLocale(icuLocale(locale));
    UErrorCode status = U_ZERO_ERROR;
    // formatInt keeps all 64 bits, where a double would lose digits beyond 2^53.
    const auto text = formatter.formatInt(value, status).toString(status);
    if (U_FAILURE(status))
        return QString::number(value);
    return fromIcu(text);
}

QString dateBySkeleton(const QDateTime &date, const QString &skeleton, const QTimeZone &zone,
                       const QLocale &locale)
{
    auto formatter = skeletonCache().formatter(skeleton, locale);
    if (!formatter)
        return date.toString(Qt::ISODate);
    // The formatter takes ownership of the zone. It is a clone, so the cached one keeps its own.
    formatter->adoptTimeZone(icuZone(zone).release());
    icu::UnicodeString text;
    formatter->format(toUDate(date), text);
    return fromIcu(text);
}

namespace {

// ICU takes the words of a language it has no data for from its default
// locale but the plural rules from its root, which has one form only: "1
// hours ago". Such a locale (C among them) reads in English.
icu::Locale relativeDateLocale(const QLocale &locale)
{
    const icu::Locale own = gregorianLocale(locale);
    int32_t count = 0;
    const icu::Locale *available = icu::Locale::getAvailableLocales(count);
    for (int32_t i = 0; i < count; ++i) {
        // Only the language is compared, so a region ICU does not list still keeps its own words.
        if (qstrcmp(available[i].getLanguage(), own.getLanguage()) == 0)
            return own;
    }
    return gregorianLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace

QString dateFormatBySkeleton(const QString &skeleton, const QLocale &locale)
{
    auto formatter = skeletonCache().formatter(skeleton, locale);
    if (!formatter)
        return QStringLiteral("yyyy-MM-dd");
    icu::UnicodeString pattern;
    formatter->toPattern(pattern);
    const QString icu = fromIcu(pattern);
    // The two pattern languages share their letters for day and month and
    // their quoting; a year is "y" in one and "yyyy" in the other, and the
    // stand-alone month "L" is plain "M".
    QString format;
    bool quoted = false;
    for (qsizetype i = 0; i < icu.size();) {
        const QChar c = icu.at(i);
        if (c == u'\'') {
            // A doubled quote, which stands for a literal one, flips this twice and leaves the
            // state as it was.
            quoted = !quoted;
            format += c;
            ++i;
            continue;
        }
        qsizetype run = 1;
        while (i + run < icu.size() && icu.at(i + run) == c)
            ++run;
        // Letters are handled as whole runs, since their number carries meaning. "d 'de' LLLL y"
        // becomes "d 'de' MMMM yyyy": the quoted "de" is copied as it is, and only a run of
        // exactly two "y" stays a two-digit year.
        if (!quoted && c == u'y')
            format += run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (!quoted && c == u'L')
            format += QString(run, u'M');
        else
            format += icu.mid(i, run);
        i += run;
    }
    return format;
}

QString relativeDate(const QDateTime &date, const QDateTime &now, const QTimeZone &zone,
                     const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale icu = relativeDateLocale(locale);
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icuZone(zone).release(), icu, status));
    if (U_FAILURE(status))
        return {};

    // Walk from the larger units to the smaller: the first one in which the
    // two dates differ by at least one names the distance.
    static constexpr std::pair<UCalendarDateFields, URelativeDateTimeUnit> units[] = {
        {UCAL_YEAR, UDAT_REL_UNIT_YEAR},     {UCAL_MONTH, UDAT_REL_UNIT_MONTH},
        {UCAL_WEEK_OF_YEAR, UDAT_REL_UNIT_WEEK}, {UCAL_DATE, UDAT_REL_UNIT_DAY},
        {UCAL_HOUR, UDAT_REL_UNIT_HOUR},     {UCAL_MINUTE, UDAT_REL_UNIT_MINUTE},
        {UCAL_SECOND, UDAT_REL_UNIT_SECOND},
    };
    // These values remain when the dates are less than a second apart; English words zero seconds
    // as "now".
    double offset = 0;
    URelativeDateTimeUnit unit = UDAT_REL_UNIT_SECOND;
    for (const auto &[field, relativeUnit] : units) {
        // fieldDifference moves the calendar as it counts, so each unit starts again from now.
        calendar->setTime(toUDate(now), status);
        // Counts completed units, negative for the past. From 10:00 today back to 20:00 yesterday,
        // the day gives 0 and the hour gives -14, so the text speaks of hours; eight days back
        // gives -1 week.
        const int32_t difference = calendar->fieldDifference(toUDate(date), field, status);
        if (U_FAILURE(status))
            return {};
        if (difference != 0) {
            offset = difference;
            unit = relativeUnit;
            break;
        }
    }

    icu::RelativeDateTimeFormatter formatter(icu, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    // format prefers a name such as "yesterday" over a number where the language has one.
    formatter.format(offset, unit, text, status);
    if (U_FAILURE(status))
        return {};
    return fromIcu(text);
}

QString list(const QStringList &items, const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::ListFormatter> formatter(icu::ListFormatter::createInstance(icuLocale(locale), status));
    if (U_FAILURE(status))
        return items.join(QStringLiteral(", "));
    // ICU reads the items from one contiguous array, so they are converted into a vector first.
    std::vector<icu::UnicodeString> parts;
    parts.reserve(items.size());
    for (const auto &item : items)
        parts.push_back(toIcu(item));
    icu::UnicodeString text;
    formatter->format(parts.data(), int32_t(parts.size()), text, status);
    if (U_FAILURE(status))
        return items.join(QStringLiteral(", "));
    return fromIcu(text);
}

} // namespace wenlo::format
