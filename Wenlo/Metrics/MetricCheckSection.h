#pragma once

// "Check the numbers": a metric definition run against the workspace's data
// before a metric draft is accepted, so the reviewer can compare the figures
// with ones they know.

#include "Common/Environment.h"

#include <QWidget>

namespace wenlo {

class MetricCheckSection : public QWidget
{
    Q_OBJECT
public:
    MetricCheckSection(Environment environment, QString definition, QWidget *parent = nullptr);

    const QString &definition() const { return m_definition; }

private:
    Environment m_env;
    QString m_definition;
};

} // namespace wenlo
