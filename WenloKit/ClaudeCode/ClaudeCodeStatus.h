#pragma once

// The state of the user's local Claude Code tool and of its sign-in.

#include "WenloKit/Support/Hashing.h"

#include <QDebug>
#include <QString>

#include <optional>
#include <variant>

namespace wenlo {

// The Claude account that Claude Code is signed in to, as Claude Code
// reports it.
struct ClaudeAccount
{
    std::optional<QString> email;
    std::optional<QString> plan;

    // Who the user allowed, for consent: the e-mail address, or "api-key"
    // for a Claude Code signed in with an API key (it reports no address,
    // or an empty one).
    QString identity() const;
    // An address to name the account by; an empty one names nobody.
    bool hasEmail() const { return email && !email->isEmpty(); }

    bool operator==(const ClaudeAccount &) const = default;
};

inline size_t qHash(const ClaudeAccount &account, size_t seed = 0)
{
    return hashAll(seed, account.email, account.plan);
}

class ClaudeCodeStatus
{
public:
    enum class Case { signedOut, outdated, ready, failed, checking, notInstalled };

    // Installed and runnable, not signed in.
    struct SignedOut
    {
        QString version;
        bool operator==(const SignedOut &) const = default;
    };
    // Installed and runnable, but too old to report its sign-in.
    struct Outdated
    {
        QString version;
        bool operator==(const Outdated &) const = default;
    };
    // Signed in; `subscription` is true for a Claude account rather than an
    // API key.
    struct Ready
    {
        QString version;
        bool subscription = false;
        ClaudeAccount account;
        bool operator==(const Ready &) const = default;
    };
    // Installed but not runnable; the text explains it to the user.
    struct Failed
    {
        QString text;
        bool operator==(const Failed &) const = default;
    };

    static ClaudeCodeStatus signedOut(QString version) { return ClaudeCodeStatus(SignedOut { std::move(version) }); }
    static ClaudeCodeStatus outdated(QString version) { return ClaudeCodeStatus(Outdated { std::move(version) }); }
    static ClaudeCodeStatus ready(QString version, bool subscription, ClaudeAccount account)
    {
        return ClaudeCodeStatus(Ready { std::move(version), subscription, std::move(account) });
    }
    static ClaudeCodeStatus failed(QString text) { return ClaudeCodeStatus(Failed { std::move(text) }); }
    // A check is under way; only the monitor sets this, never the engine.
    static ClaudeCodeStatus checking() { return ClaudeCodeStatus(Checking {}); }
    static ClaudeCodeStatus notInstalled() { return ClaudeCodeStatus(NotInstalled {}); }

    Case statusCase() const { return Case(m_value.index()); }
    bool isSignedOut() const { return statusCase() == Case::signedOut; }
    bool isOutdated() const { return statusCase() == Case::outdated; }
    bool isReady() const { return statusCase() == Case::ready; }
    bool isFailed() const { return statusCase() == Case::failed; }
    bool isChecking() const { return statusCase() == Case::checking; }
    bool isNotInstalled() const { return statusCase() == Case::notInstalled; }

    // The payload when the status is of that case, else null.
    const SignedOut *asSignedOut() const { return std::get_if<SignedOut>(&m_value); }
    const Outdated *asOutdated() const { return std::get_if<Outdated>(&m_value); }
    const Ready *asReady() const { return std::get_if<Ready>(&m_value); }
    const Failed *asFailed() const { return std::get_if<Failed>(&m_value); }

    // Same case and equal associated values.
    bool operator==(const ClaudeCodeStatus &other) const { return m_value == other.m_value; }

    friend size_t qHash(const ClaudeCodeStatus &status, size_t seed = 0)
    {
        seed = hashAll(seed, int(status.m_value.index()));
        if (const auto *s = status.asSignedOut())
            return hashAll(seed, s->version);
        if (const auto *s = status.asOutdated())
            return hashAll(seed, s->version);
        if (const auto *s = status.asReady())
            return hashAll(seed, s->version, s->subscription, s->account.email, s->account.plan);
        if (const auto *s = status.asFailed())
            return hashAll(seed, s->text);
        return seed;
    }

private:
    struct Checking
    {
        bool operator==(const Checking &) const = default;
    };
    struct NotInstalled
    {
        bool operator==(const NotInstalled &) const = default;
    };

    // In the order of Case.
    using Storage = std::variant<SignedOut, Outdated, Ready, Failed, Checking, NotInstalled>;
    explicit ClaudeCodeStatus(Storage value)
        : m_value(std::move(value))
    { }

    Storage m_value;
};

// For test failures and debug prints.
QDebug operator<<(QDebug debug, const ClaudeCodeStatus &status);

} // namespace wenlo
