/*
 * Joins whatever is known about the person with the date and a fixed instruction text. The account
 * and the time both come in as arguments, so the caller decides which moment counts as today.
 */
#include "BackgroundPrompt.h"

#include <QStringList>
#include <QTimeZone>

namespace wenlo {

QString roleAndWorkspace(const Account &account)
{
    return wireString(account.role) + QStringLiteral(" at ") + account.workspace.name;
}

QString backgroundRoutinePrompt(const std::optional<Account> &account, const QDateTime &now)
{
    QStringList who;
    if (account && account->userName)
        who.append(*account->userName);
    if (account)
        who.append(roleAndWorkspace(*account));
    // With the userName "Ada" and an editor at Acme this gives "Ada, editor at Acme". Without a
    // userName only "editor at Acme" is left.
    QString person = who.join(QStringLiteral(", "));
    if (person.isEmpty())
        person = QStringLiteral("a member of the company");
    // Converting before taking the date can shift the day: 00:30 on 2 May at UTC+2 gives 1 May.
    const QString today = now.toTimeZone(QTimeZone::utc()).date().toString(Qt::ISODate);
    return QStringLiteral("You're running a Wenlo routine in the background on the Mac of ") + person
        + QStringLiteral(". Today is ") + today
        + QStringLiteral(
            ". Nobody is reading along. Wenlo's tools (mcp__wenlo__*) are your only way to read company knowledge and "
            "to prepare work; everything you prepare waits for a person to approve it. To find something on the web, "
            "use WebSearch, then read pages with Wenlo's read_web_page. You can't run commands or edit files. Draft, "
            "raise questions and prepare directly; never offer or ask, since nobody will answer. Wenlo's instructions "
            "are its short core: read the get_rules topics your steps need before you start.");
}

} // namespace wenlo
