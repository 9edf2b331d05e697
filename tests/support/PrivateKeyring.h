#pragma once

// Tests that use the real Secret Service run inside a keyring of their own:
// the test program starts itself again under a private session bus with its
// own unlocked gnome-keyring, home, data, runtime and temporary folders, so
// the user's keyring, settings and running copies are never touched.

#include <QLocale>
#include <QTest>

#include <optional>

namespace wenlo::test {

// Outside a private keyring: runs this program again inside one and gives
// its exit code. Inside one (the second run): gives nothing.
std::optional<int> runInPrivateKeyring(int argc, char **argv);

} // namespace wenlo::test

// A test's main inside a private keyring: the application of the given type,
// English (United States), the statements given after the test class (they
// may return early), then the test class.
#define WENLO_PRIVATE_KEYRING_TEST_MAIN(Application, TestClass, ...)                             \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        if (const std::optional<int> code = wenlo::test::runInPrivateKeyring(argc, argv))          \
            return *code;                                                                          \
        Application app(argc, argv);                                                               \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));                    \
        __VA_ARGS__;                                                                               \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
