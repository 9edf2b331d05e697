#pragma once

// A view's own request: run it, and keep what went wrong as the text to show.

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace wenlo {

// Awaits `operation`; none when it succeeded, else its failure's text (a
// general one for a failure that carries none).
QCoro::Task<std::optional<QString>> failureOf(std::function<QCoro::Task<>()> operation);

} // namespace wenlo
