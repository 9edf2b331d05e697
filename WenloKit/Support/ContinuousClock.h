#pragma once

// Waits on the continuous clock: monotonic, and it keeps counting while the
// machine sleeps (CLOCK_BOOTTIME), so a wait ends on time after a sleep
// instead of starting over. Waits are timers of the event loop: they never
// block the thread. (continuousNow() in AppModel/AppTask.h reads the clock.)

#include <QCoro/QCoroTask>

#include <chrono>
#include <stop_token>

namespace wenlo {

// Returns once `duration` has passed on the continuous clock, or earlier when
// `stop` is requested. Runs on the calling thread's event loop.
QCoro::Task<> sleepContinuous(std::chrono::nanoseconds duration, std::stop_token stop = {});

} // namespace wenlo
