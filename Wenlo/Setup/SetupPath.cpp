/*
 * Shows a checklist of setup steps, with the texts, controls and background work of the open one.
 * Model signals and changes of state go to scheduleRebuild, which merges them into one rebuild on
 * a later turn of the event loop; rebuild reads the facts afresh and replaces the rows. Rows call
 * back into SetupPath, which holds the opened step, the reading state and the copied flag. The
 * website text and the hidden and checked flags live in the settings store, by workspace.
 * followOpenStep starts and stops the polling that belongs to the open step.
 */
#include "SetupPath.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Platform/LinkOpener.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Guidance/WebsiteReader.h"
#include "Setup/KnowledgeReading.h"
#include "Common/Failure.h"
#include "Common/GuidedTalk.h"
#include "Common/Spinner.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Guidance/Onboarding.h"
#include "WenloKit/Support/ContinuousClock.h"
#include "WenloKit/Routines/RoutineRunner.h"
#include "WenloKit/Support/EnumNames.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace wenlo {

namespace SetupTexts {

using Setup::Step;

QString title(Step step, const std::optional<QUrl> &website)
{
    switch (step) {
    case Step::ai: return AppText::tr("Connect your AI");
    case Step::knowledge:
        return website ? AppText::tr("Let Wenlo read %1").arg(displayHost(*website))
                       : AppText::tr("Tell Wenlo about the company");
    case Step::tools: return AppText::tr("Connect your tools");
    case Step::routines: return AppText::tr("Let Wenlo work in the background");
    case Step::team: return AppText::tr("Invite your team");
    case Step::aiTools: return AppText::tr("Ask Wenlo from Claude or ChatGPT");
    }
    return {};
}

QString toolNames(const QList<Connector> &connectors)
{
    QStringList names;
    // Connectors of kind "push" are left out. Names A, B and C become "A, B and C": the last is
    // taken off, the rest are joined with commas.
    for (const Connector &connector : connectors)
        if (connector.kind != u"push")
            names.append(connector.name);
    if (names.isEmpty())
        return AppText::tr("the tools you use");
    if (names.size() == 1)
        return names.first();
    const QString last = names.takeLast();
    return AppText::tr("%1 and %2").arg(names.join(QStringLiteral(", ")), last);
}

QString details(Step step, const Context &c)
{
    // Empty without a website; the two texts that use it are chosen when there is one.
    const QString host = c.website ? displayHost(*c.website) : QString();
    switch (step) {
    case Step::ai:
        // The tests run from the most specific state down. With a website the text also announces
        // the reading, since the button below asks for one through requestReading.
        if (c.claudeReady && c.website)
            return AppText::tr("Claude Code on this computer is signed in as %1. Wenlo can work through it; it counts toward "
                               "that account's usage. Wenlo then reads %2.")
                .arg(c.accountLine, host);
        if (c.claudeReady)
            return AppText::tr("Claude Code on this computer is signed in as %1. Wenlo can work through it; it counts toward "
                               "that account's usage.")
                .arg(c.accountLine);
        return AppText::tr("Wenlo works through the Claude you already have. Connect it in the Claude app in a minute, "
                           "or install Claude Code to work with Wenlo right here.");
    case Step::knowledge:
        // The four cases match what addKnowledgeControls offers: a read button, an address field,
        // a prompt to copy, or no control at all. Change the conditions in both places together.
        if (c.claudeAllowed && c.website)
            return AppText::tr("Wenlo reads %1 and drafts a first version of your company's knowledge. Nothing counts "
                               "until you accept it in Review.")
                .arg(host);
        if (c.claudeAllowed)
            return AppText::tr("Give Wenlo your website and it drafts a first version of your company's knowledge. "
                               "Nothing counts until you accept it in Review.");
        if (c.aiToolConnected)
            return AppText::tr("Ask Claude to do it: copy this, and paste it in a new chat in the Claude app.");
        return AppText::tr("Once your AI is connected, Wenlo reads your website and drafts a first version of your "
                           "company's knowledge.");
    case Step::tools:
        return AppText::tr("Wenlo keeps up with %1 and drafts from what's new, so your knowledge stays current.")
            .arg(toolNames(c.connectors));
    case Step::routines:
        return AppText::tr("Routines are work Wenlo does by itself, like a weekly look at what's missing. This computer does "
                           "them with Claude Code while Wenlo is open, and Wenlo opens when you log in.");
    case Step::team:
        return AppText::tr("Invite the people you work with. They sign in with the email address you invite and go "
                           "straight to your company.");
    case Step::aiTools:
        return AppText::tr("Ask about the company in Claude, ChatGPT or Copilot, wherever you work. They see what you "
                           "can see in Wenlo, and nothing more.");
    }
    return {};
}

QString aiNote()
{
    return AppText::tr("No Claude? Wenlo's own AI is coming.");
}

} // namespace SetupTexts

