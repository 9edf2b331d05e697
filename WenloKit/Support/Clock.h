#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace wenlo {

// "Now" and the calendar's time zone, passed in so that anything that
// depends on the current day can be tested.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    virtual QTimeZone timeZone() const = 0;

    // The system's clock and time zone.
    static const Clock &system();
};

// A clock that stands still, for tests and previews.
class FixedClock final : public Clock
{
public:
    FixedClock(QDateTime now, QTimeZone zone)
        : m_now(std::move(now))
        , m_zone(std::move(zone))
    {
    }

    QDateTime now() const override { return m_now; }
    QTimeZone timeZone() const override { return m_zone; }
    void setNow(QDateTime now) { m_now = std::move(now); }

private:
    QDateTime m_now;
    QTimeZone m_zone;
};

} // namespace wenlo
