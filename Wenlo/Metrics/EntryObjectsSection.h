#pragma once

// The business objects linked to an entry, under "In your systems", each with
// an Unlink action; nothing at all while none are linked.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"

#include <QWidget>

namespace wenlo {

class EntryObjectsSection : public QWidget
{
    Q_OBJECT
public:
    EntryObjectsSection(Environment environment, Entity entity, QWidget *parent = nullptr);

private:
    Environment m_env;
    Entity m_entity;
};

} // namespace wenlo
