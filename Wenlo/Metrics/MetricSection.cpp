#include "MetricSection.h"

namespace wenlo {

// Interim: an empty section; the results and their controls replace it.
MetricSection::MetricSection(Environment environment, Entity entity, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_entity(std::move(entity))
{
    setObjectName(QStringLiteral("metricSection"));
}

} // namespace wenlo
