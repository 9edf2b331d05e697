// The client's operations for AI settings, routine runs, actions, mail drafts and source documents. Each
// generic send is instantiated here, once, rather than in every file that
// includes the client.

#include "Client.h"

namespace wenlo {

// No co_await or co_return stands here, so this is an ordinary function: it hands the caller the
// task that send returns and adds no coroutine frame of its own. The methods below follow the same
// pattern.
QCoro::Task<Operations::GetWorkspaceAI::Output> Client::getWorkspaceAI(Operations::GetWorkspaceAI::Input input) const
{
    // The operation has to be named, because an input type need not belong to a single operation:
    // in Canon.h RejectVersion::Input is the same type as ApproveVersion::Input. input is this
    // function's own by-value parameter, so it can be moved on.
    return send<Operations::GetWorkspaceAI::Operation>(std::move(input));
}

QCoro::Task<Operations::SetProviderAIKey::Output> Client::setProviderAIKey(Operations::SetProviderAIKey::Input input) const
{
    return send<Operations::SetProviderAIKey::Operation>(std::move(input));
}

// const promises only that this method leaves the client object as it is; it says nothing about
// what the operation changes on the server.
QCoro::Task<Operations::RemoveProviderAIKey::Output> Client::removeProviderAIKey(Operations::RemoveProviderAIKey::Input input) const
{
    return send<Operations::RemoveProviderAIKey::Operation>(std::move(input));
}

// Provider and workspace keys go through separate operations. The signature and the template
// argument of send must name the same one; the compiler notices a mix-up only where the input or
// output types differ.
QCoro::Task<Operations::SetWorkspaceAIKey::Output> Client::setWorkspaceAIKey(Operations::SetWorkspaceAIKey::Input input) const
{
    return send<Operations::SetWorkspaceAIKey::Operation>(std::move(input));
}

QCoro::Task<Operations::RemoveWorkspaceAIKey::Output> Client::removeWorkspaceAIKey(Operations::RemoveWorkspaceAIKey::Input input) const
{
    return send<Operations::RemoveWorkspaceAIKey::Operation>(std::move(input));
}

QCoro::Task<Operations::SetServerRuns::Output> Client::setServerRuns(Operations::SetServerRuns::Input input) const
{
    return send<Operations::SetServerRuns::Operation>(std::move(input));
}

QCoro::Task<Operations::ListRoutineRuns::Output> Client::listRoutineRuns(Operations::ListRoutineRuns::Input input) const
{
    return send<Operations::ListRoutineRuns::Operation>(std::move(input));
}

QCoro::Task<Operations::ClaimRoutineRun::Output> Client::claimRoutineRun(Operations::ClaimRoutineRun::Input input) const
{
    return send<Operations::ClaimRoutineRun::Operation>(std::move(input));
}

// Nothing is remembered from claimRoutineRun: this method sees just its input, so whatever ties
// the two calls together has to be in there.
QCoro::Task<Operations::FinishRoutineRun::Output> Client::finishRoutineRun(Operations::FinishRoutineRun::Input input) const
{
    return send<Operations::FinishRoutineRun::Operation>(std::move(input));
}

QCoro::Task<Operations::RunRoutine::Output> Client::runRoutine(Operations::RunRoutine::Input input) const
{
    return send<Operations::RunRoutine::Operation>(std::move(input));
}

QCoro::Task<Operations::ListActions::Output> Client::listActions(Operations::ListActions::Input input) const
{
    return send<Operations::ListActions::Operation>(std::move(input));
}

QCoro::Task<Operations::GetAction::Output> Client::getAction(Operations::GetAction::Input input) const
{
    return send<Operations::GetAction::Operation>(std::move(input));
}

// One call is one send, with no retry at this level; a caller that repeats the call sends the
// action again.
QCoro::Task<Operations::ExecuteAction::Output> Client::executeAction(Operations::ExecuteAction::Input input) const
{
    return send<Operations::ExecuteAction::Operation>(std::move(input));
}

QCoro::Task<Operations::DismissAction::Output> Client::dismissAction(Operations::DismissAction::Input input) const
{
    return send<Operations::DismissAction::Operation>(std::move(input));
}

QCoro::Task<Operations::SaveMailDraft::Output> Client::saveMailDraft(Operations::SaveMailDraft::Input input) const
{
    return send<Operations::SaveMailDraft::Operation>(std::move(input));
}

// Nothing is kept from saveMailDraft, so this makes a request of its own rather than returning
// what was saved.
QCoro::Task<Operations::GetMailDraft::Output> Client::getMailDraft(Operations::GetMailDraft::Input input) const
{
    return send<Operations::GetMailDraft::Operation>(std::move(input));
}

QCoro::Task<Operations::ListDocuments::Output> Client::listDocuments(Operations::ListDocuments::Input input) const
{
    return send<Operations::ListDocuments::Operation>(std::move(input));
}

QCoro::Task<Operations::GetDocument::Output> Client::getDocument(Operations::GetDocument::Input input) const
{
    return send<Operations::GetDocument::Operation>(std::move(input));
}

QCoro::Task<Operations::ReviewDocument::Output> Client::reviewDocument(Operations::ReviewDocument::Input input) const
{
    return send<Operations::ReviewDocument::Operation>(std::move(input));
}

} // namespace wenlo
