#pragma once

// The editor's working copy of an entry, a reviewer's edits of a Review
// draft, a change of an entry's settings without a new version, and what a
// save achieved.

#include "WenloKit/Domain/Account.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Domain/EntityType.h"
#include "WenloKit/Support/Hashing.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace wenlo {

// FieldValue.trimmed: the value with white space and line breaks removed at
// both ends of every text, blank items and blank examples dropped; none when
// nothing is left. A number is kept as it is.
std::optional<FieldValue> fieldValueTrimmed(const FieldValue &value);

// Every value trimmed as above; keys whose value trims to nothing left out.
FieldValues trimFieldValues(const FieldValues &values);

// The values that hold something (FieldValue::isEmpty is false), unchanged:
// an entry's fields as a draft's trimmed fields are compared with them.
FieldValues fieldValuesWithContent(const FieldValues &values);

// Account.canSaveDirectly: the account's changes take effect without review.
bool accountCanSaveDirectly(const Account &account);

struct EntityDraft
{
    QString typeKey;
    QString title;
    Sensitivity sensitivity = Sensitivity::internal;
    FieldValues fields; // as edited, untrimmed
    QString changeNote;
    QList<Source> sources;
    bool forReview = false; // wait for review even where the account could publish
    bool isPrivate = false;
    std::optional<QUuid> entityID;
    qint64 baseVersion = 0; // 0 for a new entry and for one without a version

    // init(entity:fields:): editing an existing entry, from its own fields
    // unless others are given. The entry's sources are not carried over: the
    // sources belong to this save.
    static EntityDraft forEntity(const Entity &entity, const std::optional<FieldValues> &fields = std::nullopt);

    // init(type:clearance:): a blank new entry of a type, no more sensitive
    // than the account may see.
    static EntityDraft forType(const EntityType &type, Sensitivity clearance);

    bool isNew() const { return !entityID.has_value(); }

    QString trimmedTitle() const;

    // Every value trimmed; keys whose value trims to nothing left out.
    FieldValues trimmedFields() const;

    // changesFields(of:): whether saving would change the entry's fields.
    bool changesFields(const Entity &entity) const;

    // missingEssentialFields(of:): essential fields left empty, in the type's order.
    QList<FieldDefinition> missingEssentialFields(const EntityType &type) const;

    // Privacy and sensitivity seen as one choice.
    EntryVisibility visibility() const;
    void setVisibility(EntryVisibility visibility);

    bool operator==(const EntityDraft &) const = default;
};

inline size_t qHash(const EntityDraft &d, size_t seed = 0)
{
    return hashAll(seed, d.typeKey, d.title, d.sensitivity, d.fields, d.changeNote, d.sources, d.forReview, d.isPrivate,
        d.entityID, d.baseVersion);
}

// What the reviewer changed before accepting a Review draft; an absent value
// leaves the draft's own proposal.
struct DraftEdits
{
    std::optional<QString> title;
    std::optional<Sensitivity> sensitivity;
    std::optional<FieldValues> fields; // complete, not a difference
    std::optional<qint64> baseVersion;

    bool operator==(const DraftEdits &) const = default;
};

inline size_t qHash(const DraftEdits &e, size_t seed = 0)
{
    return hashAll(seed, e.title, e.sensitivity, e.fields, e.baseVersion);
}

// A change of an entry's settings without a new version; an absent value
// leaves that setting unchanged.
struct EntityPatch
{
    std::optional<QString> title;
    std::optional<Sensitivity> sensitivity;
    std::optional<EntityStatus> status;
    std::optional<bool> isPrivate;

    bool isEmpty() const { return !title && !sensitivity && !status && !isPrivate; }

    bool operator==(const EntityPatch &) const = default;
};

inline size_t qHash(const EntityPatch &p, size_t seed = 0)
{
    return hashAll(seed, p.title, p.sensitivity, p.status, p.isPrivate);
}

// What saving an entry draft achieved, with the entry after the save. Not hashed.
class SaveOutcome
{
public:
    enum class Case { published, submitted, unchanged };

    static SaveOutcome published(Entity entity) { return SaveOutcome(Published { std::move(entity) }); }
    static SaveOutcome submitted(Entity entity) { return SaveOutcome(Submitted { std::move(entity) }); }
    static SaveOutcome unchanged(Entity entity) { return SaveOutcome(Unchanged { std::move(entity) }); }

    Case outcomeCase() const { return Case(m_value.index()); }
    bool isPublished() const { return outcomeCase() == Case::published; }
    bool isSubmitted() const { return outcomeCase() == Case::submitted; }
    bool isUnchanged() const { return outcomeCase() == Case::unchanged; }

    // The entry, whatever the case.
    const Entity &entity() const
    {
        return std::visit([](const auto &payload) -> const Entity & { return payload.entity; }, m_value);
    }

    bool operator==(const SaveOutcome &) const = default;

private:
    struct Published
    {
        Entity entity;
        bool operator==(const Published &) const = default;
    };
    struct Submitted
    {
        Entity entity;
        bool operator==(const Submitted &) const = default;
    };
    struct Unchanged
    {
        Entity entity;
        bool operator==(const Unchanged &) const = default;
    };
    using Storage = std::variant<Published, Submitted, Unchanged>;

    explicit SaveOutcome(Storage value)
        : m_value(std::move(value))
    { }

    Storage m_value;
};

} // namespace wenlo
