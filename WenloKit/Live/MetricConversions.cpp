/*
 * Converts a metric query into the request body and the server's answer back into the business
 * model's records. The two functions keep no state, but metricResult must get the same query that
 * metricQueryBody was given, because the query names the group to look for in each row.
 */
#include "MetricConversions.h"

#include "WenloKit/Live/WireNames.h"

namespace wenlo::live {

namespace S = Components::Schemas;
using Body = Operations::QueryMetric::InputJsonPayload;

Body metricQueryBody(const MetricQuery &query)
{
    Body body;
    body.from = query.from;
    body.to = query.to;
    body.grain = byName(query.grain, Body::GrainPayload::none);
    // The query groups by one name at most, while the body takes a list, so "region" is sent as a
    // list of one.
    if (query.groupBy)
        body.groupBy = QList<QString> {*query.groupBy};
    body.top = query.top;
    body.timezone = QString::fromUtf8(query.timeZone.id());
    return body;
}

MetricResult metricResult(const S::MetricResult &result, const MetricQuery &query)
{
    MetricResult converted;
    converted.rows.reserve(result.rows.size());
    for (const auto &row : result.rows) {
        MetricRow metricRow;
        metricRow.period = row.period;
        if (query.groupBy && row.groups) {
            const auto &groups = row.groups->additionalProperties;
            // With groupBy "region", a row whose groups hold region = "North" gets the group
            // "North". A row without that key keeps its value and has no group set.
            if (const auto found = groups.constFind(*query.groupBy); found != groups.cend())
                metricRow.group = *found;
        }
        metricRow.value = row.value;
        // An absent unit becomes empty text and absent flags become false.
        metricRow.unit = row.unit.value_or(QString());
        metricRow.isIncomplete = row.incomplete.value_or(false);
        metricRow.isOngoing = row.ongoing.value_or(false);
        converted.rows.append(std::move(metricRow));
    }
    // The date for the whole result and the one of each source below are copied separately;
    // neither is worked out from the other.
    converted.completeThrough = result.completeThrough;
    for (const auto &source : result.sources) {
        converted.sources.append(MetricSourceStatus {source.connection, source.sourceObject,
                                                     source.pushed.value_or(false), source.status,
                                                     source.completeThrough});
    }
    converted.notes = result.notes;
    return converted;
}

} // namespace wenlo::live
