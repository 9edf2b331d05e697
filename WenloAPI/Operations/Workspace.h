/*
 * Declares the calls for accounts, sessions and workspaces as types, each Operation joining an id,
 * an endpoint, an Input and an Output. A sign-in can list the providers, then trades a code and
 * its verifier for a Session, either in an existing workspace or by creating one; later calls
 * switch or end that session. Payloads used by one call are declared in its namespace, while
 * shared ones come from the schemas. The request bodies declared here are closed, so a new member
 * must also be entered in wireKeys.
 */
#pragma once

// Table-driven: each operation is declared once here and sent by the one
// generic client (WenloAPI/Client/GenericClient.h).
// Workspace: health, the current user, API keys, the audit log, members,
// sign-in and sessions, the waitlist, workspaces and invites.

#include "WenloAPI/Runtime/OperationInput.h"
#include "WenloAPI/Schemas/Workspace.h"

namespace wenlo::Operations {

namespace S = Components::Schemas;
using namespace OpenAPI::Cases;
using OpenAPI::HttpMethod;

namespace Health {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"health";
// The one path in this file outside /v1. Being unwell is a declared answer, ServiceUnavailable, so
// a caller can tell it from getting no answer at all.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/healthz"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct JsonPayload {
    // One case only, so it takes no part in equality.
    enum class StatusPayload { ok };
    // With a single entry, ok is the only text that has a value; any other status text has none in
    // this table.
    friend constexpr auto enumTable(StatusPayload) { return std::array {EnumName {StatusPayload::ok, u"ok"}}; }
    StatusPayload status {};
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"status", &JsonPayload::status)); }
};
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<JsonPayload>, ServiceUnavailable>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace Health

