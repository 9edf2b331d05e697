#pragma once

// A metric definition told as one or two plain sentences, with the
// workspace's own names for object types and fields.

#include "WenloKit/Business/BusinessValue.h"
#include "WenloKit/Business/MetricDefinition.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace wenlo::MetricDescription {

// The whole description, or nothing when the text does not read or its root
// has nothing to say; the caller then shows the text itself.
std::optional<QString> describe(const QString &definitionText, const QList<BusinessType> &types);

// One node's phrase, lower case, without a full stop. A ratio or formula
// whose operands both have phrases speaks only through them.
std::optional<QString> phrase(const Definition &node, const QList<BusinessType> &types);

QString measurePhrase(const Measure &measure, const std::optional<QString> &objectType,
                      const QList<BusinessType> &types);
QString filterPhrase(const Filter &filter, const std::optional<QString> &objectType, const QList<BusinessType> &types);

// Only the path's first piece is looked up among the type's field labels.
QString fieldLabel(const QString &path, const std::optional<QString> &objectType, const QList<BusinessType> &types);

QString pluralNoun(const std::optional<QString> &objectType, const QList<BusinessType> &types);
QString singularNoun(const std::optional<QString> &objectType, const QList<BusinessType> &types);

// Lower-cases the first character unless the second is upper case, so that
// a label such as "VAT number" keeps its capitals.
QString lowercasingFirstLetter(const QString &text);

// "a", "a and b", "a, b and c": no comma before the conjunction.
QString listJoined(const QStringList &texts, const QString &conjunction);

} // namespace wenlo::MetricDescription
