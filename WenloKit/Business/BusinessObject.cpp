/*
 * Works out display names, relation ids and the tools behind an object's data from the stored
 * fields on each call, and leaves the order of value keys to orderedValueKeys.
 */
#include "BusinessObject.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace {

QString displayName(const QString &name)
{
    return name.isEmpty() ? KitText::tr("Unnamed") : name;
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

QString BusinessObjectSummary::displayName() const
{
    // The qualifier is needed: an unqualified call would find this member, which takes no
    // argument, and not the free function.
    return wenlo::displayName(name);
}

QString BusinessRelation::id() const
{
    // An absent start day and an empty one give the same id, ending in "|".
    return kind + u'|' + flag(isOutgoing) + u'|' + uuidUpper(other.id) + u'|' + validFrom.value_or(QString());
}

QString BusinessRelationGroup::id() const
{
    return kind + u'|' + flag(isOutgoing);
}

QString BusinessObject::displayName() const
{
    return wenlo::displayName(name);
}

QStringList BusinessObject::valueKeys(const BusinessType *type) const
{
    return orderedValueKeys(values, type);
}

std::optional<QString> BusinessObject::sourceSystem(const QString &key) const
{
    const auto source = valueSources.constFind(key);
    if (source == valueSources.cend())
        return std::nullopt;
    // A source id that no listed record carries ends as unknown, just like a key without a source.
    for (const auto &record : records)
        if (record.id == *source)
            return record.system;
    return std::nullopt;
}

QStringList BusinessObject::systems() const
{
    QStringList systems;
    for (const auto &record : records)
        if (!systems.contains(record.system))
            systems.append(record.system);
    return systems;
}

} // namespace wenlo
