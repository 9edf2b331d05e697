// The account, the entry types, the entries and their versions.
#include "WenloKit/Sample/SampleCanonService.h"

#include "WenloKit/Drafts/FieldCheck.h"
#include "WenloKit/Support/Localization.h"

#include <algorithm>

namespace wenlo {

namespace {

// Null means an unknown id, and callers turn that into not found. The pointer leads into the
// entity list, so it must not outlive the withState call or be used after an entry is added or
// removed.
Entity *findEntity(sample::State &state, const QUuid &id)
{
    for (Entity &entity : state.entities) {
        if (entity.id == id)
            return &entity;
    }
    return nullptr;
}

// The result points into the list passed in, so that list has to stay alive and unchanged while
// the pointer is used.
const EntityType *findType(const QList<EntityType> &types, const QString &key)
{
    for (const EntityType &type : types) {
        if (type.key == key)
            return &type;
    }
    return nullptr;
}

// Recomputes an entry's pending flag from its versions, since settling one proposal may leave
// another waiting.
bool anyPending(const QList<Version> &versions)
{
    return std::any_of(versions.cbegin(), versions.cend(),
        [](const Version &version) { return version.state == VersionState::pending; });
}

// Call it only for a decided version: whatever is not approved is reported as rejected, so a
// pending state would be worded wrongly.
QString alreadyDecided(qint64 number, VersionState state)
{
    // Whole sentences per state, so that a translation never has to splice in
    // an English word.
    if (state == VersionState::approved)
        return KitText::tr("Version %1 is already approved.").arg(number);
    return KitText::tr("Version %1 is already rejected.").arg(number);
}

} // namespace

QCoro::Task<Account> SampleCanonService::account()
{
    checkKey();
    // A copy: QCoro 0.8 moves from a named value given to co_return.
    co_return Account(sampleAccount);
}

QCoro::Task<QList<EntityType>> SampleCanonService::entityTypes()
{
    checkKey();
    co_return QList<EntityType>(sampleTypes);
}

QCoro::Task<EntityPage> SampleCanonService::entities(EntityQuery query, std::optional<QString> cursor)
{
    checkKey();
    const QString search = query.search.toLower();
    // List and page size come from one hold and therefore belong together; filtering then runs on
    // the copy without keeping the lock.
    const auto [all, pageSize] = withState([](sample::State &s) { return std::pair(s.entities, s.entityPageSize); });
    QList<Entity> matching;
    for (const Entity &entity : all) {
        if (query.typeKey && entity.typeKey != *query.typeKey)
            continue;
        if (query.pendingOnly && !entity.hasPendingChanges)
            continue;
        if (!search.isEmpty() && !entity.title.toLower().contains(search))
            continue;
        matching.append(entity);
    }
    EntityPage page;
    // A page size of zero or less turns paging off: all matches come back in one page, and a
    // cursor is not even looked at.
    if (pageSize <= 0) {
        page.items = std::move(matching);
        co_return page;
    }
    bool ok = false;
    // The cursor is the decimal offset into the filtered list. With five matches and pages of two,
    // the cursors are 2 and 4, and the third page gives none because 4 + 2 is not below 5. The
    // offset is only meaningful with the same query, and entries added between calls shift it.
    const qsizetype start = cursor ? cursor->toLongLong(&ok) : 0;
    // ok stays false when there is no cursor, so the test for one has to come first. An offset
    // past the end is no error and gives an empty page.
    if (cursor && (!ok || start < 0))
        throw WenloError::invalid({});
    page.items = matching.mid(start, pageSize);
    if (start + pageSize < matching.size())
        page.nextCursor = QString::number(start + pageSize);
    co_return page;
}

QCoro::Task<Entity> SampleCanonService::entity(QUuid id)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        const Entity *entity = findEntity(s, id);
        if (!entity)
            throw WenloError::notFound();
        return *entity;
    });
}

QCoro::Task<QList<Version>> SampleCanonService::versions(QUuid entityID)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        const auto found = s.versions.constFind(entityID);
        if (found == s.versions.cend())
            throw WenloError::notFound();
        return *found;
    });
}

