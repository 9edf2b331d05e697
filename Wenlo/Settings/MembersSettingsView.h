#pragma once

// The Members tab: the people of the workspace, the invitations waiting and the workspace's API keys.

#include "Common/Environment.h"

#include <QWidget>

namespace wenlo {

class MembersSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit MembersSettingsView(Environment environment, QWidget *parent = nullptr);
    ~MembersSettingsView() override;

private:
    Environment m_env;
};

} // namespace wenlo
