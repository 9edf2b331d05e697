/*
 * Puts the sidebar beside one of two layouts: a single page in a card, or a list next to a detail
 * card. Changes in the model lead to one delayed refresh, which asks pageFor for a whole page and,
 * when there is none, contentFor and detailFor for the two columns. Each answer is a key with a
 * function that builds the widget, and refresh builds only when the key differs from the one on
 * show. A page so keeps its state while its key stays, and whatever must force a new widget
 * belongs in the key. Action errors and editor requests skip this path and open as dialogs.
 */
#include "LibraryView.h"

#include "Business/GraphProposalView.h"
#include "Business/MatchGroupView.h"
#include "Business/MergeQuestion.h"
#include "Business/ObjectDetailView.h"
#include "Business/ObjectListView.h"
#include "Business/SureMatchesView.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/MessageBoxes.h"
#include "Common/Symbols.h"
#include "Common/TopicInvitation.h"
#include "Entries/EntityDetailView.h"
#include "Entries/EntityListView.h"
#include "Knowledge/BrainView.h"
#include "Library/ConversationWorkspace.h"
#include "Library/SidebarView.h"
#include "Library/SingleDocumentView.h"
#include "Review/ActionsView.h"
#include "Review/DraftReviewView.h"
#include "Review/QuestionsView.h"
#include "Review/ReviewView.h"
#include "Today/TodayView.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// A screen that a later part of the application fills; it names itself.
QWidget *placeholder(const QString &name, const QString &title)
{
    auto *page = new QWidget;
    page->setObjectName(name);
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(title, page);
    // Markup characters in the title appear as typed instead of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(displayFont(22));
    setForeground(label, Foreground::tertiary);
    layout->addWidget(label);
    return page;
}

// The platform's "content unavailable" prompt: symbol, title, description.
QWidget *choicePrompt(const QString &name, const QString &title, const QString &symbol, const QString &description)
{
    auto *page = new UnavailableState(symbol, title, description);
    page->setObjectName(name);
    // The title label gets the same object name in every prompt; the page's own name tells the
    // prompts apart.
    page->titleLabel()->setObjectName(QStringLiteral("promptTitle"));
    return page;
}

// The counterpart of choicePrompt with a picture: detailFor uses it for a review tab that has
// nothing to choose from, and the prompt when items wait but none is selected.
QWidget *spot(const QString &name, Spot picture, const QString &title, const QString &message)
{
    auto *state = new SpotState(picture, title, message);
    state->setObjectName(name);
    return state;
}

} // namespace

// MARK: DetailCard

DetailCard::DetailCard(QWidget *page, QWidget *parent) : QWidget(parent), m_page(page)
{
    setObjectName(QStringLiteral("detailCard"));
    auto *layout = new QVBoxLayout(this);
    // 10 at the sides and bottom, 4 on top, then the card's 1-pixel border.
    layout->setContentsMargins(11, 5, 11, 11);
    page->setParent(this);
    layout->addWidget(page);
    // The page's size follows from this card's layout, so the card watches the page's own resize
    // events to keep the mask in step.
    page->installEventFilter(this);
}

bool DetailCard::eventFilter(QObject *watched, QEvent *event)
{
    // The page is clipped to the card's rounded inside: what it paints at
    // its corners (a scroll bar, a header's fill) never covers the card's
    // corners or border.
    if (watched == m_page && event->type() == QEvent::Resize) {
        // The page has its new size by the time the event arrives, so rect() is already the right
        // one. The radius is the card's 14 less the 1-pixel border, which makes the two curves run
        // parallel.
        QPainterPath inside;
        inside.addRoundedRect(QRectF(m_page->rect()), 13, 13);
        m_page->setMask(QRegion(inside.toFillPolygon().toPolygon()));
    }
    // The event is passed on, so the page still handles its own resize after the mask is set.
    return QWidget::eventFilter(watched, event);
}

