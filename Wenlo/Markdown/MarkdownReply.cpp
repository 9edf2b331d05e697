#include "Markdown/MarkdownReply.h"

#include "Markdown/ChartBlock.h"
#include "Markdown/MarkdownStyling.h"
#include "Markdown/MarkdownTable.h"
#include "Markdown/RichTextView.h"
#include "Platform/LinkOpener.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Symbols.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QVBoxLayout>

#include <cmath>

namespace wenlo {

namespace {

// Marks in the document's formats that the view paints under the text.
enum Mark {
    // A frame with a card behind it: its corner radius.
    cardRadius = QTextFormat::UserProperty + 1,
    // The card also wears the separator line over its border.
    cardSeparator,
    // A line of a quote: the quote's block index, one bar per quote.
    quoteBar,
    // A line of code: the code's block index, one card per code block.
    codeCard,
    // A rule's line.
    ruleLine,
};

constexpr int blockSpacing = 10;
// The code card's border and padding.
constexpr int codeInset = 11;

QTextBlockFormat spacedLines(int top = 0)
{
    QTextBlockFormat format;
    format.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    format.setTopMargin(top);
    return format;
}

// The empty paragraph a frame stands after takes no room.
QTextBlockFormat collapsedBlock()
{
    QTextBlockFormat format;
    format.setLineHeight(0, QTextBlockFormat::FixedHeight);
    return format;
}

QTextCharFormat tinyCharacters()
{
    QTextCharFormat format;
    format.setFontPointSize(0.01);
    return format;
}

// The text part of a reply: a run of blocks in one document, with the cards
// behind code and tables, the bars of quotes and the lines of rules painted
// under the text.
class ReplyText final : public RichTextView
{
public:
    explicit ReplyText(QWidget *parent) : RichTextView(parent)
    {
        setObjectName(QStringLiteral("replyText"));
        // A word or a code line longer than the line breaks where it must.
        setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    }

    qsizetype first() const { return m_first; }
    qsizetype count() const { return m_starts.size(); }

    // Shows blocks [first, end) of `blocks`, keeping what the document
    // holds for the blocks before `from`.
    void show(const QList<MarkdownBlock> &blocks, qsizetype first, qsizetype end, qsizetype from)
    {
        const qsizetype keep = first == m_first ? qBound<qsizetype>(0, from - first, m_starts.size()) : 0;
        if (keep == 0) {
            document()->clear();
            m_starts.clear();
            m_freshStarts.clear();
            m_fresh = true;
        }
        // One change for the layout, not one per insertion.
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        if (keep > 0 && keep < m_starts.size()) {
            // From the start of the first block that changed, leaving its
            // paragraph empty and free: taking the paragraph break away too
            // would hand that paragraph's format to the one before it.
            cursor.setPosition(m_starts[keep]);
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            cursor.removeSelectedText();
            m_fresh = true;
            m_starts.resize(keep);
            m_freshStarts.resize(keep);
        }
        m_first = first;
        m_blocks = blocks;
        m_end = end;
        m_builtPalette = palette();
        m_builtFont = font();
        cursor.movePosition(QTextCursor::End);
        for (qsizetype i = first + keep; i < end; ++i)
            append(cursor, blocks.at(i), i);
        // The paragraph after a closing table takes no room.
        if (m_fresh && !m_starts.isEmpty())
            cursor.setBlockFormat(collapsedBlock());
        cursor.endEditBlock();
        padCodeAtTheEnds();
    }

    QString blockText(qsizetype index) const
    {
        const qsizetype i = index - m_first;
        if (i < 0 || i >= m_starts.size())
            return {};
        QTextCursor cursor(document());
        cursor.setPosition(m_starts[i]);
        if (i + 1 < m_starts.size())
            cursor.setPosition(m_starts[i + 1] - (m_freshStarts[i + 1] ? 0 : 1), QTextCursor::KeepAnchor);
        else
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        return cursor.selection().toPlainText().trimmed();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        RichTextView::changeEvent(event);
        // Colours and the font are in the document's formats: build it again
        // when they really changed (showing a view the first time polishes
        // it, which reports a change of palette too).
        if ((event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) && !m_starts.isEmpty()
            && (palette() != m_builtPalette || font() != m_builtFont))
            show(m_blocks, m_first, m_end, m_first);
    }

