#pragma once

// The sidebar's line on what runs now: routine runs and syncing tools.

#include "Common/Environment.h"

#include <QWidget>

namespace wenlo {

class ActivityBar : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityBar(Environment environment, QWidget *parent = nullptr);
    ~ActivityBar() override;

private:
    Environment m_env;
};

} // namespace wenlo
