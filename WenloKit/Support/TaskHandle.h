#pragma once

// A task that runs on its own, with a handle that others keep: they can ask
// it to stop and wait until it has finished, any number of times. The body
// starts on the next turn of the event loop, after the code that started it
// has stored the handle, and nothing it throws escapes: a failure is logged.

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stop_token>

namespace wenlo {

class TaskHandle
{
public:
    using Body = std::function<QCoro::Task<>(std::stop_token)>;

    // Starts `body` with the handle's stop token. The body is kept (with
    // whatever it captured) until it has finished.
    static TaskHandle start(Body body);

    // Asks the body to stop; it sees the request through its token.
    void cancel() const;
    bool isCancelled() const;
    bool isFinished() const;
    // Returns once the body has finished (at once when it has).
    QCoro::Task<> finished() const;

    // Handles compare by identity.
    bool operator==(const TaskHandle &) const = default;

private:
    struct State;
    explicit TaskHandle(std::shared_ptr<State> state)
        : m_state(std::move(state))
    {
    }
    static QCoro::Task<> run(std::shared_ptr<State> state, Body body);

    std::shared_ptr<State> m_state;
};

} // namespace wenlo
