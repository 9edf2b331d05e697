/*
 * Describes each operation to the generic client as a set of types and constants in a namespace of
 * its own. OperationSpec ties together the id, the endpoint, the Input and the Output: serialize
 * takes the method and path template from the endpoint and the values from the Input, and
 * deserialize tries the Output's cases by status. An answer with a status that an Output does not
 * list still arrives, as its undocumented case. Query and path records name their members through
 * wireKeys, whose order is also the order in the URL.
 */
#pragma once

// Table-driven: each operation is declared once here and sent by the one
// generic client (WenloAPI/Client/GenericClient.h).
// Canon and review: entries, type changes, the type catalogue, versions,
// coverage, source changes, open questions and drafts.

#include "WenloAPI/Operations/CanonPayloads.h"
#include "WenloAPI/Runtime/OperationInput.h"
#include "WenloAPI/Schemas/Coverage.h"
#include "WenloAPI/Schemas/Drafts.h"
#include "WenloAPI/Schemas/Entities.h"
#include "WenloAPI/Schemas/ObjectCatalogue.h"

namespace wenlo::Operations {

namespace S = Components::Schemas;
using namespace OpenAPI::Cases;
using OpenAPI::HttpMethod;

namespace ListEntities {
// Becomes the operationId that middlewares and transport receive and that a ClientError carries.
// OperationSpec takes its address, so it has to be an object with static storage.
inline constexpr QStringView id = u"listEntities";
// Without a {} slot the template is the path as it stands, and only the query is added.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/entities"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Unset members are left out of the URL. With status active and limit 50 the request goes to
// /v1/entities?status=active&limit=50.
struct Query {
    // Leaving status unset is not the same as all: the first sends no status, the second sends
    // status=all.
    enum class StatusPayload { active, archived, all };
    // Found through the enum type of its argument, which is why the parameter has no name. A new
    // enumerator needs its row here, or it has no text for the wire.
    friend constexpr auto enumTable(StatusPayload)
    {
        return std::array {EnumName {StatusPayload::active, u"active"},
                           EnumName {StatusPayload::archived, u"archived"}, EnumName {StatusPayload::all, u"all"}};
    }
    // The leading underscore exists in C++ only; the key sent is type, as wireKeys says.
    std::optional<QString> _type {};
    std::optional<StatusPayload> status {};
    std::optional<QString> q {};
    std::optional<bool> pending {};
    std::optional<qint64> limit {};
    std::optional<QString> cursor {};
    // The list decides what is sent: a member added to the struct but not here would be silently
    // left out of the query.
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"type", &Query::_type), Wire::key(u"status", &Query::status),
                          Wire::key(u"q", &Query::q), Wire::key(u"pending", &Query::pending),
                          Wire::key(u"limit", &Query::limit), Wire::key(u"cursor", &Query::cursor));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Page<S::Entity>>, BadRequest, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListEntities

namespace CreateEntity {
inline constexpr QStringView id = u"createEntity";
// Shares its path with ListEntities; the method alone tells the two apart.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/entities"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<S::CreateEntity>, AcceptableContentType>;
// The address of the new entry, when the answer names it.
struct CreatedHeaders {
    // Unset when the answer has no such header, so a caller must not count on it even after a
    // successful creation.
    std::optional<QString> location {};
    // Called by the reader for JsonResponseWithHeaders before the body is decoded. A 200 would
    // match no case of this Output, as the entry is expected with 201.
    static CreatedHeaders read(const OpenAPI::HeaderFields &fields);
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"location", &CreatedHeaders::location)); }
};
using Output = OpenAPI::Output<OpenAPI::Case<201, OpenAPI::JsonResponseWithHeaders<S::Entity, CreatedHeaders>>,
                               BadRequest, Unauthorized, Forbidden, Conflict, ContentTooLarge,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace CreateEntity

