#pragma once

// What one transcript item of a conversation is, the item itself with its id
// and streaming flag, and the other small records of a conversation: an
// attached file, a message waiting for the reply to end, the reply's status.

#include "WenloKit/Domain/EmailPreview.h"
#include "WenloKit/Support/Hashing.h"

#include <QDebug>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <variant>

namespace wenlo {

struct SavedMessage;

class ConversationItemKind
{
public:
    // In this order; the stored message kinds follow the same order.
    enum class Case { user, assistant, activity, draft, question, notice, error, email };

    struct User {
        QString text;
        QStringList attachments; // attachment names, in order
        bool operator==(const User &) const = default;
    };
    struct Assistant {
        QString text;
        bool operator==(const Assistant &) const = default;
    };
    // A step the assistant took (a tool it used).
    struct Activity {
        QString text;
        bool failed = false;
        bool operator==(const Activity &) const = default;
    };
    struct Draft {
        QUuid id;
        bool operator==(const Draft &) const = default;
    };
    struct Question {
        QString text;
        bool operator==(const Question &) const = default;
    };
    struct Notice {
        QString text;
        bool operator==(const Notice &) const = default;
    };
    struct Error {
        QString text;
        bool operator==(const Error &) const = default;
    };
    struct Email {
        EmailPreview preview;
        bool operator==(const Email &) const = default;
    };

    static ConversationItemKind user(QString text, QStringList attachments = {})
    {
        return ConversationItemKind(User {std::move(text), std::move(attachments)});
    }
    static ConversationItemKind assistant(QString text) { return ConversationItemKind(Assistant {std::move(text)}); }
    static ConversationItemKind activity(QString text, bool failed)
    {
        return ConversationItemKind(Activity {std::move(text), failed});
    }
    static ConversationItemKind draft(const QUuid &id) { return ConversationItemKind(Draft {id}); }
    static ConversationItemKind question(QString text) { return ConversationItemKind(Question {std::move(text)}); }
    static ConversationItemKind notice(QString text) { return ConversationItemKind(Notice {std::move(text)}); }
    static ConversationItemKind error(QString text) { return ConversationItemKind(Error {std::move(text)}); }
    static ConversationItemKind email(EmailPreview preview) { return ConversationItemKind(Email {std::move(preview)}); }

    // The item that a stored message shows, or nothing when it cannot be
    // shown (a draft without its id, an e-mail whose text does not read).
    static std::optional<ConversationItemKind> fromSaved(const SavedMessage &saved);

    Case itemCase() const { return Case(m_value.index()); }
    bool isUser() const { return itemCase() == Case::user; }
    bool isAssistant() const { return itemCase() == Case::assistant; }
    bool isActivity() const { return itemCase() == Case::activity; }
    bool isDraft() const { return itemCase() == Case::draft; }
    bool isQuestion() const { return itemCase() == Case::question; }
    bool isNotice() const { return itemCase() == Case::notice; }
    bool isError() const { return itemCase() == Case::error; }
    bool isEmail() const { return itemCase() == Case::email; }

    // The payload when the item is of that case, else null.
    const User *asUser() const { return std::get_if<User>(&m_value); }
    const Assistant *asAssistant() const { return std::get_if<Assistant>(&m_value); }
    const Activity *asActivity() const { return std::get_if<Activity>(&m_value); }
    const Draft *asDraft() const { return std::get_if<Draft>(&m_value); }
    const Question *asQuestion() const { return std::get_if<Question>(&m_value); }
    const Notice *asNotice() const { return std::get_if<Notice>(&m_value); }
    const Error *asError() const { return std::get_if<Error>(&m_value); }
    const Email *asEmail() const { return std::get_if<Email>(&m_value); }

    // Visits the payload, for code that handles every case.
    template <typename Visitor>
    decltype(auto) visit(Visitor &&visitor) const
    {
        return std::visit(std::forward<Visitor>(visitor), m_value);
    }

    bool operator==(const ConversationItemKind &) const = default;

private:
    // The alternatives stand in the order of Case.
    using Storage = std::variant<User, Assistant, Activity, Draft, Question, Notice, Error, Email>;
    explicit ConversationItemKind(Storage value)
        : m_value(std::move(value))
    {
    }

    Storage m_value;
};

size_t qHash(const ConversationItemKind &item, size_t seed = 0);

// One row of the transcript. Two items with the same id but another kind or
// streaming flag are different values.
struct ConversationItem {
    QUuid id;
    ConversationItemKind kind;
    bool isStreaming = false; // the text is still arriving

    // A finished item under a fresh id.
    static ConversationItem make(ConversationItemKind kind) { return {QUuid::createUuid(), std::move(kind), false}; }

    bool operator==(const ConversationItem &) const = default;
};

inline size_t qHash(const ConversationItem &item, size_t seed = 0)
{
    return hashAll(seed, item.id, item.kind, item.isStreaming);
}

// A file attached to the next message; `name` is its name in the
// conversation's folder, shown to the user and to the assistant alike.
struct ConversationAttachment {
    QUuid id;
    QString name;

    bool operator==(const ConversationAttachment &) const = default;
};

inline size_t qHash(const ConversationAttachment &attachment, size_t seed = 0)
{
    return hashAll(seed, attachment.id, attachment.name);
}

// A message typed while a reply runs; sent with the others when it ends.
struct WaitingMessage {
    QUuid id;
    QString text;
    QList<ConversationAttachment> attachments;

    bool operator==(const WaitingMessage &) const = default;
};

inline size_t qHash(const WaitingMessage &message, size_t seed = 0)
{
    return hashAll(seed, message.id, message.text, message.attachments);
}

// The state of the current reply.
class ConversationStatus
{
public:
    enum class Case { idle, connecting, responding, failed };

    static ConversationStatus idle() { return ConversationStatus(Case::idle); }
    static ConversationStatus connecting() { return ConversationStatus(Case::connecting); }
    static ConversationStatus responding() { return ConversationStatus(Case::responding); }
    // The last run failed; the text says why.
    static ConversationStatus failed(QString text) { return ConversationStatus(Case::failed, std::move(text)); }

    Case statusCase() const { return m_case; }
    bool isIdle() const { return m_case == Case::idle; }
    bool isFailed() const { return m_case == Case::failed; }
    // A reply is being started or streamed.
    bool isBusy() const { return m_case == Case::connecting || m_case == Case::responding; }
    // The failure's text; empty unless failed.
    const QString &failureText() const { return m_text; }

    bool operator==(const ConversationStatus &) const = default;

private:
    explicit ConversationStatus(Case statusCase, QString text = {})
        : m_case(statusCase)
        , m_text(std::move(text))
    {
    }

    Case m_case;
    QString m_text;
};

// For test failures and debug prints.
QDebug operator<<(QDebug debug, const ConversationItemKind &kind);
QDebug operator<<(QDebug debug, const ConversationItem &item);
QDebug operator<<(QDebug debug, const ConversationStatus &status);

} // namespace wenlo
