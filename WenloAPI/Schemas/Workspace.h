/*
 * Holds plain value structs whose fields mirror JSON objects, each with a static constexpr
 * wireKeys() that can be read without an instance. A table entry ties a snake_case key to a
 * pointer to member, so the C++ name may differ from the wire name and can be renamed without
 * touching the JSON. Structs nest through their member types: Me holds a TenantPayload and Session
 * a list of WorkspaceChoice, and those types bring their own tables. std::optional marks a field
 * whose absence must stay distinct from an empty or zero value. The structs hold data without
 * checking it, so judging the values is left to their users.
 */
#pragma once

// Table-driven: each type declares its JSON keys once (Runtime/Coding.h).
// The workspace and its people: the caller's identity, sign-in sessions,
// API keys, AI settings, the audit log, invites and members.

#include "WenloAPI/Schemas/EntityTypes.h"

namespace wenlo::Components::Schemas {

// ---------------------------------------------------------------------------
// AI settings

struct WorkspaceAIKey {
    QString provider; // any text; the server knows "anthropic", "openrouter" and "openai"
    QString keyHint;
    QString model;
    bool inUse = false;
    QDateTime updatedAt;

    // A field takes part in the JSON through its entry here, so a new member needs a new entry as
    // well. For example keyHint travels as "key_hint" and inUse as "in_use".
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"provider", &WorkspaceAIKey::provider),
                          Wire::key(u"key_hint", &WorkspaceAIKey::keyHint), Wire::key(u"model", &WorkspaceAIKey::model),
                          Wire::key(u"in_use", &WorkspaceAIKey::inUse),
                          Wire::key(u"updated_at", &WorkspaceAIKey::updatedAt));
    }
};

// Carries a hint, provider and model of its own beside the optional list of keys. Nothing in the
// struct ties these to an entry of `keys`, so code that builds or changes one by hand must keep
// both sides in agreement.
struct WorkspaceAI {
    bool keySet = false;
    QString keyHint;
    std::optional<QDateTime> updatedAt {};
    std::optional<QString> provider {};
    std::optional<QString> model {};
    // Three states are possible: no list, an empty list, and a list with entries. Test has_value()
    // before reading it, because an empty list is an answer and an absent one is not.
    std::optional<QList<WorkspaceAIKey>> keys {}; // absent: the server sent no list
    bool youAllow = false;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"key_set", &WorkspaceAI::keySet), Wire::key(u"key_hint", &WorkspaceAI::keyHint),
                          Wire::key(u"updated_at", &WorkspaceAI::updatedAt),
                          Wire::key(u"provider", &WorkspaceAI::provider), Wire::key(u"model", &WorkspaceAI::model),
                          Wire::key(u"keys", &WorkspaceAI::keys), Wire::key(u"you_allow", &WorkspaceAI::youAllow));
    }
};

// ---------------------------------------------------------------------------
// Who is calling, and sessions

struct Me {
    // Nested so that its short name stays local to Me. Inside its own table, TenantPayload::id
    // therefore resolves to this type and cannot clash with another payload.
    struct TenantPayload {
        QString id;
        QString slug;
        QString name;
        bool requireApproval = false;
        QString contentLanguage;
        QString timeZone;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"id", &TenantPayload::id), Wire::key(u"slug", &TenantPayload::slug),
                              Wire::key(u"name", &TenantPayload::name),
                              Wire::key(u"require_approval", &TenantPayload::requireApproval),
                              Wire::key(u"content_language", &TenantPayload::contentLanguage),
                              Wire::key(u"time_zone", &TenantPayload::timeZone));
        }
    };

    struct UserPayload {
        QString id;
        QString email;
        QString name;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"id", &UserPayload::id), Wire::key(u"email", &UserPayload::email),
                              Wire::key(u"name", &UserPayload::name));
        }
    };

    TenantPayload tenant;
    // May be absent while tenant, role and clearance are still there, so test it before reading
    // the e-mail or the name.
    std::optional<UserPayload> user {};
    // The empty braces value-initialise the member. Without them a default-built Me could hold an
    // indeterminate role or clearance; with them it holds a defined value, though not necessarily
    // the caller's real one.
    Role role {};
    Sensitivity clearance {};
    // A plain string, unlike the optional `user`: a missing id cannot be told from an empty one
    // here.
    QString apiKeyId;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"tenant", &Me::tenant), Wire::key(u"user", &Me::user),
                          Wire::key(u"role", &Me::role), Wire::key(u"clearance", &Me::clearance),
                          Wire::key(u"api_key_id", &Me::apiKeyId));
    }
};

