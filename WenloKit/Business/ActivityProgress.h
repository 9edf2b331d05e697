#pragma once

// A snapshot of the work in progress that the activity bar reports: routines
// running here and on the server, tools that are syncing, a reply being
// written, and how many routine runs wait.

#include "WenloKit/Domain/Connection.h"
#include "WenloKit/Routines/RoutineRun.h"

#include <QList>
#include <QString>

#include <optional>

namespace wenlo {

struct Activity
{
    enum class Kind { routineHere, routineOnServer, syncing, replying };

    struct Item
    {
        Kind kind = Kind::routineHere;
        QString text; // localised when the item is made

        bool operator==(const Item &) const = default;
    };

    QList<Item> items; // in the order the bar names them
    qint64 waiting = 0; // queued runs, not counting the one carried out here
    std::optional<RoutineRun> lastRun; // the run that finished last

    Activity() = default;
    Activity(QList<Item> items, qint64 waiting, std::optional<RoutineRun> lastRun)
        : items(std::move(items))
        , waiting(waiting)
        , lastRun(std::move(lastRun))
    { }

    // The snapshot of the run carried out here (if any), the runs and
    // connections in the order they are held, and whether a reply is being written.
    Activity(const std::optional<RoutineRun> &current, const QList<RoutineRun> &runs,
        const QList<Connection> &connections, bool replying);

    // Waiting runs alone do not make the activity active.
    bool isActive() const { return !items.isEmpty(); }

    bool operator==(const Activity &) const = default;
};

} // namespace wenlo
