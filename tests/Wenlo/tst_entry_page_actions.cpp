/*
 * Checks what the entry page offers around its document: the toolbar and menu by role, archiving,
 * visibility, revising in a conversation, the sheet for changing the type, and the history pane.
 * The helpers turn menus and buttons into lists of object names, so one comparison covers what is
 * offered and what is left out. Where stored() comes before the page, the entry is already in the
 * model and the first checks need no waiting. Actions then go through the app model, and the tests
 * wait for the model, the status line or the menu to follow. The last test starts the whole
 * application instead of a fixture.
 */
#include "EntryPageFixture.h"

#include "Entries/HistoryView.h"
#include "Shell/WenloApp.h"
#include "WenloKit/Domain/WenloError.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMenuBar>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace wenlo;
using test::EntryPageFixture;
using test::ShownPage;
using test::Who;

namespace {

// Null when the menu has no such item, which is how the tests tell Archive from Restore. Look an
// item up again after each action and don't keep the pointer, since the menu's items change with
// the entry.
QAction *menuItem(const EntityDetailView &page, const char *name)
{
    return page.moreMenu()->findChild<QAction *>(QString::fromLatin1(name));
}

// An action that opens a submenu is listed by the submenu's object name, which is how
// visibilityMenu gets into the result. Separators are left out, so moving one breaks no
// comparison.
QStringList menuNames(const EntityDetailView &page)
{
    QStringList names;
    for (const QAction *action : page.moreMenu()->actions()) {
        if (action->isSeparator())
            continue;
        names << (action->menu() ? action->menu()->objectName() : action->objectName());
    }
    return names;
}

// Marks the checked choice with a star, so one list tells which choices are offered, in which
// order, and which is in force. Without a visibility menu the list is empty, so tests that take
// its first element need the menu to be there.
QStringList visibilityChoices(const EntityDetailView &page)
{
    QStringList names;
    if (const auto *menu = page.moreMenu()->findChild<QMenu *>(QStringLiteral("visibilityMenu")))
        for (const QAction *action : menu->actions())
            names << action->objectName() + (action->isChecked() ? QStringLiteral("*") : QString());
    return names;
}

// The names of the toolbar items a user sees, in order.
QStringList toolbarItems(const EntityDetailView &page)
{
    // The order comes from the list below, not from the positions on screen. A new toolbar button
    // has to be added to it before these tests can notice it.
    QStringList names;
    for (const char *name : {"reviewChanges", "editEntry", "reviseEntry", "historyToggle", "moreActions"})
        if (test::toolButton(page, name)->isVisible())
            names << QString::fromLatin1(name);
    return names;
}

QComboBox *picker(QDialog &sheet)
{
    return sheet.findChild<QComboBox *>(QStringLiteral("typePicker"));
}

// Goes by the type key stored with each item, not by the name shown.
void chooseType(QDialog &sheet, const QString &key)
{
    QComboBox *box = picker(sheet);
    // findData returns -1 for a key that isn't offered, and setCurrentIndex(-1) then leaves the
    // picker with no choice at all.
    box->setCurrentIndex(box->findData(key));
}

} // namespace

