/*
 * Builds the address a web sign-in starts from and turns the callback into a grant or a thrown
 * IdentityError. The caller makes one verifier, gives it to startURL, which sends only its hash,
 * and later hands the same verifier to grant, which pairs it with the returned code. Nothing is
 * kept between those calls, so the caller holds the verifier meanwhile.
 */
#include "SignIn.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUrlQuery>

#include <array>

namespace wenlo {

std::optional<QString> IdentityError::rejectedMessage() const
{
    if (m_case == Case::rejected)
        return m_message;
    return std::nullopt;
}

QString IdentityError::message() const
{
    switch (m_case) {
    case Case::rejected:
        return m_message;
    case Case::canceled:
        return KitText::tr("Sign-in was canceled.");
    case Case::invalidResponse:
        return KitText::tr("The sign-in sent an unexpected response.");
    }
    return {};
}

const char *IdentityError::what() const noexcept
{
    // The returned pointer needs bytes that outlive this call, so the text is kept in m_what,
    // which is mutable because what() is const.
    return cachedUtf8(m_what, [this] { return message(); });
}

namespace WebSignIn {

namespace {

QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

QString callbackScheme()
{
    return QStringLiteral("no.wenlo.app");
}

QString makeVerifier()
{
    // Eight words of four bytes give the 32 bytes; base64 makes 44 characters of them, the last
    // one padding that base64Url drops.
    std::array<quint32, 8> words {};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return base64Url(QByteArray(reinterpret_cast<const char *>(words.data()), sizeof(words)));
}

QString codeChallenge(const QString &verifier)
{
    // Hashes the verifier's characters as sent, not the 32 bytes they encode.
    return base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
}

QUrl startURL(const QUrl &serverURL, const QString &providerID, const QString &verifier)
{
    if (!serverURL.isValid())
        throw IdentityError::invalidResponse();
    QUrl url = serverURL;
    // A server at "/app" gives "/app/v1/auth/x/start" for the provider "x"; an empty path gains
    // its leading slash here.
    QString path = url.path();
    if (!path.endsWith(u'/'))
        path += u'/';
    // Decoded mode: a question mark or a space in the id is encoded, so the
    // id stays in the path.
    path += QStringLiteral("v1/auth/") + providerID + QStringLiteral("/start");
    url.setPath(path, QUrl::DecodedMode);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("code_challenge"), codeChallenge(verifier));
    url.setQuery(query);
    url.setFragment(QString());
    if (!url.isValid())
        throw IdentityError::invalidResponse();
    return url;
}

std::optional<QString> queryValue(const QString &name, const QUrl &url)
{
    if (!url.hasQuery())
        return std::nullopt;
    // Split by hand: QUrlQuery cannot tell "error" from "error=".
    const QString query = url.query(QUrl::FullyEncoded);
    // Items are split before decoding, so an encoded separator stays in its value: "a%26b" reads
    // as "a&b".
    for (const QString &item : query.split(u'&')) {
        const qsizetype equals = item.indexOf(u'=');
        const QString itemName = QUrl::fromPercentEncoding(item.left(equals < 0 ? item.size() : equals).toUtf8());
        if (itemName != name)
            continue;
        // A bare name ends the search: "code&code=7" gives no value, while "code=" gives an empty
        // one.
        if (equals < 0)
            return std::nullopt;
        return QUrl::fromPercentEncoding(item.mid(equals + 1).toUtf8());
    }
    return std::nullopt;
}

SignInGrant grant(const QUrl &callback, const QString &verifier)
{
    // The error is read first, so a callback with both an error and a code fails.
    if (const std::optional<QString> error = queryValue(QStringLiteral("error"), callback)) {
        const std::optional<QString> description = queryValue(QStringLiteral("error_description"), callback);
        // Only a bare access_denied counts as the person backing out; with a description it is
        // rejected, so that the text is shown.
        if (*error == u"access_denied" && !description)
            throw IdentityError::canceled();
        if (description)
            throw IdentityError::rejected(*description);
        throw IdentityError::rejected(KitText::tr("Signing in didn't work (%1). Try again.").arg(*error));
    }
    const std::optional<QString> code = queryValue(QStringLiteral("code"), callback);
    if (!code || code->isEmpty())
        throw IdentityError::invalidResponse();
    return SignInGrant {*code, verifier};
}

} // namespace WebSignIn

} // namespace wenlo
