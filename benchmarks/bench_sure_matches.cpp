// The sure matches page with 200 groups of three, in the release build:
//   build/release/benchmarks/bench_sure_matches
// - showing it, from the page's creation to its first painted frame;
// - one group changing (a member renamed), to the next painted frame;
// against the same 200 rows (a tick, a title and a line for each member)
// laid out once in a plain scroll area.

#include "AppFixture.h"
#include "BenchWidgets.h"
#include "TaskTesting.h"

#include "Business/SureMatchesView.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace wenlo;
using namespace wenlo::bench;

namespace {

// oneGroupChanging takes group 1 as the one in view and groupCount / 2, so 100, as the one out of
// view; a much smaller count would bring both into the pane.
constexpr int groupCount = 200;
constexpr int memberCount = 3;
const QSize paneSize(760, 760);

MatchMember member(int group, int n, const QString &name)
{
    BusinessValues values {{QStringLiteral("email"),
        {BusinessValue::identifier(QStringLiteral("email"), std::nullopt, QStringLiteral("post%1@example.no").arg(group))}}};
    return MatchMember {BusinessObjectSummary {QUuid::createUuid(), QStringLiteral("party"), name, 1, std::nullopt},
        {QStringLiteral("CRM"), n % 2 ? QStringLiteral("Accounting") : QStringLiteral("Webshop")}, values, {}};
}

QList<MatchGroup> sureGroups()
{
    QList<MatchGroup> groups;
    for (int g = 0; g < groupCount; ++g) {
        QList<MatchMember> members;
        const QString name = QStringLiteral("Fjord Kaffe %1 AS").arg(g);
        for (int m = 0; m < memberCount; ++m)
            members.append(member(g, m, name));
        groups.append(MatchGroup::make(QStringLiteral("party"), members,
            {BusinessValue::identifier(QStringLiteral("email"), std::nullopt, QStringLiteral("post%1@example.no").arg(g))},
            {}, 0.99, true));
    }
    return groups;
}

// Keeps its own copy of the groups it hands to the app, so that a benchmark can change the app's
// groups and put the first ones back.
struct TwoHundred : test::AppFixture {
    TwoHundred()
    {
        test::awaited(app->launch());
        // Waiting for the launch is not enough here: the events also run until the phase says
        // signed in, and only then are the groups set.
        runUntil([this] { return app->phase().isSignedIn(); });
        test::settleEvents();
        groups = sureGroups();
        app->setMatchGroups(groups);
    }

    QList<MatchGroup> groups;
};

// Built on the first call, inside a benchmark and before its timed loop, so signing in is not
// measured. All three benchmarks share it and must leave it as they found it.
TwoHundred &fixture()
{
    static TwoHundred shared;
    return shared;
}

void showingSureMatches(benchmark::State &state)
{
    TwoHundred &f = fixture();
    for (auto _ : state) {
        SureMatchesView page(f.environment());
        page.resize(paneSize);
        page.show();
        paintFrame(page);
        benchmark::DoNotOptimize(page.sureGroups().size());
        // Counts by object name, so it reads zero if the page names its rows otherwise. Each
        // iteration overwrites it, and the last one is reported.
        state.counters["rows drawn"] = double(page.findChildren<QWidget *>(QStringLiteral("sureGroupRow")).size());
    }
}

void oneGroupChanging(benchmark::State &state)
{
    TwoHundred &f = fixture();
    SureMatchesView page(f.environment());
    page.resize(paneSize);
    page.show();
    paintFrame(page);
    // A copy: renaming members in it leaves the fixture's groups as they were for the restore
    // below.
    QList<MatchGroup> changed = f.groups;
    int round = 0;
    for (auto _ : state) {
        // A group in the middle, out of view, then one in view.
        const qsizetype index = round % 2 ? 1 : groupCount / 2;
        // The index is chosen before the round goes up: the first pass renames group 100 to
        // "Renamed 1", the second renames group 1 to "Renamed 2". The growing number makes each
        // update a real change.
        changed[index].members[0].summary.name = QStringLiteral("Renamed %1").arg(++round);
        f.app->setMatchGroups(changed);
        paintFrame(page);
        benchmark::DoNotOptimize(page.sureGroups().size());
    }
    // Puts the shared groups back outside the timed loop, for whichever benchmark runs next.
    f.app->setMatchGroups(f.groups);
    paintFrame(page);
}

void layingOutTheRowsOnce(benchmark::State &state)
{
    TwoHundred &f = fixture();
    for (auto _ : state) {
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *rows = new QWidget;
        auto *column = new QVBoxLayout(rows);
        for (const MatchGroup &group : std::as_const(f.groups)) {
            auto *row = new QHBoxLayout;
            row->addWidget(new QCheckBox(rows), 0, Qt::AlignTop);
            auto *text = new QVBoxLayout;
            auto *title = new QLabel(group.members.first().summary.name, rows);
            title->setWordWrap(true);
            text->addWidget(title);
            for (const MatchMember &member : group.members)
                text->addWidget(new QLabel(member.systems.join(QStringLiteral(" · ")), rows));
            row->addLayout(text, 1);
            column->addLayout(row);
        }
        // The area takes ownership of the rows here, and the labels and ticks are children of that
        // widget, so each iteration frees all it made.
        area.setWidget(rows);
        area.resize(paneSize);
        area.show();
        paintFrame(area);
        benchmark::DoNotOptimize(column->count());
    }
}

} // namespace

BENCHMARK(showingSureMatches)->Unit(benchmark::kMillisecond)->Iterations(10);
// Ten iterations are five changes out of view and five in view, so the reported time is the mean
// of both cases.
BENCHMARK(oneGroupChanging)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(layingOutTheRowsOnce)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    return wenlo::bench::runWidgetBenchmarks(argc, argv);
}
