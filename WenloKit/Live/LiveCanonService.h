#pragma once

// The canon service over the server's client. Callers see only core records:
// wire types are declared, never defined, here, and the client itself stays
// behind a pointer, so that nothing outside WenloKit/Live needs WenloAPI.

#include "WenloKit/CanonService.h"

#include <QNetworkAccessManager>

#include <chrono>
#include <memory>

namespace wenlo {

class Client;

namespace OpenAPI {
class ClientError;
}

namespace Components::Schemas {
struct Entity;
struct Fields;
struct ObjectSummary;
struct Problem;
struct Session;
struct Source;
struct TypedValue;
struct Values;
struct Version;
} // namespace Components::Schemas

namespace Operations::QueryMetric {
struct InputJsonPayload;
}

// The one way an identifier received as text becomes a UUID. Throws
// WenloError::server("invalid_response") naming the text.
QUuid parseWireID(const QString &text);

// How the service reaches the server. The default is the process-wide
// network access on the main thread.
struct LiveConnection {
    QNetworkAccessManager *network = nullptr;
    std::chrono::milliseconds transferTimeout {60'000};
};

class LiveCanonService final : public CanonService
{
public:
    // Makes the client once, for the service's whole life; a new key or
    // address means a new service. Makes no request.
    LiveCanonService(QUrl serverURL, QString apiKey, LiveConnection connection = {});

    // Account and entries
    QCoro::Task<Account> account() override;
    QCoro::Task<QList<EntityType>> entityTypes() override;
    QCoro::Task<EntityPage> entities(EntityQuery query, std::optional<QString> cursor) override;
    QCoro::Task<Entity> entity(QUuid id) override;
    QCoro::Task<QList<Version>> versions(QUuid entityID) override;
    QCoro::Task<Version> decideVersion(QUuid entityID, qint64 number, ReviewDecision decision, QString note) override;
    QCoro::Task<Entity> createEntity(EntityDraft draft) override;
    QCoro::Task<Version> proposeVersion(QUuid entityID, FieldValues fields, QList<Source> sources, QString changeNote,
                                        qint64 baseVersion, bool review) override;
    QCoro::Task<Entity> updateEntity(QUuid entityID, EntityPatch patch) override;
    QCoro::Task<Entity> verifyEntity(QUuid entityID) override;
    QCoro::Task<TypeChangePreview> previewTypeChange(QUuid entityID, QString typeKey) override;

    // Actions
    QCoro::Task<SavedEmailDraft> executeAction(EmailPreview email) override;
    QCoro::Task<std::optional<SavedEmailDraft>> emailDraft(QUuid proposalID) override;
    QCoro::Task<QList<ActionProposal>> actions(std::optional<ActionProposal::Status> status) override;
    QCoro::Task<ActionProposal> action(QUuid id) override;
    QCoro::Task<ActionProposal> dismissAction(QUuid id) override;

    // Routines and the workspace's AI settings
    QCoro::Task<QList<RoutineRun>> routineRuns(std::optional<QUuid> routineID) override;
    QCoro::Task<std::optional<ClaimedRoutineRun>> claimRoutineRun() override;
    QCoro::Task<RoutineRun> finishRoutineRun(QUuid runID, bool failed, QString summary, QString error) override;
    QCoro::Task<RoutineRun> runRoutine(QUuid routineID) override;
    QCoro::Task<ServerRuns> workspaceAI() override;
    QCoro::Task<ServerRuns> setProviderKey(AIProvider provider, QString key, std::optional<QString> model, bool use) override;
    QCoro::Task<ServerRuns> removeProviderKey(AIProvider provider) override;
    QCoro::Task<ServerRuns> setServerRuns(bool allowed) override;

    QCoro::Task<Entity> changeEntityType(QUuid entityID, QString typeKey) override;

    // Review
    QCoro::Task<QList<Draft>> drafts(std::optional<DraftStatus> status) override;
    QCoro::Task<Draft> draft(QUuid id) override;
    QCoro::Task<AcceptedDraft> acceptDraft(QUuid id, std::optional<DraftEdits> edits, QString note) override;
    QCoro::Task<Draft> dismissDraft(QUuid id, QString note) override;

    // Saved conversations
    QCoro::Task<QList<SavedConversation>> conversations() override;
    QCoro::Task<ConversationTranscript> conversation(QUuid id) override;
    QCoro::Task<SavedConversation> createConversation(QString title) override;
    QCoro::Task<SavedConversation> updateConversation(QUuid id, std::optional<QString> title,
                                                      std::optional<QUuid> claudeSessionID) override;
    QCoro::Task<void> appendMessages(QUuid id, QList<SavedMessage> messages) override;
    QCoro::Task<void> deleteConversation(QUuid id) override;

    // Knowledge health and questions
    QCoro::Task<Coverage> coverage() override;
    QCoro::Task<QList<SourceChange>> sourceChanges(std::optional<QString> typeKey) override;
    QCoro::Task<QList<OpenQuestion>> openQuestions(std::optional<OpenQuestion::Status> status) override;
    QCoro::Task<OpenQuestion> updateQuestion(QUuid id, QuestionUpdate update) override;

