/*
 * Converts a trigger between its JSON text and the schedule, condition or event it holds, and
 * supplies the labels shown for its parts. Reading takes two stages: helpers copy the JSON into
 * plain wire records, throwing Malformed on a wrong shape, and fromJSON then turns names into enum
 * values and fills in defaults. Writing goes straight from the held case to JSON and leaves out
 * what that case doesn't use, so text that is read and written again can differ from what came in.
 */
#include "RoutineTrigger.h"

#include "WenloKit/ClaudeCode/JSONValue.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QTimeZone>

#include <cmath>

namespace wenlo {

namespace {

// ---- reading the wire form ------------------------------------------------

// A JSON value that does not have the shape the wire form asks for: the
// whole text then holds no trigger.
struct Malformed {
};

using Object = JSONValue::Object;

// The member under `key`; a null counts as absent.
std::optional<JSONValue> optionalMember(const Object &object, const QString &key)
{
    const auto it = object.constFind(key);
    if (it == object.cend() || it->isNull())
        return std::nullopt;
    return *it;
}

JSONValue requiredMember(const Object &object, const QString &key)
{
    auto value = optionalMember(object, key);
    if (!value)
        throw Malformed {};
    return std::move(*value);
}

QString asString(const JSONValue &value)
{
    if (const QString *text = value.asString())
        return *text;
    throw Malformed {};
}

qint64 asInteger(const JSONValue &value)
{
    const double *number = value.asNumber();
    // Integers only; JSON does not tell 7 from 7.0, so neither do we.
    if (!number || std::trunc(*number) != *number || std::abs(*number) > 9.2e18)
        throw Malformed {};
    // The bound above keeps this cast in range, since qint64 ends near 9.22e18 and converting a
    // larger double is undefined. 7.0 gives 7, while 7.5, infinity and NaN have already thrown.
    return qint64(*number);
}

// The reference points into `value`, so the caller has to keep that value alive while using it;
// the same goes for asArray.
const Object &asObject(const JSONValue &value)
{
    if (const Object *object = value.asObject())
        return *object;
    throw Malformed {};
}

const JSONValue::Array &asArray(const JSONValue &value)
{
    if (const JSONValue::Array *array = value.asArray())
        return *array;
    throw Malformed {};
}

// Only a missing or null member gives nullopt. A member of another type, such as a number where
// text belongs, throws and so rejects the whole trigger.
std::optional<QString> optionalString(const Object &object, const QString &key)
{
    const auto value = optionalMember(object, key);
    return value ? std::optional(asString(*value)) : std::nullopt;
}

std::optional<qint64> optionalInteger(const Object &object, const QString &key)
{
    const auto value = optionalMember(object, key);
    return value ? std::optional(asInteger(*value)) : std::nullopt;
}

QString requiredString(const Object &object, const QString &key)
{
    return asString(requiredMember(object, key));
}

// The wire records, read with their JSON types and required keys.
struct WireS {
    QString every;
    // Absence is kept as such in these records, so that the choice of defaults stays in fromJSON.
    std::optional<QString> weekday;
    std::optional<qint64> day;
    QString at;
    QString timeZone;
};

struct WireF {
    QString field;
    QString op;
    std::optional<QString> value;
};

struct WireC {
    QString objectType;
    QList<WireF> filters;
    std::optional<qint64> repeatAfterDays;
    std::optional<QString> timeZone;
};

struct WireE {
    QStringList types;
    std::optional<QString> tools;
};

WireS readS(const Object &o)
{
    return WireS {requiredString(o, QStringLiteral("every")), optionalString(o, QStringLiteral("weekday")),
                  optionalInteger(o, QStringLiteral("day")), requiredString(o, QStringLiteral("at")),
                  requiredString(o, QStringLiteral("time_zone"))};
}

WireC readC(const Object &o)
{
    WireC c;
    c.objectType = requiredString(o, QStringLiteral("object_type"));
    // Held in a local because asArray returns a reference: looping directly over
    // asArray(requiredMember(...)) could leave that reference dangling before the first pass.
    const JSONValue filters = requiredMember(o, QStringLiteral("filters"));
    for (const JSONValue &element : asArray(filters)) {
        // One element of the wrong shape throws, so a bad filter is never skipped quietly.
        const Object &f = asObject(element);
        c.filters.append(WireF {requiredString(f, QStringLiteral("field")), requiredString(f, QStringLiteral("op")),
                                optionalString(f, QStringLiteral("value"))});
    }
    c.repeatAfterDays = optionalInteger(o, QStringLiteral("repeat_after_days"));
    c.timeZone = optionalString(o, QStringLiteral("time_zone"));
    return c;
}

WireE readE(const Object &o)
{
    WireE e;
    const JSONValue types = requiredMember(o, QStringLiteral("types"));
    for (const JSONValue &element : asArray(types))
        e.types.append(asString(element));
    e.tools = optionalString(o, QStringLiteral("tools"));
    return e;
}

// Without the key the reader isn't called and the result is nullopt; a value that is present but
// not an object throws.
template <typename Wire, typename Reader>
std::optional<Wire> readMember(const Object &top, const QString &key, Reader reader)
{
    const auto value = optionalMember(top, key);
    if (!value)
        return std::nullopt;
    return reader(asObject(*value));
}

JSONValue string(const QString &text)
{
    return JSONValue::string(text);
}

} // namespace

std::optional<RoutineTrigger> RoutineTrigger::fromJSON(QStringView json)
{
    // The device's zone matters only for a condition without a time_zone, because a schedule must
    // bring its own and an event has none.
    return fromJSON(json, deviceTimeZoneID());
}

std::optional<RoutineTrigger> RoutineTrigger::fromJSON(QStringView json, const QString &deviceTimeZone)
{
    const auto document = JSONValue::decode(json);
    if (!document || !document->isObject())
        return std::nullopt;
    const Object &top = *document->asObject();

    std::optional<WireS> s;
    std::optional<WireC> c;
    std::optional<WireE> e;
    // All three members are read before one is chosen, so a malformed "event" rejects the text
    // even next to a valid "schedule".
    try {
        s = readMember<WireS>(top, QStringLiteral("schedule"), readS);
        c = readMember<WireC>(top, QStringLiteral("condition"), readC);
        e = readMember<WireE>(top, QStringLiteral("event"), readE);
    } catch (const Malformed &) {
        return std::nullopt;
    }

    // When several members are present, schedule goes before condition and condition before event.
    // A schedule with an unknown `every` doesn't end the search: the later members still get their
    // turn.
    if (s) {
        if (const auto every = fromWireName<Frequency>(s->every.toLower())) {
            // Only `every` and the weekday are lowercased; `at` and the zone are taken as written.
            // For example, every "Week" at "09:00" with no weekday or day becomes week, "monday",
            // day 1, "09:00".
            return schedule(Schedule {*every, s->weekday ? s->weekday->toLower() : QStringLiteral("monday"),
                                      s->day.value_or(1), s->at, s->timeZone});
        }
    }
    if (c) {
        // A repeatAfterDays of 0 stands for an absent member; jsonText in turn writes it only from
        // 1 up.
        Condition condition {c->objectType, {}, c->repeatAfterDays.value_or(0), c->timeZone.value_or(deviceTimeZone)};
        for (const WireF &f : std::as_const(c->filters)) {
            // The op is matched without lowercasing, and a single unknown one rejects the whole
            // trigger instead of dropping its filter.
            const auto op = fromWireName<Op>(f.op);
            if (!op)
                return std::nullopt;
            condition.filters.append(Filter(f.field, *op, f.value.value_or(QString())));
        }
        return RoutineTrigger::condition(std::move(condition));
    }
    if (e) {
        // Without "tools" the event means the company's, which is why jsonText writes that member
        // only for mine.
        Tools tools = Tools::company;
        if (e->tools) {
            const auto named = fromWireName<Tools>(*e->tools);
            if (!named)
                return std::nullopt;
            tools = *named;
        }
        return event(EventTrigger {e->types, tools});
    }
    return std::nullopt;
}

QString RoutineTrigger::jsonText() const
{
    Object member;
    QString key;
    if (const Schedule *s = asSchedule()) {
        key = QStringLiteral("schedule");
        member.insert(QStringLiteral("every"), string(wireString(s->every)));
        // The weekday and day are written only where the frequency uses them. A daily schedule
        // holding "friday" therefore reads back with the default "monday".
        if (s->every == Frequency::week)
            member.insert(QStringLiteral("weekday"), string(s->weekday));
        if (s->every == Frequency::month)
            member.insert(QStringLiteral("day"), JSONValue::number(double(s->day)));
        member.insert(QStringLiteral("at"), string(s->at));
        member.insert(QStringLiteral("time_zone"), string(s->timeZone));
    } else if (const Condition *c = asCondition()) {
        key = QStringLiteral("condition");
        JSONValue::Array filters;
        for (const Filter &filter : c->filters) {
            // Filters without a field are left out. If none remain, "filters" is still written as
            // an empty array, because readC requires the key.
            if (filter.field.isEmpty())
                continue;
            Object f {{QStringLiteral("field"), string(filter.field)}, {QStringLiteral("op"), string(wireString(filter.op))}};
            // An op that needs no value loses any text still held with it, and reads back with an
            // empty value.
            if (opNeedsValue(filter.op))
                f.insert(QStringLiteral("value"), string(filter.value));
            filters.append(JSONValue::object(std::move(f)));
        }
        member.insert(QStringLiteral("object_type"), string(c->objectType));
        member.insert(QStringLiteral("filters"), JSONValue::array(std::move(filters)));
        if (c->repeatAfterDays >= 1)
            member.insert(QStringLiteral("repeat_after_days"), JSONValue::number(double(c->repeatAfterDays)));
        member.insert(QStringLiteral("time_zone"), string(c->timeZone));
    } else if (const EventTrigger *e = asEvent()) {
        key = QStringLiteral("event");
        JSONValue::Array types;
        for (const QString &type : e->types)
            types.append(string(type));
        member.insert(QStringLiteral("types"), JSONValue::array(std::move(types)));
        if (e->tools == Tools::mine)
            member.insert(QStringLiteral("tools"), string(QStringLiteral("mine")));
    }
    const QByteArray encoded = JSONValue::object(Object {{key, JSONValue::object(std::move(member))}}).encode();
    // Failed encoding still yields valid JSON, which fromJSON reads as no trigger.
    if (encoded.isEmpty())
        return QStringLiteral("{}");
    return QString::fromUtf8(encoded);
}

size_t RoutineTrigger::hash(size_t seed) const
{
    // The case goes into the seed first, so payloads of different cases that happen to hash alike
    // still get different seeds.
    seed = hashAll(seed, int(triggerCase()));
    return std::visit([seed](const auto &payload) { return hashAll(seed, payload); }, m_value);
}

QString RoutineTrigger::deviceTimeZoneID()
{
    return QString::fromUtf8(QTimeZone::systemTimeZoneId());
}

QString RoutineTrigger::frequencyLabel(Frequency frequency)
{
    // With no default label, compilers that check switches over enums can point out a new
    // Frequency. The last case leaves the switch so that each path ends in a return; opLabel is
    // built the same way.
    switch (frequency) {
    case Frequency::day:
        return KitText::tr("Every day");
    case Frequency::week:
        return KitText::tr("Every week");
    case Frequency::month:
        break;
    }
    return KitText::tr("Every month");
}

QString RoutineTrigger::opLabel(Op op)
{
    switch (op) {
    case Op::eq:
        return KitText::tr("is");
    case Op::ne:
        return KitText::tr("is not");
    case Op::lt:
        return KitText::tr("is before / less than");
    case Op::lte:
        return KitText::tr("is on or before / at most");
    case Op::gt:
        return KitText::tr("is after / more than");
    case Op::gte:
        return KitText::tr("is on or after / at least");
    case Op::exists:
        return KitText::tr("is filled in");
    case Op::missing:
        break;
    }
    return KitText::tr("is empty");
}

QString RoutineTrigger::toolsLabel(Tools tools)
{
    return tools == Tools::mine ? KitText::tr("In my own email and Drive") : KitText::tr("In the company's tools");
}

// The order is fixed: weekdayName uses positions in this list as its case numbers, so "monday"
// must stay at 0 and "sunday" at 6.
const QStringList &RoutineTrigger::weekdays()
{
    static const QStringList days {QStringLiteral("monday"),   QStringLiteral("tuesday"), QStringLiteral("wednesday"),
                                   QStringLiteral("thursday"), QStringLiteral("friday"),  QStringLiteral("saturday"),
                                   QStringLiteral("sunday")};
    return days;
}

QString RoutineTrigger::weekdayName(const QString &weekday)
{
    // The match is exact and expects lowercase, as fromJSON delivers it. "Monday" or an unknown
    // word gives -1 and takes the default branch, which shows the given text without translating
    // it.
    switch (weekdays().indexOf(weekday)) {
    case 0:
        return KitText::tr("Monday");
    case 1:
        return KitText::tr("Tuesday");
    case 2:
        return KitText::tr("Wednesday");
    case 3:
        return KitText::tr("Thursday");
    case 4:
        return KitText::tr("Friday");
    case 5:
        return KitText::tr("Saturday");
    case 6:
        return KitText::tr("Sunday");
    default:
        return capitalizedWords(weekday);
    }
}

// Built anew on each call, so the labels are translated at that moment, unlike the untranslated
// weekdays list, which is kept. fromJSON doesn't check types against these pairs, so a trigger can
// hold a type that has no label here.
QList<std::pair<QString, QString>> RoutineTrigger::eventTypes()
{
    return {
        {QStringLiteral("document.changed"), KitText::tr("A document changes in a tool")},
        {QStringLiteral("document.removed"), KitText::tr("A document is removed from a tool")},
        {QStringLiteral("record.changed"), KitText::tr("Business data changes (e.g. a new invoice)")},
        {QStringLiteral("record.removed"), KitText::tr("Business data is removed")},
        {QStringLiteral("connection.synced"), KitText::tr("A tool finishes syncing")},
        {QStringLiteral("connection.failed"), KitText::tr("A tool fails to sync")},
        {QStringLiteral("entity.version.approved"), KitText::tr("An entry's change is approved")},
        {QStringLiteral("entity.verified"), KitText::tr("An entry is marked as checked")},
        {QStringLiteral("object.merged"), KitText::tr("Two records are merged as one")},
        {QStringLiteral("relation.added"), KitText::tr("A relation is added")},
        {QStringLiteral("member.invited"), KitText::tr("Someone is invited")},
    };
}

} // namespace wenlo
