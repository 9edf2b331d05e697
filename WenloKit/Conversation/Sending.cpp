/*
 * Takes a user's message from the input to the Claude channel, and stops a reply under way. A
 * message given while a turn is busy waits in m_waiting; otherwise it becomes a transcript item at
 * once and a delivery task is started. The delivery makes the saved conversation first, then
 * schedules the save of its items, starts a run if there is no channel, and sends last. The
 * coroutines here can outlive their conversation, so after a wait they check that it is still
 * theirs before they change its state.
 */
#include "ConversationModel.h"

#include "WenloKit/Support/ContinuousClock.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Log.h"
#include "WenloKit/Support/Text.h"

using namespace Qt::StringLiterals;

namespace wenlo {

namespace {

QStringList namesOf(const QList<ConversationAttachment> &attachments)
{
    QStringList names;
    for (const ConversationAttachment &attachment : attachments)
        names.append(attachment.name);
    return names;
}

// What the saved conversation is called: the shown text, else the first
// file's name.
QString titleFor(const QString &text, const QStringList &names)
{
    if (!text.isEmpty())
        return text;
    if (!names.isEmpty())
        return names.constFirst();
    return KitText::tr("Conversation");
}

} // namespace

// Returns false only when there is neither text nor a file, so the caller can tell that nothing
// was taken. Text of spaces alone counts as empty.
bool ConversationModel::submit(const QString &text)
{
    const QString message = text.trimmed();
    if (message.isEmpty() && m_attachments.isEmpty())
        return false;
    if (!m_status.isBusy()) {
        send(message);
        return true;
    }
    QList<WaitingMessage> waiting = m_waiting;
    // The files go into the queue with their message and leave the input, so the next message
    // starts without them.
    waiting.append({QUuid::createUuid(), message, m_attachments});
    setWaiting(std::move(waiting));
    setAttachments({});
    return true;
}

void ConversationModel::send(const QString &text, const std::optional<QString> &shown, const std::optional<QStringList> &files)
{
    if (m_status.isBusy())
        return;
    const QString message = text.trimmed();
    if (message.isEmpty() && m_attachments.isEmpty())
        return;
    // The names are read before setAttachments({}) empties the list.
    const QStringList names = namesOf(m_attachments);
    // Only the transcript and the title use the shown text; Claude still receives the message
    // itself.
    const QString itemText = shown.value_or(message);
    appendItem(ItemKind::user(itemText, files.value_or(names)));
    setAttachments({});
    beginDelivery(attachmentNote(message, names), titleFor(itemText, names));
}

void ConversationModel::sendWaiting()
{
    if (m_status.isBusy() || m_waiting.isEmpty())
        return;
    // Each waiting message keeps its own item, but all go out as one turn: "a" and "b" are
    // delivered as "a", a blank line, then "b".
    const QList<WaitingMessage> all = m_waiting;
    setWaiting({});
    QStringList messages;
    for (const WaitingMessage &waiting : all) {
        const QStringList names = namesOf(waiting.attachments);
        m_items.append(Item::make(ItemKind::user(waiting.text, names)));
        messages.append(attachmentNote(waiting.text, names));
    }
    // The items were added to m_items directly, so one signal covers them all.
    Q_EMIT itemsChanged();
    const WaitingMessage &first = all.constFirst();
    beginDelivery(messages.join(u"\n\n"_s), titleFor(first.text, namesOf(first.attachments)));
}

QString ConversationModel::takeWaiting()
{
    QStringList texts;
    QList<Attachment> attachments;
    for (const WaitingMessage &waiting : std::as_const(m_waiting)) {
        if (!waiting.text.isEmpty())
            texts.append(waiting.text);
        attachments += waiting.attachments;
    }
    // Files of waiting messages come before those now in the input, which keeps the order they
    // were given in.
    attachments += m_attachments;
    setAttachments(std::move(attachments));
    setWaiting({});
    return texts.join(u"\n\n"_s);
}

void ConversationModel::beginDelivery(QString message, QString title)
{
    // An open channel skips the connecting step. The status changes before the task starts, not
    // after its first wait.
    setStatus(m_channel ? Status::responding() : Status::connecting());
    // The task holds the model strongly: the model lives as long as the
    // application.
    m_delivery = TaskHandle::start([this, message = std::move(message), title = std::move(title)](std::stop_token) {
        return deliver(message, title);
    });
}

QCoro::Task<> ConversationModel::deliver(QString message, QString title)
{
    // The delivery belongs to the conversation it began in: after every wait
    // it stops when that one was replaced (or the model destroyed, a test's).
    const Owner owner = this->owner();
    try {
        // persist() does nothing without a conversation ID, so the conversation has to exist
        // before it is called.
        if (!m_conversationID)
            co_await createSavedConversation(title);
        else if (m_unsavedSession)
            co_await storeSession(*m_unsavedSession);
        if (!owner)
            co_return;
        persist();
        if (!m_channel)
            co_await startRun();
        if (!owner)
            co_return;
        setStatus(Status::responding());
        m_lastMessage = message;
        m_outputSinceSend = false;
        // The local pointer keeps the channel alive through the wait even if m_channel is dropped
        // meanwhile.
        if (const std::shared_ptr<ConversationChannel> channel = m_channel)
            co_await channel->send(message);
    } catch (const std::exception &error) {
        if (owner)
            fail(QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> ConversationModel::createSavedConversation(QString title)
{
    constexpr qsizetype limit = 60;
    // A title of 75 characters becomes its first 59 and an ellipsis, 60 in all.
    if (characterCount(title) > limit)
        title = leftCharacters(title, limit - 1) + u'…';
    const Owner owner = this->owner();
    // What was said before the conversation exists, and where to save it.
    QList<SavedMessage> opening;
    for (qsizetype i = m_persistedCount; i < m_items.size(); ++i)
        opening.append(SavedMessage::fromItem(m_items[i].kind));
    ConversationApp::MessageSaver saver = m_app.messageSaver();
    const SavedConversation created = co_await m_app.createConversation(title);
    if (!owner) {
        // The server made it, titled with what was said, after this
        // conversation was left: what was said is kept in it, in the
        // workspace it was made in. (Without the model, the application
        // side may be gone as well.)
        if (!owner.model || !saver)
            co_return;
        try {
            co_await saver(created.id, std::move(opening));
        } catch (const std::exception &error) {
            qCWarning(conversationLog) << "Couldn't save the conversation:" << error.what();
        }
        co_return;
    }
    setConversationID(created.id);
    const QUuid session = QUuid::createUuid();
    setClaudeSessionID(session);
    // Marked as unsaved before the update: if that throws, deliver() reports the failure, and the
    // next delivery takes the storeSession() path instead of creating a second conversation.
    m_unsavedSession = session;
    co_await m_app.updateConversation(created.id, std::nullopt, session);
    if (owner && m_unsavedSession == session)
        m_unsavedSession.reset();
}

// Needs m_conversationID to be set. On failure m_unsavedSession stays, so the next delivery tries
// again.
QCoro::Task<> ConversationModel::storeSession(QUuid session)
{
    // A later failure to store it again does not hold the message back.
    const QPointer<ConversationModel> self(this);
    try {
        co_await m_app.updateConversation(*m_conversationID, std::nullopt, session);
        if (self && m_unsavedSession == session)
            m_unsavedSession.reset();
    } catch (const std::exception &error) {
        qCWarning(conversationLog) << "Couldn't store the Claude session:" << error.what();
    }
}

// ---- stopping --------------------------------------------------------------

void ConversationModel::stop()
{
    if (!m_status.isBusy() || m_stopping)
        return;
    m_stopping = true;
    TaskHandle::start([this, delivery = m_delivery](std::stop_token) { return finishStop(delivery ? &*delivery : nullptr); });
}

QCoro::Task<> ConversationModel::finishStop(const TaskHandle *delivery)
{
    const Owner owner = this->owner();
    // Never interrupt before the message being delivered went out.
    if (delivery)
        co_await delivery->finished();
    if (!owner || !m_stopping || m_status.statusCase() != Status::Case::responding || !m_channel)
        co_return;
    // The token tells after the grace period whether this is still the channel that was
    // interrupted.
    const QUuid token = m_channelToken;
    try {
        const std::shared_ptr<ConversationChannel> channel = m_channel;
        co_await channel->interrupt();
    } catch (const std::exception &) {
    }
    if (!owner)
        co_return;
    // A failed interrupt also ends up here, and the turn then gets the same grace to end by
    // itself.
    co_await sleepContinuous(m_timing.stopGrace);
    if (!owner || !m_stopping || m_status.statusCase() != Status::Case::responding || m_channelToken != token)
        co_return;
    qCCritical(conversationLog) << "A stopped turn didn't end; ending it here";
    revealAll();
    m_held.clear();
    // No event ended the turn in time, so one is made here and applied.
    apply(ClaudeEvent::turnFinished(u"Stopped"_s));
}

} // namespace wenlo
