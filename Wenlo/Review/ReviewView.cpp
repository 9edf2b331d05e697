/*
 * Shows the waiting work of a workspace as a strip of tabs with counts above one list. ReviewView
 * builds the list for the tab it is given and no other; a click on a tab goes to the app model's
 * openReview instead of swapping the content here. The model is the shared state: its change
 * signals lead back to the strip's counts and visibility, and to the rows of the inbox. Both paths
 * wait for the next turn of the event loop, so a burst of signals costs one rebuild. ReviewList
 * holds the column and refresh button, and its subclass supplies the rows.
 */
#include "ReviewView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/ReviewRow.h"
#include "Common/SelectableList.h"
#include "Entries/EntityListView.h"
#include "Entries/FieldValueView.h"
#include "Review/ActionsView.h"
#include "Review/MatchesList.h"
#include "Review/QuestionsView.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// Shared by sizeHint and paintEvent, which must agree or the count would be cut off or sit off
// centre.
constexpr int tabPadX = 8;
constexpr int tabPadY = 5;
constexpr int tabGap = 5;
// The Review column's ideal width, between its minimum of 320 and maximum of 480.
constexpr int idealWidth = 380;
// The order of the tabs in the strip. Both loops over the buttons run through this array, so a tab
// left out would get no button and no count.
constexpr std::array allTabs {ReviewTab::drafts, ReviewTab::actions, ReviewTab::questions, ReviewTab::matches,
    ReviewTab::changes};

QString tabTitle(ReviewTab tab)
{
    switch (tab) {
    case ReviewTab::drafts: return AppText::tr("Drafts");
    case ReviewTab::actions: return AppText::tr("Actions");
    case ReviewTab::questions: return AppText::tr("Questions");
    case ReviewTab::matches: return AppText::tr("Matches");
    case ReviewTab::changes: return AppText::tr("Changes");
    }
    return {};
}

// The widest digit: each digit of a count takes that much room, so counts
// line up and do not shift as they change.
int digitCell(const QFontMetrics &metrics)
{
    int widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = qMax(widest, metrics.horizontalAdvance(QChar::fromLatin1(digit)));
    return widest;
}

} // namespace

// Nothing waiting gives no badge, even with manyProposals set. Otherwise 12 gives "12", or "12+"
// when there are more proposals than the number tells.
std::optional<QString> reviewBadge(qint64 waiting, bool manyProposals)
{
    if (waiting < 1)
        return std::nullopt;
    return QString::number(waiting) + (manyProposals ? QStringLiteral("+") : QString());
}

// MARK: ReviewTabButton

ReviewTabButton::ReviewTabButton(const QString &title, const QString &count, bool isSelected, QWidget *parent)
    : QAbstractButton(parent), m_count(count), m_selected(isSelected)
{
    setObjectName(QStringLiteral("reviewTab"));
    setText(title);
    setCursor(Qt::PointingHandCursor);
    // Reachable with the Tab key, while a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::TabFocus);
    setFont(brandFont(TextStyle::body, isSelected ? QFont::DemiBold : QFont::Normal));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(title);
}

void ReviewTabButton::setCount(const QString &count)
{
    if (count == m_count)
        return;
    // A changed count may need a new size and always needs a repaint. Going from "9" to "10"
    // widens the button by one digit cell; going from "12" to "13" keeps the size, so the layout
    // alone would not cause it to be drawn again.
    m_count = count;
    setAccessibleDescription(count);
    updateGeometry();
    update();
}

// Must add up the same widths as the loop in paintEvent: a cell for each digit, the natural width
// for other characters. With a cell of 7 and a plus sign of 8, "12+" takes 7 + 7 + 8 = 22.
int ReviewTabButton::countWidth() const
{
    const QFontMetrics metrics(font());
    const int cell = digitCell(metrics);
    int width = 0;
    for (const QChar c : m_count)
        width += c.isDigit() ? cell : metrics.horizontalAdvance(c);
    return width;
}

// With a title 40 wide, a cell of 7 and the count "12", the width is 40 + 2 * 8 + 5 + 14 = 75.
// Without a count the gap goes too, leaving 56.
QSize ReviewTabButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text()) + 2 * tabPadX;
    if (!m_count.isEmpty())
        width += tabGap + countWidth();
    return {width, metrics.height() + 2 * tabPadY};
}

void ReviewTabButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        QColor fill = foreground(Foreground::primary, palette());
        fill.setAlphaF(0.07);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 7, 7);
        painter.fillPath(path, fill);
    }
    const QFontMetrics metrics(font());
    painter.setFont(font());
    int x = tabPadX;
    const int titleWidth = metrics.horizontalAdvance(text());
    painter.setPen(foreground(m_selected ? Foreground::primary : Foreground::secondary, palette()));
    // The extra pixel only gives the title's rectangle some slack; the count's position is worked
    // out from titleWidth without it.
    painter.drawText(QRect(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    if (m_count.isEmpty())
        return;
    // For a title 40 wide and the count "12" in cells of 7, the digits start at 8 + 40 + 5 = 53
    // and at 60 and end at 67, which leaves the right padding of 8 in a button 75 wide.
    x += titleWidth + tabGap;
    painter.setPen(foreground(Foreground::tertiary, palette()));
    const int cell = digitCell(metrics);
    for (const QChar c : m_count) {
        const int width = c.isDigit() ? cell : metrics.horizontalAdvance(c);
        // Drawn one character at a time, since drawing the whole string would use the font's own
        // digit widths and lose the fixed cells.
        painter.drawText(QRect(x, 0, width, height()), Qt::AlignHCenter | Qt::AlignVCenter, QString(c));
        x += width;
    }
}

void ReviewTabButton::changeEvent(QEvent *event)
{
    // The size hint is measured from the font, so the layout has to ask for it again.
    if (event->type() == QEvent::FontChange)
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

// MARK: ReviewList

ReviewList::ReviewList(Environment environment, Read read, Write write, const QString &refreshName,
    std::function<void()> refresh, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_column = new SelectableColumn(std::move(read), std::move(write), true, this);
    m_column->setEmptyText(AppText::tr("Nothing waiting"));
    layout->addWidget(m_column);
    // Laid out by the host, in its title row.
    m_refresh = makeLabeledToolbarButton(AppText::tr("Refresh"), QStringLiteral("arrow.clockwise"), this);
    m_refresh->setObjectName(refreshName);
    m_refresh->setAutoRaise(true);
    // Hidden until a host puts it in a layout; the host must then call show itself, because an
    // explicit hide outlasts the move to a new parent.
    m_refresh->hide();
    connect(m_refresh, &QToolButton::clicked, this, std::move(refresh));
}

void ReviewList::scheduleRows()
{
    if (m_rowsPending)
        return;
    m_rowsPending = true;
    // With `this` as the context, the call is dropped if the list is destroyed first. The flag is
    // cleared before the rows are built, so a change that arrives during the build schedules
    // another one.
    QTimer::singleShot(0, this, [this] {
        m_rowsPending = false;
        buildRows();
    });
}

// Replaces the rows between beginRows and endRows; fillRows, called in between, is the subclass's
// part.
void ReviewList::buildRows()
{
    m_column->beginRows();
    fillRows();
    m_column->endRows();
}

// MARK: InboxListView

InboxListView::InboxListView(Environment environment, QWidget *parent)
    : ReviewList(environment, [app = environment.app] { return app->selectedDraftID(); },
          [app = environment.app](std::optional<QUuid> id) { app->setSelectedDraftID(id); },
          QStringLiteral("refreshInbox"), [app = environment.app] { app->refreshInbox(); }, parent)
{
    setObjectName(QStringLiteral("inboxList"));
    AppModel *app = m_env.app;
    // The types matter as well as the drafts, because a row's detail names the draft's type.
    for (auto signal : {&AppModel::inboxChanged, &AppModel::typesChanged})
        connect(app, signal, this, &InboxListView::scheduleRows);
    // A new selection goes straight to the column and needs no new rows.
    connect(app, &AppModel::selectedDraftIDChanged, column(), &SelectableColumn::selectionChanged);
    // The first fill is made here and not in ReviewList's constructor, where a virtual call would
    // not yet reach this class's fillRows.
    buildRows();
}

// A conflict note takes the place of everything else. Otherwise a type named "Person" gives "New
// person" or "Changes to a person"; a key the workspace has no type for stands in for the name.
QString InboxListView::detail(const Draft &draft, const AppModel &app)
{
    if (const std::optional<QString> note = draft.conflictNote())
        return *note;
    const std::optional<EntityType> type = app.entityType(draft.typeKey);
    // The plain conversion: the same in every locale.
    const QString name = (type ? type->name : draft.typeKey).toLower();
    return draft.isNew() ? AppText::tr("New %1").arg(name) : AppText::tr("Changes to a %1").arg(name);
}

void InboxListView::fillRows()
{
    const AppModel &app = *m_env.app;
    for (const Draft &draft : app.inbox()) {
        auto *row = new ReviewRow(draft.title, detail(draft, app), draft.isPrivate, 1);
        // A draft without a rationale passes its title here instead of an empty text.
        column()->addRow(draft.id, row, draft.rationale.isEmpty() ? draft.title : draft.rationale);
    }
}

// MARK: ReviewView

ReviewView::ReviewView(Environment environment, ReviewTab tab, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_tab(tab)
{
    setObjectName(QStringLiteral("content-review"));
    AppModel *app = m_env.app;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The screen's title with the list's toolbar items at its trailing side,
    // where the entry list keeps its own.
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("reviewHeader"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 10, 2);
    headerRow->setSpacing(2);
    auto *title = new QLabel(AppText::tr("Review"), header);
    title->setObjectName(QStringLiteral("reviewTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(brandFont(TextStyle::title3, QFont::DemiBold));
    headerRow->addWidget(title, 1);
    column->addWidget(header);

    m_strip = new QWidget(this);
    m_strip->setObjectName(QStringLiteral("reviewTabs"));
    auto *flow = new FlowLayout(2, Qt::AlignLeft, m_strip);
    flow->setContentsMargins(10, 4, 10, 8);
    // Every tab gets a button, even one that is not to be shown; refreshStrip hides those. The
    // selected look is settled here from `tab`.
    for (const ReviewTab each : allTabs) {
        auto *button = new ReviewTabButton(tabTitle(each), {}, each == tab, m_strip);
        button->setObjectName(QStringLiteral("reviewTab-") + wireString(each));
        connect(button, &QAbstractButton::clicked, app, [app, each] { app->openReview(each); });
        flow->addWidget(button);
        // Indexed by the tab's enum value, not by its place in allTabs. All the slots used are
        // filled here, so refreshStrip can use them without a null check.
        m_buttons[size_t(each)] = button;
    }
    column->addWidget(m_strip);

    // Stays null on the questions tab, whose list has no refresh button to hand over.
    QToolButton *refresh = nullptr;
    switch (tab) {
    case ReviewTab::drafts: {
        auto *inbox = new InboxListView(m_env, this);
        refresh = inbox->refreshButton();
        m_content = inbox;
        break;
    }
    case ReviewTab::actions: {
        auto *actions = new ActionListView(m_env, this);
        refresh = actions->refreshButton();
        m_content = actions;
        break;
    }
    case ReviewTab::questions: m_content = new QuestionsListView(m_env, this); break;
    case ReviewTab::matches: {
        auto *matches = new GraphProposalListView(m_env, this);
        refresh = matches->refreshButton();
        m_content = matches;
        break;
    }
    case ReviewTab::changes: {
        // The entry list brings its search; the title row stays Review's, as
        // on every tab.
        auto *entries = new EntityListView(m_env, this);
        refresh = entries->useHostTitle();
        m_content = entries;
        break;
    }
    }
    if (refresh) {
        // Adding it to this layout makes the header its parent in place of the list, which still
        // keeps its click connection.
        headerRow->addWidget(refresh);
        refresh->show();
    }
    // The title row is as tall on every tab, with the lists' own toolbar
    // items or none: the tabs never move.
    QToolButton *measure = makeLabeledToolbarButton(AppText::tr("Refresh"), QStringLiteral("arrow.clockwise"), header);
    measure->setAutoRaise(true);
    // Measured from a button made like the lists' own, with the same label, icon and auto-raise,
    // so the title reserves that height on a tab without one.
    title->setMinimumHeight(measure->sizeHint().height());
    delete measure;
    column->addWidget(m_content, 1);

    for (auto signal : {&AppModel::inboxChanged, &AppModel::actionsChanged, &AppModel::openQuestionsChanged,
             &AppModel::matchGroupsWaitingChanged, &AppModel::graphProposalsChanged, &AppModel::coverageChanged,
             &AppModel::phaseChanged, &AppModel::selectionChanged})
        connect(app, signal, this, &ReviewView::scheduleRefresh);
    // Called directly so that the counts and the visible tabs are right from the start, not one
    // event loop turn later.
    refreshStrip();
}

QSize ReviewView::sizeHint() const
{
    return {idealWidth, QWidget::sizeHint().height()};
}

// Null for a tab that is not offered. isHidden, unlike isVisible, is false for a button whose
// window has simply not been shown yet.
ReviewTabButton *ReviewView::tabButton(ReviewTab tab) const
{
    ReviewTabButton *button = m_buttons[size_t(tab)];
    return button && !button->isHidden() ? button : nullptr;
}

// Empty when nothing waits. Only matches can carry the plus sign: 7 waiting with many graph
// proposals reads "7+", while 0 stays empty.
QString ReviewView::countText(const AppModel &app, ReviewTab tab)
{
    qint64 number = 0;
    switch (tab) {
    case ReviewTab::drafts: number = app.inbox().size(); break;
    case ReviewTab::actions: number = app.actions().size(); break;
    case ReviewTab::questions: number = app.openQuestions().size(); break;
    case ReviewTab::matches: number = app.matchesWaiting(); break;
    case ReviewTab::changes: number = app.pendingVersionCount(); break;
    }
    return reviewBadge(number, tab == ReviewTab::matches && app.hasManyGraphProposals()).value_or(QString());
}

void ReviewView::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        m_refreshPending = false;
        refreshStrip();
    });
}

void ReviewView::refreshStrip()
{
    const AppModel &app = *m_env.app;
    const QList<ReviewTab> shown = app.reviewTabs();
    for (const ReviewTab each : allTabs) {
        ReviewTabButton *button = m_buttons[size_t(each)];
        // Hidden tabs get their count too, so one that appears later is already up to date.
        // reviewTabs decides only which buttons show, not their order.
        button->setCount(countText(app, each));
        button->setVisible(shown.contains(each));
    }
}

} // namespace wenlo
