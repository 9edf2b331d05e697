#pragma once

// One conversation between the user and the local Claude Code tool: the
// transcript, the status of the current reply, the files attached to the
// next message, the messages typed while a reply runs, the drafts it
// touched, the chosen model and effort, the running Claude Code process, the
// paced reveal of streamed text, stopping, and saving to the server.
//
// The application keeps two (the conversation screen's and the side
// panel's) for its whole run; a new conversation resets the transcript state
// of the same object. Everything belongs to the main thread. The operations
// live in one source file per topic.

#include "WenloKit/ClaudeCode/ConversationEngine.h"
#include "WenloKit/Conversation/ConversationApp.h"
#include "WenloKit/Conversation/ConversationItem.h"
#include "WenloKit/Conversation/ConversationRow.h"
#include "WenloKit/Domain/OpenQuestion.h"
#include "WenloKit/Drafts/Draft.h"
#include "WenloKit/Support/Clock.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QLockFile>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <chrono>
#include <memory>
#include <optional>

namespace wenlo {

struct EntityType;
class AppModel;

class ConversationModel : public QObject
{
    Q_OBJECT

public:
    using Item = ConversationItem;
    using ItemKind = ConversationItemKind;
    using Attachment = ConversationAttachment;
    using WaitingMessage = wenlo::WaitingMessage;
    using Status = ConversationStatus;

    // A tool call whose result has not arrived yet.
    struct ToolCall {
        QString name;
        JSONValue input;
    };

    // The lengths of the timed work; tests shorten them.
    struct Timing {
        // Between two steps of the reveal of streamed text.
        std::chrono::nanoseconds revealInterval = std::chrono::milliseconds(30);
        // How long a stopped reply may take to end before it is ended here.
        std::chrono::nanoseconds stopGrace = std::chrono::seconds(5);
    };

    // The user-defaults keys of the model and effort choice.
    static QString modelKey();
    static QString effortKey();

    // `app`, `engine` and `defaults` must outlive the model and its tasks.
    ConversationModel(AppModel &app, ConversationEngine &engine, QSettings &defaults, QObject *parent = nullptr);
    ConversationModel(AppModel &app, ConversationEngine &engine, QSettings &defaults, Timing timing,
        const Clock &clock, QObject *parent = nullptr);
    // Over another application side (the tests' stand-ins).
    ConversationModel(ConversationApp &app, ConversationEngine &engine, QSettings &defaults, Timing timing,
        const Clock &clock, QObject *parent = nullptr);
    ~ConversationModel() override;

private:
    ConversationModel(std::unique_ptr<ConversationApp> ownApp, ConversationApp *borrowed, ConversationEngine &engine,
        QSettings &defaults, Timing timing, const Clock &clock, QObject *parent);

public:

    // ---- observed state ---------------------------------------------------

    const QList<Item> &items() const { return m_items; }
    const Status &status() const { return m_status; }
    const QList<Attachment> &attachments() const { return m_attachments; }
    const QList<WaitingMessage> &waiting() const { return m_waiting; }
    const QHash<QUuid, Draft> &drafts() const { return m_drafts; }
    // The drafts whose last load failed.
    const QSet<QUuid> &failedDrafts() const { return m_failedDrafts; }
    const QString &model() const { return m_model; }
    const std::optional<QString> &runningModel() const { return m_runningModel; }
    const QList<ClaudeModel> &models() const { return m_models; }
    const ClaudeEffort &effort() const { return m_effort; }
    bool modelsLoaded() const { return m_modelsLoaded; }
    bool hasChannel() const { return m_channel != nullptr; }
    QUuid channelToken() const { return m_channelToken; }
    const std::optional<QString> &directory() const { return m_directory; }
    bool isStopping() const { return m_stopping; }
    const QHash<QString, ToolCall> &toolCalls() const { return m_toolCalls; }
    const QString &unrevealed() const { return m_unrevealed; }
    bool isRevealing() const { return m_revealTask.has_value(); }
    qsizetype heldCount() const { return m_held.size(); }
    const std::optional<QUuid> &conversationID() const { return m_conversationID; }
    const std::optional<OpenQuestion> &question() const { return m_question; }
    const std::optional<QUuid> &draftTopic() const { return m_draftTopic; }
    const std::optional<QUuid> &claudeSessionID() const { return m_claudeSessionID; }
    bool isResumable() const { return m_resumable; }
    bool isResuming() const { return m_resuming; }
    bool outputSinceSend() const { return m_outputSinceSend; }
    const std::optional<QString> &lastMessage() const { return m_lastMessage; }
    qint64 persistedCount() const { return m_persistedCount; }
    const Timing &timing() const { return m_timing; }

