#pragma once

// Locale-aware texts where Qt has no answer, through ICU. Every function
// takes the locale explicitly; callers pass QLocale() for the user's.

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

namespace wenlo::format {

// The locale's decimal style: grouping, its decimal separator, at most six
// fraction digits.
QString decimal(double value, const QLocale &locale);

// The locale's currency style for an ISO 4217 code. fractionDigits < 0 keeps
// the currency's own digits.
QString currency(double amount, const QString &isoCode, const QLocale &locale, int fractionDigits = -1);

// A fraction as a whole percentage, rounded half-even ("87%" for 0.87).
QString percent(double fraction, const QLocale &locale);

// An integer with the locale's grouping.
QString integer(qint64 value, const QLocale &locale);

// A date by a UTS #35 skeleton ("yMMMd", "QQQyy"), turned into the locale's
// own pattern. The generated formatters are kept for the life of the process,
// one per skeleton and locale.
QString dateBySkeleton(const QDateTime &date, const QString &skeleton, const QTimeZone &zone,
                       const QLocale &locale);

// The pattern of dateBySkeleton as a QDateTime format, for an editor that
// shows a date as the page beside it does ("d. MMMM yyyy").
QString dateFormatBySkeleton(const QString &skeleton, const QLocale &locale);

// A date relative to now, named where the language has a name ("yesterday",
// "in 2 hours", "3 days ago"), in the largest calendar unit that differs.
QString relativeDate(const QDateTime &date, const QDateTime &now, const QTimeZone &zone,
                     const QLocale &locale);

// "A, B and C" in the locale's words.
QString list(const QStringList &items, const QLocale &locale);

} // namespace wenlo::format
