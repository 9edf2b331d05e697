#include "Draft.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

std::optional<FieldValue> Draft::proposedValue(const QString &key) const
{
    if (removeFields.contains(key))
        return std::nullopt;
    const auto it = fields.constFind(key);
    if (it == fields.cend())
        return std::nullopt;
    return *it;
}

FieldValues Draft::resultingFields(const FieldValues &current) const
{
    // Nothing exists to lay the draft over: it is the whole entry.
    if (!targetEntityID())
        return fields;

    FieldValues result = current;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (!conflicts.contains(it.key()))
            result.insert(it.key(), it.value());
    }
    // Removal after setting: a key both set and removed ends up absent.
    for (const QString &key : removeFields) {
        if (!conflicts.contains(key))
            result.remove(key);
    }
    return result;
}

std::optional<QString> Draft::conflictNote() const
{
    if (!conflicts.isEmpty())
        return KitText::tr("Changed since it was drafted: choose what to keep");
    if (existingEntityID)
        return KitText::tr("Someone added this entry meanwhile");
    if (entryChanged)
        return KitText::tr("The entry changed since it was drafted");
    if (sourcesChanged)
        return KitText::tr("Its source changed since it was drafted");
    return std::nullopt;
}

} // namespace wenlo
