#pragma once

// The whole application over the sample workspace, with the Claude Code
// stand-in's home for its settings, data and Claude Code.

#include "FakeClaude.h"
#include "Shell/WenloApp.h"

namespace wenlo::test {

inline WenloApp::Options sampleOver(FakeClaudeHome &home)
{
    WenloApp::Options options;
    options.sample = true;
    options.settingsFile = home.path(QStringLiteral("settings.ini"));
    options.dataFolder = home.path(QStringLiteral("data"));
    options.engine = home.engineOptions();
    return options;
}

} // namespace wenlo::test
