#pragma once

// The application's XDG desktop entry: the launcher entry that also
// registers our URL scheme (the web sign-in's callback), and the autostart
// entry.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace wenlo {

// The scheme of the web sign-in's callback: the application's identifier.
QString callbackScheme();
// "wenlo.desktop": the name both entries carry, and the launcher id the
// Unity badge names.
QString desktopFileName();

enum class DesktopEntryKind { launcher, autostart };

// The entry's text. `program` and its `arguments` are quoted by the
// freedesktop rules for Exec keys, so a path with spaces or quotes stays one
// argument.
QByteArray desktopEntry(const QString &program, DesktopEntryKind kind, const QStringList &arguments = {});

// Writes the launcher entry into `applicationsFolder` (empty: the user's
// $XDG_DATA_HOME/applications) when it is missing or names another program.
// Returns whether the entry now names `program`.
bool installLauncherEntry(const QString &program, QString applicationsFolder = {});

} // namespace wenlo
