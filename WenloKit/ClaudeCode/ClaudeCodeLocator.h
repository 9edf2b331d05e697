#pragma once

// Finding the user's `claude` and running it briefly: the login shell's PATH
// (read from a real login shell, cached process-wide), the PATH of every
// Claude Code child, and short sub-commands under a time limit. Processes
// are awaited on the calling thread's event loop; nothing blocks a thread.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>
#include <optional>

namespace wenlo {

using SteadyTime = std::chrono::steady_clock::time_point;

// The PATH last read from the login shell and the instant (monotonic) it was
// stored. One per process (processWide()); tests make their own.
class ShellPathCache
{
public:
    struct Entry {
        // Absent when no read ever gave a PATH.
        std::optional<QString> path;
        // Absent until the first read, failed or not.
        std::optional<SteadyTime> readAt;
    };

    Entry copy() const;
    void store(std::optional<QString> path, SteadyTime readAt);

    static ShellPathCache &processWide();

private:
    mutable QMutex m_mutex;
    Entry m_entry;
};

// The shell whose PATH the user's terminal has: $SHELL, else the login shell
// of the user's account in the password database, else "/bin/sh".
QString loginShellProgram();
// The same choice from given values (absent or empty means unknown).
QString chooseLoginShell(const std::optional<QString> &shellVariable, const std::optional<QString> &accountShell);

// The four arguments of the PATH probe: "-ilc", the command that writes
// $PATH into its first argument, "wenlo" ($0) and `outputFile` ($1).
QStringList shellPathArguments(const QString &outputFile);

// The parts of a PATH-like text split at ":", without empty parts and
// without relative ones (a relative folder would depend on the child's
// working folder).
QStringList absolutePathParts(QStringView path);

// The PATH of a Claude Code child: the executable's folder, then the login
// shell's PATH, then the application's own PATH (or the system default
// "/usr/bin:/bin:/usr/sbin:/sbin" when the application has none), each
// folder once, in that order.
QString childPath(const QString &executableFolder, const std::optional<QString> &loginPath,
                  const std::optional<QString> &applicationPath);

// What a short sub-command printed on its standard output, and its
// termination status (the signal number when a signal ended it).
struct ToolResult {
    QByteArray output;
    int status = 0;

    bool operator==(const ToolResult &) const = default;
};

// Fires once, on whichever of the events connected to fire() comes first,
// so that one coroutine can await "the first of these". QCoro resumes a
// signal's awaiter through the event loop, by when the process may have
// moved on: the slots that call fire() note what happened as it happened.
class OneShot : public QObject
{
    Q_OBJECT

public:
    void fire();
    bool hasFired() const { return m_fired; }

Q_SIGNALS:
    void fired();

private:
    bool m_fired = false;
};

// Waits, blocking, until `deadline` for a process that was sent the
// terminate signal, and kills it when it is still there then.
void finishTerminated(QProcess &process, QDeadlineTimer deadline);

// The short-lived children an engine started (the login shell, the
// sub-commands, the model probe) and the files they work in, so that the
// application's end ends them together: every child is sent the terminate
// signal first, then all share one wait, then those left are killed. Once
// ended it lets no further child start.
class ChildProcesses
{
public:
    // Follows `process` (not started yet) until it is gone; false once
    // ended, when it must not be started.
    bool add(QProcess &process);
    // Removed at the end, unless its child removed it before.
    void addPath(const QString &path);
    bool isEnded() const { return m_ended; }
    // The first half of the end: the terminate signal to every child.
    void terminate();
    // Waits for every child until `deadline`, kills those left and removes
    // the paths.
    void end(QDeadlineTimer deadline);
    // Why a child was refused: the application is ending.
    static QString endedText();

private:
    QList<QPointer<QProcess>> m_processes;
    QStringList m_paths;
    bool m_ended = false;
};

// Awaits the end of the launch: true when the process runs (or already ran),
// false when it failed to start (see QProcess::errorString()).
QCoro::Task<bool> awaitLaunch(QProcess &process);
// Awaits `event` for at most `limit` (negative: without limit); true when it
// has fired. The wake-up of the wait is an object of its own that dies with
// the wait, so a fire() that comes in the same pass as the limit can never
// resume the caller a second time, whatever the caller awaits next.
QCoro::Task<bool> awaitFired(OneShot &event, std::chrono::milliseconds limit);
// Awaits the exit for at most `limit` (negative: without limit); true when
// the process is no longer running.
QCoro::Task<bool> awaitExit(QProcess &process, std::chrono::milliseconds limit);
// Terminates a running process and awaits its exit; one that is still there
// after `grace` (it ignores the terminate signal) is killed.
QCoro::Task<> stopProcess(QProcess &process, std::chrono::milliseconds grace);

// Runs `shell` once as an interactive login shell that writes its PATH to a
// new file in `outputFolder` (removed afterwards on every path). Gives the
// trimmed PATH, or none when the shell can't be launched or writes nothing
// but white space. A shell still running after `limit` is stopped (killed
// after `grace`), and whatever it wrote before is used. The shell and its
// file are added to `children` when given (none once they have ended).
QCoro::Task<std::optional<QString>> readShellPath(std::chrono::milliseconds limit, QString outputFolder, QString shell,
                                                  std::chrono::milliseconds grace, ChildProcesses *children = nullptr);

// Runs `executable` with `arguments` (and `environment` when given; the
// application's otherwise), standard input and error on the null device,
// and gives what it printed and its status. A process still running after
// `limit` is stopped; its status is then the signal's. Throws
// PlatformError (launch) when it can't be launched, or `children` (when
// given) has ended; a failure status is an ordinary result.
QCoro::Task<ToolResult> runTool(QString executable, QStringList arguments,
                                std::optional<QProcessEnvironment> environment, std::chrono::milliseconds limit,
                                std::chrono::milliseconds grace, ChildProcesses *children = nullptr);

} // namespace wenlo
