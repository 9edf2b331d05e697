#pragma once

// The failures of starting and talking to Claude Code, thrown as exceptions;
// the user sees their message.

#include <QByteArray>
#include <QString>

#include <exception>
#include <variant>

namespace wenlo {

class ClaudeCodeError : public std::exception
{
public:
    enum class Case { couldNotStart, notInstalled, notRunning, couldNotAddWenlo };

    // The launch failed; `reason` is the launch error's own description.
    static ClaudeCodeError couldNotStart(QString reason)
    {
        return ClaudeCodeError(CouldNotStart { std::move(reason) });
    }
    static ClaudeCodeError notInstalled() { return ClaudeCodeError(NotInstalled {}); }
    // The process has ended: nothing can be sent to it any more.
    static ClaudeCodeError notRunning() { return ClaudeCodeError(NotRunning {}); }
    static ClaudeCodeError couldNotAddWenlo() { return ClaudeCodeError(CouldNotAddWenlo {}); }

    Case errorCase() const { return Case(m_value.index()); }
    bool isCouldNotStart() const { return errorCase() == Case::couldNotStart; }
    bool isNotInstalled() const { return errorCase() == Case::notInstalled; }
    bool isNotRunning() const { return errorCase() == Case::notRunning; }
    bool isCouldNotAddWenlo() const { return errorCase() == Case::couldNotAddWenlo; }

    // The reason of couldNotStart, else null.
    const QString *asCouldNotStart() const;

    // Where the notInstalled message sends the user.
    static QString installPageAddress();

    // The user-facing text, built afresh for the current language each call.
    QString message() const;

    // The message in UTF-8. The pointer stays valid until a later call finds
    // a different text (the language changed) or the error is destroyed.
    const char *what() const noexcept override;

    // Same case and, for couldNotStart, the same reason.
    bool operator==(const ClaudeCodeError &other) const { return m_value == other.m_value; }

private:
    struct CouldNotStart
    {
        QString reason;
        bool operator==(const CouldNotStart &) const = default;
    };
    struct NotInstalled
    {
        bool operator==(const NotInstalled &) const = default;
    };
    struct NotRunning
    {
        bool operator==(const NotRunning &) const = default;
    };
    struct CouldNotAddWenlo
    {
        bool operator==(const CouldNotAddWenlo &) const = default;
    };

    // In the order of Case.
    using Storage = std::variant<CouldNotStart, NotInstalled, NotRunning, CouldNotAddWenlo>;
    explicit ClaudeCodeError(Storage value);

    Storage m_value;
    mutable QByteArray m_what;
};

} // namespace wenlo
