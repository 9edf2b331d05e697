/*
 * Declares the HTTP calls on business objects as compile-time types, one namespace per call. Each
 * namespace binds an id, an endpoint, an Input and an Output into one Operation type, and that
 * type is what stands for the call. A caller fills the Input with path values, a query or a JSON
 * body, and the Output lists the answers the call is declared to give. Structs for queries and
 * paths tie their C++ members to wire names through wireKeys. There is no changing state to share
 * and no order of calls enforced here.
 */
#pragma once

// Table-driven: each operation is declared once here and sent by the one
// generic client (WenloAPI/Client/GenericClient.h).
// Business objects: their links to entries, lists and reads, merges, splits
// and relations, graph proposals and match groups.

#include "WenloAPI/Operations/ObjectPayloads.h"
#include "WenloAPI/Runtime/OperationInput.h"
#include "WenloAPI/Schemas/BusinessObjects.h"
#include "WenloAPI/Schemas/GraphProposals.h"
#include "WenloAPI/Schemas/MatchGroups.h"

namespace wenlo::Operations {

namespace S = Components::Schemas;
using namespace OpenAPI::Cases;
using OpenAPI::HttpMethod;

// ---------------------------------------------------------------------------
// Entry links and object reads

namespace ListEntryObjects {
// The addresses of id and endpoint are template arguments of Operation, so both need static
// storage. Being inline constexpr, each is one object across all source files that include the
// header, which makes Operation the same type everywhere. A plain constexpr would give each source
// file its own copy and so its own type.
inline constexpr QStringView id = u"listEntryObjects";
// The {} is the place of a path value, here the id of the entry whose objects are listed and not
// the id of an object.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/entities/{}/objects"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListEntryObjects

namespace LinkEntryObject {
// NoContent is the only success, so the accept type covers just the error bodies. The same pairing
// holds throughout this file: an operation that returns a payload takes StandardContentType
// instead.
inline constexpr QStringView id = u"linkEntryObject";
// Same path as ListEntryObjects, told apart by the method: GET reads the links, POST adds one. The
// object to link goes in the JSON body, while unlinking names it in the path.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/entities/{}/objects"};
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<InputJsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<NoContent, BadRequest, Unauthorized, Forbidden, NotFound, Conflict>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace LinkEntryObject

namespace UnlinkEntryObject {
inline constexpr QStringView id = u"unlinkEntryObject";
// delete_ ends in an underscore because delete is a C++ keyword. There are two places to fill,
// hence a Path of its own: entry e1 and object o7 give /v1/entities/e1/objects/o7.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::delete_, u"/v1/entities/{}/objects/{}"};
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
// The entry first, then the linked object.
struct Path {
    // Hides the namespace's id constant inside Path only. The &id in Operation is written outside
    // the struct and still means the operation's name.
    QString id;
    QString objectId;
    static constexpr auto wireKeys()
    {
        // The places in the endpoint have no names, so this order decides which value goes where.
        // Both are strings: swapping the two keys would compile and address the wrong entry and
        // object.
        return Wire::keys(Wire::key(u"id", &Path::id), Wire::key(u"object_id", &Path::objectId));
    }
};
using Input = OpenAPI::PathInput<Path, AcceptableContentType>;
using Output = OpenAPI::Output<NoContent, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace UnlinkEntryObject

namespace ListObjects {
inline constexpr QStringView id = u"listObjects";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/objects"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Every filter is optional, so a default Query is a valid request. relation and outgoing refine
// relatedTo: to follow one kind of relation out from object o7, set all three together.
struct Query {
    // The leading underscore exists only in C++; wireKeys gives the member the wire name type.
    std::optional<QString> _type {};
    std::optional<QString> q {};
    std::optional<qint64> limit {};
    // Position to go on from in a longer list, kept as a plain string that nothing here parses.
    std::optional<QString> cursor {};
    std::optional<QString> relatedTo {}; // only objects related to this one
    std::optional<QString> relation {};  // through this relation kind
    // Has three states. False is a real choice of direction and not the same as unset, so test
    // has_value() and not the value.
    std::optional<bool> outgoing {};     // in this direction
    static constexpr auto wireKeys()
    {
        // Links each member to its wire name through a member pointer. Renaming a member leaves
        // the wire as it is, as relatedTo and related_to show, but a member added without an entry
        // here has no wire name.
        return Wire::keys(Wire::key(u"type", &Query::_type), Wire::key(u"q", &Query::q),
                          Wire::key(u"limit", &Query::limit), Wire::key(u"cursor", &Query::cursor),
                          Wire::key(u"related_to", &Query::relatedTo), Wire::key(u"relation", &Query::relation),
                          Wire::key(u"outgoing", &Query::outgoing));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, BadRequest, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListObjects

namespace ObjectCounts {
inline constexpr QStringView id = u"objectCounts";
// Stands beside /v1/objects and not under it: /v1/objects/counts would have the same shape as
// /v1/objects/{} with the id counts.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/object-counts"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::HeadersInput<AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, Unauthorized>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ObjectCounts

namespace GetObject {
inline constexpr QStringView id = u"getObject";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/objects/{}"};
using AcceptableContentType = OpenAPI::StandardContentType;
// The id travels in the path and only the moment in the query, hence PathQueryInput. Leaving asOf
// unset is valid and asks for the object by id alone.
struct Query {
    std::optional<QDateTime> asOf {}; // the object as it stood then
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"as_of", &Query::asOf)); }
};
using Input = OpenAPI::PathQueryInput<OpenAPI::IdPath, Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::Object>, BadRequest, Unauthorized, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace GetObject

// ---------------------------------------------------------------------------
// Merges, splits and relations

namespace MergeObject {
inline constexpr QStringView id = u"mergeObject";
// The path names one object of the merge, and the required body says the rest. Conflict and
// UnprocessableContent are separate cases, so a caller can tell a clash with the present state
// from a body that was understood but not accepted.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/objects/{}/merge"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<InputJsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, BadRequest, Unauthorized, Forbidden, NotFound, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace MergeObject

namespace SplitObject {
inline constexpr QStringView id = u"splitObject";
// Spelled like MergeObject but not aliased to it. InputJsonPayload and OkJsonPayload are looked up
// in SplitObject first, so the same words can name other types than they do for a merge.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/objects/{}/split"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::PathBodyInput<OpenAPI::IdPath, OpenAPI::JsonBody<InputJsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, BadRequest, Unauthorized, Forbidden, NotFound, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace SplitObject

namespace UndoMerge {
inline constexpr QStringView id = u"undoMerge";
// The id is that of the merge, not of an object. Conflict is declared beside NotFound, so a merge
// that exists may still refuse to be undone.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/merges/{}/undo"};
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<NoContent, Unauthorized, Forbidden, NotFound, Conflict>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace UndoMerge

namespace AddRelation {
inline constexpr QStringView id = u"addRelation";
// The path has no place for either end of the relation, so both have to be in the body. That is
// why NotFound can come back although the path holds no id.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/relations"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<InputJsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Created<CreatedJsonPayload>, BadRequest, Unauthorized, Forbidden, NotFound,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace AddRelation

namespace EndRelation {
inline constexpr QStringView id = u"endRelation";
// Takes the relation's own id, so the objects it joins need not be named to end it.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::delete_, u"/v1/relations/{}"};
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
using Input = OpenAPI::PathInput<OpenAPI::IdPath, AcceptableContentType>;
using Output = OpenAPI::Output<NoContent, Unauthorized, Forbidden, NotFound>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace EndRelation

// ---------------------------------------------------------------------------
// Graph proposals

namespace ListGraphProposals {
inline constexpr QStringView id = u"listGraphProposals";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/graph-proposals"};
using AcceptableContentType = OpenAPI::StandardContentType;
// The two aliases give the status and kind types a name inside Query, so callers write
// Query::StatusPayload just as they would for an enum declared in the struct.
struct Query {
    using StatusPayload = QueryStatusPayload;
    using KindPayload = QueryKindPayload;
    std::optional<StatusPayload> status {};
    std::optional<KindPayload> kind {};
    std::optional<qint64> limit {};
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"status", &Query::status), Wire::key(u"kind", &Query::kind),
                          Wire::key(u"limit", &Query::limit));
    }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, Unauthorized, Forbidden, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListGraphProposals

namespace ProposeGraph {
inline constexpr QStringView id = u"proposeGraph";
// POST on the path that ListGraphProposals reads. Success is Created with the proposal in it, so
// no second read is needed to get it.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/graph-proposals"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<InputJsonPayload>, AcceptableContentType>;
using Output = OpenAPI::Output<Created<S::GraphProposal>, BadRequest, Unauthorized, Forbidden, NotFound, Conflict,
                               UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ProposeGraph

namespace AcceptGraphProposal {
inline constexpr QStringView id = u"acceptGraphProposal";
// The body is optional: the id alone is enough to accept, and a DecisionNote can go with it. An
// empty optional means no body, which is not the same as a body with an empty note.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/graph-proposals/{}/accept"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input =
    OpenAPI::PathBodyInput<OpenAPI::IdPath, std::optional<OpenAPI::JsonBody<S::DecisionNote>>, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<S::GraphProposal>, Unauthorized, Forbidden, NotFound, Conflict>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace AcceptGraphProposal

namespace RejectGraphProposal {
inline constexpr QStringView id = u"rejectGraphProposal";
// Input and Output are aliases of the accept ones, so a change there changes reject too; a case
// meant for only one of them needs a declaration of its own first. Operation is still a distinct
// type, since it is built on this namespace's id and endpoint.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/graph-proposals/{}/reject"};
using AcceptableContentType = OpenAPI::StandardContentType;
using Input = AcceptGraphProposal::Input;
using Output = AcceptGraphProposal::Output;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace RejectGraphProposal

// ---------------------------------------------------------------------------
// Match groups

namespace ListMatchGroups {
inline constexpr QStringView id = u"listMatchGroups";
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::get, u"/v1/match-groups"};
using AcceptableContentType = OpenAPI::StandardContentType;
// Unlike ListObjects there is no cursor, so a larger limit is the only way to ask for more groups.
struct Query {
    std::optional<qint64> limit {};
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"limit", &Query::limit)); }
};
using Input = OpenAPI::QueryInput<Query, AcceptableContentType>;
using Output = OpenAPI::Output<Ok<OkJsonPayload>, BadRequest, Unauthorized, Forbidden>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace ListMatchGroups

namespace DecideMatchGroups {
inline constexpr QStringView id = u"decideMatchGroups";
// No id in the path: which groups are decided, and how, is said in the body. Success brings
// nothing back, so a caller that shows the groups has to read the list again.
inline constexpr OpenAPI::Endpoint endpoint {HttpMethod::post, u"/v1/match-groups/decide"};
using AcceptableContentType = OpenAPI::ProblemOnlyContentType;
using Input = OpenAPI::BodyInput<OpenAPI::JsonBody<InputJsonPayload>, AcceptableContentType>;
using Output =
    OpenAPI::Output<NoContent, BadRequest, Unauthorized, Forbidden, Conflict, UnprocessableContent>;
using Operation = OpenAPI::OperationSpec<&id, &endpoint, Input, Output>;
} // namespace DecideMatchGroups

} // namespace wenlo::Operations
