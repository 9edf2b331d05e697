/*
 * Keeps the Markdown source and its formats, and rebuilds the whole document from them when the
 * text, a format or the palette changes.
 */
#include "Markdown/LinkText.h"

#include "Markdown/MarkdownStyling.h"

#include <QEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace wenlo {

LinkText::LinkText(QWidget *parent) : RichTextView(parent)
{
    m_base.setFont(markdownBodyFont(), QTextCharFormat::FontPropertiesAll);
}

void LinkText::setBaseFormat(const QTextCharFormat &format, const QTextBlockFormat &block, Foreground level)
{
    if (format == m_base && block == m_block && level == m_level)
        return;
    m_base = format;
    m_block = block;
    m_level = level;
    render();
}

void LinkText::setMarkdown(const QString &markdown)
{
    // An unchanged text still renders while the document is empty.
    if (markdown == m_markdown && !document()->isEmpty())
        return;
    m_markdown = markdown;
    render();
}

void LinkText::changeEvent(QEvent *event)
{
    RichTextView::changeEvent(event);
    // Colours are baked into the formats: a new appearance renders again.
    if (event->type() == QEvent::PaletteChange)
        render();
}

void LinkText::render()
{
    QTextDocument *doc = document();
    doc->clear();
    QTextCursor cursor(doc);
    // A cleared document still has one empty paragraph; formatting it, not inserting another,
    // avoids a blank line on top.
    cursor.setBlockFormat(m_block);
    cursor.setBlockCharFormat(m_base);
    // The colour goes into a copy, so m_base still equals what the caller passed and setBaseFormat
    // can skip repeats.
    QTextCharFormat base = m_base;
    base.setForeground(foreground(m_level, palette()));
    insertMarkdown(cursor, m_markdown, base, palette(), MarkdownRendering::inlineOnly);
    updateGeometry();
}

} // namespace wenlo
