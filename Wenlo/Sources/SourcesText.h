#pragma once

// Small texts that several screens of the connected tools share.

#include <QString>

namespace wenlo {

// The title of the choice of what a tool syncs: its company, its shop, its
// labels or its folders.
QString folderPickerTitle(const QString &kind);
// The title of the action that chooses an accounting tool's company or a
// web shop tool's shop.
QString chooseCompanyTitle(const QString &kind);

} // namespace wenlo
