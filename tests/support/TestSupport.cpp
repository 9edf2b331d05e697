/*
 * Gives tests fixed surroundings: a locale that is put back after use, and repeatable ids and
 * times.
 */
#include "TestSupport.h"

#include "WenloKit/Support/Localization.h"

namespace wenlo::test {

LocaleScope::LocaleScope(const QLocale &locale)
{
    // m_before, default-constructed, already holds the old default here.
    QLocale::setDefault(locale);
    installTranslations(locale);
}

LocaleScope::~LocaleScope()
{
    QLocale::setDefault(m_before);
    installTranslations(m_before);
}

QUuid uuid(int n)
{
    // uuid(7) ends in 000000000007.
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')));
}

QDateTime utc(const char *iso)
{
    auto date = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT(date.isValid());
    return date.toUTC();
}

} // namespace wenlo::test
