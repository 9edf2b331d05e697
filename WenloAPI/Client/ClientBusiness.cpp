// The client's operations for conversations, business objects, relations, graph proposals, match groups and metrics. Each
// generic send is instantiated here, once, rather than in every file that
// includes the client.

#include "Client.h"

namespace wenlo {

// Not a coroutine itself: with no co_await or co_return in the body, the task that send returns
// goes straight to the caller and no second coroutine frame is made. The other methods in this
// file have the same shape and differ only in the operation they name.
QCoro::Task<Operations::ListConversations::Output> Client::listConversations(Operations::ListConversations::Input input) const
{
    // input belongs to this call, and the move lets send take over its contents. Do not read input
    // after this point.
    return send<Operations::ListConversations::Operation>(std::move(input));
}

// The template argument alone ties the method to its operation, so Operation, Input and Output
// have to come from the same Operations entry. When adding a method by copying this one, change
// all of them together.
QCoro::Task<Operations::CreateConversation::Output> Client::createConversation(Operations::CreateConversation::Input input) const
{
    return send<Operations::CreateConversation::Operation>(std::move(input));
}

QCoro::Task<Operations::GetConversation::Output> Client::getConversation(Operations::GetConversation::Input input) const
{
    return send<Operations::GetConversation::Operation>(std::move(input));
}

// The current conversation is not fetched or merged with input first. Whatever the caller leaves
// out of input is not filled in here.
QCoro::Task<Operations::UpdateConversation::Output> Client::updateConversation(Operations::UpdateConversation::Input input) const
{
    return send<Operations::UpdateConversation::Operation>(std::move(input));
}

// Goes straight to send, with no lookup or confirmation beforehand. A prompt to the user has to
// come before this call.
QCoro::Task<Operations::DeleteConversation::Output> Client::deleteConversation(Operations::DeleteConversation::Input input) const
{
    return send<Operations::DeleteConversation::Operation>(std::move(input));
}

// Passes input on without looking at it, so one with nothing to append is sent like the rest. A
// caller that wants to avoid that checks first.
QCoro::Task<Operations::AppendConversationMessages::Output> Client::appendConversationMessages(Operations::AppendConversationMessages::Input input) const
{
    return send<Operations::AppendConversationMessages::Operation>(std::move(input));
}

QCoro::Task<Operations::ListEntryObjects::Output> Client::listEntryObjects(Operations::ListEntryObjects::Input input) const
{
    return send<Operations::ListEntryObjects::Operation>(std::move(input));
}

QCoro::Task<Operations::LinkEntryObject::Output> Client::linkEntryObject(Operations::LinkEntryObject::Input input) const
{
    return send<Operations::LinkEntryObject::Operation>(std::move(input));
}

// Does not consult listEntryObjects first, so a link that is not there shows up only in what send
// gives back.
QCoro::Task<Operations::UnlinkEntryObject::Output> Client::unlinkEntryObject(Operations::UnlinkEntryObject::Input input) const
{
    return send<Operations::UnlinkEntryObject::Operation>(std::move(input));
}

// One call makes one send. If a listing comes back in parts, collecting them is up to the caller.
QCoro::Task<Operations::ListObjects::Output> Client::listObjects(Operations::ListObjects::Input input) const
{
    return send<Operations::ListObjects::Operation>(std::move(input));
}

// The counts come from an operation of their own and are not tallied from listObjects. The two
// results can therefore disagree when the data changes between the calls.
QCoro::Task<Operations::ObjectCounts::Output> Client::objectCounts(Operations::ObjectCounts::Input input) const
{
    return send<Operations::ObjectCounts::Operation>(std::move(input));
}

// The Windows headers define GetObject as a macro. Including windows.h ahead of Client.h in this
// file would rename the type here, and the symbol would no longer match callers built without that
// macro.
QCoro::Task<Operations::GetObject::Output> Client::getObject(Operations::GetObject::Input input) const
{
    return send<Operations::GetObject::Operation>(std::move(input));
}

// Nothing about the merge is remembered here. A caller that may want undoMerge later has to hold
// on to whatever UndoMerge::Input will need.
QCoro::Task<Operations::MergeObject::Output> Client::mergeObject(Operations::MergeObject::Input input) const
{
    return send<Operations::MergeObject::Operation>(std::move(input));
}

QCoro::Task<Operations::SplitObject::Output> Client::splitObject(Operations::SplitObject::Input input) const
{
    return send<Operations::SplitObject::Operation>(std::move(input));
}

// A separate operation from splitObject; neither method calls the other or falls back to it.
QCoro::Task<Operations::UndoMerge::Output> Client::undoMerge(Operations::UndoMerge::Input input) const
{
    return send<Operations::UndoMerge::Operation>(std::move(input));
}

QCoro::Task<Operations::AddRelation::Output> Client::addRelation(Operations::AddRelation::Input input) const
{
    return send<Operations::AddRelation::Operation>(std::move(input));
}

QCoro::Task<Operations::EndRelation::Output> Client::endRelation(Operations::EndRelation::Input input) const
{
    return send<Operations::EndRelation::Operation>(std::move(input));
}

QCoro::Task<Operations::ListGraphProposals::Output> Client::listGraphProposals(Operations::ListGraphProposals::Input input) const
{
    return send<Operations::ListGraphProposals::Operation>(std::move(input));
}

QCoro::Task<Operations::ProposeGraph::Output> Client::proposeGraph(Operations::ProposeGraph::Input input) const
{
    return send<Operations::ProposeGraph::Operation>(std::move(input));
}

// Accepting and rejecting are two operations, not one with a flag. Nothing here stops both from
// being called for the same proposal, so the caller keeps them apart.
QCoro::Task<Operations::AcceptGraphProposal::Output> Client::acceptGraphProposal(Operations::AcceptGraphProposal::Input input) const
{
    return send<Operations::AcceptGraphProposal::Operation>(std::move(input));
}

QCoro::Task<Operations::RejectGraphProposal::Output> Client::rejectGraphProposal(Operations::RejectGraphProposal::Input input) const
{
    return send<Operations::RejectGraphProposal::Operation>(std::move(input));
}

QCoro::Task<Operations::ListMatchGroups::Output> Client::listMatchGroups(Operations::ListMatchGroups::Input input) const
{
    return send<Operations::ListMatchGroups::Operation>(std::move(input));
}

// However many decisions input holds, they go out in a single send; this method does not split
// them up.
QCoro::Task<Operations::DecideMatchGroups::Output> Client::decideMatchGroups(Operations::DecideMatchGroups::Input input) const
{
    return send<Operations::DecideMatchGroups::Operation>(std::move(input));
}

// No result is cached here, so asking twice with the same input sends twice.
QCoro::Task<Operations::QueryMetric::Output> Client::queryMetric(Operations::QueryMetric::Input input) const
{
    return send<Operations::QueryMetric::Operation>(std::move(input));
}

QCoro::Task<Operations::ListRecords::Output> Client::listRecords(Operations::ListRecords::Input input) const
{
    return send<Operations::ListRecords::Operation>(std::move(input));
}

QCoro::Task<Operations::GetRecord::Output> Client::getRecord(Operations::GetRecord::Input input) const
{
    return send<Operations::GetRecord::Operation>(std::move(input));
}

// The raw form has its own operation and Output. It is not built from the result of getRecord, so
// neither call needs the other.
QCoro::Task<Operations::GetRecordRaw::Output> Client::getRecordRaw(Operations::GetRecordRaw::Input input) const
{
    return send<Operations::GetRecordRaw::Operation>(std::move(input));
}

} // namespace wenlo
