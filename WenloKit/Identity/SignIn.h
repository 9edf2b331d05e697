#pragma once

// The web sign-in: the providers a server offers, the grant a sign-in gives
// back, its failures, the sheet that shows the provider's page, and the pure
// steps around it (proof key, start address, reading the callback).

#include "WenloKit/Support/Hashing.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <exception>
#include <optional>
#include <variant>

namespace wenlo {

struct SignInProvider {
    QString id;
    QString name;

    bool operator==(const SignInProvider &) const = default;
};

inline size_t qHash(const SignInProvider &p, size_t seed = 0)
{
    return hashAll(seed, p.id, p.name);
}

// The one-time code from the server and the verifier only this sign-in knows.
struct SignInGrant {
    QString code;
    QString verifier;

    bool operator==(const SignInGrant &) const = default;
};

inline size_t qHash(const SignInGrant &g, size_t seed = 0)
{
    return hashAll(seed, g.code, g.verifier);
}

class IdentityError : public std::exception
{
public:
    enum class Case { rejected, canceled, invalidResponse };

    static IdentityError rejected(QString message) { return IdentityError(Case::rejected, std::move(message)); }
    static IdentityError canceled() { return IdentityError(Case::canceled, {}); }
    static IdentityError invalidResponse() { return IdentityError(Case::invalidResponse, {}); }

    Case errorCase() const { return m_case; }
    // The message of `rejected`, else none.
    std::optional<QString> rejectedMessage() const;

    // The user-facing text, for the current locale.
    QString message() const;
    const char *what() const noexcept override;

    bool operator==(const IdentityError &other) const { return m_case == other.m_case && m_message == other.m_message; }

private:
    IdentityError(Case errorCase, QString message)
        : m_case(errorCase)
        , m_message(std::move(message))
    {
    }

    Case m_case;
    QString m_message;
    mutable QByteArray m_what;
};

// Shows a provider's sign-in page and waits for the grant. Fails with
// IdentityError: canceled when the person closes it or it is cancelled,
// rejected with a message when it fails otherwise, invalidResponse for a
// malformed answer.
class SignInSheet : public QObject
{
    Q_OBJECT
public:
    virtual QCoro::Task<SignInGrant> presentSignIn(QUrl serverURL, QString providerID) = 0;
    // Gives up the sign-in that waits for the person, which then fails as
    // canceled. A sheet the person closes by itself needs nothing here.
    virtual void cancel() { }

Q_SIGNALS:
    // Something came back that is not the answer of a sign-in that waits (a
    // stale or forged callback) and was refused; `message` tells the person.
    // A sign-in that waits goes on waiting.
    void callbackRefused(const QString &message);
};

// The pure steps of a web sign-in with an S256 proof key.
namespace WebSignIn {

// The application's own URL scheme, to which the web flow returns.
QString callbackScheme();

// 32 random bytes from the system's secure source, base64url without
// padding: 43 characters.
QString makeVerifier();
// The S256 challenge of a verifier: base64url of its SHA-256, no padding.
QString codeChallenge(const QString &verifier);

// The provider's start address on the server: the server's path, then
// "v1/auth/<provider>/start", with the challenge as the only query item.
// Throws IdentityError::invalidResponse when it cannot be formed.
QUrl startURL(const QUrl &serverURL, const QString &providerID, const QString &verifier);

// The grant in a callback URL, or the failure it reports. Only the query is
// read.
SignInGrant grant(const QUrl &callback, const QString &verifier);

// The value of the first query item with exactly that name; an item without
// a value counts as missing.
std::optional<QString> queryValue(const QString &name, const QUrl &url);

} // namespace WebSignIn

} // namespace wenlo
