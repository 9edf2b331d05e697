#pragma once

// The setter of an observed property: store the new value and notify, but
// only when it differs from the one held, so that views never redraw for an
// unchanged value.

#include <functional>
#include <type_traits>
#include <utility>

namespace wenlo {

// Stores `value` in `member` and emits `signal` on `owner` when the two
// differ (by operator==). The signal takes nothing, or the new value. Returns
// whether anything changed, for derived properties that must notify too.
template <class T, class Owner, class Signal>
bool assignProperty(T &member, std::type_identity_t<T> value, Owner *owner, Signal signal)
{
    if (member == value)
        return false;
    member = std::move(value);
    if constexpr (std::is_invocable_v<Signal, Owner *>) {
        std::invoke(signal, owner);
    } else {
        // A copy: a receiver that sets the property again must not change
        // what later receivers of this emission are told.
        const T current = member;
        std::invoke(signal, owner, current);
    }
    return true;
}

} // namespace wenlo
