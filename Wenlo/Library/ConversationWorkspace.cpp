/*
 * Places the conversation screen between an optional list of conversations and a side panel for an
 * entry, an object, a draft or a question. The selection lives in the AppModel, whose signals run
 * refresh() in both classes here, and each refresh() reads the state anew. ConversationDetailView
 * turns the selection into a page in m_content and positions its children by hand in place();
 * ConversationWorkspace decides whether the list has room beside it. The panel's share of the
 * width is kept in the settings: a drag writes it there and place() reads it back.
 */
#include "ConversationWorkspace.h"

#include "Business/ObjectDetailView.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Symbols.h"
#include "Conversation/ConversationList.h"
#include "Conversation/ConversationView.h"
#include "Conversation/ModelMenu.h"
#include "Entries/EntityDetailView.h"
#include "Review/DraftReviewView.h"
#include "Review/QuestionsView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

// The panel takes its share of the width, held between 340 and 680 pixels, and leaves at least 380
// to the conversation. At 1000 wide and a share of 0.45 the limit is 620 and the panel gets 450;
// at 1400 and 0.6 the wanted 840 is cut to 680.
int conversationPanelWidth(int width, double share)
{
    const int maxP = qMin(width - 380, 680);
    if (maxP >= 340)
        return qMin(maxP, qMax(340, int(width * share)));
    // Under 720 pixels the two minimums no longer fit together, so the width is halved: 600 gives
    // 300. The floor of 0 covers a negative width.
    return qMax(0, int(width * 0.5));
}

// The members are built in the order the header declares them: m_view reads m_env, because
// environment has been moved from by then, and m_close needs m_panel as its parent.
ConversationDetailView::ConversationDetailView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_view(new ConversationView(m_env, this))
    , m_divider(new QWidget(this))
    , m_handle(new QWidget(this))
    , m_panel(new QWidget(this))
    , m_close(new QToolButton(m_panel))
{
    setObjectName(QStringLiteral("conversationDetail"));
    m_divider->setObjectName(QStringLiteral("panelDivider"));
    m_divider->setAutoFillBackground(true);
    m_divider->setBackgroundRole(QPalette::Mid);
    m_handle->setObjectName(QStringLiteral("panelHandle"));
    m_handle->setCursor(Qt::SplitHCursor);
    m_handle->installEventFilter(this);
    m_panel->setObjectName(QStringLiteral("conversationPanel"));

    auto *column = new QVBoxLayout(m_panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(12, 8, 12, 8);
    header->addStretch(1);
    m_close->setObjectName(QStringLiteral("panelClose"));
    m_close->setAutoRaise(true);
    m_close->setAccessibleName(AppText::tr("Close"));
    m_close->setToolTip(AppText::tr("Close"));
    setToneSymbol(m_close, QStringLiteral("xmark"), Foreground::secondary);
    header->addWidget(m_close);
    column->addLayout(header);
    auto *line = new QWidget(m_panel);
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::Mid);
    column->addWidget(line);
    // Escape closes the panel from anywhere inside it.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_panel);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    AppModel *app = m_env.app;
    // Clears all four selections, not just the one on show, so that closing does not bring another
    // one forward.
    const auto close = [app] {
        app->setSelectedDraftID(std::nullopt);
        app->setCitedEntityID(std::nullopt);
        app->setCitedObjectID(std::nullopt);
        app->setSelectedQuestionID(std::nullopt);
    };
    connect(escape, &QShortcut::activated, this, close);
    connect(m_close, &QToolButton::clicked, this, close);

    for (auto signal : {&AppModel::selectedQuestionIDChanged, &AppModel::citedEntityIDChanged,
             &AppModel::citedObjectIDChanged, &AppModel::selectedDraftIDChanged, &AppModel::openQuestionsChanged})
        connect(app, signal, this, &ConversationDetailView::refresh);
    if (m_env.panelConversation)
        connect(m_env.panelConversation, &ConversationModel::questionChanged, this, &ConversationDetailView::refresh);
    refresh();
}

QString ConversationDetailView::shareKey()
{
    return QStringLiteral("conversationPanelShare");
}

double ConversationDetailView::share() const
{
    // The stored value is not limited here, since conversationPanelWidth() bounds the pixels. Text
    // that is no number reads as 0 and still gives the 340 minimum on a wide area.
    return m_env.defaults ? m_env.defaults->value(shareKey(), 0.45).toDouble() : 0.45;
}

