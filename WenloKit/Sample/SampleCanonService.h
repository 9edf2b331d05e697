#pragma once

// The canon service over an in-memory sample workspace, without a server.
// Copies share one store behind one lock; the key, the account and the entry
// types belong to each copy. The lock is only ever held while the state is
// searched and changed: never across a suspension or a call to another
// operation.

#include "WenloKit/CanonService.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <memory>
#include <mutex>
#include <optional>

namespace wenlo {

namespace sample {
struct Store;
}

class SampleCanonService final : public CanonService
{
public:
    // A new store filled with the sample workspace; the copy presents no key.
    explicit SampleCanonService(QString validKey);

    // A copy that presents another key to the same store.
    SampleCanonService withKey(QString key) const;

    // The member id of the signed-in user's row, and the user id of every key
    // the service makes.
    static QUuid sampleMemberID();
    static QUuid sampleUserID();

    // Readable and replaceable by the holder of this copy; no operation changes them.
    QString validKey;
    Account sampleAccount;
    QList<EntityType> sampleTypes;

    // Seeding and inspection, outside the canon service: no key check, no
    // role test, stored as given, never failing.
    QList<Entity> storedEntities() const;
    QList<Draft> storedDrafts() const;
    // A new entry, listed first, with its versions (newest first).
    void insertEntity(Entity entity, QList<Version> versions = {});
    // Every entry gone, with its versions.
    void removeEntities();
    // From now on the entry list answers in pages of that many entries,
    // with the next offset as its cursor; 0, the start, answers in one page.
    void pageEntitiesBy(qsizetype size);
    // The same for the object lists.
    void pageObjectsBy(qsizetype size);
    void insertDraft(Draft draft);
    void queueRun(ClaimedRoutineRun run);
    void addObject(BusinessObject object);
    void insertProposal(GraphProposal proposal);
    void replaceSourceChanges(QList<SourceChange> changes);
    void addAction(ActionProposal action);
    void insertQuestion(OpenQuestion question);
    void addMember(Member member);
    // A connection, listed first, and a document it delivered, listed last.
    void addConnection(Connection connection);
    void addDocument(SourceDocument document);
    // The tool catalogue from now on; a connection added for one of its
    // kinds takes that tool's name and privacy.
    void setConnectors(QList<Connector> connectors);
    // The address every tool sign-in starts at from now on.
    void setSignInAddress(QUrl address);
    // A catalogue of tools that sign in, take a token, sync records, and
    // one that needs neither sign-in nor token.
    static QList<Connector> toolCatalogue();
    // That catalogue, a second member, and connections in every state
    // (syncing, failing, with a notice, paused, test-synced, personal,
    // waiting for sign-in) with documents of every status.
    void seedTools();
    void addAPIKey(APIKey key);
    void addWorkspace(WorkspaceChoice workspace);
    void useAPIKey();
    bool sessionEnded() const;
    QList<QUuid> switches() const;
    // An invitation, listed last.
    void addInvite(Invite invite);
    // From now on the audit log answers with these events (newest first, ids
    // falling) in pages of `pageSize`, as the server does: events older than
    // `before`, the cursor the last id of a page that has more after it.
    // Until then it answers the sample's own single page.
    void replaceAuditLog(QList<ActivityEvent> events, qsizetype pageSize = 100);

    // Seeding for the setup of connected tools, outside the canon service.
    // What the connection lists as its folders, labels, companies or shops,
    // by the parent's id (the empty text for the top level), in place of
    // the sample's drive.
    void setConnectionFolders(QUuid connectionID, QHash<QString, QList<SourceFolder>> tree);
    // The connection shows as signed in from the `reads`-th reading of the
    // connection list on (1: the next one).
    void signInAfterReads(QUuid connectionID, int reads);
    // The one credential setConnectionToken accepts from now on, in place of
    // the sample's token without a client ID.
    void acceptCredential(QString token, std::optional<QString> clientID);
    // The last change a connection was sent, as it came.
    std::optional<ConnectionUpdate> lastConnectionUpdate() const;

    // Seeding and inspection, outside the canon service: the object list.
    // 64 more customers (more than one page of 50), their records from one
    // to three connected tools, one without a name, and a customer whose
    // 14 orders the relation filter narrows the order list to.
    struct ObjectListSeed {
        QUuid customer;
        QString customerName;
        QString orderKind;
        qint64 orders = 0;
    };
    ObjectListSeed seedObjectList();
    // Seeding and inspection, outside the canon service: a customer page.
    // A customer ("party") known to three tools, one of which has deleted
    // its record, with identifiers that open (mail, phone, web) and ones
    // that don't, two canon links (one of a type the workspace lacks), two
    // short groups of relations and `orders` placed orders, summarised by
    // the server. Returns the customer's id.
    QUuid addObjectPageSample(int orders = 8);

