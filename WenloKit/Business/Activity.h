#pragma once

// The workspace's audit events as the activity log holds them, told as short
// sentences ("Mira accepted the draft “Pricing policy”"), and where a click on
// one leads.

#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>
#include <variant>

namespace wenlo {

// Where a click on an event leads: an entry, a draft in Review or an open question.
class ActivityDestination
{
public:
    enum class Case { entry, draft, question };

    static ActivityDestination entry(const QUuid &id) { return ActivityDestination(Entry { id }); }
    static ActivityDestination draft(const QUuid &id) { return ActivityDestination(Draft { id }); }
    static ActivityDestination question(const QUuid &id) { return ActivityDestination(Question { id }); }

    Case destinationCase() const { return Case(m_value.index()); }
    bool isEntry() const { return destinationCase() == Case::entry; }
    bool isDraft() const { return destinationCase() == Case::draft; }
    bool isQuestion() const { return destinationCase() == Case::question; }

    // The identifier when the destination is of that case.
    std::optional<QUuid> asEntry() const { return payload<Entry>(); }
    std::optional<QUuid> asDraft() const { return payload<Draft>(); }
    std::optional<QUuid> asQuestion() const { return payload<Question>(); }

    // The identifier, whatever the case.
    QUuid id() const
    {
        return std::visit([](const auto &p) { return p.id; }, m_value);
    }

    bool operator==(const ActivityDestination &) const = default;

    friend size_t qHash(const ActivityDestination &d, size_t seed = 0)
    {
        return hashAll(seed, int(d.destinationCase()), d.id());
    }

private:
    struct Entry
    {
        QUuid id;
        bool operator==(const Entry &) const = default;
    };
    struct Draft
    {
        QUuid id;
        bool operator==(const Draft &) const = default;
    };
    struct Question
    {
        QUuid id;
        bool operator==(const Question &) const = default;
    };
    using Storage = std::variant<Entry, Draft, Question>;

    explicit ActivityDestination(Storage value)
        : m_value(std::move(value))
    { }

    template <typename P> std::optional<QUuid> payload() const
    {
        if (const auto *p = std::get_if<P>(&m_value))
            return p->id;
        return std::nullopt;
    }

    Storage m_value;
};

// An event told in words: who, what they did, and to what.
struct ActivitySentence
{
    QString actor;
    QString verb;
    std::optional<QString> target; // the title in quotation marks

    // The parts joined with single spaces.
    QString text() const;

    bool operator==(const ActivitySentence &) const = default;
};

inline size_t qHash(const ActivitySentence &s, size_t seed = 0)
{
    return hashAll(seed, s.actor, s.verb, s.target);
}

// One entry of the workspace's audit log.
struct ActivityEvent
{
    qint64 id = 0; // the entry's number on the server
    QString action; // the audit-event kind, such as "draft.accept"
    QString targetKind; // such as "entity", "draft", "connection"
    std::optional<QUuid> targetID;
    QString targetTitle; // may be empty
    QString actorName; // empty for the product itself
    QString actorVia; // what the actor acted through; empty when not named
    std::optional<qint64> changes;
    QDateTime at;

    // "Mira", "Mira via Claude Code", or "Wenlo" when no one is named.
    QString actorDisplayName() const;

    ActivitySentence sentence() const;

    // Only events about a titled entry, draft or question lead anywhere.
    std::optional<ActivityDestination> destination() const;

    bool operator==(const ActivityEvent &) const = default;
};

inline size_t qHash(const ActivityEvent &e, size_t seed = 0)
{
    return hashAll(
        seed, e.id, e.action, e.targetKind, e.targetID, e.targetTitle, e.actorName, e.actorVia, e.changes, e.at);
}

// The activity log's vocabulary; the grouping by day lives in ActivityLog.h.
namespace ActivityLog {

struct Verbs
{
    QString verbWithTarget; // followed by the quoted title
    QString verbWithoutTarget; // the whole phrase when no title is named
    bool showsTarget = true; // unset: the sentence never names the target

    bool operator==(const Verbs &) const = default;
};

// The verb phrases of an audit-event kind. Kinds match exactly; an unknown
// kind is told with its last word ("run start:").
Verbs verbs(QStringView kind, QStringView targetKind);

// "an entry", "a tool" ...; "the workspace" for any target kind not known.
QString noun(QStringView targetKind);

} // namespace ActivityLog

} // namespace wenlo
