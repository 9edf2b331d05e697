/*
 * Plays the server's side of an HTTP exchange for the client tests. Each request is recorded first
 * and then takes the next scripted answer from the front of the queue, so answers must be queued
 * before the call and in the order of the requests. The answer is written by hand to the socket,
 * which allows replies a regular server would not give.
 */
#include "ScenarioServer.h"

#include "TestLog.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QTcpSocket>
#include <QTest>

namespace wenlo::test {

// Header names match without regard to case, and the first match wins. A header sent empty gives
// an empty value, not nothing.
std::optional<QByteArray> ReceivedRequest::header(QByteArrayView name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

QByteArray ScriptedAnswer::fixture(const QString &name)
{
    QFile file(QStringLiteral(WENLO_WIRE_FIXTURES "/client/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

ScenarioServer::ScenarioServer()
{
    // Port 0 lets the system pick a free port, so servers can run side by side; a result of 0
    // means listening failed.
    m_port = listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        qFatal("the scenario server could not listen");
}

QUrl ScenarioServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

static const char *reasonPhrase(int status)
{
    return status < 300 ? "OK" : status < 400 ? "Redirect" : status < 500 ? "Client Error" : "Server Error";
}

bool ScenarioServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    ReceivedRequest received;
    static const QByteArray methods[] = {"GET", "PUT", "DELETE", "POST", "HEAD", "OPTIONS", "PATCH"};
    const auto method = int(request.method());
    // Qt's request methods are single bits, and the array follows their order: POST is 8, or 1 <<
    // 3, and so entry 3. An unknown method stays empty.
    for (int bit = 0; bit < 7; ++bit)
        if (method == (1 << bit))
            received.method = methods[bit];
    received.target = request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    received.headers = request.headers();
    received.body = request.body();
    // Whatever crossed the wire as a key or token is a secret the suite's
    // logs must never hold.
    if (const auto authorization = received.header("Authorization"))
        markSecretInAuthorization(*authorization);
    markSecretsInBody(received.body, true);
    m_received.append(received);

    if (m_answers.isEmpty()) {
        // An unexpected request gets a reply of its own, so the client does not wait in vain.
        socket->write("HTTP/1.1 599 No Answer Scripted\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return true;
    }
    const ScriptedAnswer answer = m_answers.takeFirst();
    markSecretsInBody(answer.body, false);
    // Returning true claims the request while nothing is written and the socket stays open.
    if (answer.mode == ScriptedAnswer::Mode::neverAnswer)
        return true;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    if (!answer.contentType.isEmpty())
        head += "Content-Type: " + answer.contentType + "\r\n";
    for (const auto &[name, value] : answer.headers)
        head += name + ": " + value + "\r\n";
    // The full size is announced even when the body is cut short: of 101 bytes, 50 are sent before
    // the connection closes.
    const qsizetype announced = answer.body.size();
    head += "Content-Length: " + QByteArray::number(announced) + "\r\nConnection: close\r\n\r\n";
    socket->write(head);
    socket->write(answer.mode == ScriptedAnswer::Mode::cutShort ? answer.body.left(announced / 2) : answer.body);
    socket->disconnectFromHost();
    return true;
}

} // namespace wenlo::test
