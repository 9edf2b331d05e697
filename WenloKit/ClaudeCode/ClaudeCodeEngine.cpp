#include "ClaudeCodeEngine.h"

#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Support/Text.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>

#include <utility>

namespace wenlo {

ClaudeCodeEngine::ClaudeCodeEngine()
    : ClaudeCodeEngine(Options {})
{
}

ClaudeCodeEngine::ClaudeCodeEngine(Options options)
    : m_options(std::move(options))
{
    if (!m_options.now)
        m_options.now = [] { return std::chrono::steady_clock::now(); };
}

ClaudeCodeEngine::~ClaudeCodeEngine()
{
    endRuns();
}

void ClaudeCodeEngine::endRuns()
{
    QList<std::shared_ptr<ClaudeProcessChannel>> runs;
    for (const std::weak_ptr<ClaudeProcessChannel> &weak : std::exchange(m_channels, {})) {
        if (std::shared_ptr<ClaudeProcessChannel> channel = weak.lock())
            runs.append(std::move(channel));
    }
    // Every child is told first and all are waited for together: the quit
    // (which holds the single-instance lock) takes one grace, not one each.
    for (const std::shared_ptr<ClaudeProcessChannel> &run : std::as_const(runs))
        run->terminate();
    m_children.terminate();
    const QDeadlineTimer deadline(m_options.killGrace);
    for (const std::shared_ptr<ClaudeProcessChannel> &run : std::as_const(runs))
        run->end(deadline);
    m_children.end(deadline);
    removePaths(std::exchange(m_folders, {}));
}

ShellPathCache &ClaudeCodeEngine::shellPathCache() const
{
    return m_options.shellPathCache ? *m_options.shellPathCache : ShellPathCache::processWide();
}

QString ClaudeCodeEngine::homeFolder() const
{
    return m_options.homeFolder.isEmpty() ? QDir::homePath() : m_options.homeFolder;
}

QString ClaudeCodeEngine::temporaryFolder() const
{
    return m_options.temporaryFolder.isEmpty() ? userTemporaryFolder() : m_options.temporaryFolder;
}

QString ClaudeCodeEngine::makeRunFolder() const
{
    QString folder = wenlo::makeRunFolder(temporaryFolder());
    m_folders.removeIf([](const QString &made) { return !QFileInfo::exists(made); });
    m_folders.append(folder);
    return folder;
}

QString ClaudeCodeEngine::writeMCPConfig(const QString &runFolder, const ConversationSetup &setup)
{
    const QString path = QDir(runFolder).filePath(QStringLiteral("mcp.json"));
    writePrivateFile(path, mcpConfigJSON(setup));
    return path;
}

QStringList ClaudeCodeEngine::sessionArguments(const ClaudeSession &session)
{
    return {session.isResume() ? QStringLiteral("--resume") : QStringLiteral("--session-id"), uuidLower(session.id())};
}

QStringList ClaudeCodeEngine::commandLine(const ConversationSetup &setup, const QString &configFile)
{
    QStringList arguments {
        QStringLiteral("-p"),
        QStringLiteral("--input-format"), QStringLiteral("stream-json"),
        QStringLiteral("--output-format"), QStringLiteral("stream-json"),
        QStringLiteral("--verbose"),
        QStringLiteral("--include-partial-messages"),
        QStringLiteral("--model"), setup.model,
        QStringLiteral("--mcp-config"), configFile,
        QStringLiteral("--strict-mcp-config"),
        QStringLiteral("--tools"), QStringLiteral("Read,WebSearch"),
        QStringLiteral("--allowedTools"), QStringLiteral("mcp__wenlo,WebSearch"),
        QStringLiteral("--permission-mode"), QStringLiteral("dontAsk"),
        QStringLiteral("--setting-sources"), QStringLiteral("project"),
        QStringLiteral("--append-system-prompt"), setup.systemPrompt,
    };
    if (setup.effort)
        arguments << QStringLiteral("--effort") << *setup.effort;
    arguments << sessionArguments(setup.session);
    return arguments;
}

QCoro::Task<std::shared_ptr<ConversationChannel>> ClaudeCodeEngine::start(ConversationSetup setup)
{
    const std::optional<QString> executable = co_await findExecutable();
    if (!executable)
        throw ClaudeCodeError::notInstalled();

    // The key travels only in the child's environment: the configuration
    // refers to it by name, and it is never an argument.
    QProcessEnvironment environment = co_await childEnvironment(*executable);
    environment.insert(QStringLiteral("WENLO_API_KEY"), setup.apiKey);
    if (m_children.isEnded())
        throw PlatformError(PlatformError::Kind::launch, ChildProcesses::endedText());

    const QString runFolder = makeRunFolder();
    QString configFile;
    try {
        configFile = writeMCPConfig(runFolder, setup);
    } catch (...) {
        removePaths({runFolder});
        throw;
    }
    // The channel removes the run folder once the output has ended, or at
    // once when the launch fails.
    const QStringList cleanup {runFolder};
    const QStringList secrets {setup.apiKey};
    std::shared_ptr<ClaudeProcessChannel> channel = ClaudeProcessChannel::create(*executable,
        commandLine(setup, configFile), environment, setup.directory, cleanup, m_options.closeDelays, secrets);
    // Followed before it starts: the process runs, with the key in its
    // environment, well before it is reported started, and an end of the
    // application in between ends it too.
    m_channels.removeIf([](const std::weak_ptr<ClaudeProcessChannel> &run) { return run.expired(); });
    m_channels.append(channel);
    co_await channel->start();
    // The application ended while it was launching.
    if (m_children.isEnded()) {
        channel->end(QDeadlineTimer(m_options.killGrace));
        throw PlatformError(PlatformError::Kind::launch, ChildProcesses::endedText());
    }
    co_return channel;
}

} // namespace wenlo
