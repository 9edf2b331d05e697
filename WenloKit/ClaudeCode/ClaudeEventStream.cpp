#include "ClaudeEventStream.h"

#include <QMutexLocker>
#include <QPointer>

#include <functional>

namespace wenlo {

// Suspends a reader until the next notification on the stream's thread.
struct ClaudeEventStream::Wake
{
    ClaudeEventStream *stream;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> reader) { stream->m_readers.append(reader); }
    void await_resume() const noexcept { }
};

ClaudeEventStream::ClaudeEventStream(QObject *parent)
    : QObject(parent)
{ }

ClaudeEventStream::~ClaudeEventStream() = default;

void ClaudeEventStream::push(ClaudeEvent event)
{
    {
        const QMutexLocker lock(&m_mutex);
        if (m_finished)
            return;
        m_queue.enqueue(std::move(event));
    }
    notify();
}

void ClaudeEventStream::finish()
{
    {
        const QMutexLocker lock(&m_mutex);
        if (m_finished)
            return;
        m_finished = true;
    }
    notify();
}

void ClaudeEventStream::notify()
{
    // Always through the event loop of the stream's thread: a reader there
    // has queued itself before any notification can run, so no wake-up is
    // lost, whichever thread pushed.
    if (m_notifyPending.exchange(true))
        return;
    QMetaObject::invokeMethod(this, &ClaudeEventStream::wakeReaders, Qt::QueuedConnection);
}

void ClaudeEventStream::wakeReaders()
{
    m_notifyPending = false;
    const QPointer<ClaudeEventStream> self(this);
    Q_EMIT changed();
    // Each reader resumed here runs until it waits again (then it is queued
    // for the next notification) or leaves. A reader may end the stream's
    // life (its channel dropped): the stream is not touched once it is gone.
    const QList<std::coroutine_handle<>> readers = std::exchange(m_readers, {});
    for (const auto &reader : readers) {
        if (!self)
            return;
        reader.resume();
    }
}

std::optional<ClaudeEvent> ClaudeEventStream::takeNext()
{
    const QMutexLocker lock(&m_mutex);
    if (m_queue.isEmpty())
        return std::nullopt;
    return m_queue.dequeue();
}

bool ClaudeEventStream::atEnd() const
{
    const QMutexLocker lock(&m_mutex);
    return m_finished && m_queue.isEmpty();
}

bool ClaudeEventStream::isFinished() const
{
    const QMutexLocker lock(&m_mutex);
    return m_finished;
}

QCoro::Task<std::optional<ClaudeEvent>> ClaudeEventStream::next(std::stop_token stop)
{
    // A cancelled reader is woken like any other and then sees the request.
    const QPointer<ClaudeEventStream> self(this);
    std::optional<std::stop_callback<std::function<void()>>> wake;
    if (stop.stop_possible())
        wake.emplace(stop, [self] {
            if (self)
                self->notify();
        });

    while (true) {
        if (stop.stop_requested())
            co_return std::nullopt;
        if (auto event = takeNext())
            co_return event;
        if (atEnd())
            co_return std::nullopt;
        co_await Wake { this };
    }
}

} // namespace wenlo
