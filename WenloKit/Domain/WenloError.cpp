/*
 * Holds the behaviour of the error type: access to the payload of each case, and the text shown to
 * the user. The variant member is the single source for both; message() derives its text from it,
 * and what() hands out the same text as UTF-8 through a cached byte array.
 */
#include "WenloError.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Overloaded.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

// The cache is filled by calling message(), which reads m_value. This works because the header
// declares m_value before m_what, and members are initialised in declaration order; swapping the
// two would read a variant that doesn't exist yet.
WenloError::WenloError(Storage value)
    : m_value(std::move(value))
    , m_what(message().toUtf8())
{
}

// The payload struct is private, so callers get a pointer to the text inside it. The pointer
// refers into this error and must not outlive it.
const QString *WenloError::asConflict() const
{
    const auto *payload = std::get_if<Conflict>(&m_value);
    return payload ? &payload->text : nullptr;
}

const QList<FieldIssue> *WenloError::asInvalid() const
{
    const auto *payload = std::get_if<Invalid>(&m_value);
    return payload ? &payload->issues : nullptr;
}

const QString *WenloError::asPartiallySaved() const
{
    const auto *payload = std::get_if<PartiallySaved>(&m_value);
    return payload ? &payload->text : nullptr;
}

const WenloError::Server *WenloError::asServer() const
{
    return std::get_if<Server>(&m_value);
}

// Test the pointer, not the number: a stored status of 0 still gives a non-null pointer.
const qint64 *WenloError::asUnexpectedStatus() const
{
    const auto *payload = std::get_if<UnexpectedStatus>(&m_value);
    return payload ? &payload->status : nullptr;
}

const QString *WenloError::asUnreachable() const
{
    const auto *payload = std::get_if<Unreachable>(&m_value);
    return payload ? &payload->text : nullptr;
}

QString WenloError::message() const
{
    // Texts that arrive in the error (the server's, an issue's) are shown as
    // they are, never translated again.
    return std::visit(
        Overloaded {
            [](const Conflict &e) { return e.text; },
            [](const Invalid &e) {
                // A single issue can speak for itself. With none, or with two or more, the general
                // sentence is used, so first() is never called on an empty list.
                if (e.issues.size() == 1)
                    return e.issues.first().message;
                return KitText::tr("Some fields need attention.");
            },
            [](const PartiallySaved &e) {
                return KitText::tr("Your content changes were saved, but the other changes weren't: %1").arg(e.text);
            },
            [](const Server &e) {
                // Tests for presence only, so a detail that is present but empty is returned as it
                // is. The code never appears in the message.
                if (e.detail)
                    return *e.detail;
                return KitText::tr("The server couldn't complete the request.");
            },
            [](const UnexpectedStatus &e) {
                // A plain integer: no grouping in any locale.
                return KitText::tr("The server responded with an unexpected status (%1).")
                    .arg(QString::number(e.status));
            },
            [](const Unreachable &e) { return KitText::tr("Can't reach the server. %1").arg(e.text); },
            [](const InvalidServerURL &) {
                return KitText::tr("Enter an https:// server address. Plain http:// is only allowed for a server on "
                                   "this computer, such as http://127.0.0.1:8080.");
            },
            [](const Unauthenticated &) {
                return KitText::tr("This API key isn't valid. Check that you copied the whole key and that it "
                                   "hasn't been revoked.");
            },
            [](const Forbidden &) { return KitText::tr("Your role doesn't allow this."); },
            [](const NotFound &) { return KitText::tr("This item doesn't exist or you don't have access to it."); },
        },
        m_value);
}

// The method is const, yet the cache may need refreshing, which is why m_what is mutable. The
// lambda supplies the current text for comparison with the cached bytes.
const char *WenloError::what() const noexcept
{
    return cachedUtf8(m_what, [this] { return message(); });
}

} // namespace wenlo
