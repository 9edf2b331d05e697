#pragma once

// The rules every chart shares to turn metric rows into series: group names,
// series order, colours, axis and share texts, rows by value. Colours are
// resolved for the palette they are drawn with.

#include "WenloKit/Business/Metric.h"

#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractAxis;
class QChart;
#include <optional>

namespace wenlo {

using SeriesNaming = std::function<QString(const MetricRow &)>;

// "Total" without a group, "Others" for "others", "None" for the empty key,
// else the key with its first character upper-cased.
QString groupDisplayName(const std::optional<QString> &group);
// groupDisplayName of the row's group.
QString defaultSeriesName(const MetricRow &row);

// The distinct series names: real groups first, then "Others" and "None";
// larger totals first within each kind.
QStringList seriesOrder(const QList<MetricRow> &rows, const SeriesNaming &name = defaultSeriesName);

QColor chartSlateColor(const QPalette &palette);
QColor chartOchreColor(const QPalette &palette);
QColor chartOthersColor(const QPalette &palette);
// Slate, accent, ochre, primary at 0.7, secondary at 0.6.
QList<QColor> chartPalette(const QPalette &palette);
// One colour per name when grouped ("Others" muted, the rest round the
// palette); the single slate colour when not.
QList<QColor> seriesColors(const QStringList &order, bool grouped, const QPalette &palette);
// A mark's colour at an opacity: fainter on a light ground, and paler
// (towards the text colour) on a dark one, so that a faint mark reads
// lighter in both appearances, as the charts' legends say.
QColor markColour(const QColor &colour, qreal opacity, const QPalette &palette);

// A value axis label: whole currency for a currency code, else the compact
// value text.
QString axisValueText(double value, const QString &unit);
// A share between 0 and 1 as a percent with at most one fraction digit.
QString shareText(double share);
// Largest first; equal values keep their order.
QList<MetricRow> sortedByValue(QList<MetricRow> rows);

// A row's number, 0 when its value is not one.
inline double rowNumber(const MetricRow &row) { return row.number().value_or(0); }

// Round steps for a value axis from `low` to `high`, from one at or under
// the lowest value to one at or over the highest.
QList<double> valueAxisTicks(double low, double high);
// A chart without background, margins or animation, its legend at the bottom.
QChart *plainChart(const QPalette &palette);
// Caption labels in the secondary colour; grid lines or an axis line.
void styleChartAxis(QAbstractAxis *axis, const QPalette &palette, bool grid);

} // namespace wenlo
