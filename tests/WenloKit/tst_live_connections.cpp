/*
 * Runs the live service's calls for connectors, connections, folders and documents against canned
 * HTTP answers. Each test queues an answer in a LiveScenario, awaits one service call, and then
 * compares both the request that went out and the value read from the answer. The JSON builders
 * and teamDrive describe the same connection from its two sides, so a change to one needs the same
 * change to the other. Invalid identifiers, unknown values and unusable addresses must make the
 * call fail, and the table at the end drives the shared failure checks for the calls.
 */
#include "LiveTesting.h"

#include <QJsonArray>
#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Only the keys every connection must carry, around the part each case sets.
QByteArray connectionJson(const QByteArray &extra = {}, const QByteArray &id = "abcdef01-2345-4678-9abc-def012345678")
{
    // The extra text goes in before the closing brace and right after the last key, so it must
    // start with a comma, as in ,"records":40. Tests also swap parts of this text by exact match,
    // such as "config":{}, and a change of spacing here would turn those replacements into no-ops.
    return R"({"id":")" + id + R"(","kind":"drive","name":"Team drive","config":{},"sensitivity":"internal",)"
        R"("status":"paused","last_error":"","has_credentials":true,"syncing":false,"documents":12,)"
        R"("next_sync_at":"2026-03-02T00:00:00Z","created_at":"2026-03-01T00:00:00Z","updated_at":"2026-03-01T00:00:00Z",)"
        R"("personal":false)"
           + extra + "}";
}

// What connectionJson() must read as when nothing is added. Members left out here keep their
// defaults, so comparing with it also shows that absent keys such as records and progress leave
// those defaults alone.
Connection teamDrive()
{
    Connection connection;
    connection.id = hexID1;
    connection.kind = QStringLiteral("drive");
    connection.name = QStringLiteral("Team drive");
    connection.sensitivity = Sensitivity::internal;
    connection.status = Connection::Status::paused;
    connection.isSignedIn = true;
    connection.documents = 12;
    connection.nextSyncAt = utc("2026-03-02T00:00:00Z");
    return connection;
}

QByteArray documentJson(const QByteArray &extra, const QByteArray &id = "00000000-0000-4000-8000-000000000001")
{
    // The connection id is in capitals while request paths carry it in lower case, so reading it
    // must not depend on case. As above, extra must start with a comma; the callers use it to
    // supply the link, personal and mail keys.
    return R"({"id":")" + id + R"(","connection_id":"ABCDEF01-2345-4678-9ABC-DEF012345678","external_id":"x",)"
        R"("title":"Price list","mime_type":"text/plain","sensitivity":"restricted","status":"drafted",)"
        R"("synced_at":"2026-03-01T00:00:00Z","created_at":"2026-03-01T00:00:00Z","updated_at":"2026-03-01T00:00:00Z")"
           + extra + "}";
}

} // namespace

