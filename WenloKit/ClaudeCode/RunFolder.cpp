/*
 * Creates folders and files that belong to the current user alone, deletes them again, and builds
 * the JSON that tells Claude Code how to reach the server. The folder functions share
 * makeFolder(), which returns 0 or an errno value, so each caller decides whether an existing
 * folder is acceptable. Failures to create or write are thrown as PlatformError with a translated
 * text, while removePaths() reports nothing.
 */
#include "RunFolder.h"

#include "WenloKit/ClaudeCode/MCPRegistration.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wenlo {

// The text for m_what comes from the member because the parameter has already been moved from.
// This needs m_description to be declared before m_what, as members are initialised in declaration
// order.
PlatformError::PlatformError(Kind kind, QString description)
    : m_kind(kind)
    , m_description(std::move(description))
    , m_what(m_description.toUtf8())
{
}

namespace {

PlatformError folderError(const QString &path, int error)
{
    return PlatformError(PlatformError::Kind::fileSystem,
        KitText::tr("Couldn't create the folder %1: %2").arg(path, qt_error_string(error)));
}

PlatformError fileError(const QString &path, int error)
{
    return PlatformError(PlatformError::Kind::fileSystem,
        KitText::tr("Couldn't write the file %1: %2").arg(path, qt_error_string(error)));
}

PlatformError notPrivate(const QString &path)
{
    return PlatformError(PlatformError::Kind::fileSystem,
        KitText::tr("The temporary folder %1 isn't private to you.").arg(path));
}

// A real folder (not a link) of this user that nobody else can reach. With
// `makePrivate`, a folder of ours that others could reach is closed first.
bool isPrivateFolder(const QString &path, bool makePrivate)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat info {};
    // lstat looks at the link itself, so a link to a folder fails the folder test below.
    if (::lstat(encoded.constData(), &info) != 0)
        return false;
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    // The mask 077 covers the group and other bits: 0755 leaves 055 and counts as open, 0700
    // leaves 0.
    if ((info.st_mode & 077) != 0)
        return makePrivate && ::chmod(encoded.constData(), 0700) == 0;
    return true;
}

// mkdir with exactly `mode`, whatever the umask; a folder that can't be
// given the mode is removed again.
int makeFolder(const QString &path, mode_t mode)
{
    const QByteArray encoded = QFile::encodeName(path);
    if (::mkdir(encoded.constData(), mode) != 0)
        return errno;
    // mkdir applies the umask, which could turn 0700 into 0600 under a umask of 0177; chmod sets
    // the exact mode.
    if (::chmod(encoded.constData(), mode) != 0) {
        // Saved first, since rmdir may overwrite errno.
        const int error = errno;
        ::rmdir(encoded.constData());
        return error;
    }
    return 0;
}

} // namespace

void makePrivateFolders(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    // A folder that exists already keeps its permissions.
    if (QFileInfo(absolute).isDir())
        return;
    QString current;
    // Walks down from the root: for "/a/b/c" with "/a" present, it makes "/a/b" and then "/a/b/c".
    for (const QString &part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        current += u'/' + part;
        if (QFileInfo(current).isDir())
            continue;
        const int error = makeFolder(current, 0700);
        // Another process may have made the folder since the check above, so EEXIST is no failure.
        if (error != 0 && error != EEXIST)
            throw folderError(current, error);
    }
}

QString userTemporaryFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An unset or relative value falls through to the temporary folder, and so does a folder open
    // to others, whose mode is left alone.
    if (runtime.startsWith(u'/') && isPrivateFolder(runtime, false))
        return QDir::cleanPath(runtime);

    const QString folder = QDir::tempPath() + QStringLiteral("/wenlo-") + QString::number(::getuid());
    const int error = makeFolder(folder, 0700);
    // EEXIST is the normal case once an earlier call has made the folder.
    if (error != 0 && error != EEXIST)
        throw folderError(folder, error);
    // The name is predictable, so whatever stands there must prove to be ours.
    if (!isPrivateFolder(folder, true))
        throw notPrivate(folder);
    return folder;
}

QString makeRunFolder(const QString &parent)
{
    makePrivateFolders(parent);
    const QString folder = QDir(parent).filePath(QStringLiteral("wenlo-runtime-") + uuidUpper(QUuid::createUuid()));
    // Exclusive: an existing folder or link of that name is an error.
    if (const int error = makeFolder(folder, 0700); error != 0)
        throw folderError(folder, error);
    return folder;
}

void writePrivateFile(const QString &path, QByteArrayView bytes)
{
    const QByteArray encoded = QFile::encodeName(path);
    // O_EXCL makes an existing file or link an error, so nothing is overwritten, and O_CLOEXEC
    // closes the descriptor in programs this process executes.
    const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        throw fileError(path, errno);
    // The errno value arrives as an argument, read before close and unlink can change it.
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(encoded.constData());
        return fileError(path, error);
    };
    if (::fchmod(fd, 0600) != 0)
        throw fail(errno);
    while (!bytes.isEmpty()) {
        // A write may take fewer bytes than offered: after 4 of 10, the loop goes on with the
        // remaining 6.
        const ssize_t written = ::write(fd, bytes.data(), size_t(bytes.size()));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw fail(errno);
        }
        bytes = bytes.sliced(written);
    }
    // close can still report a failed write. The descriptor must not be closed a second time, so
    // this branch does without the helper above.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(encoded.constData());
        throw fileError(path, error);
    }
}

void removePaths(const QStringList &paths)
{
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // isDir() follows links; the second test has a link to a folder removed as a link, leaving
        // the folder's contents untouched.
        if (info.isDir() && !info.isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

QByteArray mcpConfigJSON(const ConversationSetup &setup)
{
    // Claude Code expands the reference from its environment; the key
    // itself never stands in the file.
    QJsonObject headers {{QStringLiteral("Authorization"), QStringLiteral("Bearer ${WENLO_API_KEY}")}};
    // A header for an absent ID is left out rather than sent empty.
    if (setup.conversationID)
        headers.insert(QStringLiteral("X-Wenlo-Conversation"), uuidLower(*setup.conversationID));
    if (setup.routineRunID)
        headers.insert(QStringLiteral("X-Wenlo-Routine-Run"), uuidLower(*setup.routineRunID));
    const QJsonObject server {
        {QStringLiteral("headers"), headers},
        {QStringLiteral("type"), QStringLiteral("http")},
        {QStringLiteral("url"), ClaudeCodeConnection::endpointText(setup.serverURL)},
    };
    const QJsonObject config {{QStringLiteral("mcpServers"), QJsonObject {{QStringLiteral("wenlo"), server}}}};
    // Qt writes object keys sorted and leaves "/" unescaped.
    return QJsonDocument(config).toJson(QJsonDocument::Compact);
}

} // namespace wenlo
