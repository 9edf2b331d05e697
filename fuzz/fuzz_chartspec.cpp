// Chart blocks and JSON values from any text: a spec or a ChartSpecError,
// never a crash, and specs that keep their promises; decoded JSON encodes to
// the same value.

#include "FuzzInput.h"

#include "WenloKit/Drafts/ChartSpec.h"

using namespace wenlo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const FixedClock clock(QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC), QTimeZone::utc());
    const QString text = fuzz::textOf(data, size);

    if (const auto value = JSONValue::decode(text)) {
        const auto again = JSONValue::decode(QByteArrayView(value->encode()));
        if (!again || *again != *value)
            fuzz::fail("JSON does not survive encoding", text);
        (void)qHash(*value, 0);
    }

    try {
        const ChartSpec spec = ChartSpec::parse(text, clock);
        if (spec.title.isEmpty() || spec.metricID.has_value() == spec.definition.has_value())
            fuzz::fail("spec breaks its rules", text);
        if (spec.query.top && (*spec.query.top < 1 || *spec.query.top > 25 || !spec.query.groupBy))
            fuzz::fail("top out of range", text);
    } catch (const ChartSpecError &error) {
        if (error.message.isEmpty())
            fuzz::fail("empty message", text);
    }
    return 0;
}
