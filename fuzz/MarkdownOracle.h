/*
 * Splits Markdown into blocks and finds the styled ranges of its inline marks, as a reference to
 * compare other readers with. parseBlocks walks the lines once, tries the block kinds in a fixed
 * order and gathers whatever fits none of them as text. styleSpans first goes line by line, then
 * searches the whole text for code, bold, italic and links, in that order, because code shuts out
 * the others. Both run their expressions through Pattern, compiled once on first use and kept in
 * function statics. The order of the results is part of what is compared, so steps cannot be
 * swapped freely.
 */
#pragma once

// The Markdown readers written the slow, obvious way: the line and inline
// patterns as regular expressions run through ICU's engine, and the rules
// around them as plainly as they read. The library scans by hand so that no
// input takes more than linear time; on short texts both must agree, which
// the unit tests and the fuzzers check. Backtracking makes these quadratic
// or worse: feed them short texts only.

#include "WenloKit/Drafts/Markdown.h"
#include "WenloKit/Drafts/MarkdownStyle.h"

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>
#include <QTextBoundaryFinder>

#include <unicode/regex.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>

namespace wenlo::oracle {

// Both libraries store UTF-16, so the units carry over unchanged and an offset found by ICU is
// valid in the QString as well.
inline icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
}

// The length is passed along because ICU's buffer need not end in a zero.
inline QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

// One compiled expression with three ways to apply it: to the whole text, at its start, or
// anywhere in it. An expression that does not compile leaves the pointer null, and every call then
// reports no match instead of failing.
class Pattern
{
public:
    explicit Pattern(const char16_t *pattern)
    {
        UErrorCode status = U_ZERO_ERROR;
        // No flags are set, so a dot stops at line breaks and ^ matches at the start of the input
        // only, not after each break.
        m_pattern.reset(icu::RegexPattern::compile(icu::UnicodeString(pattern), 0, status));
        if (U_FAILURE(status))
            m_pattern.reset();
    }

    // Groups of a match of the whole text; none when it does not match.
    std::optional<QStringList> matchWhole(QStringView text) const { return run(text, true); }

    // Groups of a match at the start of the text.
    std::optional<QStringList> matchStart(QStringView text) const { return run(text, false); }

    // Offsets count UTF-16 units and the end is exclusive. The list starts with the first capture
    // group, so group 1 is groups[0]; a group that took no part in the match has -1 for both ends.
    struct Found
    {
        qsizetype start;
        qsizetype end;
        QList<std::pair<qsizetype, qsizetype>> groups;
    };

    // Every match, left to right, not overlapping.
    QList<Found> findAll(QStringView text) const
    {
        QList<Found> found;
        if (!m_pattern)
            return found;
        UErrorCode status = U_ZERO_ERROR;
        // The matcher refers to this string without copying it, so the string has to be a named
        // local that outlives the matcher.
        const icu::UnicodeString input = toIcu(text);
        std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
        while (U_SUCCESS(status) && matcher->find(status) && U_SUCCESS(status)) {
            Found f { matcher->start(status), matcher->end(status), {} };
            for (int g = 1; g <= matcher->groupCount(); ++g)
                f.groups.append({ matcher->start(g, status), matcher->end(g, status) });
            found.append(f);
        }
        return found;
    }

private:
    // Unlike findAll, the list starts with the whole match, so at(1) is the first capture group. A
    // group that took no part gives an empty string.
    std::optional<QStringList> run(QStringView text, bool whole) const
    {
        if (!m_pattern)
            return std::nullopt;
        UErrorCode status = U_ZERO_ERROR;
        const icu::UnicodeString input = toIcu(text);
        std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(input, status));
        const bool matched = whole ? matcher->matches(status) : matcher->lookingAt(status);
        if (U_FAILURE(status) || !matched)
            return std::nullopt;
        QStringList groups;
        for (int g = 0; g <= matcher->groupCount(); ++g)
            groups.append(fromIcu(matcher->group(g, status)));
        return groups;
    }

    std::unique_ptr<icu::RegexPattern> m_pattern;
};

// Line breaks, tabs and backslashes written out, for failure messages.
inline QString escaped(QString text)
{
    // Backslashes go first; done later, this would double the ones that the other replacements
    // add.
    text.replace(u'\\', QStringLiteral("\\\\"));
    text.replace(u'\n', QStringLiteral("\\n"));
    text.replace(u'\r', QStringLiteral("\\r"));
    text.replace(u'\t', QStringLiteral("\\t"));
    return text;
}

