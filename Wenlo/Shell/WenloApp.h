#pragma once

// The application: its long-lived objects, made once at start, its windows
// and menus, and the launch task of the main window.

#include "Library/HelpView.h"
#include "Settings/SettingsView.h"
#include "Common/Environment.h"
#include "Shell/RootView.h"
#include "WenloKit/ClaudeCode/ClaudeCodeEngine.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMessageBox;
class QNetworkAccessManager;

namespace wenlo {

class AppModel;
class AppUpdater;
class BrowserSignIn;
class CanonService;
class DesktopOpener;
class ClaudeCodeMonitor;
class ConversationModel;
class LoginItem;
class LinkOpener;
class RoutineRunner;
class SampleCanonService;

class SecretStore;
class SessionAPI;
class SignInSheet;
class SingleInstance;
class SystemDesktop;
class UnityDockBadge;

class WenloApp : public QObject
{
    Q_OBJECT
public:
    struct Options {
        // The in-memory sample workspace, signed in, without a server.
        bool sample = false;
        // The sample workspace to open instead of a fresh one (its key must
        // be sampleKey()); tests seed it.
        std::shared_ptr<SampleCanonService> sampleService;
        // Where the user defaults live; the user's own settings when empty.
        QString settingsFile;
        // The application data folder (the lock, Conversations); the user's
        // when empty.
        QString dataFolder;
        // How Claude Code is found and run; the user's own installation when unset.
        std::optional<ClaudeCodeEngine::Options> engine;
        // Opens the browser and starts programs; the system's desktop when
        // unset. Must outlive the application.
        DesktopOpener *desktop = nullptr;
    };

    explicit WenloApp(Options options, QObject *parent = nullptr);
    ~WenloApp() override;

    AppModel &app() const { return *m_app; }
    ClaudeCodeMonitor &claude() const { return *m_claude; }
    AppUpdater &updater() const { return *m_updater; }
    ConversationModel &conversation() const { return *m_conversation; }
    ConversationModel &panelConversation() const { return *m_panelConversation; }
    RoutineRunner &routines() const { return *m_routines; }
    BrowserSignIn &browserSignIn() const { return *m_browser; }
    QMainWindow *mainWindow() const { return m_main; }
    RootView *rootView() const { return m_root; }

    // Sets the default locale and installs the catalogues for "en" or "nb".
    static void applyLocalization(const QString &code);
    // The smallest size of the main window, at which every screen works.
    static QSize mainWindowMinimum();
    // The command-line option that opens the sample workspace ("sample").
    static QString sampleOption();
    // The key the sample workspace accepts.
    static QString sampleKey();
    // The Conversations folder in `dataFolder`, removed with everything in it.
    static void removeConversationsFolder(const QString &dataFolder);

    // Shows the main window and runs the launch task.
    void showMainWindow();
    void showAbout();
    // Opens the help window at the stored topic, or brings it forward and
    // lets it follow the stored topic; with a topic, stores it first.
    void showHelp(std::optional<HelpTopic> topic = std::nullopt);
    HelpView *helpView() const { return m_helpView; }
    // Opens the settings window on the remembered tab, or brings it forward
    // on that tab.
    void showSettings();
    SettingsView *settingsView() const { return m_settingsView; }
    // Tells the user, over the window they work in, that a link or program
    // could not be opened; the message box shown, if any.
    void showOpenFailure(const QString &message);
    QMessageBox *openFailure() const;
    // What every window's views may reach.
    Environment environment();
    // A later start's arguments: a sign-in callback goes to the waiting sign-in.
    void handleArguments(const QStringList &arguments);

    // The menu commands' conditions and the type "New entry" presets.
    bool canEdit() const;
    bool isLaunched() const { return m_launched; }
    std::optional<QString> newEntryTypeKey() const;

Q_SIGNALS:
    // The launch task ended (the phase is decided).
    void launched();

private:
    QCoro::Task<> launchTask();
    // Ends every Claude Code child together, then lets the tasks that waited
    // on them finish while everything they report to still exists.
    void endClaudeCode();
    void buildMenus();
    void updateMenus();

    Options m_options;
    QString m_localization;
    std::unique_ptr<QSettings> m_defaults;
    std::unique_ptr<SystemDesktop> m_systemDesktop;
    DesktopOpener *m_desktop = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<LoginItem> m_loginItem;
    std::unique_ptr<LinkOpener> m_links;
    std::unique_ptr<BrowserSignIn> m_browser;
    std::unique_ptr<SignInSheet> m_signInSheet;
    std::unique_ptr<SecretStore> m_secrets;
    std::unique_ptr<SessionAPI> m_sessions;
    std::unique_ptr<UnityDockBadge> m_badge;
    std::unique_ptr<ClaudeCodeEngine> m_engine;
    std::unique_ptr<AppModel> m_app;
    std::unique_ptr<ClaudeCodeMonitor> m_claude;
    std::unique_ptr<ConversationModel> m_conversation;
    std::unique_ptr<ConversationModel> m_panelConversation;
    std::unique_ptr<RoutineRunner> m_routines;
    std::unique_ptr<AppUpdater> m_updater;
    QPointer<QMainWindow> m_main;
    QPointer<RootView> m_root;
    QPointer<QWidget> m_about;
    QPointer<QWidget> m_help;
    QPointer<HelpView> m_helpView;
    QPointer<QWidget> m_settings;
    QPointer<SettingsView> m_settingsView;
    QPointer<QMessageBox> m_openFailure;
    QAction *m_newEntry = nullptr;
    QAction *m_refresh = nullptr;
    QAction *m_editEntry = nullptr;
    QAction *m_verify = nullptr;
    QMenu *m_workspaceMenu = nullptr;
    bool m_launched = false;
    std::function<void()> m_updateHistory;
};

// The program: one copy at a time, then the application and its loop.
int runWenlo(int argc, char **argv);

} // namespace wenlo
