/*
 * Answers metric queries with made-up monthly figures and keeps a log of the queries it was asked.
 * queryMetric picks between two generators: the entry made last by seedChannelMetric gets figures
 * per channel, and other ids get the simple web-shop series. queryMetricDefinition uses the simple
 * series whatever its definition says. Both generators work out the period in the query's time
 * zone and return an empty result if either end cannot be read. Seeding has to come before the
 * query for the channel figures to appear.
 */
#include "WenloKit/Sample/SampleCanonService.h"

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Sample/SampleStore.h"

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

    // A single entry without a value stands for the ungrouped case, so the loop below yields one
    // row per month with no group name.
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
        // For 1 January to 31 March without grouping the values are 38000, 41250 and 23500: the
        // base grows by 3250 a month, and the last month loses 21000 because it is still running.
        // An absent group compares unequal to wholesale and so starts from 38000.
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

// Seven sales channels, each month of the query; the largest `top` keep
// their names and the rest is summed into "others". The last month is still
// running, and the one before has a late source.
MetricResult channelMetricResult(const MetricQuery &query)
{
    static const QStringList channels {QStringLiteral("webshop"), QStringLiteral("wholesale"),
        QStringLiteral("cafes"), QStringLiteral("market_stalls"), QStringLiteral("subscriptions"),
        QStringLiteral("events"), QStringLiteral("gift_cards")};
    const IsoDayStyle days = isoDayStyle(query.timeZone);
    const std::optional<QDateTime> from = days.parse(query.from);
    const std::optional<QDateTime> to = days.parse(query.to);
    if (!from || !to)
        return {};
    const QDate first = from->toTimeZone(query.timeZone).date();
    const QDate last = to->toTimeZone(query.timeZone).date();
    QList<QDate> months;
    for (QDate cursor = first; cursor <= last; cursor = cursor.addMonths(1))
        months.append(cursor);
    // The channels are listed from largest to smallest, so keeping the first ones keeps the
    // largest. A top above seven is cut to seven, and without grouping nothing is kept by name.
    const qsizetype kept = query.groupBy ? std::min<qsizetype>(query.top.value_or(channels.size()), channels.size()) : 0;
    // The month term is the same for each channel and cannot change their ranking. In the first
    // month with top 5, the named rows run from 61000 down to 31400, and others holds 24000 +
    // 16600 = 40600.
    const auto value = [](qsizetype channel, qsizetype month) { return 61000 - channel * 7400 + (month % 5) * 1900; };

    MetricResult result;
    const auto add = [&](const QString &period, std::optional<QString> group, qint64 amount, bool incomplete, bool ongoing) {
        result.rows.append(MetricRow {period, std::move(group), QString::number(amount), QStringLiteral("NOK"), incomplete, ongoing});
    };
    const auto period = [](const QDate &month) { return QString::asprintf("%04d-%02d", month.year(), month.month()); };
    // With no grain the whole query becomes one span of months; otherwise each month is a span of
    // its own. The row code below can then treat both alike.
    const auto monthSpan = query.grain == MetricGrain::none ? QList<QList<QDate>> {months} : [&] {
        QList<QList<QDate>> each;
        for (const QDate &month : months)
            each.append({month});
        return each;
    }();
    for (const QList<QDate> &span : monthSpan) {
        const QString key = query.grain == MetricGrain::none ? query.from.left(4) : period(span.first());
        const bool ongoing = span.last() == months.last();
        // Of January to March, March is ongoing and incomplete, while February is only incomplete.
        // The size check keeps the index from going negative for a single month.
        const bool incomplete = ongoing || (months.size() > 1 && span.contains(months.at(months.size() - 2)));
        const auto sum = [&](qsizetype channel) {
            qint64 total = 0;
            // A month's place in the full list drives its figure, so the total of a longer span
            // equals the sum of its monthly rows.
            for (const QDate &month : span)
                total += value(channel, months.indexOf(month));
            return total;
        };
        if (!query.groupBy) {
            qint64 total = 0;
            for (qsizetype channel = 0; channel < channels.size(); ++channel)
                total += sum(channel);
            add(key, std::nullopt, total, incomplete, ongoing);
            continue;
        }
        qint64 rest = 0;
        for (qsizetype channel = 0; channel < channels.size(); ++channel) {
            if (channel < kept)
                add(key, channels.at(channel), sum(channel), incomplete, ongoing);
            else
                rest += sum(channel);
        }
        // The smallest channel figure is 16600, so a rest of zero means that no channel was folded
        // in and the row is left out.
        if (rest != 0)
            add(key, QStringLiteral("others"), rest, incomplete, ongoing);
    }
    const QDateTime completeThrough = QDateTime::currentDateTimeUtc().addSecs(-1800);
    result.completeThrough = completeThrough;
    result.sources = {
        MetricSourceStatus {QStringLiteral("Webshop"), QStringLiteral("order"), false, QStringLiteral("ok"), completeThrough},
        MetricSourceStatus {QStringLiteral("Tripletex"), QStringLiteral("invoice"), false, QStringLiteral("mismatch"), std::nullopt},
        MetricSourceStatus {QStringLiteral("Stall app"), QStringLiteral("sale"), true, std::nullopt, std::nullopt}};
    result.notes = {QStringLiteral("Computed from 412 orders."), QStringLiteral("Showing the five largest channels."),
        QStringLiteral("Prices include VAT.")};
    return result;
}

} // namespace

QCoro::Task<MetricResult> SampleCanonService::queryMetric(QUuid entityID, MetricQuery query)
{
    checkKey();
    // The query is logged before it is answered, so one with unreadable dates is logged too. A
    // null id gets the simple series even while no channel metric is seeded.
    const bool channels = withState([&](sample::State &s) {
        s.metricQueries.append(query);
        return !entityID.isNull() && s.channelMetric == entityID;
    });
    co_return channels ? channelMetricResult(query) : sampleMetricResult(query);
}

// The definition is accepted as it comes, even when it does not read: the
// sample's figures never depend on it.
QCoro::Task<MetricResult> SampleCanonService::queryMetricDefinition(QString, MetricQuery query)
{
    checkKey();
    withState([&](sample::State &s) { s.metricQueries.append(query); });
    co_return sampleMetricResult(query);
}

// Stores an approved metric entry and marks it as the one with channel figures. A second call adds
// another entry and moves the mark to it.
QUuid SampleCanonService::seedChannelMetric()
{
    Entity entity;
    entity.id = QUuid::createUuid();
    entity.typeKey = QStringLiteral("metric");
    entity.title = QStringLiteral("Revenue by channel");
    entity.sensitivity = Sensitivity::internal;
    entity.version = 1;
    entity.fields = {{QStringLiteral("definition"),
        FieldValue::text(QStringLiteral(R"({"objectType":"order","measure":"sum","dimensions":["channel","customer.country"]})"))}};
    entity.createdAt = QDateTime::currentDateTimeUtc().addDays(-90);
    entity.updatedAt = entity.createdAt;
    Version version;
    version.id = QUuid::createUuid();
    version.number = 1;
    version.fields = entity.fields;
    version.state = VersionState::approved;
    version.createdAt = entity.createdAt;
    version.reviewedAt = entity.createdAt;
    insertEntity(entity, {version});
    withState([&](sample::State &s) { s.channelMetric = entity.id; });
    return entity.id;
}

// Queries come in the order they were asked, from queryMetric and queryMetricDefinition alike.
QList<MetricQuery> SampleCanonService::metricQueries() const
{
    return withState([](sample::State &s) { return s.metricQueries; });
}

} // namespace wenlo
