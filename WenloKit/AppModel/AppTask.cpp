#include "AppTask.h"

#include "WenloKit/Support/ContinuousClock.h"

#include <stop_token>

#include <time.h>

namespace wenlo {

struct AppTask::State {
    // Requested by cancel(); ends the sleeps in progress.
    std::stop_source stop;
};

AppTask::AppTask()
    : m_state(std::make_shared<State>())
{
}

void AppTask::cancel() const
{
    m_state->stop.request_stop();
}

bool AppTask::isCancelled() const
{
    return m_state->stop.stop_requested();
}

QCoro::Task<> AppTask::sleep(std::chrono::milliseconds duration) const
{
    if (isCancelled())
        co_return;
    // The state stays alive for the wait; a sleep outlives the model that
    // started it and then simply ends.
    const std::shared_ptr<State> state = m_state;
    co_await sleepContinuous(duration, state->stop.get_token());
}

std::chrono::nanoseconds continuousNow()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace wenlo
