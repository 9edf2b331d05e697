#pragma once

// The user's choice between the system's appearance and a fixed light or dark
// one, stored under "appearance", and the palettes that carry it.

#include "WenloKit/Support/EnumNames.h"

#include <QPalette>
#include <QSettings>
#include <QString>

#include <array>

namespace wenlo {

enum class Appearance { system, light, dark };

constexpr auto enumTable(Appearance)
{
    return std::array {
        EnumName {Appearance::system, u"system"},
        EnumName {Appearance::light, u"light"},
        EnumName {Appearance::dark, u"dark"},
    };
}

QString appearanceKey(); // "appearance"
QString label(Appearance appearance);
// The stored choice; absent or unknown text is `system`.
Appearance storedAppearance(const QSettings &defaults);

// The brand palette of one appearance, its hierarchical and accent roles
// filled in (see Brand.h).
QPalette brandPalette(bool dark);
// Whether the system's own appearance is dark, as the platform gave it
// before the application set a palette of its own.
bool systemIsDark();
// Sets the application's palette for the choice, the brand's resolved for
// light or dark (`system` follows systemIsDark()), and the style that draws
// the controls the brand's way; every window follows.
void applyAppearance(Appearance appearance);
// The application's style, which every widget is drawn with; set before the
// first widget.
void installBrandStyle();

} // namespace wenlo
