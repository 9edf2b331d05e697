#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace wenlo {

// The company website a user typed, as an address: trimmed, no space inside,
// "https://" put in front when the text has no "://", only http and https,
// and a host that holds a dot and neither begins nor ends with one.
std::optional<QUrl> websiteURL(const QString &text);

// Trims spaces and tabs only (not line breaks) at both ends.
QString trimmedSpacesAndTabs(const QString &text);

} // namespace wenlo
