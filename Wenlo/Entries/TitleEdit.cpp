/*
 * A text box for a title of one paragraph, which wraps and sets its own height to fit the text.
 */
#include "TitleEdit.h"

#include "Common/AppText.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QtMath>

namespace wenlo {

TitleEdit::TitleEdit(QWidget *parent) : QTextEdit(parent)
{
    setObjectName(QStringLiteral("titleEdit"));
    setAcceptRichText(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    setPlaceholderText(AppText::tr("Title"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(0);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    viewport()->setAutoFillBackground(false);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] { fitHeight(); });
}

void TitleEdit::setTitle(const QString &title)
{
    // Setting equal text again would reset the cursor and the undo history.
    if (toPlainText() == title)
        return;
    // A title set from code sends no textChanged, unlike typing.
    const QSignalBlocker blocker(this);
    setPlainText(title);
    fitHeight();
}

void TitleEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event goes on to the parent widget, and no line break is inserted.
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void TitleEdit::insertFromMimeData(const QMimeData *source)
{
    QString text = source->text();
    // A run of breaks becomes one space: "A\r\n\nB" turns into "A B".
    text.replace(QRegularExpression(QStringLiteral("[\\r\\n\\x{2028}\\x{2029}]+")), QStringLiteral(" "));
    insertPlainText(text);
}

void TitleEdit::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    fitHeight();
}

void TitleEdit::fitHeight()
{
    // The height depends on where lines wrap, so the width is set first.
    document()->setTextWidth(viewport()->width());
    const int height = qCeil(document()->size().height()) + 2 * frameWidth();
    // Setting the height resizes the widget and leads back here; the comparison ends that loop.
    if (height != this->height())
        setFixedHeight(height);
}

} // namespace wenlo
