/*
 * Reads a Markdown text into a flat list of blocks. The text is split at line feeds, and the form
 * of each line, for a table also that of the next, decides which reader takes over; a reader
 * consumes the lines of its block and returns the index of the first line it left. Lines that no
 * rule takes wait as a paragraph, which is flushed before any other block is added and once more
 * at the end, so blocks keep the order of the text. Until a block is built the work is done on
 * views, so the source text must stay alive and unchanged while it is read. The rest gives access
 * to a block's payload, hashes it and prints it.
 */
#include "Markdown.h"

#include "MarkdownScan.h"

#include <QTextBoundaryFinder>

#include <optional>

namespace wenlo {

using namespace markdown;

namespace {

// The line patterns are matched by hand against the whole raw line, with the
// results the patterns give (described above each), in time linear in the
// line: the same patterns in a backtracking engine go quadratic on long
// lines of blanks.

QStringView trimmedSpaces(QStringView line)
{
    // Both loops stop where the ends meet, so a line of blanks gives an empty view. The result
    // points into the argument and copies nothing.
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && isSpaceOrTab(line[begin]))
        ++begin;
    while (end > begin && isSpaceOrTab(line[end - 1]))
        --end;
    return line.sliced(begin, end - begin);
}

bool hasLineTerminator(QStringView text)
{
    for (const QChar c : text)
        if (isLineTerminator(c.unicode()))
            return true;
    return false;
}

// Leading white space of at most three characters; -1 when there are more.
qsizetype indentOfAtMostThree(QStringView line)
{
    // All leading blanks are counted before the limit is applied, so four give -1, not 3. A line
    // of up to three blanks gives its own length, which is why callers compare the result with the
    // size before they index.
    qsizetype i = 0;
    while (i < line.size() && isWhiteSpace(line[i].unicode()))
        ++i;
    return i > 3 ? -1 : i;
}

// "\s{0,3}([-*_])(\s*\1){2,}\s*"
bool isRule(QStringView line)
{
    // Counts one kind of mark and lets blanks stand anywhere between: "- - -" has three marks and
    // passes, "--" has too few, and "-*-" fails at the second character.
    qsizetype i = indentOfAtMostThree(line);
    if (i < 0 || i == line.size())
        return false;
    const QChar mark = line[i];
    if (mark != u'-' && mark != u'*' && mark != u'_')
        return false;
    int marks = 0;
    for (; i < line.size(); ++i) {
        if (line[i] == mark)
            ++marks;
        else if (!isWhiteSpace(line[i].unicode()))
            return false;
    }
    return marks >= 3;
}

// "\s{0,3}>\s?(.*)": the content, group 1.
std::optional<QStringView> quoteContent(QStringView line)
{
    // Only one blank after ">" is dropped, so further indentation stays in the content. A bare ">"
    // gives an empty view, not nullopt, and so still counts as a quote line.
    qsizetype i = indentOfAtMostThree(line);
    if (i < 0 || i == line.size() || line[i] != u'>')
        return std::nullopt;
    ++i;
    // When the blank after ">" is taken the rest must hold no line break;
    // leaving it to ".*" cannot help, as the rest is still there.
    if (i < line.size() && isWhiteSpace(line[i].unicode()))
        ++i;
    const QStringView rest = line.sliced(i);
    if (hasLineTerminator(rest))
        return std::nullopt;
    return rest;
}

// The "\s+(.+)" that ends an item line, from `blanksStart`, where at least
// one blank must stand. Greedy blanks first; when the line ends in blanks,
// ".+" takes back the last blank.
std::optional<QStringView> itemText(QStringView line, qsizetype blanksStart)
{
    // "- " has one blank, which the separator needs, so there is no item; "-  " has two, so the
    // second becomes the text.
    qsizetype i = blanksStart;
    while (i < line.size() && isWhiteSpace(line[i].unicode()))
        ++i;
    const qsizetype blanks = i - blanksStart;
    // Without a blank after the marker this is ordinary text, as in "-5" or "1.5".
    if (blanks == 0)
        return std::nullopt;
    if (i < line.size()) {
        const QStringView rest = line.sliced(i);
        if (hasLineTerminator(rest))
            return std::nullopt;
        return rest;
    }
    if (blanks < 2 || isLineTerminator(line.back().unicode()))
        return std::nullopt;
    return line.sliced(line.size() - 1);
}

// "\s{0,3}[-*+]\s+(.+)"
std::optional<QStringView> bulletItem(QStringView line)
{
    // The mark may be the last character of the line: itemText then starts at the end, finds no
    // blank and returns nullopt.
    const qsizetype i = indentOfAtMostThree(line);
    if (i < 0 || i == line.size())
        return std::nullopt;
    const QChar mark = line[i];
    if (mark != u'-' && mark != u'*' && mark != u'+')
        return std::nullopt;
    return itemText(line, i + 1);
}

// A matched numbered line; the text is a view into that line.
struct NumberedItem
{
    int number = 1;
    QStringView text;
};

// "\s{0,3}(\d{1,4})[.)]\s+(.+)"
std::optional<NumberedItem> numberedItem(QStringView line)
{
    qsizetype i = indentOfAtMostThree(line);
    if (i < 0)
        return std::nullopt;
    int digits = 0;
    bool ascii = true;
    int value = 0;
    // Runs on to a fifth digit so that "12345." is seen to be too long and turned down below. Five
    // digits at most also keep the value far inside an int.
    while (i < line.size() && digits <= 4) {
        const char32_t c = codePointAt(line, i);
        if (!isDecimalDigit(c))
            break;
        if (c >= u'0' && c <= u'9')
            value = value * 10 + int(c - u'0');
        else
            ascii = false;
        // Digits are counted as code points while the index moves in UTF-16 units, since a digit
        // outside the basic plane takes two units.
        ++digits;
        i += codePointLength(line, i);
    }
    // The size is compared before the index is used, because the line may end right after its
    // digits.
    if (digits < 1 || digits > 4 || i == line.size() || (line[i] != u'.' && line[i] != u')'))
        return std::nullopt;
    const auto text = itemText(line, i + 1);
    if (!text)
        return std::nullopt;
    // Digits of another script do not read as a number.
    return NumberedItem { ascii ? value : 1, *text };
}

// A matched heading line: level 1 to 6, and a view of the title without the closing "#" run.
struct HeadingLine
{
    int level = 1;
    QStringView text;
};

// "\s{0,3}(#{1,6})\s+(.+?)\s*#*\s*": the title is the shortest text after
// which only blanks, a run of "#" and blanks remain.
std::optional<HeadingLine> headingLine(QStringView line)
{
    // In "## Plan ##  " the opening hashes end at 2 and the title starts at 3. Walking back from
    // 12, the suffix moves to 10 over blanks, to 8 over hashes and to 7 over the blank, so the
    // title is the range 3 to 7, "Plan".
    const qsizetype n = line.size();
    qsizetype i = indentOfAtMostThree(line);
    if (i < 0)
        return std::nullopt;
    const qsizetype hashesStart = i;
    while (i < n && line[i] == u'#')
        ++i;
    const qsizetype level = i - hashesStart;
    if (level < 1 || level > 6)
        return std::nullopt;
    const qsizetype hashesEnd = i;
    while (i < n && isWhiteSpace(line[i].unicode()))
        ++i;
    // A blank must follow the hashes, so "#tag" stays paragraph text.
    if (i == hashesEnd)
        return std::nullopt;
    const qsizetype titleStart = i;

    // The earliest offset from which the rest of the line is blanks, a run of
    // "#" and blanks: the title may end there and nowhere before.
    qsizetype suffix = n;
    while (suffix > 0 && isWhiteSpace(line[suffix - 1].unicode()))
        --suffix;
    while (suffix > 0 && line[suffix - 1] == u'#')
        --suffix;
    while (suffix > 0 && isWhiteSpace(line[suffix - 1].unicode()))
        --suffix;

    if (titleStart < n) {
        // The title needs at least one character, even if that character could belong to the
        // closing run: in "# #" the suffix goes back to 1, before the title start at 2, and the
        // title becomes "#". A whole code point is taken so that a surrogate pair is not split.
        const qsizetype end = std::max(titleStart + codePointLength(line, titleStart), suffix);
        const QStringView title = line.sliced(titleStart, end - titleStart);
        if (hasLineTerminator(title))
            return std::nullopt;
        return HeadingLine { int(level), title };
    }
    // Only blanks follow the hashes: the title is the last blank that is not
    // a line break, and one blank must stay between it and the hashes.
    for (qsizetype s = n - 1; s > hashesEnd; --s) {
        if (!isLineTerminator(line[s].unicode()))
            return HeadingLine { int(level), line.sliced(s, 1) };
    }
    return std::nullopt;
}

// ":?-{2,}:?"
bool isSeparatorCell(QStringView cell)
{
    // At most one colon goes from each end, and two dashes must be left: ":--:" passes, ":-:" does
    // not.
    if (cell.startsWith(u':'))
        cell = cell.sliced(1);
    if (cell.endsWith(u':'))
        cell = cell.chopped(1);
    if (cell.size() < 2)
        return false;
    for (const QChar c : cell)
        if (c != u'-')
            return false;
    return true;
}

// Characters here are grapheme clusters: "|" with a combining mark on it is one character, and so
// is CR LF. The ASCII test answers the usual case without setting up a boundary finder.
bool hasAtLeastTwoCharacters(QStringView text)
{
    if (text.size() < 2)
        return false;
    // Two ASCII characters other than CR LF are always two characters.
    if (text[0].unicode() < 0x80 && text[1].unicode() < 0x80 && !(text[0] == u'\r' && text[1] == u'\n'))
        return true;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    const qsizetype first = finder.toNextBoundary();
    // The end of the first cluster lies before the end of the text only if a second cluster
    // follows.
    return first > 0 && first < text.size();
}

// A lone "|" is not a table line. A closing "|" is not required.
bool isTableLine(QStringView line)
{
    const QStringView trimmed = trimmedSpaces(line);
    return trimmed.startsWith(u'|') && hasAtLeastTwoCharacters(trimmed);
}

// An empty line cannot pass by having nothing to check: tableCells gives at least one cell, and an
// empty cell fails. No leading "|" is asked for, and the number of cells is not compared with the
// header's.
bool isSeparatorLine(QStringView line)
{
    for (const QString &cell : MarkdownBlock::tableCells(line))
        if (!isSeparatorCell(cell))
            return false;
    return true;
}

// Used for both ends of a code block. Any indentation by spaces or tabs is accepted, and so is
// text after the backticks.
bool startsWithFence(QStringView line)
{
    return trimmedSpaces(line).startsWith(u"```");
}

// Takes off line breaks only; spaces and tabs at the ends stay. The result is a copy, independent
// of the source text.
QString trimmedLineBreaks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isLineTerminator(text[begin].unicode()))
        ++begin;
    while (end > begin && isLineTerminator(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin).toString();
}

