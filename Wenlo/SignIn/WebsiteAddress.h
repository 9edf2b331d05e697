#pragma once

#include <QString>

namespace wenlo {

// Trims spaces and tabs only (not line breaks) at both ends.
QString trimmedSpacesAndTabs(const QString &text);

} // namespace wenlo
