#pragma once

// A metric entry's results by period and breakdown, loaded by the section itself.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"

#include <QWidget>

namespace wenlo {

class MetricSection : public QWidget
{
    Q_OBJECT
public:
    MetricSection(Environment environment, Entity entity, QWidget *parent = nullptr);

private:
    Environment m_env;
    Entity m_entity;
};

} // namespace wenlo
