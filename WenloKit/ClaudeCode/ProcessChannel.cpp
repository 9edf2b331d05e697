#include "ProcessChannel.h"

#include "WenloKit/ClaudeCode/ClaudeCodeLocator.h"
#include "WenloKit/ClaudeCode/ClaudeStreamParser.h"
#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Log.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <utility>

namespace wenlo {

// ---- LineCutter ------------------------------------------------------------

QList<QByteArray> LineCutter::append(QByteArrayView chunk)
{
    QList<QByteArray> lines;
    if (chunk.isEmpty())
        return lines;
    m_data.append(chunk);
    qsizetype lineStart = 0;
    // Bytes before `m_searched` were searched with an earlier chunk.
    qsizetype from = m_searched;
    while (true) {
        const qsizetype newline = m_data.indexOf('\n', from);
        if (newline < 0)
            break;
        lines.append(m_data.sliced(lineStart, newline - lineStart));
        lineStart = newline + 1;
        from = lineStart;
    }
    if (lineStart > 0)
        m_data.remove(0, lineStart);
    m_searched = m_data.size();
    return lines;
}

QByteArray LineCutter::takeRest()
{
    m_searched = 0;
    return std::exchange(m_data, QByteArray());
}

// ---- TailBuffer ------------------------------------------------------------

TailBuffer::TailBuffer(const QStringList &secrets)
{
    for (const QString &secret : secrets) {
        if (!secret.isEmpty())
            m_secrets.append(secret.toUtf8());
    }
    std::stable_sort(m_secrets.begin(), m_secrets.end(),
                     [](const QByteArray &a, const QByteArray &b) { return a.size() > b.size(); });
}

TailBuffer::Masked TailBuffer::masked(QByteArrayView input, bool holdBack) const
{
    Masked result;
    result.bytes.reserve(input.size());
    qsizetype copied = 0;
    qsizetype at = 0;
    while (at < input.size()) {
        const QByteArrayView rest = input.sliced(at);
        qsizetype found = 0;
        bool mayBegin = false;
        for (const QByteArray &secret : m_secrets) {
            if (holdBack && rest.size() < secret.size() && QByteArrayView(secret).startsWith(rest)) {
                mayBegin = true;
                break;
            }
            if (rest.startsWith(secret)) {
                found = secret.size();
                break;
            }
        }
        if (mayBegin)
            break;
        if (found == 0) {
            ++at;
            continue;
        }
        result.bytes.append(input.sliced(copied, at - copied));
        result.bytes.append("***");
        at += found;
        copied = at;
    }
    result.bytes.append(input.sliced(copied, at - copied));
    result.consumed = at;
    return result;
}

void TailBuffer::keepTail(QByteArrayView chunk)
{
    if (m_secrets.isEmpty()) {
        m_data.append(chunk);
    } else {
        const QByteArray input = m_held + chunk.toByteArray();
        Masked part = masked(input, true);
        m_data.append(part.bytes);
        m_held = input.sliced(part.consumed);
    }
    // The cut comes only after the masking.
    if (m_data.size() > capacity) {
        m_data.remove(0, m_data.size() - capacity);
        m_trimmed = true;
    }
}

std::pair<QByteArray, bool> TailBuffer::kept() const
{
    // What is held back began no secret after all: the output has ended.
    QByteArray bytes = m_data + masked(m_held, false).bytes;
    const bool trimmed = m_trimmed || bytes.size() > capacity;
    if (bytes.size() > capacity)
        bytes.remove(0, bytes.size() - capacity);
    return {bytes, trimmed};
}

QString TailBuffer::text() const
{
    const auto [data, trimmed] = kept();
    QByteArrayView bytes = data;
    if (trimmed) {
        // The cut may have split a character: skip its continuation bytes.
        qsizetype skip = 0;
        while (skip < 3 && skip < bytes.size() && (uchar(bytes[skip]) & 0xC0) == 0x80)
            ++skip;
        bytes = bytes.sliced(skip);
    }
    return QString::fromUtf8(bytes);
}

// ---- ClaudeProcessChannel --------------------------------------------------

ClaudeProcessChannel::ClaudeProcessChannel(QStringList cleanup, CloseDelays closeDelays, QStringList secrets)
    : m_process(std::make_unique<QProcess>())
    , m_cleanup(std::move(cleanup))
    , m_closeDelays(closeDelays)
    , m_tail(secrets)
{
}

ClaudeProcessChannel::~ClaudeProcessChannel()
{
    // Reached with a live process only when the application ends while a run
    // is going on: end it without a word.
    m_process->disconnect();
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(1000);
    }
    if (!m_ended)
        removePaths(m_cleanup);
}

