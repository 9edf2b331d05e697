/*
 * Takes the events of a Claude run in order and turns them into transcript items, tool calls and
 * status. While text is still being revealed, later events wait in m_held and the run's end in
 * m_heldEnd, so that nothing overtakes the text before it; releaseHeld lets them through
 * afterwards. A turn ends in finishTurn or fail, and both complete the streaming item first.
 */
#include "ConversationModel.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Log.h"

namespace wenlo {

void ConversationModel::receive(ClaudeEvent event)
{
    // A text piece may join a running reveal, as it only adds to the backlog. Once one event is
    // held, text pieces queue behind it too: piece, tool call, piece must not become piece, piece,
    // tool call.
    if (m_held.isEmpty() && (!m_revealTask || event.isTextDelta())) {
        apply(event);
        return;
    }
    m_held.append(std::move(event));
    qCDebug(conversationLog, "Held %s (%lld waiting for the reveal)", qUtf8Printable(m_held.constLast().logDescription()),
        qlonglong(m_held.size()));
}

void ConversationModel::apply(const ClaudeEvent &event)
{
    switch (event.eventCase()) {
    case ClaudeEvent::Case::started: {
        const auto &started = *event.asStarted();
        if (!started.model.isEmpty())
            setRunningModel(started.model);
        if (!started.wenloConnected)
            appendItem(ItemKind::error(
                KitText::tr("Claude Code couldn't connect to Wenlo. Check that the Wenlo server is reachable.")));
        return;
    }
    case ClaudeEvent::Case::textDelta:
    case ClaudeEvent::Case::text:
    case ClaudeEvent::Case::toolCall:
        m_outputSinceSend = true;
        m_resuming = false;
        applyOutput(event);
        return;
    case ClaudeEvent::Case::toolResult: {
        const auto &result = *event.asToolResult();
        const auto pending = m_toolCalls.constFind(result.id);
        if (pending == m_toolCalls.cend())
            return;
        // Copied because the map that the iterator points into is replaced below.
        const ToolCall call = *pending;
        QHash<QString, ToolCall> calls = m_toolCalls;
        calls.remove(result.id);
        setToolCalls(std::move(calls));
        // Failures of a reply being stopped are the stop's doing.
        if (result.isError && m_stopping)
            return;
        applyToolResult(call.name, call.input, result.text, result.isError);
        return;
    }
    case ClaudeEvent::Case::turnFinished:
        finishTurn(event.asTurnFinished()->errorText);
        return;
    case ClaudeEvent::Case::notice:
        appendItem(ItemKind::notice(event.asNotice()->text));
        return;
    }
}

void ConversationModel::finishTurn(const std::optional<QString> &errorText)
{
    endStreaming();
    // A stopped turn ends idle, even when it reports an error; the calls still open are then
    // cleared, as the turn that made them is over.
    if (m_stopping) {
        m_stopping = false;
        if (errorText)
            setToolCalls({});
    } else if (errorText) {
        dropEchoOf(*errorText);
        // Only a resumed run that has produced nothing since the send is replayed. Returning early
        // skips the idle status and the waiting messages, since the reply is still owed.
        if (m_resuming && !m_outputSinceSend && m_lastMessage) {
            // The earlier session could not go on: start a new one and tell
            // it what was said.
            retryWithoutResume(*m_lastMessage);
            return;
        }
        fail(*errorText);
        return;
    }
    setStatus(Status::idle());
    persist();
    sendWaiting();
}

void ConversationModel::dropEchoOf(const QString &errorText)
{
    // Claude Code also writes a failed request as the reply's text ("API
    // Error: 400 …"); the error line says it once.
    if (m_items.isEmpty())
        return;
    const auto *assistant = m_items.constLast().kind.asAssistant();
    if (!assistant || assistant->text.trimmed() != errorText.trimmed())
        return;
    m_items.removeLast();
    Q_EMIT itemsChanged();
}

void ConversationModel::releaseHeld()
{
    // Applying a held text piece can start a new reveal, which stops the loop and leaves the rest
    // for the next release.
    while (!m_revealTask && !m_held.isEmpty())
        apply(m_held.takeFirst());
    if (!m_revealTask && m_held.isEmpty() && m_heldEnd)
        runEnded(*std::exchange(m_heldEnd, std::nullopt));
}

void ConversationModel::runEnded(const QUuid &token)
{
    if (token != m_channelToken)
        return;
    // Handled now, the end would find the status still busy and fail a reply whose turnFinished is
    // merely held.
    if (m_revealTask || !m_held.isEmpty()) {
        m_heldEnd = token;
        return;
    }
    setChannel(nullptr);
    m_listener.reset();
    if (m_status.isBusy())
        fail(KitText::tr("Claude Code ended the conversation."));
}

void ConversationModel::fail(const QString &text)
{
    endStreaming();
    // When the failure comes from a held event, this also ends the loop in releaseHeld.
    m_held.clear();
    m_stopping = false;
    setStatus(Status::failed(text));
    appendItem(ItemKind::error(text));
    persist();
    sendWaiting();
}

void ConversationModel::endStreaming()
{
    // Must come first: revealAll finds its item by the streaming flag, and with the flag cleared
    // the unrevealed rest would be dropped.
    revealAll();
    if (!m_items.isEmpty() && m_items.constLast().isStreaming) {
        m_items.last().isStreaming = false;
        Q_EMIT itemsChanged();
    }
}

void ConversationModel::revealAll()
{
    if (m_revealTask) {
        m_revealTask->cancel();
        m_revealTask.reset();
    }
    if (!m_unrevealed.isEmpty()) {
        if (const auto streaming = streamingAssistant()) {
            m_items[streaming->first].kind = ItemKind::assistant(streaming->second + m_unrevealed);
            Q_EMIT itemsChanged();
        }
        m_unrevealed.clear();
    }
}

} // namespace wenlo