// One workspace that a person may enter, with their role there.
struct WorkspaceChoice {
    QString tenantId;
    QString slug;
    QString name;
    Role role {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"tenant_id", &WorkspaceChoice::tenantId),
                          Wire::key(u"slug", &WorkspaceChoice::slug), Wire::key(u"name", &WorkspaceChoice::name),
                          Wire::key(u"role", &WorkspaceChoice::role));
    }
};

struct Session {
    // The same three members as Me::UserPayload, but a type of its own.
    struct UserPayload {
        QString id;
        QString email;
        QString name;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"id", &UserPayload::id), Wire::key(u"email", &UserPayload::email),
                              Wire::key(u"name", &UserPayload::name));
        }
    };

    // This is Session::UserPayload. A Me::UserPayload does not convert to it in spite of the equal
    // members, so a value has to be copied field by field.
    UserPayload user;
    QList<WorkspaceChoice> workspaces;
    // The tenant, the key and its expiry are separate optionals, while `workspaces` is a plain
    // list. A session can thus name the person and the workspaces to choose from and still carry
    // no key, so the three need a test before use.
    std::optional<QString> tenantId {};
    std::optional<QString> apiKey {}; // a secret: debug prints mask it
    std::optional<QDateTime> expiresAt {};

    static constexpr auto wireKeys()
    {
        // The key goes through Wire::secretKey where its neighbours use Wire::key. That entry is
        // what marks the value as secret, so keep it when the table is edited.
        return Wire::keys(Wire::key(u"user", &Session::user), Wire::key(u"workspaces", &Session::workspaces),
                          Wire::key(u"tenant_id", &Session::tenantId), Wire::secretKey(u"api_key", &Session::apiKey),
                          Wire::key(u"expires_at", &Session::expiresAt));
    }
};

// ---------------------------------------------------------------------------
// API keys

struct APIKey {
    enum class KindPayload { key, session, aiTool };
    // Defined as a friend inside the class so that argument-dependent lookup finds it from a
    // KindPayload value, whose associated class is APIKey. The parameter has no name because its
    // type alone selects the table.
    friend constexpr auto enumTable(KindPayload)
    {
        // The wire text is spelled out since it can differ from the enumerator: aiTool is
        // "ai_tool". A new enumerator needs its own entry, as the array does not grow with the
        // enum.
        return std::array {EnumName {KindPayload::key, u"key"}, EnumName {KindPayload::session, u"session"},
                           EnumName {KindPayload::aiTool, u"ai_tool"}};
    }

    QString id;
    QString name;
    QString prefix;
    std::optional<QString> userId {};
    Role role {};
    Sensitivity maxSensitivity {};
    QDateTime createdAt;
    // Three independent optional times. An unset expiresAt or lastUsedAt says nothing about
    // revocation, which is told by revokedAt alone.
    std::optional<QDateTime> lastUsedAt {};
    std::optional<QDateTime> expiresAt {};
    std::optional<QDateTime> revokedAt {}; // present exactly when the key is revoked
    // Sits beside `kind`, which also has a session value. The two are separate wire fields and
    // nothing in this struct keeps them equal.
    bool session = false;
    KindPayload kind {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &APIKey::id), Wire::key(u"name", &APIKey::name),
                          Wire::key(u"prefix", &APIKey::prefix), Wire::key(u"user_id", &APIKey::userId),
                          Wire::key(u"role", &APIKey::role), Wire::key(u"max_sensitivity", &APIKey::maxSensitivity),
                          Wire::key(u"created_at", &APIKey::createdAt),
                          Wire::key(u"last_used_at", &APIKey::lastUsedAt),
                          Wire::key(u"expires_at", &APIKey::expiresAt), Wire::key(u"revoked_at", &APIKey::revokedAt),
                          Wire::key(u"session", &APIKey::session), Wire::key(u"kind", &APIKey::kind));
    }
};

