#pragma once

// Entries, their versions and sources, and the listing and grouping of entries.

#include "WenloKit/Domain/Account.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace wenlo {

enum class EntityStatus { active, archived };

constexpr auto enumTable(EntityStatus)
{
    return std::array {EnumName {EntityStatus::active, QStringView(u"active")},
                       EnumName {EntityStatus::archived, QStringView(u"archived")}};
}

enum class VersionState { pending, approved, rejected };

constexpr auto enumTable(VersionState)
{
    return std::array {EnumName {VersionState::pending, QStringView(u"pending")},
                       EnumName {VersionState::approved, QStringView(u"approved")},
                       EnumName {VersionState::rejected, QStringView(u"rejected")}};
}

// What a reviewer decides about a pending version; no wire names.
enum class ReviewDecision { approve, reject };

struct Source {
    enum class Kind { conversation, file, url, manual };

    Kind kind = Kind::manual;
    QString title;
    std::optional<QUrl> url;
    std::optional<QString> excerpt;

    bool operator==(const Source &) const = default;
};

constexpr auto enumTable(Source::Kind)
{
    using K = Source::Kind;
    return std::array {EnumName {K::conversation, QStringView(u"conversation")}, EnumName {K::file, QStringView(u"file")},
                       EnumName {K::url, QStringView(u"url")}, EnumName {K::manual, QStringView(u"manual")}};
}

inline size_t qHash(const Source &s, size_t seed = 0)
{
    return hashAll(seed, s.kind, s.title, s.url, s.excerpt);
}

struct Entity {
    QUuid id;
    QString typeKey;
    QString title;
    Sensitivity sensitivity = Sensitivity::internal;
    EntityStatus status = EntityStatus::active;
    std::optional<qint64> version;
    FieldValues fields;
    QList<Source> sources;
    bool hasPendingChanges = false;
    std::optional<QDateTime> lastVerifiedAt;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool isPrivate = false;

    bool operator==(const Entity &) const = default;

    // A one-line preview: the first non-empty text value, line feeds turned
    // into spaces. With a type its fields are tried in the type's order
    // (links skipped); without one, the entry's keys in code-point order.
    std::optional<QString> preview(const EntityType *type = nullptr) const;
    std::optional<QString> preview(const EntityType &type) const { return preview(&type); }
    std::optional<QString> preview(const std::optional<EntityType> &type) const
    {
        return preview(type ? &*type : nullptr);
    }

    // The trimmed text under the type's groupBy field, if anything is left.
    std::optional<QString> groupValue(const EntityType *type = nullptr) const;
    std::optional<QString> groupValue(const EntityType &type) const { return groupValue(&type); }
    std::optional<QString> groupValue(const std::optional<EntityType> &type) const
    {
        return groupValue(type ? &*type : nullptr);
    }
};

inline size_t qHash(const Entity &e, size_t seed = 0)
{
    return hashAll(seed, e.id, e.typeKey, e.title, e.sensitivity, e.status, e.version, e.fields, e.sources,
                   e.hasPendingChanges, e.lastVerifiedAt, e.createdAt, e.updatedAt, e.isPrivate);
}

struct Version {
    QUuid id;
    qint64 number = 0;
    FieldValues fields;
    QList<Source> sources;
    QString changeNote;
    VersionState state = VersionState::pending;
    QDateTime createdAt;
    std::optional<QDateTime> reviewedAt;
    QString reviewNote;

    bool operator==(const Version &) const = default;
};

inline size_t qHash(const Version &v, size_t seed = 0)
{
    return hashAll(seed, v.id, v.number, v.fields, v.sources, v.changeNote, v.state, v.createdAt, v.reviewedAt,
                   v.reviewNote);
}

// What an entry list asks the canon service for.
struct EntityQuery {
    std::optional<QString> typeKey;
    QString search;
    bool pendingOnly = false;

    bool operator==(const EntityQuery &) const = default;
};

inline size_t qHash(const EntityQuery &q, size_t seed = 0)
{
    return hashAll(seed, q.typeKey, q.search, q.pendingOnly);
}

// One page of a listing; no equality of its own.
struct EntityPage {
    QList<Entity> items;
    std::optional<QString> nextCursor;
};

// One group of an entry list.
struct EntityGroup {
    std::optional<QString> title;
    QList<Entity> entities;

    // The title lower-cased, or empty for the group without a title.
    QString id() const { return title ? title->toLower() : QString(); }

    bool operator==(const EntityGroup &) const = default;
};

inline size_t qHash(const EntityGroup &g, size_t seed = 0)
{
    return hashAll(seed, g.title, g.entities);
}

// Who may see an entry.
enum class EntryVisibility { company, admins, onlyMe };

constexpr auto enumTable(EntryVisibility)
{
    return std::array {EnumName {EntryVisibility::company, QStringView(u"company")},
                       EnumName {EntryVisibility::admins, QStringView(u"admins")},
                       EnumName {EntryVisibility::onlyMe, QStringView(u"onlyMe")}};
}

// Who sees an entry with these settings: its owner alone when private, else
// admins and owners for restricted sensitivity, else the whole company.
EntryVisibility entryVisibility(bool isPrivate, Sensitivity sensitivity);

// Localised texts and the symbol shown for a visibility.
QString entryVisibilityTitle(EntryVisibility visibility);
QString entryVisibilityCaption(EntryVisibility visibility);
QString entryVisibilityExplanation(EntryVisibility visibility);
QString entryVisibilitySymbolName(EntryVisibility visibility);

// The visibilities a user may pick: always company; admins only when the
// ceiling is restricted; onlyMe last when the entry may be private.
QList<EntryVisibility> entryVisibilityChoices(Sensitivity ceiling, bool allowsOnlyMe);

// The one text form of a calendar day: "2026-03-01" (four-digit year,
// two-digit month and day, no time, no zone), read and written in a zone.
struct IsoDayStyle {
    QTimeZone timeZone;

    // The day of `date` in the zone; empty for an invalid date.
    QString format(const QDateTime &date) const;

    // The instant (UTC) at which the day begins in the zone; none unless the
    // text is exactly of the form above and names a real day.
    std::optional<QDateTime> parse(QStringView text) const;
};

IsoDayStyle isoDayStyle(const QTimeZone &zone);

// Date fields hold calendar days as text; these read and write them.
struct CalendarDay {
    static std::optional<QDateTime> parse(QStringView text, const QTimeZone &zone)
    {
        return isoDayStyle(zone).parse(text);
    }

    static QString format(const QDateTime &date, const QTimeZone &zone) { return isoDayStyle(zone).format(date); }
};

} // namespace wenlo
