// The runs of routines on the application side: running one now, claiming
// the next queued run for this machine, and allowing runs on the server.

#include "AppModel.h"

namespace wenlo {

QCoro::Task<RoutineRun> AppModel::runRoutine(QUuid routineID)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    RoutineRun run = co_await service->runRoutine(routineID);
    if (!guard)
        throw TakenThenSuperseded();
    refreshRoutineRuns();
    co_return run;
}

QCoro::Task<std::optional<ClaimedRoutineRun>> AppModel::claimRoutineRun()
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    std::optional<ClaimedRoutineRun> claimed = co_await service->claimRoutineRun();
    // A claimed run is handed back even after a reset: the runner must report
    // it, or it would stay claimed on the server.
    if (claimed && guard)
        refreshRoutineRuns();
    co_return claimed;
}

QCoro::Task<> AppModel::setServerRuns(bool allow)
{
    const ServicePointer service = requireService();
    const StateGuard guard = stateGuard();
    ServerRuns runs = co_await service->setServerRuns(allow);
    if (!guard)
        throw TakenThenSuperseded();
    setServerRuns(std::optional(std::move(runs)));
}

} // namespace wenlo
