/*
 * Drives a sample service through its workspace, session and settings calls and compares each
 * answer with one built by hand. The key and role tests share a table of named operations: their
 * data functions pass only a name, and the test looks the call up again. failureOf() turns a
 * call's outcome into a Failure that can be compared, while awaited() gives the value itself.
 * Tests build their own service for each row, so recorded switches and added workspaces do not
 * pass from one to the next.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QtTest>

#include <functional>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Services here are built with this key, and a switch is expected to hand the same key back in its
// result.
const QString validKey = QStringLiteral("sample-valid-key");

// Works on a copy, so the role of the service passed in stays as it was and the test can still
// read the original afterwards.
SampleCanonService as(const SampleCanonService &service, Role role)
{
    SampleCanonService copy = service;
    copy.sampleAccount.role = role;
    return copy;
}

// Builds the entry the service should list for its own workspace. The role comes from the account,
// not the workspace, and is read at the moment of the call, so call this after changing
// sampleAccount.
WorkspaceChoice ownChoice(const SampleCanonService &service)
{
    return WorkspaceChoice { service.sampleAccount.workspace.id, service.sampleAccount.workspace.name,
        service.sampleAccount.role };
}

using Operation = std::function<Failure(SampleCanonService &)>;

// Wraps calls with different result types in one signature by reducing each to a Failure. The keys
// do more than label rows: roleRules_data() reads their prefix to decide what to expect.
const QHash<QString, Operation> &operations()
{
    // Built on the first call and shared afterwards. QHash keeps no fixed order, so rows may run
    // in a different order, but each is still identified by its name.
    static const QHash<QString, Operation> table {
        { QStringLiteral("workspaces"), [](SampleCanonService &s) { return failureOf(s.workspaces()); } },
        { QStringLiteral("switchWorkspace"),
            [](SampleCanonService &s) { return failureOf(s.switchWorkspace(s.sampleAccount.workspace.id)); } },
        { QStringLiteral("createAnotherWorkspace"),
            [](SampleCanonService &s) { return failureOf(s.createAnotherWorkspace(QStringLiteral("Beta"))); } },
        { QStringLiteral("endSession"), [](SampleCanonService &s) { return failureOf(s.endSession()); } },
        { QStringLiteral("setContentLanguage"),
            [](SampleCanonService &s) { return failureOf(s.setContentLanguage(QStringLiteral("nb"))); } },
        { QStringLiteral("setTimeZone"),
            [](SampleCanonService &s) { return failureOf(s.setTimeZone(QStringLiteral("Europe/Oslo"))); } },
    };
    return table;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies rows to
// the slot of the same name, which then runs once per row.
class TestSampleWorkspaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The name must be a key of the table: QHash::value() answers an unknown name with an empty
    // std::function, and calling that throws.
    void keyCheckComesFirst_data()
    {
        QTest::addColumn<QString>("operation");
        for (auto it = operations().cbegin(); it != operations().cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }

    // A wrong key is refused before the role and the plain-key flag, and
    // records nothing: no switch, no workspace, no ended session.
    void keyCheckComesFirst()
    {
        QFETCH(QString, operation);
        SampleCanonService service(validKey);
        // The plain-key flag and the viewer role are each a reason for a forbidden answer. A
        // viewer may not call setTimeZone, and a plain key may not list workspaces, so getting
        // unauthenticated instead shows that the key was looked at first.
        service.useAPIKey();
        SampleCanonService wrong = as(service.withKey(QStringLiteral("not-the-key")), Role::viewer);

        QCOMPARE(operations().value(operation)(wrong), failed(WenloError::unauthenticated()));
        // Asked of the original service, not of the copy that made the refused call.
        QCOMPARE(service.switches(), QList<QUuid>());
        QCOMPARE(service.sessionEnded(), false);

        // A second service without the plain-key flag, because with it the listing below would be
        // refused. That listing must still hold just the own workspace, which shows that a refused
        // createAnotherWorkspace added nothing.
        SampleCanonService fresh(validKey);
        SampleCanonService freshWrong = fresh.withKey(QStringLiteral("not-the-key"));
        QCOMPARE(operations().value(operation)(freshWrong), failed(WenloError::unauthenticated()));
        QCOMPARE(awaited(fresh.workspaces()), QList<WorkspaceChoice> { ownChoice(fresh) });
        QCOMPARE(fresh.switches(), QList<QUuid>());

        // Goes through withKey() again, so the refusals above come from the key and not from the
        // copying. The settings rows succeed only while the sample account starts as admin or
        // owner.
        SampleCanonService right = fresh.withKey(validKey);
        QCOMPARE(operations().value(operation)(right), succeeded);
    }

    void roleRules_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Role>("role");
        QTest::addColumn<Failure>("expected");

        // Crosses every role with every operation, so a new role or table entry gets its rows
        // without further edits.
        for (Role role : allCases<Role>()) {
            const QString name = wireString(role);
            for (auto it = operations().cbegin(); it != operations().cend(); ++it) {
                // Matches setContentLanguage and setTimeZone but not switchWorkspace, which starts
                // with "sw". Renaming a key can therefore change the expected answer.
                const bool settings = it.key().startsWith(QStringLiteral("set"));
                // Forbidden needs both conditions: a viewer is refused setTimeZone but may still
                // switch, create a workspace or end the session.
                QTest::addRow("%s by %s", qPrintable(it.key()), qPrintable(name))
                    << it.key() << role
                    << (settings && !isAdminOrOwner(role) ? failed(WenloError::forbidden()) : succeeded);
            }
        }
    }

    void roleRules()
    {
        QFETCH(QString, operation);
        QFETCH(Role, role);
        QFETCH(Failure, expected);
        SampleCanonService service(validKey);
        // Needs a name of its own, since an operation takes a non-const reference and a temporary
        // would not bind to it.
        SampleCanonService caller = as(service, role);
        QCOMPARE(operations().value(operation)(caller), expected);
    }

    void aFreshServiceListsItsOwnWorkspace()
    {
        SampleCanonService service(validKey);
        // Set after construction, so the listed role has to come from the account as it stands
        // when the list is asked for.
        service.sampleAccount.role = Role::editor;
        const QList<WorkspaceChoice> listed = awaited(service.workspaces());
        // Guards the first() calls below, which need a list that is not empty; a failed QCOMPARE
        // leaves the test.
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed.first().name, QStringLiteral("Acme"));
        QCOMPARE(listed.first(), ownChoice(service));
        QCOMPARE(listed.first().role, Role::editor);
    }

    void switching_data()
    {
        // A word stands in for the id, because the own workspace's id is known only once the test
        // has built its service.
        QTest::addColumn<QString>("target");
        QTest::addColumn<Failure>("expected");
        QTest::newRow("own workspace") << QStringLiteral("own") << succeeded;
        QTest::newRow("added workspace") << QStringLiteral("added") << succeeded;
        QTest::newRow("unknown workspace") << QStringLiteral("unknown") << failed(WenloError::forbidden());
    }

    void switching()
    {
        QFETCH(QString, target);
        QFETCH(Failure, expected);
        SampleCanonService service(validKey);
        const WorkspaceChoice added { test::uuid(5), QStringLiteral("Beta"), Role::viewer };
        service.addWorkspace(added);
        // Any word other than own and added falls through to uuid(6), which is never added to the
        // service and so counts as unknown.
        const QUuid id = target == u"own" ? service.sampleAccount.workspace.id
            : target == u"added"          ? added.id
                                          : test::uuid(6);

        QCOMPARE(failureOf(service.switchWorkspace(id)), expected);
        // A Failure is true when it holds an error. A refused switch must leave the list empty,
        // and an accepted one must record exactly the id asked for.
        QCOMPARE(service.switches(), expected ? QList<QUuid>() : QList<QUuid> { id });
    }

    void aSwitchAnswersTheSameAccount_data()
    {
        QTest::addColumn<std::optional<QString>>("userName");
        QTest::addColumn<std::optional<QString>>("userEmail");
        QTest::newRow("named") << std::optional(QStringLiteral("Mira Holt"))
                               << std::optional(QStringLiteral("mira@acme.example"));
        // With neither name nor email in the account, the result is expected to carry empty
        // strings in their place.
        QTest::newRow("unnamed") << std::optional<QString>() << std::optional<QString>();
    }

    void aSwitchAnswersTheSameAccount()
    {
        QFETCH(std::optional<QString>, userName);
        QFETCH(std::optional<QString>, userEmail);
        SampleCanonService service(validKey);
        service.sampleAccount.userName = userName;
        service.sampleAccount.userEmail = userEmail;
        const WorkspaceChoice added { test::uuid(5), QStringLiteral("Beta"), Role::viewer };
        service.addWorkspace(added);
        // Copied before the switch, so the last check can show that switching leaves the account,
        // including its workspace, unchanged.
        const Account before = service.sampleAccount;

        const SessionResult result = awaited(service.switchWorkspace(added.id));
        // Compared field by field so a failure never prints the key.
        QCOMPARE(result.name, userName.value_or(QString()));
        QCOMPARE(result.email, userEmail.value_or(QString()));
        // The own workspace stays first even after switching away from it, and the added one keeps
        // its viewer role.
        QCOMPARE(result.workspaces, (QList<WorkspaceChoice> { ownChoice(service), added }));
        // QVERIFY prints only the expression when it fails, whereas QCOMPARE would print both
        // values.
        QVERIFY(result.apiKey == std::optional(validKey));
        QCOMPARE(service.sampleAccount, before);
    }

    void creatingAnotherWorkspaceEntersIt()
    {
        SampleCanonService service(validKey);
        // An editor creates the workspace, so the owner role checked below cannot have been taken
        // over from the account.
        service.sampleAccount.role = Role::editor;
        const SessionResult first = awaited(service.createAnotherWorkspace(QStringLiteral("  Beta ")));
        // The same name again, spaces included: names are neither trimmed nor required to be
        // unique, so this makes a second workspace with its own id.
        const SessionResult second = awaited(service.createAnotherWorkspace(QStringLiteral("  Beta ")));

        QCOMPARE(first.workspaces.size(), 2);
        QCOMPARE(first.workspaces.first(), ownChoice(service));
        const WorkspaceChoice created = first.workspaces.last();
        QCOMPARE(created.name, QStringLiteral("  Beta "));
        QCOMPARE(created.role, Role::owner);

        // Own plus two created makes three, with the first creation still in the middle and
        // unchanged.
        QCOMPARE(second.workspaces.size(), 3);
        QCOMPARE(second.workspaces.at(1), created);
        QVERIFY(second.workspaces.last().id != created.id);
        // Each creation also counts as a switch, recorded in the order of the calls.
        QCOMPARE(service.switches(), (QList<QUuid> { created.id, second.workspaces.last().id }));
        QCOMPARE(awaited(service.workspaces()), second.workspaces);
    }

    void aPlainKeyMayNotChooseWorkspaces()
    {
        SampleCanonService service(validKey);
        service.addWorkspace(WorkspaceChoice { test::uuid(5), QStringLiteral("Beta"), Role::viewer });
        service.useAPIKey();

        QCOMPARE(failureOf(service.workspaces()), failed(WenloError::forbidden()));
        // Even the workspace the account is already in is refused, though the same call succeeds
        // without the plain-key flag.
        QCOMPARE(
            failureOf(service.switchWorkspace(service.sampleAccount.workspace.id)), failed(WenloError::forbidden()));
        QCOMPARE(failureOf(service.createAnotherWorkspace(QStringLiteral("Gamma"))), failed(WenloError::forbidden()));
        QCOMPARE(service.switches(), QList<QUuid>());
        // Settings are not about choosing a workspace.
        QCOMPARE(failureOf(service.setTimeZone(QStringLiteral("UTC"))), succeeded);
    }

    void endingTheSessionTwice()
    {
        SampleCanonService service(validKey);
        QCOMPARE(service.sessionEnded(), false);
        // Ending is repeatable: the second call succeeds as well and the flag stays set.
        QCOMPARE(failureOf(service.endSession()), succeeded);
        QCOMPARE(service.sessionEnded(), true);
        QCOMPARE(failureOf(service.endSession()), succeeded);
        QCOMPARE(service.sessionEnded(), true);
        // An ended session does not block later calls on the same service; switching and changing
        // a setting still succeed.
        QCOMPARE(failureOf(service.switchWorkspace(service.sampleAccount.workspace.id)), succeeded);
        QCOMPARE(failureOf(service.setContentLanguage(QStringLiteral("de"))), succeeded);
    }

    void settingsAnswerWithoutKeeping()
    {
        SampleCanonService service(validKey);
        const Account before = service.sampleAccount;

        // The language is not checked against known ones; this made-up tag comes straight back in
        // the answer.
        const Account changed = awaited(service.setContentLanguage(QStringLiteral("zz-Nowhere")));
        // Differs from the old account in one field, so a change to any other field in the answer
        // fails the comparison.
        Account expected = before;
        expected.workspace.contentLanguage = QStringLiteral("zz-Nowhere");
        QCOMPARE(changed, expected);

        QCOMPARE(service.sampleAccount, before);
        // Asked again, so an answer that drained the account would show.
        QCOMPARE(awaited(service.setTimeZone(QString())), before);
        // An unknown zone is accepted like the empty one, and the answer is the account unchanged.
        QCOMPARE(awaited(service.setTimeZone(QStringLiteral("Not/A_Zone"))), before);
        QCOMPARE(service.sampleAccount, before);
        // Still the starting language, so the value set earlier in this test has not leaked into a
        // later answer.
        QCOMPARE(awaited(service.setTimeZone(QStringLiteral("Europe/Oslo"))).workspace.contentLanguage,
            QStringLiteral("en"));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a source file;
// without it the meta-object code would be missing at link time.
WENLO_TEST_MAIN(TestSampleWorkspaces)
#include "tst_sample_workspaces.moc"
