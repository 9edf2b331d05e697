#include "Sources/SourcesText.h"

#include "Common/AppText.h"

namespace wenlo {

QString folderPickerTitle(const QString &kind)
{
    if (kind == u"fiken")
        return AppText::tr("Choose the company to sync");
    if (kind == u"mystore")
        return AppText::tr("Choose the shop to sync");
    if (kind == u"gmail")
        return AppText::tr("Choose labels to sync");
    return AppText::tr("Choose folders to sync");
}

QString chooseCompanyTitle(const QString &kind)
{
    if (kind == u"mystore")
        return AppText::tr("Choose shop…");
    return AppText::tr("Choose company…");
}

} // namespace wenlo
