/*
 * Finds the user's claude program and runs it, or a login shell, as a short-lived child. The
 * search tries fixed places first and only then the login shell's PATH, which a probe shell writes
 * to a file and a mutex-guarded cache keeps for later calls; that PATH also goes into the
 * environment built for children. Both kinds of run take the same steps: register with
 * ChildProcesses, start, await the launch, await the exit under a limit, and stop what is still
 * there. These waits are coroutines woken by QProcess signals, whereas ChildProcesses::end()
 * blocks.
 */
#include "ClaudeCodeLocator.h"

#include "WenloKit/ClaudeCode/ClaudeCodeEngine.h"
#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QObject>
#include <QUuid>

#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace wenlo {

namespace {

// A folder usually has its execute bits set too, so the execute permission alone would not do.
// QFileInfo follows links, so a link to an executable file passes.
bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

std::optional<QString> accountShell()
{
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size; the buffer then gets 16384 bytes.
    std::vector<char> buffer(size > 0 ? size_t(size) : 16384);
    struct passwd entry {};
    struct passwd *found = nullptr;
    // A user without an entry is no error to getpwuid_r: it returns 0 and leaves `found` null, so
    // both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_shell)
        return std::nullopt;
    // pw_shell points into `buffer`, which dies with this call, so the name is decoded into a
    // string of its own.
    return QFile::decodeName(found->pw_shell);
}

} // namespace

void OneShot::fire()
{
    if (m_fired)
        return;
    // Set before the signal goes out, so that a slot that calls fire() again returns at once and
    // one that asks hasFired() gets true.
    m_fired = true;
    Q_EMIT fired();
}

// ---- the PATH cache --------------------------------------------------------

ShellPathCache::Entry ShellPathCache::copy() const
{
    // The entry is copied out under the lock, so the caller can go on using it while another
    // thread stores a new one.
    const QMutexLocker lock(&m_mutex);
    return m_entry;
}

// Path and instant change under one lock: a reader never sees the path of one read with the time
// of another.
void ShellPathCache::store(std::optional<QString> path, SteadyTime readAt)
{
    const QMutexLocker lock(&m_mutex);
    m_entry = Entry {std::move(path), readAt};
}

ShellPathCache &ShellPathCache::processWide()
{
    static ShellPathCache cache;
    return cache;
}

// ---- shells and PATHs ------------------------------------------------------

QString chooseLoginShell(const std::optional<QString> &shellVariable, const std::optional<QString> &accountShell)
{
    // A variable that is set but empty counts as unknown: with "" and the account shell "/bin/zsh"
    // the choice is "/bin/zsh".
    if (shellVariable && !shellVariable->isEmpty())
        return *shellVariable;
    if (accountShell && !accountShell->isEmpty())
        return *accountShell;
    return QStringLiteral("/bin/sh");
}

QString loginShellProgram()
{
    std::optional<QString> variable;
    if (qEnvironmentVariableIsSet("SHELL"))
        variable = qEnvironmentVariable("SHELL");
    return chooseLoginShell(variable, accountShell());
}

// The word after the command text becomes $0 and the next one $1, so the file name reaches the
// shell as data and needs no quoting of its own.
QStringList shellPathArguments(const QString &outputFile)
{
    // Only the file carries the answer: whatever the profile prints to the
    // terminal can't get mixed into it.
    return {QStringLiteral("-ilc"), QStringLiteral(R"(printf %s "$PATH" > "$1")"), QStringLiteral("wenlo"),
            outputFile};
}

// For example, ":/usr/bin:bin:/bin" gives "/usr/bin" and "/bin": the empty part and the relative
// "bin" are dropped.
QStringList absolutePathParts(QStringView path)
{
    QStringList parts;
    for (QStringView part : path.split(u':', Qt::SkipEmptyParts)) {
        if (part.startsWith(u'/'))
            parts.append(part.toString());
    }
    return parts;
}

