/*
 * Declares the HTTP calls around routines as types, each Operation binding an id and an endpoint
 * to an Input and an Output. The AI settings calls all answer with S::WorkspaceAI, so a caller can
 * take the new state from the answer to a change. A run is started or claimed first and finished
 * later by its own id. Actions are listed or read, then executed or dismissed, and mail drafts are
 * saved and found again by proposal. Payloads are schema types, structs declared here, or names
 * looked up first in the operation's namespace.
 */
#pragma once

// Table-driven: each operation is declared once here and sent by the one
// generic client (WenloAPI/Client/GenericClient.h).
// Routines and what they produce: the workspace's AI settings that govern
// runs on the server, routine runs, actions and the mail drafts of e-mail
// actions.

#include "WenloAPI/Operations/ObjectPayloads.h"
#include "WenloAPI/Runtime/OperationInput.h"
#include "WenloAPI/Schemas/Routines.h"
#include "WenloAPI/Schemas/Workspace.h"

namespace wenlo::Operations {

namespace S = Components::Schemas;
using namespace OpenAPI::Cases;
using OpenAPI::HttpMethod;

// ---------------------------------------------------------------------------
// AI settings

namespace GetWorkspaceAI {
inline constexpr QStringView id = u"getWorkspaceAI";
// Neither the path nor the Input names a workspace. The request has only headers, so which
// workspace is meant has to follow from the caller's credentials.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/workspace/ai"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::WorkspaceAI>, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetWorkspaceAI

// The AI provider whose key a request stores or removes.
struct ProviderPath {
    // Callers write ProviderPath::ProviderPayload::openai. Another provider needs both an
    // enumerator here and an entry in enumTable.
    enum class ProviderPayload { anthropic, openrouter, openai };
    // Defined as a friend inside the struct, it is found by argument-dependent lookup, because the
    // enum is a member of ProviderPath. The parameter has no name since only its type counts: it
    // picks this table among the overloads.
    friend constexpr auto enumTable(ProviderPayload)
    {
        using enum ProviderPayload;
        // The array's length is deduced from the entries, so an enumerator added without an entry
        // would still compile and have no wire text. Keep the two lists in step.
        return std::array {EnumName {anthropic, u"anthropic"}, EnumName {openrouter, u"openrouter"},
                           EnumName {openai, u"openai"}};
    }
    // Starts at value zero, which is anthropic. Set it before sending: left alone, the request is
    // about that provider's key.
    ProviderPayload provider {};
    // One key for the one {} in the endpoints that use this struct: openai gives
    // /v1/workspace/ai/keys/openai. Storing and removing share the struct, so both take the same
    // set of providers.
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"provider", &ProviderPath::provider)); }
};

