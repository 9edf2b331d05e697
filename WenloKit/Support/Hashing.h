#pragma once

// hashAll() hashes the fields of a record in order, consistently with the
// record's defaulted operator==: optionals hash presence, lists hash in
// order, maps hash independently of the order of their entries, and named
// enumerations hash by their wire name.

#include "EnumNames.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QMap>

#include <optional>

namespace wenlo {

namespace detail {

// Declared up front so that each overload sees all the others.
template <typename T>
size_t hashOne(const T &value, size_t seed);
template <typename T>
size_t hashOne(const std::optional<T> &value, size_t seed);
template <typename T>
size_t hashOne(const QList<T> &list, size_t seed);
template <typename K, typename V>
size_t hashOne(const QHash<K, V> &map, size_t seed);
template <typename K, typename V>
size_t hashOne(const QMap<K, V> &map, size_t seed);

inline size_t hashOne(double value, size_t seed)
{
    // 0 and -0 compare equal and must hash alike.
    return qHash(value == 0.0 ? 0.0 : value, seed);
}

template <typename T>
size_t hashOne(const std::optional<T> &value, size_t seed)
{
    if (!value)
        return qHash(false, seed);
    return hashOne(*value, qHash(true, seed));
}

template <typename T>
size_t hashOne(const QList<T> &list, size_t seed)
{
    seed = qHash(list.size(), seed);
    for (const auto &element : list)
        seed = hashOne(element, seed);
    return seed;
}

template <typename K, typename V>
size_t hashEntries(const auto &map, size_t seed)
{
    // Commutative sum of the entries, so the order of the entries never counts.
    size_t sum = 0;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        sum += hashOne(it.value(), hashOne(it.key(), 0));
    return qHash(sum, qHash(map.size(), seed));
}

template <typename K, typename V>
size_t hashOne(const QHash<K, V> &map, size_t seed)
{
    return hashEntries<K, V>(map, seed);
}

template <typename K, typename V>
size_t hashOne(const QMap<K, V> &map, size_t seed)
{
    return hashEntries<K, V>(map, seed);
}

template <typename T>
size_t hashOne(const T &value, size_t seed)
{
    if constexpr (NamedEnum<T>)
        return hashEnum(value, seed);
    else if constexpr (std::is_enum_v<T>)
        return qHash(static_cast<std::underlying_type_t<T>>(value), seed);
    else
        return qHash(value, seed);
}

} // namespace detail

template <typename... Ts>
size_t hashAll(size_t seed, const Ts &...values)
{
    ((seed = detail::hashOne(values, seed)), ...);
    return seed;
}

} // namespace wenlo
