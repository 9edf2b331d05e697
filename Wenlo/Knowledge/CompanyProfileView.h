#pragma once

// The company profile page, shown in place of the profile entry's fields:
// its facts by topic, each with the way to edit it.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace wenlo {

class CompanyProfileView : public QWidget
{
    Q_OBJECT
public:
    CompanyProfileView(Environment environment, Entity entity, std::optional<EntityType> type,
                       std::function<void()> onEdit, QWidget *parent = nullptr);

private:
    Environment m_env;
    Entity m_entity;
    std::optional<EntityType> m_type;
    std::function<void()> m_onEdit;
};

} // namespace wenlo
