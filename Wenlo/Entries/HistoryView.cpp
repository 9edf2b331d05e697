#include "HistoryView.h"

namespace wenlo {

// Interim: an empty column; the versions and their changes replace it.
HistoryView::HistoryView(Environment environment, Entity entity, std::optional<EntityType> type, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_entity(std::move(entity)), m_type(std::move(type))
{
    setObjectName(QStringLiteral("historyView"));
}

} // namespace wenlo
