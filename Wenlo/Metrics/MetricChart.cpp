/*
 * Draws metric rows with Qt Charts, as stacked bars or, for running values, as lines with dots.
 * The constructor settles what stays the same: the period categories, the value axis and the
 * spoken description. Pointer moves go from the view to pointerAt, which finds the category and
 * tells onHover or, without one, setHovered. A changed hover makes drawMarks build all series
 * anew, since the fading is part of their colours, and drawMarks ends by placing the readout. A
 * category's index in m_categories is its x position throughout.
 */
#include "Metrics/MetricChart.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Markdown/ChartSeries.h"

#include <QBarCategoryAxis>
#include <QBarLegendMarker>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QScatterSeries>
#include <QSet>
#include <QStackedBarSeries>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace wenlo {

namespace {

// Scales the alpha the colour already has: 0.5 with a factor of 0.4 gives 0.2.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

QLabel *readoutLabel(const QString &text, const QFont &font, QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    label->setObjectName(QString::fromLatin1(name));
    // Made while the plate may be on screen, where a new child stays hidden
    // until shown, and the plate is sized to the lines it shows.
    label->show();
    return label;
}

// The readout's translucent rounded plate.
class ReadoutPlate final : public QWidget
{
public:
    explicit ReadoutPlate(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("metricReadout"));
        // The plate lies over the chart. If it took mouse events, the view would see the pointer
        // leave as soon as the plate appeared under it, and the hover would end.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette &pal = palette();
        painter.setPen(QPen(foreground(Foreground::quaternary, pal), 1));
        painter.setBrush(withAlpha(pal.color(QPalette::Window), 0.92));
        // Half a pixel inward, so the one-pixel outline falls wholly inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

} // namespace

// Reports the pointer's horizontal place over the chart, and its leaving.
class MetricChartView final : public QChartView
{
public:
    MetricChartView(QChart *chart, MetricChart *owner)
        : QChartView(chart, owner)
        , m_owner(owner)
    {
        setRenderHint(QPainter::Antialiasing);
        setFrameShape(QFrame::NoFrame);
        setBackgroundBrush(Qt::NoBrush);
        viewport()->setAutoFillBackground(false);
        // Without tracking, moves would arrive only while a button is held.
        setMouseTracking(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        QChartView::mouseMoveEvent(event);
        // Mapped to the owner's coordinates, the ones in which categoryAt reckons the plot's left
        // edge.
        m_owner->pointerAt(viewport()->mapTo(m_owner, event->position().toPoint()).x());
    }
    void leaveEvent(QEvent *event) override
    {
        QChartView::leaveEvent(event);
        m_owner->pointerAt(std::nullopt);
    }

private:
    MetricChart *m_owner;
};

MetricChart::MetricChart(QList<MetricRow> rows, QString unit, Look look, MetricResult result, QWidget *parent)
    : QWidget(parent)
    , m_rows(std::move(rows))
    , m_unit(std::move(unit))
    , m_look(std::move(look))
    , m_result(std::move(result))
{
    setObjectName(QStringLiteral("metricChart"));
    m_labels = periodAxisLabels(m_rows);
    for (const MetricRow &row : std::as_const(m_rows)) {
        const QString label = axisLabel(row);
        // Rows that share a label share one slot, and the slots keep the order in which the labels
        // first occur.
        if (!m_categories.contains(label))
            m_categories.append(label);
    }
    const QPalette &pal = palette();
    m_chart = plainChart(pal);
    m_chart->legend()->setVisible(m_look.grouped);
    m_xAxis = new QBarCategoryAxis;
    m_xAxis->append(m_categories);
    styleChartAxis(m_xAxis, pal, false);
    m_xAxis->setTruncateLabels(false);
    m_chart->addAxis(m_xAxis, Qt::AlignBottom);
    m_yAxis = new QCategoryAxis;
    m_yAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    styleChartAxis(m_yAxis, pal, true);
    m_chart->addAxis(m_yAxis, Qt::AlignLeft);

    // The value range: stacks of bars, or the points of the lines.
    double low = 0, high = 0;
    // Positive and negative values stack away from zero separately. Rows of 5, 3 and -2 in one
    // period need a range from -2 to 8, not up to their sum of 6. Since low and high start at 0,
    // zero is always in the range.
    QList<double> positive(m_categories.size(), 0), negative(m_categories.size(), 0);
    for (const MetricRow &row : std::as_const(m_rows)) {
        const double value = rowNumber(row);
        if (m_look.running) {
            low = std::min(low, value);
            high = std::max(high, value);
        } else {
            (value >= 0 ? positive : negative)[m_categories.indexOf(axisLabel(row))] += value;
        }
    }
    for (double v : std::as_const(positive))
        high = std::max(high, v);
    for (double v : std::as_const(negative))
        low = std::min(low, v);
    // At least one tick is needed, and they must ascend: QCategoryAxis ignores a value that is not
    // above the one before. The start value has to be set before the first label is appended.
    const QList<double> ticks = valueAxisTicks(low, high);
    m_yAxis->setStartValue(ticks.first());
    // The added character is a zero-width space, so two ticks that both read "1" still look alike
    // but count as different labels; a third would get two of them.
    for (double tick : ticks) {
        QString label = axisValueText(tick, m_unit);
        // The axis keys its labels by text; equal texts need a difference.
        while (m_yAxis->categoriesLabels().contains(label))
            label.append(QChar(0x200B));
        m_yAxis->append(label, tick);
    }
    m_yAxis->setRange(ticks.first(), ticks.last());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new MetricChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("metricChartView"));
    // Gives a screen reader, for each row, the period, series and value that others find by
    // hovering.
    QStringList spoken;
    for (const MetricRow &row : std::as_const(m_rows))
        spoken.append(QStringList {axisLabel(row), groupDisplayName(row.group), accessibleValue(row)}.join(QStringLiteral(", ")));
    m_view->setAccessibleDescription(spoken.join(QStringLiteral("; ")));
    layout->addWidget(m_view);
    setFixedHeight(220);

