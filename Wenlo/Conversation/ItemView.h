#pragma once

// One transcript item drawn by its kind: the user's message, a reply with
// its sources, a step, a draft, a question, a notice, an error or an e-mail.
// An item view is built again only when its item changes.

#include "ConversationContext.h"
#include "WenloKit/Conversation/ConversationItem.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

namespace wenlo {

class AppModel;
class LinkOpener;

class ItemView : public QWidget
{
    Q_OBJECT
public:
    ItemView(ConversationContext context, ConversationItem item, QWidget *parent = nullptr);

    const ConversationItem &item() const { return m_item; }
    // Takes a new value of the item; draws again only when it differs
    // (id, kind with its payload, streaming flag). Returns whether it did.
    bool setItem(const ConversationItem &item);
    // How many times the content was built, for the transcript's checks.
    int builds() const { return m_builds; }
    QWidget *content() const { return m_content; }

    // What a click on a link in a reply does: entry and object links open
    // inside, other links of the application's scheme are swallowed, the
    // rest goes to the one link opener (which opens only web and mail links).
    static void openLink(const QUrl &url, AppModel &app, LinkOpener *links);

private:
    void build();
    QWidget *makeContent();
    QWidget *makeReply(const QString &text);

    ConversationContext m_context;
    ConversationItem m_item;
    QWidget *m_content = nullptr;
    // The reply's text view, for an assistant item.
    QPointer<QWidget> m_reply;
    int m_builds = 0;
};

} // namespace wenlo
