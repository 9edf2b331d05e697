#pragma once

// Menus and popovers that open from a button near the window's edge: Qt
// keeps a popup on the screen, not in the window, so a menu from the right
// end of a toolbar hangs past the window's edge.

class QWidget;

namespace wenlo {

// Each time `menu` (a menu or a popover) opens, moves it sideways so it lies
// within `anchor`'s window (its right edge on the window's right edge at
// most), as far as a menu narrower than the window can.
void keepMenuInWindow(QWidget *menu, QWidget *anchor);

} // namespace wenlo
