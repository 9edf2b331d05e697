/*
 * Carries the figures on how complete each entry type is, the entries whose source documents
 * changed, and the questions still to be settled. Coverage holds one TypeCoverage per listed type,
 * which in turn holds its gaps, while source changes arrive in a list of their own. A question has
 * three shapes: OpenQuestion as read, CreateOpenQuestion to raise it and UpdateOpenQuestion to
 * change it. The two bodies use optionals to tell a value that was not given from one that is
 * empty or false.
 */
#pragma once

// Table-driven: each type declares its JSON keys once (Runtime/Coding.h).
// Coverage of the entry types, entries whose sources changed, and open
// questions with the bodies that raise and change them (those reject
// unknown keys).

#include "WenloAPI/Schemas/EntityTypes.h"

namespace wenlo::Components::Schemas {

struct SourceChange {
    QString entityId;
    QString entityTitle;
    // The underscore exists only in C++; the key table maps this member to "type".
    QString _type;
    QString documentId;
    QString documentTitle;
    QString documentUrl; // empty: no link
    QDateTime changedAt;
    bool removed = false;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"entity_id", &SourceChange::entityId),
                          Wire::key(u"entity_title", &SourceChange::entityTitle),
                          Wire::key(u"type", &SourceChange::_type),
                          Wire::key(u"document_id", &SourceChange::documentId),
                          Wire::key(u"document_title", &SourceChange::documentTitle),
                          Wire::key(u"document_url", &SourceChange::documentUrl),
                          Wire::key(u"changed_at", &SourceChange::changedAt),
                          Wire::key(u"removed", &SourceChange::removed));
    }
};

struct SourceChangeList {
    QList<SourceChange> items;

    // The list travels inside an object, as {"items":[]}, and not as a bare array.
    static constexpr auto wireKeys() { return Wire::keys(Wire::key(u"items", &SourceChangeList::items)); }
};

struct TypeCoverage {
    // One field that entries of the type lack; a field may occur twice.
    struct GapsPayloadPayload {
        QString field;
        qint64 entries = 0;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"field", &GapsPayloadPayload::field),
                              Wire::key(u"entries", &GapsPayloadPayload::entries));
        }
    };

    QString _type;
    qint64 entries = 0;
    // This and the counters below are independent numbers. Nothing in the struct makes them add up
    // to entries, so do not derive one from the others.
    qint64 complete = 0;
    qint64 pending = 0;
    qint64 stale = 0;
    qint64 sourcesChanged = 0;
    qint64 openQuestions = 0;
    // Keep this as a list. Two rows for the field "owner", with 2 and 3 entries, are both valid,
    // and a map keyed by field would keep only one of them.
    QList<GapsPayloadPayload> gaps;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"type", &TypeCoverage::_type), Wire::key(u"entries", &TypeCoverage::entries),
                          Wire::key(u"complete", &TypeCoverage::complete),
                          Wire::key(u"pending", &TypeCoverage::pending), Wire::key(u"stale", &TypeCoverage::stale),
                          Wire::key(u"sources_changed", &TypeCoverage::sourcesChanged),
                          Wire::key(u"open_questions", &TypeCoverage::openQuestions),
                          Wire::key(u"gaps", &TypeCoverage::gaps));
    }
};

struct Coverage {
    // Zero until it is filled in, so a default Coverage does not tell a usable number of days.
    qint64 staleAfterDays = 0;
    QList<TypeCoverage> types;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"stale_after_days", &Coverage::staleAfterDays),
                          Wire::key(u"types", &Coverage::types));
    }
};

enum class QuestionStatus { open, answered, dismissed };
constexpr auto enumTable(QuestionStatus)
{
    // Rows name the enumerators in full, which does the same job as a using enum declaration. As
    // open comes first in the enum, it is also what an empty initialiser yields.
    return std::array {EnumName {QuestionStatus::open, u"open"}, EnumName {QuestionStatus::answered, u"answered"},
                       EnumName {QuestionStatus::dismissed, u"dismissed"}};
}