namespace GetEntity {
inline constexpr QStringView id = u"getEntity";
// The slot is filled with the value of IdPath, written through pathSegment.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/entities/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Entity>, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetEntity

namespace UpdateEntity {
inline constexpr QStringView id = u"updateEntity";
// Same path as GetEntity, but with a JSON body that is not optional, so it is written on every
// call.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::patch, u"/v1/entities/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<S::UpdateEntity>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Entity>, BadRequest, Unauthorized, Forbidden, NotFound, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace UpdateEntity

namespace VerifyEntity {
inline constexpr QStringView id = u"verifyEntity";
// A POST without a body: PathInput has only the path here, so serialize sets neither Content-Type
// nor Content-Length.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/entities/{}/verify"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Entity>, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace VerifyEntity

namespace PreviewTypeChange {
inline constexpr QStringView id = u"previewTypeChange";
// The read-only counterpart of ChangeEntityType on the same path: here the target type goes in the
// query of a GET, there in the body of a POST.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/entities/{}/type-change"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct Query {
    // Not optional, so it is always sent; left empty, it still gives ?to= in the URL.
    QString to; // the key of the entry type to move to
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"to", &Query::to)); }
};
using Input = OpenAPI::PathQueryInput<OpenAPI::IdPath, Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::TypeChange>, BadRequest, Unauthorized, NotFound, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace PreviewTypeChange

namespace ChangeEntityType {
// ChangeEntityType and AcceptDraft are the two namespaces here that declare a JSON body record of
// their own, and both start with this macro.
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"changeEntityType";
// Conflict is listed here but not for PreviewTypeChange, so a caller has to handle it for the
// change even after a preview that succeeded.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/entities/{}/type-change"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct JsonPayload {
    // Sent under the key type, the same name that the filter of ListEntities uses in its query.
    QString _type;
    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"type", &JsonPayload::_type)); }
};
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<JsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Entity>, BadRequest, Unauthorized, Forbidden, NotFound, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ChangeEntityType

