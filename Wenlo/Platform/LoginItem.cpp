/*
 * Turns opening at login on and off by writing or deleting one desktop entry file. No flag is kept
 * beside it: the file on disk is the state, so each answer comes from reading it again.
 */
#include "LoginItem.h"

#include "Platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace wenlo {

LoginItem::LoginItem(QString command, QString autostartFolder, QStringList arguments)
    : m_command(std::move(command)), m_arguments(std::move(arguments)), m_folder(std::move(autostartFolder))
{
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/autostart");
}

QString LoginItem::entryPath() const
{
    return m_folder + u'/' + desktopFileName();
}

bool LoginItem::setOpensAtLogin(bool on)
{
    if (on) {
        if (QDir().mkpath(m_folder)) {
            // The old entry is replaced only on commit, so a failed write leaves it in place and
            // the result still tells what is on disk.
            QSaveFile file(entryPath());
            if (file.open(QIODevice::WriteOnly)) {
                file.write(desktopEntry(m_command, DesktopEntryKind::autostart, m_arguments));
                file.commit();
            }
        }
    } else {
        QFile::remove(entryPath());
    }
    return isEnabled();
}

bool LoginItem::isEnabled() const
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    // Desktops hide an entry the user switched off in their own settings.
    return text.contains("[Desktop Entry]") && !text.contains("\nHidden=true");
}

} // namespace wenlo