std::optional<ConversationInspectorItem> ConversationDetailView::panelItem() const
{
    const AppModel &app = *m_env.app;
    // The panel conversation's question counts only while it is also the selected one, so clearing
    // the selection lets it go even though that conversation still holds it.
    if (m_env.panelConversation && m_env.panelConversation->question() && app.selectedQuestionID()
        && m_env.panelConversation->question()->id == *app.selectedQuestionID())
        return ConversationInspectorItem::question(*m_env.panelConversation->question());
    return app.inspectorItem();
}

QWidget *ConversationDetailView::makeContent(const ConversationInspectorItem &item)
{
    // An entry shows as its page, without history.
    if (const QUuid *entry = item.asEntry()) {
        auto *page = new EntityDetailView(m_env, *entry, false, m_panel);
        page->setObjectName(QStringLiteral("panel-entry"));
        return page;
    }
    // The question and the draft talk in the panel's own conversation.
    Environment panel = m_env;
    // Only the copy is changed; without a panel conversation the two pages below use the screen's
    // one.
    if (m_env.panelConversation)
        panel.conversation = m_env.panelConversation;
    if (const OpenQuestion *question = item.asQuestion()) {
        auto *page = new QuestionDetailView(panel, *question, m_panel);
        page->setObjectName(QStringLiteral("panel-question"));
        return page;
    }
    if (const QUuid *draft = item.asDraft()) {
        auto *page = new DraftReviewView(panel, *draft, m_panel);
        page->setObjectName(QStringLiteral("panel-draft"));
        return page;
    }
    // What is left is an object: its page, drafting in the screen's conversation.
    const QUuid *object = item.asObject();
    auto *page = new ObjectDetailView(m_env, object ? *object : QUuid(), m_panel);
    page->setObjectName(QStringLiteral("panel-object"));
    return page;
}

void ConversationDetailView::refresh()
{
    const std::optional<ConversationInspectorItem> item = panelItem();
    auto *questionPage = qobject_cast<QuestionDetailView *>(m_content);
    if (item && item->asQuestion() && m_shown && m_shown->asQuestion() && questionPage
        && item->asQuestion()->id == m_shown->asQuestion()->id) {
        // The same question's newer copy: its page keeps its talk.
        questionPage->setQuestion(*item->asQuestion());
        // With m_shown brought up to date, the comparison below finds no difference and the page
        // is not built again.
        m_shown = item;
    }
    // Covers opening, closing and a change to another item. m_content is a QPointer, so it turns
    // null on deletion and stays null while the panel is closed.
    if (item != m_shown) {
        m_shown = item;
        delete m_content;
        if (item) {
            m_content = makeContent(*item);
            static_cast<QVBoxLayout *>(m_panel->layout())->addWidget(m_content, 1);
        }
    }
    m_panel->setVisible(item.has_value());
    m_divider->setVisible(item.has_value());
    m_handle->setVisible(item.has_value());
    place();
}

// No layout manages these children, so a change of size, share or selection has to end here. At
// 1000 wide and a share of 0.45 the conversation takes 0 to 549, the divider the one pixel at 549
// and the panel the 450 from 550 on.
void ConversationDetailView::place()
{
    const int width = this->width();
    const int height = this->height();
    if (!m_shown) {
        m_view->setGeometry(0, 0, width, height);
        return;
    }
    const int panel = conversationPanelWidth(width, share());
    const int left = qMax(0, width - panel - 1);
    m_view->setGeometry(0, 0, left, height);
    m_divider->setGeometry(left, 0, 1, height);
    // Eight pixels around a one-pixel divider make it easy to grab. The handle overlaps both
    // neighbours, so it must be raised above them to receive the mouse.
    m_handle->setGeometry(left - 4, 0, 8, height);
    m_handle->raise();
    m_panel->setGeometry(left + 1, 0, panel, height);
}

void ConversationDetailView::resizeEvent(QResizeEvent *)
{
    place();
}

// dx counts from the press, not from the last move, so each move is worked out from the share at
// the start; adding to the current share would count the distance again and again. Moving left
// widens the panel: from 0.45 at 1000 pixels, a dx of -100 gives 0.55 and -200 stops at 0.6.
void ConversationDetailView::dragBy(double dx)
{
    const double start = m_dragStart.value_or(share());
    m_dragStart = start;
    const double next = qMin(0.6, qMax(0.3, start - dx / qMax(1, width())));
    // This has to come before place(), which reads the share back from the settings. Without
    // settings the panel stays at 0.45.
    if (m_env.defaults)
        m_env.defaults->setValue(shareKey(), next);
    place();
}

