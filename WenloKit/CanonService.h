/*
 * Declares, as pure virtual coroutines, the calls through which the application reads and changes
 * its workspace, so that callers work the same with any implementation. Ids found in listed
 * records are passed back to the calls that read, change or delete a single one. Many changes
 * answer with the updated record, which the caller can put in place of its old copy; those that
 * return void leave it to the caller to read again. The interface holds no state of its own.
 */
#pragma once

// The interface between the application's state and the server. The live
// service talks to the server; the sample service answers from memory.
// Every operation is a task that throws WenloError on failure. Arguments are
// taken by value: a coroutine must not hold references to its caller's data.

#include "WenloKit/Business/ActionProposal.h"
#include "WenloKit/Business/ActivityLog.h"
#include "WenloKit/Business/BusinessObject.h"
#include "WenloKit/Business/BusinessValue.h"
#include "WenloKit/Business/GraphProposal.h"
#include "WenloKit/Business/Metric.h"
#include "WenloKit/Domain/Account.h"
#include "WenloKit/Domain/Connection.h"
#include "WenloKit/Domain/EmailPreview.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Domain/OpenQuestion.h"
#include "WenloKit/Domain/SavedConversation.h"
#include "WenloKit/Drafts/Coverage.h"
#include "WenloKit/Drafts/Draft.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Drafts/EntityDraft.h"
#include "WenloKit/Live/Session.h"
#include "WenloKit/Routines/RoutineRun.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace wenlo {

// The answer to accepting a draft: the draft as accepted and the entry it made or changed.
struct AcceptedDraft {
    Draft draft;
    Entity entity;

    // Equal only when both the draft and the entry are equal. If either type lost its own
    // comparison, this operator would be deleted and code comparing answers would stop compiling.
    bool operator==(const AcceptedDraft &) const = default;
};

// A saved conversation with its messages, in order.
struct ConversationTranscript {
    SavedConversation conversation;
    // The order counts in the comparison below: the same messages in another order make a
    // different transcript.
    QList<SavedMessage> messages;

    bool operator==(const ConversationTranscript &) const = default;
};

// A method added here as pure virtual must be implemented by every concrete service before that
// service can be created again.
class CanonService
{
public:
    // Virtual so that deleting a service through a CanonService pointer also runs the
    // implementation's destructor.
    virtual ~CanonService() = default;

    // Account and entries
    virtual QCoro::Task<Account> account() = 0;
    virtual QCoro::Task<QList<EntityType>> entityTypes() = 0;
    // The first page is asked for without a cursor, since there is no earlier page to take one
    // from.
    virtual QCoro::Task<EntityPage> entities(EntityQuery query, std::optional<QString> cursor) = 0;
    virtual QCoro::Task<Entity> entity(QUuid id) = 0;
    virtual QCoro::Task<QList<Version>> versions(QUuid entityID) = 0;
    // A version is addressed by its entry and its number together; the number alone doesn't
    // identify it.
    virtual QCoro::Task<Version> decideVersion(QUuid entityID, qint64 number, ReviewDecision decision,
                                               QString note) = 0;
    virtual QCoro::Task<Entity> createEntity(EntityDraft draft) = 0;
    // Answers with the Version, not the Entity that updateEntity() returns, so a caller that shows
    // the entry has to read it separately.
    virtual QCoro::Task<Version> proposeVersion(QUuid entityID, FieldValues fields, QList<Source> sources,
                                                QString changeNote, qint64 baseVersion, bool review) = 0;
    virtual QCoro::Task<Entity> updateEntity(QUuid entityID, EntityPatch patch) = 0;
    virtual QCoro::Task<Entity> verifyEntity(QUuid entityID) = 0;
    // Takes the same arguments as changeEntityType(), so the effect can be shown before the change
    // is made. Nothing here forces a caller to ask for the preview first.
    virtual QCoro::Task<TypeChangePreview> previewTypeChange(QUuid entityID, QString typeKey) = 0;

    // Actions
    virtual QCoro::Task<SavedEmailDraft> executeAction(EmailPreview email) = 0;
    // Looked up by the proposal's id, not by an id of the saved draft. Finding none is an ordinary
    // empty answer, while a failure still throws.
    virtual QCoro::Task<std::optional<SavedEmailDraft>> emailDraft(QUuid proposalID) = 0;
    virtual QCoro::Task<QList<ActionProposal>> actions(std::optional<ActionProposal::Status> status) = 0;
    virtual QCoro::Task<ActionProposal> action(QUuid id) = 0;
    virtual QCoro::Task<ActionProposal> dismissAction(QUuid id) = 0;

