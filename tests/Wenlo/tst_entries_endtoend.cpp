// The entry screens' main road on the real application window, over a seeded
// sample workspace: a type chosen in the sidebar, its list scrolled to its
// second page, an entry opened, written in place and published, moved to
// another type, its history opened and two versions compared, and then every
// kind of field edited in the editor sheet and sent for review.

#include "EntrySeed.h"
#include "FakeDesktop.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Entries/DocumentField.h"
#include "Entries/EditorSheet.h"
#include "Entries/EntityDetailView.h"
#include "Entries/EntityListView.h"
#include "Entries/FieldEditor.h"
#include "Entries/HistoryView.h"
#include "Library/LibraryView.h"
#include "Library/SidebarView.h"
#include "Shell/WenloApp.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Guidance/Navigation.h"

#include <QCoro/QCoroTask>
#include <QAbstractButton>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace wenlo;
using namespace wenlo::test;
using namespace Qt::StringLiterals;

namespace {

// Searches all descendants, not just direct children, and returns null when no object has both the
// name and the type. The default suits checks that only need existence or visibility.
template<typename T = QWidget>
T *named(QObject *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// Returns null when no action has the name, so callers check the result before triggering it.
QAction *menuAction(QMainWindow *window, const QString &name)
{
    for (QAction *action : window->menuBar()->findChildren<QAction *>())
        if (action->objectName() == name)
            return action;
    return nullptr;
}

// The shown version of an entry, newest copy the model holds.
Entity stored(SampleCanonService &service, const QUuid &id)
{
    // Reads the service, not the screens, so checks made through it see what was really saved. An
    // unknown id gives a default entity, whose id matches nothing seeded.
    for (const Entity &entity : service.storedEntities())
        if (entity.id == id)
            return entity;
    return {};
}

} // namespace

// A single long test in which each stage starts from what the one before left behind: the entry
// published as version 3 is the one moved, compared and then proposed for change. Stages can't be
// reordered or run alone.
class TestEntriesEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Sends standard paths to test locations, so the run does not touch the user's own
        // settings and data. It comes first, before anything can ask for a path.
        QStandardPaths::setTestModeEnabled(true);
        // As the application's start sets them up.
        prepareWidgets();
        installBrandStyle();
    }

    void theEntryScreensMainRoad()
    {
        // Locals are destroyed in reverse order, so the application goes before the desktop it
        // points to and before the folder that holds its settings and data.
        QTemporaryDir folder;
        FakeDesktop desktop;
        // The application and the test share this one service, which lets the test seed it before
        // the start and read the stored entries afterwards.
        auto service = std::make_shared<SampleCanonService>(WenloApp::sampleKey());
        const EntrySeed seed = seedEntries(*service);

        WenloApp::Options options;
        options.sample = true;
        options.sampleService = service;
        options.settingsFile = folder.filePath(u"settings.ini"_s);
        options.dataFolder = folder.path();
        options.desktop = &desktop;
        auto application = std::make_unique<WenloApp>(options);
        application->showMainWindow();
        QMainWindow *window = application->mainWindow();
        window->resize(1180, 760);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        AppModel &app = application->app();
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<LibraryView *>(), 10000);
        auto *library = window->findChild<LibraryView *>();

        // Choose the type in the sidebar.
        SidebarView *sidebar = library->sidebar();
        const SidebarItem accounts = SidebarItem::type(QString::fromUtf16(EntrySeed::typeKey));
        QTRY_VERIFY(sidebar->row(accounts));
        // The row can exist while its group is folded. A click needs a visible row, so the group
        // is opened and the row is then looked up and checked again.
        sidebar->setExpanded(Sidebar::groupKey(TypeGroup::custom), true);
        QTRY_VERIFY(sidebar->row(accounts) && sidebar->row(accounts)->isVisible());
        QTest::mouseClick(sidebar->row(accounts), Qt::LeftButton);
        QTRY_COMPARE(app.selection(), std::optional(accounts));

        // The list shows the first page; scrolling to its end loads the second.
        QTRY_VERIFY(library->contentColumn()
                    && (qobject_cast<EntityListView *>(library->contentColumn())
                        || library->contentColumn()->findChild<EntityListView *>()));
        // The column may be the list view itself or a widget around it. The cast comes first
        // because findChild looks only below an object, never at the object itself.
        auto *listView = qobject_cast<EntityListView *>(library->contentColumn());
        if (!listView)
            listView = library->contentColumn()->findChild<EntityListView *>();
        QVERIFY(listView);
        QTRY_COMPARE(app.entities().size(), EntrySeed::pageSize);
        // A cursor means there is another page to fetch. Waiting for the first load to end keeps
        // the scrolling below from starting in the middle of it.
        QTRY_VERIFY(app.nextCursor().has_value() && !app.isLoadingEntities());
        QListView *list = listView->list();
        // Tries for up to 40 rounds of 50 ms, about 2 seconds, and stops as soon as the number of
        // entries changes. The maximum is read anew each round because the scroll range can grow
        // while rows are laid out.
        for (int i = 0; i < 40 && app.entities().size() == EntrySeed::pageSize; ++i) {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            QTest::qWait(50);
        }
        // The list may go on to the last page while the end stays in view.
        QTRY_VERIFY(app.entities().size() >= 2 * EntrySeed::pageSize);
        screenshot(*window, u"entries-endtoend-list"_s);

        // Open the entry with a value in every field.
        list->scrollToTop();
        const int row = listView->rows()->rowOf(seed.settled);
        // A negative row means the seeded entry is not among the loaded ones.
        QVERIFY(row >= 0);
        const QModelIndex index = listView->rows()->index(row);
        // visualRect gives a point inside the viewport only for a row in view, so the row is
        // scrolled to before the click.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        QTRY_COMPARE(app.selectedEntityID(), std::optional(seed.settled));
        // Looks the page up on every call, because the library may replace it when the selection
        // changes. It accepts either the detail view itself or a widget that contains one, and
        // gives null when there is neither.
        auto shownPage = [&]() -> EntityDetailView * {
            QWidget *shown = library->page();
            if (auto *page = qobject_cast<EntityDetailView *>(shown))
                return page;
            return shown ? shown->findChild<EntityDetailView *>() : nullptr;
        };
        QTRY_VERIFY(shownPage());
        EntityDetailView *page = shownPage();
        QTRY_VERIFY(named(page, u"entityDocument"_s) && named(page, u"documentField-summary"_s));

        // Write in place: a new sentence in the summary, published with Ctrl+S.
        auto *edit = named<QAbstractButton>(page, u"editEntry"_s);
        QVERIFY(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(named(page, u"writingBar"_s) && named(page, u"writingBar"_s)->isVisible());
        auto *summary = named<DocumentField>(page, u"documentField-summary"_s);
        QTRY_VERIFY(summary->isWriting());
        QTextEdit *prose = summary->findChild<QTextEdit *>();
        QVERIFY(prose);
        prose->setFocus();
        // The cursor goes to the end so the new sentence lands last, which the endsWith check on
        // the stored text depends on. Its leading space parts it from the text before.
        prose->moveCursor(QTextCursor::End);
        QTest::keyClicks(prose, u" They opened a shop in Bergen."_s);
        screenshot(*window, u"entries-endtoend-writing"_s);
        auto *save = named<QAbstractButton>(page, u"writingSave"_s);
        // Saving becomes possible some time after the typing, so the shortcut waits until the
        // button is enabled.
        QTRY_VERIFY(save->isEnabled());
        QTest::keyClick(prose, Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!named(page, u"writingBar"_s) || !named(page, u"writingBar"_s)->isVisible());
        QTRY_VERIFY(stored(*service, seed.settled).fields.value(u"summary"_s, FieldValue::text({})).asText()->endsWith(
            u"They opened a shop in Bergen."_s));
        // Publishing brings the entry to version 3. The history stage looks for that version by
        // name, and the number must still be 3 at the end.
        QCOMPARE(stored(*service, seed.settled).version, std::optional<qint64>(3));

        // Move it to another type through the change type sheet.
        auto *more = named<QAbstractButton>(page, u"moreActions"_s);
        QTest::mouseClick(more, Qt::LeftButton);
        QMenu *menu = named<QMenu>(page, u"moreActionsMenu"_s);
        QTRY_VERIFY(menu && menu->isVisible());
        {
            // It opens inside the window, though its button ends the toolbar.
            const QRect bounds(window->mapToGlobal(QPoint()), window->size());
            // Menu geometry is in screen coordinates, hence the mapping above. right() is the last
            // pixel inside: a window starting at 100 and 1180 wide ends at 1279, so a menu may
            // reach 1279 but not 1280.
            QVERIFY2(menu->geometry().right() <= bounds.right() && menu->geometry().left() >= bounds.left(),
                qPrintable(u"%1..%2 in %3..%4"_s.arg(menu->geometry().left()).arg(menu->geometry().right())
                        .arg(bounds.left()).arg(bounds.right())));
        }
        QAction *changeType = nullptr;
        for (QAction *action : menu->actions())
            if (action->objectName() == u"changeTypeItem"_s)
                changeType = action;
        QVERIFY(changeType && changeType->isEnabled());
        // An open menu grabs mouse and keyboard, so it is closed before the action is triggered
        // directly and the sheet appears.
        menu->hide();
        changeType->trigger();
        QTRY_VERIFY(named<QDialog>(window, u"changeTypeSheet"_s) && named<QDialog>(window, u"changeTypeSheet"_s)->isVisible());
        QDialog *changeSheet = named<QDialog>(window, u"changeTypeSheet"_s);
        auto *picker = named<QComboBox>(changeSheet, u"typePicker"_s);
        // The type is found by its key, not by the text shown, so the test does not depend on
        // wording. findData gives -1 when the key is not offered.
        const int partner = picker->findData(u"partner"_s);
        QVERIFY(partner >= 0);
        picker->setCurrentIndex(partner);
        QTRY_VERIFY(named(changeSheet, u"typePreview"_s) && named(changeSheet, u"typePreview"_s)->isVisible());
        auto *confirm = named<QAbstractButton>(changeSheet, u"changeTypeConfirm"_s);
        QTRY_VERIFY(confirm->isEnabled());
        screenshot(*changeSheet, u"entries-endtoend-change-type"_s);
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_COMPARE(stored(*service, seed.settled).typeKey, u"partner"_s);
        // The sidebar follows the entry to its new type, and the same entry stays selected there.
        QTRY_COMPARE(app.selection(), std::optional(SidebarItem::type(u"partner"_s)));
        QTRY_COMPARE(app.selectedEntityID(), std::optional(seed.settled));
        QTRY_VERIFY(shownPage() && named(shownPage(), u"documentField-summary"_s));
        // The pointer from before the move may refer to a page that has been replaced, so it is
        // fetched again before use.
        page = shownPage();

        // The history: open the pane, open the newest version, see what it changed.
        auto *historyButton = named<QAbstractButton>(page, u"historyToggle"_s);
        QTest::mouseClick(historyButton, Qt::LeftButton);
        QTRY_VERIFY(page->isShowingHistory());
        QTRY_VERIFY(page->findChild<HistoryView *>() && page->findChild<HistoryView *>()->isVisible());
        auto *history = page->findChild<HistoryView *>();
        QTRY_VERIFY(history->findChild<QWidget *>(u"version-3"_s));
        QWidget *newest = history->findChild<QWidget *>(u"version-3"_s);
        QTest::mouseClick(newest, Qt::LeftButton, {}, QPoint(20, 10));
        QTRY_VERIFY(history->findChild<QWidget *>(u"fieldChange-summary"_s));
        QTRY_VERIFY(history->findChild<QWidget *>(u"fieldChange-summary"_s)->isVisible());
        // The comparison lists only what the version changed. Version 3 added a sentence to the
        // summary, so the contacts must not appear.
        QVERIFY(!history->findChild<QWidget *>(u"fieldChange-contacts"_s));
        screenshot(*window, u"entries-endtoend-history"_s);

        // Every field kind in the editor sheet, sent for review.
        QAction *editInSheet = menuAction(window, u"editEntryItem"_s);
        QVERIFY(editInSheet);
        editInSheet->trigger();
        QTRY_VERIFY(library->editorSheet() && library->editorSheet()->isVisible());
        EditorSheet *sheet = library->editorSheet();
        QTRY_VERIFY(named(sheet, u"fieldEditor-phone"_s));
        sheet->activateWindow();
        // The sheet is a window of its own and must be active before its fields can take the focus
        // and the keys.
        QVERIFY(QTest::qWaitForWindowActive(sheet));
        // Selecting everything first makes the typed text replace the old value, and Tab then
        // leaves the field as a user would. The lambda returns nothing because QVERIFY2 leaves
        // with a plain return.
        auto typeInto = [&](const QString &key, const QString &text) {
            auto *line = named(sheet, u"fieldEditor-"_s + key)->findChild<QLineEdit *>();
            QVERIFY2(line, qPrintable(key));
            line->setFocus();
            line->selectAll();
            QTest::keyClicks(line, text);
            QTest::keyClick(line, Qt::Key_Tab);
        };
        typeInto(u"segment"_s, u"Public sector"_s);
        typeInto(u"website"_s, u"https://fjellheim.example/about"_s);
        // The number is typed as the locale writes it, "1,400" in American English for instance,
        // and must come back as the plain number 1400.
        typeInto(u"seats"_s, QLocale().toString(1400));
        typeInto(u"email"_s, u"post@fjellheim.example"_s);
        typeInto(u"phone"_s, u"+47 22 00 00 00"_s);
        // A list item and an example pair.
        QWidget *contacts = named(sheet, u"fieldEditor-contacts"_s);
        QTest::mouseClick(named<QAbstractButton>(contacts, u"addItem"_s), Qt::LeftButton);
        // The added row brings the count to 3 line edits. Waiting for it ensures that last() is
        // the new, empty one.
        QTRY_COMPARE(contacts->findChildren<QLineEdit *>().size(), 3);
        QTest::keyClicks(contacts->findChildren<QLineEdit *>().last(), u"Kari Lie"_s);
        QWidget *phrasing = named(sheet, u"fieldEditor-phrasing"_s);
        QTest::mouseClick(named<QAbstractButton>(phrasing, u"addExample"_s), Qt::LeftButton);
        // Each example takes two line edits, so 6 edits make three pairs, and indexes 4 and 5 are
        // the halves of the new pair. The proposal is later checked for 3 examples.
        QTRY_COMPARE(phrasing->findChildren<QLineEdit *>().size(), 6);
        QTest::keyClicks(phrasing->findChildren<QLineEdit *>().at(4), u"Thanks"_s);
        QTest::keyClicks(phrasing->findChildren<QLineEdit *>().at(5), u"Cheers mate"_s);
        // The date, the long text and the two definitions.
        auto *renewal = named(sheet, u"fieldEditor-renewal"_s)->findChild<QDateEdit *>();
        QVERIFY(renewal);
        renewal->setFocus();
        // The date is set directly instead of typed, which avoids depending on the display format.
        // It is stored as the text 2027-04-01.
        renewal->setDate(QDate(2027, 4, 1));
        auto *sheetSummary = named(sheet, u"fieldEditor-summary"_s)->findChild<QTextEdit *>();
        QVERIFY(sheetSummary);
        sheetSummary->setFocus();
        sheetSummary->moveCursor(QTextCursor::End);
        QTest::keyClicks(sheetSummary, u" Call before March."_s);
        auto *usage = named(sheet, u"fieldEditor-usage"_s)->findChild<QPlainTextEdit *>();
        QVERIFY(usage);
        usage->setFocus();
        usage->moveCursor(QTextCursor::End);
        QTest::keyClicks(usage, u" "_s);
        screenshot(*sheet, u"entries-endtoend-sheet"_s);
        auto *send = named<QAbstractButton>(sheet, u"editorSendForReview"_s);
        QVERIFY(send && send->isVisible());
        QTest::mouseClick(send, Qt::LeftButton);
        // The sheet goes away only after sending has finished, which is given up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!library->editorSheet(), 10000);
        QVERIFY(!app.editorRequest());

        // Waiting for review: the entry keeps its published values and shows the banner.
        const Entity waiting = stored(*service, seed.settled);
        QVERIFY(waiting.hasPendingChanges);
        // A proposal does not raise the version of the published entry, and neither did the change
        // of type: it is still 3.
        QCOMPARE(waiting.version, std::optional<qint64>(3));
        QTRY_VERIFY(named(shownPage(), u"waitingBanner"_s) && named(shownPage(), u"waitingBanner"_s)->isVisible());
        // Runs the event loop until the task has finished, so the answer can be used like an
        // ordinary return value. The newest version comes first, which is the one just sent.
        const QList<Version> versions = QCoro::waitFor(service->versions(seed.settled));
        QVERIFY(!versions.isEmpty());
        const Version &proposed = versions.first();
        QCOMPARE(proposed.state, VersionState::pending);
        const FieldValues &fields = proposed.fields;
        // The fallback given to value() is an empty text, so a field missing from the proposal
        // fails the comparison.
        QCOMPARE(fields.value(u"segment"_s, FieldValue::text({})), FieldValue::text(u"Public sector"_s));
        QCOMPARE(fields.value(u"website"_s, FieldValue::text({})), FieldValue::text(u"https://fjellheim.example/about"_s));
        QCOMPARE(fields.value(u"seats"_s, FieldValue::text({})), FieldValue::number(1400));
        QCOMPARE(fields.value(u"email"_s, FieldValue::text({})), FieldValue::text(u"post@fjellheim.example"_s));
        QCOMPARE(fields.value(u"phone"_s, FieldValue::text({})), FieldValue::text(u"+47 22 00 00 00"_s));
        QCOMPARE(fields.value(u"renewal"_s, FieldValue::text({})), FieldValue::text(u"2027-04-01"_s));
        QVERIFY(fields.value(u"contacts"_s, FieldValue::list({})).asList()->contains(u"Kari Lie"_s));
        QCOMPARE(fields.value(u"phrasing"_s, FieldValue::examples({})).asExamples()->size(), 3);
        QVERIFY(fields.value(u"summary"_s, FieldValue::text({})).asText()->endsWith(u"Call before March."_s));
        // The check-in field was never touched in the sheet, yet it must be present: a proposal
        // carries the unedited fields along with the edited ones.
        QVERIFY(fields.contains(u"usage"_s) && fields.contains(u"check_in"_s));

        // Loads the last change started finish before the application goes.
        QTRY_VERIFY(!shownPage()->findChild<HistoryView *>()->isLoading());
        settleEvents();
        window->close();
        // The check of Claude Code's status may still be running, so the test keeps handling
        // events for up to a minute before the application is destroyed.
        QVERIFY(QTest::qWaitFor([&] { return !application->claude().status().isChecking(); }, 60000));
    }
};

// Creates the QApplication before running the tests, so initTestCase can already set up widgets
// and style.
QTEST_MAIN(TestEntriesEndToEnd)
#include "tst_entries_endtoend.moc"
