#pragma once

// The Activity tab: the workspace's audit log, newest first, read page by page.

#include "Common/Environment.h"

#include <QWidget>

namespace wenlo {

class ActivitySettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit ActivitySettingsView(Environment environment, QWidget *parent = nullptr);
    ~ActivitySettingsView() override;

private:
    Environment m_env;
};

} // namespace wenlo