// A new key with its secret, as one flat object.
struct CreatedAPIKey {
    // Kept apart from APIKey so that the secret is a member of the creation result and not of the
    // type used for keys in general.
    struct Value2Payload {
        QString key; // a secret: debug prints mask it

        static constexpr auto wireKeys() { return Wire::keys(Wire::secretKey(u"key", &Value2Payload::key)); }
    };

    APIKey value1;
    Value2Payload value2;

    static constexpr auto wireKeys()
    {
        // Both members are merged instead of being given keys, so "id", "name" and "key" stand
        // side by side and no "value1" or "value2" appears. This works as long as the two tables
        // share no key name: "key" is not among the twelve of APIKey, and a field added there must
        // not take it.
        return Wire::keys(Wire::merged(&CreatedAPIKey::value1), Wire::merged(&CreatedAPIKey::value2));
    }
};

// The limits are optional here, so a caller can leave maxSensitivity or expiresAt unsaid. In
// APIKey the sensitivity is a plain member, so the two types cannot be filled from each other
// without deciding what an unset limit means.
struct CreateAPIKey {
    QString name;
    Role role {};
    std::optional<Sensitivity> maxSensitivity {};
    std::optional<QDateTime> expiresAt {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"name", &CreateAPIKey::name), Wire::key(u"role", &CreateAPIKey::role),
                          Wire::key(u"max_sensitivity", &CreateAPIKey::maxSensitivity),
                          Wire::key(u"expires_at", &CreateAPIKey::expiresAt));
    }
};

// ---------------------------------------------------------------------------
// Audit log, invites and members

struct AuditEntry {
    // Free-form details: every key of "metadata" with its value as read.
    struct MetadataPayload {
        Wire::JsonObject additionalProperties;

        // No key is named in this table, so the catch-all entry receives the whole object. A key
        // named here later would need a member of its own.
        static constexpr auto wireKeys() { return Wire::keys(Wire::otherKeys(&MetadataPayload::additionalProperties)); }
    };

    // A number, unlike the QString ids of the other types in this header, and 0 until it is
    // filled.
    qint64 id = 0;
    // The user and the API key are separate optionals, so an entry may carry one, both or neither.
    // Code that shows who acted must cope with both being absent.
    std::optional<QString> actorUserId {};
    std::optional<QString> actorApiKeyId {};
    QString action;
    QString targetType;
    std::optional<QString> targetId {};
    MetadataPayload metadata;
    std::optional<QString> ip {};
    QDateTime createdAt;
    QString actorName;
    QString actorVia;
    QString targetTitle;
    // Absent and 0 are different answers: no count was given, as against a count of zero.
    std::optional<qint64> changes {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &AuditEntry::id), Wire::key(u"actor_user_id", &AuditEntry::actorUserId),
                          Wire::key(u"actor_api_key_id", &AuditEntry::actorApiKeyId),
                          Wire::key(u"action", &AuditEntry::action), Wire::key(u"target_type", &AuditEntry::targetType),
                          Wire::key(u"target_id", &AuditEntry::targetId), Wire::key(u"metadata", &AuditEntry::metadata),
                          Wire::key(u"ip", &AuditEntry::ip), Wire::key(u"created_at", &AuditEntry::createdAt),
                          Wire::key(u"actor_name", &AuditEntry::actorName),
                          Wire::key(u"actor_via", &AuditEntry::actorVia),
                          Wire::key(u"target_title", &AuditEntry::targetTitle),
                          Wire::key(u"changes", &AuditEntry::changes));
    }
};

struct Invite {
    QString id;
    QString email;
    Role role {};
    std::optional<QString> invitedBy {};
    QDateTime createdAt;
    // Plain here but optional in APIKey: an invite is modelled as having an end, a key as possibly
    // having none.
    QDateTime expiresAt;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &Invite::id), Wire::key(u"email", &Invite::email),
                          Wire::key(u"role", &Invite::role), Wire::key(u"invited_by", &Invite::invitedBy),
                          Wire::key(u"created_at", &Invite::createdAt), Wire::key(u"expires_at", &Invite::expiresAt));
    }
};

struct Member {
    QString userId;
    QString name;
    QString email;
    Role role {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"user_id", &Member::userId), Wire::key(u"name", &Member::name),
                          Wire::key(u"email", &Member::email), Wire::key(u"role", &Member::role));
    }
};

} // namespace wenlo::Components::Schemas
