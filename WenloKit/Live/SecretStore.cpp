/*
 * Reads, writes and removes one secret, either through libsecret or in memory. KeychainStore finds
 * its item by the schema and the service and account attributes, so all three operations must pass
 * the same ones to reach the same item. Each libsecret call reports through a GError, which
 * throwIfFailed turns into a KeychainError. InMemorySecretStore offers the same operations on a
 * value guarded by a mutex.
 */
#include "SecretStore.h"

#include "WenloKit/Identity/SignIn.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

// libsecret stays in this file, out of every header.
#include <libsecret/secret.h>

namespace wenlo {

namespace {

// The attribute names here must match those passed in the calls below, and the null entry ends the
// list.
const SecretSchema &schema()
{
    // Our own schema, so that no other program's item is ever matched.
    static const SecretSchema s = {
        "no.wenlo.app.APIKey",
        SECRET_SCHEMA_NONE,
        {
            {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return s;
}

// Throws the error a libsecret call left, if any.
void throwIfFailed(GError *error)
{
    if (!error)
        return;
    // The code and message are copied out first, because g_error_free releases the error they
    // belong to.
    const int code = error->code;
    QString message = QString::fromUtf8(error->message);
    // Errors from D-Bus or from input and output count as "no service" whatever their code: a
    // G_IO_ERROR with code 1 gives status -1. Errors of other domains keep their own code.
    const bool noService = error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR;
    g_error_free(error);
    throw KeychainError(noService ? KeychainError::noService : code, message);
}

} // namespace

KeychainError::KeychainError(int status, QString systemMessage)
    : m_status(status)
    , m_systemMessage(std::move(systemMessage))
{
}

QString KeychainError::message() const
{
    const QString system = m_systemMessage.isEmpty() ? KitText::tr("Unknown error") : m_systemMessage;
    // Both values go into one arg call, so a "%1" inside the system's message is not filled in by
    // mistake. Status 0 with no message reads "Keychain error 0: Unknown error" in English.
    return KitText::tr("Keychain error %1: %2").arg(QString::number(m_status), system);
}

const char *KeychainError::what() const noexcept
{
    // The text is kept in m_what because the returned pointer must outlive this call.
    return cachedUtf8(m_what, [this] { return message(); });
}

KeychainStore::KeychainStore()
    : KeychainStore(WebSignIn::callbackScheme(), QStringLiteral("api-key"))
{
}

KeychainStore::KeychainStore(QString service, QString account)
    : m_service(std::move(service))
    , m_account(std::move(account))
{
}

KeychainStore::~KeychainStore() = default;

QString KeychainStore::itemLabel()
{
    return QStringLiteral("Wenlo API key");
}

std::optional<QString> KeychainStore::readSecret()
{
    GError *error = nullptr;
    // Named locals, so that the pointers from constData() stay valid during the call. The
    // attributes are passed as name and value pairs closed by a nullptr.
    const QByteArray service = m_service.toUtf8();
    const QByteArray account = m_account.toUtf8();
    // As bytes, not text: libsecret gives no text for bytes that are not
    // UTF-8, and those must read back with replacement characters instead.
    SecretValue *value = secret_password_lookup_binary_sync(&schema(), nullptr, &error, "service",
                                                             service.constData(), "account", account.constData(),
                                                             nullptr);
    // Checked before the value, since a null value means "nothing stored" only when there was no
    // error.
    throwIfFailed(error);
    if (!value)
        return std::nullopt;
    gsize length = 0;
    const gchar *bytes = secret_value_get(value, &length);
    // The length is passed along, so the text does not end at a zero byte. fromUtf8 copies the
    // bytes, which is why the value may be released only afterwards.
    QString text = QString::fromUtf8(bytes, qsizetype(length));
    secret_value_unref(value);
    return text;
}

void KeychainStore::saveSecret(const QString &secret)
{
    GError *error = nullptr;
    const QByteArray service = m_service.toUtf8();
    const QByteArray account = m_account.toUtf8();
    QByteArray bytes = secret.toUtf8();
    const QByteArray label = itemLabel().toUtf8();
    // Replaces the item with the same attributes when there is one.
    const gboolean stored = secret_password_store_sync(&schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                       bytes.constData(), nullptr, &error, "service",
                                                       service.constData(), "account", account.constData(), nullptr);
    // Overwrites this UTF-8 copy before throwIfFailed, which would otherwise leave by its
    // exception first. The caller's own string is not touched.
    bytes.fill('\0');
    throwIfFailed(error);
    // A refusal without a GError still has to reach the caller as a failure.
    if (!stored)
        throw KeychainError(0, QString());
}

void KeychainStore::deleteSecret()
{
    GError *error = nullptr;
    const QByteArray service = m_service.toUtf8();
    const QByteArray account = m_account.toUtf8();
    // False without an error means nothing was stored, which is no failure.
    secret_password_clear_sync(&schema(), nullptr, &error, "service", service.constData(), "account",
                               account.constData(), nullptr);
    throwIfFailed(error);
}

InMemorySecretStore::InMemorySecretStore(std::optional<QString> secret)
    : m_secret(std::move(secret))
{
}

std::optional<QString> InMemorySecretStore::readSecret()
{
    const std::lock_guard lock(m_lock);
    // The copy is made before the guard releases the lock, so a save on another thread can't
    // change it midway.
    return m_secret;
}

void InMemorySecretStore::saveSecret(const QString &secret)
{
    const std::lock_guard lock(m_lock);
    m_secret = secret;
}

void InMemorySecretStore::deleteSecret()
{
    const std::lock_guard lock(m_lock);
    // Goes back to "nothing stored". Saving an empty string is different: it reads back as a
    // present, empty secret.
    m_secret.reset();
}

} // namespace wenlo
