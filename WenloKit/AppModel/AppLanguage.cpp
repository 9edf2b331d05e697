/*
 * Maps between the user's language choice, the stored preference and the localisation code to run
 * in. localizationCode() turns a choice into a code, setPreferredLanguage() stores a code, and
 * preferredLocalization() reads it back at a later start. The codes produced are "en" and "nb".
 */
#include "AppLanguage.h"

namespace wenlo {

namespace {

// The localisation the application offers for a language tag, if any.
std::optional<QString> offered(const QString &tag)
{
    // QLocale brings the tag to language_TERRITORY form, and the part before the underscore is
    // kept: "nb-NO" becomes "nb_NO", then "nb". An unknown tag gives the "C" locale, which matches
    // neither language below.
    const QString language = QLocale(tag).name().section(u'_', 0, 0);
    if (language == u"en")
        return QStringLiteral("en");
    if (language == u"nb" || language == u"nn" || language == u"no")
        return QStringLiteral("nb");
    return std::nullopt;
}

} // namespace

QString appLanguageStorageKey()
{
    return QStringLiteral("appLanguage");
}

QString preferredLanguagesKey()
{
    return QStringLiteral("AppleLanguages");
}

std::optional<QString> localizationCode(AppLanguage choice, const std::optional<QString> &contentLanguage)
{
    switch (choice) {
    case AppLanguage::english:
        return QStringLiteral("en");
    case AppLanguage::norwegian:
        return QStringLiteral("nb");
    case AppLanguage::workspace:
        break;
    }
    if (!contentLanguage)
        return std::nullopt;
    if (*contentLanguage == u"nb" || *contentLanguage == u"nn" || *contentLanguage == u"no")
        return QStringLiteral("nb");
    return QStringLiteral("en");
}

void setPreferredLanguage(const QString &code, QSettings &defaults)
{
    // Written as a list of one because preferredLocalization() reads this key as a string list.
    defaults.setValue(preferredLanguagesKey(), QStringList {code});
}

QString preferredLocalization(const QSettings &defaults, const QStringList &systemLanguages)
{
    // The stored languages come first, so they win over the system's. A missing key gives an empty
    // list, and a stored tag that is not offered is passed over.
    QStringList candidates = defaults.value(preferredLanguagesKey()).toStringList();
    candidates += systemLanguages;
    for (const QString &tag : std::as_const(candidates)) {
        if (const std::optional<QString> code = offered(tag))
            return *code;
    }
    return QStringLiteral("en");
}

} // namespace wenlo
