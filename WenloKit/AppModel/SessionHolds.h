#pragma once

// The work of a workspace that must still reach the server with its key
// once the workspace is left (a routine run's report, a conversation's
// last save) holds that workspace's session while it runs: a sign-out ends
// the session on the server only after every hold was let go. Copies share
// one count.

#include <QCoro/QCoroTask>

#include <memory>

namespace wenlo {

class SessionHolds
{
public:
    // Let go when its last copy is destroyed.
    using Hold = std::shared_ptr<const void>;

    SessionHolds();

    Hold take() const;
    // Returns once no hold is left (at once when none is).
    QCoro::Task<> released() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace wenlo
