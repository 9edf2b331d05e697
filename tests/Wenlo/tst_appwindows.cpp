#include "FakeDesktop.h"
#include "WidgetTesting.h"

#include "Library/HelpView.h"
#include "Platform/DesktopEntry.h"
#include "Platform/LinkOpener.h"
#include "Common/Environment.h"
#include "Settings/SettingsView.h"
#include "Shell/WenloApp.h"
#include "Sources/SourceSetupSheet.h"
#include "Sources/SourcesView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Sample/SampleCanonService.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"

#include <QLayout>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace wenlo;

namespace {

// The sample application in a folder of its own, over a desktop the test
// holds.
struct SampleApp {
    SampleApp()
    {
        WenloApp::Options options;
        options.sample = true;
        options.settingsFile = folder.filePath(QStringLiteral("settings.ini"));
        options.dataFolder = folder.path();
        options.desktop = &desktop;
        wenlo = std::make_unique<WenloApp>(options);
    }

    // The Claude Code check starts with the application; its login shell is
    // let finish, so that no suspended check outlives the test.
    ~SampleApp()
    {
        if (!QTest::qWaitFor([this] { return !wenlo->claude().status().isChecking(); }, 60000))
            qWarning("the Claude Code check did not end");
    }

    QWidget *topLevel(const QString &name) const
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->objectName() == name && widget->isVisible())
                return widget;
        return nullptr;
    }

    QTemporaryDir folder;
    test::FakeDesktop desktop;
    std::unique_ptr<WenloApp> wenlo;
};

bool insideTheScreen(const QWidget &window)
{
    return window.screen()->availableGeometry().contains(window.frameGeometry());
}

} // namespace

class TestAppWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    // The About window is a small dialog: inside the screen, no minimise or
    // maximise, and the keys that close a dialog close it.
    void aboutWindowBehavesAsADialog_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }

    void aboutWindowBehavesAsADialog()
    {
        QFETCH(QKeySequence, keys);
        SampleApp f;
        f.wenlo->showAbout();
        QPointer<QWidget> about = f.topLevel(QStringLiteral("aboutWindow"));
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowExposed(about));
        // The window manager draws the buttons the hints name only when the
        // hints are customised; otherwise it draws them all.
        const Qt::WindowFlags flags = about->windowFlags();
        QCOMPARE(about->windowType(), Qt::Dialog);
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY2(insideTheScreen(*about), qPrintable(QStringLiteral("at %1,%2").arg(about->x()).arg(about->y())));
        // Centred on the screen, with no main window.
        const QPoint centre = about->screen()->availableGeometry().center();
        QVERIFY((about->frameGeometry().center() - centre).manhattanLength() <= 60);
        test::screenshot(*about, QStringLiteral("about-window"));

        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QTest::keySequence(about, keys);
        QTRY_VERIFY(!about || !about->isVisible());
    }

    // The help window is taller than the test's screen: it is made to fit,
    // and Ctrl+W closes it.
    void helpWindowFitsTheScreen()
    {
        SampleApp f;
        f.wenlo->showHelp();
        QPointer<QWidget> help = f.topLevel(QStringLiteral("helpWindow"));
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowExposed(help));
        QVERIFY2(insideTheScreen(*help), qPrintable(QStringLiteral("%1 by %2 at %3,%4 on %5 by %6")
                                                        .arg(help->width())
                                                        .arg(help->height())
                                                        .arg(help->x())
                                                        .arg(help->y())
                                                        .arg(help->screen()->availableGeometry().width())
                                                        .arg(help->screen()->availableGeometry().height())));
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keySequence(help, QKeySequence(Qt::CTRL | Qt::Key_W));
        QTRY_VERIFY(!help || !help->isVisible());
    }

    // The main window has a minimum at which every screen's own minimum fits,
    // and never changes its size by itself as the screens change.
    void mainWindowKeepsItsSizeOnEveryScreen()
    {
        SampleApp f;
        f.wenlo->showMainWindow();
        QMainWindow *window = f.wenlo->mainWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_VERIFY(f.wenlo->app().phase().isSignedIn());
        QCOMPARE(window->minimumSize(), WenloApp::mainWindowMinimum());
        AppModel &app = f.wenlo->app();
        app.setSelection(SidebarItem::all());
        QTRY_VERIFY(!app.entities().isEmpty());
        const QUuid entry = app.entities().first().id;
        const QList<std::pair<QString, std::function<void()>>> screens {
            {QStringLiteral("today"), [&] { app.setSelection(SidebarItem::today()); }},
            {QStringLiteral("entry"), [&] {
                 app.setSelection(SidebarItem::all());
                 app.setSelectedEntityID(entry);
             }},
            {QStringLiteral("review-drafts"), [&] { app.openReview(ReviewTab::drafts); }},
            {QStringLiteral("review-actions"), [&] { app.openReview(ReviewTab::actions); }},
            {QStringLiteral("review-questions"), [&] { app.openReview(ReviewTab::questions); }},
            {QStringLiteral("review-changes"), [&] { app.openReview(ReviewTab::changes); }},
            {QStringLiteral("knowledge"), [&] { app.setSelection(SidebarItem::health()); }},
            {QStringLiteral("conversation"), [&] { app.setSelection(SidebarItem::conversation()); }},
        };
        for (const QSize size : {QSize(1180, 760), WenloApp::mainWindowMinimum()}) {
            window->resize(size);
            QTRY_COMPARE(window->size(), size);
            for (const auto &[name, show] : screens) {
                show();
                QTest::qWait(100);
                test::settleEvents();
                const QString where = QStringLiteral("%1 at %2 by %3").arg(name).arg(size.width()).arg(size.height());
                QVERIFY2(window->size() == size, qPrintable(where));
                // What the screen needs fits: nothing is squeezed below its
                // minimum, so nothing clips.
                const QSize needed = window->layout()->minimumSize();
                QVERIFY2(needed.width() <= size.width() && needed.height() <= size.height(),
                    qPrintable(QStringLiteral("%1 needs %2 by %3").arg(where).arg(needed.width()).arg(needed.height())));
                // Pages shrink with the window instead of scrolling sideways.
                for (QScrollBar *bar : window->findChildren<QScrollBar *>())
                    QVERIFY2(bar->orientation() == Qt::Vertical || !bar->isVisible(), qPrintable(where));
                if (size == WenloApp::mainWindowMinimum())
                    test::screenshot(*window, QStringLiteral("main-minimum-") + name);
            }
        }
    }

    // The application's commands answer from each of its windows; a window's
    // command is enabled only where it acts.
    void commandsAnswerWhereTheyAct()
    {
        SampleApp f;
        f.wenlo->showMainWindow();
        QTRY_VERIFY(f.wenlo->app().phase().isSignedIn());
        QMainWindow *window = f.wenlo->mainWindow();
        auto *quit = window->findChild<QAction *>(QStringLiteral("quitItem"));
        auto *settingsItem = window->findChild<QAction *>(QStringLiteral("settingsItem"));
        auto *history = window->findChild<QAction *>(QStringLiteral("historyItem"));
        QVERIFY(quit && settingsItem && history);

        // No entry page: nothing to show the history of.
        f.wenlo->app().setSelection(SidebarItem::today());
        QTRY_VERIFY(!history->isEnabled());
        f.wenlo->app().setSelection(SidebarItem::all());
        QTRY_VERIFY(!f.wenlo->app().entities().isEmpty());
        f.wenlo->app().setSelectedEntityID(f.wenlo->app().entities().first().id);
        QTRY_VERIFY(history->isEnabled());
        f.wenlo->app().setSelection(SidebarItem::today());
        QTRY_VERIFY(!history->isEnabled());

        // Settings in front: Ctrl+Q quits and Ctrl+, answers there too. A
        // Norwegian system's question about the language is answered first:
        // while it is open it takes every key.
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *prompt = qobject_cast<QMessageBox *>(widget); prompt && prompt->objectName() == u"languagePrompt")
                prompt->reject();
        QSignalSpy quits(quit, &QAction::triggered);
        QSignalSpy settingsAsked(settingsItem, &QAction::triggered);
        f.wenlo->showSettings();
        QWidget *settings = f.topLevel(QStringLiteral("settingsWindow"));
        QVERIFY(settings);
        settings->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(settings));
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : settings;
        QTest::keySequence(focused, QKeySequence(Qt::CTRL | Qt::Key_Comma));
        QCOMPARE(settingsAsked.size(), 1);
        QTest::keySequence(focused, QKeySequence(Qt::CTRL | Qt::Key_Q));
        QCOMPARE(quits.size(), 1);
    }

    // The help window closes with the keys that close a window, wherever its
    // focus is.
    void helpWindowClosesWithItsKeys_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape") << QKeySequence(Qt::Key_Escape);
        QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
    }

    void helpWindowClosesWithItsKeys()
    {
        QFETCH(QKeySequence, keys);
        SampleApp f;
        f.wenlo->showMainWindow();
        QTRY_VERIFY(f.wenlo->app().phase().isSignedIn());
        f.wenlo->showHelp();
        QPointer<QWidget> help = f.topLevel(QStringLiteral("helpWindow"));
        QVERIFY(help);
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        // Focus inside, as after a click or Tab.
        QTest::keyClick(help, Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused && help->isAncestorOf(focused));
        QTest::keySequence(focused, keys);
        QTRY_VERIFY(!help || !help->isVisible());
    }

    // No browser opens for a tool's sign-in: the alert that says so can be
    // dismissed, and the setup sheet stays.
    void aBrowserThatDoesNotOpenIsToldOverTheSetupSheet()
    {
        SampleApp f;
        f.desktop.opens = false;
        f.wenlo->showMainWindow();
        QTRY_VERIFY(f.wenlo->app().phase().isSignedIn());
        storeSettingsTab(*f.wenlo->environment().defaults, SettingsTab::sources);
        f.wenlo->showSettings();
        SourcesSettingsView *tools = nullptr;
        QTRY_VERIFY((tools = f.wenlo->settingsView()->findChild<SourcesSettingsView *>()));
        QVERIFY(QTest::qWaitForWindowExposed(tools->window()));
        Connector gmail;
        for (const Connector &connector : SampleCanonService::toolCatalogue())
            if (connector.kind == u"gmail")
                gmail = connector;
        tools->chooseTool(gmail);
        QTRY_VERIFY(tools->setupSheet() && tools->setupSheet()->isVisible());
        QPointer<QWidget> sheet = tools->setupSheet();
        QTRY_VERIFY(f.wenlo->openFailure() && f.wenlo->openFailure()->isVisible());
        QMessageBox *box = f.wenlo->openFailure();
        QVERIFY(QTest::qWaitForWindowExposed(box));
        // In front of the sheet: the newest modal window takes the input.
        QCOMPARE(QApplication::activeModalWidget(), box);
        test::screenshot(*tools->window(), QStringLiteral("tools-browser-failure"));
        QVERIFY(!box->buttons().isEmpty());
        QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
        QTRY_VERIFY(!f.wenlo->openFailure());
        QVERIFY(sheet && sheet->isVisible());
    }

    // No browser on this computer: the link the user clicked says so over
    // the window they clicked it in, and a terminal that can't start does
    // too.
    void whatCannotBeOpenedIsSaid()
    {
        SampleApp f;
        f.desktop.opens = false;
        f.wenlo->showAbout();
        QWidget *about = f.topLevel(QStringLiteral("aboutWindow"));
        QVERIFY(about);
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QTest::mouseClick(about->findChild<QWidget *>(QStringLiteral("aboutWebsite")), Qt::LeftButton);
        QCOMPARE(f.desktop.urls, QList<QUrl> {QUrl(QStringLiteral("https://wenlo.no"))});
        QTRY_VERIFY(f.wenlo->openFailure() && f.wenlo->openFailure()->isVisible());
        QMessageBox *box = f.wenlo->openFailure();
        QCOMPARE(box->parentWidget(), about);
        QVERIFY(box->text().contains(QStringLiteral("https://wenlo.no")));
        test::screenshot(*box, QStringLiteral("about-link-failure"));
        box->accept();
        QTRY_VERIFY(!f.wenlo->openFailure());

        // A terminal that isn't there.
        Environment env = f.wenlo->environment();
        env.claudeHelp.terminal = [&] {
            ClaudeCodeMonitor::Terminal terminal;
            terminal.opener = &f.desktop;
            terminal.searchPath = {f.folder.path()};
            return terminal;
        };
        HelpView view(env);
        view.openTerminal();
        QTRY_VERIFY(f.wenlo->openFailure());
        QVERIFY(f.wenlo->openFailure()->text().contains(QStringLiteral("terminal")));
    }

    // The sample's open-at-login entry starts the sample, as it runs now.
    void loginEntryStartsWenloAsItRuns()
    {
        QTemporaryDir config;
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        QByteArray entry;
        {
            SampleApp f;
            QVERIFY(f.wenlo->environment().setOpensAtLogin(true));
            QFile file(config.filePath(QStringLiteral("autostart/") + desktopFileName()));
            QVERIFY(file.open(QIODevice::ReadOnly));
            entry = file.readAll();
            QVERIFY(!f.wenlo->environment().setOpensAtLogin(false));
        }
        if (before.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", before);
        const QByteArray program = QCoreApplication::applicationFilePath().toUtf8();
        QVERIFY2(entry.contains("\nExec=\"" + program + "\" \"--sample\"\n"), entry.constData());
    }
};

WENLO_WIDGET_TEST_MAIN(TestAppWindows)
#include "tst_appwindows.moc"
