// Routine triggers from any text: no crash, and whatever reads as a trigger
// writes a text that reads back as the same trigger and writes the same
// text again.

#include "FuzzInput.h"

#include "WenloKit/Routines/RoutineTrigger.h"

using namespace wenlo;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = fuzz::textOf(data, size);
    const auto trigger = RoutineTrigger::fromJSON(text, QStringLiteral("Europe/Oslo"));
    if (!trigger)
        return 0;
    const QString written = trigger->jsonText();
    const auto again = RoutineTrigger::fromJSON(written, QStringLiteral("Europe/Oslo"));
    if (!again)
        fuzz::fail("written trigger does not read back", text);
    if (again->jsonText() != written)
        fuzz::fail("written trigger writes differently", text);
    (void)trigger->summary([](const QString &key) { return key; }, QStringLiteral("UTC"));
    return 0;
}
