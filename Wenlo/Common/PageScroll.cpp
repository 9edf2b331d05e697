/*
 * Hands a page to its scroll area first and clears the backgrounds after, since setWidget would
 * turn the page's own back on.
 */
#include "Common/PageScroll.h"

#include <QScrollArea>

namespace wenlo {

void setPageContent(QScrollArea &area, QWidget *content)
{
    area.setWidget(content);
    area.setAutoFillBackground(false);
    area.viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

} // namespace wenlo
