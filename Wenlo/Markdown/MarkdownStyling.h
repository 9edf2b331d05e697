#pragma once

// The styling that every Markdown view shares: the body font, the base
// formats, one span's formats, and the rendering of inline Markdown into a
// QTextDocument. Text is inserted as plain characters and styled through
// formats, so nothing from a reply or the server is ever read as HTML.

#include "WenloKit/Drafts/MarkdownStyle.h"

#include <QFont>
#include <QPalette>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

class QTextCursor;
class QTextDocument;

namespace wenlo {

// The brand face at 16 pixels, regular.
QFont markdownBodyFont();
// The body font in the palette's text colour.
QTextCharFormat markdownBaseCharFormat(const QPalette &palette);
// Line and paragraph spacing 4, no indents.
QTextBlockFormat markdownBaseBlockFormat();

// What one span adds to the characters it covers (empty for a list line,
// whose indent is a paragraph property). Code is one pixel smaller than
// `bodyPixelSize`.
QTextCharFormat markdownSpanFormat(const MarkdownStyler::Span &span, const QPalette &palette, int bodyPixelSize = 16);
// Markup the editor hides: almost no width, no colour.
QTextCharFormat hiddenMarkupFormat();

// Adds one span's formats over its range, counted from `origin` in the
// document. Later spans win for the same property.
void applyMarkdownStyle(QTextDocument &document, const MarkdownStyler::Span &span, const QPalette &palette,
    int origin = 0, int bodyPixelSize = 16);

// The width of a list line's prefix in the body font, rounded up: wrapped
// lines of the item start there.
int listIndent(QStringView prefix);

enum class MarkdownRendering {
    // Inline markup only (code, bold, italic, links); line starts such as
    // "#" or "-" stay as written.
    inlineOnly,
    // Every construct, block markers removed and bullets drawn as "•".
    full,
};

// Inserts `markdown` at the cursor's position with `base` as its format,
// styles it, makes each link with a usable address an anchor, and removes
// the markup. The cursor ends after the inserted text.
void insertMarkdown(QTextCursor &cursor, const QString &markdown, const QTextCharFormat &base,
    const QPalette &palette, MarkdownRendering rendering = MarkdownRendering::inlineOnly);

// The empty paragraphs a document keeps around a table take no room.
void collapseBlocksAroundTables(QTextDocument &document);

// The height `document` needs at `width`: at least one body line plus 4,
// rounded up.
int markdownFittingHeight(const QTextDocument &document, qreal width);

} // namespace wenlo
