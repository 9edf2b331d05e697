#pragma once

namespace wenlo {

// One callable from several lambdas, for std::visit. The deduction guide is
// spelled out: clang 14 does not deduce an aggregate's template arguments
// from its initialiser.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace wenlo
