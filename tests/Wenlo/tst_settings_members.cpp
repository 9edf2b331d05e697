// The Members tab and its invite sheet: who sees and may change what, the key
// lines, the confirmations, failures in red, and a sheet whose send ends after
// it closed.

#include "PeopleFixture.h"

#include "Common/Appearance.h"
#include "Settings/ClaudeSettingsView.h"
#include "Settings/InviteSheet.h"
#include "Settings/MembersSettingsView.h"
#include "Settings/SettingsRow.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using namespace wenlo;
using namespace Qt::StringLiterals;
using test::PeopleFixture;

namespace {

// Reads one property from the widgets below `view` that carry the given object name. The result is
// sorted, so expected lists are written in alphabetical order and do not depend on row order.
// Duplicates are kept, so a row shown twice fails a comparison, and a widget without the property
// adds an empty string.
QStringList propertyOf(const QWidget &view, const QString &objectName, const char *property)
{
    QStringList values;
    for (QWidget *widget : view.findChildren<QWidget *>(objectName))
        values << widget->property(property).toString();
    values.sort();
    return values;
}

// Finds a row's button by the value stored on it, since buttons in different rows share one object
// name. QAbstractButton covers both the tool buttons with menus and the push buttons. A miss warns
// and returns null, so a caller that may be ahead of a load polls with QTRY_VERIFY before it
// dereferences the result.
QAbstractButton *buttonWith(const QWidget &view, const QString &objectName, const char *property, const QString &value)
{
    for (QAbstractButton *button : view.findChildren<QAbstractButton *>(objectName))
        if (button->property(property).toString() == value)
            return button;
    qWarning("No %s with %s", qPrintable(objectName), qPrintable(value));
    return nullptr;
}

// The tab at the settings pane's size, its first load done.
struct ShownMembers {
    // The view takes over the environment. Its size is set before show(), so the first layout
    // already has the settings pane's width.
    explicit ShownMembers(Environment env)
        : view(std::move(env))
    {
        view.resize(580, 540);
        view.show();
        test::settleEvents();
    }
    MembersSettingsView view;
};

// Null if the tab has no such label. The callers dereference the result unchecked, so the tab must
// keep the label in place and only hide it while there is no error.
QLabel *errorLine(const QWidget &view)
{
    return view.findChild<QLabel *>(QStringLiteral("membersError"));
}

// Makes a key with a fresh random id, so two keys of the same name are still different keys.
// Leaving out `used` gives a key that was never used. The role is the same for all of them,
// because the detail line under test does not show it.
APIKey key(QString name, std::optional<QUuid> user, APIKey::Kind kind, std::optional<QDateTime> used = std::nullopt)
{
    return APIKey {QUuid::createUuid(), std::move(name), user, Role::viewer, used, false, kind};
}

} // namespace

