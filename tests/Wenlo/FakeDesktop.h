#pragma once

// A desktop that records what would have been opened or started.

#include "WenloKit/ClaudeCode/DesktopOpener.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace wenlo::test {

class FakeDesktop final : public DesktopOpener
{
public:
    bool openUrl(const QUrl &url) override
    {
        urls.append(url);
        return opens;
    }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        started.append(QStringList {program} + arguments);
        return true;
    }
    QList<QUrl> urls;
    QList<QStringList> started;
    bool opens = true;
};

} // namespace wenlo::test