// MARK: SetupStepRow

namespace {
// Room left of the state mark, so its border never meets the page's edge.
constexpr int markInset = 4;
} // namespace

// A row is built for one state and not updated later: a change replaces it through SetupPath's
// rebuild. A closed row gets the title alone.
SetupStepRow::SetupStepRow(SetupPath &path, Setup::Item item, bool isOpen, QWidget *parent)
    : QAbstractButton(parent), m_path(path), m_item(item), m_isOpen(isOpen)
{
    setObjectName(QStringLiteral("setupStep.") + item.id());
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // A done row can't be opened, which agrees with currentStep: it passes over an opened step
    // that is done.
    const bool clickable = !item.done && !isOpen;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (clickable)
        connect(this, &QAbstractButton::clicked, this, [this] { m_path.open(m_item.step); });

    const SetupTexts::Context context = m_path.textContext();
    auto *outer = new QHBoxLayout(this);
    // The left margin is 4 + 9 + 12 = 25: the inset, the mark with its border, and a gap. The
    // title thus stays clear of the mark drawn in paintEvent.
    outer->setContentsMargins(markInset + 9 + 12, 11, 0, 11);
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    outer->addLayout(column, 1);

    const QString title = SetupTexts::title(item.step, context.website);
    setAccessibleName(title);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("setupStepTitle"));
    m_title->setTextFormat(Qt::PlainText);
    // Mouse events go through the label to the row, which is the button that opens the step.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    setForeground(m_title, item.done ? Foreground::secondary : Foreground::primary);
    column->addWidget(m_title);
    if (!isOpen)
        return;

    auto *details = new QLabel(SetupTexts::details(item.step, context), this);
    details->setObjectName(QStringLiteral("setupStepDetails"));
    details->setTextFormat(Qt::PlainText);
    details->setWordWrap(true);
    details->setMaximumWidth(560);
    details->setAttribute(Qt::WA_TransparentForMouseEvents);
    setForeground(details, Foreground::secondary);
    column->addWidget(details);

    auto *line = new QHBoxLayout;
    line->setSpacing(14);
    addControls(line);
    // The note stays until Claude Code is ready, and also shows when there is no monitor at all.
    if (item.step == Setup::Step::ai && !(m_path.environment().claude && m_path.environment().claude->status().isReady())) {
        auto *note = new QLabel(SetupTexts::aiNote(), this);
        note->setObjectName(QStringLiteral("setupAINote"));
        note->setFont(brandFont(TextStyle::caption));
        setForeground(note, Foreground::tertiary);
        line->addWidget(note);
    }
    line->addStretch(1);
    column->addLayout(line);
    if (item.step == Setup::Step::knowledge && m_path.readingError()) {
        auto *error = new QLabel(*m_path.readingError(), this);
        error->setObjectName(QStringLiteral("setupStepError"));
        error->setTextFormat(Qt::PlainText);
        error->setWordWrap(true);
        error->setFont(brandFont(TextStyle::callout));
        setAccentForeground(error);
        column->addWidget(error);
    }
}

// Callers name the returned button with setObjectName. The name also serves rebuild, which uses it
// to give the keyboard focus back to the same control in the new rows.
QAbstractButton *SetupStepRow::prominent(const QString &title, QLayout *line, std::function<void()> action)
{
    auto *button = new AccentButton(title, this, false);
    connect(button, &QAbstractButton::clicked, this, std::move(action));
    line->addWidget(button);
    return button;
}

QAbstractButton *SetupStepRow::link(const QString &title, QLayout *line, std::function<void()> action)
{
    auto *button = new TextLinkButton(title, this);
    connect(button, &QAbstractButton::clicked, this, std::move(action));
    line->addWidget(button);
    return button;
}

