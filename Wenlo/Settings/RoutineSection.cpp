#include "RoutineSection.h"

namespace wenlo {

// Interim: an empty section; the runs and the action replace it.
RoutineSection::RoutineSection(Environment environment, Entity entity, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_entity(std::move(entity))
{
    setObjectName(QStringLiteral("routineSection"));
}

} // namespace wenlo
