#include "Settings/ClaudeSettingsView.h"

namespace wenlo {

ClaudeSettingsView::ClaudeSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("settings-claude"));
}

ClaudeSettingsView::~ClaudeSettingsView() = default;

} // namespace wenlo
