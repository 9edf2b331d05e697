/*
 * Drives a FolderPicker with simulated clicks against the fixture's sample data and checks what it
 * lists, what it keeps ticked and what it sends. A test seeds a connection, sets its folder lists
 * or a scripted failure, and only then builds a ShownPicker, because the picker starts loading
 * without a further call. Widgets are found by object name, with the folder's id or the crumb's
 * number at the end of the name. Loads and saves are answered later through the event loop, so
 * steps that depend on them wait with QTRY macros. What was sent is read back from the sample's
 * last connection update.
 */
#include "SourceSetupFixture.h"

#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Common/Spinner.h"
#include "Sources/FolderPicker.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSignalSpy>
#include <QToolButton>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// A row gets an opener button only when hasChildren is true, so with the default a folder can be
// ticked but not entered.
SourceFolder folder(const char *id, const char *name, bool hasChildren = false)
{
    return SourceFolder {QString::fromUtf8(id), QString::fromUtf8(name), hasChildren};
}

// A drive of two levels under "Shared", and an empty folder.
QHash<QString, QList<SourceFolder>> driveTree()
{
    // Each key is the id of a parent folder, and the null key holds the top level. "empty" says it
    // has children but has no entry of its own, so it can be opened and then lists nothing.
    return {
        {QString(), {folder("shared", "Shared", true), folder("empty", "Empty", true), folder("notes", "Notes")}},
        {QStringLiteral("shared"), {folder("sales", "Sales", true), folder("hr", "HR")}},
        {QStringLiteral("sales"), {folder("offers", "Offers"), folder("prices", "Prices")}},
    };
}

// The literals are decoded as UTF-8, which the "✓" in the expected rows needs.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromUtf8(text);
    return list;
}

// A flat list, since no label has children. Inbox and Sent are kept apart by "Customers", so a
// default of "INBOX,SENT" can't come from just taking the first two rows.
QHash<QString, QList<SourceFolder>> mailbox()
{
    return {{QString(), {folder("INBOX", "Inbox"), folder("Label_7", "Customers"), folder("SENT", "Sent"),
                            folder("Label_9", "Suppliers")}}};
}

// Two entries are the least that can show one choice replacing another.
QHash<QString, QList<SourceFolder>> companies()
{
    return {{QString(), {folder("nordlys", "Nordlys Kaffe AS"), folder("fjord", "Fjordbrenneriet AS")}}};
}

// Owns the picker and reads it the way a user would see it. Every lookup runs afresh, because the
// rows and crumbs change with the level; a pointer to a row shouldn't be kept across a move.
struct ShownPicker {
    ShownPicker(Environment env, const QUuid &id)
        : picker(std::move(env), id)
    {
        // A window that isn't exposed in time only logs a warning; the test then goes on and its
        // own checks decide.
        picker.show();
        if (!QTest::qWaitForWindowExposed(&picker))
            qWarning("the picker never showed");
    }
    QCheckBox *item(const QString &id) { return picker.findChild<QCheckBox *>(QStringLiteral("folderPickerItem-") + id); }
    // Null when the row can't be opened, and the tests use that null as the sign of a folder
    // without children.
    QToolButton *opener(const QString &id)
    {
        return picker.findChild<QToolButton *>(QStringLiteral("folderPickerOpen-") + id);
    }
    QAbstractButton *pathButton(const QString &name) { return picker.findChild<QAbstractButton *>(name); }
    // Gives one text per check box in child order, with " ✓" added when ticked, so a comparison
    // covers names, order and ticks together. findChildren ignores visibility and still returns a
    // box waiting for deleteLater, so compare with QTRY after changing level.
    QStringList rows()
    {
        QStringList names;
        for (const QCheckBox *box : picker.findChildren<QCheckBox *>())
            names << box->text() + (box->isChecked() ? QStringLiteral(" ✓") : QString());
        return names;
    }
    QStringList crumbs()
    {
        QStringList names;
        // Crumbs are numbered from 0 without gaps, and the first missing number ends the loop.
        // Inside Shared and Sales, number 0 gives "Shared", number 1 is disabled and gives "Sales
        // (here)", and number 2 isn't found, so two names are returned.
        for (int i = 0;; ++i) {
            auto *crumb = pathButton(QStringLiteral("folderPickerCrumb-%1").arg(i));
            if (!crumb)
                return names;
            names << crumb->text() + (crumb->isEnabled() ? QString() : QStringLiteral(" (here)"));
        }
    }
    // The named widget has to exist even while it is hidden, as the pointer is used directly.
    // isVisibleTo() looks at the hidden state up to the picker, not at whether the window is on
    // screen.
    bool shows(const char *name) { return picker.findChild<QWidget *>(QString::fromLatin1(name))->isVisibleTo(&picker); }
    // Keeps the list's order, so comparing the joined text also checks the order of the choice.
    QString ids(const QList<SourceFolder> &items)
    {
        QStringList list;
        for (const SourceFolder &each : items)
            list << each.id;
        return list.join(u',');
    }
    FolderPicker picker;
};

} // namespace

