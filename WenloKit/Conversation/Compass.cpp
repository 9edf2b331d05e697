/*
 * Picks what a company should turn to next and words it as a title and a prompt. nextStep goes
 * through its sources in a fixed order, direction first, then policies and playbooks, then open
 * initiatives, and returns the first Step that applies. The Step's payload later decides which
 * title and prompt it gives. Separately, directions chooses the statement to show, from the vision
 * or else the mission. Nothing here keeps state between calls.
 */
#include "Compass.h"

#include "WenloKit/Guidance/Initiatives.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

using namespace Qt::StringLiterals;

namespace wenlo::Compass {

namespace {

// The field's text trimmed; none when the field is missing or holds no text.
std::optional<QString> trimmedText(const Entity &entry, const QString &key)
{
    // Text of nothing but spaces comes back as an empty string, not as none, so callers that need
    // words must check for both.
    std::optional<QString> text = textField(entry, key);
    if (text)
        *text = trimmed(*text);
    return text;
}

// None unless the entry has a version, is not archived and has a statement with words in it. Only
// a vision carries a horizon; for a mission, or a vision without one, it is empty.
std::optional<Direction> direction(const std::optional<Entity> &entry, const QString &kind)
{
    if (!entry || !entry->version || entry->status == EntityStatus::archived)
        return std::nullopt;
    const std::optional<QString> statement = trimmedText(*entry, u"statement"_s);
    if (!statement || statement->isEmpty())
        return std::nullopt;
    QString horizon;
    if (kind == u"Vision")
        horizon = trimmedText(*entry, u"horizon"_s).value_or(QString());
    return Direction {*entry, kind, *statement, horizon};
}

} // namespace

// The vision wins whenever it is usable; an archived or blank one falls back to the mission.
std::optional<Direction> directions(const std::optional<Entity> &mission, const std::optional<Entity> &vision)
{
    if (auto fromVision = direction(vision, u"Vision"_s))
        return fromVision;
    return direction(mission, u"Mission"_s);
}

std::optional<Entity> Step::entry() const
{
    if (const Entity *initiative = std::get_if<Entity>(&m_payload))
        return *initiative;
    return std::nullopt;
}

// Tests the payload in the same order as title(), so that both speak of the same step; a new kind
// of step needs a branch in each.
QString Step::prompt() const
{
    if (const ChecklistItem *item = checklistItem())
        return item->prompt;
    if (counts())
        return policiesPrompt();
    if (const Entity *initiative = std::get_if<Entity>(&m_payload))
        return initiativePrompt(*initiative);
    return Initiatives::nextStepsPrompt();
}

QString Step::title() const
{
    if (const ChecklistItem *item = checklistItem())
        return interviewTitle(item->type);
    if (counts())
        return policiesTitle();
    if (const Entity *initiative = std::get_if<Entity>(&m_payload))
        return initiativeTitle(*initiative);
    return Initiatives::nextStepsTitle();
}

Step nextStep(const QList<ChecklistItem> &checklist, const QHash<QString, qint64> &countsByType,
              const QList<Entity> &initiatives, const QDateTime &now)
{
    // The mission is asked for before the vision whatever the checklist's order. A key absent from
    // the checklist is passed over, not treated as undone.
    for (const QString &key : {u"mission"_s, u"vision"_s}) {
        const auto item = std::find_if(checklist.cbegin(), checklist.cend(),
                                       [&](const ChecklistItem &candidate) { return candidate.type.key == key; });
        if (item != checklist.cend() && item->state != ChecklistItem::State::done)
            return Step::setDirection(*item);
    }

    const auto policies = countsByType.constFind(u"policy"_s);
    const auto playbooks = countsByType.constFind(u"playbook"_s);
    // Both counts must be present, as a missing one is unknown rather than zero: 4 policies and 0
    // playbooks lead to this step, but 0 policies with no playbook count do not.
    if (policies != countsByType.cend() && playbooks != countsByType.cend() && (*policies == 0 || *playbooks == 0))
        return Step::buildPolicies(*policies, *playbooks);

    // Three passes over one list, so urgency beats position: an overdue initiative at the end
    // comes before one in progress at the start. Within a pass the first in the list's order wins.
    const QList<Entity> open = Initiatives::open(initiatives, now);
    for (const Entity &initiative : open)
        if (Initiatives::isOverdue(initiative, now))
            return Step::catchUp(initiative);
    for (const Entity &initiative : open)
        if (Initiatives::status(initiative) == Initiatives::Status::inProgress)
            return Step::keepGoing(initiative);
    for (const Entity &initiative : open)
        if (Initiatives::status(initiative) == Initiatives::Status::planned)
            return Step::start(initiative);
    // Reached when no open initiative is overdue, in progress or planned, so also when there are
    // none.
    return Step::chooseNext();
}

// The prompts written here are fixed English, while the titles go through translation.
QString policiesPrompt()
{
    return u"Help us build out our policies and playbooks. Follow Wenlo's POLICIES AND PLAYBOOKS approach: work out "
           u"what a company that sells what we sell needs, show me which are missing and which we have, let me "
           u"choose where to start, and build them out with me one at a time. First read get_rules "
           u"policies_playbooks and ideating, in one call."_s;
}

QString policiesTitle()
{
    return KitText::tr("Which policies and playbooks do we need?");
}

// Gives the entry's ID beside its title, so that get_entry can find the exact initiative even when
// titles are alike.
QString initiativePrompt(const Entity &entry)
{
    return u"Help me move our initiative “"_s + entry.title + u"” forward. Read it with get_entry (id "_s
        + uuidUpper(entry.id)
        + u"), and our vision, mission and the metric it's measured by. In a few lines, tell me where it stands "
          u"against its target, then suggest the one concrete next step for this week and who should take it. If "
          u"its plan, status or due date should change, propose an update to the initiative."_s;
}

QString initiativeTitle(const Entity &entry)
{
    return KitText::tr("Help me move “%1” forward.").arg(entry.title);
}

} // namespace wenlo::Compass
