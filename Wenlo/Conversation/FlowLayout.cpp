/*
 * Arranges items in rows that break at the available width. One routine, arrange(), does both the
 * measuring and the placing, so the height reported for a width agrees with the rows later laid
 * out at that width. The layout owns its items, while their widgets are deleted only by clear().
 */
#include "FlowLayout.h"

#include <QWidget>

namespace wenlo {

FlowLayout::FlowLayout(int spacing, Qt::Alignment rowAlignment, QWidget *parent)
    : QLayout(parent)
    , m_gap(spacing)
    , m_rowAlignment(rowAlignment)
{
    // arrange() does not take margins into account, so the style's default ones are removed.
    setContentsMargins(0, 0, 0, 0);
}

// QLayout leaves its items to the subclass. Only the items go here; the widgets belong to their
// parent widget.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // Null past the end is what QLayout's callers, and the takeAt(0) loops here, use to stop.
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

void FlowLayout::clear()
{
    while (QLayoutItem *item = takeAt(0)) {
        // The item is already out of the list, so the layout does not meet it again when the
        // widget goes. The widget has to be fetched before its item is deleted.
        delete item->widget();
        delete item;
    }
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// The widest and the tallest minimum among the items: enough for one item per row, with
// heightForWidth() giving the real height.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

QSize FlowLayout::sizeHint() const
{
    // One row when there is room for it.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_gap : 0) + item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    return {width, height};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    struct Row {
        QList<QLayoutItem *> items;
        int width = 0;
        int height = 0;
    };
    QList<Row> rows;
    Row row;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        const int w = qMin(hint.width(), rect.width() > 0 ? rect.width() : hint.width());
        // With gap 8 and width 100, items 40, 50 and 30 wide give 40 + 8 + 50 = 98, which fits; 98
        // + 8 + 30 = 136 does not, so the third starts a row. The check for an empty row keeps an
        // item as wide as the layout from leaving a blank row before it.
        if (!row.items.isEmpty() && row.width + m_gap + w > rect.width()) {
            rows.append(row);
            row = Row();
        }
        row.width += (row.items.isEmpty() ? 0 : m_gap) + w;
        row.height = qMax(row.height, hint.height());
        row.items.append(item);
    }
    if (!row.items.isEmpty())
        rows.append(row);

    int y = rect.y();
    for (const Row &r : std::as_const(rows)) {
        int x = rect.x();
        if (m_rowAlignment & Qt::AlignHCenter)
            x += (rect.width() - r.width) / 2;
        else if (m_rowAlignment & Qt::AlignRight)
            x += rect.width() - r.width;
        for (QLayoutItem *item : r.items) {
            const QSize hint = item->sizeHint();
            const int w = qMin(hint.width(), rect.width());
            if (apply)
                item->setGeometry(QRect(x, y, w, hint.height()));
            x += w + m_gap;
        }
        y += r.height + m_gap;
    }
    // Each row added a gap, so the last is taken off: two rows 20 high with gap 8 end at 56 and
    // give 48.
    return rows.isEmpty() ? 0 : y - m_gap - rect.y();
}

} // namespace wenlo
