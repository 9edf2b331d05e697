// Operations still to come.
#include "LiveCalls.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo {

namespace {

// Builds the one error that the operations below throw: a fixed code for programs and a translated
// text for people. Those operations contain no co_await or co_return, so they are plain functions,
// not coroutines. The error leaves the call itself before any task exists, and a caller must have
// the call inside its try block, not just the await.
WenloError notAvailable()
{
    return WenloError::server(QStringLiteral("not_available"), KitText::tr("This isn't available yet."));
}

} // namespace

QCoro::Task<TypeChangePreview> LiveCanonService::previewTypeChange(QUuid, QString)
{
    throw notAvailable();
}

QCoro::Task<SavedEmailDraft> LiveCanonService::executeAction(EmailPreview)
{
    throw notAvailable();
}

QCoro::Task<std::optional<SavedEmailDraft>> LiveCanonService::emailDraft(QUuid)
{
    // An error, not an empty optional, so a caller can't take this for an entry without a draft.
    throw notAvailable();
}

QCoro::Task<QList<ActionProposal>> LiveCanonService::actions(std::optional<ActionProposal::Status>)
{
    throw notAvailable();
}

QCoro::Task<ActionProposal> LiveCanonService::action(QUuid)
{
    throw notAvailable();
}

QCoro::Task<ActionProposal> LiveCanonService::dismissAction(QUuid)
{
    throw notAvailable();
}

QCoro::Task<QList<RoutineRun>> LiveCanonService::routineRuns(std::optional<QUuid>)
{
    throw notAvailable();
}

QCoro::Task<std::optional<ClaimedRoutineRun>> LiveCanonService::claimRoutineRun()
{
    // As with emailDraft, an empty optional would read as no run to claim.
    throw notAvailable();
}

QCoro::Task<RoutineRun> LiveCanonService::finishRoutineRun(QUuid, bool, QString, QString)
{
    throw notAvailable();
}

QCoro::Task<RoutineRun> LiveCanonService::runRoutine(QUuid)
{
    throw notAvailable();
}

QCoro::Task<ServerRuns> LiveCanonService::workspaceAI()
{
    throw notAvailable();
}

QCoro::Task<ServerRuns> LiveCanonService::setProviderKey(AIProvider, QString, QString, bool)
{
    // The arguments are unnamed and dropped: no key is stored or sent.
    throw notAvailable();
}

QCoro::Task<ServerRuns> LiveCanonService::removeProviderKey(AIProvider)
{
    throw notAvailable();
}

QCoro::Task<ServerRuns> LiveCanonService::setServerRuns(bool)
{
    throw notAvailable();
}

QCoro::Task<Coverage> LiveCanonService::coverage()
{
    throw notAvailable();
}

QCoro::Task<QList<SourceChange>> LiveCanonService::sourceChanges(std::optional<QString>)
{
    throw notAvailable();
}

QCoro::Task<QList<OpenQuestion>> LiveCanonService::openQuestions(std::optional<OpenQuestion::Status>)
{
    throw notAvailable();
}

QCoro::Task<OpenQuestion> LiveCanonService::updateQuestion(QUuid, QuestionUpdate)
{
    throw notAvailable();
}


} // namespace wenlo
