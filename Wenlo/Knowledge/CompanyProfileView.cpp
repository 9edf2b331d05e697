#include "CompanyProfileView.h"

namespace wenlo {

// Interim: an empty page; the profile's facts replace it.
CompanyProfileView::CompanyProfileView(Environment environment, Entity entity, std::optional<EntityType> type,
    std::function<void()> onEdit, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_entity(std::move(entity))
    , m_type(std::move(type))
    , m_onEdit(std::move(onEdit))
{
    setObjectName(QStringLiteral("companyProfileView"));
}

} // namespace wenlo
