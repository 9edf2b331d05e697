// The reply renderer and its blocks: headings, lists, emphasis, code,
// tables, links (followed and refused), charts over the sample workspace,
// and the ranking.

#include "AppFixture.h"
#include "WidgetTesting.h"

#include "Markdown/ChartBlock.h"
#include "Markdown/ChartSeries.h"
#include "Markdown/LinkText.h"
#include "Markdown/MarkdownReply.h"
#include "Markdown/MarkdownTable.h"
#include "Markdown/RankingChart.h"
#include "Markdown/RichTextView.h"
#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "TaskTesting.h"

#include <QBarCategoryAxis>
#include <QAbstractTextDocumentLayout>
#include <QBarSet>
#include <QChartView>
#include <QStackedBarSeries>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QVBoxLayout>

#include <cmath>

using namespace wenlo;

namespace {

// Drives the reply widgets and chart blocks through Qt Test and checks what they show: plain text,
// character formats, geometry, signals and pixels. Tests hand Markdown to a MarkdownReply and read
// back its block texts, documents and views, or build a ChartBlock or RankingChart directly from
// the specs and rows the helpers make. A slot ending in _data fills a table, and the slot of the
// same name runs once per row, fetching the columns by name. SignedIn launches the app while it is
// constructed and waits for the signed-in phase, so that a chart can load a metric result. The
// appearance is shared by all tests, so cleanup puts it back to light after each one.
struct SignedIn : test::AppFixture {
    SignedIn()
    {
        test::awaited(app->launch());
        // The phase is polled, as it may change only after the launch is done. On a timeout the
        // macro records the failure and returns from this constructor alone.
        QTRY_VERIFY(app->phase().isSignedIn());
    }
};

// The format of the character at the first occurrence of `needle`.
QTextCharFormat formatAt(const QTextDocument &document, const QString &needle)
{
    const QTextCursor found = document.find(needle);
    // A default format for missing text lets the caller's comparison fail with the values printed,
    // instead of reading a format from a null cursor.
    if (found.isNull())
        return {};
    // QTextCursor takes only a non-const document; the cursor moves and reads here, so the
    // document itself stays unchanged.
    QTextCursor at(const_cast<QTextDocument *>(&document));
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // start. For a needle starting at position 4 it stands at 5 and reads the format of character
    // 4.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

// Clicks the middle of the first occurrence of `needle` in `view`.
void clickText(RichTextView &view, const QString &needle)
{
    const QTextCursor found = view.document()->find(needle);
    // A missing needle returns from this helper only; the calling test carries on without a click
    // having been sent.
    QVERIFY2(!found.isNull(), qPrintable(needle));
    QTextCursor start(view.document());
    start.setPosition(found.selectionStart());
    QTextCursor end(view.document());
    end.setPosition(found.selectionEnd());
    const QRect a = view.cursorRect(start);
    const QRect b = view.cursorRect(end);
    // Half way between the cursor rectangles at both ends of the needle. This lands on the text
    // only while the needle stands on one line; if it wrapped, the two x values would belong to
    // different lines.
    const QPoint middle((a.left() + b.left()) / 2, a.center().y());
    // cursorRect() answers in viewport coordinates, so the click has to go to the viewport and not
    // to the view around it.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, middle);
}

// Builds a reply inside the caller's window and lays it out, for tests that need real geometry or
// clicks. The window owns the returned reply, so the pointer is good only as long as the window
// lives. Call it once per window, since it installs the window's layout.
MarkdownReply *showReply(const Environment &env, const QString &markdown, QWidget &window)
{
    auto *layout = new QVBoxLayout(&window);
    auto *reply = new MarkdownReply(env, &window);
    layout->addWidget(reply);
    // The stretch takes the height left over in the 900 pixel window, so the reply's own height
    // follows from its content.
    layout->addStretch(1);
    reply->setMarkdown(markdown);
    window.resize(640, 900);
    window.show();
    // Showing only queues part of the layout work; without this pass, callers could read sizes and
    // line positions from before it.
    QCoreApplication::processEvents();
    return reply;
}

MetricRow row(QString group, QString value, QString unit = QStringLiteral("NOK"))
{
    MetricRow r;
    r.period = QStringLiteral("2026-03");
    if (group != u"<none>")
        r.group = group;
    r.value = value;
    r.unit = unit;
    return r;
}

// Sets either a metric id or a definition, not both, which is how the tests tell an approved
// metric from one that is only tried out. The range is January to June 2026 by month, in UTC so
// that the machine's time zone does not move the period edges.
ChartSpec chartSpec(ChartSpec::Kind kind, bool approved = true, std::optional<QString> groupBy = {})
{
    ChartSpec spec;
    spec.kind = kind;
    spec.title = QStringLiteral("Revenue by channel");
    if (approved)
        spec.metricID = QUuid::fromString(QStringLiteral("6f1c2a3e-0000-4000-8000-000000000001"));
    else
        spec.definition = QStringLiteral("{\"measure\":\"sum\"}");
    spec.query.from = QStringLiteral("2026-01-01");
    spec.query.to = QStringLiteral("2026-06-30");
    spec.query.grain = MetricGrain::month;
    spec.query.groupBy = groupBy;
    spec.query.timeZone = QTimeZone::utc();
    return spec;
}

} // namespace

class TestMarkdownViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also after a failed one, so a
    // test that stops early in dark mode does not pass dark colours on to the next.
    void cleanup()
    {
        applyAppearance(Appearance::light);
        // The change of appearance reaches widgets through events; they are handled here so that
        // none is left over for the next test.
        test::settleEvents();
    }