    m_rule = new QWidget(this);
    m_rule->setObjectName(QStringLiteral("metricRule"));
    m_rule->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_rule->setAutoFillBackground(true);
    m_rule->hide();
    m_readout = new ReadoutPlate(this);
    m_readoutLines = new QVBoxLayout(m_readout);
    m_readoutLines->setContentsMargins(8, 6, 8, 6);
    m_readoutLines->setSpacing(2);
    m_readout->hide();
    // Comes last because it ends in placeReadout, which needs the view, the rule and the readout's
    // layout.
    drawMarks();
}

MetricChart::~MetricChart() = default;

// Maps each period to its axis label, taken from the first row of that period. If two periods both
// shorten to "Mar", there are two entries but one distinct label, and all periods then show their
// full keys, not just the two that clash.
QHash<QString, QString> MetricChart::periodAxisLabels(const QList<MetricRow> &rows)
{
    QHash<QString, QString> labels;
    QSet<QString> shorts;
    for (const MetricRow &row : rows) {
        if (labels.contains(row.period))
            continue;
        const QString label = row.periodLabel(false);
        labels.insert(row.period, label);
        shorts.insert(label);
    }
    // Two periods on one label: the whole chart reads its period texts.
    if (shorts.size() != labels.size()) {
        for (auto it = labels.begin(); it != labels.end(); ++it)
            it.value() = it.key();
    }
    return labels;
}

// Yields one of four values: 1 or 0.45 for a complete row, 0.35 or 0.45 * 0.35 = 0.1575 for an
// incomplete one. Rows in the same state get exactly the same number, which lets drawMarks use it
// as a map key.
qreal MetricChart::markOpacity(const QString &label, const std::optional<QString> &hovered, bool incomplete)
{
    const qreal hover = !hovered || *hovered == label ? 1.0 : 0.45;
    return incomplete ? hover * 0.35 : hover;
}

QColor MetricChart::markColour(const QColor &colour, qreal opacity, const QPalette &palette)
{
    return wenlo::markColour(colour, opacity, palette);
}

// The first row speaks for all, so the rows must belong to one period. A running value is a state
// at a point in time, hence the wording about the period's end or today.
QString MetricChart::readoutTitle(const QList<MetricRow> &matching, bool running)
{
    if (matching.isEmpty())
        return {};
    const MetricRow &first = matching.first();
    const QString label = first.periodLabel(true);
    if (!running)
        return label;
    return first.isOngoing ? AppText::tr("%1, up until today").arg(label) : AppText::tr("End of %1").arg(label);
}

// Complete rows have no say. One incomplete row that is not ongoing is enough for the missing-data
// note, even beside others that are. For running values the ongoing case gives no note, as the
// title has its own wording for it.
QString MetricChart::readoutNote(const QList<MetricRow> &matching, bool running, const MetricResult &result,
    const QDateTime &now, const QTimeZone &zone)
{
    bool incomplete = false, upToDate = true;
    for (const MetricRow &row : matching) {
        if (!row.isIncomplete)
            continue;
        incomplete = true;
        upToDate = upToDate && result.rowIsOngoing(row, now, zone);
    }
    if (!incomplete)
        return {};
    if (upToDate)
        return running ? QString() : AppText::tr("Up until today");
    return AppText::tr("May be missing data");
}

QString MetricChart::accessibleValue(const MetricRow &row)
{
    const QString value = row.valueText(QLocale());
    return row.isIncomplete ? AppText::tr("%1, may be incomplete").arg(value) : value;
}

// An ungrouped chart, a series missing from the order and an index past the last colour all end at
// the first colour.
QColor MetricChart::colourOf(const QString &series) const
{
    const qsizetype at = m_look.order.indexOf(series);
    return m_look.colours.value(m_look.grouped && at >= 0 ? at : 0, m_look.colours.value(0));
}

void MetricChart::drawMarks()
{
    // This deletes the old series but leaves the axes in the chart, so every new series has to be
    // attached to them again, and only after it was added.
    m_chart->removeAllSeries();
    const QStringList &names = m_look.order;
    if (m_look.running) {
        for (const QString &name : names) {
            auto *line = new QLineSeries;
            line->setName(name);
            line->setPen(QPen(colourOf(name), 2));
            // A scatter series has one colour for all its points, so the dots are sorted by
            // opacity and each opacity gets a series of its own.
            std::map<qreal, QList<QPointF>> points;
            for (const MetricRow &row : std::as_const(m_rows)) {
                if (defaultSeriesName(row) != name)
                    continue;
                const QString label = axisLabel(row);
                // QBarCategoryAxis centres category i on the value i, so the index serves as the x
                // coordinate. The line joins its points in the order of the rows.
                const QPointF point(m_categories.indexOf(label), rowNumber(row));
                line->append(point);
                points[markOpacity(label, m_hovered, row.isIncomplete)].append(point);
            }
            m_chart->addSeries(line);
            line->attachAxis(m_xAxis);
            line->attachAxis(m_yAxis);
            for (const auto &[alpha, list] : points) {
                auto *dots = new QScatterSeries;
                dots->setMarkerSize(7);
                dots->setColor(markColour(colourOf(name), alpha, palette()));
                dots->setBorderColor(Qt::transparent);
                dots->append(list);
                m_chart->addSeries(dots);
                dots->attachAxis(m_xAxis);
                dots->attachAxis(m_yAxis);
                // The line's own marker already names the series in the legend.
                for (QLegendMarker *marker : m_chart->legend()->markers(dots))
                    marker->setVisible(false);
            }
        }
    } else {
        auto *bars = new QStackedBarSeries;
        bars->setBarWidth(0.6);
        QSet<QBarSet *> repeats;
        // One set per series and opacity, so each bar takes its own lightness.
        for (const QString &name : names) {
            // With values 4, 6 and 2, the last one incomplete and nothing hovered, a series
            // becomes two sets: 4, 6, 0 at opacity 1 and 0, 0, 2 at 0.35. The zeros keep every set
            // as long as the category list and add nothing to the stack. Several rows of one
            // series in one period are summed.
            std::map<qreal, QList<double>> sets;
            for (const MetricRow &row : std::as_const(m_rows)) {
                if (defaultSeriesName(row) != name)
                    continue;
                const QString label = axisLabel(row);
                QList<double> &values = sets[markOpacity(label, m_hovered, row.isIncomplete)];
                values.resize(m_categories.size(), 0);
                values[m_categories.indexOf(label)] += rowNumber(row);
            }
            bool first = true;
            // From the strongest opacity down, so that the first set, the only one to keep its
            // legend marker, shows the fullest colour the series has.
            for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
                auto *set = new QBarSet(name);
                set->append(it->second);
                set->setColor(markColour(colourOf(name), it->first, palette()));
                set->setBorderColor(Qt::transparent);
                bars->append(set);
                if (!first)
                    repeats.insert(set);
                first = false;
            }
        }
        m_chart->addSeries(bars);
        bars->attachAxis(m_xAxis);
        bars->attachAxis(m_yAxis);
        for (QLegendMarker *marker : m_chart->legend()->markers(bars)) {
            if (auto *bar = qobject_cast<QBarLegendMarker *>(marker); bar && repeats.contains(bar->barset()))
                marker->setVisible(false);
        }
    }
    placeReadout();
}

