#include "WenloApp.h"

#include "Common/AppText.h"
#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/LanguageSwitch.h"
#include "Common/MessageBoxes.h"
#include "Common/Symbols.h"
#include "Entries/EntityDetailView.h"
#include "Library/HelpView.h"
#include "Library/WorkspaceFooter.h"
#include "Platform/BrowserSignIn.h"
#include "Platform/DesktopEntry.h"
#include "Platform/DockBadge.h"
#include "Platform/LinkOpener.h"
#include "Platform/LinuxWebSignIn.h"
#include "Platform/LoginItem.h"
#include "Platform/SingleInstance.h"
#include "Platform/SystemDesktop.h"
#include "Shell/AboutView.h"
#include "Shell/RootView.h"
#include "WenloKit/AppModel/AppLanguage.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeEngine.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/ClaudeCode/RunFolder.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Live/LiveCanonService.h"
#include "WenloKit/Live/LiveSessionAPI.h"
#include "WenloKit/Live/SecretStore.h"
#include "WenloKit/Routines/RoutineRunner.h"
#include "WenloKit/Sample/SampleCanonService.h"
#include "WenloKit/Support/Localization.h"
#include "WenloUpdates/AppUpdater.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// Room above a window for the title bar the window manager adds; the size a
// window is given leaves it out.
constexpr int titleBarRoom = 40;

// A window of our own opens centred on the main window while that one shows,
// else on the screen, and never larger than the screen's free area nor
// partly outside it.
void placeWindow(QWidget &window, const QWidget *over)
{
    if (QLayout *layout = window.layout())
        layout->activate();
    const bool onMain = over && over->isVisible();
    QScreen *screen = onMain ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QSize room = area.size() - QSize(0, titleBarRoom);
    if (window.width() > room.width() || window.height() > room.height())
        window.resize(window.size().boundedTo(room).expandedTo(window.minimumSize()));
    QRect frame(QPoint(), window.size() + QSize(0, titleBarRoom));
    frame.moveCenter(onMain ? over->frameGeometry().center() : area.center());
    frame.moveLeft(qBound(area.left(), frame.left(), qMax(area.left(), area.right() + 1 - frame.width())));
    frame.moveTop(qBound(area.top(), frame.top(), qMax(area.top(), area.bottom() + 1 - frame.height())));
    window.move(frame.topLeft());
}

// Ctrl+W (and Escape, for a window with nothing to cancel) closes it.
void closeWithKeys(QWidget &window, bool escape)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    const QKeySequence controlW(Qt::CTRL | Qt::Key_W);
    if (!keys.contains(controlW))
        keys.append(controlW);
    if (escape)
        keys.append(QKeySequence(Qt::Key_Escape));
    auto *shortcut = new QShortcut(&window);
    shortcut->setKeys(keys);
    QObject::connect(shortcut, &QShortcut::activated, &window, &QWidget::close);
}

} // namespace

void WenloApp::applyLocalization(const QString &code)
{
    // Numbers and dates follow the system unless it speaks the other language.
    const bool norwegian = QLocale().language() == QLocale::NorwegianBokmal
        || QLocale().language() == QLocale::NorwegianNynorsk;
    if (code == u"nb" && !norwegian)
        QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
    else if (code == u"en" && norwegian)
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    installTranslations(QLocale());
}

QSize WenloApp::mainWindowMinimum()
{
    // The sidebar's, Review's and the page's narrowest columns side by side,
    // and the conversation's list beside a composer that still fits a line.
    return {960, 600};
}

QString WenloApp::sampleOption()
{
    return QStringLiteral("sample");
}

QString WenloApp::sampleKey()
{
    return QStringLiteral("wenlo_sample_key");
}

void WenloApp::removeConversationsFolder(const QString &dataFolder)
{
    // Every failure is ignored: a missing folder or a file that stays must
    // not stop the start.
    if (!dataFolder.isEmpty())
        QDir(dataFolder + QStringLiteral("/Conversations")).removeRecursively();
}

