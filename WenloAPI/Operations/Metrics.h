/*
 * Binds four operations to their HTTP method, path, input and output types at compile time; no
 * request is built or sent here. The bodies called InputJsonPayload and OkJsonPayload come from
 * ObjectPayloads.h, which opens the same namespaces before this header adds to them, so the
 * namespace names in both headers must match exactly. Each OperationSpec takes the addresses of id
 * and endpoint as template arguments, which works because both are inline constexpr variables with
 * static storage.
 */
#pragma once

// Table-driven: each operation is declared once here and sent by the one
// generic client (WenloAPI/Client/GenericClient.h).
// Metric queries and the source records that connections delivered.

#include "WenloAPI/Operations/ObjectPayloads.h"
#include "WenloAPI/Runtime/OperationInput.h"
#include "WenloAPI/Schemas/Metrics.h"
#include "WenloAPI/Schemas/Streams.h"

namespace wenlo::Operations {

namespace S = Components::Schemas;
using namespace OpenAPI::Cases;
using OpenAPI::HttpMethod;

namespace QueryMetric {
inline constexpr QStringView id = u"queryMetric";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/metrics/query"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<InputJsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::MetricResult>, BadRequest, Unauthorized, NotFound, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace QueryMetric

namespace ListRecords {
inline constexpr QStringView id = u"listRecords";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/records"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Each item is optional, so Query {} is a valid query that sets nothing. The two booleans have
// three states: issues left unset is not the same value as issues = false.
struct Query {
    // Its wire name is "type", without the underscore. wireKeys() joins the two names, so renaming
    // the member leaves the request unchanged.
    std::optional<QString> _type {};
    std::optional<QString> connectionId {};
    std::optional<bool> issues {};
    std::optional<bool> deleted {};
    std::optional<qint64> limit {};
    std::optional<QString> cursor {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"type", &Query::_type), Wire::key(u"connection_id", &Query::connectionId),
                          Wire::key(u"issues", &Query::issues), Wire::key(u"deleted", &Query::deleted),
                          Wire::key(u"limit", &Query::limit), Wire::key(u"cursor", &Query::cursor));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, BadRequest, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListRecords

namespace GetRecord {
inline constexpr QStringView id = u"getRecord";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/records/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Record>, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetRecord

namespace GetRecordRaw {
inline constexpr QStringView id = u"getRecordRaw";
// The {} takes the id from IdPath. Here it sits inside the path, so /raw must follow it.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/records/{}/raw"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetRecordRaw

} // namespace wenlo::Operations