// An unchanged label returns early, which spares rebuilding all series on every pointer move
// within one slot.
void MetricChart::setHovered(const std::optional<QString> &label)
{
    if (label == m_hovered)
        return;
    m_hovered = label;
    drawMarks();
}

QWidget *MetricChart::readout() const
{
    return m_readout;
}

// With the plot's left edge at 40 and three categories over 300 pixels, a slot is 100 wide: x =
// 250 gives 2.1 and so index 2. At x = 30 the quotient is -0.1; floor makes it -1 and thus no
// category, where plain truncation would give 0.
std::optional<QString> MetricChart::categoryAt(qreal x) const
{
    const QRectF plot = m_chart->plotArea();
    if (m_categories.isEmpty() || plot.width() <= 0)
        return std::nullopt;
    // From the chart's scene to the view's viewport, then to this widget, where the pointer's x is
    // measured.
    const qreal left = m_view->viewport()->mapTo(this, m_view->mapFromScene(plot.topLeft())).x();
    const qreal slot = plot.width() / m_categories.size();
    const qreal at = std::floor((x - left) / slot);
    if (at < 0 || at >= m_categories.size())
        return std::nullopt;
    return m_categories.at(qsizetype(at));
}

// The reverse of categoryAt: with the same numbers, index 1 is centred at 40 + 1.5 * 100 = 190.
// The label must be a known category, since an index of -1 would give a point left of the plot.
qreal MetricChart::categoryCentre(const QString &label) const
{
    const QRectF plot = m_chart->plotArea();
    const qreal left = m_view->viewport()->mapTo(this, m_view->mapFromScene(plot.topLeft())).x();
    const qreal slot = m_categories.isEmpty() ? 0 : plot.width() / m_categories.size();
    return left + (m_categories.indexOf(label) + 0.5) * slot;
}

