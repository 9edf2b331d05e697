#pragma once

// Table-driven: each operation is declared once here and sent by the one
// generic client (WenloAPI/Client/GenericClient.h).
// Connectors and the workspace's connections: the catalogue, the connections
// themselves, their sync, the tool's sign-in, tokens and folders. The inline
// payloads are the ones in SessionPayloads.h.

#include "WenloAPI/Operations/SessionPayloads.h"
#include "WenloAPI/Runtime/OperationInput.h"

namespace wenlo::Operations {

namespace S = Components::Schemas;
using namespace OpenAPI::Cases;
using OpenAPI::HttpMethod;

namespace ListConnectors {
inline constexpr QStringView id = u"listConnectors";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/connectors"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = OkJsonPayload;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<JsonPayload>, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListConnectors

namespace ListConnections {
inline constexpr QStringView id = u"listConnections";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/connections"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = OkJsonPayload;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<JsonPayload>, Unauthorized, Forbidden>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListConnections

namespace CreateConnection {
inline constexpr QStringView id = u"createConnection";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/connections"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = InputJsonPayload;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
// The new connection comes whole in the body; no location header.
using Output = OpenAPI::Output<Created<S::Connection>, BadRequest, Unauthorized, Forbidden, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace CreateConnection

namespace GetConnection {
inline constexpr QStringView id = u"getConnection";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/connections/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Connection>, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetConnection

namespace UpdateConnection {
inline constexpr QStringView id = u"updateConnection";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::patch, u"/v1/connections/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = InputJsonPayload;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output =
    OpenAPI::Output<Ok<S::Connection>, BadRequest, Unauthorized, Forbidden, NotFound, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace UpdateConnection

namespace DeleteConnection {
inline constexpr QStringView id = u"deleteConnection";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::delete_, u"/v1/connections/{}"};
// The success answer has no content: only a problem document can come back.
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<NoContent, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace DeleteConnection

namespace SyncConnection {
inline constexpr QStringView id = u"syncConnection";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/connections/{}/sync"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Connection>, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace SyncConnection

namespace StartConnectionSignIn {
inline constexpr QStringView id = u"startConnectionSignIn";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/connections/{}/sign-in"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = OkJsonPayload;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
// 503: the tool's sign-in is not set up on the server.
using Output = OpenAPI::Output<Ok<JsonPayload>, Unauthorized, Forbidden, NotFound, UnprocessableContent,
                               ServiceUnavailable>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace StartConnectionSignIn

namespace SetConnectionToken {
inline constexpr QStringView id = u"setConnectionToken";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::put, u"/v1/connections/{}/token"};
using AcceptableContentType = OpenAPI::StandardContentType;
// The token is a credential: debug prints and client errors mask it.
using JsonPayload = InputJsonPayload;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output =
    OpenAPI::Output<Ok<S::Connection>, BadRequest, Unauthorized, Forbidden, NotFound, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace SetConnectionToken

namespace ListConnectionFolders {
inline constexpr QStringView id = u"listConnectionFolders";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/connections/{}/folders"};
using AcceptableContentType = OpenAPI::StandardContentType;
// One level at a time: the children of `parent`, or the first level.
struct Query {
    std::optional<QString> parent {};
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"parent", &Query::parent)); }
};
using JsonPayload = OkJsonPayload;
using Input = OpenAPI::PathQueryInput<OpenAPI::IdPath, Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<JsonPayload>, Unauthorized, Forbidden, NotFound, Conflict, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListConnectionFolders

} // namespace wenlo::Operations
