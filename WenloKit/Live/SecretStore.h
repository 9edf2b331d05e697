#pragma once

// The one secret the application keeps: the API key for the server. It lives
// in the desktop's Secret Service (KeychainStore), never in a file or the
// settings; InMemorySecretStore keeps it in memory for tests and the sample
// workspace.

#include <QString>

#include <exception>
#include <memory>
#include <mutex>
#include <optional>

namespace wenlo {

// Synchronous; every operation may fail.
class SecretStore
{
public:
    virtual ~SecretStore() = default;
    // The stored key, or none when nothing is stored.
    virtual std::optional<QString> readSecret() = 0;
    // Stores the key, replacing any stored one.
    virtual void saveSecret(const QString &secret) = 0;
    // Removes the key; nothing stored is no failure.
    virtual void deleteSecret() = 0;
};

// A failed call to the Secret Service, with the service's own code and
// message. Its text never holds the secret.
class KeychainError : public std::exception
{
public:
    // The code when no Secret Service answers at all.
    static constexpr int noService = -1;

    KeychainError(int status, QString systemMessage);

    int status() const { return m_status; }
    // "Keychain error <status>: <the system's message>".
    QString message() const;
    const char *what() const noexcept override;

    bool operator==(const KeychainError &other) const { return m_status == other.m_status; }

private:
    int m_status;
    QString m_systemMessage;
    mutable QByteArray m_what;
};

// The key as an item of the user's default Secret Service collection, under
// our own schema with the attributes service and account, labelled
// "Wenlo API key". Without a reachable Secret Service every operation throws
// KeychainError; there is no other place it falls back to.
class KeychainStore final : public SecretStore
{
public:
    // The application's own service name and the account "api-key".
    KeychainStore();
    KeychainStore(QString service, QString account);
    ~KeychainStore() override;

    const QString &service() const { return m_service; }
    const QString &account() const { return m_account; }

    // The label a new item gets.
    static QString itemLabel();

    std::optional<QString> readSecret() override;
    void saveSecret(const QString &secret) override;
    void deleteSecret() override;

private:
    QString m_service;
    QString m_account;
};

// Never fails; safe to use from any thread.
class InMemorySecretStore final : public SecretStore
{
public:
    explicit InMemorySecretStore(std::optional<QString> secret = std::nullopt);

    std::optional<QString> readSecret() override;
    void saveSecret(const QString &secret) override;
    void deleteSecret() override;

private:
    std::mutex m_lock;
    std::optional<QString> m_secret;
};

} // namespace wenlo
