#include "EntryObjectsSection.h"

namespace wenlo {

// Interim: an empty section; the linked objects replace it.
EntryObjectsSection::EntryObjectsSection(Environment environment, Entity entity, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_entity(std::move(entity))
{
    setObjectName(QStringLiteral("entryObjectsSection"));
}

} // namespace wenlo
