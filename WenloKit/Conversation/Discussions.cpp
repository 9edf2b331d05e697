/*
 * Opens a conversation about one open question or one draft, or continues the current one when it
 * is already about that subject. A new one is not started while a reply runs; otherwise the topic
 * is set before the first prompt goes out. The lower half keeps local copies of drafts current:
 * refreshDraft loads one through fetchDraft, then the other pending ones, and refreshes two lists
 * of the app.
 */
#include "ConversationModel.h"

#include "WenloKit/Drafts/RefinementPrompt.h"
#include "WenloKit/Support/Localization.h"

#include <QSet>

namespace wenlo {

void ConversationModel::discussQuestion(
    const OpenQuestion &question, const std::optional<QString> &subject, const std::optional<QString> &answer)
{
    // Tested before the busy check, so an answer to the question already under discussion reaches
    // submit even while a reply runs.
    if (m_question && m_question->id == question.id) {
        if (answer)
            submit(*answer);
        else
            send(KitText::tr("Ask me about it."));
        return;
    }
    if (m_status.isBusy())
        return;
    startNew(true);
    setQuestion(question);
    if (answer) {
        send(OpenQuestion::answerPrompt(question, subject, *answer), *answer);
    } else {
        send(OpenQuestion::workThroughPrompt({question}, subject),
            KitText::tr("Let's figure this out: %1").arg(question.question));
    }
}

void ConversationModel::discussDraft(const Draft &draft, const std::optional<EntityType> &type,
    const std::optional<QString> &currentTitle, const std::optional<QString> &message)
{
    if (discusses(draft.id)) {
        if (message)
            submit(*message);
        else
            send(KitText::tr("What would you change?"));
        return;
    }
    if (m_status.isBusy())
        return;
    startNew(true);
    setDraftTopic(draft.id);
    storeDraft(draft);
    appendItem(ItemKind::draft(draft.id));
    const QString prompt = draftRefinementPrompt(draft, type, currentTitle, message);
    send(prompt, message ? *message : KitText::tr("Let's go through this draft together."));
}

bool ConversationModel::discusses(const QUuid &draftID) const
{
    if (!m_draftTopic)
        return false;
    // A draft matches as the topic itself or as its newest revision: with topic A replaced by B
    // and B by C, both A and C match.
    return *m_draftTopic == draftID || currentDraftID(*m_draftTopic) == draftID;
}

QUuid ConversationModel::currentDraftID(const QUuid &draftID) const
{
    QUuid current = draftID;
    QSet<QUuid> visited;
    while (true) {
        const auto found = m_drafts.constFind(current);
        // The walk stops at a draft that isn't loaded, has no successor or was seen before. The
        // last case ends a loop: A to B to A returns A instead of running for ever.
        if (found == m_drafts.cend() || !found->supersededBy || visited.contains(current))
            return current;
        visited.insert(current);
        current = *found->supersededBy;
    }
}

QCoro::Task<> ConversationModel::fetchDraft(QUuid id)
{
    const QPointer<ConversationModel> self(this);
    std::optional<Draft> loaded;
    try {
        loaded = co_await m_app.loadDraft(id);
    } catch (const std::exception &) {
    }
    if (!self)
        co_return;
    // A card of the draft shows the failure rather than waiting for ever.
    QSet<QUuid> failed = m_failedDrafts;
    // A later success clears the failure mark.
    if (loaded) {
        storeDraft(*loaded);
        failed.remove(id);
    } else {
        failed.insert(id);
    }
    setFailedDrafts(std::move(failed));
}

QCoro::Task<> ConversationModel::refreshDraft(QUuid id)
{
    const QPointer<ConversationModel> self(this);
    ConversationApp &app = m_app;
    co_await fetchDraft(id);
    const bool loaded = self && !self->m_failedDrafts.contains(id);
    if (loaded) {
        // Accepting, dismissing or revising one draft can change the others
        // of the same entry.
        const QHash<QUuid, Draft> known = m_drafts;
        // Walks a copy, since m_drafts can change while each load is awaited. A draft that fails
        // to load here is skipped without being marked as failed.
        for (auto it = known.cbegin(); it != known.cend(); ++it) {
            if (it.key() == id || it->status != DraftStatus::pending)
                continue;
            try {
                const Draft other = co_await app.loadDraft(it.key());
                if (!self)
                    break;
                storeDraft(other);
            } catch (const std::exception &) {
            }
        }
    }
    // Reached even when the load failed or the model is gone, which is why app was bound before
    // the first wait.
    app.refresh(ConversationApp::List::inbox);
    app.refresh(ConversationApp::List::openQuestions);
}

void ConversationModel::reloadDraft(const QUuid &id)
{
    TaskHandle::start([this, id](std::stop_token) { return refreshDraft(id); });
}

} // namespace wenlo
