#pragma once

// One copy of the application runs at a time. The first start holds a lock
// file in the application data folder and listens on a local socket that only
// this user can reach; a later start hands its arguments (a sign-in callback)
// to the first over that socket and exits.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

namespace wenlo {

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `folder` holds the lock; `serverName` names the socket (unique per
    // user and data folder, see defaultServerName()).
    SingleInstance(QString folder, QString serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket's name for this user and data folder. Sockets live in one
    // folder for all, so a copy with another data folder (another home, a
    // test) must not take, or remove, a running copy's socket.
    static QString defaultServerName(const QString &folder);

    // Takes the lock and starts listening. False when another copy holds the
    // lock (a stale lock of a crashed copy is taken over).
    bool acquire();
    bool isPrimary() const { return m_primary; }

    // From a later start: sends `arguments` to the running copy; true when
    // it took them.
    bool forward(const QStringList &arguments, int timeoutMs = 3000) const;

Q_SIGNALS:
    // The running copy received a later start's arguments.
    void argumentsReceived(const QStringList &arguments);

private:
    void readConnection(QLocalSocket *socket);

    QString m_folder;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer m_server;
    bool m_primary = false;
};

} // namespace wenlo
