#pragma once

// What the screen benchmarks share: driving the event loop to a painted frame.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace wenlo::bench {

// Lays out what is pending and paints the widget's window once.
inline void paintFrame(QWidget &widget)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    widget.repaint();
}

// Runs the event loop until `done` holds.
template <class Done>
void runUntil(Done done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace wenlo::bench
