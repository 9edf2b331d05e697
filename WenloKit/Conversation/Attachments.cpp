/*
 * Puts files beside a conversation and keeps the attachment list in step with them. Each way in
 * first asks folderForAttaching for the conversation's folder, which is made on first use and
 * remembered in m_directory, then places the file, and only then lists it through setAttachments,
 * so a file that failed is not listed. New files are renamed first if their name is reserved or
 * taken. Failures on the way in become error items in the conversation rather than exceptions.
 */
#include "ConversationModel.h"

#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace wenlo {

namespace {

// The application's data folder, named as the application's identifier.
QString dataFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        throw PlatformError(PlatformError::Kind::fileSystem, KitText::tr("There is no folder for application data."));
    const QString identifier = QCoreApplication::organizationDomain();
    return QDir(base).filePath(identifier.isEmpty() ? u"Wenlo"_s : identifier);
}

// Base and extension: only what follows the last dot, and never a leading
// dot alone ("archive.tar.gz" gives "archive.tar" and "gz", ".claude" none).
std::pair<QString, QString> splitExtension(const QString &name)
{
    // A dot at the end counts as no extension either: "notes." comes back whole, as does a name
    // without a dot.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot <= 0 || dot == name.size() - 1)
        return {name, QString()};
    return {name.left(dot), name.mid(dot + 1)};
}

// Copies a file, or a folder with everything in it. Gives the failure's
// description, or nothing.
std::optional<QString> copyItem(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    // isDir() follows links, so a link to a folder given as the source itself is copied as a
    // folder; only links met inside a folder are skipped.
    if (!info.isDir()) {
        QFile file(source);
        if (!file.copy(target))
            return file.errorString();
        return std::nullopt;
    }
    // mkdir fails when the target exists, and QFile::copy never overwrites, so callers must pass a
    // free name.
    if (!QDir().mkdir(target))
        return KitText::tr("Couldn't create the folder %1: %2").arg(target, qt_error_string(errno));
    // Links to folders are not followed: they could lead anywhere, or in a
    // circle.
    QDirIterator entries(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (entry.isSymLink() && entry.isDir())
            continue;
        if (auto failure = copyItem(entry.filePath(), QDir(target).filePath(entry.fileName())))
            return failure;
    }
    return std::nullopt;
}

} // namespace

QString ConversationModel::conversationsFolder()
{
    return QDir(dataFolder()).filePath(u"Conversations"_s);
}

QString ConversationModel::instanceLockPath()
{
    return QDir(dataFolder()).filePath(u"instance.lock"_s);
}

// Deletes the folders of all conversations, so it does nothing unless the caller's lock is held.
// Finding the folder can throw when there is no data location; then there is nothing to remove,
// and the exception ends here.
void ConversationModel::removeConversationsFolder(const QLockFile &instanceLock)
{
    if (!instanceLock.isLocked())
        return;
    try {
        QDir(conversationsFolder()).removeRecursively();
    } catch (const PlatformError &) {
    }
}

// Gives `name` itself when it is free, else the first free numbered one: with "notes.txt" and
// "notes 2.txt" present, "notes 3.txt". The number goes before the extension so that the file
// keeps its type.
QString ConversationModel::uniqueFileName(const QString &name, const QString &folder)
{
    const auto [base, extension] = splitExtension(name);
    const QDir dir(folder);
    QString candidate = name;
    // exists() follows links and is false for a link whose target is gone; the second test counts
    // such a name as taken too.
    for (int n = 2; QFileInfo::exists(dir.filePath(candidate)) || QFileInfo(dir.filePath(candidate)).isSymLink(); ++n)
        candidate = base + u' ' + QString::number(n) + (extension.isEmpty() ? QString() : u'.' + extension);
    return candidate;
}

QString ConversationModel::attachmentFileName(const QString &name)
{
    // Claude Code reads these in its working folder as instructions or
    // settings; compared without letter case, as some file systems do.
    static const QStringList projectConfiguration {
        u".claude"_s, u"CLAUDE.md"_s, u"CLAUDE.local.md"_s, u".mcp.json"_s};
    if (!projectConfiguration.contains(name, Qt::CaseInsensitive))
        return name;
    // "CLAUDE.md" becomes "CLAUDE (attached).md", ".mcp.json" becomes ".mcp (attached).json", and
    // ".claude", which has no extension, ".claude (attached)".
    const auto [base, extension] = splitExtension(name);
    return base + u" (attached)"_s + (extension.isEmpty() ? QString() : u'.' + extension);
}

