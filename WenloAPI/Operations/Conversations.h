/*
 * Describes the saved-conversation endpoints as compile-time types, with no code that sends
 * anything itself. Each namespace pairs an id and an endpoint with an Input and an Output, and
 * OperationSpec binds the four into one type. The list and append payloads come from the
 * same-named namespaces reopened in CanonPayloads.h, so the namespace names must match there.
 * Output spells out the statuses an operation declares, and these differ: listing and creating
 * include Forbidden, while the operations on one conversation do not.
 */
#pragma once

// Table-driven: each operation is declared once here and sent by the one
// generic client (WenloAPI/Client/GenericClient.h).
// Saved conversations with the assistant and their messages.

#include "WenloAPI/Operations/CanonPayloads.h"
#include "WenloAPI/Runtime/OperationInput.h"
#include "WenloAPI/Schemas/Conversations.h"

namespace wenlo::Operations {

namespace S = Components::Schemas;
using namespace OpenAPI::Cases;
using OpenAPI::HttpMethod;

namespace ListConversations {
// OperationSpec takes the addresses of id and endpoint as template arguments, so both need static
// storage; inline gives every translation unit the same object and thus the same Operation type.
inline constexpr QStringView id = u"listConversations";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/conversations"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Both fields start out empty, so a first page can be asked for without a limit or cursor.
struct Query {
    std::optional<qint64> limit {};
    std::optional<QString> cursor {};
    static constexpr auto wireKeys()
    {
        // Ties each member to its wire name; a new query field needs an entry here as well as a
        // member.
        return Wire::keys(Wire::key(u"limit", &Query::limit), Wire::key(u"cursor", &Query::cursor));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, BadRequest, Unauthorized, Forbidden>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListConversations

namespace CreateConversation {
// The optional wraps the whole JsonBody, so a conversation can be created with no body at all.
inline constexpr QStringView id = u"createConversation";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/conversations"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::BodyInput<std::optional<OpenAPI::JsonBody<S::ConversationChange>>, AcceptableContentType>;
using Output = OpenAPI::Output<Created<S::Conversation>, Unauthorized, Forbidden, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace CreateConversation

namespace GetConversation {
inline constexpr QStringView id = u"getConversation";
// The single {} is the place of the id from IdPath: id "c1" gives /v1/conversations/c1.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/conversations/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::ConversationDetail>, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetConversation

namespace UpdateConversation {
// Takes the same ConversationChange as creation, but here the body is required. The answer is a
// Conversation, not the ConversationDetail that GetConversation returns.
inline constexpr QStringView id = u"updateConversation";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::patch, u"/v1/conversations/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input =
    OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<S::ConversationChange>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Conversation>, Unauthorized, NotFound, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace UpdateConversation

namespace DeleteConversation {
inline constexpr QStringView id = u"deleteConversation";
// Success is NoContent, so the accepted content type covers problem documents only.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::delete_, u"/v1/conversations/{}"};
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<NoContent, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace DeleteConversation

namespace AppendConversationMessages {
// The new messages travel as a list under the "messages" key of a closed object, and the answer
// holds ConversationMessage items rather than the conversation.
inline constexpr QStringView id = u"appendConversationMessages";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/conversations/{}/messages"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<InputJsonPayload>, AcceptableContentType>;
using Output =
    OpenAPI::Output<Created<CreatedJsonPayload>, BadRequest, Unauthorized, NotFound, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace AppendConversationMessages

} // namespace wenlo::Operations