    // Routines and the workspace's AI settings
    virtual QCoro::Task<QList<RoutineRun>> routineRuns(std::optional<QUuid> routineID) = 0;
    // The caller doesn't choose the routine, and an empty answer means no run was claimed. The
    // outcome of a claimed run is reported through finishRoutineRun() with that run's id.
    virtual QCoro::Task<std::optional<ClaimedRoutineRun>> claimRoutineRun() = 0;
    // Both texts are passed whatever the outcome; `failed` carries the result, so it must not be
    // inferred from an empty `error`.
    virtual QCoro::Task<RoutineRun> finishRoutineRun(QUuid runID, bool failed, QString summary, QString error) = 0;
    virtual QCoro::Task<RoutineRun> runRoutine(QUuid routineID) = 0;
    virtual QCoro::Task<ServerRuns> workspaceAI() = 0;
    // Like the other calls that change these settings, it returns the same type as workspaceAI(),
    // so the caller can replace its whole copy without a second read.
    virtual QCoro::Task<ServerRuns> setProviderKey(AIProvider provider, QString key, std::optional<QString> model, bool use) = 0;
    virtual QCoro::Task<ServerRuns> removeProviderKey(AIProvider provider) = 0;
    virtual QCoro::Task<ServerRuns> setServerRuns(bool allowed) = 0;

    virtual QCoro::Task<Entity> changeEntityType(QUuid entityID, QString typeKey) = 0;

    // Review
    virtual QCoro::Task<QList<Draft>> drafts(std::optional<DraftStatus> status) = 0;
    virtual QCoro::Task<Draft> draft(QUuid id) = 0;
    // Without `edits` the draft is accepted as it stands. The answer holds both records, so a
    // draft list and an open entry can be updated from one call.
    virtual QCoro::Task<AcceptedDraft> acceptDraft(QUuid id, std::optional<DraftEdits> edits, QString note) = 0;
    virtual QCoro::Task<Draft> dismissDraft(QUuid id, QString note) = 0;

    // Saved conversations
    virtual QCoro::Task<QList<SavedConversation>> conversations() = 0;
    virtual QCoro::Task<ConversationTranscript> conversation(QUuid id) = 0;
    virtual QCoro::Task<SavedConversation> createConversation(QString title) = 0;
    // The two values are optional separately, so a title can be sent without a session id and the
    // other way round.
    virtual QCoro::Task<SavedConversation> updateConversation(QUuid id, std::optional<QString> title,
                                                              std::optional<QUuid> claudeSessionID) = 0;
    // Takes a list, so several messages can go in one call; their order in it is the order they
    // are handed over.
    virtual QCoro::Task<void> appendMessages(QUuid id, QList<SavedMessage> messages) = 0;
    virtual QCoro::Task<void> deleteConversation(QUuid id) = 0;

    // Knowledge health and questions
    virtual QCoro::Task<Coverage> coverage() = 0;
    virtual QCoro::Task<QList<SourceChange>> sourceChanges(std::optional<QString> typeKey) = 0;
    virtual QCoro::Task<QList<OpenQuestion>> openQuestions(std::optional<OpenQuestion::Status> status) = 0;
    virtual QCoro::Task<OpenQuestion> updateQuestion(QUuid id, QuestionUpdate update) = 0;

    // People, the audit log and keys
    virtual QCoro::Task<QList<Member>> members() = 0;
    virtual QCoro::Task<void> removeMember(QUuid id) = 0;
    virtual QCoro::Task<QList<Invite>> invites() = 0;
    virtual QCoro::Task<Invite> createInvite(QString email, Role role) = 0;
    virtual QCoro::Task<void> revokeInvite(QUuid id) = 0;
    // Pages with an optional number, unlike the text cursors of entities() and objects(), so the
    // two can't be interchanged.
    virtual QCoro::Task<ActivityPage> auditLog(std::optional<qint64> before) = 0;
    // Answers with a type of its own, not the APIKey that apiKeys() lists; whatever only this type
    // carries has to be taken from this answer.
    virtual QCoro::Task<CreatedAPIKey> createAPIKey(QString name, Role role) = 0;
    virtual QCoro::Task<QList<APIKey>> apiKeys() = 0;
    virtual QCoro::Task<void> revokeAPIKey(QUuid id) = 0;

