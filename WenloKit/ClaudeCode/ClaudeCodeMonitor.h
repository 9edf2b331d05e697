#pragma once

// The one place that knows whether Claude Code may be used: the last known
// status of the local tool, the Claude account the user allowed, and the
// consent gate through which every screen hands work to Claude Code. It also
// writes the Terminal script through which the user signs in to or updates
// Claude Code, and runs the re-check loop that notices when that is done.

#include "WenloKit/ClaudeCode/ClaudeCodeStatus.h"
#include "WenloKit/ClaudeCode/ConversationEngine.h"
#include "WenloKit/ClaudeCode/DesktopOpener.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>
#include <stop_token>

namespace wenlo {

class ClaudeCodeEngine;

// Lives on the main thread; every operation and signal belongs there, and so
// do the actions it runs. The engine, the defaults and the opener of a
// Terminal must outlive it and the tasks it starts.
class ClaudeCodeMonitor : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        // The pause between two checks of watchStatus().
        std::chrono::milliseconds recheckInterval { 3'000 };
    };

    // What the Terminal script needs from its surroundings. forUser() gives
    // the user's own; tests fill in their stand-ins.
    struct Terminal
    {
        // Finds Claude Code's executable (ClaudeCodeEngine::findExecutable).
        std::function<QCoro::Task<std::optional<QString>>()> findExecutable;
        // Starts the terminal or opens the setup guide.
        DesktopOpener *opener = nullptr;
        // Where the script goes; userTemporaryFolder() when empty. It must be
        // a folder only the user can reach.
        QString folder;
        // The user's login shell, which runs the script (see
        // scriptInterpreter()); loginShellProgram() when empty.
        QString shell;
        // The folders searched for the terminal; the PATH when empty.
        QStringList searchPath;
        // The value of $TERMINAL; none when it is unset or empty.
        std::optional<QString> terminalVariable;

        // The engine's search, the user's temporary folder, login shell, PATH
        // and $TERMINAL. The engine and the opener must outlive every task
        // that uses it.
        static Terminal forUser(const ClaudeCodeEngine &engine, DesktopOpener &opener);
    };

    // The user-defaults key of the allowed account.
    static QString allowedAccountKey();
    // The address of Claude Code's published setup guide.
    static const QUrl &setupGuideURL();
    // The name of the Terminal script in its folder.
    static QString scriptName();

    ClaudeCodeMonitor(ConversationEngine &engine, QSettings &defaults, QObject *parent = nullptr);
    ClaudeCodeMonitor(ConversationEngine &engine, QSettings &defaults, Options options, QObject *parent = nullptr);

    // Last known state of the tool; `checking` at creation.
    const ClaudeCodeStatus &status() const { return m_status; }
    void setStatus(ClaudeCodeStatus status);
    // The account identity the user allowed (an e-mail address or
    // "api-key"), as stored in the defaults.
    const std::optional<QString> &allowedAccount() const { return m_allowedAccount; }
    // Whether the consent or setup prompt should be shown.
    bool isAsking() const { return m_isAsking; }
    // Claude Code is ready and signed in to the allowed account.
    bool isAllowed() const;

    // The consent gate: runs `action` at once when allowed; otherwise keeps
    // it (replacing one that waits), starts a check when Claude Code is not
    // ready and asks. The action then runs only through accept().
    void ensureAllowed(std::function<void()> action);
    // Allows the ready account, closes the prompt and runs the waiting
    // action, if any. The prompt calls it also by itself when isAllowed
    // turns true while it asks.
    void accept();
    // Closes the prompt and drops the waiting action without running it.
    void decline();
    // Remembers the ready account as allowed; does nothing unless ready.
    void allow();
    // Forgets the allowed account (the settings switch turned off).
    void withdraw();

    // Who Claude Code is signed in to, for the prompt and the settings: empty
    // unless ready.
    QString accountLine() const;

    // Sets `checking` and starts a check in the background; returns at once.
    void recheck();
    // Asks the engine for the status and stores it.
    QCoro::Task<> refresh();
    // Checks every recheckInterval until Claude Code is ready or `stop` is
    // requested; a stop ends the pause at once. Never sets `checking`.
    QCoro::Task<> watchStatus(std::stop_token stop);

    // Start a Terminal that signs the user in to Claude Code, or updates it,
    // in the background; they return at once and report nothing.
    static void signIn(Terminal terminal);
    static void update(Terminal terminal);
    // Opens a terminal running a script that shows `message` and runs
    // Claude Code with the sub-command `command`. Without Claude Code or a
    // terminal program, it opens the setup guide instead. A script that
    // can't be written is only logged. Throws only what findExecutable
    // throws.
    static QCoro::Task<> runInTerminal(QString message, QString command, Terminal terminal);

    // The interpreter line's program and options: the login shell when it is
    // a Bourne-family shell that can stand there, else "/bin/bash"; always
    // as an interactive login shell ("-il"), so the user's profile sets the
    // PATH that Claude Code needs.
    static QString scriptInterpreter(const QString &shell);
    // The script's bytes, UTF-8, one command per line.
    static QByteArray terminalScript(
        const QString &interpreter, const QString &message, const QString &executable, const QString &command);

Q_SIGNALS:
    void statusChanged();
    void allowedAccountChanged();
    void isAskingChanged();
    // isAllowed gave another result after a change of status or account.
    void isAllowedChanged();

private:
    void setAllowedAccount(std::optional<QString> account);
    void setIsAsking(bool asking);
    void notifyAllowed();
    // Runs refresh() to its end in the background, logging what it throws.
    void startRefresh();
    QCoro::Task<> refreshReportingFailures();

    ClaudeCodeStatus m_status = ClaudeCodeStatus::checking();
    std::optional<QString> m_allowedAccount;
    ConversationEngine &m_engine;
    QSettings &m_defaults;
    bool m_isAsking = false;
    std::function<void()> m_pending;
    Options m_options;
    // The isAllowed result last announced.
    bool m_wasAllowed = false;
};

} // namespace wenlo
