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
#include <QDeadlineTimer>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <utility>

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

// The last bytes a process wrote to its standard error, with every secret
// replaced by "***" before the cut, so no part of a secret survives where
// the cut falls inside it. A secret split over chunks is still found: the
// bytes that could begin one are held back until the next chunk shows.
class TailBuffer
{
public:
    static constexpr qsizetype capacity = 4096;

    explicit TailBuffer(const QStringList &secrets = {});

    // Appends a chunk and keeps only the last `capacity` bytes.
    void keepTail(QByteArrayView chunk);
    // The kept bytes, masked.
    QByteArray data() const { return kept().first; }
    // The bytes as UTF-8 text, invalid sequences replaced; a character cut
    // in two by the trimming is left out rather than shown as a replacement.
    QString text() const;

private:
    struct Masked {
        QByteArray bytes;
        // How many input bytes `bytes` stands for; the rest may begin a
        // secret and waits for more.
        qsizetype consumed = 0;
    };
    // `input` with every secret replaced; with `holdBack`, it stops before
    // a last part that may begin a secret.
    Masked masked(QByteArrayView input, bool holdBack) const;
    // The last `capacity` bytes, and whether bytes were cut away.
    std::pair<QByteArray, bool> kept() const;

    // Longest first, so that a secret containing another is replaced whole.
    QList<QByteArray> m_secrets;
    QByteArray m_data;
    QByteArray m_held;
    bool m_trimmed = false;
};

// The staged close of a channel: the interrupt signal this long after the
// input was closed, the terminate signal this long after that, and the kill
// signal this long after that for a process that ignores both.
struct ChannelCloseDelays {
    std::chrono::milliseconds interrupt {3000};
    std::chrono::milliseconds terminate {2000};
    std::chrono::milliseconds kill {2000};
};

class ClaudeProcessChannel final : public ConversationChannel,
                                   public std::enable_shared_from_this<ClaudeProcessChannel>
{
public:
    using CloseDelays = ChannelCloseDelays;

    // A channel that will run `executable` with `arguments`, exactly
    // `environment` as its environment and `workingFolder` as its current
    // folder, and three pipes; start() launches it. `cleanup` is removed
    // once the output has ended (or at once when the launch fails).
    // `secrets` are texts that never appear in the error text built from
    // the standard error.
    static std::shared_ptr<ClaudeProcessChannel> create(QString executable, QStringList arguments,
        QProcessEnvironment environment, QString workingFolder, QStringList cleanup,
        CloseDelays closeDelays = CloseDelays(), QStringList secrets = {});
    // Launches the process; returns after the launch. Throws
    // ClaudeCodeError::couldNotStart with the launch error's description.
    // From then on the channel keeps itself alive until the process's
    // output has ended.
    QCoro::Task<> start();
    // create(), then start().
    static QCoro::Task<std::shared_ptr<ClaudeProcessChannel>>
    launch(QString executable, QStringList arguments, QProcessEnvironment environment, QString workingFolder,
           QStringList cleanup, CloseDelays closeDelays = CloseDelays(), QStringList secrets = {});

    ~ClaudeProcessChannel() override;

    QCoro::Task<> send(QString text) override;
    QCoro::Task<> interrupt() override;
    void close() override;
    // Ends the process at once, without a staged close: terminate(), then
    // kill when it is still there at `deadline`; removes the cleanup paths
    // and lets go of the channel's hold on itself, so the channel may be
    // gone on return. Tells no reader: the application is ending, and the
    // events stay open.
    void end(QDeadlineTimer deadline);
    // The first half of end(): the terminate signal, after which nothing
    // from the process is heard, so that many channels share one wait.
    void terminate();

    qint64 processId() const { return m_processId; }
    bool isRunning() const;

private:
    ClaudeProcessChannel(QStringList cleanup, CloseDelays closeDelays, QStringList secrets);

    void readOutput();
    void readErrors();
    void deliver(QByteArrayView line);
    void outputEnded(int exitCode, QProcess::ExitStatus exitStatus);
    void failed(QProcess::ProcessError error);
    void signalIfRunning(int signal);
    // Hands the bytes to the process's input; never waits for the child to
    // read them. Throws PlatformError (pipe) when the input is closed or an
    // earlier write failed.
    void write(const QByteArray &bytes);

    std::unique_ptr<QProcess> m_process;
    QStringList m_cleanup;
    CloseDelays m_closeDelays;
    LineCutter m_lines;
    TailBuffer m_tail;
    qint64 m_processId = 0;
    bool m_closing = false;
    bool m_terminated = false;
    // A write to the input failed: nothing more reaches the process.
    bool m_inputBroken = false;
    bool m_ended = false;
    std::shared_ptr<ClaudeProcessChannel> m_keepAlive;
};

} // namespace wenlo
