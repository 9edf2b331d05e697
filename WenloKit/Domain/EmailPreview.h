#pragma once

// An e-mail that the assistant proposes to write, its JSON text, and the
// outcome of saving it as a draft in the user's mailbox.

#include "WenloKit/Support/Hashing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace wenlo {

struct EmailPreview {
    std::optional<QUuid> proposalID;
    std::optional<QUuid> revises;
    QString threadID; // empty when the e-mail starts a new thread
    QStringList to;
    QStringList cc;
    QString subject;
    QString body;
    bool reply = false;
    QString signature;
    bool includesSignature = true;

    // Compact JSON with the field names as keys; absent ids are left out and
    // ids are written in upper case.
    QByteArray toJSON() const;

    // Reads the written form and the e-mail proposal tool's form
    // ("email_proposal_id", "thread_id", which win over the camelCase keys).
    // Gives nothing for anything but a JSON object with a string "body",
    // for a value of the wrong type and for an id that is not a UUID.
    static std::optional<EmailPreview> fromJSON(QByteArrayView json);
    static std::optional<EmailPreview> fromJSON(const QByteArray &json) { return fromJSON(QByteArrayView(json)); }
    static std::optional<EmailPreview> fromJSON(const QString &json);

    bool operator==(const EmailPreview &) const = default;
};

inline size_t qHash(const EmailPreview &e, size_t seed = 0)
{
    return hashAll(seed, e.proposalID, e.revises, e.threadID, e.to, e.cc, e.subject, e.body, e.reply, e.signature,
                   e.includesSignature);
}

struct SavedEmailDraft {
    std::optional<QUrl> url; // where the saved draft opens in the mailbox
    bool replaced = false;   // an earlier saved draft was replaced

    bool operator==(const SavedEmailDraft &) const = default;
};

inline size_t qHash(const SavedEmailDraft &d, size_t seed = 0)
{
    return hashAll(seed, d.url, d.replaced);
}

} // namespace wenlo