// Holds views of the text and a pointer to the clock, so both must outlive it. Meant for one call
// of read(), which moves the collected blocks out.
class BlockReader
{
public:
    BlockReader(QStringView text, const Clock &clock)
        : m_text(text)
        , m_clock(&clock)
    {
        // Lines leave out their line feed, so neighbouring views lie exactly one unit apart in the
        // text, which linesText depends on. There is at least one line: an empty text gives one
        // empty line, and a final line feed gives an empty last line.
        qsizetype start = 0;
        for (;;) {
            const qsizetype lineFeed = text.indexOf(u'\n', start);
            if (lineFeed < 0) {
                m_lines.append(text.sliced(start));
                break;
            }
            m_lines.append(text.sliced(start, lineFeed - start));
            start = lineFeed + 1;
        }
    }

    // Index i is the first line not yet taken, and each branch moves it on by at least one, so the
    // loop ends. The order of the tests decides lines that fit more than one rule: "* * *" also
    // reads as a bullet item with the text "* *", so the rule must be tried before the list.
    QList<MarkdownBlock> read()
    {
        qsizetype i = 0;
        const qsizetype count = m_lines.size();
        while (i < count) {
            const QStringView line = m_lines[i];
            // A table needs its second line as well; without a separator below it, a line starting
            // with "|" goes on to the other tests.
            if (i + 1 < count && isTableLine(line) && isSeparatorLine(m_lines[i + 1]))
                i = readTable(i);
            else if (startsWithFence(line))
                i = readFence(i);
            else if (isRule(line)) {
                flush(i);
                m_blocks.append(MarkdownBlock::rule());
                ++i;
            } else if (quoteContent(line))
                i = readQuote(i);
            else if (const auto heading = headingLine(line)) {
                flush(i);
                m_blocks.append(MarkdownBlock::heading(heading->level, heading->text.toString()));
                ++i;
            } else if (bulletItem(line) || numberedItem(line))
                i = readList(i);
            else {
                // Only the first line is remembered, since the paragraph runs without a gap until
                // the next flush. Blank lines come here too.
                if (m_pendingFirst < 0)
                    m_pendingFirst = i;
                ++i;
            }
        }
        flush(count);
        return std::move(m_blocks);
    }

private:
    // The text between the start of line `first` and the end of line
    // `last - 1`: those lines joined by "\n", as they stand in the text.
    QStringView linesText(qsizetype first, qsizetype last) const
    {
        // Covers a code block whose closing fence follows at once, and keeps the indexes below
        // inside the list.
        if (first >= last)
            return {};
        // Pointer subtraction is valid because each line is a slice of m_text. Taking one range of
        // the source restores the line feeds without joining.
        const qsizetype begin = m_lines[first].data() - m_text.data();
        const qsizetype end = m_lines[last - 1].data() - m_text.data() + m_lines[last - 1].size();
        return m_text.sliced(begin, end - begin);
    }

