/*
 * Runs the query of a chart spec in a coroutine and turns the outcome into widgets below a title.
 * What is shown follows from the stored result, error and hovered label: load() or setHovered()
 * changes one of them, then rebuild() discards the old body and builds a new one for the current
 * state(), calling unitChart() for the rows of each unit. Pointer movement travels from ChartView
 * through queued calls to setHovered(), because the rebuild that follows destroys the view that
 * reported it. A generation counter ties each answer to the load that asked for it.
 */
#include "Markdown/ChartBlock.h"

#include "Markdown/ChartSeries.h"
#include "Markdown/RankingChart.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Support/Formatting.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPercentBarSeries>
#include <QPieSeries>
#include <QPieSlice>
#include <QScatterSeries>
#include <QStackedBarSeries>
#include <QVBoxLayout>

#include <QCoro/QCoroTask>

#include <cmath>
#include <map>

namespace wenlo {

namespace {

// Plain text is set before the text itself, so names and error messages that contain markup are
// shown literally instead of being detected as rich text.
QLabel *plainLabel(const QString &text, const QFont &font, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(font);
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A round dot of the legend.
class LegendDot final : public QWidget
{
public:
    LegendDot(QColor color, QWidget *parent) : QWidget(parent), m_color(color) { setFixedSize(9, 9); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(rect());
    }

private:
    QColor m_color;
};

// A chart view that reports the period under the pointer (the x axis's
// category index) and when the pointer leaves it.
class ChartView final : public QChartView
{
public:
    // Either callback may be empty. The pie passes neither, so its view reports nothing.
    ChartView(QChart *chart, std::function<void()> left, QWidget *parent,
        std::function<void(int)> pointed = {})
        : QChartView(chart, parent)
        , m_left(std::move(left))
        , m_pointed(std::move(pointed))
    {
        setRenderHint(QPainter::Antialiasing);
        setFrameShape(QFrame::NoFrame);
        setBackgroundBrush(Qt::NoBrush);
        viewport()->setAutoFillBackground(false);
        setMouseTracking(true);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QChartView::resizeEvent(event);
        // Period labels wider than their slot turn aside rather than end in
        // an ellipsis, as on a metric's own chart. The slot is reckoned
        // without the value axis's labels.
        const QList<QAbstractAxis *> axes = chart()->axes(Qt::Horizontal);
        // A pie has no axis to adjust, and an axis without categories has no slot width to divide
        // by.
        auto *axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis *>(axes.first());
        if (!axis || axis->count() == 0)
            return;
        const QFontMetrics metrics(axis->labelsFont());
        int widest = 0;
        for (const QString &label : axis->categories())
            widest = std::max(widest, metrics.horizontalAdvance(label));
        // 80 pixels are set aside for the value axis. A view 680 wide with 12 periods leaves slots
        // of 50, so a widest label of 45 plus 6 for spacing makes 51 and the labels turn. With 10
        // periods the slots are 60 and the labels stay level.
        const qreal slot = (width() - 80.0) / axis->count();
        axis->setLabelsAngle(widest + 6 > slot ? -90 : 0);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        QChartView::mouseMoveEvent(event);
        QChart *c = chart();
        const QPointF at = mapToScene(event->position().toPoint());
        if (!m_pointed || c->series().isEmpty() || !c->plotArea().contains(at))
            return;
        // Category i is centred on x = i, so rounding picks the nearest period: 2.4 reports 2. At
        // the outer edges the result can fall outside the categories, which the receiver has to
        // check.
        m_pointed(qRound(c->mapToValue(at, c->series().first()).x()));
    }
    void leaveEvent(QEvent *event) override
    {
        QChartView::leaveEvent(event);
        // A view that is being hidden (its chart is redrawn) was not left by the pointer.
        if (m_left && isVisible())
            m_left();
    }

private:
    std::function<void()> m_left;
    std::function<void(int)> m_pointed;
};

} // namespace

ChartBlock::ChartBlock(AppModel *app, ChartSpec spec, QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_spec(std::move(spec))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 10, 0, 4);
    layout->setSpacing(10);
    m_title = plainLabel(m_spec.title, brandFont(TextStyle::headline), this, "chartTitle");
    layout->addWidget(m_title);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_content);
    // Needs m_content in place. It puts up the loading placeholder first; load() may finish before
    // it returns, for example without an app model, and then calls rebuild() again itself.
    rebuild();
    load();
}

