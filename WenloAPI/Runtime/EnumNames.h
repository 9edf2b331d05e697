#pragma once

// One name table per enumeration, declared next to the enumeration as
//
//     constexpr auto enumTable(Role) {
//         return std::array{EnumName{Role::viewer, u"viewer"}, ...};
//     }
//
// and found by argument-dependent lookup. The table lists every case in
// declaration order; wire names, reading and "all cases" all come from it.

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <concepts>
#include <optional>

namespace wenlo {

template <typename E>
struct EnumName {
    E value;
    QStringView name;
};

// Spelled out for compilers without deduction for aggregates (clang < 17).
template <typename E>
EnumName(E, QStringView) -> EnumName<E>;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { enumTable(E {}); };

template <NamedEnum E>
constexpr QStringView wireName(E value)
{
    for (const auto &entry : enumTable(E {}))
        if (entry.value == value)
            return entry.name;
    return {};
}

template <NamedEnum E>
QString wireString(E value)
{
    return wireName(value).toString();
}

// Exact, case-sensitive; anything else is no case and never an error.
template <NamedEnum E>
constexpr std::optional<E> fromWireName(QStringView text)
{
    for (const auto &entry : enumTable(E {}))
        if (entry.name == text)
            return entry.value;
    return std::nullopt;
}

template <NamedEnum E>
QList<E> allCases()
{
    QList<E> cases;
    for (const auto &entry : enumTable(E {}))
        cases.append(entry.value);
    return cases;
}

// Enumerations with wire names hash by their wire name.
template <NamedEnum E>
size_t hashEnum(E value, size_t seed = 0)
{
    return qHash(wireName(value), seed);
}

} // namespace wenlo
