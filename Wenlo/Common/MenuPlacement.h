#pragma once

// Menus and popovers that open from a button near the window's edge: Qt
// keeps a popup on the screen, not in the window, so a menu from the right
// end of a toolbar hangs past the window's edge. And menus whose items
// reload what holds them.

#include <QAction>

#include <utility>

class QWidget;

namespace wenlo {

// Each time `menu` (a menu or a popover) opens, moves it sideways so it lies
// within `anchor`'s window (its right edge on the window's right edge at
// most), as far as a menu narrower than the window can.
void keepMenuInWindow(QWidget *menu, QWidget *anchor);

// Runs `slot` when `action` is chosen, from the event loop once the menu
// has done with the click. An item may reload the rows, page or view that
// hold its menu, and over a service that answers at once that reload runs
// inside the menu's own click handling: it would delete the menu there.
// Dropped when `context` goes first.
template<typename Receiver, typename Slot>
QMetaObject::Connection onMenuAction(QAction *action, const Receiver *context, Slot &&slot)
{
    return QObject::connect(action, &QAction::triggered, context, std::forward<Slot>(slot), Qt::QueuedConnection);
}

} // namespace wenlo
