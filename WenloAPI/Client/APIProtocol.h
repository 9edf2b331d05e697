#pragma once

// Every operation of the server's API as one interface, one pure method per
// operation in the order of the API document, so requirement n always sits at
// slot n of the table. Callers that take an `APIProtocol` can be handed the
// `Client` or anything else that speaks the same operations.

#include "WenloAPI/Operations/Canon.h"
#include "WenloAPI/Operations/Connections.h"
#include "WenloAPI/Operations/Conversations.h"
#include "WenloAPI/Operations/Documents.h"
#include "WenloAPI/Operations/Ingest.h"
#include "WenloAPI/Operations/Metrics.h"
#include "WenloAPI/Operations/OAuth.h"
#include "WenloAPI/Operations/Objects.h"
#include "WenloAPI/Operations/Routines.h"
#include "WenloAPI/Operations/Workspace.h"

#include <QCoro/QCoroTask>

namespace wenlo {

// Being abstract, this type is used through a reference or pointer. The operations share one
// shape: const, one Input by value, one Task of the matching Output. The pairing is fixed by the
// types, so the Output of one operation cannot be returned from another by mistake, even where two
// answers would look alike to a reader.
class APIProtocol
{
public:
    // Virtual, so that deleting an implementer through an APIProtocol pointer also runs the
    // derived destructor. It is the one virtual function here that is not pure, and its body is in
    // Client.cpp. Compilers that follow the Itanium C++ ABI emit the class's table and type
    // information where that body is, so a program that uses only the interface still has to link
    // that object file.
    virtual ~APIProtocol();

