// Routine runs: listing, claiming, finishing and starting them.

#include "LiveCalls.h"

#include "WenloKit/Support/Text.h"

namespace wenlo {

namespace S = Components::Schemas;
using namespace live;

namespace {

// The server keeps no more of an outcome than this, in characters.
constexpr qsizetype summaryLimit = 4000;
constexpr qsizetype errorLimit = 1000;

// Shared by the methods below, whether the run was listed, claimed, finished or just started. Both
// ids are required, unlike the optional ones of a draft.
RoutineRun makeRoutineRun(const S::RoutineRun &wire)
{
    RoutineRun run;
    run.id = parseWireID(wire.id);
    run.routineID = parseWireID(wire.routineId);
    run.title = wire.title;
    run.reason = byName(wire.reason, RoutineRun::Reason::manual);
    run.subjects.reserve(wire.subjects.size());
    // Each subject gives one entry, in the server's order. An empty name is replaced by the type:
    // name "" with type "invoice" is listed as "invoice".
    for (const auto &subject : wire.subjects)
        run.subjects.append(subject.name.isEmpty() ? subject._type : subject.name);
    run.status = byName(wire.status, RoutineRun::Status::queued);
    run.summary = wire.summary;
    run.error = wire.error;
    run.finishedAt = wire.finishedAt;
    run.createdAt = wire.createdAt;
    return run;
}

} // namespace

// Without a routineID the filter stays unset and the query names no routine. One page of
// routineRunPageSize is fetched, with no follow-up call.
QCoro::Task<QList<RoutineRun>> LiveCanonService::routineRuns(std::optional<QUuid> routineID)
{
    const auto client = m_client;
    Operations::ListRoutineRuns::Query query;
    if (routineID)
        query.routineId = wireID(*routineID);
    query.limit = routineRunPageSize;
    auto call = client->listRoutineRuns({.query = std::move(query)});
    const auto output = co_await callServer(std::move(call));
    co_return convertAll(expectSuccess(output).items, makeRoutineRun);
}

QCoro::Task<std::optional<ClaimedRoutineRun>> LiveCanonService::claimRoutineRun()
{
    const auto client = m_client;
    auto call = client->claimRoutineRun();
    const auto output = co_await callServer(std::move(call));
    // 204: nothing waits to be run.
    constexpr size_t noContent = 1;
    // noContent is a position among the output's cases, not the status 204, so it must follow if
    // the order of those cases changes. The test comes before expectSuccess because an answer
    // without a run has nothing to convert; the caller gets nullopt, not an error.
    if (holdsCase(output, noContent))
        co_return std::nullopt;
    const auto &claimed = expectSuccess(output);
    co_return ClaimedRoutineRun {makeRoutineRun(claimed.run), claimed.prompt};
}

// The failed flag picks the status and nothing else: summary and error are both sent either way.
QCoro::Task<RoutineRun> LiveCanonService::finishRoutineRun(QUuid runID, bool failed, QString summary, QString error)
{
    using Payload = Operations::FinishRoutineRun::JsonPayload;
    const auto client = m_client;
    Payload body;
    body.status = failed ? Payload::StatusPayload::failed : Payload::StatusPayload::done;
    // Each text is cut to its own limit before sending: a summary of 4500 characters goes out as
    // its first 4000, while an error of that length keeps 1000.
    body.summary = leftCharacters(summary, summaryLimit);
    body.error = leftCharacters(error, errorLimit);
    auto call = client->finishRoutineRun({.path = {wireID(runID)}, .body = std::move(body)});
    const auto output = co_await callServer(std::move(call));
    co_return makeRoutineRun(expectSuccess(output));
}

// Takes the id of the routine, not of a run. The run comes back in the status the server gave it,
// as nothing here waits for it to finish.
QCoro::Task<RoutineRun> LiveCanonService::runRoutine(QUuid routineID)
{
    const auto client = m_client;
    auto call = client->runRoutine({.path = {wireID(routineID)}});
    const auto output = co_await callServer(std::move(call));
    co_return makeRoutineRun(expectSuccess(output));
}

} // namespace wenlo
