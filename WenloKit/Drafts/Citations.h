#pragma once

// Entries and business objects that an answer cites, as Markdown links of the
// application's own scheme: "wenlo://entry/<id>" and "wenlo://object/<id>".

#include "WenloKit/Support/Hashing.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace wenlo {

// One entry cited by an answer, with the link text it was cited under.
struct Citation
{
    QUuid id;
    // The link text, spaces and tabs trimmed; may be empty.
    QString title;

    bool operator==(const Citation &) const = default;
};

inline size_t qHash(const Citation &c, size_t seed = 0)
{
    return hashAll(seed, c.id, c.title);
}

namespace Citations {

// "wenlo://entry/" and the id in lower case.
QUrl entryURL(const QUuid &id);

// The id that a link names, read from the link exactly as written (QUrl
// normalises links, decoding percent-encoded characters, so the links are
// read as text): the scheme "wenlo" and the host "entry" (or "object") in
// any case, one path piece that is a UUID in either case; query and
// fragment are not looked at. None for anything else.
std::optional<QUuid> entryID(QStringView link);
std::optional<QUuid> objectID(QStringView link);

// The entries cited in a text, in the order of first citation; a later link
// to the same entry is dropped whatever its text.
QList<Citation> extract(QStringView text);

// How to cite, for the system prompt; one line.
QString instructions();

} // namespace Citations

} // namespace wenlo
