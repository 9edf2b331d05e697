// Business data: object types, the paged object list with its relation
// filter, splits, links to entries, metrics, and the decisions on graph
// proposals and match groups.

#include "AppModel.h"

#include <QSet>

#include <algorithm>

namespace wenlo {

// --- Types ---

QList<BusinessType> AppModel::usedBusinessTypes() const
{
    QList<BusinessType> used = m_businessTypes;
    // The filter runs on a copy, so m_businessTypes keeps its types without objects for other
    // readers.
    used.removeIf([](const BusinessType &type) { return type.objects <= 0; });
    return used;
}

std::optional<BusinessType> AppModel::businessType(const QString &key) const
{
    for (const BusinessType &type : m_businessTypes) {
        if (type.key == key)
            return type;
    }
    return std::nullopt;
}

// --- The object list ---

bool AppModel::canLoadMoreObjects() const
{
    // While a first page is on its way the cursor still belongs to the list
    // it replaces.
    return m_objectsCursor && !m_isLoadingObjects && !m_objectFirstPagePending;
}

// Starts at most one page read at a time: the loading flag is raised before the detached coroutine
// starts, and canLoadMoreObjects refuses while it is up. That same check guarantees the cursor
// dereferenced below.
void AppModel::loadMoreObjects()
{
    if (!m_selection || !m_selection->isObjects() || !m_service || !canLoadMoreObjects())
        return;
    setIsLoadingObjects(true);
    const AppTask task;
    // The coroutine and m_objectsTask hold the same task, so a cancel through the member shows
    // when the page arrives.
    m_objectsTask = task;
    runDetached(loadNextObjectPage(m_service, *m_selection->key(), m_objectSearch, m_objectsRelated,
                                   *m_objectsCursor, task));
}

QCoro::Task<> AppModel::loadNextObjectPage(ServicePointer service, QString typeKey, QString search,
                                           std::optional<BusinessRelatedFilter> related, QString cursor, AppTask task)
{
    const StateGuard guard = stateGuard();
    std::optional<BusinessObjectPage> page;
    std::optional<QString> at = std::move(cursor);
    try {
        BusinessObjectPage answer = co_await service->objects(std::move(typeKey), std::move(search),
                                                              std::move(related), std::move(at));
        page = std::move(answer);
    } catch (const std::exception &) {
        // Paging stops until the list is reloaded.
    }
    // A page that was cancelled or outlived its state leaves before any setter, so rows, cursor
    // and loading flag stay as whatever replaced it has set them.
    if (task.isCancelled() || !guard)
        co_return;
    if (page) {
        // Rows are known by their id: one the list already holds is not
        // listed twice. A page that adds nothing ends the paging, or a server
        // that hands back its cursor would be asked for it forever.
        QList<BusinessObjectSummary> rows = m_objects;
        QSet<QUuid> listed;
        for (const BusinessObjectSummary &row : std::as_const(rows))
            listed.insert(row.id);
        const qsizetype before = rows.size();
        for (BusinessObjectSummary &item : page->items) {
            if (!listed.contains(item.id)) {
                // Adding each new id at once also catches a repeat within the page. With A and B
                // listed, a page of B, C, C appends C once and keeps the next cursor; a page of A,
                // B appends nothing and drops it.
                listed.insert(item.id);
                rows.append(std::move(item));
            }
        }
        const bool added = rows.size() > before;
        setObjects(std::move(rows));
        setObjectsCursor(added ? std::move(page->nextCursor) : std::nullopt);
    } else {
        // The rows already listed stay; without a cursor canLoadMoreObjects turns false.
        setObjectsCursor(std::nullopt);
    }
    setIsLoadingObjects(false);
}

void AppModel::showRelatedObjects(BusinessRelationGroup group, BusinessObject object, QString typeKey)
{
    // In this order: a change of selection removes the relation filter.
    SidebarItem list = SidebarItem::objects(std::move(typeKey));
    // When that list is already selected, its search text stays and applies together with the new
    // relation filter.
    if (m_selection != list) {
        setObjectSearch(QString());
        setSelection(std::move(list));
    }
    setSelectedObjectID(std::nullopt);
    setObjectsRelated(BusinessRelatedFilter {object.id, object.typeKey, object.name, group.kind, group.isOutgoing,
                                             group.total});
    // The filter has to be set before this reload for the new rows to follow it.
    reloadObjects(false);
}

// Removes only the relation filter; the selected type and the search text stay.
void AppModel::clearRelatedFilter()
{
    setObjectsRelated(std::nullopt);
    reloadObjects(false);
}

// --- Changes of business data ---

QCoro::Task<> AppModel::splitObject(QUuid id, QList<QUuid> recordIDs)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    const QUuid created = co_await service->splitObject(id, std::move(recordIDs));
    // The server has split the object by now, so the exception says that the change was taken
    // although its result no longer belongs to the state held here.
    if (!guard)
        throw TakenThenSuperseded();
    raiseBusinessRevision();
    reloadObjects(false);
    refreshBusinessTypes();
    setSelectedObjectID(created);
}

