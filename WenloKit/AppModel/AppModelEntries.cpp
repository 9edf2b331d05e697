// The entry list's further pages, reading entries without touching the list,
// and saving and changing one entry.

#include "AppModel.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <algorithm>

#include <limits>

namespace wenlo {

namespace {

// The query of every entry of the workspace, or of one type.
EntityQuery everyEntry(std::optional<QString> typeKey = std::nullopt)
{
    return EntityQuery {std::move(typeKey), QString(), false};
}

WenloError titleIssue(const QString &message)
{
    return WenloError::invalid({FieldIssue {QStringLiteral("title"), message}});
}

// Said when paging stops because the server's cursor no longer moves on.
QString stalledPaging()
{
    return KitText::tr("The server's list of entries didn't move on to a new page, so reading stopped there. "
                       "Some entries may be missing.");
}

} // namespace

// --- Paging ---

bool AppModel::canLoadMoreEntities() const
{
    // While a first page is on its way the cursor still belongs to the list
    // it replaces, so no next page may be asked for with it.
    return m_nextCursor && !m_isLoadingEntities && !m_entityFirstPagePending;
}

void AppModel::loadMoreEntities()
{
    if (!m_service || !canLoadMoreEntities())
        return;
    std::optional<EntityQuery> query = m_selection ? m_selection->entityQuery() : std::nullopt;
    if (!query)
        return;
    query->search = m_search;
    // The task it replaces has finished; the next reload cancels this one.
    const AppTask task;
    m_listTask = task;
    runDetached(loadNextEntityPage(m_service, std::move(*query), *m_nextCursor, task));
}

QCoro::Task<> AppModel::loadNextEntityPage(ServicePointer service, EntityQuery query, QString cursor, AppTask task)
{
    const StateGuard guard = stateGuard();
    setIsLoadingEntities(true);
    std::optional<EntityPage> page;
    std::optional<QString> failure;
    const QString asked = cursor;
    std::optional<QString> at = std::move(cursor);
    try {
        EntityPage answer = co_await service->entities(std::move(query), std::move(at));
        page = std::move(answer);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (task.isCancelled() || !guard)
        co_return;
    if (page) {
        QList<Entity> rows = m_entities;
        QSet<QUuid> listed;
        for (const Entity &entity : std::as_const(rows))
            listed.insert(entity.id);
        const qsizetype before = rows.size();
        for (Entity &entity : page->items) {
            if (!listed.contains(entity.id)) {
                listed.insert(entity.id);
                rows.append(std::move(entity));
            }
        }
        // A page that adds nothing, or hands back the cursor it was asked
        // with, would be asked for again and again as the list's end shows.
        const bool stalled = page->nextCursor && (rows.size() == before || *page->nextCursor == asked);
        setEntities(std::move(rows));
        setNextCursor(stalled ? std::nullopt : std::move(page->nextCursor));
        if (stalled)
            setListError(stalledPaging());
    } else {
        setListError(std::move(failure));
    }
    setIsLoadingEntities(false);
}

QCoro::Task<QList<Entity>> AppModel::loadEntities(QString typeKey)
{
    const ServicePointer service = requireService();
    // Built before the await: GCC 12 destroys a temporary of an awaited
    // call's arguments twice.
    EntityQuery query = everyEntry(std::move(typeKey));
    EntityPage page = co_await service->entities(std::move(query), std::nullopt);
    QList<Entity> items = std::move(page.items);
    co_return items;
}

QCoro::Task<QList<Entity>> AppModel::allEntries()
{
    const ServicePointer service = requireService();
    EntityQuery query = everyEntry();
    // Every page: what is figured from the entries counts all of them.
    QList<Entity> entries = co_await readEntryPages(service, std::move(query), std::numeric_limits<qsizetype>::max());
    co_return entries;
}

QCoro::Task<QList<Entity>> AppModel::readEntryPages(ServicePointer service, EntityQuery query, qsizetype enough)
{
    const StateGuard guard = stateGuard();
    QList<Entity> result;
    QSet<QString> asked;
    std::optional<QString> cursor;
    do {
        EntityPage page = co_await service->entities(query, cursor);
        const bool empty = page.items.isEmpty();
        result.append(std::move(page.items));
        cursor = std::move(page.nextCursor);
        // A cursor given before, or an empty page that still has a
        // successor, would be read for ever: keep what came and say so.
        if (cursor && (empty || asked.contains(*cursor))) {
            if (guard)
                setActionError(stalledPaging());
            break;
        }
        if (cursor)
            asked.insert(*cursor);
    } while (cursor && result.size() < enough);
    co_return result;
}

// --- One entry ---

QCoro::Task<Entity> AppModel::loadEntity(QUuid id)
{
    const ServicePointer service = requireService();
    Entity entity = co_await fetchEntity(service, id);
    co_return entity;
}

QCoro::Task<Entity> AppModel::fetchEntity(ServicePointer service, QUuid id)
{
    const StateGuard guard = stateGuard();
    Entity entity = co_await service->entity(id);
    if (!guard)
        throw Superseded();
    storeEntity(entity);
    co_return entity;
}

QCoro::Task<Entity> AppModel::fetchChangedEntity(ServicePointer service, QUuid id)
{
    try {
        Entity entity = co_await fetchEntity(std::move(service), id);
        co_return entity;
    } catch (const Superseded &) {
    }
    throw TakenThenSuperseded();
}

void AppModel::storeLatest(const Entity &entity)
{
    QHash<QUuid, Entity> latest = m_latest;
    latest.insert(entity.id, entity);
    setLatest(std::move(latest));
}

void AppModel::storeEntity(const Entity &entity)
{
    storeLatest(entity);
    const auto row = std::find_if(m_entities.cbegin(), m_entities.cend(),
                                  [&](const Entity &listed) { return listed.id == entity.id; });
    if (row == m_entities.cend())
        return;
    QList<Entity> rows = m_entities;
    rows[row - m_entities.cbegin()] = entity;
    setEntities(std::move(rows));
}

QCoro::Task<QList<Version>> AppModel::loadVersions(QUuid id)
{
    const ServicePointer service = requireService();
    QList<Version> versions = co_await service->versions(id);
    co_return versions;
}

QCoro::Task<EntityDraft> AppModel::loadEntryForEditing(QUuid id)
{
    const ServicePointer service = requireService();
    const Entity entity = co_await fetchEntity(service, id);
    if (entity.version)
        co_return EntityDraft::forEntity(entity);

    // The first version still waits for review: edit what it proposes.
    const QList<Version> versions = co_await service->versions(id);
    const Version *newest = nullptr;
    for (const Version &version : versions) {
        if (version.state == VersionState::pending && (!newest || version.number > newest->number))
            newest = &version;
    }
    EntityDraft draft = EntityDraft::forEntity(entity, newest ? std::optional(newest->fields) : std::nullopt);
    draft.baseVersion = 0;
    co_return draft;
}

// --- Saving ---

QCoro::Task<SaveOutcome> AppModel::saveDraft(EntityDraft draft)
{
    const ServicePointer service = requireService();
    if (draft.entityID) {
        SaveOutcome outcome = co_await saveExistingEntry(service, std::move(draft));
        co_return outcome;
    }
    SaveOutcome outcome = co_await saveNewEntry(service, std::move(draft));
    co_return outcome;
}

QCoro::Task<SaveOutcome> AppModel::saveNewEntry(ServicePointer service, EntityDraft draft)
{
    const StateGuard guard = stateGuard();
    Entity entity = co_await service->createEntity(std::move(draft));
    if (!guard)
        throw TakenThenSuperseded();
    const SidebarItem own = SidebarItem::type(entity.typeKey);
    const bool listed = m_selection
        && (*m_selection == own || *m_selection == SidebarItem::all()
            || (*m_selection == SidebarItem::review(ReviewTab::changes) && entity.hasPendingChanges));
    if (listed)
        reloadEntities(false);
    else
        setSelection(own);
    setSelectedEntityID(entity.id);
    // A new entry, or one waiting for review, changes the counts.
    refreshCoverage();
    if (entity.version)
        co_return SaveOutcome::published(std::move(entity));
    co_return SaveOutcome::submitted(std::move(entity));
}

QCoro::Task<SaveOutcome> AppModel::saveExistingEntry(ServicePointer service, EntityDraft draft)
{
    const StateGuard guard = stateGuard();
    const QUuid id = *draft.entityID;
    const Entity current = co_await service->entity(id);
    if (!guard)
        throw Superseded();

    std::optional<QString> title = trimmed(draft.title);
    if (*title == current.title)
        title.reset();
    // The role is read now that the entry is here, so a change of role
    // before the save counts.
    if (title && !current.isPrivate) {
        const Account *account = m_phase.account();
        if (!account || !accountCanSaveDirectly(*account))
            throw titleIssue(KitText::tr(
                "Only admins and owners can rename a shared entry. Keep the old title, or ask one of them."));
        if (draft.forReview)
            throw titleIssue(KitText::tr(
                "A new title takes effect at once and can't wait for review. Publish the change, or keep the old title."));
    }
    const EntityPatch patch {
        title,
        draft.sensitivity != current.sensitivity ? std::optional(draft.sensitivity) : std::nullopt,
        std::nullopt,
        draft.isPrivate != current.isPrivate ? std::optional(draft.isPrivate) : std::nullopt,
    };

    std::optional<Version> version;
    FieldValues fields = trimFieldValues(draft.fields);
    if (fields != fieldValuesWithContent(current.fields)) {
        Version proposed = co_await service->proposeVersion(id, std::move(fields), draft.sources, draft.changeNote,
                                                            draft.baseVersion, draft.forReview);
        // The settings, if any, are not sent to a workspace that was left.
        if (!guard)
            throw TakenThenSuperseded(patch.isEmpty());
        version = std::move(proposed);
    }

    if (!patch.isEmpty()) {
        std::optional<WenloError> refused;
        try {
            co_await service->updateEntity(id, patch);
        } catch (const WenloError &error) {
            if (!version)
                throw;
            refused = error;
        }
        if (!guard)
            throw TakenThenSuperseded(!refused);
        if (refused) {
            // The content is saved: show it before reporting the refused settings.
            try {
                co_await fetchEntity(service, id);
            } catch (const WenloError &) {
            } catch (const Superseded &) {
            }
            if (!guard)
                throw TakenThenSuperseded(false);
            reloadEntities(false);
            refreshCoverage();
            throw WenloError::partiallySaved(refused->message());
        }
    }

    // A version sent for review waits: the counts change with it.
    if (version)
        refreshCoverage();
    // What was sent is taken; with nothing sent, the entry already held
    // what was written.
    Entity entity = co_await fetchChangedEntity(service, id);
    reloadEntities(false);
    if (version && version->state != VersionState::approved)
        co_return SaveOutcome::submitted(std::move(entity));
    if (version || !patch.isEmpty())
        co_return SaveOutcome::published(std::move(entity));
    co_return SaveOutcome::unchanged(std::move(entity));
}

// --- Settings, type and checks ---

QCoro::Task<Entity> AppModel::updateEntity(QUuid id, EntityPatch patch)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->updateEntity(id, std::move(patch));
    if (!guard)
        throw TakenThenSuperseded();
    Entity entity = co_await fetchChangedEntity(service, id);
    reloadEntities(false);
    co_return entity;
}

QCoro::Task<TypeChangePreview> AppModel::previewTypeChange(QUuid id, QString typeKey)
{
    const ServicePointer service = requireService();
    TypeChangePreview preview = co_await service->previewTypeChange(id, std::move(typeKey));
    co_return preview;
}

QCoro::Task<> AppModel::changeEntityType(QUuid id, QString typeKey)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    const Entity entity = co_await service->changeEntityType(id, typeKey);
    if (!guard)
        throw TakenThenSuperseded();
    storeLatest(entity);
    refreshCoverage();
    const SidebarItem own = SidebarItem::type(typeKey);
    // Moving to the list of the new type reloads it; a list that already
    // shows that type is reloaded in place.
    if (m_selection && m_selection->itemCase() == SidebarItem::Case::type && *m_selection != own)
        setSelection(own);
    else
        reloadEntities(false);
    setSelectedEntityID(id);
}

QCoro::Task<Entity> AppModel::verifyEntity(QUuid id)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->verifyEntity(id);
    if (!guard)
        throw TakenThenSuperseded();
    refreshCoverage();
    Entity entity = co_await fetchChangedEntity(service, id);
    co_return entity;
}

} // namespace wenlo