    void paintEvent(QPaintEvent *event) override
    {
        {
            QPainter painter(viewport());
            painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
            paintMarks(painter);
        }
        RichTextView::paintEvent(event);
    }

private:
    void paintMarks(QPainter &painter) const
    {
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        const QPalette &pal = palette();
        painter.setRenderHint(QPainter::Antialiasing);
        for (QTextFrame *frame : document()->rootFrame()->childFrames()) {
            const QTextFrameFormat format = frame->frameFormat();
            if (!format.hasProperty(cardRadius))
                continue;
            const qreal radius = format.doubleProperty(cardRadius);
            // A table's bounding rect is placed at its first cell: its top is
            // that cell's first line less the cell's padding and the table's.
            auto *table = qobject_cast<QTextTable *>(frame);
            if (!table)
                continue;
            const QTextTableFormat tableFormat = table->format();
            const QTextTableCell first = table->cellAt(0, 0);
            const QTextTableCellFormat cellFormat = first.format().toTableCellFormat();
            const qreal cellTop = cellFormat.hasProperty(QTextFormat::TableCellTopPadding) ? cellFormat.topPadding()
                                                                                            : tableFormat.cellPadding();
            const qreal top = layout->blockBoundingRect(first.firstCursorPosition().block()).top() - cellTop - tableFormat.padding()
                - tableFormat.border() - tableFormat.cellSpacing();
            const QSizeF size = layout->frameBoundingRect(frame).size();
            const QRectF card(tableFormat.leftMargin(), top,
                size.width() - tableFormat.leftMargin() - tableFormat.rightMargin(),
                size.height() - tableFormat.topMargin() - tableFormat.bottomMargin());
            paintCard(painter, card, radius, pal);
            if (format.boolProperty(cardSeparator)) {
                QPainterPath path;
                path.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
                painter.setPen(QPen(foreground(Foreground::quaternary, pal), 1));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(path);
            }
        }
        // One bar beside each quote, as tall as its lines; one card behind
        // each code block, its padding around its lines.
        struct Run {
            int id = -1;
            QRectF lines;
        };
        Run quote, code;
        auto flushQuote = [&] {
            if (quote.id >= 0) {
                QPainterPath path;
                path.addRoundedRect(QRectF(0, quote.lines.top(), 3, quote.lines.height()), 1.5, 1.5);
                painter.fillPath(path, foreground(Foreground::tertiary, pal));
            }
            quote = {};
        };
        auto flushCode = [&] {
            if (code.id >= 0)
                paintCard(painter, QRectF(0, code.lines.top() - codeInset, viewport()->width(), code.lines.height() + 2 * codeInset), 8, pal);
            code = {};
        };
        auto extend = [](Run &run, int id, const QRectF &lines) {
            run.lines = run.id < 0 ? lines : run.lines.united(lines);
            run.id = id;
        };
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            const QTextBlockFormat format = block.blockFormat();
            if (format.hasProperty(ruleLine))
                painter.fillRect(QRectF(0, linesRect(block).top(), viewport()->width(), 1), foreground(Foreground::quaternary, pal));
            const int quoteID = format.hasProperty(quoteBar) ? format.intProperty(quoteBar) : -1;
            const int codeID = format.hasProperty(codeCard) ? format.intProperty(codeCard) : -1;
            if (quoteID != quote.id)
                flushQuote();
            if (codeID != code.id)
                flushCode();
            if (quoteID >= 0)
                extend(quote, quoteID, linesRect(block));
            if (codeID >= 0)
                extend(code, codeID, linesRect(block));
        }
        flushQuote();
        flushCode();
    }

    // The layout leaves out the first paragraph's top margin and the last
    // one's bottom margin, so a code card at either end would be cut by
    // its padding: the document's own margins make that room.
    void padCodeAtTheEnds()
    {
        QTextFrame *root = document()->rootFrame();
        QTextFrameFormat format = root->frameFormat();
        const auto isCode = [](const QTextBlock &block) { return block.blockFormat().hasProperty(codeCard); };
        format.setTopMargin(isCode(document()->firstBlock()) ? codeInset : 0);
        format.setBottomMargin(isCode(document()->lastBlock()) ? codeInset : 0);
        if (format != root->frameFormat())
            root->setFrameFormat(format);
    }

    // Where the lines of a paragraph of the root frame stand, without its margins.
    static QRectF linesRect(const QTextBlock &block)
    {
        const QTextLayout *lines = block.layout();
        return lines ? QRectF(lines->position(), lines->boundingRect().size()) : QRectF();
    }

