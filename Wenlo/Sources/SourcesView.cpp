#include "Sources/SourcesView.h"

namespace wenlo {

SourcesSettingsView::SourcesSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("settings-sources"));
}

SourcesSettingsView::~SourcesSettingsView() = default;

} // namespace wenlo
