#include "SessionHolds.h"

#include <QList>
#include <QTimer>

#include <coroutine>
#include <utility>

namespace wenlo {

struct SessionHolds::State {
    qsizetype holds = 0;
    QList<std::coroutine_handle<>> waiters;
};

namespace {

// Trivial on purpose: GCC 12 may destroy a co_await operand twice.
struct Released {
    const qsizetype *holds;
    QList<std::coroutine_handle<>> *waiters;

    bool await_ready() const noexcept { return *holds == 0; }
    void await_suspend(std::coroutine_handle<> handle) const { waiters->append(handle); }
    void await_resume() const noexcept { }
};

} // namespace

SessionHolds::SessionHolds()
    : m_state(std::make_shared<State>())
{
}

SessionHolds::Hold SessionHolds::take() const
{
    class Token
    {
    public:
        explicit Token(std::shared_ptr<State> counted)
            : m_state(std::move(counted))
        {
            ++m_state->holds;
        }
        Token(const Token &) = delete;
        Token &operator=(const Token &) = delete;
        ~Token()
        {
            if (--m_state->holds > 0)
                return;
            // The waiters go on in a turn of their own, never inside the
            // destructor of whatever let go.
            for (const auto waiter : std::exchange(m_state->waiters, {}))
                QTimer::singleShot(0, [waiter] { waiter.resume(); });
        }

    private:
        std::shared_ptr<State> m_state;
    };
    return std::make_shared<const Token>(m_state);
}

QCoro::Task<> SessionHolds::released() const
{
    const std::shared_ptr<State> state = m_state;
    co_await Released {&state->holds, &state->waiters};
}

} // namespace wenlo
