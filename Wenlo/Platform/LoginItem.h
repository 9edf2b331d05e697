#pragma once

// Opening the application at login: an XDG autostart entry in the user's
// autostart folder.

#include <QString>

namespace wenlo {

class LoginItem
{
public:
    // `autostartFolder` empty: $XDG_CONFIG_HOME/autostart (~/.config/autostart).
    // `command` is the program started at login.
    explicit LoginItem(QString command, QString autostartFolder = {});

    // Registers (true) or removes (false) the entry; a failure is swallowed.
    // Returns whether the application opens at login afterwards.
    bool setOpensAtLogin(bool on);
    // An entry of ours exists and is not hidden.
    bool isEnabled() const;
    QString entryPath() const;

private:
    QString m_command;
    QString m_folder;
};

} // namespace wenlo
