#pragma once

// A stand-in for the product's server on 127.0.0.1: it records every request
// as it arrived on the wire and answers from a queue of scripted answers
// (fixture files, raw bytes, or faults: no answer at all, a body cut short).

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QUrl>

#include <optional>

namespace wenlo::test {

struct ReceivedRequest {
    QByteArray method;
    QByteArray target; // path and query, as sent
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The header's value, or nothing when it was not sent.
    std::optional<QByteArray> header(QByteArrayView name) const;
};

struct ScriptedAnswer {
    enum class Mode { normal, neverAnswer, cutShort };
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<std::pair<QByteArray, QByteArray>> headers {};
    Mode mode = Mode::normal;

    // The fixture file's bytes (fixtures/client/<name>).
    static QByteArray fixture(const QString &name);
};

class ScenarioServer : public QAbstractHttpServer
{
public:
    ScenarioServer();

    QUrl url() const;
    void answer(ScriptedAnswer answer) { m_answers.append(std::move(answer)); }
    const QList<ReceivedRequest> &received() const { return m_received; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override { }

private:
    quint16 m_port = 0;
    QList<ScriptedAnswer> m_answers;
    QList<ReceivedRequest> m_received;
};

} // namespace wenlo::test
