#pragma once

// One unit's figures of a metric entry by period: stacked bars, or lines
// with points for a running metric. The period under the pointer is
// reported; the hovered period (shared by every chart of a section) is
// highlighted, with a readout of its figures over the plot.

#include "WenloKit/Business/Metric.h"

#include <QColor>
#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>

class QChart;
class QChartView;
class QBarCategoryAxis;
class QCategoryAxis;
class QLabel;
class QVBoxLayout;

namespace wenlo {

class MetricChart : public QWidget
{
    Q_OBJECT
public:
    struct Look {
        bool running = false;
        bool grouped = false;
        // The series colour scale: names in order and their colours.
        QStringList order;
        QList<QColor> colours;
    };

    // Rows of one unit in result order; `result` gives the readout its
    // sources and completeness.
    MetricChart(QList<MetricRow> rows, QString unit, Look look, MetricResult result, QWidget *parent = nullptr);
    ~MetricChart() override;

    // The pointer moved to another period label, or off every period (none).
    std::function<void(const std::optional<QString> &)> onHover;
    void setHovered(const std::optional<QString> &label);
    const std::optional<QString> &hovered() const { return m_hovered; }

    // Short labels when they tell every period apart, else the period texts.
    static QHash<QString, QString> periodAxisLabels(const QList<MetricRow> &rows);
    // 1 at the hovered period or with none hovered, 0.45 elsewhere; times 0.35 when incomplete.
    static qreal markOpacity(const QString &label, const std::optional<QString> &hovered, bool incomplete);
    // A mark's colour at an opacity (markColour of ChartSeries.h).
    static QColor markColour(const QColor &colour, qreal opacity, const QPalette &palette);
    static QString readoutTitle(const QList<MetricRow> &matching, bool running);
    // Empty when no note applies.
    static QString readoutNote(const QList<MetricRow> &matching, bool running, const MetricResult &result,
        const QDateTime &now, const QTimeZone &zone);
    // What assistive technologies read for one mark.
    static QString accessibleValue(const MetricRow &row);

    QString axisLabel(const MetricRow &row) const { return m_labels.value(row.period, row.period); }
    const QStringList &categories() const { return m_categories; }
    // The period label of the slot nearest `x` (in this widget) inside the plot, or none.
    std::optional<QString> categoryAt(qreal x) const;
    // The slot's centre in this widget's coordinates.
    qreal categoryCentre(const QString &label) const;
    // The readout, shown while a period of this chart is hovered.
    QWidget *readout() const;
    QChart *chart() const { return m_chart; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void drawMarks();
    void placeReadout();
    void pointerAt(const std::optional<qreal> &x);
    QColor colourOf(const QString &series) const;

    QList<MetricRow> m_rows;
    QString m_unit;
    Look m_look;
    MetricResult m_result;
    QHash<QString, QString> m_labels;
    QStringList m_categories;
    std::optional<QString> m_hovered;
    QChart *m_chart = nullptr;
    QChartView *m_view = nullptr;
    QBarCategoryAxis *m_xAxis = nullptr;
    QCategoryAxis *m_yAxis = nullptr;
    QWidget *m_readout = nullptr;
    QVBoxLayout *m_readoutLines = nullptr;
    QWidget *m_rule = nullptr;

    friend class MetricChartView;
};

} // namespace wenlo
