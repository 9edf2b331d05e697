/*
 * Exercises the connection side of SampleCanonService: creating a connection, signing in by
 * browser or token, choosing folders, syncing, filtering documents and deleting. Test functions
 * build their own service, so connections and documents do not carry over between rows or tests.
 * Steps depend on each other in order: folders can be browsed only after sign-in, and a sync makes
 * its documents from the folders set beforehand. Shared helpers do that set-up, while a table of
 * named operations lets the access and unknown-id tests run the same calls under different
 * conditions. Refusals are compared as Failure values, and the state is then read back to show
 * what did or did not change.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QtTest>

#include <functional>

using namespace wenlo;
using namespace wenlo::test;

namespace {

const QString validKey = QStringLiteral("sample-valid-key");
// The token rows expect this exact text to be accepted. Padding, a change of case or an
// accompanying client id each lead to a refusal.
const QString sampleToken = QStringLiteral("mirko-dummy-wafers");

// Built on demand so that rows can share one expected value. It carries the English text; the
// Norwegian counterpart is spelled out in theTokenMessageIsTranslated.
Failure tokenRefused()
{
    return WenloError::invalid(
        { FieldIssue { QStringLiteral("token"), QStringLiteral("Fiken didn't accept the API token.") } });
}

// Expected when folders are requested before sign-in. It is a conflict rather than notFound,
// because the connection exists but is not yet in the right state.
Failure signInFirst()
{
    return WenloError::conflict(QStringLiteral("Sign in to the tool first."));
}

SampleCanonService as(const SampleCanonService &service, Role role, Sensitivity clearance)
{
    // Works on a copy because the tests go on reading through the original service. Changing the
    // original's role would make those later reads subject to the refusal being tested.
    SampleCanonService copy = service;
    copy.sampleAccount.role = role;
    copy.sampleAccount.clearance = clearance;
    return copy;
}

// hasChildren takes part in the folder comparisons, so it must be given where the service reports
// it. Handbook needs true, while Sales and Safety rely on the default false.
SourceFolder folder(const char *id, const char *name, bool hasChildren = false)
{
    return SourceFolder { QString::fromUtf8(id), QString::fromUtf8(name), hasChildren };
}

QStringList titles(const QList<SourceDocument> &documents)
{
    // Keeps the order of the input, so comparing the result checks the order of the documents as
    // well as their titles.
    QStringList result;
    for (const SourceDocument &d : documents)
        result.append(d.title);
    return result;
}

QStringList ids(const QList<SourceFolder> &folders)
{
    // Keeps the listing order, as titles() does, so a reordered folder listing fails the
    // comparison.
    QStringList result;
    for (const SourceFolder &f : folders)
        result.append(f.id);
    return result;
}

// A signed-in connection with the given folders, synced once.
Connection syncedConnection(
    SampleCanonService &service, QList<SourceFolder> folders, Sensitivity sensitivity = Sensitivity::internal)
{
    // Creation comes first because the service picks the id that the three later calls need.
    const Connection created = awaited(service.createConnection(QStringLiteral("google_drive"), sensitivity));
    awaited(service.startConnectionSignIn(created.id));
    // Only folders is set, so the update leaves the name, sensitivity and paused state as they
    // were created.
    ConnectionUpdate update;
    update.folders = std::move(folders);
    awaited(service.updateConnection(created.id, update));
    // Syncing comes last, since it makes one document per folder chosen so far. Returning its
    // result gives callers the document count and sync time, which the connection from creation
    // lacks.
    return awaited(service.syncConnection(created.id));
}

using Operation = std::function<Failure(SampleCanonService &, const QUuid &)>;

// Every operation of the area, with arguments that succeed on a signed-in connection.
const QHash<QString, Operation> &operations()
{
    // Built once, on the first call, and handed out by reference. Loops call operations()
    // separately for cbegin() and cend(), which is valid only because both calls reach the same
    // table.
    static const QHash<QString, Operation> table {
        { QStringLiteral("connectors"),
            [](SampleCanonService &s, const QUuid &) { return failureOf(s.connectors()); } },
        { QStringLiteral("connections"),
            [](SampleCanonService &s, const QUuid &) { return failureOf(s.connections()); } },
        { QStringLiteral("createConnection"),
            [](SampleCanonService &s, const QUuid &) {
                // Ignores the id it is given and adds another connection, so a successful call
                // changes the connection list. The access test therefore compares the state only
                // for refused calls.
                return failureOf(s.createConnection(QStringLiteral("google_drive"), Sensitivity::internal));
            } },
        { QStringLiteral("updateConnection"),
            [](SampleCanonService &s, const QUuid &id) {
                // Setting one field gives the update a visible effect, so a refusal that still
                // renamed the connection would show up when the list is read back.
                ConnectionUpdate update;
                update.name = QStringLiteral("Renamed");
                return failureOf(s.updateConnection(id, update));
            } },
        { QStringLiteral("deleteConnection"),
            [](SampleCanonService &s, const QUuid &id) { return failureOf(s.deleteConnection(id)); } },
        { QStringLiteral("syncConnection"),
            [](SampleCanonService &s, const QUuid &id) { return failureOf(s.syncConnection(id)); } },
        { QStringLiteral("startConnectionSignIn"),
            [](SampleCanonService &s, const QUuid &id) { return failureOf(s.startConnectionSignIn(id)); } },
        { QStringLiteral("setConnectionToken"),
            [](SampleCanonService &s, const QUuid &id) {
                // No client id is passed, because the service refuses even the right token when
                // one comes with it.
                return failureOf(s.setConnectionToken(id, sampleToken, std::nullopt));
            } },
        { QStringLiteral("connectionFolders"),
            [](SampleCanonService &s, const QUuid &id) { return failureOf(s.connectionFolders(id, std::nullopt)); } },
        { QStringLiteral("documents"),
            [](SampleCanonService &s, const QUuid &) { return failureOf(s.documents(std::nullopt, std::nullopt)); } },
    };
    return table;
}

// Names the two operations that callers without admin rights may still use. A new entry in
// operations() is expected to be forbidden to them unless it is added here too.
bool takesKeyCheckOnly(const QString &operation)
{
    return operation == u"connectors" || operation == u"documents";
}

} // namespace

// QtTest runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, which supplies its rows. The names must stay in step, or a test loses its data.
class TestSampleConnections : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFreshWorkspaceHasOneConnectorAndNothingConnected()
    {
        SampleCanonService service(validKey);
        const Connector drive { QStringLiteral("google_drive"), QStringLiteral("Google Drive"),
            QStringLiteral("Docs, Slides, Sheets and text files from the folders you choose in "
                           "your Drive, shared ones too, read-only and private to you."),
            true, false, false, true };
        // Comparing whole lists also checks the count: an extra connector fails just as a changed
        // field does.
        QCOMPARE(awaited(service.connectors()), QList<Connector> { drive });
        QCOMPARE(awaited(service.connections()), QList<Connection>());
        QCOMPARE(awaited(service.documents(std::nullopt, std::nullopt)), QList<SourceDocument>());
    }

    void access_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("wrongKey");
        QTest::addColumn<Role>("role");
        QTest::addColumn<Sensitivity>("clearance");
        // The expected outcome is worked out here, not in the test body, so access() holds no
        // rules of its own and only compares.
        QTest::addColumn<Failure>("expected");

        struct Caller
        {
            const char *name;
            bool wrongKey;
            Role role;
            Sensitivity clearance;
            // States the expected verdict for the role and clearance together. It is written out
            // by hand rather than computed, so the rows stay independent of the rule they check.
            bool isAdmin;
        };
        // Admin rights need both a suitable role and restricted clearance. That is why an owner
        // with internal clearance and an editor with restricted clearance both have isAdmin false.
        // The wrong-key rows include one admin and one viewer, to show that the key decides before
        // the role does.
        const Caller callers[] = {
            { "owner", false, Role::owner, Sensitivity::restricted, true },
            { "admin", false, Role::admin, Sensitivity::restricted, true },
            { "owner without restricted clearance", false, Role::owner, Sensitivity::internal, false },
            { "editor with restricted clearance", false, Role::editor, Sensitivity::restricted, false },
            { "viewer", false, Role::viewer, Sensitivity::public_, false },
            { "owner with a wrong key", true, Role::owner, Sensitivity::restricted, true },
            { "viewer with a wrong key", true, Role::viewer, Sensitivity::public_, false },
        };
        // QHash has no fixed order, so rows may come in a different sequence from run to run; rely
        // on the row name, not its position. Ten operations and seven callers give 70 rows.
        for (auto it = operations().cbegin(); it != operations().cend(); ++it) {
            for (const Caller &c : callers) {
                // Starts from success and looks at the key first. A viewer asking for documents
                // keeps succeeded, a viewer asking for syncConnection gets forbidden, and a viewer
                // with a wrong key gets unauthenticated for both.
                Failure expected = succeeded;
                if (c.wrongKey)
                    expected = failed(WenloError::unauthenticated());
                else if (!c.isAdmin && !takesKeyCheckOnly(it.key()))
                    expected = failed(WenloError::forbidden());
                QTest::addRow("%s by %s", qPrintable(it.key()), c.name)
                    << it.key() << c.wrongKey << c.role << c.clearance << expected;
            }
        }
    }

    // The key check first, then the admin check (role and clearance) for
    // everything but the catalogue and the document list; a refusal changes nothing.
    void access()
    {
        QFETCH(QString, operation);
        QFETCH(bool, wrongKey);
        QFETCH(Role, role);
        QFETCH(Sensitivity, clearance);
        QFETCH(Failure, expected);

        SampleCanonService service(validKey);
        // The connection is signed in and has a folder, so a failure in a row comes from the
        // caller's rights and not from a missing set-up step.
        const Connection connection = syncedConnection(service, { folder("sales", "Sales") });
        // Both lists are read with the untouched service before the call, as the baseline for the
        // refused rows.
        const QList<Connection> connectionsBefore = awaited(service.connections());
        const QList<SourceDocument> documentsBefore = awaited(service.documents(std::nullopt, std::nullopt));

        // The key is swapped before the role and clearance are applied, so a row can combine a
        // wrong key with either kind of account.
        SampleCanonService caller
            = as(wrongKey ? service.withKey(QStringLiteral("not-the-key")) : service, role, clearance);
        // Looks the operation up by name. A name that is not in the table gives an empty
        // std::function, and calling that throws, so row names must match the keys exactly.
        QCOMPARE(operations().value(operation)(caller, connection.id), expected);
        // A Failure that holds a value means the call was refused. Allowed calls skip the
        // comparison because several of them are meant to change the state.
        if (expected) {
            QCOMPARE(awaited(service.connections()), connectionsBefore);
            QCOMPARE(awaited(service.documents(std::nullopt, std::nullopt)), documentsBefore);
        }
    }

    void unknownConnections_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Failure>("expected");
        // These need an existing connection to act on, so an unknown id is reported as notFound.
        for (const char *op : { "updateConnection", "syncConnection", "startConnectionSignIn", "setConnectionToken",
                 "connectionFolders" })
            QTest::newRow(op) << QString::fromUtf8(op) << failed(WenloError::notFound());
        // Deleting is the exception: the connection being absent is already the wanted result, so
        // the call succeeds.
        QTest::newRow("deleteConnection") << QStringLiteral("deleteConnection") << succeeded;
    }

    void unknownConnections()
    {
        QFETCH(QString, operation);
        QFETCH(Failure, expected);
        SampleCanonService service(validKey);
        const Connection kept = syncedConnection(service, { folder("sales", "Sales") });
        const QList<SourceDocument> documents = awaited(service.documents(std::nullopt, std::nullopt));

        // The id belongs to no connection here. The real one is created beforehand so that the
        // checks below can tell whether a call with a wrong id touched it.
        QCOMPARE(operations().value(operation)(service, test::uuid(42)), expected);
        QCOMPARE(awaited(service.connections()), QList<Connection> { kept });
        QCOMPARE(awaited(service.documents(std::nullopt, std::nullopt)), documents);
    }

    void aNewConnectionIsAnUnsignedDrive()
    {
        SampleCanonService service(validKey);
        // The service reads the clock itself, so the test brackets the call with two readings. The
        // bounds are inclusive because all the readings may fall in the same millisecond.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const Connection created = awaited(service.createConnection(QStringLiteral("fiken"), Sensitivity::restricted));
        const QDateTime after = QDateTime::currentDateTimeUtc();

        QVERIFY(created.nextSyncAt >= before && created.nextSyncAt <= after);
        Connection expected;
        // The id and next sync time are generated, so they are copied from the result. Fields not
        // assigned here must equal those of a default Connection.
        expected.id = created.id;
        expected.kind = QStringLiteral("fiken");
        // The name is the same although another kind was asked for, and the kind itself is kept as
        // passed in.
        expected.name = QStringLiteral("Google Drive");
        expected.sensitivity = Sensitivity::restricted;
        expected.status = Connection::Status::active;
        expected.nextSyncAt = created.nextSyncAt;
        expected.isPersonal = true;
        QCOMPARE(created, expected);
        QVERIFY(!created.id.isNull());

        const Connection newer = awaited(service.createConnection(QStringLiteral("fiken"), Sensitivity::public_));
        QVERIFY(newer.id != created.id);
        // The list is newest first. The extra parentheses are needed because the preprocessor
        // would otherwise split the macro's arguments at the comma inside the braces.
        QCOMPARE(awaited(service.connections()), (QList<Connection> { newer, created }));
    }

    void signingInByBrowser()
    {
        SampleCanonService service(validKey);
        const Connection created
            = awaited(service.createConnection(QStringLiteral("google_drive"), Sensitivity::internal));
        // Establishes that browsing is refused beforehand, so the success at the end can be
        // credited to the sign-in.
        QCOMPARE(failureOf(service.connectionFolders(created.id, std::nullopt)), signInFirst());

        // Asking for the page is enough to sign the sample connection in: the test never opens it,
        // yet isSignedIn is true right afterwards.
        const QUrl page = awaited(service.startConnectionSignIn(created.id));
        QVERIFY(page.isValid());
        QCOMPARE(page.scheme(), QStringLiteral("https"));
        QVERIFY(page.host().endsWith(QStringLiteral("example.com")));
        QCOMPARE(awaited(service.connections()).first().isSignedIn, true);
        QCOMPARE(failureOf(service.connectionFolders(created.id, std::nullopt)), succeeded);
    }

    void folderTree_data()
    {
        // QtTest checks at run time that a streamed value has the column's type. That is why the
        // rows wrap plain strings in std::optional.
        QTest::addColumn<std::optional<QString>>("parent");
        QTest::addColumn<QList<SourceFolder>>("expected");

        const QList<SourceFolder> top { folder("root", "My Drive", true), folder("ops", "Operations", true) };
        QTest::newRow("no parent") << std::optional<QString>() << top;
        // An optional holding an empty string is a different value from an empty optional, but
        // both must list the top level.
        QTest::newRow("empty parent") << std::optional(QString()) << top;
        QTest::newRow("root") << std::optional(QStringLiteral("root"))
                              << QList<SourceFolder> { folder("handbook", "Handbook", true), folder("sales", "Sales") };
        QTest::newRow("handbook") << std::optional(QStringLiteral("handbook"))
                                  << QList<SourceFolder> { folder("safety", "Safety") };
        // Operations is marked as having children at the top level, yet it lists none. An empty
        // list is a normal answer here.
        QTest::newRow("ops has none") << std::optional(QStringLiteral("ops")) << QList<SourceFolder>();
        QTest::newRow("leaf") << std::optional(QStringLiteral("safety")) << QList<SourceFolder>();
        // Folder ids are case-sensitive: "Root" does not match "root". An unknown parent gives an
        // empty list, not an error.
        QTest::newRow("unknown") << std::optional(QStringLiteral("Root")) << QList<SourceFolder>();
    }

    void folderTree()
    {
        QFETCH(std::optional<QString>, parent);
        QFETCH(QList<SourceFolder>, expected);
        SampleCanonService service(validKey);
        const Connection created
            = awaited(service.createConnection(QStringLiteral("google_drive"), Sensitivity::internal));
        // Signing in must come before browsing, or connectionFolders would answer with the
        // conflict from signInFirst().
        awaited(service.setConnectionToken(created.id, sampleToken, std::nullopt));
        QCOMPARE(awaited(service.connectionFolders(created.id, parent)), expected);
    }

    void signingInByToken_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<std::optional<QString>>("clientID");
        QTest::addColumn<bool>("known");
        QTest::addColumn<Failure>("expected");

        QTest::newRow("sample token") << sampleToken << std::optional<QString>() << true << succeeded;
        QTest::newRow("with a client id")
            << sampleToken << std::optional(QStringLiteral("client")) << true << tokenRefused();
        // An empty client id counts as given. Only leaving it out altogether lets the sample token
        // through.
        QTest::newRow("with an empty client id") << sampleToken << std::optional(QString()) << true << tokenRefused();
        QTest::newRow("other token") << QStringLiteral("secret-123") << std::optional<QString>() << true
                                     << tokenRefused();
        // The token is compared as it stands; surrounding spaces are not trimmed away.
        QTest::newRow("padded token") << sampleToken + QLatin1Char(' ') << std::optional<QString>() << true
                                      << tokenRefused();
        QTest::newRow("upper-case token")
            << sampleToken.toUpper() << std::optional<QString>() << true << tokenRefused();
        QTest::newRow("empty token") << QString() << std::optional<QString>() << true << tokenRefused();
        // Together with the next row this fixes the order of the checks. The token is judged
        // before the connection is looked up, so a wrong token with an unknown id gives the token
        // error, and the right token with that id gives notFound.
        QTest::newRow("wrong token, no connection")
            << QStringLiteral("secret-123") << std::optional<QString>() << false << tokenRefused();
        QTest::newRow("sample token, no connection")
            << sampleToken << std::optional<QString>() << false << failed(WenloError::notFound());
    }

    void signingInByToken()
    {
        QFETCH(QString, token);
        QFETCH(std::optional<QString>, clientID);
        QFETCH(bool, known);
        QFETCH(Failure, expected);

        SampleCanonService service(validKey);
        const Connection created = awaited(service.createConnection(QStringLiteral("fiken"), Sensitivity::internal));
        const Failure outcome
            = failureOf(service.setConnectionToken(known ? created.id : test::uuid(42), token, clientID));
        QCOMPARE(outcome, expected);
        // Reads the connection that was really created, even in rows that pass an unknown id. It
        // must be signed in exactly when success was expected, so a refusal leaves it signed out.
        QCOMPARE(awaited(service.connections()).first().isSignedIn, !expected.has_value());
        // A refused token is never repeated back.
        if (outcome && !token.isEmpty())
            QVERIFY(!outcome->message().contains(token));
    }

    void theTokenMessageIsTranslated()
    {
        // The scope object needs a name. An unnamed temporary would be destroyed at the end of
        // this line, before the service calls run.
        test::LocaleScope nb(QLocale(QStringLiteral("nb_NO")));
        SampleCanonService service(validKey);
        const Connection created = awaited(service.createConnection(QStringLiteral("fiken"), Sensitivity::internal));
        QCOMPARE(failureOf(service.setConnectionToken(created.id, QStringLiteral("x"), std::nullopt)),
            failed(WenloError::invalid(
                { FieldIssue { QStringLiteral("token"), QStringLiteral("Fiken godtok ikke API-tokenet.") } })));
        // Works because the refused token above left the connection signed out, so browsing still
        // meets the conflict.
        QCOMPARE(failureOf(service.connectionFolders(created.id, std::nullopt)),
            failed(WenloError::conflict(QStringLiteral("Logg inn i verktøyet først."))));
    }

    void updatingAConnection_data()
    {
        QTest::addColumn<ConnectionUpdate>("update");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<SourceFolder>>("folders");
        QTest::addColumn<Sensitivity>("sensitivity");
        QTest::addColumn<Connection::Status>("status");

        // The connection starts as "Drive", folder Sales, internal, paused.
        const QList<SourceFolder> sales { folder("sales", "Sales") };
        const QList<SourceFolder> handbook { folder("handbook", "Handbook", true) };
        const QList<SourceFolder> labels { folder("INBOX", "Inbox") };
        const QString drive = QStringLiteral("Drive");
        const auto p = Connection::Status::paused;

        // An update field that is not set means "leave alone", so an empty update must keep all
        // the values from the set-up.
        ConnectionUpdate nothing;
        QTest::newRow("nothing") << nothing << drive << sales << Sensitivity::internal << p;
        ConnectionUpdate renamed;
        renamed.name = QStringLiteral("Team drive");
        QTest::newRow("name") << renamed << QStringLiteral("Team drive") << sales << Sensitivity::internal << p;
        ConnectionUpdate onlyLabels;
        // With no folders given, labels take the place of the chosen folders: Sales is replaced by
        // Inbox.
        onlyLabels.labels = labels;
        QTest::newRow("labels only") << onlyLabels << drive << labels << Sensitivity::internal << p;
        ConnectionUpdate both;
        // When both are given, folders win and labels are dropped, so the result is Handbook and
        // not Inbox.
        both.folders = handbook;
        both.labels = labels;
        QTest::newRow("folders and labels") << both << drive << handbook << Sensitivity::internal << p;
        ConnectionUpdate cleared;
        // An empty list is a set value and clears the choice, unlike the unset field in the first
        // row, which keeps Sales.
        cleared.folders = QList<SourceFolder>();
        QTest::newRow("no folders") << cleared << drive << QList<SourceFolder>() << Sensitivity::internal << p;
        ConnectionUpdate restricted;
        restricted.sensitivity = Sensitivity::restricted;
        QTest::newRow("sensitivity") << restricted << drive << sales << Sensitivity::restricted << p;
        ConnectionUpdate resumed;
        resumed.paused = false;
        QTest::newRow("resume") << resumed << drive << sales << Sensitivity::internal << Connection::Status::active;
        ConnectionUpdate pausedAgain;
        pausedAgain.paused = true;
        QTest::newRow("pause again") << pausedAgain << drive << sales << Sensitivity::internal << p;
        ConnectionUpdate everything;
        // The flag has no visible effect on this connection; folders and the paused state stay as
        // they were.
        everything.syncEverything = true;
        QTest::newRow("sync everything outside a test sync")
            << everything << drive << sales << Sensitivity::internal << p;
    }

    void updatingAConnection()
    {
        QFETCH(ConnectionUpdate, update);
        QFETCH(QString, name);
        QFETCH(QList<SourceFolder>, folders);
        QFETCH(Sensitivity, sensitivity);
        QFETCH(Connection::Status, status);

        SampleCanonService service(validKey);
        const Connection created
            = awaited(service.createConnection(QStringLiteral("google_drive"), Sensitivity::internal));
        ConnectionUpdate setup;
        setup.name = QStringLiteral("Drive");
        setup.folders = QList<SourceFolder> { folder("sales", "Sales") };
        // Starting from paused makes the resume row a real change, and shows that the other
        // updates do not resume the connection by themselves.
        setup.paused = true;
        const Connection before = awaited(service.updateConnection(created.id, setup));

        const Connection updated = awaited(service.updateConnection(created.id, update));
        // Copies the earlier state and overrides just the four columns, so a change to some other
        // field, such as the id or sign-in state, fails the comparison.
        Connection expected = before;
        expected.name = name;
        expected.folders = folders;
        expected.sensitivity = sensitivity;
        expected.status = status;
        QCOMPARE(updated, expected);
        // Checks that the stored connection matches the returned one, and that updating did not
        // add a second entry.
        QCOMPARE(awaited(service.connections()), QList<Connection> { expected });
    }

    void syncingMakesOneDocumentPerFolder()
    {
        SampleCanonService service(validKey);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const Connection synced = syncedConnection(
            service, { folder("handbook", "Handbook", true), folder("sales", "Sales") }, Sensitivity::restricted);
        const QDateTime after = QDateTime::currentDateTimeUtc();

        QCOMPARE(synced.documents, 2);
        QCOMPARE(synced.status, Connection::Status::active);
        QVERIFY(synced.lastSyncedAt && *synced.lastSyncedAt >= before && *synced.lastSyncedAt <= after);
        QCOMPARE(awaited(service.connections()), QList<Connection> { synced });

        const QList<SourceDocument> documents = awaited(service.documents(std::nullopt, std::nullopt));
        // Titles come from the folder's name, not its id: the folder "handbook" named "Handbook"
        // gives "Handbook overview". They follow the order in which the folders were chosen.
        QCOMPARE(
            titles(documents), (QStringList { QStringLiteral("Handbook overview"), QStringLiteral("Sales overview") }));
        for (const SourceDocument &d : documents) {
            QCOMPARE(d.connectionID, synced.id);
            QCOMPARE(d.sensitivity, Sensitivity::restricted);
            QCOMPARE(d.status, SourceDocument::Status::new_);
            // Both document times must equal the connection's sync time. Separate clock readings
            // within one sync could differ by a millisecond and fail here.
            QCOMPARE(d.syncedAt, *synced.lastSyncedAt);
            QCOMPARE(d.modifiedAt, synced.lastSyncedAt);
            QCOMPARE(d.isPersonal, true);
            QCOMPARE(d.isMail, false);
            QVERIFY(d.url && d.url->isValid());
            QCOMPARE(d.url->scheme(), QStringLiteral("https"));
            QVERIFY(d.url->host().endsWith(QStringLiteral("example.com")));
        }
        QVERIFY(documents.at(0).id != documents.at(1).id);

        // A second sync replaces them with new documents.
        awaited(service.syncConnection(synced.id));
        const QList<SourceDocument> again = awaited(service.documents(std::nullopt, std::nullopt));
        QCOMPARE(titles(again), titles(documents));
        // Titles stay the same but ids do not, so a document id kept from before a sync no longer
        // points to a listed document.
        QVERIFY(again.at(0).id != documents.at(0).id && again.at(1).id != documents.at(1).id);
    }

    void syncingReplacesOnlyThatConnectionsDocuments()
    {
        SampleCanonService service(validKey);
        // Two connections with different folder names, so the titles left at the end show whose
        // documents were removed.
        const Connection first = syncedConnection(service, { folder("a", "A"), folder("b", "B") });
        const Connection second = syncedConnection(service, { folder("c", "C") });
        ConnectionUpdate pauseAndClear;
        pauseAndClear.paused = true;
        pauseAndClear.folders = QList<SourceFolder> {};
        awaited(service.updateConnection(first.id, pauseAndClear));

        // Syncing without folders removes the documents and resumes the connection.
        const Connection synced = awaited(service.syncConnection(first.id));
        QCOMPARE(synced.documents, 0);
        QCOMPARE(synced.status, Connection::Status::active);
        QCOMPARE(titles(awaited(service.documents(std::nullopt, std::nullopt))),
            QStringList { QStringLiteral("C overview") });
        // The older connection is still last, so syncing it again does not move it up the
        // newest-first list.
        QCOMPARE(awaited(service.connections()).last(), synced);
        QCOMPARE(awaited(service.connections()).first().id, second.id);
    }

    void documentFilters_data()
    {
        // Rows name a connection by a word because the ids are generated only when the test body
        // runs.
        QTest::addColumn<QString>("connection");
        QTest::addColumn<std::optional<SourceDocument::Status>>("status");
        QTest::addColumn<QStringList>("expected");

        // Documents come in the order they were synced here, A and B before C, whereas connections
        // are listed newest first.
        const QStringList all { QStringLiteral("A overview"), QStringLiteral("B overview"),
            QStringLiteral("C overview") };
        QTest::newRow("all") << QString() << std::optional<SourceDocument::Status>() << all;
        QTest::newRow("new") << QString() << std::optional(SourceDocument::Status::new_) << all;
        // A synced document starts as new_ and nothing here moves it on, so filtering by another
        // status finds nothing.
        QTest::newRow("drafted") << QString() << std::optional(SourceDocument::Status::drafted) << QStringList();
        QTest::newRow("removed") << QString() << std::optional(SourceDocument::Status::removed) << QStringList();
        QTest::newRow("first connection") << QStringLiteral("first") << std::optional<SourceDocument::Status>()
                                          << QStringList { QStringLiteral("A overview"), QStringLiteral("B overview") };
        QTest::newRow("second connection, new")
            << QStringLiteral("second") << std::optional(SourceDocument::Status::new_)
            << QStringList { QStringLiteral("C overview") };
        QTest::newRow("second connection, ignored")
            << QStringLiteral("second") << std::optional(SourceDocument::Status::ignored) << QStringList();
        // As a filter, an unknown connection gives an empty list, whereas operations acting on a
        // connection answer notFound.
        QTest::newRow("unknown connection")
            << QStringLiteral("unknown") << std::optional<SourceDocument::Status>() << QStringList();
    }

    void documentFilters()
    {
        QFETCH(QString, connection);
        QFETCH(std::optional<SourceDocument::Status>, status);
        QFETCH(QStringList, expected);

        SampleCanonService service(validKey);
        const Connection first = syncedConnection(service, { folder("a", "A"), folder("b", "B") });
        const Connection second = syncedConnection(service, { folder("c", "C") });
        // Stays unset for rows with an empty connection name, which means no filter on the
        // connection. When both filters are set, a document must match both.
        std::optional<QUuid> id;
        if (connection == u"first")
            id = first.id;
        else if (connection == u"second")
            id = second.id;
        else if (connection == u"unknown")
            id = test::uuid(42);
        QCOMPARE(titles(awaited(service.documents(id, status))), expected);
    }

    void deletingAConnectionTakesItsDocuments()
    {
        SampleCanonService service(validKey);
        const Connection first = syncedConnection(service, { folder("a", "A") });
        // Has two documents against the first connection's one, so the remaining titles show that
        // only the deleted connection's document went.
        const Connection second = syncedConnection(service, { folder("b", "B"), folder("c", "C") });

        QCOMPARE(failureOf(service.deleteConnection(first.id)), succeeded);
        QCOMPARE(awaited(service.connections()), QList<Connection> { second });
        QCOMPARE(titles(awaited(service.documents(std::nullopt, std::nullopt))),
            (QStringList { QStringLiteral("B overview"), QStringLiteral("C overview") }));
        // Deleting the same id again succeeds and leaves the other connection alone, so callers
        // may repeat a delete.
        QCOMPARE(failureOf(service.deleteConnection(first.id)), succeeded);
        QCOMPARE(awaited(service.connections()), QList<Connection> { second });
    }

    void foldersListedAreTheFoldersChosen()
    {
        // The set-up path end to end: sign in, browse, choose, sync.
        SampleCanonService service(validKey);
        const Connection created
            = awaited(service.createConnection(QStringLiteral("google_drive"), Sensitivity::internal));
        awaited(service.startConnectionSignIn(created.id));
        const QList<SourceFolder> underRoot = awaited(service.connectionFolders(created.id, QStringLiteral("root")));
        QCOMPARE(ids(underRoot), (QStringList { QStringLiteral("handbook"), QStringLiteral("sales") }));
        ConnectionUpdate choose;
        // Passes the listing on unchanged, so what connectionFolders returns must be directly
        // usable as a choice, hasChildren flags included.
        choose.folders = underRoot;
        awaited(service.updateConnection(created.id, choose));
        const Connection synced = awaited(service.syncConnection(created.id));
        // The sync must hand the chosen folders back as they were, in the same order and with the
        // same flags.
        QCOMPARE(synced.folders, underRoot);
        QCOMPARE(synced.isSignedIn, true);
        QCOMPARE(titles(awaited(service.documents(created.id, std::nullopt))),
            (QStringList { QStringLiteral("Handbook overview"), QStringLiteral("Sales overview") }));
    }
};

// The .moc include must follow the class. Q_OBJECT is used in a .cpp, so the meta-object code that
// lets QtTest find the slots has to be compiled as part of this same source.
WENLO_TEST_MAIN(TestSampleConnections)
#include "tst_sample_connections.moc"