// Paints the canvas colour over the whole widget, then the card and its border. The insets must
// agree with the layout margins: in a widget 400 wide and 300 high the card spans x 10 to 390 and
// y 4 to 290, and the page starts one pixel further in, at 11 and 5.
void DetailCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), brandColor(BrandColor::canvas, palette()));
    const QRectF card = QRectF(rect()).adjusted(10, 4, -10, -10);
    QPainterPath path;
    path.addRoundedRect(card, 14, 14);
    painter.fillPath(path, brandColor(BrandColor::surface, palette()));
    QPainterPath border;
    // A 1-pixel pen is centred on its path, so the path moves in by half a pixel to keep the line
    // within the card's edge. The radius shrinks by the same half, from 14 to 13.5.
    border.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 13.5, 13.5);
    painter.setPen(QPen(brandColor(BrandColor::border, palette()), 1));
    painter.drawPath(border);
}

// MARK: LibraryView

void LibraryView::fitSidebar()
{
    QList<int> sizes = m_split->sizes();
    // Once the user has dragged the handle, the width is theirs and later rebuilds of the rows
    // leave it alone.
    if (m_sidebarPlaced || sizes.size() != 2)
        return;
    // The sidebar's limits win over its preferred width: with the 190 to 300 set in the
    // constructor, a preferred 340 gives 300.
    const int wanted = qBound(m_sidebar->minimumWidth(), m_sidebar->preferredWidth(), m_sidebar->maximumWidth());
    // The sidebar only grows here. Shorter titles after a rebuild don't make it narrower.
    if (sizes[0] >= wanted)
        return;
    const int total = sizes[0] + sizes[1];
    // What the sidebar gains the main area loses, so the total stays: 220 and 960 with a wanted
    // width of 300 become 300 and 880.
    m_split->setSizes({wanted, total - wanted});
}

LibraryView::LibraryView(Environment environment, QWidget *parent) : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("libraryView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("librarySplit"));
    m_split->setChildrenCollapsible(false);
    m_split->setHandleWidth(1);
    m_sidebar = new SidebarView(m_env, m_split);
    m_sidebar->setMinimumWidth(190);
    m_sidebar->setMaximumWidth(300);
    m_main = new QStackedWidget(m_split);
    m_split->addWidget(m_sidebar);
    m_split->addWidget(m_main);
    // Extra width from resizing the window goes to the main area, while the sidebar keeps its own.
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({220, 960});
    layout->addWidget(m_split);
    // Wide enough for the longest title, until the user sets the width.
    connect(m_sidebar, &SidebarView::rowsRebuilt, this, &LibraryView::fitSidebar);
    // The splitter emits this for a moved handle, not for setSizes, so fitSidebar's own change
    // doesn't count as the user's choice.
    connect(m_split, &QSplitter::splitterMoved, this, [this] { m_sidebarPlaced = true; });
    // Rows built while the sidebar was being constructed came before the connection above, so the
    // first fit is made by hand.
    fitSidebar();

    AppModel &app = *m_env.app;
    // Whatever can change a key, or the question on show, must be in this list, or the view stays
    // on the old page. The loop deduces one type for the whole list, so each signal needs the same
    // signature.
    for (auto signal : {&AppModel::selectionChanged, &AppModel::typesChanged, &AppModel::coverageChanged,
             &AppModel::selectedDraftIDChanged, &AppModel::selectedActionIDChanged, &AppModel::selectedQuestionIDChanged,
             &AppModel::selectedProposalIDChanged, &AppModel::selectedObjectIDChanged,
             &AppModel::selectedEntityIDChanged, &AppModel::inboxChanged, &AppModel::actionsChanged,
             &AppModel::openQuestionsChanged, &AppModel::matchGroupsChanged, &AppModel::matchGroupsWaitingChanged,
             &AppModel::graphProposalsChanged, &AppModel::phaseChanged})
        connect(&app, signal, this, &LibraryView::scheduleRefresh);
    connect(&app, &AppModel::actionErrorChanged, this, &LibraryView::showActionError);
    connect(&app, &AppModel::editorRequestChanged, this, &LibraryView::showEditor);
    // The first page is built at once rather than through the timer, so the view has content when
    // the constructor returns.
    refresh();
}

// The page inside the current card, in either layout: the whole page with two columns, the detail
// with three.
QWidget *LibraryView::page() const
{
    return m_card ? m_card->page() : nullptr;
}

