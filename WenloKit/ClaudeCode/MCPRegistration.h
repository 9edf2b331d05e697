#pragma once

// Registering the product's server in the user's own Claude Code (user
// scope): the command texts the user can paste into a terminal and the
// guided prompts the help window offers. The registration the application
// runs itself is ClaudeCodeEngine::addWenlo.

#include "WenloKit/Support/Hashing.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace wenlo::ClaudeCodeConnection {

// A guided prompt: the title shown to the user and the name of the MCP
// server's prompt it runs. Identified by `prompt`.
struct Guide {
    QString title;
    QString prompt;

    bool operator==(const Guide &) const = default;
};

inline size_t qHash(const Guide &guide, size_t seed = 0)
{
    return hashAll(seed, guide.title, guide.prompt);
}

// The server address with the path component "mcp" appended ("https://h"
// and "https://h/" both give "https://h/mcp"; a path is kept).
QUrl endpoint(const QUrl &serverURL);
// The endpoint as absolute, fully encoded URL text.
QString endpointText(const QUrl &serverURL);

// `text` in single quotes for a POSIX shell, each quote inside written as
// quote, backslash, quote, quote; the shell reads the text back unchanged.
QString shellQuoted(const QString &text);

// "claude mcp add --transport http --scope user wenlo '<endpoint>'".
QString addCommandWithoutKey(const QUrl &serverURL);
// The command without a key, then --header 'Authorization: Bearer <key>'.
// The text holds the key: show it, never log it.
QString addCommand(const QUrl &serverURL, const QString &apiKey);
// "claude mcp remove --scope user wenlo": undoes an earlier registration.
QString removeCommand();
// "/mcp__wenlo__<prompt>", the slash command that runs the server's prompt.
QString promptCommand(const QString &prompt);
// The name of an API key made for Claude Code on this computer.
QString keyName(const QString &machineName);

// The six guides, in the order the help window shows them; the titles in
// the current language.
QList<Guide> guides();

} // namespace wenlo::ClaudeCodeConnection
