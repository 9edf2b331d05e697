/*
 * Checks the styler that marks ranges of Markdown source, by writing its spans as short strings
 * and comparing them, order included, with expected ones. As with the block parser, fixed rows and
 * random texts also go through a pattern-based oracle that must give the same result. Further
 * tests cover reading a link's address from the range a link span carries, whether two ranges
 * touch, and style equality. Huge inputs guard the running time and the bounds of the spans.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/MarkdownStyle.h"
#include "fuzz/MarkdownOracle.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::MarkdownStyler;
using namespace Qt::Literals::StringLiterals;

namespace {

// Writes offset and length, not offset and end: "3+5" covers the positions 3 to 7.
QString describe(const Range &range)
{
    return QString::number(range.offset) + u'+' + QString::number(range.length);
}

// "heading1 0+7", "syntax 0+2 @0+7": style, range, and the element after "@".
QString describe(const Span &span)
{
    // Indexed by the numeric value of the style case, so the order here must follow the enum, and
    // a new case needs its name at the same place.
    static const char *const names[]
        = { "heading", "bold", "italic", "code", "link", "quote", "syntax", "listMarker", "listItem" };
    QString text = QString::fromLatin1(names[int(span.style.styleCase())]);
    if (const auto level = span.style.headingLevel())
        text += QString::number(*level);
    text += u' ' + describe(span.range);
    // The element is optional: a list marker has none, while syntax spans point back to the
    // construct they belong to.
    if (span.element)
        text += QStringLiteral(" @") + describe(*span.element);
    return text;
}

QStringList describe(const QList<Span> &spans)
{
    QStringList lines;
    for (const auto &span : spans)
        lines.append(describe(span));
    return lines;
}

} // namespace

class TestMarkdownStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Positions in the expected strings count UTF-16 units from the start of the whole text, not
    // of the line.
    void spans_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("spans");
        const auto row = [](const char *name, const char16_t *text, const QStringList &spans) {
            QTest::newRow(name) << QString::fromUtf16(text) << spans;
        };

        // The heading covers the whole line; the syntax span covers the number sign with its
        // blank, and its element repeats the heading's range.
        row("heading", u"# Title", { u"heading1 0+7"_s, u"syntax 0+2 @0+7"_s });
        row("heading level 6 after a tab", u"######\tx", { u"heading6 0+8"_s, u"syntax 0+7 @0+8"_s });
        row("no blank after the number sign", u"#Title", {});
        // Stricter than the block parser, which allows up to three blanks before a heading.
        row("indented heading", u"  # Title", {});
        row("number sign and a blank only", u"# ", {});
        row("seven number signs", u"####### x", {});
        row("quote with blank", u"> word", { u"quote 0+6"_s, u"syntax 0+2 @0+6"_s });
        row("quote without blank", u">word", { u"quote 0+5"_s, u"syntax 0+1 @0+5"_s });
        // The item's element covers the indent, marker and blank, "  - " or 0+4, while the marker
        // span covers only the hyphen at 2.
        row("indented bullet", u"  - word", { u"listItem 0+8 @0+4"_s, u"listMarker 2+1"_s });
        row("number and parenthesis", u"12) x", { u"listItem 0+5 @0+4"_s, u"listMarker 0+3"_s });
        // The block parser reads this line as a rule; the styler has no span for rules and sees a
        // bullet followed by "* *".
        row("starred rule is a list line", u"* * *", { u"listItem 0+5 @0+2"_s, u"listMarker 0+1"_s });
        row("marker without blank", u"-word", {});
        // CR LF takes two units, so the quote starts at 5 (3 + 2). U+2028 also ends a line and
        // takes one, so the list starts at 9.
        row("lines after CR LF and separators", u"# a\r\n> b\u2028- c",
            { u"heading1 0+3"_s, u"syntax 0+2 @0+3"_s, u"quote 5+3"_s, u"syntax 5+2 @5+3"_s, u"listItem 9+3 @9+2"_s,
                u"listMarker 9+1"_s });

        // A construct is followed directly by its opening and closing syntax spans, and both name
        // its full range as their element.
        row("code then bold", u"`a` and **b**",
            { u"code 0+3"_s, u"syntax 0+1 @0+3"_s, u"syntax 2+1 @0+3"_s, u"bold 8+5"_s, u"syntax 8+2 @8+5"_s,
                u"syntax 11+2 @8+5"_s });
        // Code wins over what stands inside it, so the stars give neither bold nor syntax spans.
        row("bold inside code", u"`**a**`", { u"code 0+7"_s, u"syntax 0+1 @0+7"_s, u"syntax 6+1 @0+7"_s });
        row("underscores inside a word", u"snake_case_word", {});
        // The stars of a bold pair must not be read again as italic ones.
        row("bold is not italic", u"**b**", { u"bold 0+5"_s, u"syntax 0+2 @0+5"_s, u"syntax 3+2 @0+5"_s });
        row("italic with stars and low lines", u"*a* _b_",
            { u"italic 0+3"_s, u"syntax 0+1 @0+3"_s, u"syntax 2+1 @0+3"_s, u"italic 4+3"_s, u"syntax 4+1 @4+3"_s,
                u"syntax 6+1 @4+3"_s });
        row("bold with low lines", u"__b c__", { u"bold 0+7"_s, u"syntax 0+2 @0+7"_s, u"syntax 5+2 @0+7"_s });
        row("no bold across a line break", u"**a\nb**", {});
        row("no bold after a blank", u"** a**", {});
        // The link span covers just the visible text. The closing syntax span runs from "]" to ")"
        // and takes in the address: 6+15 is "](docs/page.md)".
        row("link", u"[abcde](docs/page.md)", { u"link 1+5 @0+21"_s, u"syntax 0+1 @0+21"_s, u"syntax 6+15 @0+21"_s });
        row("address with a blank", u"[abcde](a b)", {});
        // The styler looks at the form only. linkURL() gives no address for this same text.
        row("address that is no URL is still a link", u"[l](htt,p://x)",
            { u"link 1+1 @0+14"_s, u"syntax 0+1 @0+14"_s, u"syntax 2+12 @0+14"_s });
        // Nested constructs both get spans, the outer one with its syntax first; offsets still
        // count from the start of the text, not of the bold part.
        row("link inside bold", u"**[a](b)**",
            { u"bold 0+10"_s, u"syntax 0+2 @0+10"_s, u"syntax 8+2 @0+10"_s, u"link 3+1 @2+6"_s, u"syntax 2+1 @2+6"_s,
                u"syntax 4+4 @2+6"_s });
        // The text starts at the first bracket, so "a [b" with its stray bracket is the link text.
        row("link text holds a stray bracket", u"[a [b](c)",
            { u"link 1+4 @0+9"_s, u"syntax 0+1 @0+9"_s, u"syntax 5+4 @0+9"_s });
        // The emoji is a surrogate pair: two units and a blank put the bold text at 3.
        row("emoji shifts by two", u"\U0001F600 **b**", { u"bold 3+5"_s, u"syntax 3+2 @3+5"_s, u"syntax 6+2 @3+5"_s });
        row("code over a carriage return", u"`a\rb`", { u"code 0+5"_s, u"syntax 0+1 @0+5"_s, u"syntax 4+1 @0+5"_s });
        row("empty code is none", u"``", {});
    }

    void spans()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, spans);
        QCOMPARE(describe(MarkdownStyler::spans(text)), spans);
        // The patterns themselves give the same.
        QCOMPARE(describe(oracle::styleSpans(text)), spans);
    }

    void linkURL_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Range>("element");
        QTest::addColumn<std::optional<QString>>("address");
        // Has the exact column type. A bare std::nullopt would not match it, since test data is
        // checked against the column's type.
        const auto none = std::optional<QString>();
        QTest::newRow("relative path") << u"[abcde](docs/page.md)"_s << Range { 0, 21 }
                                       << std::optional(u"docs/page.md"_s);
        // The address comes back unchanged: upper-case scheme and host, "%41" and "%7e" are not
        // normalized.
        QTest::newRow("kept as written") << u"see [x](HTTP://Example.COM/%41?q=%7e#f)"_s << Range { 4, 35 }
                                         << std::optional(u"HTTP://Example.COM/%41?q=%7e#f"_s);
        QTest::newRow("entry link") << u"[P](wenlo://entry/0000000A-0000-4000-8000-000000000001)"_s << Range { 0, 55 }
                                    << std::optional(u"wenlo://entry/0000000A-0000-4000-8000-000000000001"_s);
        // The address starts after the last "](", so "b" becomes part of the text and "c" is the
        // address.
        QTest::newRow("last opening wins") << u"[a](b](c)"_s << Range { 0, 9 } << std::optional(u"c"_s);
        QTest::newRow("no address") << u"[a]()"_s << Range { 0, 5 } << none;
        QTest::newRow("no link") << u"plain text"_s << Range { 0, 10 } << none;
        QTest::newRow("malformed") << u"[a](http://[::1)"_s << Range { 0, 16 } << none;
        // Found by fuzzing: the styler marks it as a link, the address does not read.
        QTest::newRow("comma in the scheme") << u"[l](htt,p://x)"_s << Range { 0, 14 } << none;
        // The text has 6 units, but this range ends at 12. A range outside the text, like the
        // negative one below, must give no address instead of being read.
        QTest::newRow("beyond the text") << u"[a](b)"_s << Range { 2, 10 } << none;
        QTest::newRow("negative") << u"[a](b)"_s << Range { -1, 3 } << none;
    }

    void linkURL()
    {
        QFETCH(QString, text);
        QFETCH(Range, element);
        QFETCH(std::optional<QString>, address);
        QCOMPARE(MarkdownStyler::linkURL(element, text), address);
    }

    // Ties the two functions together: the element of a link span can be passed to linkURL() as it
    // is, with the same text.
    void linkURLReadsTheLinkSpanElement()
    {
        const QString text = u"Read [the guide](https://example.com/guide) first."_s;
        for (const Span &span : MarkdownStyler::spans(text)) {
            if (span.style == Style::link()) {
                QCOMPARE(MarkdownStyler::linkURL(*span.element, text), u"https://example.com/guide"_s);
                // Returns at the first link span, so the failure below is reached only when none
                // was found.
                return;
            }
        }
        QFAIL("no link span");
    }

    void touches_data()
    {
        QTest::addColumn<Range>("a");
        QTest::addColumn<Range>("b");
        QTest::addColumn<bool>("touching");
        // Ranges touch when they share even an end point: 5+0 meets 0+5 at 5, while 6+0 lies one
        // past it.
        QTest::newRow("empty at the end") << Range { 5, 0 } << Range { 0, 5 } << true;
        QTest::newRow("empty past the end") << Range { 6, 0 } << Range { 0, 5 } << false;
        QTest::newRow("empty at the start") << Range { 0, 0 } << Range { 0, 5 } << true;
        QTest::newRow("meeting") << Range { 0, 3 } << Range { 3, 2 } << true;
        QTest::newRow("apart") << Range { 0, 2 } << Range { 3, 2 } << false;
        QTest::newRow("inside") << Range { 1, 1 } << Range { 0, 5 } << true;
    }

    void touches()
    {
        QFETCH(Range, a);
        QFETCH(Range, b);
        QFETCH(bool, touching);
        QCOMPARE(MarkdownStyler::touches(a, b), touching);
        // The order of the arguments must not matter, so each row is checked both ways.
        QCOMPARE(MarkdownStyler::touches(b, a), touching);
    }

    void styleEquality()
    {
        QCOMPARE(Style::heading(2), Style::heading(2));
        QVERIFY(Style::heading(2) != Style::heading(3));
        QVERIFY(Style::bold() != Style::italic());
        // describe() relies on this: a number follows the style name only when there is a level.
        QCOMPARE(Style::bold().headingLevel(), std::nullopt);
    }

    // The hand-written scanners must find what the patterns find.
    void agreesWithThePatterns()
    {
        // Letters, digits and combining marks beyond ASCII can land beside low lines, where the
        // scanner must judge whether it is inside a word as the patterns do. U+1D41A is a letter
        // made of two UTF-16 units.
        const QStringList pieces { u"*"_s, u"**"_s, u"_"_s, u"__"_s, u"`"_s, u"["_s, u"]"_s, u"("_s, u")"_s, u"]("_s,
            u" "_s, u"\t"_s, u"\n"_s, u"\r"_s, u"\r\n"_s, u"a"_s, u"bc"_s, u"1"_s, u"12."_s, u"#"_s, u"# "_s, u">"_s,
            u"-"_s, u"+"_s, u"\u00a0"_s, u"\u2028"_s, u"\u0301"_s, u"\u24b6"_s, u"\u00e9"_s, u"\U0001F600"_s,
            u"\U0001D41A"_s, u"\u0663"_s, u"\u200d"_s, u"\u0085"_s, u"\f"_s, u"!"_s };
        for (const QString &text : oracle::randomTexts(pieces, 3111, 6000, 15)) {
            const QStringList expected = describe(oracle::styleSpans(text));
            const QStringList actual = describe(MarkdownStyler::spans(text));
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\": %2 instead of %3")
                                     .arg(oracle::escaped(text), actual.join(u", "), expected.join(u", "))));
        }
    }

    // Openers that never close, on one long line, are where the patterns
    // backtrack; the scanners must stay linear (the test's time-out catches a
    // quadratic one).
    void robustOnHugeInput_data()
    {
        QTest::addColumn<QString>("text");
        const qsizetype size = 1 << 20;
        // Rows are named by code point, because a blank would be hard to read in a row name.
        for (const QChar c : QStringView(u"*_`[]( #>-\\"))
            QTest::addRow("line of U+%04X", unsigned(c.unicode())) << QString(size, c);
        QTest::newRow("bold openers") << u"**a "_s.repeated(size / 4);
        QTest::newRow("low line openers") << u"__a "_s.repeated(size / 4);
        QTest::newRow("italic openers") << u"*a "_s.repeated(size / 3);
        QTest::newRow("link texts") << u"[a]("_s.repeated(size / 4);
        QTest::newRow("links without end") << u"[a](b"_s.repeated(size / 5);
        QTest::newRow("code openers across lines") << u"`a\n"_s.repeated(size / 3);
        QTest::newRow("nested lists") << u"- "_s.repeated(size / 2) + u'x';
        QTest::newRow("many lines") << u"# a\n> b\n- c\n"_s.repeated(size / 12);
    }

    void robustOnHugeInput()
    {
        QFETCH(QString, text);
        const auto spans = MarkdownStyler::spans(text);
        // Having no spans is accepted, as a line of openers may mark nothing. Those that exist
        // must lie within the text, with end() allowed to equal its size.
        for (const Span &span : spans)
            QVERIFY(span.range.offset >= 0 && span.range.end() <= text.size());
    }
};

WENLO_TEST_MAIN(TestMarkdownStyle)
#include "tst_markdownstyle.moc"