void ConversationDetailView::endDrag()
{
    m_dragStart.reset();
}

bool ConversationDetailView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_handle)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        // Global coordinates, because the handle moves along with the drag and positions measured
        // inside it would shift.
        m_pressX = int(static_cast<QMouseEvent *>(event)->globalPosition().x());
        return true;
    }
    if (event->type() == QEvent::MouseMove) {
        const int dx = int(static_cast<QMouseEvent *>(event)->globalPosition().x()) - m_pressX;
        // Once a drag has begun a distance of 0 counts too, or the divider could not return to
        // where it started.
        if (qAbs(dx) >= 1 || m_dragStart)
            dragBy(dx);
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        endDrag();
        return true;
    }
    return false;
}

ConversationWorkspace::ConversationWorkspace(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("conversationWorkspace"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);
    m_toggle = makeLabeledToolbarButton(AppText::tr("Conversations"), QStringLiteral("clock.arrow.circlepath"), this);
    m_toggle->setObjectName(QStringLiteral("listToggle"));
    bar->addWidget(m_toggle);
    bar->addStretch(1);
    m_menu = new ModelMenu(*m_env.conversation, this);
    bar->addWidget(m_menu);
    m_new = makeLabeledToolbarButton(AppText::tr("New conversation"), QStringLiteral("square.and.pencil"), this);
    m_new->setObjectName(QStringLiteral("newConversation"));
    m_new->setToolTip(AppText::tr("Start a new conversation"));
    bar->addWidget(m_new);
    column->addLayout(bar);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    m_listColumn = new QWidget(this);
    m_listColumn->setFixedWidth(281);
    auto *listRow = new QHBoxLayout(m_listColumn);
    listRow->setContentsMargins(0, 0, 0, 0);
    listRow->setSpacing(0);
    m_list = new ConversationListView(*m_env.app, *m_env.conversation, m_env.panelConversation, m_listColumn);
    listRow->addWidget(m_list);
    auto *divider = new QWidget(m_listColumn);
    divider->setFixedWidth(1);
    divider->setAutoFillBackground(true);
    divider->setBackgroundRole(QPalette::Mid);
    listRow->addWidget(divider);
    row->addWidget(m_listColumn);
    m_detail = new ConversationDetailView(m_env, this);
    row->addWidget(m_detail, 1);
    column->addLayout(row, 1);

    connect(m_toggle, &QToolButton::clicked, this, [this] { setShowsList(!m_showsList); });
    ConversationModel *conversation = m_env.conversation;
    connect(m_new, &QToolButton::clicked, this, [conversation] { conversation->startNew(false); });
    connect(conversation, &ConversationModel::itemsChanged, this, &ConversationWorkspace::refresh);
    for (auto signal : {&AppModel::selectedQuestionIDChanged, &AppModel::citedEntityIDChanged,
             &AppModel::citedObjectIDChanged, &AppModel::selectedDraftIDChanged, &AppModel::openQuestionsChanged})
        connect(m_env.app, signal, this, &ConversationWorkspace::refresh);
    refresh();
}

void ConversationWorkspace::setShowsList(bool shows)
{
    m_showsList = shows;
    refresh();
}

bool ConversationWorkspace::isListShown() const
{
    // isHidden() tells whether the column itself was hidden, so the answer also holds before the
    // window is shown, when isVisible() would still be false.
    return !m_listColumn->isHidden();
}

void ConversationWorkspace::refresh()
{
    // A narrow workspace gives the list's room to the panel while it is open.
    const bool listShown = m_showsList && (!m_env.app->inspectorItem() || width() >= 1140);
    // At 1000 wide with an item open the column goes but m_showsList stays true, so the list
    // returns by itself when the item closes or the width reaches 1140. The tooltip follows that
    // wish, not what is visible.
    m_listColumn->setVisible(listShown);
    m_toggle->setToolTip(m_showsList ? AppText::tr("Hide conversations") : AppText::tr("Show conversations"));
    m_new->setEnabled(!m_env.conversation->items().isEmpty());
}

void ConversationWorkspace::resizeEvent(QResizeEvent *)
{
    refresh();
}

} // namespace wenlo
