#pragma once

// Names, titles, reasons and ids come from the server and from connected
// tools. They are shown as written: never read as markup, never as a link,
// and their "&" never marks a shortcut. Labels that show them are
// Qt::PlainText; tooltips and button titles go through these.

#include <QString>

class QAbstractButton;

namespace wenlo {

// A tooltip that shows `text` as written. A tooltip reads text that looks
// like markup as rich text, so such text goes in escaped; any other text
// goes in unchanged.
QString plainToolTip(const QString &text);

// The title of a button, check box, tab or menu item that shows `text` as
// written: each "&" doubled, so it neither disappears nor marks a shortcut.
QString plainTitle(const QString &text);

// Gives a button that draws its own title (and so shows "&" as it is)
// `text` without the shortcut that an "&" in it would otherwise mark.
void setLiteralText(QAbstractButton *button, const QString &text);

} // namespace wenlo
