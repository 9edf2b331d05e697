/*
 * Supplies the naming, ordering, colours, number texts and axis steps that charts of metric rows
 * share. seriesOrder() fixes the sequence of names, and seriesColors() answers with colours in
 * that same sequence, so callers look up a colour by the name's index. The remaining functions
 * format values and shares, choose round ticks, and give a new QChart and its axes their common
 * look. No state is kept between calls; colours come from the palette passed in.
 */
#include "Markdown/ChartSeries.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "WenloKit/Support/Formatting.h"

#include <QAbstractAxis>
#include <QChart>
#include <QGraphicsLayout>
#include <QHash>
#include <QLegend>
#include <QLocale>

#include <unicode/locid.h>
#include <unicode/numberformatter.h>

#include <algorithm>
#include <cmath>

namespace wenlo {

namespace {

QString othersName()
{
    return AppText::tr("Others");
}

QString noneName()
{
    return AppText::tr("None");
}

// Judged by shape, not against a list: three characters that upper-casing leaves unchanged. "EUR"
// passes, "eur" and "ms" do not.
bool isCurrencyCode(const QString &unit)
{
    return unit.size() == 3 && unit == unit.toUpper();
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

} // namespace

// A missing group and an empty one differ: the first reads as the total, the second as none. Other
// names get a capital first letter.
QString groupDisplayName(const std::optional<QString> &group)
{
    if (!group)
        return AppText::tr("Total");
    if (*group == u"others")
        return othersName();
    if (group->isEmpty())
        return noneName();
    const QList<uint> codePoints = group->toUcs4();
    // A first character outside the basic plane takes two UTF-16 units. Cutting after one would
    // split the pair and spoil the text.
    const qsizetype firstLength = QChar::requiresSurrogates(codePoints.first()) ? 2 : 1;
    return group->left(firstLength).toUpper() + group->mid(firstLength);
}

QString defaultSeriesName(const MetricRow &row)
{
    return groupDisplayName(row.group);
}

// Larger totals come first, with Others and None after all the rest whatever their size: Others
// 90, A 20, B 50 gives B, A, Others. Equal totals keep the order in which the rows brought them.
QStringList seriesOrder(const QList<MetricRow> &rows, const SeriesNaming &name)
{
    QStringList names;
    QHash<QString, double> totals;
    for (const MetricRow &row : rows) {
        const QString series = name(row);
        // Must be asked before the sum below, which creates the entry.
        if (!totals.contains(series))
            names.append(series);
        totals[series] += rowNumber(row);
    }
    const QString others = othersName();
    const QString none = noneName();
    std::stable_sort(names.begin(), names.end(), [&](const QString &a, const QString &b) {
        const bool aReserved = a == others || a == none;
        const bool bReserved = b == others || b == none;
        if (aReserved != bReserved)
            return bReserved;
        return totals.value(a) > totals.value(b);
    });
    return names;
}

QColor chartSlateColor(const QPalette &palette)
{
    return brandColor(BrandColor::chartSlate, palette);
}

QColor chartOchreColor(const QPalette &palette)
{
    return brandColor(BrandColor::chartOchre, palette);
}

QColor chartOthersColor(const QPalette &palette)
{
    return withAlpha(foreground(Foreground::secondary, palette), 0.35);
}

QList<QColor> chartPalette(const QPalette &palette)
{
    return {chartSlateColor(palette), brandColor(BrandColor::accent, palette), chartOchreColor(palette),
        withAlpha(foreground(Foreground::primary, palette), 0.7),
        withAlpha(foreground(Foreground::secondary, palette), 0.6)};
}

// Others has a fixed muted colour and uses up no place in the palette. The palette holds five
// colours, so a sixth other name starts again at the first.
QList<QColor> seriesColors(const QStringList &order, bool grouped, const QPalette &palette)
{
    if (!grouped)
        return {chartSlateColor(palette)};
    const QList<QColor> colours = chartPalette(palette);
    const QString others = othersName();
    QList<QColor> range;
    qsizetype position = 0;
    for (const QString &name : order) {
        if (name == others)
            range.append(chartOthersColor(palette));
        else
            range.append(colours.at(position++ % colours.size()));
    }
    return range;
}

QString axisValueText(double value, const QString &unit)
{
    if (isCurrencyCode(unit))
        return format::currency(value, unit, QLocale(), 0);
    // A temporary row lets axis labels go through the same formatting as the values in captions
    // and legends.
    MetricRow row;
    // The shortest exact decimal text, always with a fraction ("1500.0").
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(u'.') && !text.contains(u'e') && std::isfinite(value))
        text += QStringLiteral(".0");
    row.value = text;
    row.unit = unit;
    return row.compactValueText(QLocale());
}

// The percent unit in ICU adds the sign but does not multiply, hence the scale by 10^2. At most
// one decimal is shown: 0.25 gives 25 and 0.3333 gives 33.3, written in the locale's manner.
QString shareText(double share)
{
    const QLocale locale;
    const icu::Locale icuLocale(locale.name().toLatin1().constData());
    const auto formatter = icu::number::NumberFormatter::withLocale(icuLocale)
                               .unit(icu::NoUnit::percent())
                               .scale(icu::number::Scale::powerOfTen(2))
                               .precision(icu::number::Precision::minMaxFraction(0, 1));
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString text = formatter.formatDouble(share, status).toString(status);
    if (U_FAILURE(status))
        return QString::number(share * 100, 'f', 1) + u'%';
    // ICU and Qt both store UTF-16, so the buffer can be read as QChar. The QString makes its own
    // copy before text is destroyed.
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

QList<MetricRow> sortedByValue(QList<MetricRow> rows)
{
    std::stable_sort(rows.begin(), rows.end(),
        [](const MetricRow &a, const MetricRow &b) { return rowNumber(a) > rowNumber(b); });
    return rows;
}

// Round steps for a value axis from `low` to `high`.
QList<double> valueAxisTicks(double low, double high)
{
    // Covers data that is all zero, where the logarithm below would have no finite value. The
    // result is never empty, which callers rely on when they take its first and last tick.
    if (high <= low)
        high = low + 1;
    // Aims at about four steps and rounds the step up to 1, 2, 2.5, 5 or 10 times a power of ten.
    // For 0 to 870, rough is 217.5 and magnitude 100, so the step is 250 and the ticks run 0, 250,
    // 500, 750, 1000.
    const double rough = (high - low) / 4;
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude;
    for (double factor : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = factor * magnitude;
        if (rough <= step)
            break;
    }
    // From a step at or under the lowest value to one at or over the highest.
    QList<double> ticks {std::floor(low / step) * step};
    // The small tolerance stops rounding errors in the repeated sum from adding one tick too many.
    while (ticks.last() < high - step * 1e-9)
        ticks.append(ticks.last() + step);
    // Repeated adding from a negative start can miss zero by a tiny amount, which would otherwise
    // show up in the label.
    for (double &tick : ticks) {
        if (std::abs(tick) < step * 1e-9)
            tick = 0;
    }
    return ticks;
}

QChart *plainChart(const QPalette &palette)
{
    auto *chart = new QChart;
    chart->setBackgroundVisible(false);
    chart->setPlotAreaBackgroundVisible(false);
    // Room for the top axis label.
    chart->setMargins(QMargins(0, 8, 0, 0));
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    // Charts are rebuilt whenever the pointed period changes, and an animation would play again
    // each time.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setFont(brandFont(TextStyle::callout));
    chart->legend()->setLabelColor(palette.color(QPalette::Text));
    chart->legend()->setAlignment(Qt::AlignBottom);
    return chart;
}

// The axis shows either grid lines or its own line: the value axis passes true, the period axis
// false.
void styleChartAxis(QAbstractAxis *axis, const QPalette &palette, bool grid)
{
    axis->setLabelsFont(brandFont(TextStyle::caption));
    axis->setLabelsBrush(foreground(Foreground::secondary, palette));
    axis->setLinePenColor(foreground(Foreground::quaternary, palette));
    axis->setGridLineColor(foreground(Foreground::quaternary, palette));
    axis->setGridLineVisible(grid);
    axis->setLineVisible(!grid);
}

QColor markColour(const QColor &colour, qreal opacity, const QPalette &palette)
{
    // On a light palette lower opacity makes a mark paler. On a dark one it would sink into the
    // background, so the colour is moved towards the window text instead and keeps its alpha.
    // Opacity 0.4 moves it by 0.6 * 0.6 = 0.36 of the way.
    if (!isDark(palette) || opacity >= 1.0)
        return withAlpha(colour, opacity);
    const QColor light = palette.color(QPalette::Active, QPalette::WindowText);
    const qreal toward = (1.0 - opacity) * 0.6;
    return QColor::fromRgbF(colour.redF() + (light.redF() - colour.redF()) * toward,
        colour.greenF() + (light.greenF() - colour.greenF()) * toward,
        colour.blueF() + (light.blueF() - colour.blueF()) * toward, colour.alphaF());
}

} // namespace wenlo
