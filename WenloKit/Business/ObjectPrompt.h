#pragma once

// The rules that connect business objects with the canon entries that hold
// what the company's people know about them, and the prompt that asks the
// assistant to draft such an entry.

#include "WenloKit/Business/BusinessObject.h"
#include "WenloKit/Business/BusinessValue.h"
#include "WenloKit/Domain/EntityType.h"

#include <QList>
#include <QString>

#include <optional>

namespace wenlo::ObjectKnowledge {

// The entry type that holds knowledge about objects of a business type:
// "party" to "customer", "sku" and "product" to "product"; any other none.
std::optional<QString> entryTypeKey(const QString &businessTypeKey);

// Some business type in `types` has objects and maps to `entryTypeKey`.
bool hasObjects(const QString &entryTypeKey, const QList<BusinessType> &types);

// The English prompt that asks the assistant to draft the entry of
// `entryType` about `object` (only its id is read), named `displayName`.
QString prompt(const QString &displayName, const BusinessObject &object, const EntityType &entryType);

// What the transcript shows for the prompt, in the user's language.
QString message(const QString &displayName);

} // namespace wenlo::ObjectKnowledge
