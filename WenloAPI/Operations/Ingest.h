#pragma once

// Table-driven: each operation is declared once here and sent by the one
// generic client (WenloAPI/Client/GenericClient.h).
// The server's integration side of a connection: raw items pushed into it,
// the mappings of its source objects, and its sync streams. The inline
// payloads are the ones in SessionPayloads.h and ObjectPayloads.h.

#include "WenloAPI/Operations/ObjectPayloads.h"
#include "WenloAPI/Operations/SessionPayloads.h"
#include "WenloAPI/Runtime/OperationInput.h"

namespace wenlo::Operations {

namespace S = Components::Schemas;
using namespace OpenAPI::Cases;
using OpenAPI::HttpMethod;

// A connection and one of its source objects, as ListMappings names them.
struct SourceObjectPath {
    QString id;
    QString sourceObject;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &SourceObjectPath::id),
                          Wire::key(u"source_object", &SourceObjectPath::sourceObject));
    }
};

namespace PushRaw {
inline constexpr QStringView id = u"pushRaw";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/connections/{}/raw"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = InputJsonPayload;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
// 413: the batch is larger than the server takes; the client sets no bound.
using Output = OpenAPI::Output<Ok<S::PushResult>, BadRequest, Unauthorized, Forbidden, NotFound, ContentTooLarge,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace PushRaw

namespace ListMappings {
inline constexpr QStringView id = u"listMappings";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/connections/{}/mappings"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = OkJsonPayload;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<JsonPayload>, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListMappings

namespace SetMapping {
inline constexpr QStringView id = u"setMapping";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::put, u"/v1/connections/{}/mappings/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = OkJsonPayload;
// The mapping itself is the body, not wrapped in an object.
using Input = OpenAPI::PathBodyInput<SourceObjectPath, OpenAPI::JsonBody<S::Mapping>, AcceptableContentType>;
using Output =
    OpenAPI::Output<Ok<JsonPayload>, BadRequest, Unauthorized, Forbidden, NotFound, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace SetMapping

namespace PreviewMapping {
inline constexpr QStringView id = u"previewMapping";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/connections/{}/mappings/{}/preview"};
using AcceptableContentType = OpenAPI::StandardContentType;
// How many previewed records at most; the server's bound when absent.
struct Query {
    std::optional<qint64> limit {};
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"limit", &Query::limit)); }
};
using JsonPayload = OkJsonPayload;
using Input = OpenAPI::PathQueryBodyInput<SourceObjectPath, Query, OpenAPI::JsonBody<S::Mapping>, AcceptableContentType>;
using Output =
    OpenAPI::Output<Ok<JsonPayload>, BadRequest, Unauthorized, Forbidden, NotFound, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace PreviewMapping

namespace ReplayMapping {
inline constexpr QStringView id = u"replayMapping";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/connections/{}/mappings/{}/replay"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<SourceObjectPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::ReplayResult>, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ReplayMapping

namespace ListStreams {
inline constexpr QStringView id = u"listStreams";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/connections/{}/streams"};
using AcceptableContentType = OpenAPI::StandardContentType;
using JsonPayload = OkJsonPayload;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<JsonPayload>, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListStreams

namespace ResyncStream {
inline constexpr QStringView id = u"resyncStream";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/connections/{}/streams/{}/resync"};
// The server only accepts the request (202, no content): only a problem
// document can come back.
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
struct Path {
    QString id;
    QString stream;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &Path::id), Wire::key(u"stream", &Path::stream));
    }
};
using JsonPayload = InputJsonPayload;
// Without a body the server picks the starting point; with one whose `from`
// is absent, the empty object is sent.
using Input = OpenAPI::PathBodyInput<Path, std::optional<OpenAPI::JsonBody<JsonPayload>>, AcceptableContentType>;
using Output = OpenAPI::Output<OpenAPI::Case<202, OpenAPI::EmptyResponse>, BadRequest, Unauthorized, Forbidden,
                               NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ResyncStream

} // namespace wenlo::Operations
