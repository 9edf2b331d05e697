#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>
#include <QUuid>
#include <QCoreApplication>
#include <QTest>

namespace wenlo::test {

// Switches the default locale and the core library's translations together,
// and restores the locale before it when it goes out of scope.
class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale);
    ~LocaleScope();
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    const QLocale m_before;
};

// A fixed UUID from a short number, for readable fixtures.
QUuid uuid(int n);

// An instant written as "2026-03-01T00:30:00Z".
QDateTime utc(const char *iso);

} // namespace wenlo::test

// A test's main: a QCoreApplication, English (United States) as the default
// locale, whatever the process locale is, then the test class.
#define WENLO_TEST_MAIN(TestClass)                                                                 \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QCoreApplication app(argc, argv);                                                          \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));                    \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
