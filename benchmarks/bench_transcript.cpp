// A streamed delta on a long transcript against laying out its rows once.
// The transcript keeps each row's widget by id and draws again only the row
// whose item changed, so an update costs one row, not a thousand:
//   build/release/benchmarks/bench_transcript

#include "AppFixture.h"
#include "Conversation/ConversationContext.h"
#include "Conversation/Transcript.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace wenlo;

namespace {

constexpr int rowCount = 1000;

const QString replyText = QStringLiteral(
    "Our **refund policy** gives customers 30 days. The crew handbook says the same, and three support "
    "e-mails from March confirm it. See [the policy](https://example.com/policy) for the details.");

QList<ConversationItem> transcript(int count)
{
    QList<ConversationItem> items;
    for (int i = 0; i < count; ++i) {
        items.append(ConversationItem::make(i % 2 == 0
                ? ConversationItemKind::user(QStringLiteral("Question %1: what do we promise on refunds?").arg(i))
                : ConversationItemKind::assistant(replyText)));
    }
    return items;
}

// Lays the column out at the conversation width, as the scroll view does.
void layOut(TranscriptColumn &column)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    column.resize(760, column.heightForWidth(760));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

struct Setup {
    test::AppFixture fixture;
    ConversationContext context {fixture.app.get(), nullptr, &fixture.links, {}};
};

void layingOutTheRowsOnce(benchmark::State &state)
{
    Setup setup;
    const QList<ConversationRow> rows = ConversationModel::rows(transcript(rowCount), false);
    for (auto _ : state) {
        TranscriptColumn column(setup.context);
        column.setRows(rows, false);
        layOut(column);
        benchmark::DoNotOptimize(column.height());
    }
    state.counters["rows"] = rowCount;
}

void aStreamedDeltaOnTheLastRow(benchmark::State &state)
{
    Setup setup;
    QList<ConversationItem> items = transcript(rowCount);
    items.last().isStreaming = true;
    TranscriptColumn column(setup.context);
    column.setRows(ConversationModel::rows(items, true), true);
    layOut(column);
    QString text = replyText;
    int drawn = 0;
    for (auto _ : state) {
        text += QStringLiteral(" more");
        items.last().kind = ConversationItemKind::assistant(text);
        drawn = column.setRows(ConversationModel::rows(items, true), true);
        layOut(column);
    }
    state.counters["rows drawn per update"] = drawn;
}

} // namespace

BENCHMARK(layingOutTheRowsOnce)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(aStreamedDeltaOnTheLastRow)->Unit(benchmark::kMillisecond)->Iterations(50);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
