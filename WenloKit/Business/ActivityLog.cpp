/*
 * Groups audit events by day, words the syncs of a day, and filters events by area. days() walks
 * the events once in the order given, turning most into rows and collecting "connection.sync"
 * events per tool into one row at the end of their day. syncSummary() words such a list of tools,
 * and areaKeeps() judges an event by the first word of its action, taken from kindFamily().
 */
#include "ActivityLog.h"

#include "WenloKit/Support/Localization.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace wenlo {

namespace {

// Counts come from the server; a sum that would overflow stops at the limit.
qint64 addClamped(qint64 a, qint64 b)
{
    constexpr auto max = std::numeric_limits<qint64>::max();
    constexpr auto min = std::numeric_limits<qint64>::min();
    // Compares before adding, because signed overflow is undefined. With b = 5 and a two below the
    // maximum, a is greater than max - 5 and the limit is returned.
    if (b > 0 && a > max - b)
        return max;
    if (b < 0 && a < min - b)
        return min;
    return a + b;
}

} // namespace

QString ActivityDay::Row::id() const
{
    if (const auto *event = asEvent())
        return QStringLiteral("event-") + QString::number(event->id);
    // A constant is enough because days() adds at most one such row to a day; it is unique within
    // a day only.
    return QStringLiteral("syncs");
}

namespace ActivityLog {

QList<ActivityDay> days(const QList<ActivityEvent> &events, const QTimeZone &zone)
{
    QList<ActivityDay> days;
    QList<QList<ActivityDay::ToolSyncs>> syncs; // beside days, one list per day

    for (const auto &event : events) {
        // The date is taken in the given zone, then its start is stored in UTC. At UTC+2, 23:30
        // UTC on 10 March is already 11 March, which starts at 22:00 UTC on the 10th.
        const QDateTime start = event.at.toTimeZone(zone).date().startOfDay(zone).toUTC();
        // Only the last day counts: a day that comes back after another starts anew.
        if (days.isEmpty() || days.last().day != start) {
            days.append(ActivityDay { start, {} });
            // Grows together with days, since the last loop pairs the two lists by index.
            syncs.append(QList<ActivityDay::ToolSyncs> {});
        }

        // An exact match, so failed and requested syncs keep rows of their own.
        if (event.action != u"connection.sync") {
            days.last().rows.append(ActivityDay::Row::event(event));
            continue;
        }
        // Syncs without a title share one name and are therefore counted together.
        const QString tool = event.targetTitle.isEmpty() ? KitText::tr("A tool") : event.targetTitle;
        const qint64 changes = event.changes.value_or(0);
        auto &daySyncs = syncs.last();
        // Tools are told apart by title alone and stay in the order of their first sync.
        const auto found = std::find_if(
            daySyncs.begin(), daySyncs.end(), [&tool](const ActivityDay::ToolSyncs &s) { return s.tool == tool; });
        if (found != daySyncs.end()) {
            found->count = addClamped(found->count, 1);
            found->changes = addClamped(found->changes, changes);
        } else {
            daySyncs.append(ActivityDay::ToolSyncs { tool, 1, changes });
        }
    }

    // Runs after all events are placed, so the sync row comes last even if a sync came first.
    for (qsizetype i = 0; i < days.size(); ++i)
        if (!syncs.at(i).isEmpty())
            days[i].rows.append(ActivityDay::Row::syncs(syncs.at(i)));
    return days;
}

QString syncSummary(const QList<ActivityDay::ToolSyncs> &syncs)
{
    QString tools;
    // Three tools A, B and C become "A, B and C".
    if (syncs.size() >= 2) {
        QStringList leading;
        for (qsizetype i = 0; i + 1 < syncs.size(); ++i)
            leading.append(syncs.at(i).tool);
        tools = KitText::tr("%1 and %2").arg(leading.join(QStringLiteral(", ")), syncs.last().tool);
    } else if (syncs.size() == 1) {
        tools = syncs.first().tool;
    } else {
        tools = KitText::tr("Tools");
    }

    qint64 count = 0;
    qint64 changes = 0;
    for (const auto &s : syncs) {
        count = addClamped(count, s.count);
        changes = addClamped(changes, s.changes);
    }

    const QString times = count == 1 ? KitText::tr("once") : KitText::tr("%1 times").arg(count);
    // A negative total counts as nothing new too.
    if (changes <= 0)
        return KitText::tr("%1 synced %2, nothing new").arg(tools, times);

    const QString changesText = changes == 1 ? KitText::tr("1 change") : KitText::tr("%1 changes").arg(changes);
    if (syncs.size() <= 1)
        return KitText::tr("%1 synced %2, %3").arg(tools, times, changesText);

    // Tools without changes are left out: A synced twice with 3 changes and B once with none gives
    // "A and B synced 3 times, 3 changes (A 3)".
    QStringList breakdown;
    for (const auto &s : syncs)
        if (s.changes > 0)
            breakdown.append(s.tool + QLatin1Char(' ') + QString::number(s.changes));
    return KitText::tr("%1 synced %2, %3 (%4)").arg(tools, times, changesText, breakdown.join(QStringLiteral(", ")));
}

std::optional<QString> kindFamily(QStringView action)
{
    const auto parts = action.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    // True for an action that is empty or only dots.
    if (parts.isEmpty())
        return std::nullopt;
    return parts.first().toString();
}

bool areaKeeps(Area area, const ActivityEvent &event)
{
    static const QStringList knowledge { QStringLiteral("entity"), QStringLiteral("draft"), QStringLiteral("question"),
        QStringLiteral("document"), QStringLiteral("conversation"), QStringLiteral("canon"), QStringLiteral("object"),
        QStringLiteral("relation"), QStringLiteral("proposal"), QStringLiteral("routine"), QStringLiteral("action") };
    static const QStringList people { QStringLiteral("invite"), QStringLiteral("member"), QStringLiteral("api_key"),
        QStringLiteral("session"), QStringLiteral("workspace") };
    static const QStringList tools { QStringLiteral("connection"), QStringLiteral("mapping"), QStringLiteral("records"),
        QStringLiteral("stream"), QStringLiteral("mail") };

    if (area == Area::everything)
        return true;
    // An action with no family, or one in none of the lists, shows up only under Area::everything.
    const auto family = kindFamily(event.action);
    if (!family)
        return false;
    switch (area) {
    case Area::knowledge:
        return knowledge.contains(*family);
    case Area::people:
        return people.contains(*family);
    case Area::tools:
        return tools.contains(*family);
    case Area::everything:
        break;
    }
    return true;
}

} // namespace ActivityLog

} // namespace wenlo
