#include "ClaudeCodeMonitor.h"

#include "WenloKit/ClaudeCode/MCPRegistration.h"

#include "WenloKit/ClaudeCode/ClaudeCodeEngine.h"
#include "WenloKit/ClaudeCode/ClaudeCodeLocator.h"
#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Log.h"
#include "WenloKit/Support/Property.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QStandardPaths>

#include <QVariant>

#include <algorithm>
#include <cerrno>
#include <exception>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace wenlo {

namespace {

// Each word (a run between white space) with its first letter in title case
// and the rest in lower case, so the plan "max" reads "Max".
QString capitalizedWords(QStringView text)
{
    QString result;
    result.reserve(text.size());
    bool wordStart = true;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isSpace(c)) {
            wordStart = true;
            result.append(QStringView(QChar::fromUcs4(c)));
        } else if (wordStart) {
            result.append(QStringView(QChar::fromUcs4(QChar::toTitleCase(c))));
            wordStart = false;
        } else {
            result.append(QStringView(QChar::fromUcs4(c)).toString().toLower());
        }
    }
    return result;
}

// Ends at `duration`, or at once when `stop` is requested.
QCoro::Task<> pause(std::chrono::milliseconds duration, std::stop_token stop)
{
    OneShot stopped;
    // A stop may be requested on another thread; fire() then runs on ours.
    const std::stop_callback onStop(stop, [&stopped] { QMetaObject::invokeMethod(&stopped, &OneShot::fire); });
    if (stopped.hasFired())
        co_return;
    [[maybe_unused]] const auto woken = co_await qCoro(&stopped, &OneShot::fired, duration);
}

// The terminal programs to try, in order: x-terminal-emulator, then
// $TERMINAL, each only when it is there.
QStringList terminalPrograms(const ClaudeCodeMonitor::Terminal &terminal)
{
    QStringList programs;
    const auto add = [&](const QString &name) {
        const QString found = QStandardPaths::findExecutable(name, terminal.searchPath);
        if (!found.isEmpty() && !programs.contains(found))
            programs.append(found);
    };
    add(u"x-terminal-emulator"_s);
    if (terminal.terminalVariable && !terminal.terminalVariable->isEmpty())
        add(*terminal.terminalVariable);
    return programs;
}

// Writes the script into `folder` afresh: whatever stood under its name
// goes first, then the file is created exclusively (never through a link)
// and made executable by the user alone. Gives its path, or none after
// logging why not.
std::optional<QString> writeScript(const QString &folder, const QByteArray &bytes)
{
    const QString path = QDir(folder).filePath(ClaudeCodeMonitor::scriptName());
    const QByteArray encoded = QFile::encodeName(path);
    // A failure here shows as the exclusive create's own failure.
    ::unlink(encoded.constData());
    try {
        writePrivateFile(path, bytes);
    } catch (const PlatformError &error) {
        qCWarning(conversationLog) << "The Claude Code terminal script could not be written:" << error.description();
        return std::nullopt;
    }
    if (::chmod(encoded.constData(), 0700) != 0) {
        const int error = errno;
        ::unlink(encoded.constData());
        qCWarning(conversationLog) << "The Claude Code terminal script could not be made executable:" << path
                                   << qt_error_string(error);
        return std::nullopt;
    }
    return path;
}

QCoro::Task<> runInTerminalReportingFailures(QString message, QString command, ClaudeCodeMonitor::Terminal terminal)
{
    try {
        co_await ClaudeCodeMonitor::runInTerminal(std::move(message), std::move(command), std::move(terminal));
    } catch (const std::exception &error) {
        qCWarning(conversationLog) << "Opening Claude Code in a terminal failed:" << error.what();
    } catch (...) {
        qCWarning(conversationLog) << "Opening Claude Code in a terminal failed.";
    }
}

} // namespace

// ---- type-level values ------------------------------------------------------

QString ClaudeCodeMonitor::allowedAccountKey()
{
    return u"claudeCodeAllowedAccount"_s;
}

const QUrl &ClaudeCodeMonitor::setupGuideURL()
{
    static const QUrl url(u"https://docs.anthropic.com/en/docs/claude-code/setup"_s);
    return url;
}

QString ClaudeCodeMonitor::scriptName()
{
    return u"wenlo-claude.command"_s;
}

