#pragma once

// Work started in one workspace stays in it: a switch of workspace or a
// sign-out while it waits (for consent, for a page read from the web, for
// the server) must not hand it to the workspace that is current by then.

#include "Common/Environment.h"

#include <QUuid>

#include <functional>
#include <optional>

class QObject;

namespace wenlo {

class AppModel;

// The workspace signed in to now; none while nobody is signed in.
std::optional<QUuid> currentWorkspace(const AppModel *app);

// `action`, made to run only while the model exists and is still signed in
// to the workspace that is current now; otherwise it does nothing.
std::function<void()> inThisWorkspace(AppModel *app, std::function<void()> action);

// Calls `left` each time the workspace signed in to is left, by a switch or
// a sign-out, while `context` exists. Signing in from none leaves nothing.
void whenWorkspaceLeft(AppModel *app, QObject *context, std::function<void()> left);

// The guided talk (startGuidedTalk) once Claude Code may run, in the
// workspace that is current now: a consent given after that workspace was
// left starts nothing. Does nothing without the models it needs.
void startGuidedTalkWhenAllowed(const Environment &env, const QString &prompt, const QString &shown);

} // namespace wenlo
