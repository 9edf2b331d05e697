/*
 * Adds the "mcp" path to a server address and turns the result into command texts for a terminal,
 * or registers it directly by running the Claude Code executable. Both ways take the address from
 * endpointText() and use the name "wenlo" with user scope, so a pasted command and addWenlo()
 * address the same entry. The pasted texts pass through a shell and need quoting; addWenlo() hands
 * over an argument list instead.
 */
#include "MCPRegistration.h"

#include "WenloKit/ClaudeCode/ClaudeCodeEngine.h"
#include "WenloKit/Support/Localization.h"

namespace wenlo {

namespace ClaudeCodeConnection {

QUrl endpoint(const QUrl &serverURL)
{
    // Working on a copy keeps the scheme, host, port and any query; just the path changes.
    QUrl url = serverURL;
    QString path = url.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    // The path was read percent-encoded, so it is set in a mode that keeps its escapes: "/a%20b"
    // gives "/a%20b/mcp". The default decoded mode would turn the "%" itself into "%25".
    url.setPath(path + QStringLiteral("mcp"), QUrl::TolerantMode);
    return url;
}

QString endpointText(const QUrl &serverURL)
{
    return endpoint(serverURL).toString(QUrl::FullyEncoded);
}

QString shellQuoted(const QString &text)
{
    QString quoted = text;
    // For example, it's becomes 'it'\''s': the quoting closes, an escaped quote follows, and the
    // quoting opens again.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString addCommandWithoutKey(const QUrl &serverURL)
{
    return QStringLiteral("claude mcp add --transport http --scope user wenlo ") + shellQuoted(endpointText(serverURL));
}

QString addCommand(const QUrl &serverURL, const QString &apiKey)
{
    return addCommandWithoutKey(serverURL) + QStringLiteral(" --header ")
        + shellQuoted(QStringLiteral("Authorization: Bearer ") + apiKey);
}

QString removeCommand()
{
    return QStringLiteral("claude mcp remove --scope user wenlo");
}

QString promptCommand(const QString &prompt)
{
    return QStringLiteral("/mcp__wenlo__") + prompt;
}

QString keyName(const QString &machineName)
{
    return KitText::tr("Claude Code on %1").arg(machineName);
}

QList<Guide> guides()
{
    // Built on each call, so the titles follow a change of language.
    return {
        {KitText::tr("Interview me about the company"), QStringLiteral("interview")},
        {KitText::tr("Capture knowledge from documents"), QStringLiteral("capture_documents")},
        {KitText::tr("Check what's missing"), QStringLiteral("knowledge_check")},
        {KitText::tr("Make our knowledge precise"), QStringLiteral("precision_check")},
        {KitText::tr("Policies and playbooks"), QStringLiteral("policies_playbooks")},
        {KitText::tr("What should we do next?"), QStringLiteral("next_steps")},
    };
}

} // namespace ClaudeCodeConnection

// The address is taken by value so that it outlives the suspensions. The engine must outlive the
// task too, as m_options is read after them.
QCoro::Task<> ClaudeCodeEngine::addWenlo(QUrl serverURL) const
{
    const std::optional<QString> executable = co_await findExecutable();
    if (!executable)
        throw ClaudeCodeError::notInstalled();
    const QProcessEnvironment environment = co_await childEnvironment(*executable);

    // No header and no key: Claude Code asks the user to sign in to the
    // server the first time it uses it.
    const QStringList add {QStringLiteral("mcp"), QStringLiteral("add"), QStringLiteral("--transport"),
                           QStringLiteral("http"), QStringLiteral("--scope"), QStringLiteral("user"),
                           QStringLiteral("wenlo"), ClaudeCodeConnection::endpointText(serverURL)};
    const ToolResult first = co_await runTool(*executable, add, environment, m_options.toolLimit);
    if (first.status == 0)
        co_return;

    // The add fails when a server of that name is registered already: then
    // it is replaced. Any other failure is the user's to fix in a terminal.
    const QStringList get {QStringLiteral("mcp"), QStringLiteral("get"), QStringLiteral("wenlo")};
    const QStringList remove {QStringLiteral("mcp"), QStringLiteral("remove"), QStringLiteral("--scope"),
                              QStringLiteral("user"), QStringLiteral("wenlo")};
    // A zero status from "get" is taken as proof that the name is registered; otherwise nothing is
    // removed.
    const ToolResult found = co_await runTool(*executable, get, environment, m_options.toolLimit);
    if (found.status != 0)
        throw ClaudeCodeError::couldNotAddWenlo();
    // The status of the removal is not looked at: the second add decides whether the replacement
    // worked.
    co_await runTool(*executable, remove, environment, m_options.toolLimit);
    const ToolResult again = co_await runTool(*executable, add, environment, m_options.toolLimit);
    if (again.status != 0)
        throw ClaudeCodeError::couldNotAddWenlo();
}

} // namespace wenlo
