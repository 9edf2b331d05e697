// The workspace's people, keys and connected AI tools, the MCP set-up
// command, and the activity bar's routine runs and connections.

#include "AppModelPaging.h"
#include "TestSupport.h"

#include "WenloKit/ClaudeCode/MCPRegistration.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// The id and the name both come from n, so a test can state its expected keys as uuid(n). Two keys
// made with the same n share an id, which connectedTools() relies on for its key 6.
APIKey key(int n, APIKey::Kind kind, std::optional<QUuid> user, bool revoked = false)
{
    APIKey made;
    made.id = uuid(n);
    made.name = QStringLiteral("key %1").arg(n);
    made.userID = user;
    made.role = Role::editor;
    made.isRevoked = revoked;
    made.kind = kind;
    return made;
}

// Keeps the order of the list, so a comparison with the result checks the order of the keys as
// well as which ones are there.
QList<QUuid> idsOf(const QList<APIKey> &keys)
{
    QList<QUuid> ids;
    for (const APIKey &k : keys)
        ids.append(k.id);
    return ids;
}

} // namespace

// Each test builds its own ModelFixture and sets up the sample service before connect() where the
// account or the keys matter. The model is then driven through its public methods, and the
// script's record of calls shows which requests went out and in which order. Because connecting
// makes requests too, tests that compare calls clear the record just before the step they examine.
class TestAppModelPeople : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void peopleByRole_data();
    void peopleByRole();
    void currentMember();
    void invitingTrimsAndReloads();
    void reloadFailureAfterAChangeIsReported();
    void connectedTools_data();
    void connectedTools();
    void keyCommandWithdrawsOlderKeys();
    void keyCommandNeedsASignedInAccount();
    void keyCommandOutlivesASignOutOnceTheKeyExists();
    void mcpTexts_data();
    void mcpTexts();
    void runsAndConnections_data();
    void runsAndConnections();
    void aNewSyncReloadsTheBusinessTypesOnce();
};

void TestAppModelPeople::peopleByRole_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<Sensitivity>("clearance");
    QTest::addColumn<QStringList>("calls");
    // The two clearances run against the roles: the editor holds restricted and the admin only
    // public. A choice of requests made by clearance instead of role would therefore fail.
    QTest::newRow("an editor") << Role::editor << Sensitivity::restricted << QStringList {str("members")};
    QTest::newRow("an admin with public clearance")
        << Role::admin << Sensitivity::public_ << QStringList {str("members"), str("invites"), str("apiKeys")};
}

void TestAppModelPeople::peopleByRole()
{
    QFETCH(Role, role);
    QFETCH(Sensitivity, clearance);
    QFETCH(QStringList, calls);
    ModelFixture f;
    f.sample.sampleAccount.role = role;
    f.sample.sampleAccount.clearance = clearance;
    const QUuid own = SampleCanonService::sampleUserID();
    // One key for each case the list must tell apart: a plain key, a session, an AI tool and a
    // revoked key. Only 1 and 3 may come back to an admin.
    for (const APIKey &k : {key(1, APIKey::Kind::key, own), key(2, APIKey::Kind::session, own),
                            key(3, APIKey::Kind::aiTool, own), key(4, APIKey::Kind::key, own, true)})
        f.sample.addAPIKey(k);
    f.connect();
    // Leftovers are planted before loading. Without them the editor's lists would be empty anyway,
    // and the test could not show that loadMembers() clears what the role may not read. For the
    // admin, key 9 must give way to the keys the service returns.
    Invite pending;
    pending.id = uuid(9);
    f.model->setInvites({pending});
    f.model->setApiKeys({key(9, APIKey::Kind::key, own)});

    f.script->calls.clear();
    TASK_AWAIT(done, f.model->loadMembers());
    Q_UNUSED(done);
    QCOMPARE(f.script->calls, calls);
    QCOMPARE(f.model->members().first().email, str("mira@acme.example"));
    // A single expected call marks the editor's row, where invites and keys must end up empty.
    if (calls.size() == 1) {
        QVERIFY(f.model->invites().isEmpty());
        QVERIFY(f.model->apiKeys().isEmpty());
    } else {
        // Revoked keys and session keys are never listed.
        QCOMPARE(idsOf(f.model->apiKeys()), (QList<QUuid> {uuid(1), uuid(3)}));
    }
}

