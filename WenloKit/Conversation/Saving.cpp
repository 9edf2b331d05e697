#include "ConversationModel.h"

#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Support/Log.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace wenlo {

namespace {

std::optional<QUuid> workspaceOf(const ConversationApp &app)
{
    const std::optional<Account> account = app.account();
    return account ? std::optional(account->workspace.id) : std::nullopt;
}

} // namespace

void ConversationModel::startNew(bool keepAttachments)
{
    persist();
    const QList<Attachment> kept = keepAttachments ? m_attachments : QList<Attachment>();
    const std::optional<QString> oldFolder = m_directory;

    // Work of the old conversation still under way stops where it is.
    ++m_generation;
    dropChannel();
    if (m_revealTask) {
        m_revealTask->cancel();
        m_revealTask.reset();
    }
    m_unrevealed.clear();
    m_held.clear();
    m_heldEnd.reset();

    m_directory.reset();
    setItems({});
    setDrafts({});
    setFailedDrafts({});
    setAttachments({});
    setWaiting({});
    m_stopping = false;
    setToolCalls({});
    setStatus(Status::idle());
    setRunningModel(std::nullopt);
    setConversationID(std::nullopt);
    setQuestion(std::nullopt);
    setDraftTopic(std::nullopt);
    setClaudeSessionID(std::nullopt);
    m_unsavedSession.reset();
    m_resumable = false;
    m_resuming = false;
    m_persistedCount = 0;

    // The other conversation model may have changed the stored choice.
    applyStoredChoice();

    if (oldFolder) {
        if (!kept.isEmpty())
            carryAttachments(kept, *oldFolder);
        QDir(*oldFolder).removeRecursively();
    }
}

void ConversationModel::endWithWorkspace()
{
    // The reply's text so far is complete, as after Stop; the saves bind
    // to the workspace still signed in to, and the old conversation sends
    // nothing after this (its work stops with the generation).
    endStreaming();
    startNew(false);
}

void ConversationModel::persist()
{
    if (!m_conversationID)
        return;
    qsizetype end = m_items.size();
    // A text still arriving is saved once it is complete.
    if (end > 0 && m_items.constLast().isStreaming)
        --end;
    if (m_persistedCount >= end)
        return;
    const qsizetype start = m_persistedCount;
    QList<SavedMessage> messages;
    for (qsizetype i = start; i < end; ++i)
        messages.append(SavedMessage::fromItem(m_items[i].kind));
    m_persistedCount = end;

    const QUuid id = *m_conversationID;
    const QPointer<ConversationModel> self(this);
    std::optional<TaskHandle> previous = m_persistTask;
    const quint64 epoch = m_saveEpoch;
    // Bound now to the workspace the conversation is held in: a save that
    // runs after that workspace was left still goes there, never to the
    // next.
    ConversationApp::MessageSaver saver = m_app.messageSaver();
    // The closure outlives the save, so the save reads the previous task
    // from it.
    m_persistTask = TaskHandle::start([self, saver = std::move(saver), previous, id, messages, start, epoch](
                                          std::stop_token) {
        return save(self, saver, previous ? &*previous : nullptr, id, messages, start, epoch);
    });
}

QCoro::Task<> ConversationModel::save(QPointer<ConversationModel> self, ConversationApp::MessageSaver saver,
    const TaskHandle *previous, QUuid id, QList<SavedMessage> messages, qint64 start, quint64 epoch)
{
    // Each save waits for the one before, so the server receives the
    // messages in the transcript's order.
    if (previous)
        co_await previous->finished();
    // A save before this one failed after this one was scheduled: its items
    // are sent again from there, these with them, so nothing is sent out of
    // order or twice.
    // (Without the model, the application side may be gone as well.)
    if (!self || (self->m_conversationID == id && self->m_saveEpoch != epoch))
        co_return;
    try {
        if (!saver)
            throw WenloError::unauthenticated();
        co_await saver(id, messages);
    } catch (const std::exception &error) {
        qCWarning(conversationLog) << "Couldn't save the conversation:" << error.what();
        if (self && self->m_conversationID == id) {
            self->m_persistedCount = std::min(self->m_persistedCount, start);
            ++self->m_saveEpoch;
        }
    }
}

QCoro::Task<> ConversationModel::openSaved(QUuid id)
{
    const QPointer<ConversationModel> self(this);
    const std::optional<QUuid> workspace = workspaceOf(m_app);
    const ConversationTranscript transcript = co_await m_app.loadConversation(id);
    // A conversation of a workspace left meanwhile is not opened in the next.
    if (!self || workspaceOf(m_app) != workspace)
        co_return;
    startNew(false);
    setConversationID(transcript.conversation.id);
    setClaudeSessionID(transcript.conversation.claudeSessionID);
    m_resumable = transcript.conversation.claudeSessionID.has_value();
    QList<Item> items;
    for (const SavedMessage &message : transcript.messages) {
        if (auto kind = ItemKind::fromSaved(message))
            items.append(Item::make(std::move(*kind)));
    }
    m_persistedCount = items.size();
    setItems(items);
    for (const Item &item : std::as_const(items)) {
        if (const auto *draft = item.kind.asDraft())
            TaskHandle::start([this, draftID = draft->id](std::stop_token) { return refreshDraft(draftID); });
    }
}

std::optional<QString> ConversationModel::replayLine(const Item &item) const
{
    const ItemKind &kind = item.kind;
    if (const auto *user = kind.asUser())
        return u"Me: "_s + user->text;
    if (const auto *assistant = kind.asAssistant())
        return u"You: "_s + assistant->text;
    if (const auto *draft = kind.asDraft()) {
        const auto found = m_drafts.constFind(draft->id);
        if (found == m_drafts.cend())
            return std::nullopt;
        return u"(You proposed a draft: "_s + found->title + u')';
    }
    if (const auto *question = kind.asQuestion())
        return u"(You recorded an open question: "_s + question->text + u')';
    if (const auto *email = kind.asEmail())
        return u"(You proposed an email: "_s + email->preview.subject + u')';
    return std::nullopt;
}

QString ConversationModel::resumeTranscript(const QString &lastMessage) const
{
    constexpr qsizetype replayed = 40;
    const qsizetype before = std::max<qsizetype>(m_items.size() - 1, 0);
    QStringList lines;
    for (qsizetype i = std::max<qsizetype>(before - replayed, 0); i < before; ++i) {
        if (auto line = replayLine(m_items[i]))
            lines.append(std::move(*line));
    }
    if (lines.isEmpty())
        return lastMessage;
    return u"We're continuing an earlier conversation. Here's what was said:\n\n"_s + lines.join(u'\n')
        + u"\n\nNow: "_s + lastMessage;
}

} // namespace wenlo
