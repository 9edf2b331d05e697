#pragma once

// When a routine runs: a schedule, a condition on business data, or events.
// Stored as JSON text in a routine's trigger field; the server decides when
// it fires, the application only reads, shows, edits and writes it.

#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace wenlo {

class RoutineTrigger
{
public:
    enum class Frequency { day, week, month };
    enum class Op { eq, ne, lt, lte, gt, gte, exists, missing };
    enum class Tools { company, mine };

    // Fields are kept as read and written as they are: nothing is checked.
    struct Schedule {
        Frequency every = Frequency::day;
        QString weekday; // used only for week
        qint64 day = 1;  // used only for month
        QString at;      // "08:00"
        QString timeZone;

        bool operator==(const Schedule &) const = default;
    };

    struct Filter {
        QUuid id; // for editor lists; new whenever a filter is made or read
        QString field;
        Op op = Op::eq;
        QString value; // ignored for exists and missing

        Filter() = default;
        Filter(QString field, Op op, QString value)
            : id(QUuid::createUuid())
            , field(std::move(field))
            , op(op)
            , value(std::move(value))
        {
        }

        // The id takes no part.
        bool operator==(const Filter &other) const
        {
            return field == other.field && op == other.op && value == other.value;
        }
    };

    struct Condition {
        QString objectType;
        QList<Filter> filters;
        qint64 repeatAfterDays = 0; // 0 or less: once for each object
        QString timeZone;

        bool operator==(const Condition &) const = default;
    };

    struct EventTrigger {
        QStringList types;
        Tools tools = Tools::company;

        bool operator==(const EventTrigger &) const = default;
    };

    enum class Case { schedule, condition, event };

    static RoutineTrigger schedule(Schedule value) { return RoutineTrigger(std::move(value)); }
    static RoutineTrigger condition(Condition value) { return RoutineTrigger(std::move(value)); }
    static RoutineTrigger event(EventTrigger value) { return RoutineTrigger(std::move(value)); }

    Case triggerCase() const { return Case(m_value.index()); }
    const Schedule *asSchedule() const { return std::get_if<Schedule>(&m_value); }
    const Condition *asCondition() const { return std::get_if<Condition>(&m_value); }
    const EventTrigger *asEvent() const { return std::get_if<EventTrigger>(&m_value); }

    // The trigger a field's text holds, or none when it holds none. A
    // condition without a time zone takes `deviceTimeZone`.
    static std::optional<RoutineTrigger> fromJSON(QStringView json);
    static std::optional<RoutineTrigger> fromJSON(QStringView json, const QString &deviceTimeZone);
    // Compact, keys sorted, "/" unescaped; only what applies is written.
    QString jsonText() const;

    // One plain sentence. `objectTypeName` names a condition's object type;
    // a schedule names its time zone unless it is `deviceTimeZone`.
    QString summary(const std::function<QString(const QString &)> &objectTypeName) const;
    QString summary(const std::function<QString(const QString &)> &objectTypeName,
                    const QString &deviceTimeZone) const;

    // ---- labels and lists for editors (localised on every call) ---------

    static QString frequencyLabel(Frequency frequency);
    static QString opLabel(Op op);
    static bool opNeedsValue(Op op) { return op != Op::exists && op != Op::missing; }
    static QString toolsLabel(Tools tools);
    static const QStringList &weekdays();
    static QString weekdayName(const QString &weekday);
    // Known event types: key and label.
    static QList<std::pair<QString, QString>> eventTypes();

    // ---- pieces of the sentence ------------------------------------------

    static QString weeklyPhrase(const QString &weekday, const QString &at);
    static QString opSummaryPhrase(Op op);
    // A relative date ("today-7d", "start_of_month+1w") in words; any other
    // value as stored.
    static QString valueText(const QString &value);
    static QString amountText(qint64 number, QChar unit);

    // The identifier of the device's current time zone.
    static QString deviceTimeZoneID();

    bool operator==(const RoutineTrigger &) const = default;

    // The kind (0 to 2), then the payload's fields in order.
    friend size_t qHash(const RoutineTrigger &trigger, size_t seed = 0) { return trigger.hash(seed); }

private:
    size_t hash(size_t seed) const;

    using Storage = std::variant<Schedule, Condition, EventTrigger>;
    explicit RoutineTrigger(Storage value)
        : m_value(std::move(value))
    {
    }

    Storage m_value;
};

constexpr auto enumTable(RoutineTrigger::Frequency)
{
    using F = RoutineTrigger::Frequency;
    return std::array {EnumName {F::day, QStringView(u"day")}, EnumName {F::week, QStringView(u"week")},
                       EnumName {F::month, QStringView(u"month")}};
}

constexpr auto enumTable(RoutineTrigger::Op)
{
    using O = RoutineTrigger::Op;
    return std::array {EnumName {O::eq, QStringView(u"eq")},         EnumName {O::ne, QStringView(u"ne")},
                       EnumName {O::lt, QStringView(u"lt")},         EnumName {O::lte, QStringView(u"lte")},
                       EnumName {O::gt, QStringView(u"gt")},         EnumName {O::gte, QStringView(u"gte")},
                       EnumName {O::exists, QStringView(u"exists")}, EnumName {O::missing, QStringView(u"missing")}};
}

constexpr auto enumTable(RoutineTrigger::Tools)
{
    using T = RoutineTrigger::Tools;
    return std::array {EnumName {T::company, QStringView(u"company")}, EnumName {T::mine, QStringView(u"mine")}};
}

inline size_t qHash(const RoutineTrigger::Schedule &s, size_t seed = 0)
{
    return hashAll(seed, s.every, s.weekday, s.day, s.at, s.timeZone);
}

inline size_t qHash(const RoutineTrigger::Filter &f, size_t seed = 0)
{
    return hashAll(seed, f.field, f.op, f.value);
}

inline size_t qHash(const RoutineTrigger::Condition &c, size_t seed = 0)
{
    return hashAll(seed, c.objectType, c.filters, c.repeatAfterDays, c.timeZone);
}

inline size_t qHash(const RoutineTrigger::EventTrigger &e, size_t seed = 0)
{
    return hashAll(seed, e.types, e.tools);
}

} // namespace wenlo
