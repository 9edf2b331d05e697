#include "SetupPath.h"

#include "Shell/AppText.h"
#include "Shell/Brand.h"
#include "Shell/BrandViews.h"
#include "Platform/LinkOpener.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Guidance/WebsiteReader.h"
#include "WenloKit/Routines/RoutineRunner.h"
#include "WenloKit/Support/EnumNames.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace wenlo {

constexpr auto enumTable(SettingsTab)
{
    using T = SettingsTab;
    return std::array {EnumName {T::general, QStringView(u"general")}, EnumName {T::claude, QStringView(u"claude")},
        EnumName {T::routines, QStringView(u"routines")}, EnumName {T::members, QStringView(u"members")},
        EnumName {T::activity, QStringView(u"activity")}, EnumName {T::sources, QStringView(u"sources")}};
}

constexpr auto enumTable(HelpTopic)
{
    using T = HelpTopic;
    return std::array {EnumName {T::claude, QStringView(u"claude")}, EnumName {T::chatGPT, QStringView(u"chatGPT")},
        EnumName {T::copilot, QStringView(u"copilot")}, EnumName {T::claudeCode, QStringView(u"claudeCode")}};
}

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
    const QString host = c.website ? displayHost(*c.website) : QString();
    switch (step) {
    case Step::ai:
        if (c.claudeReady && c.website)
            return AppText::tr("Claude Code on this Mac is signed in as %1. Wenlo can work through it; it counts toward "
                               "that account's usage. Wenlo then reads %2.")
                .arg(c.accountLine, host);
        if (c.claudeReady)
            return AppText::tr("Claude Code on this Mac is signed in as %1. Wenlo can work through it; it counts toward "
                               "that account's usage.")
                .arg(c.accountLine);
        return AppText::tr("Wenlo works through the Claude you already have. Connect it in the Claude app in a minute, "
                           "or install Claude Code to work with Wenlo right here.");
    case Step::knowledge:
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
        return AppText::tr("Routines are work Wenlo does by itself, like a weekly look at what's missing. This Mac does "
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

SetupStepRow::SetupStepRow(SetupPath &path, Setup::Item item, bool isOpen, QWidget *parent)
    : QAbstractButton(parent), m_path(path), m_item(item), m_isOpen(isOpen)
{
    setObjectName(QStringLiteral("setupStep.") + item.id());
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    const bool clickable = !item.done && !isOpen;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (clickable)
        connect(this, &QAbstractButton::clicked, this, [this] { m_path.open(m_item.step); });

    const SetupTexts::Context context = m_path.textContext();
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(9 + 12, 11, 0, 11);
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    outer->addLayout(column, 1);

    const QString title = SetupTexts::title(item.step, context.website);
    setAccessibleName(title);
    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("setupStepTitle"));
    m_title->setTextFormat(Qt::PlainText);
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
    if (item.step == Setup::Step::ai && !(m_path.environment().claude && m_path.environment().claude->status().isReady())) {
        auto *note = new QLabel(SetupTexts::aiNote(), this);
        note->setObjectName(QStringLiteral("setupAINote"));
        note->setFont(brandFont(TextStyle::caption));
        setForeground(note, Foreground::tertiary);
        line->addWidget(note);
    }
    line->addStretch(1);
    column->addLayout(line);
}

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
                claude->allow();
                path->requestReading();
            })->setObjectName(QStringLiteral("setupUseClaudeCode"));
            link(AppText::tr("Use the Claude app instead…"), line, [path] { path->showHelp(HelpTopic::claude); });
            break;
        }
        prominent(AppText::tr("Connect in the Claude app…"), line, [path] { path->showHelp(HelpTopic::claude); })
            ->setObjectName(QStringLiteral("setupConnectClaudeApp"));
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
            const ClaudeHelp help = env.claudeHelp;
            link(AppText::tr("Update Claude Code…"), line, [help] {
                if (help.terminal)
                    ClaudeCodeMonitor::update(help.terminal());
            });
        }
        break;
    case Setup::Step::knowledge:
        break;
    case Setup::Step::tools:
        prominent(AppText::tr("Connect a tool…"), line, [path] { path->showSettings(SettingsTab::sources); });
        break;
    case Setup::Step::routines: {
        RoutineRunner *runner = env.runner;
        prominent(AppText::tr("Run on this Mac"), line, [claude, runner] {
            if (!claude || !runner)
                return;
            claude->ensureAllowed([runner] { runner->setEnabled(true); });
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

QSize SetupStepRow::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QAbstractButton::sizeHint();
}

void SetupStepRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The mark sits on the title's baseline and reaches one point below it.
    const int baseline = m_title->geometry().top() + m_title->fontMetrics().ascent() + 1;
    const QRectF mark(0.5, baseline - 9 + 0.5, 8, 8);
    QPainterPath path;
    path.addRoundedRect(mark, 2, 2);
    if (m_item.done) {
        painter.fillPath(path, brandColor(BrandColor::accent, this));
    } else {
        QColor border = foreground(Foreground::secondary, palette());
        border.setAlphaF(border.alphaF() * 0.6);
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }
}

// MARK: SetupPath

SetupPath::SetupPath(Environment environment, const QUuid &workspaceID, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_workspace(workspaceID)
{
    setObjectName(QStringLiteral("setupPath"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 4, 0, 0);
    AppModel *app = m_env.app;
    for (auto signal : {&AppModel::connectedToolsChanged, &AppModel::coverageChanged, &AppModel::connectionsChanged,
             &AppModel::serverRunsChanged, &AppModel::membersChanged, &AppModel::invitesChanged,
             &AppModel::connectorsChanged})
        connect(app, signal, this, &SetupPath::scheduleRebuild);
    if (m_env.claude) {
        connect(m_env.claude, &ClaudeCodeMonitor::statusChanged, this, &SetupPath::scheduleRebuild);
        connect(m_env.claude, &ClaudeCodeMonitor::allowedAccountChanged, this, &SetupPath::scheduleRebuild);
    }
    if (m_env.runner)
        connect(m_env.runner, &RoutineRunner::isEnabledChanged, this, &SetupPath::scheduleRebuild);
    rebuild();
}

void SetupPath::refresh(AppModel &app)
{
    if (!app.isAdminOrOwner())
        return;
    QPointer<AppModel> model(&app);
    [](QPointer<AppModel> model) -> QCoro::Task<> {
        try {
            co_await model->loadAPIKeys();
        } catch (...) {
        }
        if (!model)
            co_return;
        try {
            co_await model->loadMembers();
        } catch (...) {
        }
    }(model);
    app.refreshServerRuns();
}

Setup::Facts SetupPath::facts() const
{
    const AppModel &app = *m_env.app;
    Setup::Facts f;
    const bool allowed = m_env.claude && m_env.claude->isAllowed();
    f.claudeCodeAllowed = allowed;
    f.aiToolConnected = !app.connectedTools().isEmpty();
    f.hasKnowledge = std::any_of(app.coverage().begin(), app.coverage().end(),
        [](const TypeCoverage &c) { return c.entries > 0 || c.pending > 0; });
    f.toolsConnected = !app.connections().isEmpty();
    f.routinesRun = (m_env.runner && m_env.runner->isEnabled() && allowed)
        || (app.serverRuns() && app.serverRuns()->keySet && app.serverRuns()->youAllow);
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
    return !m_env.app->members().isEmpty() && !m_env.app->coverage().isEmpty();
}

bool SetupPath::isDismissed() const
{
    return m_env.defaults && m_env.defaults->value(Setup::hiddenKey(m_workspace)).toBool();
}

bool SetupPath::isChecked() const
{
    return m_env.defaults && m_env.defaults->value(Setup::checkedKey(m_workspace)).toBool();
}

QString SetupPath::website() const
{
    return m_env.defaults ? m_env.defaults->value(Setup::websiteKey(m_workspace)).toString() : QString();
}

void SetupPath::setWebsite(const QString &text)
{
    if (m_env.defaults)
        m_env.defaults->setValue(Setup::websiteKey(m_workspace), text);
    scheduleRebuild();
}

std::optional<Setup::Step> SetupPath::currentStep() const
{
    const QList<Setup::Item> list = items();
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
    if (m_env.defaults)
        m_env.defaults->setValue(QStringLiteral("settingsTab"), wireString(tab));
    Q_EMIT settingsRequested();
}

void SetupPath::showHelp(HelpTopic topic)
{
    if (m_env.defaults)
        m_env.defaults->setValue(QStringLiteral("helpTopic"), wireString(topic));
    Q_EMIT helpRequested();
}

void SetupPath::requestReading()
{
    Q_EMIT readingRequested();
}

SetupTexts::Context SetupPath::textContext() const
{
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
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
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
        if (Setup::mostlyDone(list))
            m_env.defaults->setValue(Setup::hiddenKey(m_workspace), true);
        m_env.defaults->setValue(Setup::checkedKey(m_workspace), true);
    }
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
        m_content = nullptr;
    }
    const bool anyUndone = std::any_of(list.begin(), list.end(), [](const Setup::Item &i) { return !i.done; });
    const bool shown = loaded && isChecked() && !isDismissed() && anyUndone;
    if (!shown)
        return;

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
        rows->addWidget(new SetupStepRow(*this, list[i], current && list[i].step == *current, m_content));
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
}

} // namespace wenlo
