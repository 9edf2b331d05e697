#pragma once

// What a window hands its views: the application's long-lived objects, by
// pointer, each only where a view reads it.

#include "Common/ClaudePrompt.h"

#include <QCoro/QCoroTask>
#include <QSettings>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace wenlo {

class AppModel;
class AppUpdater;
class ClaudeCodeMonitor;
class ConversationModel;
class DockBadge;
class LinkOpener;
class RoutineRunner;

struct Environment {
    AppModel *app = nullptr;
    ClaudeCodeMonitor *claude = nullptr;
    // The conversation screen's conversation, and the side panel's own.
    ConversationModel *conversation = nullptr;
    ConversationModel *panelConversation = nullptr;
    AppUpdater *updater = nullptr;
    LinkOpener *links = nullptr;
    QSettings *defaults = nullptr;
    DockBadge *badge = nullptr;
    RoutineRunner *runner = nullptr;
    ClaudeHelp claudeHelp;
    // Registers the server at an address in the user's Claude Code
    // (ClaudeCodeEngine::addWenlo); tests answer it themselves.
    std::function<QCoro::Task<>(QUrl)> addWenlo;
    // Open the help window at the stored "helpTopic", and the settings
    // window at the stored "settingsTab".
    std::function<void()> openHelp;
    std::function<void()> openSettings;
    // Brings the main window forward (opening it when it was closed).
    std::function<void()> showMain;
    // Registers or removes the login item; whether it is on afterwards.
    std::function<bool(bool)> setOpensAtLogin;
    // Whether the login item is on now, as the system reports it.
    std::function<bool()> opensAtLogin;
    // The application's one network access manager (pages read from the web).
    QNetworkAccessManager *network = nullptr;
    // Starts a new copy of the application once this one has gone, and quits.
    std::function<void()> relaunch;
    // The localisation the application runs in ("en" or "nb").
    QString localization = QStringLiteral("en");
};

} // namespace wenlo
