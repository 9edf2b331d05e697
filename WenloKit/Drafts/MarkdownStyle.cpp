#include "MarkdownStyle.h"

#include "MarkdownScan.h"

#include <QUrl>

namespace wenlo::MarkdownStyler {

using namespace markdown;

// Every construct below is found by hand with the result of its pattern
// (quoted above each): leftmost matches, left to right, not overlapping. The
// patterns themselves backtrack, going quadratic on a long line of openers
// that never close; here every search for a closing mark moves forward
// only, so each pass is linear in the text.

namespace {

// The first offset at or after `from` where `found` holds, remembered
// between calls: asked with offsets that never decrease, the scans together
// cover the text once.
template <typename Predicate> class ForwardSearch
{
public:
    ForwardSearch(qsizetype size, Predicate found)
        : m_size(size)
        , m_found(found)
    { }

    // The offset, or the text's size when there is none.
    qsizetype from(qsizetype start)
    {
        // The last answer holds for any start between its own and itself.
        if (m_start >= 0 && m_start <= start && start <= m_result)
            return m_result;
        qsizetype i = start;
        while (i < m_size && !m_found(i))
            ++i;
        m_start = start;
        m_result = i;
        return i;
    }

private:
    qsizetype m_size;
    Predicate m_found;
    qsizetype m_start = -1;
    qsizetype m_result = -1;
};

template <typename Predicate> ForwardSearch<Predicate> forwardSearch(QStringView text, Predicate found)
{
    return ForwardSearch<Predicate>(text.size(), found);
}

bool isBlankOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

void addLineSpans(QStringView text, qsizetype s, qsizetype e, QList<Span> &spans)
{
    const QStringView line = text.sliced(s, e - s);
    const Range whole { s, e - s };
    const qsizetype n = line.size();

    // Heading: "^(#{1,6})[ \t]+\S"
    {
        qsizetype i = 0;
        while (i < n && line[i] == u'#')
            ++i;
        const qsizetype hashes = i;
        while (i < n && isBlankOrTab(line[i]))
            ++i;
        if (hashes >= 1 && hashes <= 6 && i > hashes && i < n && !isWhiteSpace(codePointAt(line, i))) {
            spans.append({ whole, Style::heading(int(hashes)), std::nullopt });
            spans.append({ { s, hashes + 1 }, Style::syntax(), whole });
            return;
        }
    }
    // Quote: "^>[ \t]?"
    if (n > 0 && line[0] == u'>') {
        const qsizetype marker = (n > 1 && isBlankOrTab(line[1])) ? 2 : 1;
        spans.append({ whole, Style::quote(), std::nullopt });
        spans.append({ { s, marker }, Style::syntax(), whole });
        return;
    }
    // List line: "^[ \t]*([-*+]|\d+[.)])[ \t]+"
    qsizetype i = 0;
    while (i < n && isBlankOrTab(line[i]))
        ++i;
    const qsizetype markerStart = i;
    if (i < n && (line[i] == u'-' || line[i] == u'*' || line[i] == u'+')) {
        ++i;
    } else {
        while (i < n && isDecimalDigit(codePointAt(line, i)))
            i += codePointLength(line, i);
        if (i == markerStart || i == n || (line[i] != u'.' && line[i] != u')'))
            return;
        ++i;
    }
    const qsizetype markerEnd = i;
    while (i < n && isBlankOrTab(line[i]))
        ++i;
    if (i == markerEnd)
        return;
    spans.append({ whole, Style::listItem(), Range { s, i } });
    spans.append({ { s + markerStart, markerEnd - markerStart }, Style::listMarker(), std::nullopt });
}

// Lines end at LF, CR, CR LF and the Unicode line and paragraph separators.
void addLineSpans(QStringView text, QList<Span> &spans)
{
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i <= n; ++i) {
        if (i < n) {
            const char16_t c = text[i].unicode();
            if (c != u'\n' && c != u'\r' && c != 0x2028 && c != 0x2029)
                continue;
        }
        addLineSpans(text, start, i, spans);
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
}

// "`[^`\n]+`"
QList<Range> codeRanges(QStringView text)
{
    QList<Range> ranges;
    auto close = forwardSearch(text, [text](qsizetype i) { return text[i] == u'`' || text[i] == u'\n'; });
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'`') {
            ++i;
            continue;
        }
        const qsizetype end = close.from(i + 1);
        if (end < text.size() && text[end] == u'`' && end > i + 1) {
            ranges.append({ i, end + 1 - i });
            i = end + 1;
        } else if (end < text.size() && text[end] == u'`') {
            ++i; // "``": the second backtick may open
        } else {
            i = end; // nothing opened before the line feed closes
        }
    }
    return ranges;
}