    // Seeding and inspection, outside the canon service: routine runs.
    // A run listed first that nobody can claim (it is not queued here).
    void addRun(RoutineRun run);
    // Sets the status of every listed run with that id.
    void setRunStatus(QUuid runID, RoutineRun::Status status);

    // Seeding and inspection, outside the canon service: the day's work.
    // What a workspace holds once it is in use: its direction (vision,
    // initiatives), a policy and a playbook, metrics with targets, two
    // routines, their recent runs (one failed), the drafts, the question and
    // the e-mail one run prepared, and a routine proposed as a draft.
    struct TodaySeed {
        QUuid routineRun;
        QUuid preparedDraft;
        QUuid suggestedRoutine;
        QUuid revenueMetric;
    };
    TodaySeed seedToday();
    // A workspace with nothing yet: no entries, versions, drafts, actions,
    // runs, questions, records or proposals. The entry types stay.
    void emptyWorkspace();

    // Seeding and inspection, outside the canon service: metric figures.
    // A metric entry by sales channel whose figures come monthly for seven
    // channels, so a top-five breakdown gathers the rest as "others"; the
    // latest month is incomplete and ongoing, the one before incomplete.
    QUuid seedChannelMetric();
    // Every metric query asked, of an entry or of a definition, in order.
    QList<MetricQuery> metricQueries() const;

