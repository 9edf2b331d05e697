// The conversation screen on long conversations, in the release build:
//   build/release/benchmarks/bench_transcript
// - opening a saved conversation of 100 or 1,000 items, from the click to the
//   first painted frame of the transcript (goal: under 100 ms at any length);
// - a streamed delta on the last row of a 1,000-item transcript, laid out and
//   painted (goal: under 8 ms);
// - a reply of 100 blocks rendered from nothing, against Qt's own
//   QTextBrowser::setMarkdown of the same text (goal: within 1.5 times).

#include "BenchWidgets.h"
#include "ConversationScreenTesting.h"

#include "Conversation/Transcript.h"
#include "Markdown/MarkdownReply.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QApplication>
#include <QTextBrowser>

#include <benchmark/benchmark.h>

using namespace wenlo;
using namespace wenlo::bench;

namespace {

const QString replyText = QStringLiteral(
    "Our **refund policy** gives customers 30 days. The crew handbook says the same, and three support "
    "e-mails from March confirm it. See [the policy](https://example.com/policy) for the details.");

// Even places are questions and odd ones replies, so an even count ends with a reply. The
// streaming benchmark relies on this: item 999 of its 1,000 is the assistant's.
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

// The conversation is created and filled once, before the loop; the iterations only open it again.
void openingASavedConversation(benchmark::State &state)
{
    test::ConversationScreen screen;
    const SavedConversation saved = test::resultOf(screen.signedIn.service.createConversation(QStringLiteral("Long")));
    QList<SavedMessage> messages;
    for (const ConversationItem &item : transcript(int(state.range(0))))
        messages.append(SavedMessage::fromItem(item.kind));
    test::resultOf(screen.signedIn.service.appendMessages(saved.id, messages));
    for (auto _ : state) {
        // Starting a new conversation and painting a fresh view happen off the clock, so the timed
        // part begins with a window that has already been laid out and shown.
        state.PauseTiming();
        screen.conversation.startNew(false);
        Transcript view(screen.context(), {});
        view.resize(900, 700);
        view.show();
        paintFrame(view);
        state.ResumeTiming();
        // The result is taken before the paint, so the frame that ends the measurement comes after
        // the opening has finished.
        test::resultOf(screen.conversation.openSaved(saved.id));
        paintFrame(view);
        benchmark::DoNotOptimize(view.scrollArea());
    }
    state.counters["items"] = double(state.range(0));
}

void aStreamedDeltaOnTheLastRow(benchmark::State &state)
{
    test::ConversationScreen screen;
    QList<ConversationItem> items = transcript(1000);
    items.last().isStreaming = true;
    TranscriptColumn column(screen.context());
    column.resize(900, 700);
    column.show();
    // The first call draws all rows before timing starts, so the loop measures updates to a filled
    // column.
    column.setRows(ConversationModel::rows(items, true), true);
    paintFrame(column);
    QString text = replyText;
    int drawn = 0;
    for (auto _ : state) {
        // Adds five characters a round, so after the 50 fixed iterations the last reply is 250
        // characters longer than at the start.
        text += QStringLiteral(" more");
        items.last().kind = ConversationItemKind::assistant(text);
        // Building the rows from all 1,000 items is timed too, not only the drawing. The returned
        // number becomes the counter, which shows the last update alone.
        drawn = column.setRows(ConversationModel::rows(items, true), true);
        paintFrame(column);
    }
    state.counters["rows drawn per update"] = drawn;
}

// `blocks` blocks of paragraphs, headings, lists, tables, quotes and code.
QString longReply(int blocks)
{
    QString text;
    for (int i = 0; i < blocks; ++i) {
        // The kinds repeat every six blocks: 100 blocks make 17 each of paragraphs, headings,
        // lists and tables, and 16 each of quotes and code. Every piece ends in an empty line,
        // which keeps it apart from the next, and carries its number so that no two are equal.
        switch (i % 6) {
        case 0:
            text += QStringLiteral("Revenue grew in **every channel**, see [the report](https://example.com/%1). "
                                   "The webshop led, wholesale followed a month later.\n\n")
                        .arg(i);
            break;
        case 1:
            text += QStringLiteral("## Part %1\n\n").arg(i);
            break;
        case 2:
            text += QStringLiteral("- first point %1\n- second point with `code`\n- third point\n\n").arg(i);
            break;
        case 3:
            text += QStringLiteral("| Channel | Sum |\n|---|---:|\n| Webshop | %1 |\n| Wholesale | 12 |\n\n").arg(i);
            break;
        case 4:
            text += QStringLiteral("> A quoted line %1\n> and its second line\n\n").arg(i);
            break;
        default:
            text += QStringLiteral("```\nlet total = %1;\nprint(total)\n```\n\n").arg(i);
            break;
        }
    }
    return text;
}

void aReplyFromNothing(benchmark::State &state)
{
    const QString text = longReply(int(state.range(0)));
    for (auto _ : state) {
        QWidget window;
        window.resize(720, 700);
        auto *reply = new MarkdownReply({}, &window);
        reply->setMarkdown(text);
        // The reply gets the full height its text needs at 720 wide, although the window is only
        // 700 high, so the whole text is laid out and not just the visible part.
        reply->setGeometry(0, 0, 720, reply->heightForWidth(720));
        window.show();
        paintFrame(window);
    }
}

void qtSetMarkdown(benchmark::State &state)
{
    const QString text = longReply(int(state.range(0)));
    for (auto _ : state) {
        QWidget window;
        window.resize(720, 700);
        auto *browser = new QTextBrowser(&window);
        browser->setMarkdown(text);
        // The width must be set before the height is read below, since the document's size depends
        // on where its lines wrap. The browser then gets its full height, as the reply does above.
        browser->document()->setTextWidth(720);
        browser->setGeometry(0, 0, 720, int(browser->document()->size().height()));
        window.show();
        paintFrame(window);
    }
}

} // namespace

BENCHMARK(openingASavedConversation)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);
// The count is fixed because each iteration lengthens the text; a free count would let the row
// grow with the speed of the machine.
BENCHMARK(aStreamedDeltaOnTheLastRow)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(aReplyFromNothing)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(qtSetMarkdown)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return wenlo::bench::runWidgetBenchmarks(argc, argv);
}
