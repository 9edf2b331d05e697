/*
 * Joins the service's coverage figures with the known entry types into one health record per type,
 * from which a state, a summary line and an overall completeness are derived. The figures are
 * indexed by type key and looked up type by type, so a type without figures still gets a record
 * and figures for an unlisted type are dropped. Counts are used as received, which is why the
 * arithmetic guards against overflow. The checks on single entries work on the entry itself and
 * don't use these records.
 */
#include "Coverage.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QStringList>

#include <limits>

namespace wenlo {

TypeHealth TypeHealth::fromCoverage(const EntityType &type, const QHash<QString, TypeCoverage> &coverage)
{
    TypeHealth health;
    health.type = type;
    const auto record = coverage.constFind(type.key);
    // The counts stay zero, which state() reports as empty.
    if (record == coverage.cend())
        return health;

    health.entries = record->entries;
    health.complete = record->complete;
    health.pending = record->pending;
    health.stale = record->stale;
    health.sourcesChanged = record->sourcesChanged;
    health.openQuestions = record->openQuestions;
    // Walks the type's fields rather than the gaps, because a QHash has no fixed order; gaps for
    // keys the type doesn't have fall away.
    for (const FieldDefinition &field : type.fields) {
        const qint64 count = record->gaps.value(field.key, 0);
        if (count > 0)
            health.gaps.append({ field, count });
    }
    return health;
}

qint64 TypeHealth::incomplete() const
{
    // The counts come from the server: saturate instead of overflowing.
    qint64 result = 0;
    // A subtraction overflows only when the signs differ, so the sign of complete tells which end
    // was passed.
    if (__builtin_sub_overflow(entries, complete, &result))
        return complete > 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return result;
}

TypeHealth::State TypeHealth::state() const
{
    // Open questions alone keep a type from being empty: 0 entries with 2 questions needs
    // attention.
    if (entries == 0 && openQuestions == 0)
        return State::empty;
    // A negative incomplete count doesn't raise attention: 5 entries with 6 complete can still be
    // healthy.
    if (incomplete() > 0 || pending > 0 || stale > 0 || sourcesChanged > 0 || openQuestions > 0)
        return State::needsAttention;
    return State::healthy;
}

QString TypeHealth::summary() const
{
    QStringList phrases;
    // The entry count is shown even at zero, while the other phrases appear only above zero.
    phrases.append(entries == 1 ? KitText::tr("1 entry") : KitText::tr("%1 entries").arg(entries));
    if (incomplete() > 0)
        phrases.append(KitText::tr("%1 incomplete").arg(incomplete()));
    if (stale > 0)
        phrases.append(KitText::tr("%1 out of date").arg(stale));
    if (sourcesChanged > 0)
        phrases.append(KitText::tr("%1 with changed sources").arg(sourcesChanged));
    if (pending > 0)
        phrases.append(KitText::tr("%1 to review").arg(pending));
    if (openQuestions > 0)
        phrases.append(openQuestions == 1 ? KitText::tr("1 question") : KitText::tr("%1 questions").arg(openQuestions));
    return phrases.join(QStringLiteral(" \u00B7 "));
}

QString SourceChange::id() const
{
    return uuidUpper(entityID) + QLatin1Char('/') + uuidUpper(documentID);
}

namespace BrainHealth {

QList<TypeHealth> reports(const QList<EntityType> &types, const QList<TypeCoverage> &coverage)
{
    QHash<QString, TypeCoverage> byKey;
    for (const TypeCoverage &record : coverage) {
        // QHash::insert replaces an existing value, so without this test the last record of a key
        // would win.
        if (!byKey.contains(record.typeKey))
            byKey.insert(record.typeKey, record);
    }
    QList<TypeHealth> result;
    result.reserve(types.size());
    for (const EntityType &type : types)
        result.append(TypeHealth::fromCoverage(type, byKey));
    return result;
}

double completeness(const QList<TypeHealth> &reports)
{
    // Summed as doubles: the counts come from the server and may be anything.
    double complete = 0;
    double entries = 0;
    for (const TypeHealth &report : reports) {
        complete += double(report.complete);
        entries += double(report.entries);
    }
    // Dividing the sums weights each type by its size: 1 of 1 and 1 of 9 give 0.2, not the mean of
    // the two shares. The result exceeds 1 if more complete entries than entries are reported.
    if (entries <= 0)
        return 0;
    return complete / entries;
}

bool isStale(const Entity &entity, qint64 staleAfterDays, const QDateTime &now)
{
    // A confirmation older than the last change does not count.
    QDateTime checked = entity.lastVerifiedAt.value_or(entity.updatedAt);
    if (entity.updatedAt > checked)
        checked = entity.updatedAt;
    // With an unknown date the entry doesn't count as stale, whatever the limit.
    if (!checked.isValid() || !now.isValid())
        return false;

    const qint64 elapsed = checked.msecsTo(now);
    // The limit in milliseconds, held at the ends of the range rather than overflowing.
    constexpr qint64 msecsPerDay = 86'400'000;
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    // Beyond 106,751,991,167 days the product below would overflow, and no elapsed time could
    // exceed such a limit anyway. The next test mirrors this for negative limits, which any
    // elapsed time exceeds.
    if (staleAfterDays > max / msecsPerDay)
        return false;
    if (staleAfterDays < min / msecsPerDay)
        return true;
    // Strictly greater: at a limit of 30 days, exactly 30 days is not yet stale, one millisecond
    // more is.
    return elapsed > staleAfterDays * msecsPerDay;
}

QList<FieldDefinition> missingEssentials(const Entity &entity, const EntityType &type)
{
    QList<FieldDefinition> missing;
    for (const FieldDefinition &field : type.fields) {
        if (!field.isEssential)
            continue;
        const auto value = entity.fields.constFind(field.key);
        // A key that is absent and one that holds an empty value both count as missing.
        if (value == entity.fields.cend() || value->isEmpty())
            missing.append(field);
    }
    return missing;
}

} // namespace BrainHealth

} // namespace wenlo
