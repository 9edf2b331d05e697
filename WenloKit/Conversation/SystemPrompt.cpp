/*
 * Builds the system prompt for Claude out of fixed rules and the signed-in account. The parts
 * follow each other in a set order: who the user is, the date, the working rules, the language
 * rule, then the instructions for citations and charts. Line breaks come partly from the pieces
 * and partly from the code that joins them, so a change to how one piece ends shows in the next.
 */
#include "ConversationModel.h"

#include "WenloKit/Drafts/ChartSpec.h"
#include "WenloKit/Drafts/Citations.h"
#include "WenloKit/Support/EnumNames.h"

using namespace Qt::StringLiterals;

// The prompts that go to Claude Code are never translated.

namespace wenlo {

namespace {

// Each line, the last one included, ends with a line break; the first holds
// only the full stop that ends the sentence of the date.
const QString &workingRules()
{
    static const QString text = QStringLiteral(
        uR"RULES(.
Wenlo's tools (mcp__wenlo__*) are your only way to read or record company knowledge. Questions about the company go to Wenlo first; use WebSearch for the world outside it (competitors, laws, markets) or when Wenlo has nothing, then read the pages you need with Wenlo's read_web_page, and say what came from the web.
This is Wenlo's app, where you draft without asking (CAPTURING AS YOU GO): when the user tells you lasting company knowledge, finish what they asked, then get_drafting_guide for the type and propose_draft. Never ask "Do you want me to save…?" here: drafts and open questions appear as cards the user accepts, edits or dismisses, so don't repeat a draft's contents; say in a sentence what you captured. Only say you drafted, raised a question or recorded something after that tool call succeeded in this reply: if you haven't called it, call it first, or don't say it.
Files the user attaches are copied into your current folder; read them with the Read tool. You can't run commands or edit files.
Keep replies short and conversational, in plain words. Drafting rules come with get_drafting_guide; read other rules with get_rules, and when a message names one of Wenlo's approaches, read that topic first.
)RULES");
    return text;
}

} // namespace

QString ConversationModel::roleLine(const Account &account)
{
    return wireName(account.role).toString() + u" at "_s + account.workspace.name;
}

QString ConversationModel::languageRule(const Account &account)
{
    // Ends without a line break; systemPrompt() adds it.
    return u"Answer in "_s + account.workspace.contentLanguageName() + u", the language "_s + account.workspace.name
        + u" uses in Wenlo, even when the user "_s
        + u"writes in another language, unless they ask you to use another one. An email or message to someone "_s
        + u"outside the company is in the language they use."_s;
}

QString ConversationModel::systemPrompt(const std::optional<Account> &account, const QDate &utcDate)
{
    QStringList person;
    if (account) {
        // The name is optional, the role is not: with both, the result reads as the name, a comma,
        // then the role and workspace.
        if (account->userName)
            person.append(*account->userName);
        person.append(roleLine(*account));
    }
    // Without an account the sentence still reads whole, and the language rule below is left out,
    // since it needs the workspace's language.
    const QString who = person.isEmpty() ? u"a member of the company"_s : person.join(u", "_s);
    return u"You're running inside the Wenlo Mac app, talking with "_s + who + u". Today is "_s
        + utcDate.toString(u"yyyy-MM-dd"_s) + workingRules() + (account ? languageRule(*account) : QString()) + u'\n'
        + Citations::instructions() + u'\n' + ChartSpec::prompt();
}

QString ConversationModel::systemPrompt() const
{
    // The date is the UTC one, so near midnight it can differ from the user's local day by one.
    return systemPrompt(m_app.account(), m_clock.now().toUTC().date());
}

} // namespace wenlo
