/*
 * Settles on one case by scanning lists in a fixed order: it starts from manual, looks through the
 * routines, and turns to the drafts only for the company's side. The first match in list order
 * ends the search, so a matching routine outranks a draft.
 */
#include "DocumentDrafting.h"

#include "WenloKit/Routines/RoutineTrigger.h"

namespace wenlo {

namespace {

// Whether the fields hold a trigger on changed documents in these tools.
bool draftsFromDocuments(const FieldValues &fields, RoutineTrigger::Tools tools)
{
    const auto it = fields.constFind(QStringLiteral("trigger"));
    if (it == fields.cend() || !it->asText())
        return false;
    // Text that doesn't parse gives no trigger and so counts as no match, as does a schedule or
    // condition.
    const auto trigger = RoutineTrigger::fromJSON(*it->asText());
    const RoutineTrigger::EventTrigger *event = trigger ? trigger->asEvent() : nullptr;
    return event && event->tools == tools && event->types.contains(QStringLiteral("document.changed"));
}

} // namespace

DocumentDrafting::DocumentDrafting(const QList<Entity> &routines, const QList<Draft> &drafts, bool routinesCanRun,
                                   bool mine)
    : DocumentDrafting(manual())
{
    const auto side = mine ? RoutineTrigger::Tools::mine : RoutineTrigger::Tools::company;
    for (const Entity &routine : routines) {
        // A routine without a version, or one whose isPrivate is for the other side, is passed
        // over.
        if (routine.status == EntityStatus::active && routine.version && routine.isPrivate == mine
            && draftsFromDocuments(routine.fields, side)) {
            *this = routinesCanRun ? automatic(routine.id) : paused(routine.id);
            return;
        }
    }
    if (mine)
        return;
    for (const Draft &draft : drafts) {
        // A draft that already has an entityID doesn't count as a suggestion.
        if (draft.status == DraftStatus::pending && draft.typeKey == u"routine" && !draft.entityID
            && draftsFromDocuments(draft.fields, RoutineTrigger::Tools::company)) {
            *this = suggested(draft.id);
            return;
        }
    }
}

std::optional<QUuid> DocumentDrafting::routineID() const
{
    if (m_case == Case::automatic || m_case == Case::paused)
        return m_id;
    return std::nullopt;
}

std::optional<QUuid> DocumentDrafting::draftID() const
{
    if (m_case == Case::suggested)
        return m_id;
    return std::nullopt;
}

} // namespace wenlo
