#pragma once

// The server's operations, one method each, named by the operation id. A
// method takes the operation's whole input; the input's parts default as the
// operation states (an absent query, the default Accept list, an absent
// optional body), so a call names only what it sets:
//
//     co_await client.getEntity({.path = {id}});
//     co_await client.listEntities({.query = {.q = text, .limit = 50}});

#include "WenloAPI/Client/GenericClient.h"
#include "WenloAPI/Client/Servers.h"
#include "WenloAPI/Operations/Canon.h"
#include "WenloAPI/Operations/Connections.h"
#include "WenloAPI/Operations/Conversations.h"
#include "WenloAPI/Operations/Documents.h"
#include "WenloAPI/Operations/Ingest.h"
#include "WenloAPI/Operations/Metrics.h"
#include "WenloAPI/Operations/Objects.h"
#include "WenloAPI/Operations/Routines.h"
#include "WenloAPI/Operations/OAuth.h"
#include "WenloAPI/Operations/Workspace.h"

#include <QLoggingCategory>
#include <QSet>

namespace wenlo {

Q_DECLARE_LOGGING_CATEGORY(lcClient)

class Client
{
public:
    Client(QUrl serverUrl, std::shared_ptr<OpenAPI::ClientTransport> transport,
           std::vector<std::shared_ptr<OpenAPI::ClientMiddleware>> middlewares = {})
        : client(std::move(serverUrl), std::move(transport), std::move(middlewares))
    {
    }

    template <class Operation>
    QCoro::Task<typename Operation::Output> send(typename Operation::Input input) const
    {
        return client.send<Operation>(std::move(input));
    }

    // Every page of a paged list, from the input's cursor on. A page that is
    // not `ok` fails with UnexpectedStatusError; a cursor the server hands out
    // twice ends the loop instead of running it for ever.
    template <class Operation>
    QCoro::Task<decltype(std::declval<typename Operation::Output>().ok().body.json().items)>
    allPages(typename Operation::Input input) const
    {
        decltype(std::declval<typename Operation::Output>().ok().body.json().items) items;
        QSet<QString> seen;
        while (true) {
            const typename Operation::Output output = co_await send<Operation>(input);
            const auto &page = output.ok().body.json();
            items.append(page.items);
            if (!page.nextCursor)
                break;
            if (seen.contains(*page.nextCursor)) {
                qCWarning(lcClient) << Operation::id << "repeated a page cursor; paging stops";
                break;
            }
            seen.insert(*page.nextCursor);
            input.query.cursor = page.nextCursor;
        }
        co_return items;
    }