    // Workspaces and the session
    virtual QCoro::Task<QList<WorkspaceChoice>> workspaces() = 0;
    // Answers with a session result, as createAnotherWorkspace() does. Data loaded before the
    // switch belongs to the previous workspace.
    virtual QCoro::Task<SessionResult> switchWorkspace(QUuid workspaceID) = 0;
    virtual QCoro::Task<SessionResult> createAnotherWorkspace(QString companyName) = 0;
    virtual QCoro::Task<void> endSession() = 0;
    virtual QCoro::Task<Account> setContentLanguage(QString code) = 0;
    virtual QCoro::Task<Account> setTimeZone(QString timeZoneID) = 0;

    // Connected tools and their documents
    virtual QCoro::Task<QList<Connector>> connectors() = 0;
    virtual QCoro::Task<QList<Connection>> connections() = 0;
    virtual QCoro::Task<Connection> createConnection(QString connectorKind, Sensitivity sensitivity) = 0;
    virtual QCoro::Task<Connection> updateConnection(QUuid id, ConnectionUpdate update) = 0;
    virtual QCoro::Task<void> deleteConnection(QUuid id) = 0;
    virtual QCoro::Task<Connection> syncConnection(QUuid id) = 0;
    // Returns only the address where the sign-in begins, not a Connection, so the connection's
    // later state has to be read with connections().
    virtual QCoro::Task<QUrl> startConnectionSignIn(QUuid id) = 0;
    virtual QCoro::Task<Connection> setConnectionToken(QUuid id, QString token, std::optional<QString> clientID) = 0;
    // Without a parent it asks for the top level; passing a returned folder's id then goes one
    // level down.
    virtual QCoro::Task<QList<SourceFolder>> connectionFolders(QUuid id, std::optional<QString> parentID) = 0;
    virtual QCoro::Task<QList<SourceDocument>> documents(std::optional<QUuid> connectionID,
                                                         std::optional<SourceDocument::Status> status) = 0;

    // Business objects and the graph
    virtual QCoro::Task<QList<BusinessType>> objectTypes() = 0;
    virtual QCoro::Task<BusinessObjectPage> objects(QString typeKey, QString search,
                                                    std::optional<BusinessRelatedFilter> related,
                                                    std::optional<QString> cursor) = 0;
    virtual QCoro::Task<BusinessObject> object(QUuid id) = 0;
    // Returns just an id, so the object behind it has to be fetched with object().
    virtual QCoro::Task<QUuid> splitObject(QUuid id, QList<QUuid> recordIDs) = 0;
    virtual QCoro::Task<QList<GraphProposal>> graphProposals() = 0;
    virtual QCoro::Task<void> decideGraphProposal(QUuid id, bool accept, QString note) = 0;
    virtual QCoro::Task<MatchGroupPage> matchGroups() = 0;
    // All decisions in the list share one note. A failure throws for the call as a whole and
    // doesn't say through this interface which decisions took effect.
    virtual QCoro::Task<void> decideMatchGroups(QList<MatchGroupDecision> decisions, QString note) = 0;
    virtual QCoro::Task<QList<BusinessObjectSummary>> entryObjects(QUuid entityID) = 0;
    // Both arguments are QUuid, so the compiler can't catch them swapped: the entry comes first,
    // the business object second, here and in unlinkObject().
    virtual QCoro::Task<void> linkObject(QUuid entityID, QUuid objectID) = 0;
    virtual QCoro::Task<void> unlinkObject(QUuid entityID, QUuid objectID) = 0;

    // Metrics
    virtual QCoro::Task<MetricResult> queryMetric(QUuid entityID, MetricQuery query) = 0;
    // Takes the definition's text in place of an entry's id, so a metric can be computed before
    // any entry holds it. The result has the same type as that of queryMetric(), and one display
    // can serve both.
    virtual QCoro::Task<MetricResult> queryMetricDefinition(QString definition, MetricQuery query) = 0;
};

} // namespace wenlo
