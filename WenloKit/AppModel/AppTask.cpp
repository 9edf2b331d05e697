#include "AppTask.h"

#include <QCoro/QCoroSignal>
#include <QPointer>
#include <QTimer>

#include <time.h>

#include <vector>

namespace wenlo {

struct AppTask::State {
    bool cancelled = false;
    // The timers of the sleeps in progress; a cancel makes them fire now.
    std::vector<QPointer<QTimer>> sleeps;
};

AppTask::AppTask()
    : m_state(std::make_shared<State>())
{
}

void AppTask::cancel() const
{
    m_state->cancelled = true;
    for (const QPointer<QTimer> &timer : std::exchange(m_state->sleeps, {})) {
        if (timer)
            timer->start(0);
    }
}

bool AppTask::isCancelled() const
{
    return m_state->cancelled;
}

QCoro::Task<> AppTask::sleep(std::chrono::milliseconds duration) const
{
    if (m_state->cancelled)
        co_return;
    // The timer belongs to this frame, not to the model: a sleep outlives
    // the model that started it and then simply ends.
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    std::shared_ptr<State> state = m_state;
    state->sleeps.emplace_back(timer.get());
    timer->start(std::max(duration, std::chrono::milliseconds(0)));
    co_await qCoro(timer.get(), &QTimer::timeout);
    QTimer *const own = timer.get();
    std::erase_if(state->sleeps, [own](const QPointer<QTimer> &t) { return t.isNull() || t == own; });
}

std::chrono::nanoseconds continuousNow()
{
    timespec now {};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

} // namespace wenlo
