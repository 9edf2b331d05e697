#pragma once

// The web sign-in on Linux: the user's browser opens the start address, and
// the provider's callback comes back as a link of our URL scheme, which the
// desktop hands to a new start of the program and that start passes to the
// running copy (SingleInstance). A callback is taken only while a sign-in
// waits for one, only once, and only when it carries the state value that
// this sign-in put into its start address.

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <coroutine>
#include <memory>
#include <optional>

namespace wenlo {

class DesktopOpener;

class BrowserSignIn : public QObject
{
    Q_OBJECT
public:
    struct Outcome {
        enum class Kind { callback, couldNotOpen, canceled };
        Kind kind = Kind::canceled;
        QUrl callback; // for `callback`
    };

    // `desktop` opens the browser and must outlive the presenter.
    explicit BrowserSignIn(DesktopOpener &desktop, QObject *parent = nullptr);
    // A sign-in that still waits ends as canceled.
    ~BrowserSignIn() override;

    // Opens `start` (http or https only) with a fresh state value and waits
    // for its callback or a cancel. A new sign-in cancels one that waits.
    QCoro::Task<Outcome> present(QUrl start);
    // A link from outside; true when it was this sign-in's callback. A link
    // of our scheme that is not (no sign-in waits, or its state is missing
    // or wrong) is refused: the waiting sign-in, if any, goes on waiting.
    bool deliver(const QUrl &callback);
    // Gives up the waiting sign-in, if any.
    void cancel();
    bool isPending() const { return m_pending.has_value(); }

    // The start address as opened: `start` with the state item added.
    static QUrl withState(const QUrl &start, const QString &state);

Q_SIGNALS:
    // A callback of our scheme was refused; `whileWaiting` when a sign-in
    // waits for its own.
    void refused(bool whileWaiting);

private:
    // One sign-in's wait: its outcome, and the coroutine to resume with it.
    struct Wait {
        std::optional<Outcome> outcome;
        std::coroutine_handle<> waiter;
    };
    struct WaitAwaiter {
        std::shared_ptr<Wait> wait;
        bool await_ready() const noexcept { return wait->outcome.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) noexcept { wait->waiter = handle; }
        Outcome await_resume() const { return *wait->outcome; }
    };
    struct Pending {
        QString state;
        std::shared_ptr<Wait> wait;
    };
    void settle(Outcome outcome);

    DesktopOpener &m_desktop;
    std::optional<Pending> m_pending;
};

} // namespace wenlo
