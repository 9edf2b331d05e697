#pragma once

// The chart blocks of replies: a fenced "chart" block holding one JSON object
// that names a metric, a chart type, a title, a period and a grouping.

#include "WenloKit/Business/Metric.h"
#include "WenloKit/ClaudeCode/JSONValue.h"
#include "WenloKit/Support/Clock.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QHash>
#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace wenlo {

// The rule that a chart block broke, as a user-facing text. Thrown by
// ChartSpec::parse.
struct ChartSpecError
{
    QString message;

    bool operator==(const ChartSpecError &) const = default;
};

inline size_t qHash(const ChartSpecError &e, size_t seed = 0)
{
    return hashAll(seed, e.message);
}

struct ChartSpec
{
    enum class Kind { line, bar, share, pie, ranking, number };

    Kind kind = Kind::line;
    // Never empty; spaces and tabs trimmed.
    QString title;
    // Exactly one of the two is present in every spec that parse() gives.
    std::optional<QUuid> metricID;
    // A metric definition as JSON text, for a metric only being tried out.
    std::optional<QString> definition;
    MetricQuery query;
    // Display names of group values, keyed by the raw value.
    QHash<QString, QString> labels;

    bool operator==(const ChartSpec &) const = default;

    // Reads a chart block's content (the lines between the fences). The
    // default period is the twelve months up to the clock's current month, in
    // the clock's time zone. Throws ChartSpecError naming the first rule the
    // block breaks; never gives a partial spec.
    static ChartSpec parse(QStringView content, const Clock &clock = Clock::system());

    // The members of a JSON object whose values are strings.
    static QHash<QString, QString> stringLabels(const JSONValue::Object &object);

    // Teaches the assistant the chart block; ends the system prompt.
    static QString prompt();
};

constexpr auto enumTable(ChartSpec::Kind)
{
    using K = ChartSpec::Kind;
    return std::array { EnumName { K::line, QStringView(u"line") }, EnumName { K::bar, QStringView(u"bar") },
        EnumName { K::share, QStringView(u"share") }, EnumName { K::pie, QStringView(u"pie") },
        EnumName { K::ranking, QStringView(u"ranking") }, EnumName { K::number, QStringView(u"number") } };
}

inline size_t qHash(const ChartSpec &s, size_t seed = 0)
{
    return hashAll(seed, s.kind, s.title, s.metricID, s.definition, s.query, s.labels);
}

} // namespace wenlo
