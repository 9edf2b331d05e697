/*
 * Turns parsed Markdown blocks into short strings and compares them with expected strings, so one
 * table row can pin kind, payload and order of a whole document. The rows go through both the
 * hand-written parser and the pattern-based oracle, and random texts then check that the two still
 * agree where no row was written. Both sides read the same fixed clock, so a chart cannot differ
 * because of the time of the run. Cell splitting, equality, hashing, translated messages and very
 * long input have tests of their own.
 */
#include "TestSupport.h"

#include "WenloKit/Drafts/Markdown.h"
#include "fuzz/MarkdownOracle.h"

#include <QtTest>

using namespace wenlo;
using namespace Qt::Literals::StringLiterals;

namespace {

// The joining bar is not marked in any way, so a cell that holds a bar shows only by its blanks:
// "[a | b]" is one cell, "[a|b]" is two. An empty list and a list with one empty text both give
// "[]".
QString bracketed(const QStringList &texts)
{
    QStringList parts;
    for (const QString &text : texts)
        parts.append(oracle::escaped(text));
    return u'[' + parts.join(u'|') + u']';
}

// One block per line, e.g. "h2[Title]", "ol3[three|seven]", "table[a|b][1|]".
QString describe(const MarkdownBlock &block)
{
    // The accessors act as a type switch: the one that matches the block's case gives a pointer to
    // the payload, and the others fail the test and fall through.
    if (const auto *text = block.asText())
        return QStringLiteral("text") + bracketed({ *text });
    if (const auto *heading = block.asHeading())
        return u'h' + QString::number(heading->level) + bracketed({ heading->text });
    // The start number is written for numbered lists only, so a wrong start in a bullet list would
    // not show in these strings.
    if (const auto *list = block.asList())
        return (list->ordered ? QStringLiteral("ol") + QString::number(list->start) : QStringLiteral("ul"))
            + bracketed(list->items);
    // The header and each row get their own brackets, which keeps the padding visible: "[1|]" is a
    // row whose second cell is empty.
    if (const auto *table = block.asTable()) {
        QString text = QStringLiteral("table") + bracketed(table->header);
        for (const auto &row : table->rows)
            text += bracketed(row);
        return text;
    }
    if (block.isRule())
        return QStringLiteral("rule");
    if (const auto *quote = block.asQuote())
        return QStringLiteral("quote") + bracketed({ *quote });
    if (const auto *code = block.asCode())
        return QStringLiteral("code") + bracketed({ *code });
    if (const auto *chart = block.asChart())
        return QStringLiteral("chart") + bracketed({ wireString(chart->kind), chart->title });
    if (const auto *message = block.asInvalidChart())
        return QStringLiteral("invalid") + bracketed({ *message });
    // A block of a case not handled above ends up here. Since no expected string is "?", it makes
    // the comparison fail instead of passing unnoticed.
    return QStringLiteral("?");
}

QStringList describe(const QList<MarkdownBlock> &blocks)
{
    QStringList lines;
    for (const auto &block : blocks)
        lines.append(describe(block));
    return lines;
}

// Built at the first call and kept for the whole run, so the returned reference stays valid for
// the callers.
const FixedClock &fixedClock()
{
    static const FixedClock fixed(test::utc("2026-03-15T12:00:00Z"), QTimeZone(QByteArrayLiteral("Europe/Oslo")));
    return fixed;
}

// Holds no line break at either end, so the tests add the fence lines themselves.
const QString numberChart
    = QStringLiteral(R"({"type": "number", "title": "Revenue", "metric_id": "00000000-0000-4000-8000-000000000001"})");

} // namespace

