#include "ContinuousClock.h"

#include <QMetaObject>
#include <QObject>
#include <QSocketNotifier>

#include <coroutine>
#include <functional>
#include <optional>

#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace wenlo {

namespace {

// One wait: a timer file of the continuous clock watched by the event loop.
// It lives in the waiting coroutine's frame, so a wake-up queued after the
// wait ended finds it gone and is dropped.
class ContinuousWait : public QObject
{
public:
    ContinuousWait(std::chrono::nanoseconds duration, std::stop_token stop)
        : m_fd(::timerfd_create(CLOCK_BOOTTIME, TFD_NONBLOCK | TFD_CLOEXEC))
    {
        if (stop.stop_requested())
            return;
        if (m_fd < 0) {
            // No timer file: end at once rather than never.
            return;
        }
        itimerspec spec {};
        // A zero value would disarm the timer.
        const auto wait = std::max(duration, std::chrono::nanoseconds(1));
        spec.it_value.tv_sec = time_t(std::chrono::duration_cast<std::chrono::seconds>(wait).count());
        spec.it_value.tv_nsec = long((wait % std::chrono::seconds(1)).count());
        if (::timerfd_settime(m_fd, 0, &spec, nullptr) != 0)
            return;
        m_notifier.emplace(m_fd, QSocketNotifier::Read);
        QObject::connect(&*m_notifier, &QSocketNotifier::activated, this, &ContinuousWait::finish);
        // A stop may be requested on another thread: wake on ours.
        m_onStop.emplace(stop, [this] { QMetaObject::invokeMethod(this, &ContinuousWait::finish, Qt::QueuedConnection); });
        m_pending = true;
    }

    ~ContinuousWait() override
    {
        m_onStop.reset();
        m_notifier.reset();
        if (m_fd >= 0)
            ::close(m_fd);
    }

    // What co_await sees; the wait itself stays in place.
    struct Awaiter {
        ContinuousWait *wait;
        bool await_ready() const noexcept { return !wait->m_pending; }
        void await_suspend(std::coroutine_handle<> handle) const noexcept { wait->m_handle = handle; }
        void await_resume() const noexcept { }
    };

private:
    void finish()
    {
        if (!m_pending)
            return;
        m_pending = false;
        m_notifier->setEnabled(false);
        if (auto handle = std::exchange(m_handle, {}))
            handle.resume();
    }

    int m_fd = -1;
    bool m_pending = false;
    std::optional<QSocketNotifier> m_notifier;
    std::optional<std::stop_callback<std::function<void()>>> m_onStop;
    std::coroutine_handle<> m_handle;
};

} // namespace

QCoro::Task<> sleepContinuous(std::chrono::nanoseconds duration, std::stop_token stop)
{
    ContinuousWait wait(duration, std::move(stop));
    co_await ContinuousWait::Awaiter {&wait};
}

} // namespace wenlo
