// Connected tools in the application model: the views of new documents,
// storing returned connections, setting a connection up, waiting for its
// browser sign-in, and routine runs on the application side.

#include "AppModelPaging.h"
#include "TestSupport.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The kind is the same for every connection made here, so tests tell them apart by id and name.
Connection connection(int n, const char *name)
{
    Connection made;
    made.id = uuid(n);
    made.kind = str("google_drive");
    made.name = str(name);
    return made;
}

// connectionNumber ties the document to a connection with the same number: document(11, 1, false)
// belongs to connection(1, "Drive").
SourceDocument document(int n, int connectionNumber, bool mail)
{
    SourceDocument made;
    made.id = uuid(n);
    made.connectionID = uuid(connectionNumber);
    made.isMail = mail;
    return made;
}

QList<QUuid> idsOf(const QList<Connection> &connections)
{
    QList<QUuid> ids;
    for (const Connection &c : connections)
        ids.append(c.id);
    return ids;
}

Connector drive()
{
    // Filled by position, so the order of Connector's members matters. Two of the four flags could
    // change places without a compile error.
    return Connector {str("google_drive"), str("Google Drive"), QString(), true, false, false, true};
}

// A clock that moves one second on every reading.
struct SteppingClock {
    // Shared, so that every copy of the function returned below moves the same counter.
    std::shared_ptr<qint64> seconds = std::make_shared<qint64>(0);
    std::function<std::chrono::nanoseconds()> clock()
    {
        // Readings give 0 s, 1 s, 2 s and so on, whatever the real time. A limit of 4 s is
        // therefore used up after a few readings.
        return [seconds = seconds] { return std::chrono::nanoseconds(std::chrono::seconds((*seconds)++)); };
    }
};

} // namespace

// The tests act on the model and then look at two sides: f.script records the names of the service
// calls and can be told to fail one, while f.sample plays the server and its data. The recorded
// calls are usually cleared just before the step being measured, so that a comparison covers that
// step alone. TASK_AWAIT names a task's result and TASK_FAILS expects an error.
class TestAppModelSources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newDocumentViews();
    void returnedConnectionsKeepTheirPlace();
    void addingReusesAnUnfinishedConnection();
    void addingAToolThatNeitherSignsInNorUsesAToken();
    void signInWaitEndsWhenSignedIn();
    void signInWaitGivesUpAtTheLimit();
    void signInWaitEndsWhenCancelled();
    void tokenIsTrimmed();
    void deletingFollowsTheServer();
    void routineRuns();
};

void TestAppModelSources::newDocumentViews()
{
    ModelFixture f;
    f.model->setConnections({connection(1, "Drive"), connection(2, "Drive"), connection(3, "Mail")});
    // Documents 11 and 13 come from two connections both called Drive, which must give one name.
    // Document 12 is mail and adds no name. Document 14 points to connection 9, which is not held:
    // it has no name to add, but still counts among the three that are not mail.
    f.model->setNewDocuments({document(11, 1, false), document(12, 3, true), document(13, 2, false),
                              document(14, 9, false)});
    QCOMPARE(f.model->newDocumentSourceNames(), QStringList {str("Drive")});
    QCOMPARE(f.model->newMailDocuments(), QList<SourceDocument> {document(12, 3, true)});
    QCOMPARE(f.model->newDocumentsExceptMail().size(), 3);
    f.model->setConnectors({drive()});
    QCOMPARE(f.model->connector(str("google_drive")), std::optional(drive()));
    QCOMPARE(f.model->connector(str("dropbox")), std::nullopt);
}

void TestAppModelSources::returnedConnectionsKeepTheirPlace()
{
    ModelFixture f;
    f.connect();
    TASK_AWAIT(first, f.model->addConnection(drive(), Sensitivity::internal));
    // Only the middle connection exists on the sample server; the other two are made up locally to
    // show whether the order holds.
    f.model->setConnections({connection(1, "Older"), first.connection, connection(2, "Newer")});

    // A known connection is replaced where it stands.
    TASK_AWAIT(synced, f.model->syncConnection(first.connection.id));
    Q_UNUSED(synced);
    QCOMPARE(idsOf(f.model->connections()), (QList<QUuid> {uuid(1), first.connection.id, uuid(2)}));
    QVERIFY(f.model->connections().at(1).lastSyncedAt);

    // One the list does not hold comes first.
    f.model->setConnections({connection(1, "Older")});
    ConnectionUpdate rename;
    // Only the name is set, so the update asks for nothing else to change.
    rename.name = str("Renamed");
    TASK_AWAIT(changed, f.model->updateConnection(first.connection.id, rename));
    QCOMPARE(changed.name, str("Renamed"));
    QCOMPARE(idsOf(f.model->connections()), (QList<QUuid> {first.connection.id, uuid(1)}));
}

