#pragma once

// What the keys of a form do beyond Qt's own: a save commits what is being
// typed first, Return presses the button that has the focus, and Tab
// reaches controls made after the form in the place where they stand.

#include <QList>

class QWidget;

namespace wenlo {

// Has the editor that holds the focus inside `scope` finish its edit as
// leaving it would (a number field reads its text back, a date editor its
// date), so a save started by a key, which moves no focus, sends what is
// typed. The focus stays where it was.
void commitTypedEdit(QWidget *scope);

// Return and Enter on a button of `form` that has the focus press that
// button; elsewhere they stay the dialog's default action. (Qt passes the
// key of a button that is not auto-default on to the dialog, which presses
// its default button.) For the buttons `form` holds when called.
void pressFocusedButtonOnReturn(QWidget *form);

// The controls inside `scope` that Tab stops at, in the window's Tab order,
// shown or not.
QList<QWidget *> tabStops(const QWidget *scope);

// Puts `stops` in this order right after `after` in the window's Tab order.
// A control made later joins the end of that order, wherever it stands.
void placeTabStopsAfter(QWidget *after, const QList<QWidget *> &stops);

} // namespace wenlo
