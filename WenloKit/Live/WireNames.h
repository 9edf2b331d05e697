#pragma once

// Wire and core enumerations of the same meaning share their names, so one
// converts to the other by name. A name the target has no case for falls
// back to the case each conversion names.

#include "WenloKit/Support/EnumNames.h"

namespace wenlo::live {

template <NamedEnum To, NamedEnum From>
To byName(From value, To fallback)
{
    return fromWireName<To>(wireName(value)).value_or(fallback);
}

} // namespace wenlo::live
