/*
 * Turns an event into text in two ways: a short label that leaves out message text, tool input and
 * results, and a debug form that prints the payload in full.
 */
#include "ClaudeEvent.h"

using namespace Qt::Literals::StringLiterals;

namespace wenlo {

QString ClaudeEvent::logLabel() const
{
    // Each case matches the variant's index, so the payload pointers dereferenced below are not
    // null. A call to a tool named "Read" gives "toolCall Read".
    switch (eventCase()) {
    case Case::started:
        return u"started"_s;
    case Case::textDelta:
        return u"textDelta"_s;
    case Case::text:
        return u"text"_s;
    case Case::toolCall:
        return u"toolCall "_s + asToolCall()->name;
    case Case::toolResult:
        return asToolResult()->isError ? u"toolResult (error)"_s : u"toolResult"_s;
    case Case::turnFinished:
        return asTurnFinished()->errorText ? u"turnFinished (error)"_s : u"turnFinished"_s;
    case Case::notice:
        return u"notice"_s;
    }
    // No default label above, so the compiler can warn when a new case is not handled; this return
    // covers a value outside the enum.
    return QString();
}

QDebug operator<<(QDebug debug, const ClaudeEvent &event)
{
    const QDebugStateSaver saver(debug);
    debug.nospace();
    // Tool input is encoded to JSON and passed as a plain character pointer, which prints it
    // without the quotes and escapes QDebug adds to strings.
    if (const auto *e = event.asStarted())
        debug << "started(" << e->model << ", wenloConnected: " << e->wenloConnected << ')';
    else if (const auto *e = event.asTextDelta())
        debug << "textDelta(" << e->text << ')';
    else if (const auto *e = event.asText())
        debug << "text(" << e->text << ')';
    else if (const auto *e = event.asToolCall())
        debug << "toolCall(" << e->id << ", " << e->name << ", " << e->input.encode().constData() << ')';
    else if (const auto *e = event.asToolResult())
        debug << "toolResult(" << e->id << ", " << e->text << ", isError: " << e->isError << ')';
    else if (const auto *e = event.asTurnFinished())
        debug << "turnFinished(" << (e->errorText ? *e->errorText : u"no error"_s) << ')';
    else if (const auto *e = event.asNotice())
        debug << "notice(" << e->text << ')';
    return debug;
}

} // namespace wenlo
