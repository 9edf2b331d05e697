#pragma once

// One table row per operation exchange: the call (through the client's
// named method), the request that must arrive, the scripted answer and the
// output case it must give. The table tests of each operation family share
// the runner below.

#include "WenloAPI/Client/Client.h"
#include "WenloAPI/Client/NetworkTransport.h"

#include "ScenarioServer.h"
#include "TaskTesting.h"

#include <QNetworkAccessManager>
#include <QTest>

#include <functional>

namespace wenlo::test {

struct CallSummary {
    int status = 0;
    bool undocumented = false;
};

struct OperationRow {
    std::function<QCoro::Task<CallSummary>(const Client &)> call;
    QByteArray method;
    QByteArray target;
    // The keys of the JSON body; nothing when no body may be sent.
    std::optional<QStringList> bodyKeys;
    QByteArray accept;
    ScriptedAnswer answer;
    // The exact form text, for the form-encoded requests.
    std::optional<QByteArray> form {};
};

inline OperationRow withForm(OperationRow row, QByteArray form)
{
    row.form = std::move(form);
    return row;
}

inline const QByteArray standardAccept = "application/json, application/problem+json";
// Operations whose success answer has no content.
inline const QByteArray problemAccept = "application/problem+json";

// A client on a fresh loopback server.
struct Loopback {
    QNetworkAccessManager network;
    ScenarioServer server;
    Client client {server.url(), std::make_shared<OpenAPI::NetworkTransport>(&network)};
};

template <class Output, class Input>
QCoro::Task<CallSummary> summarize(Client client, QCoro::Task<Output> (Client::*method)(Input) const, Input input)
{
    const Output output = co_await (client.*method)(std::move(input));
    co_return CallSummary {output.status(), output.undocumented() != nullptr};
}

template <class Output, class Input>
OperationRow row(QCoro::Task<Output> (Client::*method)(Input) const, Input input, QByteArray method_,
                 QByteArray target, std::optional<QStringList> bodyKeys, ScriptedAnswer answer,
                 QByteArray accept = standardAccept)
{
    return {[method, input](const Client &client) { return summarize(client, method, input); },
            std::move(method_),
            std::move(target),
            std::move(bodyKeys),
            std::move(accept),
            std::move(answer)};
}

inline ScriptedAnswer jsonAnswer(int status, const char *fixture)
{
    return {status, "application/json", ScriptedAnswer::fixture(QString::fromLatin1(fixture))};
}

inline ScriptedAnswer problemAnswer(int status)
{
    return {status, "application/problem+json", ScriptedAnswer::fixture(QStringLiteral("problem.json"))};
}

inline ScriptedAnswer emptyAnswer(int status)
{
    return {status, "", ""};
}

// Sends the row's call to a fresh server and checks what arrived and what
// came out: the answer's status must come out as its own documented case.
inline void runOperationRow(const OperationRow &row, bool expectUndocumented = false)
{
    Loopback loopback;
    ScenarioServer &server = loopback.server;
    server.answer(row.answer);
    const auto outcome = outcomeOf(row.call(loopback.client));
    QVERIFY2(outcome.value, qPrintable(outcome.describe()));
    QCOMPARE(outcome.value->status, row.answer.status);
    QCOMPARE(outcome.value->undocumented, expectUndocumented);

    QCOMPARE(server.received().size(), 1);
    const ReceivedRequest &sent = server.received().first();
    QCOMPARE(sent.method, row.method);
    QCOMPARE(sent.target, row.target);
    QCOMPARE(sent.header("Accept").value_or("(none)"), row.accept);
    if (row.form) {
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(sent.body, *row.form);
        return;
    }
    if (!row.bodyKeys) {
        QCOMPARE(sent.body, QByteArray());
        QCOMPARE(sent.header("Content-Type"), std::nullopt);
        return;
    }
    QCOMPARE(sent.header("Content-Type"), QByteArray("application/json; charset=utf-8"));
    const Wire::JsonValue body = Wire::readJson(sent.body);
    QVERIFY(body.isObject());
    QStringList keys;
    for (const auto &[key, value] : body.toObject()) {
        keys.append(key);
        QVERIFY2(!value.isNull(), qPrintable(QStringLiteral("%1 sent as null").arg(key)));
    }
    keys.sort();
    QStringList expected = *row.bodyKeys;
    expected.sort();
    QCOMPARE(keys, expected);
}

} // namespace wenlo::test

Q_DECLARE_METATYPE(wenlo::test::OperationRow)
Q_DECLARE_METATYPE(wenlo::test::ScriptedAnswer)