// Matches that share a code unit with a code range are dropped (they still
// took their text, so they still keep later matches from overlapping them).
class CodeFilter
{
public:
    explicit CodeFilter(const QList<Range> &code)
        : m_code(code)
    { }

    // Asked with matches in text order.
    bool overlapsCode(Range match)
    {
        while (m_next < m_code.size() && m_code[m_next].end() <= match.offset)
            ++m_next;
        return m_next < m_code.size() && m_code[m_next].offset < match.end();
    }

private:
    const QList<Range> &m_code;
    qsizetype m_next = 0;
};

// "\*\*(?=\S)(.+?)(?<=\S)\*\*|__(?=\S)(.+?)(?<=\S)__"
QList<Range> boldRanges(QStringView text)
{
    QList<Range> ranges;
    const qsizetype n = text.size();
    // A closing pair at p: the pair itself, and no white space just before it.
    const auto closes = [text, n](QChar mark) {
        return [text, n, mark](qsizetype p) {
            return p >= 1 && p + 1 < n && text[p] == mark && text[p + 1] == mark
                && !isWhiteSpace(codePointBefore(text, p));
        };
    };
    auto starClose = forwardSearch(text, closes(u'*'));
    auto lowLineClose = forwardSearch(text, closes(u'_'));
    auto terminator = forwardSearch(text, [text](qsizetype i) { return isLineTerminator(text[i].unicode()); });
    qsizetype i = 0;
    while (i + 1 < n) {
        const QChar mark = text[i];
        if ((mark != u'*' && mark != u'_') || text[i + 1] != mark || i + 2 >= n
            || isWhiteSpace(codePointAt(text, i + 2))) {
            ++i;
            continue;
        }
        // The shortest inner text: the first closing pair after one code
        // point, unless a line break comes first.
        const qsizetype innerStart = i + 2;
        const qsizetype p
            = (mark == u'*' ? starClose : lowLineClose).from(innerStart + codePointLength(text, innerStart));
        if (p < n && terminator.from(innerStart) >= p) {
            ranges.append({ i, p + 2 - i });
            i = p + 2;
        } else {
            ++i;
        }
    }
    return ranges;
}

// "(?<![*\w])\*(?=[^\s*])([^*\n]+?)(?<=[^\s*])\*(?![*\w])" and the same
// with "_": the inner text cannot hold the mark, so the first mark after the
// opening one is the only possible close.
QList<Range> italicRanges(QStringView text)
{
    QList<Range> ranges;
    const qsizetype n = text.size();
    auto nextStar = forwardSearch(text, [text](qsizetype i) { return text[i] == u'*'; });
    auto nextLowLine = forwardSearch(text, [text](qsizetype i) { return text[i] == u'_'; });
    auto nextLineFeed = forwardSearch(text, [text](qsizetype i) { return text[i] == u'\n'; });
    qsizetype i = 0;
    while (i < n) {
        const QChar mark = text[i];
        if (mark != u'*' && mark != u'_') {
            ++i;
            continue;
        }
        const auto isMarkOrWord = [mark](char32_t c) { return c == mark.unicode() || isWordCharacter(c); };
        const bool opens = (i == 0 || !isMarkOrWord(codePointBefore(text, i))) && i + 1 < n && text[i + 1] != mark
            && !isWhiteSpace(codePointAt(text, i + 1));
        if (!opens) {
            ++i;
            continue;
        }
        const qsizetype p = mark == u'*' ? nextStar.from(i + 1) : nextLowLine.from(i + 1);
        const bool closes = p < n && nextLineFeed.from(i + 1) > p && !isWhiteSpace(codePointBefore(text, p))
            && (p + 1 == n || !isMarkOrWord(codePointAt(text, p + 1)));
        if (closes) {
            ranges.append({ i, p + 1 - i });
            i = p + 1;
        } else {
            ++i;
        }
    }
    return ranges;
}

