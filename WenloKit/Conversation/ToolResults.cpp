/*
 * Turns a finished tool call into what the transcript shows: a draft, question or email card, or a
 * line of activity. A call adds one item, except an error for a tool the run doesn't have, which
 * adds none. A branch that can't find what it needs in the input or result doesn't return; control
 * drops to the last line, which words the activity from the tool's name and input. Some branches
 * also ask the application to refresh the lists the call may have changed.
 */
#include "ConversationModel.h"

#include "WenloKit/Domain/EmailPreview.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

using namespace Qt::StringLiterals;

namespace wenlo {

namespace {

// Gives nothing if the value, the member or its string is absent, so callers need no checks of
// their own.
std::optional<QString> stringMember(const std::optional<JSONValue> &value, const QString &key)
{
    const std::optional<JSONValue> member = value ? value->member(key) : std::nullopt;
    return member ? member->stringValue() : std::nullopt;
}

} // namespace

void ConversationModel::applyToolResult(const QString &name, const JSONValue &input, const QString &text, bool isError)
{
    const QString tool = shortToolName(name);
    if (isError) {
        // A tool the run doesn't have (the server didn't connect) was
        // reported once already, by the run's start.
        if (!text.contains(u"No such tool available"_s))
            appendItem(ItemKind::activity(toolFailureText(tool, text), true));
        return;
    }
    const auto reloadQuestions = [this] {
        m_app.refresh(ConversationApp::List::openQuestions);
        m_app.refresh(ConversationApp::List::coverage);
    };
    // A function, so the text is decoded only in the branch that needs it.
    const auto result = [&text] { return JSONValue::decode(QStringView(text)); };

    if (tool == u"propose_draft") {
        if (const std::optional<QUuid> id = draftIDFromResult(text)) {
            // The item is made from the ID alone; refreshDraft() is started for the rest.
            appendItem(ItemKind::draft(*id));
            TaskHandle::start([this, id = *id](std::stop_token) { return refreshDraft(id); });
            return;
        }
    } else if (tool == u"record_answer") {
        appendItem(ItemKind::activity(KitText::tr("Recorded the answer"), false));
        reloadQuestions();
        return;
    } else if (tool == u"assign_open_question") {
        // A missing, blank or non-string assign_to counts the same: the question was unassigned.
        const QString assignee = trimmedSpacesAndTabs(stringMember(input, u"assign_to"_s).value_or(QString()));
        if (assignee.isEmpty()) {
            appendItem(ItemKind::activity(KitText::tr("Unassigned a question"), false));
        } else {
            QString who = assignee;
            const QList<Member> members = m_app.members();
            const auto member = std::find_if(members.cbegin(), members.cend(), [&assignee](const Member &m) {
                return m.email.compare(assignee, Qt::CaseInsensitive) == 0;
            });
            // The address itself is shown when no member has it or the member has no name.
            if (member != members.cend() && !member->name.isEmpty())
                who = member->name;
            appendItem(ItemKind::activity(KitText::tr("Assigned a question to %1").arg(who), false));
        }
        reloadQuestions();
        return;
    } else if (tool == u"get_document" || tool == u"read_web_page") {
        if (const auto title = stringMember(result(), u"title"_s)) {
            appendItem(ItemKind::activity(KitText::tr("Read “%1”").arg(*title), false));
            return;
        }
    } else if (tool == u"propose_email") {
        if (auto preview = EmailPreview::fromJSON(text)) {
            appendItem(ItemKind::email(std::move(*preview)));
            m_app.refresh(ConversationApp::List::actions);
            return;
        }
    } else if (tool == u"mark_document_reviewed") {
        // No return here: the list is refreshed and the last line still writes the activity.
        m_app.refresh(ConversationApp::List::connections);
    } else if (tool == u"raise_open_question") {
        if (const auto question = stringMember(input, u"question"_s)) {
            appendItem(ItemKind::question(*question));
            reloadQuestions();
            return;
        }
    }
    appendItem(ItemKind::activity(toolActivityText(tool, input), false));
}

} // namespace wenlo
