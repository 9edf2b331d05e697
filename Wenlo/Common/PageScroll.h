#pragma once

// A page in its scroll area, lying on the card (or canvas) behind it.

class QScrollArea;
class QWidget;

namespace wenlo {

// Puts `content` into `area` so that what stands behind the area shows
// through: the area, its viewport and the content paint no background of
// their own. Taking a widget turns that widget's background on, so a page
// goes in this way rather than by setWidget.
void setPageContent(QScrollArea &area, QWidget *content);

} // namespace wenlo
