#pragma once

// Platform symbol names (as the screens and the server name them, for
// example "building.2") drawn from the bundled icon set.

#include <QColor>
#include <QIcon>
#include <QString>

namespace wenlo {

// The bundled file for a symbol name, or none when the name has no mapping.
QString symbolFile(const QString &name);
// The symbol as an icon drawn in `color`; a name without a mapping gives the
// fallback symbol. An invalid colour draws in the palette's text colour of
// the application at paint time.
QIcon symbolIcon(const QString &name, const QColor &color = {});
// The fallback's file, for names without a mapping.
QString fallbackSymbolFile();


} // namespace wenlo
