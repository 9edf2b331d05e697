#include "EntityType.h"

#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace {

// The longest text that still shows on one line of a text field.
constexpr qsizetype longTextThreshold = 500;

bool isLineBreak(char16_t c)
{
    switch (c) {
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

// The value under `key`, unless it is missing or empty.
std::optional<FieldValue> presentValue(const FieldValues &values, const QString &key)
{
    const auto it = values.constFind(key);
    if (it == values.cend() || it->isEmpty())
        return std::nullopt;
    return *it;
}

} // namespace

bool FieldValue::isEmpty() const
{
    if (const auto *text = asText())
        return trimmed(*text).isEmpty();
    if (const auto *list = asList())
        return list->isEmpty();
    if (const auto *examples = asExamples())
        return examples->isEmpty();
    return false;
}

FieldKind FieldValue::showsAsLongText(FieldKind declared) const
{
    const auto *text = asText();
    if (!text || declared != FieldKind::text)
        return declared;
    if (characterCount(*text) > longTextThreshold)
        return FieldKind::longtext;
    // Every line-break code point starts a user-perceived character of its
    // own (a CR LF pair starts with the CR), so scanning code units is the
    // same as looking at the first code point of each character.
    for (const QChar c : *text)
        if (isLineBreak(c.unicode()))
            return FieldKind::longtext;
    return FieldKind::text;
}

QList<FieldChange> EntityType::fieldChanges(const FieldValues &before, const FieldValues &after) const
{
    QList<FieldChange> changes;
    for (const FieldDefinition &definition : fields) {
        auto old = presentValue(before, definition.key);
        auto now = presentValue(after, definition.key);
        if (!old && !now)
            continue;
        if (!old)
            changes.append({definition, FieldChange::Kind::added, std::nullopt, std::move(now)});
        else if (!now)
            changes.append({definition, FieldChange::Kind::removed, std::move(old), std::nullopt});
        else if (*old != *now)
            changes.append({definition, FieldChange::Kind::modified, std::move(old), std::move(now)});
    }
    return changes;
}

} // namespace wenlo