// The selected type if it has neither entries nor pending ones, which makes pageFor show the
// invitation. A type without a coverage row gives nothing, so no invitation appears before its
// coverage is known. With 0 entries and 1 pending the normal columns are shown.
std::optional<EntityType> LibraryView::topicToStart() const
{
    const AppModel &app = *m_env.app;
    const auto &selection = app.selection();
    if (!selection || selection->itemCase() != SidebarItem::Case::type)
        return std::nullopt;
    const std::optional<EntityType> type = app.entityType(*selection->key());
    if (!type)
        return std::nullopt;
    for (const TypeCoverage &row : app.coverage()) {
        if (row.typeKey == type->key)
            return row.entries == 0 && row.pending == 0 ? type : std::nullopt;
    }
    return std::nullopt;
}

// Looks the selected id up in the open questions and returns a copy. An id that is no longer in
// the list counts as no selection, so detailFor falls back to the prompt or the empty state.
std::optional<OpenQuestion> LibraryView::selectedQuestion() const
{
    const AppModel &app = *m_env.app;
    const auto &id = app.selectedQuestionID();
    if (!id)
        return std::nullopt;
    for (const OpenQuestion &question : app.openQuestions())
        if (question.id == *id)
            return question;
    return std::nullopt;
}

// Called by refresh when the detail key is unchanged. The key holds only the question's id, so a
// changed question with the same id builds no new page and has to be handed over here. For other
// kinds of page the cast gives null and nothing happens.
void LibraryView::updateQuestion()
{
    // A question's page keeps its talk and takes the newer copy of its question.
    auto *page = m_card ? qobject_cast<QuestionDetailView *>(m_card->page()) : nullptr;
    const std::optional<OpenQuestion> question = selectedQuestion();
    if (page && question && question->id == page->question().id)
        page->setQuestion(*question);
}

// Gathers a burst of signals into one refresh: the first starts a zero timer, and those that
// follow before it fires are dropped. The refresh then reads the model once it has settled, not
// halfway through a series of changes.
void LibraryView::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before refresh runs, so that a signal raised while pages are being built
        // schedules another pass instead of getting lost.
        m_refreshPending = false;
        refresh();
    });
}

// The page that takes the whole main area, or nothing when the selection calls for a list and a
// detail. The builders capture copies, not this view, and run only if refresh finds the key new.
std::optional<LibraryView::Keyed> LibraryView::pageFor() const
{
    const AppModel &app = *m_env.app;
    const auto &selection = app.selection();
    const Environment env = m_env;
    if (selection == SidebarItem::conversation()) {
        return Keyed {QStringLiteral("conversation"), [env]() -> QWidget * {
            if (!env.conversation)
                return placeholder(QStringLiteral("page-conversation"), AppText::tr("Talk to Wenlo"));
            auto *workspace = new ConversationWorkspace(env);
            workspace->setObjectName(QStringLiteral("page-conversation"));
            return workspace;
        }};
    }
    if (selection == SidebarItem::today())
        return Keyed {QStringLiteral("today"), [env]() -> QWidget * { return new TodayView(env); }};
    if (selection == SidebarItem::health()) {
        const std::optional<Account> account = app.account();
        // The workspace id is part of the key, so the same sidebar item in another workspace gets
        // a new page. Without an account the key is just the prefix.
        return Keyed {QStringLiteral("health:") + (account ? account->workspace.id.toString() : QString()),
            [env]() -> QWidget * { return new BrainView(env); }};
    }
    if (selection && selection->itemCase() == SidebarItem::Case::type) {
        const std::optional<EntityType> type = app.entityType(*selection->key());
        // Checked before the invitation, so a type with a single document opens that document's
        // page even while it has no entries.
        if (type && type->isSingleton) {
            return Keyed {QStringLiteral("single:") + type->key,
                [env, type = *type]() -> QWidget * { return new SingleDocumentView(env, type); }};
        }
        // The key disappears as soon as coverage shows an entry or a pending one. pageFor then
        // returns nothing, and refresh moves from the invitation to the three columns.
        if (const std::optional<EntityType> topic = topicToStart()) {
            return Keyed {QStringLiteral("invite:") + topic->key,
                [env, topic = *topic]() -> QWidget * { return new TopicInvitation(env, topic); }};
        }
    }
    return std::nullopt;
}

