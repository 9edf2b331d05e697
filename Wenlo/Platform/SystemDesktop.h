#pragma once

// The real desktop: the browser and mail program through the desktop's URL
// handlers, and detached programs.

#include "WenloKit/ClaudeCode/DesktopOpener.h"

namespace wenlo {

class SystemDesktop final : public DesktopOpener
{
public:
    bool openUrl(const QUrl &url) override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

} // namespace wenlo
