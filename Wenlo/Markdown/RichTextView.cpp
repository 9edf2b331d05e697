#include "Markdown/RichTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QResizeEvent>
#include <QScrollBar>

#include <cmath>

namespace wenlo {

RichTextView::RichTextView(QWidget *parent) : QTextBrowser(parent)
{
    setFrameShape(QFrame::NoFrame);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizeAdjustPolicy(QAbstractScrollArea::AdjustIgnored);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    document()->setDocumentMargin(0);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setSelectable(true);
    connect(this, &QTextBrowser::anchorClicked, this, &RichTextView::linkActivated);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        &RichTextView::documentResized);
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_measuredWidth = -1; });
}

void RichTextView::setSelectable(bool selectable)
{
    setTextInteractionFlags(selectable ? Qt::TextBrowserInteraction
                                       : Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(selectable ? Qt::ClickFocus : Qt::NoFocus);
}

void RichTextView::setWrapping(bool wrapping)
{
    m_wrapping = wrapping;
    setLineWrapMode(wrapping ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(wrapping ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    updateGeometry();
}

void RichTextView::showStart()
{
    moveCursor(QTextCursor::Start);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

int RichTextView::heightForWidth(int width) const
{
    const QMargins m = contentsMargins() + viewportMargins();
    QTextDocument *doc = document();
    if (!m_wrapping) {
        const int bar = horizontalScrollBar()->isVisible() || doc->idealWidth() > width - m.left() - m.right()
            ? horizontalScrollBar()->sizeHint().height()
            : 0;
        return int(std::ceil(doc->size().height())) + m.top() + m.bottom() + bar;
    }
    const qreal previous = doc->textWidth();
    if (qFuzzyCompare(previous, qreal(width - m.left() - m.right())))
        return int(std::ceil(doc->size().height())) + m.top() + m.bottom();
    if (width == m_measuredWidth)
        return m_measuredHeight;
    // Measured on a copy, so asking never re-lays out the text on screen.
    std::unique_ptr<QTextDocument> copy(doc->clone());
    copy->setTextWidth(width - m.left() - m.right());
    m_measuredWidth = width;
    m_measuredHeight = int(std::ceil(copy->size().height())) + m.top() + m.bottom();
    return m_measuredHeight;
}

QSize RichTextView::sizeHint() const
{
    const QMargins m = contentsMargins() + viewportMargins();
    const int width = int(std::ceil(document()->idealWidth())) + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize RichTextView::minimumSizeHint() const
{
    return {0, 0};
}

void RichTextView::resizeEvent(QResizeEvent *event)
{
    QTextBrowser::resizeEvent(event);
    documentResized();
}

void RichTextView::documentResized()
{
    const int height = heightForWidth(width());
    if (height != m_lastHeight) {
        m_lastHeight = height;
        updateGeometry();
    }
}

} // namespace wenlo