LibraryView::Keyed LibraryView::contentFor() const
{
    const auto &selection = m_env.app->selection();
    const Environment env = m_env;
    // Each list follows the model by itself: kept while its key stays.
    if (selection && selection->reviewTab()) {
        // Each tab is a screen of its own.
        const ReviewTab tab = *selection->reviewTab();
        return {QStringLiteral("review:") + wireString(tab), [env, tab]() -> QWidget * { return new ReviewView(env, tab); }};
    }
    if (selection && selection->isObjects()) {
        const QString typeKey = *selection->key();
        return {QStringLiteral("objects:") + typeKey, [env, typeKey]() -> QWidget * {
            auto *list = new ObjectListView(env, typeKey);
            list->setObjectName(QStringLiteral("content-objects"));
            return list;
        }};
    }
    // The fallback for types and for no selection at all. The key doesn't name the type, so going
    // from one type to another keeps the same list widget.
    return {QStringLiteral("entries"), [env]() -> QWidget * {
        auto *list = new EntityListView(env);
        list->setObjectName(QStringLiteral("content-entries"));
        return list;
    }};
}

// Chooses the detail column. Within a review tab a selected id comes first, then a prompt if items
// are waiting, then the empty state. The order of the tests matters, because the selected ids of
// the other screens may still be set in the model.
LibraryView::Keyed LibraryView::detailFor() const
{
    const AppModel &app = *m_env.app;
    const auto &selection = app.selection();
    const Environment env = m_env;
    // The kind in front keeps keys of different pages apart, even where two kinds share an id.
    auto idKey = [](const char *kind, const QUuid &id) { return QString::fromLatin1(kind) + id.toString(QUuid::WithoutBraces); };
    if (selection && selection->isObjects()) {
        if (const auto &id = app.selectedObjectID()) {
            return {idKey("object:", *id), [env, id = *id]() -> QWidget * {
                auto *page = new ObjectDetailView(env, id);
                page->setObjectName(QStringLiteral("detail-object"));
                return page;
            }};
        }
        return {QStringLiteral("object-prompt"), [] {
            return choicePrompt(QStringLiteral("detail-choose-object"), AppText::tr("Nothing selected"),
                QStringLiteral("cube"), AppText::tr("Choose one to see what every connected system knows about it."));
        }};
    }
    const std::optional<ReviewTab> tab = selection ? selection->reviewTab() : std::nullopt;
    if (tab == ReviewTab::drafts) {
        if (const auto &id = app.selectedDraftID()) {
            return {idKey("draft:", *id), [env, id = *id]() -> QWidget * {
                auto *review = new DraftReviewView(env, id);
                review->setObjectName(QStringLiteral("detail-draft"));
                return review;
            }};
        }
        if (!app.inbox().isEmpty())
            return {QStringLiteral("drafts-prompt"), [] {
                return choicePrompt(QStringLiteral("detail-choose-draft"), AppText::tr("Choose a draft"),
                    QStringLiteral("tray"), AppText::tr("Pick one on the left to read it, edit it or talk it through."));
            }};
        return {QStringLiteral("drafts-empty"), [] {
            return spot(QStringLiteral("detail-no-drafts"), Spot::done, AppText::tr("All caught up"),
                AppText::tr("Nothing is waiting for you. When Wenlo learns something new, it lands here for you to "
                            "accept."));
        }};
    }
    if (tab == ReviewTab::actions) {
        if (const auto &id = app.selectedActionID()) {
            return {idKey("action:", *id), [env, id = *id]() -> QWidget * {
                auto *detail = new ActionDetailView(env, id);
                detail->setObjectName(QStringLiteral("detail-action"));
                return detail;
            }};
        }
        if (!app.actions().isEmpty())
            return {QStringLiteral("actions-prompt"), [] {
                return choicePrompt(QStringLiteral("detail-choose-action"), AppText::tr("Nothing selected"),
                    QStringLiteral("checkmark.circle"), AppText::tr("Choose one to check it and carry it out."));
            }};
        return {QStringLiteral("actions-empty"), [] {
            return spot(QStringLiteral("detail-no-actions"), Spot::done, AppText::tr("Nothing to carry out"),
                AppText::tr("Emails and other things Wenlo prepares for you appear here, and nothing goes out until "
                            "you say yes."));
        }};
    }
    if (tab == ReviewTab::questions) {
        // Unlike the drafts and actions above, the question must still be in the model's list,
        // since its page is built from the question itself and not from its id.
        if (const std::optional<OpenQuestion> question = selectedQuestion()) {
            return {idKey("question:", question->id), [env, question = *question]() -> QWidget * {
                auto *detail = new QuestionDetailView(env, question);
                detail->setObjectName(QStringLiteral("detail-question"));
                return detail;
            }};
        }
        if (!app.openQuestions().isEmpty())
            return {QStringLiteral("questions-prompt"), [] {
                return choicePrompt(QStringLiteral("detail-choose-question"), AppText::tr("No question selected"),
                    QStringLiteral("questionmark.circle"), AppText::tr("Choose a question to answer it or talk it through."));
            }};
        return {QStringLiteral("questions-empty"), [] {
            return spot(QStringLiteral("detail-no-questions"), Spot::questions, AppText::tr("No open questions"),
                AppText::tr("When Wenlo isn't sure about something, it asks here instead of guessing. Nothing needs an "
                            "answer right now."));
        }};
    }
    if (tab == ReviewTab::matches) {
        if (const auto &id = app.selectedProposalID()) {
            // One reserved id stands for a row that is no proposal. It is tested before the groups
            // and proposals, which would otherwise take it for one of theirs.
            if (*id == fixedRowID()) {
                return {QStringLiteral("sure-matches"), [env]() -> QWidget * {
                    auto *sure = new SureMatchesView(env);
                    sure->setObjectName(QStringLiteral("detail-sure-matches"));
                    return sure;
                }};
            }
            // The kind is part of the key: a group chosen before the groups
            // load becomes its own page once they do.
            const bool group = std::any_of(app.matchGroups().cbegin(), app.matchGroups().cend(),
                [&](const MatchGroup &g) { return g.id == *id; });
            if (group) {
                return {idKey("match-group:", *id), [env, id = *id]() -> QWidget * {
                    auto *page = new MatchGroupDetailView(env, id,
                        [env](const BusinessObjectSummary &a, const BusinessObjectSummary &b) -> QWidget * {
                            return new MergeQuestion(env, a, b);
                        });
                    page->setObjectName(QStringLiteral("detail-match-group"));
                    return page;
                }};
            }
            return {idKey("proposal:", *id), [env, id = *id]() -> QWidget * { return new GraphProposalDetailView(env, id); }};
        }
        if (app.matchesWaiting() > 0)
            return {QStringLiteral("matches-prompt"), [] {
                return choicePrompt(QStringLiteral("detail-choose-match"), AppText::tr("Nothing selected"),
                    QStringLiteral("link"), AppText::tr("Choose a suggestion to decide on it."));
            }};
        return {QStringLiteral("matches-empty"), [] {
            return spot(QStringLiteral("detail-no-matches"), Spot::flow, AppText::tr("Nothing to match"),
                AppText::tr("When records in different tools look like the same customer or product, Wenlo asks you "
                            "here."));
        }};
    }
    // Reached when the selection is neither objects nor a review tab, which matches the entries
    // list that contentFor returns in that case.
    if (const auto &id = app.selectedEntityID()) {
        return {idKey("entry:", *id), [env, id = *id]() -> QWidget * {
            auto *page = new EntityDetailView(env, id, true);
            page->setObjectName(QStringLiteral("detail-entry"));
            return page;
        }};
    }
    return {QStringLiteral("entry-prompt"), [] {
        return choicePrompt(QStringLiteral("detail-choose-entry"), AppText::tr("No selection"), QStringLiteral("doc.text"),
            AppText::tr("Choose an entry to read it."));
    }};
}

