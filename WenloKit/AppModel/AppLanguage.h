#pragma once

// The user's choice of the application's language, and the rules that turn
// it into the localisation the application runs in. A change takes effect at
// the next start.

#include "WenloKit/Support/EnumNames.h"

#include <QLocale>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

namespace wenlo {

// In the order the settings offer the choices.
enum class AppLanguage { workspace, english, norwegian };

constexpr auto enumTable(AppLanguage)
{
    return std::array {EnumName {AppLanguage::workspace, QStringView(u"workspace")},
                       EnumName {AppLanguage::english, QStringView(u"english")},
                       EnumName {AppLanguage::norwegian, QStringView(u"norwegian")}};
}

// The settings key of the choice ("appLanguage"), stored as its wire name.
QString appLanguageStorageKey();
// The settings key of the localisation to use from the next start.
QString preferredLanguagesKey();

// The localisation code the choice asks for: "en" or "nb"; for `workspace`
// "nb" when the workspace's content language is "nb", "nn" or "no", "en"
// for any other, and none when signed out (no content language).
std::optional<QString> localizationCode(AppLanguage choice, const std::optional<QString> &contentLanguage);

// Stores `code` as the one preferred language for the next start.
void setPreferredLanguage(const QString &code, QSettings &defaults);

// The localisation this run uses: the stored preferred language when one is
// stored, else the first of the system's languages that the application
// offers ("en", "nb"; Norwegian in any written form counts as "nb"), else
// "en".
QString preferredLocalization(const QSettings &defaults,
                              const QStringList &systemLanguages = QLocale::system().uiLanguages());

} // namespace wenlo
