#pragma once

// The live service against a scripted server on 127.0.0.1: the fixture, JSON
// answers of the server's shapes, and the requests as they arrived.

#include "ScenarioServer.h"
#include "TaskTesting.h"

#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Support/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QNetworkAccessManager>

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

// The language header the middleware sends under the test's locale.
inline QByteArray expectedLanguage()
{
    const auto language = QLocale().language();
    return language == QLocale::NorwegianBokmal || language == QLocale::NorwegianNynorsk ? "nb" : "en";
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

} // namespace wenlo::test
