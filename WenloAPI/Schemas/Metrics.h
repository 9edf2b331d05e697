/*
 * Models a metric as a tree: a definition may hold a ratio or a formula, and these hold whole
 * definitions again. MetricDefinition is a handle to a shared box, MetricDefinitionStorage is what
 * lies in the box, and the JSON keys belong to the storage. The order of declarations is forced by
 * that recursion: first the handle, then the ratio and formula payloads that contain handles, then
 * the storage that contains the payloads. MetricResult returns the definition that was run
 * together with its rows, the sources used and how far the data is complete.
 */
#pragma once

// Metric definitions, recursive through ratios and formulas, and the result
// of running one. The JSON of a definition is also the text of an entry
// field of the metric-definition kind.

#include "WenloAPI/Runtime/Coding.h"

#include <utility>

namespace wenlo::Components::Schemas {

// Declared ahead because the handle must name its storage before the storage can be defined.
struct MetricDefinitionStorage;

// One reference to a shared box: copies are cheap, and a change to one copy
// copies the box first, so it never shows through another.
struct MetricDefinition : Wire::Boxed<MetricDefinitionStorage> {
    using Storage = MetricDefinitionStorage;

    struct MeasurePayload {
        QString agg;
        std::optional<QString> field;
        // A whole number, and unset is different from 0: no threshold given, as against a
        // threshold of zero.
        std::optional<qint64> atLeast;
        std::optional<QString> times;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"agg", &MeasurePayload::agg), Wire::key(u"field", &MeasurePayload::field),
                              Wire::key(u"at_least", &MeasurePayload::atLeast),
                              Wire::key(u"times", &MeasurePayload::times));
        }
    };

    struct FiltersPayloadPayload {
        QString field;
        QString op;
        // One operand goes in value, several in values. Both are optional and the type does not
        // rule out having both or neither, so test each one.
        std::optional<QString> value;
        std::optional<QList<QString>> values;

        static constexpr auto wireKeys()
        {
            using P = FiltersPayloadPayload;
            return Wire::keys(Wire::key(u"field", &P::field), Wire::key(u"op", &P::op),
                              Wire::key(u"value", &P::value), Wire::key(u"values", &P::values));
        }
    };

    struct WindowPayload {
        // Months and days stay apart because a month has 28 to 31 days and so has no fixed length
        // in days.
        std::optional<qint64> months;
        std::optional<qint64> days;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"months", &WindowPayload::months), Wire::key(u"days", &WindowPayload::days));
        }
    };

    // These two hold whole definitions, so they are completed below.
    struct RatioPayload;
    struct FormulaPayload;

    MetricDefinition();
    // Taking an incomplete type by value is allowed in a declaration; the definition in
    // Metrics.cpp sees the full type. Without "explicit", a filled storage converts to a
    // definition by itself.
    MetricDefinition(Storage contents);

    // The getters return references into the box. Copy the value if it must outlive the definition
    // or a later setter: after a setter, an old reference may show the new value, or the old one
    // if another copy still holds that box.
    const std::optional<QString> &objectType() const;
    const std::optional<MeasurePayload> &measure() const;
    const std::optional<QList<FiltersPayloadPayload>> &filters() const;
    const std::optional<QString> &time() const;
    const std::optional<QList<QString>> &dimensions() const;
    const std::optional<WindowPayload> &window() const;
    const std::optional<RatioPayload> &ratio() const;
    const std::optional<FormulaPayload> &formula() const;

    // The setters take their value by copy, so passing a getter's result back in works. Passing
    // std::nullopt clears the property.
    void setObjectType(std::optional<QString> value);
    void setMeasure(std::optional<MeasurePayload> value);
    void setFilters(std::optional<QList<FiltersPayloadPayload>> value);
    void setTime(std::optional<QString> value);
    void setDimensions(std::optional<QList<QString>> value);
    void setWindow(std::optional<WindowPayload> value);
    // To change a nested definition, copy the ratio out, call a setter on its numerator or
    // denominator, and set the ratio again. A definition may even be put inside its own ratio: the
    // ratio's copies share the box, so the setter first copies it, and the numerator keeps the old
    // contents instead of forming a loop.
    void setRatio(std::optional<RatioPayload> value);
    void setFormula(std::optional<FormulaPayload> value);
};

// Can be defined only now that MetricDefinition is complete, since it holds two by value. Each is
// just a handle, which keeps the size finite however deep the tree goes.
struct MetricDefinition::RatioPayload {
    MetricDefinition numerator;
    MetricDefinition denominator;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"numerator", &RatioPayload::numerator),
                          Wire::key(u"denominator", &RatioPayload::denominator));
    }
};

struct MetricDefinition::FormulaPayload {
    QString op;
    // The sides are named because their order can matter, as in a subtraction. A ratio whose
    // numerator is a formula over two plain definitions makes five definitions: the outer one,
    // numerator, denominator, left and right.
    MetricDefinition left;
    MetricDefinition right;