    // Canon and review
    auto listEntities(Operations::ListEntities::Input input = {}) const { return send<Operations::ListEntities::Operation>(std::move(input)); }
    auto createEntity(Operations::CreateEntity::Input input) const { return send<Operations::CreateEntity::Operation>(std::move(input)); }
    auto getEntity(Operations::GetEntity::Input input) const { return send<Operations::GetEntity::Operation>(std::move(input)); }
    auto updateEntity(Operations::UpdateEntity::Input input) const { return send<Operations::UpdateEntity::Operation>(std::move(input)); }
    auto verifyEntity(Operations::VerifyEntity::Input input) const { return send<Operations::VerifyEntity::Operation>(std::move(input)); }
    auto previewTypeChange(Operations::PreviewTypeChange::Input input) const { return send<Operations::PreviewTypeChange::Operation>(std::move(input)); }
    auto changeEntityType(Operations::ChangeEntityType::Input input) const { return send<Operations::ChangeEntityType::Operation>(std::move(input)); }
    auto listEntityTypes(Operations::ListEntityTypes::Input input = {}) const { return send<Operations::ListEntityTypes::Operation>(std::move(input)); }
    auto getEntityType(Operations::GetEntityType::Input input) const { return send<Operations::GetEntityType::Operation>(std::move(input)); }
    auto listObjectTypes(Operations::ListObjectTypes::Input input = {}) const { return send<Operations::ListObjectTypes::Operation>(std::move(input)); }
    auto getObjectType(Operations::GetObjectType::Input input) const { return send<Operations::GetObjectType::Operation>(std::move(input)); }
    auto listRelationKinds(Operations::ListRelationKinds::Input input = {}) const { return send<Operations::ListRelationKinds::Operation>(std::move(input)); }
    auto listVersions(Operations::ListVersions::Input input) const { return send<Operations::ListVersions::Operation>(std::move(input)); }
    auto proposeVersion(Operations::ProposeVersion::Input input) const { return send<Operations::ProposeVersion::Operation>(std::move(input)); }
    auto approveVersion(Operations::ApproveVersion::Input input) const { return send<Operations::ApproveVersion::Operation>(std::move(input)); }
    auto rejectVersion(Operations::RejectVersion::Input input) const { return send<Operations::RejectVersion::Operation>(std::move(input)); }
    auto getCoverage(Operations::GetCoverage::Input input = {}) const { return send<Operations::GetCoverage::Operation>(std::move(input)); }
    auto listSourceChanges(Operations::ListSourceChanges::Input input = {}) const { return send<Operations::ListSourceChanges::Operation>(std::move(input)); }
    auto listOpenQuestions(Operations::ListOpenQuestions::Input input = {}) const { return send<Operations::ListOpenQuestions::Operation>(std::move(input)); }
    auto createOpenQuestion(Operations::CreateOpenQuestion::Input input) const { return send<Operations::CreateOpenQuestion::Operation>(std::move(input)); }
    auto getOpenQuestion(Operations::GetOpenQuestion::Input input) const { return send<Operations::GetOpenQuestion::Operation>(std::move(input)); }
    auto updateOpenQuestion(Operations::UpdateOpenQuestion::Input input) const { return send<Operations::UpdateOpenQuestion::Operation>(std::move(input)); }
    auto listDrafts(Operations::ListDrafts::Input input = {}) const { return send<Operations::ListDrafts::Operation>(std::move(input)); }
    auto proposeDraft(Operations::ProposeDraft::Input input) const { return send<Operations::ProposeDraft::Operation>(std::move(input)); }
    auto getDraft(Operations::GetDraft::Input input) const { return send<Operations::GetDraft::Operation>(std::move(input)); }
    auto acceptDraft(Operations::AcceptDraft::Input input) const { return send<Operations::AcceptDraft::Operation>(std::move(input)); }
    auto dismissDraft(Operations::DismissDraft::Input input) const { return send<Operations::DismissDraft::Operation>(std::move(input)); }

