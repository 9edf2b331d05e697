/*
 * Shows one conversation item by building the widget that suits its kind, and replaces that widget
 * when the item changes. setItem() is the way in for updates: an equal item is ignored, a reply
 * whose citations are unchanged is updated in place, and everything else goes through build().
 * Links clicked in a reply come to openLink(), which keeps entry and object links inside the
 * application and passes other addresses to the link opener.
 */
#include "ItemView.h"

#include "Cards.h"
#include "EmailDraftCard.h"
#include "Messages.h"
#include "Platform/LinkOpener.h"
#include "ReplyView.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Drafts/Citations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace wenlo {

// The layout has to exist before build(), which adds the content to it.
ItemView::ItemView(ConversationContext context, ConversationItem item, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_item(std::move(item))
{
    setObjectName(QStringLiteral("itemView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    build();
}

// Returns whether anything changed. The citations of the old and new reply are compared before
// m_item is overwritten, since the old text is read from it. If they differ, the whole block is
// built again, because the source chips are made only in makeReply().
bool ItemView::setItem(const ConversationItem &item)
{
    if (item == m_item)
        return false;
    const auto *oldReply = m_item.kind.asAssistant();
    const auto *newReply = item.kind.asAssistant();
    // A reply that grows keeps its view: only its changed blocks are built
    // again, and the sources only when the cited entries changed.
    if (oldReply && newReply && m_reply
        && Citations::extract(oldReply->text) == Citations::extract(newReply->text)) {
        m_item = item;
        // Updates in place are counted along with full builds.
        ++m_builds;
        updateReplyView(m_reply, newReply->text);
        return true;
    }
    m_item = item;
    build();
    return true;
}

// The old content is deleted at once, which also takes it out of the layout, so the view never
// holds two contents.
void ItemView::build()
{
    ++m_builds;
    delete m_content;
    m_content = makeContent();
    layout()->addWidget(m_content);
}

// Tries the kinds one after another and makes a widget owned by this view for the first that
// matches.
QWidget *ItemView::makeContent()
{
    const ConversationItemKind &kind = m_item.kind;
    if (const auto *user = kind.asUser())
        return new UserMessage(user->text, user->attachments, this);
    if (const auto *reply = kind.asAssistant())
        return makeReply(reply->text);
    if (const auto *activity = kind.asActivity()) {
        auto *line = symbolLine(QStringLiteral("activityLine"),
            activity->failed ? QStringLiteral("exclamationmark.circle") : QStringLiteral("checkmark.circle"),
            activity->text, activity->failed ? systemOrange() : foreground(Foreground::secondary, palette()), false, this);
        line->setFont(brandFont(TextStyle::callout));
        return line;
    }
    if (const auto *draft = kind.asDraft())
        return new DraftCard(m_context, draft->id, this);
    if (const auto *question = kind.asQuestion())
        return new QuestionCard(m_context, question->text, this);
    if (const auto *notice = kind.asNotice()) {
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("noticeText"));
        // Shown as plain text, so any markup in the notice appears literally.
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
        label->setFont(brandFont(TextStyle::callout));
        setForeground(label, Foreground::secondary);
        label->setText(notice->text);
        return label;
    }
    if (const auto *error = kind.asError()) {
        // Wraps at the column's width; the text stands at the leading edge.
        return symbolLine(QStringLiteral("errorLine"), QStringLiteral("exclamationmark.triangle.fill"), error->text,
            systemRed(), true, this);
    }
    // The last kind is taken without a check: whatever reaches this line must be an e-mail. A new
    // kind needs its own branch above.
    const auto *email = kind.asEmail();
    return new EmailDraftCard(m_context, email->preview, this);
}

// Stacks the reply text and, if it cites anything, a row of source chips. m_reply is kept so that
// setItem() can update the text without touching the chips.
QWidget *ItemView::makeReply(const QString &text)
{
    auto *block = new QWidget(this);
    block->setObjectName(QStringLiteral("replyBlock"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    AppModel *app = m_context.app;
    LinkOpener *links = m_context.links;
    // The link handler captures the application and the opener instead of this view, so both must
    // outlive the reply.
    m_reply = makeReplyView(text, *app, [app, links](const QUrl &url) { openLink(url, *app, links); }, block);
    column->addWidget(m_reply);
    const QList<Citation> citations = Citations::extract(text);
    if (!citations.isEmpty())
        column->addWidget(new SourceChips(m_context, citations, block));
    return block;
}

// The order matters: entry and object links are recognised first, and only what is neither gets to
// the scheme check. Without an opener, an outside link does nothing.
void ItemView::openLink(const QUrl &url, AppModel &app, LinkOpener *links)
{
    // The citation functions work on text, so the link is turned into its fully encoded form once
    // for both.
    const QString written = url.toString(QUrl::FullyEncoded);
    if (const std::optional<QUuid> entry = Citations::entryID(written)) {
        app.openEntryLink(*entry);
        return;
    }
    if (const std::optional<QUuid> object = Citations::objectID(written)) {
        app.openObjectLink(*object);
        return;
    }
    // An unknown or malformed link of our own scheme never leaves the
    // application; a link without a scheme is no address to open either.
    if (url.scheme().isEmpty() || url.scheme().compare(u"wenlo", Qt::CaseInsensitive) == 0)
        return;
    if (links)
        links->open(url);
}

} // namespace wenlo
