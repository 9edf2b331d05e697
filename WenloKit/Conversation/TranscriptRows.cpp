/*
 * Groups transcript items into rows for display: runs of tool activity, with the assistant's
 * remarks before them, become one steps row, and other items stand alone.
 */
#include "ConversationModel.h"

namespace wenlo {

QUuid ConversationRow::id() const
{
    if (const auto *item = asItem())
        return item->id;
    // The group must not be empty; rows() makes one only from collected items. The first item's ID
    // stays the same as steps are added.
    return asSteps()->items.constFirst().id;
}

size_t qHash(const ConversationRow &row, size_t seed)
{
    seed = hashAll(seed, int(row.rowCase()));
    if (const auto *item = row.asItem())
        return hashAll(seed, *item);
    return hashAll(seed, row.asSteps()->items, row.asSteps()->working);
}

bool ConversationModel::hasActivityAfter(const QList<Item> &items, qsizetype index)
{
    // Further remarks are skipped and the first other item decides: in remark, remark, activity,
    // both remarks join the group.
    for (qsizetype i = index + 1; i < items.size(); ++i) {
        if (!items[i].kind.isAssistant())
            return items[i].kind.isActivity();
    }
    return false;
}

QList<ConversationRow> ConversationModel::rows(const QList<Item> &items, bool working)
{
    QList<ConversationRow> rows;
    QList<Item> group;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item &item = items[i];
        // A remark that leads up to a tool call joins (or starts) the group.
        if (item.kind.isActivity() || (item.kind.isAssistant() && hasActivityAfter(items, i))) {
            group.append(item);
            continue;
        }
        if (!group.isEmpty())
            rows.append(ConversationRow::steps(std::exchange(group, {}), false));
        rows.append(ConversationRow::item(item));
    }
    // Only a group that ends the list can still be working.
    if (!group.isEmpty())
        rows.append(ConversationRow::steps(std::move(group), working));
    return rows;
}

} // namespace wenlo
