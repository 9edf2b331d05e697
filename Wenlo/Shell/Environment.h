#pragma once

// What a window hands its views: the application's long-lived objects, by
// pointer, each only where a view reads it.

#include "Shell/ClaudePrompt.h"

#include <QSettings>
#include <QString>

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
    AppUpdater *updater = nullptr;
    LinkOpener *links = nullptr;
    QSettings *defaults = nullptr;
    DockBadge *badge = nullptr;
    RoutineRunner *runner = nullptr;
    // The conversation screen's conversation, and the side panel's.
    ConversationModel *conversation = nullptr;
    ConversationModel *panelConversation = nullptr;
    ClaudeHelp claudeHelp;
    // The localisation the application runs in ("en" or "nb").
    QString localization = QStringLiteral("en");
};

} // namespace wenlo
