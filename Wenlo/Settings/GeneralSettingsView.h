#pragma once

// The General tab: appearance, the application's language and its help.

#include "Common/Environment.h"

#include <QWidget>

namespace wenlo {

class GeneralSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit GeneralSettingsView(Environment environment, QWidget *parent = nullptr);
    ~GeneralSettingsView() override;

private:
    Environment m_env;
};

} // namespace wenlo
