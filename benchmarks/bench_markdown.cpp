// Reading a long assistant reply: our block parser and inline styler beside
// two general Markdown parsers (md4c and cmark) on the same text. Throughput
// is reported per byte of UTF-8.

#include "WenloKit/Drafts/Markdown.h"
#include "WenloKit/Drafts/MarkdownStyle.h"

#include <QString>

#include <benchmark/benchmark.h>
#include <cmark.h>
#include <md4c.h>

#include <string>

using namespace wenlo;

namespace {

// About 1 MB of what replies hold: headings, paragraphs with bold, code
// spans and links, lists, tables, quotes, code and charts.
const std::string &reply()
{
    // Built on the first call and shared from then on, so every parser reads the same bytes.
    static const std::string text = [] {
        std::string out;
        // The size is tested only before a section starts, so the text ends with a whole section,
        // at or just past 1,048,576 bytes.
        for (int section = 0; out.size() < (1u << 20); ++section) {
            const std::string n = std::to_string(section);
            out += "## Section " + n + ": revenue by customer kind\n\n";
            out += "Revenue grew **12 %** in March compared with February, mostly from *resellers* in the north. "
                   "The figures come from [Pricing](wenlo://entry/0000000a-0000-4000-8000-000000000001) and the "
                   "order system; `total_excl_vat` excludes cancelled orders. See the "
                   "[crew handbook](https://docs.example.com/handbook/"
                + n + ") for the rules.\n";
            out += "A second line of the same paragraph keeps going with __strong words__ and plain ones.\n\n";
            out += "- First point, with **bold** text\n- Second point that wraps\n  onto a second line\n"
                   "- Third point with a [link](https://example.com/"
                + n + ")\n\n";
            out += "1. Open the entry\n2. Check the numbers\n3. Approve the draft\n\n";
            out += "| Customer | Orders | Revenue |\n| --- | ---: | ---: |\n";
            // Row 0 holds 10 orders and 1200 kr, row 5 holds 15 orders and 7200 kr.
            for (int row = 0; row < 6; ++row)
                out += "| Varnholt Subsea AS " + std::to_string(row) + " | " + std::to_string(10 + row) + " | "
                    + std::to_string(1200 * (row + 1)) + " kr |\n";
            out += "\n> Note: March is still running, so its figure is incomplete.\n> Check again next week.\n\n";
            out += "```python\nfor order in orders:\n    total += order.total_excl_vat\nprint(total)\n```\n\n";
            out += "```chart\n{\"type\": \"bar\", \"title\": \"Omsetning per måned\", \"metric_id\": "
                   "\"00000000-0000-4000-8000-000000000001\", \"group_by\": \"customer.kind\"}\n```\n\n";
            out += "---\n\n";
        }
        return out;
    }();
    return text;
}

// Call it after the timed loop, when the iteration count is final. The size is that of the UTF-8
// text, also for the benchmarks that parse a QString, so the rates share one unit. The product is
// taken in 64 bits because 2,048 passes over 1 MiB already reach 2^31 bytes.
void setThroughput(benchmark::State &state)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(reply().size()));
}

void wenloBlocks(benchmark::State &state)
{
    // Converted to UTF-16 ahead of the loop, so only the parsing is timed; wenloBlocksFromUtf8
    // does the conversion in each pass.
    const QString text = QString::fromStdString(reply());
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownBlock::parse(text));
    setThroughput(state);
}
BENCHMARK(wenloBlocks)->Unit(benchmark::kMillisecond);

void wenloBlocksFromUtf8(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownBlock::parse(QString::fromStdString(reply())));
    setThroughput(state);
}
BENCHMARK(wenloBlocksFromUtf8)->Unit(benchmark::kMillisecond);

void wenloInlineSpans(benchmark::State &state)
{
    // The styler gets the whole reply as one text, block markers, tables and code fences included.
    const QString text = QString::fromStdString(reply());
    for (auto _ : state)
        benchmark::DoNotOptimize(MarkdownStyler::spans(text));
    setThroughput(state);
}
BENCHMARK(wenloInlineSpans)->Unit(benchmark::kMillisecond);

// Serves for both entering and leaving, so one block adds 2 to the counter behind `userdata`.
// Returning 0 lets md4c go on; another value would stop the parse early and shorten the measured
// work.
int md4cBlock(MD_BLOCKTYPE, void *, void *userdata)
{
    ++*static_cast<long *>(userdata);
    return 0;
}

int md4cSpan(MD_SPANTYPE, void *, void *userdata)
{
    ++*static_cast<long *>(userdata);
    return 0;
}

// md4c reports text through this callback, so it has to be set even though the text isn't counted.
int md4cText(MD_TEXTTYPE, const MD_CHAR *, MD_SIZE, void *)
{
    return 0;
}

void md4cParse(benchmark::State &state)
{
    const std::string &text = reply();
    // The braces zero the members not set below, so the optional debug callback stays null.
    MD_PARSER parser {};
    parser.abi_version = 0;
    // The GitHub dialect turns on tables, which the reply contains; plain CommonMark would read
    // them as paragraphs.
    parser.flags = MD_DIALECT_GITHUB;
    parser.enter_block = md4cBlock;
    parser.leave_block = md4cBlock;
    parser.enter_span = md4cSpan;
    parser.leave_span = md4cSpan;
    parser.text = md4cText;
    for (auto _ : state) {
        // Starts at zero in each pass; md_parse hands its address to the callbacks as `userdata`.
        long events = 0;
        md_parse(text.data(), MD_SIZE(text.size()), &parser, &events);
        benchmark::DoNotOptimize(events);
    }
    setThroughput(state);
}
BENCHMARK(md4cParse)->Unit(benchmark::kMillisecond);

// cmark builds a tree where md4c only sends events, so allocating and freeing the nodes is part of
// this time. It knows CommonMark without tables, so the table lines of the reply become paragraph
// text.
void cmarkParse(benchmark::State &state)
{
    const std::string &text = reply();
    for (auto _ : state) {
        cmark_node *document = cmark_parse_document(text.data(), text.size(), CMARK_OPT_DEFAULT);
        benchmark::DoNotOptimize(document);
        // The caller owns the tree; without this each pass would leak a whole document.
        cmark_node_free(document);
    }
    setThroughput(state);
}
BENCHMARK(cmarkParse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
