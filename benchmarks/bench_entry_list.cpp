// The entry list with 5,000 entries, in the release build:
//   build/release/benchmarks/bench_entry_list
// - showing it, from the view's creation to its first painted frame, plain
//   ("All entries") and grouped (a type grouped by a field);
// - scrolling it from the top to the end, one viewport at a time, each step
//   painted;
// against a plain QListView over a QStringListModel of the same titles.

#include "AppFixture.h"
#include "BenchWidgets.h"
#include "EntrySeed.h"
#include "TaskTesting.h"

#include "Entries/EntityListView.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <benchmark/benchmark.h>

using namespace wenlo;
using namespace wenlo::bench;

namespace {

constexpr int entryCount = 5000;
const QSize paneSize(340, 700);

// A signed-in model whose list holds 5,000 entries of the grouped type,
// spread over its segments, with short summaries as previews.
struct FiveThousand : test::AppFixture {
    FiveThousand()
    {
        sample->sampleTypes.append(test::everyKindType());
        const QStringList segments {QStringLiteral("Enterprise"), QStringLiteral("Mid-market"),
            QStringLiteral("Small business"), QStringLiteral("Public sector"), QString()};
        for (int i = 0; i < entryCount; ++i) {
            FieldValues fields;
            if (const QString segment = segments.at(i % segments.size()); !segment.isEmpty())
                fields.insert(QStringLiteral("segment"), FieldValue::text(segment));
            fields.insert(QStringLiteral("summary"),
                FieldValue::text(QStringLiteral("Customer number %1, in touch since spring, renews in March.").arg(i)));
            Entity entity = test::seedEntry(QString::fromUtf16(test::EntrySeed::typeKey),
                QStringLiteral("Customer %1").arg(i, 4, 10, QLatin1Char('0')), fields, i);
            entity.hasPendingChanges = i % 17 == 0;
            sample->insertEntity(entity);
        }
        test::awaited(app->launch());
        runUntil([this] { return app->phase().isSignedIn(); });
    }

    void choose(const SidebarItem &item)
    {
        app->setSelection(item);
        runUntil([this] { return !app->isLoadingEntities() && app->entities().size() >= entryCount; });
    }

    QStringList titles() const
    {
        QStringList all;
        for (const Entity &entity : app->entities())
            all << entity.title;
        return all;
    }
};

// Until the list has measured every row.
void finishLayout(QListView &list)
{
    int stable = 0;
    int maximum = -1;
    while (stable < 5) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const int now = list.verticalScrollBar()->maximum();
        stable = now == maximum ? stable + 1 : 0;
        maximum = now;
    }
}

// From the top to the end, a viewport at a time, each step painted.
void scrollToTheEnd(QListView &list)
{
    QScrollBar *bar = list.verticalScrollBar();
    bar->setValue(0);
    const int step = list.viewport()->height();
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + step);
        list.viewport()->repaint();
    }
}

FiveThousand &fixture()
{
    static FiveThousand shared;
    return shared;
}

void showingTheEntryList(benchmark::State &state)
{
    FiveThousand &f = fixture();
    f.choose(state.range(0) ? SidebarItem::type(QStringLiteral("account")) : SidebarItem::all());
    for (auto _ : state) {
        EntityListView view(f.environment());
        view.resize(paneSize);
        view.show();
        paintFrame(view);
        benchmark::DoNotOptimize(view.rows()->rowCount());
    }
    state.SetLabel(state.range(0) ? "grouped" : "plain");
}

void scrollingTheEntryList(benchmark::State &state)
{
    FiveThousand &f = fixture();
    f.choose(state.range(0) ? SidebarItem::type(QStringLiteral("account")) : SidebarItem::all());
    EntityListView view(f.environment());
    view.resize(paneSize);
    view.show();
    paintFrame(view);
    finishLayout(*view.list());
    for (auto _ : state)
        scrollToTheEnd(*view.list());
    state.counters["steps"] = double(view.list()->verticalScrollBar()->maximum() / view.list()->viewport()->height());
    state.SetLabel(state.range(0) ? "grouped" : "plain");
}

void showingAPlainListView(benchmark::State &state)
{
    FiveThousand &f = fixture();
    f.choose(SidebarItem::all());
    const QStringList titles = f.titles();
    for (auto _ : state) {
        QStringListModel model(titles);
        QListView view;
        view.setModel(&model);
        view.resize(paneSize);
        view.show();
        paintFrame(view);
        benchmark::DoNotOptimize(model.rowCount());
    }
}

void scrollingAPlainListView(benchmark::State &state)
{
    FiveThousand &f = fixture();
    f.choose(SidebarItem::all());
    QStringListModel model(f.titles());
    QListView view;
    view.setModel(&model);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.resize(paneSize);
    view.show();
    paintFrame(view);
    finishLayout(view);
    for (auto _ : state)
        scrollToTheEnd(view);
    state.counters["steps"] = double(view.verticalScrollBar()->maximum() / view.viewport()->height());
}

} // namespace

BENCHMARK(showingTheEntryList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(showingAPlainListView)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(scrollingTheEntryList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(scrollingAPlainListView)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    return wenlo::bench::runWidgetBenchmarks(argc, argv);
}
