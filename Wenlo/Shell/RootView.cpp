/*
 * Shows one screen at a time, chosen by the app's phase, and keeps the dock badge and the Claude
 * prompt in step with the models. The constructor connects the signals first, then calls the
 * handlers for phase and badge itself, since signals tell of later changes only. The environment's
 * app and claude must be set; defaults and badge may be null.
 */
#include "RootView.h"

#include "Common/Appearance.h"
#include "Common/ClaudePrompt.h"
#include "Common/LanguageSwitch.h"
#include "Common/Spinner.h"
#include "Library/LibraryView.h"
#include "Platform/DockBadge.h"
#include "SignIn/SignInView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"

#include <QStackedLayout>
#include <QTimer>

namespace wenlo {

RootView::RootView(Environment environment, QWidget *parent) : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("rootView"));
    m_stack = new QStackedLayout(this);
    AppModel &app = *m_env.app;
    connect(&app, &AppModel::phaseChanged, this, &RootView::showPhase);
    // Whatever the waiting count reads.
    for (auto signal : {&AppModel::phaseChanged, &AppModel::inboxChanged, &AppModel::actionsChanged,
             &AppModel::openQuestionsChanged, &AppModel::matchGroupsWaitingChanged, &AppModel::graphProposalsChanged,
             &AppModel::coverageChanged})
        connect(&app, signal, this, &RootView::updateDockBadge);
    connect(m_env.claude, &ClaudeCodeMonitor::isAskingChanged, this, &RootView::showPrompt);
    // Comes before showPhase(), so the first screen is built with the stored appearance already
    // applied.
    applyAppearance();
    // In every phase: the language follows the workspace once signed in.
    if (m_env.defaults)
        m_languageSwitch = new LanguageSwitch(app, *m_env.defaults, m_env.localization, m_env.relaunch, this);
    showPhase();
    updateDockBadge();
}

QWidget *RootView::content() const
{
    return m_content;
}

void RootView::applyAppearance()
{
    if (m_env.defaults)
        wenlo::applyAppearance(storedAppearance(*m_env.defaults));
}

void RootView::showPhase()
{
    const int phaseCase = int(m_env.app->phase().phaseCase());
    // A phase change within the same case keeps the current screen and its state.
    if (phaseCase == m_shownCase)
        return;
    m_shownCase = phaseCase;
    QWidget *next = nullptr;
    switch (m_env.app->phase().phaseCase()) {
    case AppModel::Phase::Case::launching: {
        next = new Spinner(this);
        next->setObjectName(QStringLiteral("launching"));
        break;
    }
    case AppModel::Phase::Case::signedOut:
        next = new SignInView(*m_env.app, m_env.localization, this);
        break;
    case AppModel::Phase::Case::signedIn:
        next = new LibraryView(m_env, this);
        break;
    }
    // The new screen is in front before the old one goes. deleteLater() matters because the phase
    // may change during a call from the old screen, which must survive until that call returns.
    m_stack->addWidget(next);
    m_stack->setCurrentWidget(next);
    // Each phase's screen starts afresh.
    if (m_content)
        m_content->deleteLater();
    m_content = next;
}

void RootView::updateDockBadge()
{
    if (m_badgePending)
        return;
    m_badgePending = true;
    // Gathers bursts: three signals in a row give one label update, with the count read when the
    // timer fires. The flag is cleared first, so a later signal schedules again.
    QTimer::singleShot(0, this, [this] {
        m_badgePending = false;
        if (!m_env.badge)
            return;
        const int count = m_env.app->phase().isSignedIn() ? int(m_env.app->waitingCount()) : 0;
        m_env.badge->setLabel(badgeLabel(count));
    });
}

void RootView::showPrompt()
{
    // The signal also comes when asking ends, and a sheet still up blocks a second.
    if (!m_env.claude->isAsking() || m_sheet)
        return;
    m_sheet = new ClaudePromptSheet(*m_env.claude, m_env.claudeHelp, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->open();
}

} // namespace wenlo
