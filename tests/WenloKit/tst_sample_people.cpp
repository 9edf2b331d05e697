/*
 * Exercises the member, invite, audit log and API key operations of SampleCanonService: who may
 * call them, what they return and what they leave in the store. A test builds a service with the
 * valid key, may seed it, and acts through copies made by as() or withKey(), which share the store
 * but carry their own role or key. Two table-driven tests look an operation up by name in
 * operations() and compare snapshots around a refused call. They run seed() first, since the
 * table's arguments name ids that seed() stores.
 */
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QRegularExpression>
#include <QtTest>

#include <functional>

using namespace wenlo;
using namespace wenlo::test;

namespace {

const QString validKey = QStringLiteral("sample-valid-key");

// A copy acting with another role on the same store.
SampleCanonService as(const SampleCanonService &service, Role role)
{
    // sampleAccount belongs to the copy, so the role set here leaves the caller's service
    // untouched, while changes made through the copy reach the shared store.
    SampleCanonService copy = service;
    copy.sampleAccount.role = role;
    return copy;
}

APIKey keyOf(const QUuid &id, std::optional<QUuid> userID, QString name = QStringLiteral("seeded"))
{
    return APIKey { id, std::move(name), userID, Role::editor, std::nullopt, false, APIKey::Kind::key };
}

// What the people operations leave behind, read as the owner.
struct Snapshot
{
    QList<Member> members;
    QList<Invite> invites;
    QList<APIKey> keys;

    bool operator==(const Snapshot &) const = default;
};

// The service handed in must carry an accepted key, because as() changes the role but keeps the
// key. Reading as owner matters too: an editor or viewer is refused the invites and is shown just
// their own API keys, so changes to other rows would go unnoticed.
Snapshot snapshot(const SampleCanonService &service)
{
    SampleCanonService owner = as(service, Role::owner);
    return Snapshot { awaited(owner.members()), awaited(owner.invites()), awaited(owner.apiKeys()) };
}

using Operation = std::function<Failure(SampleCanonService &)>;

// Every operation of the area, each with arguments that succeed for the owner
// of a store seeded by seed().
const QHash<QString, Operation> &operations()
{
    // Built once on first use. A name missing here yields an empty std::function, which throws
    // when called. QHash has no fixed order, so nothing may depend on the order of the rows made
    // from it.
    static const QHash<QString, Operation> table {
        { QStringLiteral("members"), [](SampleCanonService &s) { return failureOf(s.members()); } },
        { QStringLiteral("removeMember"),
            [](SampleCanonService &s) { return failureOf(s.removeMember(test::uuid(1))); } },
        { QStringLiteral("invites"), [](SampleCanonService &s) { return failureOf(s.invites()); } },
        { QStringLiteral("createInvite"),
            [](SampleCanonService &s) {
                return failureOf(s.createInvite(QStringLiteral("new@acme.example"), Role::viewer));
            } },
        { QStringLiteral("revokeInvite"),
            [](SampleCanonService &s) { return failureOf(s.revokeInvite(test::uuid(9))); } },
        { QStringLiteral("auditLog"), [](SampleCanonService &s) { return failureOf(s.auditLog(std::nullopt)); } },
        { QStringLiteral("createAPIKey"),
            [](SampleCanonService &s) { return failureOf(s.createAPIKey(QStringLiteral("CI"), Role::viewer)); } },
        { QStringLiteral("apiKeys"), [](SampleCanonService &s) { return failureOf(s.apiKeys()); } },
        { QStringLiteral("revokeAPIKey"),
            [](SampleCanonService &s) { return failureOf(s.revokeAPIKey(test::uuid(2))); } },
    };
    // The arguments lean on seed(): member 1 and key 2 must exist, or their operations fail with
    // notFound. The invite id 9 needs no match, since revoking an unknown invite succeeds.
    return table;
}

void seed(SampleCanonService &service)
{
    service.addMember(
        Member { test::uuid(1), QStringLiteral("Ola"), QStringLiteral("ola@acme.example"), Role::editor });
    // The key belongs to the sample user, which lets a viewer or editor revoke it. With another
    // owner the revokeAPIKey rows of roleRules() would end in notFound for those two roles.
    service.addAPIKey(keyOf(test::uuid(2), SampleCanonService::sampleUserID()));
    awaited(service.createInvite(QStringLiteral("pending@acme.example"), Role::editor));
}

// Checks the shape alone: 13 lowercase letters or underscores, then 32 lowercase hex digits, 45
// characters together.
bool isSampleSecret(const QString &secret)
{
    static const QRegularExpression form(QStringLiteral("^[a-z_]{13}[0-9a-f]{32}$"));
    return form.match(secret).hasMatch();
}

} // namespace