WenloApp::WenloApp(Options options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    if (m_options.dataFolder.isEmpty())
        m_options.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    m_defaults = m_options.settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                                  : std::make_unique<QSettings>(m_options.settingsFile, QSettings::IniFormat);
    // The language chosen for this start (the language switch stores it).
    m_localization = preferredLocalization(*m_defaults);
    applyLocalization(m_localization);
    m_desktop = m_options.desktop;
    if (!m_desktop) {
        m_systemDesktop = std::make_unique<SystemDesktop>();
        m_desktop = m_systemDesktop.get();
    }
    m_network = std::make_unique<QNetworkAccessManager>();
    // A redirect is followed only where the caller checks it.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    // The entry starts Wenlo as this copy runs: over the sample when it does.
    QStringList startArguments;
    if (m_options.sample)
        startArguments.append(QStringLiteral("--") + sampleOption());
    m_loginItem = std::make_unique<LoginItem>(QCoreApplication::applicationFilePath(), QString(), startArguments);
    m_links = std::make_unique<LinkOpener>(*m_desktop);
    m_browser = std::make_unique<BrowserSignIn>(*m_desktop);
    m_signInSheet = std::make_unique<LinuxWebSignIn>(*m_browser);
    m_sessions = std::make_unique<LiveSessionAPI>();
    m_badge = std::make_unique<UnityDockBadge>();

    AppModel::ServiceFactory factory;
    if (m_options.sample) {
        auto sample = m_options.sampleService ? m_options.sampleService
                                              : std::make_shared<SampleCanonService>(sampleKey());
        m_secrets = std::make_unique<InMemorySecretStore>(sampleKey());
        factory = [sample](const QUrl &, const QString &key) -> AppModel::ServicePointer {
            return std::make_shared<SampleCanonService>(sample->withKey(key));
        };
    } else {
        m_secrets = std::make_unique<KeychainStore>();
        // One service per address and key: a new key means a new service.
        factory = [](const QUrl &serverURL, const QString &key) -> AppModel::ServicePointer {
            return std::make_shared<LiveCanonService>(serverURL, key);
        };
    }
    QString device = QSysInfo::machineHostName();
    if (device.isEmpty())
        device = QStringLiteral("Linux");
    m_app = std::make_unique<AppModel>(*m_secrets, *m_defaults, std::move(factory), *m_sessions, *m_signInSheet, device,
        AppModel::productionServerURL());
    m_engine = m_options.engine ? std::make_unique<ClaudeCodeEngine>(*m_options.engine)
                                : std::make_unique<ClaudeCodeEngine>();
    m_claude = std::make_unique<ClaudeCodeMonitor>(*m_engine, *m_defaults);
    m_conversation = std::make_unique<ConversationModel>(*m_app, *m_engine, *m_defaults);
    m_panelConversation = std::make_unique<ConversationModel>(*m_app, *m_engine, *m_defaults);
    RoutineRunner::Options routineOptions;
    try {
        routineOptions.conversationsFolder = ConversationModel::conversationsFolder();
    } catch (const PlatformError &) {
        // No data folder: each run reports that it has nowhere to work.
    }
    ClaudeCodeMonitor *claude = m_claude.get();
    m_routines = std::make_unique<RoutineRunner>(*m_app, *m_engine, *m_defaults,
        [claude] { return claude->isAllowed(); }, routineOptions);
    m_updater = std::make_unique<AppUpdater>(true);

    AppModel *app = m_app.get();
    m_links->setEntryHandler([app](QUuid id) { app->openEntryLink(id); });
    m_links->setObjectHandler([app](QUuid id) { app->openObjectLink(id); });
    connect(m_links.get(), &LinkOpener::failed, this, &WenloApp::showOpenFailure);

    // The check of Claude Code starts with the application and runs beside
    // the sign-in: its login shell works while the window is built.
    m_claude->recheck();
}

WenloApp::~WenloApp()
{
    endClaudeCode();
    delete m_openFailure;
    delete m_help;
    delete m_settings;
    delete m_about;
    delete m_main;
    // The models close their runs as they go; the engine, the last of them
    // to go, ends whatever still runs and removes the run folders.
}