ChartBlock::~ChartBlock() = default;

// An equal spec returns early and costs no query. Otherwise m_result is kept, so the rows already
// loaded are redrawn at once with the new kind and labels while the new query runs.
void ChartBlock::setSpec(const ChartSpec &spec)
{
    if (spec == m_spec)
        return;
    m_spec = spec;
    m_title->setText(m_spec.title);
    load();
    rebuild();
}

// The result is looked at before the error, so a failure after an earlier success leaves the old
// chart drawn. The failed state needs an error and no result at all.
ChartBlock::State ChartBlock::state() const
{
    if (!m_result)
        return m_error ? State::failed : State::loading;
    return m_result->rows.isEmpty() ? State::empty : State::drawn;
}

void ChartBlock::setHovered(const std::optional<QString> &label)
{
    // Pointer moves within one period repeat the same label. Without this return each of them
    // would tear down and rebuild the charts.
    if (label == m_hovered)
        return;
    m_hovered = label;
    rebuild();
}

// Estimates the height of the finished chart so that the text below moves less when the result
// replaces the spinner. A ranking takes 28 per row plus 8: a top of 5 gives 148, and the fallback
// of 288 equals ten rows.
int ChartBlock::placeholderHeight(const ChartSpec &spec)
{
    switch (spec.kind) {
    case ChartSpec::Kind::pie:
        return 170;
    case ChartSpec::Kind::ranking:
        return spec.query.top ? int(*spec.query.top * 28 + 8) : 288;
    case ChartSpec::Kind::number:
        return 44;
    case ChartSpec::Kind::line:
    case ChartSpec::Kind::bar:
    case ChartSpec::Kind::share:
        break;
    }
    return 250;
}

// A label from the spec wins over the display name. Rows without a group skip the lookup. The
// returned name is also the key by which unitChart() gathers rows into series, so two groups given
// the same label are drawn as one.
QString ChartBlock::seriesName(const MetricRow &row) const
{
    if (row.group) {
        const auto label = m_spec.labels.constFind(*row.group);
        if (label != m_spec.labels.constEnd())
            return *label;
    }
    return groupDisplayName(row.group);
}

// Rows match by periodLabel(false), the same text that unitChart() uses for its categories and its
// hover callback. The caption is empty when nothing is pointed at or when no row of this unit has
// that period.
QString ChartBlock::hoverCaption(const QList<MetricRow> &rows) const
{
    if (!m_hovered)
        return {};
    QList<MetricRow> matching;
    for (const MetricRow &row : rows) {
        if (row.periodLabel(false) == *m_hovered)
            matching.append(row);
    }
    if (matching.isEmpty())
        return {};
    matching = sortedByValue(matching);
    double total = 0;
    for (const MetricRow &row : matching)
        total += rowNumber(row);
    QStringList parts {matching.first().periodLabel(true)};
    for (const MetricRow &row : matching) {
        // In a share chart each value is divided by the total of the pointed period: 30 and 10
        // become 0.75 and 0.25 before formatting. A total of zero falls back to the plain value
        // and avoids the division.
        const QString value = m_spec.kind == ChartSpec::Kind::share && total != 0 ? shareText(rowNumber(row) / total)
                                                                                  : row.compactValueText(QLocale());
        parts.append(m_spec.query.groupBy ? seriesName(row) + u' ' + value : value);
    }
    return parts.join(QStringLiteral(u" · "));
}

QString ChartBlock::notices() const
{
    if (!m_result || m_result->rows.isEmpty())
        return {};
    QStringList sentences;
    if (m_result->hasIncompleteRows()) {
        sentences.append(m_result->incompleteRowsAreOngoing() ? AppText::tr("Lighter periods are up until today.")
                                                              : AppText::tr("Lighter periods may be missing data."));
    }
    if (!m_spec.metricID)
        sentences.append(AppText::tr("Tried out; not an approved metric yet."));
    return sentences.join(u' ');
}

