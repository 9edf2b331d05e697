/*
 * Builds the settings tab for Claude Code, the API key section and the connected AI tools, and
 * keeps it in step with the monitor and the app model. The constructor creates the fixed widgets
 * once, subscribes to change signals and then fills everything in. After that refreshClaude
 * rereads the monitor's state, while rebuildTools replaces the tool rows whenever the model's list
 * changes. Loading and disconnecting both pass through run, which stores the outcome in m_error
 * for showError. A finished disconnection does not touch the rows itself; they follow
 * connectedToolsChanged.
 */
#include "Settings/ClaudeSettingsView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Failure.h"
#include "Common/FreshTimes.h"
#include "Common/MessageBoxes.h"
#include "Common/SettingsForm.h"
#include "Common/WorkspaceGuard.h"
#include "Platform/LinkOpener.h"
#include "Settings/APIKeySection.h"
#include "Settings/SettingsRow.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Support/Formatting.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

ClaudeSettingsView::ClaudeSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("settings-claude"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *form = new SettingsForm(this);
    layout->addWidget(form);

    // The product's name, as it stands.
    FormSection *claude = form->addSection(QStringLiteral("Claude Code"),
        AppText::tr("Your own Claude Code on this computer: conversations, and routines while Wenlo is open."));
    claude->setObjectName(QStringLiteral("claudeSection"));
    m_status = makeValueLabel();
    m_status->setObjectName(QStringLiteral("claudeStatus"));
    claude->addLabeledRow(AppText::tr("Status"), m_status);
    m_account = makeValueLabel();
    m_account->setObjectName(QStringLiteral("claudeAccount"));
    m_accountRow = claude->addLabeledRow(AppText::tr("Account"), m_account);
    m_allow = new QCheckBox;
    m_allow->setObjectName(QStringLiteral("useForConversations"));
    m_allowRow = claude->addLabeledRow(AppText::tr("Use for conversations"), m_allow);
    // Listens to clicked and not toggled: refreshClaude calls setChecked, which emits toggled but
    // not clicked, so showing the monitor's state never counts as the user's choice.
    connect(m_allow, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            m_env.claude->allow();
        else
            m_env.claude->withdraw();
        // Rereads isAllowed, so the box ends up showing what the monitor holds and not merely what
        // the click left behind.
        refreshClaude();
    });

    m_signIn = new QPushButton(AppText::tr("Sign in…"));
    m_signIn->setObjectName(QStringLiteral("claudeSignIn"));
    m_install = new TextLinkButton(AppText::tr("How to install"));
    m_install->setObjectName(QStringLiteral("claudeInstall"));
    m_update = new QPushButton(AppText::tr("Update…"));
    m_update->setObjectName(QStringLiteral("claudeUpdate"));
    m_checkAgain = new QPushButton(AppText::tr("Check again"));
    m_checkAgain->setObjectName(QStringLiteral("claudeCheckAgain"));
    auto *buttons = new QWidget;
    auto *line = new QHBoxLayout(buttons);
    for (QWidget *button : {static_cast<QWidget *>(m_signIn), static_cast<QWidget *>(m_install),
             static_cast<QWidget *>(m_update), static_cast<QWidget *>(m_checkAgain)})
        line->addWidget(button, 0, Qt::AlignVCenter);
    line->addStretch(1);
    claude->addRow(buttons);
    // The Terminal hands off at once; the status changes on the next check.
    connect(m_signIn, &QPushButton::clicked, this, [this] {
        // The terminal callback is optional; without one the click does nothing.
        if (m_env.claudeHelp.terminal)
            ClaudeCodeMonitor::signIn(m_env.claudeHelp.terminal());
    });
    connect(m_update, &QPushButton::clicked, this, [this] {
        if (m_env.claudeHelp.terminal)
            ClaudeCodeMonitor::update(m_env.claudeHelp.terminal());
    });
    connect(m_install, &QAbstractButton::clicked, this, [this] {
        if (m_env.links)
            m_env.links->openWebPage(ClaudeCodeMonitor::setupGuideURL());
    });
    connect(m_checkAgain, &QPushButton::clicked, this, &ClaudeSettingsView::checkAgain);

    m_keys = new APIKeySection(m_env);
    form->addWidget(m_keys);

    m_tools = form->addSection(AppText::tr("Your AI tools"),
        AppText::tr("Ask about the company in Claude, ChatGPT, Copilot or Claude Code. They see what you can see, "
                    "and nothing more."));
    m_tools->setObjectName(QStringLiteral("aiToolsSection"));
    auto *help = new QPushButton(AppText::tr("Use Wenlo in your AI tools…"));
    help->setObjectName(QStringLiteral("aiToolsHelp"));
    auto *helpRow = new QWidget;
    auto *helpLine = new QHBoxLayout(helpRow);
    helpLine->addWidget(help);
    helpLine->addStretch(1);
    m_tools->addRow(helpRow);
    // Opens the help where the user left it: no topic is chosen here.
    connect(help, &QPushButton::clicked, this, [this] {
        if (m_env.openHelp)
            m_env.openHelp();
    });
    m_errorLabel = new QLabel;
    m_errorLabel->setObjectName(QStringLiteral("toolsError"));
    // Failure texts are shown literally, even if they contain something that looks like markup.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    setAccentForeground(m_errorLabel);
    auto *errorLine = new QHBoxLayout;
    m_errorRow = new QWidget;
    errorLine->addWidget(m_errorLabel);
    // The label has no parent until the filled layout is installed here; from then on the row owns
    // it, and hiding the row hides both.
    m_errorRow->setLayout(errorLine);
    m_tools->addRow(m_errorRow);

    ClaudeCodeMonitor *monitor = m_env.claude;
    // The three signals can share one loop because their member pointers have the same type, which
    // the braced list needs to deduce its element type.
    for (auto signal : {&ClaudeCodeMonitor::statusChanged, &ClaudeCodeMonitor::allowedAccountChanged,
             &ClaudeCodeMonitor::isAllowedChanged})
        connect(monitor, signal, this, &ClaudeSettingsView::refreshClaude);
    connect(m_env.app, &AppModel::connectedToolsChanged, this, &ClaudeSettingsView::rebuildTools);
    // The tab stays across a switch of workspace; a tool of the workspace
    // left is no longer offered for disconnection.
    whenWorkspaceLeft(m_env.app, this, [this] {
        if (m_confirmation)
            m_confirmation->close();
    });
    // The signals report changes only, so the first state has to be read by hand. The tools shown
    // now are those the model already holds; fetching them waits for showEvent.
    refreshClaude();
    rebuildTools();
    showError();
}