ClaudeCodeMonitor::Terminal ClaudeCodeMonitor::Terminal::forUser(const ClaudeCodeEngine &engine, DesktopOpener &opener)
{
    Terminal terminal;
    terminal.findExecutable = [&engine] { return engine.findExecutable(); };
    terminal.opener = &opener;
    terminal.shell = loginShellProgram();
    const QString variable = qEnvironmentVariable("TERMINAL");
    if (!variable.isEmpty())
        terminal.terminalVariable = variable;
    return terminal;
}

// ---- state ------------------------------------------------------------------

ClaudeCodeMonitor::ClaudeCodeMonitor(ConversationEngine &engine, QSettings &defaults, QObject *parent)
    : ClaudeCodeMonitor(engine, defaults, Options {}, parent)
{ }

ClaudeCodeMonitor::ClaudeCodeMonitor(ConversationEngine &engine, QSettings &defaults, Options options, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_defaults(defaults)
    , m_options(options)
{
    const QVariant stored = m_defaults.value(allowedAccountKey());
    if (stored.metaType() == QMetaType::fromType<QString>())
        m_allowedAccount = stored.toString();
    m_wasAllowed = isAllowed();
}

void ClaudeCodeMonitor::setStatus(ClaudeCodeStatus status)
{
    if (assignProperty(m_status, std::move(status), this, &ClaudeCodeMonitor::statusChanged))
        notifyAllowed();
}

void ClaudeCodeMonitor::setAllowedAccount(std::optional<QString> account)
{
    if (assignProperty(m_allowedAccount, std::move(account), this, &ClaudeCodeMonitor::allowedAccountChanged))
        notifyAllowed();
}

void ClaudeCodeMonitor::setIsAsking(bool asking)
{
    assignProperty(m_isAsking, asking, this, &ClaudeCodeMonitor::isAskingChanged);
}

void ClaudeCodeMonitor::notifyAllowed()
{
    // Against the result last announced, so that a receiver that changes the
    // status again cannot make us announce the same result twice.
    assignProperty(m_wasAllowed, isAllowed(), this, &ClaudeCodeMonitor::isAllowedChanged);
}

bool ClaudeCodeMonitor::isAllowed() const
{
    const auto *ready = m_status.asReady();
    return ready && m_allowedAccount && *m_allowedAccount == ready->account.identity();
}

// ---- consent ----------------------------------------------------------------

void ClaudeCodeMonitor::ensureAllowed(std::function<void()> action)
{
    if (isAllowed()) {
        if (action)
            action();
        return;
    }
    // At most one piece of work waits; an older one is dropped unrun.
    m_pending = std::move(action);
    // Signed in to another account (or none allowed yet) needs only the
    // question; anything short of ready needs a fresh check too.
    const bool needsCheck = !m_status.isReady();
    if (needsCheck)
        setStatus(ClaudeCodeStatus::checking());
    setIsAsking(true);
    // The check starts once the prompt is up: an answer that makes us allowed
    // at once then finds the prompt asking, and it accepts by itself.
    if (needsCheck)
        startRefresh();
}

void ClaudeCodeMonitor::accept()
{
    allow();
    // The work is taken before the prompt is told to close: a prompt that
    // declines as it closes must not drop the work it just accepted.
    std::function<void()> work = std::exchange(m_pending, nullptr);
    setIsAsking(false);
    if (work)
        work();
}

void ClaudeCodeMonitor::decline()
{
    m_pending = nullptr;
    setIsAsking(false);
}

void ClaudeCodeMonitor::allow()
{
    const auto *ready = m_status.asReady();
    if (!ready)
        return;
    const QString identity = ready->account.identity();
    m_defaults.setValue(allowedAccountKey(), identity);
    setAllowedAccount(identity);
}

void ClaudeCodeMonitor::withdraw()
{
    m_defaults.remove(allowedAccountKey());
    setAllowedAccount(std::nullopt);
}

QString ClaudeCodeMonitor::accountLine() const
{
    const auto *ready = m_status.asReady();
    if (!ready)
        return {};
    const ClaudeAccount &account = ready->account;
    if (!account.hasEmail())
        return KitText::tr("an API key");
    if (!account.plan || account.plan->isEmpty())
        return *account.email;
    return *account.email + u" · Claude "_s + capitalizedWords(*account.plan);
}

// ---- checks -----------------------------------------------------------------

void ClaudeCodeMonitor::recheck()
{
    setStatus(ClaudeCodeStatus::checking());
    startRefresh();
}

void ClaudeCodeMonitor::startRefresh()
{
    // Nobody awaits it: the task runs on and frees itself when it ends.
    [[maybe_unused]] QCoro::Task<> running = refreshReportingFailures();
}

QCoro::Task<> ClaudeCodeMonitor::refreshReportingFailures()
{
    try {
        co_await refresh();
    } catch (const std::exception &error) {
        // The engine promises never to fail; one that does leaves the status
        // as it was.
        qCWarning(conversationLog) << "The Claude Code status check failed:" << error.what();
    } catch (...) {
        qCWarning(conversationLog) << "The Claude Code status check failed.";
    }
}

QCoro::Task<> ClaudeCodeMonitor::refresh()
{
    const QPointer<ClaudeCodeMonitor> self(this);
    ClaudeCodeStatus answer = co_await m_engine.status();
    // Checks may overlap; each stores its answer as it ends, the last wins.
    if (self)
        self->setStatus(std::move(answer));
}

QCoro::Task<> ClaudeCodeMonitor::watchStatus(std::stop_token stop)
{
    const QPointer<ClaudeCodeMonitor> self(this);
    ConversationEngine &engine = m_engine;
    const std::chrono::milliseconds interval = m_options.recheckInterval;
    while (true) {
        if (stop.stop_requested() || !self || self->m_status.isReady())
            co_return;
        co_await pause(interval, stop);
        if (stop.stop_requested() || !self)
            co_return;
        ClaudeCodeStatus answer = co_await engine.status();
        if (!self)
            co_return;
        self->setStatus(std::move(answer));
    }
}

// ---- the Terminal script ----------------------------------------------------

void ClaudeCodeMonitor::signIn(Terminal terminal)
{
    [[maybe_unused]] QCoro::Task<> running = runInTerminalReportingFailures(
        KitText::tr("Sign in to Claude Code with your Claude account, then return to Wenlo."), u"auth login"_s,
        std::move(terminal));
}

void ClaudeCodeMonitor::update(Terminal terminal)
{
    [[maybe_unused]] QCoro::Task<> running = runInTerminalReportingFailures(
        KitText::tr("Updating Claude Code. When it's done, return to Wenlo."), u"update"_s, std::move(terminal));
}

QCoro::Task<> ClaudeCodeMonitor::runInTerminal(QString message, QString command, Terminal terminal)
{
    Q_ASSERT(terminal.opener);
    DesktopOpener &opener = *terminal.opener;
    std::optional<QString> executable;
    if (terminal.findExecutable)
        executable = co_await terminal.findExecutable();
    const QStringList programs = terminalPrograms(terminal);
    // Without Claude Code, or without a terminal to run it in, the guide
    // tells the user how to set it up.
    if (!executable || programs.isEmpty()) {
        opener.openUrl(setupGuideURL());
        co_return;
    }

    QString folder = terminal.folder;
    if (folder.isEmpty()) {
        try {
            folder = userTemporaryFolder();
        } catch (const PlatformError &error) {
            qCWarning(conversationLog) << "No private folder for the Claude Code terminal script:"
                                       << error.description();
            co_return;
        }
    }
    const QString shell = terminal.shell.isEmpty() ? loginShellProgram() : terminal.shell;
    const std::optional<QString> script
        = writeScript(folder, terminalScript(scriptInterpreter(shell), message, *executable, command));
    if (!script)
        co_return;
    for (const QString &program : programs) {
        if (opener.startDetached(program, { u"-e"_s, *script }))
            co_return;
        qCWarning(conversationLog) << "The terminal" << program << "did not start.";
    }
}

QString ClaudeCodeMonitor::scriptInterpreter(const QString &shell)
{
    // These read the script's quoting as the POSIX shell does and take "-il"
    // as one word. A shebang line ends at white space and has a length limit.
    static const QStringList bourneShells { u"sh"_s, u"bash"_s, u"zsh"_s, u"dash"_s, u"ksh"_s, u"mksh"_s };
    const QFileInfo info(shell);
    const bool fits = shell.startsWith(u'/') && shell.size() <= 100
        && std::none_of(shell.cbegin(), shell.cend(), [](QChar c) { return c.isSpace(); });
    const bool usable = fits && bourneShells.contains(info.fileName()) && info.isFile() && info.isExecutable();
    return (usable ? shell : u"/bin/bash"_s) + u" -il"_s;
}

QByteArray ClaudeCodeMonitor::terminalScript(
    const QString &interpreter, const QString &message, const QString &executable, const QString &command)
{
    const QString text = u"#!"_s + interpreter + u'\n' + u"clear\n"_s + u"echo "_s + ClaudeCodeConnection::shellQuoted(message) + u'\n'
        + ClaudeCodeConnection::shellQuoted(executable) + u' ' + command + u'\n';
    return text.toUtf8();
}

} // namespace wenlo
