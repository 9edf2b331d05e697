/*
 * Reads a sidebar selection's payload and derives its entry query and its hash. The accessors test
 * which type the payload holds, not the case, so key serves both type and objects.
 */
#include "SidebarItem.h"

namespace wenlo {

std::optional<ReviewTab> SidebarItem::reviewTab() const
{
    if (const auto *tab = std::get_if<ReviewTab>(&m_payload))
        return *tab;
    return std::nullopt;
}

std::optional<QString> SidebarItem::key() const
{
    if (const auto *key = std::get_if<QString>(&m_payload))
        return *key;
    return std::nullopt;
}

std::optional<EntityQuery> SidebarItem::entityQuery() const
{
    switch (m_case) {
    case Case::type:
        return EntityQuery {key(), QString(), false};
    case Case::all:
        return EntityQuery {std::nullopt, QString(), false};
    case Case::review:
        // An empty optional never equals a tab. Only the changes tab lists entries; the others
        // give none.
        if (reviewTab() == ReviewTab::changes)
            return EntityQuery {std::nullopt, QString(), true};
        return std::nullopt;
    case Case::today:
    case Case::health:
    case Case::conversation:
    case Case::objects:
        return std::nullopt;
    }
    return std::nullopt;
}

size_t qHash(const SidebarItem &item, size_t seed)
{
    // The case goes in first, so that type and objects items with the same key hash differently.
    seed = ::qHash(quint64(item.itemCase()), seed);
    if (const auto tab = item.reviewTab())
        return hashAll(seed, *tab);
    if (const auto key = item.key())
        return hashAll(seed, *key);
    return seed;
}

} // namespace wenlo
