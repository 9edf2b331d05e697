#include "ActionsView.h"

namespace wenlo {

// Interim: the list and the detail take these places.
ActionListView::ActionListView(Environment environment, QWidget *parent) : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("actionList"));
}

ActionDetailView::ActionDetailView(Environment environment, QUuid id, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_id(id)
{
    setObjectName(QStringLiteral("actionDetail"));
}

} // namespace wenlo