    // False while a reply is being started or streamed.
    bool canSend() const { return !m_status.isBusy(); }

    // ---- model and effort -------------------------------------------------

    // Asks the engine for its models once; an empty answer lets a later call
    // ask again.
    QCoro::Task<> loadModels();
    void selectModel(const QString &id);
    void selectEffort(const QString &id);
    std::optional<ClaudeModel> selectedModel() const;
    // The effort a run uses: the chosen one when the model offers it, else
    // "medium", else the model's first level.
    std::optional<ClaudeEffort> effectiveEffort() const;
    QString modelName(const QString &id) const;
    // A stored model id matched against `models`: the id itself, or the alias
    // that stands for a full id; none when nothing matches.
    static std::optional<QString> normalizedModelID(const QString &id, const QList<ClaudeModel> &models);

    // ---- sending ----------------------------------------------------------

    // The composer's text: sent now, or queued while a reply runs. False when
    // there is nothing to send.
    bool submit(const QString &text);
    // Sends now (nothing while a reply runs). `shown` replaces the text on
    // the user's item; `files` replaces the attachment names it lists.
    void send(const QString &text, const std::optional<QString> &shown = std::nullopt,
        const std::optional<QStringList> &files = std::nullopt);
    void sendWaiting();
    // Empties the queue and gives its texts back for editing; their files go
    // back to the attachments.
    QString takeWaiting();
    // Ends the current reply: interrupts the turn and ends it here when it
    // does not end within the grace.
    void stop();

    // ---- conversations ----------------------------------------------------

    void startNew(bool keepAttachments = false);
    // Schedules the saving of the items not saved yet.
    void persist();
    // Reopens a saved conversation; fails with the load's failure and then
    // changes nothing.
    QCoro::Task<> openSaved(QUuid id);
    void discussQuestion(const OpenQuestion &question, const std::optional<QString> &subject,
        const std::optional<QString> &answer);
    void discussDraft(const Draft &draft, const std::optional<EntityType> &type,
        const std::optional<QString> &currentTitle, const std::optional<QString> &message);
    bool discusses(const QUuid &draftID) const;
    QUuid currentDraftID(const QUuid &draftID) const;
    // Loads the draft into drafts(), or notes in failedDrafts() that it
    // could not be loaded.
    QCoro::Task<> fetchDraft(QUuid id);
    QCoro::Task<> refreshDraft(QUuid id);
    void reloadDraft(const QUuid &id);

    // What a new Claude session is told when the earlier one could not be
    // resumed: the last 40 items before the message being sent, then it.
    QString resumeTranscript(const QString &lastMessage) const;
    std::optional<QString> replayLine(const Item &item) const;

    // ---- attachments and folders ------------------------------------------

    void attach(const QStringList &paths);
    void attachData(const QByteArray &bytes, const QString &name);
    void removeAttachment(const QUuid &id);
    // The conversation's folder, made on first need. Throws PlatformError.
    QString ensureFolder();

    // The folder that holds every conversation's and routine run's folder.
    // Throws PlatformError when there is no data folder.
    static QString conversationsFolder();
    // The lock that one running copy of the application holds for its whole
    // run (the shell's single instance); it lies beside the Conversations
    // folder.
    static QString instanceLockPath();
    // Deletes the Conversations folder, but only while `instanceLock` is held
    // by this process: a second running copy must not wipe the folders of the
    // first. Never fails.
    static void removeConversationsFolder(const QLockFile &instanceLock);
    // A name that is free in `folder`: "report 2.pdf" after "report.pdf".
    static QString uniqueFileName(const QString &name, const QString &folder);
    // The name an attachment is stored under: Claude Code's own project
    // configuration names get " (attached)" before their extension, so an
    // attachment is never read as instructions or settings.
    static QString attachmentFileName(const QString &name);
    // The text delivered for a message with attached files.
    static QString attachmentNote(const QString &text, const QStringList &names);