// `count` texts of 1 to `maxPieces` pieces each, the same for one seed.
inline QStringList randomTexts(const QStringList &pieces, quint32 seed, int count, int maxPieces)
{
    QRandomGenerator random(seed);
    QStringList texts;
    for (int round = 0; round < count; ++round) {
        QString text;
        // The upper bound is exclusive, hence the + 1. Both maxPieces and the list of pieces must
        // hold at least one.
        const int length = random.bounded(1, maxPieces + 1);
        for (int i = 0; i < length; ++i)
            text += pieces[random.bounded(int(pieces.size()))];
        texts.append(text);
    }
    return texts;
}

// Strips tabs and Unicode space separators, such as the no-break space, but no line breaks, so a
// carriage return at the end of a line stays. The result is a view into the caller's text and must
// not outlive it.
inline QStringView trimmedSpaces(QStringView text)
{
    const auto blank = [](QChar c) { return c == u'\t' || u_charType(c.unicode()) == U_SPACE_SEPARATOR; };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

// The range covers line feed, vertical tab, form feed and carriage return; the other three are
// next line, line separator and paragraph separator.
inline bool isNewline(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x0a && u <= 0x0d) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// The block parser, rule for rule.
inline QList<MarkdownBlock> parseBlocks(const QString &markdown, const Clock &clock)
{
    // The back reference asks for the same sign at least three times: "* * *" is a rule, "--" and
    // "-*-" are not.
    static const Pattern rule(uR"(\s{0,3}([-*_])(\s*\1){2,}\s*)");
    static const Pattern quote(uR"(\s{0,3}>\s?(.*))");
    // The lazy text leaves closing signs to the end of the pattern: "## Title ##" gives level 2
    // and "Title".
    static const Pattern heading(uR"(\s{0,3}(#{1,6})\s+(.+?)\s*#*\s*)");
    static const Pattern bullet(uR"(\s{0,3}[-*+]\s+(.+))");
    static const Pattern numbered(uR"(\s{0,3}(\d{1,4})[.)]\s+(.+))");
    static const Pattern separatorCell(uR"(:?-{2,}:?)");

    // Splits at line feeds only. Empty input gives one empty line, which flush drops, so the
    // result is an empty list.
    const QStringList lines = markdown.split(u'\n');
    QList<MarkdownBlock> blocks;
    QStringList pending;
    // Turns the gathered lines into one text block and must run before any other block is added,
    // or the text would land after it. Empty lines between two paragraphs stay inside the block:
    // "a", "" and "b" become one text "a\n\nb". Only line breaks at either end are cut, and
    // nothing is added when no text remains.
    const auto flush = [&] {
        QString text = pending.join(u'\n');
        while (!text.isEmpty() && isNewline(text.front()))
            text.remove(0, 1);
        while (!text.isEmpty() && isNewline(text.back()))
            text.chop(1);
        if (!text.isEmpty())
            blocks.append(MarkdownBlock::text(text));
        pending.clear();
    };
    const auto isTableLine = [](const QString &line) {
        const QStringView t = trimmedSpaces(line);
        if (!t.startsWith(u'|'))
            return false;
        // Counts characters as a reader sees them, not code units: a lone bar with a combining
        // accent is one character and so no table line.
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, t.toString());
        int count = 0;
        while (characters.toNextBoundary() != -1)
            ++count;
        return count >= 2;
    };
    // ICU's \d also takes digits of other scripts; a number with any of those starts the list at
    // 1. "007" gives 7.
    const auto number = [](const QString &digits) {
        bool ok = false;
        const int value = digits.toInt(&ok);
        for (const QChar c : digits)
            if (c < u'0' || c > u'9')
                ok = false;
        return ok ? value : 1;
    };

    qsizetype i = 0;
    while (i < lines.size()) {
        const QString &line = lines[i];
        // A table needs its separator on the very next line, and every cell of that line has to
        // fit. Otherwise the line goes on to the checks below, and mostly ends up as text.
        if (i + 1 < lines.size() && isTableLine(line)) {
            bool separator = true;
            for (const QString &cell : MarkdownBlock::tableCells(lines[i + 1]))
                separator = separator && separatorCell.matchWhole(cell).has_value();
            if (separator) {
                flush();
                const QStringList header = MarkdownBlock::tableCells(line);
                QList<QStringList> rows;
                qsizetype j = i + 2;
                for (; j < lines.size() && isTableLine(lines[j]); ++j) {
                    // Rows are made as wide as the header: under three columns, a row of two cells
                    // gets an empty third, and a row of four loses its last.
                    QStringList row = MarkdownBlock::tableCells(lines[j]);
                    while (row.size() < header.size())
                        row.append(QString());
                    rows.append(row.mid(0, header.size()));
                }
                blocks.append(MarkdownBlock::table(header, rows));
                i = j;
                continue;
            }
        }
        if (trimmedSpaces(line).startsWith(u"```")) {
            flush();
            const QString word = trimmedSpaces(trimmedSpaces(line).mid(3)).toString().toLower();
            QStringList body;
            qsizetype j = i + 1;
            // Any line that starts with three backticks closes the block, even with words after
            // them. Table, heading and list signs inside have no meaning.
            for (; j < lines.size() && !trimmedSpaces(lines[j]).startsWith(u"```"); ++j)
                body.append(lines[j]);
            if (word == u"chart") {
                try {
                    blocks.append(MarkdownBlock::chart(ChartSpec::parse(body.join(u'\n'), clock)));
                } catch (const ChartSpecError &error) {
                    blocks.append(MarkdownBlock::invalidChart(error.message));
                }
            } else {
                blocks.append(MarkdownBlock::code(body.join(u'\n')));
            }
            // Steps over the closing line; without one, the block has taken everything up to the
            // end.
            i = j < lines.size() ? j + 1 : j;
            continue;
        }
        // Has to come before the lists, because "- - -" would also fit the bullet pattern.
        if (rule.matchWhole(line)) {
            flush();
            blocks.append(MarkdownBlock::rule());
            ++i;
            continue;
        }
        if (quote.matchWhole(line)) {
            flush();
            QStringList contents;
            // The first pass matches the line just tested, so at least one line is consumed and
            // the outer loop moves on.
            for (; i < lines.size(); ++i) {
                const auto groups = quote.matchWhole(lines[i]);
                if (!groups)
                    break;
                contents.append(groups->at(1));
            }
            blocks.append(MarkdownBlock::quote(contents.join(u'\n')));
            continue;
        }
        if (const auto groups = heading.matchWhole(line)) {
            flush();
            blocks.append(MarkdownBlock::heading(int(groups->at(1).size()), groups->at(2)));
            ++i;
            continue;
        }
        const auto firstBullet = bullet.matchWhole(line);
        // The first line decides the kind of the whole list; the numbered pattern is tried only
        // when the bullet one fails.
        const auto firstNumbered = firstBullet ? std::nullopt : numbered.matchWhole(line);
        if (firstBullet || firstNumbered) {
            flush();
            const bool ordered = !firstBullet;
            QStringList items { ordered ? firstNumbered->at(2) : firstBullet->at(1) };
            const int start = ordered ? number(firstNumbered->at(1)) : 1;
            ++i;
            for (; i < lines.size(); ++i) {
                const QString &next = lines[i];
                // Only the list's own kind is looked for here, not rules or headings: after "- a",
                // the line "- - -" becomes an item "- -".
                if (const auto item = (ordered ? numbered : bullet).matchWhole(next)) {
                    items.append(item->at(ordered ? 2 : 1));
                    continue;
                }
                const QStringView trimmed = trimmedSpaces(next);
                // An indented line that is no item of this kind continues the last one, joined by
                // a space: "1. a" followed by "  - b" gives the single item "a - b". A blank or
                // unindented line ends the list and is left for the outer loop.
                if (trimmed.isEmpty() || !(next.startsWith(QStringLiteral("  ")) || next.startsWith(u'\t')))
                    break;
                items.last() += u' ' + trimmed.toString();
            }
            blocks.append(MarkdownBlock::list(ordered, start, items));
            continue;
        }
        pending.append(line);
        ++i;
    }
    flush();
    return blocks;
}

