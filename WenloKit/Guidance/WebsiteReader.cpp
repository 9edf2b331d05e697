/*
 * Fetches a company's web page and some of the pages it links to, and reduces each to a title and
 * plain text that can be saved as Markdown files. The read starts at the given address, ranks the
 * links of that first page by words in their paths, and fetches the best ones one after another
 * until enough pages are held. HTML is not parsed into a tree: a chain of single-pass
 * replacements, each working on the output of the one before, turns it into lines. A shared page
 * key keeps the same page from being taken twice, both among links and after redirects.
 */
#include "WebsiteReader.h"

#include "WenloKit/ClaudeCode/ClaudeCodeLocator.h"
#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <array>
#include <memory>

namespace wenlo {

namespace WebsiteReader {

namespace {

// ---- scanning ----------------------------------------------------------

bool isPatternSpace(QChar c)
{
    // \s of the patterns: ASCII white space only.
    const char16_t u = c.unicode();
    return u == u' ' || (u >= 0x09 && u <= 0x0D);
}

// Leaves all but A to Z alone, so Unicode case rules can't make a foreign letter equal to an ASCII
// one: the Kelvin sign U+212A doesn't count as a k.
char16_t asciiLower(char16_t u)
{
    return (u >= u'A' && u <= u'Z') ? char16_t(u + 32) : u;
}

// Whether `word` (lower-case ASCII) stands at `at`, ignoring ASCII case.
bool matchesAt(QStringView s, qsizetype at, QStringView word)
{
    // Positions outside the text are allowed and simply don't match, so callers can pass i + 1
    // without a check of their own.
    if (at < 0 || at + word.size() > s.size())
        return false;
    for (qsizetype k = 0; k < word.size(); ++k)
        if (asciiLower(s[at + k].unicode()) != word[k].unicode())
            return false;
    return true;
}

// The first occurrence of a word at or after a position. Asked with
// positions that only grow, it reads the text once in all: this is what
// keeps a page of unclosed tags or comments from taking quadratic time.
class Finder
{
public:
    // Holds views only: both the text and the word must outlive the finder and stay unchanged.
    Finder(QStringView text, QStringView word)
        : m_text(text)
        , m_word(word)
    {
    }

