/*
 * Shows the saved conversations as rows and carries clicks, arrow keys and deletions to the
 * models. Rows are never updated in place: when the application model reports a change, `rebuild`
 * replaces them all, hands their ids to the key handling and marks the open one again. The
 * selection isn't stored here but read from the main conversation's id. An optional second
 * conversation, the panel, is kept from holding the same saved conversation as the main one. The
 * list is fetched anew when the view appears and when either conversation turns idle.
 */
#include "ConversationList.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/MenuPlacement.h"
#include "Common/PlainText.h"
#include "Common/SelectableList.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

QString conversationDisplayTitle(const QString &title)
{
    if (title.isEmpty())
        return AppText::tr("Conversation");
    // The first user-perceived character, which may be several code units.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, title);
    const qsizetype end = finder.toNextBoundary();
    // For "notes" the boundary is 1, giving "Notes". For an "e" followed by a combining accent it
    // is 2, so letter and accent are converted together. The fallback of 1 covers a finder that
    // reports no boundary.
    const qsizetype cut = end > 0 ? end : 1;
    return title.left(cut).toUpper() + title.mid(cut);
}

RecentConversationRow::RecentConversationRow(const SavedConversation &conversation, QWidget *parent)
    : QAbstractButton(parent)
    , m_id(conversation.id)
    , m_title(conversationDisplayTitle(conversation.title))
    , m_label(new QLabel(this))
    , m_more(new QToolButton(this))
{
    setObjectName(QStringLiteral("recentRow"));
    // Rows don't take the focus, so it stays with the list, whose arrow keys walk them.
    setFocusPolicy(Qt::NoFocus);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(8);
    QFont font(textFamily());
    font.setPixelSize(15);
    m_label->setFont(font);
    // Titles are shown literally, even if they contain something that looks like markup.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(m_title);
    m_label->setMinimumWidth(40);
    // The label's text has no say in the row's width, so a long title is elided rather than
    // widening the list.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(m_label, 1);
    m_more->setObjectName(QStringLiteral("moreButton"));
    m_more->setAccessibleName(AppText::tr("More"));
    m_more->setToolTip(AppText::tr("More"));
    m_more->setAutoRaise(true);
    m_more->setPopupMode(QToolButton::InstantPopup);
    m_more->setStyleSheet(QStringLiteral("QToolButton { border: none; } QToolButton::menu-indicator { image: none; }"));
    setToneSymbol(m_more, QStringLiteral("ellipsis"), Foreground::secondary);
    auto *menu = new QMenu(m_more);
    QAction *remove = menu->addAction(AppText::tr("Delete"));
    onMenuAction(remove, this, &RecentConversationRow::deleteRequested);
    m_more->setMenu(menu);
    m_more->setVisible(false);
    row->addWidget(m_more);
    // The tooltip has the full title, which the row itself may show cut short.
    setToolTip(plainToolTip(m_title + u'\n' + QLocale().toString(conversation.updatedAt.toLocalTime(), QLocale::ShortFormat)));
}

QSize RecentConversationRow::sizeHint() const
{
    return layout()->sizeHint();
}

void RecentConversationRow::setSelected(bool selected)
{
    if (selected != m_selected) {
        m_selected = selected;
        update();
    }
}

