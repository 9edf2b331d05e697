// Any bytes as every top-level payload type: no crash, and whatever decodes
// encodes to JSON that decodes again to an equal value that hashes alike.

#include "FuzzInput.h"

#include "WenloAPI/Operations/CanonPayloads.h"
#include "WenloAPI/Operations/OAuth.h"
#include "WenloAPI/Operations/ObjectPayloads.h"
#include "WenloAPI/Operations/SessionPayloads.h"
#include "WenloAPI/Operations/Workspace.h"
#include "WenloAPI/Runtime/Coding.h"
#include "WenloAPI/Schemas/Connections.h"
#include "WenloAPI/Schemas/Conversations.h"
#include "WenloAPI/Schemas/Coverage.h"
#include "WenloAPI/Schemas/Drafts.h"
#include "WenloAPI/Schemas/Entities.h"
#include "WenloAPI/Schemas/GraphProposals.h"
#include "WenloAPI/Schemas/Ingest.h"
#include "WenloAPI/Schemas/Metrics.h"
#include "WenloAPI/Schemas/Problem.h"
#include "WenloAPI/Schemas/Routines.h"
#include "WenloAPI/Schemas/Streams.h"
#include "WenloAPI/Schemas/Workspace.h"

using namespace wenlo;
using namespace wenlo::Components;
using namespace wenlo::Components::Schemas;

namespace {

// Takes one JSON value through T and back: decode, write as bytes, decode those bytes, compare.
// The comparison is between the two decoded values and not between the JSON texts, so members that
// T ignores, or another spelling of the same value, do not count as a difference.
template <class T>
void check(const Wire::JsonValue &json)
{
    // Without its error, as a oneOf tries an alternative: most inputs fit
    // none of the types, and making seventy errors an input was most of a run.
    const std::optional<T> decoded = Wire::tryDecode<T>(json);
    // Not fitting T is an ordinary outcome, since the same JSON is offered to every type in the
    // lists.
    if (!decoded)
        return;
    const T &value = *decoded;
    const QByteArray encoded = Wire::toJson(value);
    try {
        const T again = Wire::fromJson<T>(encoded);
        // Both hashes take the same seed, because hashes made with different seeds cannot be
        // compared. Equal values with unequal hashes would get lost in a QHash or QSet.
        if (!(again == value) || qHash(again, 1) != qHash(value, 1))
            fuzz::fail("a decoded value does not survive encoding", QString::fromUtf8(encoded));
    } catch (const Wire::DecodingError &error) {
        // These bytes came from our own encoder, so a decoding error here is a failure, while the
        // same error on the raw input merely ends the run.
        fuzz::fail("an encoded value does not decode", QString::fromUtf8(error.what()));
    }
}

// The fold runs the checks from left to right on the same parsed value. A type that does not
// decode returns from its own check only, so the types after it still get their turn.
template <class... Types>
void checkAll(const Wire::JsonValue &json)
{
    (check<Types>(json), ...);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Wire::JsonValue json;
    try {
        // The bytes are parsed once and the result is shared by all the checks below. Input that
        // is not readable JSON stops here, before any payload type sees it.
        json = Wire::readJson(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const Wire::DecodingError &) {
        return 0;
    }
    checkAll<EntityType, Fields, Entity, CreateEntity, UpdateEntity, Version, ProposeVersion, Review, Coverage,
             SourceChangeList, OpenQuestion, CreateOpenQuestion, UpdateOpenQuestion, Draft, ProposeDraft, AcceptDraft,
             Conversation, ConversationDetail, ConversationChange, NewConversationMessage, Schemas::Problem,
             Responses::OAuthErrorJsonPayload, WorkspaceAI, Me, Session, APIKey, CreatedAPIKey, CreateAPIKey,
             AuditEntry, Invite, Member, RoutineRun, Action, EmailActionInput, MailDraft, Connector, Connection,
             DocumentDetail>(json);
    checkAll<ObjectType, RelationKind, TypeChange, RawItem, PushResult, ReplayResult, Mapping, MappingVersion, SourceObject,
             Values, TypedValue, Object, ObjectSummary, GraphProposal, DecisionNote, MatchGroup, MetricDefinition,
             MetricResult, Stream, Record>(json);
    // The inline payloads that operations declare themselves.
    checkAll<Operations::ListObjects::OkJsonPayload, Operations::ListMatchGroups::OkJsonPayload,
             Operations::PreviewMapping::OkJsonPayload, Operations::GetRecordRaw::OkJsonPayload,
             Operations::SetMapping::OkJsonPayload, Operations::QueryMetric::InputJsonPayload,
             Operations::AddRelation::InputJsonPayload, Operations::DecideMatchGroups::InputJsonPayload,
             Operations::CreateSession::JsonPayload, Operations::ListAuditLog::JsonPayload,
             Operations::OauthToken::Token, Operations::RegisterOAuthClient::Registered,
             Operations::JoinWaitlist::JsonPayload, Operations::UpdateConnection::InputJsonPayload>(json);
    return 0;
}
