#include "MetricCheckSection.h"

#include "Common/AppText.h"
#include "Common/Brand.h"

#include <QLabel>
#include <QVBoxLayout>

namespace wenlo {

// Interim: the heading alone; the sentence, the figures and the check's
// failure take their places under it.
MetricCheckSection::MetricCheckSection(Environment environment, QString definition, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_definition(std::move(definition))
{
    setObjectName(QStringLiteral("metricCheck"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(AppText::tr("Check the numbers"), this);
    heading->setObjectName(QStringLiteral("metricCheckHeading"));
    heading->setFont(brandFont(TextStyle::headline));
    column->addWidget(heading);
}

} // namespace wenlo
