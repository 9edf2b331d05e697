/*
 * Builds the text of the desktop entries and keeps the launcher entry on disk up to date.
 * desktopEntry() quotes the command and adds the keys for the launcher or for autostart;
 * installLauncherEntry() compares that text with the file and writes only on a difference. The
 * scheme registered here comes from the same callbackScheme() that the browser sign-in checks its
 * callbacks against.
 */
#include "DesktopEntry.h"

#include "WenloKit/Identity/SignIn.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace wenlo {

QString callbackScheme()
{
    return WebSignIn::callbackScheme();
}

QString desktopFileName()
{
    return QStringLiteral("wenlo.desktop");
}

namespace {

// A quoted argument of an Exec line: backslash, quote, backtick and dollar
// escaped with a backslash, and every backslash doubled once more for the
// string-value level of the file.
QString quotedExecArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        quoted += c;
    }
    // This second pass also doubles the backslashes added in the loop, so it must follow it: a
    // dollar sign ends up behind two backslashes, and a single backslash becomes four.
    quoted.replace(u'\\', QStringLiteral("\\\\"));
    // % starts a field code; a literal one is written twice.
    quoted.replace(u'%', QStringLiteral("%%"));
    return u'"' + quoted + u'"';
}

} // namespace

QByteArray desktopEntry(const QString &program, DesktopEntryKind kind, const QStringList &arguments)
{
    QString command = quotedExecArgument(program);
    for (const QString &argument : arguments)
        command += u' ' + quotedExecArgument(argument);
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Wenlo\n"
                                  "Comment=Everything your company knows, put to work.\n");
    if (kind == DesktopEntryKind::launcher) {
        // The %u stays outside the quoted command because it is a field code, which the desktop
        // replaces with the opened link. QString::arg() leaves it alone, since its own markers are
        // digits.
        text += QStringLiteral("Exec=%1 %u\n").arg(command);
        text += QStringLiteral("MimeType=x-scheme-handler/%1;\n").arg(callbackScheme());
        text += QStringLiteral("Categories=Office;\nStartupNotify=true\n");
    } else {
        text += QStringLiteral("Exec=%1\n").arg(command);
        text += QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    }
    text += QStringLiteral("Terminal=false\n");
    return text.toUtf8();
}

bool installLauncherEntry(const QString &program, QString applicationsFolder)
{
    if (applicationsFolder.isEmpty())
        applicationsFolder = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString path = applicationsFolder + u'/' + desktopFileName();
    const QByteArray wanted = desktopEntry(program, DesktopEntryKind::launcher);
    QFile existing(path);
    // The whole text is compared, so a change to any key rewrites the entry too, not just a moved
    // program.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == wanted)
        return true;
    existing.close();
    if (!QDir().mkpath(applicationsFolder))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(wanted);
    // QSaveFile replaces the old entry only here, and a failed write above makes commit() return
    // false, leaving the old file in place.
    return file.commit();
}

} // namespace wenlo
