#pragma once

// The Routines tab: whether this computer carries out routines in the background, and whether the application opens at login.

#include "Common/Environment.h"

#include <QWidget>

namespace wenlo {

class RoutinesSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit RoutinesSettingsView(Environment environment, QWidget *parent = nullptr);
    ~RoutinesSettingsView() override;

private:
    Environment m_env;
};

} // namespace wenlo