struct LinkMatch
{
    Range whole;
    Range text;
};

// "\[([^\]\n]+)\]\(([^)\s]+)\)"
QList<LinkMatch> linkMatches(QStringView text)
{
    QList<LinkMatch> links;
    const qsizetype n = text.size();
    auto textEnd = forwardSearch(text, [text](qsizetype i) { return text[i] == u']' || text[i] == u'\n'; });
    auto addressEnd
        = forwardSearch(text, [text](qsizetype i) { return text[i] == u')' || isWhiteSpace(text[i].unicode()); });
    qsizetype i = 0;
    while (i < n) {
        if (text[i] != u'[') {
            ++i;
            continue;
        }
        const qsizetype close = textEnd.from(i + 1);
        if (close >= n || text[close] != u']' || close == i + 1 || close + 1 >= n || text[close + 1] != u'(') {
            ++i;
            continue;
        }
        const qsizetype end = addressEnd.from(close + 2);
        if (end >= n || text[end] != u')' || end == close + 2) {
            ++i;
            continue;
        }
        links.append(LinkMatch { { i, end + 1 - i }, { i + 1, close - i - 1 } });
        i = end + 1;
    }
    return links;
}

} // namespace

std::optional<int> Style::headingLevel() const
{
    if (const auto *heading = std::get_if<Heading>(&m_value))
        return heading->level;
    return std::nullopt;
}

QList<Span> spans(QStringView text)
{
    QList<Span> result;
    addLineSpans(text, result);

    const QList<Range> code = codeRanges(text);
    for (const Range &m : code) {
        result.append({ m, Style::code(), std::nullopt });
        result.append({ { m.offset, 1 }, Style::syntax(), m });
        result.append({ { m.end() - 1, 1 }, Style::syntax(), m });
    }

    {
        CodeFilter filter(code);
        for (const Range &m : boldRanges(text)) {
            if (filter.overlapsCode(m))
                continue;
            result.append({ m, Style::bold(), std::nullopt });
            result.append({ { m.offset, 2 }, Style::syntax(), m });
            result.append({ { m.end() - 2, 2 }, Style::syntax(), m });
        }
    }
    {
        CodeFilter filter(code);
        for (const Range &m : italicRanges(text)) {
            if (filter.overlapsCode(m))
                continue;
            result.append({ m, Style::italic(), std::nullopt });
            result.append({ { m.offset, 1 }, Style::syntax(), m });
            result.append({ { m.end() - 1, 1 }, Style::syntax(), m });
        }
    }
    {
        CodeFilter filter(code);
        for (const LinkMatch &m : linkMatches(text)) {
            if (filter.overlapsCode(m.whole))
                continue;
            result.append({ m.text, Style::link(), m.whole });
            result.append({ { m.whole.offset, 1 }, Style::syntax(), m.whole });
            result.append({ { m.text.end(), m.whole.end() - m.text.end() }, Style::syntax(), m.whole });
        }
    }
    return result;
}

std::optional<QString> linkURL(Range element, QStringView text)
{
    if (element.offset < 0 || element.length < 0 || element.offset > text.size()
        || element.length > text.size() - element.offset)
        return std::nullopt;
    const QStringView construct = text.sliced(element.offset, element.length);
    const qsizetype opening = construct.lastIndexOf(u"](");
    if (opening < 0)
        return std::nullopt;
    QStringView address = construct.sliced(opening + 2);
    if (address.isEmpty())
        return std::nullopt;
    address.chop(address.back().isLowSurrogate() && address.size() >= 2 && address[address.size() - 2].isHighSurrogate()
            ? 2
            : 1);
    if (address.isEmpty())
        return std::nullopt;
    QString written = address.toString();
    if (!QUrl(written, QUrl::StrictMode).isValid())
        return std::nullopt;
    return written;
}

bool touches(Range a, Range b)
{
    return a.end() >= b.offset && b.end() >= a.offset;
}

} // namespace wenlo::MarkdownStyler
