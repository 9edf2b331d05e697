#pragma once

// The metric definition text (the JSON of a metric entry's "definition"
// field): the records it is read into, and the short summary that the metric
// views read from it.

#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Support/Hashing.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace wenlo {

// The parsed definition. Ratios and formulas hold whole definitions, so the
// node is shared and immutable; every part below is only ever read from text.
namespace MetricDescription {

struct Definition;
using DefinitionPtr = std::shared_ptr<const Definition>;

// Nodes nested deeper than this (through ratios and formulas) make the text
// unreadable, which keeps every recursive walk over a tree short.
inline constexpr int maximumDefinitionDepth = 32;

struct Measure {
    QString agg;
    std::optional<QString> field;
    std::optional<qint64> atLeast;
    std::optional<QString> times;
};

struct Filter {
    QString field;
    QString op;
    std::optional<QString> value;
    std::optional<QStringList> values;
};

struct Window {
    std::optional<qint64> months;
    std::optional<qint64> days;
};

// Never null once read.
struct Ratio {
    DefinitionPtr numerator;
    DefinitionPtr denominator;
};

// Never null once read.
struct Formula {
    QString op;
    DefinitionPtr left;
    DefinitionPtr right;
};

struct Definition {
    std::optional<QString> objectType;
    std::optional<Measure> measure;
    std::optional<QList<Filter>> filters;
    std::optional<QStringList> dimensions;
    std::optional<Window> window;
    std::optional<Ratio> ratio;
    std::optional<Formula> formula;

    // Reads the whole text, or gives null: any malformed part, missing
    // required key, wrong JSON type or integer out of range fails it all.
    static DefinitionPtr read(const QString &text);
};

} // namespace MetricDescription

// What the metric views need of a definition without reading all of it.
struct MetricDefinitionSummary {
    QStringList dimensions;
    bool isRunning = false;
    QString window;

    bool operator==(const MetricDefinitionSummary &) const = default;

    // Reads only "dimensions" and "window", more leniently than the full
    // reading: a definition that the full reading rejects may still have one.
    static std::optional<MetricDefinitionSummary> parse(const QString &text);
};

inline size_t qHash(const MetricDefinitionSummary &s, size_t seed = 0)
{
    return hashAll(seed, s.dimensions, s.isRunning, s.window);
}

// The summary of the entry's "definition" field when it holds a text.
std::optional<MetricDefinitionSummary> entityMetricSummary(const Entity &entity);

} // namespace wenlo
