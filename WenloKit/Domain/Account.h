#pragma once

// The workspace, the signed-in account with its role and clearance, and the
// workspace's API keys.

#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace wenlo {

// In declaration order, which is also the rank from least to most rights.
enum class Role { viewer, editor, admin, owner };

constexpr auto enumTable(Role)
{
    return std::array {EnumName {Role::viewer, QStringView(u"viewer")}, EnumName {Role::editor, QStringView(u"editor")},
                       EnumName {Role::admin, QStringView(u"admin")}, EnumName {Role::owner, QStringView(u"owner")}};
}

// The localised display name ("Viewer", "Editor", "Admin", "Owner").
QString roleLabel(Role role);

constexpr bool isAdminOrOwner(Role role)
{
    return role == Role::admin || role == Role::owner;
}

// Whether a user with `role` may hand out `other`: roles at or below their own.
constexpr bool canAssign(Role role, Role other)
{
    return role >= other;
}

// Ordered: public before internal before restricted; cases compare by it.
enum class Sensitivity { public_, internal, restricted };

constexpr auto enumTable(Sensitivity)
{
    return std::array {EnumName {Sensitivity::public_, QStringView(u"public")},
                       EnumName {Sensitivity::internal, QStringView(u"internal")},
                       EnumName {Sensitivity::restricted, QStringView(u"restricted")}};
}

// A sensitivity described as who can see it; the same texts as the entry
// visibilities' titles and explanations.
QString visibilityTitle(Sensitivity sensitivity);
QString visibilityExplanation(Sensitivity sensitivity);

struct Workspace {
    // One row of the table of supported content languages.
    struct ContentLanguage {
        QString code;
        QString name; // English, never localised

        bool operator==(const ContentLanguage &) const = default;
    };

    QUuid id;
    QString slug;
    QString name;
    bool requireApproval = false;
    QString contentLanguage;

    bool operator==(const Workspace &) const = default;

    // The supported content languages, in the order they are offered.
    static const QList<ContentLanguage> &contentLanguages();

    // The English name of contentLanguage, or the code itself when the table
    // does not hold it (codes compare exactly, case-sensitively).
    QString contentLanguageName() const;
};

inline size_t qHash(const Workspace &w, size_t seed = 0)
{
    return hashAll(seed, w.id, w.slug, w.name, w.requireApproval, w.contentLanguage);
}

// The content language proposed for a new workspace, from the system's
// preferred languages (most preferred first); "en" when none is supported.
QString preferredContentLanguage(const QStringList &preferredLanguages = QLocale::system().uiLanguages());

struct Account {
    Workspace workspace;
    std::optional<QString> userName;
    std::optional<QString> userEmail;
    Role role = Role::viewer;
    Sensitivity clearance = Sensitivity::public_;
    std::optional<QUuid> keyID;

    bool operator==(const Account &) const = default;
};

inline size_t qHash(const Account &a, size_t seed = 0)
{
    return hashAll(seed, a.workspace, a.userName, a.userEmail, a.role, a.clearance, a.keyID);
}

struct APIKey {
    // No wire names of their own: the server interface maps its kinds onto these.
    enum class Kind { key, session, aiTool };

    QUuid id;
    QString name;
    std::optional<QUuid> userID;
    Role role = Role::viewer;
    std::optional<QDateTime> lastUsedAt;
    bool isRevoked = false;
    Kind kind = Kind::key;

    bool operator==(const APIKey &) const = default;

    bool isSession() const { return kind == Kind::session; }
};

inline size_t qHash(const APIKey &k, size_t seed = 0)
{
    return hashAll(seed, k.id, k.name, k.userID, k.role, k.lastUsedAt, k.isRevoked, k.kind);
}

// A new key with its secret, which the server gives only once.
struct CreatedAPIKey {
    APIKey key;
    QString secret;

    bool operator==(const CreatedAPIKey &) const = default;
};

inline size_t qHash(const CreatedAPIKey &k, size_t seed = 0)
{
    return hashAll(seed, k.key, k.secret);
}

} // namespace wenlo
