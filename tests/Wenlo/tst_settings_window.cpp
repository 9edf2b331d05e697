// The settings window: its tabs follow sign-in and role, the chosen tab is
// remembered under "settingsTab", another screen opens it on a tab by
// storing that tab first, it closes with its keys, and its menus outlive
// what their items reload.

#include "AppFixture.h"
#include "FakeDesktop.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Settings/InviteSheet.h"
#include "Settings/MembersSettingsView.h"
#include "Settings/SettingsView.h"
#include "Setup/SetupPath.h"
#include "Sources/ConnectionRow.h"
#include "Sources/SourcesView.h"
#include "Shell/WenloApp.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

using namespace wenlo;
using namespace Qt::StringLiterals;

// Declared outside the unnamed namespace because Q_DECLARE_METATYPE has to stand at global scope.
// The declaration lets the value travel through a test data column.
enum class MenuItem { removeMember, pauseTool, toolVisibility, toolDocuments, changeToken, disconnectTool };
Q_DECLARE_METATYPE(MenuItem)

namespace {

// Turns the tabs into their stored names, in the order given, so a comparison checks the order too
// and a failure prints readable text.
QStringList names(const QList<SettingsTab> &tabs)
{
    QStringList result;
    for (SettingsTab tab : tabs)
        result << wireString(tab);
    return result;
}

// Checks visibility as well as the name, since a closed window can remain among the top-level
// widgets until it is deleted. Returns null when none is shown.
QWidget *visibleTopLevel(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
    return nullptr;
}

// Clicks the items `path` names (an action's object name, a submenu by its
// menu's) in the menu `button` opens, each at its place in the open menu, as
// a person does: QAction::trigger() skips the menu's own click handling. The
// button runs its menu in an event loop of its own, so the clicks are set up
// before it opens.
void clickInMenu(QToolButton *button, QStringList path)
{
    QTimer poll;
    poll.setInterval(20);
    // Remembers the menu last clicked, so later ticks wait until another menu is on top. For a
    // path of "visibilityMenu" and "visibility-public", the first tick clicks in the outer menu,
    // and the second name is used only once the submenu is the active pop-up. The guarded pointer
    // becomes null if the clicked item causes its menu to be deleted.
    QPointer<QMenu> clickedIn;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || menu == clickedIn || path.isEmpty())
            return;
        // The name leaves the path before the click, so a tick that arrives while the click is
        // being handled cannot use it twice.
        const QString name = path.takeFirst();
        QAction *action = menu->findChild<QAction *>(name);
        // A submenu is named by its menu, but its place in the outer menu belongs to the action
        // that opens it, so that action is the one clicked.
        if (auto *submenu = menu->findChild<QMenu *>(name))
            action = submenu->menuAction();
        if (!action) {
            qWarning("No item %s", qPrintable(name));
            // Clearing the path ends the wait at the bottom, and closing the menu ends the event
            // loop the button is running. Without the close, the click that opened the menu would
            // not return.
            path.clear();
            menu->close();
            return;
        }
        const QPoint at = menu->actionGeometry(action).center();
        // The pointer is moved first because a menu acts on the item that is current under the
        // mouse.
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
        clickedIn = menu;
    });
    poll.start();
    // Does not return until the menu has closed. The timer, already running, does its work from
    // inside this call.
    QTest::mouseClick(button, Qt::LeftButton);
    QTRY_VERIFY(path.isEmpty());
}

// The whole program over the sample workspace, signed in; it ends once
// its Claude Code check has.
struct SampleProgram {
    SampleProgram()
    {
        // The options are filled in before the program is built from them. The settings file and
        // the data both lie in the temporary folder, so a run neither reads nor changes the
        // settings of the person running it.
        options.sample = true;
        options.settingsFile = folder.filePath(u"settings.ini"_s);
        options.dataFolder = folder.path();
        options.desktop = &desktop;
        wenlo = std::make_unique<WenloApp>(options);
        wenlo->showMainWindow();
    }
    // The program is destroyed by hand, after the wait for its check of up to 60 seconds, so that
    // the events it leaves behind are handled while the folder and the desktop still exist. A
    // check that does not end gives a warning only, since a destructor cannot fail the test.
    ~SampleProgram()
    {
        if (!QTest::qWaitFor([&] { return !wenlo->claude().status().isChecking(); }, 60000))
            qWarning("the Claude Code check did not end");
        wenlo.reset();
        test::settleEvents();
    }
    // Declared ahead of the program so that they outlive it: the program works in this folder and
    // holds a pointer to the desktop.
    QTemporaryDir folder;
    test::FakeDesktop desktop;
    WenloApp::Options options;
    std::unique_ptr<WenloApp> wenlo;
};