    // Starts a paragraph of its own, or takes the empty one the cursor is in.
    void beginParagraph(QTextCursor &cursor, const QTextBlockFormat &format, const QTextCharFormat &characters)
    {
        m_freshStarts.append(m_fresh);
        if (m_fresh) {
            cursor.setBlockFormat(format);
            cursor.setBlockCharFormat(characters);
        } else {
            cursor.insertBlock(format, characters);
        }
        m_starts.append(cursor.position());
        m_fresh = false;
    }

    // The lines after a block's first keep their line spacing but not the
    // gap above the block.
    static void closeGaps(const QTextBlock &first, const QTextCursor &end)
    {
        for (QTextBlock block = first.next(); block.isValid() && block.position() <= end.position();
             block = block.next()) {
            QTextCursor line(block);
            QTextBlockFormat format = line.blockFormat();
            format.setTopMargin(0);
            line.setBlockFormat(format);
        }
    }

    // After a frame: the paragraph after it is where the next block goes.
    void endFrame(QTextCursor &cursor)
    {
        cursor.movePosition(QTextCursor::End);
        m_fresh = true;
    }

    QTextCharFormat baseFormat(Foreground level = Foreground::primary) const
    {
        QTextCharFormat format;
        format.setFont(font(), QTextCharFormat::FontPropertiesAll);
        format.setForeground(level == Foreground::primary ? palette().color(QPalette::Text) : foreground(level, palette()));
        return format;
    }

    void append(QTextCursor &cursor, const MarkdownBlock &block, qsizetype index)
    {
        const int top = index == m_first ? 0 : blockSpacing;
        const QPalette &pal = palette();
        switch (block.blockCase()) {
        case MarkdownBlock::Case::text: {
            const QTextCharFormat base = baseFormat();
            beginParagraph(cursor, spacedLines(top), base);
            const QTextBlock first = cursor.block();
            insertMarkdown(cursor, *block.asText(), base, pal, MarkdownRendering::inlineOnly);
            closeGaps(first, cursor);
            return;
        }
        case MarkdownBlock::Case::heading: {
            const MarkdownBlock::Heading &heading = *block.asHeading();
            QFont font(textFamily());
            font.setPixelSize(heading.level < 3 ? 20 : 17);
            font.setWeight(QFont::DemiBold);
            QTextCharFormat format = baseFormat();
            format.setFont(font, QTextCharFormat::FontPropertiesAll);
            QTextBlockFormat paragraph;
            paragraph.setTopMargin(top + 4);
            beginParagraph(cursor, paragraph, format);
            const QTextBlock first = cursor.block();
            insertMarkdown(cursor, heading.text, format, pal, MarkdownRendering::inlineOnly);
            closeGaps(first, cursor);
            return;
        }
        case MarkdownBlock::Case::list:
            appendList(cursor, *block.asList(), top);
            return;
        case MarkdownBlock::Case::table: {
            beginParagraph(cursor, collapsedBlock(), baseFormat());
            const MarkdownBlock::Table &value = *block.asTable();
            if (QTextTable *table = MarkdownTable::insert(cursor, value.header, value.rows, baseFormat(), pal)) {
                QTextTableFormat format = table->format();
                format.setTopMargin(top);
                // The block after a table gets no top margin from the
                // layout, so the table keeps the gap below itself.
                format.setBottomMargin(blockSpacing);
                format.setProperty(cardRadius, MarkdownTable::cornerRadius);
                format.setProperty(cardSeparator, true);
                table->setFormat(format);
            }
            endFrame(cursor);
            return;
        }
        case MarkdownBlock::Case::quote: {
            const QTextCharFormat base = baseFormat(Foreground::secondary);
            QTextBlockFormat format = spacedLines(top);
            format.setLeftMargin(12);
            format.setProperty(quoteBar, int(index));
            beginParagraph(cursor, format, base);
            const QTextBlock first = cursor.block();
            insertMarkdown(cursor, *block.asQuote(), base, pal, MarkdownRendering::inlineOnly);
            closeGaps(first, cursor);
            return;
        }
        case MarkdownBlock::Case::code: {
            // Lines of their own on a card the view paints behind them,
            // inset by the card's padding.
            QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setPixelSize(textStyleSize(TextStyle::callout));
            QTextCharFormat characters;
            characters.setFont(font, QTextCharFormat::FontPropertiesAll);
            characters.setForeground(pal.color(QPalette::Text));
            QTextBlockFormat lines;
            lines.setLeftMargin(codeInset);
            lines.setRightMargin(codeInset);
            lines.setProperty(codeCard, int(index));
            beginParagraph(cursor, lines, characters);
            const QTextBlock first = cursor.block();
            // Plain characters: nothing in the code is read as markup.
            cursor.insertText(*block.asCode(), characters);
            QTextBlockFormat gap;
            gap.setTopMargin(top + codeInset);
            QTextCursor(first).mergeBlockFormat(gap);
            QTextBlockFormat bottom;
            bottom.setBottomMargin(codeInset);
            cursor.mergeBlockFormat(bottom);
            return;
        }
        case MarkdownBlock::Case::invalidChart: {
            QTextCharFormat format = baseFormat(Foreground::secondary);
            format.setFont(brandFont(TextStyle::callout), QTextCharFormat::FontPropertiesAll);
            QTextBlockFormat paragraph;
            paragraph.setTopMargin(top);
            beginParagraph(cursor, paragraph, format);
            const int size = textStyleSize(TextStyle::callout);
            const QString symbol = QStringLiteral("exclamationmark.triangle");
            const QUrl name(QStringLiteral("symbol:") + symbol);
            QImage image = symbolIcon(symbol, foreground(Foreground::secondary, pal)).pixmap(size * 2, size * 2).toImage();
            document()->addResource(QTextDocument::ImageResource, name, image);
            QTextImageFormat picture;
            picture.setName(name.toString());
            picture.setWidth(size);
            picture.setHeight(size);
            picture.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cursor.insertImage(picture);
            cursor.insertText(QStringLiteral("  ") + AppText::tr("Couldn't draw this chart: its %1.").arg(*block.asInvalidChart()),
                format);
            return;
        }
        case MarkdownBlock::Case::rule: {
            QTextBlockFormat format;
            format.setTopMargin(top + 4);
            format.setBottomMargin(4);
            format.setLineHeight(1, QTextBlockFormat::FixedHeight);
            format.setProperty(ruleLine, true);
            beginParagraph(cursor, format, tinyCharacters());
            return;
        }
        case MarkdownBlock::Case::chart:
            // A chart is a view of its own; the reply never puts one here.
            return;
        }
    }