namespace GetMe {
inline constexpr QStringView id = u"getMe";
// Who is meant follows from the credentials, as the Input holds nothing but headers.
// UpdateWorkspace answers with the same S::Me, so both results can go through one handler.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/me"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Me>, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetMe

namespace ListAPIKeys {
inline constexpr QStringView id = u"listAPIKeys";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/api-keys"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Items<S::APIKey>>, Unauthorized, Forbidden>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListAPIKeys

namespace CreateAPIKey {
inline constexpr QStringView id = u"createAPIKey";
// Success carries S::CreatedAPIKey, a different type from the S::APIKey of the list. Whatever only
// the created form holds has to be taken from this answer.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/api-keys"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<S::CreateAPIKey>, AcceptableContentType>;
using Output =
    OpenAPI::Output<Created<S::CreatedAPIKey>, BadRequest, Unauthorized, Forbidden, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace CreateAPIKey

namespace RevokeAPIKey {
inline constexpr QStringView id = u"revokeAPIKey";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::delete_, u"/v1/api-keys/{}"};
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<NoContent, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace RevokeAPIKey

namespace ListAuditLog {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"listAuditLog";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/audit-log"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct Query {
    std::optional<qint64> limit {};
    // The number to continue from, as given by next_before in the previous answer: a next_before
    // of 120 becomes a before of 120 in the next request. Unset asks for the first page.
    std::optional<qint64> before {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"limit", &Query::limit), Wire::key(u"before", &Query::before));
    }
};
// Pages by entry number rather than by cursor.
struct JsonPayload {
    QList<S::AuditEntry> items;
    // Check that it has a value before asking again. Passing an empty one on as before would ask
    // for the first page once more, and a loop over the pages would not end.
    std::optional<qint64> nextBefore {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"items", &JsonPayload::items),
                          Wire::key(u"next_before", &JsonPayload::nextBefore));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<JsonPayload>, BadRequest, Unauthorized, Forbidden>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListAuditLog

namespace ListMembers {
inline constexpr QStringView id = u"listMembers";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/members"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Items<S::Member>>, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListMembers

namespace RemoveMember {
inline constexpr QStringView id = u"removeMember";
// Conflict is declared here but not for revoking a key or an invite, so a member who exists may
// still not be removable.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::delete_, u"/v1/members/{}"};
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<NoContent, BadRequest, Unauthorized, Forbidden, NotFound, Conflict>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace RemoveMember

namespace ListSignInProviders {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"listSignInProviders";
// Ok is the single declared answer, so there is no problem body to read and the accept type is
// JSON only.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/auth/providers"};
using AcceptableContentType = OpenAPI::JsonOnlyContentType;
struct Provider {
    // Hides the operation's id constant inside Provider. The &id in Operation stands outside the
    // struct and still means the constant.
    QString id;
    QString name;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &Provider::id), Wire::key(u"name", &Provider::name));
    }
};
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Items<Provider>>>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListSignInProviders

namespace CreateSession {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"createSession";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/sessions"};
using AcceptableContentType = OpenAPI::StandardContentType;
// The sign-in code and its PKCE verifier: never printed.
struct JsonPayload {
    // Belongs together with codeVerifier. Under PKCE the server checks the verifier against the
    // challenge sent when the sign-in began, so a code from one attempt does not go with the
    // verifier of another.
    QString code;
    QString codeVerifier;
    std::optional<QString> device {};
    // Names the workspace the session is for, when the caller already knows it. SwitchWorkspace
    // takes the same key, but there it is required.
    std::optional<QString> tenantId {};
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        // secretKey marks the two members that must stay out of printed text, while device and
        // tenant_id are ordinary keys. A new sensitive member needs secretKey as well.
        return Wire::keys(Wire::secretKey(u"code", &JsonPayload::code),
                          Wire::secretKey(u"code_verifier", &JsonPayload::codeVerifier),
                          Wire::key(u"device", &JsonPayload::device),
                          Wire::key(u"tenant_id", &JsonPayload::tenantId));
    }
};
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Session>, BadRequest, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace CreateSession

namespace JoinWaitlist {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"joinWaitlist";
// Success is status 202, spelled as Case<202, ...> in the Output where the other calls use named
// cases. TooManyRequests is declared too, so a caller should be ready to wait before trying again.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/waitlist"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct JsonPayload {
    enum class LanguagePayload { en, nb };
    // enumTable is overloaded twice in this struct. The enum type of the unnamed parameter decides
    // which table is used, so the two do not clash.
    friend constexpr auto enumTable(LanguagePayload)
    {
        return std::array {EnumName {LanguagePayload::en, u"en"}, EnumName {LanguagePayload::nb, u"nb"}};
    }
    enum class PlatformPayload { mac, windows, other };
    friend constexpr auto enumTable(PlatformPayload)
    {
        return std::array {EnumName {PlatformPayload::mac, u"mac"}, EnumName {PlatformPayload::windows, u"windows"},
                           EnumName {PlatformPayload::other, u"other"}};
    }
    QString email;
    std::optional<QString> company {};
    // Neither this nor platform is optional. A body left at its defaults says en and mac, the
    // enumerators of value zero, so set both from what is really known.
    LanguagePayload language {};
    PlatformPayload platform {};
    std::optional<QString> website {};
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"email", &JsonPayload::email), Wire::key(u"company", &JsonPayload::company),
                          Wire::key(u"language", &JsonPayload::language),
                          Wire::key(u"platform", &JsonPayload::platform),
                          Wire::key(u"website", &JsonPayload::website));
    }
};
// Has no member besides a status with one value, so the answer tells that the request was taken
// but not whether the address was new.
struct Joined {
    enum class StatusPayload { joined };
    friend constexpr auto enumTable(StatusPayload)
    {
        return std::array {EnumName {StatusPayload::joined, u"joined"}};
    }
    StatusPayload status {};
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"status", &Joined::status)); }
};
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<OpenAPI::Case<202, OpenAPI::JsonResponse<Joined>>, BadRequest, UnprocessableContent,
                               TooManyRequests>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace JoinWaitlist

namespace EndSession {
inline constexpr QStringView id = u"endSession";
// The word current stands where an id would be. The session that ends is the one the request is
// made with, so this call has no means to name another.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::delete_, u"/v1/sessions/current"};
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<NoContent, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace EndSession

namespace CreateWorkspace {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"createWorkspace";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/workspaces"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Starts from a code and verifier as CreateSession does, and also ends in a Session, but has a
// company name where that one has a tenant id. An OAuth code is good for one use, so send it to
// one of the two calls and not to both.
struct JsonPayload {
    QString code;
    QString codeVerifier;
    QString companyName;
    std::optional<QString> device {};
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        // The code and verifier carry the same secret mark as in CreateSession. The two lists are
        // separate, so a change to one has to be made in the other by hand.
        return Wire::keys(Wire::secretKey(u"code", &JsonPayload::code),
                          Wire::secretKey(u"code_verifier", &JsonPayload::codeVerifier),
                          Wire::key(u"company_name", &JsonPayload::companyName),
                          Wire::key(u"device", &JsonPayload::device));
    }
};
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Created<S::Session>, BadRequest, Unauthorized, Forbidden, NotFound, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace CreateWorkspace

namespace ListMyWorkspaces {
inline constexpr QStringView id = u"listMyWorkspaces";
// Forbidden and NotFound are declared as well as Unauthorized, so having no list to show is not
// the same as an empty list and needs its own handling.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/me/workspaces"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Items<S::WorkspaceChoice>>, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListMyWorkspaces

namespace CreateAnotherWorkspace {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"createAnotherWorkspace";
// Shares its path with ListMyWorkspaces and differs by method. The body has no code or verifier,
// so the caller is known by its credentials alone. Output is an alias of CreateWorkspace::Output:
// success is again Created with a Session, and changes there apply here.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/me/workspaces"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct JsonPayload {
    QString companyName;
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"company_name", &JsonPayload::companyName)); }
};
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = CreateWorkspace::Output;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace CreateAnotherWorkspace