    static constexpr auto wireKeys()
    {
        return Wire::keys(Wire::key(u"op", &FormulaPayload::op), Wire::key(u"left", &FormulaPayload::left),
                          Wire::key(u"right", &FormulaPayload::right));
    }
};

// Every property is optional, so {} is a definition.
struct MetricDefinitionStorage {
    std::optional<QString> objectType;
    std::optional<MetricDefinition::MeasurePayload> measure;
    std::optional<QList<MetricDefinition::FiltersPayloadPayload>> filters;
    std::optional<QString> time;
    std::optional<QList<QString>> dimensions;
    std::optional<MetricDefinition::WindowPayload> window;
    // std::optional needs a complete type, so this struct has to follow both payloads. Being unset
    // by default also ends the recursion: a new definition contains no further ones.
    std::optional<MetricDefinition::RatioPayload> ratio;
    std::optional<MetricDefinition::FormulaPayload> formula;

    // The keys sit on the storage and not on the handle, so a nested definition appears in the
    // JSON as a plain object, with no extra level for the box.
    static constexpr auto wireKeys()
    {
        using S = MetricDefinitionStorage;
        return Wire::keys(Wire::key(u"object_type", &S::objectType), Wire::key(u"measure", &S::measure),
                          Wire::key(u"filters", &S::filters), Wire::key(u"time", &S::time),
                          Wire::key(u"dimensions", &S::dimensions), Wire::key(u"window", &S::window),
                          Wire::key(u"ratio", &S::ratio), Wire::key(u"formula", &S::formula));
    }
};

struct MetricResult {
    struct MetricPayload {
        QString id;
        QString title;
        // Optional, so do not take a missing version for version 0.
        std::optional<qint64> version;

        static constexpr auto wireKeys()
        {
            return Wire::keys(Wire::key(u"id", &MetricPayload::id), Wire::key(u"title", &MetricPayload::title),
                              Wire::key(u"version", &MetricPayload::version));
        }
    };

    // One period, or one period of one group; the value stays decimal text.
    struct RowsPayloadPayload {
        // Has no fixed keys: {"a":"b"} becomes one pair, "a" to "b". The pairs come out sorted by
        // key, not in the order of the definition's dimensions.
        struct GroupsPayload {
            QMap<QString, QString> additionalProperties;
            static constexpr auto wireKeys() { return Wire::keys(Wire::otherKeys(&GroupsPayload::additionalProperties)); }
        };

        QString period;
        std::optional<GroupsPayload> groups;
        // Convert it to a number only for drawing or sorting: as text "10" sorts before "9", and a
        // double may not hold the exact decimal.
        QString value;
        std::optional<QString> unit;
        // Like ongoing below, this has three states; testing the optional only shows that the flag
        // was sent, not that it is true.
        std::optional<bool> incomplete;
        std::optional<bool> ongoing;

        static constexpr auto wireKeys()
        {
            using P = RowsPayloadPayload;
            return Wire::keys(Wire::key(u"period", &P::period), Wire::key(u"groups", &P::groups),
                              Wire::key(u"value", &P::value), Wire::key(u"unit", &P::unit),
                              Wire::key(u"incomplete", &P::incomplete), Wire::key(u"ongoing", &P::ongoing));
        }
    };

    struct SourcesPayloadPayload {
        QString connection;
        QString sourceObject;
        QString objectType;
        std::optional<bool> pushed;
        std::optional<QString> status;
        // Belongs to this one source, while the member of the same name in MetricResult speaks for
        // the result as a whole. Either can be unset, meaning that no such time was given.
        std::optional<QDateTime> completeThrough;

        static constexpr auto wireKeys()
        {
            using P = SourcesPayloadPayload;
            return Wire::keys(Wire::key(u"connection", &P::connection), Wire::key(u"source_object", &P::sourceObject),
                              Wire::key(u"object_type", &P::objectType), Wire::key(u"pushed", &P::pushed),
                              Wire::key(u"status", &P::status), Wire::key(u"complete_through", &P::completeThrough));
        }
    };

    // Unset when the result names no stored metric; the definition below is there in both cases.
    std::optional<MetricPayload> metric;
    MetricDefinition definition;
    // The bounds are plain text, unlike the QDateTime members, so reading does not convert them;
    // the time zone comes along separately in timezone.
    QString from;
    QString to;
    QString grain;
    QString timezone;
    QList<RowsPayloadPayload> rows;
    std::optional<QDateTime> completeThrough;
    QList<SourcesPayloadPayload> sources;
    QList<QString> notes;

    static constexpr auto wireKeys()
    {
        using P = MetricResult;
        return Wire::keys(Wire::key(u"metric", &P::metric), Wire::key(u"definition", &P::definition),
                          Wire::key(u"from", &P::from), Wire::key(u"to", &P::to), Wire::key(u"grain", &P::grain),
                          Wire::key(u"timezone", &P::timezone), Wire::key(u"rows", &P::rows),
                          Wire::key(u"complete_through", &P::completeThrough), Wire::key(u"sources", &P::sources),
                          Wire::key(u"notes", &P::notes));
    }
};

} // namespace wenlo::Components::Schemas
