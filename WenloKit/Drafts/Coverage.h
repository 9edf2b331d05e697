#pragma once

// How far the company's knowledge of each entry type is written down: the
// coverage the canon service reports, one health record per entry type built
// from it, entries whose source documents changed, and the checks of single
// entries behind the figures.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace wenlo {

// The coverage figures of one entry type, as the service sends them.
struct TypeCoverage
{
    QString typeKey;
    qint64 entries = 0;
    qint64 complete = 0;
    qint64 pending = 0; // versions waiting for review
    qint64 stale = 0; // entries out of date
    qint64 sourcesChanged = 0; // entries whose source documents changed
    qint64 openQuestions = 0;
    QHash<QString, qint64> gaps; // field key -> entries that leave it empty

    bool operator==(const TypeCoverage &) const = default;
};

inline size_t qHash(const TypeCoverage &c, size_t seed = 0)
{
    return hashAll(
        seed, c.typeKey, c.entries, c.complete, c.pending, c.stale, c.sourcesChanged, c.openQuestions, c.gaps);
}

struct Coverage
{
    qint64 staleAfterDays = 0; // unchanged and unconfirmed this long: out of date
    QList<TypeCoverage> types;

    bool operator==(const Coverage &) const = default;
};

inline size_t qHash(const Coverage &c, size_t seed = 0)
{
    return hashAll(seed, c.staleAfterDays, c.types);
}

struct TypeHealth
{
    enum class State { empty, needsAttention, healthy };

    // A field that some entries leave empty.
    struct Gap
    {
        FieldDefinition field;
        qint64 entries = 0; // above zero in a built record

        QString id() const { return field.key; }

        bool operator==(const Gap &) const = default;
    };

    EntityType type;
    qint64 entries = 0;
    qint64 complete = 0;
    qint64 pending = 0;
    qint64 stale = 0;
    qint64 sourcesChanged = 0;
    qint64 openQuestions = 0;
    QList<Gap> gaps; // in the type's field order

    // init(type:coverage:): the type's figures from the coverage records by
    // type key; all zero without a record.
    static TypeHealth fromCoverage(const EntityType &type, const QHash<QString, TypeCoverage> &coverage);

    QString id() const { return type.key; }

    // entries minus complete; negative when the service counts more complete
    // entries than entries.
    qint64 incomplete() const;

    State state() const;

    // "5 entries · 2 incomplete · ...", localised phrase by phrase.
    QString summary() const;

    bool operator==(const TypeHealth &) const = default;
};

inline size_t qHash(const TypeHealth::Gap &g, size_t seed = 0)
{
    return hashAll(seed, g.field, g.entries);
}

inline size_t qHash(const TypeHealth &h, size_t seed = 0)
{
    return hashAll(seed, h.type, h.entries, h.complete, h.pending, h.stale, h.sourcesChanged, h.openQuestions, h.gaps);
}

// An entry whose source document changed, or was removed at its source.
struct SourceChange
{
    QUuid entityID;
    QString entityTitle;
    QString typeKey;
    QUuid documentID;
    QString documentTitle;
    std::optional<QUrl> documentURL;
    QDateTime changedAt;
    bool removed = false;

    // One record per entry and document: both ids, upper case, with a slash.
    QString id() const;

    bool operator==(const SourceChange &) const = default;
};

inline size_t qHash(const SourceChange &c, size_t seed = 0)
{
    return hashAll(seed, c.entityID, c.entityTitle, c.typeKey, c.documentID, c.documentTitle, c.documentURL,
        c.changedAt, c.removed);
}

namespace BrainHealth {

// One record per entry type, in the order of `types`; of two coverage
// records with the same key the first counts.
QList<TypeHealth> reports(const QList<EntityType> &types, const QList<TypeCoverage> &coverage);

// completeness(of:): complete entries over all entries; 0 without entries.
double completeness(const QList<TypeHealth> &reports);

// Whether an entry went unchanged and unconfirmed for longer than the given
// number of days (of exactly 86,400 seconds).
bool isStale(const Entity &entity, qint64 staleAfterDays, const QDateTime &now);

// missingEssentials(of:type:): the essential fields the entry leaves empty,
// in the type's order.
QList<FieldDefinition> missingEssentials(const Entity &entity, const EntityType &type);

} // namespace BrainHealth

} // namespace wenlo
