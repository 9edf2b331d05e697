/*
 * A text field that styles Markdown while it is typed. Text, caret, focus and palette changes all
 * lead to restyle(), which has the highlighter parse the text and format the lines, then sets list
 * indents from the same spans. The highlighter's formats live in the layout, but the indents are
 * real document changes, so m_restyling marks the time in which the resulting signals are ignored.
 * m_text holds the last known text and tells an edit from a mere format change.
 */
#include "Markdown/MarkdownTextEditor.h"

#include "Markdown/MarkdownStyling.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace wenlo {

using MarkdownStyler::Span;
using MarkdownStyler::Style;

// Formats the lines from the spans of the whole text. The formats sit beside
// the characters (nothing in the document changes, nothing reaches undo).
class MarkdownHighlighter final : public QSyntaxHighlighter
{
public:
    explicit MarkdownHighlighter(MarkdownTextEditor *editor)
        : QSyntaxHighlighter(editor->document())
        , m_editor(editor)
    {
    }

    // Takes the snapshot that highlightBlock() reads for each line: the spans, the selection and
    // whether the field is being edited. The text is parsed again only when it differs, so a caret
    // move reuses the spans.
    void prepare()
    {
        m_revision = document()->revision();
        const QString text = document()->toPlainText();
        if (text != m_source) {
            m_source = text;
            m_spans = MarkdownStyler::spans(m_source);
        }
        const QTextCursor cursor = m_editor->textCursor();
        m_selection = {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
        m_editing = m_editor->isEditing();
    }

    const QList<Span> &spans() const { return m_spans; }

protected:
    // Collects one format per character, since spans may overlap and cross lines, then hands them
    // over in runs.
    void highlightBlock(const QString &line) override
    {
        // A keystroke formats its line before the editor restyles everything.
        if (document()->revision() != m_revision)
            prepare();
        const int start = currentBlock().position();
        const int length = int(line.size());
        if (length == 0)
            return;
        QList<QTextCharFormat> formats(length);
        const QPalette palette = m_editor->palette();
        for (const Span &span : std::as_const(m_spans)) {
            // Clips the span to this line. For a line at 20 with 10 characters, a span from 15 to
            // 24 is cut to 20 to 24, which are indexes 0 to 3.
            const qsizetype from = std::max<qsizetype>(span.range.offset, start);
            const qsizetype to = std::min<qsizetype>(span.range.end(), start + length);
            if (from >= to)
                continue;
            QTextCharFormat format;
            // Markup that names no element is never hidden, as there is no construct for the
            // selection to touch.
            const bool hide = span.style.styleCase() == Style::Case::syntax && span.element
                && !(m_editing && MarkdownStyler::touches(m_selection, *span.element));
            if (hide)
                format = hiddenMarkupFormat();
            else
                format = markdownSpanFormat(span, palette);
            for (qsizetype i = from; i < to; ++i) {
                QTextCharFormat &target = formats[i - start];
                // A format can carry a pixel size and a point size at once, so the other kind is
                // cleared first: hidden markup in a top heading loses its 24 pixels before it gets
                // 0.01 points.
                if (hide || format.hasProperty(QTextFormat::FontPixelSize))
                    target.clearProperty(hide ? QTextFormat::FontPixelSize : QTextFormat::FontPointSize);
                target.merge(format);
            }
        }
        // Neighbours with equal formats are set in one call: "**a**" with hidden markup gives
        // three runs, 0 to 2, 2 to 3 and 3 to 5.
        for (int i = 0; i < length;) {
            int j = i + 1;
            while (j < length && formats.at(j) == formats.at(i))
                ++j;
            if (!formats.at(i).properties().isEmpty())
                setFormat(i, j - i, formats.at(i));
            i = j;
        }
    }

private:
    MarkdownTextEditor *m_editor;
    QString m_source;
    QList<Span> m_spans;
    MarkdownStyler::Range m_selection;
    bool m_editing = false;
    // No document has this revision, so the first highlighting prepares itself.
    int m_revision = -1;
};

MarkdownTextEditor::MarkdownTextEditor(QWidget *parent)
    : QTextEdit(parent)
    , m_highlighter(nullptr)
{
    setObjectName(QStringLiteral("markdownEditor"));
    setAcceptRichText(false);
    setUndoRedoEnabled(true);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    document()->setDefaultFont(markdownBodyFont());
    setFont(markdownBodyFont());
    setTabChangesFocus(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Created before the connections, whose slots call restyle() and need it.
    m_highlighter = new MarkdownHighlighter(this);
    connect(this, &QTextEdit::textChanged, this, &MarkdownTextEditor::contentChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &MarkdownTextEditor::selectionMoved);
    connect(this, &QTextEdit::selectionChanged, this, &MarkdownTextEditor::selectionMoved);
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
        [this] { updateGeometry(); });
    restyle();
}

bool MarkdownTextEditor::isEditing() const
{
    return hasFocus();
}

void MarkdownTextEditor::setText(const QString &text)
{
    if (text == m_text && text == toPlainText())
        return;
    m_text = text;
    // Marks the change as the program's own, so contentChanged() returns early and textEdited is
    // not emitted.
    m_restyling = true;
    setPlainText(text);
    m_restyling = false;
    restyle();
}

void MarkdownTextEditor::restyle()
{
    // The old value is put back at the end, so a call made while the flag is set does not clear it
    // too early.
    const bool wasRestyling = m_restyling;
    m_restyling = true;
    m_highlighter->prepare();
    m_highlighter->rehighlight();
    applyListIndents();
    // Newly typed text starts plain, in the body font.
    QTextCharFormat plain;
    plain.setFont(markdownBodyFont(), QTextCharFormat::FontPropertiesAll);
    setCurrentCharFormat(plain);
    m_restyling = wasRestyling;
}

void MarkdownTextEditor::applyListIndents()
{
    // Maps the start of a list line to the width of its prefix. A line not found gets 0, which
    // also resets a line that is no longer a list item.
    QHash<int, int> indents;
    const QString text = toPlainText();
    for (const Span &span : m_highlighter->spans()) {
        if (span.style.styleCase() == Style::Case::listItem && span.element) {
            indents.insert(int(span.range.offset),
                listIndent(QStringView(text).mid(span.element->offset, span.element->length)));
        }
    }
    QTextCursor cursor(document());
    bool editing = false;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const int indent = indents.value(block.position(), 0);
        QTextBlockFormat format = block.blockFormat();
        const bool spaced = format.lineHeightType() == QTextBlockFormat::LineDistanceHeight;
        // Blocks that already match are left alone, so a plain caret move adds no indent change to
        // the undo history.
        if (int(format.leftMargin()) == indent && int(-format.textIndent()) == indent && spaced)
            continue;
        format.setLineHeight(4, QTextBlockFormat::LineDistanceHeight);
        format.setBottomMargin(4);
        format.setLeftMargin(indent);
        format.setTextIndent(-indent);
        if (!editing) {
            // With the keystroke that caused it, so one undo takes back both.
            cursor.joinPreviousEditBlock();
            editing = true;
        }
        cursor.setPosition(block.position());
        cursor.setBlockFormat(format);
    }
    if (editing)
        cursor.endEditBlock();
}

