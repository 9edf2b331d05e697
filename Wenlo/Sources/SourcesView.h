#pragma once

// The Tools tab: the connected tools, each with its sync, its visibility and its documents, and the way to connect another.

#include "Common/Environment.h"

#include <QWidget>

namespace wenlo {

class SourcesSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit SourcesSettingsView(Environment environment, QWidget *parent = nullptr);
    ~SourcesSettingsView() override;

private:
    Environment m_env;
};

} // namespace wenlo