// With the folder "/opt/c/bin", the login PATH "/usr/bin:/opt/c/bin" and the application's
// "/usr/bin:/bin", the result is "/opt/c/bin:/usr/bin:/bin". The first of equal parts stays, so
// the executable's own folder keeps its place at the front.
QString childPath(const QString &executableFolder, const std::optional<QString> &loginPath,
                  const std::optional<QString> &applicationPath)
{
    QStringList parts = absolutePathParts(executableFolder);
    if (loginPath)
        parts += absolutePathParts(*loginPath);
    // The default stands in only for an absent PATH; one that is present but empty adds nothing.
    parts += absolutePathParts(applicationPath ? *applicationPath : QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin"));
    parts.removeDuplicates();
    return parts.join(u':');
}

// ---- ending children -------------------------------------------------------

void finishTerminated(QProcess &process, QDeadlineTimer deadline)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // (An expired deadline still looks once.)
    if (process.waitForFinished(int(deadline.remainingTime())))
        return;
    // A kill can't be ignored, so this wait only lets QProcess notice the exit. It comes on top of
    // the deadline, by up to 1000 ms for a child.
    process.kill();
    process.waitForFinished(1000);
}

bool ChildProcesses::add(QProcess &process)
{
    if (m_ended)
        return false;
    // Entries turn null when their QProcess is destroyed; dropping them here keeps the list from
    // growing with every run.
    m_processes.removeIf([](const QPointer<QProcess> &child) { return !child; });
    m_processes.append(&process);
    return true;
}

void ChildProcesses::addPath(const QString &path)
{
    m_paths.removeIf([](const QString &kept) { return !QFileInfo::exists(kept); });
    m_paths.append(path);
}

void ChildProcesses::terminate()
{
    // Set before the signals go out, so that from here on add() refuses new children. The list is
    // kept, because end() still has to wait for them.
    m_ended = true;
    for (const QPointer<QProcess> &child : std::as_const(m_processes)) {
        if (child && child->state() != QProcess::NotRunning)
            child->terminate();
    }
}

// Call terminate() first: this sends no terminate signal, so a child not asked to stop would be
// waited for until the deadline and then killed. The deadline is shared: with 2 s left and a first
// child that takes 1.5 s, the second gets 0.5 s. Both lists are emptied as they are taken, so a
// second call finds nothing to do.
void ChildProcesses::end(QDeadlineTimer deadline)
{
    m_ended = true;
    // The coroutines that wait on these children see them exit when they
    // next resume.
    for (const QPointer<QProcess> &child : std::exchange(m_processes, {})) {
        if (child)
            finishTerminated(*child, deadline);
    }
    // Comes after the waits, so that a child still at work doesn't write its file again once it
    // has been removed.
    removePaths(std::exchange(m_paths, {}));
}

QString ChildProcesses::endedText()
{
    return KitText::tr("Wenlo is quitting.");
}

// ---- awaiting processes ----------------------------------------------------

QCoro::Task<bool> awaitLaunch(QProcess &process)
{
    // Once the launch is decided, neither signal would come any more and the wait below would not
    // end; the state answers instead.
    if (process.state() != QProcess::Starting)
        co_return process.state() == QProcess::Running;
    OneShot wakeup;
    bool started = false;
    QObject::connect(&process, &QProcess::started, &wakeup, [&] {
        started = true;
        wakeup.fire();
    });
    QObject::connect(&process, &QProcess::errorOccurred, &wakeup, [&](QProcess::ProcessError error) {
        // Other errors don't decide the launch, so they must not end the wait.
        if (error == QProcess::FailedToStart)
            wakeup.fire();
    });
    if (!wakeup.hasFired())
        co_await qCoro(&wakeup, &OneShot::fired);
    // The slot's note is returned, not the state: a quick child may have exited before this
    // resumes, and would look like one that never started.
    co_return started;
}

