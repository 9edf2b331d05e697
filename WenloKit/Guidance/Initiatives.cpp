/*
 * Reads the status and due texts of entries and turns them into a state, a rank and a list order.
 * textField fetches the raw text, statusFromText and dueDate interpret it, and isOverdue,
 * sortsBefore, open and needingAttention build on those results. Nothing is cached, so each call
 * parses the fields again. The remaining functions return prompts and localised titles.
 */
#include "Initiatives.h"

#include "WenloKit/Support/Localization.h"

#include <QTimeZone>

#include <algorithm>

namespace wenlo {

namespace {

// A missing status counts as unfinished, which agrees with statusFromText falling back to idea.
bool isFinished(const Entity &entity)
{
    const auto text = textField(entity, QStringLiteral("status"));
    if (!text)
        return false;
    const auto status = Initiatives::statusFromText(text);
    return status == Initiatives::Status::done || status == Initiatives::Status::paused;
}

// Lower ranks sort first. Overdue is tested before the status, so an overdue planned entry gets 0
// and goes ahead of one in progress at 1. Done and paused would share 3 with ideas, but open
// filters them out before it sorts.
int rank(const Entity &entity, const QDateTime &now)
{
    if (Initiatives::isOverdue(entity, now))
        return 0;
    switch (Initiatives::status(entity)) {
    case Initiatives::Status::inProgress:
        return 1;
    case Initiatives::Status::planned:
        return 2;
    default:
        return 3;
    }
}

} // namespace

std::optional<QString> textField(const Entity &entity, const QString &key)
{
    const auto it = entity.fields.constFind(key);
    if (it == entity.fields.cend())
        return std::nullopt;
    if (const QString *text = it->asText())
        return *text;
    return std::nullopt;
}

std::optional<QDateTime> dueDate(const Entity &entity)
{
    const auto text = textField(entity, QStringLiteral("due"));
    if (!text || text->isEmpty())
        return std::nullopt;
    // Reading the day in UTC keeps the result independent of the machine's time zone, and makes
    // each day exactly 86,400 seconds long for isOverdue.
    return CalendarDay::parse(*text, QTimeZone::utc());
}

namespace Initiatives {

QString statusTitle(Status status)
{
    switch (status) {
    case Status::idea:
        return KitText::tr("Idea");
    case Status::planned:
        return KitText::tr("Planned");
    case Status::inProgress:
        return KitText::tr("In progress");
    case Status::done:
        return KitText::tr("Done");
    case Status::paused:
        // Leaves the switch so that the closing return serves paused and the function returns on
        // every path.
        break;
    }
    return KitText::tr("Paused");
}

Status statusFromText(const std::optional<QString> &text)
{
    if (!text)
        return Status::idea;
    // The text " IN Progress " becomes "in progress" and matches the table's lowered name. The
    // table holds the English names, not the translations from statusTitle.
    const QString lowered = text->trimmed().toLower();
    for (const auto &entry : enumTable(Status {}))
        if (entry.name.toString().toLower() == lowered)
            return entry.value;
    return Status::idea;
}

Status status(const Entity &entity)
{
    return statusFromText(textField(entity, QStringLiteral("status")));
}

bool isOverdue(const Entity &entity, const QDateTime &now)
{
    if (isFinished(entity))
        return false;
    const auto due = dueDate(entity);
    if (!due)
        return false;
    // Due on 10 May means 10 May 00:00 UTC. The whole of that day is still on time; at 11 May
    // 00:00 UTC the difference reaches 86,400 and the entry is overdue.
    return due->secsTo(now) >= 86'400;
}

bool sortsBefore(const Entity &first, const Entity &second, const QDateTime &now)
{
    const int firstRank = rank(first, now);
    const int secondRank = rank(second, now);
    if (firstRank != secondRank)
        return firstRank < secondRank;
    const auto firstDue = dueDate(first);
    const auto secondDue = dueDate(second);
    // An undated entry never goes before another of its rank. Two undated ones therefore compare
    // as equal both ways, and the stable sort keeps their input order.
    if (!firstDue)
        return false;
    return !secondDue || *firstDue < *secondDue;
}

QList<Entity> open(const QList<Entity> &entities, const QDateTime &now)
{
    QList<Entity> result;
    for (const Entity &entity : entities) {
        if (entity.typeKey == typeKey && entity.version && entity.status == EntityStatus::active
            && !isFinished(entity))
            result.append(entity);
    }
    // Every comparison uses the same moment, so no entry can change rank in the middle of the
    // sort.
    std::stable_sort(result.begin(), result.end(),
                     [&now](const Entity &a, const Entity &b) { return sortsBefore(a, b, now); });
    return result;
}

QList<Entity> needingAttention(const QList<Entity> &entities, const QDateTime &now)
{
    QList<Entity> result;
    for (const Entity &entity : open(entities, now))
        if (isOverdue(entity, now) || status(entity) == Status::inProgress)
            result.append(entity);
    return result;
}

QString nextStepsPrompt(const std::optional<QString> &focus)
{
    QString prompt = QStringLiteral(
        "Help me work out what our company should do next. Follow Wenlo's IDEATING approach: read our company "
        "profile, mission, vision, positioning, metrics and initiatives, set the direction first if it's missing, "
        "then suggest the two or three initiatives that would move us towards our vision most for a company like "
        "ours, each with the metric that shows it worked. Let me choose, plan the one I pick with me, and propose it "
        "as an initiative.");
    // A focus of blanks alone is treated like none, so the prompt never ends in an empty request.
    const QString trimmedFocus = focus ? focus->trimmed() : QString();
    if (!trimmedFocus.isEmpty())
        prompt += QStringLiteral("\n\nFocus on: ") + trimmedFocus + QLatin1Char('.');
    return prompt;
}

QString nextStepsTitle()
{
    return KitText::tr("What should we do next?");
}

QString gettingStartedPrompt()
{
    return QStringLiteral(
        "We're just getting started: there's no website or documents for you to read yet. Interview me briefly for "
        "our company profile (what we do or want to do, and for whom), following its drafting guide, and propose it. "
        "Then work out our mission and vision with me, following Wenlo's IDEATING approach, since everything else is "
        "measured against them. Then suggest what we should do first, as IDEATING says (for example a website or how "
        "we'll find our first customers), each with the metric that shows it worked, and plan the one I choose with "
        "me.");
}

QString gettingStartedTitle()
{
    return KitText::tr("We're just getting started. Help me work out what to do first.");
}

} // namespace Initiatives

} // namespace wenlo