class TestSamplePeople : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keyCheckComesFirst_data()
    {
        QTest::addColumn<QString>("operation");
        for (auto it = operations().cbegin(); it != operations().cend(); ++it)
            QTest::newRow(qPrintable(it.key())) << it.key();
    }

    // A viewer with a wrong key is refused as unauthenticated, never as
    // forbidden, and nothing changes.
    void keyCheckComesFirst()
    {
        QFETCH(QString, operation);
        SampleCanonService service(validKey);
        seed(service);
        const Snapshot before = snapshot(service);

        // Both reasons for refusal are present at once. For createInvite, say, the viewer role
        // alone would give forbidden, so an unauthenticated answer proves that the key is looked
        // at before the role.
        SampleCanonService wrong = as(service.withKey(QStringLiteral("not-the-key")), Role::viewer);
        QCOMPARE(operations().value(operation)(wrong), failed(WenloError::unauthenticated()));
        QCOMPARE(snapshot(service), before);

        // The same operation then succeeds on the same store, which rules out arguments that would
        // have failed with the right key too.
        SampleCanonService right = service.withKey(validKey);
        QCOMPARE(operations().value(operation)(right), succeeded);
    }

    void aCreatedKeyIsNotAcceptedAsTheServiceKey()
    {
        SampleCanonService service(validKey);
        const CreatedAPIKey created = awaited(service.createAPIKey(QStringLiteral("CI"), Role::owner));
        SampleCanonService withCreated = service.withKey(created.secret);
        QCOMPARE(failureOf(withCreated.members()), failed(WenloError::unauthenticated()));
    }

    void roleRules_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<Role>("role");
        QTest::addColumn<Failure>("expected");

        // The two lists together must name the nine entries of operations(). An operation added
        // there but in neither list would be covered by the key check and miss the role check.
        const QStringList adminOnly { QStringLiteral("removeMember"), QStringLiteral("invites"),
            QStringLiteral("createInvite"), QStringLiteral("revokeInvite"), QStringLiteral("createAPIKey") };
        const QStringList everyone { QStringLiteral("members"), QStringLiteral("auditLog"), QStringLiteral("apiKeys"),
            QStringLiteral("revokeAPIKey") };
        for (Role role : allCases<Role>()) {
            const QString name = wireString(role);
            // createAPIKey fits this list because the table asks for a viewer key, which an admin
            // may grant. An owner key would be forbidden to an admin, as
            // keyRolesRankAgainstTheCaller() shows.
            for (const QString &op : adminOnly)
                QTest::addRow("%s by %s", qPrintable(op), qPrintable(name))
                    << op << role << (isAdminOrOwner(role) ? succeeded : failed(WenloError::forbidden()));
            for (const QString &op : everyone)
                QTest::addRow("%s by %s", qPrintable(op), qPrintable(name)) << op << role << succeeded;
        }
    }

    void roleRules()
    {
        QFETCH(QString, operation);
        QFETCH(Role, role);
        QFETCH(Failure, expected);
        SampleCanonService service(validKey);
        seed(service);
        const Snapshot before = snapshot(service);

        // The role changes after seeding, because seed() itself creates an invite, which a viewer
        // or editor may not do.
        SampleCanonService caller = as(service, role);
        QCOMPARE(operations().value(operation)(caller), expected);
        // A Failure is true when it holds an error, so the state is compared just for refused
        // calls. A successful removeMember or createInvite is meant to change it.
        if (expected)
            QCOMPARE(snapshot(service), before);
    }

    void membersStartWithTheSignedInUser_data()
    {
        QTest::addColumn<std::optional<QString>>("userName");
        QTest::addColumn<std::optional<QString>>("userEmail");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");

        QTest::newRow("named") << std::optional(QStringLiteral("Mira Holt"))
                               << std::optional(QStringLiteral("mira@acme.example")) << QStringLiteral("Mira Holt")
                               << QStringLiteral("mira@acme.example");
        QTest::newRow("unnamed") << std::optional<QString>() << std::optional(QStringLiteral("x@acme.example"))
                                 << QStringLiteral("You") << QStringLiteral("x@acme.example");
        QTest::newRow("no name or e-mail")
            << std::optional<QString>() << std::optional<QString>() << QStringLiteral("You") << QString();
    }

    void membersStartWithTheSignedInUser()
    {
        QFETCH(std::optional<QString>, userName);
        QFETCH(std::optional<QString>, userEmail);
        QFETCH(QString, name);
        QFETCH(QString, email);

        SampleCanonService service(validKey);
        // The account is changed after construction and members() has to use the new values, so
        // the user's row is built from sampleAccount at the time of the call.
        service.sampleAccount.userName = userName;
        service.sampleAccount.userEmail = userEmail;
        service.sampleAccount.role = Role::editor;

        const QList<Member> fresh = awaited(service.members());
        const Member me { QUuid(QStringLiteral("00000000-0000-0000-0000-00000000a11c")), name, email, Role::editor };
        QCOMPARE(fresh, QList<Member> { me });

        const Member a { test::uuid(1), QStringLiteral("A"), QStringLiteral("a@x.example"), Role::owner };
        const Member b { test::uuid(2), QStringLiteral("B"), QStringLiteral("b@x.example"), Role::viewer };
        service.addMember(a);
        service.addMember(b);
        // Added members follow in the order they were added. The parentheses keep the preprocessor
        // from splitting QCOMPARE's arguments at the commas inside the braces.
        QCOMPARE(awaited(service.members()), (QList<Member> { me, a, b }));
    }

    void removingMembers()
    {
        SampleCanonService service(validKey);
        const Member owner { test::uuid(1), QStringLiteral("Only owner"), QStringLiteral("o@x.example"), Role::owner };
        const Member twin { test::uuid(2), QStringLiteral("Twin"), QStringLiteral("t@x.example"), Role::editor };
        service.addMember(owner);
        service.addMember(twin);
        service.addMember(twin);

        // The signed-in user's row is not stored, so it cannot be removed.
        QCOMPARE(failureOf(service.removeMember(SampleCanonService::sampleMemberID())), failed(WenloError::notFound()));
        QCOMPARE(failureOf(service.removeMember(test::uuid(3))), failed(WenloError::notFound()));
        QCOMPARE(awaited(service.members()).size(), 4);

        // An admin may remove the only owner; a duplicate goes one copy at a time.
        SampleCanonService admin = as(service, Role::admin);
        QCOMPARE(failureOf(admin.removeMember(owner.id)), succeeded);
        QCOMPARE(failureOf(admin.removeMember(twin.id)), succeeded);
        const QList<Member> left = awaited(service.members());
        // Of the 4 rows, the owner and one twin are gone, which leaves the user's row and the
        // second twin.
        QCOMPARE(left.size(), 2);
        QCOMPARE(left.last(), twin);
        // Removing a member twice fails the second time, unlike revoking an invite or a key, where
        // a repeat succeeds.
        QCOMPARE(failureOf(admin.removeMember(owner.id)), failed(WenloError::notFound()));
    }

    void invitingTheSameAddressReplacesTheInvite()
    {
        SampleCanonService service(validKey);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const Invite first = awaited(service.createInvite(QStringLiteral("ola@acme.example"), Role::viewer));
        const QDateTime after = QDateTime::currentDateTimeUtc();
        const Invite other = awaited(service.createInvite(QStringLiteral(" Kari@Acme.example"), Role::owner));
        const Invite second = awaited(service.createInvite(QStringLiteral("ola@acme.example"), Role::editor));
        // Differs from the earlier address in case alone and still counts as another invite.
        const Invite cased = awaited(service.createInvite(QStringLiteral("OLA@acme.example"), Role::admin));

        QVERIFY(first.createdAt >= before && first.createdAt <= after);
        QCOMPARE(first.createdAt.secsTo(first.expiresAt), 14 * 86400);
        QCOMPARE(first.role, Role::viewer);
        // The address is kept as typed.
        QCOMPARE(other.email, QStringLiteral(" Kari@Acme.example"));
        QVERIFY(second.id != first.id);
        // Newest first. After two calls the list is other, first; then second drops first and goes
        // to the front, giving second, other; cased is finally put before both.
        QCOMPARE(awaited(service.invites()), (QList<Invite> { cased, second, other }));
    }

    void revokingInvites()
    {
        SampleCanonService service(validKey);
        const Invite a = awaited(service.createInvite(QStringLiteral("a@x.example"), Role::viewer));
        const Invite b = awaited(service.createInvite(QStringLiteral("b@x.example"), Role::viewer));

        QCOMPARE(failureOf(service.revokeInvite(test::uuid(7))), succeeded);
        QCOMPARE(awaited(service.invites()), (QList<Invite> { b, a }));
        QCOMPARE(failureOf(service.revokeInvite(a.id)), succeeded);
        QCOMPARE(failureOf(service.revokeInvite(a.id)), succeeded);
        // A revoked invite leaves the list altogether, whereas a revoked API key stays in its list
        // with isRevoked set.
        QCOMPARE(awaited(service.invites()), QList<Invite> { b });
    }

    void auditLogHasOneFixedPage()
    {
        SampleCanonService service(validKey);
        service.sampleAccount.userName = QStringLiteral("Mira Holt");
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const ActivityPage page = awaited(service.auditLog(std::nullopt));
        const QDateTime after = QDateTime::currentDateTimeUtc();

        struct Expected
        {
            qint64 id;
            const char *action;
            const char *kind;
            const char *title;
            const char *actor;
            const char *via;
            // Empty means the event has no count, which is not the same as a count of 0: the sync
            // with id 4 reports 0 changes, the draft events report none at all.
            std::optional<qint64> changes;
            qint64 secondsAgo;
        };
        const Expected expected[] = {
            { 7, "connection.sync", "connection", "Google Drive", "", "", 2, 300 },
            { 6, "draft.accept", "draft", "Pricing", "Mira Holt", "", std::nullopt, 1200 },
            { 5, "draft.propose", "draft", "Pricing", "Mira Holt", "Claude", std::nullopt, 2100 },
            { 4, "connection.sync", "connection", "Google Drive", "", "", 0, 3600 },
            { 3, "entity.version.approve", "entity", "Mission", "Mira Holt", "", std::nullopt, 5400 },
            { 2, "invite.create", "invite", nullptr, "Mira Holt", "", std::nullopt, 93600 },
            { 1, "workspace.create", "tenant", "Acme", "Mira Holt", "", std::nullopt, 97200 },
        };
        QCOMPARE(page.events.size(), 7);
        QCOMPARE(page.nextBefore, std::optional<qint64>());
        // The time the service used is recovered from the newest event, which lies 300 seconds
        // back. It must fall between the two clock readings, and the other events are then
        // compared with it exactly.
        const QDateTime now = page.events.first().at.addSecs(300);
        QVERIFY(now >= before && now <= after);
        for (int i = 0; i < 7; ++i) {
            const ActivityEvent &event = page.events.at(i);
            const Expected &e = expected[i];
            QCOMPARE(event.id, e.id);
            QCOMPARE(event.action, QString::fromUtf8(e.action));
            QCOMPARE(event.targetKind, QString::fromUtf8(e.kind));
            if (e.title)
                QCOMPARE(event.targetTitle, QString::fromUtf8(e.title));
            else
                QVERIFY(event.targetTitle.contains(QLatin1Char('@')));
            QCOMPARE(event.actorName, QString::fromUtf8(e.actor));
            QCOMPARE(event.actorVia, QString::fromUtf8(e.via));
            QCOMPARE(event.changes, e.changes);
            QCOMPARE(event.at, now.addSecs(-e.secondsAgo));
            // The check stops at presence, because target ids differ from one call to the next.
            QVERIFY(event.targetID.has_value());
        }
    }

    void auditLogCountsFromEachCall()
    {
        SampleCanonService service(validKey);
        service.sampleAccount.userName.reset();
        const ActivityPage first = awaited(service.auditLog(std::nullopt));
        // Without the pause both calls could read the same clock value, and the strict comparison
        // below would fail.
        QTest::qWait(20);
        const ActivityPage second = awaited(service.auditLog(std::nullopt));

        // Event 1 is the accepted draft, done by the user. Event 0 is a sync with an empty actor
        // name and would show nothing about the fallback to "You".
        QCOMPARE(first.events.at(1).actorName, QStringLiteral("You"));
        QVERIFY(second.events.first().at > first.events.first().at);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(second.events.at(i).action, first.events.at(i).action);
            QCOMPARE(second.events.at(i).targetTitle, first.events.at(i).targetTitle);
            QVERIFY(second.events.at(i).targetID != first.events.at(i).targetID);
        }
    }

    // The rows for 7 and 3 matter most: events with smaller ids exist, 6 to 1 and 2 to 1, and are
    // still not returned.
    void auditLogHasNothingBeforeAnId_data()
    {
        QTest::addColumn<qint64>("before");
        QTest::newRow("newest") << qint64(7);
        QTest::newRow("middle") << qint64(3);
        QTest::newRow("above the newest") << qint64(8);
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("negative") << qint64(-1);
    }

    void auditLogHasNothingBeforeAnId()
    {
        QFETCH(qint64, before);
        SampleCanonService service(validKey);
        QCOMPARE(awaited(service.auditLog(before)), ActivityPage {});
    }

    // Two rules show in the rows: the caller must be admin or owner, and the requested role may
    // not exceed the caller's own. An admin may grant admin but not owner; an editor is refused
    // even for the lower role viewer.
    void keyRolesRankAgainstTheCaller_data()
    {
        QTest::addColumn<Role>("caller");
        QTest::addColumn<Role>("requested");
        QTest::addColumn<Failure>("expected");

        QTest::newRow("owner makes owner") << Role::owner << Role::owner << succeeded;
        QTest::newRow("owner makes viewer") << Role::owner << Role::viewer << succeeded;
        QTest::newRow("admin makes admin") << Role::admin << Role::admin << succeeded;
        QTest::newRow("admin makes editor") << Role::admin << Role::editor << succeeded;
        QTest::newRow("admin makes owner") << Role::admin << Role::owner << failed(WenloError::forbidden());
        QTest::newRow("editor makes viewer") << Role::editor << Role::viewer << failed(WenloError::forbidden());
        QTest::newRow("viewer makes viewer") << Role::viewer << Role::viewer << failed(WenloError::forbidden());
    }

    void keyRolesRankAgainstTheCaller()
    {
        QFETCH(Role, caller);
        QFETCH(Role, requested);
        QFETCH(Failure, expected);
        SampleCanonService service(validKey);
        SampleCanonService acting = as(service, caller);

        QCOMPARE(failureOf(acting.createAPIKey(QStringLiteral("CI"), requested)), expected);
        // Listed through the original service, whose owner role sees every key. A refusal makes
        // expected true, so 0 keys must exist then and 1 otherwise.
        QCOMPARE(awaited(service.apiKeys()).size(), expected ? 0 : 1);
    }

    void createdKeysAreListedAndRevoked()
    {
        SampleCanonService service(validKey);
        const CreatedAPIKey first = awaited(service.createAPIKey(QStringLiteral(" Laptop "), Role::editor));
        const CreatedAPIKey second = awaited(service.createAPIKey(QStringLiteral("Laptop"), Role::editor));

        const APIKey expected { first.key.id, QStringLiteral(" Laptop "), SampleCanonService::sampleUserID(),
            Role::editor, std::nullopt, false, APIKey::Kind::key };
        QCOMPARE(first.key, expected);
        QVERIFY(first.key.id != second.key.id);

        // Secrets are checked without printing them.
        QVERIFY(isSampleSecret(first.secret));
        QVERIFY(isSampleSecret(second.secret));
        QVERIFY(first.secret != second.secret);
        // The 13 leading characters are common to both secrets, so the difference found above lies
        // in the 32 hex digits.
        QVERIFY(first.secret.left(13) == second.secret.left(13));

        QCOMPARE(awaited(service.apiKeys()), (QList<APIKey> { first.key, second.key }));
        QCOMPARE(failureOf(service.revokeAPIKey(first.key.id)), succeeded);
        QCOMPARE(failureOf(service.revokeAPIKey(first.key.id)), succeeded);
        // A copy with one flag changed, so the comparison also proves that revoking leaves the
        // other fields and the key's place in the list alone.
        APIKey revoked = first.key;
        revoked.isRevoked = true;
        QCOMPARE(awaited(service.apiKeys()), (QList<APIKey> { revoked, second.key }));
    }

    void keyVisibilityFollowsTheRole_data()
    {
        QTest::addColumn<Role>("role");
        // The numbers serve twice: n is the key with id uuid(n), and it sits at index n - 1 of the
        // seeded list.
        QTest::addColumn<QList<int>>("listed");
        QTest::addColumn<QList<int>>("revocable");

        // Keys 1 and 4 are the user's, 2 another person's, 3 nobody's.
        QTest::newRow("viewer") << Role::viewer << QList<int> { 1, 4 } << QList<int> { 1, 4 };
        QTest::newRow("editor") << Role::editor << QList<int> { 1, 4 } << QList<int> { 1, 4 };
        QTest::newRow("admin") << Role::admin << QList<int> { 1, 2, 3, 4 } << QList<int> { 1, 2, 3, 4 };
        QTest::newRow("owner") << Role::owner << QList<int> { 1, 2, 3, 4 } << QList<int> { 1, 2, 3, 4 };
    }

    void keyVisibilityFollowsTheRole()
    {
        QFETCH(Role, role);
        QFETCH(QList<int>, listed);
        QFETCH(QList<int>, revocable);

        SampleCanonService service(validKey);
        const QList<APIKey> keys { keyOf(test::uuid(1), SampleCanonService::sampleUserID()),
            keyOf(test::uuid(2), test::uuid(99)), keyOf(test::uuid(3), std::nullopt),
            keyOf(test::uuid(4), SampleCanonService::sampleUserID()) };
        for (const APIKey &key : keys)
            service.addAPIKey(key);
        SampleCanonService caller = as(service, role);

        QList<APIKey> expected;
        for (int n : listed)
            expected.append(keys.at(n - 1));
        QCOMPARE(awaited(caller.apiKeys()), expected);

        for (int n = 1; n <= 4; ++n) {
            const bool may = revocable.contains(n);
            // A key the caller may not revoke is answered with notFound, not forbidden, just like
            // the unused id 5 after the loop. A viewer thus gets success, notFound, notFound,
            // success.
            QCOMPARE(failureOf(caller.revokeAPIKey(test::uuid(n))), may ? succeeded : failed(WenloError::notFound()));
            // The service reads as owner and sees all four keys, and revoked ones stay listed, so
            // index n - 1 remains key n throughout the loop.
            QCOMPARE(awaited(service.apiKeys()).at(n - 1).isRevoked, may);
        }
        QCOMPARE(failureOf(caller.revokeAPIKey(test::uuid(5))), failed(WenloError::notFound()));
    }

    void revokingTakesTheFirstKeyTheCallerMayRevoke()
    {
        // Two keys share an id: an editor skips the one that is not theirs.
        SampleCanonService service(validKey);
        // The other person's key is stored first. A lookup by id alone would stop at it and never
        // reach the editor's own key.
        service.addAPIKey(keyOf(test::uuid(1), test::uuid(99)));
        service.addAPIKey(keyOf(test::uuid(1), SampleCanonService::sampleUserID()));
        SampleCanonService editor = as(service, Role::editor);

        QCOMPARE(failureOf(editor.revokeAPIKey(test::uuid(1))), succeeded);
        const QList<APIKey> keys = awaited(service.apiKeys());
        QCOMPARE(keys.at(0).isRevoked, false);
        QCOMPARE(keys.at(1).isRevoked, true);
    }
};

// The .moc include must follow, because a class with Q_OBJECT defined in a .cpp file needs its
// generated code compiled into that same file.
WENLO_TEST_MAIN(TestSamplePeople)
#include "tst_sample_people.moc"