void MarkdownTextEditor::contentChanged()
{
    // textChanged also fires when only formats change, hence the comparison of the text.
    const QString now = toPlainText();
    if (m_restyling || now == m_text) {
        return;
    }
    // Stored before the signal, so a listener that passes the same text back to setText() changes
    // nothing.
    m_text = now;
    restyle();
    Q_EMIT textEdited(m_text);
}

void MarkdownTextEditor::selectionMoved()
{
    if (m_restyling)
        return;
    restyle();
}

void MarkdownTextEditor::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    restyle();
}

void MarkdownTextEditor::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
    restyle();
}

void MarkdownTextEditor::changeEvent(QEvent *event)
{
    QTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyle();
}

void MarkdownTextEditor::resizeEvent(QResizeEvent *event)
{
    QTextEdit::resizeEvent(event);
    updateGeometry();
}

int MarkdownTextEditor::heightForWidth(int width) const
{
    const qreal line = QFontMetricsF(markdownBodyFont()).lineSpacing();
    qreal used = 0;
    // At the current width the live layout can be used, which already includes the highlighter's
    // formats.
    if (width == viewport()->width() && width > 0) {
        used = document()->size().height();
    } else {
        // Another width: measured on a copy; hidden markup counts at full size there.
        std::unique_ptr<QTextDocument> copy(document()->clone());
        copy->setTextWidth(width);
        used = copy->size().height();
    }
    return int(std::ceil(std::max(used, line + 4)));
}

QSize MarkdownTextEditor::sizeHint() const
{
    const int width = std::max(viewport()->width(), 200);
    return {width, heightForWidth(width)};
}

} // namespace wenlo
