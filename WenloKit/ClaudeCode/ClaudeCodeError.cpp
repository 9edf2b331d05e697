/*
 * Turns a failure of Claude Code into text for the user and into the bytes that what() hands out.
 * The text is rebuilt from the stored case on each call, while the bytes are kept in the error
 * itself.
 */
#include "ClaudeCodeError.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

using namespace Qt::Literals::StringLiterals;

namespace wenlo {

// m_what is filled through message(), which reads m_value, so m_value must stay declared before
// m_what in the class.
ClaudeCodeError::ClaudeCodeError(Storage value)
    : m_value(std::move(value))
    , m_what(message().toUtf8())
{ }

const QString *ClaudeCodeError::asCouldNotStart() const
{
    const auto *payload = std::get_if<CouldNotStart>(&m_value);
    return payload ? &payload->reason : nullptr;
}

QString ClaudeCodeError::installPageAddress()
{
    return u"https://docs.claude.com/en/docs/claude-code/setup"_s;
}

QString ClaudeCodeError::message() const
{
    switch (errorCase()) {
    case Case::couldNotStart:
        // The pointer can't be null here: the case is the variant's index, and CouldNotStart is
        // first in both.
        return KitText::tr("Couldn't start Claude Code: %1").arg(*asCouldNotStart());
    case Case::notInstalled:
        return KitText::tr("Claude Code isn't installed. Install it from %1, then sign in.").arg(installPageAddress());
    case Case::notRunning:
        return KitText::tr("The conversation has ended. Start a new one.");
    case Case::couldNotAddWenlo:
        return KitText::tr(
            "Claude Code didn't take Wenlo's address. Copy the command and paste it in Terminal instead.");
    }
    return QString();
}

const char *ClaudeCodeError::what() const noexcept
{
    return cachedUtf8(m_what, [this] { return message(); });
}

} // namespace wenlo
