#include "Settings/RoutinesSettingsView.h"

namespace wenlo {

RoutinesSettingsView::RoutinesSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("settings-routines"));
}

RoutinesSettingsView::~RoutinesSettingsView() = default;

} // namespace wenlo
