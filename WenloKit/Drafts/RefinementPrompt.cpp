/*
 * Builds the message that hands a draft to the assistant, as one string put together from top to
 * bottom. draftRefinementPrompt writes the draft's id, a headline, the rationale if there is one,
 * the field contents from sections, the working rules and last the request to begin. Field values
 * become text through fieldValuePromptText. Nothing is kept between calls, so the text depends on
 * the arguments and, for numbers, on the default locale.
 */
#include "RefinementPrompt.h"

#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/Text.h"

#include <QLocale>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace wenlo {

namespace {

// By code point, not by UTF-16 unit: the two differ for characters beyond
// the Basic Multilingual Plane.
void sortByCodePoint(QStringList &keys)
{
    // U+1F600 is stored as the units D83D DE00, so comparing units would put it before U+FF21; as
    // code points it comes after.
    std::sort(keys.begin(), keys.end(), [](const QString &a, const QString &b) { return a.toUcs4() < b.toUcs4(); });
}

// An entity id means the draft changes an existing entry. The quoted name is then the entry's
// current title, with the draft's own title standing in when none was passed, and a rename adds
// the new title: Changes to the goal “A” (entity_id ..., type goal), renaming it “B”.
QString headline(const Draft &draft, const QString &typeName, const std::optional<QString> &currentTitle)
{
    if (!draft.entityID) {
        return QStringLiteral("A new ") + typeName + QStringLiteral(" titled \u201C") + draft.title
            + QStringLiteral("\u201D (type ") + draft.typeKey + QStringLiteral(").");
    }
    QString line = QStringLiteral("Changes to the ") + typeName + QStringLiteral(" \u201C")
        + currentTitle.value_or(draft.title) + QStringLiteral("\u201D (entity_id ") + uuidLower(*draft.entityID)
        + QStringLiteral(", type ") + draft.typeKey + QLatin1Char(')');
    if (draft.changesTitle)
        line += QStringLiteral(", renaming it \u201C") + draft.title + QStringLiteral("\u201D.");
    else
        line += QLatin1Char('.');
    return line;
}

QStringList sections(const Draft &draft, const std::optional<EntityType> &type)
{
    QStringList result;
    // Collects the declared keys whether or not the draft fills them, so the second pass lists
    // just the fields the type doesn't know. Without a type the set stays empty and every filled
    // field appears under its bare key.
    QSet<QString> typeKeys;
    if (type) {
        // Walking the type's fields, not the draft's, puts the sections in the type's order.
        for (const FieldDefinition &field : type->fields) {
            typeKeys.insert(field.key);
            const auto value = draft.fields.constFind(field.key);
            if (value != draft.fields.cend() && !value->isEmpty()) {
                result.append(QStringLiteral("## ") + field.label + QStringLiteral(" (") + field.key
                    + QStringLiteral(")\n") + fieldValuePromptText(*value));
            }
        }
    }

    QStringList otherKeys;
    for (auto it = draft.fields.cbegin(); it != draft.fields.cend(); ++it) {
        if (!typeKeys.contains(it.key()))
            otherKeys.append(it.key());
    }
    sortByCodePoint(otherKeys);
    for (const QString &key : std::as_const(otherKeys)) {
        const FieldValue &value = *draft.fields.constFind(key);
        if (!value.isEmpty())
            result.append(QStringLiteral("## ") + key + QLatin1Char('\n') + fieldValuePromptText(value));
    }

    if (!draft.removeFields.isEmpty()) {
        // The draft is const, so a copy is sorted.
        QStringList cleared = draft.removeFields;
        sortByCodePoint(cleared);
        result.append(QStringLiteral("It clears: ") + cleared.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }
    return result;
}

} // namespace

QString fieldValuePromptText(const FieldValue &value)
{
    if (const auto *text = value.asText())
        return *text;
    if (const auto *number = value.asNumber())
        return format::decimal(*number, QLocale());
    if (const auto *list = value.asList()) {
        QStringList lines;
        for (const QString &item : *list)
            lines.append(QStringLiteral("- ") + item);
        return lines.join(QLatin1Char('\n'));
    }
    if (const auto *examples = value.asExamples()) {
        QStringList blocks;
        // The two leading spaces keep the second line inside the list item its first line opens.
        for (const Example &example : *examples)
            blocks.append(QStringLiteral("- Do: ") + example.doText + QStringLiteral("\n  Don't: ") + example.dontText);
        return blocks.join(QLatin1Char('\n'));
    }
    return {};
}

QString draftRefinementOpening(const QString &note)
{
    if (note.isEmpty())
        return QStringLiteral("Look at the files I attached: they show what I'd change.");
    return QStringLiteral("My first thought: ") + note;
}

QString draftRefinementPrompt(const Draft &draft, const std::optional<EntityType> &type,
    const std::optional<QString> &currentTitle, const std::optional<QString> &note)
{
    // Lowercased to read well in mid-sentence; the exact key is written separately wherever the
    // assistant has to pass it on.
    const QString typeName = (type ? type->name : draft.typeKey).toLower();
    const QString id = uuidLower(draft.id);

    QString prompt
        = QStringLiteral("I'm reviewing a draft in Wenlo's Review and want to fine-tune it with you before I accept "
                         "it.\n\nDraft id: ")
        + id + QLatin1Char('\n') + headline(draft, typeName, currentTitle) + QLatin1Char('\n');
    if (!draft.rationale.isEmpty())
        prompt += QStringLiteral("\nWhy it was suggested: ") + draft.rationale + QLatin1Char('\n');
    prompt += QStringLiteral("\nWhat it ") + (draft.isNew() ? QStringLiteral("says") : QStringLiteral("changes"))
        + QStringLiteral(":\n");

    const QStringList parts = sections(draft, type);
    // A draft that fills and clears nothing still gets a line under its heading.
    prompt += parts.isEmpty() ? QStringLiteral("(nothing yet)") : parts.join(QStringLiteral("\n\n"));

    prompt += QStringLiteral(
                  "\n\nHow we work on it:\n- Talk it through in plain words. Ask me one question at a time when you "
                  "need to know something, and read related entries and sources with your tools when it helps.\n- "
                  "When we agree on a change, call propose_draft with replaces \"")
        + id + QLatin1Char('"');
    // A draft for a new entry has no id to pass, so the argument is left out.
    if (draft.entityID)
        prompt += QStringLiteral(", entity_id \"") + uuidLower(*draft.entityID) + QLatin1Char('"');
    prompt += QStringLiteral(", type \"") + draft.typeKey
        + QStringLiteral(
            "\", and only the fields that change (null clears one); everything else in the draft carries over. "
            "Then say in a sentence what you changed: the draft on my screen updates.\n- Don't make other drafts "
            "or questions unless I ask. I accept or dismiss it myself.\n\n");

    // A present but empty note still counts as a note and points to the attachments; only an
    // absent one asks for a summary.
    if (note)
        prompt += draftRefinementOpening(*note);
    else
        prompt += QStringLiteral(
            "Start by telling me in two or three sentences what this draft does, then the one thing you'd question "
            "or improve, and ask me what I want changed.");
    return prompt;
}

} // namespace wenlo
