/*
 * Passes both requests straight to Qt and returns its success flag; a detached program can outlive
 * this process.
 */
#include "SystemDesktop.h"

#include <QDesktopServices>
#include <QProcess>

namespace wenlo {

bool SystemDesktop::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

bool SystemDesktop::startDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

} // namespace wenlo