// Qt Test runs each private slot as a test; a slot with a "_data" twin runs once for each row the
// twin adds.
class TestMarkdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        // QFETCH looks columns up by name and type, so these must match the variables in parse().
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QStringList>("blocks");

        const auto row = [](const char *name, const QString &markdown, const QStringList &blocks) {
            QTest::newRow(name) << markdown << blocks;
        };
        // Reads up to the terminating null, so a row made this way cannot contain U+0000.
        const auto s = [](const char16_t *text) { return QString::fromUtf16(text); };

        row("empty", {}, {});
        row("only line breaks", s(u"\n\n\n"), {});
        row("only spaces", s(u"   "), { s(u"text[   ]") });
        // Expected strings show a line break as a backslash and an "n", because the payload is
        // escaped before it is compared.
        row("blank line stays inside the paragraph", s(u"one\n\ntwo"), { s(u"text[one\\n\\ntwo]") });
        row("line breaks trimmed, spaces kept", s(u"\n\n  indented\n\n"), { s(u"text[  indented]") });
        row("a carriage return stays on its line", s(u"one\r\ntwo"), { s(u"text[one\\r\\ntwo]") });

        // Unlike in a paragraph, a blank line ends a list: "- c" opens a second one.
        row("paragraph, list, blank, list", s(u"intro\n- a\n- b\n\n- c"),
            { s(u"text[intro]"), s(u"ul[a|b]"), s(u"ul[c]") });
        // Only the first number counts. The 7 is dropped, and ")" continues a list begun with ".".
        row("numbered list starts at its first number", s(u"3. three\n7) seven"), { s(u"ol3[three|seven]") });
        row("bullet markers mix in one list", s(u"- a\n* b\n+ c"), { s(u"ul[a|b|c]") });
        row("bullet then numbered", s(u"- a\n1. one"), { s(u"ul[a]"), s(u"ol1[one]") });
        // The indent decides before the marker does: "  1. one" is joined to "a" with one space,
        // and its "1." stays as text.
        row("indented numbered line continues the bullet", s(u"- a\n  1. one"), { s(u"ul[a 1. one]") });
        // A continuation line is trimmed at both ends, while blanks after an item's first line are
        // kept, as "trailing blanks stay in the item" shows.
        row("tab continues an item", s(u"1. a\n\tmore  "), { s(u"ol1[a more]") });
        row("unindented line ends the list", s(u"- a\nmore"), { s(u"ul[a]"), s(u"text[more]") });
        row("five digits are no number", s(u"12345. a"), { s(u"text[12345. a]") });
        // U+0663 is the Arabic-Indic digit three. It is accepted as a list number, but the start
        // comes out as 1, not 3.
        row("digits of another script number 1", s(u"\u0663. a"), { s(u"ol1[a]") });
        row("trailing blanks stay in the item", s(u"- a  "), { s(u"ul[a  ]") });

        // "* * *" and "- - -" also begin like bullets, so a line has to be tried as a rule before
        // it is tried as a list item.
        row("rules", s(u"---\n* * *\n- - -"), { s(u"rule"), s(u"rule"), s(u"rule") });
        row("two hyphens are text", s(u"--"), { s(u"text[--]") });
        row("mixed rule marks are text", s(u"-*-"), { s(u"text[-*-]") });

        row("seven number signs are text", s(u"####### word"), { s(u"text[####### word]") });
        row("number sign without a blank is text", s(u"#word"), { s(u"text[#word]") });
        row("closing hashes dropped", s(u"## Title ##"), { s(u"h2[Title]") });
        row("three blanks before a heading", s(u"   # Title"), { s(u"h1[Title]") });
        // Three leading blanks are the limit. With four the line is text and keeps its blanks.
        row("four blanks before a heading", s(u"    # Title"), { s(u"text[    # Title]") });
        row("a number sign ending the title goes", s(u"# Title#"), { s(u"h1[Title]") });
        row("one-letter title keeps only the letter", s(u"# a#"), { s(u"h1[a]") });
        row("heading ends a paragraph", s(u"text\n# Head\nmore"),
            { s(u"text[text]"), s(u"h1[Head]"), s(u"text[more]") });

        // The header sets the width, here two cells: "| 1 |" is padded with an empty cell, and "|
        // x | y | z |" loses its third.
        row("table padded and cut", s(u"| a | b |\n| --- | :---: |\n| 1 |\n| x | y | z |"),
            { s(u"table[a|b][1|][x|y]") });
        row("separator without leading bar", s(u"| a | b |\n--- | ---\n| 1 | 2 |"), { s(u"table[a|b][1|2]") });
        // When the second line fails as a separator, the header line is no table either, and both
        // fall back to one paragraph.
        row("one hyphen between colons is no separator", s(u"| a | b |\n| :-: | --- |"),
            { s(u"text[| a | b |\\n| :-: | --- |]") });
        row("header on the last line", s(u"| a | b |"), { s(u"text[| a | b |]") });
        row("empty separator cell", s(u"| a | b |\n|---||---|"), { s(u"text[| a | b |\\n|---||---|]") });
        row("escaped bar in the header", s(u"| a \\| b |\n| --- |"), { s(u"table[a | b]") });
        row("table ends at a line without a bar", s(u"intro\n| a |\n|---|\n| 1 |\nafter"),
            { s(u"text[intro]"), s(u"table[a][1]"), s(u"text[after]") });

        // Lines are joined without a final break: "    indented" and the empty line after it give
        // one "\n", not two.
        row("code keeps its lines", s(u"```swift\n    indented\n\n```\nafter"),
            { s(u"code[    indented\\n]"), s(u"text[after]") });
        row("closing fence may carry words", s(u"```\na\n``` trailing"), { s(u"code[a]") });
        row("unclosed fence takes the rest", s(u"```\na\n# b"), { s(u"code[a\\n# b]") });
        row("empty code", s(u"```\n```"), { s(u"code[]") });
        row("chart fence in any case, blanks around", s(u"``` ChArT \n") + numberChart + s(u"\n```"),
            { s(u"chart[number|Revenue]") });
        // The fence must name "chart" and nothing else, apart from case and outer blanks;
        // otherwise the body is kept as code and not read as JSON.
        row("chart followed by a word is code", s(u"```chart two\n{}\n```"), { s(u"code[{}]") });
        row("four backticks and chart is code", s(u"````chart\n{}\n````"), { s(u"code[{}]") });
        row("unclosed chart reads the rest",
            s(u"```chart\n{\"type\": \"number\",\n\"title\": \"T\",\n"
              u"\"metric_id\": \"00000000-0000-4000-8000-000000000001\"}"),
            { s(u"chart[number|T]") });
        // The English wording is expected here; invalidChartMessageIsTranslated() checks the
        // Norwegian one.
        row("unreadable chart", s(u"```chart\nnot json\n```"), { s(u"invalid[isn't a JSON object]") });

        row("quotes split by a blank line", s(u"> one\n>two\n\n> three"),
            { s(u"quote[one\\ntwo]"), s(u"quote[three]") });
        row("bare marker is an empty line", s(u"> a\n>\n> b"), { s(u"quote[a\\n\\nb]") });
        // One marker and one blank are taken off; an inner marker is left in the text and not
        // parsed further.
        row("nested marker stays", s(u"> > deep"), { s(u"quote[> deep]") });
    }

    void parse()
    {
        QFETCH(QString, markdown);
        QFETCH(QStringList, blocks);
        // A failed comparison leaves the slot, so the oracle is checked only once the parser has
        // matched the row.
        QCOMPARE(describe(MarkdownBlock::parse(markdown, fixedClock())), blocks);
        // The patterns themselves give the same.
        QCOMPARE(describe(oracle::parseBlocks(markdown, fixedClock())), blocks);
    }

    // describe() shows just the kind and title of a chart, so this test compares the whole spec
    // with one parsed directly from the same JSON.
    void chartBlockCarriesTheSpec()
    {
        const auto blocks
            = MarkdownBlock::parse(QStringLiteral("```chart\n") + numberChart + QStringLiteral("\n```"), fixedClock());
        // Both checks return on failure, which keeps the index and the dereference below from
        // running on a missing block or a null pointer.
        QCOMPARE(blocks.size(), 1);
        QVERIFY(blocks[0].asChart());
        QCOMPARE(*blocks[0].asChart(), ChartSpec::parse(numberChart, fixedClock()));
    }

    void invalidChartMessageIsTranslated()
    {
        // Needs a name: an unnamed temporary would be destroyed before the next line parses.
        test::LocaleScope norwegian(QLocale(QStringLiteral("nb_NO")));
        const auto blocks = MarkdownBlock::parse(QStringLiteral("```chart\n[]\n```"), fixedClock());
        QCOMPARE(describe(blocks), QStringList { QStringLiteral("invalid[er ikke et JSON-objekt]") });
    }

    void tableCells_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("outer bars") << QStringLiteral("| a | b |") << QStringList { u"a"_qs, u"b"_qs };
        QTest::newRow("no outer bars") << QStringLiteral("a | b") << QStringList { u"a"_qs, u"b"_qs };
        QTest::newRow("escaped bar") << QStringLiteral("| a \\| b |") << QStringList { u"a | b"_qs };
        // An escaped bar at the end belongs to the cell and is not taken for the closing outer
        // bar, so the last cell is "b|".
        QTest::newRow("escaped bar at the end stays") << QStringLiteral("|a|b\\|") << QStringList { u"a"_qs, u"b|"_qs };
        QTest::newRow("backslash joins letters") << QStringLiteral("a\\b") << QStringList { u"ab"_qs };
        QTest::newRow("backslash at the end") << QStringLiteral("end\\") << QStringList { u"end"_qs };
        // The lone bar counts as an outer one and leaves a single empty cell, not an empty list.
        QTest::newRow("lone bar") << QStringLiteral("|") << QStringList { QString() };
        QTest::newRow("empty cells") << QStringLiteral("|  x  |   |") << QStringList { u"x"_qs, QString() };
        QTest::newRow("unicode blanks trimmed") << QStringLiteral("|\u2003a\u00a0|") << QStringList { u"a"_qs };
    }

    void tableCells()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, cells);
        QCOMPARE(MarkdownBlock::tableCells(line), cells);
    }

    void equalityAndHash()
    {
        const auto text = MarkdownBlock::text(QStringLiteral("a"));
        QCOMPARE(text, MarkdownBlock::text(QStringLiteral("a")));
        QCOMPARE(qHash(text, 3), qHash(MarkdownBlock::text(QStringLiteral("a")), 3));
        // Same payload, other case.
        QVERIFY(text != MarkdownBlock::quote(QStringLiteral("a")));
        // Different values may share a hash in general; this pins that the block's case takes part
        // in it, for this payload and seed.
        QVERIFY(qHash(text, 3) != qHash(MarkdownBlock::quote(QStringLiteral("a")), 3));
        QVERIFY(MarkdownBlock::list(true, 1, { QStringLiteral("a") })
            != MarkdownBlock::list(true, 2, { QStringLiteral("a") }));
        QCOMPARE(MarkdownBlock::rule(), MarkdownBlock::rule());
    }

    // The hand-written line matchers must say what the patterns say.
    void agreesWithThePatterns()
    {
        // Besides the marks, the pieces hold blanks, line separators and digits beyond ASCII.
        // U+1D7CE is a digit that takes two UTF-16 units, which a matcher reading single units
        // would miss.
        const QStringList pieces { u"#"_qs, u"##"_qs, u" "_qs, u"  "_qs, u"\t"_qs, u"-"_qs, u"*"_qs, u"_"_qs, u"+"_qs,
            u">"_qs, u"|"_qs, u":"_qs, u"\\"_qs, u"`"_qs, u"```"_qs, u"1"_qs, u"12"_qs, u"."_qs, u")"_qs, u"a"_qs,
            u"b c"_qs, u"\r"_qs, u"\n"_qs, u"\n"_qs, u"\u00a0"_qs, u"\u2003"_qs, u"\u2028"_qs, u"\u0663"_qs,
            u"\u0301"_qs, u"\U0001F600"_qs, u"\U0001D7CE"_qs, u"```chart\n"_qs, u"\f"_qs, u"\u0085"_qs };
        for (const QString &text : oracle::randomTexts(pieces, 20260315, 4000, 13)) {
            const QStringList expected = describe(oracle::parseBlocks(text, fixedClock()));
            const QStringList actual = describe(MarkdownBlock::parse(text, fixedClock()));
            // Compared by hand so that the failure names the input, which has no row name here.
            // The three-argument arg() fills the places in one pass, so a "%1" inside a text is
            // not replaced again.
            if (actual != expected)
                QFAIL(qPrintable(QStringLiteral("\"%1\": %2 instead of %3")
                                     .arg(oracle::escaped(text), actual.join(u", "), expected.join(u", "))));
        }
    }

    // Long lines and deep nesting of every kind finish in linear time; the
    // test's time-out catches a quadratic scan.
    void robustOnHugeInput_data()
    {
        QTest::addColumn<QString>("markdown");
        // About a million UTF-16 units (1,048,576). The repeat counts below divide by the length
        // of the repeated text, such as 8 for "- a\n  b\n", so the rows come out about equally
        // long.
        const qsizetype size = 1 << 20;
        for (const QChar c : QStringView(u"*[#|`>-_ \t1.(\\"))
            QTest::addRow("line of U+%04X", unsigned(c.unicode())) << QString(size, c);
        QTest::newRow("heading of blanks") << QStringLiteral("# ") + QString(size, u' ') + u'x';
        QTest::newRow("heading of hashes and blanks")
            << QStringLiteral("# a") + QStringLiteral(" #").repeated(size / 2);
        QTest::newRow("nested quotes") << QStringLiteral(">").repeated(size) + QStringLiteral(" deep");
        QTest::newRow("nested lists") << QStringLiteral("- ").repeated(size / 2) + u'x';
        QTest::newRow("many list lines") << QStringLiteral("- a\n  b\n").repeated(size / 8);
        QTest::newRow("many table lines") << QStringLiteral("| a |\n").repeated(size / 6);
        QTest::newRow("many fences") << QStringLiteral("```\n").repeated(size / 4);
        QTest::newRow("separator lines") << QStringLiteral("|a|\n|--|--|\n").repeated(size / 12);
    }

    void robustOnHugeInput()
    {
        QFETCH(QString, markdown);
        const auto blocks = MarkdownBlock::parse(markdown, fixedClock());
        // Only the time and the absence of a crash matter. Each row has something other than line
        // breaks, so at least one block must come out.
        QVERIFY(!blocks.isEmpty());
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated moc code has to be included after
// it.
WENLO_TEST_MAIN(TestMarkdown)
#include "tst_markdown.moc"
