// The object page of an object with 1,000 relations, in the release build:
//   build/release/benchmarks/bench_object_page
// - showing it, from the page's creation (its load from the sample
//   workspace included) to its first painted frame, with the relations in
//   one long summarised group and in 200 groups of five listed in full;
// against the same 1,000 rows (a link and a detail line each) laid out once
// in a plain scroll area.

#include "AppFixture.h"
#include "BenchWidgets.h"
#include "TaskTesting.h"

#include "Business/ObjectDetailView.h"
#include "Business/ObjectDocument.h"
#include "Business/RelationList.h"
#include "Common/BrandViews.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace wenlo;
using namespace wenlo::bench;

namespace {

constexpr int relationCount = 1000;
const QSize paneSize(760, 760);

// Builds an object whose relations fall into runs of `groupSize`. With 5, relations 0 to 4 get
// "kind_0" and relation 999 gets "kind_199", which makes 200 kinds; with 1000, every relation gets
// "kind_0". `groupSize` is a divisor and must not be zero.
BusinessObject thousandRelations(int groupSize)
{
    BusinessObject object;
    object.id = QUuid::createUuid();
    object.typeKey = QStringLiteral("party");
    object.name = QStringLiteral("Fjellbris Kaffebar AS");
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < relationCount; ++i) {
        BusinessRelation relation;
        relation.kind = QStringLiteral("kind_%1").arg(i / groupSize);
        relation.name = QStringLiteral("placed %1").arg(i / groupSize);
        // Names run from "Order 7000" to "Order 7999", each dated one day before the previous one.
        relation.other = BusinessObjectSummary {QUuid::createUuid(), QStringLiteral("order"),
            QStringLiteral("Order %1").arg(7000 + i), 1, now.addDays(-i)};
        // Amounts cycle through 1 to 40: relation 39 gets 40 and relation 40 gets 1 again.
        relation.quantity = BusinessValue::quantity(QString::number(i % 40 + 1), QStringLiteral("kg"));
        object.relations.append(relation);
    }
    return object;
}

// Puts both objects into the sample workspace before the launch, then drives the event loop until
// the model is signed in, so a benchmark can open a page straight away.
struct Thousand : test::AppFixture {
    Thousand()
    {
        const BusinessObject inFull = thousandRelations(5);
        const BusinessObject inOne = thousandRelations(relationCount);
        // The pages are opened by id, so the ids are kept after the local objects are gone.
        listed = inFull.id;
        summarised = inOne.id;
        rows = inFull.relations;
        sample->addObject(inFull);
        sample->addObject(inOne);
        test::awaited(app->launch());
        runUntil([this] { return app->phase().isSignedIn(); });
    }

    QUuid listed;
    QUuid summarised;
    QList<BusinessRelation> rows;
};

// Built on first use rather than at program start, because the fixture needs the QApplication that
// runWidgetBenchmarks creates. Later benchmarks reuse it, so the launch is paid for once.
Thousand &fixture()
{
    static Thousand shared;
    return shared;
}

void showingTheObjectPage(benchmark::State &state)
{
    Thousand &f = fixture();
    // Argument 0 picks the single group of 1,000, argument 1 the 200 groups of five.
    const QUuid id = state.range(0) ? f.listed : f.summarised;
    for (auto _ : state) {
        ObjectDetailView page(f.environment(), id);
        page.resize(paneSize);
        page.show();
        // The document is null until the load has come in; painting before that would measure a
        // page without its relations.
        runUntil([&page] { return page.document() != nullptr; });
        paintFrame(page);
        benchmark::DoNotOptimize(page.document()->relationList());
        // Each pass overwrites the counter, so the reported figure is that of the last page and
        // not a sum.
        state.counters["groups drawn"] = double(page.findChildren<QWidget *>(QStringLiteral("relationGroup")).size());
    }
    state.SetLabel(state.range(0) ? "200 groups of 5, every row" : "one group of 1,000, summarised");
}

void layingOutTheRowsOnce(benchmark::State &state)
{
    Thousand &f = fixture();
    for (auto _ : state) {
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *rows = new QWidget;
        auto *column = new QVBoxLayout(rows);
        // Reading through a const reference keeps the loop from detaching the implicitly shared
        // list, which could copy all the rows inside the timed pass.
        for (const BusinessRelation &relation : std::as_const(f.rows)) {
            auto *row = new QHBoxLayout;
            row->addWidget(new TextLinkButton(relation.other.name, rows));
            // The quantity is read without a check; thousandRelations sets one on every relation.
            row->addWidget(new QLabel(relation.quantity->displayText(), rows));
            row->addStretch(1);
            column->addLayout(row);
        }
        // The scroll area takes ownership of `rows`, which was created without a parent. The
        // layout is already in place, as QScrollArea needs it to be for the contents to show.
        area.setWidget(rows);
        area.resize(paneSize);
        area.show();
        paintFrame(area);
        benchmark::DoNotOptimize(column->count());
    }
}

} // namespace

// The count is fixed at ten passes, so the library doesn't search for an iteration count by
// running these slow cases repeatedly.
BENCHMARK(showingTheObjectPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(layingOutTheRowsOnce)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    return wenlo::bench::runWidgetBenchmarks(argc, argv);
}
