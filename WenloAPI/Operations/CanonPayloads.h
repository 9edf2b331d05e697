#pragma once

// Inline payloads of the health, entry, draft, open-question, conversation
// and sign-in operations, and the status filters of their lists.

#include "WenloAPI/Operations/InlinePayloads.h"
#include "WenloAPI/Schemas/Conversations.h"
#include "WenloAPI/Schemas/Coverage.h"
#include "WenloAPI/Schemas/Drafts.h"
#include "WenloAPI/Schemas/Entities.h"
#include "WenloAPI/Schemas/ObjectCatalogue.h"
#include "WenloAPI/Schemas/Workspace.h"

namespace wenlo::Operations {

namespace Health {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    // One case only, so it takes no part in equality.
    enum class StatusPayload { ok };
    friend constexpr auto enumTable(StatusPayload) { return std::array {EnumName {StatusPayload::ok, u"ok"}}; }

    StatusPayload status = StatusPayload::ok;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"status", &OkJsonPayload::status)); }
};
} // namespace Health

namespace ListEntities {
WENLO_WIRE_OPERATORS

using OkJsonPayload = PagePayload<Components::Schemas::Entity>;

enum class QueryStatusPayload { active, archived, all };
constexpr auto enumTable(QueryStatusPayload)
{
    using enum QueryStatusPayload;
    return std::array {EnumName {active, u"active"}, EnumName {archived, u"archived"}, EnumName {all, u"all"}};
}
} // namespace ListEntities

namespace ChangeEntityType {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QString _type;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"type", &InputJsonPayload::_type)); }
};
} // namespace ChangeEntityType

namespace ListOpenQuestions {
WENLO_WIRE_OPERATORS

using OkJsonPayload = PagePayload<Components::Schemas::OpenQuestion>;

enum class QueryStatusPayload { open, answered, dismissed, all };
constexpr auto enumTable(QueryStatusPayload)
{
    using enum QueryStatusPayload;
    return std::array {EnumName {open, u"open"}, EnumName {answered, u"answered"}, EnumName {dismissed, u"dismissed"},
                       EnumName {all, u"all"}};
}
} // namespace ListOpenQuestions

namespace ListDrafts {
WENLO_WIRE_OPERATORS

using OkJsonPayload = PagePayload<Components::Schemas::Draft>;

enum class QueryStatusPayload { pending, accepted, dismissed, superseded, all };
constexpr auto enumTable(QueryStatusPayload)
{
    using enum QueryStatusPayload;
    return std::array {EnumName {pending, u"pending"}, EnumName {accepted, u"accepted"},
                       EnumName {dismissed, u"dismissed"}, EnumName {superseded, u"superseded"},
                       EnumName {all, u"all"}};
}
} // namespace ListDrafts

namespace ListEntityTypes {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::EntityType>;
} // namespace ListEntityTypes

namespace ListObjectTypes {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::ObjectType>;
} // namespace ListObjectTypes

namespace ListRelationKinds {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::RelationKind>;
} // namespace ListRelationKinds

namespace ListVersions {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::Version>;
} // namespace ListVersions

namespace AcceptDraft {
WENLO_WIRE_OPERATORS

// The accepted draft and the entry it made or changed.
struct OkJsonPayload {
    Components::Schemas::Draft draft;
    Components::Schemas::Entity entity;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"draft", &OkJsonPayload::draft), Wire::key(u"entity", &OkJsonPayload::entity));
    }
};
} // namespace AcceptDraft

namespace ListConversations {
WENLO_WIRE_OPERATORS

using OkJsonPayload = PagePayload<Components::Schemas::Conversation>;
} // namespace ListConversations

namespace AppendConversationMessages {
WENLO_WIRE_OPERATORS

struct InputJsonPayload {
    QList<Components::Schemas::NewConversationMessage> messages;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"messages", &InputJsonPayload::messages)); }
};

using CreatedJsonPayload = ItemsPayload<Components::Schemas::ConversationMessage>;
} // namespace AppendConversationMessages

namespace ListAPIKeys {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::APIKey>;
} // namespace ListAPIKeys

namespace ListAuditLog {
WENLO_WIRE_OPERATORS

// Pages by entry number rather than by cursor.
struct OkJsonPayload {
    QList<Components::Schemas::AuditEntry> items;
    std::optional<qint64> nextBefore;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"items", &OkJsonPayload::items),
                          Wire::key(u"next_before", &OkJsonPayload::nextBefore));
    }
};
} // namespace ListAuditLog

namespace ListMembers {
WENLO_WIRE_OPERATORS

using OkJsonPayload = ItemsPayload<Components::Schemas::Member>;
} // namespace ListMembers

namespace ListSignInProviders {
WENLO_WIRE_OPERATORS

struct OkJsonPayload {
    struct ItemsPayloadPayload {
        QString id;
        QString name;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"id", &ItemsPayloadPayload::id), Wire::key(u"name", &ItemsPayloadPayload::name));
        }
    };

    QList<ItemsPayloadPayload> items;

    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"items", &OkJsonPayload::items)); }
};
} // namespace ListSignInProviders

namespace CreateSession {
WENLO_WIRE_OPERATORS

// The sign-in code and its PKCE verifier: never printed.
struct InputJsonPayload {
    QString code;
    QString codeVerifier;
    std::optional<QString> device;
    std::optional<QString> tenantId;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        using P = InputJsonPayload;
        return Wire::keys(Wire::secretKey(u"code", &P::code), Wire::secretKey(u"code_verifier", &P::codeVerifier),
                          Wire::key(u"device", &P::device), Wire::key(u"tenant_id", &P::tenantId));
    }
};
} // namespace CreateSession

} // namespace wenlo::Operations
