/*
 * Implements the accessors of MetricDefinition, whose values live in a shared box that setters
 * separate before writing.
 */
#include "Metrics.h"

namespace wenlo::Components::Schemas {

MetricDefinition::MetricDefinition() = default;

// The parameter hides the inherited contents() function here, so this moves the argument into the
// box.
MetricDefinition::MetricDefinition(Storage contents) : Boxed(std::move(contents)) { }

// Reading never copies the box; each setter goes through edit(), which
// copies it first when another definition shares it.
#define WENLO_METRIC_PROPERTY(Type, name, setter)                                                                     \
    const std::optional<Type> &MetricDefinition::name() const { return contents().name; }                            \
    void MetricDefinition::setter(std::optional<Type> value) { edit().name = std::move(value); }

// The second argument names both the getter and the storage member, so the two must match. Nested
// types need the MetricDefinition:: prefix because a return type is looked up outside the class. A
// type with a bare comma, such as a two-argument QMap, would be split into two macro arguments.
WENLO_METRIC_PROPERTY(QString, objectType, setObjectType)
WENLO_METRIC_PROPERTY(MetricDefinition::MeasurePayload, measure, setMeasure)
WENLO_METRIC_PROPERTY(QList<MetricDefinition::FiltersPayloadPayload>, filters, setFilters)
WENLO_METRIC_PROPERTY(QString, time, setTime)
WENLO_METRIC_PROPERTY(QList<QString>, dimensions, setDimensions)
WENLO_METRIC_PROPERTY(MetricDefinition::WindowPayload, window, setWindow)
WENLO_METRIC_PROPERTY(MetricDefinition::RatioPayload, ratio, setRatio)
WENLO_METRIC_PROPERTY(MetricDefinition::FormulaPayload, formula, setFormula)

#undef WENLO_METRIC_PROPERTY

} // namespace wenlo::Components::Schemas
