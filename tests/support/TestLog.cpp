/*
 * Keeps one recorder for the process, with its state behind one mutex. Qt's messages come in
 * through handleMessage(), which writes them to the log file and hands them to the live captures;
 * the mark functions write secrets to a second file. startTestLog() opens both files, and while
 * they are closed append() drops its lines, but captures still work. The handler is installed by
 * whichever comes first, startTestLog() or a capture.
 */
#include "TestLog.h"

#include "LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSet>

namespace wenlo::test {

namespace {

struct Recorder {
    QMutex mutex;
    QFile log;
    QFile secrets;
    QSet<QString> marked;
    // Not owned: a capture adds itself when constructed and takes itself out when destroyed.
    QList<LogCapture *> captures;
    bool installed = false;
    QtMessageHandler previous = nullptr;
};

// Never destroyed: Qt still logs while static objects are torn down.
Recorder &recorder()
{
    static Recorder *const instance = new Recorder;
    return *instance;
}

// The caller holds the recorder's mutex. Flushing after each line keeps the lines before a crash
// in the file.
void append(QFile &file, const QString &line)
{
    if (!file.isOpen())
        return;
    file.write(line.toUtf8());
    file.write("\n");
    file.flush();
}

void handleMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Recorder &r = recorder();
    {
        QMutexLocker lock(&r.mutex);
        // A message may come without a category; "default" is Qt's own name for that case.
        const char *category = context.category ? context.category : "default";
        append(r.log, QString::fromLatin1(category) + QStringLiteral(": ") + message);
        for (LogCapture *capture : std::as_const(r.captures))
            capture->record(category, message);
    }
    // Called after the lock is released, so other threads need not wait while it writes.
    if (r.previous)
        r.previous(type, context, message);
}

// Field names whose values are secret wherever they appear on the wire. The
// grant's "code" is secret only in what we send: in an answer, "code" is a
// problem document's error code.
bool isSecretField(const QString &name, bool isRequest)
{
    static const QSet<QString> always {u"access_token"_qs, u"api_key"_qs,  u"client_secret"_qs,
                                       u"code_verifier"_qs, u"refresh_token"_qs, u"token"_qs};
    return always.contains(name) || (isRequest && name == u"code");
}

// Walks nested values: {"items":[{"token":"abcdefgh"}]} goes through object, array and object,
// then marks "abcdefgh". Strings that stand directly in an array have no field name and are passed
// over. Call it without the mutex, which markSecret() takes itself.
void markIn(const QJsonValue &value, bool isRequest)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            markIn(item, isRequest);
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // A secret field that holds an object or array is searched by the names inside it; a
            // number or null ends the walk.
            if (it.value().isString() && isSecretField(it.key(), isRequest))
                markSecret(it.value().toString());
            else
                markIn(it.value(), isRequest);
        }
    }
}

// The one handler of the process, installed once; it stays for the
// process's life.
void installHandler(Recorder &r)
{
    // The caller holds the mutex. Installing twice would store handleMessage() as its own previous
    // handler, and the next message would call it without end.
    if (!r.installed) {
        r.installed = true;
        r.previous = qInstallMessageHandler(handleMessage);
    }
}

} // namespace

void startTestLog()
{
    Recorder &r = recorder();
    QMutexLocker lock(&r.mutex);
    installHandler(r);
    const QString folder = qEnvironmentVariable("WENLO_TEST_LOG_DIR");
    // The handler is in place by now, so captures work without a folder. A repeated call leaves
    // the open files as they are.
    if (folder.isEmpty() || r.log.isOpen() || !QDir().mkpath(folder))
        return;
    // One pair of files per process: both locale runs of a test, and a test
    // that runs itself again, write at the same time.
    const QString stem = QDir(folder).filePath(QCoreApplication::applicationName() + u'-'
                                               + QString::number(QCoreApplication::applicationPid()));
    // An application "mytest" with process id 42 writes mytest-42.log and mytest-42.secrets.
    r.log.setFileName(stem + QStringLiteral(".log"));
    r.secrets.setFileName(stem + QStringLiteral(".secrets"));
    // Without a secrets file the log is closed again, so no lines are recorded whose secrets could
    // not be looked for.
    if (!r.log.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || !r.secrets.open(QIODevice::WriteOnly | QIODevice::Truncate))
        r.log.close();
}

LogCapture::LogCapture()
{
    Recorder &r = recorder();
    QMutexLocker lock(&r.mutex);
    installHandler(r);
    r.captures.append(this);
}

// Waits for a handler that is just recording into this capture; once it is off the list, no
// handler can reach it.
LogCapture::~LogCapture()
{
    Recorder &r = recorder();
    QMutexLocker lock(&r.mutex);
    r.captures.removeOne(this);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&recorder().mutex);
    QStringList texts;
    for (const auto &[category, text] : m_lines)
        texts.append(text);
    return texts;
}

QStringList LogCapture::lines(QByteArrayView category) const
{
    QMutexLocker lock(&recorder().mutex);
    QStringList texts;
    // The whole name must match: "net" does not find messages of "net.http".
    for (const auto &[name, text] : m_lines)
        if (name == category)
            texts.append(text);
    return texts;
}

void LogCapture::record(const char *category, const QString &message)
{
    // Takes no lock, since handleMessage() holds the mutex and QMutex is not recursive. The
    // category is copied because the pointer belongs to the message's context.
    m_lines.append({QByteArray(category), message});
}

void LogCapture::clear()
{
    QMutexLocker lock(&recorder().mutex);
    m_lines.clear();
}

void markSecret(const QString &value)
{
    if (value.size() < 8)
        return;
    Recorder &r = recorder();
    QMutexLocker lock(&r.mutex);
    // The file holds one secret per line, so a value with a line feed would be read back as
    // several.
    if (value.contains(u'\n') || r.marked.contains(value))
        return;
    r.marked.insert(value);
    append(r.secrets, value);
}

void recordErrorText(const QString &text)
{
    Recorder &r = recorder();
    QMutexLocker lock(&r.mutex);
    // Goes to the file only; captures do not see it.
    append(r.log, u"error: "_qs + text);
}

void markSecretsInBody(QByteArrayView json, bool isRequest)
{
    // Text that is not JSON gives a null document, which is neither object nor array, so nothing
    // is marked.
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray());
    if (document.isObject())
        markIn(document.object(), isRequest);
    else if (document.isArray())
        markIn(document.array(), isRequest);
}

// "Bearer abcdefgh" marks "abcdefgh"; a header that starts otherwise marks nothing.
void markSecretInAuthorization(QByteArrayView header)
{
    static constexpr QByteArrayView bearer = "Bearer ";
    if (header.startsWith(bearer))
        markSecret(QString::fromUtf8(header.sliced(bearer.size())));
}

} // namespace wenlo::test
