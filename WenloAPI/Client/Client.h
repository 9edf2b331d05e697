/*
 * Gives callers a concrete object for talking to the server, built on one generic sender. The
 * constructor hands the server's address, a transport and optional middlewares to the
 * GenericClient member; after that, send passes an operation's input to it and returns the task
 * for the output. The named methods are the same operations in typed, virtual form, so a Client
 * can stand wherever an APIProtocol is wanted. allPages builds on send, calling it repeatedly and
 * joining the pages into one list. The class is final, so a substitute derives from APIProtocol
 * and not from Client.
 */
#pragma once

// The server's operations, one method each, named by the operation id. A
// method takes the operation's whole input; the input's parts default as the
// operation states (an absent query, the default Accept list, an absent
// optional body), so a call names only what it sets:
//
//     co_await client.getEntity({.path = {id}});
//     co_await client.listEntities({.query = {.q = text, .limit = 50}});

#include "WenloAPI/Client/APIProtocol.h"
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

// Declared in the header because allPages is a template whose body, with its warning, is compiled
// in the files that use it. The one definition, in Client.cpp, names the category wenlo.client,
// and that is the name to use in Qt's logging rules.
Q_DECLARE_LOGGING_CATEGORY(lcClient)

class Client final : public APIProtocol
{
public:
    // All three arguments are taken by value and moved on, so a caller that keeps its own
    // shared_ptr to the transport shares that transport with the client. Leaving out the
    // middlewares means an empty list. Nothing is sent and nothing is checked in this constructor
    // itself.
    Client(QUrl serverUrl, std::shared_ptr<OpenAPI::ClientTransport> transport,
           std::vector<std::shared_ptr<OpenAPI::ClientMiddleware>> middlewares = {})
        : client(std::move(serverUrl), std::move(transport), std::move(middlewares))
    {
    }
    // Copying goes through the protected copy constructor of APIProtocol and then copies the
    // client member, the only data here. Since the copy operations are declared, the compiler
    // generates no move operations, and std::move on a Client makes a copy.
    Client(const Client &) = default;
    // Replaces the client member of the target with the source's. The base has no data, so its
    // part of the assignment changes nothing.
    Client &operator=(const Client &) = default;
    // Out of line, so the table of operations is built in one place only.
    ~Client() override;

    // Operation appears only inside nested type names, so it cannot be deduced and has to be
    // written out, as in send<Operations::GetEntity>(input). The Input and Output then follow from
    // it. This lets generic code such as allPages work for an operation it is told of by type,
    // with no need to know the method's name.
    template <class Operation>
    QCoro::Task<typename Operation::Output> send(typename Operation::Input input) const
    {
        // Returns the inner task as it is, with no co_await, so send is an ordinary function and
        // adds no coroutine frame of its own. The input is moved because it is not needed here
        // again.
        return client.send<Operation>(std::move(input));
    }

