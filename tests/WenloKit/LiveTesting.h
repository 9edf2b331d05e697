#pragma once

// The live canon service against a scripted server on 127.0.0.1: what each
// operation sends, and what it makes of the answers.

#include "ScenarioServer.h"
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Support/Localization.h"

#include <QHash>
#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

#include <functional>
#include <vector>

namespace wenlo::test {

// Ids with letters in them, so that the case they travel in shows.
inline const QUuid hexID1 {QStringLiteral("ABCDEF01-2345-4678-9ABC-DEF012345678")};
inline const QUuid hexID2 {QStringLiteral("FEDCBA98-7654-4321-8FED-CBA987654321")};
inline QString lower(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces);
}

inline QByteArray problemBody(int status, const QByteArray &code)
{
    return R"({"type":"about:blank","title":"Refused","status":)" + QByteArray::number(status) + R"(,"code":")" + code
           + R"("})";
}

// Answers by the request's path where a route is set, so that requests sent
// at the same time get their own answers whatever order they arrive in;
// otherwise from the queue.
class ScenarioRouter : public ScenarioServer
{
public:
    void route(const QString &path, int status, const QByteArray &body)
    {
        m_routes.insert(path, ScriptedAnswer {status, status < 300 ? "application/json" : "application/problem+json",
                                              body});
    }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        if (const auto found = m_routes.constFind(request.url().path()); found != m_routes.cend())
            answer(*found);
        return ScenarioServer::handleRequest(request, socket);
    }

private:
    QHash<QString, ScriptedAnswer> m_routes;
};

class LiveScenario
{
public:
    ScenarioRouter server;
    LiveCanonService service {server.url(), QStringLiteral("wk_test_key")};

    void json(int status, const QByteArray &body) { server.answer({status, "application/json", body}); }
    void ok(const QByteArray &body) { json(200, body); }
    void empty(int status) { server.answer({status, {}, {}}); }
    void problem(int status, const QByteArray &code)
    {
        server.answer({status, "application/problem+json", problemBody(status, code)});
    }

    const ReceivedRequest &request() const { return server.received().constLast(); }
    QByteArray method() const { return request().method; }
    QString path() const { return QUrl(QString::fromUtf8(request().target)).path(); }
    QUrlQuery query() const { return QUrlQuery(QUrl(QString::fromUtf8(request().target)).query()); }
    QJsonObject body() const { return QJsonDocument::fromJson(request().body).object(); }
    qsizetype requests() const { return server.received().size(); }
};

// The error of an answer that holds an identifier that is not a UUID.
inline bool isInvalidIdentifier(const std::optional<WenloError> &error, const QString &value)
{
    return error && error->isServer() && error->asServer()->code == u"invalid_response" && error->asServer()->detail
           && error->asServer()->detail->contains(value);
}

// The error of an answer that could not be read at all.
inline WenloError mismatch()
{
    return WenloError::server(QStringLiteral("invalid_response"),
                              KitText::tr("The server's answer didn't match this version of Wenlo. Make sure the "
                                          "app and the server are both up to date, then try again."));
}

// The answer could not be read at all.
inline bool isInvalidResponse(const std::optional<WenloError> &error)
{
    return error && error->isServer() && error->asServer()->code == u"invalid_response";
}

// One operation, its result dropped, for tables of failures shared by all.
using LiveCall = std::function<QCoro::Task<void>(CanonService &)>;

struct LiveCallCase {
    const char *name;
    LiveCall call;
    int documentedProblem; // a status whose problem document the operation documents
    int undocumented;      // a status it does not document
};

// Every operation maps a documented problem by its code and fails on an
// undocumented status; the status alone never decides.
inline void checkFailures(const LiveCallCase &operation)
{
    {
        LiveScenario live;
        live.problem(operation.documentedProblem, "forbidden");
        QCOMPARE(failureOf(operation.call(live.service)), failed(WenloError::forbidden()));
    }
    {
        LiveScenario live;
        live.problem(operation.undocumented, "forbidden");
        QCOMPARE(failureOf(operation.call(live.service)), failed(WenloError::unexpectedStatus(operation.undocumented)));
    }
    {
        // A problem code this version does not know makes the answer unreadable.
        LiveScenario live;
        live.problem(operation.documentedProblem, "teapot");
        QVERIFY(isInvalidResponse(failureOf(operation.call(live.service))));
    }
}

// One row per operation, named after it; the row holds its index.
inline void addCallRows(const std::vector<LiveCallCase> &calls)
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(calls.size()); ++i)
        QTest::newRow(calls[i].name) << i;
}

} // namespace wenlo::test

#define LIVE_CALL(expression) [](CanonService &service) -> QCoro::Task<void> { co_await expression; }