class TestLiveConnections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void connectorsTellHowTheySignIn()
    {
        LiveScenario live;
        // The three connectors cover the three ways to sign in. The shop leaves out personal, and
        // the feed leaves out capabilities as well, so both keys must be optional.
        live.ok(R"({"items":[)"
            R"({"kind":"drive","name":"Drive","description":"Files","auth":"oauth2","scopes":["a"],)"
             R"("capabilities":["documents","records"],"personal":true},)"
            R"({"kind":"shop","name":"Shop","description":"Orders","auth":"token","scopes":[],"capabilities":["documents"]},)"
            R"({"kind":"feed","name":"Feed","description":"","auth":"none","scopes":[]}]})");

        TASK_AWAIT(connectors, live.service.connectors());

        QCOMPARE(live.method(), "GET");
        QCOMPARE(live.path(), u"/v1/connectors");
        // Of the four flags, the first is set by oauth2 and the second by token, and none sets
        // neither. The last two come from the records capability and the personal key, which only
        // the drive has; the shop's documents capability alone raises no flag.
        QCOMPARE(connectors,
                 (QList<Connector> {
                     {QStringLiteral("drive"), QStringLiteral("Drive"), QStringLiteral("Files"), true, false, true, true},
                     {QStringLiteral("shop"), QStringLiteral("Shop"), QStringLiteral("Orders"), false, true, false, false},
                     {QStringLiteral("feed"), QStringLiteral("Feed"), QString(), false, false, false, false},
                 }));
    }

    void connectionReadsItsDefaults()
    {
        LiveScenario live;
        live.ok(R"({"items":[)" + connectionJson() + "]}");
        TASK_AWAIT(connections, live.service.connections());
        QCOMPARE(live.path(), u"/v1/connections");
        QCOMPARE(connections, QList<Connection> {teamDrive()});
    }

    void connectionReadsEverythingItCarries()
    {
        LiveScenario live;
        // Adds the optional keys to the same base connection. The creator's id is in capitals to
        // show that its case does not matter either.
        live.ok(R"({"items":[)"
                + connectionJson(R"(,"records":40,"last_synced_at":"2026-03-01T12:00:00Z",)"
                    R"("created_by":"FEDCBA98-7654-4321-8FED-CBA987654321","test_sync":true,"failures":3,)"
                    R"("failing_since":"2026-02-28T00:00:00Z","notice":"Slow down",)"
                    R"("progress":{"stream":"sales_orders","rows":120,"expected":500,)"
                                R"("started_at":"2026-03-01T11:00:00Z","seconds_left":90})")
                + "]}");

        TASK_AWAIT(connections, live.service.connections());

        // Starts from the plain connection and changes only what the added keys should change, so
        // a key that spilled over into another member would break the comparison.
        Connection expected = teamDrive();
        expected.records = 40;
        expected.lastSyncedAt = utc("2026-03-01T12:00:00Z");
        expected.createdBy = hexID2;
        expected.isTestSync = true;
        expected.failures = 3;
        expected.failingSince = utc("2026-02-28T00:00:00Z");
        expected.notice = QStringLiteral("Slow down");
        // Holds the stream, the rows so far, the rows expected and the seconds left. The start
        // time in the answer has no counterpart here.
        expected.progress = SyncProgress {QStringLiteral("sales_orders"), 120, 500, 90};
        QCOMPARE(connections, QList<Connection> {expected});
    }

    void foldersComeFromFoldersThenLabels_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("neither") << QByteArray("{}") << QStringList();
        // With both lists present only the folders are read, and the label l is dropped. Updates
        // go the other way: when both are given, they send the labels.
        QTest::newRow("both") << QByteArray(R"({"folders":[{"id":"f","name":"F"}],"labels":[{"id":"l","name":"L"}]})")
                              << QStringList {QStringLiteral("f")};
        // Labels stand in when there are no folders. The days setting beside them must not disturb
        // the reading.
        QTest::newRow("labels only") << QByteArray(R"({"labels":[{"id":"l","name":"L","has_children":true}],"days":30})")
                                     << QStringList {QStringLiteral("l")};
    }

    void foldersComeFromFoldersThenLabels()
    {
        QFETCH(QByteArray, config);
        QFETCH(QStringList, folders);
        LiveScenario live;
        // Puts the row's config in place of the empty one. The rest of the answer stays as it was,
        // so the folders can only come from this part.
        live.ok(connectionJson().replace(R"("config":{})", R"("config":)" + config));

        // A sync answers with the connection itself rather than a list, so this also covers
        // reading a single connection, and a POST that carries no body.
        TASK_AWAIT(connection, live.service.syncConnection(hexID1));

        QStringList ids;
        for (const SourceFolder &folder : connection.folders)
            ids.append(folder.id);
        QCOMPARE(ids, folders);
        QCOMPARE(live.method(), "POST");
        QCOMPARE(live.path(), u"/v1/connections/"_qs + lower(hexID1) + u"/sync"_qs);
        QVERIFY(live.request().body.isEmpty());
    }

    void badIdentifiersFailTheList_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("value");
        QTest::newRow("id") << connectionJson({}, "conn-1") << QStringLiteral("conn-1");
        // The connection's own id is valid here and only its creator's is not. An optional
        // identifier is thus held to the same rule once it is present.
        QTest::newRow("created by") << connectionJson(R"(,"created_by":"user-9")") << QStringLiteral("user-9");
    }

    void badIdentifiersFailTheList()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, value);
        LiveScenario live;
        // The broken connection follows a good one. The whole call must fail and name the bad
        // value, rather than return the good connection alone.
        live.ok(R"({"items":[)" + connectionJson() + "," + payload + "]}");
        QVERIFY(isInvalidIdentifier(failureOf(live.service.connections()), value));
    }

    void unknownStatusMakesTheAnswerUnreadable()
    {
        LiveScenario live;
        // The quotes are part of the match, so just the status value is swapped. An unknown status
        // counts as an unreadable answer, not as an invalid identifier, and it is not mapped to
        // some default.
        live.ok(R"({"items":[)" + connectionJson().replace(R"("paused")", R"("sleeping")") + "]}");
        QVERIFY(isInvalidResponse(failureOf(live.service.connections())));
    }

    void createSendsKindAndSensitivity()
    {
        LiveScenario live;
        live.json(201, connectionJson());

        TASK_AWAIT(created, live.service.createConnection(QStringLiteral("drive"), Sensitivity::public_));

        QCOMPARE(live.method(), "POST");
        QCOMPARE(live.path(), u"/v1/connections");
        // The enumerator ends in an underscore because public is a C++ keyword; on the wire the
        // value is plain "public".
        QCOMPARE(live.body(), (QJsonObject {{QStringLiteral("kind"), QStringLiteral("drive")},
                                            {QStringLiteral("sensitivity"), QStringLiteral("public")}}));
        // The request asked for public, yet the answer says internal, and internal is what comes
        // back. The result is read from the server's answer and not put together from the
        // arguments.
        QCOMPARE(created, teamDrive());
    }

    void updateSendsOnlyWhatIsAsked_data()
    {
        QTest::addColumn<ConnectionUpdate>("update");
        QTest::addColumn<QJsonObject>("body");
        const QList<SourceFolder> folders {{QStringLiteral("f1"), QStringLiteral("Sales"), false}};
        const QList<SourceFolder> labels {{QStringLiteral("l1"), QStringLiteral("Inbox"), true}};
        // All three keys are sent for a label or folder, has_children included even when it is
        // false, as in the folder list below.
        const QJsonArray wireLabels {QJsonObject {{QStringLiteral("id"), QStringLiteral("l1")},
                                                  {QStringLiteral("name"), QStringLiteral("Inbox")},
                                                  {QStringLiteral("has_children"), true}}};
        const QJsonArray wireFolders {QJsonObject {{QStringLiteral("id"), QStringLiteral("f1")},
                                                   {QStringLiteral("name"), QStringLiteral("Sales")},
                                                   {QStringLiteral("has_children"), false}}};

        // An update with nothing set still sends a request, with an empty object as its body.
        // Members that are not set are left out rather than sent as null.
        QTest::newRow("nothing") << ConnectionUpdate {} << QJsonObject();
        QTest::newRow("paused") << ConnectionUpdate {.paused = true} << QJsonObject {{QStringLiteral("paused"), true}};
        // The sense is turned round on the wire: asking to sync everything means that the test
        // sync is over, so true here is sent as false.
        QTest::newRow("sync everything") << ConnectionUpdate {.syncEverything = true}
                                         << QJsonObject {{QStringLiteral("test_sync"), false}};
        QTest::newRow("folders") << ConnectionUpdate {.folders = folders}
                                 << QJsonObject {{QStringLiteral("config"),
                                                  QJsonObject {{QStringLiteral("folders"), wireFolders}}}};
        // Labels win when both lists are given, and the folders are not sent at all. A caller that
        // wants the folders changed must leave the labels unset.
        QTest::newRow("folders and labels send labels")
            << ConnectionUpdate {.folders = folders, .labels = labels}
            << QJsonObject {{QStringLiteral("config"), QJsonObject {{QStringLiteral("labels"), wireLabels}}}};
        QTest::newRow("name and sensitivity")
            << ConnectionUpdate {.name = QStringLiteral("Drive"), .sensitivity = Sensitivity::restricted}
            << QJsonObject {{QStringLiteral("name"), QStringLiteral("Drive")},
                            {QStringLiteral("sensitivity"), QStringLiteral("restricted")}};
    }

    void updateSendsOnlyWhatIsAsked()
    {
        QFETCH(ConnectionUpdate, update);
        QFETCH(QJsonObject, body);
        LiveScenario live;
        // The answer is the same for each row, so the returned connection equals teamDrive()
        // whatever was asked. What varies from row to row is the body that was sent.
        live.ok(connectionJson());

        TASK_AWAIT(updated, live.service.updateConnection(hexID1, update));

        QCOMPARE(live.method(), "PATCH");
        QCOMPARE(live.path(), u"/v1/connections/"_qs + lower(hexID1));
        QCOMPARE(live.body(), body);
        QCOMPARE(updated, teamDrive());
    }

    void deleteEndsOnNoContent()
    {
        LiveScenario live;
        live.empty(204);
        // For a call without a result, success is a value of its own to compare with. A 204 has no
        // body, so the call must finish without trying to read one.
        QCOMPARE(failureOf(live.service.deleteConnection(hexID1)), succeeded);
        QCOMPARE(live.method(), "DELETE");
        QCOMPARE(live.path(), u"/v1/connections/"_qs + lower(hexID1));
    }

    void signInGivesTheAddress_data()
    {
        QTest::addColumn<QByteArray>("url");
        QTest::addColumn<bool>("valid");
        QTest::newRow("address") << QByteArray("https://tool.example/oauth?state=x") << true;
        // This text and the empty one below arrive in a well-formed answer with status 200. The
        // failure must therefore come from the client's own look at the address.
        QTest::newRow("not an address") << QByteArray("not an address") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void signInGivesTheAddress()
    {
        QFETCH(QByteArray, url);
        QFETCH(bool, valid);
        LiveScenario live;
        live.ok(R"({"url":")" + url + R"("})");

        // Keeps the value or the error instead of failing at once, so the method and path can be
        // compared for good and bad addresses alike before the two cases part.
        const auto outcome = outcomeOf(live.service.startConnectionSignIn(hexID1));

        QCOMPARE(live.method(), "POST");
        QCOMPARE(live.path(), u"/v1/connections/"_qs + lower(hexID1) + u"/sign-in"_qs);
        if (valid) {
            QVERIFY2(outcome.value, qPrintable(outcome.describe()));
            QCOMPARE(*outcome.value, QUrl(QString::fromUtf8(url)));
        } else {
            // Built with the same translation call as the client's text, so the comparison does
            // not depend on the language the tests run in.
            QCOMPARE(outcome.error,
                     failed(WenloError::server(QStringLiteral("invalid_response"),
                                               KitText::tr("The sign-in address isn't valid."))));
        }
    }

    void tokenIsSentWithItsClientOnlyWhenGiven_data()
    {
        QTest::addColumn<std::optional<QString>>("client");
        QTest::addColumn<QJsonObject>("body");
        // Without a client the body holds the token alone; client_id must be missing, not null or
        // empty.
        QTest::newRow("token only") << std::optional<QString>()
                                    << QJsonObject {{QStringLiteral("token"), QStringLiteral("tok-secret")}};
        QTest::newRow("with client") << std::optional(QStringLiteral("app-1"))
                                     << QJsonObject {{QStringLiteral("token"), QStringLiteral("tok-secret")},
                                                     {QStringLiteral("client_id"), QStringLiteral("app-1")}};
    }

    void tokenIsSentWithItsClientOnlyWhenGiven()
    {
        QFETCH(std::optional<QString>, client);
        QFETCH(QJsonObject, body);
        LiveScenario live;
        live.ok(connectionJson());

        TASK_AWAIT(connection, live.service.setConnectionToken(hexID1, QStringLiteral("tok-secret"), client));

        QCOMPARE(live.method(), "PUT");
        QCOMPARE(live.path(), u"/v1/connections/"_qs + lower(hexID1) + u"/token"_qs);
        QCOMPARE(live.body(), body);
        QCOMPARE(connection, teamDrive());
    }

    void foldersAreListedOneLevelAtATime_data()
    {
        QTest::addColumn<std::optional<QString>>("parent");
        QTest::addColumn<QString>("query");
        // No parent means no query at all, rather than an empty parent=, and asks for the top
        // level.
        QTest::newRow("top") << std::optional<QString>() << QString();
        QTest::newRow("below a folder") << std::optional(QStringLiteral("0AFolder")) << QStringLiteral("parent=0AFolder");
    }

    void foldersAreListedOneLevelAtATime()
    {
        QFETCH(std::optional<QString>, parent);
        QFETCH(QString, query);
        LiveScenario live;
        // The second folder leaves out has_children, which must read as false.
        live.ok(R"({"items":[{"id":"a","name":"Sales","has_children":true},{"id":"b","name":"Misc"}]})");

        TASK_AWAIT(folders, live.service.connectionFolders(hexID1, parent));

        QCOMPARE(live.method(), "GET");
        QCOMPARE(live.path(), u"/v1/connections/"_qs + lower(hexID1) + u"/folders"_qs);
        QCOMPARE(live.query().toString(), query);
        QCOMPARE(folders, (QList<SourceFolder> {{QStringLiteral("a"), QStringLiteral("Sales"), true},
                                                {QStringLiteral("b"), QStringLiteral("Misc"), false}}));
    }

    void documentsFilterByConnectionAndStatus_data()
    {
        QTest::addColumn<std::optional<QUuid>>("connection");
        QTest::addColumn<std::optional<SourceDocument::Status>>("status");
        QTest::addColumn<QString>("query");
        // The limit is sent even when no filter is set, so the query is not empty.
        QTest::newRow("neither") << std::optional<QUuid>() << std::optional<SourceDocument::Status>()
                                 << QStringLiteral("limit=100");
        // The query is compared as text, so the order counts as well: status, then connection,
        // then limit. The id must be in lower case.
        QTest::newRow("both") << std::optional(hexID1) << std::optional(SourceDocument::Status::drafted)
                              << u"status=drafted&connection_id="_qs + lower(hexID1) + u"&limit=100"_qs;
    }

    void documentsFilterByConnectionAndStatus()
    {
        QFETCH(std::optional<QUuid>, connection);
        QFETCH(std::optional<SourceDocument::Status>, status);
        QFETCH(QString, query);
        LiveScenario live;
        // Offers a further page, although the list is empty. The count of one request below shows
        // that the call reads a single page and does not follow the cursor.
        live.ok(R"({"items":[],"next_cursor":"more"})");

        TASK_AWAIT(documents, live.service.documents(connection, status));

        QCOMPARE(live.requests(), 1);
        QCOMPARE(live.path(), u"/v1/documents");
        QCOMPARE(live.query().toString(), query);
        QVERIFY(documents.isEmpty());
    }

    void documentsReadTheirLinkAndMail_data()
    {
        // No "//" inside a raw string in this file: moc reads it as a comment.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<std::optional<QUrl>>("url");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<bool>("mail");
        // Mail is absent and still expected to be true, because it then takes the value of
        // personal. In the last row, where personal is false, the absent key gives false.
        QTest::newRow("link, mail absent, personal") << QByteArray(",\"url\":\"https://x.example/d\",\"personal\":true")
                                                     << std::optional(QUrl(QStringLiteral("https://x.example/d")))
                                                     << true << true;
        // A mail key that is present wins over personal: false stays false although personal is
        // true. The empty link reads as no link, not as an empty URL.
        QTest::newRow("empty link, mail false") << QByteArray(R"(,"url":"","personal":true,"mail":false)")
                                                << std::optional<QUrl>() << true << false;
        // A link that cannot be parsed is dropped and the document kept. That is milder than the
        // rule for identifiers, where one bad value fails the whole list.
        QTest::newRow("link that does not parse") << QByteArray(R"(,"url":"::nope","personal":false)")
                                                  << std::optional<QUrl>() << false << false;
    }

    void documentsReadTheirLinkAndMail()
    {
        QFETCH(QByteArray, extra);
        QFETCH(std::optional<QUrl>, url);
        QFETCH(bool, personal);
        QFETCH(bool, mail);
        LiveScenario live;
        live.ok(R"({"items":[)" + documentJson(extra) + "]}");

        TASK_AWAIT(documents, live.service.documents(std::nullopt, std::nullopt));

        SourceDocument expected;
        // The ids are compared as parsed values, so the capitals in the answer's connection id
        // make no difference.
        expected.id = uuid(1);
        expected.connectionID = hexID1;
        expected.title = QStringLiteral("Price list");
        expected.url = url;
        expected.sensitivity = Sensitivity::restricted;
        expected.status = SourceDocument::Status::drafted;
        expected.syncedAt = utc("2026-03-01T00:00:00Z");
        expected.isPersonal = personal;
        expected.isMail = mail;
        QCOMPARE(documents, QList<SourceDocument> {expected});
    }

    void badDocumentIdentifiersFailTheList_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QString>("value");
        QTest::newRow("id") << documentJson(R"(,"url":"","personal":false)", "doc-1") << QStringLiteral("doc-1");
        // The document's own id stays valid here and only its connection's is replaced. The match
        // must repeat the id as documentJson writes it, capitals included, or nothing would be
        // swapped.
        QTest::newRow("connection") << documentJson(R"(,"url":"","personal":false)").replace(
            "ABCDEF01-2345-4678-9ABC-DEF012345678", "conn-2")
                                    << QStringLiteral("conn-2");
    }

    void badDocumentIdentifiersFailTheList()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QString, value);
        LiveScenario live;
        // The good document comes first, so returning what could be read before the error would
        // not pass.
        live.ok(R"({"items":[)" + documentJson(R"(,"url":"","personal":false)") + "," + payload + "]}");
        QVERIFY(isInvalidIdentifier(failureOf(live.service.documents(std::nullopt, std::nullopt)), value));
    }

    void failures_data() { addCallRows(calls()); }

    void failures()
    {
        QFETCH(int, index);
        // A test row carries only an index into the table. Rows and lookups must use the same
        // table in the same order, which is why both go through calls().
        checkFailures(calls()[index]);
    }