    // Every page of a paged list, from the input's cursor on. A page that is
    // not `ok` fails with UnexpectedStatusError; a cursor the server hands out
    // twice ends the loop instead of running it for ever.
    template <class Operation>
    QCoro::Task<decltype(std::declval<typename Operation::Output>().ok().body.json().items)>
    allPages(typename Operation::Input input) const
    {
        // The result type is read off the operation: whatever type items has in its ok page.
        // decltype of a plain member access gives the declared type and not a reference, so this
        // is a list of its own; an extra pair of parentheses would turn it into a reference. The
        // body is a coroutine that uses this after suspending, so the client has to outlive the
        // task.
        decltype(std::declval<typename Operation::Output>().ok().body.json().items) items;
        // Remembers the cursors the server has handed out in this call. A set and not just the
        // last cursor, so that a longer circle is caught too: with answers b, c, b the third page
        // is still collected, then b is recognised and the loop ends after three requests.
        QSet<QString> seen;
        // The pages are fetched strictly one after another, since the request for a page needs the
        // cursor from the one before it. There is no upper limit on pages or items, so a long list
        // is held in memory whole.
        while (true) {
            // The input is copied and not moved, because the next round needs the same filters and
            // page size with only the cursor changed. The output is a named local so that the page
            // read from it below stays valid until the round ends.
            const typename Operation::Output output = co_await send<Operation>(input);
            // This is where a page with another status throws. The exception leaves the coroutine
            // and reaches whoever awaits the task, and the items of earlier pages are dropped with
            // it: the caller gets the whole list or an error, not a part.
            const auto &page = output.ok().body.json();
            // Done before the cursor is looked at, so the last page, which has no next cursor, is
            // included, as is the page that carries a repeated one. An empty page adds nothing and
            // does not end the loop by itself.
            items.append(page.items);
            // The regular end: the absence of a cursor, not an empty or short page, marks the last
            // one.
            if (!page.nextCursor)
                break;
            // Has to come before the insert below; the other way round each cursor would be found
            // at once and the loop would stop after the first page.
            if (seen.contains(*page.nextCursor)) {
                // The operation's id is logged because this one body serves every paged list. The
                // cursor's value is left out of the message.
                qCWarning(lcClient) << Operation::id << "repeated a page cursor; paging stops";
                // Ends without an error: the caller receives what was gathered so far and cannot
                // tell from the result that paging was cut short. The log line is the only trace.
                break;
            }
            // The input's own starting cursor is not entered, only those that came back from the
            // server.
            seen.insert(*page.nextCursor);
            // Only the cursor changes; the rest of the query stays as the caller set it, so the
            // pages belong to the same search. This assignment and the members read above are what
            // an operation must have to be used with allPages: items, nextCursor and a cursor in
            // its query.
            input.query.cursor = page.nextCursor;
        }
        // Reached from both ways out of the loop. A list with no entries gives an empty result,
        // not an error.
        co_return items;
    }

    // Defined in the Client*.cpp files, so each operation's send is built
    // once there and not again in every file that includes the client.