void TestAppModelPeople::currentMember()
{
    ModelFixture f;
    // There is no account before connecting, so no member can be matched. The same answer is
    // expected further down when an account exists but the member list is empty.
    QCOMPARE(f.model->currentMemberID(), std::nullopt);
    f.connect();
    f.model->setMembers({});
    QCOMPARE(f.model->currentMemberID(), std::nullopt);
    // The member is found by email address without regard to case. Ola comes first and must be
    // passed over, so the answer is uuid(2) and not simply the first entry.
    f.model->setMembers({Member {uuid(1), str("Ola"), str("ola@acme.example")},
                         Member {uuid(2), str("Mira"), str("MIRA@Acme.Example")}});
    QCOMPARE(f.model->currentMemberID(), std::optional(uuid(2)));
}

void TestAppModelPeople::invitingTrimsAndReloads()
{
    ModelFixture f;
    f.connect();
    f.script->calls.clear();
    // The address has blanks in front and a blank and a line break behind, all of which must be
    // gone in the stored invite. The creation is followed by the same three reads that
    // loadMembers() makes for an admin.
    TASK_AWAIT(done, f.model->invite(str("  new@acme.example \n"), Role::editor));
    Q_UNUSED(done);
    QCOMPARE(f.script->calls, (QStringList {str("createInvite"), str("members"), str("invites"), str("apiKeys")}));
    QCOMPARE(f.model->invites().size(), 1);
    QCOMPARE(f.model->invites().first().email, str("new@acme.example"));
}

void TestAppModelPeople::reloadFailureAfterAChangeIsReported()
{
    ModelFixture f;
    f.connect();
    TASK_AWAIT(invited, f.model->invite(str("new@acme.example"), Role::editor));
    Q_UNUSED(invited);
    const QUuid invite = f.model->invites().first().id;
    // The failure is set only after the first invite went through. Revoking then succeeds on the
    // service, and the reload that follows fails at its first request; that error must reach the
    // caller instead of being swallowed.
    f.script->failures.insert(str("members"), WenloError::unreachable(str("offline")));
    TASK_FAILS(f.model->revokeInvite(invite), WenloError::unreachable(str("offline")));
    // The invite is gone on the server all the same.
    f.script->failures.clear();
    TASK_AWAIT(reloaded, f.model->loadMembers());
    Q_UNUSED(reloaded);
    QVERIFY(f.model->invites().isEmpty());
}

void TestAppModelPeople::connectedTools_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<bool>("keyKnown");
    QTest::addColumn<QList<QUuid>>("expected");
    // Keys: 1 an AI tool of this user, 2 of another user, 3 without a user,
    // 4 revoked, 5 a session, 6 the key this application signs in with,
    // 7 carrying the same id as 6 but another user (the first decides).
    QTest::newRow("owner, own key known") << Role::owner << true << QList<QUuid> {uuid(1)};
    QTest::newRow("editor, own key known") << Role::editor << true << QList<QUuid> {uuid(1)};
    // An owner can read other users' keys, so without knowing its own key the model cannot tell
    // whose tools they are and lists none. An editor in the same position gets uuid(1).
    QTest::newRow("owner, own key unknown") << Role::owner << false << QList<QUuid> {};
    QTest::newRow("editor, own key unknown: every live AI tool it may read")
        << Role::editor << false << QList<QUuid> {uuid(1)};
}

void TestAppModelPeople::connectedTools()
{
    QFETCH(Role, role);
    QFETCH(bool, keyKnown);
    QFETCH(QList<QUuid>, expected);
    ModelFixture f;
    const QUuid own = SampleCanonService::sampleUserID();
    const QUuid other = uuid(500);
    // Added last, after the key 6 that belongs to this user. If the later match decided, the user
    // would be taken for uuid(500) and key 2 would be listed instead of key 1.
    APIKey sameID = key(6, APIKey::Kind::key, other);
    for (const APIKey &k : {key(1, APIKey::Kind::aiTool, own), key(2, APIKey::Kind::aiTool, other),
                            key(3, APIKey::Kind::aiTool, std::nullopt), key(4, APIKey::Kind::aiTool, own, true),
                            key(5, APIKey::Kind::session, own), key(6, APIKey::Kind::key, own), sameID})
        f.sample.addAPIKey(k);
    f.sample.sampleAccount.role = role;
    // uuid(77) matches none of the keys added below, which is how the own key becomes unknown.
    f.sample.sampleAccount.keyID = keyKnown ? uuid(6) : uuid(77);
    f.connect();
    // Taken before the load, because loadAPIKeys() must fill only the connected tools and leave
    // the list of keys as it was.
    const QList<APIKey> keysBefore = f.model->apiKeys();
    TASK_AWAIT(done, f.model->loadAPIKeys());
    Q_UNUSED(done);
    QCOMPARE(idsOf(f.model->connectedTools()), expected);
    QCOMPARE(f.model->apiKeys(), keysBefore);
}