    // The pending paragraph lines always run up to the line before `next`.
    void flush(qsizetype next)
    {
        // Each branch that adds another kind of block calls this first; otherwise the paragraph
        // would land after the block it precedes.
        if (m_pendingFirst < 0)
            return;
        QString paragraph = trimmedLineBreaks(linesText(m_pendingFirst, next));
        m_pendingFirst = -1;
        // Pending lines that were all empty leave no block behind.
        if (!paragraph.isEmpty())
            m_blocks.append(MarkdownBlock::text(std::move(paragraph)));
    }

    // Called when read() has matched the header and the separator, hence the start at i + 2. The
    // body ends at the first line that is not a table line and may have no rows.
    qsizetype readTable(qsizetype i)
    {
        flush(i);
        const QStringList header = MarkdownBlock::tableCells(m_lines[i]);
        QList<QStringList> rows;
        qsizetype j = i + 2;
        for (; j < m_lines.size() && isTableLine(m_lines[j]); ++j) {
            QStringList row = MarkdownBlock::tableCells(m_lines[j]);
            // Keeps rows as wide as the header: under two columns, "|1|2|3|" loses its third cell
            // and "|1|" gains an empty one.
            row.resize(header.size());
            rows.append(std::move(row));
        }
        m_blocks.append(MarkdownBlock::table(header, std::move(rows)));
        return j;
    }

