// Any answer (status, content type, body or none) as the answer to every
// operation: reading it either gives an output or fails with the client's
// own response or decoding error, never anything else; the output holds the
// answer's status, in its documented case where there is one, and equals
// and hashes like its copy.
//
// An input is: one byte choosing the operation, one the status, one the
// content type (with its high bit set, the answer has no body), then the body. A content
// type byte past the table takes the type from the body's first line.

#include "FuzzInput.h"

#include "WenloAPI/Client/Client.h"

#include <iterator>

using namespace wenlo;
namespace Op = Operations;

namespace {

template <class... Operations>
struct OperationList {
};

// Canon and review
using CanonOperations = OperationList<
    Op::ListEntities::Operation, Op::CreateEntity::Operation, Op::GetEntity::Operation,
    Op::UpdateEntity::Operation, Op::VerifyEntity::Operation, Op::ChangeEntityType::Operation,
    Op::ListEntityTypes::Operation, Op::GetEntityType::Operation, Op::ListVersions::Operation,
    Op::ProposeVersion::Operation, Op::ApproveVersion::Operation, Op::RejectVersion::Operation,
    Op::GetCoverage::Operation, Op::ListSourceChanges::Operation, Op::ListOpenQuestions::Operation,
    Op::CreateOpenQuestion::Operation, Op::GetOpenQuestion::Operation, Op::UpdateOpenQuestion::Operation,
    Op::ListDrafts::Operation, Op::ProposeDraft::Operation, Op::GetDraft::Operation, Op::AcceptDraft::Operation,
    Op::DismissDraft::Operation, Op::PreviewTypeChange::Operation, Op::ListObjectTypes::Operation,
    Op::GetObjectType::Operation, Op::ListRelationKinds::Operation>;
// Workspace, members, sessions and the OAuth endpoints
using WorkspaceOperations = OperationList<
    Op::Health::Operation, Op::GetMe::Operation, Op::ListAPIKeys::Operation, Op::CreateAPIKey::Operation,
    Op::RevokeAPIKey::Operation, Op::ListAuditLog::Operation, Op::ListMembers::Operation,
    Op::RemoveMember::Operation, Op::ListSignInProviders::Operation, Op::CreateSession::Operation,
    Op::JoinWaitlist::Operation, Op::EndSession::Operation, Op::CreateWorkspace::Operation,
    Op::ListMyWorkspaces::Operation, Op::CreateAnotherWorkspace::Operation, Op::SwitchWorkspace::Operation,
    Op::UpdateWorkspace::Operation, Op::ListInvites::Operation, Op::CreateInvite::Operation,
    Op::RevokeInvite::Operation, Op::GetProtectedResourceMetadata::Operation,
    Op::GetAuthorizationServerMetadata::Operation, Op::RegisterOAuthClient::Operation,
    Op::AuthorizeOAuth::Operation, Op::OauthToken::Operation, Op::RevokeOAuthToken::Operation,
    Op::OauthCallback::Operation>;
// AI settings, routine runs, actions and mail drafts
using RoutineOperations = OperationList<
    Op::GetWorkspaceAI::Operation, Op::SetProviderAIKey::Operation, Op::RemoveProviderAIKey::Operation,
    Op::SetWorkspaceAIKey::Operation, Op::RemoveWorkspaceAIKey::Operation, Op::SetServerRuns::Operation,
    Op::ListRoutineRuns::Operation, Op::ClaimRoutineRun::Operation, Op::FinishRoutineRun::Operation,
    Op::RunRoutine::Operation, Op::ListActions::Operation, Op::GetAction::Operation,
    Op::ExecuteAction::Operation, Op::DismissAction::Operation, Op::SaveMailDraft::Operation,
    Op::GetMailDraft::Operation>;
// Source documents
using DocumentOperations = OperationList<
    Op::ListDocuments::Operation, Op::GetDocument::Operation, Op::ReviewDocument::Operation>;
// Connectors, connections, raw ingest, mappings and streams
using ConnectionOperations = OperationList<
    Op::ListConnectors::Operation, Op::ListConnections::Operation, Op::CreateConnection::Operation,
    Op::GetConnection::Operation, Op::UpdateConnection::Operation, Op::DeleteConnection::Operation,
    Op::SyncConnection::Operation, Op::StartConnectionSignIn::Operation, Op::SetConnectionToken::Operation,
    Op::ListConnectionFolders::Operation, Op::PushRaw::Operation, Op::ListMappings::Operation,
    Op::SetMapping::Operation, Op::PreviewMapping::Operation, Op::ReplayMapping::Operation,
    Op::ListStreams::Operation, Op::ResyncStream::Operation>;
// Conversations, entry links, business objects, relations, graph proposals, match groups and metrics
using ObjectOperations = OperationList<
    Op::ListConversations::Operation, Op::CreateConversation::Operation, Op::GetConversation::Operation,
    Op::UpdateConversation::Operation, Op::DeleteConversation::Operation,
    Op::AppendConversationMessages::Operation, Op::ListEntryObjects::Operation, Op::LinkEntryObject::Operation,
    Op::UnlinkEntryObject::Operation, Op::ListObjects::Operation, Op::ObjectCounts::Operation,
    Op::GetObject::Operation, Op::MergeObject::Operation, Op::SplitObject::Operation, Op::UndoMerge::Operation,
    Op::AddRelation::Operation, Op::EndRelation::Operation, Op::ListGraphProposals::Operation,
    Op::ProposeGraph::Operation, Op::AcceptGraphProposal::Operation, Op::RejectGraphProposal::Operation,
    Op::ListMatchGroups::Operation, Op::DecideMatchGroups::Operation, Op::QueryMetric::Operation,
    Op::ListRecords::Operation, Op::GetRecord::Operation, Op::GetRecordRaw::Operation>;

template <class... Lists>
struct Join;
template <class... A>
struct Join<OperationList<A...>> {
    using Type = OperationList<A...>;
};
template <class... A, class... B, class... Rest>
struct Join<OperationList<A...>, OperationList<B...>, Rest...> {
    using Type = typename Join<OperationList<A..., B...>, Rest...>::Type;
};

// Each family adds its list here.
using EveryOperation = Join<CanonOperations, WorkspaceOperations, RoutineOperations, DocumentOperations,
                            ConnectionOperations, ObjectOperations>::Type;

constexpr int interestingStatuses[] {200, 201, 202, 204, 302, 400, 401, 403, 404, 409, 413, 422, 429, 503};
constexpr const char *contentTypes[] {
    "application/json",     "application/problem+json", "text/html",  "application/json; charset=utf-8",
    "APPLICATION/JSON",     "application/*",            "*/*",        "application/problem+json; q=0.5",
    "text/plain",           "application",              "/json",      "",
};

template <class Operation>
void check(const OpenAPI::HttpExchange &exchange)
{
    using Output = typename Operation::Output;
    std::optional<Output> output;
    try {
        output.emplace(OpenAPI::deserialize<Output>(exchange));
    } catch (const OpenAPI::ResponseError &) {
        return;
    } catch (const Wire::DecodingError &) {
        return;
    }
    if (output->status() != exchange.response.status)
        fuzz::fail("the output holds another status", Operation::id.toString());
    bool documented = false;
    for (int status : Output::statuses)
        documented = documented || status == exchange.response.status;
    if (documented == (output->undocumented() != nullptr))
        fuzz::fail("a documented status came out undocumented, or the other way round", Operation::id.toString());
    const Output copy = *output;
    if (!(copy == *output) || qHash(copy, 1) != qHash(*output, 1))
        fuzz::fail("an output differs from its copy", Operation::id.toString());
}

// One operation per input, so that each run is quick and the fuzzer learns
// which operation a byte picks.
template <class... Operations>
void checkOne(size_t pick, const OpenAPI::HttpExchange &exchange, OperationList<Operations...>)
{
    size_t index = 0;
    ((index++ == pick % sizeof...(Operations) ? check<Operations>(exchange) : void()), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const size_t operationPick = data[0];
    ++data;
    --size;
    OpenAPI::HttpExchange exchange;
    const size_t statusPick = data[0];
    exchange.response.status = statusPick < std::size(interestingStatuses)
                                   ? interestingStatuses[statusPick]
                                   : 100 + int(statusPick * 7 % 500);
    const bool withoutBody = data[1] & 0x80;
    const size_t typePick = data[1] & 0x7F;
    QByteArray body(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));
    if (typePick < std::size(contentTypes)) {
        if (*contentTypes[typePick])
            exchange.response.headerFields.emplaceBack("Content-Type", contentTypes[typePick]);
    } else {
        const qsizetype end = body.indexOf('\n');
        exchange.response.headerFields.emplaceBack("Content-Type", body.left(end));
        body = end < 0 ? QByteArray() : body.mid(end + 1);
    }
    if (!withoutBody)
        exchange.body = std::move(body);
    checkOne(operationPick, exchange, EveryOperation {});
    return 0;
}