ClaudeSettingsView::~ClaudeSettingsView() = default;

// Tries each state in turn and falls through to the checking text when none matches. A signed-out
// status with version 2.0 gives "2.0, not signed in" in English; a failed one shows its own text
// without a version.
QString ClaudeSettingsView::statusText(const ClaudeCodeStatus &status)
{
    if (const auto *signedOut = status.asSignedOut())
        return AppText::tr("%1, not signed in").arg(signedOut->version);
    if (const auto *outdated = status.asOutdated())
        return AppText::tr("%1, too old for Wenlo").arg(outdated->version);
    if (const auto *ready = status.asReady())
        return ready->subscription ? AppText::tr("%1, your Claude subscription").arg(ready->version)
                                   : AppText::tr("%1, API key").arg(ready->version);
    if (const auto *failed = status.asFailed())
        return failed->text;
    if (status.isNotInstalled())
        return AppText::tr("Not installed");
    return AppText::tr("Checking…");
}

// Loads at every showing, not just the first, so tools connected elsewhere turn up when the user
// comes back to the tab. Qt also sends this event when a minimized window is restored.
void ClaudeSettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadTools();
}

void ClaudeSettingsView::refreshClaude()
{
    const ClaudeCodeMonitor &claude = *m_env.claude;
    const ClaudeCodeStatus &status = claude.status();
    m_status->setText(statusText(status));
    // The account and the permission mean something only for a ready Claude Code, so both rows go
    // away as a whole, captions included. The "Check again" button is left visible in every state.
    const bool ready = status.asReady() != nullptr;
    m_accountRow->setVisible(ready);
    m_allowRow->setVisible(ready);
    m_account->setText(claude.accountLine());
    m_allow->setChecked(claude.isAllowed());
    m_signIn->setVisible(status.asSignedOut() != nullptr);
    m_install->setVisible(status.isNotInstalled());
    m_update->setVisible(status.asOutdated() != nullptr);
}

