/*
 * Builds the checklist of knowledge topics, scores its progress, and composes the titles and
 * prompts that open guided conversations. The checklist joins three inputs by type key: the fixed
 * key list, the workspace's entry types and their coverage rows. Each item carries its ready
 * interview prompt, and progress reduces the items' states to one number. The remaining functions
 * only assemble text from their arguments and keep no state between calls.
 */
#include "Onboarding.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QHash>

namespace wenlo {

QString interviewTitle(const EntityType &type)
{
    return KitText::tr("Let's work on our %1.").arg(type.pluralName.toLower());
}

// The plural name is lower-cased because it stands in the middle of a sentence. The key goes in
// unchanged, since it is what the assistant is told to call get_drafting_guide for.
QString interviewPrompt(const EntityType &type)
{
    return QStringLiteral("Let's work on our ") + type.pluralName.toLower()
        + QStringLiteral(". Call get_drafting_guide for ") + type.key
        + QStringLiteral(", check what we already have, then interview me following the guide.");
}

namespace Onboarding {

// The list is static, so the returned reference stays valid between calls. Its order is the order
// of the checklist, and its keys must equal EntityType::key exactly or the topic drops out.
const QStringList &checklistKeys()
{
    static const QStringList keys {
        QStringLiteral("company_profile"), QStringLiteral("mission"),     QStringLiteral("vision"),
        QStringLiteral("value"),           QStringLiteral("tone_of_voice"), QStringLiteral("icp"),
        QStringLiteral("persona"),         QStringLiteral("product"),     QStringLiteral("pricing"),
        QStringLiteral("positioning"),     QStringLiteral("competitor"),  QStringLiteral("brand_guidelines"),
        QStringLiteral("team"),            QStringLiteral("glossary_term"),
    };
    return keys;
}

QList<ChecklistItem> checklist(const QList<EntityType> &types, const QList<TypeCoverage> &coverage)
{
    // Holds pointers into coverage rather than copies, so the map must not outlive this call.
    QHash<QString, const TypeCoverage *> rows;
    for (const TypeCoverage &row : coverage)
        if (!rows.contains(row.typeKey))
            rows.insert(row.typeKey, &row);

    QList<ChecklistItem> items;
    for (const QString &key : checklistKeys()) {
        const auto type = std::find_if(types.cbegin(), types.cend(), [&key](const EntityType &t) { return t.key == key; });
        // A topic whose type is absent is left out, not shown as unstarted, so the list can be
        // shorter than checklistKeys and progress divides by the shorter length.
        if (type == types.cend())
            continue;
        ChecklistItem item;
        item.type = *type;
        // A key without a row yields a null pointer, and the item keeps its defaults: not started,
        // no open questions.
        if (const TypeCoverage *row = rows.value(key)) {
            // Complete entries are tested first, so one is enough: 3 entries with 1 complete are
            // done, 3 with none complete are started, and a row with 0 entries is not started.
            item.state = row->complete > 0 ? ChecklistItem::State::done
                : row->entries > 0         ? ChecklistItem::State::started
                                           : ChecklistItem::State::notStarted;
            // Copied whatever the state is, so a topic that is not started can still show open
            // questions.
            item.openQuestions = row->openQuestions;
        }
        item.prompt = interviewPrompt(*type);
        items.append(item);
    }
    return items;
}

double progress(const QList<ChecklistItem> &items)
{
    // Avoids dividing zero by zero, which would give NaN.
    if (items.isEmpty())
        return 0;
    double sum = 0;
    // One done, one started and two untouched items add up to 1.5, which over 4 items gives 0.375.
    for (const ChecklistItem &item : items)
        sum += item.state == ChecklistItem::State::done ? 1.0 : item.state == ChecklistItem::State::started ? 0.5 : 0.0;
    return sum / double(items.size());
}

QString companyInterviewTitle()
{
    return KitText::tr("Interview me about what's missing.");
}

QString companyInterviewPrompt()
{
    return QStringLiteral(
        "Interview me about our company. Start with get_overview and list_open_questions to see what's missing and "
        "what's already asked, then the biggest gaps, one question at a time.");
}

QString newVersionTitle(const Entity &entity)
{
    return KitText::tr("Let's write a new version of “%1”.").arg(entity.title);
}

QString newVersionPrompt(const Entity &entity, const std::optional<EntityType> &type)
{
    // Used twice below: first to say which entry is meant, then in the propose_draft instruction,
    // so that the proposal is made as changes to that entry and not as a new one.
    const QString id = uuidLower(entity.id);
    // Without a type the key stands in for the name, so the sentence may read "our
    // company_profile" where it would otherwise use the type's name.
    const QString noun = type ? type->name.toLower() : entity.typeKey.toLower();
    return QStringLiteral("Let's write a new version of our ") + noun + QStringLiteral(" \u201c") + entity.title
        + QStringLiteral("\u201d (entity_id ") + id + QStringLiteral(", type ") + entity.typeKey
        + QStringLiteral("). Read it with get_entry and call get_drafting_guide for ") + entity.typeKey
        + QStringLiteral(". Tell me in two or three sentences what it says now and what looks out of date, thin or "
                         "missing, checking what our tools and documents say where that helps. Then ask me what has "
                         "changed, one question at a time. When we're done, propose the new version with "
                         "propose_draft as changes to this entry (entity_id \"")
        + id + QStringLiteral("\"), keeping what still holds.");
}

QString readingPrompt(const QStringList &webPages, const QStringList &documents, bool firstRound)
{
    // Collects only the paragraphs that apply. The join at the end puts a blank line between them,
    // so a skipped one leaves no gap, and with both lists empty the closing instructions stand
    // alone.
    QStringList paragraphs;
    // The first round drafts broadly from the essentials and caps the number of drafts. Later
    // rounds first compare the reading with existing entries, so that they add or correct instead
    // of duplicating.
    if (firstRound) {
        if (!webPages.isEmpty())
            paragraphs.append(QStringLiteral("I attached pages from our website. Each file starts with the page's "
                                             "Source URL; use it as a source of kind \"url\"."));
        if (!documents.isEmpty())
            paragraphs.append(QStringLiteral(
                "I attached some of our documents; cite each as a source of kind \"file\" with its file name."));
        paragraphs.append(QStringLiteral(
            "Read everything, then draft from it: start with the essentials (company profile, mission, tone of voice, "
            "ideal customer, products, pricing), call get_drafting_guide before drafting each type, and propose about "
            "ten drafts at most in this first round. Finish with a short summary of what you drafted, what else you "
            "found, and what's still missing, then ask whether to continue, or to work out together what we should do "
            "next (Wenlo's IDEATING approach)."));
    } else {
        // Unlike the first round, the wording here does not call the pages our own website.
        if (!webPages.isEmpty())
            paragraphs.append(QStringLiteral(
                "I attached web pages. Each file starts with the page's Source URL; use it as a source of kind \"url\"."));
        if (!documents.isEmpty())
            paragraphs.append(QStringLiteral(
                "I attached some documents; cite each as a source of kind \"file\" with its file name."));
        paragraphs.append(QStringLiteral(
            "Read everything and compare it with what we already have: search_canon for each topic it covers and "
            "get_entry for the matches. Propose drafts only where it adds something new or corrects an entry, calling "
            "get_drafting_guide before drafting each type, and update existing entries rather than duplicating them. "
            "If it contradicts what we have, raise an open question instead of choosing. Finish with a short summary "
            "of what you drafted and what you left out."));
    }
    return paragraphs.join(QStringLiteral("\n\n"));
}

// Only a count of exactly 1 takes the singular; 0 takes the plural form with its number. Pass the
// same count and mail flag to newDocumentsPrompt so that title and prompt agree.
QString newDocumentsTitle(qint64 count, bool mail)
{
    if (mail)
        return count == 1 ? KitText::tr("Go through my new email (private to me).")
                          : KitText::tr("Go through my %1 new emails (private to me).").arg(count);
    return count == 1 ? KitText::tr("Draft from the new document in our tools and my Drive.")
                      : KitText::tr("Draft from the %1 new documents in our tools and my Drive.").arg(count);
}

QString newDocumentsPrompt(qint64 count, bool mail)
{
    // Switches noun, verb and pronoun together: 1 gives "There is 1 document ... that is new", 3
    // gives "There are 3 documents ... that are new".
    const bool one = count == 1;
    const QString n = QString::number(count);
    // The mail text asks for list_new_documents with personal true, the document text below with
    // personal false. The two must stay opposite, or the assistant would list the wrong kind.
    if (mail) {
        return QStringLiteral("There ")
            + (one ? QStringLiteral("is 1 email thread") : QStringLiteral("are ") + n + QStringLiteral(" email threads"))
            + QStringLiteral(" from my own mailbox that ") + (one ? QStringLiteral("is") : QStringLiteral("are"))
            + QStringLiteral(
                " new since I last went through my email. Only I can see them, and everything you draft or raise from "
                "them stays private to me until I accept or share it. Follow Wenlo's DOCUMENTS approach, for email "
                "only: list_new_documents with personal true, then one at a time get_document. Most threads have "
                "nothing lasting for the company: mark them ignored. Propose drafts only for lasting company knowledge "
                "(agreed terms and prices, decisions, who's who at a customer or supplier, how customers describe "
                "their needs), citing the thread by its link, raise an open question where it contradicts us, and "
                "mark_document_reviewed. After about ten threads, summarize what you drafted and what you set aside, "
                "then ask whether to continue.");
    }
    // The parentheses around each choice are needed, because + binds tighter than the conditional
    // operator.
    return QStringLiteral("There ")
        + (one ? QStringLiteral("is 1 document") : QStringLiteral("are ") + n + QStringLiteral(" documents"))
        + QStringLiteral(" synced from our tools and my own Drive that ")
        + (one ? QStringLiteral("is") : QStringLiteral("are"))
        + QStringLiteral(" new or changed since anyone drafted from ") + (one ? QStringLiteral("it") : QStringLiteral("them"))
        + QStringLiteral(
            ". Follow Wenlo's DOCUMENTS approach: list_new_documents with personal false (documents, not my email), "
            "then one at a time get_document, compare with what we have, propose drafts only for what's new or "
            "corrects an entry (cite the document by its link), raise an open question where it contradicts us, and "
            "mark_document_reviewed. What you draft from my own Drive stays private to me until I accept it. After "
            "about five documents, summarize what you drafted and what you set aside, then ask whether to continue.");
}

} // namespace Onboarding

} // namespace wenlo
