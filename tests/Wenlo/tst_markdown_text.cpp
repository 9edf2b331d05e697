// The Markdown editor (markup hidden unless the caret is at it) and the
// read-only Markdown text (markup removed, bullets, links).

#include "FakeDesktop.h"
#include "WidgetTesting.h"

#include "Markdown/MarkdownStyling.h"
#include "Markdown/MarkdownText.h"
#include "Markdown/MarkdownTextEditor.h"
#include "Platform/LinkOpener.h"
#include "Common/Appearance.h"
#include "Common/Brand.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QVBoxLayout>

#include <cmath>

using namespace wenlo;

namespace {

// The editor's format of the character at `position`: the document's own
// format with the styling laid over it.
QTextCharFormat shownFormat(const MarkdownTextEditor &editor, int position)
{
    // Positions count through the whole document, while a layout's ranges count from the start of
    // their block. In "## Plans\n#### Small" the second block starts at 9, so position 14 becomes
    // 5, the S of "Small".
    const QTextBlock block = editor.document()->findBlock(position);
    const int inBlock = position - block.position();
    QTextCharFormat format = QTextCursor(block).charFormat();
    // The editor's styling lies in the layout and does not touch the document, which is why a
    // cursor's format alone would miss it. Ranges are half open, and where two overlap the later
    // one wins for the properties it sets.
    for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
        if (inBlock >= range.start && inBlock < range.start + range.length)
            format.merge(range.format);
    }
    return format;
}

bool isHidden(const MarkdownTextEditor &editor, int position)
{
    const QTextCharFormat format = shownFormat(editor, position);
    // Hidden characters are still in the text, drawn transparent and smaller than one point. The
    // test for more than 0 is needed because a format without a point size reports 0, which would
    // otherwise look hidden.
    return format.fontPointSize() < 1 && format.fontPointSize() > 0 && format.foreground().color().alpha() == 0;
}

// Shows an editor above a plain line edit. The second field takes the focus at first, so a test
// decides for itself when the editor gets it.
struct EditorWindow {
    EditorWindow(const QString &text)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(editor);
        layout->addWidget(other);
        editor->setText(text);
        window.resize(420, 300);
        window.show();
        other->setFocus();
        QCoreApplication::processEvents();
    }
    // Takes the focus before placing the caret, so that the styling for the new position is worked
    // out with the editor focused.
    void focusEditorAt(int position)
    {
        editor->setFocus();
        QTRY_VERIFY(editor->hasFocus());
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(position);
        editor->setTextCursor(cursor);
    }

    // Must stay declared first: the two pointers below are made with it as their parent, and it
    // deletes them when it goes.
    QWidget window;
    MarkdownTextEditor *editor = new MarkdownTextEditor(&window);
    QLineEdit *other = new QLineEdit(&window);
};

} // namespace

