#pragma once

// The conversation engine over the user's own Claude Code command-line
// tool: it finds the tool, checks it, lists its models, starts runs with
// the product's server as their MCP server, and registers that server in
// the user's Claude Code. Apart from the process-wide cache of the login
// shell's PATH it keeps only what it started that may still run: the runs,
// the model probes and their folders, which end with it.
//
// Every operation is a coroutine on the calling thread (the main thread):
// child processes are awaited through the event loop, never by blocking a
// thread. The engine must outlive the operations it started.

#include "WenloKit/ClaudeCode/ClaudeCodeLocator.h"
#include "WenloKit/ClaudeCode/ConversationEngine.h"
#include "WenloKit/ClaudeCode/ProcessChannel.h"
#include "WenloKit/ClaudeCode/RunFolder.h"

#include <QByteArrayView>
#include <QList>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace wenlo {

class ClaudeCodeEngine final : public ConversationEngine
{
public:
    // The limits and places the engine works with. The defaults are the
    // product's; tests shorten the limits and point the places elsewhere.
    struct Options {
        // "--version", "auth status" and the "mcp" sub-commands.
        std::chrono::milliseconds toolLimit {10'000};
        // The model probe.
        std::chrono::milliseconds probeLimit {15'000};
        // The login shell that reports its PATH.
        std::chrono::milliseconds shellLimit {5'000};
        // How long an executable search reuses the login shell's PATH.
        std::chrono::milliseconds shellPathReuse {30'000};
        // How long a stopped process may take to go before it is killed.
        std::chrono::milliseconds killGrace {2'000};
        // The staged close of a run's channel.
        ClaudeProcessChannel::CloseDelays closeDelays {};
        // The monotonic clock of the PATH cache.
        std::function<SteadyTime()> now = [] { return std::chrono::steady_clock::now(); };
        // The PATH cache; the process-wide one when null.
        ShellPathCache *shellPathCache = nullptr;
        // The user's home folder; QDir::homePath() when empty.
        QString homeFolder;
        // The fixed places after the two in the home folder.
        QStringList systemCandidates {QStringLiteral("/opt/homebrew/bin/claude"),
                                      QStringLiteral("/usr/local/bin/claude")};
        // Where run folders and the shell's PATH file go; a user-only
        // temporary folder (userTemporaryFolder()) when empty.
        QString temporaryFolder;
        // The login shell; loginShellProgram() when empty.
        QString shell;
    };

    ClaudeCodeEngine();
    explicit ClaudeCodeEngine(Options options);
    // Ends what endRuns() ends.
    ~ClaudeCodeEngine() override;
    ClaudeCodeEngine(const ClaudeCodeEngine &) = delete;
    ClaudeCodeEngine &operator=(const ClaudeCodeEngine &) = delete;

    // Ends every child this engine started that still runs (runs, probes,
    // sub-commands, the login shell): each is sent the terminate signal,
    // all share one wait of the kill grace, and those left are killed. It
    // removes every folder and file they worked in, and starts no child
    // afterwards: the application is ending. Nobody reading a run's events
    // is told; a task that waited on a child sees it exit when it resumes.
    void endRuns();

    const Options &options() const { return m_options; }

    // ConversationEngine
    QCoro::Task<ClaudeCodeStatus> status() override;
    QCoro::Task<std::shared_ptr<ConversationChannel>> start(ConversationSetup setup) override;
    QCoro::Task<QList<ClaudeModel>> models() override;

    // Registers the server at `serverURL` as "wenlo" in the user's Claude
    // Code (user scope, no key), replacing a registration of that name.
    // Throws ClaudeCodeError::notInstalled, PlatformError (launch) or
    // ClaudeCodeError::couldNotAddWenlo.
    QCoro::Task<> addWenlo(QUrl serverURL) const;

    // ---- locating Claude Code -------------------------------------------

    // The path of the `claude` executable: the fixed places first, then the
    // folders of the login shell's PATH (never the application's own PATH).
    QCoro::Task<std::optional<QString>> findExecutable() const;
    // The login shell's PATH from the cache; read afresh when never read, or
    // when `fresh` and the cached value is older than the reuse time.
    QCoro::Task<std::optional<QString>> loginShellPath(bool fresh) const;
    // The application's environment with the PATH of childPath(): the
    // environment of every Claude Code child.
    QCoro::Task<QProcessEnvironment> childEnvironment(QString executable) const;
    // runTool() of ClaudeCodeLocator.h with this engine's grace.
    QCoro::Task<ToolResult> runTool(QString executable, QStringList arguments,
                                    std::optional<QProcessEnvironment> environment,
                                    std::chrono::milliseconds limit) const;

    // ---- runs -------------------------------------------------------------

    // A new private run folder in the temporary folder. Throws PlatformError.
    QString makeRunFolder() const;
    // Writes the run's "mcp.json" (0600) into `runFolder` and returns its
    // path. Throws PlatformError.
    static QString writeMCPConfig(const QString &runFolder, const ConversationSetup &setup);
    // The arguments of a run, ending with the session arguments.
    static QStringList commandLine(const ConversationSetup &setup, const QString &configFile);
    // "--session-id" or "--resume", then the id in lower case.
    static QStringList sessionArguments(const ClaudeSession &session);

    // ---- probes -----------------------------------------------------------

    // The 13 arguments of the model probe: no MCP server, model or session.
    static QStringList probeCommandLine();
    // Asks a short-lived Claude Code for its models; ends it after `limit`.
    // Throws PlatformError when its folder can't be made, it can't be
    // launched or its request can't be written.
    QCoro::Task<QList<ClaudeModel>> probeModels(QString executable, std::chrono::milliseconds limit) const;

private:
    ShellPathCache &shellPathCache() const;
    QString homeFolder() const;
    QString temporaryFolder() const;

    Options m_options;
    // What may still run or stand on disk; gone entries are pruned as new
    // ones come.
    mutable QList<std::weak_ptr<ClaudeProcessChannel>> m_channels;
    mutable ChildProcesses m_children;
    mutable QStringList m_folders;
};

} // namespace wenlo
