#pragma once

// A proposed new entry, or a proposed change to one, waiting in Review.

#include "WenloKit/Domain/Account.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace wenlo {

// The wire names are the server's status values.
enum class DraftStatus { pending, accepted, dismissed, superseded };

constexpr auto enumTable(DraftStatus)
{
    return std::array { EnumName { DraftStatus::pending, QStringView(u"pending") },
        EnumName { DraftStatus::accepted, QStringView(u"accepted") },
        EnumName { DraftStatus::dismissed, QStringView(u"dismissed") },
        EnumName { DraftStatus::superseded, QStringView(u"superseded") } };
}

// Built field by field (aggregate initialisation, in declaration order).
// Only `id` is meant to stay fixed once a draft exists.
struct Draft
{
    QUuid id;
    std::optional<QUuid> entityID; // none for a new entry
    QString typeKey;
    QString title; // a new title exactly when changesTitle is set
    bool changesTitle = false;
    Sensitivity sensitivity = Sensitivity::internal;
    FieldValues fields;
    QStringList removeFields;
    QList<Source> sources;
    QString rationale;
    std::optional<qint64> baseVersion;
    DraftStatus status = DraftStatus::pending;
    std::optional<QUuid> resultEntityID;
    QDateTime createdAt;
    bool isPrivate = false;
    std::optional<QUuid> routineRunID;
    std::optional<QUuid> supersededBy;
    // What happened while the draft waited, as the server reports it.
    bool entryChanged = false;
    bool sourcesChanged = false;
    std::optional<QUuid> existingEntityID; // an entry someone added meanwhile
    QStringList conflicts; // keys both sides changed; the entry's values win

    // A new-entry draft stays new even when someone added the entry meanwhile.
    bool isNew() const { return !entityID.has_value(); }

    std::optional<QUuid> targetEntityID() const { return entityID ? entityID : existingEntityID; }

    // What the draft proposes for one field; a removal wins over a value.
    std::optional<FieldValue> proposedValue(const QString &key) const;

    // The entry's fields once the draft is accepted as it stands, given the
    // entry's current fields; conflicting keys keep the entry's state.
    FieldValues resultingFields(const FieldValues &current) const;

    // The one line that tells why the draft needs care, localised; none when
    // nothing happened while it waited.
    std::optional<QString> conflictNote() const;

    bool operator==(const Draft &) const = default;
};

inline size_t qHash(const Draft &d, size_t seed = 0)
{
    return hashAll(seed, d.id, d.entityID, d.typeKey, d.title, d.changesTitle, d.sensitivity, d.fields, d.removeFields,
        d.sources, d.rationale, d.baseVersion, d.status, d.resultEntityID, d.createdAt, d.isPrivate, d.routineRunID,
        d.supersededBy, d.entryChanged, d.sourcesChanged, d.existingEntityID, d.conflicts);
}

} // namespace wenlo