void LibraryView::refresh()
{
    // The keys come first: a page is built only when its key is new, so a
    // change that leaves the key alone loads nothing.
    if (const std::optional<Keyed> page = pageFor()) {
        // The layout is compared along with the key, since m_pageKey holds the whole page's key in
        // one layout and the detail's in the other.
        if (m_layout == Layout::twoColumns && page->key == m_pageKey)
            return;
        m_layout = Layout::twoColumns;
        m_pageKey = page->key;
        // The list goes away with the columns, so its key must go too.
        m_contentKey.clear();
        // The new card is built and made current before the old widgets are released, so the stack
        // doesn't fall back to another page in between.
        auto *card = new DetailCard(page->build());
        m_main->addWidget(card);
        m_main->setCurrentWidget(card);
        // With columns on show, the old card and list are children of the splitter and go with it.
        // Only a card from the two-column layout needs a release of its own.
        if (m_columns)
            m_columns->deleteLater();
        else if (m_card)
            m_card->deleteLater();
        m_columns = nullptr;
        m_content = nullptr;
        m_card = card;
        return;
    }
    // Three columns: the list and the detail column, each keyed.
    const Keyed content = contentFor();
    const Keyed detail = detailFor();
    if (m_layout == Layout::threeColumns && m_columns && content.key == m_contentKey && detail.key == m_pageKey) {
        updateQuestion();
        return;
    }
    // Builds the splitter on the first three-column pass and after each whole page. Setting m_card
    // to null is what makes the detail below get built, even if its key happens to equal the
    // stored one.
    if (m_layout != Layout::threeColumns || !m_columns) {
        if (m_card)
            m_card->deleteLater();
        m_card = nullptr;
        m_columns = new QSplitter(Qt::Horizontal);
        m_columns->setObjectName(QStringLiteral("libraryColumns"));
        m_columns->setChildrenCollapsible(false);
        m_columns->setHandleWidth(1);
        m_main->addWidget(m_columns);
        m_main->setCurrentWidget(m_columns);
        m_layout = Layout::threeColumns;
    }
    // The list and the detail are replaced independently, so choosing another item in a list
    // builds a new detail and leaves the list with its scroll position.
    if (content.key != m_contentKey || !m_content) {
        if (m_content)
            m_content->deleteLater();
        m_content = content.build();
        // The review lists get a wider range, 320 to 480, against 260 to 440 for the others.
        const bool review = content.key.startsWith(u"review:");
        m_content->setMinimumWidth(review ? 320 : 260);
        m_content->setMaximumWidth(review ? 480 : 440);
        m_columns->insertWidget(0, m_content);
        m_contentKey = content.key;
    }
    // Happens when only the list changed, for example between two kinds of objects with nothing
    // selected: both use the key "object-prompt".
    if (detail.key == m_pageKey && m_card) {
        // The same detail stays, with its state.
        updateQuestion();
        return;
    }
    auto *card = new DetailCard(detail.build());
    if (m_card)
        m_card->deleteLater();
    m_card = card;
    // The list is at index 0, so the card goes to 1. Released widgets stay in the splitter until
    // the event loop deletes them, and inserting at fixed places keeps the new pair in front of
    // them.
    m_columns->insertWidget(1, card);
    m_columns->setStretchFactor(1, 1);
    m_pageKey = detail.key;
}

