#pragma once

// Every message logged in this process while a capture lives, with its
// category. Captures listen on the suite's one message handler (TestLog.h),
// so the suite's log and the handler before it still get every line.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

namespace wenlo::test {

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The messages so far, all or of one category.
    QStringList lines() const;
    QStringList lines(QByteArrayView category) const;
    void clear();

    // Called by the suite's handler, which holds its lock.
    void record(const char *category, const QString &message);

private:
    QList<std::pair<QByteArray, QString>> m_lines;
};

} // namespace wenlo::test