namespace SwitchWorkspace {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"switchWorkspace";
// Acts on the session the request is made with. The answer is an S::Session, the type
// CreateSession returns, so the same code can take it in.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/sessions/current/switch"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct JsonPayload {
    // Required here, where CreateSession has it optional, because a switch without a target would
    // say nothing.
    QString tenantId;
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"tenant_id", &JsonPayload::tenantId)); }
};
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Session>, BadRequest, Unauthorized, Forbidden, NotFound, Conflict>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace SwitchWorkspace

namespace UpdateWorkspace {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"updateWorkspace";
// Singular, for the workspace the caller is in; the plural path creates one. PATCH fits the body,
// in which every member is optional: setting only timeZone asks for that one change.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::patch, u"/v1/workspace"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct JsonPayload {
    // A separate type from JoinWaitlist's LanguagePayload, which has only two of these names. A
    // value of one does not convert to the other, and adding to one does not extend the other.
    enum class ContentLanguagePayload { en, nb, nn, sv, da, fi, de, nl, fr, es };
    friend constexpr auto enumTable(ContentLanguagePayload)
    {
        using L = ContentLanguagePayload;
        // Ten entries for ten enumerators. A forgotten one would not stop the build, because the
        // array takes its length from what is listed.
        return std::array {EnumName {L::en, u"en"}, EnumName {L::nb, u"nb"}, EnumName {L::nn, u"nn"},
                           EnumName {L::sv, u"sv"}, EnumName {L::da, u"da"}, EnumName {L::fi, u"fi"},
                           EnumName {L::de, u"de"}, EnumName {L::nl, u"nl"}, EnumName {L::fr, u"fr"},
                           EnumName {L::es, u"es"}};
    }
    std::optional<QString> name {};
    // Unset and false differ: false asks for approval to be switched off, unset does not mention
    // it.
    std::optional<bool> requireApproval {};
    std::optional<ContentLanguagePayload> contentLanguage {};
    std::optional<QString> timeZone {};
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"name", &JsonPayload::name),
                          Wire::key(u"require_approval", &JsonPayload::requireApproval),
                          Wire::key(u"content_language", &JsonPayload::contentLanguage),
                          Wire::key(u"time_zone", &JsonPayload::timeZone));
    }
};
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Me>, BadRequest, Unauthorized, Forbidden, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace UpdateWorkspace

namespace ListInvites {
inline constexpr QStringView id = u"listInvites";
// Same path as CreateInvite, which posts to it. Both answer with S::Invite, as Items here and as a
// single one there, so a new invite can be added to a list already read.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/invites"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Items<S::Invite>>, Unauthorized, Forbidden>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListInvites

namespace CreateInvite {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"createInvite";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/invites"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct JsonPayload {
    QString email;
    // Not optional, so an invite always states a role. Left alone it is the default value of
    // S::Role, so set it from an actual choice.
    S::Role role {};
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"email", &JsonPayload::email), Wire::key(u"role", &JsonPayload::role));
    }
};
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Created<S::Invite>, BadRequest, Unauthorized, Forbidden, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace CreateInvite

namespace RevokeInvite {
inline constexpr QStringView id = u"revokeInvite";
// Takes the invite's id, although the invite was made from an e-mail address. Success is empty, so
// a caller that shows the list removes the entry itself or reads the list again.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::delete_, u"/v1/invites/{}"};
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<NoContent, BadRequest, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace RevokeInvite

} // namespace wenlo::Operations
