/*
 * Runs the installed Claude Code tool in short-lived child processes to learn its version, its
 * sign-in and the models it offers. The status check finds the executable, runs it with
 * "--version" and then with "auth status", and folds both outputs into one ClaudeCodeStatus
 * through the parsing functions here. The model probe instead keeps one process open, writes an
 * initialize request to it and reads output lines until one yields the models. Both queries turn a
 * run that throws a standard exception into an ordinary result: a failed or outdated status, or an
 * empty list.
 */
#include "ClaudeCodeProbes.h"

#include "WenloKit/ClaudeCode/ClaudeCodeEngine.h"
#include "WenloKit/ClaudeCode/ClaudeCodeLocator.h"
#include "WenloKit/ClaudeCode/ClaudeStreamParser.h"
#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Support/Localization.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QObject>

namespace wenlo {

namespace {

// Claude Code's authMethod for a sign-in with a Claude account (rather
// than an API key).
constexpr QStringView claudeAccountMethod = u"claude.ai";

// A text member: absent when missing or null; false when of another type.
bool readOptionalText(const QJsonObject &object, QStringView key, std::optional<QString> &out)
{
    const QJsonValue value = object.value(key);
    // A missing key reads as undefined. Both this and null leave `out` untouched, so the field
    // stays empty and decoding goes on.
    if (value.isUndefined() || value.isNull())
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

QString didNotStartText()
{
    return KitText::tr(
        "Claude Code is installed but didn't start. Install it again from the Claude Code page, then check again.");
}

} // namespace

QString versionFromOutput(QByteArrayView output)
{
    // Split at any white space, so a bare "2.1.348\n" gives no line feed
    // inside the version.
    const QString first = QString::fromUtf8(output).simplified().section(u' ', 0, 0);
    // Output such as "2.1.348 (Claude Code)" gives "2.1.348"; blank output has no first word and
    // ends up as "unknown".
    return first.isEmpty() ? QStringLiteral("unknown") : first;
}

std::optional<AuthStatus> AuthStatus::decode(QByteArrayView output)
{
    QJsonParseError error {};
    const QJsonDocument document = QJsonDocument::fromJson(output.toByteArray(), &error);
    // The parser also reports an error for text after the object, so a stray line around the JSON
    // makes the whole answer unreadable.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const QJsonValue loggedIn = object.value(u"loggedIn");
    // toBool() would turn a non-Boolean value into false and so report a signed-out user; the type
    // is checked first to keep "unreadable" apart from "signed out".
    if (!loggedIn.isBool())
        return std::nullopt;
    AuthStatus status;
    status.loggedIn = loggedIn.toBool();
    // One wrongly typed member rejects the whole answer: with "email": 5, decode returns none even
    // though "loggedIn" was read.
    if (!readOptionalText(object, u"authMethod", status.authMethod)
        || !readOptionalText(object, u"email", status.email)
        || !readOptionalText(object, u"subscriptionType", status.subscriptionType))
        return std::nullopt;
    return status;
}

ClaudeCodeStatus statusFromAuth(const QString &version, const std::optional<AuthStatus> &auth)
{
    // A tool that can't answer the sign-in query is too old for us.
    if (!auth)
        return ClaudeCodeStatus::outdated(version);
    if (!auth->loggedIn)
        return ClaudeCodeStatus::signedOut(version);
    // An absent authMethod compares unequal, so it counts as no subscription. For example,
    // "claude.ai" gives subscription true, while a missing or different method gives false; the
    // status is ready either way.
    return ClaudeCodeStatus::ready(version, auth->authMethod == claudeAccountMethod,
                                   ClaudeAccount {auth->email, auth->subscriptionType});
}

QCoro::Task<ClaudeCodeStatus> ClaudeCodeEngine::status()
{
    const std::optional<QString> executable = co_await findExecutable();
    if (!executable)
        co_return ClaudeCodeStatus::notInstalled();
    // No API key: the check never talks to the product's server.
    const QProcessEnvironment environment = co_await childEnvironment(*executable);

    const QStringList versionArguments {QStringLiteral("--version")};
    const QStringList authArguments {QStringLiteral("auth"), QStringLiteral("status")};
    // Declared outside the try block because the exit status and the output are both needed after
    // it.
    ToolResult versionRun;
    try {
        versionRun = co_await runTool(*executable, versionArguments, environment, m_options.toolLimit);
    } catch (const std::exception &) {
        co_return ClaudeCodeStatus::failed(didNotStartText());
    }
    // A run that ends with a non-zero status gives the same text as one that throws: in both cases
    // the tool is there but can't be used.
    if (versionRun.status != 0)
        co_return ClaudeCodeStatus::failed(didNotStartText());
    const QString version = versionFromOutput(versionRun.output);

    // Its exit status says nothing we need: "auth status" exits with 1 when
    // signed out, and still answers.
    std::optional<AuthStatus> auth;
    // If this run throws, `auth` stays empty and statusFromAuth reports the tool as outdated, not
    // as failed, since "--version" has already worked.
    try {
        const ToolResult authRun = co_await runTool(*executable, authArguments, environment, m_options.toolLimit);
        auth = AuthStatus::decode(authRun.output);
    } catch (const std::exception &) {
    }
    co_return statusFromAuth(version, auth);
}

QCoro::Task<QList<ClaudeModel>> ClaudeCodeEngine::models()
{
    const std::optional<QString> executable = co_await findExecutable();
    if (!executable)
        co_return QList<ClaudeModel> {};
    // Callers see no difference between a missing tool, a failed probe and a probe without an
    // answer: each gives an empty list.
    try {
        QList<ClaudeModel> found = co_await probeModels(*executable, m_options.probeLimit);
        co_return found;
    } catch (const std::exception &) {
    }
    co_return QList<ClaudeModel> {};
}

QStringList ClaudeCodeEngine::probeCommandLine()
{
    return {
        QStringLiteral("-p"),
        QStringLiteral("--input-format"), QStringLiteral("stream-json"),
        QStringLiteral("--output-format"), QStringLiteral("stream-json"),
        QStringLiteral("--verbose"),
        QStringLiteral("--strict-mcp-config"),
        QStringLiteral("--tools"), QStringLiteral("Read"),
        QStringLiteral("--permission-mode"), QStringLiteral("dontAsk"),
        QStringLiteral("--setting-sources"), QStringLiteral("project"),
    };
}

QCoro::Task<QList<ClaudeModel>> ClaudeCodeEngine::probeModels(QString executable, std::chrono::milliseconds limit) const
{
    const QProcessEnvironment environment = co_await childEnvironment(executable);
    QProcess process;
    // Registering comes before the run folder is made, so a refusal here leaves no folder behind
    // to remove.
    if (!m_children.add(process))
        throw PlatformError(PlatformError::Kind::launch, ChildProcesses::endedText());
    const QString runFolder = makeRunFolder();
    process.setProgram(executable);
    process.setArguments(probeCommandLine());
    process.setWorkingDirectory(runFolder);
    process.setProcessEnvironment(environment);
    // Nothing here reads the error channel, so it is discarded instead of being buffered in the
    // process object.
    process.setStandardErrorFile(QProcess::nullDevice());

    LineCutter lines;
    std::optional<QList<ClaudeModel>> answer;
    // Declared after `process`, `lines` and `answer`, so it is destroyed before them. As the
    // context object of both connections, it cuts them off before the state their handlers use is
    // gone.
    OneShot done;
    // A chunk may end in the middle of a line, so the cutter carries the unfinished part over to
    // the next chunk. Lines after the first answer are skipped and can't replace it.
    const auto consume = [&](QByteArrayView chunk) {
        for (const QByteArray &line : lines.append(chunk)) {
            if (answer)
                return;
            answer = ClaudeStreamParser::initializeModels(line);
        }
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, &done, [&] {
        consume(process.readAllStandardOutput());
        if (answer)
            done.fire();
    });
    // Reads what is still buffered, then tries a last line that had no line feed. It fires even
    // without an answer, so a process that exits early ends the wait before the limit.
    QObject::connect(&process, &QProcess::finished, &done, [&] {
        consume(process.readAllStandardOutput());
        if (const QByteArray rest = lines.takeRest(); !answer && !rest.isEmpty())
            answer = ClaudeStreamParser::initializeModels(rest);
        done.fire();
    });

    process.start(QIODevice::ReadWrite);
    const bool launched = co_await awaitLaunch(process);
    if (!launched) {
        removePaths({runFolder});
        throw PlatformError(PlatformError::Kind::launch, process.errorString());
    }
    // The limit counts from a successful launch, so a slow start does not use it up; the time
    // spent on the write below does count.
    const QDeadlineTimer deadline(limit);

    if (process.write(ClaudeStreamParser::initializeRequestLine()) < 0) {
        // The reason is copied before the process is stopped, because stopping may change the
        // error string.
        const QString reason = process.errorString();
        co_await stopProcess(process, m_options.killGrace);
        removePaths({runFolder});
        throw PlatformError(PlatformError::Kind::pipe, reason);
    }

    // (Not through a signal awaiter on `done`: `done` outlives the wait, and
    // an answer queued with the limit would resume the probe again later.)
    co_await awaitFired(done, std::chrono::milliseconds(deadline.remainingTime()));

    // An answer, the end of the output or the limit: the probe is over.
    process.closeWriteChannel();
    // The process is stopped before its working directory is removed, so it isn't still running in
    // a folder that is being deleted.
    co_await stopProcess(process, m_options.killGrace);
    removePaths({runFolder});
    co_return answer.value_or(QList<ClaudeModel> {});
}

} // namespace wenlo
