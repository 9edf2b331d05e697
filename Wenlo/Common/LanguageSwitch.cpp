/*
 * Compares the language called for by the stored choice and the signed-in workspace with the
 * running one, and asks for a restart when they differ. reevaluate() runs once from the event loop
 * and again on each phase change, and passes a changed code to languageChanged(). That stores the
 * code for the next start and, unless the user has put this language off, has setPending() open
 * the prompt. The prompt's restart button runs the relaunch callback given to the constructor.
 */
#include "LanguageSwitch.h"

#include "Common/MessageBoxes.h"
#include "WenloKit/AppModel/AppLanguage.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/DesktopOpener.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QWidget>

namespace wenlo {

LanguageSwitch::LanguageSwitch(AppModel &app, QSettings &defaults, QString running, std::function<void()> relaunch, QWidget *host)
    : QObject(host), m_app(app), m_defaults(defaults), m_running(std::move(running)), m_relaunch(std::move(relaunch)),
      m_host(host)
{
    setObjectName(QStringLiteral("languageSwitch"));
    connect(&m_app, &AppModel::phaseChanged, this, &LanguageSwitch::reevaluate);
    QTimer::singleShot(0, this, &LanguageSwitch::reevaluate);
}

std::optional<QString> LanguageSwitch::desiredLanguage() const
{
    // No stored choice, or a text that names none, counts as following the workspace.
    const AppLanguage choice =
        fromWireName<AppLanguage>(m_defaults.value(appLanguageStorageKey()).toString()).value_or(AppLanguage::workspace);
    std::optional<QString> content;
    if (const std::optional<Account> account = m_app.account())
        content = account->workspace.contentLanguage;
    return localizationCode(choice, content);
}

void LanguageSwitch::reevaluate()
{
    const std::optional<QString> desired = desiredLanguage();
    // The first look always acts; later ones only on a change.
    if (m_seen && desired == m_last)
        return;
    // m_last is empty both before the first look and after one that found no code; m_seen tells
    // the two apart.
    m_seen = true;
    m_last = desired;
    languageChanged();
}

void LanguageSwitch::languageChanged()
{
    const std::optional<QString> desired = desiredLanguage();
    if (!desired || *desired == m_running) {
        setPending(std::nullopt);
        return;
    }
    // Stored before the prompt is answered, so the next start uses the new language even after
    // "Later".
    setPreferredLanguage(*desired, m_defaults);
    // Just the one code is held back: after "Later" for "nb", another wish for "nb" opens no
    // prompt, while a different code still does.
    if (m_postponed == desired)
        return;
    setPending(desired);
}

void LanguageSwitch::setPending(std::optional<QString> code)
{
    m_pending = std::move(code);
    if (!m_pending) {
        if (m_prompt)
            m_prompt->close();
        return;
    }
    if (m_prompt)
        m_prompt->close();
    const QString language = *m_pending;
    // tr() would word the box in the running language, so each text goes through translated().
    // QT_TRANSLATE_NOOP marks a text for the translation tools and yields it unchanged, as the
    // key.
    QMessageBox *box = makeMessageBox(QStringLiteral("languagePrompt"),
        translated(language, QT_TRANSLATE_NOOP("Wenlo", "Restart to change the language")),
        translated(language, QT_TRANSLATE_NOOP("Wenlo", "Wenlo shows its menus, buttons and messages in English after a restart.")),
        m_host ? m_host->window() : nullptr);
    QPushButton *restart = addBoxButton(box, translated(language, QT_TRANSLATE_NOOP("Wenlo", "Restart now")),
        QMessageBox::AcceptRole, ButtonTone::accent, QStringLiteral("restartNow"));
    QPushButton *later = addBoxButton(box, translated(language, QT_TRANSLATE_NOOP("Wenlo", "Later")),
        QMessageBox::RejectRole, ButtonTone::plain, QStringLiteral("restartLater"));
    box->setDefaultButton(restart);
    connect(restart, &QPushButton::clicked, this, &LanguageSwitch::relaunch);
    // The box may close (and clear pending) before this runs.
    connect(later, &QPushButton::clicked, this, [this, language] { m_postponed = language; });
    connect(box, &QMessageBox::finished, this, [this, box] {
        if (m_prompt == box)
            m_pending.reset();
    });
    m_prompt = box;
    // open() returns at once; the connections above carry out the answer.
    box->open();
}

QStringList LanguageSwitch::relaunchCommand(qint64 processID, const QString &program, const QStringList &arguments)
{
    // `kill -0` sends no signal, it just tests whether the process is there. For process 4321 the
    // shell looks every 0.2 seconds until 4321 has gone, then exec puts the program in the shell's
    // place.
    const QString script = QStringLiteral("while kill -0 ") + QString::number(processID)
        + QStringLiteral(" 2>/dev/null; do sleep 0.2; done; exec \"$0\" \"$@\"");
    // After `-c` and the script, sh takes the next argument as $0 and the rest as $@. Quoted in
    // the script, a path or argument with spaces stays in one piece.
    return QStringList {QStringLiteral("/bin/sh"), QStringLiteral("-c"), script, program} + arguments;
}

void LanguageSwitch::relaunch()
{
    if (m_relaunch)
        m_relaunch();
}

void LanguageSwitch::relaunchApplication(DesktopOpener &desktop)
{
    // The options the application started with (the sample workspace) go
    // along; a test's quit option and callback addresses don't.
    QStringList arguments;
    for (const QString &argument : QCoreApplication::arguments().mid(1))
        if (argument.startsWith(u"--") && argument != u"--quit-when-shown")
            arguments.append(argument);
    const QStringList command =
        relaunchCommand(QCoreApplication::applicationPid(), QCoreApplication::applicationFilePath(), arguments);
    // A shell that fails to start is not reported: the user opens Wenlo again.
    desktop.startDetached(command.first(), command.mid(1));
    // The shell is already waiting for this process to end, so the new copy starts after it.
    QCoreApplication::quit();
}

QString LanguageSwitch::translated(const QString &code, const char *key)
{
    const QString english = QString::fromUtf8(key);
    // The keys are the English texts themselves, so English needs no translation file.
    if (code == u"en")
        return english;
    const QString folder = QStringLiteral(":/i18n");
    // For "nb" this finds names such as `app_nb.qm`. Each file is loaded into a translator of its
    // own that is never installed, so the running texts stay as they are.
    for (const QString &file : QDir(folder).entryList({QStringLiteral("*_") + code + QStringLiteral(".qm")}, QDir::Files)) {
        QTranslator translator;
        if (!translator.load(file, folder))
            continue;
        const QString text = translator.translate("Wenlo", key);
        // Empty means that this file lacks the key; the next one may have it, and the English text
        // serves when none does.
        if (!text.isEmpty())
            return text;
    }
    return english;
}

} // namespace wenlo