// Each test builds its own fixture and picker, so no choice carries over from one to the next. A
// slot with a _data twin runs once per row of it.
class TestFolderPicker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test and each data row, when that test's picker and fixture
    // have already been destroyed.
    void cleanup() { settleEvents(); }

    // Folders open level by level; ticks made at any level stay through the
    // path bar's moves, and the save sends them all as folders.
    void browsingKeepsTicksAndSavesFolders()
    {
        SourceSetupFixture fixture;
        const Connection drive = fixture.seedConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"), true);
        // The tree has to be in place before the picker is built, or the first load could find no
        // folders.
        fixture.sample->setConnectionFolders(drive.id, driveTree());
        ShownPicker shown(fixture.environment(), drive.id);
        QTRY_VERIFY(!shown.picker.isLoading());
        QCOMPARE(shown.rows(), strings({"Shared", "Empty", "Notes"}));
        QVERIFY(shown.opener(QStringLiteral("shared")));
        QVERIFY(!shown.opener(QStringLiteral("notes")));
        // At the top level the "all" button stands for the current place, so it is disabled, just
        // as the last crumb is further down.
        QVERIFY(!shown.pathButton(QStringLiteral("folderPickerAll"))->isEnabled());
        QCOMPARE(labelText(shown.picker, "folderPickerSummary"), QStringLiteral("No folders chosen"));
        // Nothing is ticked yet, so there is nothing to save.
        QVERIFY(!pushButton(shown.picker, "folderPickerSave")->isEnabled());

        // Ticked before going down, so the checks further on show that a choice outlives its row.
        QTest::mouseClick(shown.item(QStringLiteral("notes")), Qt::LeftButton);
        QTest::mouseClick(shown.opener(QStringLiteral("shared")), Qt::LeftButton);
        // The level is loaded after the click, so the rows are waited for; the same goes for each
        // later move.
        QTRY_COMPARE(shown.rows(), strings({"Sales", "HR"}));
        QTest::mouseClick(shown.opener(QStringLiteral("sales")), Qt::LeftButton);
        QTRY_COMPARE(shown.rows(), strings({"Offers", "Prices"}));
        QCOMPARE(shown.crumbs(), strings({"Shared", "Sales (here)"}));
        QVERIFY(shown.pathButton(QStringLiteral("folderPickerAll"))->isEnabled());
        QTest::mouseClick(shown.item(QStringLiteral("prices")), Qt::LeftButton);
        screenshot(shown.picker, QStringLiteral("folder-picker-subfolder"));
        applyAppearance(Appearance::dark);
        screenshot(shown.picker, QStringLiteral("folder-picker-subfolder-dark"));
        // The appearance holds for the whole application and cleanup() doesn't reset it here, so a
        // test that goes dark must return to light itself.
        applyAppearance(Appearance::light);

        // A crumb in the middle cuts the path after itself.
        QTest::mouseClick(shown.pathButton(QStringLiteral("folderPickerCrumb-0")), Qt::LeftButton);
        QTRY_COMPARE(shown.rows(), strings({"Sales", "HR"}));
        QCOMPARE(shown.crumbs(), strings({"Shared (here)"}));
        QTest::mouseClick(shown.item(QStringLiteral("hr")), Qt::LeftButton);
        QTest::mouseClick(shown.pathButton(QStringLiteral("folderPickerAll")), Qt::LeftButton);
        // Only "Notes" has a tick at the top. "Shared" stays unticked although "HR" and "Prices"
        // below it are chosen, so a tick isn't passed up to the parent.
        QTRY_COMPARE(shown.rows(), strings({"Shared", "Empty", "Notes ✓"}));
        QCOMPARE(shown.crumbs(), QStringList());
        // The choice is kept in the order of ticking: notes at the top, prices two levels down, hr
        // one level down. Walking the tree in order would have given prices, hr, notes instead.
        QCOMPARE(shown.ids(shown.picker.chosen()), QStringLiteral("notes,prices,hr"));
        QCOMPARE(labelText(shown.picker, "folderPickerSummary"), QStringLiteral("Notes, Prices, and HR"));

        QSignalSpy finished(&shown.picker, &FolderPicker::finished);
        QTest::keyClick(&shown.picker, Qt::Key_Return); // no dialog around it: only the button saves
        QTest::mouseClick(pushButton(shown.picker, "folderPickerSave"), Qt::LeftButton);
        QTRY_COMPARE(finished.count(), 1);
        const std::optional<ConnectionUpdate> sent = fixture.sample->lastConnectionUpdate();
        // The optionals are checked before they are read, since a failed QVERIFY leaves the test
        // before the dereference below.
        QVERIFY(sent);
        QVERIFY(sent->folders);
        QCOMPARE(shown.ids(*sent->folders), QStringLiteral("notes,prices,hr"));
        QVERIFY(!sent->labels);
        // The fields the picker doesn't edit stay unset, so the save carries the folders and no
        // value for the name, sensitivity, pause or full sync.
        QVERIFY(!sent->name && !sent->sensitivity && !sent->paused && !sent->syncEverything);
        // Checked without waiting: by the time finished is emitted, the application's own
        // connection already holds the three folders.
        QCOMPARE(fixture.app->connections().first().folders.size(), 3);
    }

    // A level that loads with no rows shows its own panel, which must not be confused with the one
    // for a failed load.
    void anEmptyLevel()
    {
        SourceSetupFixture fixture;
        const Connection drive = fixture.seedConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"), true);
        fixture.sample->setConnectionFolders(drive.id, driveTree());
        ShownPicker shown(fixture.environment(), drive.id);
        QTRY_VERIFY(shown.opener(QStringLiteral("empty")));
        QVERIFY(!shown.shows("folderPickerEmpty"));
        QTest::mouseClick(shown.opener(QStringLiteral("empty")), Qt::LeftButton);
        QTRY_VERIFY(!shown.picker.isLoading());
        QVERIFY(shown.shows("folderPickerEmpty"));
        // The title is looked up inside the panel, because the panel for failures has a label of
        // the same name.
        QCOMPARE(labelText(*shown.picker.findChild<QWidget *>(QStringLiteral("folderPickerEmpty")), "unavailableTitle"),
            QStringLiteral("No folders here"));
        QVERIFY(!shown.shows("folderPickerFailed"));
    }

    // A mailbox without chosen labels starts with its inbox and sent mail;
    // one that has labels keeps exactly those. Labels go out as labels.
    void mailLabels_data()
    {
        // "held" is what the connection already has, "ticked" the expected ids joined by commas.
        // Plain literals fit the QString columns because Qt Test stores a streamed const char * as
        // a QString.
        QTest::addColumn<QList<SourceFolder>>("held");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("summary");
        QTest::newRow("nothing chosen yet") << QList<SourceFolder>() << "INBOX,SENT" << "Inbox and Sent";
        // A single held label is enough to turn the defaults off: the result is "Label_9" alone,
        // not with INBOX and SENT added.
        QTest::newRow("chosen before") << QList<SourceFolder>({folder("Label_9", "Suppliers")}) << "Label_9"
                                       << "Suppliers";
    }
    void mailLabels()
    {
        QFETCH(QList<SourceFolder>, held);
        QFETCH(QString, ticked);
        QFETCH(QString, summary);
        SourceSetupFixture fixture;
        const Connection mail = fixture.seedConnection(QStringLiteral("gmail"), QStringLiteral("Gmail"), true, held);
        fixture.sample->setConnectionFolders(mail.id, mailbox());
        ShownPicker shown(fixture.environment(), mail.id);
        QTRY_VERIFY(!shown.picker.isLoading());
        QCOMPARE(shown.ids(shown.picker.chosen()), ticked);
        QCOMPARE(labelText(shown.picker, "folderPickerSummary"), summary);
        // Labels have no levels, so the path bar is hidden and no row has an opener.
        QVERIFY(!shown.shows("folderPickerPath"));
        QVERIFY(!shown.opener(QStringLiteral("INBOX")));
        // The screenshot names carry no row tag, so only one row takes them; a second would reuse
        // the same names.
        if (held.isEmpty()) {
            screenshot(shown.picker, QStringLiteral("folder-picker-labels"));
            applyAppearance(Appearance::dark);
            screenshot(shown.picker, QStringLiteral("folder-picker-labels-dark"));
            applyAppearance(Appearance::light);
        }
        // Saved without touching a row, which shows that the ticks the picker starts with count as
        // a choice and enable the button.
        QTest::mouseClick(pushButton(shown.picker, "folderPickerSave"), Qt::LeftButton);
        QTRY_VERIFY(fixture.sample->lastConnectionUpdate());
        const ConnectionUpdate sent = *fixture.sample->lastConnectionUpdate();
        // Mail fills labels and leaves folders unset, the reverse of what a drive sends.
        QVERIFY(!sent.folders);
        QVERIFY(sent.labels);
        QCOMPARE(shown.ids(*sent.labels), ticked);
        QVERIFY(!sent.syncEverything);
    }

    // An accounting tool or a shop syncs one company or shop.
    void oneCompanyAtATime_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("none");
        QTest::newRow("fiken") << "fiken" << "No company chosen";
        QTest::newRow("mystore") << "mystore" << "No shop chosen";
    }
    void oneCompanyAtATime()
    {
        QFETCH(QString, kind);
        QFETCH(QString, none);
        SourceSetupFixture fixture;
        const Connection books = fixture.seedConnection(kind, kind, true);
        fixture.sample->setConnectionFolders(books.id, companies());
        ShownPicker shown(fixture.environment(), books.id);
        QTRY_VERIFY(!shown.picker.isLoading());
        // The second click moves the tick instead of adding one: Nordlys is chosen first, then
        // Fjordbrenneriet takes its place and the summary names it alone.
        QTest::mouseClick(shown.item(QStringLiteral("nordlys")), Qt::LeftButton);
        QTest::mouseClick(shown.item(QStringLiteral("fjord")), Qt::LeftButton);
        QCOMPARE(shown.rows(), strings({"Nordlys Kaffe AS", "Fjordbrenneriet AS ✓"}));
        QCOMPARE(labelText(shown.picker, "folderPickerSummary"), QStringLiteral("Fjordbrenneriet AS"));
        if (kind == u"fiken") {
            screenshot(shown.picker, QStringLiteral("folder-picker-company"));
            applyAppearance(Appearance::dark);
            screenshot(shown.picker, QStringLiteral("folder-picker-company-dark"));
            applyAppearance(Appearance::light);
        }
        // Clicking the ticked row clears it, so this isn't a radio group. No choice is a valid
        // state on screen, but it can't be saved.
        QTest::mouseClick(shown.item(QStringLiteral("fjord")), Qt::LeftButton);
        QCOMPARE(shown.picker.chosen(), QList<SourceFolder>());
        QCOMPARE(labelText(shown.picker, "folderPickerSummary"), none);
        QVERIFY(!pushButton(shown.picker, "folderPickerSave")->isEnabled());
    }

    // Everything the picker says per kind, and a failed load under the
    // kind's own title with the failure's text; what was ticked stays.
    void kindTextsAndAFailedLoad_data()
    {
        // Of the explanation only the start is given, and it is compared with startsWith(), so the
        // rest of the sentence may change freely.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("explanationStart");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("failed");
        QTest::newRow("fiken") << "fiken" << "Choose the company to sync" << "Wenlo reads its customers, suppliers"
                               << "Sync this company" << "Couldn't load companies";
        QTest::newRow("mystore") << "mystore" << "Choose the shop to sync" << "Wenlo reads its customers, products"
                                 << "Sync this shop" << "Couldn't load shops";
        QTest::newRow("gmail") << "gmail" << "Choose labels to sync" << "Wenlo reads your conversations"
                               << "Sync these labels" << "Couldn't load labels";
        QTest::newRow("google_drive") << "google_drive" << "Choose folders to sync" << "Wenlo reads Google Docs"
                                      << "Sync these folders" << "Couldn't load folders";
        // The null kind marks a picker for an id that no connection has. It falls back to the same
        // texts as for folders.
        QTest::newRow("not listed") << QString() << "Choose folders to sync" << "Wenlo reads Google Docs"
                                    << "Sync these folders" << "Couldn't load folders";
    }
    void kindTextsAndAFailedLoad()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QString, explanationStart);
        QFETCH(QString, save);
        QFETCH(QString, failed);
        SourceSetupFixture fixture;
        const QList<SourceFolder> held {folder("kept", "Kept")};
        // A random id is never seeded, so the picker finds no connection and has neither a kind
        // nor held folders.
        const QUuid id = kind.isEmpty() ? QUuid::createUuid()
                                        : fixture.seedConnection(kind, QStringLiteral("Tool"), true, held).id;
        // The failure is entered under the name of the call it answers, and before the picker is
        // built, so the first load already meets it.
        fixture.script->failures.insert(
            QStringLiteral("connectionFolders"), WenloError::conflict(QStringLiteral("The tool is down for upkeep.")));
        ShownPicker shown(fixture.environment(), id);
        QTRY_VERIFY(!shown.picker.isLoading());
        QCOMPARE(shown.picker.kind(), kind);
        QCOMPARE(labelText(shown.picker, "folderPickerTitle"), title);
        QVERIFY(labelText(shown.picker, "folderPickerExplanation").startsWith(explanationStart));
        QCOMPARE(pushButton(shown.picker, "folderPickerSave")->text(), save);
        QVERIFY(shown.shows("folderPickerFailed"));
        QVERIFY(!shown.shows("folderPickerEmpty"));
        const auto &panel = *shown.picker.findChild<QWidget *>(QStringLiteral("folderPickerFailed"));
        QCOMPARE(labelText(panel, "unavailableTitle"), failed);
        QCOMPARE(labelText(panel, "unavailableMessage"), QStringLiteral("The tool is down for upkeep."));
        // Held folders come from the connection and not from the load, so "kept" stays chosen
        // although its row was never listed. Without a connection the choice is empty.
        QCOMPARE(shown.picker.chosen(), kind.isEmpty() ? QList<SourceFolder>() : held);
        // A failed load doesn't block saving by itself; the button follows the choice, so it is
        // enabled for the four seeded kinds and disabled for the unknown id.
        QCOMPARE(pushButton(shown.picker, "folderPickerSave")->isEnabled(), !kind.isEmpty());
    }

    // A refused save goes to the application's alert; the picker keeps its
    // choice and can save again. "Cancel" sends nothing.
    void aFailedSaveAndCancel()
    {
        SourceSetupFixture fixture;
        const Connection drive = fixture.seedConnection(QStringLiteral("google_drive"), QStringLiteral("Drive"), true);
        fixture.sample->setConnectionFolders(drive.id, driveTree());
        ShownPicker shown(fixture.environment(), drive.id);
        QSignalSpy finished(&shown.picker, &FolderPicker::finished);
        QTRY_VERIFY(shown.item(QStringLiteral("notes")));
        QTest::mouseClick(shown.item(QStringLiteral("notes")), Qt::LeftButton);
        // The gate must be set before the click. It keeps the request unanswered, so the picker
        // can be checked while its save is still under way.
        Gate &gate = fixture.script->hold(QStringLiteral("updateConnection"));
        fixture.script->failures.insert(
            QStringLiteral("updateConnection"), WenloError::conflict(QStringLiteral("The drive went away.")));
        auto *save = pushButton(shown.picker, "folderPickerSave");
        QTest::mouseClick(save, Qt::LeftButton);
        // One caller at the gate means that the save has started and not yet been answered.
        QTRY_COMPARE(gate.waiting(), 1);
        QVERIFY(!save->isEnabled());
        // Two more attempts during the save: a click on the disabled button, and a direct call to
        // save() that goes round the button. Neither may send anything, which the count of 1 below
        // confirms.
        QTest::mouseClick(save, Qt::LeftButton);
        shown.picker.save();
        gate.open();
        QTRY_VERIFY(fixture.app->actionError());
        QCOMPARE(*fixture.app->actionError(), QStringLiteral("The drive went away."));
        QCOMPARE(fixture.script->count(QStringLiteral("updateConnection")), 1);
        // Checked without a wait, so the button has to be usable again by the time the error is
        // set.
        QVERIFY(save->isEnabled());
        QCOMPARE(shown.ids(shown.picker.chosen()), QStringLiteral("notes"));
        // After a refusal finished must stay silent, or whoever listens would take the picker for
        // done.
        QCOMPARE(finished.count(), 0);

        QTest::mouseClick(pushButton(shown.picker, "folderPickerCancel"), Qt::LeftButton);
        // Cancel emits the same signal as a completed save, and does so within the click. Only the
        // unchanged update count tells the two apart.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(fixture.script->count(QStringLiteral("updateConnection")), 1);
    }
};

// The .moc include has to follow, because a class with Q_OBJECT is declared in this .cpp.
WENLO_WIDGET_TEST_MAIN(TestFolderPicker)
#include "tst_settings_folder_picker.moc"
