/*
 * Ties delayed work to the workspace it began in. The workspace id is captured when work is
 * wrapped or a watch begins, then compared with the current id when the work runs or the phase
 * changes. The guided talk wraps its start this way before it asks for consent.
 */
#include "Common/WorkspaceGuard.h"

#include "Common/GuidedTalk.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QPointer>

#include <memory>

namespace wenlo {

std::optional<QUuid> currentWorkspace(const AppModel *app)
{
    const std::optional<Account> account = app ? app->account() : std::nullopt;
    return account ? std::optional(account->workspace.id) : std::nullopt;
}

std::function<void()> inThisWorkspace(AppModel *app, std::function<void()> action)
{
    // The id is taken now, not at the call. If nobody is signed in at this point, the result never
    // runs the action.
    return [app = QPointer<AppModel>(app), workspace = currentWorkspace(app), action = std::move(action)] {
        if (app && workspace && currentWorkspace(app) == workspace && action)
            action();
    };
}

void whenWorkspaceLeft(AppModel *app, QObject *context, std::function<void()> left)
{
    if (!app || !context)
        return;
    auto last = std::make_shared<std::optional<QUuid>>(currentWorkspace(app));
    QObject::connect(app, &AppModel::phaseChanged, context, [app, last, left = std::move(left)] {
        const std::optional<QUuid> now = currentWorkspace(app);
        if (now == *last)
            return;
        // Read before the overwrite: going from A to B calls `left`, from none to A does not.
        const bool leaves = last->has_value();
        *last = now;
        if (leaves && left)
            left();
    });
}

void startGuidedTalkWhenAllowed(const Environment &env, const QString &prompt, const QString &shown)
{
    if (!env.app || !env.conversation || !env.claude)
        return;
    // The consent prompt may answer after the asking view has gone: the
    // models are held, not the view.
    const QPointer<ConversationModel> conversation(env.conversation);
    AppModel *app = env.app;
    // The raw `app` is reached only after the wrapper's own QPointer test.
    env.claude->ensureAllowed(inThisWorkspace(app, [app, conversation, prompt, shown] {
        if (conversation)
            startGuidedTalk(*app, *conversation, prompt, shown);
    }));
}

} // namespace wenlo
