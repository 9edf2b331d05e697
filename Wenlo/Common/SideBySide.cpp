/*
 * Lays out its items in one row of equal shares, or stacked when a share would be too narrow for
 * one of them. isSideBySide() makes that choice for both heightForWidth() and setGeometry(), so
 * the height promised for a width matches the arrangement made at it. All measuring goes through
 * shownItems(), so hidden widgets take neither a share nor a gap. The layout owns its items until
 * takeAt() hands one out.
 */
#include "Common/SideBySide.h"

#include <QWidget>

namespace wenlo {

SideBySideLayout::SideBySideLayout(int spacing, QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

SideBySideLayout::~SideBySideLayout()
{
    // takeAt() gives null once the list is empty, which ends the loop. Only the layout items are
    // deleted here; the widgets belong to their parent.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void SideBySideLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *SideBySideLayout::itemAt(int index) const
{
    // Qt walks a layout by raising the index until it gets null, so an index out of range is a
    // normal call.
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *SideBySideLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    // Drops the cached sizes, as the remaining items now get larger shares.
    invalidate();
    return item;
}

QList<QLayoutItem *> SideBySideLayout::shownItems() const
{
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            shown.append(item);
    return shown;
}

int SideBySideLayout::share(int width, qsizetype items) const
{
    const QMargins margins = contentsMargins();
    const int inside = width - margins.left() - margins.right();
    // Three items in 310 with a spacing of 10 and no margins get (310 - 20) / 3 = 96 each; the 2
    // pixels left over stay free at the end. The check for zero items avoids a division by zero.
    return items > 0 ? (inside - spacing() * int(items - 1)) / int(items) : inside;
}

int SideBySideLayout::heightAt(const QLayoutItem *item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

bool SideBySideLayout::isSideBySide(int width) const
{
    const QList<QLayoutItem *> shown = shownItems();
    const int each = share(width, shown.size());
    // One item too wide for its share stacks them all. With no items this is true, and the height
    // is then just the margins.
    return std::all_of(shown.cbegin(), shown.cend(), [&](const QLayoutItem *item) {
        return item->minimumSize().width() <= each;
    });
}

int SideBySideLayout::heightForWidth(int width) const
{
    const QList<QLayoutItem *> shown = shownItems();
    const QMargins margins = contentsMargins();
    int height = 0;
    if (isSideBySide(width)) {
        const int each = share(width, shown.size());
        for (const QLayoutItem *item : shown)
            height = qMax(height, heightAt(item, each));
    } else {
        const int whole = width - margins.left() - margins.right();
        for (const QLayoutItem *item : shown)
            height += heightAt(item, whole);
        height += spacing() * int(qMax<qsizetype>(0, shown.size() - 1));
    }
    return height + margins.top() + margins.bottom();
}

QSize SideBySideLayout::minimumSize() const
{
    // Narrow enough for the widest one alone; the height follows the width.
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : shownItems()) {
        // The widest item, not the sum: a larger minimum would keep the layout from ever getting
        // narrow enough to stack.
        width = qMax(width, item->minimumSize().width());
        height = qMax(height, item->minimumSize().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize SideBySideLayout::sizeHint() const
{
    const QList<QLayoutItem *> shown = shownItems();
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : shown) {
        // The preferred width is that of the single row, so the widths add up here.
        width += item->sizeHint().width();
        height = qMax(height, item->sizeHint().height());
    }
    width += spacing() * int(qMax<qsizetype>(0, shown.size() - 1));
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void SideBySideLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect inside = rect.marginsRemoved(contentsMargins());
    const QList<QLayoutItem *> shown = shownItems();
    // The full width is passed, since share() takes the margins off itself; passing `inside` would
    // remove them twice.
    if (isSideBySide(rect.width())) {
        const int each = share(rect.width(), shown.size());
        int x = inside.left();
        for (QLayoutItem *item : shown) {
            // Each item gets its own height from the top edge and is not stretched to the tallest.
            item->setGeometry(QRect(x, inside.top(), each, heightAt(item, each)));
            x += each + spacing();
        }
        return;
    }
    int y = inside.top();
    for (QLayoutItem *item : shown) {
        const int height = heightAt(item, inside.width());
        item->setGeometry(QRect(inside.left(), y, inside.width(), height));
        y += height + spacing();
    }
}

} // namespace wenlo
