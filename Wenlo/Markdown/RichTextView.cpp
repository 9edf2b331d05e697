#include "Markdown/RichTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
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
    const qreal textWidth = width - m.left() - m.right();
    if (!qFuzzyCompare(doc->textWidth(), textWidth)) {
        if (isVisible()) {
            if (width == m_measuredWidth)
                return m_measuredHeight;
            // Measured on a copy, so asking never re-lays out the text on screen.
            std::unique_ptr<QTextDocument> copy(doc->clone());
            copy->setTextWidth(textWidth);
            m_measuredWidth = width;
            m_measuredHeight = int(std::ceil(copy->size().height())) + m.top() + m.bottom();
            return m_measuredHeight;
        }
        // Not on screen: the text is laid out at the width it is about to get.
        doc->setTextWidth(textWidth);
    }
    return int(std::ceil(doc->size().height())) + m.top() + m.bottom();
}

QSize RichTextView::sizeHint() const
{
    const QMargins m = contentsMargins() + viewportMargins();
    QTextDocument *doc = document();
    // Only at the width the text is laid out for: at any other width the
    // whole text would be laid out again, for a hint. Before it has a width,
    // a line's height.
    const qreal laidOut = doc->textWidth();
    if (laidOut <= 0)
        return {fontMetrics().averageCharWidth() * 40 + m.left() + m.right(), fontMetrics().lineSpacing() + m.top() + m.bottom()};
    const int width = int(std::ceil(doc->idealWidth())) + m.left() + m.right();
    return {width, heightForWidth(int(laidOut) + m.left() + m.right())};
}

QSize RichTextView::minimumSizeHint() const
{
    return {0, 0};
}

void RichTextView::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool paging = (modifiers == Qt::NoModifier && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown))
        || (modifiers == Qt::ControlModifier && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End));
    if (paging) {
        event->ignore();
        return;
    }
    QTextBrowser::keyPressEvent(event);
}

void RichTextView::resizeEvent(QResizeEvent *event)
{
    // Measured at this width before it was shown: the text is laid out for it
    // already, and laying it out again would cost as much as the first time.
    if (event->oldSize().width() != event->size().width()
        && qFuzzyCompare(document()->textWidth(), qreal(viewport()->width()))) {
        QAbstractScrollArea::resizeEvent(event);
        documentResized();
        return;
    }
    QTextBrowser::resizeEvent(event);
    documentResized();
}

void RichTextView::documentResized()
{
    // Off screen the width is not the one it will have: the layout asks again.
    if (!isVisible()) {
        m_lastHeight = -1;
        updateGeometry();
        return;
    }
    const int height = heightForWidth(width());
    if (height != m_lastHeight) {
        m_lastHeight = height;
        updateGeometry();
    }
}

} // namespace wenlo
