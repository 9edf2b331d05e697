#pragma once

// A started piece of work of the application model that a newer one can
// cancel: the entry list load, the object list load, the periodic refresh.
// QCoro tasks cannot be cancelled, so the work holds one of these and looks
// at it after every suspension. Copies share one state; two handles are equal
// only when they are the same started work.

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

namespace wenlo {

class AppTask
{
public:
    // New work, not cancelled.
    AppTask();

    // Marks the work cancelled and ends a sleep() it is in at once (on the
    // next turn of the event loop, never inside this call).
    void cancel() const;
    bool isCancelled() const;

    bool operator==(const AppTask &other) const { return m_state == other.m_state; }

    // Waits `duration` on the continuous clock (sleepContinuous), so a wait
    // that spans a suspend of the machine still ends on time; ends early,
    // without an error, when the work is cancelled. Returns at once when it
    // already is.
    QCoro::Task<> sleep(std::chrono::milliseconds duration) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

// The time on a clock that keeps counting while the machine sleeps
// (CLOCK_BOOTTIME), for limits that must hold across a suspend.
std::chrono::nanoseconds continuousNow();

} // namespace wenlo