    // Workspace, members, sessions and the OAuth endpoints
    auto health(Operations::Health::Input input = {}) const { return send<Operations::Health::Operation>(std::move(input)); }
    auto getMe(Operations::GetMe::Input input = {}) const { return send<Operations::GetMe::Operation>(std::move(input)); }
    auto listAPIKeys(Operations::ListAPIKeys::Input input = {}) const { return send<Operations::ListAPIKeys::Operation>(std::move(input)); }
    auto createAPIKey(Operations::CreateAPIKey::Input input) const { return send<Operations::CreateAPIKey::Operation>(std::move(input)); }
    auto revokeAPIKey(Operations::RevokeAPIKey::Input input) const { return send<Operations::RevokeAPIKey::Operation>(std::move(input)); }
    auto listAuditLog(Operations::ListAuditLog::Input input = {}) const { return send<Operations::ListAuditLog::Operation>(std::move(input)); }
    auto listMembers(Operations::ListMembers::Input input = {}) const { return send<Operations::ListMembers::Operation>(std::move(input)); }
    auto removeMember(Operations::RemoveMember::Input input) const { return send<Operations::RemoveMember::Operation>(std::move(input)); }
    auto listSignInProviders(Operations::ListSignInProviders::Input input = {}) const { return send<Operations::ListSignInProviders::Operation>(std::move(input)); }
    auto createSession(Operations::CreateSession::Input input) const { return send<Operations::CreateSession::Operation>(std::move(input)); }
    auto joinWaitlist(Operations::JoinWaitlist::Input input) const { return send<Operations::JoinWaitlist::Operation>(std::move(input)); }
    auto endSession(Operations::EndSession::Input input = {}) const { return send<Operations::EndSession::Operation>(std::move(input)); }
    auto createWorkspace(Operations::CreateWorkspace::Input input) const { return send<Operations::CreateWorkspace::Operation>(std::move(input)); }
    auto listMyWorkspaces(Operations::ListMyWorkspaces::Input input = {}) const { return send<Operations::ListMyWorkspaces::Operation>(std::move(input)); }
    auto createAnotherWorkspace(Operations::CreateAnotherWorkspace::Input input) const { return send<Operations::CreateAnotherWorkspace::Operation>(std::move(input)); }
    auto switchWorkspace(Operations::SwitchWorkspace::Input input) const { return send<Operations::SwitchWorkspace::Operation>(std::move(input)); }
    auto updateWorkspace(Operations::UpdateWorkspace::Input input) const { return send<Operations::UpdateWorkspace::Operation>(std::move(input)); }
    auto listInvites(Operations::ListInvites::Input input = {}) const { return send<Operations::ListInvites::Operation>(std::move(input)); }
    auto createInvite(Operations::CreateInvite::Input input) const { return send<Operations::CreateInvite::Operation>(std::move(input)); }
    auto revokeInvite(Operations::RevokeInvite::Input input) const { return send<Operations::RevokeInvite::Operation>(std::move(input)); }
    auto getProtectedResourceMetadata(Operations::GetProtectedResourceMetadata::Input input = {}) const { return send<Operations::GetProtectedResourceMetadata::Operation>(std::move(input)); }
    auto getAuthorizationServerMetadata(Operations::GetAuthorizationServerMetadata::Input input = {}) const { return send<Operations::GetAuthorizationServerMetadata::Operation>(std::move(input)); }
    auto registerOAuthClient(Operations::RegisterOAuthClient::Input input) const { return send<Operations::RegisterOAuthClient::Operation>(std::move(input)); }
    auto authorizeOAuth(Operations::AuthorizeOAuth::Input input) const { return send<Operations::AuthorizeOAuth::Operation>(std::move(input)); }
    auto oauthToken(Operations::OauthToken::Input input) const { return send<Operations::OauthToken::Operation>(std::move(input)); }
    auto revokeOAuthToken(Operations::RevokeOAuthToken::Input input) const { return send<Operations::RevokeOAuthToken::Operation>(std::move(input)); }
    auto oauthCallback(Operations::OauthCallback::Input input = {}) const { return send<Operations::OauthCallback::Operation>(std::move(input)); }

    // AI settings, routine runs, actions and mail drafts
    auto getWorkspaceAI(Operations::GetWorkspaceAI::Input input = {}) const { return send<Operations::GetWorkspaceAI::Operation>(std::move(input)); }
    auto setProviderAIKey(Operations::SetProviderAIKey::Input input) const { return send<Operations::SetProviderAIKey::Operation>(std::move(input)); }
    auto removeProviderAIKey(Operations::RemoveProviderAIKey::Input input) const { return send<Operations::RemoveProviderAIKey::Operation>(std::move(input)); }
    auto setWorkspaceAIKey(Operations::SetWorkspaceAIKey::Input input) const { return send<Operations::SetWorkspaceAIKey::Operation>(std::move(input)); }
    auto removeWorkspaceAIKey(Operations::RemoveWorkspaceAIKey::Input input = {}) const { return send<Operations::RemoveWorkspaceAIKey::Operation>(std::move(input)); }
    auto setServerRuns(Operations::SetServerRuns::Input input) const { return send<Operations::SetServerRuns::Operation>(std::move(input)); }
    auto listRoutineRuns(Operations::ListRoutineRuns::Input input = {}) const { return send<Operations::ListRoutineRuns::Operation>(std::move(input)); }
    auto claimRoutineRun(Operations::ClaimRoutineRun::Input input = {}) const { return send<Operations::ClaimRoutineRun::Operation>(std::move(input)); }
    auto finishRoutineRun(Operations::FinishRoutineRun::Input input) const { return send<Operations::FinishRoutineRun::Operation>(std::move(input)); }
    auto runRoutine(Operations::RunRoutine::Input input) const { return send<Operations::RunRoutine::Operation>(std::move(input)); }
    auto listActions(Operations::ListActions::Input input = {}) const { return send<Operations::ListActions::Operation>(std::move(input)); }
    auto getAction(Operations::GetAction::Input input) const { return send<Operations::GetAction::Operation>(std::move(input)); }
    auto executeAction(Operations::ExecuteAction::Input input) const { return send<Operations::ExecuteAction::Operation>(std::move(input)); }
    auto dismissAction(Operations::DismissAction::Input input) const { return send<Operations::DismissAction::Operation>(std::move(input)); }
    auto saveMailDraft(Operations::SaveMailDraft::Input input) const { return send<Operations::SaveMailDraft::Operation>(std::move(input)); }
    auto getMailDraft(Operations::GetMailDraft::Input input) const { return send<Operations::GetMailDraft::Operation>(std::move(input)); }

