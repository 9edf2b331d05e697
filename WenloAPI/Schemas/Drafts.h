/*
 * Holds a proposed change to an entry from proposal to decision. ProposeDraft is the body that
 * puts one forward, Draft is the stored record with its status and outcome, and AcceptDraft
 * carries the final adjustments. Field values and field removals travel in separate members, so
 * code that shows or compares a draft has to look at both. The bodies make every member optional,
 * so the compiler never points out one that was left unset.
 */
#pragma once

// Table-driven: each type declares its JSON keys once (Runtime/Coding.h).
// Drafts as the server keeps them, and the bodies that propose and accept
// them (those reject unknown keys).

#include "WenloAPI/Schemas/EntityTypes.h"

namespace wenlo::Components::Schemas {

enum class DraftStatus { pending, accepted, dismissed, superseded };
constexpr auto enumTable(DraftStatus)
{
    // As pending is declared first, it is also the status of a Draft that was never filled in.
    // Keep it first if that default matters.
    return std::array {EnumName {DraftStatus::pending, u"pending"}, EnumName {DraftStatus::accepted, u"accepted"},
                       EnumName {DraftStatus::dismissed, u"dismissed"},
                       EnumName {DraftStatus::superseded, u"superseded"}};
}

struct Draft {
    QString id;
    std::optional<QString> entityId {};
    QString _type;
    QString title;
    // Tells on its own whether the title is part of the change. A non-empty title is not enough to
    // conclude that, since title is a plain string with or without a change.
    bool changesTitle = false;
    Sensitivity sensitivity {};
    Fields fields;
    // Field names only, with no values. These fields are to go, and an empty list removes nothing.
    QList<QString> removeFields;
    QList<Source> sources;
    QString rationale;
    std::optional<qint64> baseVersion {};
    DraftStatus status {};
    std::optional<QString> proposedByUserId {};
    std::optional<QString> proposedByApiKeyId {};
    std::optional<QString> decidedBy {};
    std::optional<QDateTime> decidedAt {};
    QString decisionNote;
    // Separate from entityId and existingEntityId. The three are independent optionals and may
    // differ in presence, so choose the one you mean and check it.
    std::optional<QString> resultEntityId {};
    std::optional<qint64> resultVersion {};
    std::optional<QString> conversationId {};
    // The underscore avoids the C++ keyword private and does not appear in the JSON.
    bool _private = false;
    std::optional<QString> routineRunId {};
    std::optional<QString> supersededBy {};
    QList<QString> objectIds;
    QDateTime createdAt;
    QDateTime updatedAt;
    // Absent, false and true are three different answers. An if on the optional itself also passes
    // when it holds false, so dereference it or use value_or(false).
    std::optional<bool> entryChanged {};
    std::optional<bool> sourcesChanged {};
    std::optional<QString> existingEntityId {};
    // An absent list says nothing about conflicts, while a present empty one says there are none.
    // Test has_value() before the size.
    std::optional<QList<QString>> conflicts {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(
            Wire::key(u"id", &Draft::id), Wire::key(u"entity_id", &Draft::entityId),
            Wire::key(u"type", &Draft::_type), Wire::key(u"title", &Draft::title),
            Wire::key(u"changes_title", &Draft::changesTitle), Wire::key(u"sensitivity", &Draft::sensitivity),
            Wire::key(u"fields", &Draft::fields), Wire::key(u"remove_fields", &Draft::removeFields),
            Wire::key(u"sources", &Draft::sources), Wire::key(u"rationale", &Draft::rationale),
            Wire::key(u"base_version", &Draft::baseVersion), Wire::key(u"status", &Draft::status),
            Wire::key(u"proposed_by_user_id", &Draft::proposedByUserId),
            Wire::key(u"proposed_by_api_key_id", &Draft::proposedByApiKeyId),
            Wire::key(u"decided_by", &Draft::decidedBy), Wire::key(u"decided_at", &Draft::decidedAt),
            Wire::key(u"decision_note", &Draft::decisionNote),
            Wire::key(u"result_entity_id", &Draft::resultEntityId),
            Wire::key(u"result_version", &Draft::resultVersion),
            Wire::key(u"conversation_id", &Draft::conversationId), Wire::key(u"private", &Draft::_private),
            Wire::key(u"routine_run_id", &Draft::routineRunId),
            Wire::key(u"superseded_by", &Draft::supersededBy), Wire::key(u"object_ids", &Draft::objectIds),
            Wire::key(u"created_at", &Draft::createdAt), Wire::key(u"updated_at", &Draft::updatedAt),
            Wire::key(u"entry_changed", &Draft::entryChanged),
            Wire::key(u"sources_changed", &Draft::sourcesChanged),
            Wire::key(u"existing_entity_id", &Draft::existingEntityId),
            Wire::key(u"conflicts", &Draft::conflicts));
    }
};

struct ProposeDraft {
    // The bare array of sources.
    struct SourcesPayload {
        // Goes out as the array itself, with no value1 key around it. Draft::sources is a plain
        // list, so reusing a stored draft's sources means wrapping them in this struct.
        QList<Source> value1;
        static constexpr auto wireWrapped() { return &SourcesPayload::value1; }
    };

    // No member is required by the type, not even the entry, type or title, so an empty proposal
    // compiles. Callers must see to it that the members they need are set.
    std::optional<QString> entityId {};
    std::optional<QString> _type {};
    std::optional<QString> title {};
    std::optional<Sensitivity> sensitivity {};
    std::optional<Fields> fields {};
    // Kept apart from fields, so changing one field and dropping another takes both members: the
    // new value goes in fields, the dropped name in here.
    std::optional<QList<QString>> removeFields {};
    std::optional<SourcesPayload> sources {};
    std::optional<QString> rationale {};
    std::optional<bool> _private {};
    std::optional<QString> replaces {};
    std::optional<QList<QString>> objectIds {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"entity_id", &ProposeDraft::entityId),
                          Wire::key(u"type", &ProposeDraft::_type), Wire::key(u"title", &ProposeDraft::title),
                          Wire::key(u"sensitivity", &ProposeDraft::sensitivity),
                          Wire::key(u"fields", &ProposeDraft::fields),
                          Wire::key(u"remove_fields", &ProposeDraft::removeFields),
                          Wire::key(u"sources", &ProposeDraft::sources),
                          Wire::key(u"rationale", &ProposeDraft::rationale),
                          Wire::key(u"private", &ProposeDraft::_private),
                          Wire::key(u"replaces", &ProposeDraft::replaces),
                          Wire::key(u"object_ids", &ProposeDraft::objectIds));
    }
};

// The reviewer's last edits and note; every member may be absent.
struct AcceptDraft {
    std::optional<QString> title {};
    std::optional<Sensitivity> sensitivity {};
    // Values can be adjusted on acceptance, but this body has no members for removals or sources.
    // As it is closed, a remove_fields or sources key is refused.
    std::optional<Fields> fields {};
    // Optional in Draft as well, so copying it across keeps an absent version absent. Using
    // value_or(0) instead would send a version 0 that nobody gave.
    std::optional<qint64> baseVersion {};
    std::optional<QString> note {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"title", &AcceptDraft::title),
                          Wire::key(u"sensitivity", &AcceptDraft::sensitivity),
                          Wire::key(u"fields", &AcceptDraft::fields),
                          Wire::key(u"base_version", &AcceptDraft::baseVersion),
                          Wire::key(u"note", &AcceptDraft::note));
    }
};

} // namespace wenlo::Components::Schemas