    // Canon and review
    QCoro::Task<Operations::ListEntities::Output> listEntities(Operations::ListEntities::Input input = {}) const override;
    // There is no default input here, unlike listEntities above. In these declarations a default
    // means that the call makes sense with nothing set; where it is missing, the caller has to
    // supply something.
    QCoro::Task<Operations::CreateEntity::Output> createEntity(Operations::CreateEntity::Input input) const override;
    // Braces such as {.path = {id}} build the Input as an aggregate with designated initializers.
    // C++ wants the named members in the order in which the struct declares them, so reordering an
    // Input's members can break calls that name more than one.
    QCoro::Task<Operations::GetEntity::Output> getEntity(Operations::GetEntity::Input input) const override;
    QCoro::Task<Operations::UpdateEntity::Output> updateEntity(Operations::UpdateEntity::Input input) const override;
    QCoro::Task<Operations::VerifyEntity::Output> verifyEntity(Operations::VerifyEntity::Input input) const override;
    QCoro::Task<Operations::PreviewTypeChange::Output> previewTypeChange(Operations::PreviewTypeChange::Input input) const override;
    QCoro::Task<Operations::ChangeEntityType::Output> changeEntityType(Operations::ChangeEntityType::Input input) const override;
    // Third in APIProtocol but placed after the entity operations here. An override takes the
    // table slot of the base method whatever its position, so this class can be grouped by subject
    // without disturbing the numbering.
    QCoro::Task<Operations::ListEntityTypes::Output> listEntityTypes(Operations::ListEntityTypes::Input input = {}) const override;
    QCoro::Task<Operations::GetEntityType::Output> getEntityType(Operations::GetEntityType::Input input) const override;
    // The default input belongs to the static type. Called on a Client, listObjectTypes()
    // compiles; called through an APIProtocol reference to the same object it does not, and the
    // braces have to be written.
    QCoro::Task<Operations::ListObjectTypes::Output> listObjectTypes(Operations::ListObjectTypes::Input input = {}) const override;
    QCoro::Task<Operations::GetObjectType::Output> getObjectType(Operations::GetObjectType::Input input) const override;
    QCoro::Task<Operations::ListRelationKinds::Output> listRelationKinds(Operations::ListRelationKinds::Input input = {}) const override;
    // One of the few list operations without a default input, along with those for connection
    // folders, mappings, streams and entry objects.
    QCoro::Task<Operations::ListVersions::Output> listVersions(Operations::ListVersions::Input input) const override;
    QCoro::Task<Operations::ProposeVersion::Output> proposeVersion(Operations::ProposeVersion::Input input) const override;
    QCoro::Task<Operations::ApproveVersion::Output> approveVersion(Operations::ApproveVersion::Input input) const override;
    QCoro::Task<Operations::RejectVersion::Output> rejectVersion(Operations::RejectVersion::Input input) const override;
    QCoro::Task<Operations::GetCoverage::Output> getCoverage(Operations::GetCoverage::Input input = {}) const override;
    QCoro::Task<Operations::ListSourceChanges::Output> listSourceChanges(Operations::ListSourceChanges::Input input = {}) const override;
    QCoro::Task<Operations::ListOpenQuestions::Output> listOpenQuestions(Operations::ListOpenQuestions::Input input = {}) const override;
    QCoro::Task<Operations::CreateOpenQuestion::Output> createOpenQuestion(Operations::CreateOpenQuestion::Input input) const override;
    QCoro::Task<Operations::GetOpenQuestion::Output> getOpenQuestion(Operations::GetOpenQuestion::Input input) const override;
    QCoro::Task<Operations::UpdateOpenQuestion::Output> updateOpenQuestion(Operations::UpdateOpenQuestion::Input input) const override;
    QCoro::Task<Operations::ListDrafts::Output> listDrafts(Operations::ListDrafts::Input input = {}) const override;
    QCoro::Task<Operations::ProposeDraft::Output> proposeDraft(Operations::ProposeDraft::Input input) const override;
    QCoro::Task<Operations::GetDraft::Output> getDraft(Operations::GetDraft::Input input) const override;
    QCoro::Task<Operations::AcceptDraft::Output> acceptDraft(Operations::AcceptDraft::Input input) const override;
    QCoro::Task<Operations::DismissDraft::Output> dismissDraft(Operations::DismissDraft::Input input) const override;