    // Source documents
    auto listDocuments(Operations::ListDocuments::Input input = {}) const { return send<Operations::ListDocuments::Operation>(std::move(input)); }
    auto getDocument(Operations::GetDocument::Input input) const { return send<Operations::GetDocument::Operation>(std::move(input)); }
    auto reviewDocument(Operations::ReviewDocument::Input input) const { return send<Operations::ReviewDocument::Operation>(std::move(input)); }

    // Connectors, connections, raw ingest, mappings and streams
    auto listConnectors(Operations::ListConnectors::Input input = {}) const { return send<Operations::ListConnectors::Operation>(std::move(input)); }
    auto listConnections(Operations::ListConnections::Input input = {}) const { return send<Operations::ListConnections::Operation>(std::move(input)); }
    auto createConnection(Operations::CreateConnection::Input input) const { return send<Operations::CreateConnection::Operation>(std::move(input)); }
    auto getConnection(Operations::GetConnection::Input input) const { return send<Operations::GetConnection::Operation>(std::move(input)); }
    auto updateConnection(Operations::UpdateConnection::Input input) const { return send<Operations::UpdateConnection::Operation>(std::move(input)); }
    auto deleteConnection(Operations::DeleteConnection::Input input) const { return send<Operations::DeleteConnection::Operation>(std::move(input)); }
    auto syncConnection(Operations::SyncConnection::Input input) const { return send<Operations::SyncConnection::Operation>(std::move(input)); }
    auto startConnectionSignIn(Operations::StartConnectionSignIn::Input input) const { return send<Operations::StartConnectionSignIn::Operation>(std::move(input)); }
    auto setConnectionToken(Operations::SetConnectionToken::Input input) const { return send<Operations::SetConnectionToken::Operation>(std::move(input)); }
    auto listConnectionFolders(Operations::ListConnectionFolders::Input input) const { return send<Operations::ListConnectionFolders::Operation>(std::move(input)); }
    auto pushRaw(Operations::PushRaw::Input input) const { return send<Operations::PushRaw::Operation>(std::move(input)); }
    auto listMappings(Operations::ListMappings::Input input) const { return send<Operations::ListMappings::Operation>(std::move(input)); }
    auto setMapping(Operations::SetMapping::Input input) const { return send<Operations::SetMapping::Operation>(std::move(input)); }
    auto previewMapping(Operations::PreviewMapping::Input input) const { return send<Operations::PreviewMapping::Operation>(std::move(input)); }
    auto replayMapping(Operations::ReplayMapping::Input input) const { return send<Operations::ReplayMapping::Operation>(std::move(input)); }
    auto listStreams(Operations::ListStreams::Input input) const { return send<Operations::ListStreams::Operation>(std::move(input)); }
    auto resyncStream(Operations::ResyncStream::Input input) const { return send<Operations::ResyncStream::Operation>(std::move(input)); }

