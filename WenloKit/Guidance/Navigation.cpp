/*
 * Sorts entry types into the fixed display groups and gives each group its localised title. The
 * sorting rests on a single table from type key to group. typeGroupsOf looks up each type there
 * and gathers the matches into one list per group.
 */
#include "Navigation.h"

#include "WenloKit/Support/Localization.h"

#include <QHash>

namespace wenlo {

QString typeGroupTitle(TypeGroup group)
{
    switch (group) {
    case TypeGroup::goals:
        return KitText::tr("Goals and routines");
    case TypeGroup::identity:
        return KitText::tr("Identity");
    case TypeGroup::market:
        return KitText::tr("Market");
    case TypeGroup::organization:
        return KitText::tr("Organization");
    case TypeGroup::custom:
        // Breaks to the shared return below, which also serves a value outside the enum. Without a
        // default label the compiler can warn when a new group has no title.
        break;
    }
    return KitText::tr("Other");
}

TypeGroup typeGroupOf(const EntityType &type)
{
    // Built once, on the first call, and only read after that.
    static const QHash<QString, TypeGroup> table = [] {
        struct Row {
            const char16_t *key;
            TypeGroup group;
        };
        using G = TypeGroup;
        constexpr Row rows[] = {
            {u"company_profile", G::identity}, {u"mission", G::identity},      {u"vision", G::identity},
            {u"value", G::identity},           {u"tone_of_voice", G::identity}, {u"brand_guidelines", G::identity},
            {u"positioning", G::identity},     {u"icp", G::market},            {u"persona", G::market},
            {u"product", G::market},           {u"pricing", G::market},        {u"competitor", G::market},
            {u"customer", G::market},          {u"person", G::organization},   {u"team", G::organization},
            {u"policy", G::organization},      {u"playbook", G::organization}, {u"decision", G::organization},
            {u"glossary_term", G::organization}, {u"initiative", G::goals},    {u"metric", G::goals},
            {u"routine", G::goals},
        };
        QHash<QString, TypeGroup> map;
        for (const Row &row : rows)
            map.insert(QString::fromUtf16(row.key), row.group);
        return map;
    }();
    // The match is case-sensitive: "mission" gives identity, "Mission" gives custom.
    return table.value(type.key, TypeGroup::custom);
}

QList<std::pair<TypeGroup, QList<EntityType>>> typeGroupsOf(const QList<EntityType> &types)
{
    QList<std::pair<TypeGroup, QList<EntityType>>> result;
    // Looping over the groups first makes the result follow group order, whatever order the types
    // arrive in.
    for (const TypeGroup group : allCases<TypeGroup>()) {
        QList<EntityType> members;
        for (const EntityType &type : types)
            if (typeGroupOf(type) == group)
                members.append(type);
        if (!members.isEmpty())
            result.append({group, members});
    }
    return result;
}

} // namespace wenlo
