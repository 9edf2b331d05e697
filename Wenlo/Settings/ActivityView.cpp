#include "Settings/ActivityView.h"

namespace wenlo {

ActivitySettingsView::ActivitySettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("settings-activity"));
}

ActivitySettingsView::~ActivitySettingsView() = default;

} // namespace wenlo