std::shared_ptr<ClaudeProcessChannel> ClaudeProcessChannel::create(QString executable, QStringList arguments,
    QProcessEnvironment environment, QString workingFolder, QStringList cleanup, CloseDelays closeDelays,
    QStringList secrets)
{
    std::shared_ptr<ClaudeProcessChannel> channel(
        new ClaudeProcessChannel(std::move(cleanup), closeDelays, std::move(secrets)));
    QProcess &process = *channel->m_process;
    process.setProgram(executable);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::SeparateChannels);

    // The handlers are in place before the launch, so no byte goes unseen:
    // output (even the exit) can come before the launch's await resumes.
    // They take the process as their context: terminate() silences them
    // alone, and a launch being awaited still learns how it ended.
    ClaudeProcessChannel *raw = channel.get();
    QObject::connect(&process, &QProcess::started, &process, [raw] {
        raw->m_processId = raw->m_process->processId();
        qCInfo(conversationLog, "Claude Code %lld started", qlonglong(raw->m_processId));
    });
    QObject::connect(&process, &QProcess::readyReadStandardError, &process, [raw] { raw->readErrors(); });
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &process, [raw] { raw->readOutput(); });
    QObject::connect(&process, &QProcess::finished, &process,
                     [raw](int exitCode, QProcess::ExitStatus exitStatus) { raw->outputEnded(exitCode, exitStatus); });
    QObject::connect(&process, &QProcess::errorOccurred, &process,
                     [raw](QProcess::ProcessError error) { raw->failed(error); });
    return channel;
}

QCoro::Task<> ClaudeProcessChannel::start()
{
    // Whoever follows the channel may let go of it while it launches.
    const std::shared_ptr<ClaudeProcessChannel> channel = shared_from_this();
    QProcess &process = *m_process;
    process.start(QIODevice::ReadWrite);
    const bool launched = co_await awaitLaunch(process);
    if (!launched) {
        const QString reason = process.errorString();
        removePaths(m_cleanup);
        m_ended = true;
        throw ClaudeCodeError::couldNotStart(reason);
    }
    // Nobody needs to hold the channel for its output to be read to the end.
    if (!m_ended)
        m_keepAlive = channel;
}

QCoro::Task<std::shared_ptr<ClaudeProcessChannel>>
ClaudeProcessChannel::launch(QString executable, QStringList arguments, QProcessEnvironment environment,
                             QString workingFolder, QStringList cleanup, CloseDelays closeDelays, QStringList secrets)
{
    std::shared_ptr<ClaudeProcessChannel> channel = create(std::move(executable), std::move(arguments),
        std::move(environment), std::move(workingFolder), std::move(cleanup), closeDelays, std::move(secrets));
    co_await channel->start();
    co_return channel;
}

bool ClaudeProcessChannel::isRunning() const
{
    return m_process->state() == QProcess::Running;
}

void ClaudeProcessChannel::readOutput()
{
    const QByteArray chunk = m_process->readAllStandardOutput();
    for (const QByteArray &line : m_lines.append(chunk))
        deliver(line);
}

void ClaudeProcessChannel::readErrors()
{
    m_tail.keepTail(m_process->readAllStandardError());
}

void ClaudeProcessChannel::deliver(QByteArrayView line)
{
    for (ClaudeEvent &event : ClaudeStreamParser::parse(line)) {
        qCDebug(conversationLog, "Claude Code %lld: %s", qlonglong(m_processId), qUtf8Printable(event.logLabel()));
        m_events.push(std::move(event));
    }
}

