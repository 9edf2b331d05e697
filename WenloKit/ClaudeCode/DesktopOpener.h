#pragma once

// What the core library asks of the desktop: open a web page in the browser,
// start a program (a terminal) that outlives us. The application passes an
// implementation over QDesktopServices and QProcess::startDetached; tests
// record what would have been opened.

#include <QString>
#include <QStringList>
#include <QUrl>

namespace wenlo {

class DesktopOpener
{
public:
    virtual ~DesktopOpener() = default;

    // Opens `url` with the desktop's handler (the browser for http and https);
    // false when nothing could open it.
    virtual bool openUrl(const QUrl &url) = 0;
    // Starts `program` detached from us; false when it could not be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;

protected:
    DesktopOpener() = default;
    DesktopOpener(const DesktopOpener &) = default;
    DesktopOpener &operator=(const DesktopOpener &) = default;
};

} // namespace wenlo