template <class T>
T *visibleChild(const QWidget &parent, const QString &name)
{
    // Several children may share a name, and findChild() could return a hidden one. This takes the
    // first that can be seen and clicked.
    for (T *child : parent.findChildren<T *>(name))
        if (child->isVisible())
            return child;
    return nullptr;
}

} // namespace

class TestSettingsWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void tabsFollowTheRole_data()
    {
        QTest::addColumn<std::optional<Role>>("role");
        QTest::addColumn<QStringList>("tabs");
        const QStringList signedIn {QStringLiteral("general"), QStringLiteral("claude"), QStringLiteral("routines"),
            QStringLiteral("members"), QStringLiteral("activity")};
        // An empty role means that the test does not launch the app, so only General is shown. A
        // viewer gets the five common tabs, and from editor upwards "sources" follows as the
        // sixth.
        QTest::newRow("signed out") << std::optional<Role>() << QStringList {QStringLiteral("general")};
        QTest::newRow("viewer") << std::optional(Role::viewer) << signedIn;
        QTest::newRow("editor") << std::optional(Role::editor) << signedIn + QStringList {QStringLiteral("sources")};
        QTest::newRow("admin") << std::optional(Role::admin) << signedIn + QStringList {QStringLiteral("sources")};
        QTest::newRow("owner") << std::optional(Role::owner) << signedIn + QStringList {QStringLiteral("sources")};
    }

    void tabsFollowTheRole()
    {
        QFETCH(std::optional<Role>, role);
        QFETCH(QStringList, tabs);
        test::AppFixture f;
        if (role) {
            // The role is set before launch(), so that it is in place when the sign-in takes the
            // account.
            f.sample->sampleAccount.role = *role;
            test::awaited(f.app->launch());
            QTRY_VERIFY(f.app->phase().isSignedIn());
        }
        SettingsView view(f.environment());
        view.show();
        QCOMPARE(names(view.shownTabs()), tabs);
        QCOMPARE(view.tabs()->count(), tabs.size());
        // The pane keeps its size whichever tab is shown.
        for (int i = 0; i < view.tabs()->count(); ++i) {
            view.tabs()->setCurrentIndex(i);
            QCOMPARE(view.tabs()->size(), QSize(580, 540));
        }
        if (role) {
            // Signing out while the window is open leaves General alone.
            f.app->signOut();
            QTRY_COMPARE(names(view.shownTabs()), QStringList {QStringLiteral("general")});
            QCOMPARE(view.tabs()->count(), 1);
        }
    }

    void theChosenTabIsRemembered_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tools") << QStringLiteral("sources") << QStringLiteral("sources");
        QTest::newRow("members") << QStringLiteral("members") << QStringLiteral("members");
        // "Tools" is what the user reads on the tab, while the stored value for it is "sources". A
        // text that matches no stored value leads to General.
        QTest::newRow("a label is not a value") << QStringLiteral("Tools") << QStringLiteral("general");
        QTest::newRow("nothing stored") << QString() << QStringLiteral("general");
    }

    void theChosenTabIsRemembered()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        test::AppFixture f;
        test::awaited(f.app->launch());
        QTRY_VERIFY(f.app->phase().isSignedIn());
        if (!stored.isEmpty())
            f.defaults.setValue(settingsTabKey(), stored);
        SettingsView view(f.environment());
        QCOMPARE(wireString(view.currentTab()), shown);
        // An unknown value stays as it was until the user chooses a tab.
        QCOMPARE(f.defaults.value(settingsTabKey()).toString(), stored);
        // The position is looked up among the shown tabs because it depends on the role. Changing
        // the current tab is what stores the new value.
        view.tabs()->setCurrentIndex(view.shownTabs().indexOf(SettingsTab::activity));
        QCOMPARE(f.defaults.value(settingsTabKey()).toString(), QStringLiteral("activity"));
    }

    // A remembered tab that is not shown shows General and keeps the setting.
    void aHiddenRememberedTabShowsGeneral()
    {
        test::AppFixture f;
        // A viewer has no "sources" tab, so the value stored below is a valid one that cannot be
        // shown.
        f.sample->sampleAccount.role = Role::viewer;
        test::awaited(f.app->launch());
        QTRY_VERIFY(f.app->phase().isSignedIn());
        f.defaults.setValue(settingsTabKey(), QStringLiteral("sources"));
        SettingsView view(f.environment());
        QCOMPARE(view.currentTab(), SettingsTab::general);
        QCOMPARE(f.defaults.value(settingsTabKey()).toString(), QStringLiteral("sources"));
    }

    // An item clicked in its open menu may reload the rows that hold the
    // menu (the service answers at once): the menu and the tab live on, and
    // the item's work is done.
    void menuItemsOutliveWhatTheyReload_data()
    {
        QTest::addColumn<MenuItem>("item");
        QTest::newRow("remove a member") << MenuItem::removeMember;
        QTest::newRow("pause a tool") << MenuItem::pauseTool;
        QTest::newRow("who can see a tool's data") << MenuItem::toolVisibility;
        QTest::newRow("a tool's documents") << MenuItem::toolDocuments;
        QTest::newRow("change a tool's token") << MenuItem::changeToken;
        QTest::newRow("disconnect a tool") << MenuItem::disconnectTool;
    }

    void menuItemsOutliveWhatTheyReload()
    {
        QFETCH(MenuItem, item);
        test::AppFixture f;
        // Added before launch and kept as a value, so the list of members can be searched for her
        // after she is removed.
        const Member vera {QUuid::createUuid(), u"Vera Viewer"_s, u"vera@acme.example"_s, Role::viewer};
        f.sample->addMember(vera);
        f.sample->seedTools();
        test::awaited(f.app->launch());
        QTRY_VERIFY(f.app->phase().isSignedIn());
        // Stored before the view is built, because the view reads the tab as it opens. The rows
        // the test looks for belong to that tab.
        storeSettingsTab(f.defaults, item == MenuItem::removeMember ? SettingsTab::members : SettingsTab::sources);
        SettingsView view(f.environment());
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Looks the tool up by name in the current list at each call and returns a copy. The
        // actions reload that list, so a reference kept from before could point at something gone,
        // while an empty result shows that the tool was disconnected.
        const auto connection = [&f](const QString &name) -> std::optional<Connection> {
            for (const Connection &c : f.app->connections())
                if (c.name == name)
                    return c;
            return std::nullopt;
        };

        if (item == MenuItem::removeMember) {
            auto *tab = view.findChild<MembersSettingsView *>();
            QToolButton *more = nullptr;
            // The assignment inside the check is intended: the search is repeated until a visible
            // button turns up, and the button is then kept.
            QTRY_VERIFY((more = visibleChild<QToolButton>(*tab, u"memberMenu"_s)));
            clickInMenu(more, {u"removeMember"_s});
            QTRY_VERIFY(tab->confirmation() && tab->confirmation()->isVisible());
            QTest::mouseClick(tab->confirmation()->findChild<QPushButton *>(u"confirmButton"_s), Qt::LeftButton);
            QTRY_VERIFY(!f.app->members().contains(vera));
            // The member goes from the app first, and the row may follow later, so the two are
            // awaited separately.
            QTRY_VERIFY(std::ranges::none_of(tab->findChildren<QToolButton *>(u"memberMenu"_s),
                        [](const QToolButton *b) { return b->property("email") == u"vera@acme.example"_s; }));
            return;
        }

        auto *tab = view.findChild<SourcesSettingsView *>();
        const QString name = item == MenuItem::toolDocuments ? u"Gmail"_s : u"Fiken"_s;
        QTRY_VERIFY(connection(name) && tab->row(connection(name)->id));
        // The id is copied now because after a disconnect the lookup by name finds nothing, while
        // the row still has to be asked for by id.
        const QUuid id = connection(name)->id;
        auto *more = tab->row(id)->findChild<QToolButton *>(u"connectionMore"_s);
        switch (item) {
        // Cannot be reached, as this item has returned above. The case is here so that the switch
        // names each value.
        case MenuItem::removeMember:
            break;
        case MenuItem::pauseTool:
            clickInMenu(more, {u"pauseSyncing"_s});
            QTRY_COMPARE(connection(name)->status, Connection::Status::paused);
            break;
        case MenuItem::toolVisibility:
            clickInMenu(more, {u"visibilityMenu"_s, u"visibility-public"_s});
            QTRY_COMPARE(connection(name)->sensitivity, Sensitivity::public_);
            break;
        case MenuItem::toolDocuments:
            clickInMenu(more, {u"showDocuments"_s});
            QTRY_VERIFY(tab->documentsSheet() && tab->documentsSheet()->isVisible());
            break;
        case MenuItem::changeToken:
            clickInMenu(more, {u"changeToken"_s});
            QTRY_VERIFY(tab->setupSheet() && tab->setupSheet()->isVisible());
            break;
        case MenuItem::disconnectTool: {
            clickInMenu(more, {u"disconnect"_s});
            QMessageBox *box = nullptr;
            QTRY_VERIFY((box = tab->row(id)->confirmation()) && box->isVisible());
            QTest::mouseClick(box->findChild<QPushButton *>(u"confirmAction"_s), Qt::LeftButton);
            // After the confirmation both the connection and its row have to disappear, and either
            // may take a moment.
            QTRY_VERIFY(!connection(name));
            QTRY_VERIFY(!tab->row(id));
            break;
        }
        }
        test::settleEvents();
        // The tab still answers: the row's menu opens and closes again.
        if (ConnectionRow *row = tab->row(id)) {
            QVERIFY(row->menu());
            QVERIFY(!row->menu()->isVisible());
        }
    }

    // Escape closes the settings window as it does About and Help, but a
    // sheet open over it first.
    void escapeClosesTheWindow_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<bool>("sheet");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape) << false;
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W) << false;
        QTest::newRow("Escape in the invite sheet") << QKeySequence(Qt::Key_Escape) << true;
    }

    void escapeClosesTheWindow()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(bool, sheet);
        SampleProgram program;
        WenloApp *wenlo = program.wenlo.get();
        QTRY_VERIFY_WITH_TIMEOUT(wenlo->app().phase().isSignedIn(), 20000);
        // The invite sheet is opened from the members tab, so that tab has to be the one on show.
        storeSettingsTab(*wenlo->environment().defaults, SettingsTab::members);
        wenlo->showSettings();
        // The guarded pointer becomes null once the window is deleted. The last check relies on
        // that: closing must destroy the window and not only hide it.
        QPointer<QWidget> window = visibleTopLevel(u"settingsWindow"_s);
        QVERIFY(window);
        window->activateWindow();
        // Focus and keys go by the active window, so the test waits for this before it presses
        // anything.
        QVERIFY(QTest::qWaitForWindowActive(window));
        QWidget *target = nullptr;
        QPointer<InviteSheet> invite;
        if (sheet) {
            auto *members = window->findChild<MembersSettingsView *>();
            members->openInviteSheet();
            invite = members->inviteSheet();
            QVERIFY(QTest::qWaitForWindowActive(invite));
            target = invite->emailField();
            target->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(target->hasFocus());
        } else {
            // Focus inside, as after a click or Tab.
            QTest::keyClick(window, Qt::Key_Tab);
            // The Tab key has moved the focus to some control in the window, whichever comes
            // first. The shortcut must work from there and not only from the window itself.
            target = QApplication::focusWidget();
            QVERIFY(target && window->isAncestorOf(target));
        }
        QTest::keySequence(target, keys);
        if (sheet) {
            // The sheet counts as closed whether it has been hidden or already deleted.
            QTRY_VERIFY(!invite || !invite->isVisible());
            // An Escape that also reached the window might close it only with a later event. The
            // events are let through first, so the window is checked after any such effect. It is
            // then closed by hand, and the final check holds for both cases.
            test::settleEvents();
            QVERIFY(window && window->isVisible());
            window->close();
        }
        QTRY_VERIFY(!window);
    }

    // The menu command opens the window; a screen that stores a tab and opens
    // it again brings the window forward on that tab.
    void otherScreensOpenItOnATab()
    {
        SampleProgram program;
        WenloApp *wenlo = program.wenlo.get();
        QTRY_VERIFY_WITH_TIMEOUT(wenlo->app().phase().isSignedIn(), 20000);

        QAction *item = nullptr;
        for (QAction *action : wenlo->mainWindow()->menuBar()->findChildren<QAction *>())
            if (action->objectName() == u"settingsItem")
                item = action;
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Comma));
        item->trigger();
        QPointer<QWidget> window = visibleTopLevel(QStringLiteral("settingsWindow"));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Nothing has been stored in the fresh settings file, so the window opens on General.
        QCOMPARE(wenlo->settingsView()->currentTab(), SettingsTab::general);
        test::screenshot(*window, QStringLiteral("settings-window"));

        Environment environment = wenlo->environment();
        // The tab has to be stored before the window is asked for, as the request itself carries
        // no tab.
        storeSettingsTab(*environment.defaults, SettingsTab::members);
        environment.openSettings();
        // The same window must come back. A second one would leave the first open on its old tab.
        QCOMPARE(visibleTopLevel(QStringLiteral("settingsWindow")), window.data());
        QCOMPARE(wenlo->settingsView()->currentTab(), SettingsTab::members);

        window->close();
        QTRY_VERIFY(!window);
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"
