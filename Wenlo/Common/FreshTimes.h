#pragma once

// Relative times on screen ("34 seconds ago", "Synced 2 minutes ago") move on
// while they are shown. A coarse timer runs only while the widget is visible
// and stops when it hides, so a screen at rest wakes seldom and a hidden one
// never.

#include <chrono>
#include <functional>

class QLabel;
class QString;
class QWidget;

namespace wenlo {

class ClampedLabel;

// Runs `update` every relativeTimeInterval() while `widget` is visible; the
// timer belongs to the widget.
void refreshWhileShown(QWidget *widget, std::function<void()> update);

// The label's `text()` worded again while it is shown; set only when the
// words change, so that nothing is laid out or painted for nothing.
void refreshTextWhileShown(QLabel *label, std::function<QString()> text);
// The same for a label that cuts its text: its whole text is compared.
void refreshTextWhileShown(ClampedLabel *label, std::function<QString()> text);

// The pause between two updates, 15 seconds; tests shorten it. A changed
// pause applies to timers started afterwards.
std::chrono::milliseconds relativeTimeInterval();
void setRelativeTimeInterval(std::chrono::milliseconds interval);

} // namespace wenlo