// Nothing is stored in the model, so no state guard is needed; the caller owns the result.
QCoro::Task<QList<BusinessObjectSummary>> AppModel::loadEntryObjects(QUuid entityID)
{
    const ServicePointer service = requireService();
    QList<BusinessObjectSummary> objects = co_await service->entryObjects(entityID);
    co_return objects;
}

QCoro::Task<> AppModel::linkObject(QUuid entityID, QUuid objectID)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->linkObject(entityID, objectID);
    if (!guard)
        throw TakenThenSuperseded();
    raiseBusinessRevision();
}

QCoro::Task<> AppModel::unlinkObject(QUuid entityID, QUuid objectID)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->unlinkObject(entityID, objectID);
    if (!guard)
        throw TakenThenSuperseded();
    raiseBusinessRevision();
}

// Queries the metric by its entry's id, while checkMetric sends the definition text itself and
// needs no entry.
QCoro::Task<MetricResult> AppModel::runMetric(QUuid entityID, MetricQuery query)
{
    const ServicePointer service = requireService();
    MetricResult result = co_await service->queryMetric(entityID, std::move(query));
    co_return result;
}

QCoro::Task<MetricResult> AppModel::checkMetric(QString definition, MetricQuery query)
{
    const ServicePointer service = requireService();
    MetricResult result = co_await service->queryMetricDefinition(std::move(definition), std::move(query));
    co_return result;
}

// --- Graph proposals and match groups ---

QList<QUuid> AppModel::matchReviewOrder() const
{
    // The fixed row stands first and only while at least one group is sure. Two groups, one of
    // them sure, and one proposal give four ids: fixed row, both groups, proposal.
    QList<QUuid> order;
    if (std::any_of(m_matchGroups.cbegin(), m_matchGroups.cend(), [](const MatchGroup &group) { return group.isSure; }))
        order.append(fixedRowID());
    for (const MatchGroup &group : m_matchGroups)
        order.append(group.id);
    for (const GraphProposal &proposal : m_graphProposals)
        order.append(proposal.id);
    return order;
}

// Picks the row now standing at a former position. With three rows left, index 1 gives the second
// and index 3 is cut to 2, the last. The index must not be negative, since only the upper end is
// limited.
std::optional<QUuid> AppModel::nextMatchSelection(std::optional<qsizetype> index) const
{
    const QList<QUuid> order = matchReviewOrder();
    if (order.isEmpty())
        return std::nullopt;
    if (!index)
        return order.first();
    return order.at(std::min(*index, order.size() - 1));
}

QCoro::Task<> AppModel::decideGraphProposal(QUuid id, bool accept, QString note)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    co_await service->decideGraphProposal(id, accept, std::move(note));
    if (!guard)
        throw TakenThenSuperseded();
    // Passed on instead of run here: finishMatchDecision must note the selected row's position
    // before the proposal disappears.
    std::function<void()> change = [this, id] { dropGraphProposal(id); };
    QCoro::Task<> reload = finishMatchDecision(std::move(change));
    co_await afterChange(std::move(reload));
}

