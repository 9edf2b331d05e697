/*
 * Keeps exactly one page in a stacked layout, picked from the state of the Claude Code monitor,
 * and swaps it when that state calls for another. Both monitor signals lead to refresh(), which
 * works out a key for the wanted page, and to allowedChanged(), which resets the conversations
 * when permission is lost. The transcript is built anew each time it is entered, and a background
 * task then loads the model list. That task is cancelled when the transcript is left or the view
 * is destroyed.
 */
#include "ConversationView.h"

#include "Common/AppText.h"
#include "Common/ClaudePrompt.h"
#include "Common/Spinner.h"
#include "StarterGallery.h"
#include "Transcript.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QRandomGenerator>
#include <QStackedLayout>

namespace wenlo {

// m_wasAllowed starts from the monitor's present answer, so the first signal counts as a change
// only if the permission really moved. The closing refresh() puts up the first page without
// waiting for a signal.
ConversationView::ConversationView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_stack(new QStackedLayout(this))
    , m_wasAllowed(m_env.claude->isAllowed())
{
    setObjectName(QStringLiteral("conversationView"));
    setWindowTitle(AppText::tr("Talk to Wenlo"));
    connect(m_env.claude, &ClaudeCodeMonitor::statusChanged, this, &ConversationView::refresh);
    connect(m_env.claude, &ClaudeCodeMonitor::isAllowedChanged, this, &ConversationView::refresh);
    connect(m_env.claude, &ClaudeCodeMonitor::isAllowedChanged, this, &ConversationView::allowedChanged);
    connect(m_env.claude, &ClaudeCodeMonitor::statusChanged, this, &ConversationView::allowedChanged);
    refresh();
}

ConversationView::~ConversationView()
{
    if (m_models)
        m_models->cancel();
}

QWidget *ConversationView::current() const
{
    return m_stack->currentWidget();
}

// Acts only on the step from allowed to not allowed. Both signals arrive here, so a repeat with
// the same answer must do nothing, or a conversation would be reset twice.
void ConversationView::allowedChanged()
{
    const bool allowed = m_env.claude->isAllowed();
    if (allowed == m_wasAllowed)
        return;
    m_wasAllowed = allowed;
    if (allowed)
        return;
    // Consent withdrawn, or Claude Code no longer ready: both conversations start afresh.
    m_env.conversation->startNew(false);
    if (m_env.panelConversation)
        m_env.panelConversation->startNew(false);
}

void ConversationView::refresh()
{
    ClaudeCodeMonitor &claude = *m_env.claude;
    const ClaudeCodeStatus &status = claude.status();
    QString key;
    if (status.isReady())
        key = claude.isAllowed() ? QStringLiteral("transcript") : QStringLiteral("consent");
    else if (status.isChecking())
        key = QStringLiteral("checking");
    else
        key = QStringLiteral("setup");
    // Signals that leave the page the same stop here; going on would rebuild the transcript and
    // lose its state on each status change.
    if (key == m_shown)
        return;
    m_shown = key;
    if (m_other) {
        m_stack->removeWidget(m_other);
        // Deletion waits for the event loop, because the change may have been set off from within
        // the page being removed.
        m_other->deleteLater();
    }
    if (key != QStringLiteral("transcript") && m_transcript) {
        if (m_models)
            m_models->cancel();
        m_stack->removeWidget(m_transcript);
        m_transcript->deleteLater();
    }
    if (key == QStringLiteral("transcript")) {
        ConversationContext context {m_env.app, m_env.conversation, m_env.links, {}};
        Transcript::Options options;
        options.placeholder = AppText::tr("Message Wenlo");
        options.continues = true;
        AppModel *app = m_env.app;
        ConversationModel *conversation = m_env.conversation;
        // The gallery is made when the transcript asks for it, with a fresh random seed each time.
        // The raw pointers captured here must outlive the transcript.
        options.empty = [app, conversation](QWidget *parent) -> QWidget * {
            return new StarterGallery(*app, *conversation, QRandomGenerator::system()->generate64(), parent);
        };
        m_transcript = new Transcript(context, std::move(options), this);
        m_stack->addWidget(m_transcript);
        m_stack->setCurrentWidget(m_transcript);
        // The task may outlast the model, so it holds a guarded pointer and checks it before
        // loading.
        const QPointer<ConversationModel> model(conversation);
        m_models = TaskHandle::start([model](std::stop_token) -> QCoro::Task<> {
            if (model)
                co_await model->loadModels();
        });
        return;
    }
    if (key == QStringLiteral("consent"))
        m_other = new ClaudeConsentView(claude, false, this);
    else if (key == QStringLiteral("checking"))
        m_other = new Spinner(this);
    else
        m_other = new ClaudeSetupView(claude, false, m_env.claudeHelp, this);
    m_other->setObjectName(key == QStringLiteral("checking") ? QStringLiteral("conversationChecking") : m_other->objectName());
    m_stack->addWidget(m_other);
    m_stack->setCurrentWidget(m_other);
}

} // namespace wenlo
