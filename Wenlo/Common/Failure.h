#pragma once

// A view's own request: run it, and keep what went wrong as the text to show.

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>

#include <functional>
#include <optional>

namespace wenlo {

// The text a failed view action shows: the messages of refused fields on one
// line, else the failure's own text (a general one for a failure that carries
// none). None for a cancelled web sign-in or an operation superseded by a
// newer state (a sign-out, a workspace switch): those end quietly.
std::optional<QString> failureText(std::exception_ptr failure);

// Awaits `operation`; none when it succeeded or ended quietly, else its
// failure's text (failureText).
QCoro::Task<std::optional<QString>> failureOf(std::function<QCoro::Task<>()> operation);

} // namespace wenlo
