/*
 * Keeps one slot per row, with a height and, once the row has come near the view, its widget.
 * setRows() carries slots over by id. layOut() then works out positions from the heights, makes
 * and measures the near rows until the positions settle, and places or hides the widgets.
 * Scrolling and resizing lay out at once; changes that may come in bursts go through
 * requestLayOut(), which posts a single event for them. A measuredWidth of -1 has a row measured
 * again when it is next near.
 */
#include "Common/LazyColumn.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <climits>

namespace wenlo {

namespace {

// The height `widget` takes at `width`.
int measuredHeight(const QWidget &widget, int width)
{
    int height = widget.hasHeightForWidth() ? widget.heightForWidth(width) : -1;
    if (height < 0)
        height = widget.sizeHint().height();
    // A plain widget without a layout hints at a height of -1; the minimum height, 0 or more,
    // keeps the result from being negative.
    return qMax(height, widget.minimumHeight());
}

} // namespace

LazyColumn::LazyColumn(Maker maker, QWidget *parent)
    : QWidget(parent)
    , m_maker(std::move(maker))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void LazyColumn::setSpacing(int spacing)
{
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    updateGeometry();
    requestLayOut();
}

void LazyColumn::drop(Slot &slot)
{
    if (slot.widget) {
        // Hidden at once but deleted later, since a row's own event handler may be what led here.
        slot.widget->hide();
        slot.widget->deleteLater();
        slot.widget = nullptr;
    }
    slot.measuredWidth = -1;
    slot.height = slot.estimate;
}

void LazyColumn::setRows(const QList<Row> &rows, const QSet<QString> &changed)
{
    QHash<QString, qsizetype> oldIndex;
    oldIndex.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        oldIndex.insert(m_rows[i].id, i);
    QList<Slot> next;
    next.reserve(rows.size());
    for (const Row &row : rows) {
        const auto found = oldIndex.constFind(row.id);
        // A slot already taken has a null id, so a repeated id gets a fresh slot: with old rows a,
        // b and new rows a, a, the first a keeps its widget and the second starts from its
        // estimate.
        if (found == oldIndex.cend() || m_rows[*found].id.isNull()) {
            next.append(Slot {row.id, row.estimate, nullptr, row.estimate, -1});
            continue;
        }
        Slot kept = m_rows[*found];
        // Taken: what is left in the old list afterwards goes.
        m_rows[*found] = Slot {};
        // Set before drop(), which resets the height to the estimate.
        kept.estimate = row.estimate;
        if (changed.contains(row.id))
            drop(kept);
        // Without a widget the height is still a guess and follows the new estimate; a measured
        // height stays.
        if (!kept.widget)
            kept.height = row.estimate;
        next.append(kept);
    }
    // What is left are the rows that went; the slots taken above are blank, so dropping them does
    // nothing to the kept widgets.
    for (Slot &old : m_rows)
        drop(old);
    m_rows = std::move(next);
    updateGeometry();
    layOut();
}

void LazyColumn::remakeAll()
{
    for (Slot &slot : m_rows)
        drop(slot);
    updateGeometry();
    layOut();
}

QWidget *LazyColumn::rowWidget(qsizetype index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows[index].widget : nullptr;
}

QList<QWidget *> LazyColumn::rowWidgets() const
{
    QList<QWidget *> widgets;
    for (const Slot &slot : m_rows)
        if (slot.widget)
            widgets.append(slot.widget);
    return widgets;
}

QRect LazyColumn::rowGeometry(qsizetype index) const
{
    if (index < 0 || index >= m_rows.size() || index >= m_tops.size())
        return {};
    return {0, m_tops[index], width(), m_rows[index].height};
}

int LazyColumn::heightForWidth(int width) const
{
    int height = 0;
    for (const Slot &slot : m_rows) {
        // Unmade rows count with their estimate, so the total shifts as rows are made. Rows
        // measured at another width are measured here without storing it, since layOut() relies on
        // the stored pair.
        if (!slot.widget)
            height += slot.estimate;
        else if (slot.measuredWidth == width)
            height += slot.height;
        else
            height += measuredHeight(*slot.widget, width);
    }
    // Spacing stands between rows: heights 40, 40 and 60 with spacing 8 give 140 + 16 = 156, and
    // no rows give 0.
    return height + m_spacing * int(qMax<qsizetype>(0, m_rows.size() - 1));
}

QSize LazyColumn::sizeHint() const
{
    int width = 0;
    for (const Slot &slot : m_rows)
        if (slot.widget)
            width = qMax(width, slot.widget->sizeHint().width());
    // A width of 0 or 1 counts as not sized yet; the widest made row stands in for it.
    return {width, heightForWidth(this->width() > 1 ? this->width() : width)};
}

QSize LazyColumn::minimumSizeHint() const
{
    // The made rows' narrowest; the height follows the width.
    int width = 0;
    for (const Slot &slot : m_rows)
        if (slot.widget)
            width = qMax(width, slot.widget->minimumSizeHint().width());
    return {width, 0};
}

QWidget *LazyColumn::followScrollArea()
{
    QAbstractScrollArea *area = nullptr;
    for (QWidget *above = parentWidget(); above && !area; above = above->parentWidget()) {
        auto *candidate = qobject_cast<QAbstractScrollArea *>(above);
        if (candidate && candidate->viewport()->isAncestorOf(this))
            area = candidate;
    }
    QWidget *viewport = area ? area->viewport() : nullptr;
    // layOut() asks on every run, so an unchanged viewport must return here, or the scroll bar
    // would be connected again each time.
    if (viewport == m_viewport)
        return viewport;
    if (m_scrollBar)
        disconnect(m_scrollBar, nullptr, this, nullptr);
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    m_viewport = viewport;
    m_scrollBar = area ? area->verticalScrollBar() : nullptr;
    if (area) {
        // Rows come near as the view scrolls, and before it paints.
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &LazyColumn::layOut);
        viewport->installEventFilter(this);
    }
    return viewport;
}

