#pragma once

// What the main window can show (the sidebar's selection), the tabs of the
// Review inbox, and the five fixed groups that entry types are shown in.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Support/EnumNames.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace wenlo {

enum class ReviewTab { drafts, actions, questions, matches, changes };

constexpr auto enumTable(ReviewTab)
{
    using T = ReviewTab;
    return std::array {EnumName {T::drafts, QStringView(u"drafts")}, EnumName {T::actions, QStringView(u"actions")},
                       EnumName {T::questions, QStringView(u"questions")},
                       EnumName {T::matches, QStringView(u"matches")}, EnumName {T::changes, QStringView(u"changes")}};
}

// The sidebar's selection. Only the review tab and the type keys carry
// payloads; equal items are the same case with equal payloads.
class SidebarItem
{
public:
    // Declaration order; it is also the order hashing feeds in.
    enum class Case { today, health, conversation, review, all, type, objects };

    static SidebarItem today() { return SidebarItem(Case::today, {}); }
    static SidebarItem health() { return SidebarItem(Case::health, {}); }
    static SidebarItem conversation() { return SidebarItem(Case::conversation, {}); }
    static SidebarItem review(ReviewTab tab) { return SidebarItem(Case::review, tab); }
    static SidebarItem all() { return SidebarItem(Case::all, {}); }
    static SidebarItem type(QString key) { return SidebarItem(Case::type, std::move(key)); }
    static SidebarItem objects(QString key) { return SidebarItem(Case::objects, std::move(key)); }

    Case itemCase() const { return m_case; }
    // The tab of `review`, else none.
    std::optional<ReviewTab> reviewTab() const;
    // The key of `type` and `objects`, else none.
    std::optional<QString> key() const;

    // The entries the item lists (search always empty), or none when it
    // lists no entries.
    std::optional<EntityQuery> entityQuery() const;

    bool operator==(const SidebarItem &) const = default;

    // The case's position, then the tab's wire name or the key.
    friend size_t qHash(const SidebarItem &item, size_t seed = 0) { return item.hash(seed); }

private:
    size_t hash(size_t seed) const;

    using Payload = std::variant<std::monostate, ReviewTab, QString>;
    SidebarItem(Case itemCase, Payload payload)
        : m_case(itemCase)
        , m_payload(std::move(payload))
    {
    }

    Case m_case;
    Payload m_payload;
};

enum class TypeGroup { goals, identity, market, organization, custom };

constexpr auto enumTable(TypeGroup)
{
    using G = TypeGroup;
    return std::array {EnumName {G::goals, QStringView(u"goals")}, EnumName {G::identity, QStringView(u"identity")},
                       EnumName {G::market, QStringView(u"market")},
                       EnumName {G::organization, QStringView(u"organization")},
                       EnumName {G::custom, QStringView(u"custom")}};
}

// The group's localised title ("Goals and routines", ..., "Other").
QString typeGroupTitle(TypeGroup group);

// The group of a type, by its key in the built-in table (exact text); keys
// the table does not hold are custom.
TypeGroup typeGroupOf(const EntityType &type);

// The types by group, groups in their fixed order, types in input order;
// groups without types are left out.
QList<std::pair<TypeGroup, QList<EntityType>>> typeGroupsOf(const QList<EntityType> &types);

} // namespace wenlo
