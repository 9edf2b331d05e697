#pragma once

// Turns the chosen application language into the next start's language and
// offers to restart at once, asking in the language the restart brings.

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include <QMessageBox>
class QWidget;

namespace wenlo {

class AppModel;
class DesktopOpener;

class LanguageSwitch : public QObject
{
    Q_OBJECT
public:
    // `running` is the localisation this run uses; `relaunch` starts a new
    // copy once this one has gone and quits; the prompt is a sheet of
    // `host`'s window. Looks at the choice once, on the next turn of the loop.
    LanguageSwitch(AppModel &app, QSettings &defaults, QString running, std::function<void()> relaunch, QWidget *host);

    // The code the stored choice stands for: "en", "nb", or none while the
    // choice follows the workspace and nobody is signed in.
    std::optional<QString> desiredLanguage() const;
    const std::optional<QString> &pending() const { return m_pending; }
    const std::optional<QString> &postponed() const { return m_postponed; }
    QMessageBox *prompt() const { return m_prompt; }

    // Looks at the choice again (the settings changed it); acts only when the
    // code it stands for differs from the last one seen.
    void reevaluate();
    void languageChanged();
    void relaunch();

    // Starts the relaunch shell through `desktop`, then quits.
    static void relaunchApplication(DesktopOpener &desktop);
    // "/bin/sh" and its arguments: a script that waits until `processID` has
    // gone, then starts `program` (its $0) with `arguments`; neither is ever
    // part of the script's text.
    static QStringList relaunchCommand(qint64 processID, const QString &program, const QStringList &arguments);
    // `key` of the application's texts in the language `code`.
    static QString translated(const QString &code, const char *key);

private:
    void setPending(std::optional<QString> code);

    AppModel &m_app;
    QSettings &m_defaults;
    QString m_running;
    std::function<void()> m_relaunch;
    QWidget *m_host;
    bool m_seen = false;
    std::optional<QString> m_last;
    std::optional<QString> m_pending;
    std::optional<QString> m_postponed;
    QPointer<QMessageBox> m_prompt;
};

} // namespace wenlo