void WenloApp::endClaudeCode()
{
    m_engine->endRuns();
    // Their exits reach the waiting tasks as queued calls; none starts a
    // child any more.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

bool WenloApp::canEdit() const
{
    const std::optional<Account> account = m_app->account();
    return account && account->role != Role::viewer;
}

std::optional<QString> WenloApp::newEntryTypeKey() const
{
    const auto &selection = m_app->selection();
    if (!selection || selection->itemCase() != SidebarItem::Case::type)
        return std::nullopt;
    const QString key = *selection->key();
    const std::optional<EntityType> type = m_app->entityType(key);
    if (!type || !type->isSingleton)
        return key;
    for (const TypeCoverage &row : m_app->coverage())
        if (row.typeKey == key)
            return row.entries > 0 ? std::nullopt : std::optional<QString>(key);
    return key;
}

Environment WenloApp::environment()
{
    Environment environment;
    environment.app = m_app.get();
    environment.claude = m_claude.get();
    environment.conversation = m_conversation.get();
    environment.panelConversation = m_panelConversation.get();
    environment.runner = m_routines.get();
    environment.links = m_links.get();
    environment.defaults = m_defaults.get();
    environment.badge = m_badge.get();
    ClaudeCodeEngine *engine = m_engine.get();
    DesktopOpener *desktop = m_desktop;
    environment.claudeHelp = ClaudeHelp {[engine, desktop] { return ClaudeCodeMonitor::Terminal::forUser(*engine, *desktop); },
        m_links.get()};
    environment.addWenlo = [engine](QUrl server) { return engine->addWenlo(std::move(server)); };
    WenloApp *self = this;
    environment.openHelp = [self] { self->showHelp(); };
    environment.openSettings = [self] { self->showSettings(); };
    environment.showMain = [self] { self->showMainWindow(); };
    LoginItem *loginItem = m_loginItem.get();
    environment.setOpensAtLogin = [loginItem](bool on) { return loginItem->setOpensAtLogin(on); };
    environment.opensAtLogin = [loginItem] { return loginItem->isEnabled(); };
    environment.network = m_network.get();
    environment.relaunch = [desktop] { LanguageSwitch::relaunchApplication(*desktop); };
    environment.localization = m_localization;
    return environment;
}

void WenloApp::showHelp(std::optional<HelpTopic> topic)
{
    if (topic)
        storeHelpTopic(*m_defaults, *topic);
    if (m_help) {
        if (m_helpView)
            m_helpView->followStoredTopic();
        m_help->raise();
        m_help->activateWindow();
        return;
    }
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("helpWindow"));
    window->setWindowTitle(AppText::tr("Wenlo Help"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setBackgroundRole(QPalette::Window);
    window->resize(640, 760);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    Environment environment = this->environment();
    // The help window carries no conversation and no routine runner.
    environment.conversation = nullptr;
    environment.panelConversation = nullptr;
    environment.runner = nullptr;
    m_helpView = new HelpView(environment, window);
    layout->addWidget(m_helpView);
    m_help = window;
    // Nothing in the help window waits to be cancelled: Escape closes it.
    closeWithKeys(*window, true);
    placeWindow(*window, m_main);
    window->show();
}

void WenloApp::showSettings()
{
    if (m_settings) {
        if (m_settingsView)
            m_settingsView->followStoredTab();
        m_settings->raise();
        m_settings->activateWindow();
        return;
    }
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(QStringLiteral("settingsWindow"));
    window->setWindowTitle(AppText::tr("Settings"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setBackgroundRole(QPalette::Window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    Environment environment = this->environment();
    // The settings carry no conversation of their own.
    environment.conversation = nullptr;
    environment.panelConversation = nullptr;
    m_settingsView = new SettingsView(environment, window);
    layout->addWidget(m_settingsView);
    window->setFixedSize(window->sizeHint());
    m_settings = window;
    // Its sheets and popups are windows of their own and take their Escape
    // first; nothing in the pane itself waits to be cancelled.
    closeWithKeys(*window, true);
    placeWindow(*window, m_main);
    window->show();
}

QMessageBox *WenloApp::openFailure() const
{
    return m_openFailure;
}

void WenloApp::showOpenFailure(const QString &message)
{
    // One box at a time: a second failure replaces the first one's text.
    if (m_openFailure) {
        m_openFailure->setText(message);
        m_openFailure->raise();
        return;
    }
    // Over the sheet or alert in front, if any: a window-modal box over the
    // window beneath it would be blocked by that sheet and never dismissed.
    QWidget *over = QApplication::activeModalWidget();
    if (!over)
        over = QApplication::activeWindow() ? QApplication::activeWindow() : m_main.data();
    QMessageBox *box = makeMessageBox(QStringLiteral("openFailure"), message, {}, over);
    box->setWindowTitle(QStringLiteral("Wenlo"));
    addBoxButton(box, AppText::tr("OK"), QMessageBox::AcceptRole, ButtonTone::accent);
    m_openFailure = box;
    box->open();
}

void WenloApp::showMainWindow()
{
    if (m_main) {
        m_main->raise();
        m_main->activateWindow();
        return;
    }
    m_main = new QMainWindow;
    m_main->setObjectName(QStringLiteral("mainWindow"));
    m_main->setWindowTitle(QStringLiteral("Wenlo"));
    m_main->resize(1180, 760);
    // Set, not left to the layouts: a minimum the layouts give grows the
    // window by itself whenever a screen's contents want more room.
    m_main->setMinimumSize(mainWindowMinimum());
    m_main->setAttribute(Qt::WA_DeleteOnClose);
    const Environment environment = this->environment();
    m_root = new RootView(environment, m_main);
    m_main->setCentralWidget(m_root);
    buildMenus();
    m_main->show();
    [[maybe_unused]] QCoro::Task<> running = launchTask();
}

QCoro::Task<> WenloApp::launchTask()
{
    QPointer<WenloApp> self(this);
    co_await m_app->launch();
    if (!self)
        co_return;
    // Each turn checks the sign-in and the Claude Code consent itself.
    m_routines->startLoop(std::chrono::seconds(60));
    m_launched = true;
    Q_EMIT launched();
}

void WenloApp::showAbout()
{
    if (m_about) {
        m_about->raise();
        m_about->activateWindow();
        return;
    }
    // A dialog's frame: a title and a close button, nothing to minimise or
    // maximise.
    auto *window = new QWidget(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    window->setObjectName(QStringLiteral("aboutWindow"));
    window->setWindowTitle(AppText::tr("About Wenlo"));
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AboutView(*m_updater, *m_links, m_localization, window));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_about = window;
    closeWithKeys(*window, true);
    placeWindow(*window, m_main);
    window->show();
}

void WenloApp::buildMenus()
{
    QMenuBar *bar = m_main->menuBar();
    QMenu *application = bar->addMenu(QStringLiteral("Wenlo"));
    QAction *about = application->addAction(AppText::tr("About Wenlo"));
    about->setObjectName(QStringLiteral("aboutItem"));
    connect(about, &QAction::triggered, this, &WenloApp::showAbout);
    if (m_updater->isEnabled()) {
        QAction *check = application->addAction(AppText::tr("Check for updates…"));
        check->setEnabled(m_updater->canCheckForUpdates());
        connect(check, &QAction::triggered, m_updater.get(), &AppUpdater::checkForUpdates);
        connect(m_updater.get(), &AppUpdater::canCheckForUpdatesChanged, check,
            [this, check] { check->setEnabled(m_updater->canCheckForUpdates()); });
    }
    application->addSeparator();
    QAction *settings = application->addAction(AppText::tr("Settings…"));
    settings->setObjectName(QStringLiteral("settingsItem"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // The application's commands answer in each of its windows, not only
    // in the main window that carries the menu bar.
    settings->setShortcutContext(Qt::ApplicationShortcut);
    connect(settings, &QAction::triggered, this, &WenloApp::showSettings);
    application->addSeparator();
    QAction *quit = application->addAction(AppText::tr("Quit Wenlo"));
    quit->setObjectName(QStringLiteral("quitItem"));
    // Ctrl+Q also where the platform binds nothing to quitting.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (const QKeySequence controlQ(Qt::CTRL | Qt::Key_Q); !quitKeys.contains(controlQ))
        quitKeys.append(controlQ);
    quit->setShortcuts(quitKeys);
    quit->setShortcutContext(Qt::ApplicationShortcut);
    connect(quit, &QAction::triggered, qApp, &QApplication::quit);

    QMenu *file = bar->addMenu(AppText::tr("File"));
    m_newEntry = file->addAction(AppText::tr("New entry"));
    m_newEntry->setObjectName(QStringLiteral("newEntryItem"));
    m_newEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(m_newEntry, &QAction::triggered, this, [this] { m_app->setEditorRequest(EditorRequest::new_(newEntryTypeKey())); });

    QMenu *view = bar->addMenu(AppText::tr("View"));
    m_refresh = view->addAction(AppText::tr("Refresh"));
    m_refresh->setObjectName(QStringLiteral("refreshItem"));
    m_refresh->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(m_refresh, &QAction::triggered, this, [this] {
        m_app->reloadEntities(false);
        m_app->refreshBusinessTypes();
        m_app->reloadObjects(false);
    });
    // The inspector of the front window: the history of the entry page it shows.
    QAction *history = view->addAction(AppText::tr("Show history"));
    history->setObjectName(QStringLiteral("historyItem"));
    history->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    const auto shownPage = [this]() -> EntityDetailView * {
        for (EntityDetailView *page : m_main->findChildren<EntityDetailView *>())
            if (page->showsHistory() && page->isVisible())
                return page;
        return nullptr;
    };
    connect(history, &QAction::triggered, this, [shownPage] {
        if (EntityDetailView *page = shownPage())
            page->toggleHistory();
    });
    // Enabled only while it has a page to act on, so its shortcut never
    // acts on nothing.
    m_updateHistory = [history, shownPage] {
        const EntityDetailView *page = shownPage();
        history->setEnabled(page != nullptr);
        history->setText(page && page->isShowingHistory() ? AppText::tr("Hide history") : AppText::tr("Show history"));
    };
    connect(view, &QMenu::aboutToShow, history, [this] { m_updateHistory(); });
    // The library builds its pages from the event loop once the selection
    // has changed: the item looks after that turn.
    for (auto signal : {&AppModel::selectedEntityIDChanged, &AppModel::selectionChanged, &AppModel::phaseChanged})
        connect(m_app.get(), signal, history, [this] {
            QTimer::singleShot(0, m_main, [this] { QTimer::singleShot(0, m_main, [this] { m_updateHistory(); }); });
        }, Qt::QueuedConnection);
    m_updateHistory();

    QMenu *entry = bar->addMenu(AppText::tr("Entry"));
    m_editEntry = entry->addAction(AppText::tr("Edit entry"));
    m_editEntry->setObjectName(QStringLiteral("editEntryItem"));
    m_editEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    connect(m_editEntry, &QAction::triggered, this, [this] {
        if (const auto &id = m_app->selectedEntityID())
            m_app->setEditorRequest(EditorRequest::edit(*id));
    });
    m_verify = entry->addAction(AppText::tr("Confirm it's still accurate"));
    m_verify->setObjectName(QStringLiteral("verifyItem"));
    connect(m_verify, &QAction::triggered, this, [this] {
        if (const auto &id = m_app->selectedEntityID()) {
            AppModel *app = m_app.get();
            app->perform([app, id = *id]() -> QCoro::Task<> { co_await app->verifyEntity(id); });
        }
    });

    m_workspaceMenu = bar->addMenu(AppText::tr("Workspace"));
    m_workspaceMenu->setObjectName(QStringLiteral("workspaceMenuBar"));

    QMenu *help = bar->addMenu(AppText::tr("Help"));
    help->setObjectName(QStringLiteral("helpMenu"));
    for (HelpTopic topic : allHelpTopics) {
        QAction *item = help->addAction(AppText::tr("Use Wenlo in %1").arg(helpTopicTitle(topic)));
        item->setObjectName(QStringLiteral("helpItem-") + wireString(topic));
        connect(item, &QAction::triggered, this, [this, topic] { showHelp(topic); });
    }

    for (auto signal : {&AppModel::phaseChanged, &AppModel::selectedEntityIDChanged, &AppModel::editorRequestChanged,
             &AppModel::workspacesChanged})
        connect(m_app.get(), signal, this, &WenloApp::updateMenus);
    updateMenus();
}

void WenloApp::updateMenus()
{
    const bool signedIn = m_app->account().has_value();
    const bool editorOpen = m_app->editorRequest().has_value();
    const bool selected = m_app->selectedEntityID().has_value();
    m_newEntry->setEnabled(canEdit() && !editorOpen);
    m_refresh->setEnabled(signedIn);
    m_editEntry->setEnabled(canEdit() && selected && !editorOpen);
    m_verify->setEnabled(canEdit() && selected);
    m_workspaceMenu->clear();
    if (m_app->workspaces().isEmpty()) {
        QAction *create = m_workspaceMenu->addAction(AppText::tr("Create workspace…"));
        create->setEnabled(false);
    } else {
        fillWorkspaceMenu(*m_workspaceMenu, *m_app, true);
    }
}

void WenloApp::handleArguments(const QStringList &arguments)
{
    for (const QString &argument : arguments) {
        const QUrl url(argument);
        if (url.scheme().compare(callbackScheme(), Qt::CaseInsensitive) == 0)
            m_browser->deliver(url);
    }
    if (m_main) {
        m_main->raise();
        m_main->activateWindow();
    }
}

namespace {

void nameApplication()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Wenlo"));
    QCoreApplication::setApplicationName(QStringLiteral("Wenlo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(WENLO_VERSION));
}

} // namespace

int runWenlo(int argc, char **argv)
{
    QCommandLineParser parser;
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption sample(WenloApp::sampleOption(),
        QStringLiteral("Open the in-memory sample workspace, signed in, without a server."));
    const QCommandLineOption smokeTest(QStringLiteral("quit-when-shown"),
        QStringLiteral("Quit once the main window shows the library or the sign-in (for tests)."));
    parser.addOption(sample);
    parser.addOption(smokeTest);
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("A sign-in callback for the running copy."));

    // The help and the version need no display: they are answered before
    // the application connects to one. The arguments are read as given, so
    // the toolkit's own options count as unknown here and wait for the
    // application to take them.
    QStringList given;
    for (int i = 0; i < argc; ++i)
        given.append(QString::fromLocal8Bit(argv[i]));
    parser.parse(given);
    if (parser.isSet(version) || parser.isSet(help) || parser.isSet(QStringLiteral("help-all"))) {
        QCoreApplication core(argc, argv);
        nameApplication();
        // Both print and exit.
        if (parser.isSet(version))
            parser.showVersion();
        parser.showHelp(0);
    }

    QApplication application(argc, argv);
    nameApplication();
    QApplication::setDesktopFileName(QStringLiteral("wenlo"));
    parser.process(application);

    WenloApp::Options options;
    options.sample = parser.isSet(sample);
    // The sample keeps its choices, its lock and its conversations apart from
    // the real application's: the conversations' folder follows this name.
    if (options.sample)
        QCoreApplication::setOrganizationDomain(QStringLiteral("wenlo-sample"));
    // The folder that holds the Conversations folder the conversations use,
    // so the start clears the one they work in.
    try {
        options.dataFolder = QFileInfo(ConversationModel::conversationsFolder()).path();
    } catch (const PlatformError &) {
        options.dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    }
    if (options.sample)
        options.settingsFile = options.dataFolder + QStringLiteral("/sample.ini");

    SingleInstance instance(options.dataFolder, SingleInstance::defaultServerName(options.dataFolder) + (options.sample ? QStringLiteral("-sample") : QString()));
    if (!instance.acquire()) {
        if (instance.forward(parser.positionalArguments()))
            return 0;
        QTextStream(stderr) << "Wenlo is already running and did not answer.\n";
        return 1;
    }
    // Cleared only while holding the lock, so no running copy loses its work.
    WenloApp::removeConversationsFolder(options.dataFolder);

    if (!options.sample)
        installLauncherEntry(QCoreApplication::applicationFilePath());

    int code = 0;
    {
        WenloApp wenlo(options);
        // After the application, whose checks start meanwhile; before the
        // first widget.
        registerBrandFonts();
        QApplication::setFont(brandFont(TextStyle::body));
        installBrandStyle();
        QObject::connect(&instance, &SingleInstance::argumentsReceived, &wenlo, &WenloApp::handleArguments);
        // Connected before the launch starts: over the sample it may end at once.
        if (parser.isSet(smokeTest)) {
            // Quits once the launch is decided and the Claude Code check has
            // answered, so nothing is left running.
            auto quitWhenSettled = [&wenlo] {
                if (!wenlo.isLaunched() || wenlo.claude().status().isChecking())
                    return;
                const bool library = wenlo.rootView() && wenlo.rootView()->content()
                    && wenlo.rootView()->content()->objectName() == u"libraryView";
                QTextStream(stdout) << (library ? "library shown" : "sign-in shown") << Qt::endl;
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            };
            QObject::connect(&wenlo, &WenloApp::launched, &application, quitWhenSettled);
            QObject::connect(&wenlo.claude(), &ClaudeCodeMonitor::statusChanged, &application, quitWhenSettled);
        }
        wenlo.showMainWindow();
        wenlo.handleArguments(parser.positionalArguments());
        code = application.exec();
    }
    // The objects cancelled their waits as they went; let those end.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    return code;
}

} // namespace wenlo