    // Workspace, members, sessions and the OAuth endpoints
    QCoro::Task<Operations::Health::Output> health(Operations::Health::Input input = {}) const override;
    // No argument is needed, so nothing in the call itself says who is asking.
    QCoro::Task<Operations::GetMe::Output> getMe(Operations::GetMe::Input input = {}) const override;
    QCoro::Task<Operations::ListAPIKeys::Output> listAPIKeys(Operations::ListAPIKeys::Input input = {}) const override;
    QCoro::Task<Operations::CreateAPIKey::Output> createAPIKey(Operations::CreateAPIKey::Input input) const override;
    QCoro::Task<Operations::RevokeAPIKey::Output> revokeAPIKey(Operations::RevokeAPIKey::Input input) const override;
    QCoro::Task<Operations::ListAuditLog::Output> listAuditLog(Operations::ListAuditLog::Input input = {}) const override;
    QCoro::Task<Operations::ListMembers::Output> listMembers(Operations::ListMembers::Input input = {}) const override;
    QCoro::Task<Operations::RemoveMember::Output> removeMember(Operations::RemoveMember::Input input) const override;
    QCoro::Task<Operations::ListSignInProviders::Output> listSignInProviders(Operations::ListSignInProviders::Input input = {}) const override;
    QCoro::Task<Operations::CreateSession::Output> createSession(Operations::CreateSession::Input input) const override;
    QCoro::Task<Operations::JoinWaitlist::Output> joinWaitlist(Operations::JoinWaitlist::Input input) const override;
    // Can be called with nothing set, while createSession above it requires an input.
    QCoro::Task<Operations::EndSession::Output> endSession(Operations::EndSession::Input input = {}) const override;
    QCoro::Task<Operations::CreateWorkspace::Output> createWorkspace(Operations::CreateWorkspace::Input input) const override;
    QCoro::Task<Operations::ListMyWorkspaces::Output> listMyWorkspaces(Operations::ListMyWorkspaces::Input input = {}) const override;
    QCoro::Task<Operations::CreateAnotherWorkspace::Output> createAnotherWorkspace(Operations::CreateAnotherWorkspace::Input input) const override;
    // Const like the rest, so the client member is not replaced by this call. What changes for
    // later requests has to be arranged by the caller or by what was given to the constructor.
    QCoro::Task<Operations::SwitchWorkspace::Output> switchWorkspace(Operations::SwitchWorkspace::Input input) const override;
    QCoro::Task<Operations::UpdateWorkspace::Output> updateWorkspace(Operations::UpdateWorkspace::Input input) const override;
    QCoro::Task<Operations::ListInvites::Output> listInvites(Operations::ListInvites::Input input = {}) const override;
    QCoro::Task<Operations::CreateInvite::Output> createInvite(Operations::CreateInvite::Input input) const override;
    QCoro::Task<Operations::RevokeInvite::Output> revokeInvite(Operations::RevokeInvite::Input input) const override;
    QCoro::Task<Operations::GetProtectedResourceMetadata::Output> getProtectedResourceMetadata(Operations::GetProtectedResourceMetadata::Input input = {}) const override;
    QCoro::Task<Operations::GetAuthorizationServerMetadata::Output> getAuthorizationServerMetadata(Operations::GetAuthorizationServerMetadata::Input input = {}) const override;
    QCoro::Task<Operations::RegisterOAuthClient::Output> registerOAuthClient(Operations::RegisterOAuthClient::Input input) const override;
    QCoro::Task<Operations::AuthorizeOAuth::Output> authorizeOAuth(Operations::AuthorizeOAuth::Input input) const override;
    QCoro::Task<Operations::OauthToken::Output> oauthToken(Operations::OauthToken::Input input) const override;
    QCoro::Task<Operations::RevokeOAuthToken::Output> revokeOAuthToken(Operations::RevokeOAuthToken::Input input) const override;
    // Has a default input although the authorize and token operations above have none.
    QCoro::Task<Operations::OauthCallback::Output> oauthCallback(Operations::OauthCallback::Input input = {}) const override;

    // AI settings, routine runs, actions and mail drafts
    QCoro::Task<Operations::GetWorkspaceAI::Output> getWorkspaceAI(Operations::GetWorkspaceAI::Input input = {}) const override;
    QCoro::Task<Operations::SetProviderAIKey::Output> setProviderAIKey(Operations::SetProviderAIKey::Input input) const override;
    QCoro::Task<Operations::RemoveProviderAIKey::Output> removeProviderAIKey(Operations::RemoveProviderAIKey::Input input) const override;
    QCoro::Task<Operations::SetWorkspaceAIKey::Output> setWorkspaceAIKey(Operations::SetWorkspaceAIKey::Input input) const override;
    // Callable as removeWorkspaceAIKey() with nothing to confirm it, so take care where it is
    // called. The provider version above needs an input.
    QCoro::Task<Operations::RemoveWorkspaceAIKey::Output> removeWorkspaceAIKey(Operations::RemoveWorkspaceAIKey::Input input = {}) const override;
    QCoro::Task<Operations::SetServerRuns::Output> setServerRuns(Operations::SetServerRuns::Input input) const override;
    QCoro::Task<Operations::ListRoutineRuns::Output> listRoutineRuns(Operations::ListRoutineRuns::Input input = {}) const override;
    // Callable with no input, whereas finishRoutineRun requires one. What finishing needs
    // therefore has to be kept from the claim until the run is over.
    QCoro::Task<Operations::ClaimRoutineRun::Output> claimRoutineRun(Operations::ClaimRoutineRun::Input input = {}) const override;
    QCoro::Task<Operations::FinishRoutineRun::Output> finishRoutineRun(Operations::FinishRoutineRun::Input input) const override;
    QCoro::Task<Operations::RunRoutine::Output> runRoutine(Operations::RunRoutine::Input input) const override;
    QCoro::Task<Operations::ListActions::Output> listActions(Operations::ListActions::Input input = {}) const override;
    QCoro::Task<Operations::GetAction::Output> getAction(Operations::GetAction::Input input) const override;
    QCoro::Task<Operations::ExecuteAction::Output> executeAction(Operations::ExecuteAction::Input input) const override;
    QCoro::Task<Operations::DismissAction::Output> dismissAction(Operations::DismissAction::Input input) const override;
    QCoro::Task<Operations::SaveMailDraft::Output> saveMailDraft(Operations::SaveMailDraft::Input input) const override;
    QCoro::Task<Operations::GetMailDraft::Output> getMailDraft(Operations::GetMailDraft::Input input) const override;

