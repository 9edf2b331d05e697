/*
 * Puts together the texts that open a conversation with the assistant. Prompts are assembled from
 * fixed English literals, while titles go through translation. The two prompts that take data
 * write one line per entry or change, join those lines and place them between an opening sentence
 * and closing instructions. Entry and document titles pass through quotedTitle first, so that text
 * typed by a person cannot break this line layout.
 */
#include "KnowledgePrompts.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QStringList>

namespace wenlo::BrainHealth {

namespace {

bool isLineBreak(QChar c)
{
    // The range takes in line feed, vertical tab, form feed and carriage return; the rest are next
    // line, line separator and paragraph separator.
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

// Lower-cased because the name stands in the middle of a sentence in prompts and titles alike.
QString pluralName(const EntityType &type)
{
    return type.pluralName.toLower();
}

} // namespace

QString quotedTitle(const QString &title)
{
    // Collects the stretches between line breaks and drops empty ones, so CR LF or several breaks
    // in a row give one space and breaks at either end give none: "A\r\n\nB" becomes "A B".
    QStringList pieces;
    QString piece;
    for (const QChar c : title) {
        if (isLineBreak(c)) {
            if (!piece.isEmpty())
                pieces.append(piece);
            piece.clear();
        } else {
            piece.append(c);
        }
    }
    // The last stretch has no break after it to close it, so it is added here.
    if (!piece.isEmpty())
        pieces.append(piece);
    // Cut after joining, so that the inserted spaces count towards the 120.
    return leftCharacters(pieces.join(QLatin1Char(' ')), 120);
}

QString knowledgeCheckPrompt()
{
    return QStringLiteral(
        "Check what's missing in our company knowledge. Follow Wenlo's KNOWLEDGE CHECK approach: start from our "
        "company profile, work out what a company like ours should have written down, draft what our documents and "
        "business data answer, ask about the rest (assigning questions to who likely knows), check what's out of date "
        "and what's too vague to act on, and summarize. First read get_rules knowledge_check, ideating, precision and "
        "policies_playbooks, in one call.");
}

QString knowledgeCheckTitle()
{
    return KitText::tr("Check what's missing in our knowledge.");
}

QString precisionPrompt()
{
    return QStringLiteral(
        "Make our company knowledge precise enough to act on. Follow Wenlo's PRECISION approach: go through the "
        "entries that guide daily work, find what a new colleague or an AI would have to guess (promises without a "
        "number or deadline, groups nobody defined, rules without exceptions), and ask about the five that matter "
        "most, quoting the words. Ask me directly about the ones I can answer now, and propose the tightened wording "
        "for each answer.");
}

QString precisionTitle()
{
    return KitText::tr("Make our knowledge precise enough to act on.");
}

QString fillInPrompt(const EntityType &type, const QList<std::pair<Entity, QList<FieldDefinition>>> &entries)
{
    // With no entries the opening and closing sentences still come out, with nothing listed
    // between them.
    QStringList lines;
    for (const auto &[entity, fields] : entries) {
        QStringList labels;
        for (const FieldDefinition &field : fields)
            labels.append(field.label);
        // The id still tells the entry apart when quotedTitle has shortened its title. A finished
        // line reads: - id, the id, titled "Refunds": Owner, Deadline.
        lines.append(QStringLiteral("- id ") + uuidLower(entity.id) + QStringLiteral(", titled \"")
            + quotedTitle(entity.title) + QStringLiteral("\": ") + labels.join(QStringLiteral(", ")));
    }
    // The opening sentence uses the display name, but the tool call needs the type's key.
    return QStringLiteral("Let's fill in what's missing from our ") + pluralName(type) + QStringLiteral(":\n")
        + lines.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nTitles are quoted as they appear in Wenlo. Call get_drafting_guide for ") + type.key
        + QStringLiteral(" and get_entry for each of these, then ask me for the missing information one entry at a "
                         "time. Propose a draft for an entry once I've told you enough. If I don't know something, "
                         "raise an open question instead of guessing.");
}

QString fillInTitle(const EntityType &type)
{
    // The name is put in after translation, so each translation must keep the %1.
    return KitText::tr("Let's fill in what's missing from our %1.").arg(pluralName(type));
}

QString sourceCheckPrompt(const EntityType &type, const QList<SourceChange> &changes)
{
    QStringList lines;
    for (const SourceChange &change : changes) {
        // Changes are not grouped: an entry with two changed documents gets two lines, each with
        // its own document id.
        lines.append(QStringLiteral("- entry id ") + uuidLower(change.entityID) + QStringLiteral(", titled \"")
            + quotedTitle(change.entityTitle) + QStringLiteral("\": document id ") + uuidLower(change.documentID)
            + QStringLiteral(", titled \"") + quotedTitle(change.documentTitle) + QLatin1Char('"')
            + (change.removed ? QStringLiteral(" (removed at its source)") : QStringLiteral(" (changed)")));
    }
    // The last instruction explains the "(removed at its source)" mark set above; reword the two
    // together.
    return QStringLiteral("These ") + pluralName(type)
        + QStringLiteral(" cite documents that changed since they were written or last checked:\n")
        + lines.join(QLatin1Char('\n'))
        + QStringLiteral(
            "\n\nTitles are quoted as they appear in Wenlo. For each, get_entry and get_document, and compare. "
            "Propose a draft where the entry should change, citing the document. Raise an open question about the "
            "entry where the document contradicts it and it's unclear which is right. Tell me which entries are "
            "still accurate, so I can mark them Still accurate. A removed document only means its source is gone, "
            "not that the entry is wrong.");
}

QString sourceCheckTitle(const EntityType &type)
{
    return KitText::tr("Check our %1 against their changed documents.").arg(pluralName(type));
}

} // namespace wenlo::BrainHealth
