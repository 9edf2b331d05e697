/*
 * Runs a metric query for a metric named by identifier or for a definition given as JSON text,
 * both through one shared sender that turns the answer into a MetricResult.
 */
#include "LiveCalls.h"

#include "WenloKit/Live/MetricConversions.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;

QCoro::Task<MetricResult> LiveCanonService::queryMetric(QUuid entityID, MetricQuery query)
{
    auto body = live::metricQueryBody(query);
    body.metricId = wireID(entityID);
    // The body has to be built before this line, since the query is moved away here.
    co_return co_await sendMetricQuery(std::move(body), std::move(query));
}

QCoro::Task<MetricResult> LiveCanonService::queryMetricDefinition(QString definition, MetricQuery query)
{
    // A definition that does not read fails with the decoder's own error,
    // before anything is sent.
    auto body = live::metricQueryBody(query);
    body.definition = Wire::fromJson<S::MetricDefinition>(definition.toUtf8());
    co_return co_await sendMetricQuery(std::move(body), std::move(query));
}

// The query travels beside the body because metricResult needs it again to read the answer.
QCoro::Task<MetricResult> LiveCanonService::sendMetricQuery(Operations::QueryMetric::InputJsonPayload body,
                                                            MetricQuery query)
{
    const auto client = m_client;
    auto call = client->queryMetric({.body = {std::move(body)}});
    const auto output = co_await callServer(std::move(call));
    co_return live::metricResult(expectSuccess(output), query);
}

} // namespace wenlo