// No value means the pointer has left, which clears the hover.
void MetricChart::pointerAt(const std::optional<qreal> &x)
{
    std::optional<QString> label;
    if (x) {
        // Nothing to point at before the chart is laid out.
        if (m_chart->plotArea().width() <= 0)
            return;
        label = categoryAt(*x);
    }
    if (label == m_hovered)
        return;
    // With a handler set, the chart does not change by itself: the highlight moves only when
    // setHovered is called with the label.
    if (onHover)
        onHover(label);
    else
        setHovered(label);
}

void MetricChart::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Period labels wider than their slot turn aside rather than overlap or
    // lose their year. The slot is reckoned without the value axis's labels.
    const QFontMetrics metrics(m_xAxis->labelsFont());
    int widest = 0;
    for (const QString &label : std::as_const(m_categories))
        widest = std::max(widest, metrics.horizontalAdvance(label));
    // At a width of 480 with eight categories the slot is 50; a label 46 wide needs 52 with its
    // margin and is turned.
    const qreal slot = m_categories.isEmpty() ? width() : (width() - 80.0) / m_categories.size();
    m_xAxis->setLabelsAngle(widest + 6 > slot ? -90 : 0);
    placeReadout();
}

// Empties the plate and fills it anew for the hovered category, then sizes and places it. Called
// after each drawing and each resize, because the position depends on the plot area.
void MetricChart::placeReadout()
{
    QList<MetricRow> matching;
    if (m_hovered) {
        for (const MetricRow &row : std::as_const(m_rows)) {
            if (axisLabel(row) == *m_hovered)
                matching.append(row);
        }
    }
    // Items taken from a layout belong to the caller. The labels in a nested line are children of
    // the plate, not of the line's layout, so they have to be deleted one by one before it.
    while (QLayoutItem *item = m_readoutLines->takeAt(0)) {
        if (item->layout()) {
            while (QLayoutItem *inner = item->layout()->takeAt(0)) {
                delete inner->widget();
                delete inner;
            }
        }
        delete item->widget();
        delete item;
    }
    if (matching.isEmpty()) {
        m_readout->hide();
        m_rule->hide();
        return;
    }
    QLabel *title = readoutLabel(readoutTitle(matching, m_look.running), brandFont(TextStyle::caption), m_readout,
        "readoutTitle");
    setForeground(title, Foreground::secondary);
    m_readoutLines->addWidget(title);
    const QFont valueFont = brandFont(TextStyle::callout, QFont::Medium);
    for (const MetricRow &row : std::as_const(matching)) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        if (row.group) {
            QLabel *name = readoutLabel(defaultSeriesName(row), brandFont(TextStyle::callout, QFont::Medium), m_readout,
                "readoutSeries");
            setForeground(name, Foreground::secondary);
            line->addWidget(name);
        }
        line->addWidget(readoutLabel(row.compactValueText(QLocale()), valueFont, m_readout, "readoutValue"));
        line->addStretch(1);
        m_readoutLines->addLayout(line);
    }
    const QString note = readoutNote(matching, m_look.running, m_result, QDateTime::currentDateTime(),
        QTimeZone::systemTimeZone());
    if (!note.isEmpty()) {
        QLabel *text = readoutLabel(note, brandFont(TextStyle::caption), m_readout, "readoutNote");
        setForeground(text, Foreground::secondary);
        m_readoutLines->addWidget(text);
    }
    // The new size must be known before the position is reckoned from it.
    m_readout->adjustSize();
    const QRectF plot = m_chart->plotArea();
    const QPoint top = m_view->viewport()->mapTo(this, m_view->mapFromScene(plot.topLeft()));
    const QPoint bottom = m_view->viewport()->mapTo(this, m_view->mapFromScene(plot.bottomLeft()));
    // Rows can match only while a category is hovered, so the optional holds a value here. In a
    // chart 400 wide with a plate of 120, a centre at 30 would put the plate at -30, which becomes
    // 0; one at 380 would give 320, which becomes 280.
    const qreal centre = categoryCentre(*m_hovered);
    // Kept inside the chart: it moves inward rather than being cut.
    const int left = std::clamp(int(centre - m_readout->width() / 2.0), 0, std::max(0, width() - m_readout->width()));
    const int y = std::clamp(top.y() + 4, 0, std::max(0, height() - m_readout->height()));
    m_readout->move(left, y);
    m_readout->show();
    m_readout->raise();
    if (m_look.running) {
        // The colour is read at every placement, so it follows a changed palette.
        QPalette pal = m_rule->palette();
        pal.setColor(QPalette::Window, withAlpha(foreground(Foreground::secondary, palette()), 0.4));
        m_rule->setPalette(pal);
        m_rule->setGeometry(int(centre), top.y(), 1, std::max(0, bottom.y() - top.y()));
        m_rule->show();
        // The rule passes behind the plate, which has to stay on top to be readable.
        m_readout->raise();
    } else {
        m_rule->hide();
    }
}

} // namespace wenlo
