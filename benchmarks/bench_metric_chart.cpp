// A metric chart of 36 months by 12 groups: showing it, moving the hovered
// period across it, against laying its rows out once as plain labels.
//   build/release/benchmarks/bench_metric_chart

#include "Common/Brand.h"
#include "Markdown/ChartSeries.h"
#include "Metrics/MetricChart.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>

#include <benchmark/benchmark.h>

namespace {

constexpr int periods = 36;
constexpr int groups = 12;

// Gives 36 × 12 = 432 rows, ordered by month and then by group; rowsLaidOut relies on that order
// to place its labels.
QList<wenlo::MetricRow> chartRows()
{
    QList<wenlo::MetricRow> rows;
    for (int month = 0; month < periods; ++month) {
        // Counted from January 2023, so month 35 gives "2025-12".
        const QDate day = QDate(2023, 1, 1).addMonths(month);
        const QString period = QString::asprintf("%04d-%02d", day.year(), day.month());
        for (int group = 0; group < groups; ++group) {
            const bool last = month == periods - 1;
            // Groups 0 to 10 are named by number and the twelfth is "others". The value rises with
            // both indexes: group 2 in month 3 gets 40000 + 2600 + 510 = 43110. Both closing flags
            // are true for the final month only.
            rows.append(wenlo::MetricRow {period, group == groups - 1 ? QStringLiteral("others") : QStringLiteral("group%1").arg(group),
                QString::number(40000 + group * 1300 + month * 170), QStringLiteral("NOK"), last, last});
        }
    }
    return rows;
}

// The colours are worked out from the series order, so the order has to be filled in first.
wenlo::MetricChart::Look look(const QList<wenlo::MetricRow> &rows, const QPalette &palette)
{
    wenlo::MetricChart::Look look;
    look.grouped = true;
    look.order = wenlo::seriesOrder(rows);
    look.colours = wenlo::seriesColors(look.order, true, palette);
    return look;
}

void showChart(benchmark::State &state)
{
    const QList<wenlo::MetricRow> rows = chartRows();
    const wenlo::MetricResult result {rows, QDateTime::currentDateTimeUtc(), {}, {}};
    for (auto _ : state) {
        // The look is worked out anew in each pass, so ordering and colouring the series count
        // towards the time.
        wenlo::MetricChart chart(rows, QStringLiteral("NOK"), look(rows, QApplication::palette()), result);
        chart.resize(760, 220);
        chart.show();
        QCoreApplication::processEvents();
        // grab() renders the widget into a pixmap at once, so the painting falls inside the timed
        // pass.
        benchmark::DoNotOptimize(chart.grab());
    }
}

// One chart is created and shown before the timing; a pass covers only the move of the hovered
// period and the repaint.
void hoverAcross(benchmark::State &state)
{
    const QList<wenlo::MetricRow> rows = chartRows();
    const wenlo::MetricResult result {rows, QDateTime::currentDateTimeUtc(), {}, {}};
    wenlo::MetricChart chart(rows, QStringLiteral("NOK"), look(rows, QApplication::palette()), result);
    chart.resize(760, 220);
    chart.show();
    QCoreApplication::processEvents();
    qsizetype at = 0;
    for (auto _ : state) {
        // The remainder wraps the index, so after the last category the hover starts again at the
        // first.
        chart.setHovered(chart.categories().at(at++ % chart.categories().size()));
        benchmark::DoNotOptimize(chart.grab());
    }
}

// The baseline: the same rows as one label each, laid out once.
void rowsLaidOut(benchmark::State &state)
{
    const QList<wenlo::MetricRow> rows = chartRows();
    for (auto _ : state) {
        QWidget sheet;
        // The sheet owns the layout and the labels, so they are destroyed with it at the end of
        // each pass.
        auto *grid = new QGridLayout(&sheet);
        int line = 0;
        for (const wenlo::MetricRow &row : rows) {
            grid->addWidget(new QLabel(row.period, &sheet), line / groups, (line % groups) * 2);
            grid->addWidget(new QLabel(row.compactValueText(), &sheet), line / groups, (line % groups) * 2 + 1);
            ++line;
        }
        sheet.resize(760, 220);
        sheet.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(sheet.grab());
    }
}

} // namespace

BENCHMARK(showChart)->Unit(benchmark::kMillisecond);
BENCHMARK(hoverAcross)->Unit(benchmark::kMillisecond);
BENCHMARK(rowsLaidOut)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wenlo::registerBrandFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
