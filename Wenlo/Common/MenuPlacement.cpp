/*
 * Shifts a menu sideways as it shows, so that it stays within the width of its anchor's window.
 * The event filter that does this belongs to the menu and compares both rectangles in screen
 * coordinates.
 */
#include "MenuPlacement.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace wenlo {

namespace {

class InWindow final : public QObject
{
public:
    InWindow(QWidget *menu, QWidget *anchor) : QObject(menu), m_anchor(anchor) { menu->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Show comes before the menu is on screen, so the move never flickers.
        if (event->type() == QEvent::Show && m_anchor) {
            auto *menu = static_cast<QWidget *>(watched);
            const QWidget *window = m_anchor->window();
            const QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
            QRect placed = menu->geometry();
            if (placed.right() > bounds.right())
                placed.moveRight(bounds.right());
            // The left edge comes last and wins: a menu 500 wide in a window spanning 0 to 399
            // first moves to -100, then to 0.
            if (placed.left() < bounds.left())
                placed.moveLeft(bounds.left());
            if (placed.topLeft() != menu->pos())
                menu->move(placed.topLeft());
        }
        return false;
    }

private:
    // Null once the anchor is deleted; the menu then stays where it was put.
    QPointer<QWidget> m_anchor;
};

} // namespace

void keepMenuInWindow(QWidget *menu, QWidget *anchor)
{
    new InWindow(menu, anchor);
}

} // namespace wenlo
