/*
 * Sorts undecided or failed proposals, pending drafts, open questions and routine runs into the
 * lists of one screen, and words the sentence that counts what waits. The runs are indexed first,
 * because an item carries only a run id while the groups are keyed by routine. Actions, drafts and
 * questions are then filed in that order, which also sets the order of the groups. The runs are
 * read a second time, newest first, for the noticed and failed lists. The sentence is built from
 * plain counts and doesn't read a digest.
 */
#include "TodayDigest.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QHash>

#include <algorithm>

namespace wenlo {

QString TodayDigest::Prepared::id() const
{
    return routineID ? uuidUpper(*routineID) : QStringLiteral("other");
}

TodayDigest TodayDigest::make(const QList<ActionProposal> &actions, const QList<Draft> &drafts,
                              const QList<OpenQuestion> &questions, const QList<RoutineRun> &runs,
                              const std::optional<QUuid> &memberID, const QDateTime &now)
{
    QHash<QUuid, const RoutineRun *> runsByID;
    for (const RoutineRun &run : runs)
        if (!runsByID.contains(run.id))
            runsByID.insert(run.id, &run);

    // Groups in the order they were opened; the key is the routine's id.
    QList<Prepared> groups;
    // Finds or opens the group of an item. A missing run id and an id that isn't among the runs
    // both give no key, so such items share one group. The title comes from the run that opened
    // the group. The reference is good only until the next call, since append may move the groups.
    const auto groupFor = [&](const std::optional<QUuid> &runID) -> Prepared & {
        const RoutineRun *run = runID ? runsByID.value(*runID) : nullptr;
        const std::optional<QUuid> key = run ? std::optional(run->routineID) : std::nullopt;
        for (Prepared &group : groups)
            if (group.routineID == key)
                return group;
        groups.append(Prepared {key, run ? run->title : QString(), {}, {}, {}});
        return groups.last();
    };

    TodayDigest digest;
    for (const ActionProposal &action : actions)
        if (action.status == ActionProposal::Status::pending || action.status == ActionProposal::Status::failed)
            groupFor(action.routineRunID).actions.append(action);

    for (const Draft &draft : drafts) {
        if (draft.status != DraftStatus::pending)
            continue;
        // Tested before the run id, so a routine suggested by a run is listed here and not in that
        // run's group.
        if (draft.typeKey == u"routine")
            digest.suggestedRoutines.append(draft);
        else if (draft.routineRunID)
            groupFor(draft.routineRunID).drafts.append(draft);
        else
            ++digest.otherDrafts;
    }

    for (const OpenQuestion &question : questions) {
        if (question.status != OpenQuestion::Status::open)
            continue;
        if (question.routineRunID)
            groupFor(question.routineRunID).questions.append(question);
        // Not an else: a question from a run that is assigned to the member appears in both lists.
        if (memberID && question.assigneeID == memberID)
            digest.assignedToMe.append(question);
    }

    // Moves the group without a routine to the end; the stable sort leaves the others as they were
    // opened.
    std::stable_sort(groups.begin(), groups.end(), [](const Prepared &a, const Prepared &b) {
        return a.routineID.has_value() && !b.routineID.has_value();
    });
    digest.prepared = groups;

    const auto dateOf = [](const RoutineRun &run) { return run.finishedAt.value_or(run.createdAt); };
    QList<RoutineRun> recent;
    // The window is in seconds, the difference in milliseconds. A run exactly seven days old is
    // already out.
    for (const RoutineRun &run : runs)
        if (dateOf(run).msecsTo(now) < recentWindow * 1000)
            recent.append(run);
    std::stable_sort(recent.begin(), recent.end(),
                     [&dateOf](const RoutineRun &a, const RoutineRun &b) { return dateOf(a) > dateOf(b); });
    // Newest first, so the limits drop the oldest runs. A sixth finished run lands in neither
    // list.
    for (const RoutineRun &run : std::as_const(recent)) {
        if (run.status == RoutineRun::Status::done && !run.summary.isEmpty() && digest.noticed.size() < 5)
            digest.noticed.append(run);
        else if (run.status == RoutineRun::Status::failed && digest.failed.size() < 3)
            digest.failed.append(run);
    }
    return digest;
}

bool TodayDigest::isEmpty() const
{
    return prepared.isEmpty() && noticed.isEmpty() && failed.isEmpty() && assignedToMe.isEmpty()
        && suggestedRoutines.isEmpty() && otherDrafts == 0;
}

QString TodayDigest::waitingSentence(qint64 drafts, qint64 questions, qint64 emails, qint64 matches,
                                     bool matchesAtLeast, qint64 changes)
{
    QStringList phrases;
    if (drafts >= 1)
        phrases.append(drafts == 1 ? KitText::tr("1 draft") : KitText::tr("%1 drafts").arg(drafts));
    if (questions >= 1)
        phrases.append(questions == 1 ? KitText::tr("1 question") : KitText::tr("%1 questions").arg(questions));
    if (emails >= 1)
        phrases.append(emails == 1 ? KitText::tr("1 email") : KitText::tr("%1 emails").arg(emails));
    if (matches >= 1) {
        if (matchesAtLeast)
            phrases.append(KitText::tr("%1+ matches").arg(matches));
        else
            phrases.append(matches == 1 ? KitText::tr("1 match") : KitText::tr("%1 matches").arg(matches));
    }
    if (changes >= 1)
        phrases.append(changes == 1 ? KitText::tr("1 change") : KitText::tr("%1 changes").arg(changes));
    if (phrases.isEmpty())
        return {};

    QString list = phrases.last();
    if (phrases.size() > 1)
        list = KitText::tr("%1 and %2").arg(phrases.first(phrases.size() - 1).join(QStringLiteral(", ")), list);

    const qint64 total = drafts + questions + emails + matches + changes;
    const bool atLeast = matchesAtLeast && matches >= 1;
    // A lower bound takes the plural even at one: "1+ matches are waiting for you."
    if (total == 1 && !atLeast)
        return KitText::tr("%1 is waiting for you.").arg(list);
    return KitText::tr("%1 are waiting for you.").arg(list);
}

} // namespace wenlo
