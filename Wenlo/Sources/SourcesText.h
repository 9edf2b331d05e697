#pragma once

// The small texts the Tools tab, its rows and sheets share.

#include "WenloKit/Domain/Account.h"
#include "WenloKit/Domain/Connection.h"

#include <QString>

namespace wenlo {

// The title of the choice of what a tool syncs: its folders, labels,
// company or shop.
QString folderPickerTitle(const QString &kind);
// The action that chooses the company of bookkeeping or the shop of a web shop.
QString chooseCompanyTitle(const QString &kind);
// Who can see what a connection delivers.
QString sourceVisibilityTitle(Sensitivity sensitivity);
// "1 document", "0 documents", "1,204 documents".
QString documentCountText(qint64 count);
// What became of a synced document.
QString documentStatusTitle(SourceDocument::Status status);


} // namespace wenlo
