/*
 * Lays out a title row, a search field and a stack that shows either the rows or an empty state,
 * and keeps them in step with a model reached through the host's overrides. Model changes come in
 * by scheduleRefresh, and refresh then pulls title, search, rows, selection and state in that
 * order. User input goes the other way, through setModelSearch, takeSelection and loadMore.
 * m_syncing marks selection and scroll changes that the refresh itself causes, so they are not
 * sent back as the user's.
 */
#include "PagedList.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Common/Symbols.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

// Calls none of the host's overrides, since the host is not constructed yet; the texts and rows
// arrive with the host's setRows and first refresh.
PagedListView::PagedListView(const Names &names, QWidget *parent) : QWidget(parent)
{
    setObjectName(names.view);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(names.bar);
    auto *barLayout = new QVBoxLayout(bar);
    barLayout->setContentsMargins(16, 12, 10, 8);
    barLayout->setSpacing(8);
    m_titleRow = new QHBoxLayout;
    m_titleRow->setSpacing(2);
    m_title = new QLabel(bar);
    m_title->setObjectName(names.title);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(brandFont(TextStyle::title3, QFont::DemiBold));
    // An explicit minimum replaces the label's own, which is the width of its text, so a long
    // title can be cut instead of widening the view.
    m_title->setMinimumWidth(40);
    m_titleRow->addWidget(m_title, 1);
    barLayout->addLayout(m_titleRow);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(names.search);
    m_search->setPlaceholderText(AppText::tr("Search"));
    m_search->setClearButtonEnabled(true);
    m_searchIcon = m_search->addAction(QIcon(), QLineEdit::LeadingPosition);
    paintSearchIcon();
    barLayout->addWidget(m_search);
    layout->addWidget(bar);

    auto *above = new QWidget(this);
    m_aboveRows = new QVBoxLayout(above);
    m_aboveRows->setContentsMargins(0, 0, 0, 0);
    m_aboveRows->setSpacing(0);
    layout->addWidget(above);

    m_stack = new QStackedWidget(this);
    m_list = new QListView(m_stack);
    m_list->setObjectName(names.list);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(false);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_stack->addWidget(m_list);
    layout->addWidget(m_stack, 1);

    // textEdited fires for the user's edits but not for setText, so refresh can write the model's
    // search into the field without sending it back.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString &text) { setModelSearch(text); });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &PagedListView::loadMoreWhenShown);
    // The range changes when rows are added or change height, which can bring the progress row
    // into view with no scrolling.
    connect(m_list->verticalScrollBar(), &QScrollBar::rangeChanged, this, &PagedListView::loadMoreWhenShown);
}

QToolButton *PagedListView::addToolButton(const QString &name, const QString &symbol, const QString &label,
    const QString &help)
{
    auto *button = new QToolButton(m_title->parentWidget());
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIconSize({16, 16});
    setToneSymbol(button, symbol);
    button->setAccessibleName(label);
    button->setToolTip(help);
    m_titleRow->addWidget(button);
    return button;
}

void PagedListView::addAboveRows(QWidget *widget)
{
    m_aboveRows->addWidget(widget);
}

void PagedListView::setRows(QAbstractItemModel *model, QAbstractItemDelegate *delegate)
{
    m_list->setModel(model);
    m_list->setItemDelegate(delegate);
    // setModel gives the list a new selection model, so this connection has to follow it. The list
    // takes ownership of neither the model nor the delegate.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!m_syncing)
            takeSelection(m_list->selectionModel()->selectedIndexes());
    });
}

void PagedListView::paintSearchIcon()
{
    m_searchIcon->setIcon(symbolIcon(QStringLiteral("magnifyingglass"), foreground(Foreground::tertiary, palette())));
}

void PagedListView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The symbol is drawn in the appearance's colour: again when it switches.
    if (event->type() == QEvent::PaletteChange)
        paintSearchIcon();
}

void PagedListView::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    // Several model signals in one turn of the event loop end in a single refresh: the first sets
    // the flag and the rest return above.
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so a change signalled while it runs schedules another one
        // instead of being lost.
        m_refreshPending = false;
        refresh();
    });
}

void PagedListView::refresh()
{
    m_title->setText(titleText());
    const QString search = modelSearch();
    // Writing the same text again would move the cursor to the end while the user types.
    if (m_search->text() != search)
        m_search->setText(search);
    m_syncing = true;
    refreshRows();
    m_syncing = false;
    followModel();
    refreshState();
    // The progress row may be in view without any scrolling (a short page).
    QTimer::singleShot(0, this, &PagedListView::loadMoreWhenShown);
}

// Sets m_syncing to false at the end rather than restoring it, so it belongs in followModel, after
// the rows are read, and not inside refreshRows.
void PagedListView::selectRow(int row, bool scrollTo)
{
    QItemSelectionModel *selection = m_list->selectionModel();
    const QModelIndexList chosen = selection->selectedIndexes();
    // A row that is already the selection is left alone, even with scrollTo, so a refresh does not
    // pull the list back from where the user scrolled.
    if (row >= 0 && chosen.size() == 1 && chosen.first().row() == row)
        return;
    m_syncing = true;
    if (row >= 0) {
        const QModelIndex index = m_list->model()->index(row, 0);
        selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        if (scrollTo)
            m_list->scrollTo(index);
    } else {
        selection->clear();
    }
    m_syncing = false;
}

QWidget *PagedListView::noResultsState(const QString &search, const QString &name, QString &key)
{
    // The search is part of the key, so going from "ab" to "abc" replaces the state and its text,
    // while a refresh with the same search keeps it.
    key = QStringLiteral("search:") + search;
    auto *state = new UnavailableState(QStringLiteral("magnifyingglass"), AppText::tr("No Results for “%1”").arg(search),
        AppText::tr("Check the spelling or try a new search."));
    state->setObjectName(name);
    return state;
}

void PagedListView::refreshState()
{
    QString key;
    QWidget *state = makeState(key);
    // makeState builds a widget on each refresh, and one whose key is already showing is thrown
    // away so the visible one stays. The key starts empty, which stands for the rows, so a state
    // needs a key that is not empty.
    if (key == m_stateKey) {
        delete state;
        return;
    }
    if (m_state)
        m_state->deleteLater();
    m_state = state;
    m_stateKey = key;
    if (state) {
        m_stack->addWidget(state);
        m_stack->setCurrentWidget(state);
    } else {
        m_stack->setCurrentWidget(m_list);
    }
}

void PagedListView::loadMoreWhenShown()
{
    const int row = progressRow();
    // Rows going and coming while the list follows the model are no
    // scrolling, and rows that wait for the model's newest list are stale.
    if (m_syncing || m_refreshPending || row < 0 || !canLoadMore() || !m_list->isVisible())
        return;
    // One visible pixel of the progress row is enough. Nothing here remembers a load already
    // started, so holding back repeats while the row stays in view is up to the host's canLoadMore
    // and loadMore.
    if (m_list->visualRect(m_list->model()->index(row, 0)).intersects(m_list->viewport()->rect()))
        loadMore();
}

} // namespace wenlo