// The editor's tests read formats through the helpers above, because its styling is laid over the
// text. The read-only text has its formats in the document itself, so those tests ask cursors
// directly.
class TestMarkdownText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void boldMarkupHidesAwayFromTheCaret()
    {
        // "Say **hi** now": the markers sit at 4-5 and 8-9.
        EditorWindow w(QStringLiteral("Say **hi** now"));
        w.focusEditorAt(0);
        // Position 6 is the h of "hi", which is bold whether or not its markers show.
        QVERIFY(shownFormat(*w.editor, 6).font().weight() >= QFont::Bold);
        QCOMPARE(shownFormat(*w.editor, 6).font().pixelSize(), 16);
        QVERIFY(isHidden(*w.editor, 4));
        QVERIFY(isHidden(*w.editor, 9));

        // Inside, and just after the closing pair, the markup shows faintly.
        for (int position : {6, 10}) {
            // 6 puts the caret inside the bold word. 10 is directly behind the second closing
            // asterisk, the last place that still counts as being at the markup.
            w.focusEditorAt(position);
            QVERIFY2(!isHidden(*w.editor, 4), qPrintable(QString::number(position)));
            QCOMPARE(shownFormat(*w.editor, 4).foreground().color(), foreground(Foreground::tertiary, w.editor->palette()));
        }

        // Without focus nothing is shown, whatever the selection.
        w.other->setFocus();
        QTRY_VERIFY(!w.editor->hasFocus());
        QVERIFY(isHidden(*w.editor, 4));
        // Hiding is only a matter of display: the text handed out still has its asterisks.
        QCOMPARE(w.editor->text(), QStringLiteral("Say **hi** now"));
    }

    void lineStyles()
    {
        EditorWindow w(QStringLiteral("## Plans\n#### Small\n- a long item that goes on and on and on and wraps onto the next line\nUse `**x**` here"));
        // Position 3 is the P of "Plans", after the two hashes and the space.
        QCOMPARE(shownFormat(*w.editor, 3).font().pixelSize(), 20);
        QCOMPARE(shownFormat(*w.editor, 3).font().weight(), QFont::DemiBold);
        QVERIFY(isHidden(*w.editor, 0));
        QCOMPARE(shownFormat(*w.editor, 14).font().pixelSize(), 17);

        const QTextBlock item = w.editor->document()->findBlockByNumber(2);
        // The marker stays, in the accent colour; wrapped lines hang under the text.
        QVERIFY(!isHidden(*w.editor, item.position()));
        QCOMPARE(shownFormat(*w.editor, item.position()).foreground().color(), w.editor->palette().color(QPalette::Link));
        const int indent = int(std::ceil(QFontMetricsF(markdownBodyFont()).horizontalAdvance(QStringLiteral("- "))));
        // The margin moves the whole item to the right and the negative indent pulls its first
        // line back by the same amount. With a marker 11 wide, the first line starts at 0 and the
        // wrapped ones at 11, under the text.
        QCOMPARE(int(item.blockFormat().leftMargin()), indent);
        QCOMPARE(int(item.blockFormat().textIndent()), -indent);

        // Asterisks inside inline code are code, not bold.
        const QTextBlock code = w.editor->document()->findBlockByNumber(3);
        // Counting from the start of the line, the backtick is at 4, the asterisks are at 5 and 6,
        // and the x is at 7.
        const QTextCharFormat inside = shownFormat(*w.editor, code.position() + 7);
        QVERIFY(inside.fontFixedPitch());
        QVERIFY(inside.font().weight() < QFont::Bold);
    }

    void typingReportsTheExactTextAndUndoes()
    {
        // The braces matter: with parentheses around QString() this would declare a function and
        // not a window.
        EditorWindow w {QString()};
        QSignalSpy edited(w.editor, &MarkdownTextEditor::textEdited);
        w.focusEditorAt(0);
        QTest::keyClicks(w.editor, QStringLiteral("- **a**"));
        QCOMPARE(w.editor->text(), QStringLiteral("- **a**"));
        QCOMPARE(edited.last().first().toString(), QStringLiteral("- **a**"));
        w.editor->undo();
        // How much one undo takes back is left open, but it must take back some of the 7
        // characters. If restyling had put a step of its own on the undo stack, the text would
        // still be whole here.
        QVERIFY(w.editor->text().size() < 7);
    }

    // Setting the same text must leave the caret alone, so a value that comes back from the model
    // does not disturb someone typing. Neither call may report an edit, as that signal stands for
    // the user's changes.
    void settingTheTextFromOutside()
    {
        EditorWindow w(QStringLiteral("Hello there"));
        w.focusEditorAt(5);
        QSignalSpy edited(w.editor, &MarkdownTextEditor::textEdited);
        w.editor->setText(QStringLiteral("Hello there"));
        QCOMPARE(w.editor->textCursor().position(), 5);
        w.editor->setText(QStringLiteral("Other text"));
        QCOMPARE(w.editor->toPlainText(), QStringLiteral("Other text"));
        QCOMPARE(edited.size(), 0);
    }

    void pastedRichTextArrivesPlain()
    {
        EditorWindow w {QString()};
        w.focusEditorAt(0);
        // The clipboard takes ownership of this object, so it is not deleted here. It offers HTML
        // and plain text together, as a browser does, and the editor has to choose the plain one.
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("<b style='color:red'>Bold</b> text"));
        mime->setText(QStringLiteral("Bold text"));
        QGuiApplication::clipboard()->setMimeData(mime);
        w.editor->paste();
        QCOMPARE(w.editor->text(), QStringLiteral("Bold text"));
        QVERIFY(shownFormat(*w.editor, 1).font().weight() < QFont::Bold);
        QCOMPARE(shownFormat(*w.editor, 1).font().pixelSize(), 16);
    }

    void emptyEditorIsOneLineHigh()
    {
        MarkdownTextEditor editor;
        // The 4 is added before rounding up, so a line spacing of 19.2 would give 24.
        const int expected = int(std::ceil(QFontMetricsF(markdownBodyFont()).lineSpacing() + 4));
        QCOMPARE(editor.heightForWidth(300), expected);
    }

    // --- Read-only text ---

    void markupIsRemoved_data()
    {
        // Each row pairs the source with what is left in the document. Only Markdown's own markup
        // goes: a link keeps its label, list numbers stay, and HTML tags are treated as ordinary
        // characters.
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("shown");
        QTest::newRow("heading") << QStringLiteral("## Title") << QStringLiteral("Title");
        QTest::newRow("quote") << QStringLiteral("> Said") << QStringLiteral("Said");
        QTest::newRow("emphasis and code") << QStringLiteral("a **b** *c* `d`") << QStringLiteral("a b c d");
        QTest::newRow("bullets") << QStringLiteral("- one\n* two\n+ three")
                                 << QStringLiteral(u"• one\n• two\n• three");
        QTest::newRow("numbers stay") << QStringLiteral("1. one\n2) two") << QStringLiteral("1. one\n2) two");
        QTest::newRow("link") << QStringLiteral("See [docs](https://example.com) now") << QStringLiteral("See docs now");
        QTest::newRow("html stays text") << QStringLiteral("<i>x</i>") << QStringLiteral("<i>x</i>");
    }
    // Here the markup is really gone from the document, whereas the editor keeps it and only hides
    // it.
    void markupIsRemoved()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, shown);
        MarkdownText text;
        text.setMarkdown(markdown);
        QCOMPARE(text.document()->toPlainText(), shown);
    }

    void readOnlyStyles()
    {
        MarkdownText text;
        text.setMarkdown(QStringLiteral("## Title\n> quoted\n- a long bulleted item\nsome `code`"));
        QTextDocument &doc = *text.document();
        // find() returns a cursor that selects the match and stands at its end, so its format is
        // that of the last matched character.
        QTextCursor title = doc.find(QStringLiteral("Title"));
        QCOMPARE(title.charFormat().font().pixelSize(), 20);
        QCOMPARE(doc.find(QStringLiteral("quoted")).charFormat().foreground().color(),
            foreground(Foreground::secondary, text.palette()));
        const QTextBlock bullet = doc.findBlockByNumber(2);
        QTextCursor marker(bullet);
        // A cursor's format describes the character before it, so reading the bullet means
        // standing one place after it.
        marker.setPosition(bullet.position() + 1);
        QCOMPARE(marker.charFormat().foreground().color(), text.palette().color(QPalette::Link));
        // Measured with the bullet and not the hyphen of the source, as the two differ in width.
        const int indent = int(std::ceil(QFontMetricsF(markdownBodyFont()).horizontalAdvance(QStringLiteral(u"• "))));
        QCOMPARE(int(bullet.blockFormat().leftMargin()), indent);
        const QTextCharFormat code = doc.find(QStringLiteral("code")).charFormat();
        QVERIFY(code.fontFixedPitch());
        QCOMPARE(code.font().pixelSize(), 15);
    }

    void readOnlyLinks()
    {
        // Stands in for the system's browser and keeps the addresses it is asked to open. It is
        // declared before the opener and the window, so both are gone before it is.
        test::FakeDesktop desktop;
        LinkOpener links(desktop);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *text = new MarkdownText(&links, &window);
        layout->addWidget(text);
        // One link to open, one whose scheme must not be opened, and one that does not parse
        // because %zz is not a valid escape.
        text->setMarkdown(QStringLiteral("Open [docs](https://example.com/docs) or [bad](file:///etc/passwd) or [broken](http://example.com/%zz)"));
        window.resize(500, 200);
        window.show();
        QCoreApplication::processEvents();
        QTextDocument &doc = *text->document();
        QCOMPARE(doc.find(QStringLiteral("docs")).charFormat().anchorHref(), QStringLiteral("https://example.com/docs"));
        // An address that does not read is shown in the accent colour but not clickable.
        const QTextCharFormat broken = doc.find(QStringLiteral("broken")).charFormat();
        QVERIFY(!broken.isAnchor());
        QCOMPARE(broken.foreground().color(), text->palette().color(QPalette::Link));

        for (const QString &label : {QStringLiteral("docs"), QStringLiteral("bad")}) {
            const QTextCursor found = doc.find(label);
            QTextCursor at(&doc);
            // One character into the label, so the middle of the caret's rectangle lies between
            // two letters of the link and not at its edge.
            at.setPosition(found.selectionStart() + 1);
            QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, text->cursorRect(at).center());
        }
        // A single comparison covers both clicks: the web address arrived exactly once, and the
        // file address did not arrive.
        QCOMPARE(desktop.urls, QList<QUrl> {QUrl(QStringLiteral("https://example.com/docs"))});
    }

    void sameTextKeepsTheSelection()
    {
        MarkdownText text;
        text.setMarkdown(QStringLiteral("Hello there"));
        QTextCursor cursor(text.document());
        cursor.setPosition(0);
        // Moving with the anchor kept is what makes a selection, here the first five characters.
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        text.setTextCursor(cursor);
        text.setMarkdown(QStringLiteral("Hello there"));
        QCOMPARE(text.textCursor().selectedText(), QStringLiteral("Hello"));
        // A different text replaces the document's content, and a selection over the old words
        // would have no meaning in it.
        text.setMarkdown(QStringLiteral("Other"));
        QCOMPARE(text.textCursor().selectedText(), QString());
    }

    void screenshots()
    {
        // Dark comes last, so the light appearance has to be restored after the loop for whatever
        // runs next.
        for (bool dark : {false, true}) {
            applyAppearance(dark ? Appearance::dark : Appearance::light);
            QWidget window;
            window.setAutoFillBackground(true);
            auto *layout = new QVBoxLayout(&window);
            auto *editor = new MarkdownTextEditor(&window);
            editor->setText(QStringLiteral("## Tone of voice\nWe write **plainly** and *warmly*; see [the guide](https://example.com).\n"
                                           "- Short sentences that still carry the whole thought, even when they wrap onto a second line\n"
                                           "> Quote a customer when it helps.\nUse `code` for names."));
            auto *shown = new MarkdownText(nullptr, &window);
            // Takes its text from the editor, so that both halves of the picture show the same
            // source, once with its markup hidden and once with it removed.
            shown->setMarkdown(editor->text());
            layout->addWidget(editor);
            layout->addWidget(shown);
            layout->addStretch(1);
            test::screenshot(window, dark ? QStringLiteral("markdown-text-dark") : QStringLiteral("markdown-text-light"),
                QSize(460, 520));
        }
        applyAppearance(Appearance::light);
    }
};

WENLO_WIDGET_TEST_MAIN(TestMarkdownText)
#include "tst_markdown_text.moc"