// Keeps the alert in step with the model's error: an error opens it, and clearing the error closes
// it. A further error while the box exists replaces its text, so alerts don't pile up.
void LibraryView::showActionError()
{
    const std::optional<QString> &error = m_env.app->actionError();
    if (!error) {
        if (m_alert)
            m_alert->close();
        return;
    }
    if (!m_alert) {
        m_alert = makeMessageBox(QStringLiteral("actionAlert"), AppText::tr("Something went wrong"), {}, this);
        addBoxButton(m_alert, AppText::tr("OK"), QMessageBox::AcceptRole, ButtonTone::accent);
        AppModel *app = m_env.app;
        // Dismissing the box clears the error in the model, which would otherwise still hold an
        // error the user has already seen.
        connect(m_alert, &QMessageBox::finished, app, [app] { app->setActionError(std::nullopt); });
    }
    setBoxMessage(m_alert, *error);
    m_alert->open();
}

// Opens the editor for the model's request and closes it when the request is withdrawn.
void LibraryView::showEditor()
{
    const std::optional<EditorRequest> &request = m_env.app->editorRequest();
    if (!request) {
        if (m_editor)
            m_editor->close();
        return;
    }
    // One sheet at a time: a request that arrives while a sheet is open leaves that sheet, and
    // what was typed in it, as it is.
    if (m_editor)
        return;
    // However the sheet closes, the request is over.
    auto *sheet = new EditorSheet(m_env, *request, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    AppModel *app = m_env.app;
    connect(sheet, &QDialog::finished, app, [app] { app->setEditorRequest(std::nullopt); });
    m_editor = sheet;
    // open() returns at once, unlike exec(), so the model's signal isn't held up until the sheet
    // closes; the end is reported through finished.
    sheet->open();
}

} // namespace wenlo
