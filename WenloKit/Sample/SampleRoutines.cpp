/*
 * Answers for routine runs and provider keys out of the sample's shared state. A run starts as
 * queued in runRoutine, becomes running in claimRoutineRun and ends as done or failed in
 * finishRoutineRun. The key methods edit the server runs settings, and the two that change the key
 * list finish with refreshKeySummary so that the summary fields agree with it. The coroutines
 * check the key first. State is then reached inside withState, whose lock is not recursive, so no
 * operation may call another from within it.
 */
#include "WenloKit/Sample/SampleCanonService.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace wenlo {

namespace {

// The shortest key text any of the providers hands out.
constexpr qsizetype minimumKeyLength = 20;

// The last `count` user-perceived characters: all we keep of a provider key.
QString lastCharacters(const QString &text, qsizetype count)
{
    // Walks back by grapheme, so a letter with a combining accent or a composed emoji is never cut
    // in half. With a count of 4, "abcdef" gives "cdef", while "ab" gives "ab" because the walk
    // stops at the start of the text.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    qsizetype start = text.size();
    for (qsizetype i = 0; i < count; ++i) {
        const qsizetype previous = finder.toPreviousBoundary();
        if (previous < 0)
            break;
        start = previous;
    }
    return text.mid(start);
}

// keySet and keyHint follow the keys: the hint is the first key in use's.
void refreshKeySummary(ServerRuns &runs)
{
    runs.keySet = !runs.keys.isEmpty();
    // Cleared before the search, so that removing the last key leaves no old hint behind.
    runs.keyHint.clear();
    const auto inUse = std::find_if(runs.keys.cbegin(), runs.keys.cend(), [](const AIKey &k) { return k.inUse; });
    if (inUse != runs.keys.cend())
        runs.keyHint = inUse->keyHint;
}

} // namespace

// Seeding and inspection, outside the canon service.

void SampleCanonService::addRun(RoutineRun run)
{
    // Goes to the front whatever its createdAt says: the order of calls decides the order of the
    // list.
    withState([&](sample::State &s) { s.runs.prepend(std::move(run)); });
}

// Skips the check finishRoutineRun makes: any status can follow any other, finishedAt stays as it
// was, and an unknown id changes nothing.
void SampleCanonService::setRunStatus(QUuid runID, RoutineRun::Status status)
{
    withState([&](sample::State &s) {
        for (RoutineRun &run : s.runs)
            if (run.id == runID)
                run.status = status;
    });
}

// The canon service.

QCoro::Task<QList<RoutineRun>> SampleCanonService::routineRuns(std::optional<QUuid> routineID)
{
    checkKey();
    // No routine id means all runs; an id without runs gives an empty list, not an error. The
    // order of the stored list is kept.
    co_return withState([&](sample::State &s) {
        QList<RoutineRun> found;
        for (const RoutineRun &run : std::as_const(s.runs))
            if (!routineID || run.routineID == *routineID)
                found.append(run);
        return found;
    });
}

QCoro::Task<std::optional<ClaimedRoutineRun>> SampleCanonService::claimRoutineRun()
{
    checkKey();
    co_return withState([](sample::State &s) -> std::optional<ClaimedRoutineRun> {
        if (s.claimable.isEmpty())
            return std::nullopt;
        ClaimedRoutineRun claimed = s.claimable.takeFirst();
        claimed.run.status = RoutineRun::Status::running;
        // The claimable entry holds its own copy of the run. The listed one must be replaced too,
        // or finishRoutineRun would still see it as queued and refuse to end it.
        const auto listed = std::find_if(s.runs.begin(), s.runs.end(),
                                         [&](const RoutineRun &run) { return run.id == claimed.run.id; });
        if (listed != s.runs.end())
            *listed = claimed.run;
        else
            s.runs.prepend(claimed.run);
        return claimed;
    });
}

QCoro::Task<RoutineRun> SampleCanonService::finishRoutineRun(QUuid runID, bool failed, QString summary, QString error)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        for (RoutineRun &run : s.runs) {
            if (run.id != runID)
                continue;
            // Only a running run can end. One still queued, or already finished by an earlier
            // call, is a conflict, so the first outcome stands.
            if (run.status != RoutineRun::Status::running)
                throw WenloError::conflict(KitText::tr("This run isn't running."));
            run.status = failed ? RoutineRun::Status::failed : RoutineRun::Status::done;
            run.summary = summary;
            run.error = error;
            run.finishedAt = QDateTime::currentDateTimeUtc();
            return run;
        }
        throw WenloError::notFound();
    });
}

