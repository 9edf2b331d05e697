#pragma once

// Something the assistant offers to do for the user, waiting in Review until
// a person carries it out or sets it aside.

#include "WenloKit/Domain/EmailPreview.h"
#include "WenloKit/Support/EnumNames.h"
#include "WenloKit/Support/Hashing.h"

#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>
#include <variant>

namespace wenlo {

struct ActionProposal {
    enum class Status { pending, done, dismissed, failed, superseded };

    // What carrying the proposal out would do. E-mail is the one kind so far.
    class Content
    {
    public:
        enum class Case { email };

        Content() = default;
        static Content email(EmailPreview preview) { return Content(std::move(preview)); }

        Case contentCase() const { return Case(m_value.index()); }
        bool isEmail() const { return contentCase() == Case::email; }
        const EmailPreview *asEmail() const { return std::get_if<EmailPreview>(&m_value); }

        bool operator==(const Content &) const = default;

        friend size_t qHash(const Content &c, size_t seed = 0)
        {
            seed = hashAll(seed, int(c.contentCase()));
            return std::visit([seed](const auto &payload) { return hashAll(seed, payload); }, c.m_value);
        }

    private:
        using Storage = std::variant<EmailPreview>;
        explicit Content(Storage value)
            : m_value(std::move(value))
        {
        }

        Storage m_value;
    };

    QUuid id;
    Content content;
    Status status = Status::pending;
    QString rationale;
    bool isPrivate = false;
    std::optional<QUuid> conversationID;
    std::optional<QUuid> routineRunID;
    std::optional<QUrl> resultURL;
    QString error; // the last failed attempt's message; empty when none
    QDateTime createdAt;

    // The e-mail's subject when it has one (blanks count), else "Email".
    QString title() const;
    // "Reply" for a reply, else "Email".
    QString kindLabel() const;

    bool operator==(const ActionProposal &) const = default;
};

constexpr auto enumTable(ActionProposal::Status)
{
    using S = ActionProposal::Status;
    return std::array {EnumName {S::pending, QStringView(u"pending")}, EnumName {S::done, QStringView(u"done")},
                       EnumName {S::dismissed, QStringView(u"dismissed")}, EnumName {S::failed, QStringView(u"failed")},
                       EnumName {S::superseded, QStringView(u"superseded")}};
}

inline size_t qHash(const ActionProposal &p, size_t seed = 0)
{
    return hashAll(seed, p.id, p.content, p.status, p.rationale, p.isPrivate, p.conversationID, p.routineRunID,
                   p.resultURL, p.error, p.createdAt);
}

} // namespace wenlo
