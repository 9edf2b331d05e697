#include "LiveCalls.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

namespace {

WenloError notAvailable()
{
    return WenloError::server(QStringLiteral("not_available"), KitText::tr("This isn't available yet."));
}

} // namespace

QCoro::Task<MetricResult> LiveCanonService::queryMetric(QUuid, MetricQuery)
{
    throw notAvailable();
}

QCoro::Task<MetricResult> LiveCanonService::queryMetricDefinition(QString, MetricQuery)
{
    throw notAvailable();
}

} // namespace wenlo
