// The block parser on any text: no crash, blocks that keep their promises,
// and on short texts the same blocks as the patterns give.

#include "FuzzInput.h"
#include "MarkdownOracle.h"

#include "WenloKit/Drafts/Markdown.h"

#include <QDebug>

using namespace wenlo;

// Each accessor used below gives null for a block of another kind, so a block is held only to the
// rule of its own kind.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The time is fixed, so an input gives the same blocks on every run, and the parser and the
    // oracle read the same clock.
    static const FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC), QTimeZone::utc());
    const QString text = fuzz::textOf(data, size);
    const auto blocks = MarkdownBlock::parse(text, clock);
    for (const auto &block : blocks) {
        if (const auto *heading = block.asHeading(); heading && (heading->level < 1 || heading->level > 6))
            fuzz::fail("heading level out of range");
        if (const auto *list = block.asList(); list && list->items.isEmpty())
            fuzz::fail("empty list");
        if (const auto *table = block.asTable()) {
            for (const auto &row : table->rows)
                if (row.size() != table->header.size())
                    fuzz::fail("row and header differ in size");
        }
        if (const auto *paragraph = block.asText(); paragraph && paragraph->isEmpty())
            fuzz::fail("empty paragraph");
    }
    (void)qHash(blocks, 0);
    // The size is tested first, so a longer text never reaches the oracle and gets only the checks
    // above.
    if (text.size() <= fuzz::oracleLimit && blocks != oracle::parseBlocks(text, clock)) {
        QString detail;
        // Built only after a mismatch, at the cost of a second oracle run: the text, the parser's
        // blocks, then the oracle's.
        QDebug(&detail) << text << blocks << oracle::parseBlocks(text, clock);
        fuzz::fail("blocks differ from the patterns", detail);
    }
    return 0;
}