void ChartBlock::load()
{
    // Advanced before the early return below, so an answer still under way for an earlier spec is
    // dropped even when the new spec has nothing to run.
    const quint64 generation = ++m_generation;
    if (!m_spec.metricID && !m_spec.definition) {
        m_error.reset();
        return;
    }
    // The block may be gone, or its chart text changed, when the answer comes.
    auto run = [](QPointer<ChartBlock> self, quint64 generation, QPointer<AppModel> app,
                   ChartSpec spec) -> QCoro::Task<> {
        // The lambda captures nothing and takes all it needs as parameters. Parameters are copied
        // into the coroutine's frame, whereas captures would live in the closure, which is gone
        // once load() returns while the query may still be waiting.
        std::optional<MetricResult> result;
        QString failure;
        try {
            // Thrown inside the try block, so a missing app model takes the same path as a failed
            // query and its message becomes the block's error.
            if (!app)
                throw WenloError::unauthenticated();
            QCoro::Task<MetricResult> query = spec.metricID ? app->runMetric(*spec.metricID, spec.query)
                                                            : app->checkMetric(*spec.definition, spec.query);
            MetricResult answer = co_await std::move(query);
            result = std::move(answer);
        } catch (const WenloError &error) {
            failure = error.message();
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
        }
        // After the wait nothing from before may be assumed. A destroyed block has a null pointer,
        // and a newer load() has raised m_generation, so this answer is out of date.
        if (!self || self->m_generation != generation)
            co_return;
        if (result) {
            self->m_result = std::move(result);
            self->m_error.reset();
        } else {
            // m_result is left alone, so state() goes on reporting an earlier result if there was
            // one.
            self->m_error = failure;
        }
        self->rebuild();
    };
    // The returned task is not kept. The coroutine starts at once and runs on by itself, guarded
    // by the two QPointers.
    run(QPointer<ChartBlock>(this), generation, m_app, m_spec);
}

// Chart colours are read from the palette while the charts are built, so a palette change needs
// new charts rather than a repaint.
void ChartBlock::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Later: the change is still reaching the children that a rebuild replaces.
    if (event->type() == QEvent::PaletteChange)
        QMetaObject::invokeMethod(this, &ChartBlock::rebuild, Qt::QueuedConnection);
}

// Replaces the whole body instead of updating it. All that is built here is a child of m_body and
// goes with it, so no pointer to an inner widget may be kept across calls. stateChanged() is
// emitted last, when the new body is already in the layout.
void ChartBlock::rebuild()
{
    // Hover changes arrive queued, so no signal of the old charts is running here.
    delete m_body;
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("chartBody"));
    auto *layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    switch (state()) {
    case State::failed: {
        auto *row = new QHBoxLayout;
        row->setSpacing(6);
        auto *icon = new QLabel(m_body);
        setToneSymbol(icon, QStringLiteral("exclamationmark.triangle"), textStyleSize(TextStyle::callout));
        QLabel *text = plainLabel(AppText::tr("Couldn't draw this chart: %1").arg(m_error.value_or(QString())),
            brandFont(TextStyle::callout), m_body, "chartError");
        text->setWordWrap(true);
        setForeground(text, Foreground::secondary);
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        layout->addLayout(row);
        break;
    }
    case State::loading: {
        auto *frame = new QWidget(m_body);
        frame->setObjectName(QStringLiteral("chartPlaceholder"));
        frame->setMinimumHeight(placeholderHeight(m_spec));
        auto *centre = new QHBoxLayout(frame);
        auto *spinner = new Spinner(frame);
        spinner->setFixedSize(16, 16);
        centre->addWidget(spinner, 0, Qt::AlignCenter);
        layout->addWidget(frame);
        break;
    }
    case State::empty: {
        QLabel *text = plainLabel(AppText::tr("No data for this period."), brandFont(TextStyle::body), m_body,
            "chartEmpty");
        setForeground(text, Foreground::secondary);
        layout->addWidget(text);
        break;
    }
    case State::drawn: {
        // Rows are split by unit because a value axis labels its ticks in a single unit, and sums
        // across units would mean nothing.
        for (const QString &unit : m_result->units()) {
            QList<MetricRow> rows;
            for (const MetricRow &row : m_result->rows) {
                if (row.unit == unit)
                    rows.append(row);
            }
            layout->addWidget(unitChart(rows, unit));
        }
        const QString notice = notices();
        if (!notice.isEmpty()) {
            QLabel *text = plainLabel(notice, brandFont(TextStyle::caption), m_body, "chartNotices");
            text->setWordWrap(true);
            setForeground(text, Foreground::secondary);
            layout->addWidget(text);
        }
        break;
    }
    }
    m_content->addWidget(m_body);
    updateGeometry();
    Q_EMIT stateChanged();
}

