#pragma once

// The versions of one entry, newest first, each with what it changed
// against the one before, and its review state and note.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"

#include <QWidget>

#include <optional>

namespace wenlo {

class HistoryView : public QWidget
{
    Q_OBJECT
public:
    // `type` is none when the workspace has no type of the entry's key.
    HistoryView(Environment environment, Entity entity, std::optional<EntityType> type, QWidget *parent = nullptr);

private:
    Environment m_env;
    Entity m_entity;
    std::optional<EntityType> m_type;
};

} // namespace wenlo
