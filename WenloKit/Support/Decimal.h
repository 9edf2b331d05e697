#pragma once

#include <QStringView>

#include <optional>

namespace wenlo {

// Reads a decimal number that the server sends as text: the C locale's
// syntax (a point, no grouping), whatever locale the process runs in. The
// whole text must be the number; surrounding white space is not accepted.
std::optional<double> parseDecimal(QStringView text);

} // namespace wenlo
