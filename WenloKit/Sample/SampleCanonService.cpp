/*
 * Builds the in-memory sample workspace, tests permissions and seeds the state. Copying a service
 * copies the pointer to the store, so what is seeded through one copy shows in all of them, while
 * each can present its own key. The permission tests read only fields of the copy, take no lock
 * and throw on refusal. Seeding calls skip those tests and pass one lambda to withState, which
 * locks the store while it runs.
 */
#include "WenloKit/Sample/SampleCanonService.h"

namespace wenlo {

// m_key stays unset, so checkKey lets the new service through. Inside the initialisers validKey
// means the parameter, not the member it moves into.
SampleCanonService::SampleCanonService(QString validKey)
    : validKey(std::move(validKey))
    , sampleAccount(sample::sampleAccount())
    , sampleTypes(sample::sampleTypes())
    , m_store(std::make_shared<sample::Store>())
{
    // No lock is needed yet: no copy shares the store until the constructor has returned.
    m_store->state = sample::initialState();
}

SampleCanonService SampleCanonService::withKey(QString key) const
{
    // Edits already made to validKey, sampleAccount or sampleTypes come along, and this service
    // keeps its own key.
    SampleCanonService copy = *this;
    copy.m_key = std::move(key);
    return copy;
}

QUuid SampleCanonService::sampleMemberID()
{
    static const QUuid id(QStringLiteral("00000000-0000-0000-0000-00000000a11c"));
    return id;
}

QUuid SampleCanonService::sampleUserID()
{
    static const QUuid id(QStringLiteral("5A3B1E00-0000-4000-8000-000000000001"));
    return id;
}

void SampleCanonService::checkKey() const
{
    // Having no key passes; only a key that differs from validKey is refused.
    if (m_key && *m_key != validKey)
        throw WenloError::unauthenticated();
}

void SampleCanonService::requireAdmin() const
{
    // A wrong key is reported as unauthenticated even when the role would be refused too. An admin
    // without restricted clearance is turned away as well.
    checkKey();
    if (!isAdminOrOwner(sampleAccount.role) || sampleAccount.clearance != Sensitivity::restricted)
        throw WenloError::forbidden();
}

void SampleCanonService::requireEditor() const
{
    // Looks at the role alone; a caller that also depends on the key has to call checkKey itself.
    if (sampleAccount.role == Role::viewer)
        throw WenloError::forbidden();
}

void SampleCanonService::requireAdminOrOwner() const
{
    if (!isAdminOrOwner(sampleAccount.role))
        throw WenloError::forbidden();
}

void SampleCanonService::requireCanSaveDirectly() const
{
    if (!accountCanSaveDirectly(sampleAccount))
        throw WenloError::forbidden();
}

// Seeding and inspection: each one hold of the lock, nothing checked.

QList<Entity> SampleCanonService::storedEntities() const
{
    // The list is returned by value, so later changes to the store do not reach the caller.
    return withState([](sample::State &s) { return s.entities; });
}

QList<Draft> SampleCanonService::storedDrafts() const
{
    return withState([](sample::State &s) { return s.drafts; });
}

void SampleCanonService::insertEntity(Entity entity, QList<Version> versions)
{
    withState([&](sample::State &s) {
        // The versions go in first because this line reads entity.id, and the next one moves the
        // entity away.
        s.versions.insert(entity.id, std::move(versions));
        s.entities.prepend(std::move(entity));
    });
}

void SampleCanonService::removeEntities()
{
    withState([](sample::State &s) {
        // Both go under one hold of the lock, so no reader meets versions whose entry is gone.
        s.entities.clear();
        s.versions.clear();
    });
}

void SampleCanonService::pageEntitiesBy(qsizetype size)
{
    withState([&](sample::State &s) { s.entityPageSize = size; });
}

void SampleCanonService::pageObjectsBy(qsizetype size)
{
    withState([&](sample::State &s) { s.objectPageSize = size; });
}

void SampleCanonService::insertDraft(Draft draft)
{
    withState([&](sample::State &s) { s.drafts.prepend(std::move(draft)); });
}

void SampleCanonService::queueRun(ClaimedRoutineRun run)
{
    withState([&](sample::State &s) {
        // run.run has to be copied before run is moved. The list grows at the front, the queue at
        // the back.
        s.runs.prepend(run.run);
        s.claimable.append(std::move(run));
    });
}

void SampleCanonService::addObject(BusinessObject object)
{
    withState([&](sample::State &s) { s.objects.append(std::move(object)); });
}

void SampleCanonService::insertProposal(GraphProposal proposal)
{
    withState([&](sample::State &s) { s.proposals.prepend(std::move(proposal)); });
}

void SampleCanonService::replaceSourceChanges(QList<SourceChange> changes)
{
    withState([&](sample::State &s) { s.sourceChanges = std::move(changes); });
}

void SampleCanonService::addAction(ActionProposal action)
{
    withState([&](sample::State &s) { s.actions.append(std::move(action)); });
}

void SampleCanonService::insertQuestion(OpenQuestion question)
{
    withState([&](sample::State &s) { s.questions.prepend(std::move(question)); });
}

void SampleCanonService::addMember(Member member)
{
    withState([&](sample::State &s) { s.members.append(std::move(member)); });
}

void SampleCanonService::addConnection(Connection connection)
{
    withState([&](sample::State &s) { s.connections.prepend(std::move(connection)); });
}

void SampleCanonService::addDocument(SourceDocument document)
{
    withState([&](sample::State &s) { s.documents.append(std::move(document)); });
}

void SampleCanonService::addAPIKey(APIKey key)
{
    withState([&](sample::State &s) { s.apiKeys.append(std::move(key)); });
}

void SampleCanonService::addWorkspace(WorkspaceChoice workspace)
{
    withState([&](sample::State &s) { s.otherWorkspaces.append(std::move(workspace)); });
}

void SampleCanonService::useAPIKey()
{
    withState([](sample::State &s) { s.apiKey = true; });
}

void SampleCanonService::addInvite(Invite invite)
{
    withState([&](sample::State &s) { s.invites.append(std::move(invite)); });
}

void SampleCanonService::replaceAuditLog(QList<ActivityEvent> events, qsizetype pageSize)
{
    withState([&](sample::State &s) {
        s.auditEvents = std::move(events);
        // A page holds at least one event: 0 or -5 becomes 1.
        s.auditPageSize = qMax<qsizetype>(1, pageSize);
    });
}

bool SampleCanonService::sessionEnded() const
{
    return withState([](sample::State &s) { return s.sessionEnded; });
}

QList<QUuid> SampleCanonService::switches() const
{
    return withState([](sample::State &s) { return s.switches; });
}

} // namespace wenlo
