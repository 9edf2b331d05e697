/*
 * Shows streamed text a few characters at a time. Pieces gather in m_unrevealed, revealStep moves
 * some into the last item, and revealLoop repeats that after each pause until nothing waits, then
 * calls releaseHeld for the events held meanwhile. m_revealTask stays set while steps remain,
 * which tells receive to hold what isn't a text piece.
 */
#include "ConversationModel.h"

#include "WenloKit/Support/ContinuousClock.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace {

// Six characters a step while little waits; a thirtieth of a long backlog.
qsizetype revealStepSize(qsizetype waiting)
{
    // The two rules meet at 180, where a thirtieth is 6, so a longer backlog never gets a smaller
    // step: 179 gives 6 and 300 gives 10.
    return waiting < 180 ? 6 : waiting / 30;
}

} // namespace

std::optional<std::pair<qsizetype, QString>> ConversationModel::streamingAssistant() const
{
    if (m_items.isEmpty())
        return std::nullopt;
    const Item &last = m_items.constLast();
    if (!last.isStreaming || !last.kind.isAssistant())
        return std::nullopt;
    return std::pair {m_items.size() - 1, last.kind.asAssistant()->text};
}

void ConversationModel::applyOutput(const ClaudeEvent &event)
{
    if (const auto *delta = event.asTextDelta()) {
        if (!streamingAssistant()) {
            m_items.append(Item {QUuid::createUuid(), ItemKind::assistant(QString()), true});
            Q_EMIT itemsChanged();
        }
        m_unrevealed += delta->text;
        // The first step needs no pause. Of 20 characters, 6 show at once and the loop adds 6, 6
        // and 2; a piece of up to 6 starts no loop.
        if (m_revealTask || !revealStep())
            return;
        const QPointer<ConversationModel> self(this);
        m_revealTask = TaskHandle::start([self](std::stop_token stop) { return revealLoop(self, std::move(stop)); });
    } else if (const auto *text = event.asText()) {
        // Ends the loop first, so that no later step adds to the complete text.
        revealAll();
        if (const auto streaming = streamingAssistant()) {
            // The complete text replaces what the pieces gave.
            Item &item = m_items[streaming->first];
            item.kind = ItemKind::assistant(text->text);
            item.isStreaming = false;
            Q_EMIT itemsChanged();
        } else if (!text->text.isEmpty()) {
            appendItem(ItemKind::assistant(text->text));
        }
    } else if (const auto *call = event.asToolCall()) {
        // The answer written before the call is complete before anything of
        // the call shows.
        endStreaming();
        QHash<QString, ToolCall> calls = m_toolCalls;
        calls.insert(call->id, ToolCall {call->name, call->input});
        setToolCalls(std::move(calls));
    }
}

bool ConversationModel::revealStep()
{
    const auto streaming = streamingAssistant();
    if (m_unrevealed.isEmpty() || !streaming) {
        m_unrevealed.clear();
        m_revealTask.reset();
        return false;
    }
    const qsizetype waiting = characterCount(m_unrevealed);
    const QString step = leftCharacters(m_unrevealed, revealStepSize(waiting));
    // Steps are counted in characters but removed by their length in QChars, as one character can
    // take several.
    m_unrevealed.remove(0, step.size());
    m_items[streaming->first].kind = ItemKind::assistant(streaming->second + step);
    Q_EMIT itemsChanged();
    // Must be reset before revealLoop calls releaseHeld, which does nothing while a reveal task is
    // set.
    if (m_unrevealed.isEmpty())
        m_revealTask.reset();
    return !m_unrevealed.isEmpty();
}

QCoro::Task<> ConversationModel::revealLoop(QPointer<ConversationModel> model, std::stop_token stop)
{
    while (true) {
        if (!model)
            co_return;
        co_await sleepContinuous(model->m_timing.revealInterval, stop);
        // During the pause the model may have gone or revealAll may have cancelled the task.
        if (stop.stop_requested() || !model)
            co_return;
        if (!model->revealStep())
            break;
    }
    model->releaseHeld();
}

} // namespace wenlo