QCoro::Task<Version> SampleCanonService::decideVersion(
    QUuid entityID, qint64 number, ReviewDecision decision, QString note)
{
    checkKey();
    // A decision publishes or discards someone's proposal: only those whose
    // own changes need no review may make it, and never a viewer.
    requireEditor();
    requireCanSaveDirectly();
    co_return withState([&](sample::State &s) {
        const auto found = s.versions.find(entityID);
        if (found == s.versions.end())
            throw WenloError::notFound();
        QList<Version> &list = *found;
        const auto version = std::find_if(
            list.begin(), list.end(), [&](const Version &candidate) { return candidate.number == number; });
        if (version == list.end())
            throw WenloError::notFound();
        // Looked up before anything is written. All refusals lie above the first assignment to the
        // version, so a failed decision leaves the state as it was.
        Entity *entity = findEntity(s, entityID);
        if (!entity)
            throw WenloError::notFound();

        if (version->state != VersionState::pending)
            throw WenloError::conflict(alreadyDecided(number, version->state));
        VersionState state = VersionState::rejected;
        if (decision == ReviewDecision::approve) {
            // Stops an older proposal from overwriting newer content. With 6 and 7 pending and 7
            // approved first, approving 6 is refused, though rejecting it still works.
            if (entity->version && number < *entity->version)
                throw WenloError::conflict(
                    KitText::tr("Version %1 is newer and already approved.").arg(*entity->version));
            state = VersionState::approved;
        }

        version->state = state;
        version->reviewedAt = QDateTime::currentDateTimeUtc();
        version->reviewNote = note;
        const Version decided = *version;
        // Only an approval reaches the entry; a rejection leaves its published fields, sources and
        // update time untouched.
        if (state == VersionState::approved) {
            entity->version = decided.number;
            entity->fields = decided.fields;
            entity->sources = decided.sources;
            entity->updatedAt = QDateTime::currentDateTimeUtc();
        }
        // Must follow the state change above, or the version just decided would still count as
        // pending.
        entity->hasPendingChanges = anyPending(list);
        return decided;
    });
}

QCoro::Task<Entity> SampleCanonService::createEntity(EntityDraft draft)
{
    checkKey();
    requireEditor();
    const EntityType *found = findType(sampleTypes, draft.typeKey);
    if (!found)
        throw WenloError::notFound();
    const EntityType type = *found;
    if (auto issues = entityTypeValidate(type, draft); !issues.isEmpty())
        throw WenloError::invalid(std::move(issues));
    if (draft.isPrivate && type.isSingleton)
        throw WenloError::invalid(
            { FieldIssue { QStringLiteral("private"), KitText::tr("One per company can't be private.") } });
    // A private entry is published at once, whatever approval the account would otherwise need.
    const bool publish = draft.isPrivate || accountCanSaveDirectly(sampleAccount);
    const QString title = draft.trimmedTitle();
    const FieldValues fields = draft.trimmedFields();
    const QString existsText = KitText::tr("An active %1 already exists.").arg(type.name);

    co_return withState([&](sample::State &s) {
        // Checked in the same hold that adds the entry, so two simultaneous creations cannot both
        // find the place free. Only an active entry blocks: one with another status leaves room
        // for a new one.
        if (type.isSingleton) {
            for (const Entity &other : std::as_const(s.entities)) {
                if (other.typeKey == type.key && other.status == EntityStatus::active)
                    throw WenloError::conflict(existsText);
            }
        }
        const QDateTime now = QDateTime::currentDateTimeUtc();
        Entity entity;
        entity.id = QUuid::createUuid();
        entity.typeKey = type.key;
        entity.title = title;
        entity.sensitivity = draft.sensitivity;
        entity.status = EntityStatus::active;
        entity.isPrivate = draft.isPrivate;
        entity.createdAt = now;
        entity.updatedAt = now;
        // Without publishing, the entry exists with no version number and no fields. Its content
        // waits in version 1 below and reaches the entry only when decideVersion approves it.
        if (publish) {
            entity.version = 1;
            entity.fields = fields;
            entity.sources = draft.sources;
        }
        entity.hasPendingChanges = !publish;
        s.entities.prepend(entity);

        Version version;
        version.id = QUuid::createUuid();
        version.number = 1;
        version.fields = fields;
        version.sources = draft.sources;
        version.changeNote = draft.changeNote;
        version.state = publish ? VersionState::approved : VersionState::pending;
        version.createdAt = now;
        if (publish)
            version.reviewedAt = now;
        s.versions.insert(entity.id, { version });
        return entity;
    });
}

QCoro::Task<Version> SampleCanonService::proposeVersion(
    QUuid entityID, FieldValues fields, QList<Source> sources, QString changeNote, qint64 baseVersion, bool review)
{
    checkKey();
    requireEditor();
    // Asking for review holds the change back even for an account that may save directly; the
    // reverse does not work, as review = false cannot skip a needed approval.
    const bool publish = accountCanSaveDirectly(sampleAccount) && !review;
    co_return withState([&](sample::State &s) {
        Entity *entity = findEntity(s, entityID);
        if (!entity)
            throw WenloError::notFound();
        // The base must be the published version the editor started from, which guards against
        // overwriting someone else's change. An entry never approved counts as 0, so proposals for
        // it must give 0.
        const qint64 current = entity->version.value_or(0);
        if (baseVersion != current)
            throw WenloError::conflict(
                KitText::tr("This entry changed while you were editing: version %1 is now current.").arg(current));

        // Creates an empty list if the entry has none, which is why it comes after the checks that
        // may throw.
        QList<Version> &list = s.versions[entityID];
        // Numbers follow the highest version of any state, not the published one: with 5 approved
        // and 6 pending, the next is 7 while its base is still 5. Numbers must not repeat, since
        // decideVersion finds a version by its number.
        qint64 highest = 0;
        for (const Version &existing : std::as_const(list))
            highest = std::max(highest, existing.number);

        const QDateTime now = QDateTime::currentDateTimeUtc();
        Version version;
        version.id = QUuid::createUuid();
        version.number = highest + 1;
        version.fields = fields;
        version.sources = sources;
        version.changeNote = changeNote;
        version.state = publish ? VersionState::approved : VersionState::pending;
        version.createdAt = now;
        if (publish)
            version.reviewedAt = now;
        list.prepend(version);

        if (publish) {
            entity->version = version.number;
            entity->fields = fields;
            entity->sources = sources;
            entity->updatedAt = now;
        }
        // Publishing directly does not settle earlier proposals, so the flag can stay true after a
        // published change.
        entity->hasPendingChanges = anyPending(list);
        return version;
    });
}

