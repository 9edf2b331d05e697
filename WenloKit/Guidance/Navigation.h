#pragma once

// The five fixed groups that entry types are shown in, beside what the main
// window can show (the sidebar's selection) and the tabs of the Review inbox.

#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Guidance/SidebarItem.h"
#include "WenloKit/Support/EnumNames.h"

#include <QList>
#include <QString>

#include <utility>

namespace wenlo {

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
