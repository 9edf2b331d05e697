#pragma once

// Table-driven: each type declares its JSON keys once (Runtime/Coding.h).
// Routine runs, and the actions that wait for consent with their e-mails and
// mail drafts.

#include "WenloAPI/Runtime/Coding.h"

namespace wenlo::Components::Schemas {

// ---------------------------------------------------------------------------
// Routine runs

enum class RoutineRunStatus { queued, running, done, failed, skipped };
constexpr auto enumTable(RoutineRunStatus)
{
    using enum RoutineRunStatus;
    return std::array {EnumName {queued, u"queued"}, EnumName {running, u"running"}, EnumName {done, u"done"},
                       EnumName {failed, u"failed"}, EnumName {skipped, u"skipped"}};
}

struct RoutineRun {
    enum class ReasonPayload { schedule, condition, event, manual };
    friend constexpr auto enumTable(ReasonPayload)
    {
        using enum ReasonPayload;
        return std::array {EnumName {schedule, u"schedule"}, EnumName {condition, u"condition"},
                           EnumName {event, u"event"}, EnumName {manual, u"manual"}};
    }

    // One thing the run is about: a scheduled occurrence, an object or an event.
    struct SubjectsPayloadPayload {
        enum class KindPayload { schedule, object, event };
        friend constexpr auto enumTable(KindPayload)
        {
            using enum KindPayload;
            return std::array {EnumName {schedule, u"schedule"}, EnumName {object, u"object"},
                               EnumName {event, u"event"}};
        }

        KindPayload kind {};
        QString id;
        QString _type;
        QString name;
        std::optional<QDateTime> at {};

        static constexpr auto wireKeys()
        {
            using P = SubjectsPayloadPayload;
            return Wire::keys(Wire::key(u"kind", &P::kind), Wire::key(u"id", &P::id), Wire::key(u"type", &P::_type),
                              Wire::key(u"name", &P::name), Wire::key(u"at", &P::at));
        }
    };

    QString id;
    QString routineId;
    QString title;
    ReasonPayload reason {};
    QList<SubjectsPayloadPayload> subjects;
    RoutineRunStatus status {};
    qint64 attempts = 0;
    QString summary; // empty when there is none, never absent
    QString error; // likewise
    std::optional<QDateTime> startedAt {};
    std::optional<QDateTime> finishedAt {};
    QDateTime createdAt;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &RoutineRun::id), Wire::key(u"routine_id", &RoutineRun::routineId),
                          Wire::key(u"title", &RoutineRun::title), Wire::key(u"reason", &RoutineRun::reason),
                          Wire::key(u"subjects", &RoutineRun::subjects), Wire::key(u"status", &RoutineRun::status),
                          Wire::key(u"attempts", &RoutineRun::attempts), Wire::key(u"summary", &RoutineRun::summary),
                          Wire::key(u"error", &RoutineRun::error), Wire::key(u"started_at", &RoutineRun::startedAt),
                          Wire::key(u"finished_at", &RoutineRun::finishedAt),
                          Wire::key(u"created_at", &RoutineRun::createdAt));
    }
};

// ---------------------------------------------------------------------------
// Actions and mail drafts

// The e-mail that an action proposes, as the server holds it.
struct EmailAction {
    std::optional<QString> threadId {};
    QList<QString> to;
    QList<QString> cc;
    QString subject;
    QString body;
    bool reply = false;
    std::optional<QString> signature {};

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"thread_id", &EmailAction::threadId), Wire::key(u"to", &EmailAction::to),
                          Wire::key(u"cc", &EmailAction::cc), Wire::key(u"subject", &EmailAction::subject),
                          Wire::key(u"body", &EmailAction::body), Wire::key(u"reply", &EmailAction::reply),
                          Wire::key(u"signature", &EmailAction::signature));
    }
};

// The e-mail as the user approves it; rejects keys it does not name.
struct EmailActionInput {
    std::optional<QString> threadId {};
    QList<QString> to;
    std::optional<QList<QString>> cc {};
    QString subject;
    QString body;

    static constexpr bool wireClosed = true;
    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"thread_id", &EmailActionInput::threadId),
                          Wire::key(u"to", &EmailActionInput::to), Wire::key(u"cc", &EmailActionInput::cc),
                          Wire::key(u"subject", &EmailActionInput::subject),
                          Wire::key(u"body", &EmailActionInput::body));
    }
};

struct Action {
    // The kind of action: one case only, so all values are equal; it is
    // still coded and hashed by its text. (`_TypePayload` on the wire
    // schema; a leading underscore before a capital is reserved in C++.)
    enum class TypePayload { emailDraft };
    friend constexpr auto enumTable(TypePayload)
    {
        return std::array {EnumName {TypePayload::emailDraft, u"email_draft"}};
    }

    enum class StatusPayload { pending, done, dismissed, failed, superseded };
    friend constexpr auto enumTable(StatusPayload)
    {
        using enum StatusPayload;
        return std::array {EnumName {pending, u"pending"}, EnumName {done, u"done"},
                           EnumName {dismissed, u"dismissed"}, EnumName {failed, u"failed"},
                           EnumName {superseded, u"superseded"}};
    }

    QString id;
    TypePayload _type = TypePayload::emailDraft;
    StatusPayload status {};
    QString rationale;
    std::optional<EmailAction> email {};
    std::optional<QString> revises {};
    bool _private = false;
    std::optional<QString> conversationId {};
    std::optional<QString> routineRunId {};
    std::optional<QDateTime> decidedAt {};
    QString resultUrl; // empty when there is none
    QString error; // empty when it did not fail
    QDateTime createdAt;
    QDateTime updatedAt;
    bool replaced = false;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"id", &Action::id), Wire::key(u"type", &Action::_type),
                          Wire::key(u"status", &Action::status), Wire::key(u"rationale", &Action::rationale),
                          Wire::key(u"email", &Action::email), Wire::key(u"revises", &Action::revises),
                          Wire::key(u"private", &Action::_private),
                          Wire::key(u"conversation_id", &Action::conversationId),
                          Wire::key(u"routine_run_id", &Action::routineRunId),
                          Wire::key(u"decided_at", &Action::decidedAt), Wire::key(u"result_url", &Action::resultUrl),
                          Wire::key(u"error", &Action::error), Wire::key(u"created_at", &Action::createdAt),
                          Wire::key(u"updated_at", &Action::updatedAt), Wire::key(u"replaced", &Action::replaced));
    }
};

// The draft that the user's mailbox holds for an e-mail action.
struct MailDraft {
    QString draftId;
    QString url;
    bool replaced = false;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"draft_id", &MailDraft::draftId), Wire::key(u"url", &MailDraft::url),
                          Wire::key(u"replaced", &MailDraft::replaced));
    }
};

} // namespace wenlo::Components::Schemas