    // Conversations, entry links, business objects, relations, graph proposals, match groups and metrics
    auto listConversations(Operations::ListConversations::Input input = {}) const { return send<Operations::ListConversations::Operation>(std::move(input)); }
    auto createConversation(Operations::CreateConversation::Input input = {}) const { return send<Operations::CreateConversation::Operation>(std::move(input)); }
    auto getConversation(Operations::GetConversation::Input input) const { return send<Operations::GetConversation::Operation>(std::move(input)); }
    auto updateConversation(Operations::UpdateConversation::Input input) const { return send<Operations::UpdateConversation::Operation>(std::move(input)); }
    auto deleteConversation(Operations::DeleteConversation::Input input) const { return send<Operations::DeleteConversation::Operation>(std::move(input)); }
    auto appendConversationMessages(Operations::AppendConversationMessages::Input input) const { return send<Operations::AppendConversationMessages::Operation>(std::move(input)); }
    auto listEntryObjects(Operations::ListEntryObjects::Input input) const { return send<Operations::ListEntryObjects::Operation>(std::move(input)); }
    auto linkEntryObject(Operations::LinkEntryObject::Input input) const { return send<Operations::LinkEntryObject::Operation>(std::move(input)); }
    auto unlinkEntryObject(Operations::UnlinkEntryObject::Input input) const { return send<Operations::UnlinkEntryObject::Operation>(std::move(input)); }
    auto listObjects(Operations::ListObjects::Input input = {}) const { return send<Operations::ListObjects::Operation>(std::move(input)); }
    auto objectCounts(Operations::ObjectCounts::Input input = {}) const { return send<Operations::ObjectCounts::Operation>(std::move(input)); }
    auto getObject(Operations::GetObject::Input input) const { return send<Operations::GetObject::Operation>(std::move(input)); }
    auto mergeObject(Operations::MergeObject::Input input) const { return send<Operations::MergeObject::Operation>(std::move(input)); }
    auto splitObject(Operations::SplitObject::Input input) const { return send<Operations::SplitObject::Operation>(std::move(input)); }
    auto undoMerge(Operations::UndoMerge::Input input) const { return send<Operations::UndoMerge::Operation>(std::move(input)); }
    auto addRelation(Operations::AddRelation::Input input) const { return send<Operations::AddRelation::Operation>(std::move(input)); }
    auto endRelation(Operations::EndRelation::Input input) const { return send<Operations::EndRelation::Operation>(std::move(input)); }
    auto listGraphProposals(Operations::ListGraphProposals::Input input = {}) const { return send<Operations::ListGraphProposals::Operation>(std::move(input)); }
    auto proposeGraph(Operations::ProposeGraph::Input input) const { return send<Operations::ProposeGraph::Operation>(std::move(input)); }
    auto acceptGraphProposal(Operations::AcceptGraphProposal::Input input) const { return send<Operations::AcceptGraphProposal::Operation>(std::move(input)); }
    auto rejectGraphProposal(Operations::RejectGraphProposal::Input input) const { return send<Operations::RejectGraphProposal::Operation>(std::move(input)); }
    auto listMatchGroups(Operations::ListMatchGroups::Input input = {}) const { return send<Operations::ListMatchGroups::Operation>(std::move(input)); }
    auto decideMatchGroups(Operations::DecideMatchGroups::Input input) const { return send<Operations::DecideMatchGroups::Operation>(std::move(input)); }
    auto queryMetric(Operations::QueryMetric::Input input) const { return send<Operations::QueryMetric::Operation>(std::move(input)); }
    auto listRecords(Operations::ListRecords::Input input = {}) const { return send<Operations::ListRecords::Operation>(std::move(input)); }
    auto getRecord(Operations::GetRecord::Input input) const { return send<Operations::GetRecord::Operation>(std::move(input)); }
    auto getRecordRaw(Operations::GetRecordRaw::Input input) const { return send<Operations::GetRecordRaw::Operation>(std::move(input)); }

    OpenAPI::GenericClient client;
};

} // namespace wenlo
