#include "Localization.h"

#include <QDir>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTranslator>

namespace wenlo {

void installTranslations(const QLocale &locale)
{
    // The translators are the application's, parented to it; only the main
    // thread installs them.
    static QList<QPointer<QTranslator>> installed;
    for (const auto &translator : std::as_const(installed)) {
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    installed.clear();

    // Catalogues are named <family>_<language>.qm; each family is loaded
    // with Qt's own fallback from "nb_NO" to "nb".
    const QString folder = QStringLiteral(":/i18n");
    QSet<QString> families;
    for (const QString &file : QDir(folder).entryList({QStringLiteral("*.qm")}, QDir::Files))
        families.insert(file.section(QLatin1Char('_'), 0, 0));
    for (const QString &family : std::as_const(families)) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(locale, family, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            installed.append(translator);
        } else {
            delete translator;
        }
    }
}

} // namespace wenlo
