/*
 * Puts roles and sensitivities into localised words and works out which content language a
 * workspace uses. One built-in language table serves both lookups: the name shown for a stored
 * code, and the code proposed from the system's preferences. A language added to that table is
 * therefore known to both.
 */
#include "Account.h"

#include "WenloKit/Support/Localization.h"
#include "WenloKit/Support/Text.h"

namespace wenlo {

QString roleLabel(Role role)
{
    switch (role) {
    case Role::viewer:
        return KitText::tr("Viewer");
    case Role::editor:
        return KitText::tr("Editor");
    case Role::admin:
        return KitText::tr("Admin");
    case Role::owner:
        return KitText::tr("Owner");
    }
    // The switch has no default, so a compiler can warn when a new role lacks a label. A value
    // outside the enumerators ends here as an empty string.
    return {};
}

QString visibilityTitle(Sensitivity sensitivity)
{
    if (sensitivity == Sensitivity::restricted)
        return KitText::tr("Admins and owners only");
    // Public and internal share this text; only restricted narrows the audience.
    return KitText::tr("Anyone in the company");
}

QString visibilityExplanation(Sensitivity sensitivity)
{
    if (sensitivity == Sensitivity::restricted)
        return KitText::tr("Only admins and owners can see it.");
    return KitText::tr("Anyone in the company can see it.");
}

const QList<Workspace::ContentLanguage> &Workspace::contentLanguages()
{
    // Built once, on the first call, so callers may keep the reference while the program runs.
    static const QList<ContentLanguage> languages {
        {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("nb"), QStringLiteral("Norwegian (Bokmål)")},
        {QStringLiteral("nn"), QStringLiteral("Norwegian (Nynorsk)")},
        {QStringLiteral("sv"), QStringLiteral("Swedish")},
        {QStringLiteral("da"), QStringLiteral("Danish")},
        {QStringLiteral("fi"), QStringLiteral("Finnish")},
        {QStringLiteral("de"), QStringLiteral("German")},
        {QStringLiteral("nl"), QStringLiteral("Dutch")},
        {QStringLiteral("fr"), QStringLiteral("French")},
        {QStringLiteral("es"), QStringLiteral("Spanish")},
    };
    return languages;
}

QString Workspace::contentLanguageName() const
{
    for (const auto &language : contentLanguages())
        if (language.code == contentLanguage)
            return language.name;
    return contentLanguage;
}

QString preferredContentLanguage(const QStringList &preferredLanguages)
{
    // The user's order beats the table's: "pl-PL", "sv-SE", "en-US" gives "sv", because "pl" has
    // no row and "sv" is met before "en".
    for (const QString &tag : preferredLanguages) {
        const QString prefix = leftCharacters(tag, 2);
        // Plain "no" is the macrolanguage; its written standard here is Bokmål.
        if (prefix == u"no")
            return QStringLiteral("nb");
        for (const auto &language : Workspace::contentLanguages())
            if (language.code == prefix)
                return language.code;
    }
    return QStringLiteral("en");
}

} // namespace wenlo
