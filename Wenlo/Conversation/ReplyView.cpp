#include "ReplyView.h"

#include "Markdown/MarkdownReply.h"

namespace wenlo {

QWidget *makeReplyView(const QString &markdown, AppModel &app, std::function<void(const QUrl &)> openLink,
    QWidget *parent)
{
    // Without the link opener: every link comes back here, to the item's own rule.
    Environment env;
    env.app = &app;
    auto *reply = new MarkdownReply(env, parent);
    reply->setObjectName(QStringLiteral("replyText"));
    QObject::connect(reply, &MarkdownReply::linkActivated, reply, [open = std::move(openLink)](const QUrl &url) {
        if (open)
            open(url);
    });
    reply->setMarkdown(markdown);
    return reply;
}

void updateReplyView(QWidget *view, const QString &markdown)
{
    if (auto *reply = qobject_cast<MarkdownReply *>(view))
        reply->setMarkdown(markdown);
}

} // namespace wenlo
