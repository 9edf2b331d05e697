#pragma once

// Table-driven: each operation is declared once here and sent by the one
// generic client (WenloAPI/Client/GenericClient.h).
// Source documents synced from connected tools, and their review.

#include "WenloAPI/Operations/ObjectPayloads.h"
#include "WenloAPI/Runtime/OperationInput.h"
#include "WenloAPI/Schemas/Connections.h"

namespace wenlo::Operations {

namespace S = Components::Schemas;
using namespace OpenAPI::Cases;
using OpenAPI::HttpMethod;

namespace ListDocuments {
inline constexpr QStringView id = u"listDocuments";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/documents"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct Query {
    std::optional<S::DocumentStatus> status {};
    std::optional<QString> connectionId {};
    std::optional<qint64> limit {};
    std::optional<QString> cursor {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"status", &Query::status), Wire::key(u"connection_id", &Query::connectionId),
                          Wire::key(u"limit", &Query::limit), Wire::key(u"cursor", &Query::cursor));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Page<S::Document>>, BadRequest, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListDocuments

namespace GetDocument {
inline constexpr QStringView id = u"getDocument";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/documents/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::DocumentDetail>, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetDocument

namespace ReviewDocument {
inline constexpr QStringView id = u"reviewDocument";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/documents/{}/review"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Review only drafts a document or sets it aside; "new" and "removed"
// are the server's own states. Closed: an undeclared key fails.
using JsonPayload = InputJsonPayload;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::DocumentDetail>, BadRequest, Unauthorized, Forbidden, NotFound,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ReviewDocument

} // namespace wenlo::Operations