private:
    static const std::vector<LiveCallCase> &calls()
    {
        // Built on the first use and kept for the rest of the run, so the returned reference stays
        // valid and the indexes keep their meaning. A new service call is covered by failures()
        // only once it has a row here.
        static const std::vector<LiveCallCase> all {
            {"connectors", LIVE_CALL(service.connectors()), 401, 403},
            {"connections", LIVE_CALL(service.connections()), 403, 404},
            {"create", LIVE_CALL(service.createConnection(QStringLiteral("drive"), Sensitivity::internal)), 422, 404},
            {"update", LIVE_CALL(service.updateConnection(hexID1, {})), 404, 409},
            {"delete", LIVE_CALL(service.deleteConnection(hexID1)), 404, 200},
            {"sync", LIVE_CALL(service.syncConnection(hexID1)), 404, 422},
            {"sign-in", LIVE_CALL(service.startConnectionSignIn(hexID1)), 503, 400},
            {"token", LIVE_CALL(service.setConnectionToken(hexID1, QStringLiteral("t"), std::nullopt)), 422, 409},
            {"folders", LIVE_CALL(service.connectionFolders(hexID1, std::nullopt)), 409, 400},
            {"documents", LIVE_CALL(service.documents(std::nullopt, std::nullopt)), 400, 404},
        };
        return all;
    }
};

WENLO_TEST_MAIN(TestLiveConnections)
#include "tst_live_connections.moc"
