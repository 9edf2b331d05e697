/*
 * Fills the editor's working copy from an entry or a type, and works out what a save would store.
 * The draft keeps its text as typed; trimming happens on demand, through trimmedFields(), which
 * both the change check and the search for missing essentials build on. A value that trims to
 * nothing loses its key, so the rest of the code can treat an absent key as an empty field.
 */
#include "EntityDraft.h"

#include "WenloKit/Support/Text.h"

#include <algorithm>

namespace wenlo {

std::optional<FieldValue> fieldValueTrimmed(const FieldValue &value)
{
    if (const auto *text = value.asText()) {
        const QString result = trimmed(*text);
        if (result.isEmpty())
            return std::nullopt;
        return FieldValue::text(result);
    }
    // Zero is content too: a number is never dropped as empty.
    if (value.isNumber())
        return value;
    if (const auto *list = value.asList()) {
        QStringList items;
        for (const QString &item : *list) {
            const QString result = trimmed(item);
            if (!result.isEmpty())
                items.append(result);
        }
        if (items.isEmpty())
            return std::nullopt;
        return FieldValue::list(items);
    }
    if (const auto *examples = value.asExamples()) {
        QList<Example> kept;
        for (const Example &example : *examples) {
            Example result { trimmed(example.doText), trimmed(example.dontText) };
            // One filled side is enough to keep an example; the other may stay empty.
            if (!result.doText.isEmpty() || !result.dontText.isEmpty())
                kept.append(result);
        }
        if (kept.isEmpty())
            return std::nullopt;
        return FieldValue::examples(kept);
    }
    // A value of none of the four kinds above counts as nothing.
    return std::nullopt;
}

FieldValues trimFieldValues(const FieldValues &values)
{
    FieldValues result;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (std::optional<FieldValue> value = fieldValueTrimmed(it.value()))
            result.insert(it.key(), std::move(*value));
    }
    return result;
}

FieldValues fieldValuesWithContent(const FieldValues &values)
{
    FieldValues result;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!it.value().isEmpty())
            result.insert(it.key(), it.value());
    }
    return result;
}

bool accountCanSaveDirectly(const Account &account)
{
    return isAdminOrOwner(account.role) || !account.workspace.requireApproval;
}

EntityDraft EntityDraft::forEntity(const Entity &entity, const std::optional<FieldValues> &fields)
{
    EntityDraft draft;
    draft.typeKey = entity.typeKey;
    draft.title = entity.title;
    draft.sensitivity = entity.sensitivity;
    // Fields given by the caller replace the entry's own as a whole; the two are not merged.
    draft.fields = fields ? *fields : entity.fields;
    draft.isPrivate = entity.isPrivate;
    draft.entityID = entity.id;
    draft.baseVersion = entity.version.value_or(0);
    return draft;
}

EntityDraft EntityDraft::forType(const EntityType &type, Sensitivity clearance)
{
    EntityDraft draft;
    draft.typeKey = type.key;
    draft.title = type.isSingleton ? type.name : QString();
    // The smaller of the two wins, which relies on Sensitivity being ordered from least to most
    // sensitive. A type that defaults to restricted, opened with internal clearance, starts as
    // internal.
    draft.sensitivity = std::min(clearance, type.defaultSensitivity);
    return draft;
}

QString EntityDraft::trimmedTitle() const
{
    return trimmed(title);
}

FieldValues EntityDraft::trimmedFields() const
{
    return trimFieldValues(fields);
}

// Only the draft's side is trimmed. An entry stored with "Acme " therefore counts as changed
// against a draft holding "Acme", while a key with an empty value on either side makes no
// difference.
bool EntityDraft::changesFields(const Entity &entity) const
{
    // The entry's values are compared as stored; only those holding nothing
    // (a list with one blank item holds something) drop out.
    return trimmedFields() != fieldValuesWithContent(entity.fields);
}

QList<FieldDefinition> EntityDraft::missingEssentialFields(const EntityType &type) const
{
    const FieldValues values = trimmedFields();
    QList<FieldDefinition> missing;
    for (const FieldDefinition &field : type.fields) {
        // A field holding only spaces is missing as well, since trimming has already removed its
        // key.
        if (field.isEssential && !values.contains(field.key))
            missing.append(field);
    }
    return missing;
}

EntryVisibility EntityDraft::visibility() const
{
    return entryVisibility(isPrivate, sensitivity);
}

void EntityDraft::setVisibility(EntryVisibility visibility)
{
    // Set for every choice, so picking company or admins also ends an entry's privacy.
    isPrivate = visibility == EntryVisibility::onlyMe;
    switch (visibility) {
    case EntryVisibility::admins:
        sensitivity = Sensitivity::restricted;
        break;
    case EntryVisibility::company:
        // Only restricted has to give way for the company to see the entry; any other level is
        // kept.
        if (sensitivity == Sensitivity::restricted)
            sensitivity = Sensitivity::internal;
        break;
    // Sensitivity stays as it was, hidden behind the privacy flag.
    case EntryVisibility::onlyMe:
        break;
    }
}

} // namespace wenlo