    qsizetype readFence(qsizetype i)
    {
        flush(i);
        // Taking off three characters is in range because read() has seen the fence. The word is
        // only compared with "chart"; a code block does not keep it.
        const QStringView word = trimmedSpaces(trimmedSpaces(m_lines[i]).sliced(3));
        qsizetype end = i + 1;
        // Without a closing fence the block runs to the end of the text.
        while (end < m_lines.size() && !startsWithFence(m_lines[end]))
            ++end;
        const QStringView body = linesText(i + 1, end);
        // Only five letters can lower-case to "chart".
        if (word.size() == 5 && word.toString().toLower() == u"chart") {
            // A chart that cannot be read becomes a block carrying the message, so the blocks
            // around it are still returned.
            try {
                m_blocks.append(MarkdownBlock::chart(ChartSpec::parse(body, chartClock())));
            } catch (const ChartSpecError &error) {
                m_blocks.append(MarkdownBlock::invalidChart(error.message));
            }
        } else {
            m_blocks.append(MarkdownBlock::code(body.toString()));
        }
        // Steps over the closing fence if there is one.
        return end < m_lines.size() ? end + 1 : end;
    }

    // Takes quote lines up to the first that is not one. read() has matched line i, so at least
    // one line is consumed.
    qsizetype readQuote(qsizetype i)
    {
        flush(i);
        QString contents;
        qsizetype j = i;
        for (; j < m_lines.size(); ++j) {
            const auto content = quoteContent(m_lines[j]);
            if (!content)
                break;
            // Tested by position rather than by empty contents, as the first line may be a bare
            // ">": followed by "> a" it gives "\na".
            if (j > i)
                contents.append(u'\n');
            contents.append(*content);
        }
        m_blocks.append(MarkdownBlock::quote(std::move(contents)));
        return j;
    }