QCoro::Task<bool> awaitFired(OneShot &event, std::chrono::milliseconds limit)
{
    if (event.hasFired())
        co_return true;
    OneShot wakeup;
    QObject::connect(&event, &OneShot::fired, &wakeup, &OneShot::fire);
    if (limit.count() < 0)
        co_await qCoro(&wakeup, &OneShot::fired);
    else
        co_await qCoro(&wakeup, &OneShot::fired, limit);
    // The event itself is asked, not which wake-up came: a fire() that arrives after the limit but
    // before this resumes still counts.
    co_return event.hasFired();
}

// Await the launch first: a process that fails to start never emits finished(), so without a limit
// this would wait forever.
QCoro::Task<bool> awaitExit(QProcess &process, std::chrono::milliseconds limit)
{
    if (process.state() == QProcess::NotRunning)
        co_return true;
    OneShot exited;
    QObject::connect(&process, &QProcess::finished, &exited, &OneShot::fire);
    co_await awaitFired(exited, limit);
    co_return process.state() == QProcess::NotRunning;
}

QCoro::Task<> stopProcess(QProcess &process, std::chrono::milliseconds grace)
{
    if (process.state() == QProcess::NotRunning)
        co_return;
    process.terminate();
    // (GCC 12 miscompiles co_await inside a condition: await first, then test.)
    const bool exited = co_await awaitExit(process, grace);
    if (exited)
        co_return;
    // An interactive shell, for one, ignores the terminate signal.
    process.kill();
    // No limit is needed here, since the process can't ignore the kill.
    co_await awaitExit(process, std::chrono::milliseconds(-1));
}

// ---- running the shell and short sub-commands ------------------------------

QCoro::Task<std::optional<QString>> readShellPath(std::chrono::milliseconds limit, QString outputFolder, QString shell,
                                                  std::chrono::milliseconds grace, ChildProcesses *children)
{
    // A fresh UUID in the name keeps overlapping reads from writing to the same file.
    const QString outputFile =
        QDir(outputFolder).filePath(QStringLiteral("wenlo-path-") + uuidUpper(QUuid::createUuid()));
    QProcess process;
    if (children) {
        // Refused before the start, so there is neither a process to stop nor a file to remove.
        if (!children->add(process))
            co_return std::nullopt;
        children->addPath(outputFile);
    }
    process.setProgram(shell);
    process.setArguments(shellPathArguments(outputFile));
    // An interactive shell that reads its input gets the end of file at once instead of waiting
    // for someone to type.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    const bool launched = co_await awaitLaunch(process);
    if (!launched) {
        QFile::remove(outputFile);
        co_return std::nullopt;
    }
    const bool exited = co_await awaitExit(process, limit);
    if (!exited)
        co_await stopProcess(process, grace);

    // Read only once the shell has ended, so the file is no longer being written by it. A shell
    // stopped before it reached the redirection leaves no file, and the result stays empty.
    std::optional<QString> path;
    QFile file(outputFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(file.readAll()).trimmed();
        if (!text.isEmpty())
            path = text;
        file.close();
    }
    QFile::remove(outputFile);
    co_return path;
}