    // The input is taken by value so that an implementation written as a coroutine owns it in its
    // frame. With a reference, a task stored now and awaited later could read an input whose
    // temporary is already gone. There are no default arguments at this level, unlike in Client:
    // through an APIProtocol even this call is written health({}).
    virtual QCoro::Task<Operations::Health::Output> health(Operations::Health::Input input) const = 0; // 1
    // A QCoro task coroutine starts when it is called and runs to its first suspension; it does
    // not wait to be awaited. Two operations can therefore overlap if both are called first and
    // awaited afterwards, while awaiting the first before calling the second runs them in turn.
    virtual QCoro::Task<Operations::GetMe::Output> getMe(Operations::GetMe::Input input) const = 0; // 2
    virtual QCoro::Task<Operations::ListEntityTypes::Output> listEntityTypes(Operations::ListEntityTypes::Input input) const = 0; // 3
    // Inputs are often written as bare braces, which take on whatever Input type the chosen method
    // declares. The same braces may therefore compile for getEntityType, getObjectType and
    // getEntity alike, and the compiler will not notice an id passed to the wrong one.
    virtual QCoro::Task<Operations::GetEntityType::Output> getEntityType(Operations::GetEntityType::Input input) const = 0; // 4
    virtual QCoro::Task<Operations::ListObjectTypes::Output> listObjectTypes(Operations::ListObjectTypes::Input input) const = 0; // 5
    virtual QCoro::Task<Operations::GetObjectType::Output> getObjectType(Operations::GetObjectType::Input input) const = 0; // 6
    virtual QCoro::Task<Operations::ListRelationKinds::Output> listRelationKinds(Operations::ListRelationKinds::Input input) const = 0; // 7
    // The interface offers single requests only. Code that holds an APIProtocol and wants a whole
    // paged list has to follow the cursors itself, since the helper that does so, allPages, is a
    // template on Client and a template cannot be virtual.
    virtual QCoro::Task<Operations::ListEntities::Output> listEntities(Operations::ListEntities::Input input) const = 0; // 8
    virtual QCoro::Task<Operations::CreateEntity::Output> createEntity(Operations::CreateEntity::Input input) const = 0; // 9
    virtual QCoro::Task<Operations::GetEntity::Output> getEntity(Operations::GetEntity::Input input) const = 0; // 10
    virtual QCoro::Task<Operations::UpdateEntity::Output> updateEntity(Operations::UpdateEntity::Input input) const = 0; // 11
    virtual QCoro::Task<Operations::VerifyEntity::Output> verifyEntity(Operations::VerifyEntity::Input input) const = 0; // 12
    // Nothing at this level links a preview to the change it describes. changeEntityType takes its
    // own complete input, whether or not a preview was asked for first.
    virtual QCoro::Task<Operations::PreviewTypeChange::Output> previewTypeChange(Operations::PreviewTypeChange::Input input) const = 0; // 13
    virtual QCoro::Task<Operations::ChangeEntityType::Output> changeEntityType(Operations::ChangeEntityType::Input input) const = 0; // 14
    virtual QCoro::Task<Operations::ListVersions::Output> listVersions(Operations::ListVersions::Input input) const = 0; // 15
    // Proposing, approving and rejecting are three operations with three Output types. Code that
    // handles the results in one place needs a template or a conversion, because the outputs share
    // no base declared here.
    virtual QCoro::Task<Operations::ProposeVersion::Output> proposeVersion(Operations::ProposeVersion::Input input) const = 0; // 16
    virtual QCoro::Task<Operations::ApproveVersion::Output> approveVersion(Operations::ApproveVersion::Input input) const = 0; // 17
    virtual QCoro::Task<Operations::RejectVersion::Output> rejectVersion(Operations::RejectVersion::Input input) const = 0; // 18
    virtual QCoro::Task<Operations::ListAPIKeys::Output> listAPIKeys(Operations::ListAPIKeys::Input input) const = 0; // 19
    virtual QCoro::Task<Operations::CreateAPIKey::Output> createAPIKey(Operations::CreateAPIKey::Input input) const = 0; // 20
    virtual QCoro::Task<Operations::RevokeAPIKey::Output> revokeAPIKey(Operations::RevokeAPIKey::Input input) const = 0; // 21
    // The one audit log operation in the interface reads; there is none that writes an entry.
    virtual QCoro::Task<Operations::ListAuditLog::Output> listAuditLog(Operations::ListAuditLog::Input input) const = 0; // 22
    virtual QCoro::Task<Operations::ListMembers::Output> listMembers(Operations::ListMembers::Input input) const = 0; // 23
    virtual QCoro::Task<Operations::RemoveMember::Output> removeMember(Operations::RemoveMember::Input input) const = 0; // 24
    virtual QCoro::Task<Operations::GetCoverage::Output> getCoverage(Operations::GetCoverage::Input input) const = 0; // 25
    virtual QCoro::Task<Operations::ListSourceChanges::Output> listSourceChanges(Operations::ListSourceChanges::Input input) const = 0; // 26
    virtual QCoro::Task<Operations::ListOpenQuestions::Output> listOpenQuestions(Operations::ListOpenQuestions::Input input) const = 0; // 27
    virtual QCoro::Task<Operations::CreateOpenQuestion::Output> createOpenQuestion(Operations::CreateOpenQuestion::Input input) const = 0; // 28
    virtual QCoro::Task<Operations::GetOpenQuestion::Output> getOpenQuestion(Operations::GetOpenQuestion::Input input) const = 0; // 29
    // With no delete operation for open questions in this list, an existing one can be changed
    // only through this call.
    virtual QCoro::Task<Operations::UpdateOpenQuestion::Output> updateOpenQuestion(Operations::UpdateOpenQuestion::Input input) const = 0; // 30
    virtual QCoro::Task<Operations::ListDrafts::Output> listDrafts(Operations::ListDrafts::Input input) const = 0; // 31
    // These drafts are apart from the mail drafts of numbers 113 and 114, which have their own
    // operations and types. An input or output of one family does not fit the other.
    virtual QCoro::Task<Operations::ProposeDraft::Output> proposeDraft(Operations::ProposeDraft::Input input) const = 0; // 32
    virtual QCoro::Task<Operations::GetDraft::Output> getDraft(Operations::GetDraft::Input input) const = 0; // 33
    virtual QCoro::Task<Operations::AcceptDraft::Output> acceptDraft(Operations::AcceptDraft::Input input) const = 0; // 34
    virtual QCoro::Task<Operations::DismissDraft::Output> dismissDraft(Operations::DismissDraft::Input input) const = 0; // 35
    virtual QCoro::Task<Operations::ListConversations::Output> listConversations(Operations::ListConversations::Input input) const = 0; // 36
    virtual QCoro::Task<Operations::CreateConversation::Output> createConversation(Operations::CreateConversation::Input input) const = 0; // 37
    virtual QCoro::Task<Operations::GetConversation::Output> getConversation(Operations::GetConversation::Input input) const = 0; // 38
    virtual QCoro::Task<Operations::UpdateConversation::Output> updateConversation(Operations::UpdateConversation::Input input) const = 0; // 39
    virtual QCoro::Task<Operations::DeleteConversation::Output> deleteConversation(Operations::DeleteConversation::Input input) const = 0; // 40
    // Messages have an operation of their own beside updateConversation, so adding to a
    // conversation and editing it are two requests with separate results to check.
    virtual QCoro::Task<Operations::AppendConversationMessages::Output> appendConversationMessages(Operations::AppendConversationMessages::Input input) const = 0; // 41
    virtual QCoro::Task<Operations::ListSignInProviders::Output> listSignInProviders(Operations::ListSignInProviders::Input input) const = 0; // 42
    virtual QCoro::Task<Operations::CreateSession::Output> createSession(Operations::CreateSession::Input input) const = 0; // 43
    virtual QCoro::Task<Operations::JoinWaitlist::Output> joinWaitlist(Operations::JoinWaitlist::Input input) const = 0; // 44
    virtual QCoro::Task<Operations::CreateWorkspace::Output> createWorkspace(Operations::CreateWorkspace::Input input) const = 0; // 45
    virtual QCoro::Task<Operations::ListMyWorkspaces::Output> listMyWorkspaces(Operations::ListMyWorkspaces::Input input) const = 0; // 46
    // Not an overload of createWorkspace but an operation of its own, with its own Input and
    // Output. Code written for the result of number 45 cannot take this one unchanged.
    virtual QCoro::Task<Operations::CreateAnotherWorkspace::Output> createAnotherWorkspace(Operations::CreateAnotherWorkspace::Input input) const = 0; // 47
    // The interface keeps no current workspace. What the switch yields reaches the caller through
    // the awaited Output, and workspace data the caller already holds is not touched by anything
    // declared here.
    virtual QCoro::Task<Operations::SwitchWorkspace::Output> switchWorkspace(Operations::SwitchWorkspace::Input input) const = 0; // 48
    // The counterpart of createSession, six places further down. The numbers follow the API
    // document and not the subject, so related operations can lie apart; search by name before
    // concluding that one is absent.
    virtual QCoro::Task<Operations::EndSession::Output> endSession(Operations::EndSession::Input input) const = 0; // 49
    virtual QCoro::Task<Operations::ListInvites::Output> listInvites(Operations::ListInvites::Input input) const = 0; // 50
    virtual QCoro::Task<Operations::CreateInvite::Output> createInvite(Operations::CreateInvite::Input input) const = 0; // 51
    virtual QCoro::Task<Operations::RevokeInvite::Output> revokeInvite(Operations::RevokeInvite::Input input) const = 0; // 52
    virtual QCoro::Task<Operations::UpdateWorkspace::Output> updateWorkspace(Operations::UpdateWorkspace::Input input) const = 0; // 53
    virtual QCoro::Task<Operations::ListConnectors::Output> listConnectors(Operations::ListConnectors::Input input) const = 0; // 54
    virtual QCoro::Task<Operations::ListConnections::Output> listConnections(Operations::ListConnections::Input input) const = 0; // 55
    virtual QCoro::Task<Operations::CreateConnection::Output> createConnection(Operations::CreateConnection::Input input) const = 0; // 56
    virtual QCoro::Task<Operations::GetConnection::Output> getConnection(Operations::GetConnection::Input input) const = 0; // 57
    virtual QCoro::Task<Operations::UpdateConnection::Output> updateConnection(Operations::UpdateConnection::Input input) const = 0; // 58
    virtual QCoro::Task<Operations::DeleteConnection::Output> deleteConnection(Operations::DeleteConnection::Input input) const = 0; // 59
    // Takes its own input and is distinct from resyncStream, number 77, which is declared with the
    // stream operations.
    virtual QCoro::Task<Operations::SyncConnection::Output> syncConnection(Operations::SyncConnection::Input input) const = 0; // 60
    virtual QCoro::Task<Operations::StartConnectionSignIn::Output> startConnectionSignIn(Operations::StartConnectionSignIn::Input input) const = 0; // 61
    virtual QCoro::Task<Operations::SetConnectionToken::Output> setConnectionToken(Operations::SetConnectionToken::Input input) const = 0; // 62
    virtual QCoro::Task<Operations::ListConnectionFolders::Output> listConnectionFolders(Operations::ListConnectionFolders::Input input) const = 0; // 63
    virtual QCoro::Task<Operations::GetProtectedResourceMetadata::Output> getProtectedResourceMetadata(Operations::GetProtectedResourceMetadata::Input input) const = 0; // 64
    virtual QCoro::Task<Operations::GetAuthorizationServerMetadata::Output> getAuthorizationServerMetadata(Operations::GetAuthorizationServerMetadata::Input input) const = 0; // 65
    virtual QCoro::Task<Operations::RegisterOAuthClient::Output> registerOAuthClient(Operations::RegisterOAuthClient::Input input) const = 0; // 66
    virtual QCoro::Task<Operations::AuthorizeOAuth::Output> authorizeOAuth(Operations::AuthorizeOAuth::Input input) const = 0; // 67
    // Spelled with a small a, as is oauthCallback, while revokeOAuthToken next to it has a capital
    // one. The letters have to match exactly in an implementer: a differently spelled method
    // marked override does not compile, and without that mark it would be a new method that leaves
    // this one pure.
    virtual QCoro::Task<Operations::OauthToken::Output> oauthToken(Operations::OauthToken::Input input) const = 0; // 68
    virtual QCoro::Task<Operations::RevokeOAuthToken::Output> revokeOAuthToken(Operations::RevokeOAuthToken::Input input) const = 0; // 69
    virtual QCoro::Task<Operations::OauthCallback::Output> oauthCallback(Operations::OauthCallback::Input input) const = 0; // 70
    virtual QCoro::Task<Operations::PushRaw::Output> pushRaw(Operations::PushRaw::Input input) const = 0; // 71
    virtual QCoro::Task<Operations::ListMappings::Output> listMappings(Operations::ListMappings::Input input) const = 0; // 72
    virtual QCoro::Task<Operations::SetMapping::Output> setMapping(Operations::SetMapping::Input input) const = 0; // 73
    // As with type changes, the preview and the operations that act on a mapping are independent
    // calls. No result is kept here between them.
    virtual QCoro::Task<Operations::PreviewMapping::Output> previewMapping(Operations::PreviewMapping::Input input) const = 0; // 74
    virtual QCoro::Task<Operations::ReplayMapping::Output> replayMapping(Operations::ReplayMapping::Input input) const = 0; // 75
    virtual QCoro::Task<Operations::ListStreams::Output> listStreams(Operations::ListStreams::Input input) const = 0; // 76
    virtual QCoro::Task<Operations::ResyncStream::Output> resyncStream(Operations::ResyncStream::Input input) const = 0; // 77
    virtual QCoro::Task<Operations::ListEntryObjects::Output> listEntryObjects(Operations::ListEntryObjects::Input input) const = 0; // 78
    virtual QCoro::Task<Operations::LinkEntryObject::Output> linkEntryObject(Operations::LinkEntryObject::Input input) const = 0; // 79
    virtual QCoro::Task<Operations::UnlinkEntryObject::Output> unlinkEntryObject(Operations::UnlinkEntryObject::Input input) const = 0; // 80
    virtual QCoro::Task<Operations::ListObjects::Output> listObjects(Operations::ListObjects::Input input) const = 0; // 81
    virtual QCoro::Task<Operations::ObjectCounts::Output> objectCounts(Operations::ObjectCounts::Input input) const = 0; // 82
    // The Windows graphics headers define GetObject as a macro. A file that includes them as well
    // has to deal with that macro before it names Operations::GetObject, or the preprocessor
    // rewrites the name; the method itself, with its small g, is not affected.
    virtual QCoro::Task<Operations::GetObject::Output> getObject(Operations::GetObject::Input input) const = 0; // 83
    virtual QCoro::Task<Operations::MergeObject::Output> mergeObject(Operations::MergeObject::Input input) const = 0; // 84
    virtual QCoro::Task<Operations::SplitObject::Output> splitObject(Operations::SplitObject::Input input) const = 0; // 85
    // The interface remembers no earlier merge, so whatever identifies the one to undo has to
    // travel in this Input. Keep what is needed for it from the time of the merge if an undo is to
    // be offered later.
    virtual QCoro::Task<Operations::UndoMerge::Output> undoMerge(Operations::UndoMerge::Input input) const = 0; // 86
    virtual QCoro::Task<Operations::AddRelation::Output> addRelation(Operations::AddRelation::Input input) const = 0; // 87
    virtual QCoro::Task<Operations::EndRelation::Output> endRelation(Operations::EndRelation::Input input) const = 0; // 88
    virtual QCoro::Task<Operations::ListGraphProposals::Output> listGraphProposals(Operations::ListGraphProposals::Input input) const = 0; // 89
    virtual QCoro::Task<Operations::ProposeGraph::Output> proposeGraph(Operations::ProposeGraph::Input input) const = 0; // 90
    virtual QCoro::Task<Operations::AcceptGraphProposal::Output> acceptGraphProposal(Operations::AcceptGraphProposal::Input input) const = 0; // 91
    virtual QCoro::Task<Operations::RejectGraphProposal::Output> rejectGraphProposal(Operations::RejectGraphProposal::Input input) const = 0; // 92
    virtual QCoro::Task<Operations::ListMatchGroups::Output> listMatchGroups(Operations::ListMatchGroups::Input input) const = 0; // 93
    virtual QCoro::Task<Operations::DecideMatchGroups::Output> decideMatchGroups(Operations::DecideMatchGroups::Input input) const = 0; // 94
    virtual QCoro::Task<Operations::QueryMetric::Output> queryMetric(Operations::QueryMetric::Input input) const = 0; // 95
    virtual QCoro::Task<Operations::ListRecords::Output> listRecords(Operations::ListRecords::Input input) const = 0; // 96
    virtual QCoro::Task<Operations::GetRecord::Output> getRecord(Operations::GetRecord::Input input) const = 0; // 97
    // A separate operation from getRecord with an Output of its own, not a flag on the same
    // request. A caller that needs both forms makes two calls.
    virtual QCoro::Task<Operations::GetRecordRaw::Output> getRecordRaw(Operations::GetRecordRaw::Input input) const = 0; // 98
    virtual QCoro::Task<Operations::GetWorkspaceAI::Output> getWorkspaceAI(Operations::GetWorkspaceAI::Input input) const = 0; // 99
    virtual QCoro::Task<Operations::SetProviderAIKey::Output> setProviderAIKey(Operations::SetProviderAIKey::Input input) const = 0; // 100
    virtual QCoro::Task<Operations::RemoveProviderAIKey::Output> removeProviderAIKey(Operations::RemoveProviderAIKey::Input input) const = 0; // 101
    virtual QCoro::Task<Operations::SetWorkspaceAIKey::Output> setWorkspaceAIKey(Operations::SetWorkspaceAIKey::Input input) const = 0; // 102
    // The provider keys and the workspace key have a set and a remove operation each. Client shows
    // how they differ: this one can be called there with no argument, while removeProviderAIKey
    // has to be given an input.
    virtual QCoro::Task<Operations::RemoveWorkspaceAIKey::Output> removeWorkspaceAIKey(Operations::RemoveWorkspaceAIKey::Input input) const = 0; // 103
    virtual QCoro::Task<Operations::SetServerRuns::Output> setServerRuns(Operations::SetServerRuns::Input input) const = 0; // 104
    virtual QCoro::Task<Operations::ListRoutineRuns::Output> listRoutineRuns(Operations::ListRoutineRuns::Input input) const = 0; // 105
    // Claiming and finishing are separate calls, and no guard object ties them together. If the
    // work between them throws, finishRoutineRun is not called by itself, so the caller has to
    // cover the failing path too.
    virtual QCoro::Task<Operations::ClaimRoutineRun::Output> claimRoutineRun(Operations::ClaimRoutineRun::Input input) const = 0; // 106
    virtual QCoro::Task<Operations::FinishRoutineRun::Output> finishRoutineRun(Operations::FinishRoutineRun::Input input) const = 0; // 107
    virtual QCoro::Task<Operations::RunRoutine::Output> runRoutine(Operations::RunRoutine::Input input) const = 0; // 108
    virtual QCoro::Task<Operations::ListActions::Output> listActions(Operations::ListActions::Input input) const = 0; // 109
    virtual QCoro::Task<Operations::GetAction::Output> getAction(Operations::GetAction::Input input) const = 0; // 110
    // The const here promises only that the local object is not changed through this call. It says
    // nothing of the server: executing, dismissing and deleting are const just as the reads are,
    // so const is no sign that a call may be repeated freely.
    virtual QCoro::Task<Operations::ExecuteAction::Output> executeAction(Operations::ExecuteAction::Input input) const = 0; // 111
    virtual QCoro::Task<Operations::DismissAction::Output> dismissAction(Operations::DismissAction::Input input) const = 0; // 112
    virtual QCoro::Task<Operations::SaveMailDraft::Output> saveMailDraft(Operations::SaveMailDraft::Input input) const = 0; // 113
    virtual QCoro::Task<Operations::GetMailDraft::Output> getMailDraft(Operations::GetMailDraft::Input input) const = 0; // 114
    virtual QCoro::Task<Operations::ListDocuments::Output> listDocuments(Operations::ListDocuments::Input input) const = 0; // 115
    virtual QCoro::Task<Operations::GetDocument::Output> getDocument(Operations::GetDocument::Input input) const = 0; // 116
    // The last of the 117 operations. One inserted higher up moves the table slot of every
    // operation after it, so the code compiled against this header has to be rebuilt together, and
    // the trailing numbers have to be counted on from that place.
    virtual QCoro::Task<Operations::ReviewDocument::Output> reviewDocument(Operations::ReviewDocument::Input input) const = 0; // 117

protected:
    // Written out because declaring the copy constructor below stops the compiler from supplying a
    // default one, which derived constructors need. Protected, as only a derived class has a use
    // for it.
    APIProtocol() = default;
    // Protected copying lets a derived class such as Client be copied as a whole, while outside
    // code that holds just an APIProtocol cannot copy through it.
    APIProtocol(const APIProtocol &) = default;
    // Keeps assignment between two APIProtocol references from compiling. Such an assignment would
    // choose the base version and leave the derived parts of both objects as they were.
    APIProtocol &operator=(const APIProtocol &) = default;
};

} // namespace wenlo