    // People, the audit log and keys
    QCoro::Task<QList<Member>> members() override;
    QCoro::Task<void> removeMember(QUuid id) override;
    QCoro::Task<QList<Invite>> invites() override;
    QCoro::Task<Invite> createInvite(QString email, Role role) override;
    QCoro::Task<void> revokeInvite(QUuid id) override;
    QCoro::Task<ActivityPage> auditLog(std::optional<qint64> before) override;
    QCoro::Task<CreatedAPIKey> createAPIKey(QString name, Role role) override;
    QCoro::Task<QList<APIKey>> apiKeys() override;
    QCoro::Task<void> revokeAPIKey(QUuid id) override;

    // Workspaces and the session
    QCoro::Task<QList<WorkspaceChoice>> workspaces() override;
    QCoro::Task<SessionResult> switchWorkspace(QUuid workspaceID) override;
    QCoro::Task<SessionResult> createAnotherWorkspace(QString companyName) override;
    QCoro::Task<void> endSession() override;
    QCoro::Task<Account> setContentLanguage(QString code) override;
    QCoro::Task<Account> setTimeZone(QString timeZoneID) override;

    // Connected tools and their documents
    QCoro::Task<QList<Connector>> connectors() override;
    QCoro::Task<QList<Connection>> connections() override;
    QCoro::Task<Connection> createConnection(QString connectorKind, Sensitivity sensitivity) override;
    QCoro::Task<Connection> updateConnection(QUuid id, ConnectionUpdate update) override;
    QCoro::Task<void> deleteConnection(QUuid id) override;
    QCoro::Task<Connection> syncConnection(QUuid id) override;
    QCoro::Task<QUrl> startConnectionSignIn(QUuid id) override;
    QCoro::Task<Connection> setConnectionToken(QUuid id, QString token, std::optional<QString> clientID) override;
    QCoro::Task<QList<SourceFolder>> connectionFolders(QUuid id, std::optional<QString> parentID) override;
    QCoro::Task<QList<SourceDocument>> documents(std::optional<QUuid> connectionID,
                                                 std::optional<SourceDocument::Status> status) override;

    // Business objects and the graph
    QCoro::Task<QList<BusinessType>> objectTypes() override;
    QCoro::Task<BusinessObjectPage> objects(QString typeKey, QString search,
                                            std::optional<BusinessRelatedFilter> related,
                                            std::optional<QString> cursor) override;
    QCoro::Task<BusinessObject> object(QUuid id) override;
    QCoro::Task<QUuid> splitObject(QUuid id, QList<QUuid> recordIDs) override;
    QCoro::Task<QList<GraphProposal>> graphProposals() override;
    QCoro::Task<void> decideGraphProposal(QUuid id, bool accept, QString note) override;
    QCoro::Task<MatchGroupPage> matchGroups() override;
    QCoro::Task<void> decideMatchGroups(QList<MatchGroupDecision> decisions, QString note) override;
    QCoro::Task<QList<BusinessObjectSummary>> entryObjects(QUuid entityID) override;
    QCoro::Task<void> linkObject(QUuid entityID, QUuid objectID) override;
    QCoro::Task<void> unlinkObject(QUuid entityID, QUuid objectID) override;

    // Metrics
    QCoro::Task<MetricResult> queryMetric(QUuid entityID, MetricQuery query) override;
    QCoro::Task<MetricResult> queryMetricDefinition(QString definition, MetricQuery query) override;

    // Conversions shared by the operations. Pure; each throws only where an
    // identifier is not a UUID (parseWireID).
    static Entity makeEntity(const Components::Schemas::Entity &wire);
    static Version makeVersion(const Components::Schemas::Version &wire);
    static FieldValues makeFields(const Components::Schemas::Fields &wire);
    static QList<Source> makeSources(const QList<Components::Schemas::Source> &wire);
    static Components::Schemas::Fields wireFields(const FieldValues &fields);
    // Nothing for an empty list, so that a body leaves "sources" out.
    static std::optional<QList<Components::Schemas::Source>> wireSources(const QList<Source> &sources);
    static BusinessObjectSummary objectSummary(const Components::Schemas::ObjectSummary &wire);
    static BusinessValue businessValue(const Components::Schemas::TypedValue &wire);
    // A whole values map: one typed value gives a list of one, a list its
    // values in order.
    static BusinessValues businessValues(const Components::Schemas::Values &wire);

    // The error a problem document stands for: decided by its code alone.
    static WenloError mapProblem(const Components::Schemas::Problem &problem);
    // The error a failure inside the client stands for.
    static WenloError clientFailure(const OpenAPI::ClientError &error);

    // The call routine: awaits one client call and turns a failure inside
    // the client into a WenloError; every other error passes unchanged.
    // Defined in LiveCalls.h, beside the answer rule.
    template <class Output>
    static QCoro::Task<Output> callServer(QCoro::Task<Output> call);

private:
    const Client &client() const { return *m_client; }
    QCoro::Task<MetricResult> sendMetricQuery(Operations::QueryMetric::InputJsonPayload body, MetricQuery query);

    std::shared_ptr<const Client> m_client;
};

} // namespace wenlo