QCoro::Task<> AppModel::decideMatchGroups(QList<MatchGroupDecision> decisions, std::optional<QString> note)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    // The ids are gathered before the decisions are moved into the request. Both the combined and
    // the separated objects count as decided.
    QSet<QUuid> decided;
    for (const MatchGroupDecision &decision : decisions) {
        for (const QUuid &id : decision.combine)
            decided.insert(id);
        for (const QUuid &id : decision.apart)
            decided.insert(id);
    }
    QString text = note.value_or(QString());
    co_await service->decideMatchGroups(std::move(decisions), std::move(text));
    if (!guard)
        throw TakenThenSuperseded();
    std::function<void()> change = [this, decided] { dropDecidedMatchGroups(decided); };
    QCoro::Task<> reload = finishMatchDecision(std::move(change));
    co_await afterChange(std::move(reload));
}

void AppModel::dropGraphProposal(QUuid id)
{
    QList<GraphProposal> proposals = m_graphProposals;
    proposals.removeIf([&](const GraphProposal &proposal) { return proposal.id == id; });
    setGraphProposals(std::move(proposals));
}

// Takes out each group with at least one decided member, even if its other members were not named.
// The two counters are kept apart from the list, so they are lowered by the groups removed and
// stop at zero: 5 waiting less 2 gives 3.
void AppModel::dropDecidedMatchGroups(const QSet<QUuid> &objectIDs)
{
    qint64 touched = 0;
    qint64 touchedSure = 0;
    QList<MatchGroup> groups = m_matchGroups;
    groups.removeIf([&](const MatchGroup &group) {
        const bool decided = std::any_of(group.members.cbegin(), group.members.cend(),
                                         [&](const MatchMember &member) { return objectIDs.contains(member.summary.id); });
        if (decided) {
            ++touched;
            touchedSure += group.isSure ? 1 : 0;
        }
        return decided;
    });
    setMatchGroups(std::move(groups));
    setMatchGroupsWaiting(std::max<qint64>(0, m_matchGroupsWaiting - touched));
    setSureMatchGroups(std::max<qint64>(0, m_sureMatchGroups - touchedSure));
}

QCoro::Task<> AppModel::finishMatchDecision(std::function<void()> change)
{
    const StateGuard guard = stateGuard();
    // Where the reviewer was, so the row that slides into its place follows.
    const std::optional<QUuid> before = m_selectedProposalID;
    // Stays empty when nothing was selected or the selected row is not in the order; the first row
    // is then the fallback.
    std::optional<qsizetype> position;
    if (before) {
        const qsizetype index = matchReviewOrder().indexOf(*before);
        if (index >= 0)
            position = index;
    }
    // The position must be known before this runs. In A, B, C with B selected at 1, dropping B
    // puts C at 1, so C is chosen next.
    change();
    const std::optional<QUuid> chosen
        = before && matchReviewOrder().contains(*before) ? before : nextMatchSelection(position);
    setSelectedProposalID(chosen);
    raiseBusinessRevision();

    co_await loadGraphProposals();
    if (!guard)
        throw Superseded();
    // A row the reviewer picked meanwhile stays picked.
    if (m_selectedProposalID == chosen) {
        // Only the row selected before the decision is kept as such. A row that slid into place is
        // worked out again: if the reload gives A, D, C, position 1 now selects D instead of C.
        const bool kept = chosen == before && chosen && matchReviewOrder().contains(*chosen);
        if (!kept)
            setSelectedProposalID(nextMatchSelection(position));
    }

    if (const ServicePointer service = m_service) {
        // A failed read leaves the old types in place and does not fail the decision, which the
        // server has already taken.
        try {
            QList<BusinessType> types = co_await service->objectTypes();
            if (guard)
                setBusinessTypes(std::move(types));
        } catch (const std::exception &) {
        }
        // Placed after the catch so that it is also checked when the read failed.
        if (!guard)
            throw Superseded();
    }
    reloadObjects(false);
}

} // namespace wenlo
