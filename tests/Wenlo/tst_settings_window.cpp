// The settings window: its tabs follow sign-in and role, the chosen tab is
// remembered under "settingsTab", and another screen opens it on a tab by
// storing that tab first.

#include "AppFixture.h"
#include "FakeDesktop.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Settings/SettingsView.h"
#include "Setup/SetupPath.h"
#include "Shell/WenloApp.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace wenlo;

namespace {

QStringList names(const QList<SettingsTab> &tabs)
{
    QStringList result;
    for (SettingsTab tab : tabs)
        result << wireString(tab);
    return result;
}

QWidget *visibleTopLevel(const QString &name)
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == name && widget->isVisible())
            return widget;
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
        view.tabs()->setCurrentIndex(view.shownTabs().indexOf(SettingsTab::activity));
        QCOMPARE(f.defaults.value(settingsTabKey()).toString(), QStringLiteral("activity"));
    }

    // A remembered tab that is not shown shows General and keeps the setting.
    void aHiddenRememberedTabShowsGeneral()
    {
        test::AppFixture f;
        f.sample->sampleAccount.role = Role::viewer;
        test::awaited(f.app->launch());
        QTRY_VERIFY(f.app->phase().isSignedIn());
        f.defaults.setValue(settingsTabKey(), QStringLiteral("sources"));
        SettingsView view(f.environment());
        QCOMPARE(view.currentTab(), SettingsTab::general);
        QCOMPARE(f.defaults.value(settingsTabKey()).toString(), QStringLiteral("sources"));
    }

    // The menu command opens the window; a screen that stores a tab and opens
    // it again brings the window forward on that tab.
    void otherScreensOpenItOnATab()
    {
        QTemporaryDir folder;
        test::FakeDesktop desktop;
        WenloApp::Options options;
        options.sample = true;
        options.settingsFile = folder.filePath(QStringLiteral("settings.ini"));
        options.dataFolder = folder.path();
        options.desktop = &desktop;
        auto wenlo = std::make_unique<WenloApp>(options);
        wenlo->showMainWindow();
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
        QCOMPARE(wenlo->settingsView()->currentTab(), SettingsTab::general);
        test::screenshot(*window, QStringLiteral("settings-window"));

        Environment environment = wenlo->environment();
        storeSettingsTab(*environment.defaults, SettingsTab::members);
        environment.openSettings();
        QCOMPARE(visibleTopLevel(QStringLiteral("settingsWindow")), window.data());
        QCOMPARE(wenlo->settingsView()->currentTab(), SettingsTab::members);

        window->close();
        QTRY_VERIFY(!window);
        if (!QTest::qWaitFor([&] { return !wenlo->claude().status().isChecking(); }, 60000))
            qWarning("the Claude Code check did not end");
        wenlo.reset();
        test::settleEvents();
    }
};

QTEST_MAIN(TestSettingsWindow)
#include "tst_settings_window.moc"