void TestAppModelPeople::keyCommandWithdrawsOlderKeys()
{
    ModelFixture f;
    const QString name = ClaudeCodeConnection::keyName(str("Test Machine"));
    // This key and the session below carry the very name the command gives its keys, but must
    // survive: one belongs to another user, the other is not of the plain kind. Matching by name
    // alone would withdraw both.
    APIKey othersKey = key(1, APIKey::Kind::key, uuid(500));
    othersKey.name = name;
    APIKey session = key(2, APIKey::Kind::session, SampleCanonService::sampleUserID());
    session.name = name;
    f.sample.addAPIKey(othersKey);
    f.sample.addAPIKey(session);
    f.connect();

    TASK_AWAIT(first, f.model->makeKeyCommand());
    TASK_AWAIT(second, f.model->makeKeyCommand());
    QVERIFY(first != second);
    QVERIFY(second.startsWith(f.model->mcpAddCommand() + str(" --header 'Authorization: Bearer ")));

    // Read from the service directly, since the model's own list leaves out sessions and revoked
    // keys and could not show what is still live.
    TASK_AWAIT(keys, f.sample.withKey(f.sample.validKey).apiKeys());
    QList<QUuid> live;
    for (const APIKey &k : keys) {
        if (k.name == name && !k.isRevoked)
            live.append(k.id);
    }
    // The second key, the other user's and the session's stay live.
    QCOMPARE(live.size(), 3);
    QVERIFY(live.contains(uuid(1)));
    QVERIFY(live.contains(uuid(2)));
}

void TestAppModelPeople::keyCommandNeedsASignedInAccount()
{
    ModelFixture f;
    TASK_FAILS(f.model->makeKeyCommand(), WenloError::unauthenticated());
    f.connect();
    // Only the phase is set, without calling signOut(), so the refusal has to follow from the
    // phase. It must also come before any request, as the empty record of calls shows.
    f.model->setPhase(AppModel::Phase::signedOut());
    f.script->calls.clear();
    TASK_FAILS(f.model->makeKeyCommand(), WenloError::unauthenticated());
    QVERIFY(f.script->calls.isEmpty());
}

// Once the server made the key, the command comes back whatever happened to
// the state meanwhile: a key nobody sees must not be left live.
void TestAppModelPeople::keyCommandOutlivesASignOutOnceTheKeyExists()
{
    ModelFixture f;
    f.sample.useAPIKey(); // a typed key: signing out ends no session on the server
    f.connect();
    // Kept now because the model's address is changed while the key is being made, and the
    // finished command has to be compared with the old one.
    const QUrl server = f.model->serverURL();
    const QString name = ClaudeCodeConnection::keyName(str("Test Machine"));
    TASK_AWAIT(older, f.model->makeKeyCommand());
    Q_UNUSED(older);

    Gate &creating = f.script->hold(str("createAPIKey"));
    QCoro::Task<Outcome<QString>> making = settle(f.model->makeKeyCommand());
    // Signing out must happen while the request is under way. Without this wait it could come
    // first, and makeKeyCommand() would be refused as unauthenticated.
    QTRY_COMPARE(creating.waiting(), 1);
    f.model->signOut();
    f.model->setServerURL(QUrl(str("https://elsewhere.example")));
    creating.open();
    const Outcome<QString> outcome = QCoro::waitFor(std::move(making));
    QVERIFY2(outcome.value, qPrintable(outcome.describe()));
    // The command names the server the key was made on.
    QVERIFY(outcome.value->startsWith(ClaudeCodeConnection::addCommandWithoutKey(server)
                                      + str(" --header 'Authorization: Bearer ")));

    // The older key of this machine is withdrawn all the same.
    TASK_AWAIT(keys, f.sample.withKey(f.sample.validKey).apiKeys());
    // Each comparison adds 1 for a live key of this name and 0 otherwise. The older key and the
    // new one would give 2, so 1 shows that the older was withdrawn.
    qsizetype live = 0;
    for (const APIKey &k : keys)
        live += k.name == name && !k.isRevoked;
    QCOMPARE(live, 1);
}

