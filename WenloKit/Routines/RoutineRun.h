#pragma once

// One run of a routine, as the server lists it. The routine runner builds on it.

#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace wenlo {

struct RoutineRun {
    enum class Reason { schedule, condition, event, manual };
    enum class Status { queued, running, done, failed, skipped };

    QUuid id;
    QUuid routineID;
    QString title;
    Reason reason = Reason::manual;
    QStringList subjects;
    Status status = Status::queued;
    QString summary;
    QString error;
    std::optional<QDateTime> finishedAt;
    QDateTime createdAt;

    bool operator==(const RoutineRun &) const = default;
};

constexpr auto enumTable(RoutineRun::Reason)
{
    using R = RoutineRun::Reason;
    return std::array {EnumName {R::schedule, QStringView(u"schedule")}, EnumName {R::condition, QStringView(u"condition")},
                       EnumName {R::event, QStringView(u"event")}, EnumName {R::manual, QStringView(u"manual")}};
}

constexpr auto enumTable(RoutineRun::Status)
{
    using S = RoutineRun::Status;
    return std::array {EnumName {S::queued, QStringView(u"queued")}, EnumName {S::running, QStringView(u"running")},
                       EnumName {S::done, QStringView(u"done")}, EnumName {S::failed, QStringView(u"failed")},
                       EnumName {S::skipped, QStringView(u"skipped")}};
}

inline size_t qHash(const RoutineRun &r, size_t seed = 0)
{
    return hashAll(seed, r.id, r.routineID, r.title, r.reason, r.subjects, r.status, r.summary, r.error, r.finishedAt,
                   r.createdAt);
}

} // namespace wenlo
