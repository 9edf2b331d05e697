#pragma once

// The one error for everything the server or the server address refuses,
// and for the local failures reported the same way. Thrown as an exception;
// the user sees its message.

#include "WenloKit/Drafts/FieldIssue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <exception>
#include <optional>
#include <variant>

namespace wenlo {

class WenloError : public std::exception
{
public:
    enum class Case {
        conflict,
        invalid,
        partiallySaved,
        server,
        unexpectedStatus,
        unreachable,
        invalidServerURL,
        unauthenticated,
        forbidden,
        notFound,
    };

    // The payload of the server case.
    struct Server {
        QString code;
        std::optional<QString> detail;

        bool operator==(const Server &) const = default;
    };

    static WenloError conflict(QString text) { return WenloError(Conflict {std::move(text)}); }
    static WenloError invalid(QList<FieldIssue> issues) { return WenloError(Invalid {std::move(issues)}); }
    static WenloError partiallySaved(QString text) { return WenloError(PartiallySaved {std::move(text)}); }
    static WenloError server(QString code, std::optional<QString> detail = std::nullopt)
    {
        return WenloError(Server {std::move(code), std::move(detail)});
    }
    static WenloError unexpectedStatus(qint64 status) { return WenloError(UnexpectedStatus {status}); }
    static WenloError unreachable(QString text) { return WenloError(Unreachable {std::move(text)}); }
    static WenloError invalidServerURL() { return WenloError(InvalidServerURL {}); }
    static WenloError unauthenticated() { return WenloError(Unauthenticated {}); }
    static WenloError forbidden() { return WenloError(Forbidden {}); }
    static WenloError notFound() { return WenloError(NotFound {}); }

    // An HTTP status that the operation does not document.
    static WenloError fromStatus(qint64 status) { return unexpectedStatus(status); }

    Case errorCase() const { return Case(m_value.index()); }
    bool isConflict() const { return errorCase() == Case::conflict; }
    bool isInvalid() const { return errorCase() == Case::invalid; }
    bool isPartiallySaved() const { return errorCase() == Case::partiallySaved; }
    bool isServer() const { return errorCase() == Case::server; }
    bool isUnexpectedStatus() const { return errorCase() == Case::unexpectedStatus; }
    bool isUnreachable() const { return errorCase() == Case::unreachable; }
    bool isInvalidServerURL() const { return errorCase() == Case::invalidServerURL; }
    bool isUnauthenticated() const { return errorCase() == Case::unauthenticated; }
    bool isForbidden() const { return errorCase() == Case::forbidden; }
    bool isNotFound() const { return errorCase() == Case::notFound; }

    // The associated values when the error is of that case, else null.
    const QString *asConflict() const;
    const QList<FieldIssue> *asInvalid() const;
    const QString *asPartiallySaved() const;
    const Server *asServer() const;
    const qint64 *asUnexpectedStatus() const;
    const QString *asUnreachable() const;

    // The user-facing text, built afresh for the current locale on each call.
    QString message() const;

    // The message in UTF-8. The text is rebuilt on each call; the pointer
    // stays valid until a later call finds a different text (the locale
    // changed in between) or the error is destroyed.
    const char *what() const noexcept override;

    // Same case with equal associated values; the cached text never counts.
    bool operator==(const WenloError &other) const { return m_value == other.m_value; }

private:
    struct Conflict {
        QString text;
        bool operator==(const Conflict &) const = default;
    };
    struct Invalid {
        QList<FieldIssue> issues;
        bool operator==(const Invalid &) const = default;
    };
    struct PartiallySaved {
        QString text;
        bool operator==(const PartiallySaved &) const = default;
    };
    struct UnexpectedStatus {
        qint64 status = 0;
        bool operator==(const UnexpectedStatus &) const = default;
    };
    struct Unreachable {
        QString text;
        bool operator==(const Unreachable &) const = default;
    };
    struct InvalidServerURL {
        bool operator==(const InvalidServerURL &) const = default;
    };
    struct Unauthenticated {
        bool operator==(const Unauthenticated &) const = default;
    };
    struct Forbidden {
        bool operator==(const Forbidden &) const = default;
    };
    struct NotFound {
        bool operator==(const NotFound &) const = default;
    };

    // In the order of Case.
    using Storage = std::variant<Conflict, Invalid, PartiallySaved, Server, UnexpectedStatus, Unreachable,
                                 InvalidServerURL, Unauthenticated, Forbidden, NotFound>;

    explicit WenloError(Storage value);

    Storage m_value;
    mutable QByteArray m_what;
};

} // namespace wenlo
