/*
 * Starts, replaces and listens to the Claude run behind a conversation. startRun settles the
 * session, opens a channel and starts listen, which passes events to receive until they end. Each
 * run gets its own token and dropping it changes the token, so what an old listener still delivers
 * is ignored. When a resumed session fails before any output, retryWithoutResume starts a new one
 * and replay sends it the conversation so far.
 */
#include "ConversationModel.h"

#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Support/Log.h"

namespace wenlo {

QCoro::Task<> ConversationModel::startRun()
{
    const QString folder = ensureFolder();

    ClaudeSession session = ClaudeSession::new_(QUuid());
    if (m_resumable && m_claudeSessionID) {
        session = ClaudeSession::resume(*m_claudeSessionID);
    } else {
        // An id that is already set names the new session, which is how the one made in replay
        // gets here.
        const QUuid id = m_claudeSessionID.value_or(QUuid::createUuid());
        setClaudeSessionID(id);
        session = ClaudeSession::new_(id);
    }
    // The permission to resume is used up here: this run remembers that it resumed, and the next
    // start does so only if m_resumable is set again.
    m_resuming = m_resumable;
    m_resumable = false;

    const std::optional<QString> apiKey = m_app.apiKey();
    if (!apiKey || !m_app.account())
        throw WenloError::unauthenticated();

    const std::optional<ClaudeEffort> effort = effectiveEffort();
    ConversationSetup setup(folder, m_app.serverURL(), *apiKey, m_model,
        effort ? std::optional<QString>(effort->id) : std::nullopt, systemPrompt(), session, m_conversationID);
    const Owner owner = this->owner();
    std::shared_ptr<ConversationChannel> channel = co_await m_engine.start(std::move(setup));
    // A run that came up after its conversation was replaced is ended at once.
    if (!owner) {
        channel->close();
        co_return;
    }
    // A run is never replaced without being closed.
    if (m_channel)
        dropChannel();
    const QPointer<ConversationModel> self(this);
    const QUuid token = QUuid::createUuid();
    setChannel(channel);
    m_channelToken = token;
    // The lambda only hands over its captures. listen takes them by value, so they last as long as
    // the coroutine, and the QPointer doesn't keep the model alive.
    m_listener = TaskHandle::start([channel, self, token](std::stop_token stop) {
        return listen(channel, self, token, std::move(stop));
    });
}

std::shared_ptr<ConversationChannel> ConversationModel::dropChannel()
{
    std::shared_ptr<ConversationChannel> channel = m_channel;
    if (channel)
        setChannel(nullptr);
    // From here on, listen and runEnded reject the old run by its token, even if its listener is
    // still finishing.
    m_channelToken = QUuid::createUuid();
    if (m_listener) {
        m_listener->cancel();
        m_listener.reset();
    }
    // Closing returns at once; the process is ended on its own schedule.
    if (channel)
        channel->close();
    return channel;
}

void ConversationModel::retryWithoutResume(QString lastMessage)
{
    m_resuming = false;
    // What the failed run still reports (the error of its exit, the end of
    // its events) belongs to a run that is over.
    dropChannel();
    // The owner is taken now, so replay gives up if the conversation is replaced before it runs.
    // startRun has already cleared m_resumable, so the new run doesn't count as resumed and its
    // failure isn't replayed again.
    TaskHandle::start([this, lastMessage = std::move(lastMessage), conversation = owner()](std::stop_token) {
        return replay(lastMessage, conversation);
    });
}

QCoro::Task<> ConversationModel::replay(QString lastMessage, Owner owner)
{
    if (!owner)
        co_return;
    // Without a new id, startRun would reuse that of the session that failed.
    const QUuid session = QUuid::createUuid();
    setClaudeSessionID(session);
    m_unsavedSession = session;
    if (m_conversationID) {
        co_await storeSession(session);
        if (!owner)
            co_return;
    }
    try {
        co_await startRun();
    } catch (const std::exception &error) {
        if (owner)
            fail(QString::fromUtf8(error.what()));
        co_return;
    }
    if (!owner)
        co_return;
    m_outputSinceSend = false;
    // The local copy keeps the channel alive during the send, even if the run is dropped
    // meanwhile.
    if (const std::shared_ptr<ConversationChannel> channel = m_channel) {
        try {
            co_await channel->send(resumeTranscript(lastMessage));
        } catch (const std::exception &error) {
            if (owner)
                fail(QString::fromUtf8(error.what()));
        }
    }
}

QCoro::Task<> ConversationModel::listen(
    std::shared_ptr<ConversationChannel> channel, QPointer<ConversationModel> model, QUuid token, std::stop_token stop)
{
    while (true) {
        std::optional<ClaudeEvent> event = co_await channel->events().next(stop);
        if (!event)
            break;
        // Checked after each wait, since the run may have been dropped in the meantime; its event
        // is then discarded.
        if (!model || model->m_channelToken != token)
            co_return;
        model->receive(std::move(*event));
    }
    qCDebug(conversationLog) << "Claude Code's events ended";
    if (model)
        model->runEnded(token);
}

} // namespace wenlo
