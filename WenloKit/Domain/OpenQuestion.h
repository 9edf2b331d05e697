#pragma once

// Open questions that the assistant raised, the updates the application
// sends for them, and the workspace's members and pending invites.

#include "WenloKit/Domain/Account.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace wenlo {

struct QuestionUpdate;

struct OpenQuestion {
    enum class Status { open, answered, dismissed };

    QUuid id;
    QString question;
    QString context;
    std::optional<QString> typeKey;
    std::optional<QString> fieldKey;
    std::optional<QUuid> entityID;
    Status status = Status::open;
    std::optional<QUuid> assigneeID;
    QString answer;
    QDateTime createdAt;
    bool isPrivate = false;
    std::optional<QUuid> routineRunID;

    // The question as one line of a prompt, with its id in lower case so the
    // assistant can hand it back to the server's tools.
    QString promptLine() const;

    // The prompts the conversation sends when the user answers a question or
    // wants to talk questions through. English, never translated. The subject
    // is the plural name of the question's entry type, when known.
    static QString answerPrompt(const OpenQuestion &question, const std::optional<QString> &subject,
                                const QString &answer);
    static QString workThroughPrompt(const QList<OpenQuestion> &questions, const std::optional<QString> &subject);

    // This question with the parts the update carries changed, the rest kept.
    OpenQuestion applying(const QuestionUpdate &update) const;

    bool operator==(const OpenQuestion &) const = default;
};

constexpr auto enumTable(OpenQuestion::Status)
{
    using S = OpenQuestion::Status;
    return std::array {EnumName {S::open, QStringView(u"open")}, EnumName {S::answered, QStringView(u"answered")},
                       EnumName {S::dismissed, QStringView(u"dismissed")}};
}

inline size_t qHash(const OpenQuestion &q, size_t seed = 0)
{
    return hashAll(seed, q.id, q.question, q.context, q.typeKey, q.fieldKey, q.entityID, q.status, q.assigneeID,
                   q.answer, q.createdAt, q.isPrivate, q.routineRunID);
}

// One change to one open question; an absent part leaves that property as it was.
struct QuestionUpdate {
    // Who is to answer: a member (by id) or nobody.
    class Assignee
    {
    public:
        enum class Case { person, nobody };

        static Assignee person(const QUuid &memberID) { return Assignee(memberID); }
        static Assignee nobody() { return Assignee(Nobody {}); }

        Case assigneeCase() const { return Case(m_value.index()); }
        bool isPerson() const { return assigneeCase() == Case::person; }
        bool isNobody() const { return assigneeCase() == Case::nobody; }

        // The member's id when the case is person, else null.
        const QUuid *asPerson() const { return std::get_if<QUuid>(&m_value); }

        bool operator==(const Assignee &) const = default;

        friend size_t qHash(const Assignee &a, size_t seed = 0)
        {
            seed = hashAll(seed, int(a.assigneeCase()));
            if (const QUuid *id = a.asPerson())
                seed = hashAll(seed, *id);
            return seed;
        }

    private:
        struct Nobody {
            bool operator==(const Nobody &) const = default;
        };
        using Storage = std::variant<QUuid, Nobody>;
        explicit Assignee(Storage value)
            : m_value(std::move(value))
        {
        }

        Storage m_value;
    };

    std::optional<OpenQuestion::Status> status;
    std::optional<QString> answer;
    std::optional<Assignee> assignee;
    bool share = false;

    bool operator==(const QuestionUpdate &) const = default;
};

inline size_t qHash(const QuestionUpdate &u, size_t seed = 0)
{
    return hashAll(seed, u.status, u.answer, u.assignee, u.share);
}

// One person of the workspace; `id` is the user id that assignees carry.
struct Member {
    QUuid id;
    QString name;
    QString email;
    Role role = Role::viewer;

    bool operator==(const Member &) const = default;
};

inline size_t qHash(const Member &m, size_t seed = 0)
{
    return hashAll(seed, m.id, m.name, m.email, m.role);
}

// An invitation sent and not yet taken up.
struct Invite {
    QUuid id;
    QString email;
    Role role = Role::viewer;
    QDateTime createdAt;
    QDateTime expiresAt;

    bool operator==(const Invite &) const = default;
};

inline size_t qHash(const Invite &i, size_t seed = 0)
{
    return hashAll(seed, i.id, i.email, i.role, i.createdAt, i.expiresAt);
}

} // namespace wenlo
