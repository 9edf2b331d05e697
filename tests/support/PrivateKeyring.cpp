/*
 * Runs the same program twice, told apart by one environment variable. The first run builds a
 * temporary home, starts dbus-run-session with this program as its last command, waits for it and
 * passes its exit code on. The second finds the variable set and returns at once, so its caller
 * goes on to the tests. The temporary folder belongs to the first run, which outlasts the second
 * and then removes it.
 */
#include "PrivateKeyring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace wenlo::test {

namespace {

const char insideVariable[] = "WENLO_PRIVATE_KEYRING";

// A folder only this user can enter.
bool makePrivateFolder(const QString &path)
{
    // mkpath() leaves the mode to the umask, so it is set in a second step. The XDG rules ask for
    // exactly this mode, 0700, on XDG_RUNTIME_DIR.
    return QDir().mkpath(path)
           && QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace

std::optional<int> runInPrivateKeyring(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(insideVariable))
        return std::nullopt;
    // QProcess wants an application; the test makes its own in the second run.
    std::unique_ptr<QCoreApplication> application;
    // Declared before the process below, so it is destroyed after it.
    if (!QCoreApplication::instance())
        application = std::make_unique<QCoreApplication>(argc, argv);

    QTemporaryDir home;
    const QString run = home.filePath(QStringLiteral("run"));
    const QString temporary = home.filePath(QStringLiteral("tmp"));
    if (!home.isValid() || !makePrivateFolder(run) || !makePrivateFolder(temporary))
        return 2;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(insideVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    // Local sockets are named in the temporary folder: a private one keeps
    // them apart from every other program of this user.
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    environment.remove(QStringLiteral("DISPLAY"));
    // sh takes the argument after its script as $0 and the rest as $@, so exec gets argv
    // unchanged: for "mytest -v2", $0 is "mytest" and $@ is "-v2". The daemon reads the password
    // from its standard input, and && keeps the test from starting when that step fails.
    QStringList arguments {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                           QStringLiteral("printf 'wenlo-test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null"
                                          " && exec \"$0\" \"$@\"")};
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("dbus-run-session"), arguments);
    if (!process.waitForStarted()) {
        std::fputs("dbus-run-session could not start; scripts/setup installs it\n", stderr);
        return 2;
    }
    // -1 waits without limit; the default of 30 seconds would cut a longer test off.
    process.waitForFinished(-1);
    // After a crash exitCode() means nothing, so 1 stands for it; 2 is used above when the setup
    // fails.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 1;
}

} // namespace wenlo::test
