#pragma once

// Metric rows as a ranking: one line per group with its name, a bar in
// proportion to its value and the value, largest first. The "others" group
// is not ranked; its value stands in one line below.

#include "Markdown/ChartSeries.h"

#include <QWidget>

class QGridLayout;
class QLabel;

namespace wenlo {

class RankingChart : public QWidget
{
    Q_OBJECT
public:
    explicit RankingChart(QWidget *parent = nullptr);

    // Rows of one unit; `name` gives each row's display name.
    void setRows(const QList<MetricRow> &rows, SeriesNaming name = defaultSeriesName);

    // The rows ranked: without "others", largest first, stable.
    static QList<MetricRow> rankedRows(const QList<MetricRow> &rows);
    // The largest ranked value, at least 1.
    static double scaleTop(const QList<MetricRow> &ranked);

private:
    QGridLayout *m_grid;
    QLabel *m_rest;
    QList<QWidget *> m_cells;
};

// One bar of a ranking: `fraction` of the column, never under 2 pixels.
class RankingBar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double fraction READ fraction)
public:
    explicit RankingBar(double fraction, QWidget *parent = nullptr);
    double fraction() const { return m_fraction; }
    // The filled width at the bar's current width.
    qreal filledWidth() const;
    QSize sizeHint() const override { return {120, 16}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fraction;
};

} // namespace wenlo
