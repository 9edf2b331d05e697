/*
 * Lets the first process take a lock file and listen on a local socket, while later ones send
 * their arguments there and wait for a one-byte answer. The lock comes first and decides who may
 * touch the socket's name. A message is a four-byte length followed by a serialized string list;
 * the receiver waits until it is whole, answers, and then emits the arguments.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace wenlo {

namespace {
// A later start's arguments are a few short texts; anything larger is not ours.
constexpr qint64 kMaxMessage = 64 * 1024;
} // namespace

SingleInstance::SingleInstance(QString folder, QString serverName, QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_serverName(std::move(serverName))
{
    // Only this user may connect.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            readConnection(socket);
    });
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName(const QString &folder)
{
    // The same user and folder give the same name. The hash cuts a path of any length to 16 hex
    // digits, so the name is 22 characters long.
    const QByteArray owner = QByteArray::number(::getuid()) + '\n' + QDir(folder).absolutePath().toUtf8();
    return QStringLiteral("wenlo-") + QString::fromLatin1(QCryptographicHash::hash(owner, QCryptographicHash::Sha256).toHex().left(16));
}

bool SingleInstance::acquire()
{
    if (m_primary)
        return true;
    if (!QDir().mkpath(m_folder))
        return false;
    // The lock is held as long as this object lives; the failures below release it so that another
    // start can try.
    m_lock = std::make_unique<QLockFile>(m_folder + QStringLiteral("/wenlo.lock"));
    m_lock->setStaleLockTime(0); // A dead holder's lock is stale at once.
    if (!m_lock->tryLock(0)) {
        m_lock.reset();
        return false;
    }
    // A socket file left by a crashed copy would block listening.
    QLocalServer::removeServer(m_serverName);
    if (!m_server.listen(m_serverName)) {
        m_lock.reset();
        return false;
    }
    m_primary = true;
    return true;
}

bool SingleInstance::forward(const QStringList &arguments, int timeoutMs) const
{
    // Each of the three waits gets the full timeout, so the default of 3000 ms can add up to about
    // 9 seconds.
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    out << arguments;
    QByteArray frame;
    QDataStream(&frame, QIODevice::WriteOnly) << quint32(payload.size());
    frame += payload;
    socket.write(frame);
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running copy answers one byte once it has the arguments.
    if (!socket.waitForReadyRead(timeoutMs))
        return false;
    return socket.read(1) == "1";
}

void SingleInstance::readConnection(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (socket->bytesAvailable() < 4)
            return;
        quint32 size = 0;
        // Peeking leaves the length in place, so the next readyRead can start over when only a
        // part has come. An empty list takes 8 bytes: the length 4, then a zero count.
        QDataStream(socket->peek(4)) >> size;
        if (size > kMaxMessage) {
            socket->abort();
            return;
        }
        if (socket->bytesAvailable() < 4 + qint64(size))
            return;
        socket->read(4);
        QStringList arguments;
        QDataStream in(socket->read(size));
        in >> arguments;
        if (in.status() != QDataStream::Ok) {
            socket->abort();
            return;
        }
        socket->write("1");
        // The answer goes out before the signal, so a slow handler doesn't use up the sender's
        // wait.
        socket->flush();
        Q_EMIT argumentsReceived(arguments);
    });
}

} // namespace wenlo