// Joins the user's text and the list of files, a blank line between them. Without files the text
// is unchanged; without text the note stands alone.
QString ConversationModel::attachmentNote(const QString &text, const QStringList &names)
{
    if (names.isEmpty())
        return text;
    QString note = u"I attached these files (in your current folder; read them with the Read tool):\n"_s;
    QStringList lines;
    for (const QString &name : names)
        lines.append(u"- "_s + name);
    note += lines.join(u'\n');
    return text.isEmpty() ? note : text + u"\n\n"_s + note;
}

// Throws PlatformError when the folder can't be made. A conversation without an ID gets a random
// folder name, which stays the same afterwards only because m_directory keeps it.
QString ConversationModel::ensureFolder()
{
    if (m_directory)
        return *m_directory;
    const QString parent = conversationsFolder();
    const QString folder = QDir(parent).filePath(uuidUpper(m_conversationID.value_or(QUuid::createUuid())));
    makePrivateFolders(folder);
    // Set only once the folder exists, so after a failure the next call tries again.
    m_directory = folder;
    return folder;
}

void ConversationModel::reportAttachFailure(const QString &reason)
{
    appendItem(ItemKind::error(KitText::tr("Couldn't attach the file: %1").arg(reason)));
}

// The non-throwing form of ensureFolder: none means that the failure has already been reported,
// and callers just return.
std::optional<QString> ConversationModel::folderForAttaching()
{
    try {
        return ensureFolder();
    } catch (const PlatformError &error) {
        reportAttachFailure(error.description());
        return std::nullopt;
    }
}

// Stops at the first file that fails; those before it stay attached.
void ConversationModel::attach(const QStringList &paths)
{
    const std::optional<QString> folderPath = folderForAttaching();
    if (!folderPath)
        return;
    const QString &folder = *folderPath;
    for (const QString &path : paths) {
        // The reserved names are replaced first, so that the check for a free name sees the name
        // really used.
        const QString name = uniqueFileName(attachmentFileName(QFileInfo(path).fileName()), folder);
        if (const auto failure = copyItem(path, QDir(folder).filePath(name))) {
            reportAttachFailure(*failure);
            return;
        }
        // The list is updated after each file, so a later failure leaves the earlier ones listed.
        QList<Attachment> attachments = m_attachments;
        attachments.append({QUuid::createUuid(), name});
        setAttachments(std::move(attachments));
    }
}

void ConversationModel::attachData(const QByteArray &bytes, const QString &name)
{
    const std::optional<QString> folderPath = folderForAttaching();
    if (!folderPath)
        return;
    const QString &folder = *folderPath;
    // Only the last part of `name` counts: "shots/a.png" is stored as "a.png" in the
    // conversation's folder.
    const QString free = uniqueFileName(attachmentFileName(QFileInfo(name).fileName()), folder);
    QFile file(QDir(folder).filePath(free));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size()) {
        // Read before remove(), which can change the file's error.
        const QString reason = file.errorString();
        file.remove();
        reportAttachFailure(reason);
        return;
    }
    file.close();
    QList<Attachment> attachments = m_attachments;
    attachments.append({QUuid::createUuid(), free});
    setAttachments(std::move(attachments));
}

// Deletes the copy in the conversation's folder and then its entry; the file it was copied from is
// untouched. An unknown ID is ignored.
void ConversationModel::removeAttachment(const QUuid &id)
{
    const auto found = std::find_if(
        m_attachments.cbegin(), m_attachments.cend(), [&id](const Attachment &a) { return a.id == id; });
    if (found == m_attachments.cend() || !m_directory)
        return;
    const QString path = QDir(*m_directory).filePath(found->name);
    // A link to a folder is removed as a link, leaving what it points to alone.
    if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
    QList<Attachment> attachments = m_attachments;
    attachments.removeAt(found - m_attachments.cbegin());
    setAttachments(std::move(attachments));
}

// Moves attachments from another folder into this conversation's, keeping their IDs and names.
// Names are not made unique here, and rename() replaces an existing file of the same name. The
// first failure ends the loop, with the files already moved listed.
void ConversationModel::carryAttachments(const QList<Attachment> &attachments, const QString &oldFolder)
{
    const std::optional<QString> folderPath = folderForAttaching();
    if (!folderPath)
        return;
    const QString &folder = *folderPath;
    for (const Attachment &attachment : attachments) {
        const QString from = QDir(oldFolder).filePath(attachment.name);
        const QString to = QDir(folder).filePath(attachment.name);
        if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
            reportAttachFailure(qt_error_string(errno));
            return;
        }
        QList<Attachment> kept = m_attachments;
        kept.append(attachment);
        setAttachments(std::move(kept));
    }
}

} // namespace wenlo
