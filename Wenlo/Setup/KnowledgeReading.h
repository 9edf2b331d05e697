#pragma once

// Reading the company's website and documents into a drafting conversation:
// the pages become files attached to the conversation, and the assistant is
// asked to draft the knowledge from them.

#include "WenloKit/Guidance/WebsiteReader.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>
#include <stdexcept>

class QNetworkAccessManager;

namespace wenlo {

class AppModel;
class ConversationModel;

namespace KnowledgeReading {

// Why a reading failed, in the user's words.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) { }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A reply started while the site was read: nothing was attached or sent.
// It carries the pages read, so a second try needs no second reading.
class StillReplying : public Failure
{
public:
    explicit StillReplying(QList<WebsiteReader::Page> pages);
    const QList<WebsiteReader::Page> &pages() const { return m_pages; }

private:
    QList<WebsiteReader::Page> m_pages;
};

// The pages of `website`: at most 8, or only the addressed page when the
// address has a path. Throws Failure when the site can't be read.
QCoro::Task<QList<WebsiteReader::Page>> readPages(QUrl website, QNetworkAccessManager &network,
    WebsiteReader::Options options = {});

// Attaches the pages read from `website` and `files` to the conversation, a
// fresh one when the current one has items; then sends the drafting prompt
// and shows the conversation screen. Throws Failure when there is nothing to
// read, StillReplying while a reply runs, and the file system's
// PlatformError when the pages can't be written; nothing is attached or
// sent then.
void send(const std::optional<QUrl> &website, const QList<WebsiteReader::Page> &pages, const QStringList &files,
    bool firstVersion, AppModel &app, ConversationModel &conversation);

// readPages, when there is a website, then send.
QCoro::Task<> read(std::optional<QUrl> website, QStringList files, bool firstVersion, AppModel &app,
    ConversationModel &conversation, QNetworkAccessManager &network, WebsiteReader::Options options = {});

// The text the transcript shows for a reading: "Read our website and draft
// a first version of our knowledge." and its forms.
QString shownText(qsizetype pageFiles, qsizetype documents, bool firstVersion);

} // namespace KnowledgeReading

} // namespace wenlo
