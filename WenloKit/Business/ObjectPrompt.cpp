/*
 * Maps business types to canon entry types and builds the two texts about one object: a long
 * English instruction for the assistant and a short translated line for the transcript.
 * hasObjects() asks entryTypeKey() about the types it is given, so the mapping lives in one place,
 * and a key renamed there must also be changed in prompt(), which compares against "customer". The
 * functions keep no state and need no order of calls.
 */
#include "ObjectPrompt.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <algorithm>

namespace wenlo::ObjectKnowledge {

std::optional<QString> entryTypeKey(const QString &businessTypeKey)
{
    if (businessTypeKey == u"party")
        return QStringLiteral("customer");
    if (businessTypeKey == u"sku" || businessTypeKey == u"product")
        return QStringLiteral("product");
    return std::nullopt;
}

bool hasObjects(const QString &entryTypeKey, const QList<BusinessType> &types)
{
    return std::any_of(types.cbegin(), types.cend(), [&entryTypeKey](const BusinessType &type) {
        // A "sku" type with 3 objects matches "product"; with 0 objects it is passed over. An
        // unmapped type yields nullopt, which equals no string, so it can't match even an empty
        // key. The namespace is spelled out because the captured parameter hides the function's
        // name.
        return type.objects > 0 && ObjectKnowledge::entryTypeKey(type.key) == entryTypeKey;
    });
}

QString prompt(const QString &displayName, const BusinessObject &object, const EntityType &entryType)
{
    // The server reads ids in lower case, and the assistant passes them back as written.
    const QString id = uuidLower(object.id);
    // Every key other than "customer" gets the product wording, so a further entry type needs its
    // own branch here.
    const QString focus = entryType.key == u"customer"
        ? QStringLiteral("who looks after them here, who matters there and why, how the relationship works, "
                         "anything agreed, and how to work with them")
        : QStringLiteral("what it is, who it's for and why it helps, in our own words");

    // The id appears twice, first for get_object and then as the quoted element of the objects
    // list that links the entry.
    return QStringLiteral("Let's write down what we know about ") + displayName
        + QStringLiteral(" (business-data object ") + id + QStringLiteral("), beyond what our tools record.")
        + QLatin1Char('\n')
        + QStringLiteral("Read it with get_object, check what canon already says about it (get_object lists entries "
                         "about it; search_canon), and search our documents and my email for it. Then propose a ")
        + entryType.name.toLower() + QStringLiteral(" entry (type ") + entryType.key
        + QStringLiteral(") with objects [") + QLatin1Char('"') + id + QLatin1Char('"')
        + QStringLiteral("], so accepting it links them: ") + focus
        + QStringLiteral(". Leave email addresses, phone numbers, amounts, addresses and invoices to the tools. Ask me "
                         "what you can't find, one question at a time.");
}

QString message(const QString &displayName)
{
    // The placeholder lets a translation put the name where its grammar needs it.
    return KitText::tr("Let's write down what we know about %1.").arg(displayName);
}

} // namespace wenlo::ObjectKnowledge
