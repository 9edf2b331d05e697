/*
 * Exercises the website reader from its string functions up to whole reads over HTTP. Text and
 * title cases go through both the reader and the oracle, so a change to one that the other doesn't
 * share shows up as a mismatch. The HTTP tests first register routes on a loopback FakeSite, then
 * run WR::read against its address with the short timeout from quick(). Successful reads are
 * awaited for their pages, while expected failures are captured as outcomes and mostly checked by
 * expectServerError. FakeSite also logs what was requested, which lets a test check the order and
 * number of fetches as well as the pages returned.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Guidance/WebsiteReader.h"
#include "fuzz/WebsiteOracle.h"

#include <QFile>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkAccessManager>
#include <QTemporaryDir>
#include <QtTest>

#include <vector>

using namespace wenlo;
namespace WR = wenlo::WebsiteReader;

namespace {

// Reduces addresses to their paths, so expected lists needn't contain the fake site's port, which
// differs from run to run.
QStringList paths(const QList<QUrl> &urls)
{
    QStringList result;
    for (const QUrl &url : urls)
        result.append(url.path());
    return result;
}

// A company website on 127.0.0.1: pages by path, everything else 404.
class FakeSite
{
public:
    using Headers = std::vector<std::pair<QByteArray, QByteArray>>;

    FakeSite()
    {
        // With no port given, listen() binds a free one picked by the system and returns it, so
        // test programs running at the same time don't collide.
        m_port = m_server.listen(QHostAddress::LocalHost);
    }

    QUrl url(const QString &path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path));
    }

    // Registers one fixed answer for a path. Body, headers and status are captured by value
    // because the handler runs later, possibly several times, after the arguments are gone. It
    // also captures this, so the site has to stay alive and in place while requests can arrive.
    void page(const QString &path, QByteArray body, Headers headers = {{"Content-Type", "text/html; charset=utf-8"}},
              QHttpServerResponder::StatusCode status = QHttpServerResponder::StatusCode::Ok)
    {
        m_server.route(path, [this, body, headers, status](const QHttpServerRequest &request,
                                                           QHttpServerResponder &&responder) {
            // Logged on arrival, whatever the status. Paths without a route never reach a handler,
            // so their 404s leave no trace in m_requests.
            m_requests.append(request.url().path());
            m_userAgents.append(request.value("User-Agent"));
            responder.writeStatusLine(status);
            for (const auto &[name, value] : headers)
                responder.writeHeader(name, value);
            // The responder is driven piece by piece here, so the length is supplied by hand. It
            // tells the client where the body ends on a connection that stays open, and gives 0
            // for the empty body of a redirect.
            responder.writeHeader("Content-Length", QByteArray::number(body.size()));
            responder.writeBody(body);
        });
    }

    void html(const QString &path, const QString &text) { page(path, text.toUtf8()); }

    // The location is sent exactly as given, so a test can pass a relative path, another scheme or
    // the path itself. Only Location and the length are sent, with no Content-Type.
    void redirect(const QString &path, const QByteArray &location)
    {
        page(path, QByteArray(), {{"Location", location}}, QHttpServerResponder::StatusCode::Found);
    }

    // Answers nothing, ever.
    void hang(const QString &path)
    {
        m_server.route(path, [this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            m_requests.append(request.url().path());
            // Keeping the responder, with nothing written to it, leaves the request open until the
            // client gives up or the site is destroyed.
            m_held.push_back(std::move(responder));
        });
    }

    const QStringList &requests() const { return m_requests; }
    const QByteArrayList &userAgents() const { return m_userAgents; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QStringList m_requests;
    // Filled by page() routes only. A request to a hang() route adds to m_requests but not here,
    // so the two lists needn't line up index by index.
    QByteArrayList m_userAgents;
    // Declared after m_server, so the held responders are destroyed before the server that handed
    // them out.
    std::vector<QHttpServerResponder> m_held;
};

WR::Options quick()
{
    WR::Options options;
    // The /slow case in bodies() has to wait this out, so a larger value slows that test directly.
    // Too small a value would make ordinary loopback pages fail on a busy machine.
    options.timeout = std::chrono::milliseconds(300);
    return options;
}

// A failed check returns from this helper only, not from the test that called it. Its callers
// therefore use it as their last statement, and code added after such a call would still run.
void expectServerError(const test::Outcome<QList<WR::Page>> &outcome, const QString &code, const QString &detail)
{
    QVERIFY2(outcome.error.has_value(), qPrintable(outcome.describe()));
    const auto *server = outcome.error->asServer();
    // Guards the dereferences below: an error of another kind gives a null pointer here.
    QVERIFY(server);
    QCOMPARE(server->code, code);
    QCOMPARE(server->detail, detail);
}

} // namespace

// A slot ending in _data supplies rows for the slot of the same name, which Qt Test runs once per
// row. Each run builds its own site and network manager, so no state passes between rows.
class TestGuidanceWebsite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // ---- text and title -------------------------------------------------

    void title_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("title");
        // References are resolved one kind after another, so &amp;lt; first becomes &lt; and then
        // "<". Number 8212 is U+2014, while 55296 is 0xD800, half of a surrogate pair and no
        // character by itself, so it vanishes. The tag matches in any case and with attributes,
        // and the ends are trimmed.
        QTest::newRow("references in order") << QStringLiteral("<TITLE lang=en> A &amp;lt; B &#8212; &#55296;x </title>")
                                             << QStringLiteral("A < B \u2014 x");
        QTest::newRow("none") << QStringLiteral("<h1>x</h1>") << QString();
        QTest::newRow("unclosed") << QStringLiteral("<title>x") << QString();
        QTest::newRow("first only") << QStringLiteral("<title>a</title><title>b</title>") << QStringLiteral("a");
        // The number is far beyond both Unicode and 32 bits. The reference has to disappear, not
        // wrap around to some other character.
        QTest::newRow("too large a number") << QStringLiteral("<title>&#99999999999999;y</title>") << QStringLiteral("y");
    }

    void title()
    {
        QFETCH(QString, html);
        QFETCH(QString, title);
        QCOMPARE(WR::title(html), title);
        // Holding the oracle to the same fixed answers gives meaning to the tests that only
        // compare the two with each other.
        QCOMPARE(oracle::websiteTitle(html), title);
    }

    void text_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("list with an empty item") << QStringLiteral("<ul><li>One</li><li></li></ul>") << QStringLiteral("- One");
        // "<link" begins with "<li", so matching on the prefix alone would put a list dash in
        // front of "Hi".
        QTest::newRow("link in the head") << QStringLiteral("<head><link rel=\"icon\">\n</head><p>Hi</p>")
                                          << QStringLiteral("Hi");
        // The "a<b" inside the script must not be read as a tag, and "<STYLE>" has to pair with
        // "</style>" despite the difference in case.
        QTest::newRow("hidden elements") << QStringLiteral("<script>if (a<b) x();</script><STYLE>p{}</style>"
                                                           "<svg><path/></svg>Shown<!-- not -->")
                                         << QStringLiteral("Shown");
        // Two &nbsp; and a space shrink to one space. The br, the closing P and the closing h2
        // each end a line, but the opening h2 doesn't, or a blank line would stand between c and
        // d. The no-break space at the end is trimmed.
        QTest::newRow("breaks and blanks") << QStringLiteral("a&nbsp;&nbsp; b<br/>c</P><h2>d</h2 >\t e \u00A0")
                                           << QStringLiteral("a b\nc\nd\ne");
        // Three closing divs make three line breaks with blanks between them. They come down to
        // two breaks, which is one blank line.
        QTest::newRow("blank lines collapse") << QStringLiteral("x</div> </div> </div>y") << QStringLiteral("x\n\ny");
    }

    void text()
    {
        QFETCH(QString, html);
        QFETCH(QString, text);
        QCOMPARE(WR::text(html), text);
        QCOMPARE(oracle::websiteText(html), text);
    }

    void scannerAgreesWithThePatterns_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("page") << QStringLiteral(
            "<!doctype html><html><head><meta charset=utf-8><title>Acme &amp; Co</title>"
            "<script src=a.js></script><script>var s = '</scr' + 'ipt>';</script><style>.x{}</style></head>"
            "<body><header><nav><ul><li><a href=\"/about\">About</a></li><li class=x><a href='/team'>Team</a>"
            "</ul></nav></header><!-- hero --><section><h1>We make &ldquo;things&rdquo;</h1><p>Since 1999&hellip;"
            "<br>Oslo &ndash; Bergen</p><template><p>hidden</p></template><noscript>JS!</noscript></section>"
            "<table><tr><td>a</td><td>b</td></tr></table><iframe src=x></iframe><footer>&copy; Acme</footer>"
            "<p>< not a tag</p><p>a <b>bold</b> claim &#39;quoted&#39;</p></body></html>");
        // Nothing that opens here is ever closed: neither the comment, the script, nor the last
        // two tags. Both sides must settle on the same reading of the leftovers.
        QTest::newRow("unclosed pieces") << QStringLiteral("<p>a<!-- open <script> x <li b <title t");
        // "svgx" starts like the hidden element svg but is another name, and a real "</svg>"
        // stands inside it.
        QTest::newRow("nested oddities") << QStringLiteral("<<b>>x</ li><li>y<br / ><BR/><svgx>z</svg>w</svgx>");
        // h7 and h0 lie just outside the heading levels h1 to h6, and the closing h3 has no
        // opening tag.
        QTest::newRow("headings") << QStringLiteral("<h7>a</h7><h6>b</h6><h0>c</h0></h3 >d");
    }

    void scannerAgreesWithThePatterns()
    {
        QFETCH(QString, html);
        // Shows agreement only. If both sides made the same mistake this would still pass, so
        // exact results belong in text_data and title_data.
        QCOMPARE(WR::text(html), oracle::websiteText(html));
        QCOMPARE(WR::title(html), oracle::websiteTitle(html));
    }

    void hostilePagesAreLinear_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("unclosed tags") << QStringLiteral("<a") << qsizetype(3'000'000);
        QTest::newRow("unclosed comments") << QStringLiteral("<!--") << qsizetype(3'000'000);
        QTest::newRow("unclosed scripts") << QStringLiteral("<script>") << qsizetype(1'000'000);
        QTest::newRow("list items") << QStringLiteral("<li") << qsizetype(1'000'000);
        QTest::newRow("titles") << QStringLiteral("<title>") << qsizetype(1'000'000);
        QTest::newRow("breaks") << QStringLiteral("< br ") << qsizetype(1'000'000);
    }

    void hostilePagesAreLinear()
    {
        // Megabytes of one unit: a quadratic scan would not finish within
        // the test's time-out.
        QFETCH(QString, unit);
        QFETCH(qsizetype, size);
        // The division rounds down, so the page may fall slightly short of the size: "<li" gives
        // 333,333 copies, or 999,999 characters.
        const QString html = unit.repeated(size / unit.size());
        const QString text = WR::text(html);
        // The exact text isn't pinned for these pages. The check is only that stripping never
        // makes a page longer.
        QVERIFY(text.size() <= html.size());
        // No unit contains a closing title tag, so even a page made of opening title tags has no
        // title.
        QCOMPARE(WR::title(html), QString());
    }

    // ---- links, keys and files --------------------------------------------

    void links()
    {
        // The result is ranked, not in page order: /blog/post is the first link but comes last.
        // /About and /about/ count as /about again and add nothing. Links to other hosts, the shop
        // subdomain, mail and ftp addresses, the JSON file and the base page itself are left out.
        const QUrl base(QStringLiteral("https://www.acme.no/"));
        const QString html = QStringLiteral(
            "<a href=\"/blog/post\"> <a href='/about'> <a href=\"/about/team\"> <a href = \"/about/\">"
            "<a href=\"https://www.acme.no/About\"><a href=\"/products.json\"><a href=\"/team\"><a href=\"#top\">"
            "<a href=\"https://other.no/about\"><a href=\"https://shop.acme.no/\"><a href=\"mailto:a@acme.no\">"
            "<a href=\"https://acme.no/pricing#plans\"><a href=\"ftp://acme.no/x\"><a HREF=\"/careers\">"
            "<a href=\"/\">");
        // Site host as typed without "www.": the redirected base keeps counting.
        QCOMPARE(paths(WR::links(html, base, QStringLiteral("acme.no"))),
                 (QStringList {QStringLiteral("/about/team"), QStringLiteral("/about"), QStringLiteral("/team"),
                               QStringLiteral("/blog/post")}));
    }

    void keysAndStems()
    {
        QCOMPARE(WR::pageKey(QUrl(QStringLiteral("http://WWW.Acme.no:8080/About/?q=1#x"))), QStringLiteral("acme.no/about"));
        QCOMPARE(WR::pageKey(QUrl(QStringLiteral("https://acme.no/about"))), QStringLiteral("acme.no/about"));
        QCOMPARE(WR::fileStem(QUrl(QStringLiteral("https://acme.no/"))), QStringLiteral("home"));
        // The path is used in its encoded form: the percent sign of "%20" turns into a dash and
        // the digits stay, giving "om-20oss". Slash, underscore and exclamation mark become dashes
        // too, including the one at the end.
        QCOMPARE(WR::fileStem(QUrl(QStringLiteral("https://acme.no/Om%20oss/Team_2!"))), QStringLiteral("om-20oss-team-2-"));
        // Eighty letters are cut to 60, which keeps file names bounded however long the address
        // is.
        QCOMPARE(WR::fileStem(QUrl(QStringLiteral("https://acme.no/") + QString(80, u'a'))).size(), 60);
        // Slashes alone don't make a page path; something else has to follow them.
        QVERIFY(WR::hasPagePath(QUrl(QStringLiteral("https://acme.no//about"))));
        QVERIFY(!WR::hasPagePath(QUrl(QStringLiteral("https://acme.no//"))));
        QCOMPARE(displayHost(QUrl(QStringLiteral("https://WWW.Acme.no/x"))), QStringLiteral("acme.no"));
        // An address without a host falls back to the whole address in lower case.
        QCOMPARE(displayHost(QUrl(QStringLiteral("file:///Tmp/x"))), QStringLiteral("file:///tmp/x"));
    }

    void writePages()
    {
        QTemporaryDir temporary;
        // Neither "pages" nor "today" exists yet, so writePages has to create both levels.
        const QString folder = temporary.filePath(QStringLiteral("pages/today"));
        // /about-us and /about/us both reduce to the stem "about-us", so the second file gets
        // "-2". The returned names keep the order of the pages, which is why files[2] below is the
        // home page.
        const QList<WR::Page> pages {
            {QUrl(QStringLiteral("https://acme.no/about-us")), QStringLiteral("About"), QStringLiteral("We are.")},
            {QUrl(QStringLiteral("https://acme.no/about/us")), QStringLiteral("Us"), QStringLiteral("Still us.")},
            {QUrl(QStringLiteral("https://acme.no/")), QStringLiteral("Home"), QStringLiteral("Welcome \u2014 hei")},
        };
        const QStringList files = WR::writePages(pages, folder);
        QStringList names;
        for (const QString &file : files)
            names.append(QFileInfo(file).fileName());
        QCOMPARE(names, (QStringList {QStringLiteral("website-about-us.md"), QStringLiteral("website-about-us-2.md"),
                                      QStringLiteral("website-home.md")}));
        QFile home(files[2]);
        QVERIFY(home.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(home.readAll()),
                 QStringLiteral("Source: https://acme.no/\nTitle: Home\n\nWelcome \u2014 hei"));

        // A plain file stands where a parent folder would be needed, so creating "sub" below it
        // must fail, and the failure must surface as an exception.
        QFile blocker(temporary.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        QVERIFY_THROWS_EXCEPTION(PlatformError, WR::writePages(pages, blocker.fileName() + QStringLiteral("/sub")));
    }

    // ---- reading a site over HTTP -----------------------------------------

    void readsTheSite()
    {
        FakeSite site;
        // /missing has no route and so answers 404. The link order here differs from the expected
        // fetch order, which comes from the ranking.
        site.html(QStringLiteral("/"),
                  QStringLiteral("<title>Acme</title><p>Home</p><a href=\"/redirect-home\"><a href=\"/about\">"
                                 "<a href=\"/empty-about\"><a href=\"/missing\"><a href=\"/blog/post\">"
                                 "<a href=\"/about/team\"><a href=\"/products.json\">"));
        site.html(QStringLiteral("/about"), QStringLiteral("<title>About</title>About us"));
        site.html(QStringLiteral("/about/team"), QStringLiteral("<title>Team</title>The team"));
        site.html(QStringLiteral("/empty-about"), QStringLiteral("<script>x</script><!-- nothing -->"));
        site.html(QStringLiteral("/blog/post"), QStringLiteral("A post"));
        site.redirect(QStringLiteral("/redirect-home"), "/");
        QNetworkAccessManager network;

        // With a limit of 3 the first page counts as one, leaving room for the two best-ranked
        // links. The request log below shows that nothing beyond those three was fetched.
        const auto few = test::awaited(WR::read(site.url(QStringLiteral("/")), 3, network, quick()));
        QCOMPARE(paths([&] {
                     QList<QUrl> urls;
                     for (const auto &page : few)
                         urls.append(page.url);
                     return urls;
                 }()),
                 (QStringList {QStringLiteral("/"), QStringLiteral("/about/team"), QStringLiteral("/about")}));
        QCOMPARE(few[0].title, QStringLiteral("Acme"));
        QCOMPARE(few[1].text, QStringLiteral("Team The team")); // the title is text too
        QCOMPARE(site.requests(), (QStringList {QStringLiteral("/"), QStringLiteral("/about/team"), QStringLiteral("/about")}));
        QCOMPARE(site.userAgents().first(), QByteArray("Wenlo/1.0 (company knowledge onboarding)"));

        // The limit of 8 is never reached, so the reader works through its candidates and returns
        // the four pages that remain.
        const auto all = test::awaited(WR::read(site.url(QStringLiteral("/")), 8, network, quick()));
        QStringList allPaths;
        for (const auto &page : all)
            allPaths.append(page.url.path());
        // The empty page is fetched but left out; the redirect to the first
        // page is dropped; the 404 is skipped.
        QCOMPARE(allPaths, (QStringList {QStringLiteral("/"), QStringLiteral("/about/team"), QStringLiteral("/about"),
                                         QStringLiteral("/blog/post")}));

        // The site's log keeps growing over all reads in this test, so only the difference counts.
        // A limit of 1 costs a single request, with no link followed.
        const int before = int(site.requests().size());
        QCOMPARE(test::awaited(WR::read(site.url(QStringLiteral("/")), 1, network, quick())).size(), 1);
        QCOMPARE(site.requests().size(), before + 1);
    }

    void followsRedirects()
    {
        FakeSite site;
        site.redirect(QStringLiteral("/old"), "/new");
        site.html(QStringLiteral("/new"), QStringLiteral("<title>New</title>Moved here"));
        QNetworkAccessManager network;
        const auto pages = test::awaited(WR::read(site.url(QStringLiteral("/old")), 1, network, quick()));
        QCOMPARE(pages.size(), 1);
        // A page carries the address it was finally loaded from, not the one that was asked for.
        QCOMPARE(pages.first().url, site.url(QStringLiteral("/new")));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("detail"); // %1: the requested address
        QTest::newRow("404") << QStringLiteral("/missing") << QStringLiteral("fetch_failed") << QStringLiteral("Couldn't load %1.");
        // This route answers with status 200, so the content type alone causes the failure.
        QTest::newRow("pdf") << QStringLiteral("/doc") << QStringLiteral("not_html") << QStringLiteral("%1 isn't a web page.");
        QTest::newRow("redirect to ftp") << QStringLiteral("/to-ftp") << QStringLiteral("fetch_failed")
                                         << QStringLiteral("Couldn't load %1.");
        // The path redirects to itself, so the read has to give up on its own and report a
        // failure.
        QTest::newRow("redirect loop") << QStringLiteral("/loop") << QStringLiteral("fetch_failed")
                                       << QStringLiteral("Couldn't load %1.");
    }

    // Here the very first page fails, which fails the whole read. In readsTheSite a linked page
    // that fails is merely skipped.
    void failures()
    {
        QFETCH(QString, path);
        QFETCH(QString, code);
        QFETCH(QString, detail);
        FakeSite site;
        site.page(QStringLiteral("/doc"), "%PDF-1.7", {{"Content-Type", "application/pdf"}});
        site.redirect(QStringLiteral("/to-ftp"), "ftp://127.0.0.1/file");
        site.redirect(QStringLiteral("/loop"), "/loop");
        QNetworkAccessManager network;
        const QUrl address = site.url(path);
        // The port is known only once the site is listening, so the rows hold %1 and the full
        // address is filled in here.
        expectServerError(test::outcomeOf(WR::read(address, 8, network, quick())), code,
                          detail.arg(address.toString()));
    }

    void refusesOtherAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("ftp") << QStringLiteral("ftp://acme.no/");
        QTest::newRow("mailto") << QStringLiteral("mailto:post@acme.no");
        // The scheme is acceptable here but the host is empty, so checking the scheme alone
        // wouldn't catch it.
        QTest::newRow("no host") << QStringLiteral("http:///about");
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd");
    }

    void refusesOtherAddresses()
    {
        QFETCH(QString, address);
        QNetworkAccessManager network;
        expectServerError(test::outcomeOf(WR::read(QUrl(address), 8, network, quick())), QStringLiteral("bad_url"),
                          QStringLiteral("Enter a web address like https://example.com."));
    }

    void bodies()
    {
        FakeSite site;
        // A body cut at the limit leaves the comment unclosed.
        QByteArray huge = "<!--" + QByteArray(WR::maxBodyBytes, 'a') + "-->visible";
        site.page(QStringLiteral("/huge"), huge);
        site.page(QStringLiteral("/empty"), QByteArray());
        site.page(QStringLiteral("/typeless"), "plain <b>words</b>", {});
        site.page(QStringLiteral("/broken"), "caf\xC3 \xFF ok");
        site.hang(QStringLiteral("/slow"));
        QNetworkAccessManager network;

        const auto hugePages = test::awaited(WR::read(site.url(QStringLiteral("/huge")), 1, network, quick()));
        QCOMPARE(hugePages.size(), 1);
        // The first maxBodyBytes bytes hold the opener and a run of "a", but neither the closing
        // mark nor "visible". An unclosed comment stays as text. Without the cut the comment would
        // close and the text would be just "visible".
        QVERIFY(hugePages.first().text.startsWith(QStringLiteral("<!--aaaa")));
        // A second limit applies to the extracted text, separate from the one on the bytes
        // received.
        QCOMPARE(hugePages.first().text.size(), WR::maxTextCharacters);

        // A page with no text gives an empty list, not an error, even when it is the only page.
        QVERIFY(test::awaited(WR::read(site.url(QStringLiteral("/empty")), 1, network, quick())).isEmpty());
        // This route sends no Content-Type at all. A missing type is read as HTML, unlike the PDF
        // type in failures().
        QCOMPARE(test::awaited(WR::read(site.url(QStringLiteral("/typeless")), 1, network, quick())).first().text,
                 QStringLiteral("plain words"));
        // 0xC3 opens a two-byte sequence that the following space breaks off, and 0xFF never
        // occurs in UTF-8. Each becomes one replacement character and the text around them
        // survives.
        QCOMPARE(test::awaited(WR::read(site.url(QStringLiteral("/broken")), 1, network, quick())).first().text,
                 QStringLiteral("caf\uFFFD \uFFFD ok"));

        const auto slow = test::outcomeOf(WR::read(site.url(QStringLiteral("/slow")), 1, network, quick()));
        // Running out of time is reported as unreachable, not as a server error with a code.
        QVERIFY2(slow.error && slow.error->errorCase() == WenloError::Case::unreachable, qPrintable(slow.describe()));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the generated .moc has to be included after it.
WENLO_TEST_MAIN(TestGuidanceWebsite)
#include "tst_guidance_website.moc"
