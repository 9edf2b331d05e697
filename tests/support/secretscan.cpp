// Reads the logs and secrets every test process recorded (TestLog.h) and
// fails when a secret of any test shows up in any log. The secret itself is
// never printed: only its first characters.

#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>
#include <QTextStream>

// Gathers the secrets of all processes before reading a log, because one process's secret may turn
// up in another's log. Exits with 0 when nothing is found, 1 for a find or when there are no logs,
// and 2 for a wrong call.
int main(int argc, char **argv)
{
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: secretscan <log folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QSet<QByteArray> secrets;
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.secrets")}, QDir::Files)) {
        QFile in(file.filePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : in.readAll().split('\n'))
            if (!line.isEmpty())
                secrets.insert(line);
    }
    const QFileInfoList logs = folder.entryInfoList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
    // Without this, a run that recorded nothing would pass.
    if (logs.isEmpty()) {
        err << "no test logs in " << folder.path() << ": the tests did not record their logs\n";
        return 1;
    }
    int leaks = 0;
    for (const QFileInfo &file : logs) {
        QFile in(file.filePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        int number = 0;
        for (const QByteArray &line : in.readAll().split('\n')) {
            ++number;
            for (const QByteArray &secret : secrets) {
                if (line.contains(secret)) {
                    // markSecret() drops values under 8 characters, so four show at most half.
                    err << file.fileName() << ':' << number << ": holds the secret " << secret.left(4)
                        << "…\n";
                    // Counts pairs of line and secret: two secrets in one line count as 2, one
                    // secret twice in a line as 1.
                    ++leaks;
                }
            }
        }
    }
    QTextStream(stdout) << logs.size() << " logs read, " << secrets.size() << " secrets looked for, " << leaks
                        << " found\n";
    return leaks == 0 ? 0 : 1;
}