void ClaudeProcessChannel::outputEnded(int exitCode, QProcess::ExitStatus exitStatus)
{
    if (m_ended)
        return;
    m_ended = true;
    // QProcess drains the pipes before it reports the exit.
    readOutput();
    readErrors();
    if (const QByteArray rest = m_lines.takeRest(); !rest.isEmpty())
        deliver(rest);
    qCInfo(conversationLog, "Claude Code %lld output ended", qlonglong(m_processId));

    // Only a failure the process reported itself; a signal is how a run is
    // stopped, not an error. After our close any exit is the end we asked
    // for: Claude Code exits with 1 once its input closes after a failed
    // turn, which the events have told already.
    if (!m_closing && exitStatus == QProcess::NormalExit && exitCode != 0) {
        QString text = m_tail.text().trimmed();
        if (text.isEmpty())
            text = KitText::tr("Claude Code stopped unexpectedly (exit code %1).").arg(exitCode);
        m_events.push(ClaudeEvent::turnFinished(text));
    }
    removePaths(m_cleanup);
    m_events.finish();

    // Let go of the channel from the event loop, never inside the process's
    // own signal.
    if (auto *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, [keep = std::move(m_keepAlive)] {}, Qt::QueuedConnection);
}

namespace {

QString inputClosedText()
{
    return KitText::tr("Couldn't write to Claude Code: its input is closed.");
}

} // namespace

void ClaudeProcessChannel::failed(QProcess::ProcessError error)
{
    // The pipe takes a message only after send() has returned, and fails
    // when Claude Code no longer reads: the reader learns that the message
    // was lost, and later sends fail at once. After our close, nothing
    // unwritten matters any more.
    if (error != QProcess::WriteError)
        return;
    // QProcess would take later messages into its buffer all the same.
    m_inputBroken = true;
    if (m_closing || m_ended)
        return;
    qCWarning(conversationLog, "Claude Code %lld: a message could not be written", qlonglong(m_processId));
    m_events.push(ClaudeEvent::turnFinished(inputClosedText()));
}

void ClaudeProcessChannel::write(const QByteArray &bytes)
{
    if (m_closing || m_inputBroken || m_process->write(bytes) != bytes.size())
        throw PlatformError(PlatformError::Kind::pipe, inputClosedText());
}

QCoro::Task<> ClaudeProcessChannel::send(QString text)
{
    if (!isRunning())
        throw ClaudeCodeError::notRunning();
    write(ClaudeStreamParser::userMessageLine(text));
    co_return;
}

QCoro::Task<> ClaudeProcessChannel::interrupt()
{
    if (!isRunning())
        throw ClaudeCodeError::notRunning();
    write(ClaudeStreamParser::interruptRequestLine());
    co_return;
}

void ClaudeProcessChannel::signalIfRunning(int signal)
{
    if (m_process->state() != QProcess::NotRunning && m_processId > 0)
        ::kill(pid_t(m_processId), signal);
}

void ClaudeProcessChannel::terminate()
{
    m_closing = true;
    m_terminated = true;
    QObject::disconnect(m_process.get(), nullptr, m_process.get(), nullptr);
    if (m_process->state() != QProcess::NotRunning)
        m_process->terminate();
}

void ClaudeProcessChannel::end(QDeadlineTimer deadline)
{
    if (!m_terminated)
        terminate();
    finishTerminated(*m_process, deadline);
    if (!m_ended) {
        m_ended = true;
        removePaths(m_cleanup);
    }
    qCInfo(conversationLog, "Claude Code %lld ended with the application", qlonglong(m_processId));
    // The last statement: letting go may destroy this channel.
    [[maybe_unused]] const std::shared_ptr<ClaudeProcessChannel> keep = std::move(m_keepAlive);
}

void ClaudeProcessChannel::close()
{
    if (m_closing)
        return;
    m_closing = true;
    m_process->closeWriteChannel();
    if (m_process->state() == QProcess::NotRunning)
        return;
    // The timers belong to the process, which the channel keeps until the
    // process has exited.
    QTimer::singleShot(m_closeDelays.interrupt, m_process.get(), [this] {
        signalIfRunning(SIGINT);
        QTimer::singleShot(m_closeDelays.terminate, m_process.get(), [this] {
            signalIfRunning(SIGTERM);
            // One that ignores both would keep the events open for ever.
            QTimer::singleShot(m_closeDelays.kill, m_process.get(), [this] { signalIfRunning(SIGKILL); });
        });
    });
}

} // namespace wenlo
