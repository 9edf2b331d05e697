#pragma once

// The sheet in which an admin or owner approves or rejects the waiting
// versions of one entry. It closes itself.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"

#include <QDialog>

#include <optional>

namespace wenlo {

class ReviewSheet : public QDialog
{
    Q_OBJECT
public:
    // `type` is none when the workspace has no type of the entry's key.
    ReviewSheet(Environment environment, Entity entity, std::optional<EntityType> type, QWidget *parent = nullptr);

    const Entity &entity() const { return m_entity; }

private:
    Environment m_env;
    Entity m_entity;
    std::optional<EntityType> m_type;
};

} // namespace wenlo
