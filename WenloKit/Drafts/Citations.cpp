/*
 * Writes and reads the application's own links, collects the entries an answer cites and words the
 * citing rules for the prompt. A single link is split as plain text and read leniently as to case,
 * query and extra slashes. Collecting is stricter: it first matches one exact written form in the
 * running text, then passes the target through the single-link reader, so a citation must satisfy
 * both. The instructions show the assistant that same form.
 */
#include "Citations.h"

#include "WenloKit/Support/Text.h"

#include <QSet>

namespace wenlo::Citations {

namespace {

// Compares against ASCII ranges because QChar's own letter test would also accept letters such as
// "é", which a scheme can't contain.
bool isSchemeCharacter(QChar c, bool first)
{
    const char16_t u = c.unicode();
    const bool letter = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    if (first)
        return letter;
    return letter || (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.';
}

// The components of a link as written (RFC 3986), nothing decoded.
struct WrittenLink
{
    // The parts are views into the link that was split, so they are valid only as long as its
    // text.
    QStringView scheme;
    std::optional<QStringView> host;
    QStringView path;
};

std::optional<WrittenLink> splitLink(QStringView link)
{
    const qsizetype colon = link.indexOf(u':');
    // Covers both a link without a colon and one with an empty scheme.
    if (colon <= 0)
        return std::nullopt;
    for (qsizetype i = 0; i < colon; ++i)
        if (!isSchemeCharacter(link[i], i == 0))
            return std::nullopt;
    WrittenLink written;
    written.scheme = link.first(colon);
    QStringView rest = link.sliced(colon + 1);
    // Query and fragment go first, at whichever mark comes earlier, so that a slash or "@" inside
    // them can't be taken for part of the host or path.
    const qsizetype pathEnd = [&] {
        qsizetype end = rest.size();
        for (const QChar mark : { QChar(u'?'), QChar(u'#') }) {
            const qsizetype at = rest.indexOf(mark);
            if (at >= 0)
                end = std::min(end, at);
        }
        return end;
    }();
    rest = rest.first(pathEnd);
    if (rest.startsWith(u"//")) {
        rest = rest.sliced(2);
        qsizetype authorityEnd = rest.indexOf(u'/');
        if (authorityEnd < 0)
            authorityEnd = rest.size();
        QStringView host = rest.first(authorityEnd);
        const qsizetype at = host.lastIndexOf(u'@');
        if (at >= 0)
            host = host.sliced(at + 1);
        // A bracketed IPv6 host contains colons itself, so it must be handled before the split at
        // the port.
        if (host.startsWith(u'[')) {
            const qsizetype close = host.indexOf(u']');
            if (close >= 0)
                host = host.first(close + 1);
        } else if (const qsizetype port = host.lastIndexOf(u':'); port >= 0) {
            host = host.first(port);
        }
        written.host = host;
        rest = rest.sliced(authorityEnd);
    }
    written.path = rest;
    return written;
}

std::optional<QUuid> readLink(QStringView link, QStringView wantedHost)
{
    // Only what reads as a link at all is looked at further.
    if (!QUrl(link.toString(), QUrl::StrictMode).isValid())
        return std::nullopt;
    const auto written = splitLink(link);
    if (!written || written->scheme.compare(u"wenlo", Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (!written->host || written->host->compare(wantedHost, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    std::optional<QStringView> piece;
    // Empty pieces are skipped, so a trailing slash after the id does no harm, but a second piece
    // rejects the link.
    for (const QStringView part : written->path.tokenize(u'/', Qt::SkipEmptyParts)) {
        if (piece)
            return std::nullopt;
        piece = part;
    }
    if (!piece)
        return std::nullopt;
    return parseUuid(*piece);
}

// Includes the parenthesis that opens a Markdown target. It is matched case-sensitively, unlike
// the scheme and host in readLink.
const QStringView entryTarget = u"(wenlo://entry/";

// Ends one past the ")" of "(wenlo://entry/" + 36 of [0-9A-Fa-f-] + ")"
// starting at `at`, or -1.
qsizetype entryTargetEnd(QStringView text, qsizetype at)
{
    // The position may equal the text's length, when "]" is the last character; the slice is then
    // empty and doesn't match.
    if (!text.sliced(at).startsWith(entryTarget))
        return -1;
    const qsizetype idStart = at + entryTarget.size();
    // 37 is the id's 36 characters plus the closing parenthesis. Testing it here keeps all the
    // indexing below inside the text.
    if (idStart + 37 > text.size())
        return -1;
    // Only the characters are checked, not where the hyphens stand; whether they form a UUID is
    // left to entryID.
    for (qsizetype i = idStart; i < idStart + 36; ++i) {
        const char16_t c = text[i].unicode();
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u'-'))
            return -1;
    }
    return text[idStart + 36] == u')' ? idStart + 37 : -1;
}

} // namespace

QUrl entryURL(const QUuid &id)
{
    return QUrl(QStringLiteral("wenlo://entry/") + uuidLower(id), QUrl::StrictMode);
}

std::optional<QUuid> entryID(QStringView link)
{
    return readLink(link, u"entry");
}

std::optional<QUuid> objectID(QStringView link)
{
    return readLink(link, u"object");
}

QList<Citation> extract(QStringView text)
{
    // The links that "\[([^\]\n]+)\]\((wenlo:\/\/entry\/[0-9A-Fa-f-]{36})\)"
    // finds, scanned by hand: the link text runs from "[" to the first "]"
    // or line feed, so each position is looked at a bounded number of times
    // however many brackets a line holds.
    QList<Citation> citations;
    QSet<QUuid> cited;
    qsizetype closeAt = -1; // the first "]" or line feed after the last "["
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != u'[') {
            ++i;
            continue;
        }
        // A scan result holds for each "[" before it, so in "[[[a]" the three brackets share one
        // scan. Only a bracket at or past the stored position starts a new one.
        if (closeAt <= i) {
            closeAt = i + 1;
            while (closeAt < text.size() && text[closeAt] != u']' && text[closeAt] != u'\n')
                ++closeAt;
        }
        const qsizetype close = closeAt;
        // No "]" on this line, or nothing between the brackets: move on by one character only, so
        // that a later "[" still gets its turn.
        if (close >= text.size() || text[close] != u']' || close == i + 1) {
            ++i;
            continue;
        }
        const qsizetype end = entryTargetEnd(text, close + 1);
        if (end < 0) {
            ++i;
            continue;
        }
        const QStringView target = text.sliced(close + 2, end - close - 3);
        if (const auto id = entryID(target); id && !cited.contains(*id)) {
            cited.insert(*id);
            // The leftmost bracket wins, so a link written "[a [b](...)" gets the title "a [b".
            citations.append(Citation { *id, trimmedSpacesAndTabs(text.sliced(i + 1, close - i - 1)) });
        }
        // Skips the whole link, also when its entry was already cited or its id couldn't be read.
        i = end;
    }
    return citations;
}

QString instructions()
{
    // The pieces join into one line, so the spaces at their ends are needed to keep words apart.
    return QStringLiteral(
               "In this app, answers link what they rely on. Cite every entry inline as a Markdown link to its id, "
               "like [Pricing](wenlo://entry/<id>), using only ids Wenlo's tools gave you. Link a synced document by "
               "its address, like [Crew handbook](")
        + QStringLiteral("https://docs.google.com/...")
        + QStringLiteral("), and each customer, supplier, product, order or invoice you mention by its cite, like "
                         "[Varnholt Subsea AS](wenlo://object/<id>). When Wenlo has nothing, say ")
        + QStringLiteral("\"Wenlo has nothing on that yet\"")
        + QStringLiteral(" and offer to raise an open question for someone who knows; anything from the web, say so "
                         "and link the page. Use Markdown tables for comparisons; keep them short.");
}

} // namespace wenlo::Citations
