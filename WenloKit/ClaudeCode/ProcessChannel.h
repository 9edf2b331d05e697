#pragma once

// One running Claude Code process seen as a conversation channel: its
// standard output cut into lines and parsed into events, the tail of its
// standard error kept to explain an unexpected exit, user messages and
// interrupt requests written to its standard input, and a staged close.
// Everything runs on the thread that launched it (the main thread), driven
// by the process's signals; writes are buffered by QProcess and never wait.

#include "WenloKit/ClaudeCode/ConversationEngine.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace wenlo {

// Cuts a byte stream into lines at each line feed. Every byte is searched
// for a line feed once, however many chunks a long line arrives in.
class LineCutter
{
public:
    // Adds a chunk; gives the lines it completed, in order, without their
    // line feed (a carriage return before it stays; an empty line is given
    // as an empty line).
    QList<QByteArray> append(QByteArrayView chunk);
    // The bytes after the last line feed (the unfinished last line), which
    // are then no longer pending.
    QByteArray takeRest();

    qsizetype pendingSize() const { return m_data.size(); }
    // How many leading pending bytes are known to hold no line feed.
    qsizetype searched() const { return m_searched; }

private:
    QByteArray m_data;
    qsizetype m_searched = 0;
};

// The last bytes a process wrote to its standard error.
class TailBuffer
{
public:
    static constexpr qsizetype capacity = 4096;

    // Appends a chunk and keeps only the last `capacity` bytes.
    void keepTail(QByteArrayView chunk);
    const QByteArray &data() const { return m_data; }
    // The bytes as UTF-8 text, invalid sequences replaced; a character cut
    // in two by the trimming is left out rather than shown as a replacement.
    QString text() const;

private:
    QByteArray m_data;
    bool m_trimmed = false;
};

// The staged close of a channel: the interrupt signal this long after the
// input was closed, the terminate signal this long after that.
struct ChannelCloseDelays {
    std::chrono::milliseconds interrupt {3000};
    std::chrono::milliseconds terminate {2000};
};

class ClaudeProcessChannel final : public ConversationChannel,
                                   public std::enable_shared_from_this<ClaudeProcessChannel>
{
public:
    using CloseDelays = ChannelCloseDelays;

    // Launches `executable` with `arguments`, exactly `environment` as its
    // environment and `workingFolder` as its current folder, and three
    // pipes. `cleanup` is removed once the output has ended (or at once when
    // the launch fails). `secrets` are texts that never appear in the error
    // text built from the standard error. Returns after the launch; throws
    // ClaudeCodeError::couldNotStart with the launch error's description.
    // The channel keeps itself alive until the process's output has ended.
    static QCoro::Task<std::shared_ptr<ClaudeProcessChannel>>
    launch(QString executable, QStringList arguments, QProcessEnvironment environment, QString workingFolder,
           QStringList cleanup, CloseDelays closeDelays = CloseDelays(), QStringList secrets = {});

    ~ClaudeProcessChannel() override;

    QCoro::Task<> send(QString text) override;
    QCoro::Task<> interrupt() override;
    void close() override;

    qint64 processId() const { return m_processId; }
    bool isRunning() const;

private:
    ClaudeProcessChannel(QStringList cleanup, CloseDelays closeDelays, QStringList secrets);

    void readOutput();
    void readErrors();
    void deliver(QByteArrayView line);
    void outputEnded(int exitCode, QProcess::ExitStatus exitStatus);
    void signalIfRunning(int signal);
    // Hands the bytes to the process's input; never waits for the child to
    // read them. Throws PlatformError (pipe) when the input is closed.
    void write(const QByteArray &bytes);

    std::unique_ptr<QProcess> m_process;
    QStringList m_cleanup;
    CloseDelays m_closeDelays;
    QStringList m_secrets;
    LineCutter m_lines;
    TailBuffer m_tail;
    qint64 m_processId = 0;
    bool m_closing = false;
    bool m_ended = false;
    std::shared_ptr<ClaudeProcessChannel> m_keepAlive;
};

} // namespace wenlo
