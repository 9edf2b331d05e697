/*
 * Turns the JSON of a chart block into a checked spec and holds the text that teaches the
 * assistant to write such a block. Parsing is a chain of checks in which the first failure throws,
 * so their order decides which message a block with several mistakes gets. The chart type is read
 * first because it steers later steps: whether a grouping is required or refused, whether a grain
 * is read, and how many groups are kept by default.
 */
#include "ChartSpec.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QStringList>

#include <cmath>

namespace wenlo {

namespace {

// Never returns, so the code after a failed check may dereference the pointer or optional that was
// tested.
[[noreturn]] void fail(QString message)
{
    throw ChartSpecError { std::move(message) };
}

// A member of the wanted JSON type; any other type counts as absent.
const QString *stringMember(const JSONValue::Object &object, const QString &key)
{
    const auto it = object.constFind(key);
    return it == object.cend() ? nullptr : it->asString();
}

// A top written in quotes, as "8", therefore counts as absent and gets the default instead of an
// error.
const double *numberMember(const JSONValue::Object &object, const QString &key)
{
    const auto it = object.constFind(key);
    return it == object.cend() ? nullptr : it->asNumber();
}

// For the other types parse doesn't look at the grain key at all, so even a misspelt grain passes
// there and the query gets none.
bool hasGrain(ChartSpec::Kind kind)
{
    return kind == ChartSpec::Kind::line || kind == ChartSpec::Kind::bar || kind == ChartSpec::Kind::share;
}

// Line and bar are left out because grouping is optional for them; number refuses it in a check of
// its own.
bool needsGrouping(ChartSpec::Kind kind)
{
    return kind == ChartSpec::Kind::share || kind == ChartSpec::Kind::pie || kind == ChartSpec::Kind::ranking;
}

// Cut toward zero, then held between 1 and 25 whatever the size.
int clampedTop(double value)
{
    // Written as a negation so that NaN, for which each comparison is false, also ends up as 1.
    if (!(value >= 1.0))
        return 1;
    // Has to come before the cast: converting a double beyond the range of int is undefined
    // behaviour.
    if (value >= 25.0)
        return 25;
    // Here the value is at least 1 and below 25, so 7.9 gives 7 and 24.99 gives 24.
    return std::max(1, int(std::trunc(value)));
}

} // namespace

ChartSpec ChartSpec::parse(QStringView content, const Clock &clock)
{
    const auto document = JSONValue::decode(content);
    // Text that doesn't decode and JSON of another type, such as an array, both end as a null
    // object and share one message.
    const JSONValue::Object *object = document ? document->asObject() : nullptr;
    if (!object)
        fail(KitText::tr("isn't a JSON object"));

    const QString *typeText = stringMember(*object, QStringLiteral("type"));
    // A missing type, one that isn't a string and an unknown name all leave this empty, and the
    // message then lists the names that are accepted.
    const auto kind = typeText ? fromWireName<Kind>(*typeText) : std::nullopt;
    if (!kind) {
        QStringList kinds;
        for (const Kind k : allCases<Kind>())
            kinds.append(wireString(k));
        fail(KitText::tr("type must be one of %1").arg(kinds.join(QStringLiteral(", "))));
    }

    const QString *titleText = stringMember(*object, QStringLiteral("title"));
    const QString title = titleText ? trimmedSpacesAndTabs(*titleText) : QString();
    // Tested after trimming, so a title of nothing but spaces is refused like a missing one.
    if (title.isEmpty())
        fail(KitText::tr("needs a title"));

    std::optional<QUuid> metricID;
    // An id of another JSON type counts as absent and can only fail the check for one of the two
    // below. A string that is no UUID fails right here, even when a definition is given too.
    if (const QString *idText = stringMember(*object, QStringLiteral("metric_id"))) {
        metricID = parseUuid(*idText);
        if (!metricID)
            fail(KitText::tr("metric_id isn't an id"));
    }

    std::optional<QString> definition;
    // The definition may come as an object or as a string holding JSON. An object is encoded back,
    // so the spec carries text either way; a string is taken as written, without being parsed
    // here.
    if (const auto member = document->member(QStringLiteral("definition"))) {
        if (member->isObject())
            definition = QString::fromUtf8(member->encode());
        else if (const QString *text = member->asString())
            definition = *text;
    }

    // The two are equal when both are present or both are absent, so one comparison catches either
    // mistake.
    if (metricID.has_value() == definition.has_value())
        fail(KitText::tr("give metric_id or definition, one of them"));

    const QString *groupBy = stringMember(*object, QStringLiteral("group_by"));
    if (!groupBy && needsGrouping(*kind))
        fail(KitText::tr("a %1 chart needs group_by").arg(wireString(*kind)));
    if (groupBy && *kind == Kind::number)
        fail(KitText::tr("a number has no group_by"));

    MetricGrain grain = MetricGrain::none;
    if (hasGrain(*kind)) {
        grain = MetricGrain::month;
        if (const QString *grainText = stringMember(*object, QStringLiteral("grain"))) {
            const auto named = fromWireName<MetricGrain>(*grainText);
            // "none" is a case of the enum, so the lookup may accept it by name; it has to be
            // turned down separately, since these types need real time steps.
            if (!named || *named == MetricGrain::none)
                fail(KitText::tr("grain must be day, week, month, quarter or year"));
            grain = *named;
        }
    }

    const QTimeZone zone = clock.timeZone();
    // Starting from the full default period lets each end be replaced alone: a block with only
    // "from" keeps the default "to".
    MetricQuery query = MetricQuery::lastMonths(12, clock.now(), zone);
    query.grain = grain;
    if (const QString *from = stringMember(*object, QStringLiteral("from")))
        query.from = *from;
    if (const QString *to = stringMember(*object, QStringLiteral("to")))
        query.to = *to;
    query.groupBy = groupBy ? std::optional<QString>(*groupBy) : std::nullopt;
    query.top = std::nullopt;
    // The limit counts groups, so without group_by it stays absent even if the block gives a top.
    if (groupBy) {
        if (const double *top = numberMember(*object, QStringLiteral("top")))
            query.top = clampedTop(*top);
        else
            query.top = *kind == Kind::ranking ? 10 : 5;
    }

    QHash<QString, QString> labels;
    if (const auto member = document->member(QStringLiteral("labels"))) {
        // Labels can't fail a block: a member of another type just leaves the map empty.
        if (const auto *labelObject = member->asObject())
            labels = stringLabels(*labelObject);
    }

    // Aggregate initialisation goes by position, so these values must follow the order in which
    // the struct declares its fields.
    return ChartSpec { *kind, title, metricID, definition, std::move(query), std::move(labels) };
}

QHash<QString, QString> ChartSpec::stringLabels(const JSONValue::Object &object)
{
    QHash<QString, QString> labels;
    for (auto it = object.cbegin(); it != object.cend(); ++it) {
        // Other values are skipped one by one: {"person": "Privat", "n": 3} keeps only "person".
        if (const QString *text = it->asString())
            labels.insert(it.key(), *text);
    }
    return labels;
}

// The defaults named in the text (12 months, month as grain, top 5 or 10) repeat what parse does,
// so a change on one side needs the same change on the other. The raw string's own delimiter lets
// the text hold quotes and parentheses, and each line break in it is part of the prompt.
QString ChartSpec::prompt()
{
    // Eleven lines, no line break after the last.
    static const QString text = QStringLiteral(
        uR"PROMPT(In this app you can draw a chart in a reply: a ```chart block with JSON (no other text in it). The app runs the query itself, so first run the same query with query_metric, and say in words what the chart shows. Keys: type, title, metric_id (an approved metric) or definition (one tried out, as with query_metric), from and to (YYYY-MM-DD; the last 12 months if left out), grain (for line, bar and share: day, week, month, quarter or year; month if left out), group_by (one of the definition's dimensions), top (how many groups; the rest are "others") and labels (what to call group values, in the company's language, e.g. {"person": "Privatperson", "organisation": "Bedrift"}). Choose the type by the question:
- line: a trend over time ("how is revenue developing?"); a running figure such as ARR is always a line.
- bar: amounts per period, split by group if asked ("revenue per month, private vs business").
- share: how a whole divides over time, in % ("what share of revenue is resellers, month by month?").
- pie: parts of a whole for one period, 2 to 5 groups ("how was 2025's revenue split by customer kind?").
- ranking: the largest groups, e.g. top 10 customers or products for a period.
- number: one figure for a period, when a chart would add nothing.
One chart per point, at most two or three in a reply; a title that says what and when ("Omsetning eks. mva. per måned, 2025"), in the company's language; few groups (top 5, or 10 for a ranking). Don't repeat a chart's numbers in a table (a pie and a ranking list each value): give a chart or a table, and the table when exact figures matter more than the picture. Example:
```chart
{"type": "share", "title": "Andel av omsetningen, privat og bedrift, per måned 2025", "definition": {"object_type": "order", "measure": {"agg": "sum", "field": "total_excl_vat"}, "filters": [{"field": "status", "op": "not_in", "values": ["cancelled", "refunded"]}], "dimensions": ["customer.kind"]}, "from": "2025-01-01", "to": "2025-12-31", "group_by": "customer.kind", "labels": {"person": "Privatperson", "organisation": "Bedrift"}}
```)PROMPT");
    return text;
}

} // namespace wenlo
