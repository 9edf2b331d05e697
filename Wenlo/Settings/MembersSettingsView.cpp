#include "Settings/MembersSettingsView.h"

namespace wenlo {

MembersSettingsView::MembersSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("settings-members"));
}

MembersSettingsView::~MembersSettingsView() = default;

} // namespace wenlo
