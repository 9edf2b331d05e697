/*
 * Provides one clock for the whole process, created on first use, with UTC time and the system's
 * time zone.
 */
#include "Clock.h"

namespace wenlo {

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    QTimeZone timeZone() const override { return QTimeZone::systemTimeZone(); }
};

} // namespace

const Clock &Clock::system()
{
    static const SystemClock clock;
    return clock;
}

} // namespace wenlo
