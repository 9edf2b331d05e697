#pragma once

// The seam between the application and the local Claude Code tool: the
// engine that checks the tool, lists its models and starts runs, and the
// channel of one running session. Everything else sees only these.

#include "WenloKit/ClaudeCode/ClaudeCodeError.h"
#include "WenloKit/ClaudeCode/ClaudeCodeStatus.h"
#include "WenloKit/ClaudeCode/ClaudeEvent.h"
#include "WenloKit/ClaudeCode/ClaudeEventStream.h"
#include "WenloKit/ClaudeCode/ClaudeModel.h"
#include "WenloKit/Support/Hashing.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

namespace wenlo {

// Whether a run starts a fresh Claude Code session or continues one; both
// carry the session's id.
class ClaudeSession
{
public:
    // `new` is a keyword, so that case is spelled new_.
    enum class Case { new_, resume };

    // A fresh session under this id ("--session-id").
    static ClaudeSession new_(QUuid id) { return ClaudeSession(Case::new_, id); }
    // Continue the session with this id ("--resume").
    static ClaudeSession resume(QUuid id) { return ClaudeSession(Case::resume, id); }

    Case sessionCase() const { return m_case; }
    bool isNew() const { return m_case == Case::new_; }
    bool isResume() const { return m_case == Case::resume; }
    QUuid id() const { return m_id; }

    bool operator==(const ClaudeSession &) const = default;

    friend size_t qHash(const ClaudeSession &session, size_t seed = 0)
    {
        return hashAll(seed, int(session.m_case), session.m_id);
    }

private:
    ClaudeSession(Case sessionCase, QUuid id)
        : m_case(sessionCase)
        , m_id(id)
    { }

    Case m_case;
    QUuid m_id;
};

// Everything one run needs. The caller owns `directory`; nothing here ever
// removes it.
struct ConversationSetup
{
    ConversationSetup(QString directory, QUrl serverURL, QString apiKey, QString model, std::optional<QString> effort,
        QString systemPrompt, ClaudeSession session, std::optional<QUuid> conversationID)
        : directory(std::move(directory))
        , serverURL(std::move(serverURL))
        , apiKey(std::move(apiKey))
        , model(std::move(model))
        , effort(std::move(effort))
        , systemPrompt(std::move(systemPrompt))
        , session(session)
        , conversationID(conversationID)
    { }

    // The local path of the folder the run works in (Claude Code's working
    // folder).
    QString directory;
    // The server's base address; the MCP endpoint is this with "mcp" appended.
    QUrl serverURL;
    // Reaches Claude Code only through the child's environment.
    QString apiKey;
    // Passed with "--model".
    QString model;
    // Passed with "--effort"; none leaves the option out.
    std::optional<QString> effort;
    // Appended to Claude Code's own system prompt.
    QString systemPrompt;
    ClaudeSession session;
    // The saved conversation this run belongs to (an MCP header).
    std::optional<QUuid> conversationID;
    // The routine run this run carries out (an MCP header); the routine
    // runner sets it after construction.
    std::optional<QUuid> routineRunID;

    bool operator==(const ConversationSetup &) const = default;
};

// One running Claude Code session. Destroying the last reference does not
// stop the process; end a run with close().
class ConversationChannel
{
public:
    virtual ~ConversationChannel();
    ConversationChannel(const ConversationChannel &) = delete;
    ConversationChannel &operator=(const ConversationChannel &) = delete;

    // The run's events in the order of the process's output, buffered without
    // limit, so none is lost before the first read. The stream ends after the
    // output has ended, the process has exited and its run folder is gone;
    // a process that exited by itself with a failure status ends with a
    // turnFinished event carrying an error text.
    ClaudeEventStream &events() { return m_events; }

    // Writes one user message line. Throws ClaudeCodeError::notRunning when
    // the process has ended, or the write's error.
    virtual QCoro::Task<> send(QString text) = 0;
    // Writes one interrupt request line; throws like send().
    virtual QCoro::Task<> interrupt() = 0;
    // Closes the process's input at once and never fails; a process still
    // running gets an interrupt signal 3 seconds later and a terminate
    // signal 2 seconds after that. The events end once its output has ended.
    virtual void close() = 0;

protected:
    ConversationChannel();

    ClaudeEventStream m_events;
};

// The local Claude Code tool, as the monitor, the conversation models and
// the routine runner see it.
class ConversationEngine
{
public:
    virtual ~ConversationEngine();

    // Never fails: problems become notInstalled, failed or outdated; never
    // checking.
    virtual QCoro::Task<ClaudeCodeStatus> status() = 0;
    // Returns once the process has been launched. Throws
    // ClaudeCodeError::notInstalled, a file-system error when the run folder
    // or its configuration can't be written, or
    // ClaudeCodeError::couldNotStart when the launch fails.
    virtual QCoro::Task<std::shared_ptr<ConversationChannel>> start(ConversationSetup setup) = 0;
    // Never fails: every problem gives an empty list.
    virtual QCoro::Task<QList<ClaudeModel>> models() = 0;

protected:
    ConversationEngine() = default;
};

} // namespace wenlo
