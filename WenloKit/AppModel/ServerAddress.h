#pragma once

#include <QString>

namespace wenlo {

// Whether a URL host names this machine: "localhost", "::1" (brackets and
// case ignored) or a dotted address of exactly four decimal numbers from 0 to
// 255 whose first is 127. No name is looked up.
bool isLocalHost(const QString &host);

} // namespace wenlo
