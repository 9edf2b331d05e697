#pragma once

// The test side of the Claude Code stand-in: a temporary home folder to
// install it in, the environment that steers it, what it recorded, and
// helpers to await coroutines and collect a channel's events.

#include "WenloKit/ClaudeCode/ClaudeCodeEngine.h"
#include "WenloKit/ClaudeCode/ClaudeStreamParser.h"

#include "RecordedLines.h"
#include "TaskTesting.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <stop_token>
#include <utility>

namespace wenlo::test {

using namespace std::chrono_literals;

// Sets environment variables for the life of the scope; restores them after.
class EnvironmentScope
{
public:
    EnvironmentScope() = default;
    EnvironmentScope(const EnvironmentScope &) = delete;
    EnvironmentScope &operator=(const EnvironmentScope &) = delete;
    ~EnvironmentScope()
    {
        for (auto it = m_saved.crbegin(); it != m_saved.crend(); ++it) {
            if (it->second)
                qputenv(it->first.constData(), *it->second);
            else
                qunsetenv(it->first.constData());
        }
    }

    void set(const char *name, const QByteArray &value)
    {
        save(name);
        qputenv(name, value);
    }
    void unset(const char *name)
    {
        save(name);
        qunsetenv(name);
    }

private:
    void save(const char *name)
    {
        std::optional<QByteArray> old;
        if (qEnvironmentVariableIsSet(name))
            old = qgetenv(name);
        m_saved.append({QByteArray(name), old});
    }

    QList<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};

// Awaits a coroutine in a nested event loop; its exception is rethrown here.
// A watchdog ends the test program when the coroutine hangs.
template<typename T>
T await(QCoro::Task<T> task, std::chrono::milliseconds watchdog = 60s)
{
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [] {
        std::fputs("FAIL: a coroutine did not finish in time\n", stderr);
        std::abort();
    });
    timer.start(watchdog);
    return wenlo::test::resultOf(std::move(task));
}

// Lets queued calls run (a finished channel lets go of itself that way).
inline void runQueuedCalls()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Every event of a channel until its stream ends.
inline QList<ClaudeEvent> collectEvents(ConversationChannel &channel)
{
    const auto read = [](ConversationChannel &from) -> QCoro::Task<QList<ClaudeEvent>> {
        QList<ClaudeEvent> events;
        // (Not in the loop's condition: GCC 12 miscompiles that.)
        while (true) {
            std::optional<ClaudeEvent> event = co_await from.events().next();
            if (!event)
                break;
            events.append(std::move(*event));
        }
        co_return events;
    };
    QList<ClaudeEvent> events = await(read(channel));
    runQueuedCalls();
    return events;
}