void TestAppModelPeople::mcpTexts_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("endpoint");
    QTest::newRow("without a trailing separator") << str("https://wenlo.example") << str("https://wenlo.example/mcp");
    QTest::newRow("with one") << str("https://wenlo.example/") << str("https://wenlo.example/mcp");
    QTest::newRow("a quote in the path") << str("https://wenlo.example/o'brien") << str("https://wenlo.example/o'brien/mcp");
}

void TestAppModelPeople::mcpTexts()
{
    QFETCH(QString, server);
    QFETCH(QString, endpoint);
    ModelFixture f;
    f.model->setServerURL(QUrl(server));
    QCOMPARE(f.model->mcpURL().toString(), endpoint);
    // Inside single quotes a shell cannot escape a quote, so the quoting is closed, an escaped
    // quote added and the quoting opened again: o'brien becomes o'\''brien. The URL itself keeps
    // the plain quote.
    QString quoted = endpoint;
    quoted.replace(str("'"), str("'\\''"));
    QCOMPARE(f.model->mcpAddCommand(), str("claude mcp add --transport http --scope user wenlo '") + quoted + str("'"));
}

void TestAppModelPeople::runsAndConnections_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<bool>("runsFail");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("a viewer reads only the runs") << Role::viewer << false << QStringList {str("routineRuns")};
    // The second request is expected even though the first fails, so an error in the runs must not
    // end the refresh early.
    QTest::newRow("an editor reads both, also after the runs failed")
        << Role::editor << true << QStringList {str("routineRuns"), str("connections")};
}

void TestAppModelPeople::runsAndConnections()
{
    QFETCH(Role, role);
    QFETCH(bool, runsFail);
    QFETCH(QStringList, calls);
    ModelFixture f;
    f.sample.sampleAccount.role = role;
    f.connect();
    if (runsFail)
        f.script->failures.insert(str("routineRuns"), WenloError::unreachable(str("offline")));
    f.script->calls.clear();
    // The refresh is started without a task to await, so settle() has to run before the calls are
    // compared.
    f.model->refreshRunsAndConnections();
    ModelFixture::settle();
    QCOMPARE(f.script->calls, calls);
}

void TestAppModelPeople::aNewSyncReloadsTheBusinessTypesOnce()
{
    ModelFixture f;
    f.connect();
    SampleCanonService server = f.sample.withKey(f.sample.validKey);
    TASK_AWAIT(first, server.createConnection(str("google_drive"), Sensitivity::internal));
    TASK_AWAIT(second, server.createConnection(str("google_drive"), Sensitivity::internal));
    // This first refresh sets the state that later ones are compared with: two connections,
    // neither synced yet.
    f.model->refreshRunsAndConnections();
    ModelFixture::settle();

    // Unchanged: no reload of the types.
    f.script->calls.clear();
    f.model->refreshRunsAndConnections();
    ModelFixture::settle();
    QCOMPARE(f.script->count(str("objectTypes")), 0);

    // Both synced since the last read: one reload.
    TASK_AWAIT(synced1, server.syncConnection(first.id));
    TASK_AWAIT(synced2, server.syncConnection(second.id));
    Q_UNUSED(synced1);
    Q_UNUSED(synced2);
    // Two connections have changed since the last read, yet the types are expected once. A reload
    // for each connection would count 2.
    f.model->refreshRunsAndConnections();
    ModelFixture::settle();
    QCOMPARE(f.script->count(str("objectTypes")), 1);
    QVERIFY(f.model->connections().first().lastSyncedAt);
}

WENLO_TEST_MAIN(TestAppModelPeople)

#include "tst_appmodel_people.moc"