// The strings and the environment are taken by value because they must live in the coroutine's
// frame across the awaits; references to a caller's temporaries could dangle. An exception thrown
// here reaches the caller where it awaits the task.
QCoro::Task<ToolResult> runTool(QString executable, QStringList arguments,
                                std::optional<QProcessEnvironment> environment, std::chrono::milliseconds limit,
                                std::chrono::milliseconds grace, ChildProcesses *children)
{
    QProcess process;
    if (children && !children->add(process))
        throw PlatformError(PlatformError::Kind::launch, ChildProcesses::endedText());
    process.setProgram(executable);
    process.setArguments(arguments);
    if (environment)
        process.setProcessEnvironment(*environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    const bool launched = co_await awaitLaunch(process);
    if (!launched)
        throw PlatformError(PlatformError::Kind::launch, process.errorString());
    const bool exited = co_await awaitExit(process, limit);
    if (!exited)
        co_await stopProcess(process, grace);
    // QProcess has read the pipe to its end before reporting the exit; a
    // signal's number stands as the status of a process it ended.
    co_return ToolResult {process.readAllStandardOutput(), process.exitCode()};
}

// ---- the engine's part -----------------------------------------------------

QCoro::Task<std::optional<QString>> ClaudeCodeEngine::findExecutable() const
{
    const QString home = homeFolder();
    // These fixed places cost only file checks, so a hit here saves starting a shell. The first
    // match wins, the home folder's before the system's.
    QStringList candidates {QDir(home).filePath(QStringLiteral(".local/bin/claude")),
                            QDir(home).filePath(QStringLiteral(".claude/local/claude"))};
    candidates += m_options.systemCandidates;
    for (const QString &candidate : std::as_const(candidates)) {
        if (isExecutableFile(candidate))
            co_return candidate;
    }
    // The application's own PATH is not searched: started from the desktop,
    // it rarely holds the folders the user installs tools into.
    const std::optional<QString> path = co_await loginShellPath(true);
    if (path) {
        for (const QString &folder : absolutePathParts(*path)) {
            const QString candidate = QDir(folder).filePath(QStringLiteral("claude"));
            if (isExecutableFile(candidate))
                co_return candidate;
        }
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ClaudeCodeEngine::loginShellPath(bool fresh) const
{
    // Taken before the shell runs, so a slow read counts as older by the time it took.
    const SteadyTime now = m_options.now();
    ShellPathCache &cache = shellPathCache();
    const ShellPathCache::Entry cached = cache.copy();
    // With a shellPathReuse of 10 s, a fresh call 4 s after the last read takes the cached PATH
    // and one after 12 s runs the shell; a call that isn't fresh takes the cache in both cases.
    if (cached.readAt && (!fresh || now - *cached.readAt < m_options.shellPathReuse))
        co_return cached.path;

    // The lock is not held while the shell runs: two callers may both read
    // it, and the later store wins.
    std::optional<QString> read;
    try {
        const QString folder = temporaryFolder();
        const QString shell = m_options.shell.isEmpty() ? loginShellProgram() : m_options.shell;
        read = co_await readShellPath(m_options.shellLimit, folder, shell, m_options.killGrace, &m_children);
    } catch (const PlatformError &) {
        // No private place for the answer: no PATH this time.
    }
    // A failed read falls back on the PATH known before, if there is one.
    std::optional<QString> value = read ? read : cached.path;
    // Stored after a failure too: readAt is then set, so calls that don't ask for a fresh PATH
    // won't start the shell again, even when the value is absent.
    cache.store(value, now);
    co_return value;
}

QCoro::Task<QProcessEnvironment> ClaudeCodeEngine::childEnvironment(QString executable) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Any earlier read will do here, so after a search that read the shell's PATH no second shell
    // is started.
    const std::optional<QString> login = co_await loginShellPath(false);
    std::optional<QString> own;
    // Tells an absent PATH from an empty one, which childPath() treats differently.
    if (environment.contains(QStringLiteral("PATH")))
        own = environment.value(QStringLiteral("PATH"));
    environment.insert(QStringLiteral("PATH"), childPath(QFileInfo(executable).absolutePath(), login, own));
    co_return environment;
}

QCoro::Task<ToolResult> ClaudeCodeEngine::runTool(QString executable, QStringList arguments,
                                                  std::optional<QProcessEnvironment> environment,
                                                  std::chrono::milliseconds limit) const
{
    // The namespace is spelled out because the plain name would find this member function first.
    // Passing m_children lets the engine's end stop this child as well.
    ToolResult result = co_await wenlo::runTool(std::move(executable), std::move(arguments), std::move(environment),
                                                limit, m_options.killGrace, &m_children);
    co_return result;
}

} // namespace wenlo