namespace SetProviderAIKey {
inline constexpr QStringView id = u"setProviderAIKey";
// The provider goes in the path and the key in the body, which keeps the key out of the URL.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::put, u"/v1/workspace/ai/keys/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Closed, as every request body: an undeclared key fails.
using JsonPayload = InputJsonPayload;
using Input = OpenAPI::PathBodyInput<ProviderPath, OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::WorkspaceAI>, BadRequest, Unauthorized, Forbidden, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace SetProviderAIKey

namespace RemoveProviderAIKey {
inline constexpr QStringView id = u"removeProviderAIKey";
// A delete that answers Ok with the remaining settings and not NoContent, so it takes
// StandardContentType to be able to read them.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::delete_, u"/v1/workspace/ai/keys/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<ProviderPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::WorkspaceAI>, Unauthorized, Forbidden, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace RemoveProviderAIKey

namespace SetWorkspaceAIKey {
inline constexpr QStringView id = u"setWorkspaceAIKey";
// Singular key with no provider, where the call per provider uses keys/{}. Output is an alias of
// SetProviderAIKey::Output, so a case added or dropped there applies here too.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::put, u"/v1/workspace/ai/key"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = InputJsonPayload;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = SetProviderAIKey::Output;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace SetWorkspaceAIKey

namespace RemoveWorkspaceAIKey {
inline constexpr QStringView id = u"removeWorkspaceAIKey";
// The path alone says which key goes, so the Input is headers only. The Output is not shared with
// RemoveProviderAIKey, which also lists UnprocessableContent.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::delete_, u"/v1/workspace/ai/key"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::WorkspaceAI>, Unauthorized, Forbidden>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace RemoveWorkspaceAIKey

namespace SetServerRuns {
inline constexpr QStringView id = u"setServerRuns";
// The body states the wanted setting and does not toggle it, so sending the same request twice
// asks for the same result.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::put, u"/v1/workspace/ai/server-runs"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = InputJsonPayload;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::WorkspaceAI>, BadRequest, Unauthorized, Forbidden>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace SetServerRuns

// ---------------------------------------------------------------------------
// Routine runs

namespace ListRoutineRuns {
inline constexpr QStringView id = u"listRoutineRuns";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/routine-runs"};
using AcceptableContentType = OpenAPI::StandardContentType;
// status uses the enum from the schemas, where ListActions declares one of its own. There is no
// cursor, so limit alone says how many runs to ask for.
struct Query {
    std::optional<S::RoutineRunStatus> status {};
    // The id of the routine, not of a run. Set together with status, it asks for the runs of one
    // routine in one state.
    std::optional<QString> routineId {};
    std::optional<qint64> limit {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"status", &Query::status), Wire::key(u"routine_id", &Query::routineId),
                          Wire::key(u"limit", &Query::limit));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Items<S::RoutineRun>>, BadRequest, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListRoutineRuns

namespace ClaimRoutineRun {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"claimRoutineRun";
// POST although it returns data, because claiming takes a run and does not merely look at it. The
// request cannot name a run: the server picks one, and the answer says which.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/routine-runs/claim"};
using AcceptableContentType = OpenAPI::StandardContentType;
// The run taken and the prompt to carry it out with.
struct Claimed {
    // Keep it until the work is done, as FinishRoutineRun needs the id of the run in its path.
    S::RoutineRun run;
    // Travels beside the run and not inside it. The other run calls here declare only RoutineRun
    // in their answers, so the prompt has to be kept from this one.
    QString prompt;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"run", &Claimed::run), Wire::key(u"prompt", &Claimed::prompt));
    }
};
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
// 204: no run is waiting.
using Output = OpenAPI::Output<Ok<Claimed>, NoContent, Unauthorized, Forbidden>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ClaimRoutineRun

namespace FinishRoutineRun {
inline constexpr QStringView id = u"finishRoutineRun";
// The id is the run's. Conflict is declared as well as NotFound, so a run that exists can still
// refuse to be finished, and a successful claim does not promise a successful finish.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/routine-runs/{}/finish"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Closed: an undeclared key fails.
using JsonPayload = InputJsonPayload;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::RoutineRun>, BadRequest, Unauthorized, NotFound, Conflict>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace FinishRoutineRun

namespace RunRoutine {
inline constexpr QStringView id = u"runRoutine";
// The id is the routine's, while the answer is a newly created RoutineRun. Do not pass this id on
// to FinishRoutineRun, which wants that of the run; both are strings in an IdPath, so the compiler
// would not notice.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/routines/{}/run"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Created<S::RoutineRun>, BadRequest, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace RunRoutine

// ---------------------------------------------------------------------------
// Actions and mail drafts

namespace ListActions {
inline constexpr QStringView id = u"listActions";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/actions"};
using AcceptableContentType = OpenAPI::StandardContentType;
// cursor goes with the Page in the Output. Keep status the same while paging, or the cursor from
// one list would be used on another.
struct Query {
    // all is a value of its own beside the states, so asking for all and leaving status unset are
    // two different requests on the wire.
    enum class StatusPayload { pending, done, dismissed, failed, superseded, all };
    friend constexpr auto enumTable(StatusPayload)
    {
        using enum StatusPayload;
        // Six entries for six enumerators, each paired by hand with its text, so a typing slip in
        // a text would show only when talking to the server.
        return std::array {EnumName {pending, u"pending"}, EnumName {done, u"done"},
                           EnumName {dismissed, u"dismissed"}, EnumName {failed, u"failed"},
                           EnumName {superseded, u"superseded"}, EnumName {all, u"all"}};
    }
    // An empty optional sets no filter, whereas StatusPayload {} is the zero value, pending, and
    // would ask for pending actions only.
    std::optional<StatusPayload> status {};
    std::optional<qint64> limit {};
    std::optional<QString> cursor {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"status", &Query::status), Wire::key(u"limit", &Query::limit),
                          Wire::key(u"cursor", &Query::cursor));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Page<S::Action>>, BadRequest, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListActions

namespace GetAction {
inline constexpr QStringView id = u"getAction";
// Answers with the same S::Action that the list holds and that execute and dismiss return, so one
// handler can take the result of all four calls.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/actions/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Action>, BadRequest, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetAction

namespace ExecuteAction {
inline constexpr QStringView id = u"executeAction";
// The body is optional, so an action can be executed by its id alone. Success returns the action,
// and its state afterwards should be read from there and not assumed.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/actions/{}/execute"};
using AcceptableContentType = OpenAPI::StandardContentType;
// The e-mail as the user approved it, and whether to sign it. Closed: an
// undeclared key fails.
using JsonPayload = InputJsonPayload;
using Input =
    OpenAPI::PathBodyInput<OpenAPI::IdPath, std::optional<OpenAPI::JsonBody<JsonPayload>>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Action>, BadRequest, Unauthorized, Forbidden, NotFound, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ExecuteAction

namespace DismissAction {
inline constexpr QStringView id = u"dismissAction";
// Takes no body, unlike execute. Conflict is declared for both, so a caller has to expect that an
// action it still shows can no longer be dismissed.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/actions/{}/dismiss"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Action>, Unauthorized, Forbidden, NotFound, Conflict>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace DismissAction

namespace SaveMailDraft {
inline constexpr QStringView id = u"saveMailDraft";
// No id in the path even when a draft is replaced: the server finds out whether there is one, and
// the status tells which happened. Both success cases carry a MailDraft, so a caller must accept
// either but can treat the payload alike.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/mail/drafts"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Closed: an undeclared key fails.
using JsonPayload = InputJsonPayload;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
// 200: an earlier draft was replaced; 201: a new one was made.
using Output = OpenAPI::Output<Ok<S::MailDraft>, Created<S::MailDraft>, BadRequest, Unauthorized, Forbidden,
                               Conflict, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace SaveMailDraft

namespace GetMailDraft {
inline constexpr QStringView id = u"getMailDraft";
// The path used for saving, with the proposal id added: proposal p3 gives /v1/mail/drafts/p3.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/mail/drafts/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Drafts are found by the e-mail proposal they belong to.
struct Path {
    // A member of its own in place of IdPath, so the name says which id is wanted. A draft's own
    // id would compile here too, being a string, but is not what the path asks for.
    QString proposalId;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"proposal_id", &Path::proposalId)); }
};
using Input = OpenAPI::PathInput<Path, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::MailDraft>, BadRequest, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetMailDraft

} // namespace wenlo::Operations