// Replaces all tool rows instead of comparing old and new. Only rows recorded in m_toolRows are
// removed, so the help button and the error row in the same section stay.
void ClaudeSettingsView::rebuildTools()
{
    // The const view keeps the loop from detaching the list, which would copy it if it were
    // shared.
    for (QWidget *row : std::as_const(m_toolRows))
        FormSection::removeRow(row);
    m_toolRows.clear();
    const Clock &clock = *m_env.app->options().clock;
    // Tools ask for positions from 0 upwards in the model's order: three tools get 0, 1 and 2. The
    // help and error rows were added without a position.
    int index = 0;
    for (const APIKey &tool : m_env.app->connectedTools()) {
        // Kept as a function because the text depends on the current time. It holds its own copy
        // of the last use, since the loop's tool is gone when it runs later, and a pointer to the
        // clock, which must outlive the row.
        const auto usage = [clock = &clock, used = tool.lastUsedAt] {
            return used ? AppText::tr("Used %1").arg(format::relativeDate(*used, clock->now(), clock->timeZone(), QLocale()))
                        : AppText::tr("Not used yet");
        };
        auto *row = new SettingsRow(tool.name, usage());
        refreshTextWhileShown(row->detailLabel(), usage);
        row->setObjectName(QStringLiteral("toolRow-") + tool.id.toString(QUuid::WithoutBraces));
        row->titleLabel()->setTextFormat(Qt::PlainText);
        auto *disconnectButton = new QPushButton(AppText::tr("Disconnect…"));
        disconnectButton->setObjectName(QStringLiteral("disconnectTool"));
        // Captures a copy of the tool: the model's list may have been replaced by the time the
        // button is clicked.
        connect(disconnectButton, &QPushButton::clicked, this, [this, tool] { confirmDisconnect(tool); });
        row->addTrailing({disconnectButton});
        m_tools->addRow(row, index++);
        m_toolRows.append(row);
    }
    m_tools->card()->update();
}

// Asks before disconnecting, without blocking: the method returns while the box is open, and the
// answer arrives through the connections made here. m_disconnecting holds the tool in question
// until the box finishes.
void ClaudeSettingsView::confirmDisconnect(const APIKey &tool)
{
    m_disconnecting = tool;
    // A single arg call fills every %1 in its text, so the name appears at both places in the
    // longer sentence.
    const Confirmation confirmation = makeConfirmation(QStringLiteral("disconnectConfirmation"),
        AppText::tr("Disconnect %1?").arg(tool.name),
        AppText::tr("%1 stops reaching Wenlo right away. You can connect it again from %1.").arg(tool.name),
        AppText::tr("Disconnect"), ButtonTone::destructive, this);
    QMessageBox *box = confirmation.box;
    setBoxMessageWidth(box);
    QPushButton *confirm = confirmation.action;
    confirm->setObjectName(QStringLiteral("confirmDisconnect"));
    // The handler needs its own copy of the tool, because the reference passed in need not last
    // until the user answers.
    connect(confirm, &QPushButton::clicked, this, inThisWorkspace(m_env.app, [this, tool] { disconnectTool(tool); }));
    // However the box closes, nothing waits any more.
    connect(box, &QMessageBox::finished, this, [this] { m_disconnecting.reset(); });
    // Remembered so that leaving the workspace can close the box. The QPointer turns null when the
    // box is deleted, so that handler never meets a stale pointer.
    m_confirmation = box;
    box->open();
}

void ClaudeSettingsView::checkAgain()
{
    m_env.claude->recheck();
}

void ClaudeSettingsView::loadTools()
{
    AppModel *app = m_env.app;
    // Captures the model and not the view, so the load can carry on after the view is gone.
    run([app] { return app->loadAPIKeys(); });
}

void ClaudeSettingsView::disconnectTool(const APIKey &tool)
{
    AppModel *app = m_env.app;
    // The id is copied out because the request may still be running when the tool reference is no
    // longer valid.
    const QUuid id = tool.id;
    run([app, id] { return app->disconnectAITool(id); });
}

void ClaudeSettingsView::run(std::function<QCoro::Task<>()> action)
{
    // The lambda captures nothing and takes all it needs as parameters, which are copied into the
    // coroutine's frame. Captures would live in the temporary lambda object and be gone after the
    // first suspension. The returned task is dropped; QCoro lets the coroutine run on regardless.
    [](QPointer<ClaudeSettingsView> self, std::function<QCoro::Task<>()> action) -> QCoro::Task<> {
        const std::optional<QString> failure = co_await failureOf(std::move(action));
        // The view may have been destroyed during the wait, so no member is touched before this
        // check.
        if (!self)
            co_return;
        // The last one to end decides what is shown.
        self->m_error = failure;
        self->showError();
    }(QPointer<ClaudeSettingsView>(this), std::move(action));
}

// No error means a hidden row, not an empty line, so the section keeps no gap for it.
void ClaudeSettingsView::showError()
{
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorRow->setVisible(m_error.has_value());
    m_tools->card()->update();
}

} // namespace wenlo
