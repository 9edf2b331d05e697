#pragma once

// The private files of Claude Code runs: a user-only temporary folder, one
// run folder per run with its MCP configuration, and the failures of the
// platform underneath (files, launches, pipes).

#include "WenloKit/ClaudeCode/ConversationEngine.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <exception>

namespace wenlo {

// A failure of the platform, with the platform's own description: a folder
// or file that can't be made or written, a process that can't be launched,
// a pipe that can't be written.
class PlatformError : public std::exception
{
public:
    enum class Kind { fileSystem, launch, pipe };

    PlatformError(Kind kind, QString description);

    Kind kind() const { return m_kind; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

    bool operator==(const PlatformError &other) const
    {
        return m_kind == other.m_kind && m_description == other.m_description;
    }

private:
    Kind m_kind;
    QString m_description;
    QByteArray m_what;
};

// A temporary folder that only this user can reach: $XDG_RUNTIME_DIR when it
// is a private folder of this user, else "wenlo-<uid>" in the system's
// temporary folder, made private and checked to be ours (not a link, owned
// by this user). Throws PlatformError (fileSystem).
QString userTemporaryFolder();

// Makes `path` and every missing folder above it, each with exactly 0700
// whatever the umask; an existing folder is left as it is. A folder it made
// but could not make private is removed again. Throws PlatformError
// (fileSystem).
void makePrivateFolders(const QString &path);

// Makes `parent`/"wenlo-runtime-<UPPER-CASE UUID>" with permissions 0700,
// failing when it exists already, and `parent` (0700) when it is missing.
// Returns the new folder's path. Throws PlatformError (fileSystem).
QString makeRunFolder(const QString &parent);

// Creates the file `path`, which must not exist (a link there is refused
// too), with permissions 0600, and writes `bytes` into it completely.
// Throws PlatformError (fileSystem); a partly written file is removed.
void writePrivateFile(const QString &path, QByteArrayView bytes);

// Removes every path with all it holds; failures are ignored.
void removePaths(const QStringList &paths);

// The bytes of a run's "mcp.json": one server "wenlo" over HTTP at the MCP
// endpoint of the setup's server, authorised with a reference to
// WENLO_API_KEY that Claude Code expands from its environment (never the
// key itself), and the conversation and routine-run headers when present.
// Compact, keys sorted, "/" unescaped.
QByteArray mcpConfigJSON(const ConversationSetup &setup);

} // namespace wenlo