    // ---- texts ------------------------------------------------------------

    // The text appended to Claude Code's system prompt for a run.
    QString systemPrompt() const;
    static QString systemPrompt(const std::optional<Account> &account, const QDate &utcDate);
    static QString roleLine(const Account &account);
    static QString languageRule(const Account &account);

    // The sentence of a finished tool call, and of a failed one.
    static QString toolActivityText(const QString &toolName, const JSONValue &input);
    static QString toolFailureText(const QString &toolName, const QString &errorText);
    static QString objectTypePhrase(const std::optional<QString> &type);
    // The draft id of a "propose_draft" result.
    static std::optional<QUuid> draftIDFromResult(const QString &text);
    // The tool's name without the product's MCP prefix.
    static QString shortToolName(const QString &name);

    // The transcript grouped into rows: runs of tool activity with the
    // remarks around them fold into one steps row.
    static QList<ConversationRow> rows(const QList<Item> &items, bool working);
    static bool hasActivityAfter(const QList<Item> &items, qsizetype index);

Q_SIGNALS:
    void itemsChanged();
    void statusChanged();
    void attachmentsChanged();
    void waitingChanged();
    void draftsChanged();
    void failedDraftsChanged();
    void modelChanged();
    void runningModelChanged();
    void modelsChanged();
    void effortChanged();
    void modelsLoadedChanged();
    void channelChanged();
    void toolCallsChanged();
    void conversationIDChanged();
    void questionChanged();
    void draftTopicChanged();
    void claudeSessionIDChanged();

private:
    // ---- state setters (notify only on change) ---------------------------
    void setItems(QList<Item> items);
    void appendItem(ItemKind kind);
    // Takes away a reply whose text is only the turn's error.
    void dropEchoOf(const QString &errorText);
    void setStatus(Status status);
    void setAttachments(QList<Attachment> attachments);
    void setWaiting(QList<WaitingMessage> waiting);
    void setDrafts(QHash<QUuid, Draft> drafts);
    void setFailedDrafts(QSet<QUuid> ids);
    void storeDraft(const Draft &draft);
    void setModel(QString model);
    void setRunningModel(std::optional<QString> model);
    void setModels(QList<ClaudeModel> models);
    void setEffort(ClaudeEffort effort);
    void setModelsLoaded(bool loaded);
    void setChannel(std::shared_ptr<ConversationChannel> channel);
    void setToolCalls(QHash<QString, ToolCall> calls);
    void setConversationID(std::optional<QUuid> id);
    void setQuestion(std::optional<OpenQuestion> question);
    void setDraftTopic(std::optional<QUuid> id);
    void setClaudeSessionID(std::optional<QUuid> id);

    // ---- model and effort ------------------------------------------------
    void restartWithNotice(const QString &text);
    void applyStoredChoice();

    // Work begun in one conversation: it goes on only while the model exists
    // and that conversation was not replaced by a new one.
    struct Owner {
        QPointer<ConversationModel> model;
        quint64 generation = 0;
        explicit operator bool() const { return model && model->m_generation == generation; }
    };
    Owner owner() { return Owner {this, m_generation}; }

    // ---- sending ---------------------------------------------------------
    void beginDelivery(QString message, QString title);
    QCoro::Task<> deliver(QString message, QString title);
    QCoro::Task<> createSavedConversation(QString title);
    QCoro::Task<> storeSession(QUuid session);
    // `delivery` lives in the stop task's closure.
    QCoro::Task<> finishStop(const TaskHandle *delivery);