void SetupStepRow::addControls(QLayout *line)
{
    const Environment &env = m_path.environment();
    ClaudeCodeMonitor *claude = env.claude;
    SetupPath *path = &m_path;
    const bool ready = claude && claude->status().isReady();
    switch (m_item.step) {
    case Setup::Step::ai:
        if (ready) {
            prominent(AppText::tr("Use Claude Code"), line, [claude, path] {
                // Must come before requestReading, which starts a reading only when isAllowed
                // already holds.
                claude->allow();
                path->requestReading();
            })->setObjectName(QStringLiteral("setupUseClaudeCode"));
            link(AppText::tr("Use the Claude app instead…"), line, [path] { path->showHelp(HelpTopic::claude); });
            break;
        }
        prominent(AppText::tr("Connect in the Claude app…"), line, [path] { path->showHelp(HelpTopic::claude); })
            ->setObjectName(QStringLiteral("setupConnectClaudeApp"));
        // Whether to offer installing, signing in or updating depends on the result of the check,
        // so nothing more is offered until it is in. statusChanged then has the row built anew.
        if (!claude || claude->status().isChecking())
            break;
        if (claude->status().isNotInstalled() || claude->status().isFailed()) {
            const ClaudeHelp help = env.claudeHelp;
            link(AppText::tr("Install Claude Code"), line, [help] {
                if (help.links)
                    help.links->open(ClaudeCodeMonitor::setupGuideURL());
            });
        } else if (claude->status().statusCase() == ClaudeCodeStatus::Case::signedOut) {
            const ClaudeHelp help = env.claudeHelp;
            link(AppText::tr("Sign in to Claude Code…"), line, [help] {
                if (help.terminal)
                    ClaudeCodeMonitor::signIn(help.terminal());
            });
        } else {
            // Ready, checking, not installed, failed and signed out are handled above; whatever
            // status remains is offered the update.
            const ClaudeHelp help = env.claudeHelp;
            link(AppText::tr("Update Claude Code…"), line, [help] {
                if (help.terminal)
                    ClaudeCodeMonitor::update(help.terminal());
            });
        }
        break;
    case Setup::Step::knowledge:
        addKnowledgeControls(line);
        break;
    case Setup::Step::tools:
        prominent(AppText::tr("Connect a tool…"), line, [path] { path->showSettings(SettingsTab::sources); });
        break;
    case Setup::Step::routines: {
        RoutineRunner *runner = env.runner;
        const std::function<bool(bool)> openAtLogin = env.setOpensAtLogin;
        prominent(AppText::tr("Run on this computer"), line, [claude, runner, openAtLogin] {
            if (!claude || !runner)
                return;
            // facts counts the runner only when it is enabled and Claude Code is allowed, so the
            // permission is asked for here and the runner is switched on in the callback.
            claude->ensureAllowed([runner, openAtLogin] {
                runner->setEnabled(true);
                // Routines run only while Wenlo is open; whether the login
                // item took is not the step's concern.
                if (openAtLogin)
                    openAtLogin(true);
            });
        })->setObjectName(QStringLiteral("setupRunOnThisMac"));
        link(AppText::tr("Use the server instead…"), line, [path] { path->showSettings(SettingsTab::routines); });
        break;
    }
    case Setup::Step::team:
        prominent(AppText::tr("Invite someone…"), line, [path] { path->showSettings(SettingsTab::members); });
        break;
    case Setup::Step::aiTools:
        prominent(AppText::tr("Show me how…"), line, [path] { path->showHelp(HelpTopic::claude); });
        if (ready)
            link(AppText::tr("Use it in Claude Code…"), line, [path] { path->showHelp(HelpTopic::claudeCode); })
                ->setObjectName(QStringLiteral("setupUseInClaudeCode"));
        break;
    }
}