    // One flat list, a paragraph per item: the marker right-aligned at a tab
    // so numbers line up on their dots, the item's text at a second tab, and
    // its wrapped lines hanging under the text.
    void appendList(QTextCursor &cursor, const MarkdownBlock::List &list, int top)
    {
        const QTextCharFormat marker = baseFormat(Foreground::secondary);
        const QTextCharFormat text = baseFormat();
        if (list.items.isEmpty()) {
            beginParagraph(cursor, spacedLines(top), text);
            return;
        }
        auto markerText = [&](qsizetype i) {
            return list.ordered ? QString::number(list.start + i) + u'.' : QStringLiteral(u"•");
        };
        // At least 18 wide for numbers and 10 for bullets, and as wide as the
        // widest marker, so the items' text lines up too.
        const QFontMetricsF metrics(marker.font());
        qreal markerWidth = list.ordered ? 18 : 10;
        for (qsizetype i = 0; i < list.items.size(); ++i)
            markerWidth = std::max(markerWidth, std::ceil(metrics.horizontalAdvance(markerText(i))));
        const qreal textStart = markerWidth + 8;
        for (qsizetype i = 0; i < list.items.size(); ++i) {
            QTextBlockFormat item = spacedLines(i == 0 ? top : 5);
            item.setLeftMargin(textStart);
            item.setTextIndent(-textStart);
            item.setTabPositions({QTextOption::Tab(markerWidth, QTextOption::RightTab),
                QTextOption::Tab(textStart, QTextOption::LeftTab)});
            if (i == 0) {
                beginParagraph(cursor, item, text);
            } else {
                cursor.insertBlock(item, text);
            }
            cursor.insertText(QStringLiteral("\t") + markerText(i), marker);
            cursor.insertText(QStringLiteral("\t"), text);
            const QTextBlock line = cursor.block();
            insertMarkdown(cursor, list.items.at(i), text, palette());
            // Lines inside an item keep the item's indent, without its gap.
            closeGaps(line, cursor);
        }
    }

    QList<MarkdownBlock> m_blocks;
    QPalette m_builtPalette;
    QFont m_builtFont;
    qsizetype m_first = 0;
    qsizetype m_end = 0;
    // Where each block starts, and whether it took the empty paragraph it
    // started in (else a paragraph break stands before it).
    QList<int> m_starts;
    QList<bool> m_freshStarts;
    // The cursor's paragraph at the end is empty and free.
    bool m_fresh = true;
};

} // namespace

