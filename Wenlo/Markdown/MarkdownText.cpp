/*
 * Shows Markdown as read-only rich text. setMarkdown() and a palette change both rebuild the
 * document through render(), from the source kept in m_shown, because the document itself holds
 * only the result without markup.
 */
#include "Markdown/MarkdownText.h"

#include "Markdown/MarkdownStyling.h"
#include "Platform/LinkOpener.h"

#include <QEvent>
#include <QTextCursor>
#include <QTextDocument>

namespace wenlo {

MarkdownText::MarkdownText(LinkOpener *links, QWidget *parent) : RichTextView(parent), m_links(links)
{
    setObjectName(QStringLiteral("markdownText"));
    document()->setDefaultFont(markdownBodyFont());
    connect(this, &RichTextView::linkActivated, this, [this](const QUrl &url) {
        if (m_links)
            m_links->open(url);
    });
}

void MarkdownText::setMarkdown(const QString &markdown)
{
    if (markdown == m_shown && !document()->isEmpty())
        return;
    m_shown = markdown;
    render(*document(), markdown, palette());
    updateGeometry();
}

void MarkdownText::render(QTextDocument &document, const QString &markdown, const QPalette &palette)
{
    document.clear();
    document.setDocumentMargin(0);
    document.setDefaultFont(markdownBodyFont());
    QTextCursor cursor(&document);
    // Set before the insertion, so that each paragraph split off by a line break inherits it.
    cursor.setBlockFormat(markdownBaseBlockFormat());
    insertMarkdown(cursor, markdown, markdownBaseCharFormat(palette), palette, MarkdownRendering::full);
}

int MarkdownText::heightForWidth(int width) const
{
    return markdownFittingHeight(*document(), width);
}

void MarkdownText::changeEvent(QEvent *event)
{
    RichTextView::changeEvent(event);
    // Colours are written into the character formats, so a new palette needs a new rendering. A
    // null string means there is no text to render yet.
    if (event->type() == QEvent::PaletteChange && !m_shown.isNull()) {
        render(*document(), m_shown, palette());
        updateGeometry();
    }
}

} // namespace wenlo