void SetupStepRow::addKnowledgeControls(QLayout *line)
{
    const Environment &env = m_path.environment();
    SetupPath *path = &m_path;
    // Parsed from the stored text at each build; this is what switches the row between the address
    // field and the read button.
    const std::optional<QUrl> website = Setup::websiteURL(m_path.website());
    // A snapshot for this build. The conversation's statusChanged schedules a rebuild, which
    // brings the button up to date.
    const bool canSend = env.conversation && env.conversation->canSend();
    if (env.claude && env.claude->isAllowed()) {
        if (!website) {
            // Starts from the stored text, so a rebuild with another cause keeps what was typed so
            // far.
            auto *field = new QLineEdit(m_path.website(), this);
            field->setObjectName(QStringLiteral("setupWebsiteField"));
            field->setAccessibleName(AppText::tr("Website"));
            field->setPlaceholderText(QStringLiteral("acme.com"));
            field->setFixedWidth(220);
            // Every keystroke is stored; the field gives way to the read
            // button once the text forms an address.
            connect(field, &QLineEdit::textEdited, this, [path](const QString &text) { path->setWebsite(text); });
            connect(field, &QLineEdit::returnPressed, this, [path, field] {
                // Enter does nothing while the text forms no address.
                if (const std::optional<QUrl> address = Setup::websiteURL(field->text()))
                    path->startReading(*address);
            });
            line->addWidget(field);
            // Whenever it shows there is no address yet, so it stays disabled.
            prominent(AppText::tr("Read"), line, [] {})->setEnabled(false);
        } else {
            const QUrl address = *website;
            QAbstractButton *read = prominent(AppText::tr("Read %1").arg(displayHost(address)), line,
                [path, address] { path->startReading(address); });
            read->setObjectName(QStringLiteral("setupReadWebsite"));
            // startReading makes the same checks again, as the state can change between this build
            // and the click.
            read->setEnabled(!m_path.isReading() && canSend);
        }
        if (m_path.isReading()) {
            auto *spinner = new Spinner(this);
            spinner->setObjectName(QStringLiteral("setupReading"));
            spinner->setFixedSize(16, 16);
            line->addWidget(spinner);
        } else {
            link(AppText::tr("No website? Get interviewed"), line, [path] { path->getInterviewed(); })
                ->setObjectName(QStringLiteral("setupGetInterviewed"));
        }
        return;
    }
    // Without permission for Claude Code, the prompt is of use only to someone with a connected AI
    // tool. With neither, the row keeps just its text.
    if (m_path.environment().app->connectedTools().isEmpty())
        return;
    const QString prompt = Setup::firstKnowledgePrompt(website);
    auto *box = new QLabel(prompt, this);
    box->setObjectName(QStringLiteral("setupClaudeAppPrompt"));
    box->setTextFormat(Qt::PlainText);
    box->setWordWrap(true);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->setFont(brandFont(TextStyle::callout));
    box->setMaximumWidth(460);
    // As wide as it may be, not as narrow as the copy button leaves it.
    QSizePolicy wide(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A new QSizePolicy has this flag off and replaces the label's own policy. Without it the
    // layout would not give the wrapped prompt the height its width calls for.
    wide.setHeightForWidth(true);
    box->setSizePolicy(wide);
    box->setContentsMargins(10, 10, 10, 10);
    // Routes the label's paint events through eventFilter below, which finds the label by its
    // object name.
    box->installEventFilter(this);
    line->addWidget(box);
    prominent(m_path.isPromptCopied() ? AppText::tr("Copied") : AppText::tr("Copy"), line,
        [path, prompt] { path->copyPrompt(prompt); })
        ->setObjectName(QStringLiteral("setupCopyPrompt"));
}

bool SetupStepRow::eventFilter(QObject *watched, QEvent *event)
{
    // The prompt's card, painted under its text.
    if (event->type() == QEvent::Paint && watched->objectName() == u"setupClaudeAppPrompt") {
        auto *box = static_cast<QWidget *>(watched);
        // This painter must be gone before the label opens its own, which the end of the block
        // sees to. The event is then passed on, as the label still has to draw its text.
        QPainter painter(box);
        painter.setRenderHint(QPainter::Antialiasing);
        paintCard(painter, QRectF(box->rect()), 8, box->palette());
    }
    return QAbstractButton::eventFilter(watched, event);
}

QSize SetupStepRow::sizeHint() const
{
    // The hint comes from the layout, so the row grows when its step is open and holds more.
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

// QAbstractButton leaves painting to its subclasses. The mark is all there is to draw here, since
// the labels and controls are widgets that paint themselves.
void SetupStepRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The mark sits on the title's baseline and reaches one point below it.
    const int baseline = m_title->geometry().top() + m_title->fontMetrics().ascent() + 1;
    // With the title at top 11 and an ascent of 12, baseline is 24 and the square runs from 15.5
    // to 23.5. The half pixels let the border, 1 wide, cover whole pixels from 15 to 24, which is
    // the 9 counted in the left margin.
    const QRectF mark(markInset + 0.5, baseline - 9 + 0.5, 8, 8);
    QPainterPath path;
    path.addRoundedRect(mark, 2, 2);
    if (m_item.done) {
        painter.fillPath(path, brandColor(BrandColor::accent, this));
    } else {
        QColor border = foreground(Foreground::secondary, palette());
        // Scales the colour's own opacity instead of replacing it: an alpha of 0.5 becomes 0.3.
        border.setAlphaF(border.alphaF() * 0.6);
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }
}

// MARK: SetupPath

SetupPath::SetupPath(Environment environment, const QUuid &workspaceID, QWidget *parent)
    : SetupPath(std::move(environment), workspaceID, Timing {}, parent)
{
}

SetupPath::~SetupPath()
{
    // Stops the polling for the open step. A running reading is not held here and goes on; it
    // checks for this object before it reports back.
    if (m_task)
        m_task->cancel();
}

SetupPath::SetupPath(Environment environment, const QUuid &workspaceID, Timing timing, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_workspace(workspaceID), m_timing(timing)
{
    setObjectName(QStringLiteral("setupPath"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 4, 0, 0);
    AppModel *app = m_env.app;
    // Each of these signals stands for a value that facts or textContext reads. A new fact needs
    // its signal here too, or the checklist would not follow it.
    for (auto signal : {&AppModel::connectedToolsChanged, &AppModel::coverageChanged, &AppModel::connectionsChanged,
             &AppModel::serverRunsChanged, &AppModel::membersChanged, &AppModel::invitesChanged,
             &AppModel::connectorsChanged})
        connect(app, signal, this, &SetupPath::scheduleRebuild);
    // The monitor, the runner and the conversation may each be null; the checklist then works
    // without their signals.
    if (m_env.claude) {
        connect(m_env.claude, &ClaudeCodeMonitor::statusChanged, this, &SetupPath::scheduleRebuild);
        connect(m_env.claude, &ClaudeCodeMonitor::allowedAccountChanged, this, &SetupPath::scheduleRebuild);
    }
    if (m_env.runner)
        connect(m_env.runner, &RoutineRunner::isEnabledChanged, this, &SetupPath::scheduleRebuild);
    if (m_env.conversation)
        connect(m_env.conversation, &ConversationModel::statusChanged, this, &SetupPath::scheduleRebuild);
    rebuild();
}

void SetupPath::refresh(AppModel &app)
{
    // For anyone else this loads nothing, and the checklist relies on what the model already
    // holds.
    if (!app.isAdminOrOwner())
        return;
    QPointer<AppModel> model(&app);
    // The pointer is a parameter and not a capture: a coroutine keeps copies of its parameters,
    // while the captures go away with this temporary lambda at the first suspension.
    [](QPointer<AppModel> model) -> QCoro::Task<> {
        try {
            co_await model->loadAPIKeys();
        } catch (...) {
        }
        // The model can be deleted during the wait, so it is checked before the second load. An
        // error in the first load does not stop the second.
        if (!model)
            co_return;
        try {
            co_await model->loadMembers();
        } catch (...) {
        }
    }(model);
    // Does not wait for the two loads above.
    app.refreshServerRuns();
}

Setup::Facts SetupPath::facts() const
{
    const AppModel &app = *m_env.app;
    Setup::Facts f;
    const bool allowed = m_env.claude && m_env.claude->isAllowed();
    f.claudeCodeAllowed = allowed;
    f.aiToolConnected = !app.connectedTools().isEmpty();
    // One type with 0 entries and 1 pending is enough, so a draft that still awaits its review
    // completes the step.
    f.hasKnowledge = std::any_of(app.coverage().begin(), app.coverage().end(),
        [](const TypeCoverage &c) { return c.entries > 0 || c.pending > 0; });
    f.toolsConnected = !app.connections().isEmpty();
    // Either way of running counts: the runner here, enabled and with Claude Code allowed, or the
    // server, with its key set and the user's consent. serverRuns can be empty, so it is tested
    // before its fields are read.
    f.routinesRun = (m_env.runner && m_env.runner->isEnabled() && allowed)
        || (app.serverRuns() && app.serverRuns()->keySet && app.serverRuns()->youAllow);
    // A single member does not count; a second member or one invite does.
    f.othersInvited = app.members().size() >= 2 || !app.invites().isEmpty();
    f.managesTools = app.isAdminOrOwner();
    return f;
}

QList<Setup::Item> SetupPath::items() const
{
    return Setup::items(facts());
}

bool SetupPath::isLoaded() const
{
    // An empty list is taken as not loaded yet. Until both are filled, rebuild neither shows the
    // checklist nor makes its first check.
    return !m_env.app->members().isEmpty() && !m_env.app->coverage().isEmpty();
}

bool SetupPath::isDismissed() const
{
    return m_env.defaults && m_env.defaults->value(Setup::hiddenKey(m_workspace)).toBool();
}

bool SetupPath::isChecked() const
{
    // Without a settings store this is false, and rebuild then keeps the checklist hidden.
    return m_env.defaults && m_env.defaults->value(Setup::checkedKey(m_workspace)).toBool();
}

QString SetupPath::website() const
{
    return m_env.defaults ? m_env.defaults->value(Setup::websiteKey(m_workspace)).toString() : QString();
}

void SetupPath::setWebsite(const QString &text)
{
    // Read before the new text is stored, because website() returns the stored text and the
    // comparison below needs the old one.
    const bool hadAddress = Setup::websiteURL(website()).has_value();
    if (m_env.defaults)
        m_env.defaults->setValue(Setup::websiteKey(m_workspace), text);
    // Built anew only when the text starts or stops forming an address, so
    // the field keeps its focus while the user types.
    if (Setup::websiteURL(text).has_value() != hadAddress)
        scheduleRebuild();
}

std::optional<Setup::Step> SetupPath::currentStep() const
{
    const QList<Setup::Item> list = items();
    // The step the user opened wins while it is listed and not done. After that the choice falls
    // to Setup::nextStep; m_opened is kept, so the step opens again should it become undone.
    if (m_opened)
        for (const Setup::Item &item : list)
            if (item.step == *m_opened && !item.done)
                return m_opened;
    return Setup::nextStep(list);
}

void SetupPath::open(Setup::Step step)
{
    m_opened = step;
    scheduleRebuild();
}

void SetupPath::dismiss()
{
    if (m_env.defaults)
        m_env.defaults->setValue(Setup::hiddenKey(m_workspace), true);
    scheduleRebuild();
}

void SetupPath::showSettings(SettingsTab tab)
{
    // Stored before the window opens, since the settings view picks its tab from the store. The
    // signal goes out even when no opener is set.
    if (m_env.defaults)
        storeSettingsTab(*m_env.defaults, tab);
    if (m_env.openSettings)
        m_env.openSettings();
    Q_EMIT settingsRequested();
}

void SetupPath::showHelp(HelpTopic topic)
{
    // As in showSettings, the choice is stored before the window is opened.
    if (m_env.defaults)
        storeHelpTopic(*m_env.defaults, topic);
    if (m_env.openHelp)
        m_env.openHelp();
    Q_EMIT helpRequested();
}

void SetupPath::requestReading()
{
    Q_EMIT readingRequested();
    // Without content the checklist is not on screen, and the signal above is all this does.
    if (!m_content)
        return;
    // Taken from the current facts and not from the rows: the permission may have been given a
    // moment ago, with the rebuild for it still waiting.
    const QList<Setup::Item> list = items();
    const bool knowledgeDone = std::any_of(list.begin(), list.end(),
        [](const Setup::Item &i) { return i.step == Setup::Step::knowledge && i.done; });
    const std::optional<QUrl> address = Setup::websiteURL(website());
    if (!knowledgeDone && m_env.claude && m_env.claude->isAllowed() && address)
        startReading(*address);
}

void SetupPath::startReading(const QUrl &website)
{
    // While a reading runs, m_reading turns away a second one, whether it comes from the button,
    // from Enter or from requestReading.
    if (m_reading || !m_env.conversation || !m_env.conversation->canSend() || !m_env.network)
        return;
    m_readingError.reset();
    // Set before the coroutine starts, so the guard above already holds while the reading is under
    // way.
    m_reading = true;
    scheduleRebuild();
    QPointer<SetupPath> self(this);
    // Not cancelled with the checklist: the conversation goes on without it.
    [](QPointer<SetupPath> self, QUrl website, AppModel *app, ConversationModel *conversation,
        QNetworkAccessManager *network) -> QCoro::Task<> {
        std::function<QCoro::Task<>()> reading = [website, app, conversation, network] {
            // No documents go with this reading, and true asks for a first version of the
            // knowledge.
            return KnowledgeReading::read(website, {}, true, *app, *conversation, *network);
        };
        const std::optional<QString> failed = co_await failureOf(std::move(reading));
        // The checklist may have been deleted during the wait, so its members are touched only
        // after this check. The app, conversation and network are plain pointers and must outlive
        // the reading.
        if (!self)
            co_return;
        self->m_readingError = failed;
        self->m_reading = false;
        self->scheduleRebuild();
        Q_EMIT self->readingEnded();
    }(self, website, m_env.app, m_env.conversation, m_env.network);
}

void SetupPath::getInterviewed()
{
    // Needed here because the interview link stays enabled whatever the conversation is doing.
    if (!m_env.conversation || !m_env.conversation->canSend())
        return;
    startGuidedTalk(*m_env.app, *m_env.conversation, Onboarding::companyInterviewPrompt(),
        Onboarding::companyInterviewTitle());
}

void SetupPath::copyPrompt(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    m_promptCopied = true;
    scheduleRebuild();
}

void SetupPath::followOpenStep(std::optional<Setup::Step> step)
{
    // rebuild calls this each time. Returning for an unchanged step keeps the polling going
    // instead of starting it over, and fetches the server runs once per opening.
    if (step == m_taskStep)
        return;
    // The old task is cancelled before the new step is looked at, so the polling of a closed step
    // does not go on beside the next.
    if (m_task)
        m_task->cancel();
    m_task.reset();
    m_taskStep = step;
    if (!step)
        return;
    AppModel *app = m_env.app;
    ClaudeCodeMonitor *claude = m_env.claude;
    if (*step == Setup::Step::routines) {
        // One request is enough: serverRunsChanged schedules a rebuild when the answer changes the
        // facts.
        app->refreshServerRuns();
        return;
    }
    if (*step != Setup::Step::ai || !claude)
        return;
    // Copied to a local, like app and claude, so that the task captures no pointer to this widget.
    const std::chrono::milliseconds pause = m_timing.toolRecheck;
    // Polls until an AI tool is connected or Claude Code may be used, while
    // the monitor watches for Claude Code becoming ready.
    m_task = TaskHandle::start([app, claude, pause](std::stop_token stop) -> QCoro::Task<> {
        const TaskHandle watch = TaskHandle::start([claude](std::stop_token inner) { return claude->watchStatus(inner); });
        // Passes a stop of the outer task on to the watch, which has a stop token of its own.
        const std::stop_callback forward(stop, [watch] { watch.cancel(); });
        while (!stop.stop_requested() && app->connectedTools().isEmpty() && !claude->isAllowed()) {
            // The pause comes before the load, so a load that fails at once is tried again after
            // the pause and not in a tight loop.
            co_await sleepContinuous(pause, stop);
            try {
                co_await app->loadAPIKeys();
            } catch (...) {
                // The next look tries again.
            }
        }
        // The loop can end with the watch still running. Waiting here keeps the stop callback
        // alive, so a later cancel still reaches the watch.
        co_await watch.finished();
    });
}

SetupTexts::Context SetupPath::textContext() const
{
    // Built for each row as it is created, so texts and controls reflect the same moment. Without
    // a monitor both Claude flags are false and the account line is empty.
    SetupTexts::Context c;
    c.website = Setup::websiteURL(website());
    c.claudeReady = m_env.claude && m_env.claude->status().isReady();
    c.claudeAllowed = m_env.claude && m_env.claude->isAllowed();
    c.accountLine = m_env.claude ? m_env.claude->accountLine() : QString();
    c.aiToolConnected = !m_env.app->connectedTools().isEmpty();
    c.connectors = m_env.app->connectors();
    return c;
}

void SetupPath::scheduleRebuild()
{
    // Three signals in one turn give one rebuild: the first sets the flag and starts the timer,
    // the other two return here.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change made while it runs can schedule another.
        m_pending = false;
        rebuild();
    });
}

void SetupPath::rebuild()
{
    const QList<Setup::Item> list = items();
    const bool loaded = isLoaded();
    // The first check, once per workspace: a workspace already largely set up
    // never shows the checklist.
    if (loaded && !isChecked() && m_env.defaults) {
        // A workspace that is mostly done gets the same hidden flag that dismiss sets.
        if (Setup::mostlyDone(list))
            m_env.defaults->setValue(Setup::hiddenKey(m_workspace), true);
        // Written in either case, so the check is not repeated. isChecked below reads it back,
        // which lets the checklist appear in this same pass.
        m_env.defaults->setValue(Setup::checkedKey(m_workspace), true);
    }
    // The rows are built anew; the keyboard stays on the control it was on.
    QWidget *focus = QApplication::focusWidget();
    // Must be noted before the old content is hidden, as hiding moves the focus away. Focus
    // outside this widget is left alone, and a control without an object name can't be found
    // again.
    const QString focused = focus && isAncestorOf(focus) ? focus->objectName() : QString();
    if (m_content) {
        // Deletion waits for the event loop, since a handler of an old row may still be running;
        // hiding at once keeps the old and new rows from showing together.
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    const bool anyUndone = std::any_of(list.begin(), list.end(), [](const Setup::Item &i) { return !i.done; });
    // Once the last step is done the checklist goes away by itself, without the hidden flag being
    // set.
    const bool shown = loaded && isChecked() && !isDismissed() && anyUndone;
    if (!shown) {
        // Ends the polling along with the checklist.
        followOpenStep(std::nullopt);
        return;
    }

    m_content = new QWidget(this);
    auto *stack = new QVBoxLayout(m_content);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    auto *header = new QHBoxLayout;
    header->setSpacing(10);
    auto *title = new QLabel(AppText::tr("Set up Wenlo"), m_content);
    title->setObjectName(QStringLiteral("setupTitle"));
    title->setFont(displayFont(19));
    header->addWidget(title, 0, Qt::AlignBaseline);
    const auto done = std::count_if(list.begin(), list.end(), [](const Setup::Item &i) { return i.done; });
    auto *progress = new QLabel(AppText::tr("%1 of %2 done").arg(done).arg(list.size()), m_content);
    progress->setObjectName(QStringLiteral("setupProgress"));
    progress->setFont(brandFont(TextStyle::callout));
    setForeground(progress, Foreground::secondary);
    header->addWidget(progress, 0, Qt::AlignBaseline);
    header->addStretch(1);
    auto *hideButton = new TextLinkButton(AppText::tr("Hide"), m_content);
    hideButton->setObjectName(QStringLiteral("setupHide"));
    hideButton->setToolTip(AppText::tr("Every step is also in Settings and Help"));
    connect(hideButton, &QAbstractButton::clicked, this, &SetupPath::dismiss);
    header->addWidget(hideButton, 0, Qt::AlignBaseline);
    stack->addLayout(header);

    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    const std::optional<Setup::Step> current = currentStep();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The row whose step equals the current one is built open, the others closed. current can
        // be empty, so it is tested first.
        rows->addWidget(new SetupStepRow(*this, list[i], current && list[i].step == *current, m_content));
        // Dividers go between rows and not after the last: four rows get three.
        if (i + 1 < list.size()) {
            auto *divider = new QFrame(m_content);
            divider->setFrameShape(QFrame::HLine);
            divider->setFrameShadow(QFrame::Plain);
            divider->setForegroundRole(QPalette::Mid);
            rows->addWidget(divider);
        }
    }
    stack->addLayout(rows);
    m_layout->addWidget(m_content, 0, Qt::AlignTop);
    if (!focused.isEmpty())
        if (QWidget *again = m_content->findChild<QWidget *>(focused))
            again->setFocus();
    // Comes last, with the rows in place. Signals it sets off call scheduleRebuild, which defers
    // its work, so they do not enter this function again.
    followOpenStep(current);
}

} // namespace wenlo