    // ---- runs ------------------------------------------------------------
    QCoro::Task<> startRun();
    // Gives up the resumed session whose turn failed: its run is closed at
    // once, so nothing more of it counts, and a new session is told what was
    // said.
    void retryWithoutResume(QString lastMessage);
    QCoro::Task<> replay(QString lastMessage, Owner owner);
    // Takes the open channel out: a new token, the listener cancelled, the
    // channel closed on its own. Gives whether there was one.
    std::shared_ptr<ConversationChannel> dropChannel();
    static QCoro::Task<> listen(
        std::shared_ptr<ConversationChannel> channel, QPointer<ConversationModel> model, QUuid token, std::stop_token stop);

    // ---- events ----------------------------------------------------------
    void receive(ClaudeEvent event);
    void apply(const ClaudeEvent &event);
    void releaseHeld();
    void runEnded(const QUuid &token);
    void finishTurn(const std::optional<QString> &errorText);
    void fail(const QString &text);
    void endStreaming();
    void revealAll();

    // ---- reveal and tool calls -------------------------------------------
    void applyOutput(const ClaudeEvent &event);
    std::optional<std::pair<qsizetype, QString>> streamingAssistant() const;
    bool revealStep();
    static QCoro::Task<> revealLoop(QPointer<ConversationModel> model, std::stop_token stop);
    void applyToolResult(const QString &name, const JSONValue &input, const QString &text, bool isError);

    // ---- saving ----------------------------------------------------------
    // The workspace the conversation is held in is being left: its run
    // (which holds that workspace's key) ends, what Stop would keep is
    // saved there, and the conversation starts afresh.
    void endWithWorkspace();
    // `saver` saves into the workspace the conversation was held in when
    // the save was scheduled.
    static QCoro::Task<> save(QPointer<ConversationModel> self, ConversationApp::MessageSaver saver,
        const TaskHandle *previous, QUuid id, QList<SavedMessage> messages, qint64 start, quint64 epoch);

    // ---- attachments -----------------------------------------------------
    void carryAttachments(const QList<Attachment> &attachments, const QString &oldFolder);
    void reportAttachFailure(const QString &reason);
    // The conversation's folder, or none after reporting why it can't be made.
    std::optional<QString> folderForAttaching();

    std::unique_ptr<ConversationApp> m_ownApp;
    ConversationApp &m_app;
    ConversationEngine &m_engine;
    QSettings &m_defaults;
    Timing m_timing;
    const Clock &m_clock;

    QList<Item> m_items;
    Status m_status = Status::idle();
    QList<Attachment> m_attachments;
    QList<WaitingMessage> m_waiting;
    QHash<QUuid, Draft> m_drafts;
    QSet<QUuid> m_failedDrafts;
    QString m_model;
    std::optional<QString> m_runningModel;
    QList<ClaudeModel> m_models;
    ClaudeEffort m_effort;
    bool m_modelsLoaded = false;
    std::shared_ptr<ConversationChannel> m_channel;
    std::optional<TaskHandle> m_listener;
    QUuid m_channelToken = QUuid::createUuid();
    std::optional<QString> m_directory;
    std::optional<TaskHandle> m_delivery;
    bool m_stopping = false;
    QHash<QString, ToolCall> m_toolCalls;
    QString m_unrevealed;
    std::optional<TaskHandle> m_revealTask;
    QList<ClaudeEvent> m_held;
    std::optional<QUuid> m_heldEnd;
    std::optional<QUuid> m_conversationID;
    std::optional<OpenQuestion> m_question;
    std::optional<QUuid> m_draftTopic;
    std::optional<QUuid> m_claudeSessionID;
    bool m_resumable = false;
    bool m_resuming = false;
    bool m_outputSinceSend = false;
    std::optional<QString> m_lastMessage;
    qint64 m_persistedCount = 0;
    std::optional<TaskHandle> m_persistTask;
    // Raised by every failed save, so that saves scheduled before it know.
    quint64 m_saveEpoch = 0;
    // Raised by every new conversation.
    quint64 m_generation = 0;
    // A Claude session id that the server has not stored yet; stored before
    // the next message goes out, so a reopened conversation resumes it.
    std::optional<QUuid> m_unsavedSession;
};

} // namespace wenlo