    // The canon service.
    QCoro::Task<Account> account() override;
    QCoro::Task<QList<EntityType>> entityTypes() override;
    QCoro::Task<EntityPage> entities(EntityQuery query, std::optional<QString> cursor) override;
    QCoro::Task<Entity> entity(QUuid id) override;
    QCoro::Task<QList<Version>> versions(QUuid entityID) override;
    QCoro::Task<Version> decideVersion(QUuid entityID, qint64 number, ReviewDecision decision, QString note) override;
    QCoro::Task<Entity> createEntity(EntityDraft draft) override;
    QCoro::Task<Version> proposeVersion(QUuid entityID, FieldValues fields, QList<Source> sources, QString changeNote, qint64 baseVersion, bool review) override;
    QCoro::Task<Entity> updateEntity(QUuid entityID, EntityPatch patch) override;
    QCoro::Task<Entity> verifyEntity(QUuid entityID) override;
    QCoro::Task<TypeChangePreview> previewTypeChange(QUuid entityID, QString typeKey) override;
    QCoro::Task<SavedEmailDraft> executeAction(EmailPreview email) override;
    QCoro::Task<std::optional<SavedEmailDraft>> emailDraft(QUuid proposalID) override;
    QCoro::Task<QList<ActionProposal>> actions(std::optional<ActionProposal::Status> status) override;
    QCoro::Task<ActionProposal> action(QUuid id) override;
    QCoro::Task<ActionProposal> dismissAction(QUuid id) override;
    QCoro::Task<QList<RoutineRun>> routineRuns(std::optional<QUuid> routineID) override;
    QCoro::Task<std::optional<ClaimedRoutineRun>> claimRoutineRun() override;
    QCoro::Task<RoutineRun> finishRoutineRun(QUuid runID, bool failed, QString summary, QString error) override;
    QCoro::Task<RoutineRun> runRoutine(QUuid routineID) override;
    QCoro::Task<ServerRuns> workspaceAI() override;
    QCoro::Task<ServerRuns> setProviderKey(AIProvider provider, QString key, std::optional<QString> model, bool use) override;
    QCoro::Task<ServerRuns> removeProviderKey(AIProvider provider) override;
    QCoro::Task<ServerRuns> setServerRuns(bool allowed) override;
    QCoro::Task<Entity> changeEntityType(QUuid entityID, QString typeKey) override;
    QCoro::Task<QList<Draft>> drafts(std::optional<DraftStatus> status) override;
    QCoro::Task<Draft> draft(QUuid id) override;
    QCoro::Task<AcceptedDraft> acceptDraft(QUuid id, std::optional<DraftEdits> edits, QString note) override;
    QCoro::Task<Draft> dismissDraft(QUuid id, QString note) override;
    QCoro::Task<QList<SavedConversation>> conversations() override;
    QCoro::Task<ConversationTranscript> conversation(QUuid id) override;
    QCoro::Task<SavedConversation> createConversation(QString title) override;
    QCoro::Task<SavedConversation> updateConversation(QUuid id, std::optional<QString> title, std::optional<QUuid> claudeSessionID) override;
    QCoro::Task<void> appendMessages(QUuid id, QList<SavedMessage> messages) override;
    QCoro::Task<void> deleteConversation(QUuid id) override;
    QCoro::Task<Coverage> coverage() override;
    QCoro::Task<QList<SourceChange>> sourceChanges(std::optional<QString> typeKey) override;
    QCoro::Task<QList<OpenQuestion>> openQuestions(std::optional<OpenQuestion::Status> status) override;
    QCoro::Task<OpenQuestion> updateQuestion(QUuid id, QuestionUpdate update) override;
    QCoro::Task<QList<Member>> members() override;
    QCoro::Task<void> removeMember(QUuid id) override;
    QCoro::Task<QList<Invite>> invites() override;
    QCoro::Task<Invite> createInvite(QString email, Role role) override;
    QCoro::Task<void> revokeInvite(QUuid id) override;
    QCoro::Task<ActivityPage> auditLog(std::optional<qint64> before) override;
    QCoro::Task<CreatedAPIKey> createAPIKey(QString name, Role role) override;
    QCoro::Task<QList<APIKey>> apiKeys() override;
    QCoro::Task<void> revokeAPIKey(QUuid id) override;
    QCoro::Task<QList<WorkspaceChoice>> workspaces() override;
    QCoro::Task<SessionResult> switchWorkspace(QUuid workspaceID) override;
    QCoro::Task<SessionResult> createAnotherWorkspace(QString companyName) override;
    QCoro::Task<void> endSession() override;
    QCoro::Task<Account> setContentLanguage(QString code) override;
    QCoro::Task<Account> setTimeZone(QString timeZoneID) override;
    QCoro::Task<QList<Connector>> connectors() override;
    QCoro::Task<QList<Connection>> connections() override;
    QCoro::Task<Connection> createConnection(QString connectorKind, Sensitivity sensitivity) override;
    QCoro::Task<Connection> updateConnection(QUuid id, ConnectionUpdate update) override;
    QCoro::Task<void> deleteConnection(QUuid id) override;
    QCoro::Task<Connection> syncConnection(QUuid id) override;
    QCoro::Task<QUrl> startConnectionSignIn(QUuid id) override;
    QCoro::Task<Connection> setConnectionToken(QUuid id, QString token, std::optional<QString> clientID) override;
    QCoro::Task<QList<SourceFolder>> connectionFolders(QUuid id, std::optional<QString> parentID) override;
    QCoro::Task<QList<SourceDocument>> documents(std::optional<QUuid> connectionID, std::optional<SourceDocument::Status> status) override;
    QCoro::Task<QList<BusinessType>> objectTypes() override;
    QCoro::Task<BusinessObjectPage> objects(QString typeKey, QString search, std::optional<BusinessRelatedFilter> related, std::optional<QString> cursor) override;
    QCoro::Task<BusinessObject> object(QUuid id) override;
    QCoro::Task<QUuid> splitObject(QUuid id, QList<QUuid> recordIDs) override;
    QCoro::Task<QList<GraphProposal>> graphProposals() override;
    QCoro::Task<void> decideGraphProposal(QUuid id, bool accept, QString note) override;
    QCoro::Task<MatchGroupPage> matchGroups() override;
    QCoro::Task<void> decideMatchGroups(QList<MatchGroupDecision> decisions, QString note) override;
    QCoro::Task<QList<BusinessObjectSummary>> entryObjects(QUuid entityID) override;
    QCoro::Task<void> linkObject(QUuid entityID, QUuid objectID) override;
    QCoro::Task<void> unlinkObject(QUuid entityID, QUuid objectID) override;
    QCoro::Task<MetricResult> queryMetric(QUuid entityID, MetricQuery query) override;
    QCoro::Task<MetricResult> queryMetricDefinition(QString definition, MetricQuery query) override;

private:
    // Fails with unauthenticated when this copy presents a key other than the valid one.
    void checkKey() const;
    // The key check, then an admin or owner with restricted clearance.
    void requireAdmin() const;
    // The role is not viewer.
    void requireEditor() const;
    void requireAdminOrOwner() const;
    void requireCanSaveDirectly() const;

    // Runs f with the state under the store's lock and returns its result.
    // f must not call another operation.
    template <typename F>
    auto withState(F &&f) const;

    std::shared_ptr<sample::Store> m_store;
    std::optional<QString> m_key;
};

} // namespace wenlo

#include "WenloKit/Sample/SampleStore.h"

namespace wenlo {

template <typename F>
auto SampleCanonService::withState(F &&f) const
{
    std::lock_guard lock(m_store->mutex);
    return std::forward<F>(f)(m_store->state);
}

} // namespace wenlo