// No test relies on another: seventeen build a fixture of their own and the last one its own
// application, so each can be run alone.
class TestEntryPageActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Pages, menus and sheets of the finished test may still have events queued, and these must
    // not reach into the next one.
    void cleanup() { test::settleEvents(); }

    // MARK: Toolbar and menu by role

    void theToolbarAndMenuFollowTheRole_data()
    {
        // Role and place decide separately. Whoever can change things without approval gets the
        // full menu; an editor who needs approval has neither type change nor archive. Beside a
        // conversation the buttons for revising and history are missing, while the owner's menu
        // stays complete.
        QTest::addColumn<Who>("who");
        QTest::addColumn<bool>("showsHistory");
        QTest::addColumn<QStringList>("toolbar");
        QTest::addColumn<QStringList>("menu");
        const QStringList all {QStringLiteral("verifyEntryItem"), QStringLiteral("visibilityMenu"),
            QStringLiteral("changeTypeItem"), QStringLiteral("archiveItem")};
        const QStringList editing {QStringLiteral("verifyEntryItem"), QStringLiteral("visibilityMenu")};
        const QStringList items {QStringLiteral("editEntry"), QStringLiteral("reviseEntry"),
            QStringLiteral("historyToggle"), QStringLiteral("moreActions")};
        QTest::newRow("owner") << Who::owner << true << items << all;
        QTest::newRow("owner beside a conversation")
            << Who::owner << false << QStringList {QStringLiteral("editEntry"), QStringLiteral("moreActions")} << all;
        QTest::newRow("editor") << Who::editor << true << items << editing;
        QTest::newRow("editor without approval") << Who::editorWithoutApproval << true << items << all;
        // A viewer has no moreActions button, so the menu column is empty, and the test takes that
        // as a sign to skip the menu.
        QTest::newRow("viewer") << Who::viewer << true << QStringList {QStringLiteral("historyToggle")} << QStringList();
        QTest::newRow("viewer beside a conversation") << Who::viewer << false << QStringList() << QStringList();
    }
    void theToolbarAndMenuFollowTheRole()
    {
        QFETCH(Who, who);
        QFETCH(bool, showsHistory);
        QFETCH(QStringList, toolbar);
        QFETCH(QStringList, menu);
        EntryPageFixture f(who);
        f.stored(f.seed.empty);
        ShownPage shown(f.environment(), f.seed.empty, showsHistory);
        QCOMPARE(toolbarItems(shown.page), toolbar);
        if (!menu.isEmpty())
            QCOMPARE(menuNames(shown.page), menu);
        // Compared in every row, also where the button is hidden: the tooltip doesn't depend on
        // the role.
        QCOMPARE(test::toolButton(shown.page, "editEntry")->toolTip(),
            QStringLiteral("Edit the entry in place. Saving creates a new version."));
        QCOMPARE(test::toolButton(shown.page, "historyToggle")->toolTip(), QStringLiteral("Show version history"));
    }

    void aWaitingChangeBlocksTheTypeChange()
    {
        EntryPageFixture f;
        f.stored(f.seed.changed);
        ShownPage shown(f.environment(), f.seed.changed);
        // The helper asks for reviewChanges before the others, so finding it in first place means
        // that it is visible.
        QCOMPARE(toolbarItems(shown.page).first(), QStringLiteral("reviewChanges"));
        QAction *change = menuItem(shown.page, "changeTypeItem");
        // The item stays in the menu but is switched off, and its tooltip gives the reason.
        QVERIFY(!change->isEnabled());
        QCOMPARE(change->toolTip(), QStringLiteral("Review the waiting changes first"));
    }

    void archivingAndRestoringFollowTheModel()
    {
        EntryPageFixture f;
        f.stored(f.seed.empty);
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        QCOMPARE(menuItem(page, "changeTypeItem")->toolTip(),
            QStringLiteral("Make this entry another kind, e.g. a policy into a playbook"));
        menuItem(page, "archiveItem")->trigger();
        QTRY_VERIFY(test::labelText(page, "statusLine").endsWith(QStringLiteral(" · Archived")));
        // The archive and restore items replace each other in the menu. Each is looked up afresh
        // and waited for, since the menu is brought up to date after the model has changed.
        QTRY_VERIFY(menuItem(page, "restoreItem"));
        // An archived entry can't be edited, revised or given another type. Restoring it, on the
        // same page, turns editing on again.
        QVERIFY(!test::toolButton(page, "editEntry")->isEnabled());
        QVERIFY(!test::toolButton(page, "reviseEntry")->isEnabled());
        QVERIFY(!menuItem(page, "changeTypeItem")->isEnabled());
        QVERIFY(!menuItem(page, "archiveItem"));
        menuItem(page, "restoreItem")->trigger();
        QTRY_VERIFY(menuItem(page, "archiveItem"));
        QVERIFY(!test::labelText(page, "statusLine").contains(QStringLiteral("Archived")));
        QVERIFY(test::toolButton(page, "editEntry")->isEnabled());
    }

    void confirmingAccuracyShowsWhenItWasChecked()
    {
        EntryPageFixture f;
        f.stored(f.seed.empty);
        ShownPage shown(f.environment(), f.seed.empty);
        // The starting point: the entry hasn't been confirmed yet, so the date is that of its last
        // update. Afterwards "Verified" must take the place of "Updated", not stand beside it.
        QVERIFY(test::labelText(shown.page, "statusLine").contains(QStringLiteral("Updated ")));
        menuItem(shown.page, "verifyEntryItem")->trigger();
        QTRY_VERIFY(test::labelText(shown.page, "statusLine").contains(QStringLiteral("Verified ")));
        QVERIFY(!test::labelText(shown.page, "statusLine").contains(QStringLiteral("Updated ")));
    }

    void aFailedActionGoesToTheLibrarysAlert()
    {
        EntryPageFixture f;
        f.stored(f.seed.empty);
        ShownPage shown(f.environment(), f.seed.empty);
        // Archiving goes out as updateEntity, so that is the call to fail.
        f.script->failures.insert(QStringLiteral("updateEntity"), WenloError::unreachable(QStringLiteral("Offline.")));
        menuItem(shown.page, "archiveItem")->trigger();
        // The entry isn't being written, so there is no writing bar to carry the message. The
        // failure goes to the app's actionError.
        QTRY_VERIFY(f.app->actionError());
        QVERIFY(f.app->actionError()->contains(QStringLiteral("Offline.")));
    }

    // MARK: Visibility

    void visibilityChoicesDependOnRoleClearanceAndType_data()
    {
        // In each row the entry starts out visible to the company, hence the star there. An editor
        // isn't offered the choice for admins, and an entry of a singleton type can't be made
        // private, not even by an owner.
        QTest::addColumn<Who>("who");
        QTest::addColumn<bool>("singleton");
        QTest::addColumn<QStringList>("choices");
        QTest::newRow("owner") << Who::owner << false
                               << QStringList {QStringLiteral("visibility-company*"), QStringLiteral("visibility-admins"),
                                      QStringLiteral("visibility-onlyMe")};
        QTest::newRow("editor") << Who::editor << false
                                << QStringList {QStringLiteral("visibility-company*"), QStringLiteral("visibility-onlyMe")};
        QTest::newRow("owner, singleton type")
            << Who::owner << true << QStringList {QStringLiteral("visibility-company*"), QStringLiteral("visibility-admins")};
    }
    void visibilityChoicesDependOnRoleClearanceAndType()
    {
        QFETCH(Who, who);
        QFETCH(bool, singleton);
        QFETCH(QStringList, choices);
        EntryPageFixture f(who);
        QUuid id = f.seed.empty;
        if (singleton) {
            // The sample data must contain this type and at least one entry of it. Both are
            // checked first, because reading an empty optional or taking first() of an empty list
            // is not allowed.
            const std::optional<EntityType> mission = f.app->entityType(QStringLiteral("mission"));
            QVERIFY(mission && mission->isSingleton);
            const QList<Entity> missions = test::awaited(f.app->loadEntities(QStringLiteral("mission")));
            QVERIFY(!missions.isEmpty());
            id = missions.first().id;
        }
        f.stored(id);
        ShownPage shown(f.environment(), id);
        QCOMPARE(visibilityChoices(shown.page), choices);
    }

    void sharingAPrivateEntryAsksAnEditorFirst()
    {
        EntryPageFixture f(Who::editor);
        Entity mine = test::seedEntry(QString::fromUtf16(test::EntrySeed::typeKey), QStringLiteral("My draft plan"), {}, 2);
        // Set before the entry is inserted, so the page opens with onlyMe in force and choosing
        // the company is a real change.
        mine.isPrivate = true;
        f.sample->insertEntity(mine, {test::seedVersion(mine, 1, VersionState::approved, {}, {}, 1)});
        f.stored(mine.id);
        ShownPage shown(f.environment(), mine.id);
        EntityDetailView &page = shown.page;
        // The same choice again sends nothing.
        page.moreMenu()->findChild<QAction *>(QStringLiteral("visibility-onlyMe"))->trigger();
        // For an editor, sharing means a review, so this only brings up a question. Nothing may be
        // sent until it is answered.
        page.moreMenu()->findChild<QAction *>(QStringLiteral("visibility-company"))->trigger();
        QTRY_VERIFY(page.shareConfirmation());
        QMessageBox *dialog = page.shareConfirmation();
        QCOMPARE(dialog->text(), QStringLiteral("Send it for review?"));
        QCOMPARE(dialog->windowModality(), Qt::WindowModal);
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("shareCancel")), Qt::LeftButton);
        QTRY_VERIFY(!page.shareConfirmation());
        test::settleEvents();
        // Zero covers two things at once: choosing the visibility already in force, and cancelling
        // the question.
        QCOMPARE(f.script->count(QStringLiteral("updateEntity")), 0);

        page.moreMenu()->findChild<QAction *>(QStringLiteral("visibility-company"))->trigger();
        QTRY_VERIFY(page.shareConfirmation());
        QTest::mouseClick(page.shareConfirmation()->findChild<QPushButton *>(QStringLiteral("shareSend")), Qt::LeftButton);
        QTRY_VERIFY(!f.app->latest().value(mine.id).isPrivate);
        // Exactly one call for the whole test, namely the confirmed one. The question can be asked
        // again after a cancel without sending anything twice.
        QCOMPARE(f.script->count(QStringLiteral("updateEntity")), 1);
        QTRY_VERIFY(!page.shareConfirmation());
    }

    void anOwnerSharesWithoutBeingAskedAndRestrictionIsLifted()
    {
        EntryPageFixture f;
        f.stored(f.seed.privateEntry);
        ShownPage shown(f.environment(), f.seed.privateEntry);
        EntityDetailView &page = shown.page;
        // An owner's change takes effect without review, so there is nothing to ask and the change
        // goes out directly.
        page.setVisibility(EntryVisibility::company, false);
        QVERIFY(!page.shareConfirmation());
        QTRY_VERIFY(!f.app->latest().value(f.seed.privateEntry).isPrivate);
        const Entity shared = f.app->latest().value(f.seed.privateEntry);
        // The entry was restricted besides being private. Clearing isPrivate alone would leave
        // that restriction in place, so sharing with the company also has to set the sensitivity
        // to internal.
        QCOMPARE(shared.sensitivity, Sensitivity::internal);
        // The menu follows the model, so its check mark may move a moment after the entry has
        // changed.
        QTRY_COMPARE(visibilityChoices(page).first(), QStringLiteral("visibility-company*"));
        // Making it private again never asks.
        page.setVisibility(EntryVisibility::onlyMe, false);
        QVERIFY(!page.shareConfirmation());
        QTRY_VERIFY(f.app->latest().value(f.seed.privateEntry).isPrivate);
    }

    void aRefusedVisibilityChangeSaysWhoMayMakeIt_data()
    {
        // Carried as an int and turned back into an EntryVisibility in the test. Both rows run as
        // the same user and get the same refusal, so the wording depends on the choice alone.
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("message");
        QTest::newRow("only me") << int(EntryVisibility::onlyMe)
                                 << QStringLiteral("Only the person responsible for this entry can make it visible to "
                                                   "themselves only.");
        QTest::newRow("admins") << int(EntryVisibility::admins)
                                << QStringLiteral("Only admins and owners can change who can see this entry.");
    }
    void aRefusedVisibilityChangeSaysWhoMayMakeIt()
    {
        QFETCH(int, choice);
        QFETCH(QString, message);
        EntryPageFixture f;
        f.stored(f.seed.empty);
        ShownPage shown(f.environment(), f.seed.empty);
        // The page offers both choices to this user, so the refusal has to come from the service.
        f.script->failures.insert(QStringLiteral("updateEntity"), WenloError::forbidden());
        // Item names are built from the wire name of the choice, so onlyMe gives
        // visibility-onlyMe.
        const QString name = QStringLiteral("visibility-") + wireString(EntryVisibility(choice));
        shown.page.moreMenu()->findChild<QAction *>(name)->trigger();
        QTRY_COMPARE(f.app->actionError(), message);
        // The refused choice does not stay checked.
        QTRY_COMPARE(visibilityChoices(shown.page).first(), QStringLiteral("visibility-company*"));
        // Qt checks a checkable action as soon as it is triggered, before the service has
        // answered. After a refusal the page must therefore put the mark back on the old choice.
        QVERIFY(!visibilityChoices(shown.page).contains(name + u'*'));
    }

    // MARK: Revising with the assistant

    void reviseStartsAFreshTalkAndWaitsWhileWenloReplies()
    {
        EntryPageFixture f;
        f.allowClaude();
        f.stored(f.seed.empty);
        ShownPage shown(f.environment(), f.seed.empty);
        EntityDetailView &page = shown.page;
        QToolButton *revise = test::toolButton(page, "reviseEntry");
        QVERIFY(revise->isEnabled());
        QCOMPARE(revise->toolTip(), QStringLiteral("Wenlo reads it, asks what has changed and drafts a new version for review"));
        QTest::mouseClick(revise, Qt::LeftButton);
        // The click both opens the conversation and sends its first message; the user types
        // nothing.
        QTRY_COMPARE(test::userTexts(*f.conversation), QStringList {QStringLiteral("Let's write a new version of “Blank Ltd”.")});
        QCOMPARE(f.app->selection(), SidebarItem::conversation());
        QTRY_VERIFY(!f.conversation->canSend());
        // The button is off for as long as the conversation can't take another message. The reply
        // stays open until the test calls finishTurn, so this state lasts.
        QTRY_VERIFY(!revise->isEnabled());
        QCOMPARE(revise->toolTip(), QStringLiteral("Wenlo is still replying"));
        QTRY_VERIFY(!f.conversationEngine.channels.isEmpty() && !f.conversationEngine.channels.first()->sent.isEmpty());
        // The visible sentence names only the title. The id goes along in what is sent to the
        // engine, so the right entry is meant even when two share a title.
        QVERIFY(f.conversationEngine.channels.first()->sent.first().contains(
            f.seed.empty.toString(QUuid::WithoutBraces)));

        // Once the reply is over, a second revision starts a new conversation.
        f.conversationEngine.channels.first()->finishTurn();
        QTRY_VERIFY(revise->isEnabled());
        QTest::mouseClick(revise, Qt::LeftButton);
        // A second channel and a conversation with just one sentence show that the first talk
        // wasn't continued. Had it been, there would be one channel and two such sentences.
        QTRY_COMPARE(f.conversationEngine.channels.size(), 2);
        QCOMPARE(test::userTexts(*f.conversation), QStringList {QStringLiteral("Let's write a new version of “Blank Ltd”.")});
    }

    // MARK: Change type sheet

    void changingTypeShowsWhatCarriesOverAndMovesTheEntry()
    {
        EntryPageFixture f;
        f.stored(f.seed.routine);
        ShownPage shown(f.environment(), f.seed.routine);
        EntityDetailView &page = shown.page;
        menuItem(page, "changeTypeItem")->trigger();
        QTRY_VERIFY(page.changeTypeSheet());
        QDialog &sheet = *page.changeTypeSheet();
        QCOMPARE(sheet.windowModality(), Qt::WindowModal);
        QCOMPARE(test::labelText(sheet, "changeTypeTitle"), QStringLiteral("Change “Weekly account check” to another type"));
        QCOMPARE(test::labelText(sheet, "typePickerLabel"), QStringLiteral("From Routine to"));
        QCOMPARE(picker(sheet)->itemText(0), QStringLiteral("Choose…"));
        // The entry's current type isn't offered, so looking it up gives -1. The first item is
        // only a prompt and can't be confirmed.
        QCOMPARE(picker(sheet)->findData(QStringLiteral("routine")), -1);
        QPushButton *change = test::pushButton(sheet, "changeTypeConfirm");
        QVERIFY(!change->isEnabled());
        // Return does nothing while there is no preview.
        QTest::keyClick(&sheet, Qt::Key_Return);
        QVERIFY(sheet.isVisible());

        // Choosing a type asks for a preview, and it is the arrival of that preview that enables
        // the button.
        chooseType(sheet, QStringLiteral("metric"));
        QTRY_VERIFY(change->isEnabled());
        QVERIFY(sheet.findChild<QWidget *>(QStringLiteral("typePreview"))->isVisible());
        // Both of the routine's fields go into the notes of a metric.
        QVERIFY(test::labelText(sheet, "previewMovedText").startsWith(QStringLiteral("Moved into notes: ")));
        // The word joins the names of two fields, so the sentence must list both. With both moved,
        // none is left for the row of kept fields, which is hidden.
        QVERIFY(test::labelText(sheet, "previewMovedText").contains(QStringLiteral(" and ")));
        QVERIFY(sheet.findChild<QWidget *>(QStringLiteral("previewKept"))->isHidden());

        // A failure keeps the sheet open with the preview; a retry closes it.
        f.script->failures.insert(QStringLiteral("changeEntityType"), WenloError::forbidden());
        QTest::mouseClick(change, Qt::LeftButton);
        QTRY_VERIFY(sheet.findChild<QWidget *>(QStringLiteral("typeChangeError"))->isVisible());
        QVERIFY(change->isEnabled());
        QVERIFY(sheet.findChild<QWidget *>(QStringLiteral("typePreview"))->isVisible());
        QCOMPARE(f.app->latest().value(f.seed.routine).typeKey, QStringLiteral("routine"));
        f.script->failures.clear();
        // The preview still belongs to the chosen type, so the retry needs no new choice. Until it
        // succeeds the entry keeps its old type, as just checked.
        QTest::mouseClick(change, Qt::LeftButton);
        QTRY_VERIFY(!page.changeTypeSheet());
        QCOMPARE(f.app->latest().value(f.seed.routine).typeKey, QStringLiteral("metric"));
        QTRY_COMPARE(test::labelText(page, "typeName"), QStringLiteral("Metric"));
    }

    // Return on the focused Cancel cancels; in the picker it changes the type.
    void returnInTheChangeTypeSheetPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("typeAfter");
        QTest::newRow("Cancel") << "changeTypeCancel" << "routine";
        QTest::newRow("the picker") << "typePicker" << "metric";
    }
    void returnInTheChangeTypeSheetPressesTheFocusedButton()
    {
        QFETCH(QString, focused);
        QFETCH(QString, typeAfter);
        EntryPageFixture f;
        ShownPage shown(f.environment(), f.seed.routine);
        shown.page.openChangeType();
        QTRY_VERIFY(shown.page.changeTypeSheet());
        // The page lets go of the sheet when it closes. A QPointer becomes null if the dialog is
        // deleted, where a plain pointer would dangle.
        QPointer<QDialog> sheet = shown.page.changeTypeSheet();
        chooseType(*sheet, QStringLiteral("metric"));
        // Waited for in both rows. In the Cancel row this matters most: Return has to cancel even
        // though the confirm button is ready to be pressed.
        QTRY_VERIFY(test::pushButton(*sheet, "changeTypeConfirm")->isEnabled());
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        auto *target = sheet->findChild<QWidget *>(focused);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Return);
        QTRY_VERIFY(!shown.page.changeTypeSheet());
        test::settleEvents();
        // The sheet closes in both rows, so only the entry's type tells cancelling from changing.
        // Events were settled first, so that a change started by mistake would show.
        QCOMPARE(f.app->latest().value(f.seed.routine).typeKey, typeAfter);
    }

    void typesAreOfferedByNameWithNumbersInOrder()
    {
        EntryPageFixture f;
        // Compared character by character with case ignored, "item 10" would come before "Item 2",
        // because 1 is less than 2. The expected order needs 10 and 2 to be taken as numbers.
        EntityType ten = test::seedType(QStringLiteral("item10"), QStringLiteral("item 10"), QStringLiteral("Items"),
            QStringLiteral("tag"), {});
        EntityType two = test::seedType(QStringLiteral("item2"), QStringLiteral("Item 2"), QStringLiteral("Items"),
            QStringLiteral("tag"), {});
        QList<EntityType> types = f.app->types();
        // Added in the opposite order to the expected one, so a picker that merely kept the order
        // of the list would fail. setTypes takes the complete list, hence the copy that is
        // extended.
        types << ten << two;
        f.app->setTypes(types);
        f.stored(f.seed.empty);
        ShownPage shown(f.environment(), f.seed.empty);
        shown.page.openChangeType();
        QTRY_VERIFY(shown.page.changeTypeSheet());
        const QComboBox *box = picker(*shown.page.changeTypeSheet());
        QVERIFY(box->findData(QStringLiteral("item2")) < box->findData(QStringLiteral("item10")));
        QCOMPARE(box->findData(QString::fromUtf16(test::EntrySeed::typeKey)), -1);
        // Escape closes it, and it opens afresh.
        QTest::keyClick(shown.page.changeTypeSheet(), Qt::Key_Escape);
        QTRY_VERIFY(!shown.page.changeTypeSheet());
        shown.page.openChangeType();
        QTRY_VERIFY(shown.page.changeTypeSheet());
        QCOMPARE(picker(*shown.page.changeTypeSheet())->currentIndex(), 0);
    }

    // A preview that answers for a choice the user has since replaced is
    // not shown, and cannot enable the change.
    void aPreviewForAReplacedChoiceIsIgnored()
    {
        EntryPageFixture f;
        f.stored(f.seed.routine);
        ShownPage shown(f.environment(), f.seed.routine);
        shown.page.openChangeType();
        QTRY_VERIFY(shown.page.changeTypeSheet());
        QDialog &sheet = *shown.page.changeTypeSheet();
        test::Gate &gate = f.script->hold(QStringLiteral("previewTypeChange"));
        chooseType(sheet, QStringLiteral("metric"));
        QTRY_COMPARE(gate.waiting(), 1);
        // The empty key moves the picker away from the metric while the preview for it is still
        // held at the gate.
        chooseType(sheet, QString());
        gate.open();
        test::settleEvents();
        // The late answer should change nothing, so there is nothing to wait for. This leaves it
        // time to appear if it isn't ignored.
        QTest::qWait(50);
        QVERIFY(sheet.findChild<QWidget *>(QStringLiteral("typePreview"))->isHidden());
        QVERIFY(!test::pushButton(sheet, "changeTypeConfirm")->isEnabled());
    }

    // MARK: History inspector

    void theHistoryPaneOpensAt320AndStaysWithinItsBounds()
    {
        EntryPageFixture f;
        f.stored(f.seed.full);
        ShownPage shown(f.environment(), f.seed.full);
        EntityDetailView &page = shown.page;
        QVERIFY(page.historyPane()->isHidden());
        QTest::mouseClick(test::toolButton(page, "historyToggle"), Qt::LeftButton);
        QVERIFY(page.isShowingHistory());
        QTRY_VERIFY(page.historyPane()->isVisible());
        QTRY_COMPARE(page.historyPane()->width(), 320);
        QVERIFY(page.historyPane()->findChild<HistoryView *>());
        QSplitter *split = page.historySplit();
        // Asks for 700 of 800 for the pane and gets its upper bound, 440. The other way round it
        // asks for 100 and gets the lower bound, 260. The width is compared at once, since
        // setSizes takes effect immediately.
        split->setSizes({100, 700});
        QCOMPARE(page.historyPane()->width(), 440);
        split->setSizes({700, 100});
        QCOMPARE(page.historyPane()->width(), 260);
        QTest::mouseClick(test::toolButton(page, "historyToggle"), Qt::LeftButton);
        QVERIFY(page.historyPane()->isHidden());
        QVERIFY(!page.isShowingHistory());
    }

    void withoutHistoryThePaneNeverOpens()
    {
        EntryPageFixture f;
        f.stored(f.seed.full);
        ShownPage shown(f.environment(), f.seed.full, false);
        // Called directly, as there is no button to click in this mode. The page itself has to
        // refuse, and isShowingHistory must not claim otherwise.
        shown.page.setShowingHistory(true);
        QVERIFY(!shown.page.isShowingHistory());
        QVERIFY(shown.page.historyPane()->isHidden());
    }

    void thePaneOpenedBeforeTheEntryFillsOnceItArrives()
    {
        EntryPageFixture f;
        test::Gate &gate = f.script->hold(QStringLiteral("entity"));
        ShownPage shown(f.environment(), f.seed.full);
        shown.page.setShowingHistory(true);
        // The pane opens as soon as it is asked for, but stays empty: the history view needs an
        // entry, and the load is still held. It is created once the gate lets the entry through.
        QVERIFY(shown.page.historyPane()->isVisible());
        QVERIFY(!shown.page.historyPane()->findChild<HistoryView *>());
        gate.open();
        QTRY_VERIFY(shown.page.historyPane()->findChild<HistoryView *>());
    }

    // The View menu's command shows and hides the history of the entry the
    // main window shows.
    void theMenuCommandTogglesTheFrontPagesHistory()
    {
        // The folder, the desktop and the options are declared before the application that uses
        // them, so they are destroyed after it. Settings and data go into the temporary folder and
        // vanish with it.
        QTemporaryDir folder;
        test::FakeDesktop desktop;
        WenloApp::Options options;
        options.sample = true;
        options.settingsFile = folder.filePath(QStringLiteral("settings.ini"));
        options.dataFolder = folder.path();
        options.desktop = &desktop;
        WenloApp wenlo(options);
        wenlo.showMainWindow();
        // Types and entries are asked for only once the app is signed in, which happens some time
        // after the window is shown.
        QTRY_VERIFY(wenlo.app().phase().isSignedIn());
        const QString typeKey = wenlo.app().types().first().key;
        QList<Entity> entries;
        // Stops at the first type outside the singletons that has entries. The sidebar selection
        // is set in the same step, so it belongs to the list that entries is left holding.
        for (const EntityType &type : wenlo.app().types()) {
            if (type.isSingleton)
                continue;
            entries = test::awaited(wenlo.app().loadEntities(type.key));
            if (!entries.isEmpty()) {
                wenlo.app().setSelection(SidebarItem::type(type.key));
                break;
            }
        }
        QVERIFY(!entries.isEmpty());
        wenlo.app().setSelectedEntityID(entries.first().id);
        QMainWindow *window = wenlo.mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        EntityDetailView *page = nullptr;
        // The assignment is part of the condition and runs again on each try, because the page may
        // not exist yet at first. Once the wait succeeds, page points to the visible entry page.
        QTRY_VERIFY((page = window->findChild<EntityDetailView *>(QStringLiteral("detail-entry"))) && page->isVisible());
        QAction *history = window->menuBar()->findChild<QAction *>(QStringLiteral("historyItem"));
        QVERIFY(history);
        QCOMPARE(history->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
        // Enabled once the window knows an entry page shows.
        QTRY_VERIFY(history->isEnabled());
        history->trigger();
        // Compared without waiting: the command has to reach the page within the trigger.
        // Triggering it again must close the pane.
        QVERIFY(page->isShowingHistory());
        history->trigger();
        QVERIFY(!page->isShowingHistory());
        // The assistant's status may still be being checked in the background. The test waits up
        // to 60 seconds for that to end, so the application isn't taken down in the middle of it.
        QVERIFY(QTest::qWaitFor([&wenlo] { return !wenlo.claude().status().isChecking(); }, 60000));
    }
};

WENLO_WIDGET_TEST_MAIN(TestEntryPageActions)
#include "tst_entry_page_actions.moc"
