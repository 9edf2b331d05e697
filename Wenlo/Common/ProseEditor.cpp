#include "ProseEditor.h"

#include "Common/Brand.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace wenlo {

ProseEditor::ProseEditor(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("proseEditor"));
    setFont(brandFont(TextStyle::body));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setViewportMargins(6, 6, 6, 6);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &ProseEditor::fitHeight);
    fitHeight();
}

QSize ProseEditor::sizeHint() const
{
    return {QPlainTextEdit::sizeHint().width(), height()};
}

void ProseEditor::fitHeight()
{
    constexpr int least = 72;
    constexpr int most = 240;
    // The plain text layout lays out only what it shows, so a long line not
    // yet wrapped at this width counts as one: wrap every block here, until
    // the editor is as high as it gets.
    const qreal margin = document()->documentMargin();
    const qreal width = std::max<qreal>(1, viewport()->width() - 2 * margin);
    const int fixedPart = int(std::ceil(2 * margin)) + 12;
    QTextOption option = document()->defaultTextOption();
    option.setWrapMode(wordWrapMode());
    qreal text = 0;
    for (QTextBlock block = document()->begin(); block.isValid() && text + fixedPart < most; block = block.next()) {
        QTextLayout layout(block.text(), font());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            text += line.height();
        }
        layout.endLayout();
    }
    // A pixel to spare: a page the lines fill exactly still scrolls by one.
    setFixedHeight(std::clamp(int(std::ceil(text)) + fixedPart + 1, least, most));
}

bool ProseEditor::event(QEvent *event)
{
    if (event->type() == QEvent::Paint) {
        // The frame around the viewport; the viewport paints the text.
        QPainter painter(this);
        paintTextArea(painter, rect(), 6, palette());
        return true;
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::Resize) {
        const bool handled = QPlainTextEdit::event(event);
        fitHeight();
        return handled;
    }
    return QPlainTextEdit::event(event);
}

} // namespace wenlo