MarkdownReply::MarkdownReply(const Environment &env, QWidget *parent)
    : QWidget(parent)
    , m_env(env)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("markdownReply"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(blockSpacing);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

bool MarkdownReply::setMarkdown(const QString &markdown)
{
    if (markdown == m_markdown && !m_segments.isEmpty())
        return false;
    m_markdown = markdown;
    return setBlocks(MarkdownBlock::parse(markdown, *m_clock));
}

bool MarkdownReply::setBlocks(const QList<MarkdownBlock> &blocks)
{
    qsizetype from = 0;
    while (from < blocks.size() && from < m_blocks.size() && blocks.at(from) == m_blocks.at(from))
        ++from;
    if (from == blocks.size() && from == m_blocks.size())
        return false;
    // Off screen the width is not the one it will have: nothing to compare.
    const bool shown = isVisible();
    const int before = shown ? heightForWidth(width()) : 0;
    render(blocks, from);
    m_blocks = blocks;
    m_layout->invalidate();
    updateGeometry();
    if (!shown)
        return true;
    const bool changed = heightForWidth(width()) != before;
    if (changed)
        Q_EMIT heightChanged();
    return changed;
}

void MarkdownReply::render(const QList<MarkdownBlock> &blocks, qsizetype from)
{
    // Runs of text blocks between the charts.
    QList<Segment> wanted;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const bool chart = blocks.at(i).blockCase() == MarkdownBlock::Case::chart;
        if (chart || wanted.isEmpty() || wanted.last().chart)
            wanted.append({nullptr, i, 1, chart});
        else
            ++wanted.last().count;
    }
    QList<Segment> old = std::exchange(m_segments, {});
    for (qsizetype s = 0; s < wanted.size(); ++s) {
        Segment segment = wanted.at(s);
        Segment *before = s < old.size() ? &old[s] : nullptr;
        const qsizetype end = segment.first + segment.count;
        if (segment.chart) {
            const ChartSpec &spec = *blocks.at(segment.first).asChart();
            auto *chart = before && before->chart && before->first == segment.first
                ? qobject_cast<ChartBlock *>(std::exchange(before->view, nullptr))
                : nullptr;
            // Same place, new chart text: the block keeps its state and loads again.
            if (chart && segment.first >= from)
                chart->setSpec(spec);
            segment.view = chart ? chart : makeChart(spec);
        } else {
            auto *text = before && !before->chart ? static_cast<ReplyText *>(std::exchange(before->view, nullptr)) : nullptr;
            if (!text) {
                text = new ReplyText(this);
                connect(text, &RichTextView::linkActivated, this, &MarkdownReply::linkClicked);
            }
            if (from < end || text->first() != segment.first || text->count() != segment.count)
                text->show(blocks, segment.first, end, from);
            segment.view = text;
        }
        if (m_layout->indexOf(segment.view) != int(s)) {
            m_layout->removeWidget(segment.view);
            m_layout->insertWidget(int(s), segment.view);
        }
        m_segments.append(segment);
    }
    for (const Segment &segment : std::as_const(old))
        delete segment.view;
}

QWidget *MarkdownReply::makeChart(const ChartSpec &spec)
{
    auto *chart = new ChartBlock(m_env.app, spec, this);
    chart->setObjectName(QStringLiteral("markdownChart"));
    connect(chart, &ChartBlock::stateChanged, this, [this] {
        m_layout->invalidate();
        updateGeometry();
        Q_EMIT heightChanged();
    });
    return chart;
}

QWidget *MarkdownReply::blockView(qsizetype index) const
{
    for (const Segment &segment : m_segments) {
        if (index >= segment.first && index < segment.first + segment.count)
            return segment.view;
    }
    return nullptr;
}

QString MarkdownReply::blockText(qsizetype index) const
{
    for (const Segment &segment : m_segments) {
        if (!segment.chart && index >= segment.first && index < segment.first + segment.count)
            return static_cast<const ReplyText *>(segment.view)->blockText(index);
    }
    return {};
}

QList<RichTextView *> MarkdownReply::textViews() const
{
    QList<RichTextView *> views;
    for (const Segment &segment : m_segments) {
        if (!segment.chart)
            views.append(static_cast<RichTextView *>(segment.view));
    }
    return views;
}

int MarkdownReply::heightForWidth(int width) const
{
    return m_layout->totalHeightForWidth(width);
}

void MarkdownReply::linkClicked(const QUrl &url)
{
    Q_EMIT linkActivated(url);
    if (m_env.links)
        m_env.links->open(url);
}

} // namespace wenlo