// The events of whole lines, as the parser gives them one line at a time.
inline QList<ClaudeEvent> parsedLines(const QList<QByteArray> &lines)
{
    QList<ClaudeEvent> events;
    for (const QByteArray &line : lines)
        events += ClaudeStreamParser::parse(line);
    return events;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A recording of the real tool, as lines.
inline QList<QByteArray> fixtureLines(const QString &name)
{
    return recordedLines(QStringLiteral(CLAUDE_FIXTURES_DIR "/") + name);
}

// A temporary home folder (HOME points at it while the object lives) where
// the stand-in can be installed as `claude`, with its recording files.
class FakeClaudeHome
{
public:
    FakeClaudeHome()
    {
        if (!m_dir.isValid())
            qFatal("no temporary folder");
        QDir(home()).mkpath(QStringLiteral("tmp"));
        QDir(home()).mkpath(QStringLiteral("work"));
        m_environment.set("HOME", QFile::encodeName(home()));
        m_environment.set("FAKECLAUDE_RECORD", QFile::encodeName(path(QStringLiteral("record.jsonl"))));
        m_environment.set("FAKECLAUDE_STDIN", QFile::encodeName(path(QStringLiteral("stdin.jsonl"))));
        m_environment.set("FAKECLAUDE_SIGNALS", QFile::encodeName(path(QStringLiteral("signals.txt"))));
        m_environment.set("FAKECLAUDE_MCP_COPY", QFile::encodeName(path(QStringLiteral("mcp-copy.json"))));
        m_environment.set("FAKECLAUDE_RELEASE", QFile::encodeName(path(QStringLiteral("release"))));
        for (const char *name : {"FAKECLAUDE_SCENARIO", "FAKECLAUDE_EXIT", "FAKECLAUDE_CHUNK", "FAKECLAUDE_CRLF",
                                 "WENLO_API_KEY"})
            m_environment.unset(name);
        // A login-shell PATH is known already, so no shell runs unless a
        // test asks for one.
        m_cache.store(QStringLiteral("/usr/bin:/bin"), std::chrono::steady_clock::now());
    }

    QString home() const { return m_dir.path(); }
    QString path(const QString &relative) const { return QDir(home()).filePath(relative); }
    QString temporaryFolder() const { return path(QStringLiteral("tmp")); }
    QString workFolder() const { return path(QStringLiteral("work")); }
    EnvironmentScope &environment() { return m_environment; }
    ShellPathCache &cache() { return m_cache; }

    // Links the stand-in as `folder`/claude (relative to the home folder
    // unless absolute); returns that path.
    QString install(const QString &folder = QStringLiteral(".local/bin"))
    {
        const QString absolute = QDir(home()).absoluteFilePath(folder);
        QDir().mkpath(absolute);
        const QString target = QDir(absolute).filePath(QStringLiteral("claude"));
        QFile::remove(target);
        if (!QFile::link(QStringLiteral(FAKECLAUDE_PATH), target))
            qFatal("couldn't install the stand-in");
        return target;
    }

    void setScenario(const QString &words) { m_environment.set("FAKECLAUDE_SCENARIO", words.toUtf8()); }
    // Lets the turns that a "hold" scenario keeps running end, now and
    // from now on.
    void releaseTurns()
    {
        QFile file(path(QStringLiteral("release")));
        if (!file.open(QIODevice::WriteOnly))
            qFatal("couldn't release the stand-in's turns");
    }

    // One object per start of the stand-in: arguments, cwd, pid, environment,
    // mcpConfig (path, fileMode, folderMode, folderEntries).
    QList<QJsonObject> records() const
    {
        QList<QJsonObject> records;
        for (const QByteArray &line : readFile(path(QStringLiteral("record.jsonl"))).split('\n')) {
            if (!line.isEmpty())
                records.append(QJsonDocument::fromJson(line).object());
        }
        return records;
    }
    static QStringList arguments(const QJsonObject &record)
    {
        QStringList arguments;
        for (const QJsonValue &value : record.value(u"arguments").toArray())
            arguments.append(value.toString());
        return arguments;
    }
    QByteArray stdinLines() const { return readFile(path(QStringLiteral("stdin.jsonl"))); }
    QByteArray receivedSignals() const { return readFile(path(QStringLiteral("signals.txt"))); }
    QByteArray mcpCopy() const { return readFile(path(QStringLiteral("mcp-copy.json"))); }

    // Options that find the stand-in in this home only, with short limits.
    ClaudeCodeEngine::Options engineOptions()
    {
        ClaudeCodeEngine::Options options;
        options.toolLimit = 5s;
        options.probeLimit = 5s;
        options.shellLimit = 5s;
        options.killGrace = 500ms;
        options.closeDelays = {300ms, 300ms, 300ms};
        options.shellPathCache = &m_cache;
        options.homeFolder = home();
        options.systemCandidates = {};
        options.temporaryFolder = temporaryFolder();
        options.shell = QStringLiteral("/bin/bash");
        return options;
    }

private:
    QTemporaryDir m_dir;
    EnvironmentScope m_environment;
    ShellPathCache m_cache;
};

} // namespace wenlo::test
