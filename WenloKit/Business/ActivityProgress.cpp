#include "ActivityProgress.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

Activity::Activity(const std::optional<RoutineRun> &current, const QList<RoutineRun> &runs,
    const QList<Connection> &connections, bool replying)
{
    using Status = RoutineRun::Status;
    const auto isCurrent = [&current](const RoutineRun &run) { return current && run.id == current->id; };

    if (current)
        items.append({ Kind::routineHere, KitText::tr("Running “%1”").arg(current->title) });

    // The run carried out here may also be listed as running; it is named once.
    for (const auto &run : runs)
        if (run.status == Status::running && !isCurrent(run))
            items.append({ Kind::routineOnServer, KitText::tr("Running “%1” on the server").arg(run.title) });

    for (const auto &connection : connections)
        if (connection.isSyncing && connection.status == Connection::Status::active && connection.isSignedIn)
            items.append({ Kind::syncing, KitText::tr("Syncing %1").arg(connection.name) });

    if (replying)
        items.append({ Kind::replying, KitText::tr("Wenlo is replying") });

    for (const auto &run : runs) {
        if (run.status == Status::queued && !isCurrent(run))
            ++waiting;

        // Strictly later only: of runs that finished together, the first listed wins.
        if ((run.status == Status::done || run.status == Status::failed) && run.finishedAt
            && (!lastRun || *run.finishedAt > *lastRun->finishedAt))
            lastRun = run;
    }
}

} // namespace wenlo
