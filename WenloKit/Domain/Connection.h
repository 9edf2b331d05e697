#pragma once

// The tools a workspace can connect, its connections to them with the state
// of their syncs, and the documents those connections delivered.

#include "WenloKit/Domain/Account.h"
#include "WenloKit/Support/Clock.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace wenlo {

// A tool that the server can connect, identified by its kind key.
struct Connector
{
    QString kind;
    QString name;
    QString summary;
    bool signsIn = false;
    bool usesToken = false;
    bool syncsRecords = false;
    bool isPersonal = false;

    bool operator==(const Connector &) const = default;
};

inline size_t qHash(const Connector &c, size_t seed = 0)
{
    return hashAll(seed, c.kind, c.name, c.summary, c.signsIn, c.usesToken, c.syncsRecords, c.isPersonal);
}

// A folder of a tool; for a mailbox, a label.
struct SourceFolder
{
    QString id;
    QString name;
    bool hasChildren = false;

    bool operator==(const SourceFolder &) const = default;
};

inline size_t qHash(const SourceFolder &f, size_t seed = 0)
{
    return hashAll(seed, f.id, f.name, f.hasChildren);
}

// How far the sync that runs now has got.
struct SyncProgress
{
    QString kind; // as the server names the items, words joined by "_"
    qint64 done = 0;
    std::optional<qint64> expected;
    std::optional<qint64> secondsLeft;

    // "1,204 of 5,000 SKUs · about 3 min left", in the current locale.
    QString text() const;

    // "less than a minute left", "about 3 min left", "about 2 hours left".
    static QString timeLeftText(qint64 seconds);

    bool operator==(const SyncProgress &) const = default;
};

inline size_t qHash(const SyncProgress &p, size_t seed = 0)
{
    return hashAll(seed, p.kind, p.done, p.expected, p.secondsLeft);
}

struct Connection
{
    enum class Status { active, paused, error };

    // The step of connecting that a connection is at. Ordered: a step before
    // chooseFolders means the connection has not finished connecting.
    enum class Setup { signIn, enterToken, chooseFolders, ready };

    QUuid id;
    QString kind;
    QString name;
    QList<SourceFolder> folders;
    Sensitivity sensitivity = Sensitivity::internal;
    Status status = Status::active;
    QString lastError;
    bool isSignedIn = false;
    bool isSyncing = false;
    qint64 documents = 0;
    qint64 records = 0;
    std::optional<QDateTime> lastSyncedAt;
    QDateTime nextSyncAt;
    bool isPersonal = false;
    std::optional<QUuid> createdBy;
    bool isTestSync = false;
    std::optional<SyncProgress> progress;
    qint64 failures = 0;
    std::optional<QDateTime> failingSince;
    QString notice;

    // The step this connection is at, given what its connector asks for.
    Setup setup(bool signsIn, bool usesToken) const;

    // The line that explains a failing connection; how long it has been
    // failing is told relative to the clock's now and time zone.
    QString problemText(const Clock &clock = Clock::system()) const;

    bool operator==(const Connection &) const = default;
};

constexpr auto enumTable(Connection::Status)
{
    using S = Connection::Status;
    return std::array { EnumName { S::active, QStringView(u"active") }, EnumName { S::paused, QStringView(u"paused") },
        EnumName { S::error, QStringView(u"error") } };
}

inline size_t qHash(const Connection &c, size_t seed = 0)
{
    return hashAll(seed, c.id, c.kind, c.name, c.folders, c.sensitivity, c.status, c.lastError, c.isSignedIn,
        c.isSyncing, c.documents, c.records, c.lastSyncedAt, c.nextSyncAt, c.isPersonal, c.createdBy, c.isTestSync,
        c.progress, c.failures, c.failingSince, c.notice);
}

// A change to a connection; an absent field leaves that part as it is.
struct ConnectionUpdate
{
    std::optional<QString> name;
    std::optional<QList<SourceFolder>> folders;
    std::optional<QList<SourceFolder>> labels;
    std::optional<Sensitivity> sensitivity;
    std::optional<bool> paused;
    bool syncEverything = false; // true ends the test sync; false changes nothing

    bool operator==(const ConnectionUpdate &) const = default;
};

inline size_t qHash(const ConnectionUpdate &u, size_t seed = 0)
{
    return hashAll(seed, u.name, u.folders, u.labels, u.sensitivity, u.paused, u.syncEverything);
}

struct SourceDocument
{
    // new_: new or changed since anyone drafted from it.
    enum class Status { new_, drafted, ignored, removed };

    QUuid id;
    QUuid connectionID;
    QString title;
    std::optional<QUrl> url;
    Sensitivity sensitivity = Sensitivity::internal;
    Status status = Status::new_;
    std::optional<QDateTime> modifiedAt;
    QDateTime syncedAt;
    bool isPersonal = false;
    bool isMail = false;

    bool operator==(const SourceDocument &) const = default;
};

constexpr auto enumTable(SourceDocument::Status)
{
    using S = SourceDocument::Status;
    return std::array { EnumName { S::new_, QStringView(u"new") }, EnumName { S::drafted, QStringView(u"drafted") },
        EnumName { S::ignored, QStringView(u"ignored") }, EnumName { S::removed, QStringView(u"removed") } };
}

inline size_t qHash(const SourceDocument &d, size_t seed = 0)
{
    return hashAll(seed, d.id, d.connectionID, d.title, d.url, d.sensitivity, d.status, d.modifiedAt, d.syncedAt,
        d.isPersonal, d.isMail);
}

// The name of the built-in symbol image of a connector kind; unknown kinds
// share a generic one. Kind keys match exactly.
QString connectorSymbol(QStringView kind);

} // namespace wenlo
