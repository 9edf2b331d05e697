/*
 * Builds and tears down a conversation's model and holds the setters through which its observed
 * state changes. The public constructors end in one private constructor, which settles the
 * application side and restores the stored model and effort. Most setters hand the new value to
 * assignProperty together with the signal to emit on a change; those for appended items, the
 * channel and the tool calls emit on every call. The setters only change memory and notify: saving
 * a choice or a conversation is left to their callers.
 */
#include "ConversationModel.h"

#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Property.h"

using namespace Qt::StringLiterals;

namespace wenlo {

QString ConversationModel::modelKey()
{
    // Choices are stored under this string, so changing it would leave earlier ones unread.
    return u"conversationModel"_s;
}

QString ConversationModel::effortKey()
{
    return u"conversationEffort"_s;
}

ConversationModel::ConversationModel(AppModel &app, ConversationEngine &engine, QSettings &defaults, QObject *parent)
    : ConversationModel(app, engine, defaults, Timing(), Clock::system(), parent)
{
}

// Wraps the application model in an adapter that this object owns. Only this path connects
// leavingWorkspace; a model built over a ConversationApp does not end by itself when a workspace
// is left.
ConversationModel::ConversationModel(AppModel &app, ConversationEngine &engine, QSettings &defaults, Timing timing,
    const Clock &clock, QObject *parent)
    : ConversationModel(std::make_unique<AppModelConversations>(app), nullptr, engine, defaults, timing, clock, parent)
{
    // A conversation belongs to the workspace it was held in.
    connect(&app, &AppModel::leavingWorkspace, this, [this] { endWithWorkspace(); });
}

ConversationModel::ConversationModel(ConversationApp &app, ConversationEngine &engine, QSettings &defaults,
    Timing timing, const Clock &clock, QObject *parent)
    : ConversationModel(nullptr, &app, engine, defaults, timing, clock, parent)
{
}

// One of ownApp and borrowed must be non-null, as m_app is a reference bound to whichever is
// given. It may bind to *m_ownApp because m_ownApp is declared, and so initialised, before it.
ConversationModel::ConversationModel(std::unique_ptr<ConversationApp> ownApp, ConversationApp *borrowed,
    ConversationEngine &engine, QSettings &defaults, Timing timing, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_ownApp(std::move(ownApp))
    , m_app(borrowed ? *borrowed : *m_ownApp)
    , m_engine(engine)
    , m_defaults(defaults)
    , m_timing(timing)
    , m_clock(clock)
    , m_models(ClaudeModel::builtIn())
{
    const QVariant storedModel = m_defaults.value(modelKey());
    // An invalid value means the key was never stored, which is the only case that falls back to
    // the default model.
    if (storedModel.isValid()) {
        const QString stored = storedModel.toString();
        // Only the built-in models are known at this point, so an id that matches none of them is
        // kept as stored instead of being replaced.
        m_model = normalizedModelID(stored, ClaudeModel::builtIn()).value_or(stored);
    } else {
        m_model = ClaudeModel::defaultModel().id;
    }
    const QVariant storedEffort = m_defaults.value(effortKey());
    // The stored effort is taken without checking that the model offers it; effectiveEffort()
    // settles that for a run.
    m_effort = storedEffort.isValid() ? ClaudeEffort {storedEffort.toString()} : ClaudeEffort::medium();
}

ConversationModel::~ConversationModel()
{
    // Tasks hold the model weakly; the running process is let go.
    if (m_listener)
        m_listener->cancel();
    if (m_revealTask)
        m_revealTask->cancel();
    // The listener was given its own shared pointer to the channel, so releasing m_channel alone
    // might not end it; hence the explicit close.
    if (m_channel)
        m_channel->close();
}

// ---- setters -------------------------------------------------------------

void ConversationModel::setItems(QList<Item> items)
{
    assignProperty(m_items, std::move(items), this, &ConversationModel::itemsChanged);
}

void ConversationModel::appendItem(ItemKind kind)
{
    // The new item has a fresh id, so the list surely changed and needs no comparison before the
    // signal.
    m_items.append(Item::make(std::move(kind)));
    Q_EMIT itemsChanged();
}

void ConversationModel::setStatus(Status status)
{
    // canSend() is derived from the status, so statusChanged also announces a change of it.
    assignProperty(m_status, std::move(status), this, &ConversationModel::statusChanged);
}

void ConversationModel::setAttachments(QList<Attachment> attachments)
{
    assignProperty(m_attachments, std::move(attachments), this, &ConversationModel::attachmentsChanged);
}

void ConversationModel::setWaiting(QList<WaitingMessage> waiting)
{
    assignProperty(m_waiting, std::move(waiting), this, &ConversationModel::waitingChanged);
}

void ConversationModel::setDrafts(QHash<QUuid, Draft> drafts)
{
    assignProperty(m_drafts, std::move(drafts), this, &ConversationModel::draftsChanged);
}

void ConversationModel::setFailedDrafts(QSet<QUuid> ids)
{
    assignProperty(m_failedDrafts, std::move(ids), this, &ConversationModel::failedDraftsChanged);
}

void ConversationModel::storeDraft(const Draft &draft)
{
    // Works on a copy so that the setter can compare old with new: a draft with a known id
    // replaces the earlier one, and storing an identical draft emits nothing.
    QHash<QUuid, Draft> drafts = m_drafts;
    drafts.insert(draft.id, draft);
    setDrafts(std::move(drafts));
}

void ConversationModel::setModel(QString model)
{
    assignProperty(m_model, std::move(model), this, &ConversationModel::modelChanged);
}

void ConversationModel::setRunningModel(std::optional<QString> model)
{
    assignProperty(m_runningModel, std::move(model), this, &ConversationModel::runningModelChanged);
}

void ConversationModel::setModels(QList<ClaudeModel> models)
{
    assignProperty(m_models, std::move(models), this, &ConversationModel::modelsChanged);
}

void ConversationModel::setEffort(ClaudeEffort effort)
{
    assignProperty(m_effort, std::move(effort), this, &ConversationModel::effortChanged);
}

void ConversationModel::setModelsLoaded(bool loaded)
{
    assignProperty(m_modelsLoaded, loaded, this, &ConversationModel::modelsLoadedChanged);
}

void ConversationModel::setChannel(std::shared_ptr<ConversationChannel> channel)
{
    // A channel has no equality: every write notifies.
    m_channel = std::move(channel);
    Q_EMIT channelChanged();
}

void ConversationModel::setToolCalls(QHash<QString, ToolCall> calls)
{
    // ToolCall defines no equality, so the tables cannot be compared and even an identical one
    // notifies.
    m_toolCalls = std::move(calls);
    Q_EMIT toolCallsChanged();
}

void ConversationModel::setConversationID(std::optional<QUuid> id)
{
    // Sets the id alone; m_persistedCount, which belongs to the same saved conversation, is not
    // reset with it.
    assignProperty(m_conversationID, id, this, &ConversationModel::conversationIDChanged);
}

void ConversationModel::setQuestion(std::optional<OpenQuestion> question)
{
    assignProperty(m_question, std::move(question), this, &ConversationModel::questionChanged);
}

void ConversationModel::setDraftTopic(std::optional<QUuid> id)
{
    assignProperty(m_draftTopic, id, this, &ConversationModel::draftTopicChanged);
}

void ConversationModel::setClaudeSessionID(std::optional<QUuid> id)
{
    // Does not touch m_unsavedSession, which tracks separately whether the server still has to
    // store a session id.
    assignProperty(m_claudeSessionID, id, this, &ConversationModel::claudeSessionIDChanged);
}

} // namespace wenlo