namespace ListEntityTypes {
inline constexpr QStringView id = u"listEntityTypes";
// Takes no path, query or body, so the input carries headers only. The answer is an Items list,
// not a Page, and the input offers no cursor.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/entity-types"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Items<S::EntityType>>, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListEntityTypes

namespace GetEntityType {
inline constexpr QStringView id = u"getEntityType";
// Uses KeyPath where entries use IdPath: a type is addressed by its key.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/entity-types/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::KeyPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::EntityType>, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetEntityType

namespace ListObjectTypes {
inline constexpr QStringView id = u"listObjectTypes";
// The success payload is a record of its own rather than the Items list that ListEntityTypes
// returns.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/object-types"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListObjectTypes

namespace GetObjectType {
inline constexpr QStringView id = u"getObjectType";
// Same shape as GetEntityType, with a key in the path and the same error cases, but under another
// collection and with another payload.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/object-types/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::KeyPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::ObjectType>, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetObjectType

namespace ListRelationKinds {
inline constexpr QStringView id = u"listRelationKinds";
// Headers are the whole input, so the request path is always the template itself.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/relation-kinds"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListRelationKinds

namespace ListVersions {
inline constexpr QStringView id = u"listVersions";
// The id in the path is that of the entry, not of a version. A NotFound is a documented case here,
// unlike in the listings without a path.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/entities/{}/versions"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Items<S::Version>>, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListVersions

namespace ProposeVersion {
inline constexpr QStringView id = u"proposeVersion";
// Posts to the path that ListVersions reads. Success is the Created case, not Ok, so code that
// looks for Ok in the output will not find it.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/entities/{}/versions"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<S::ProposeVersion>, AcceptableContentType>;
using Output = OpenAPI::Output<Created<S::Version>, BadRequest, Unauthorized, Forbidden, NotFound, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ProposeVersion

// The entry and the number of the version to decide on.
struct VersionPath {
    // Must come first in wireKeys as well, because the first slot of the templates below is the
    // entry's.
    QString id;
    // A path value is always written, so a version that was not set goes out as 0.
    qint64 version = 0;
    static constexpr auto wireKeys()
    {
        // Fills the slots by position. Swapping the two entries would still compile, but would ask
        // for /v1/entities/3/versions/e1 instead of /v1/entities/e1/versions/3.
        return Wire::keys(Wire::key(u"id", &VersionPath::id), Wire::key(u"version", &VersionPath::version));
    }
};

namespace ApproveVersion {
// The JSON body is optional here: left unset, the POST carries no body and no content headers.
inline constexpr QStringView id = u"approveVersion";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/entities/{}/versions/{}/approve"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input =
    OpenAPI::PathBodyInput<VersionPath, std::optional<OpenAPI::JsonBody<S::Review>>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Version>, Unauthorized, Forbidden, NotFound, Conflict>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ApproveVersion

namespace RejectVersion {
// Input and Output are the very types of ApproveVersion, so a change there also applies here, and
// the compiler cannot tell an input meant for one from an input meant for the other. Only the
// Operation keeps them apart.
inline constexpr QStringView id = u"rejectVersion";
// Has the same two slots as the approve template, which the shared VersionPath requires.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/entities/{}/versions/{}/reject"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = ApproveVersion::Input;
using Output = ApproveVersion::Output;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace RejectVersion

namespace GetCoverage {
inline constexpr QStringView id = u"getCoverage";
// The input has no filter to set; a caller that wants a part of the result has to pick it out of
// the answer.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/coverage"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Coverage>, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetCoverage

namespace ListSourceChanges {
inline constexpr QStringView id = u"listSourceChanges";
// No BadRequest is listed, although the query has a filter; such an answer would come back as
// undocumented.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/source-changes"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct Query {
    // Unset, it leaves the path without any query, as it is the one parameter here.
    std::optional<QString> _type {};
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"type", &Query::_type)); }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::SourceChangeList>, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListSourceChanges

namespace ListOpenQuestions {
inline constexpr QStringView id = u"listOpenQuestions";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/open-questions"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Each member is optional and they can be combined; those that are set follow one another in
// wireKeys order, joined by '&'.
struct Query {
    // A type of its own, separate from the StatusPayload of ListEntities and ListDrafts, so the
    // status of one listing cannot be passed to another by mistake.
    enum class StatusPayload { open, answered, dismissed, all };
    // Keeps the wire texts next to the enumerators; both have to change together when a status is
    // added or renamed.
    friend constexpr auto enumTable(StatusPayload)
    {
        return std::array {EnumName {StatusPayload::open, u"open"},
                           EnumName {StatusPayload::answered, u"answered"},
                           EnumName {StatusPayload::dismissed, u"dismissed"}, EnumName {StatusPayload::all, u"all"}};
    }
    std::optional<StatusPayload> status {};
    // Camel case in C++, entity_id on the wire. The key in wireKeys is what is sent, so the member
    // can be renamed without changing the request.
    std::optional<QString> entityId {};
    std::optional<QString> _type {};
    std::optional<QString> assignee {};
    std::optional<qint64> limit {};
    std::optional<QString> cursor {};
    static constexpr auto wireKeys()
    {
        // With status open, an entityId of e1 and limit 20 the query is
        // ?status=open&entity_id=e1&limit=20.
        return Wire::keys(Wire::key(u"status", &Query::status), Wire::key(u"entity_id", &Query::entityId),
                          Wire::key(u"type", &Query::_type), Wire::key(u"assignee", &Query::assignee),
                          Wire::key(u"limit", &Query::limit), Wire::key(u"cursor", &Query::cursor));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Page<S::OpenQuestion>>, BadRequest, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListOpenQuestions

namespace CreateOpenQuestion {
inline constexpr QStringView id = u"createOpenQuestion";
// Shares its path with ListOpenQuestions and differs in method. Conflict is not among the cases,
// unlike for ProposeDraft.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/open-questions"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<S::CreateOpenQuestion>, AcceptableContentType>;
using Output =
    OpenAPI::Output<Created<S::OpenQuestion>, BadRequest, Unauthorized, Forbidden, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace CreateOpenQuestion

namespace GetOpenQuestion {
inline constexpr QStringView id = u"getOpenQuestion";
// One slot for IdPath and no query; the answer holds a single question rather than a Page.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/open-questions/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::OpenQuestion>, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetOpenQuestion

namespace UpdateOpenQuestion {
inline constexpr QStringView id = u"updateOpenQuestion";
// Like UpdateEntity a PATCH with a required body, but without a Conflict case.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::patch, u"/v1/open-questions/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input =
    OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<S::UpdateOpenQuestion>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::OpenQuestion>, BadRequest, Unauthorized, Forbidden, NotFound,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace UpdateOpenQuestion

namespace ListDrafts {
inline constexpr QStringView id = u"listDrafts";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/drafts"};
using AcceptableContentType = OpenAPI::StandardContentType;
struct Query {
    // superseded has no counterpart among the statuses of open questions. As there, all is a value
    // to be sent and not the same as leaving the filter unset.
    enum class StatusPayload { pending, accepted, dismissed, superseded, all };
    friend constexpr auto enumTable(StatusPayload)
    {
        return std::array {EnumName {StatusPayload::pending, u"pending"},
                           EnumName {StatusPayload::accepted, u"accepted"},
                           EnumName {StatusPayload::dismissed, u"dismissed"},
                           EnumName {StatusPayload::superseded, u"superseded"},
                           EnumName {StatusPayload::all, u"all"}};
    }
    // Unset, nothing about status is sent, and the choice of which drafts to return is left to the
    // server.
    std::optional<StatusPayload> status {};
    std::optional<QString> entityId {};
    std::optional<qint64> limit {};
    // Passed on as given; this client builds no cursor itself. Clearing it drops the parameter
    // from the URL.
    std::optional<QString> cursor {};
    static constexpr auto wireKeys()
    {
        // Has neither a type nor an assignee key, so drafts cannot be filtered by those as open
        // questions can.
        return Wire::keys(Wire::key(u"status", &Query::status), Wire::key(u"entity_id", &Query::entityId),
                          Wire::key(u"limit", &Query::limit), Wire::key(u"cursor", &Query::cursor));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OpenAPI::Page<S::Draft>>, BadRequest, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListDrafts

namespace ProposeDraft {
inline constexpr QStringView id = u"proposeDraft";
// Expects Created on success, and lists Conflict as an answer that callers have to deal with.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/drafts"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<S::ProposeDraft>, AcceptableContentType>;
using Output = OpenAPI::Output<Created<S::Draft>, BadRequest, Unauthorized, Forbidden, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ProposeDraft

namespace GetDraft {
inline constexpr QStringView id = u"getDraft";
// Finds the draft by its own id. The id of an entry belongs in the entityId filter of ListDrafts
// instead.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/drafts/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Draft>, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetDraft

namespace AcceptDraft {
WENLO_WIRE_OPERATORS
inline constexpr QStringView id = u"acceptDraft";
// The optional body lets a draft be accepted with nothing but its id in the path.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/drafts/{}/accept"};
using AcceptableContentType = OpenAPI::StandardContentType;
// The draft as accepted and the entry it created or changed.
struct Accepted {
    // Neither member is optional, in contrast to the query records above: both are plain values in
    // the decoded answer.
    S::Draft draft;
    S::Entity entity;
    static constexpr auto wireKeys()
    {
        // These names are the keys of the JSON object that the answer is decoded from, so they
        // follow the API and not the C++ members.
        return Wire::keys(Wire::key(u"draft", &Accepted::draft), Wire::key(u"entity", &Accepted::entity));
    }
};
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, std::optional<OpenAPI::JsonBody<S::AcceptDraft>>,
                                     AcceptableContentType>;
using Output = OpenAPI::Output<Ok<Accepted>, BadRequest, Unauthorized, Forbidden, NotFound, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace AcceptDraft

namespace DismissDraft {
inline constexpr QStringView id = u"dismissDraft";
// Takes the same kind of optional body as ApproveVersion, but with a single slot in the path.
// Success returns the draft alone, where AcceptDraft returns the entry as well.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/drafts/{}/dismiss"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input =
    OpenAPI::PathBodyInput<OpenAPI::IdPath, std::optional<OpenAPI::JsonBody<S::Review>>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Draft>, Unauthorized, Forbidden, NotFound, Conflict>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace DismissDraft

} // namespace wenlo::Operations
