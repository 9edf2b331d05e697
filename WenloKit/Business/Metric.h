#pragma once

// Metric queries and results, and the display rules that every chart and
// metric screen shares: period labels, value texts and what a result says
// about data that is not yet complete.

#include "WenloKit/Support/Clock.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

namespace wenlo {

// The length of one period.
enum class MetricGrain { none, day, week, month, quarter, year };

constexpr auto enumTable(MetricGrain)
{
    using G = MetricGrain;
    return std::array {EnumName {G::none, QStringView(u"none")},       EnumName {G::day, QStringView(u"day")},
                       EnumName {G::week, QStringView(u"week")},       EnumName {G::month, QStringView(u"month")},
                       EnumName {G::quarter, QStringView(u"quarter")}, EnumName {G::year, QStringView(u"year")}};
}

struct MetricQuery {
    // First and last day of the range (inclusive), "2026-01-31".
    QString from;
    QString to;
    MetricGrain grain = MetricGrain::month;
    std::optional<QString> groupBy;
    std::optional<qint64> top;
    // Where days and periods begin.
    QTimeZone timeZone;

    // Monthly, over the last `count` calendar months up to and including the
    // month of `endingAt`, with month boundaries in `zone`. A boundary that
    // cannot be computed is the day of `endingAt`.
    static MetricQuery lastMonths(int count, const QDateTime &endingAt, const QTimeZone &zone);

    bool operator==(const MetricQuery &) const = default;
};

inline size_t qHash(const MetricQuery &q, size_t seed = 0)
{
    return hashAll(seed, q.from, q.to, q.grain, q.groupBy, q.top, q.timeZone.id());
}

// One period (and group) of a result.
struct MetricRow {
    // "2026", "2026-03", "2026-Q1", "2026-W07", "2026-03-05", or anything else.
    QString period;
    std::optional<QString> group;
    // A decimal number with a point.
    QString value;
    // Empty when none; three upper-case characters are a currency code.
    QString unit;
    bool isIncomplete = false;
    bool isOngoing = false;

    // period|group|unit
    QString id() const;

    // The value read in the C locale's syntax; none when anything else is there.
    std::optional<double> number() const;

    // The period as a label in `locale`: "March 5, 2026" or "Mar 5", "Q1 2026"
    // or "Q1 26". A period that does not read is given back unchanged.
    QString periodLabel(bool withYear, const QLocale &locale = QLocale()) const;

    // The value as money, a quantity or a plain number.
    QString valueText(const QLocale &locale = QLocale()) const;

    // As valueText(), but currency amounts of 1,000 or more without decimals.
    QString compactValueText(const QLocale &locale = QLocale()) const;

    bool operator==(const MetricRow &) const = default;
};

inline size_t qHash(const MetricRow &r, size_t seed = 0)
{
    return hashAll(seed, r.period, r.group, r.value, r.unit, r.isIncomplete, r.isOngoing);
}

// The state of one source that feeds a metric.
struct MetricSourceStatus {
    QString connection;
    QString sourceObject;
    bool isPushed = false;
    // "error" and "mismatch" mark a failing source.
    std::optional<QString> status;
    std::optional<QDateTime> completeThrough;

    // connection|sourceObject
    QString id() const;

    bool operator==(const MetricSourceStatus &) const = default;
};

inline size_t qHash(const MetricSourceStatus &s, size_t seed = 0)
{
    return hashAll(seed, s.connection, s.sourceObject, s.isPushed, s.status, s.completeThrough);
}

struct MetricResult {
    QList<MetricRow> rows;
    std::optional<QDateTime> completeThrough;
    QList<MetricSourceStatus> sources;
    QStringList notes;

    // The distinct units of the rows, the empty one included, in order of
    // first appearance: one chart per unit.
    QStringList units() const;

    bool hasIncompleteRows() const;

    // Some source's status is exactly "error" or "mismatch".
    bool hasFailingSource() const;

    // The row is incomplete only because its period is still running: it is
    // marked incomplete and ongoing, no source fails, and the data is
    // complete through at least the start of the day of `now` in `zone`.
    bool rowIsOngoing(const MetricRow &row, const QDateTime &now, const QTimeZone &zone) const;

    // rowIsOngoing() for every incomplete row, with the clock's time and zone.
    bool incompleteRowsAreOngoing(const Clock &clock = Clock::system()) const;

    bool operator==(const MetricResult &) const = default;
};

inline size_t qHash(const MetricResult &r, size_t seed = 0)
{
    return hashAll(seed, r.rows, r.completeThrough, r.sources, r.notes);
}

} // namespace wenlo
