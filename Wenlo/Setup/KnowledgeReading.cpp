/*
 * Turns a website and local files into one message that asks the assistant to draft knowledge.
 * read fetches the pages, when there is a website, and hands them to send, which writes them to a
 * temporary folder, attaches them with the files and sends a prompt naming each file. The
 * transcript gets shorter words and labels instead. The checks in send come before it touches the
 * conversation, so a refused reading leaves that as it was.
 */
#include "KnowledgeReading.h"

#include "Common/AppText.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Guidance/Onboarding.h"
#include "WenloKit/Support/Formatting.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUuid>

namespace wenlo::KnowledgeReading {

namespace {

QStringList fileNames(const QStringList &paths)
{
    QStringList names;
    for (const QString &path : paths)
        names.append(QFileInfo(path).fileName());
    return names;
}

// How the user's message lists the website: one item for all its pages.
QStringList pageLabels(const QUrl &website, const QList<WebsiteReader::Page> &pages, qsizetype files)
{
    if (files == 0)
        return {};
    const QString host = displayHost(website);
    // An address with a path stands for a single page, so the title names it; an untitled page
    // falls back to the host.
    if (WebsiteReader::hasPagePath(website))
        return {pages.isEmpty() || pages.first().title.isEmpty() ? host : pages.first().title};
    if (files == 1)
        return {AppText::tr("1 page from %1").arg(host)};
    return {AppText::tr("%1 pages from %2").arg(format::integer(files, QLocale()), host)};
}

// Removes the page folder whatever happens; the conversation keeps copies.
struct FolderRemoval {
    QString path;
    ~FolderRemoval()
    {
        // QDir takes an empty path as the current directory, so without this check a reading with
        // no pages would delete that.
        if (!path.isEmpty())
            QDir(path).removeRecursively();
    }
};

} // namespace

QString shownText(qsizetype pageFiles, qsizetype documents, bool firstVersion)
{
    // A count of 0 leaves its part out. Five pages and one document join "our website" with "this
    // document".
    QStringList parts;
    if (pageFiles == 1)
        parts.append(AppText::tr("this page"));
    else if (pageFiles > 1)
        parts.append(AppText::tr("our website"));
    if (documents == 1)
        parts.append(AppText::tr("this document"));
    else if (documents > 1)
        parts.append(AppText::tr("these documents"));
    const QString words = format::list(parts, QLocale());
    return firstVersion ? AppText::tr("Read %1 and draft a first version of our knowledge.").arg(words)
                        : AppText::tr("Read %1 and draft what's new.").arg(words);
}

StillReplying::StillReplying(QList<WebsiteReader::Page> pages)
    : Failure(AppText::tr("Wenlo is still replying."))
    , m_pages(std::move(pages))
{
}

QCoro::Task<QList<WebsiteReader::Page>> readPages(QUrl website, QNetworkAccessManager &network,
    WebsiteReader::Options options)
{
    const int limit = WebsiteReader::hasPagePath(website) ? 1 : 8;
    std::optional<QString> unread;
    QList<WebsiteReader::Page> pages;
    try {
        pages = co_await WebsiteReader::read(website, limit, network, options);
    } catch (const std::exception &error) {
        unread = QString::fromUtf8(error.what());
    }
    if (unread)
        throw Failure(AppText::tr("Couldn't read that address: %1").arg(*unread));
    co_return pages;
}

void send(const std::optional<QUrl> &website, const QList<WebsiteReader::Page> &pages, const QStringList &files,
    bool firstVersion, AppModel &app, ConversationModel &conversation)
{
    if (pages.isEmpty() && files.isEmpty()) {
        const QString host = website ? displayHost(*website) : QString();
        throw Failure(AppText::tr("Wenlo couldn't find any text on %1. Some websites are built in a way Wenlo can't "
                                  "read yet: add documents instead, or get interviewed.")
                          .arg(host));
    }
    // A reading can take long enough for a reply to start meanwhile; it
    // must not be cut off by a new conversation.
    if (!conversation.canSend())
        throw StillReplying(pages);

    FolderRemoval folder;
    QStringList pageFiles;
    if (!pages.isEmpty()) {
        // The path is set before writePages runs, so a write that fails halfway still has its
        // folder removed. The UUID keeps two readings from sharing a folder.
        folder.path = QDir::temp().filePath(QStringLiteral("wenlo-web-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
        pageFiles = WebsiteReader::writePages(pages, folder.path);
    }
    const QStringList labels = website ? pageLabels(*website, pages, pageFiles.size()) : QStringList();

    // An empty conversation is reused. A new one must start before the files are attached, so that
    // they belong to the conversation that is sent.
    if (!conversation.items().isEmpty())
        conversation.startNew(false);
    conversation.attach(pageFiles);
    conversation.attach(files);
    const QStringList documentNames = fileNames(files);
    const QString prompt = Onboarding::readingPrompt(fileNames(pageFiles), documentNames, firstVersion);
    // The pages share one label while the prompt names each page file: three page files and two
    // documents give three labels but five names in the prompt.
    conversation.send(prompt, shownText(pageFiles.size(), files.size(), firstVersion), labels + documentNames);
    app.setSelection(SidebarItem::conversation());
}

// The website, files and options are taken by value because the coroutine can outlast the caller's
// arguments. The three references must stay valid until the task ends.
QCoro::Task<> read(std::optional<QUrl> website, QStringList files, bool firstVersion, AppModel &app,
    ConversationModel &conversation, QNetworkAccessManager &network, WebsiteReader::Options options)
{
    QList<WebsiteReader::Page> pages;
    if (website)
        pages = co_await readPages(*website, network, options);
    send(website, pages, files, firstVersion, app, conversation);
}

} // namespace wenlo::KnowledgeReading