    // Source documents
    QCoro::Task<Operations::ListDocuments::Output> listDocuments(Operations::ListDocuments::Input input = {}) const override;
    QCoro::Task<Operations::GetDocument::Output> getDocument(Operations::GetDocument::Input input) const override;
    // Takes a required input, as getDocument does; only the listing of documents can be called
    // bare.
    QCoro::Task<Operations::ReviewDocument::Output> reviewDocument(Operations::ReviewDocument::Input input) const override;

    // Connectors, connections, raw ingest, mappings and streams
    QCoro::Task<Operations::ListConnectors::Output> listConnectors(Operations::ListConnectors::Input input = {}) const override;
    QCoro::Task<Operations::ListConnections::Output> listConnections(Operations::ListConnections::Input input = {}) const override;
    QCoro::Task<Operations::CreateConnection::Output> createConnection(Operations::CreateConnection::Input input) const override;
    // The connection operations from here to listConnectionFolders have no default input, so a
    // call names what it acts on. Creating a connection needs an input too.
    QCoro::Task<Operations::GetConnection::Output> getConnection(Operations::GetConnection::Input input) const override;
    QCoro::Task<Operations::UpdateConnection::Output> updateConnection(Operations::UpdateConnection::Input input) const override;
    QCoro::Task<Operations::DeleteConnection::Output> deleteConnection(Operations::DeleteConnection::Input input) const override;
    QCoro::Task<Operations::SyncConnection::Output> syncConnection(Operations::SyncConnection::Input input) const override;
    QCoro::Task<Operations::StartConnectionSignIn::Output> startConnectionSignIn(Operations::StartConnectionSignIn::Input input) const override;
    QCoro::Task<Operations::SetConnectionToken::Output> setConnectionToken(Operations::SetConnectionToken::Input input) const override;
    QCoro::Task<Operations::ListConnectionFolders::Output> listConnectionFolders(Operations::ListConnectionFolders::Input input) const override;
    QCoro::Task<Operations::PushRaw::Output> pushRaw(Operations::PushRaw::Input input) const override;
    QCoro::Task<Operations::ListMappings::Output> listMappings(Operations::ListMappings::Input input) const override;
    QCoro::Task<Operations::SetMapping::Output> setMapping(Operations::SetMapping::Input input) const override;
    QCoro::Task<Operations::PreviewMapping::Output> previewMapping(Operations::PreviewMapping::Input input) const override;
    QCoro::Task<Operations::ReplayMapping::Output> replayMapping(Operations::ReplayMapping::Input input) const override;
    QCoro::Task<Operations::ListStreams::Output> listStreams(Operations::ListStreams::Input input) const override;
    QCoro::Task<Operations::ResyncStream::Output> resyncStream(Operations::ResyncStream::Input input) const override;