void RecentConversationRow::paintEvent(QPaintEvent *)
{
    // Elided at the width the row now has.
    m_label->setText(m_label->fontMetrics().elidedText(m_title, Qt::ElideRight, m_label->width()));
    if (!m_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::WindowText);
    // A faint tint of the text colour, so the highlight follows a light or dark palette.
    fill.setAlphaF(0.07);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

void RecentConversationRow::enterEvent(QEnterEvent *)
{
    m_hovering = true;
    // The button takes its width from the label, and the next paint elides the title to what is
    // left.
    m_more->setVisible(true);
}

void RecentConversationRow::leaveEvent(QEvent *)
{
    m_hovering = false;
    m_more->setVisible(false);
}

void RecentConversationRow::contextMenuEvent(QContextMenuEvent *event)
{
    auto *menu = new QMenu(this);
    // Each request makes a new menu and `popup` returns at once, so the menu has to delete itself
    // when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *remove = menu->addAction(AppText::tr("Delete"));
    onMenuAction(remove, this, &RecentConversationRow::deleteRequested);
    menu->popup(event->globalPos());
}

ConversationListView::ConversationListView(AppModel &app, ConversationModel &conversation, ConversationModel *panel,
    QWidget *parent)
    : QWidget(parent)
    , m_app(app)
    , m_conversation(conversation)
    , m_panel(panel)
    , m_rowsHolder(new QWidget)
    , m_rows(new QVBoxLayout(m_rowsHolder))
    , m_empty(new QWidget(this))
{
    setObjectName(QStringLiteral("conversationList"));
    // The key handling keeps no selection of its own: it reads the open conversation's id and
    // moves by calling `open`, so keys and clicks obey the same conditions.
    m_keys = new SelectableList<QUuid>(
        this, [this] { return m_conversation.conversationID(); }, [this](const std::optional<QUuid> &id) { open(id); },
        false);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    column->addWidget(new SectionLabel(AppText::tr("Recents"), this));
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    // Rows are inserted before this stretch, which keeps a short list at the top.
    m_rows->addStretch(1);
    scroll->setWidget(m_rowsHolder);
    column->addWidget(scroll, 1);

    // In the list's place while there is none, centred in the room the
    // list would have.
    m_empty->setObjectName(QStringLiteral("noConversations"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->addStretch(1);
    auto *symbol = new QLabel(m_empty);
    setToneSymbol(symbol, QStringLiteral("bubble.left.and.text.bubble.right"), 32, Foreground::tertiary);
    empty->addWidget(symbol, 0, Qt::AlignHCenter);
    auto *title = new QLabel(AppText::tr("No conversations"), m_empty);
    title->setObjectName(QStringLiteral("unavailableTitle"));
    title->setFont(brandFont(TextStyle::title3, QFont::DemiBold));
    empty->addWidget(title, 0, Qt::AlignHCenter);
    auto *description = new QLabel(
        AppText::tr("Conversations you have with Wenlo are saved here. Only you can see them."), m_empty);
    description->setObjectName(QStringLiteral("unavailableMessage"));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignHCenter);
    setForeground(description, Foreground::secondary);
    empty->addWidget(description);
    empty->addStretch(1);
    // Index 1 is between the heading and the scroll area. `rebuild` shows one of the two and hides
    // the other, so they take up the same room.
    column->insertWidget(1, m_empty, 1);
    m_scroll = scroll;

    connect(&app, &AppModel::savedConversationsChanged, this, &ConversationListView::rebuild);
    connect(&conversation, &ConversationModel::conversationIDChanged, this, &ConversationListView::markSelection);
    // The composer takes the focus when another conversation opens; one the
    // user opened from here gives it back, so the arrow keys go on walking.
    connect(&conversation, &ConversationModel::conversationIDChanged, this, [this] {
        if (!m_keepFocus)
            return;
        m_keepFocus = false;
        // Waits for the event loop, so that it runs after the other receivers of this signal, the
        // composer among them, have moved the focus.
        QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
    });
    connect(&conversation, &ConversationModel::statusChanged, this, [this] {
        // A finished reply can have added a conversation or changed its time, so the saved list is
        // fetched again.
        if (m_conversation.status().isIdle())
            m_app.refreshSavedConversations();
    });
    // The panel is optional; without one there is nothing further to follow.
    if (panel) {
        connect(panel, &ConversationModel::statusChanged, this, [this] {
            if (m_panel->status().isIdle())
                m_app.refreshSavedConversations();
        });
    }
    rebuild();
}

QList<SavedConversation> ConversationListView::ordered(const QList<SavedConversation> &conversations)
{
    QList<SavedConversation> sorted = conversations;
    // Equal times keep the order they came in: A at 9:00, B at 10:00 and C at 9:00 become B, A, C.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const SavedConversation &a, const SavedConversation &b) { return a.updatedAt > b.updatedAt; });
    return sorted;
}

QList<RecentConversationRow *> ConversationListView::rows() const
{
    return m_rowList;
}

void ConversationListView::rebuild()
{
    // Later: the click or menu that led here may belong to one of them.
    for (RecentConversationRow *row : std::as_const(m_rowList)) {
        // Deletion waits for the event loop, and until then the old rows would show among the new
        // ones.
        row->hide();
        row->deleteLater();
    }
    m_rowList.clear();
    QList<QUuid> ids;
    const QList<SavedConversation> conversations = ordered(m_app.savedConversations());
    for (const SavedConversation &saved : conversations) {
        auto *row = new RecentConversationRow(saved, m_rowsHolder);
        // The handlers run long after the loop, so they hold a copy of the id rather than a
        // reference to the list's element.
        const QUuid id = saved.id;
        connect(row, &QAbstractButton::clicked, this, [this, id] { open(id); });
        connect(row, &RecentConversationRow::deleteRequested, this, [this, id] { remove(id); });
        // The last item is the stretch, so this appends in front of it. Old rows awaiting deletion
        // still count: two of them and the stretch make 3, and the new row goes in at 2.
        m_rows->insertWidget(m_rows->count() - 1, row);
        m_rowList.append(row);
        ids.append(id);
    }
    m_keys->setIds(std::move(ids));
    m_empty->setVisible(conversations.isEmpty());
    m_scroll->setVisible(!conversations.isEmpty());
    // New rows start out unselected, even if their conversation is open.
    markSelection();
}

void ConversationListView::markSelection()
{
    // Empty when the conversation has no id, which equals no row's id and so clears the highlight.
    const std::optional<QUuid> open = m_conversation.conversationID();
    for (RecentConversationRow *row : rows())
        row->setSelected(open == row->conversationID());
}

void ConversationListView::open(const std::optional<QUuid> &id)
{
    // Nothing happens without an id, for the conversation already open, or while the main
    // conversation can't send, so a running reply isn't interrupted by a click.
    if (!id || id == m_conversation.conversationID() || !m_conversation.canSend())
        return;
    // The panel has to let go of the conversation before the main one opens it. If the panel is
    // busy the request is dropped, before anything has changed.
    if (m_panel && m_panel->conversationID() == id) {
        if (!m_panel->canSend())
            return;
        m_panel->startNew(false);
    }
    // Noted before the opening starts, because the change of id that follows is what reads it and
    // moves the focus.
    m_keepFocus = hasFocus();
    ConversationModel *conversation = &m_conversation;
    // The parameter is a reference that may be gone by the time the task runs, so the id is
    // copied.
    const QUuid target = *id;
    m_app.perform([conversation, target]() -> QCoro::Task<> { co_await conversation->openSaved(target); });
}

void ConversationListView::remove(const QUuid &id)
{
    // Both conversations leave the saved one before it is deleted, so neither goes on showing or
    // continuing something that no longer exists.
    if (m_conversation.conversationID() == id)
        m_conversation.startNew(false);
    if (m_panel && m_panel->conversationID() == id)
        m_panel->startNew(false);
    AppModel *app = &m_app;
    m_app.perform([app, id]() -> QCoro::Task<> { co_await app->deleteConversation(id); });
}

void ConversationListView::showEvent(QShowEvent *)
{
    // Changes made while the list was hidden are picked up each time it appears.
    m_app.refreshSavedConversations();
}

} // namespace wenlo
