#pragma once

// What the screen benchmarks share: their start, and driving the event loop
// to a painted frame.

#include "WidgetTesting.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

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

// The whole of a screen benchmark's main(): offscreen, with the tests' fonts
// and palette.
inline int runWidgetBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    test::prepareWidgets();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace wenlo::bench
