#pragma once

// Reading the recordings of the real tool, for the stand-in and the tests
// alike.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace wenlo::test {

// The lines of the file at `path`, without their line feeds (and without the
// empty piece after the last one); none when it can't be read.
inline QList<QByteArray> recordedLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines = file.readAll().split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace wenlo::test