    // The texts column holds one entry per block, while textViews counts the widgets that show
    // them. The two differ because neighbouring blocks share a view.
    void everyBlockButAChartIsOneDocument_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("textViews");
        QTest::newRow("empty") << QString() << QStringList {} << 0;
        QTest::newRow("two paragraphs are one block") << QStringLiteral("One.\n\nTwo.") << QStringList {QStringLiteral("One.\n\nTwo.")} << 1;
        QTest::newRow("heading and text")
            << QStringLiteral("# Title\nBody") << QStringList {QStringLiteral("Title"), QStringLiteral("Body")} << 1;
        // Eight blocks in one view: heading, text, list, quote, code, rule, table and text. The
        // rule has an empty text but still counts as a block, and a table's text is its cells in
        // reading order, one per line.
        QTest::newRow("every kind of text")
            << QStringLiteral("# Title\n\nSome text.\n\n- a\n- b\n\n> quoted\n> twice\n\n```swift\nlet a = 1\n```\n\n---\n\n"
                              "| a | b |\n|---|---|\n| 1 | 2 |\n\nEnd.")
            << QStringList {QStringLiteral("Title"), QStringLiteral("Some text."), QStringLiteral("•\ta\n•\tb"),
                   QStringLiteral("quoted\ntwice"), QStringLiteral("let a = 1"), QString(), QStringLiteral("a\nb\n1\n2"),
                   QStringLiteral("End.")}
            << 1;
        // The chart needs a widget of its own, so the text before it and the text after it land in
        // separate views. Its block text is empty.
        QTest::newRow("a chart stands between two texts")
            << QStringLiteral("Before\n\n```chart\n{\"type\": \"line\", \"title\": \"T\", \"metric_id\": "
                              "\"6f1c2a3e-0000-4000-8000-000000000001\"}\n```\n\nAfter")
            << QStringList {QStringLiteral("Before"), QString(), QStringLiteral("After")} << 2;
    }
    void everyBlockButAChartIsOneDocument()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, texts);
        QFETCH(int, textViews);
        MarkdownReply reply;
        reply.setMarkdown(markdown);
        QCOMPARE(reply.textViews().size(), textViews);
        QStringList shown;
        for (qsizetype i = 0; i < reply.blocks().size(); ++i) {
            // A tab straight after a line break is dropped, so the expected lists can be written
            // as marker, tab and text, whether or not a later line has a tab before its marker.
            shown.append(reply.blockText(i).replace(QStringLiteral("\n\t"), QStringLiteral("\n")));
            QVERIFY(reply.blockView(i));
            // A chart is a view of its own; every other block is shown by a text view.
            QCOMPARE(qobject_cast<ChartBlock *>(reply.blockView(i)) != nullptr,
                reply.blocks().at(i).blockCase() == MarkdownBlock::Case::chart);
        }
        QCOMPARE(shown, texts);
        // The widget tree has to agree with the list the reply reports; a view dropped from the
        // list but still a child would show up here.
        QCOMPARE(reply.findChildren<RichTextView *>().size(), textViews);
    }

    // Both replies hold two lines of text, so the difference in their heights is what the blank
    // line adds.
    void blankLineStaysInsideTheParagraph()
    {
        MarkdownReply one;
        one.setMarkdown(QStringLiteral("One.\nTwo."));
        MarkdownReply blank;
        blank.setMarkdown(QStringLiteral("One.\n\nTwo."));
        QCOMPARE(blank.blockText(0), QStringLiteral("One.\n\nTwo."));
        // The blank line takes a line's room, not a block's gap more.
        const int line = QFontMetrics(blank.font()).lineSpacing();
        // heightForWidth() works without showing the widgets. At 400 pixels neither line wraps, so
        // wrapping has no part in the difference.
        const int extra = blank.heightForWidth(400) - one.heightForWidth(400);
        // The upper bound leaves five pixels for rounding in the layout. A full block gap on top
        // of the line would exceed it.
        QVERIFY2(extra >= line && extra <= line + 5, qPrintable(QString::number(extra)));
    }

    // Levels 1 and 2 share 20 pixels, and the samples from level 3 on share 17, with 6 as the
    // deepest one checked.
    void headingsTakeTheirSize_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("pixels");
        QTest::newRow("1") << 1 << 20;
        QTest::newRow("2") << 2 << 20;
        QTest::newRow("3") << 3 << 17;
        QTest::newRow("6") << 6 << 17;
    }
    void headingsTakeTheirSize()
    {
        QFETCH(int, level);
        QFETCH(int, pixels);
        MarkdownReply reply;
        // Level 3 gives "### Plans **now**", followed by a plain paragraph that shows whether the
        // heading's format runs on past its end.
        reply.setMarkdown(QString(level, u'#') + QStringLiteral(" Plans **now**\n\nBody"));
        QCOMPARE(reply.blockText(0), QStringLiteral("Plans now"));
        const QTextDocument &doc = *reply.textViews().first()->document();
        const QTextCharFormat plain = formatAt(doc, QStringLiteral("Plans"));
        QCOMPARE(plain.font().pixelSize(), pixels);
        QCOMPARE(plain.font().weight(), QFont::DemiBold);
        QCOMPARE(plain.font().family(), textFamily());
        QCOMPARE(formatAt(doc, QStringLiteral("now")).font().pixelSize(), pixels);
        // The heading is already DemiBold, so emphasis inside it has to go up to Bold at least, or
        // the word would look like the rest of the heading.
        QVERIFY(formatAt(doc, QStringLiteral("now")).font().weight() >= QFont::Bold);
        // The body is compared with the reply's font and not with a number, so the test holds for
        // whatever base size the widget has.
        QCOMPARE(formatAt(doc, QStringLiteral("Body")).font().pixelSize(), reply.font().pixelSize());
    }

    void listMarkers_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("shown");
        // The first number written is kept and counted on from, so the list does not start again
        // at 1.
        QTest::newRow("ordered from 7") << QStringLiteral("7. a\n8. b\n9. c") << QStringLiteral("7.\ta\n8.\tb\n9.\tc");
        QTest::newRow("bullets") << QStringLiteral("- a\n- b") << QStringLiteral("•\ta\n•\tb");
    }
    void listMarkers()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, shown);
        MarkdownReply reply;
        reply.setMarkdown(markdown);
        QCOMPARE(reply.blockText(0).replace(QStringLiteral("\n\t"), QStringLiteral("\n")), shown);
    }

    // Uses a one-digit and a two-digit number, because their different widths are what could put
    // the dots, or the text after them, out of line.
    void listItemsHangUnderTheirText()
    {
        QWidget window;
        MarkdownReply *reply = showReply({},
            QStringLiteral("9. short\n10. an item long enough to wrap onto a second line at this width, and a third"),
            window);
        // At 640 pixels the second item might fit on one line; 300 makes it wrap. The events have
        // to run before any line is read, or the lines would still be those of the old width.
        window.resize(300, 600);
        QCoreApplication::processEvents();
        const QTextDocument &doc = *reply->textViews().first()->document();
        const QTextBlock wrapped = doc.find(QStringLiteral("an item")).block();
        QTextLayout *lines = wrapped.layout();
        QVERIFY(lines->lineCount() >= 2);
        // The wrapped lines start where the item's text starts, past the marker.
        const qreal textStart = lines->lineAt(0).cursorToX(doc.find(QStringLiteral("an item")).selectionStart() - wrapped.position());
        QVERIFY2(qAbs(lines->lineAt(1).x() - textStart) <= 1, qPrintable(QStringLiteral("%1 against %2").arg(lines->lineAt(1).x()).arg(textStart)));
        // The numbers line up on their dots.
        const QTextBlock first = doc.find(QStringLiteral("short")).block();
        // The x position just after "9." and, below, just after "10.". Equal values mean the
        // numbers are aligned on the right, so the wider one grows to the left.
        const qreal dot9 = first.layout()->lineAt(0).cursorToX(doc.find(QStringLiteral("9.")).selectionEnd() - first.position());
        const qreal dot10 = lines->lineAt(0).cursorToX(doc.find(QStringLiteral("10.")).selectionEnd() - wrapped.position());
        QVERIFY2(qAbs(dot9 - dot10) <= 1, qPrintable(QStringLiteral("%1 against %2").arg(dot9).arg(dot10)));
    }

    void inlineMarkupIsStyledAndRemoved()
    {
        // LinkText is given a line that would be a heading in a reply. The asterisks inside the
        // backticks are code, so they stay in the text while those around "bold" go.
        LinkText text;
        text.setMarkdown(QStringLiteral("# kept **bold** *it* `x**y**`"));
        const QTextDocument &doc = *text.document();
        // Block syntax stays as written; inline markup disappears.
        QCOMPARE(doc.toPlainText(), QStringLiteral("# kept bold it x**y**"));
        QVERIFY(formatAt(doc, QStringLiteral("bold")).font().weight() >= QFont::Bold);
        QVERIFY(formatAt(doc, QStringLiteral("it")).fontItalic());
        const QTextCharFormat code = formatAt(doc, QStringLiteral("x**y"));
        QVERIFY(code.fontFixedPitch());
        // The asterisks inside code must not act as emphasis either, so the weight stays below
        // Bold.
        QVERIFY(code.font().weight() < QFont::Bold);
    }

    // Read as HTML, the tags would vanish from the text and the entity would shrink to a single
    // ampersand. The text has to come back character for character.
    void replyTextIsNeverReadAsHtml()
    {
        MarkdownReply reply;
        reply.setMarkdown(QStringLiteral("<b>hi</b> <img src=\"file:///etc/passwd\"> &amp;"));
        QCOMPARE(reply.blockText(0), QStringLiteral("<b>hi</b> <img src=\"file:///etc/passwd\"> &amp;"));
    }

    void codeIsVerbatimAndWrapsOnItsCard()
    {
        QWidget window;
        // Two hundred letters without a space give the layout no word boundary to break at, so the
        // line can only fit by breaking inside the word.
        const QString line(200, u'x');
        MarkdownReply *reply = showReply({}, QStringLiteral("```python\n**not bold** ") + line + QStringLiteral("\n```"), window);
        // Wrapping is a matter of layout only: the block text has no line break where the line was
        // broken, and the asterisks stay.
        QCOMPARE(reply->blockText(0), QStringLiteral("**not bold** ") + line);
        const QTextDocument &doc = *reply->textViews().first()->document();
        QVERIFY(formatAt(doc, QStringLiteral("not bold")).font().weight() < QFont::Bold);
        QVERIFY(test::asksForFixedPitch(formatAt(doc, QStringLiteral("not bold")).font()));
        // The long line breaks on its card instead of running out of the reply.
        QVERIFY(doc.idealWidth() <= reply->width() + 1);
        // More than two lines of height shows that the line really wrapped and was not cut off at
        // the edge, which the width check alone would not tell.
        QVERIFY(reply->height() > 2 * QFontMetrics(reply->font()).lineSpacing());
    }

    // A code block at either end of the reply keeps its whole card: as
    // many rows of card under its lines as over them.
    void codeAtAnEndKeepsItsWholeCard_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("code");
        // The 160 letters are too wide for the 640 pixel window, so a single line of code fills
        // several rows on the card.
        const QString wrapping = QStringLiteral("call(") + QString(160, u'x') + QStringLiteral(")");
        QTest::newRow("after a paragraph, one line") << QStringLiteral("Here:") << QStringLiteral("let answer = 42");
        QTest::newRow("after a paragraph, several lines") << QStringLiteral("Here:") << QStringLiteral("fn main() {\n    run();\n}");
        QTest::newRow("after a paragraph, a line that wraps") << QStringLiteral("Here:") << wrapping;
        // With nothing before the code the card starts at the top row of the view, so there is no
        // paragraph ground to count up to.
        QTest::newRow("alone") << QString() << QStringLiteral("let answer = 42");
    }

    void codeAtAnEndKeepsItsWholeCard()
    {
        QFETCH(QString, before);
        QFETCH(QString, code);
        QWidget window;
        const QString fence = QStringLiteral("```\n") + code + QStringLiteral("\n```");
        MarkdownReply *reply = showReply({}, before.isEmpty() ? fence : before + QStringLiteral("\n\n") + fence, window);
        QTRY_VERIFY(reply->height() > 0);
        test::settleEvents();
        RichTextView *view = reply->textViews().last();
        const QTextDocument &doc = *view->document();
        // Finds the block by the first line of the code only, since find() does not match text
        // across blocks.
        const QTextBlock first = doc.find(code.section(u'\n', 0, 0)).block();
        QVERIFY(first.isValid());
        // Each line of code is a block. The walk ends at the last block with text, so an empty
        // block after the code would not count as one of its lines.
        QTextBlock last = first;
        while (last.next().isValid() && !last.next().text().isEmpty())
            last = last.next();
        // The top is rounded down and the bottom up, so a row that the text only partly covers
        // counts as text and not as card. These document positions are then used as rows of the
        // image, which needs a view that is not scrolled and a device pixel ratio of 1.
        const int linesTop = int(first.layout()->position().y());
        const int linesBottom = int(std::ceil(last.layout()->position().y() + last.layout()->boundingRect().height()));
        const QImage image = view->grab().toImage();
        // Right of any text, inside the card's rounded corners; over the
        // card, the paragraph's ground.
        const int x = image.width() - 12;
        // The top row at this x belongs to the paragraph when there is one. In the row without a
        // paragraph this is already card, which is why the loop skips the colour test there.
        const QRgb ground = image.pixel(x, 0);
        int over = 0;
        // Walks up from the row above the code and counts until the ground colour or the top edge.
        // For code alone with its lines starting at row 10, y runs from 9 to 0 and gives 10 rows.
        for (int y = linesTop - 1; y >= 0 && (before.isEmpty() || image.pixel(x, y) != ground); --y)
            ++over;
        // The view ends where its text does.
        const int under = image.height() - linesBottom;
        // Requiring more than two rows keeps the comparison from passing when the card is missing
        // on both sides and both counts are near zero.
        QVERIFY2(over > 2 && under == over,
            qPrintable(QStringLiteral("%1 rows of card over the lines, %2 under them").arg(over).arg(under)));
    }

    // The two flags say where a click ends up: with the desktop, with the app's entry handler, or,
    // when both are false, nowhere.
    void linksOpenOnlyWhatIsSafe_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("toDesktop");
        QTest::addColumn<bool>("toEntry");
        QTest::newRow("https") << QStringLiteral("https://example.com/a") << true << false;
        QTest::newRow("mailto") << QStringLiteral("mailto:anna@example.com") << true << false;
        QTest::newRow("entry")
            << QStringLiteral("wenlo://entry/3F2504E0-4F89-41D3-9A0C-0305E82C3301") << false << true;
        QTest::newRow("local file") << QStringLiteral("file:///etc/passwd") << false << false;
        QTest::newRow("script") << QStringLiteral("javascript:void") << false << false;
        // The app's own scheme is not enough by itself; only the address of an entry reaches the
        // handler.
        QTest::newRow("other wenlo") << QStringLiteral("wenlo://settings") << false << false;
        QTest::newRow("custom scheme") << QStringLiteral("vscode://open?x=1") << false << false;
    }
    void linksOpenOnlyWhatIsSafe()
    {
        QFETCH(QString, address);
        QFETCH(bool, toDesktop);
        QFETCH(bool, toEntry);
        test::AppFixture fixture;
        std::optional<QUuid> openedEntry;
        fixture.links.setEntryHandler([&](QUuid id) { openedEntry = id; });
        QWidget window;
        MarkdownReply *reply =
            showReply(fixture.environment(), QStringLiteral("See [the page](%1) now.").arg(address), window);
        // The signal is expected in each row, also for the refused addresses. It reports the
        // click, while the decision to open something shows only in the desktop's list and the
        // entry handler.
        QSignalSpy clicked(reply, &MarkdownReply::linkActivated);
        RichTextView *text = reply->textViews().first();
        QCOMPARE(text->document()->toPlainText(), QStringLiteral("See the page now."));
        // Refused addresses are coloured as links as well, so the colour says nothing about
        // whether a click will open anything.
        QCOMPARE(formatAt(*text->document(), QStringLiteral("page")).foreground().color(),
            text->palette().color(QPalette::Link));

        // A click on plain text in the same line must not count, which shows that the link covers
        // its label only and not the whole paragraph.
        clickText(*text, QStringLiteral("See"));
        QCOMPARE(clicked.size(), 0);
        clickText(*text, QStringLiteral("the page"));
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(fixture.desktop.urls.size(), toDesktop ? 1 : 0);
        if (toDesktop)
            QCOMPARE(fixture.desktop.urls.first(), QUrl(address));
        QCOMPARE(openedEntry.has_value(), toEntry);
    }

    // List items and table cells are laid out differently from paragraphs, so finding the link
    // under the pointer is checked in both. The exact list also shows that each click opened one
    // address, in the order clicked.
    void listItemAndTableLinksAreClickable()
    {
        test::AppFixture fixture;
        QWidget window;
        MarkdownReply *reply = showReply(fixture.environment(),
            QStringLiteral("- read [docs](https://example.com/docs)\n\n| Name | Link |\n|---|---|\n| A | [site](https://example.com/site) |"),
            window);
        clickText(*reply->textViews().first(), QStringLiteral("docs"));
        clickText(*reply->textViews().first(), QStringLiteral("site"));
        QCOMPARE(fixture.desktop.urls,
            (QList<QUrl> {QUrl(QStringLiteral("https://example.com/docs")), QUrl(QStringLiteral("https://example.com/site"))}));
    }

    void streamingRebuildsOnlyWhatChanged()
    {
        QWidget window;
        MarkdownReply *reply = showReply({}, QStringLiteral("# Plan\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nFirst"), window);
        RichTextView *text = reply->textViews().first();
        // setMarkdown() returns whether anything changed. The same text again gives false, and the
        // spy is made afterwards so that it counts the real change alone.
        QVERIFY(!reply->setMarkdown(QStringLiteral("# Plan\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nFirst")));
        QSignalSpy grew(reply, &MarkdownReply::heightChanged);
        // Only the growing paragraph is written again: nothing before it changes.
        const int paragraph = text->document()->find(QStringLiteral("First")).selectionStart();
        // Starts at the largest int so that the first reported position replaces it; the handler
        // then keeps the lowest position touched.
        int firstChange = std::numeric_limits<int>::max();
        connect(text->document(), &QTextDocument::contentsChange, reply,
            [&](int position, int, int) { firstChange = std::min(firstChange, position); });
        QVERIFY(reply->setMarkdown(QStringLiteral("# Plan\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\nFirst line\nand a second line")));
        QCOMPARE(grew.size(), 1);
        // One position of slack, because the separator in front of the paragraph may be rewritten
        // together with it.
        QVERIFY2(firstChange >= paragraph - 1, qPrintable(QStringLiteral("%1 before %2").arg(firstChange).arg(paragraph)));
        // The same view object must survive the update. A new one, even with equal content, would
        // fail this comparison of pointers.
        QCOMPARE(reply->textViews(), QList<RichTextView *> {text});
        // Index 2, since the heading is block 0 and the table block 1.
        QCOMPARE(reply->blockText(2), QStringLiteral("First line\nand a second line"));

        // A table header shows as text until its separator arrives.
        reply->setMarkdown(QStringLiteral("# Plan\n\n| a | b |"));
        QCOMPARE(reply->blocks().last().blockCase(), MarkdownBlock::Case::text);
        QCOMPARE(reply->blockText(1), QStringLiteral("| a | b |"));
        // With the separator the same block turns from text into a table that has a header and no
        // rows yet, and its text becomes the two header cells.
        reply->setMarkdown(QStringLiteral("# Plan\n\n| a | b |\n|---|---|"));
        QCOMPARE(reply->blocks().last().blockCase(), MarkdownBlock::Case::table);
        QCOMPARE(reply->blockText(1), QStringLiteral("a\nb"));

        // An open fence takes the rest as its body and grows line by line.
        reply->setMarkdown(QStringLiteral("```\nline 1"));
        reply->setMarkdown(QStringLiteral("```\nline 1\nline 2"));
        QCOMPARE(reply->blockText(0), QStringLiteral("line 1\nline 2"));
        // The view outlives even the changes of block kind above, since no step put a chart into
        // the reply.
        QCOMPARE(reply->textViews(), QList<RichTextView *> {text});
    }

    void aStreamedReplyEndsAsIfRenderedWhole()
    {
        // Every step of a streamed answer shows what rendering that text from
        // nothing shows, whatever block the step ends in.
        const QString whole = QStringLiteral(
            "# Prices\n\nThey rose **twice**.\n\n| Product | Price |\n|---|---:|\n| Tour | 450 |\n\n- one\n- two\n\n"
            "> a quote\n\n```\ncode line\n```\n\n---\n\n```chart\n{}\n```\n\nThe end, with [a link](https://a.b).");
        QWidget window;
        MarkdownReply *streamed = showReply({}, QString(), window);
        // Steps of three characters give "#", "# Pr", "# Price" and so on, so cuts fall inside
        // markers, table separators, fences and the chart's body. That is where a block is most
        // likely to change its kind between two steps.
        for (qsizetype length = 1; length <= whole.size(); length += 3) {
            const QString text = whole.left(length);
            streamed->setMarkdown(text);
            // A new reply at each step has no earlier state, so any difference comes from what the
            // streamed one kept from its previous step.
            MarkdownReply fresh;
            fresh.setMarkdown(text);
            QCOMPARE(streamed->textViews().size(), fresh.textViews().size());
            for (qsizetype i = 0; i < fresh.textViews().size(); ++i) {
                const QTextDocument &a = *streamed->textViews().at(i)->document();
                const QTextDocument &b = *fresh.textViews().at(i)->document();
                QCOMPARE(a.toPlainText(), b.toPlainText());
                QCOMPARE(a.blockCount(), b.blockCount());
                // The HTML also carries block and character formats, so it catches old styling
                // left on text that reads the same.
                QCOMPARE(a.toHtml(), b.toHtml());
            }
        }
    }

    // A column fits while its header and cells have at most 14 characters, and it is numeric when
    // its filled cells are all numbers. The samples of 14 and 15 letters stand on either side of
    // the limit.
    void tableColumnRules_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<bool>("numeric");
        using Rows = QList<QStringList>;
        const QString fourteen(14, u'a');
        const QString fifteen(15, u'a');
        QTest::newRow("short cells") << QStringList {QStringLiteral("Name")} << Rows {{QStringLiteral("Anna")}} << true << false;
        QTest::newRow("14-character header fits") << QStringList {fourteen} << Rows {{QStringLiteral("1")}} << true << true;
        QTest::newRow("15-character header") << QStringList {fifteen} << Rows {{QStringLiteral("1")}} << false << true;
        QTest::newRow("15-character cell") << QStringList {QStringLiteral("a")} << Rows {{fifteen}} << false << false;
        QTest::newRow("link syntax counts")
            << QStringList {QStringLiteral("a")} << Rows {{QStringLiteral("[x](https://a.b)")}} << false << false;
        // The emoji with its skin tone takes four UTF-16 units, so the header is 17 units long but
        // 14 characters to a reader. Counting units would make it too long.
        QTest::newRow("emoji count as one") << QStringList {QString(14, u'a').replace(0, 1, QStringLiteral(u"👍🏽"))}
                                           << Rows {} << true << false;
        // A typographic minus and a decimal comma still count as a number, and the empty cell is
        // passed over. An empty cell decides nothing, so a column of empty cells alone is not
        // numeric, as the "all empty" row shows.
        QTest::newRow("numbers and minus signs")
            << QStringList {QStringLiteral("Δ")}
            << Rows {{QStringLiteral("12")}, {QStringLiteral("-3")}, {QStringLiteral(u"−4,5")}, {QString()}} << true << true;
        QTest::newRow("currency sign") << QStringList {QStringLiteral("Δ")}
                                       << Rows {{QStringLiteral("12")}, {QStringLiteral("$3")}} << true << false;
        QTest::newRow("all empty") << QStringList {QStringLiteral("Δ")} << Rows {{QString()}, {QString()}} << true << false;
        QTest::newRow("no body rows") << QStringList {QStringLiteral("Δ")} << Rows {} << true << false;
    }
    void tableColumnRules()
    {
        QFETCH(QStringList, header);
        QFETCH(QList<QStringList>, rows);
        QFETCH(bool, fits);
        QFETCH(bool, numeric);
        QCOMPARE(MarkdownTable::columnFits(0, header, rows), fits);
        QCOMPARE(MarkdownTable::isNumericColumn(0, rows), numeric);
        // With a single column the table stretches exactly when that column does not fit; with
        // more columns this would not hold as a plain negation.
        QCOMPARE(MarkdownTable::stretches(header, rows), !fits);
    }

    // Compares two tables in one reply: one whose cells are all short, and one with a column too
    // long to fit beside a short numeric one.
    void tablesKeepTheirNaturalColumnWidths()
    {
        QWidget window;
        MarkdownReply *reply = showReply({},
            QStringLiteral("| Item | Sum |\n|---|---|\n| Tea | 12 |\n| Cake | -3 |\n\n"
                           "| Description | Sum |\n|---|---|\n| A rather long description of the row, long enough to wrap | 4 |"),
            window);
        // Wherever the reply's text is, the table cells' places.
        QTextDocument *doc = nullptr;
        RichTextView *view = nullptr;
        for (RichTextView *text : reply->findChildren<RichTextView *>()) {
            if (!text->document()->find(QStringLiteral("Description")).isNull()) {
                doc = text->document();
                view = text;
            }
        }
        QVERIFY(doc);
        QTRY_VERIFY(view->isVisible());
        // Gives the layout rectangle of the block holding the needle, which for a cell has the
        // width of its column. Occurrences count from 0, so "Sum" with 1 is the header in the
        // second table.
        const auto cellRect = [&](const QString &needle, int occurrence = 0) {
            QTextCursor found = doc->find(needle);
            for (int i = 0; i < occurrence; ++i)
                found = doc->find(needle, found);
            return doc->documentLayout()->blockBoundingRect(found.block());
        };
        const QTextTable *narrow = doc->find(QStringLiteral("Tea")).currentTable();
        const QTextTable *wide = doc->find(QStringLiteral("Description")).currentTable();
        QVERIFY(narrow && wide && narrow != wide);
        // frameBoundingRect() wants a non-const frame although it only measures. It gives the box
        // of the whole table, not of one cell.
        const QRectF narrowBox = doc->documentLayout()->frameBoundingRect(const_cast<QTextTable *>(narrow));
        const QRectF wideBox = doc->documentLayout()->frameBoundingRect(const_cast<QTextTable *>(wide));
        // All short: the card hugs the table.
        QVERIFY2(narrowBox.width() < view->width() / 2, qPrintable(QString::number(narrowBox.width())));
        // A long column: the table takes the whole width, and only that column grows.
        QVERIFY(wideBox.width() >= view->width() - 1);
        const qreal sumWidth = cellRect(QStringLiteral("Sum"), 1).width();
        // The short column next to the long one must stay narrow; sharing out the extra width
        // would push it over 60 pixels.
        QVERIFY2(sumWidth < 60, qPrintable(QString::number(sumWidth)));
        QVERIFY(cellRect(QStringLiteral("A rather long")).width() > view->width() / 2);
        // The numeric column's cells align to the trailing edge, the others to the leading.
        QCOMPARE(doc->find(QStringLiteral("12")).block().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight | Qt::AlignAbsolute);
        QCOMPARE(doc->find(QStringLiteral("Sum")).block().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight | Qt::AlignAbsolute);
        QCOMPARE(doc->find(QStringLiteral("Tea")).block().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
            Qt::AlignLeft | Qt::AlignAbsolute);
    }

    // The reply is built in light mode and then switched, so each colour has to be set again on
    // text that already exists.
    void aSwitchOfAppearanceRecolours()
    {
        SignedIn fixture;
        QWidget window;
        MarkdownReply *reply = showReply(fixture.environment(),
            QStringLiteral("Plain [link](https://a.example)\n\n> quoted\n\n- item\n\n| head |\n|---|\n| cell |\n\n```\ncode\n```\n\n"
                           "```chart\n{\"type\": \"pie\", \"title\": \"Mix\", \"group_by\": \"channel\", \"metric_id\": \"6f1c2a3e-0000-4000-8000-000000000001\"}\n```"),
            window);
        // Index 5 comes after the text, quote, list, table and code blocks, which all share the
        // first text view.
        auto *chart = qobject_cast<ChartBlock *>(reply->blockView(5));
        QVERIFY(chart);
        // The chart has to be drawn before the switch; otherwise the check after it could not tell
        // whether a finished chart stays up or goes back to loading.
        QTRY_COMPARE(chart->state(), ChartBlock::State::drawn);
        applyAppearance(Appearance::dark);
        test::settleEvents();
        QCOMPARE(chart->state(), ChartBlock::State::drawn);
        QVERIFY(chart->findChild<QWidget *>(QStringLiteral("pieChart")));
        const QPalette dark = brandPalette(true);
        const QTextDocument &doc = *reply->textViews().first()->document();
        // Compares rgb(), which leaves out the alpha value and the way the colour is stored, so
        // equal colours built in different ways still match.
        const auto colourOf = [&](const QString &needle) { return formatAt(doc, needle).foreground().color().rgb(); };
        QCOMPARE(colourOf(QStringLiteral("Plain")), dark.color(QPalette::WindowText).rgb());
        QCOMPARE(colourOf(QStringLiteral("link")), brandColor(BrandColor::accent, dark).rgb());
        QCOMPARE(colourOf(QStringLiteral("quoted")), foreground(Foreground::secondary, dark).rgb());
        QCOMPARE(colourOf(QStringLiteral("item")), dark.color(QPalette::Text).rgb());
        QCOMPARE(colourOf(QStringLiteral("cell")), dark.color(QPalette::Text).rgb());
        QCOMPARE(formatAt(doc, QStringLiteral("code")).foreground().color().rgb(), dark.color(QPalette::Text).rgb());
    }

    // An empty object lacks what a chart needs, so the block becomes text that gives the reason.
    // It joins the text around it in one view, where a valid chart would split them into two.
    void invalidChartShowsTheReason()
    {
        MarkdownReply reply;
        reply.setMarkdown(QStringLiteral("Before\n\n```chart\n{}\n```\n\nAfter"));
        QCOMPARE(reply.blocks().at(1).blockCase(), MarkdownBlock::Case::invalidChart);
        QCOMPARE(reply.textViews().size(), 1);
        const QString shown = reply.blockText(1);
        QVERIFY2(shown.contains(QStringLiteral("Couldn't draw this chart: its ")), qPrintable(shown));
        QVERIFY(shown.endsWith(u'.'));
        QCOMPARE(reply.blockText(2), QStringLiteral("After"));
    }

    // --- Series rules ---

    void groupNames_data()
    {
        QTest::addColumn<std::optional<QString>>("group");
        QTest::addColumn<QString>("name");
        // A missing group stands for the whole and is called "Total", while a group that is set
        // but empty is called "None". Mixing up the two would give an ungrouped chart the wrong
        // name.
        QTest::newRow("none") << std::optional<QString>() << QStringLiteral("Total");
        QTest::newRow("others") << std::optional<QString>(QStringLiteral("others")) << QStringLiteral("Others");
        QTest::newRow("Others is a group") << std::optional<QString>(QStringLiteral("Others")) << QStringLiteral("Others");
        QTest::newRow("empty") << std::optional<QString>(QString()) << QStringLiteral("None");
        QTest::newRow("key") << std::optional<QString>(QStringLiteral("online_shop")) << QStringLiteral("Online_shop");
        // Only the first letter changes, but it may grow: the upper case of ß is SS, so the name
        // ends up one character longer than the key.
        QTest::newRow("full upper case") << std::optional<QString>(QStringLiteral(u"ßtraße")) << QStringLiteral(u"SStraße");
    }
    void groupNames()
    {
        QFETCH(std::optional<QString>, group);
        QFETCH(QString, name);
        QCOMPARE(groupDisplayName(group), name);
    }

    void reservedSeriesComeLastWithTheirColours()
    {
        const QList<MetricRow> rows {row(QStringLiteral("north"), QStringLiteral("10")),
            row(QStringLiteral("south"), QStringLiteral("30")), row(QStringLiteral("others"), QStringLiteral("50")),
            row(QString(), QStringLiteral("5")), row(QStringLiteral("west"), QStringLiteral("n/a"))};
        // Real groups go by value, largest first: 30, 10, then the one without a number. Others
        // has 50 and still comes after them, with None behind it.
        const QStringList order = seriesOrder(rows);
        QCOMPARE(order, (QStringList {QStringLiteral("South"), QStringLiteral("North"), QStringLiteral("West"),
                            QStringLiteral("Others"), QStringLiteral("None")}));
        const QPalette light = brandPalette(false);
        const QList<QColor> colours = seriesColors(order, true, light);
        // Real groups take the palette in order, from 0 to 2. Others has a colour of its own and
        // uses up no palette place, so None gets index 3 and not 4.
        QCOMPARE(colours, (QList<QColor> {chartSlateColor(light), brandColor(BrandColor::accent, light),
                              chartOchreColor(light), chartOthersColor(light), chartPalette(light).at(3)}));
        // Without grouping the names do not matter: the result is one colour, even though five
        // names are passed in.
        QCOMPARE(seriesColors(order, false, light), QList<QColor> {chartSlateColor(light)});
        QCOMPARE(seriesColors({}, true, light), QList<QColor> {});
        QCOMPARE(seriesOrder({}), QStringList {});
        // The sixth real group goes round the palette.
        const QStringList six {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
            QStringLiteral("E"), QStringLiteral("F")};
        // The sixth name gets the first colour again, so two series can share a colour once there
        // are more names than palette entries.
        QCOMPARE(seriesColors(six, true, light).last(), chartSlateColor(light));
        // Dark resolves the dark values.
        QCOMPARE(chartSlateColor(brandPalette(true)).rgb() & 0xFFFFFF, 0x8FA3BFu);
    }

    // The rule for Others goes by the displayed name and not by the key. The label turns "rest"
    // into "Others", so with 90 against 10 it still moves behind Shop and takes the reserved
    // colour.
    void chartLabelOthersIsTheOthersSeries()
    {
        ChartSpec spec = chartSpec(ChartSpec::Kind::bar, true, QStringLiteral("channel"));
        spec.labels.insert(QStringLiteral("rest"), QStringLiteral("Others"));
        // No app is passed, which is enough here: the test asks the block only for names and its
        // palette and loads nothing.
        ChartBlock block(nullptr, spec);
        const QList<MetricRow> rows {row(QStringLiteral("rest"), QStringLiteral("90")),
            row(QStringLiteral("shop"), QStringLiteral("10"))};
        const QStringList order = seriesOrder(rows, [&](const MetricRow &r) { return block.seriesName(r); });
        QCOMPARE(order, (QStringList {QStringLiteral("Shop"), QStringLiteral("Others")}));
        QCOMPARE(seriesColors(order, true, block.palette()).last(), chartOthersColor(block.palette()));
    }

    void valueTexts()
    {
        // Axis texts are rounded to whole amounts, 1234.7 to 1,235. A no-break space keeps the
        // currency code and the number on one line.
        QCOMPARE(axisValueText(1234.7, QStringLiteral("NOK")), QStringLiteral(u"NOK\u00A01,235"));
        QCOMPARE(axisValueText(5, QStringLiteral("EUR")), QStringLiteral(u"€5"));
        // A unit that is not a currency is expected to read just as a table row's compact text
        // does, so axis and caption agree.
        QCOMPARE(axisValueText(2, QStringLiteral("kg")), row(QString(), QStringLiteral("2.0"), QStringLiteral("kg")).compactValueText());
        QCOMPARE(shareText(0), QStringLiteral("0%"));
        QCOMPARE(shareText(1), QStringLiteral("100%"));
        QCOMPARE(shareText(0.25), QStringLiteral("25%"));
        // Shares show one decimal at most and drop it when it is zero: 0.256 gives 25.6%, while
        // 0.25 gives 25% and not 25.0%.
        QCOMPARE(shareText(0.256), QStringLiteral("25.6%"));
    }

    // --- Ranking ---

    void rankingOrdersBarsAndSetsOthersApart()
    {
        RankingChart chart;
        chart.setRows({row(QStringLiteral("b"), QStringLiteral("40")), row(QStringLiteral("c"), QStringLiteral("10")),
            row(QStringLiteral("others"), QStringLiteral("70")), row(QStringLiteral("d"), QStringLiteral("25")),
            row(QStringLiteral("e"), QStringLiteral("25"))});
        QStringList names;
        for (QLabel *label : chart.findChildren<QLabel *>(QStringLiteral("rankingName")))
            names.append(label->text());
        // D and E both have 25 and stay in the order they were given. Others has no bar although
        // its 70 is the largest value.
        QCOMPARE(names, (QStringList {QStringLiteral("B"), QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("C")}));
        QList<double> fractions;
        for (RankingBar *bar : chart.findChildren<RankingBar *>())
            fractions.append(bar->fraction());
        // Bars are measured against the largest one shown, 40: 25 / 40 is 0.625 and 10 / 40 is
        // 0.25. Had Others set the scale, the first bar would be 40 / 70 and not full.
        QCOMPARE(fractions, (QList<double> {1.0, 0.625, 0.625, 0.25}));
        auto *rest = chart.findChild<QLabel *>(QStringLiteral("rankingRest"));
        // Asks for isHidden() because the chart itself is not shown in this test, so isVisible()
        // would be false in any case.
        QVERIFY(!rest->isHidden());
        QCOMPARE(rest->text(), QStringLiteral("The rest together: ") + row({}, QStringLiteral("70")).compactValueText());
    }

    void rankingScaleAndSmallBars()
    {
        RankingChart chart;
        chart.setRows({row(QStringLiteral("a"), QStringLiteral("0.5")), row(QStringLiteral("b"), QStringLiteral("0")),
            row(QStringLiteral("c"), QStringLiteral("-4")), row(QStringLiteral("d"), QStringLiteral("n/a"))});
        const QList<RankingBar *> bars = chart.findChildren<RankingBar *>();
        // The scale does not go below 1: 0.5 fills half the bar, where dividing by the largest
        // value would have filled it.
        QCOMPARE(bars.first()->fraction(), 0.5);
        // The filled width is in pixels, so the chart needs a size and a finished layout before it
        // is read.
        chart.resize(600, 200);
        chart.show();
        QCoreApplication::processEvents();
        // Zero, a negative value and a value that is no number each keep a stub of two pixels, so
        // the row still shows where its bar starts.
        for (qsizetype i = 1; i < bars.size(); ++i)
            QCOMPARE(bars.at(i)->filledWidth(), 2.0);
        QVERIFY(chart.findChild<QLabel *>(QStringLiteral("rankingRest"))->isHidden());

        // With Others alone there is nothing to rank, but its amount must not be lost, so the line
        // for the rest is still shown.
        RankingChart onlyOthers;
        onlyOthers.setRows({row(QStringLiteral("others"), QStringLiteral("3"))});
        QVERIFY(onlyOthers.findChildren<RankingBar *>().isEmpty());
        QVERIFY(!onlyOthers.findChild<QLabel *>(QStringLiteral("rankingRest"))->isHidden());
    }

    // --- Chart block ---

    void chartBlockRunsTheMetric_data()
    {
        QTest::addColumn<bool>("approved");
        QTest::addColumn<QString>("notice");
        QTest::newRow("approved metric") << true << QStringLiteral("Lighter periods are up until today.");
        QTest::newRow("tried-out definition")
            << false << QStringLiteral("Lighter periods are up until today. Tried out; not an approved metric yet.");
    }
    void chartBlockRunsTheMetric()
    {
        QFETCH(bool, approved);
        QFETCH(QString, notice);
        SignedIn fixture;
        ChartBlock block(fixture.app.get(), chartSpec(ChartSpec::Kind::bar, approved, QStringLiteral("channel")));
        // The result arrives after the constructor has returned, so the state is polled until the
        // chart is there. The labels are read only after that.
        QTRY_COMPARE(block.state(), ChartBlock::State::drawn);
        QCOMPARE(block.findChild<QLabel *>(QStringLiteral("chartTitle"))->text(), QStringLiteral("Revenue by channel"));
        QCOMPARE(block.findChildren<QWidget *>(QStringLiteral("unitChart")).size(), 1);
        QCOMPARE(block.findChild<QLabel *>(QStringLiteral("chartNotices"))->text(), notice);
    }

    // Covers both sides of a failed load: with nothing drawn yet, the error takes the chart's
    // place; with a chart already drawn, the error is only recorded and the old result stays.
    void chartBlockFailsWithTheMessageAndKeepsAShownChart()
    {
        ChartBlock failing(nullptr, chartSpec(ChartSpec::Kind::line));
        QTRY_COMPARE(failing.state(), ChartBlock::State::failed);
        QVERIFY(failing.findChild<QLabel *>(QStringLiteral("chartError"))
                    ->text()
                    .startsWith(QStringLiteral("Couldn't draw this chart: ")));

        auto fixture = std::make_unique<SignedIn>();
        ChartBlock block(fixture->app.get(), chartSpec(ChartSpec::Kind::line));
        QTRY_COMPARE(block.state(), ChartBlock::State::drawn);
        // Takes a copy, because the block's own result could be replaced by the reload it is later
        // compared with.
        const MetricResult shown = *block.result();
        // Signed out, a reload fails; the chart stays.
        fixture->app->signOut();
        ChartSpec changed = chartSpec(ChartSpec::Kind::line);
        changed.title = QStringLiteral("Another title");
        // Giving a changed spec starts a new load. The state is checked straight away, to see that
        // it does not fall back to loading, and again after the failure.
        block.setSpec(changed);
        QCOMPARE(block.state(), ChartBlock::State::drawn);
        // Waiting for the error shows that the reload has ended. Without it the last two checks
        // could pass merely because nothing had happened yet.
        QTRY_VERIFY(block.error().has_value());
        QCOMPARE(block.state(), ChartBlock::State::drawn);
        QCOMPARE(*block.result(), shown);
    }

    void chartWithoutMetricStaysLoading()
    {
        SignedIn fixture;
        ChartSpec spec = chartSpec(ChartSpec::Kind::share);
        // Leaves the spec with neither a metric nor a definition, so there is nothing to run. The
        // block is expected to go on waiting and not to report an error.
        spec.metricID.reset();
        ChartBlock block(fixture.app.get(), spec);
        test::settleEvents();
        QCOMPARE(block.state(), ChartBlock::State::loading);
        // The placeholder keeps the height expected for a share chart, so the reply does not jump
        // when a chart takes its place.
        QCOMPARE(block.findChild<QWidget *>(QStringLiteral("chartPlaceholder"))->minimumHeight(), 250);
    }

    void pointingAtAPeriodDimsTheOthers()
    {
        SignedIn fixture;
        ChartBlock block(fixture.app.get(), chartSpec(ChartSpec::Kind::bar));
        QTRY_COMPARE(block.state(), ChartBlock::State::drawn);
        const QList<MetricRow> rows = block.result()->rows;
        // Collects the opacity of each bar set in percent. The chart view is looked up again at
        // each call, since pointing may rebuild the chart, and the list is sorted so that the
        // order of the sets does not matter.
        const auto alphas = [&] {
            QList<int> list;
            auto *view = block.findChild<QChartView *>(QStringLiteral("cartesianChart"));
            auto *bars = qobject_cast<QStackedBarSeries *>(view->chart()->series().first());
            for (QBarSet *set : bars->barSets())
                list.append(qRound(set->color().alphaF() * 100));
            std::sort(list.begin(), list.end());
            return list;
        };
        // The last period is incomplete: lighter.
        QCOMPARE(alphas(), (QList<int> {40, 100}));
        block.setHovered(rows.first().periodLabel(false));
        // The pointed period keeps 100 and the others are halved: complete ones go from 100 to 50,
        // the incomplete one from 40 to 20. Both kinds of dimming therefore add up.
        QCOMPARE(alphas(), (QList<int> {20, 50, 100}));
        // periodLabel(false) is the key used for pointing, while the caption shows
        // periodLabel(true), so the two must not be swapped.
        QCOMPARE(block.findChild<QLabel *>(QStringLiteral("chartCaption"))->text(),
            rows.first().periodLabel(true) + QStringLiteral(u" · ") + rows.first().compactValueText());

        // The pointer over the last period's column picks that period.
        block.resize(600, 320);
        block.show();
        QCoreApplication::processEvents();
        auto *view = block.findChild<QChartView *>(QStringLiteral("cartesianChart"));
        const QRectF plot = view->chart()->plotArea();
        // Four pixels inside the right edge of the plot lies within the last column. The point is
        // mapped from the scene to the view, because the mouse event is sent in viewport
        // coordinates.
        const QPoint lastColumn = view->mapFromScene(QPointF(plot.right() - 4, plot.center().y()));
        QTest::mouseMove(view->viewport(), lastColumn);
        // Polled, because the chart may pass the hover on only after further events.
        QTRY_COMPARE(block.hovered(), std::optional<QString>(rows.last().periodLabel(false)));
    }

    // Narrow (a reply beside the side panel, the window at its minimum),
    // the periods' labels turn aside whole instead of ending in "…"; wide,
    // they lie flat.
    void narrowChartKeepsItsPeriodLabelsWhole()
    {
        SignedIn fixture;
        ChartBlock block(fixture.app.get(), chartSpec(ChartSpec::Kind::bar));
        QTRY_COMPARE(block.state(), ChartBlock::State::drawn);
        auto *view = block.findChild<QChartView *>(QStringLiteral("cartesianChart"));
        QVERIFY(view);
        // value(0) gives null for an empty list, so a chart without a horizontal axis fails the
        // check below instead of crashing.
        auto *axis = qobject_cast<QBarCategoryAxis *>(view->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis && axis->count() > 1);
        QVERIFY(!axis->truncateLabels());
        block.show();
        // The width follows from the number of periods: with six of them it is 192 pixels here and
        // 920 further down. The labels are short of room in the first case and have plenty in the
        // second, however many periods the sample holds.
        block.resize(120 + 12 * axis->count(), 320);
        QCoreApplication::processEvents();
        QCOMPARE(axis->labelsAngle(), -90);
        // Widening the same block shows that the angle is worked out again at each resize and does
        // not stay turned.
        block.resize(200 + 120 * axis->count(), 320);
        QCoreApplication::processEvents();
        QCOMPARE(axis->labelsAngle(), 0);
    }

    // The kind travels as an int and is cast back in the test. The ranking appears with and
    // without a limit, because the number of rows it will show decides how much room it needs.
    void placeholderHeights_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<std::optional<qint64>>("top");
        QTest::addColumn<int>("height");
        QTest::newRow("pie") << int(ChartSpec::Kind::pie) << std::optional<qint64>() << 170;
        QTest::newRow("ranking top 5") << int(ChartSpec::Kind::ranking) << std::optional<qint64>(5) << 148;
        QTest::newRow("ranking") << int(ChartSpec::Kind::ranking) << std::optional<qint64>() << 288;
        QTest::newRow("number") << int(ChartSpec::Kind::number) << std::optional<qint64>() << 44;
        QTest::newRow("share") << int(ChartSpec::Kind::share) << std::optional<qint64>() << 250;
    }
    void placeholderHeights()
    {
        QFETCH(int, kind);
        QFETCH(std::optional<qint64>, top);
        QFETCH(int, height);
        ChartSpec spec = chartSpec(ChartSpec::Kind(kind));
        spec.query.top = top;
        QCOMPARE(ChartBlock::placeholderHeight(spec), height);
    }

    // No app is needed: the rows are handed straight to hoverCaption(), and only the pointed
    // period is kept in the block.
    void hoverCaptionOfAShareChart()
    {
        ChartBlock block(nullptr, chartSpec(ChartSpec::Kind::share, true, QStringLiteral("channel")));
        const QList<MetricRow> rows {row(QStringLiteral("shop"), QStringLiteral("25")),
            row(QStringLiteral("store"), QStringLiteral("75"))};
        QCOMPARE(block.hoverCaption(rows), QString());
        block.setHovered(rows.first().periodLabel(false));
        // Shares are taken from the sum of the period, 25 + 75 = 100, and listed from the largest,
        // so Store comes first although its row is second.
        QCOMPARE(block.hoverCaption(rows), rows.first().periodLabel(true) + QStringLiteral(u" · Store 75% · Shop 25%"));
        const QList<MetricRow> zeros {row(QStringLiteral("shop"), QStringLiteral("0"))};
        // With a sum of zero no share can be worked out, so the caption falls back to the amount.
        // The period is still the pointed one, as all rows made here have the same month.
        QCOMPARE(block.hoverCaption(zeros), zeros.first().periodLabel(true) + QStringLiteral(u" · Shop ") + zeros.first().compactValueText());
    }

    // --- Screenshots ---

    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        // Set before any widget exists, so they are built in this appearance; the switch on a
        // living reply has its own test above.
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        SignedIn fixture;
        QWidget window;
        // A plain parent widget may leave its ground unpainted when it is grabbed; filling it
        // gives the picture the window colour of the current appearance.
        window.setAutoFillBackground(true);
        window.setBackgroundRole(QPalette::Window);
        window.setFont(conversationFont());
        const QString markdown = QStringLiteral(
            "## Sales this spring\n\n"
            "Revenue grew in **every channel**, with *wholesale* ahead. See [the report](https://example.com/report) "
            "or the [pricing entry](wenlo://entry/3F2504E0-4F89-41D3-9A0C-0305E82C3301); `orders.total` counts paid orders.\n\n"
            "| Channel | Revenue | Orders |\n|---|---|---|\n| Webshop | 38 000 | 412 |\n| Wholesale | 52 000 | -3 |\n\n"
            "1. Keep the *spring* prices\n2. Call the [three biggest](https://example.com/b) customers\n\n"
            "> Numbers for June are still coming in.\n> They are lighter in the chart.\n\n"
            "```chart\n{\"type\": \"bar\", \"title\": \"Revenue by channel\", \"metric_id\": "
            "\"6f1c2a3e-0000-4000-8000-000000000001\", \"group_by\": \"channel\"}\n```\n\n"
            "```\nSELECT sum(total) FROM orders WHERE paid AND created_at >= '2026-03-01' GROUP BY channel ORDER BY 1 DESC;\n```\n\n"
            "---\n\n- done");
        MarkdownReply *reply = showReply(fixture.environment(), markdown, window);
        auto *chart = reply->findChild<ChartBlock *>();
        QVERIFY(chart);
        // Without this wait the picture could show the placeholder instead of the chart.
        QTRY_COMPARE(chart->state(), ChartBlock::State::drawn);
        // Each appearance has its own file name, so the second run does not write over the first.
        // The test checks that the file exists and leaves its look to whoever opens it.
        const QString path = test::screenshot(window, dark ? QStringLiteral("markdown-reply-dark") : QStringLiteral("markdown-reply-light"),
            QSize(680, 1300));
        QVERIFY(QFile::exists(path));
    }

    void chartKindsScreenshot()
    {
        SignedIn fixture;
        QWidget window;
        window.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&window);
        QList<ChartBlock *> blocks;
        for (ChartSpec::Kind kind : {ChartSpec::Kind::line, ChartSpec::Kind::share, ChartSpec::Kind::pie,
                 ChartSpec::Kind::ranking, ChartSpec::Kind::number}) {
            // The pie is the one kind that runs from a definition, so the picture also shows a
            // chart that is not an approved metric.
            ChartSpec spec = chartSpec(kind, kind != ChartSpec::Kind::pie, QStringLiteral("channel"));
            spec.title = wireName(kind).toString();
            auto *block = new ChartBlock(fixture.app.get(), spec, &window);
            layout->addWidget(block);
            blocks.append(block);
        }
        // The blocks are all created first and then waited for one after another, so they can load
        // at the same time.
        for (ChartBlock *block : blocks)
            QTRY_COMPARE(block->state(), ChartBlock::State::drawn);
        // Points at the third period of the line chart, so the picture includes a caption.
        // value(2) gives an empty row if there are fewer, and its label would then match no
        // period.
        blocks.first()->setHovered(blocks.first()->result()->rows.value(2).periodLabel(false));
        // Trimmed, so that a caption made of blanks only does not pass as filled.
        QVERIFY(!blocks.first()->findChild<QLabel *>(QStringLiteral("chartCaption"))->text().trimmed().isEmpty());
        test::screenshot(window, QStringLiteral("markdown-chart-kinds"), QSize(680, 1400));
    }
};

// The test class is declared in a source file, so its moc output is included after this line,
// where the whole class is known.
WENLO_WIDGET_TEST_MAIN(TestMarkdownViews)
#include "tst_markdown_views.moc"