QCoro::Task<Entity> SampleCanonService::updateEntity(QUuid entityID, EntityPatch patch)
{
    checkKey();
    requireEditor();
    // Rights depend on what the patch contains: sensitivity asks for an admin or owner, title or
    // status for the right to save directly. They are all tested before the state is touched, so a
    // patch is applied whole or not at all.
    if (patch.sensitivity)
        requireAdminOrOwner();
    if (patch.title || patch.status)
        requireCanSaveDirectly();
    co_return withState([&](sample::State &s) {
        Entity *entity = findEntity(s, entityID);
        if (!entity)
            throw WenloError::notFound();
        // These properties lie outside the versions: changing them adds no version and needs no
        // base number.
        if (patch.title)
            entity->title = *patch.title;
        if (patch.sensitivity)
            entity->sensitivity = *patch.sensitivity;
        if (patch.status)
            entity->status = *patch.status;
        if (patch.isPrivate)
            entity->isPrivate = *patch.isPrivate;
        entity->updatedAt = QDateTime::currentDateTimeUtc();
        return *entity;
    });
}

QCoro::Task<Entity> SampleCanonService::verifyEntity(QUuid entityID)
{
    checkKey();
    requireEditor();
    co_return withState([&](sample::State &s) {
        Entity *entity = findEntity(s, entityID);
        if (!entity)
            throw WenloError::notFound();
        entity->lastVerifiedAt = QDateTime::currentDateTimeUtc();
        // Verifying settles the entry's reported source changes, so coverage no longer counts it
        // among the changed ones. The update time stays as it was, because the content did not
        // change.
        s.sourceChanges.removeIf([&](const SourceChange &change) { return change.entityID == entityID; });
        return *entity;
    });
}

QCoro::Task<TypeChangePreview> SampleCanonService::previewTypeChange(QUuid entityID, QString typeKey)
{
    checkKey();
    // Works on copies from two separate calls, as each takes its own hold. The types list must
    // stay in this scope because the pointers found in it are used below.
    const Entity entry = co_await entity(entityID);
    const QList<EntityType> types = co_await entityTypes();
    const EntityType *target = findType(types, typeKey);
    // Changing to the type the entry already has is refused the same way as an unknown type.
    if (!target || typeKey == entry.typeKey)
        throw WenloError::notFound();

    TypeChangePreview preview;
    preview.from = entry.typeKey;
    preview.to = typeKey;
    if (const EntityType *source = findType(types, entry.typeKey)) {
        for (const FieldDefinition &definition : source->fields) {
            // Only fields the entry has a value for are listed, so an empty optional field shows
            // up in neither list.
            if (!entry.fields.contains(definition.key))
                continue;
            // Key and kind must both match for a value to stay. Moving a mission to product keeps
            // nothing: the product type has neither statement nor rationale, so both are listed as
            // moved to notes.
            const bool kept = std::any_of(target->fields.cbegin(), target->fields.cend(),
                [&](const FieldDefinition &f) { return f.key == definition.key && f.kind == definition.kind; });
            (kept ? preview.kept : preview.movedToNotes).append(definition.key);
        }
    }
    co_return preview;
}

QCoro::Task<Entity> SampleCanonService::changeEntityType(QUuid entityID, QString typeKey)
{
    checkKey();
    // A viewer changes nothing, even where the workspace needs no approval.
    requireEditor();
    requireCanSaveDirectly();
    // Called for its refusals; the preview itself is dropped. An unknown entry, an unknown type or
    // the current type throws here, before anything is changed.
    co_await previewTypeChange(entityID, typeKey);
    co_return withState([&](sample::State &s) {
        // Looked up again because the preview ran in holds of its own, and the entry may have
        // changed or gone since.
        Entity *entity = findEntity(s, entityID);
        if (!entity)
            throw WenloError::notFound();
        entity->typeKey = typeKey;
        return *entity;
    });
}

} // namespace wenlo
