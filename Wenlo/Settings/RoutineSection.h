#pragma once

// A routine entry's recent runs and its "Run now" action.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"

#include <QWidget>

namespace wenlo {

class RoutineSection : public QWidget
{
    Q_OBJECT
public:
    RoutineSection(Environment environment, Entity entity, QWidget *parent = nullptr);

private:
    Environment m_env;
    Entity m_entity;
};

} // namespace wenlo