QCoro::Task<RoutineRun> SampleCanonService::runRoutine(QUuid routineID)
{
    checkKey();
    // The entry is read with its own key check and lock; ours comes after.
    const Entity routine = co_await entity(routineID);
    // An entry of another type is answered just like one that doesn't exist.
    if (routine.typeKey != QLatin1StringView("routine"))
        throw WenloError::notFound();

    RoutineRun run;
    run.id = QUuid::createUuid();
    run.routineID = routine.id;
    run.title = routine.title;
    run.reason = RoutineRun::Reason::manual;
    run.status = RoutineRun::Status::queued;
    run.createdAt = QDateTime::currentDateTimeUtc();

    // The prompt goes to the assistant: English, never translated.
    queueRun(ClaimedRoutineRun {run, QStringLiteral("Run the routine \"%1\".").arg(routine.title)});
    co_return run;
}

QCoro::Task<ServerRuns> SampleCanonService::workspaceAI()
{
    checkKey();
    co_return withState([](sample::State &s) { return s.serverRuns; });
}

// An empty key is no key (a provider's key is never empty); no model keeps
// the model stored, an empty one asks for the provider's default.
QCoro::Task<ServerRuns> SampleCanonService::setProviderKey(AIProvider provider, QString key, std::optional<QString> model, bool use)
{
    checkKey();
    const bool keyGiven = !key.isEmpty();
    const QString label = aiProviderLabel(provider);
    // Checked before any state is touched: 19 characters are refused, 20 pass. An empty key skips
    // this, since it may only be a change of model or of the key in use.
    if (keyGiven && characterCount(key) < minimumKeyLength)
        throw WenloError::server(QStringLiteral("invalid"), KitText::tr("%1 didn't accept this key.").arg(label));
    const QString hint = keyGiven ? lastCharacters(key, 4) : QString();

    co_return withState([&](sample::State &s) {
        // Edits a copy, so a refusal below leaves the stored keys as they were.
        QList<AIKey> keys = s.serverRuns.keys;
        auto stored = std::find_if(keys.begin(), keys.end(), [&](const AIKey &k) { return k.provider == provider; });
        if (stored == keys.end()) {
            if (!keyGiven)
                throw WenloError::server(QStringLiteral("invalid"), KitText::tr("Paste the %1 API key.").arg(label));
            keys.append(AIKey {provider, hint, aiProviderDefaultModel(provider), false});
            // Appending may move the list's storage, which makes the earlier iterator invalid, so
            // it is taken anew.
            stored = keys.end() - 1;
        } else if (keyGiven) {
            stored->keyHint = hint;
        }

        if (model)
            stored->model = model->isEmpty() ? aiProviderDefaultModel(provider) : *model;

        // Keeps one key in use whenever there are keys. The first key stored is put in use even
        // with use false; a second one then leaves it alone unless use is true, which switches the
        // others off.
        const bool anyInUse = std::any_of(keys.cbegin(), keys.cend(), [](const AIKey &k) { return k.inUse; });
        if (use || !anyInUse)
            for (AIKey &k : keys)
                k.inUse = k.provider == provider;

        // Provider order, one key per provider.
        QList<AIKey> ordered;
        for (AIProvider p : allCases<AIProvider>()) {
            const auto first = std::find_if(keys.cbegin(), keys.cend(), [&](const AIKey &k) { return k.provider == p; });
            if (first != keys.cend())
                ordered.append(*first);
        }

        s.serverRuns.keys = ordered;
        // Has to follow the assignment above, as it reads the stored list.
        refreshKeySummary(s.serverRuns);
        return s.serverRuns;
    });
}

QCoro::Task<ServerRuns> SampleCanonService::removeProviderKey(AIProvider provider)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        QList<AIKey> &keys = s.serverRuns.keys;
        keys.removeIf([&](const AIKey &k) { return k.provider == provider; });
        // Removing the key in use passes the role to the first one left; removing another changes
        // nothing here. The empty check comes first because first() needs an element.
        const bool anyInUse = std::any_of(keys.cbegin(), keys.cend(), [](const AIKey &k) { return k.inUse; });
        if (!keys.isEmpty() && !anyInUse)
            keys.first().inUse = true;
        refreshKeySummary(s.serverRuns);
        return s.serverRuns;
    });
}

QCoro::Task<ServerRuns> SampleCanonService::setServerRuns(bool allowed)
{
    checkKey();
    co_return withState([&](sample::State &s) {
        // Only the permission changes; the keys stay stored while it is off.
        s.serverRuns.youAllow = allowed;
        return s.serverRuns;
    });
}

} // namespace wenlo