// Ranking, number and pie return early with their own layouts; line, bar and share continue to the
// shared code with two axes. The order in names decides both the sequence of series and their
// colours, so it is worked out once for all of them.
QWidget *ChartBlock::unitChart(const QList<MetricRow> &rows, const QString &unit)
{
    const QPalette &pal = palette();
    const auto naming = [this](const MetricRow &row) { return seriesName(row); };
    const QStringList names = seriesOrder(rows, naming);
    auto *box = new QWidget(m_body);
    box->setObjectName(QStringLiteral("unitChart"));

    switch (m_spec.kind) {
    case ChartSpec::Kind::ranking: {
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *ranking = new RankingChart(box);
        ranking->setRows(rows, naming);
        layout->addWidget(ranking);
        return box;
    }
    case ChartSpec::Kind::number: {
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        for (const MetricRow &row : rows)
            layout->addWidget(
                plainLabel(row.compactValueText(QLocale()), brandFont(TextStyle::title, QFont::DemiBold), box, "chartNumber"));
        return box;
    }
    case ChartSpec::Kind::pie: {
        // Passing true gives each slice its own colour even if the query has no grouping.
        const QList<QColor> colours = seriesColors(names, true, pal);
        double total = 0;
        for (const MetricRow &row : rows)
            total += rowNumber(row);
        QList<MetricRow> ordered = rows;
        // Position in names is the sort key and the colour index, which keeps slices and legend
        // rows in step. The lower bound of 0 keeps the index valid if a name is not found.
        const auto position = [&](const MetricRow &row) { return std::max<qsizetype>(0, names.indexOf(seriesName(row))); };
        std::stable_sort(ordered.begin(), ordered.end(),
            [&](const MetricRow &a, const MetricRow &b) { return position(a) < position(b); });
        auto *layout = new QHBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(28);
        QChart *chart = plainChart(pal);
        chart->legend()->hide();
        auto *pie = new QPieSeries;
        pie->setHoleSize(0.6);
        pie->setPieSize(1.0);
        for (const MetricRow &row : ordered) {
            // A ring cannot show a negative sector, so such a row gets a slice of size 0. Its
            // legend row still prints the value itself.
            QPieSlice *slice = pie->append(seriesName(row), std::max(0.0, rowNumber(row)));
            slice->setColor(colours.value(position(row)));
            // The gap between sectors.
            slice->setBorderColor(brandColor(BrandColor::canvas, pal));
            slice->setBorderWidth(1.5);
        }
        chart->addSeries(pie);
        auto *view = new ChartView(chart, {}, box);
        view->setObjectName(QStringLiteral("pieChart"));
        view->setFixedSize(170, 170);
        layout->addWidget(view, 0, Qt::AlignVCenter);
        auto *legend = new QGridLayout;
        legend->setHorizontalSpacing(14);
        legend->setVerticalSpacing(8);
        const QFont font = brandFont(TextStyle::callout);
        for (qsizetype i = 0; i < ordered.size(); ++i) {
            const MetricRow &row = ordered.at(i);
            legend->addWidget(new LegendDot(colours.value(position(row)), box), int(i), 0, Qt::AlignVCenter);
            legend->addWidget(plainLabel(seriesName(row), font, box, "pieName"), int(i), 1);
            QLabel *value = plainLabel(row.compactValueText(QLocale()), font, box, "pieValue");
            legend->addWidget(value, int(i), 2, Qt::AlignRight);
            QLabel *share = plainLabel(total != 0 ? shareText(rowNumber(row) / total) : QString(), font, box, "pieShare");
            setForeground(share, Foreground::secondary);
            legend->addWidget(share, int(i), 3, Qt::AlignRight);
        }
        layout->addLayout(legend);
        layout->addStretch(1);
        return box;
    }
    case ChartSpec::Kind::line:
    case ChartSpec::Kind::bar:
    case ChartSpec::Kind::share:
        break;
    }

    const bool grouped = m_spec.query.groupBy.has_value();
    const QList<QColor> colours = seriesColors(names, grouped, pal);
    const auto colourOf = [&](const QString &name) {
        // Without grouping seriesColors() returns a single colour, so index 0 is used whatever the
        // name.
        return grouped ? colours.value(names.indexOf(name)) : colours.value(0);
    };
    // Distinct period labels in order of first appearance. The index in this list is the x
    // position of points, the slot of bar values and the number ChartView reports, so all three
    // must use the same list. Rows Jan, Jan, Feb give Jan at 0 and Feb at 1.
    QStringList categories;
    for (const MetricRow &row : rows) {
        const QString label = row.periodLabel(false);
        if (!categories.contains(label))
            categories.append(label);
    }
    // Yields 1.0, 0.5, 0.4 or 0.2, the last for an incomplete period while another one is pointed
    // at (0.4 * 0.5). The values serve as map keys below, which works because equal cases go
    // through the same multiplication.
    const auto opacity = [this](const MetricRow &row) {
        const qreal dim = !m_hovered || *m_hovered == row.periodLabel(false) ? 1.0 : 0.5;
        return (row.isIncomplete ? 0.4 : 1.0) * dim;
    };

    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    const QString captionText = hoverCaption(rows);
    // A blank caption keeps its line height, so the chart does not jump when a period is pointed
    // at.
    QLabel *caption = plainLabel(captionText.isEmpty() ? QStringLiteral(" ") : captionText,
        brandFont(TextStyle::callout), box, "chartCaption");
    setForeground(caption, Foreground::secondary);
    layout->addWidget(caption);

    QChart *chart = plainChart(pal);
    chart->legend()->setVisible(grouped);
    auto *xAxis = new QBarCategoryAxis;
    xAxis->append(categories);
    styleChartAxis(xAxis, pal, false);
    // Labels are kept whole because ChartView turns them when they do not fit.
    xAxis->setTruncateLabels(false);
    chart->addAxis(xAxis, Qt::AlignBottom);
    // A category axis on the value side allows each tick to carry its own text, placed exactly at
    // the tick's value.
    auto *yAxis = new QCategoryAxis;
    yAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    styleChartAxis(yAxis, pal, true);
    chart->addAxis(yAxis, Qt::AlignLeft);

    const QPointer<ChartBlock> self(this);
    // Holds a copy of the categories and a guarded pointer, since the call may run after this
    // function has returned. Indexes outside the list come from the rounding at the plot's edges.
    const auto hover = [self, categories](int index) {
        if (index < 0 || index >= categories.size())
            return;
        // Queued: the view that reports the pointer is rebuilt by it.
        QMetaObject::invokeMethod(
            self,
            [self, label = categories.value(index)] {
                if (self)
                    self->setHovered(label);
            },
            Qt::QueuedConnection);
    };

    // Both start at 0, so the value axis includes zero whatever the data: values from 40 to 90 are
    // drawn on an axis that begins at 0.
    double low = 0, high = 0;
    if (m_spec.kind == ChartSpec::Kind::line) {
        for (const QString &name : names) {
            auto *line = new QLineSeries;
            line->setName(name);
            line->setPen(QPen(colourOf(name), 2));
            // The line is one series in full colour, but a scatter series has one colour for its
            // dots. Points are therefore grouped by opacity, and each group becomes a series of
            // its own.
            std::map<qreal, QList<QPointF>> points;
            for (const MetricRow &row : rows) {
                if (seriesName(row) != name)
                    continue;
                const QPointF point(categories.indexOf(row.periodLabel(false)), rowNumber(row));
                line->append(point);
                points[opacity(row)].append(point);
                low = std::min(low, point.y());
                high = std::max(high, point.y());
            }
            chart->addSeries(line);
            // A series must belong to the chart before an axis can be attached to it, so
            // addSeries() comes first here and below.
            line->attachAxis(xAxis);
            line->attachAxis(yAxis);
            for (const auto &[alpha, list] : points) {
                auto *dots = new QScatterSeries;
                dots->setMarkerSize(7);
                dots->setColor(markColour(colourOf(name), alpha, palette()));
                dots->setBorderColor(Qt::transparent);
                dots->append(list);
                chart->addSeries(dots);
                dots->attachAxis(xAxis);
                dots->attachAxis(yAxis);
                // The dots belong to a line that already has a legend entry. Without this each
                // name would be listed several times.
                for (QLegendMarker *marker : chart->legend()->markers(dots))
                    marker->setVisible(false);
            }
        }
    } else {
        const bool share = m_spec.kind == ChartSpec::Kind::share;
        QAbstractBarSeries *bars = share ? static_cast<QAbstractBarSeries *>(new QPercentBarSeries)
                                         : static_cast<QAbstractBarSeries *>(new QStackedBarSeries);
        bars->setBarWidth(0.6);
        // Stacks grow up and down from zero separately, so the axis must cover the sums per
        // period, not single values. With 30, 20 and -10 in one period, high becomes 50 and low
        // -10.
        QList<double> positive(categories.size(), 0), negative(categories.size(), 0);
        QList<QBarSet *> firstSets;
        // One set per series and opacity, so each bar takes its own lightness.
        for (const QString &name : names) {
            std::map<qreal, QList<double>> sets;
            for (const MetricRow &row : rows) {
                if (seriesName(row) != name)
                    continue;
                QList<double> &values = sets[opacity(row)];
                // Bar sets are matched to periods by index, so each list has a place for each
                // period, filled with 0. Three periods with values 5, 7 and an incomplete 4 give
                // 5, 7, 0 at opacity 1.0 and 0, 0, 4 at 0.4.
                values.resize(categories.size(), 0);
                const qsizetype at = categories.indexOf(row.periodLabel(false));
                const double value = rowNumber(row);
                values[at] += value;
                (value >= 0 ? positive : negative)[at] += value;
            }
            bool first = true;
            // Walks from the highest opacity down, so the set that keeps its legend entry has the
            // strongest colour of its series. The later ones are gathered in firstSets.
            for (auto it = sets.rbegin(); it != sets.rend(); ++it) {
                auto *set = new QBarSet(name);
                set->append(it->second);
                set->setColor(markColour(colourOf(name), it->first, palette()));
                set->setBorderColor(Qt::transparent);
                bars->append(set);
                if (!first)
                    firstSets.append(set);
                first = false;
            }
        }
        chart->addSeries(bars);
        bars->attachAxis(xAxis);
        bars->attachAxis(yAxis);
        // The bar series has one marker per set. Label and colour together pick out the weaker
        // sets, whose names are already in the legend.
        for (QBarSet *set : firstSets) {
            for (QLegendMarker *marker : chart->legend()->markers(bars)) {
                if (marker->label() == set->label() && marker->brush().color() == set->color())
                    marker->setVisible(false);
            }
        }
        if (share) {
            // Percent bars fill the height, so the axis runs from 0 to 100 whatever the values
            // are.
            high = 100;
        } else {
            for (double v : positive)
                high = std::max(high, v);
            for (double v : negative)
                low = std::min(low, v);
        }
    }

    const QList<double> ticks = valueAxisTicks(low, high);
    // Set before the first append, because it fixes where the first category begins. The lowest
    // tick is then both the start of the axis and its first label.
    yAxis->setStartValue(ticks.first());
    for (double tick : ticks) {
        QString label = m_spec.kind == ChartSpec::Kind::share ? format::percent(tick / 100, QLocale())
                                                              : axisValueText(tick, unit);
        // The axis keys its labels by text; equal texts need a difference.
        while (yAxis->categoriesLabels().contains(label))
            label.append(QChar(0x200B));
        yAxis->append(label, tick);
    }
    // The ticks reach at least as far as the data, so ending the range on them keeps the highest
    // mark inside the plot and a label at either end.
    yAxis->setRange(ticks.first(), ticks.last());

    auto *view = new ChartView(chart, [self] {
        QMetaObject::invokeMethod(
            self,
            [self] {
                if (self)
                    self->setHovered(std::nullopt);
            },
            Qt::QueuedConnection);
    }, box, hover);
    view->setObjectName(QStringLiteral("cartesianChart"));
    view->setFixedHeight(220);
    layout->addWidget(view);
    return box;
}

} // namespace wenlo
