#pragma once

// A read-only view of a QTextDocument that our renderer built: transparent,
// frameless, as tall as its text at the width it is given, links reported
// and never followed by the view itself.

#include <QTextBrowser>
#include <QUrl>

namespace wenlo {

class RichTextView : public QTextBrowser
{
    Q_OBJECT
public:
    explicit RichTextView(QWidget *parent = nullptr);

    // Selecting text with the mouse and keyboard; links stay clickable.
    void setSelectable(bool selectable);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Back to the start of the text, after the document was rebuilt.
    void showStart();

Q_SIGNALS:
    void linkActivated(const QUrl &url);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Page Up and Down, Ctrl+Home and Ctrl+End go to the view around it.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void documentResized();

    int m_lastHeight = -1;
    // The last answer of heightForWidth, until the text changes.
    mutable int m_measuredWidth = -1;
    mutable int m_measuredHeight = 0;
};

} // namespace wenlo
