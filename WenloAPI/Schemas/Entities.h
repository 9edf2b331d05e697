/*
 * Plain data that the coding layer in Runtime/Coding.h turns into JSON and back: wireKeys() pairs
 * a JSON name with a pointer to the member that holds its value. CreateEntity starts an entry,
 * UpdateEntity changes its settings but not its field values, ProposeVersion offers new field
 * values, and Review carries the note on a decision. Entity and Version describe the resulting
 * state. An unset std::optional means that no value was given, which differs from an empty text,
 * an empty list, false or 0. Field values, sources and the enums come from EntityTypes.h, so a
 * change there alters the JSON of these types too.
 */
#pragma once

// Table-driven: each type declares its JSON keys once (Runtime/Coding.h).
// Entries and versions as the server keeps them, and the request bodies
// that create, change, propose and review them (those reject unknown keys).

#include "WenloAPI/Schemas/EntityTypes.h"

namespace wenlo::Components::Schemas {

// This type sets no wireClosed flag, unlike the request bodies below. A new member also needs a
// row in wireKeys(): without one it still compiles, but the table gives the coding layer no way to
// reach it.
struct Entity {
    QString id;
    QString _type;
    QString title;
    // The empty braces zero the enum, which makes it the first enumerator: a default-built Entity
    // is _public and active. Reordering Sensitivity or EntityStatus would silently change that.
    Sensitivity sensitivity {};
    EntityStatus status {};
    std::optional<QString> ownerUserId {};
    bool _private = false;
    // Unset is not the same as version 0, so test for a value before comparing it with
    // Version::version.
    std::optional<qint64> version {};
    Fields fields;
    QList<Source> sources;
    bool hasPendingChanges = false;
    std::optional<QDateTime> lastVerifiedAt {};
    std::optional<QString> lastVerifiedBy {};
    QDateTime createdAt;
    QDateTime updatedAt;

    static constexpr auto wireKeys()
    {
        // The quoted names are the contract with the server and the members are local, so renaming
        // a member is free but changing a key is not. That is how _type and _private map to "type"
        // and "private".
        return Wire::keys(Wire::key(u"id", &Entity::id), Wire::key(u"type", &Entity::_type),
                          Wire::key(u"title", &Entity::title), Wire::key(u"sensitivity", &Entity::sensitivity),
                          Wire::key(u"status", &Entity::status),
                          Wire::key(u"owner_user_id", &Entity::ownerUserId),
                          Wire::key(u"private", &Entity::_private), Wire::key(u"version", &Entity::version),
                          Wire::key(u"fields", &Entity::fields), Wire::key(u"sources", &Entity::sources),
                          Wire::key(u"has_pending_changes", &Entity::hasPendingChanges),
                          Wire::key(u"last_verified_at", &Entity::lastVerifiedAt),
                          Wire::key(u"last_verified_by", &Entity::lastVerifiedBy),
                          Wire::key(u"created_at", &Entity::createdAt),
                          Wire::key(u"updated_at", &Entity::updatedAt));
    }
};

struct CreateEntity {
    QString _type;
    QString title;
    // Optional because a zeroed Sensitivity would be _public: a plain member left untouched would
    // ask for a public entry, while an unset one says nothing.
    std::optional<Sensitivity> sensitivity {};
    Fields fields;
    std::optional<QString> changeNote {};
    // Unset leaves the sources unmentioned; an empty list states that there are none.
    std::optional<QList<Source>> sources {};
    std::optional<bool> _private {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"type", &CreateEntity::_type), Wire::key(u"title", &CreateEntity::title),
                          Wire::key(u"sensitivity", &CreateEntity::sensitivity),
                          Wire::key(u"fields", &CreateEntity::fields),
                          Wire::key(u"change_note", &CreateEntity::changeNote),
                          Wire::key(u"sources", &CreateEntity::sources),
                          Wire::key(u"private", &CreateEntity::_private));
    }
};

// Only the settings that change; the empty object changes nothing.
struct UpdateEntity {
    std::optional<QString> title {};
    std::optional<Sensitivity> sensitivity {};
    // Archiving and restoring both go through this setting: archived or active is a value to send,
    // while unset leaves the status as it is.
    std::optional<EntityStatus> status {};
    std::optional<QString> ownerUserId {};
    std::optional<bool> _private {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"title", &UpdateEntity::title),
                          Wire::key(u"sensitivity", &UpdateEntity::sensitivity),
                          Wire::key(u"status", &UpdateEntity::status),
                          Wire::key(u"owner_user_id", &UpdateEntity::ownerUserId),
                          Wire::key(u"private", &UpdateEntity::_private));
    }
};

struct Version {
    QString id;
    qint64 version = 0;
    // Optional, since a version need not name another one as its base; do not read a missing base
    // as 0.
    std::optional<qint64> baseVersion {};
    Fields fields;
    QList<Source> sources;
    QString changeNote; // empty when there is nothing to say, never absent
    VersionState state {};
    // The author may be a user or an API key, held in two separate optionals. Nothing in the type
    // forces exactly one to be set, so check both before showing an author.
    std::optional<QString> authorUserId {};
    std::optional<QString> authorApiKeyId {};
    std::optional<QString> reviewedBy {};
    std::optional<QDateTime> reviewedAt {};
    QString reviewNote; // likewise
    QDateTime createdAt;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &Version::id), Wire::key(u"version", &Version::version),
                          Wire::key(u"base_version", &Version::baseVersion),
                          Wire::key(u"fields", &Version::fields), Wire::key(u"sources", &Version::sources),
                          Wire::key(u"change_note", &Version::changeNote), Wire::key(u"state", &Version::state),
                          Wire::key(u"author_user_id", &Version::authorUserId),
                          Wire::key(u"author_api_key_id", &Version::authorApiKeyId),
                          Wire::key(u"reviewed_by", &Version::reviewedBy),
                          Wire::key(u"reviewed_at", &Version::reviewedAt),
                          Wire::key(u"review_note", &Version::reviewNote),
                          Wire::key(u"created_at", &Version::createdAt));
    }
};

struct ProposeVersion {
    // Not optional, unlike the members below: a proposal has a field map even when that map is
    // empty.
    Fields fields;
    std::optional<QString> changeNote {};
    std::optional<QList<Source>> sources {};
    // Names the version the proposal starts from. For changes made on top of version 3 this is 3,
    // and the server's answer carries the same kind of number in Version::baseVersion.
    std::optional<qint64> baseVersion {};
    std::optional<bool> forReview {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"fields", &ProposeVersion::fields),
                          Wire::key(u"change_note", &ProposeVersion::changeNote),
                          Wire::key(u"sources", &ProposeVersion::sources),
                          Wire::key(u"base_version", &ProposeVersion::baseVersion),
                          Wire::key(u"for_review", &ProposeVersion::forReview));
    }
};

// The note that goes with a decision on a version or a draft.
struct Review {
    std::optional<QString> note {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"note", &Review::note)); }
};

} // namespace wenlo::Components::Schemas
