#pragma once

// Metric queries and their results between the server's payloads and the
// business model's records. Wire types stand in this header: live service only.

// The wire headers come first: their unqualified qHash calls must not see our overloads.
#include "WenloAPI/Operations/ObjectPayloads.h"

#include "WenloKit/Business/Metric.h"

namespace wenlo::live {

// The body of a query without "metric_id" and "definition"; the caller adds one.
Operations::QueryMetric::InputJsonPayload metricQueryBody(const MetricQuery &query);

// Never fails. A row has a group only when the query groups and the row names that group.
MetricResult metricResult(const Components::Schemas::MetricResult &result, const MetricQuery &query);

} // namespace wenlo::live
