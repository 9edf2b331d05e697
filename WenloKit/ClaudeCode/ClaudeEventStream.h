#pragma once

// The events of one Claude Code run, buffered without limit until the reader
// takes them. One producer (the channel) pushes from any thread; one reader
// on the stream's own thread (the thread that made it, the main thread)
// takes them in order and learns the end.

#include "WenloKit/ClaudeCode/ClaudeEvent.h"

#include <QCoro/QCoroTask>
#include <QMutex>
#include <QObject>
#include <QQueue>

#include <atomic>
#include <coroutine>
#include <optional>
#include <stop_token>

namespace wenlo {

class ClaudeEventStream : public QObject
{
    Q_OBJECT

public:
    explicit ClaudeEventStream(QObject *parent = nullptr);
    ~ClaudeEventStream() override;

    // Producer side, from any thread. Events pushed after finish() are
    // dropped: the end is final.
    void push(ClaudeEvent event);
    void finish();

    // The next event, waiting for one when none is buffered; none once the
    // stream has finished and every event was taken, or when `stop` is
    // requested (the reader's task was cancelled; events stay buffered).
    // Call on the stream's thread; the stream must outlive the wait (hold
    // the channel while reading).
    QCoro::Task<std::optional<ClaudeEvent>> next(std::stop_token stop = {});

    // The next buffered event without waiting; none when nothing is buffered.
    std::optional<ClaudeEvent> takeNext();
    // Finished and nothing left to take.
    bool atEnd() const;
    // finish() was called (events may still be buffered).
    bool isFinished() const;

Q_SIGNALS:
    // Events arrived or the stream finished. Always emitted on the stream's
    // thread, after the change, and coalesced: one emission may stand for
    // several pushes, so a slot drains with takeNext().
    void changed();

private:
    struct Wake;

    void notify();
    void wakeReaders();

    mutable QMutex m_mutex;
    QQueue<ClaudeEvent> m_queue;
    bool m_finished = false;
    std::atomic<bool> m_notifyPending { false };
    // Readers suspended in next(), resumed on the stream's thread. (QCoro's
    // signal awaiter is not used: a second emission queued before its first
    // wake-up would call into an awaiter that is already gone.)
    QList<std::coroutine_handle<>> m_readers;
};

} // namespace wenlo
