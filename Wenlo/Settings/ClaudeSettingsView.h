#pragma once

// The AI tab: Claude Code on this computer, the AI tools connected to the server and the company's AI key for runs on the server.

#include "Common/Environment.h"

#include <QWidget>

namespace wenlo {

class ClaudeSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit ClaudeSettingsView(Environment environment, QWidget *parent = nullptr);
    ~ClaudeSettingsView() override;

private:
    Environment m_env;
};

} // namespace wenlo