    // The first line settles the kind of list. An unindented item of the other kind ends this
    // list, and read() then starts a new one from it.
    qsizetype readList(qsizetype i)
    {
        flush(i);
        const auto firstBullet = bulletItem(m_lines[i]);
        const bool ordered = !firstBullet;
        int start = 1;
        QStringList items;
        if (firstBullet) {
            items.append(firstBullet->toString());
        } else {
            // Needs no test: read() comes here only if one of the two patterns matched, and the
            // bullet did not. Only this first number is kept, so "3. a" and "7. b" give a list of
            // two items starting at 3.
            const auto first = numberedItem(m_lines[i]);
            start = first->number;
            items.append(first->text.toString());
        }
        qsizetype j = i + 1;
        for (; j < m_lines.size(); ++j) {
            const QStringView line = m_lines[j];
            if (ordered) {
                if (const auto item = numberedItem(line)) {
                    items.append(item->text.toString());
                    continue;
                }
            } else if (const auto item = bulletItem(line)) {
                items.append(item->toString());
                continue;
            }
            const QStringView trimmed = trimmedSpaces(line);
            // Must come before the indent test, or a line of two spaces would carry the list on.
            if (trimmed.isEmpty())
                break;
            // A line indented by two spaces or a tab continues the last item, joined by one space.
            // After "- a", the line "  - b" is a new item, but "    - b" is indented too far to be
            // one and gives "a - b".
            if (!line.startsWith(u"  ") && !line.startsWith(u'\t'))
                break;
            items.last().append(u' ');
            items.last().append(trimmed);
        }
        m_blocks.append(MarkdownBlock::list(ordered, start, std::move(items)));
        return j;
    }

    // Every chart of one text is read at the same moment, and the system
    // clock's time zone (a file lookup) is asked once.
    const Clock &chartClock()
    {
        // Filled at the first chart, so a text without charts does not ask the clock at all.
        if (!m_snapshot)
            m_snapshot.emplace(m_clock->now(), m_clock->timeZone());
        return *m_snapshot;
    }

    QStringView m_text;
    const Clock *m_clock;
    std::optional<FixedClock> m_snapshot;
    QList<QStringView> m_lines;
    QList<MarkdownBlock> m_blocks;
    // First line of the waiting paragraph, or -1 when none waits.
    qsizetype m_pendingFirst = -1;
};

} // namespace

// The pointer leads into the block itself and is valid only while the block lives and is not
// assigned to. The same holds for the other accessors here.
const QString *MarkdownBlock::asText() const
{
    const auto *block = std::get_if<Text>(&m_value);
    return block ? &block->text : nullptr;
}

const QString *MarkdownBlock::asQuote() const
{
    const auto *block = std::get_if<Quote>(&m_value);
    return block ? &block->text : nullptr;
}

const QString *MarkdownBlock::asCode() const
{
    const auto *block = std::get_if<Code>(&m_value);
    return block ? &block->text : nullptr;
}

const ChartSpec *MarkdownBlock::asChart() const
{
    const auto *block = std::get_if<Chart>(&m_value);
    return block ? &block->spec : nullptr;
}

const QString *MarkdownBlock::asInvalidChart() const
{
    const auto *block = std::get_if<InvalidChart>(&m_value);
    return block ? &block->message : nullptr;
}

QList<MarkdownBlock> MarkdownBlock::parse(QStringView markdown, const Clock &clock)
{
    // The reader and its views last only for this expression; the text payloads are copies.
    return BlockReader(markdown, clock).read();
}

