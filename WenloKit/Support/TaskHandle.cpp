#include "TaskHandle.h"

#include "Log.h"

#include <QList>
#include <QTimer>

#include <coroutine>
#include <exception>

namespace wenlo {

struct TaskHandle::State {
    std::stop_source stop;
    bool finished = false;
    QList<std::coroutine_handle<>> waiters;
};

namespace {

// Suspends until the next turn of the event loop.
struct NextTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) const
    {
        QTimer::singleShot(0, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept { }
};

// Trivial on purpose: GCC 12 may destroy a co_await operand twice.
struct Finished {
    bool *finished;
    QList<std::coroutine_handle<>> *waiters;

    bool await_ready() const noexcept { return *finished; }
    void await_suspend(std::coroutine_handle<> handle) const { waiters->append(handle); }
    void await_resume() const noexcept { }
};

} // namespace

TaskHandle TaskHandle::start(Body body)
{
    auto state = std::make_shared<State>();
    [[maybe_unused]] QCoro::Task<> running = run(state, std::move(body));
    return TaskHandle(std::move(state));
}

QCoro::Task<> TaskHandle::run(std::shared_ptr<State> state, Body body)
{
    co_await NextTurn {};
    try {
        co_await body(state->stop.get_token());
    } catch (const std::exception &error) {
        qCWarning(conversationLog) << "A task failed:" << error.what();
    } catch (...) {
        qCWarning(conversationLog) << "A task failed";
    }
    state->finished = true;
    // Waiters go on in a turn of their own: resuming them here would run
    // their code inside this task's ending.
    const auto waiters = std::exchange(state->waiters, {});
    for (const auto waiter : waiters)
        QTimer::singleShot(0, [waiter] { waiter.resume(); });
}

void TaskHandle::cancel() const
{
    m_state->stop.request_stop();
}

bool TaskHandle::isCancelled() const
{
    return m_state->stop.stop_requested();
}

bool TaskHandle::isFinished() const
{
    return m_state->finished;
}

QCoro::Task<> TaskHandle::finished() const
{
    const std::shared_ptr<State> state = m_state;
    co_await Finished {&state->finished, &state->waiters};
}

} // namespace wenlo
