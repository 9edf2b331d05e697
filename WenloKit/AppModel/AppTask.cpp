#include "AppTask.h"

#include <coroutine>
#include <QPointer>
#include <QTimer>

#include <time.h>

#include <vector>

namespace wenlo {

namespace {

// Resumes the awaiting coroutine at the timer's next timeout.
struct TimeoutAwaiter {
    QTimer *timer;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        QObject::connect(timer, &QTimer::timeout, timer, [waiting] { waiting.resume(); },
                         Qt::SingleShotConnection);
    }
    void await_resume() const noexcept {}
};

struct LaterDeleter {
    void operator()(QTimer *timer) const { timer->deleteLater(); }
};

} // namespace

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
    // Deleted later: the coroutine resumes inside the timer's own signal.
    const std::unique_ptr<QTimer, LaterDeleter> timer(new QTimer);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    std::shared_ptr<State> state = m_state;
    state->sleeps.emplace_back(timer.get());
    timer->start(std::max(duration, std::chrono::milliseconds(0)));
    co_await TimeoutAwaiter {timer.get()};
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
