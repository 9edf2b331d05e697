/*
 * Turns the spans that MarkdownStyler finds in a Markdown string into Qt text formats and writes
 * the styled result into a QTextDocument. insertMarkdown() is the main path: it inserts the raw
 * source, formats it by source offsets, then swaps or removes markup from the back to the front,
 * and last sets the list indents. That order matters, because the offsets describe the source and
 * stop matching once characters in front of them are gone. The format functions also work alone,
 * for a view that styles text in place.
 */
#include "Markdown/MarkdownStyling.h"

#include "Common/Brand.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextFrame>

#include <algorithm>
#include <cmath>

namespace wenlo {

namespace {

using MarkdownStyler::Range;
using MarkdownStyler::Span;
using MarkdownStyler::Style;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

bool isInlineStyle(Style::Case c)
{
    return c == Style::Case::bold || c == Style::Case::italic || c == Style::Case::code || c == Style::Case::link;
}

// The spans an inline text keeps: its inline constructs and their own markup,
// not the line constructs (a "#" or "-" at a line start stays as written).
QList<Span> inlineSpans(const QList<Span> &all)
{
    // For a link the whole element is recorded, for the other styles the span's own range. A
    // syntax span survives below only if its element equals one of these ranges exactly.
    QList<Range> constructs;
    for (const Span &span : all) {
        const Style::Case c = span.style.styleCase();
        if (c == Style::Case::link && span.element)
            constructs.append(*span.element);
        else if (isInlineStyle(c))
            constructs.append(span.range);
    }
    QList<Span> kept;
    for (const Span &span : all) {
        const Style::Case c = span.style.styleCase();
        if (isInlineStyle(c) || (c == Style::Case::syntax && span.element && constructs.contains(*span.element)))
            kept.append(span);
    }
    return kept;
}

struct Replacement
{
    Range range;
    QString text;
};

// Removals may overlap (markup of nested emphasis); joined, they are removed
// once each.
QList<Replacement> joinedRemovals(QList<Range> ranges)
{
    // Sorting by start lets one pass compare each range with the last joined one. Ranges that
    // overlap or just touch are merged: 0 to 2 and 1 to 4 become 0 to 4. The larger end wins, so a
    // range lying inside another cannot shorten it.
    std::sort(ranges.begin(), ranges.end(), [](Range a, Range b) { return a.offset < b.offset; });
    QList<Replacement> joined;
    for (const Range &r : ranges) {
        if (r.length <= 0)
            continue;
        if (!joined.isEmpty() && r.offset <= joined.last().range.end()) {
            Range &last = joined.last().range;
            last.length = std::max(last.end(), r.end()) - last.offset;
        } else {
            joined.append({r, {}});
        }
    }
    return joined;
}

const QRegularExpression &listPrefixPattern()
{
    // Matches the rendered line, where "-", "*" and "+" have already become "•". Numbers such as
    // "12." or "3)" match too, and the blanks on both sides belong to the match, so they count
    // towards the indent.
    static const QRegularExpression pattern(QStringLiteral(u"^[ \\t]*(•|\\d+[.)])[ \\t]+"));
    return pattern;
}

} // namespace

QFont markdownBodyFont()
{
    static const QFont font = [] {
        registerBrandFonts();
        QFont f(textFamily());
        f.setPixelSize(16);
        f.setWeight(QFont::Normal);
        return f;
    }();
    return font;
}

QTextCharFormat markdownBaseCharFormat(const QPalette &palette)
{
    QTextCharFormat format;
    format.setFont(markdownBodyFont(), QTextCharFormat::FontPropertiesAll);
    format.setForeground(palette.color(QPalette::Text));
    return format;
}

QTextBlockFormat markdownBaseBlockFormat()
{
    QTextBlockFormat format;
    format.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
    format.setBottomMargin(4);
    return format;
}

QTextCharFormat markdownSpanFormat(const Span &span, const QPalette &palette, int bodyPixelSize)
{
    QTextCharFormat format;
    switch (span.style.styleCase()) {
    case Style::Case::heading: {
        const int level = span.style.headingLevel().value_or(1);
        format.setFontFamilies(QStringList {textFamily()});
        format.setProperty(QTextFormat::FontPixelSize, level == 1 ? 24 : level == 2 ? 20 : 17);
        format.setFontWeight(QFont::DemiBold);
        break;
    }
    case Style::Case::bold:
        format.setFontWeight(QFont::Bold);
        break;
    case Style::Case::italic:
        format.setFontItalic(true);
        break;
    case Style::Case::code:
        format.setFontFamilies(QStringList {QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
        format.setFontFixedPitch(true);
        // One pixel below the surrounding text, 16 giving 15, and never below 1, since a pixel
        // size must be positive.
        format.setProperty(QTextFormat::FontPixelSize, std::max(1, bodyPixelSize - 1));
        format.setFontWeight(QFont::Normal);
        format.setBackground(withAlpha(palette.color(QPalette::Text), 0.15));
        break;
    case Style::Case::link:
    case Style::Case::listMarker:
        format.setForeground(palette.color(QPalette::Link));
        break;
    case Style::Case::quote:
        format.setForeground(foreground(Foreground::secondary, palette));
        break;
    case Style::Case::syntax:
        format.setForeground(foreground(Foreground::tertiary, palette));
        break;
    case Style::Case::listItem:
        break;
    }
    return format;
}

QTextCharFormat hiddenMarkupFormat()
{
    QTextCharFormat format;
    // A font size must be above zero, so the markup gets a tiny one instead of none.
    format.setFontPointSize(0.01);
    format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
    format.setFontLetterSpacing(0);
    format.setForeground(Qt::transparent);
    format.setBackground(Qt::transparent);
    return format;
}

void applyMarkdownStyle(QTextDocument &document, const Span &span, const QPalette &palette, int origin,
    int bodyPixelSize)
{
    const QTextCharFormat format = markdownSpanFormat(span, palette, bodyPixelSize);
    if (format.properties().isEmpty())
        return;
    QTextCursor cursor(&document);
    // Span offsets count from the start of the Markdown, positions from the start of the document:
    // with origin 10, a span from 2 to 6 selects 12 to 16.
    cursor.setPosition(origin + int(span.range.offset));
    cursor.setPosition(origin + int(span.range.end()), QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(format);
}

int listIndent(QStringView prefix)
{
    return int(std::ceil(QFontMetricsF(markdownBodyFont()).horizontalAdvance(prefix.toString())));
}

void insertMarkdown(QTextCursor &cursor, const QString &markdown, const QTextCharFormat &base, const QPalette &palette,
    MarkdownRendering rendering)
{
    QTextDocument &document = *cursor.document();
    const int origin = cursor.position();
    // Code shrinks relative to the text around it, so the size comes from the base format when
    // that sets one in pixels.
    const int bodyPixelSize = base.hasProperty(QTextFormat::FontPixelSize)
        ? base.intProperty(QTextFormat::FontPixelSize)
        : markdownBodyFont().pixelSize();
    // The source goes in with its markup, so that a span's offset plus origin is the right
    // position until the first replacement.
    cursor.insertText(markdown, base);
    const int end = cursor.position();

    const QList<Span> all = MarkdownStyler::spans(markdown);
    const QList<Span> spans = rendering == MarkdownRendering::full ? all : inlineSpans(all);

    QList<Range> removals;
    QList<Replacement> bullets;
    for (const Span &span : spans) {
        const Style::Case c = span.style.styleCase();
        if (c == Style::Case::syntax) {
            removals.append(span.range);
            continue;
        }
        applyMarkdownStyle(document, span, palette, origin, bodyPixelSize);
        if (c == Style::Case::link && span.element) {
            // The address stays text in the anchor; opening it is the link opener's decision.
            if (const std::optional<QString> url = MarkdownStyler::linkURL(*span.element, markdown)) {
                // Merged over the format already there, so colour and emphasis stay. A link
                // without a URL keeps the link colour but is no anchor.
                QTextCharFormat anchor;
                anchor.setAnchor(true);
                anchor.setAnchorHref(*url);
                QTextCursor link(&document);
                link.setPosition(origin + int(span.range.offset));
                link.setPosition(origin + int(span.range.end()), QTextCursor::KeepAnchor);
                link.mergeCharFormat(anchor);
            }
        }
        if (c == Style::Case::listMarker && span.range.length == 1) {
            const QChar marker = markdown.at(span.range.offset);
            if (marker == u'-' || marker == u'*' || marker == u'+')
                bullets.append({span.range, QStringLiteral(u"•")});
        }
    }

    QList<Replacement> replacements = joinedRemovals(removals);
    replacements += bullets;
    // Working from the back to the front, an edit leaves the offsets before it valid. For "**a**
    // b" the range 3 to 5 goes first, then 0 to 2, and the length falls from 7 to 5 to 3.
    std::sort(replacements.begin(), replacements.end(),
        [](const Replacement &a, const Replacement &b) { return a.range.offset > b.range.offset; });
    int length = end - origin;
    for (const Replacement &r : replacements) {
        if (length < r.range.end())
            continue;
        QTextCursor edit(&document);
        // The replacement keeps the format of the first character it replaces.
        edit.setPosition(origin + int(r.range.offset) + 1);
        // charFormat() describes the character before the cursor, hence the position one past the
        // range's start.
        const QTextCharFormat format = edit.charFormat();
        edit.setPosition(origin + int(r.range.offset));
        edit.setPosition(origin + int(r.range.end()), QTextCursor::KeepAnchor);
        if (r.text.isEmpty())
            edit.removeSelectedText();
        else
            edit.insertText(r.text, format);
        length += int(r.text.size() - r.range.length);
    }
    cursor.setPosition(origin + length);

    // Inline rendering leaves paragraph formats alone, so the alignment a table cell was given
    // stays.
    if (rendering != MarkdownRendering::full)
        return;
    for (QTextBlock block = document.findBlock(origin); block.isValid() && block.position() <= origin + length;
         block = block.next()) {
        const QRegularExpressionMatch match = listPrefixPattern().match(block.text());
        if (!match.hasMatch())
            continue;
        const int indent = listIndent(match.capturedView());
        QTextCursor paragraph(block);
        QTextBlockFormat format = paragraph.blockFormat();
        format.setLeftMargin(indent);
        // The negative text indent cancels the margin on the first line: with an indent of 18 the
        // marker starts at 0 and wrapped lines start at 18.
        format.setTextIndent(-indent);
        paragraph.setBlockFormat(format);
    }
}

void collapseBlocksAroundTables(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Only empty blocks directly in the root frame collapse; an empty table cell lies in the
        // table's frame and keeps its height.
        if (!block.text().isEmpty() || document.frameAt(block.position()) != document.rootFrame())
            continue;
        QTextCursor cursor(block);
        QTextBlockFormat format = cursor.blockFormat();
        format.setLineHeight(0, QTextBlockFormat::FixedHeight);
        format.setTopMargin(0);
        format.setBottomMargin(0);
        cursor.setBlockFormat(format);
        // An empty block still takes its line height from its character format, so that shrinks
        // too.
        QTextCharFormat tiny;
        tiny.setFontPointSize(0.01);
        cursor.setBlockCharFormat(tiny);
    }
}

int markdownFittingHeight(const QTextDocument &document, qreal width)
{
    // Measured on a copy, so the given width does not disturb the document's own layout. With a
    // line spacing of 20, a text 18.5 high gives 24 and one 40.2 high gives 41.
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDocumentMargin(0);
    copy->setTextWidth(width);
    const qreal used = copy->size().height();
    const qreal line = QFontMetricsF(markdownBodyFont()).lineSpacing();
    return int(std::ceil(std::max(used, line + 4)));
}

} // namespace wenlo
