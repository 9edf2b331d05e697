// A streamed reply grows at its end: one more word costs the last block,
// not the whole reply. Compares an update that appends to a long reply with
// rendering the same reply from nothing.
//   build/release/benchmarks/bench_markdown_reply

#include "Markdown/MarkdownReply.h"
#include "Common/Brand.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// `blocks` blocks of paragraphs, lists and tables, ending in a paragraph.
QString longReply(int blocks)
{
    QString text;
    for (int i = 0; i < blocks; ++i) {
        switch (i % 3) {
        case 0:
            text += QStringLiteral("Revenue grew in **every channel**, see [the report](https://example.com/%1).\n\n").arg(i);
            break;
        case 1:
            text += QStringLiteral("- first point %1\n- second point with `code`\n\n").arg(i);
            break;
        default:
            text += QStringLiteral("| Channel | Sum |\n|---|---|\n| Webshop | %1 |\n| Wholesale | 12 |\n\n").arg(i);
            break;
        }
    }
    return text + QStringLiteral("The last paragraph keeps growing");
}

void streamedDelta(benchmark::State &state)
{
    const QString base = longReply(int(state.range(0)));
    wenlo::MarkdownReply reply;
    reply.resize(640, 400);
    reply.setMarkdown(base);
    reply.show();
    QCoreApplication::processEvents();
    QString text = base;
    for (auto _ : state) {
        text += QStringLiteral(" word");
        benchmark::DoNotOptimize(reply.setMarkdown(text));
        QCoreApplication::processEvents();
    }
}

void wholeRender(benchmark::State &state)
{
    const QString text = longReply(int(state.range(0)));
    for (auto _ : state) {
        wenlo::MarkdownReply reply;
        reply.resize(640, 400);
        benchmark::DoNotOptimize(reply.setMarkdown(text));
        reply.show();
        QCoreApplication::processEvents();
    }
}

} // namespace

BENCHMARK(streamedDelta)->Arg(10)->Arg(100);
BENCHMARK(wholeRender)->Arg(10)->Arg(100);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    wenlo::registerBrandFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
