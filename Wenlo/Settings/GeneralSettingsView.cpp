#include "Settings/GeneralSettingsView.h"

namespace wenlo {

GeneralSettingsView::GeneralSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("settings-general"));
}

GeneralSettingsView::~GeneralSettingsView() = default;

} // namespace wenlo
