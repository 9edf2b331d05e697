/*
 * Picks translated wording from a connection kind, a sensitivity, a status or a count; each
 * function depends on its argument and the current locale and translation alone.
 */
#include "Sources/SourcesText.h"

#include "Common/AppText.h"
#include "WenloKit/Support/Formatting.h"

#include <QLocale>

namespace wenlo {

QString folderPickerTitle(const QString &kind)
{
    if (kind == u"fiken")
        return AppText::tr("Choose the company to sync");
    if (kind == u"mystore")
        return AppText::tr("Choose the shop to sync");
    if (kind == u"gmail")
        return AppText::tr("Choose labels to sync");
    // Any other kind, an empty one included, gets the folder wording.
    return AppText::tr("Choose folders to sync");
}

QString chooseCompanyTitle(const QString &kind)
{
    return kind == u"mystore" ? AppText::tr("Choose shop…") : AppText::tr("Choose company…");
}

QString sourceVisibilityTitle(Sensitivity sensitivity)
{
    switch (sensitivity) {
    case Sensitivity::public_:
        return AppText::tr("Everyone, even public");
    case Sensitivity::internal:
        return AppText::tr("Everyone at the company");
    case Sensitivity::restricted:
        return AppText::tr("Only admins and owners");
    }
    // Reached only by a value outside the cases. With no default label, a compiler can warn when a
    // new enumerator has no text.
    return {};
}

QString documentCountText(qint64 count)
{
    // Only 1 takes the singular; 0 goes on to the plural text below.
    if (count == 1)
        return AppText::tr("1 document");
    return AppText::tr("%1 documents").arg(format::integer(count, QLocale()));
}

QString documentStatusTitle(SourceDocument::Status status)
{
    switch (status) {
    case SourceDocument::Status::new_:
        return AppText::tr("New");
    case SourceDocument::Status::drafted:
        return AppText::tr("Drafted");
    case SourceDocument::Status::ignored:
        return AppText::tr("Ignored");
    case SourceDocument::Status::removed:
        return AppText::tr("Removed");
    }
    return {};
}

} // namespace wenlo