struct OpenQuestion {
    QString id;
    // The entry, the type and the field are each optional on their own. A question may come with
    // none of them, so do not infer one from another being present.
    std::optional<QString> entityId {};
    std::optional<QString> _type {};
    std::optional<QString> field {};
    QString question;
    QString context;
    Sensitivity sensitivity {};
    QuestionStatus status {};
    std::optional<QString> assigneeUserId {};
    std::optional<QString> raisedByUserId {};
    // Not optional, so a missing answer cannot show as an absent value. Look at status to learn
    // whether the question was answered.
    QString answer;
    std::optional<qint64> answeredVersion {};
    std::optional<QString> resolvedBy {};
    std::optional<QDateTime> resolvedAt {};
    QList<Source> sources;
    // The name has an underscore because private is a C++ keyword; the wire key is "private".
    bool _private = false;
    std::optional<QString> routineRunId {};
    QDateTime createdAt;
    QDateTime updatedAt;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &OpenQuestion::id), Wire::key(u"entity_id", &OpenQuestion::entityId),
                          Wire::key(u"type", &OpenQuestion::_type), Wire::key(u"field", &OpenQuestion::field),
                          Wire::key(u"question", &OpenQuestion::question),
                          Wire::key(u"context", &OpenQuestion::context),
                          Wire::key(u"sensitivity", &OpenQuestion::sensitivity),
                          Wire::key(u"status", &OpenQuestion::status),
                          Wire::key(u"assignee_user_id", &OpenQuestion::assigneeUserId),
                          Wire::key(u"raised_by_user_id", &OpenQuestion::raisedByUserId),
                          Wire::key(u"answer", &OpenQuestion::answer),
                          Wire::key(u"answered_version", &OpenQuestion::answeredVersion),
                          Wire::key(u"resolved_by", &OpenQuestion::resolvedBy),
                          Wire::key(u"resolved_at", &OpenQuestion::resolvedAt),
                          Wire::key(u"sources", &OpenQuestion::sources),
                          Wire::key(u"private", &OpenQuestion::_private),
                          Wire::key(u"routine_run_id", &OpenQuestion::routineRunId),
                          Wire::key(u"created_at", &OpenQuestion::createdAt),
                          Wire::key(u"updated_at", &OpenQuestion::updatedAt));
    }
};

struct CreateOpenQuestion {
    // The bare array of sources.
    struct SourcesPayload {
        // One source is sent as {"sources":[{...}]}, without a value1 key. OpenQuestion holds the
        // same data as a plain list, so copying from there means wrapping the list in a
        // SourcesPayload first.
        QList<Source> value1;
        static constexpr auto wireWrapped() { return &SourcesPayload::value1; }
    };

    // The only member that is not optional. Left unset it is an empty string, not an absent key,
    // so the caller has to fill it in.
    QString question;
    std::optional<QString> context {};
    std::optional<QString> entityId {};
    std::optional<QString> _type {};
    std::optional<QString> field {};
    // Optional here but plain in OpenQuestion. Leaving it absent states no choice, whereas an
    // empty-braced Sensitivity would send that enum's zero value as if it had been chosen.
    std::optional<Sensitivity> sensitivity {};
    std::optional<QString> assigneeUserId {};
    std::optional<SourcesPayload> sources {};
    std::optional<bool> _private {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"question", &CreateOpenQuestion::question),
                          Wire::key(u"context", &CreateOpenQuestion::context),
                          Wire::key(u"entity_id", &CreateOpenQuestion::entityId),
                          Wire::key(u"type", &CreateOpenQuestion::_type),
                          Wire::key(u"field", &CreateOpenQuestion::field),
                          Wire::key(u"sensitivity", &CreateOpenQuestion::sensitivity),
                          Wire::key(u"assignee_user_id", &CreateOpenQuestion::assigneeUserId),
                          Wire::key(u"sources", &CreateOpenQuestion::sources),
                          Wire::key(u"private", &CreateOpenQuestion::_private));
    }
};

// A partial change: absent leaves that part alone; an empty assignee removes it.
struct UpdateOpenQuestion {
    // The body has no members for the entry, type, field, sensitivity or sources, so those cannot
    // be changed through it, and sending their keys is refused.
    std::optional<QString> question {};
    std::optional<QString> context {};
    // Leave this as nullopt to keep the assignee, and set it to an empty QString to remove them.
    // Turning an empty string into nullopt along the way would lose the removal.
    std::optional<QString> assigneeUserId {};
    // Independent of answer: setting answer to "Yes" and leaving this absent changes the text but
    // not the status. To do both in one request, set both.
    std::optional<QuestionStatus> status {};
    std::optional<QString> answer {};
    std::optional<qint64> answeredVersion {};
    // A present false is a change in its own right, so decide by has_value() whether the caller
    // set it, not by the flag's value.
    std::optional<bool> _private {};

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"question", &UpdateOpenQuestion::question),
                          Wire::key(u"context", &UpdateOpenQuestion::context),
                          Wire::key(u"assignee_user_id", &UpdateOpenQuestion::assigneeUserId),
                          Wire::key(u"status", &UpdateOpenQuestion::status),
                          Wire::key(u"answer", &UpdateOpenQuestion::answer),
                          Wire::key(u"answered_version", &UpdateOpenQuestion::answeredVersion),
                          Wire::key(u"private", &UpdateOpenQuestion::_private));
    }
};

} // namespace wenlo::Components::Schemas