class TestSettingsMembers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, so events still queued by one
    // case are handled before the next one starts.
    void cleanup() { test::settleEvents(); }

    void whoSeesAndMayChangeWhat_data()
    {
        // `menus` holds the emails whose rows have a menu, `revocable` the names of keys with a
        // revoke button. Both are in sorted order because propertyOf sorts what it finds.
        QTest::addColumn<Role>("role");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QStringList>("revocable");
        const QStringList none;
        QTest::newRow("viewer") << Role::viewer << none << none;
        QTest::newRow("editor") << Role::editor << none << none;
        // Of the six seeded members an admin gets four menus: otto's row and the admin's own have
        // none. Backup is missing from the keys here but present in the owner's row below, and
        // "This laptop" is in neither list.
        QTest::newRow("admin: up to admins, never oneself or the key in use")
            << Role::admin
            << QStringList {u"ada@acme.example"_s, u"eddie@acme.example"_s, u"noname@acme.example"_s, u"vera@acme.example"_s}
            << QStringList {u"Claude Desktop"_s, u"Importer"_s, u"Reporting"_s};
        QTest::newRow("owner: everyone else")
            << Role::owner
            << QStringList {u"ada@acme.example"_s, u"eddie@acme.example"_s, u"noname@acme.example"_s, u"otto@acme.example"_s,
                   u"vera@acme.example"_s}
            << QStringList {u"Backup"_s, u"Claude Desktop"_s, u"Importer"_s, u"Reporting"_s};
    }

    void whoSeesAndMayChangeWhat()
    {
        QFETCH(Role, role);
        QFETCH(QStringList, menus);
        QFETCH(QStringList, revocable);
        PeopleFixture f(role);
        f.seedPeople();
        f.launch();
        ShownMembers shown(f.environment());
        const MembersSettingsView &view = shown.view;
        // Waiting for all six rows comes first, because the comparisons after it read the view
        // once and do not wait.
        QTRY_COMPARE(view.findChildren<SettingsRow *>(QStringLiteral("memberRow")).size(), 6);
        QCOMPARE(propertyOf(view, QStringLiteral("memberMenu"), "email"), menus);
        const bool manages = isAdminOrOwner(role);
        // The two sections are found for viewers too and are hidden rather than left out. Not
        // creating them for such a role would make this line dereference null.
        QCOMPARE(view.findChild<QWidget *>(QStringLiteral("invitedSection"))->isVisible(), manages);
        QCOMPARE(view.findChild<QWidget *>(QStringLiteral("keysSection"))->isVisible(), manages);
        // Viewers and editors stop here, so their `revocable` column is never compared. That they
        // can change no member is already checked by the empty `menus` list above.
        if (!manages)
            return;
        QCOMPARE(propertyOf(view, QStringLiteral("inviteRow"), "email"), QStringList {u"jonas@acme.example"_s});
        // Sessions and revoked keys are not listed.
        QCOMPARE(propertyOf(view, QStringLiteral("keyRow"), "keyName"),
            (QStringList {u"Backup"_s, u"Claude Desktop"_s, u"Importer"_s, u"Reporting"_s, u"This laptop"_s}));
        // Five keys are listed, but an owner may revoke four of them and an admin three, so a key
        // row without a revoke button is a normal case.
        QCOMPARE(propertyOf(view, QStringLiteral("revokeKey"), "keyName"), revocable);
    }

    // The fixture is launched without seedPeople(), which leaves no invitations and no keys to
    // list. The wait for the "noKeys" label also makes sure the load has ended before the missing
    // invitation rows are checked; otherwise that check could pass on a tab that has not loaded
    // yet.
    void emptyListsSayso()
    {
        PeopleFixture f(Role::admin);
        f.launch();
        ShownMembers shown(f.environment());
        QTRY_VERIFY(shown.view.findChild<QLabel *>(QStringLiteral("noKeys")));
        QVERIFY(shown.view.findChildren<SettingsRow *>(QStringLiteral("inviteRow")).isEmpty());
        QVERIFY(shown.view.findChild<QPushButton *>(QStringLiteral("inviteSomeone"))->isVisible());
    }

    void keyDetail_data()
    {
        const QUuid mira = QUuid::createUuid();
        const QUuid noName = QUuid::createUuid();
        const QList<Member> members {Member {mira, QStringLiteral("Mira"), QStringLiteral("mira@acme.example"), Role::owner},
            Member {noName, QString(), QStringLiteral("x@acme.example"), Role::viewer}};
        // A fixed moment is passed to keyDetail instead of the clock, so a key used three days
        // before it reads "used 3 days ago" on whatever day the test runs.
        const QDateTime now(QDate(2026, 3, 10), QTime(12, 0), QTimeZone::utc());
        QTest::addColumn<QList<Member>>("members");
        QTest::addColumn<APIKey>("key");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("detail");
        QTest::newRow("never used") << members << key(u"k"_s, mira, APIKey::Kind::key) << false << now
                                    << QStringLiteral("Mira · never used");
        QTest::newRow("used") << members << key(u"k"_s, mira, APIKey::Kind::key, now.addDays(-3)) << false << now
                              << QStringLiteral("Mira · used 3 days ago");
        // With an empty name the email address stands in, so the line still says whose key it is.
        QTest::newRow("a person without a name") << members << key(u"k"_s, noName, APIKey::Kind::key) << false << now
                                                 << QStringLiteral("x@acme.example · never used");
        QTest::newRow("no person") << members << key(u"k"_s, std::nullopt, APIKey::Kind::key) << false << now
                                   << QStringLiteral("Workspace setup · never used");
        // The random id matches neither member. The line then reads the same as for a key with no
        // user at all, instead of showing an id or an empty name.
        QTest::newRow("a person gone") << members << key(u"k"_s, QUuid::createUuid(), APIKey::Kind::key) << false << now
                                       << QStringLiteral("Workspace setup · never used");
        QTest::newRow("an AI tool") << members << key(u"k"_s, mira, APIKey::Kind::aiTool) << false << now
                                    << QStringLiteral("AI tool · Mira · never used");
        // Being in use wins over the rest: this key is an AI tool's and was used a day ago, yet
        // the line shows neither the "AI tool" prefix nor the age.
        QTest::newRow("this computer's, whatever its kind and use")
            << members << key(u"k"_s, mira, APIKey::Kind::aiTool, now.addDays(-1)) << true << now
            << QStringLiteral("Mira · used by this computer");
    }

    void keyDetail()
    {
        QFETCH(QList<Member>, members);
        QFETCH(APIKey, key);
        QFETCH(bool, inUse);
        QFETCH(QDateTime, now);
        QFETCH(QString, detail);
        Account account;
        // A key is the one in use when its id equals the account's keyID. The other rows get a
        // random id here, which matches no key.
        account.keyID = inUse ? key.id : QUuid::createUuid();
        QCOMPARE(MembersSettingsView::keyDetail(key, members, account, now), detail);
    }

    // Remove and revoke go through their confirmations; cancelling changes nothing.
    void confirmationsRemoveAndRevoke()
    {
        PeopleFixture f(Role::owner);
        f.seedPeople();
        f.launch();
        ShownMembers shown(f.environment());
        MembersSettingsView &view = shown.view;
        // The rows arrive with a load, and the lookup below is dereferenced at once, so the button
        // has to be there first.
        QTRY_VERIFY(buttonWith(view, QStringLiteral("memberMenu"), "email", QStringLiteral("noname@acme.example")));

        // A member without a name: the title has nothing between its words.
        auto *menu = qobject_cast<QToolButton *>(
            buttonWith(view, QStringLiteral("memberMenu"), "email", QStringLiteral("noname@acme.example")));
        // Triggering the action directly avoids popping up the menu, which would bring its own
        // window and event handling into the test.
        menu->menu()->findChild<QAction *>(QStringLiteral("removeMember"))->trigger();
        // The confirmation must open without blocking. If trigger() ran the box in a nested event
        // loop, the lines that look at it and click its buttons would not be reached while it is
        // open.
        QMessageBox *box = view.confirmation();
        QVERIFY(box && box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Remove ?"));
        box->findChild<QPushButton *>(QStringLiteral("confirmCancel"))->click();
        // Lets a request sent by mistake reach the script before the count is checked; without
        // this, a zero could just mean that it was still on its way.
        test::settleEvents();
        QCOMPARE(f.script->count(QStringLiteral("removeMember")), 0);

        menu = qobject_cast<QToolButton *>(
            buttonWith(view, QStringLiteral("memberMenu"), "email", QStringLiteral("vera@acme.example")));
        menu->menu()->findChild<QAction *>(QStringLiteral("removeMember"))->trigger();
        box = view.confirmation();
        QCOMPARE(box->text(), QStringLiteral("Remove Vera Viewer?"));
        box->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
        // The request and the update of the list are asynchronous, so the row's disappearance is
        // polled.
        QTRY_VERIFY(!propertyOf(view, QStringLiteral("memberRow"), "email").contains(u"vera@acme.example"_s));

        buttonWith(view, QStringLiteral("revokeKey"), "keyName", QStringLiteral("Importer"))->click();
        box = view.confirmation();
        // The object name shows that this is the revoke question and not a leftover of the removal
        // before it.
        QCOMPARE(box->objectName(), QStringLiteral("revokeConfirmation"));
        QCOMPARE(box->text(), QStringLiteral("Revoke Importer?"));
        box->findChild<QPushButton *>(QStringLiteral("confirmButton"))->click();
        QTRY_VERIFY(!propertyOf(view, QStringLiteral("keyRow"), "keyName").contains(u"Importer"_s));

        // Withdrawing an invitation asks nothing: this one click has to be enough for the row to
        // go.
        buttonWith(view, QStringLiteral("withdrawInvite"), "email", QStringLiteral("jonas@acme.example"))->click();
        QTRY_VERIFY(view.findChildren<SettingsRow *>(QStringLiteral("inviteRow")).isEmpty());
        QVERIFY(!view.error());
    }

    // A refused change keeps the rows and says why in red; the next success
    // clears it. A failed load at appearance shows too, and showing the tab
    // again with the server answering clears it.
    void failuresShowUntilTheNextSuccess()
    {
        PeopleFixture f(Role::owner);
        f.seedPeople();
        f.launch();
        // Set after launch() and before the tab exists, so the app starts normally and it is the
        // tab's own first load of the members that fails.
        f.script->failures.insert(QStringLiteral("members"), WenloError::unreachable(QStringLiteral("No answer.")));
        ShownMembers shown(f.environment());
        MembersSettingsView &view = shown.view;
        // error() is an optional text. It is compared with the message of an equal error, so the
        // wording is not repeated here.
        QTRY_COMPARE(view.error(), std::optional(WenloError::unreachable(QStringLiteral("No answer.")).message()));
        QVERIFY(errorLine(view)->isVisible());
        // Clearing the script's failures changes nothing in the view by itself. The error goes
        // only once hiding and showing the tab has started a new load and that load has succeeded.
        f.script->failures.clear();
        view.hide();
        view.show();
        QTRY_VERIFY(!view.error());
        QVERIFY(!errorLine(view)->isVisible());

        QTRY_VERIFY(buttonWith(view, QStringLiteral("withdrawInvite"), "email", QStringLiteral("jonas@acme.example")));
        // Only the withdrawal is refused from here on; the lists themselves were loaded without
        // error just before.
        f.script->failures.insert(QStringLiteral("revokeInvite"), WenloError::forbidden());
        buttonWith(view, QStringLiteral("withdrawInvite"), "email", QStringLiteral("jonas@acme.example"))->click();
        QTRY_VERIFY(view.error());
        QCOMPARE(errorLine(view)->text(), WenloError::forbidden().message());
        // The row has to survive the refusal, because the retry below clicks its button again.
        QCOMPARE(propertyOf(view, QStringLiteral("inviteRow"), "email"), QStringList {u"jonas@acme.example"_s});
        f.script->failures.clear();
        buttonWith(view, QStringLiteral("withdrawInvite"), "email", QStringLiteral("jonas@acme.example"))->click();
        QTRY_VERIFY(view.findChildren<SettingsRow *>(QStringLiteral("inviteRow")).isEmpty());
        QVERIFY(!view.error());
    }

    void theSheetOffersRolesUpToMine_data()
    {
        // The offered roles are compared in order, from the least to the most powerful, and end
        // with the inviter's own role.
        QTest::addColumn<Role>("maxRole");
        QTest::addColumn<QList<Role>>("offered");
        QTest::newRow("admin") << Role::admin << QList<Role> {Role::viewer, Role::editor, Role::admin};
        QTest::newRow("owner") << Role::owner << QList<Role> {Role::viewer, Role::editor, Role::admin, Role::owner};
    }

    void theSheetOffersRolesUpToMine()
    {
        QFETCH(Role, maxRole);
        QFETCH(QList<Role>, offered);
        // The sheet is handed its send action as a coroutine. This one ends at once and does
        // nothing, since the test never sends.
        InviteSheet sheet(maxRole, [](QString, Role) -> QCoro::Task<> { co_return; });
        QCOMPARE(sheet.offeredRoles(), offered);
        // Editor is preselected whatever the highest role is, so it has to be among the offered
        // roles in both rows.
        QCOMPARE(sheet.role(), Role::editor);
    }

    void inviteWantsAnAt_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("no @") << QStringLiteral("ingrid.acme.example") << false;
        // The button asks for an "@" and nothing more: a lone "@" is enough to enable it, while an
        // address without one is not.
        QTest::newRow("only @") << QStringLiteral("@") << true;
        QTest::newRow("an address") << QStringLiteral("ingrid@acme.example") << true;
    }

    void inviteWantsAnAt()
    {
        QFETCH(QString, email);
        QFETCH(bool, enabled);
        InviteSheet sheet(Role::owner, [](QString, Role) -> QCoro::Task<> { co_return; });
        // Typing goes through the field's own key handling, as a user's input would. For the empty
        // row it types nothing, so that row checks the state in which the sheet opens.
        QTest::keyClicks(sheet.emailField(), email);
        QCOMPARE(sheet.inviteButton()->isEnabled(), enabled);
    }

    // The sheet sends the address as typed; the tab's action trims it, the
    // sheet closes and the invitation is listed.
    void invitingThroughTheTab()
    {
        PeopleFixture f(Role::owner);
        f.launch();
        ShownMembers shown(f.environment());
        MembersSettingsView &view = shown.view;
        QTRY_VERIFY(view.findChild<QPushButton *>(QStringLiteral("inviteSomeone")));
        view.findChild<QPushButton *>(QStringLiteral("inviteSomeone"))->click();
        // The guarded pointer turns null when the sheet is deleted. The wait for `!sheet` below
        // therefore demands that the sheet is really destroyed after sending and not merely
        // hidden.
        QPointer<InviteSheet> sheet = view.inviteSheet();
        QVERIFY(sheet && sheet->isVisible());
        QTest::keyClicks(sheet->emailField(), QStringLiteral("  new@acme.example "));
        // The role is picked by its label, so the test does not depend on its position in the box.
        sheet->roleBox()->setCurrentIndex(sheet->roleBox()->findText(roleLabel(Role::admin)));
        QTest::mouseClick(sheet->inviteButton(), Qt::LeftButton);
        QTRY_VERIFY(!sheet);
        QVERIFY(!view.inviteSheet());
        // The address was typed with two spaces before it and one after it. The row shows it
        // without them, which proves the trimming.
        QTRY_COMPARE(propertyOf(view, QStringLiteral("inviteRow"), "email"), QStringList {u"new@acme.example"_s});
        // No people were seeded, so the first invitation is the one just sent. Admin is not the
        // preselected role, so this also shows that the choice in the box reached the server.
        QCOMPARE(f.app->invites().first().role, Role::admin);
    }

    // A refusal keeps the sheet with what was typed; field problems read as one line.
    void aRefusalKeepsTheSheet()
    {
        QString sentEmail;
        int sends = 0;
        // The sheet is declared after the variables that the lambda captures by reference, so it
        // is destroyed before them.
        InviteSheet sheet(Role::owner, [&](QString email, Role) -> QCoro::Task<> {
            ++sends;
            sentEmail = email;
            throw WenloError::invalid({FieldIssue {QStringLiteral("email"), QStringLiteral("Not an address.")},
                FieldIssue {QStringLiteral("role"), QStringLiteral("Not a role.")}});
            // Never reached, but it makes the lambda a coroutine. Without it the exception would
            // leave the call itself instead of being delivered when the sheet awaits the task.
            co_return;
        });
        sheet.show();
        QTest::keyClicks(sheet.emailField(), QStringLiteral(" a@b "));
        // Index 0 is the viewer role, unlike the preselected editor, so the check of role() at the
        // end shows that the choice was kept and not reset.
        sheet.roleBox()->setCurrentIndex(0);
        QTest::mouseClick(sheet.inviteButton(), Qt::LeftButton);
        QTRY_VERIFY(!sheet.isWorking());
        // isWorking() is also false before anything is sent, so the count proves that the wait
        // above ended after a send and not before one.
        QCOMPARE(sends, 1);
        QCOMPARE(sentEmail, QStringLiteral(" a@b "));
        QVERIFY(sheet.isVisible());
        // Both field messages appear in the order they were given, joined by one space and without
        // the names of their fields.
        QCOMPARE(sheet.errorLine()->text(), QStringLiteral("Not an address. Not a role."));
        QCOMPARE(sheet.emailField()->text(), QStringLiteral(" a@b "));
        QCOMPARE(sheet.role(), Role::viewer);
        QVERIFY(sheet.inviteButton()->isEnabled());
    }

    // A send that ends after its sheet was cancelled closes nothing and
    // writes into nothing: the sheet opened since stays as it is.
    void aLateSendLeavesANewerSheetAlone_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("succeeds") << false;
        QTest::newRow("fails") << true;
    }

    void aLateSendLeavesANewerSheetAlone()
    {
        QFETCH(bool, fails);
        PeopleFixture f(Role::owner);
        f.launch();
        ShownMembers shown(f.environment());
        MembersSettingsView &view = shown.view;
        // Calls to createInvite wait at this gate until open(). That makes it certain that the
        // first sheet is cancelled while its send is still running.
        test::Gate &held = f.script->hold(QStringLiteral("createInvite"));
        // The failure is registered before the send, yet in this row too the call has to wait at
        // the gate, so the error arrives only after the second sheet is open.
        if (fails)
            f.script->failures.insert(QStringLiteral("createInvite"), WenloError::conflict(QStringLiteral("Taken.")));
        view.openInviteSheet();
        QPointer<InviteSheet> first = view.inviteSheet();
        QTest::keyClicks(first->emailField(), QStringLiteral("late@acme.example"));
        QTest::mouseClick(first->inviteButton(), Qt::LeftButton);
        // Cancelling any sooner could close the sheet before its request had started, and there
        // would be no late answer to test.
        QTRY_COMPARE(held.waiting(), 1);
        first->findChild<QPushButton *>(QStringLiteral("inviteCancel"))->click();
        view.openInviteSheet();
        QPointer<InviteSheet> second = view.inviteSheet();
        QVERIFY(second && second != first);
        // Half an address, so that an emptied or replaced field would be noticed afterwards.
        QTest::keyClicks(second->emailField(), QStringLiteral("next@"));

        held.open();
        // After a success the tab loads the invitations again, so this waits for a count above 1.
        // In the failing row the expected value is false and the comparison can pass at once;
        // there it is the settling on the next line that gives the late error time to arrive.
        QTRY_COMPARE(f.script->count(QStringLiteral("invites")) > 1, !fails);
        test::settleEvents();
        QVERIFY(second && second->isVisible());
        // The tab must still regard the second sheet as its open one. A late success that cleared
        // this pointer would leave a visible sheet the tab no longer knows about.
        QCOMPARE(view.inviteSheet(), second.data());
        QVERIFY(!second->isWorking());
        QVERIFY(second->errorLine()->isHidden());
        QCOMPARE(second->emailField()->text(), QStringLiteral("next@"));
        second->reject();
    }

    // The questions before removing someone, revoking a key and
    // disconnecting an AI tool are wide enough to read their message in one
    // or two lines, in light and dark.
    void confirmationsReadInTwoLines_data()
    {
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<Appearance>("appearance");
        // Three questions in two appearances make six rows. The names are the boxes' object names,
        // which the test uses both to choose the question and to check that the right box opened.
        for (const char *name : {"removeConfirmation", "revokeConfirmation", "disconnectConfirmation"}) {
            QTest::addRow("%s-light", name) << QString::fromLatin1(name) << Appearance::light;
            QTest::addRow("%s-dark", name) << QString::fromLatin1(name) << Appearance::dark;
        }
    }

    void confirmationsReadInTwoLines()
    {
        QFETCH(QString, confirmation);
        QFETCH(Appearance, appearance);
        PeopleFixture f(Role::owner);
        f.seedPeople();
        // This computer's key makes "Claude Desktop" one of my own tools.
        f.sample->addAPIKey(APIKey {QUuid::createUuid(), QStringLiteral("Claude Desktop"),
            SampleCanonService::sampleUserID(), Role::owner, std::nullopt, false, APIKey::Kind::aiTool});
        f.launch();
        applyAppearance(appearance);
        // The appearance applies to the whole application, and a failing QVERIFY returns from the
        // function early. The guard restores light on that path as well, so later tests do not run
        // in dark.
        const auto light = qScopeGuard([] { applyAppearance(Appearance::light); });
        QMessageBox *box = nullptr;
        // Owns whichever tab is built below, so the tab stays alive while its box is examined and
        // is deleted on an early return too.
        std::unique_ptr<QWidget> tab;
        if (confirmation == u"disconnectConfirmation") {
            auto *claude = new ClaudeSettingsView(f.environment());
            tab.reset(claude);
            claude->resize(580, 540);
            claude->show();
            QPushButton *disconnect = nullptr;
            // The assignment sits inside the polled condition, so the button found by the
            // successful try is the one clicked next.
            QTRY_VERIFY((disconnect = claude->findChild<QPushButton *>(QStringLiteral("disconnectTool"))));
            disconnect->click();
            box = claude->confirmation();
        } else {
            auto *members = new MembersSettingsView(f.environment());
            tab.reset(members);
            members->resize(580, 540);
            members->show();
            // The loops below go through the app's lists once, so both must be loaded by then.
            // More than one member is required because a list of one could not hold both the owner
            // and vera.
            QTRY_VERIFY(f.app->members().size() > 1 && !f.app->apiKeys().isEmpty());
            if (confirmation == u"removeConfirmation") {
                // The question is opened directly instead of through the row's menu, as only the
                // size and look of the box matter here. If nobody matched, no question would be
                // asked and the checks after the branches would fail.
                for (const Member &member : f.app->members())
                    if (member.id == f.vera)
                        members->confirmRemoval(member);
            } else {
                for (const APIKey &key : f.app->apiKeys())
                    if (key.name == u"Importer")
                        members->confirmRevocation(key);
            }
            box = members->confirmation();
        }
        QVERIFY(box);
        QCOMPARE(box->objectName(), confirmation);
        // The width measured below is only meaningful once the box has been laid out and shown.
        QTRY_VERIFY(box->isVisible());
        test::screenshot(*box, confirmation + (appearance == Appearance::dark ? u"-dark"_s : u"-light"_s));
        const QStringList cut = test::cutButtons(*box);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"\n"_s)));
        // This is the object name Qt itself gives to the informative text inside a QMessageBox. It
        // is not set by the views, so a change within Qt would show up as a failure here.
        auto *message = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
        QVERIFY(message);
        const QFontMetrics metrics(message->font());
        // Wraps the text at the label's present width and divides the height by the line spacing.
        // With a spacing of 16 px, a text 32 px high counts as 2 lines and passes, while 48 px
        // gives 3 and fails.
        const int lines = metrics.boundingRect(message->contentsRect(), Qt::TextWordWrap, message->text()).height()
            / metrics.lineSpacing();
        QVERIFY2(lines <= 2, qPrintable(QStringLiteral("%1 lines at %2 px: %3").arg(lines).arg(message->width()).arg(message->text())));
        box->reject();
    }

    void screenshots()
    {
        // An owner and a viewer show the tab's two extremes: with menus, invitations and keys, and
        // with the bare list of members.
        for (const Role role : {Role::owner, Role::viewer}) {
            PeopleFixture f(role);
            f.seedPeople();
            f.launch();
            ShownMembers shown(f.environment());
            QTRY_COMPARE(shown.view.findChildren<SettingsRow *>(QStringLiteral("memberRow")).size(), 6);
            const QString name = QStringLiteral("settings-members-") + wireString(role);
            test::screenshot(shown.view, name, QSize(580, 540));
            applyAppearance(Appearance::dark);
            test::screenshot(shown.view, name + QStringLiteral("-dark"), QSize(580, 540));
            applyAppearance(Appearance::light);
        }
        // This send always fails, so the same sheet can be pictured first as filled in and then
        // with its error.
        InviteSheet sheet(Role::owner, [](QString, Role) -> QCoro::Task<> {
            throw WenloError::conflict(QStringLiteral("Someone with that email address is already invited."));
            co_return;
        });
        QTest::keyClicks(sheet.emailField(), QStringLiteral("jonas@acme.example"));
        test::screenshot(sheet, QStringLiteral("invite-sheet"));
        // Starts the send without a click. The wait after it lets the refusal arrive, so the next
        // picture shows the error and not the working state.
        sheet.send();
        QTRY_VERIFY(!sheet.isWorking());
        test::screenshot(sheet, QStringLiteral("invite-sheet-error"));
        applyAppearance(Appearance::dark);
        test::screenshot(sheet, QStringLiteral("invite-sheet-error-dark"));
        applyAppearance(Appearance::light);
    }
};

WENLO_WIDGET_TEST_MAIN(TestSettingsMembers)
#include "tst_settings_members.moc"