    qsizetype next(qsizetype position)
    {
        if (position < m_asked) // never in the scanners below; correct anyway
            *this = Finder(m_text, m_word);
        m_asked = position;
        // The last hit still lies ahead, and nothing between the earlier position and it matched,
        // so it is the answer again without reading.
        if (m_found >= position)
            return m_found;
        if (m_exhausted)
            return -1;
        // Starts behind what was already read. With hits at 10 and 50, next(3) reads up to 10,
        // next(8) answers 10 from memory, and next(11) goes on from 11 to 50.
        for (qsizetype p = std::max(position, m_scanned); p + m_word.size() <= m_text.size(); ++p) {
            if (matchesAt(m_text, p, m_word)) {
                m_found = p;
                m_scanned = p + 1;
                return p;
            }
        }
        // No later position can succeed either, so further calls end at once instead of reading
        // the tail again.
        m_exhausted = true;
        return -1;
    }

private:
    QStringView m_text;
    QStringView m_word;
    qsizetype m_asked = 0;
    qsizetype m_found = -1;   // the last occurrence found
    qsizetype m_scanned = 0;  // every position before this was looked at
    bool m_exhausted = false; // nothing from the last search to the end
};

qsizetype skipSpaces(QStringView s, qsizetype at)
{
    while (at < s.size() && isPatternSpace(s[at]))
        ++at;
    return at;
}

// One pass of a pattern's global replacement: `matchEnd` tells where a match
// that starts at a position ends (-1: none starts there), and each match
// becomes `replacement`. Matches never overlap; the text between them stays.
template <typename MatchEnd>
QString replaceMatches(QStringView s, QStringView replacement, MatchEnd matchEnd)
{
    QString out;
    out.reserve(s.size());
    qsizetype copied = 0; // s before this is in out
    // Only a "<" can start a match, so the search jumps from one to the next. After a failed try
    // it moves on by one character, and after a match it continues behind the end, which keeps the
    // matches apart.
    for (qsizetype i = s.indexOf(u'<'); i >= 0 && i < s.size(); i = s.indexOf(u'<', i)) {
        const qsizetype end = matchEnd(i);
        if (end > i) {
            out += s.sliced(copied, i - copied);
            out += replacement;
            // Both positions move together: the matched text is neither copied nor searched again.
            copied = i = end;
        } else {
            ++i;
        }
    }
    out += s.sliced(copied);
    return out;
}

constexpr QStringView hiddenElements[] = {u"script", u"style", u"noscript", u"svg", u"template", u"iframe"};

// <(script|style|noscript|svg|template|iframe)[^>]*>.*?</\1>, any case.
QString withoutHiddenElements(QStringView s)
{
    // One finder for ">" and one for each closing tag, all kept for the whole pass. They must live
    // outside the lambda, or each element would start its search afresh.
    Finder closingAngle(s, u">");
    std::array<QString, std::size(hiddenElements)> closingTags;
    std::vector<Finder> closings;
    closings.reserve(closingTags.size());
    for (size_t k = 0; k < closingTags.size(); ++k) {
        closingTags[k] = QStringLiteral("</") + hiddenElements[k].toString() + QLatin1Char('>');
        // The finder keeps a view of the string in closingTags, so that string must be complete
        // before this line and not be touched afterwards.
        closings.emplace_back(s, closingTags[k]);
    }
    return replaceMatches(s, u" ", [&](qsizetype i) -> qsizetype {
        for (size_t k = 0; k < closingTags.size(); ++k) {
            if (!matchesAt(s, i + 1, hiddenElements[k]))
                continue;
            // No two names begin alike, so only this one can match here.
            const qsizetype angle = closingAngle.next(i + 1 + hiddenElements[k].size());
            const qsizetype closing = angle < 0 ? -1 : closings[k].next(angle + 1);
            // An element that is never closed is no match and stays. The later tag removal then
            // takes its opening tag but leaves its contents in the text.
            return closing < 0 ? -1 : closing + closingTags[k].size();
        }
        return -1;
    });
}

// <!--.*?-->
QString withoutComments(QStringView s)
{
    Finder closing(s, u"-->");
    return replaceMatches(s, u" ", [&](qsizetype i) -> qsizetype {
        if (!matchesAt(s, i + 1, u"!--"))
            return -1;
        // Searches behind the four characters of "<!--", so the dashes that open a comment can't
        // also close it.
        const qsizetype end = closing.next(i + 4);
        return end < 0 ? -1 : end + 3;
    });
}

constexpr QStringView breakingTags[] = {u"br",     u"/p",       u"/h",      u"/li",     u"/div",
                                        u"/section", u"/tr",    u"/article", u"/header", u"/footer"};

// <\s*(br|/p|/h[1-6]|/li|/div|/section|/tr|/article|/header|/footer)\s*/?>,
// any case, to a line feed.
QString withLineBreaks(QStringView s)
{
    return replaceMatches(s, u"\n", [&](qsizetype i) -> qsizetype {
        const qsizetype name = skipSpaces(s, i + 1);
        for (QStringView tag : breakingTags) {
            if (!matchesAt(s, name, tag))
                continue;
            qsizetype k = name + tag.size();
            // The heading entry needs a digit from 1 to 6. For "</header>" the next character is
            // "e", so this entry is passed over and the loop reaches "/header".
            if (tag == u"/h") {
                if (k >= s.size() || s[k] < u'1' || s[k] > u'6')
                    continue;
                ++k;
            }
            k = skipSpaces(s, k);
            if (k < s.size() && s[k] == u'/')
                ++k;
            // Demanding ">" here rejects longer names: "</pre>" matches "/p" at first but fails on
            // the "r". It also leaves out tags with attributes, such as a br with a class, which
            // become a space later.
            if (k < s.size() && s[k] == u'>')
                return k + 1;
        }
        return -1;
    });
}

// <\s*li[^>]*>, any case, to a line feed and "- ".
QString withListItems(QStringView s)
{
    Finder closingAngle(s, u">");
    return replaceMatches(s, u"\n- ", [&](qsizetype i) -> qsizetype {
        const qsizetype name = skipSpaces(s, i + 1);
        // The finder is asked only after the name matched, from just behind "li", so its positions
        // keep growing through the pass.
        const qsizetype angle = matchesAt(s, name, u"li") ? closingAngle.next(name + 2) : -1;
        return angle < 0 ? -1 : angle + 1;
    });
}

// <[^>]+> to a space.
QString withoutTags(QStringView s)
{
    Finder closingAngle(s, u">");
    return replaceMatches(s, u" ", [&](qsizetype i) -> qsizetype {
        // The pattern wants at least one character inside, so "<>" stays as text. That is also why
        // the search begins at i + 2.
        if (i + 1 >= s.size() || s[i + 1] == u'>')
            return -1;
        const qsizetype angle = closingAngle.next(i + 2);
        return angle < 0 ? -1 : angle + 1;
    });
}

// &#(\d+); to the character, or nothing when the number is no scalar value.
QString withDecimalReferences(QStringView s)
{
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] == u'&' && i + 1 < s.size() && s[i + 1] == u'#') {
            qsizetype k = i + 2;
            // The value is checked after each digit and held at 0x110000 once too large, so a long
            // row of digits can't overflow 32 bits and come back as a valid character.
            char32_t value = 0;
            bool tooLarge = false;
            while (k < s.size() && s[k] >= u'0' && s[k] <= u'9') {
                value = value * 10 + char32_t(s[k].unicode() - u'0');
                if (value > 0x10FFFF) {
                    tooLarge = true;
                    value = 0x110000; // stays above the limit
                }
                ++k;
            }
            // Needs a digit and the closing semicolon. "&#8364;" becomes the euro sign, while
            // "&#;", "&#65" without a semicolon and the hexadecimal "&#x41;" are copied as they
            // stand.
            if (k > i + 2 && k < s.size() && s[k] == u';') {
                const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
                // Surrogates and values above the limit add nothing, yet the reference is still
                // skipped: "&#55296;" disappears from the text.
                if (!tooLarge && !surrogate)
                    out += QString::fromUcs4(&value, 1);
                i = k + 1;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

// A numeric "&#160;" is decoded to U+00A0 before lines are collapsed, so the no-break space has to
// count as a blank.
bool isBlankOrNoBreak(QChar c)
{
    return c == u' ' || c == u'\t' || c == QChar(0x00A0);
}

// Each run of blanks shrinks to one space, and the trim then removes what is left at the ends. A
// line of blanks alone comes out empty, which the caller uses to find blank lines.
QString collapsedLine(QStringView line)
{
    QString out;
    out.reserve(line.size());
    bool inRun = false;
    for (const QChar c : line) {
        if (isBlankOrNoBreak(c)) {
            if (!inRun)
                out += QLatin1Char(' ');
            inRun = true;
        } else {
            out += c;
            inRun = false;
        }
    }
    return trimmedSpacesAndTabs(out);
}

// ---- fetching ----------------------------------------------------------

struct Fetched {
    QString html;
    QUrl finalURL;
};

// The connections are cut first because abort() can emit signals at once, and nobody should be
// woken by a reply being thrown away. deleteLater is needed since the coroutine may have been
// resumed from one of this reply's own signals.
struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const
    {
        reply->disconnect();
        reply->abort();
        reply->deleteLater();
    }
};
using ReplyHandle = std::unique_ptr<QNetworkReply, ReplyDeleter>;

// Returns once the reply has more to tell: its headers, data, or its end.
QCoro::Task<> replyProgress(QNetworkReply &reply)
{
    OneShot wakeup;
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &wakeup, &OneShot::fire);
    QObject::connect(&reply, &QIODevice::readyRead, &wakeup, &OneShot::fire);
    QObject::connect(&reply, &QNetworkReply::finished, &wakeup, &OneShot::fire);
    co_await qCoro(&wakeup, &OneShot::fired);
}

// A status means that the server answered, even with a 404. Without one, the transfer failed
// before any HTTP answer, and the two cases are reported differently.
bool hasStatus(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
}

// Names the address first asked for, not the redirect target at which the load failed.
WenloError fetchFailed(const QUrl &requested)
{
    return WenloError::server(QStringLiteral("fetch_failed"),
                              KitText::tr("Couldn't load %1.").arg(requested.toString(QUrl::FullyEncoded)));
}

WenloError transportFailed(const QNetworkReply &reply)
{
    return WenloError::unreachable(reply.errorString());
}

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || scheme == u"http";
}

// The address and options are taken by value because the coroutine can outlive the caller's
// arguments. The network manager is only referenced and must outlive the task.
QCoro::Task<Fetched> fetch(QUrl requested, QNetworkAccessManager &network, Options options)
{
    QUrl current = requested;
    for (int hop = 0;; ++hop) {
        QNetworkRequest request(current);
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Wenlo/1.0 (company knowledge onboarding)"));
        // Set on each request, so the limit applies to a single hop that stops moving data, not to
        // the whole chain of redirects.
        request.setTransferTimeout(int(options.timeout.count()));
        // Redirects are followed here, one by one, so that each is checked.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        ReplyHandle reply(network.get(request));
        // Qt holds at most this much unread; the body is cut while reading.
        reply->setReadBufferSize(64 * 1024);

        // A loop, since a wake-up doesn't promise that the status is known.
        while (!hasStatus(*reply) && !reply->isFinished())
            co_await replyProgress(*reply);
        if (!hasStatus(*reply))
            throw transportFailed(*reply);

        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (status >= 300 && status < 400 && !target.isEmpty()) {
            const QUrl next = current.resolved(target);
            // hop counts the redirects already followed. With maxRedirects at 3, hops 0 to 2 may
            // go on, and a fourth redirect fails. The target may be relative, so scheme and host
            // are tested only after resolving it.
            if (!isWebScheme(next) || next.host().isEmpty() || hop >= options.maxRedirects)
                throw fetchFailed(requested);
            current = next;
            continue;
        }
        // Also catches a 3xx answer that names no target, such as 304.
        if (status < 200 || status > 299)
            throw fetchFailed(requested);
        // An answer without the header is taken for HTML. The test looks for "html" anywhere,
        // which accepts a charset behind it as well as "application/xhtml+xml".
        const QByteArray contentType =
            reply->hasRawHeader("Content-Type") ? reply->rawHeader("Content-Type") : QByteArrayLiteral("text/html");
        if (!contentType.contains("html"))
            throw WenloError::server(QStringLiteral("not_html"),
                                     KitText::tr("%1 isn't a web page.").arg(requested.toString(QUrl::FullyEncoded)));

        QByteArray body;
        while (true) {
            // Asks only for what still fits, so the body never grows past the limit. Reading also
            // empties the small buffer, without which the transfer would stall.
            body += reply->read(maxBodyBytes - body.size());
            if (body.size() >= maxBodyBytes)
                break; // the rest is never read
            // Both conditions are needed: a reply can be finished while its last bytes are still
            // unread.
            if (reply->isFinished() && reply->bytesAvailable() == 0)
                break;
            co_await replyProgress(*reply);
        }
        // A connection lost midway fails the page instead of yielding half of it. A body cut at
        // the limit is accepted, as the rest isn't wanted.
        if (body.size() < maxBodyBytes && reply->error() != QNetworkReply::NoError)
            throw transportFailed(*reply);
        co_return Fetched {QString::fromUtf8(body), current};
    }
}

// href\s*=\s*["']([^"'#]+)["']
const QRegularExpression &linkPattern()
{
    // The closing quote must follow the captured part directly, so a link with a fragment, such as
    // "/about#team", isn't matched at all.
    static const QRegularExpression pattern(QStringLiteral(R"(href\s*=\s*["']([^"'#]+)["'])"));
    return pattern;
}

// Sought anywhere in the lower-case link, not just at its end, so "/logo.png?v=2" is skipped too.
constexpr QStringView skippedLinkTexts[] = {u".pdf", u".jpg",  u".jpeg", u".png",  u".gif",   u".svg",
                                            u".webp", u".zip", u".mp4",  u".css",  u".js",    u".xml",
                                            u".ico", u"mailto:", u"tel:", u"javascript:"};

// Each word found in the path adds to the link's score, and several can count for one path.
constexpr QStringView pageNameKeywords[] = {
    u"about",    u"company", u"product", u"service",  u"pricing",      u"price", u"solution",
    u"feature",  u"customer", u"team",   u"mission",  u"values",       u"careers", u"platform",
    u"how-it-works", u"why",  u"contact", u"brand",   u"press",        u"story"};

// Keeps the address after redirects, which is what the saved file names as its source.
Page makePage(const Fetched &fetched)
{
    return Page {fetched.finalURL, title(fetched.html), leftCharacters(text(fetched.html), maxTextCharacters)};
}

} // namespace

QString decodeReferences(QString text)
{
    static const std::pair<QStringView, QStringView> named[] = {
        {u"&nbsp;", u" "},  {u"&amp;", u"&"},   {u"&lt;", u"<"},      {u"&gt;", u">"},     {u"&quot;", u"\""},
        {u"&#39;", u"'"},   {u"&apos;", u"'"},  {u"&rsquo;", u"\u2019"}, {u"&lsquo;", u"\u2018"},
        {u"&ldquo;", u"\u201C"}, {u"&rdquo;", u"\u201D"}, {u"&ndash;", u"\u2013"}, {u"&mdash;", u"\u2014"},
        {u"&hellip;", u"\u2026"}};
    // Entries are applied one after another over the whole text. A named reference that isn't in
    // the table, such as "&copy;", stays as written.
    for (const auto &[reference, replacement] : named)
        text.replace(reference.toString(), replacement.toString());
    return withDecimalReferences(text);
}

QString title(QStringView html)
{
    qsizetype open = -1;
    // Six characters, "<title", must still fit; what follows the name is skipped up to the next
    // ">".
    for (qsizetype i = 0; i + 6 <= html.size(); ++i) {
        if (html[i] == u'<' && matchesAt(html, i + 1, u"title")) {
            open = i;
            break;
        }
    }
    if (open < 0)
        return {};
    // A later title element could only close where this one does.
    const qsizetype angle = html.indexOf(u'>', open + 6);
    if (angle < 0)
        return {};
    Finder closing(html, u"</title>");
    const qsizetype end = closing.next(angle + 1);
    if (end < 0)
        return {};
    // Decoded before trimming, so white space written as a reference at the ends goes as well. A
    // missing or unclosed title gives an empty string.
    return decodeReferences(html.sliced(angle + 1, end - angle - 1).toString()).trimmed();
}

QString text(QStringView html)
{
    // The order matters. Scripts go before comments, so a "<!--" inside a script can't swallow the
    // page behind it. Breaks and list items must be found before the remaining tags are wiped out.
    // References are decoded last, so "&lt;b&gt;" ends as the visible text "<b>" and isn't removed
    // as a tag.
    QString s = withoutHiddenElements(html);
    s = withoutComments(s);
    s = withLineBreaks(s);
    s = withListItems(s);
    s = withoutTags(s);
    s = decodeReferences(std::move(s));

    QStringList taken;
    for (QStringView piece : QStringView(s).split(u'\n', Qt::SkipEmptyParts)) {
        QString line = collapsedLine(piece);
        // What remains of a list item without text.
        if (line == u"-")
            continue;
        // Keeps at most one blank line in a row. Blank lines come from pieces holding only blanks,
        // as the split already drops the empty ones.
        if (line.isEmpty() && !taken.isEmpty() && taken.last().isEmpty())
            continue;
        taken.append(std::move(line));
    }
    return taken.join(QLatin1Char('\n')).trimmed();
}

QList<QUrl> links(QStringView html, const QUrl &base, const QString &siteHost)
{
    struct Candidate {
        QUrl url;
        int score;
    };
    // Starting with the page itself drops links back to it.
    QSet<QString> seen {pageKey(base)};
    QList<Candidate> candidates;
    const QString www = QStringLiteral("www.");
    for (const auto &match : linkPattern().globalMatch(html)) {
        const QString link = match.captured(1);
        const QString lowered = link.toLower();
        if (std::any_of(std::begin(skippedLinkTexts), std::end(skippedLinkTexts),
                        [&lowered](QStringView skipped) { return lowered.contains(skipped); }))
            continue;
        const QUrl relative(link);
        if (!relative.isValid())
            continue;
        const QUrl url = base.resolved(relative);
        const QString host = url.host();
        if (!url.isValid() || host.isEmpty())
            continue;
        if (host != siteHost && host != www + siteHost && www + host != siteHost)
            continue;
        if (url.scheme() != u"https" && url.scheme() != u"http")
            continue;
        const QString key = pageKey(url);
        if (seen.contains(key))
            continue;
        seen.insert(key);

        const QString path = url.path(QUrl::FullyEncoded).toLower();
        // Ten for each keyword, less one for each path segment, so shallow pages win among equals.
        // "/about/team" scores 20 - 2 = 18, "/about" 10 - 1 = 9, and "/blog/2024/post" -3.
        int score = 0;
        for (QStringView keyword : pageNameKeywords)
            if (path.contains(keyword))
                score += 10;
        score -= int(QStringView(path).split(u'/', Qt::SkipEmptyParts).size());
        candidates.append(Candidate {url, score});
    }
    // Stable, so links of equal score stay in the order of the page.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate &a, const Candidate &b) { return a.score > b.score; });
    QList<QUrl> result;
    for (const Candidate &candidate : std::as_const(candidates))
        result.append(candidate.url);
    return result;
}

QString pageKey(const QUrl &url)
{
    QString host = url.host().toLower();
    if (host.startsWith(QStringLiteral("www.")))
        host.remove(0, 4);
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return host + path.toLower();
}

QString fileStem(const QUrl &url)
{
    QString stem = url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('-'));
    if (stem.isEmpty())
        stem = QStringLiteral("home");
    static const QRegularExpression unsafe(QStringLiteral("[^a-z0-9-]+"));
    // Only a-z, digits and hyphens remain, so no separator or dot reaches the file name.
    // "/Products/Our Plan" is encoded with "%20" and gives "products-our-20plan".
    stem = stem.toLower().replace(unsafe, QStringLiteral("-"));
    return leftCharacters(stem, maxStemCharacters);
}

// False for an empty path and for one made of slashes alone.
bool hasPagePath(const QUrl &url)
{
    const QStringList parts = url.path().split(QLatin1Char('/'));
    return std::any_of(parts.cbegin(), parts.cend(), [](const QString &part) { return !part.isEmpty(); });
}

QStringList writePages(const QList<Page> &pages, const QString &folder)
{
    if (!QDir().mkpath(folder))
        throw PlatformError(PlatformError::Kind::fileSystem, KitText::tr("Couldn't create the folder %1.").arg(folder));
    QSet<QString> taken;
    QStringList files;
    for (const Page &page : pages) {
        const QString base = QStringLiteral("website-") + fileStem(page.url);
        QString stem = base;
        // Different pages can share a stem: "/a/b" and "/a-b" both give "website-a-b", so the
        // second becomes "website-a-b-2". Counting goes on until the name is free, which also
        // covers a page whose own stem ends in a number.
        for (int n = 2; taken.contains(stem); ++n)
            stem = base + QLatin1Char('-') + QString::number(n);
        taken.insert(stem);

        const QString path = QDir(folder).filePath(stem + QStringLiteral(".md"));
        QSaveFile file(path);
        const QByteArray content = (QStringLiteral("Source: ") + page.url.toString(QUrl::FullyEncoded)
                                    + QStringLiteral("\nTitle: ") + page.title + QStringLiteral("\n\n") + page.text)
                                       .toUtf8();
        // QSaveFile puts the content in place only on commit, so a failed write leaves an existing
        // file of that name as it was. Files of earlier pages remain when this throws.
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
            throw PlatformError(PlatformError::Kind::fileSystem, file.errorString());
        files.append(path);
    }
    return files;
}

QCoro::Task<QList<Page>> read(QUrl address, int maxPages, QNetworkAccessManager &network, Options options)
{
    if (!isWebScheme(address) || address.host().isEmpty())
        throw WenloError::server(QStringLiteral("bad_url"),
                                 KitText::tr("Enter a web address like %1.").arg(QStringLiteral("https://example.com")));
    const QString siteHost = address.host();

    // Not caught here: if the first page fails, the whole read fails.
    const Fetched first = co_await fetch(address, network, options);
    QList<Page> pages {makePage(first)};
    QSet<QString> seen {pageKey(first.finalURL)};
    QList<QUrl> candidates = links(first.html, first.finalURL, siteHost);
    // Twice the wanted number leaves spares for pages that fail or repeat. With maxPages at 5, up
    // to 10 links are tried, and the loop stops once 5 pages are held.
    candidates.resize(std::min(candidates.size(), qsizetype(maxPages) * 2));

    for (const QUrl &candidate : candidates) {
        if (pages.size() >= maxPages)
            break;
        std::optional<Fetched> fetched;
        try {
            fetched = co_await fetch(candidate, network, options);
        } catch (const WenloError &) {
            continue; // a page that fails is skipped
        }
        // Compared again after the fetch, because two different links can redirect to the same
        // page.
        const QString key = pageKey(fetched->finalURL);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        pages.append(makePage(*fetched));
    }
    // Done last, so pages without text have already counted toward maxPages, and the result can be
    // shorter than asked or even empty.
    pages.removeIf([](const Page &page) { return page.text.isEmpty(); });
    co_return pages;
}

} // namespace WebsiteReader

QString displayHost(const QUrl &url)
{
    // An address typed without a scheme parses as a path and has no host; its whole text is shown
    // then.
    QString host = url.host().isEmpty() ? url.toString(QUrl::FullyEncoded) : url.host();
    host = host.toLower();
    if (host.startsWith(QStringLiteral("www.")))
        host.remove(0, 4);
    return host;
}

} // namespace wenlo
