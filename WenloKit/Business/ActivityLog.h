#pragma once

// The activity log by calendar day: pages of audit events as the server hands
// them out, their grouping into days, and the one row per day that sums up
// the connected tools' syncs.

#include "WenloKit/Business/Activity.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <variant>

namespace wenlo {

struct ActivityPage
{
    QList<ActivityEvent> events; // in the server's order
    std::optional<qint64> nextBefore; // the "before" of the next request; absent on the last page

    bool operator==(const ActivityPage &) const = default;
};

inline size_t qHash(const ActivityPage &p, size_t seed = 0)
{
    return hashAll(seed, p.events, p.nextBefore);
}

struct ActivityDay
{
    // What one tool's syncs brought on the day.
    struct ToolSyncs
    {
        QString tool;
        qint64 count = 0;
        qint64 changes = 0;

        bool operator==(const ToolSyncs &) const = default;

        friend size_t qHash(const ToolSyncs &s, size_t seed = 0) { return hashAll(seed, s.tool, s.count, s.changes); }
    };

    // One row of the day: an event, or the day's tool syncs together.
    class Row
    {
    public:
        enum class Case { event, syncs };

        static Row event(ActivityEvent event) { return Row(std::move(event)); }
        static Row syncs(QList<ToolSyncs> syncs) { return Row(std::move(syncs)); }

        Case rowCase() const { return Case(m_value.index()); }
        bool isEvent() const { return rowCase() == Case::event; }
        bool isSyncs() const { return rowCase() == Case::syncs; }
        const ActivityEvent *asEvent() const { return std::get_if<ActivityEvent>(&m_value); }
        const QList<ToolSyncs> *asSyncs() const { return std::get_if<QList<ToolSyncs>>(&m_value); }

        // "event-1042" for an event, "syncs" for the day's one sync row.
        QString id() const;

        bool operator==(const Row &) const = default;

        friend size_t qHash(const Row &r, size_t seed = 0)
        {
            seed = hashAll(seed, int(r.rowCase()));
            return std::visit([seed](const auto &payload) { return hashAll(seed, payload); }, r.m_value);
        }

    private:
        using Storage = std::variant<ActivityEvent, QList<ToolSyncs>>;
        explicit Row(Storage value)
            : m_value(std::move(value))
        { }

        Storage m_value;
    };

    QDateTime day; // the start of the calendar day, in UTC
    QList<Row> rows;

    const QDateTime &id() const { return day; }

    bool operator==(const ActivityDay &) const = default;
};

inline size_t qHash(const ActivityDay &d, size_t seed = 0)
{
    return hashAll(seed, d.day, d.rows);
}

namespace ActivityLog {

// The days of the events in the given time zone, each started when an event's
// day differs from the day before it in the list: the events keep their order
// and a day can come back. A day's "connection.sync" events become one row at
// its end, one entry per tool.
QList<ActivityDay> days(const QList<ActivityEvent> &events, const QTimeZone &zone);

// "Gmail and Google Drive synced 3 times, 5 changes (Gmail 5)".
QString syncSummary(const QList<ActivityDay::ToolSyncs> &syncs);

// The parts of the log the view can narrow to.
enum class Area { everything, knowledge, people, tools };

constexpr auto enumTable(Area)
{
    return std::array { EnumName { Area::everything, QStringView(u"everything") },
        EnumName { Area::knowledge, QStringView(u"knowledge") }, EnumName { Area::people, QStringView(u"people") },
        EnumName { Area::tools, QStringView(u"tools") } };
}

// The first non-empty part of a kind split at "." ("entity" for
// "entity.version.propose"); absent when there is none.
std::optional<QString> kindFamily(QStringView action);

// Whether the view shows the event when narrowed to the area.
bool areaKeeps(Area area, const ActivityEvent &event);

} // namespace ActivityLog

} // namespace wenlo