void LazyColumn::requestLayOut()
{
    if (m_layOutPending)
        return;
    // Further requests are absorbed until layOut() clears the flag.
    m_layOutPending = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
}

bool LazyColumn::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // A shown row changed its size, or a row came or went: measure them again.
        for (Slot &slot : m_rows)
            if (slot.widget && !slot.widget->isHidden())
                slot.measuredWidth = -1;
        layOut();
        return true;
    case QEvent::ParentChange:
        followScrollArea();
        requestLayOut();
        break;
    default: break;
    }
    return QWidget::event(event);
}

bool LazyColumn::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport.data()) {
        if (event->type() == QEvent::Resize)
            requestLayOut();
    } else if (event->type() == QEvent::LayoutRequest) {
        // Marks the row even while it is hidden, which the LayoutRequest case in event() passes
        // over, so a far row that changed is measured when it comes near again.
        for (Slot &slot : m_rows)
            if (slot.widget == watched)
                slot.measuredWidth = -1;
        requestLayOut();
    }
    return QWidget::eventFilter(watched, event);
}

void LazyColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void LazyColumn::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // What is above the column grew or shrank: other rows are near the view.
    requestLayOut();
}

void LazyColumn::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Laid out once the page around has its size.
    requestLayOut();
}

void LazyColumn::layOut()
{
    // Making or placing rows can resize the column or move the scroll bar, which calls back here.
    // A nested run would change the positions under the loops below, so it is put off to a posted
    // event.
    if (m_layingOut) {
        requestLayOut();
        return;
    }
    const QScopedValueRollback guard(m_layingOut, true);
    m_layOutPending = false;
    // Looked up on each run because moving an ancestor into another scroll area sends this column
    // no ParentChange.
    const QWidget *view = followScrollArea();
    // Nothing is made while the column is unseen; showEvent() asks again.
    if (view && !isVisible())
        return;
    const int width = qMax(1, this->width());
    int from = INT_MIN;
    int to = INT_MAX;
    if (view) {
        // One view's height either side of what the view shows.
        const int top = mapFrom(view, QPoint(0, 0)).y();
        // With a view 600 high whose top is at 1000 in the column, rows touching 400 to 2200 are
        // near.
        from = top - view->height();
        to = top + 2 * view->height();
    }
    const auto near = [&](qsizetype i) { return m_tops[i] + m_rows[i].height >= from && m_tops[i] <= to; };

    // Measuring moves what is near, so until nothing changes.
    bool grew = false;
    // A row that measures differently from its estimate shifts those below it, which can bring
    // others near: ten rows estimated at 100 but measuring 40 pull the next one up from 1000 to
    // 400 at no spacing. The limit of 8 ends the loop should the heights never settle.
    for (int round = 0; round < 8; ++round) {
        m_tops.resize(m_rows.size());
        int y = 0;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            m_tops[i] = y;
            y += m_rows[i].height + m_spacing;
        }
        bool changed = false;
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (!near(i))
                continue;
            Slot &slot = m_rows[i];
            if (!slot.widget) {
                ++m_made;
                // The maker must not return null, as the widget is used at once. The index is the
                // row's present one; a widget kept by setRows() may later stand at another.
                slot.widget = m_maker(i, this);
                // Hidden until it is placed; a change inside it asks for a new measure.
                slot.widget->hide();
                slot.widget->installEventFilter(this);
                grew = true;
            }
            // Each row is measured once per width, so later rounds touch just the rows that newly
            // came near.
            if (slot.measuredWidth != width) {
                const int height = measuredHeight(*slot.widget, width);
                slot.measuredWidth = width;
                if (height != slot.height) {
                    slot.height = height;
                    changed = true;
                }
            }
        }
        if (!changed)
            break;
        grew = true;
    }

    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        QWidget *widget = m_rows[i].widget;
        if (!widget)
            continue;
        // Far rows keep their widget and their measure, so scrolling back makes nothing again.
        if (!near(i)) {
            if (!widget->isHidden())
                widget->hide();
            continue;
        }
        const QRect place(0, m_tops[i], width, m_rows[i].height);
        if (widget->geometry() != place)
            widget->setGeometry(place);
        // isHidden() asks for the row's own state; isVisible() would also be false while an
        // ancestor is hidden. Shown after it is placed, so it doesn't appear in its old spot.
        if (widget->isHidden())
            widget->show();
    }
    // Rows made or measured change the column's height (and its narrowest).
    if (grew)
        updateGeometry();
}

} // namespace wenlo
