#pragma once

// Business objects as the server joins them from the records of the
// connected tools, their relations to other objects and the canon entries
// linked to them.

#include "WenloKit/Business/BusinessValue.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace wenlo {

// An object as lists show it.
struct BusinessObjectSummary {
    QUuid id;
    QString typeKey;
    QString name;
    qint64 records = 0;
    std::optional<QDateTime> occurredAt;

    // The name, or "Unnamed" when it is empty (a name of spaces is a name).
    QString displayName() const;

    bool operator==(const BusinessObjectSummary &) const = default;
};

inline size_t qHash(const BusinessObjectSummary &s, size_t seed = 0)
{
    return hashAll(seed, s.id, s.typeKey, s.name, s.records, s.occurredAt);
}

struct BusinessObjectPage {
    QList<BusinessObjectSummary> items;
    std::optional<QString> nextCursor;

    bool operator==(const BusinessObjectPage &) const = default;
};

inline size_t qHash(const BusinessObjectPage &p, size_t seed = 0)
{
    return hashAll(seed, p.items, p.nextCursor);
}

// One record of a source system that an object joins.
struct BusinessRecord {
    QUuid id;
    QString system;
    QString sourceObject;
    QString externalID;
    bool isDeleted = false;
    BusinessValues values;
    QDateTime updatedAt;

    bool operator==(const BusinessRecord &) const = default;
};

inline size_t qHash(const BusinessRecord &r, size_t seed = 0)
{
    return hashAll(seed, r.id, r.system, r.sourceObject, r.externalID, r.isDeleted, r.values, r.updatedAt);
}

struct BusinessRelation {
    QString kind;
    QString name;
    bool isOutgoing = false;
    BusinessObjectSummary other;
    // Always a quantity value when present.
    std::optional<BusinessValue> quantity;
    std::optional<QString> validFrom;
    std::optional<QString> validTo;
    bool isAdded = false;

    // kind|true|OTHER-ID|validFrom: relations of one kind and direction to
    // the same object differ only by the day they start.
    QString id() const;

    bool operator==(const BusinessRelation &) const = default;
};

inline size_t qHash(const BusinessRelation &r, size_t seed = 0)
{
    return hashAll(seed, r.kind, r.name, r.isOutgoing, r.other, r.quantity, r.validFrom, r.validTo, r.isAdded);
}

// The relations of one kind in one direction, counted.
struct BusinessRelationGroup {
    QString kind;
    QString name;
    bool isOutgoing = false;
    qint64 total = 0;
    std::optional<QDateTime> firstAt;
    std::optional<QDateTime> lastAt;
    // Each a quantity value.
    QList<BusinessValue> totals;
    std::optional<QString> otherTypeKey;

    // kind|true or kind|false.
    QString id() const;

    bool operator==(const BusinessRelationGroup &) const = default;
};

inline size_t qHash(const BusinessRelationGroup &g, size_t seed = 0)
{
    return hashAll(seed, g.kind, g.name, g.isOutgoing, g.total, g.firstAt, g.lastAt, g.totals, g.otherTypeKey);
}

// A canon entry linked to an object.
struct CanonLink {
    QUuid id;
    QString typeKey;
    QString title;

    bool operator==(const CanonLink &) const = default;
};

inline size_t qHash(const CanonLink &l, size_t seed = 0)
{
    return hashAll(seed, l.id, l.typeKey, l.title);
}

// Restricts an object list to the objects related to one object.
struct BusinessRelatedFilter {
    QUuid objectID;
    QString objectTypeKey;
    QString objectName;
    QString kind;
    // As read from the object `objectID`.
    bool isOutgoing = false;
    qint64 total = 0;

    bool operator==(const BusinessRelatedFilter &) const = default;
};

inline size_t qHash(const BusinessRelatedFilter &f, size_t seed = 0)
{
    return hashAll(seed, f.objectID, f.objectTypeKey, f.objectName, f.kind, f.isOutgoing, f.total);
}

struct BusinessObject {
    QUuid id;
    QString typeKey;
    QString name;
    std::optional<QUuid> mergedInto;
    BusinessValues values;
    // Field key to the id of the record that supplied the value.
    QHash<QString, QUuid> valueSources;
    QList<BusinessRecord> records;
    QList<BusinessRelation> relations;
    QList<BusinessRelationGroup> relationGroups;
    QList<CanonLink> canon;

    // The name, or "Unnamed" when it is empty (a name of spaces is a name).
    QString displayName() const;

    // The keys of `values` to show, in display order; `type` may be null.
    QStringList valueKeys(const BusinessType *type) const;

    // The tool whose record supplied the value of `key`, when known.
    std::optional<QString> sourceSystem(const QString &key) const;

    // The tools that the records come from, deleted records included, in
    // order of first appearance.
    QStringList systems() const;

    bool operator==(const BusinessObject &) const = default;
};

inline size_t qHash(const BusinessObject &o, size_t seed = 0)
{
    return hashAll(seed, o.id, o.typeKey, o.name, o.mergedInto, o.values, o.valueSources, o.records, o.relations,
                   o.relationGroups, o.canon);
}

} // namespace wenlo
