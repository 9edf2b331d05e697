#pragma once

// The editable field for Markdown prose. The text is styled while the user
// types; the markup is hidden and shows faintly only while the field has
// focus and the caret or selection touches its construct. The characters are
// never changed: text() is exactly what was typed.

#include <QTextEdit>

namespace wenlo {

class MarkdownHighlighter;

class MarkdownTextEditor : public QTextEdit
{
    Q_OBJECT
public:
    explicit MarkdownTextEditor(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    // Replaces the text and restyles, only when it differs: the user's own
    // typing, already in text(), never resets the text or the caret.
    void setText(const QString &text);

    // Whether markup near the selection shows (the field has focus).
    bool isEditing() const;
    // Styles the whole text again for the current selection.
    void restyle();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The user changed the text.
    void textEdited(const QString &text);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void contentChanged();
    void selectionMoved();
    void applyListIndents();

    MarkdownHighlighter *m_highlighter;
    QString m_text;
    bool m_restyling = false;
};

} // namespace wenlo
