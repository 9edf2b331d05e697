#pragma once

// Opening the application at login: an XDG autostart entry in the user's
// autostart folder.

#include <QString>
#include <QStringList>

namespace wenlo {

class LoginItem
{
public:
    // `autostartFolder` empty: $XDG_CONFIG_HOME/autostart (~/.config/autostart).
    // `command` is the program started at login, with `arguments`.
    explicit LoginItem(QString command, QString autostartFolder = {}, QStringList arguments = {});

    // Registers (true) or removes (false) the entry; a failure is swallowed.
    // Returns whether the application opens at login afterwards.
    bool setOpensAtLogin(bool on);
    // An entry of ours exists and is not hidden.
    bool isEnabled() const;
    QString entryPath() const;

private:
    QString m_command;
    QStringList m_arguments;
    QString m_folder;
};

} // namespace wenlo
