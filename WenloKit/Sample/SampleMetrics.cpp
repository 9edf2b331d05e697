#include "WenloKit/Sample/SampleCanonService.h"

#include "WenloKit/Domain/Entity.h"

namespace wenlo {

namespace {

// Made-up monthly web-shop revenue that depends only on the query's period
// and grouping, so that every metric view has something to show.
MetricResult sampleMetricResult(const MetricQuery &query)
{
    const IsoDayStyle days = isoDayStyle(query.timeZone);
    const std::optional<QDateTime> from = days.parse(query.from);
    const std::optional<QDateTime> to = days.parse(query.to);
    if (!from || !to)
        return {};

    const QList<std::optional<QString>> groups =
        query.groupBy ? QList<std::optional<QString>> {QStringLiteral("webshop"), QStringLiteral("wholesale")}
                      : QList<std::optional<QString>> {std::nullopt};

    // Whole days in the query's zone: each cursor is the start of a day, so
    // comparing the days compares the cursors. Adding a month keeps the day
    // of the month where it can and takes the month's last day otherwise.
    const QDate lastDay = to->toTimeZone(query.timeZone).date();
    QDate cursor = from->toTimeZone(query.timeZone).date();

    MetricResult result;
    for (qint64 position = 0; cursor <= lastDay; ++position) {
        const QString period = QString::asprintf("%04d-%02d", cursor.year(), cursor.month());
        const QDate next = cursor.addMonths(1);
        const bool isLast = next > lastDay;
        const qint64 base = (position % 4) * 3250 - (isLast ? 21000 : 0);
        for (const std::optional<QString> &group : groups) {
            const qint64 value = base + (group == u"wholesale" ? 52000 : 38000);
            result.rows.append(MetricRow {period, group, QString::number(value), QStringLiteral("NOK"), isLast, isLast});
        }
        cursor = next;
    }

    const QDateTime completeThrough = QDateTime::currentDateTimeUtc().addSecs(-1800);
    result.completeThrough = completeThrough;
    result.sources = {MetricSourceStatus {QStringLiteral("Webshop"), QStringLiteral("order"), false,
                                          QStringLiteral("ok"), completeThrough}};
    result.notes = {QStringLiteral("Computed from the records your access lets you see.")};
    return result;
}

} // namespace

QCoro::Task<MetricResult> SampleCanonService::queryMetric(QUuid, MetricQuery query)
{
    checkKey();
    co_return sampleMetricResult(query);
}

// The definition is accepted as it comes, even when it does not read: the
// sample's figures never depend on it.
QCoro::Task<MetricResult> SampleCanonService::queryMetricDefinition(QString, MetricQuery query)
{
    checkKey();
    co_return sampleMetricResult(query);
}

} // namespace wenlo
