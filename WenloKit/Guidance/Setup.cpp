/*
 * Turns facts about a workspace into the setup checklist, finds the next open step, and reads the
 * website address a user types. The checklist is recomputed from the facts on each call, so
 * nothing here stores progress. nextStep and mostlyDone work on the list that items returns and
 * rely on its order and contents.
 */
#include "Setup.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

namespace wenlo::Setup {

QList<Item> items(const Facts &facts)
{
    QList<Item> result;
    for (const Step step : allCases<Step>()) {
        bool done = false;
        switch (step) {
        case Step::ai:
            // A connected AI tool completes this step and the aiTools step; an allowed Claude Code
            // completes only this one.
            done = facts.claudeCodeAllowed || facts.aiToolConnected;
            break;
        case Step::knowledge:
            done = facts.hasKnowledge;
            break;
        case Step::tools:
            // Continues the loop, skipping the append below, so nextStep can't stop at a step the
            // user is unable to do.
            if (!facts.managesTools)
                continue;
            done = facts.toolsConnected;
            break;
        case Step::routines:
            done = facts.routinesRun;
            break;
        case Step::team:
            done = facts.othersInvited;
            break;
        case Step::aiTools:
            done = facts.aiToolConnected;
            break;
        }
        result.append(Item {step, done});
    }
    return result;
}

std::optional<Step> nextStep(const QList<Item> &items)
{
    for (const Item &item : items)
        if (!item.done)
            return item.step;
    return std::nullopt;
}

bool mostlyDone(const QList<Item> &items)
{
    // Four of six steps, or four of five when the tools step is left out.
    return std::count_if(items.cbegin(), items.cend(), [](const Item &item) { return item.done; }) > 3;
}

QString hiddenKey(const QUuid &workspaceID)
{
    return QStringLiteral("setup.hidden.") + uuidLower(workspaceID);
}

QString websiteKey(const QUuid &workspaceID)
{
    return QStringLiteral("setup.website.") + uuidLower(workspaceID);
}

QString checkedKey(const QUuid &workspaceID)
{
    return QStringLiteral("setup.checked.") + uuidLower(workspaceID);
}

std::optional<QUrl> websiteURL(const QString &typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty() || text.contains(QLatin1Char(' ')))
        return std::nullopt;
    // "a.no" gains the prefix, while an address with another scheme keeps it and is turned away by
    // the scheme test below.
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"https" && scheme != u"http")
        return std::nullopt;
    const QString host = url.host();
    // Searching from index 1 ignores a leading dot. "localhost" has no dot and "a." has it last,
    // so both are refused.
    const qsizetype dot = host.indexOf(QLatin1Char('.'), 1);
    if (host.isEmpty() || dot < 0 || dot == host.size() - 1)
        return std::nullopt;
    return url;
}

QString firstKnowledgePrompt(const std::optional<QUrl> &website)
{
    if (!website)
        return KitText::tr("Interview me about our company and draft a first version of our knowledge in Wenlo: start "
                           "with the essentials, one question at a time.");
    return KitText::tr("Read our website %1 with Wenlo's read_web_page, then draft a first version of our company's "
                       "knowledge in Wenlo: start with the essentials, and ask me about what the site doesn't say.")
        .arg(website->toString(QUrl::FullyEncoded));
}

} // namespace wenlo::Setup
