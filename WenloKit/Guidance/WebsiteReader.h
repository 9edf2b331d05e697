#pragma once

// Reads a company's public web pages straight from its website, without the
// server, and turns each into plain text for the assistant; writes them as
// page files that a conversation can attach.
//
// Pages are fetched one after another through the application's network
// access manager, on the calling thread (the main thread): waiting never
// blocks it, and the text of a page is extracted by a forward scanner in
// time linear in the page's size.

#include "WenloKit/Support/Hashing.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;

namespace wenlo {

namespace WebsiteReader {

struct Page {
    QUrl url;     // where the page was finally served from
    QString title;
    QString text; // at most maxTextCharacters

    bool operator==(const Page &) const = default;
};

inline size_t qHash(const Page &p, size_t seed = 0)
{
    return hashAll(seed, p.url, p.title, p.text);
}

inline constexpr qint64 maxBodyBytes = 3'000'000;
inline constexpr qsizetype maxTextCharacters = 60'000;
inline constexpr qsizetype maxStemCharacters = 60;

// The product's limits; tests shorten the time-out.
struct Options {
    // The longest a request may wait without receiving anything.
    std::chrono::milliseconds timeout {15'000};
    // Redirects followed for one page; each must stay on http or https.
    int maxRedirects = 10;
};

// The pages of the site at `address`, the first page first, at most
// `maxPages`, pages without text left out. Throws WenloError::server with
// the code "bad_url" (not an http or https address with a host),
// "fetch_failed" (a status outside 2xx, or a redirect elsewhere than http
// or https) or "not_html" when the first page fails so, and
// WenloError::unreachable when the transport fails; a later page that fails
// is skipped.
QCoro::Task<QList<Page>> read(QUrl address, int maxPages, QNetworkAccessManager &network, Options options = {});

// Whether the path has a non-empty component: the address names a page.
bool hasPagePath(const QUrl &url);

// Writes "website-<stem>.md" per page into `folder` (made when missing) and
// returns the files' paths in page order. Throws PlatformError (fileSystem);
// files written before a failure remain.
QStringList writePages(const QList<Page> &pages, const QString &folder);

// ---- the steps of a reading, for tests ---------------------------------

// The decoded, trimmed content of the first title element; empty without one.
QString title(QStringView html);
// The page's readable text (not cut).
QString text(QStringView html);
// The same-site links worth reading, best first.
QList<QUrl> links(QStringView html, const QUrl &base, const QString &siteHost);
// One key per page: host without "www." and path without trailing "/",
// lower-cased; scheme, port, query and fragment play no part.
QString pageKey(const QUrl &url);
// The file-name stem of a page: its path components joined with "-".
QString fileStem(const QUrl &url);
// The named and decimal character references replaced.
QString decodeReferences(QString text);

} // namespace WebsiteReader

// The site as shown: the host (else the whole address), lower-cased,
// without a leading "www.".
QString displayHost(const QUrl &url);

} // namespace wenlo
