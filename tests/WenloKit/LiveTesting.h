#pragma once

// The live service against a scripted server on 127.0.0.1: the fixtures,
// JSON answers of the server's shapes, and the requests as they arrived.

#include "LogCapture.h"
#include "ScenarioServer.h"
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Support/Localization.h"

#include <QHash>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QUrlQuery>

#include <functional>
#include <vector>

namespace wenlo::test {

inline const QString liveKey = QStringLiteral("wk_live_7f3a9c1e5b2d4086");

inline QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

inline ScriptedAnswer raw(int status, QByteArray body, QByteArray contentType = "application/json");

inline ScriptedAnswer ok(const QJsonObject &body, int status = 200)
{
    return raw(status, json(body));
}

inline ScriptedAnswer raw(int status, QByteArray body, QByteArray contentType)
{
    ScriptedAnswer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

inline ScriptedAnswer neverAnswered()
{
    ScriptedAnswer answer;
    answer.mode = ScriptedAnswer::Mode::neverAnswer;
    return answer;
}

inline ScriptedAnswer problem(int status, const QString &code, const QJsonObject &extra = {})
{
    QJsonObject body {{u"type"_qs, u"about:blank"_qs}, {u"title"_qs, u"The title"_qs}, {u"status"_qs, status},
                      {u"code"_qs, code}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body.insert(it.key(), it.value());
    return raw(status, json(body), "application/problem+json");
}

inline QJsonObject bodyOf(const ReceivedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

inline const QString entryID = u"5f0c6d2e-1b7a-4c3e-9d8f-0a1b2c3d4e5f"_qs;
inline const QString versionID = u"6a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"_qs;
inline const QString draftID = u"7b2c3d4e-5f6a-4b7c-8d9e-0f1a2b3c4d5e"_qs;
inline const QString createdText = u"2024-03-01T12:00:00.000Z"_qs;

inline QDateTime created()
{
    return QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
}

inline QJsonObject wireEntry(const QString &id = entryID)
{
    return QJsonObject {{u"id"_qs, id},
                        {u"type"_qs, u"policy"_qs},
                        {u"title"_qs, u" Refunds "_qs},
                        {u"sensitivity"_qs, u"internal"_qs},
                        {u"status"_qs, u"archived"_qs},
                        {u"owner_user_id"_qs, u"u1"_qs},
                        {u"private"_qs, true},
                        {u"version"_qs, 3},
                        {u"fields"_qs,
                         QJsonObject {{u"Body Text"_qs, u"5"_qs},
                                      {u"days"_qs, 5},
                                      {u"steps"_qs, QJsonArray {}},
                                      {u"tone"_qs, QJsonArray {QJsonObject {{u"do"_qs, u"Be kind"_qs},
                                                                            {u"dont"_qs, u"Be curt"_qs}}}}}},
                        {u"sources"_qs, QJsonArray {QJsonObject {{u"kind"_qs, u"url"_qs},
                                                                 {u"title"_qs, u"Site"_qs},
                                                                 {u"url"_qs, u"https://example.com/a"_qs}},
                                                    QJsonObject {{u"kind"_qs, u"manual"_qs},
                                                                 {u"title"_qs, u"Note"_qs},
                                                                 {u"url"_qs, u"http://[::1"_qs},
                                                                 {u"excerpt"_qs, u"quoted"_qs}}}},
                        {u"has_pending_changes"_qs, true},
                        {u"created_at"_qs, createdText},
                        {u"updated_at"_qs, u"2024-03-02T08:30:00Z"_qs}};
}

// wireEntry() as the core record.
inline Entity expectedEntry()
{
    Entity entity;
    entity.id = QUuid::fromString(entryID);
    entity.typeKey = u"policy"_qs;
    entity.title = u" Refunds "_qs;
    entity.sensitivity = Sensitivity::internal;
    entity.status = EntityStatus::archived;
    entity.version = 3;
    entity.fields = {{u"Body Text"_qs, FieldValue::text(u"5"_qs)},
                     {u"days"_qs, FieldValue::number(5)},
                     {u"steps"_qs, FieldValue::list({})},
                     {u"tone"_qs, FieldValue::examples({Example {u"Be kind"_qs, u"Be curt"_qs}})}};
    entity.sources = {Source {Source::Kind::url, u"Site"_qs, QUrl(u"https://example.com/a"_qs), std::nullopt},
                      Source {Source::Kind::manual, u"Note"_qs, std::nullopt, u"quoted"_qs}};
    entity.hasPendingChanges = true;
    entity.createdAt = created();
    entity.updatedAt = QDateTime(QDate(2024, 3, 2), QTime(8, 30), Qt::UTC);
    entity.isPrivate = true;
    return entity;
}

inline QJsonObject wireVersion(const QString &id = versionID)
{
    return QJsonObject {{u"id"_qs, id},           {u"version"_qs, 12},
                        {u"fields"_qs, QJsonObject {{u"a"_qs, u"x"_qs}}},
                        {u"sources"_qs, QJsonArray {}},
                        {u"change_note"_qs, u"Tidied"_qs}, {u"state"_qs, u"rejected"_qs},
                        {u"reviewed_at"_qs, createdText}, {u"review_note"_qs, u"No"_qs},
                        {u"created_at"_qs, createdText}};
}

inline Version expectedVersion()
{
    return Version {QUuid::fromString(versionID), 12, {{u"a"_qs, FieldValue::text(u"x"_qs)}}, {}, u"Tidied"_qs,
                    VersionState::rejected, created(), created(), u"No"_qs};
}

inline WenloError invalidIdentifier(const QString &text)
{
    return WenloError::server(u"invalid_response"_qs, KitText::tr("Invalid identifier %1.").arg(text));
}

// One server, one network and a service with a key.
struct LiveFixture {
    QNetworkAccessManager network;
    ScenarioServer server;
    LiveCanonService service {server.url(), liveKey, {&network, std::chrono::milliseconds(5000)}};

    const ReceivedRequest &last() const { return server.received().last(); }
};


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

// What a test saw that could carry a secret: every line logged while the
// watch lives, and the error texts the test noted.
class LeakWatch
{
public:
    void note(const std::optional<WenloError> &error)
    {
        if (error)
            m_errorTexts.append(error->message() + QString::fromUtf8(error->what()));
    }

    // Fails the test when any of `secrets` shows in any of them; the test
    // must have noted some error.
    void verifyNoneShows(const QStringList &secrets) const
    {
        QVERIFY(!m_errorTexts.isEmpty());
        const QStringList texts = m_log.lines() + m_errorTexts;
        for (const QString &secret : secrets)
            for (const QString &text : texts)
                QVERIFY2(!text.contains(secret), qPrintable(u"a secret in: "_qs + text));
    }

private:
    LogCapture m_log;
    QStringList m_errorTexts;
};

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