void TestAppModelSources::addingReusesAnUnfinishedConnection()
{
    ModelFixture f;
    f.connect();
    f.script->calls.clear();
    TASK_AWAIT(first, f.model->addConnection(drive(), Sensitivity::internal));
    QVERIFY(first.signInURL);
    QCOMPARE(f.model->connections().first().id, first.connection.id);
    // A new tool takes two calls in this order, since the sign-in needs the id of the connection
    // just created.
    QCOMPARE(f.script->calls, (QStringList {str("createConnection"), str("startConnectionSignIn")}));

    // Still not signed in as far as the list knows: reused, nothing created.
    f.script->calls.clear();
    // The unfinished connection was made as internal and restricted is asked for now, yet it is
    // still reused: a different sensitivity does not lead to a second one.
    TASK_AWAIT(again, f.model->addConnection(drive(), Sensitivity::restricted));
    QCOMPARE(again.connection.id, first.connection.id);
    QCOMPARE(f.script->calls, QStringList {str("startConnectionSignIn")});

    // Once the list holds it signed in, a new one is made.
    TASK_AWAIT(signedIn, f.model->awaitConnectionSignIn(first.connection.id, std::chrono::milliseconds(1),
                                                        std::chrono::milliseconds(60'000)));
    QVERIFY(signedIn);
    f.script->calls.clear();
    TASK_AWAIT(third, f.model->addConnection(drive(), Sensitivity::internal));
    QVERIFY(third.connection.id != first.connection.id);
    QCOMPARE(f.script->calls.first(), str("createConnection"));
}

void TestAppModelSources::addingAToolThatNeitherSignsInNorUsesAToken()
{
    ModelFixture f;
    f.connect();
    Connector plain = drive();
    plain.kind = str("webshop");
    // drive() does not use a token either, so with this off there is no way left to sign in. The
    // connection must still be created and put first, only without an address to open.
    plain.signsIn = false;
    TASK_AWAIT(added, f.model->addConnection(plain, Sensitivity::internal));
    QCOMPARE(added.signInURL, std::nullopt);
    QCOMPARE(added.connection.kind, str("webshop"));
    QCOMPARE(f.model->connections().first(), added.connection);
}

void TestAppModelSources::signInWaitEndsWhenSignedIn()
{
    ModelFixture f;
    f.connect();
    TASK_AWAIT(added, f.model->addConnection(drive(), Sensitivity::internal));
    f.script->calls.clear();
    TASK_AWAIT(signedIn, f.model->awaitConnectionSignIn(added.connection.id, std::chrono::milliseconds(1),
                                                        std::chrono::milliseconds(60'000)));
    QVERIFY(signedIn && signedIn->isSignedIn);
    // The first read already finds the connection signed in, so the wait ends without a second
    // one.
    QCOMPARE(f.script->calls, QStringList {str("connections")});
    QVERIFY(f.model->connections().first().isSignedIn);
}

void TestAppModelSources::signInWaitGivesUpAtTheLimit()
{
    SteppingClock clock;
    AppModel::Options options = ModelFixture::fastOptions();
    // The wait measures its limit on this clock, so the test gets past four seconds without
    // spending them.
    options.continuousClock = clock.clock();
    ModelFixture f(options);
    f.connect();
    SampleCanonService server = f.sample.withKey(f.sample.validKey);
    // Created directly on the sample, without the model starting a sign-in, so it stays unfinished
    // however often it is read.
    TASK_AWAIT(unsigned_, server.createConnection(str("google_drive"), Sensitivity::internal));
    // A read that lacks the connection leaves the list alone; one that holds it replaces it.
    f.model->setConnections({connection(1, "Elsewhere")});
    TASK_AWAIT(missing, f.model->awaitConnectionSignIn(uuid(404), std::chrono::milliseconds(1),
                                                       std::chrono::milliseconds(4'000)));
    QCOMPARE(missing, std::nullopt);
    QCOMPARE(idsOf(f.model->connections()), QList<QUuid> {uuid(1)});

    f.script->calls.clear();
    TASK_AWAIT(never, f.model->awaitConnectionSignIn(unsigned_.id, std::chrono::milliseconds(1),
                                                     std::chrono::milliseconds(4'000)));
    QCOMPARE(never, std::nullopt);
    // At least two reads show that the wait kept asking until the limit and did not give up after
    // the first answer.
    QVERIFY(f.script->count(str("connections")) >= 2);
    QVERIFY(idsOf(f.model->connections()).contains(unsigned_.id));
}

void TestAppModelSources::signInWaitEndsWhenCancelled()
{
    ModelFixture f;
    f.connect();
    SampleCanonService server = f.sample.withKey(f.sample.validKey);
    TASK_AWAIT(unsigned_, server.createConnection(str("google_drive"), Sensitivity::internal));
    const AppTask task;
    f.script->calls.clear();
    // With an hour between reads and a limit of two hours, only the cancellation can end this wait
    // while the test runs. The task runs up to its first pause straight away, which is why one
    // read is already recorded on the next line.
    auto waiting = settle(f.model->awaitConnectionSignIn(unsigned_.id, std::chrono::milliseconds(3'600'000),
                                                         std::chrono::milliseconds(7'200'000), task));
    QCOMPARE(f.script->count(str("connections")), 1);
    task.cancel();
    const auto outcome = QCoro::waitFor(std::move(waiting));
    // Cancelling is not an error: the task finishes with a value, and that value is an empty
    // optional.
    QVERIFY(outcome.value);
    QCOMPARE(*outcome.value, std::nullopt);
    QCOMPARE(f.script->count(str("connections")), 1);
}

void TestAppModelSources::tokenIsTrimmed()
{
    ModelFixture f;
    f.connect();
    SampleCanonService server = f.sample.withKey(f.sample.validKey);
    // Created on the sample itself and not through the model, so setConnectionToken has to put the
    // returned connection into the model's list.
    TASK_AWAIT(created, server.createConnection(str("fiken"), Sensitivity::internal));
    // The sample accepts exactly its token, and only without a client id.
    TASK_AWAIT(done, f.model->setConnectionToken(str(" mirko-dummy-wafers\n"), std::nullopt, created.id));
    Q_UNUSED(done);
    QVERIFY(f.model->connections().first().isSignedIn);
    TASK_FAILS(f.model->setConnectionToken(str("mirko-dummy-wafers"), str(""), created.id),
               WenloError::invalid({FieldIssue {str("token"), str("Fiken didn't accept the API token.")}}));
}

void TestAppModelSources::deletingFollowsTheServer()
{
    ModelFixture f;
    f.connect();
    TASK_AWAIT(added, f.model->addConnection(drive(), Sensitivity::internal));
    const QList<Connection> held = f.model->connections();
    // The refusal comes first to show that the list changes only after the server agrees. Removing
    // the connection early would make the comparison with held fail.
    f.script->failures.insert(str("deleteConnection"), WenloError::forbidden());
    TASK_FAILS(f.model->deleteConnection(added.connection.id), WenloError::forbidden());
    QCOMPARE(f.model->connections(), held);
    f.script->failures.clear();
    TASK_AWAIT(done, f.model->deleteConnection(added.connection.id));
    Q_UNUSED(done);
    QVERIFY(!idsOf(f.model->connections()).contains(added.connection.id));
}

void TestAppModelSources::routineRuns()
{
    ModelFixture f;
    // Before connecting there is no service to ask, so both calls refuse.
    TASK_FAILS(f.model->claimRoutineRun(), WenloError::unauthenticated());
    TASK_FAILS(f.model->setServerRuns(true), WenloError::unauthenticated());
    f.connect();

    // Nothing queued: no run, no refresh.
    f.script->calls.clear();
    TASK_AWAIT(none, f.model->claimRoutineRun());
    // Gives an unwanted refresh the chance to be recorded before the calls are compared.
    ModelFixture::settle();
    QCOMPARE(none, std::nullopt);
    QCOMPARE(f.script->calls, QStringList {str("claimRoutineRun")});

    ClaimedRoutineRun queued;
    queued.run.id = uuid(30);
    queued.run.title = str("Weekly digest");
    queued.prompt = str("Write the digest.");
    f.sample.queueRun(queued);
    f.script->calls.clear();
    TASK_AWAIT(claimed, f.model->claimRoutineRun());
    ModelFixture::settle();
    QVERIFY(claimed);
    QCOMPARE(claimed->prompt, queued.prompt);
    // A claimed run changes what the list of runs should show, so claiming one is followed by a
    // refresh.
    QCOMPARE(f.script->calls, (QStringList {str("claimRoutineRun"), str("routineRuns")}));

    // The server's settings replace the held ones.
    TASK_AWAIT(allowed, f.model->setServerRuns(true));
    Q_UNUSED(allowed);
    QVERIFY(f.model->serverRuns() && f.model->serverRuns()->youAllow);
    f.script->failures.insert(str("setServerRuns"), WenloError::forbidden());
    // Copied before the refused change. The model must go on showing the setting the server last
    // confirmed, not the false that was asked for.
    const std::optional<ServerRuns> held = f.model->serverRuns();
    TASK_FAILS(f.model->setServerRuns(false), WenloError::forbidden());
    QCOMPARE(f.model->serverRuns(), held);
}

WENLO_TEST_MAIN(TestAppModelSources)

#include "tst_appmodel_sources.moc"