QStringList MarkdownBlock::tableCells(QStringView line)
{
    // The line "| a \| b | c |" gives the two cells "a | b" and "c": the outer pipes go first so
    // that they add no empty cells, and the escaped one becomes part of its cell.
    QStringView text = trimmedSpaces(line);
    if (text.startsWith(u'|'))
        text = text.sliced(1);
    if (text.endsWith(u'|') && !text.endsWith(u"\\|"))
        text = text.chopped(1);

    // Runs without a backslash are copied whole.
    QStringList cells;
    QString cell;
    // Start of the stretch not yet copied into the cell.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\') {
            // The backslash goes; the next character, if any, is literal.
            cell.append(text.sliced(run, i - run));
            // Stepping over the next character here keeps the branch below from taking an escaped
            // "|" as the end of the cell. A backslash at the very end is dropped.
            if (i + 1 < text.size())
                cell.append(text[++i]);
            run = i + 1;
        } else if (c == u'|') {
            cell.append(text.sliced(run, i - run));
            cells.append(trimmedSpaces(cell).toString());
            // Empties the cell but keeps its buffer for the next one.
            cell.truncate(0);
            run = i + 1;
        }
    }
    // What follows the last separator is a cell even when empty, so the list is never empty.
    cell.append(text.sliced(run));
    cells.append(trimmedSpaces(cell).toString());
    return cells;
}

size_t MarkdownBlock::hash(size_t seed) const
{
    // Mixing in the case tells apart blocks with equal payloads, such as a text and a quote of the
    // same words, and is all that a rule contributes. Each branch covers the fields that equality
    // compares; a new payload type without a branch falls to the last one and is hashed by its
    // case alone.
    seed = hashAll(seed, int(blockCase()));
    return std::visit(
        [seed](const auto &payload) -> size_t {
            using T = std::decay_t<decltype(payload)>;
            if constexpr (
                std::is_same_v<T,
                    MarkdownBlock::
                        Text> || std::is_same_v<T, MarkdownBlock::Quote> || std::is_same_v<T, MarkdownBlock::Code>)
                return hashAll(seed, payload.text);
            else if constexpr (std::is_same_v<T, MarkdownBlock::Heading>)
                return hashAll(seed, payload.level, payload.text);
            else if constexpr (std::is_same_v<T, MarkdownBlock::List>)
                return hashAll(seed, payload.ordered, payload.start, payload.items);
            else if constexpr (std::is_same_v<T, MarkdownBlock::Table>)
                return hashAll(seed, payload.header, payload.rows);
            else if constexpr (std::is_same_v<T, MarkdownBlock::Chart>)
                return hashAll(seed, payload.spec);
            else if constexpr (std::is_same_v<T, MarkdownBlock::InvalidChart>)
                return hashAll(seed, payload.message);
            else
                return seed;
        },
        m_value);
}

QDebug operator<<(QDebug debug, const MarkdownBlock &block)
{
    // Restores the caller's spacing on return, as nospace() below would otherwise stay in force
    // for what is printed next.
    const QDebugStateSaver saver(debug);
    debug.nospace();
    // Strings are printed in quotes with their line breaks escaped, which keeps a block on one
    // line. A chart shows only its kind and title.
    if (const auto *text = block.asText())
        debug << "text(" << *text << ')';
    else if (const auto *heading = block.asHeading())
        debug << "heading(" << heading->level << ", " << heading->text << ')';
    else if (const auto *list = block.asList())
        debug << "list(" << (list->ordered ? "ordered" : "bullets") << ", " << list->start << ", " << list->items
              << ')';
    else if (const auto *table = block.asTable())
        debug << "table(" << table->header << ", " << table->rows << ')';
    else if (block.isRule())
        debug << "rule";
    else if (const auto *quote = block.asQuote())
        debug << "quote(" << *quote << ')';
    else if (const auto *code = block.asCode())
        debug << "code(" << *code << ')';
    else if (const auto *chart = block.asChart())
        debug << "chart(" << wireName(chart->kind) << ", " << chart->title << ')';
    else if (const auto *message = block.asInvalidChart())
        debug << "invalidChart(" << *message << ')';
    return debug;
}

} // namespace wenlo
