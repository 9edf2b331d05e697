/*
 * Turns metric rows into a grid of name, bar and value. A call to setRows drops the cells of the
 * previous call, ranks the rows, takes one scale from the largest value and gives each RankingBar
 * its share of that scale. The bar turns the share into pixels only while painting, so a resize
 * needs no new rows. The group left out of the ranking is looked up in the unfiltered rows and
 * fills the label under the grid.
 */
#include "Markdown/RankingChart.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/PlainText.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

namespace {

constexpr int nameWidth = 240;

bool isOthers(const MetricRow &row)
{
    return row.group && *row.group == u"others";
}

} // namespace

RankingBar::RankingBar(double fraction, QWidget *parent) : QWidget(parent), m_fraction(fraction)
{
    setObjectName(QStringLiteral("rankingBar"));
    setFixedHeight(16);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumWidth(40);
}

// At a width of 200 a fraction of 0.25 fills 50 pixels; 0.001 would fill 0.2 and is raised to 2,
// so even a zero value leaves a visible sliver.
qreal RankingBar::filledWidth() const
{
    return std::max(2.0, m_fraction * width());
}

void RankingBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, 3, filledWidth(), 10), 2, 2);
    painter.fillPath(bar, chartPalette(palette()).first());
}

RankingChart::RankingChart(QWidget *parent) : QWidget(parent), m_grid(new QGridLayout), m_rest(new QLabel(this))
{
    setObjectName(QStringLiteral("rankingChart"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(16);
    m_grid->setVerticalSpacing(9);
    m_grid->setColumnStretch(1, 1);
    layout->addLayout(m_grid);
    m_rest->setObjectName(QStringLiteral("rankingRest"));
    m_rest->setTextFormat(Qt::PlainText);
    m_rest->setFont(brandFont(TextStyle::callout));
    setForeground(m_rest, Foreground::secondary);
    m_rest->hide();
    layout->addWidget(m_rest);
}

QList<MetricRow> RankingChart::rankedRows(const QList<MetricRow> &rows)
{
    QList<MetricRow> ranked;
    std::copy_if(rows.begin(), rows.end(), std::back_inserter(ranked), [](const MetricRow &r) { return !isOthers(r); });
    return sortedByValue(ranked);
}

// Starting at 1 keeps the division in setRows away from zero. Values 40 and 10 give bars of 1 and
// 0.25; a lone 0.5 fills half the column, not all of it.
double RankingChart::scaleTop(const QList<MetricRow> &ranked)
{
    double top = 1;
    for (const MetricRow &row : ranked)
        top = std::max(top, rowNumber(row));
    return top;
}

void RankingChart::setRows(const QList<MetricRow> &rows, SeriesNaming name)
{
    // Deleting a widget also takes it out of the grid, so the new rows can start at 0 again. The
    // list is cleared at once, or the next call would delete the same pointers twice.
    qDeleteAll(m_cells);
    m_cells.clear();
    const QList<MetricRow> ranked = rankedRows(rows);
    const double top = scaleTop(ranked);
    const QFont font = brandFont(TextStyle::callout);
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        const MetricRow &row = ranked.at(i);
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("rankingName"));
        label->setTextFormat(Qt::PlainText);
        label->setFont(font);
        const QString text = name(row);
        label->setText(QFontMetrics(font).elidedText(text, Qt::ElideRight, nameWidth));
        label->setToolTip(plainToolTip(text));
        label->setMaximumWidth(nameWidth);
        // A negative value gets the shortest bar, while its label still shows the real number.
        auto *bar = new RankingBar(std::max(0.0, rowNumber(row)) / top, this);
        auto *value = new QLabel(row.compactValueText(QLocale()), this);
        value->setObjectName(QStringLiteral("rankingValue"));
        value->setTextFormat(Qt::PlainText);
        value->setFont(font);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_grid->addWidget(label, int(i), 0, Qt::AlignLeft | Qt::AlignVCenter);
        m_grid->addWidget(bar, int(i), 1);
        m_grid->addWidget(value, int(i), 2, Qt::AlignRight | Qt::AlignVCenter);
        m_cells += {label, bar, value};
    }
    const auto others = std::find_if(rows.begin(), rows.end(), isOthers);
    m_rest->setVisible(others != rows.end());
    if (others != rows.end())
        m_rest->setText(AppText::tr("The rest together: %1").arg(others->compactValueText(QLocale())));
    updateGeometry();
}

} // namespace wenlo
