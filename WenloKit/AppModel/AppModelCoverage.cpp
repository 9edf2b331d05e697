// Knowledge coverage, the entries whose sources changed, and every entry of
// one type for the health screen.

#include "AppModel.h"

namespace wenlo {

QList<TypeHealth> AppModel::healthReport() const
{
    return BrainHealth::reports(m_types, m_coverage);
}

QList<ChecklistItem> AppModel::checklist() const
{
    return Onboarding::checklist(m_types, m_coverage);
}

QCoro::Task<QList<SourceChange>> AppModel::loadSourceChanges(std::optional<QString> typeKey)
{
    const ServicePointer service = requireService();
    QList<SourceChange> changes = co_await service->sourceChanges(std::move(typeKey));
    co_return changes;
}

QCoro::Task<QList<Entity>> AppModel::allEntriesOfType(QString typeKey)
{
    constexpr qsizetype limit = 1000;
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    // Built before the await: GCC 12 destroys a temporary of an awaited
    // call's arguments twice.
    EntityQuery query {std::move(typeKey), QString(), false};
    std::optional<QList<Entity>> entries;
    bool refused = false;
    try {
        QList<Entity> read = co_await readEntryPages(service, std::move(query), limit);
        entries = std::move(read);
    } catch (const WenloError &error) {
        if (!error.isUnauthenticated())
            throw;
        refused = true;
    }
    if (refused) {
        // The key is no longer accepted: sign out, unless that already happened.
        if (guard)
            signOut();
        throw WenloError::unauthenticated();
    }
    co_return entries->mid(0, limit);
}

} // namespace wenlo