// The inline styler, rule for rule.
inline QList<MarkdownStyler::Span> styleSpans(const QString &text)
{
    using namespace MarkdownStyler;
    static const Pattern headingLine(uR"(^(#{1,6})[ \t]+\S)");
    static const Pattern quoteLine(uR"(^>[ \t]?)");
    static const Pattern listLine(uR"(^[ \t]*([-*+]|\d+[.)])[ \t]+)");
    static const Pattern code(uR"(`[^`\n]+`)");
    static const Pattern bold(uR"(\*\*(?=\S)(.+?)(?<=\S)\*\*|__(?=\S)(.+?)(?<=\S)__)");
    static const Pattern italic(
        uR"((?<![*\w])\*(?=[^\s*])([^*\n]+?)(?<=[^\s*])\*(?![*\w])|(?<![_\w])_(?=[^\s_])([^_\n]+?)(?<=[^\s_])_(?![_\w]))");
    static const Pattern link(uR"(\[([^\]\n]+)\]\(([^)\s]+)\))");

    QList<Span> spans;
    qsizetype start = 0;
    // Runs one step past the last character, so that a final line without a break is handled too.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r' && text[i] != QChar(0x2028)
            && text[i] != QChar(0x2029))
            continue;
        const QString line = text.mid(start, i - start);
        const Range whole { start, line.size() };
        if (const auto g = headingLine.matchStart(line)) {
            spans.append({ whole, Style::heading(int(g->at(1).size())), std::nullopt });
            // Covers the signs and one blank after them: "## Hi" at offset 0 gives a heading over
            // 0 to 5 and syntax over 0 to 3.
            spans.append({ { start, g->at(1).size() + 1 }, Style::syntax(), whole });
        } else if (const auto q = quoteLine.matchStart(line)) {
            spans.append({ whole, Style::quote(), std::nullopt });
            spans.append({ { start, q->at(0).size() }, Style::syntax(), whole });
        } else if (const auto l = listLine.matchStart(line)) {
            spans.append({ whole, Style::listItem(), Range { start, l->at(0).size() } });
            // Only blanks can stand before the marker, so the first place it occurs is the marker
            // itself. For "  - a" the prefix is four long and the marker sits at 2.
            const qsizetype marker = line.indexOf(l->at(1));
            spans.append({ { start + marker, l->at(1).size() }, Style::listMarker(), std::nullopt });
        }
        // A carriage return with a line feed is one break; without this step the pair would
        // produce an extra empty line.
        if (i < text.size() && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }

    QList<Range> codeRanges;
    for (const auto &m : code.findAll(text)) {
        const Range r { m.start, m.end - m.start };
        codeRanges.append(r);
        spans.append({ r, Style::code(), std::nullopt });
        spans.append({ { r.offset, 1 }, Style::syntax(), r });
        spans.append({ { r.end() - 1, 1 }, Style::syntax(), r });
    }
    // Ranges that merely touch do not overlap: code over 4 to 7 leaves a bold range starting at 7
    // alone.
    const auto inCode = [&](const Range &r) {
        for (const Range &c : codeRanges)
            if (c.offset < r.end() && r.offset < c.end())
                return true;
        return false;
    };
    for (const auto &m : bold.findAll(text)) {
        const Range r { m.start, m.end - m.start };
        // A match that overlaps code is dropped whole and not searched again: in "**a `b** c`" the
        // bold signs style nothing.
        if (inCode(r))
            continue;
        spans.append({ r, Style::bold(), std::nullopt });
        spans.append({ { r.offset, 2 }, Style::syntax(), r });
        spans.append({ { r.end() - 2, 2 }, Style::syntax(), r });
    }
    // Only code shuts italic out, so italic inside bold gets both spans. The lookarounds in the
    // pattern keep it off double signs and off signs within words.
    for (const auto &m : italic.findAll(text)) {
        const Range r { m.start, m.end - m.start };
        if (inCode(r))
            continue;
        spans.append({ r, Style::italic(), std::nullopt });
        spans.append({ { r.offset, 1 }, Style::syntax(), r });
        spans.append({ { r.end() - 1, 1 }, Style::syntax(), r });
    }
    for (const auto &m : link.findAll(text)) {
        const Range r { m.start, m.end - m.start };
        if (inCode(r))
            continue;
        const Range t { m.groups[0].first, m.groups[0].second - m.groups[0].first };
        spans.append({ t, Style::link(), r });
        spans.append({ { r.offset, 1 }, Style::syntax(), r });
        // Covers everything after the link's text: in "[a](b)" the text is at 1, and this span
        // starts at 2 with length 4.
        spans.append({ { t.end(), r.end() - t.end() }, Style::syntax(), r });
    }
    return spans;
}

} // namespace wenlo::oracle