    // Conversations, entry links, business objects, relations, graph proposals, match groups and metrics
    QCoro::Task<Operations::ListConversations::Output> listConversations(Operations::ListConversations::Input input = {}) const override;
    // The only create operation in this class with a default input: a conversation can be started
    // with nothing set.
    QCoro::Task<Operations::CreateConversation::Output> createConversation(Operations::CreateConversation::Input input = {}) const override;
    QCoro::Task<Operations::GetConversation::Output> getConversation(Operations::GetConversation::Input input) const override;
    QCoro::Task<Operations::UpdateConversation::Output> updateConversation(Operations::UpdateConversation::Input input) const override;
    QCoro::Task<Operations::DeleteConversation::Output> deleteConversation(Operations::DeleteConversation::Input input) const override;
    QCoro::Task<Operations::AppendConversationMessages::Output> appendConversationMessages(Operations::AppendConversationMessages::Input input) const override;
    QCoro::Task<Operations::ListEntryObjects::Output> listEntryObjects(Operations::ListEntryObjects::Input input) const override;
    QCoro::Task<Operations::LinkEntryObject::Output> linkEntryObject(Operations::LinkEntryObject::Input input) const override;
    QCoro::Task<Operations::UnlinkEntryObject::Output> unlinkEntryObject(Operations::UnlinkEntryObject::Input input) const override;
    QCoro::Task<Operations::ListObjects::Output> listObjects(Operations::ListObjects::Input input = {}) const override;
    // Callable with no input, like listObjects before it, but returns its own Output type. It is a
    // separate request, so its answer and a list fetched beside it may reflect different moments.
    QCoro::Task<Operations::ObjectCounts::Output> objectCounts(Operations::ObjectCounts::Input input = {}) const override;
    QCoro::Task<Operations::GetObject::Output> getObject(Operations::GetObject::Input input) const override;
    QCoro::Task<Operations::MergeObject::Output> mergeObject(Operations::MergeObject::Input input) const override;
    QCoro::Task<Operations::SplitObject::Output> splitObject(Operations::SplitObject::Input input) const override;
    QCoro::Task<Operations::UndoMerge::Output> undoMerge(Operations::UndoMerge::Input input) const override;
    QCoro::Task<Operations::AddRelation::Output> addRelation(Operations::AddRelation::Input input) const override;
    QCoro::Task<Operations::EndRelation::Output> endRelation(Operations::EndRelation::Input input) const override;
    QCoro::Task<Operations::ListGraphProposals::Output> listGraphProposals(Operations::ListGraphProposals::Input input = {}) const override;
    QCoro::Task<Operations::ProposeGraph::Output> proposeGraph(Operations::ProposeGraph::Input input) const override;
    QCoro::Task<Operations::AcceptGraphProposal::Output> acceptGraphProposal(Operations::AcceptGraphProposal::Input input) const override;
    QCoro::Task<Operations::RejectGraphProposal::Output> rejectGraphProposal(Operations::RejectGraphProposal::Input input) const override;
    QCoro::Task<Operations::ListMatchGroups::Output> listMatchGroups(Operations::ListMatchGroups::Input input = {}) const override;
    QCoro::Task<Operations::DecideMatchGroups::Output> decideMatchGroups(Operations::DecideMatchGroups::Input input) const override;
    QCoro::Task<Operations::QueryMetric::Output> queryMetric(Operations::QueryMetric::Input input) const override;
    QCoro::Task<Operations::ListRecords::Output> listRecords(Operations::ListRecords::Input input = {}) const override;
    QCoro::Task<Operations::GetRecord::Output> getRecord(Operations::GetRecord::Input input) const override;
    // The last override. With it the class covers the 117 operations of APIProtocol; an operation
    // added there makes Client abstract, and creating one stops compiling, until it is declared
    // here and defined in one of the source files.
    QCoro::Task<Operations::GetRecordRaw::Output> getRecordRaw(Operations::GetRecordRaw::Input input) const override;

    // The sender behind send, and so behind allPages. It is public and not const, so outside code
    // can reach it directly or replace it; a replacement changes where later calls go for this
    // Client only, not for copies made earlier.
    OpenAPI::GenericClient client;
};

} // namespace wenlo
