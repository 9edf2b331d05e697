/*
 * Runs the built program as a separate process with a help or version option and no display, and
 * checks its output and exit code. A graphical program can easily fail before it reads its
 * arguments when no display is found, which is what these rows would catch.
 */
#include "WidgetTesting.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The program's help and version on a machine without a display.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("--sample");
        QTest::newRow("-h") << QStringLiteral("-h") << QStringLiteral("Open the in-memory sample workspace");
        // The expected version comes from the build's own macro, so the row needs no edit when the
        // version changes.
        QTest::newRow("--version") << QStringLiteral("--version") << QStringLiteral("Wenlo " WENLO_VERSION);
        QTest::newRow("-v") << QStringLiteral("-v") << QStringLiteral("Wenlo " WENLO_VERSION);
    }

    void answersWithoutADisplay()
    {
        QFETCH(QString, argument);
        QFETCH(QString, expected);
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a value inherited from the test run, such as "offscreen",
        // would hide a need for a display.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        // A temporary home keeps the run away from the user's files and gives the launcher check
        // below a known, empty place to look.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
        QProcess process;
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(WENLO_PROGRAM), {argument});
        QVERIFY(process.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(process.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(process.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash.
        QVERIFY2(process.exitStatus() == QProcess::NormalExit, qPrintable(err));
        QVERIFY2(process.exitCode() == 0, qPrintable(err));
        QVERIFY2(out.contains(expected), qPrintable(out + err));
        // Nothing was started: no lock, no launcher entry.
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("data/applications/wenlo.desktop"))));
    }
};

WENLO_WIDGET_TEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
