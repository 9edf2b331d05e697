/*
 * Shows how to connect an assistant to Wenlo, one topic at a time, and runs the actions its steps
 * offer. The page is not updated in place: clicks, signals and ended requests change members and
 * call scheduleRebuild(), and rebuild() makes the widgets anew from those members. Adding Wenlo to
 * Claude Code and making a key run as coroutines that share m_working, so one runs at a time. A
 * made key's command in m_command replaces the plain one and changes the add, key and sign-in
 * steps. The topic is kept in the settings and read back by followStoredTopic().
 */
#include "HelpView.h"

#include "Platform/LinkOpener.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Failure.h"
#include "Common/Spinner.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/ClaudeCode/MCPRegistration.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

// MARK: HelpTopic

QString helpTopicKey()
{
    return QStringLiteral("helpTopic");
}

// The titles are product names and so are not translated. The switch has no default, which lets a
// compiler point out a topic added later; the empty result covers a value outside the enum.
QString helpTopicTitle(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::claude: return QStringLiteral("Claude");
    case HelpTopic::chatGPT: return QStringLiteral("ChatGPT");
    case HelpTopic::copilot: return QStringLiteral("Copilot");
    case HelpTopic::claudeCode: return QStringLiteral("Claude Code");
    }
    return {};
}

HelpTopic storedHelpTopic(const QSettings &defaults)
{
    // A setting that is absent gives an empty string; that, like any name no topic has, falls back
    // to Claude.
    return fromWireName<HelpTopic>(defaults.value(helpTopicKey()).toString()).value_or(HelpTopic::claude);
}

void storeHelpTopic(QSettings &defaults, HelpTopic topic)
{
    // The wire name is stored rather than the enum's number, so reordering the topics does not
    // change what an existing setting means.
    defaults.setValue(helpTopicKey(), wireString(topic));
}

namespace {

QString introSentence(HelpTopic topic)
{
    switch (topic) {
    case HelpTopic::claude:
        return AppText::tr("Ask about the company in the Claude web app or the Claude app, on any computer. Claude reads "
                           "what Wenlo knows and suggests changes, which wait in Review until someone accepts them.");
    case HelpTopic::chatGPT:
        return AppText::tr("Ask about the company in ChatGPT, on any computer. ChatGPT reads what Wenlo knows and "
                           "suggests changes, which wait in Review until someone accepts them.");
    case HelpTopic::copilot:
        return AppText::tr("Give the company's Copilot what Wenlo knows, in Teams and Microsoft 365. Copilot reads it and "
                           "suggests changes, which wait in Review until someone accepts them.");
    case HelpTopic::claudeCode:
        return AppText::tr("Ask about the company and save what you learn, right from Claude Code in Terminal. Claude "
                           "reads what Wenlo knows and suggests changes, which wait in Review until someone accepts them.");
    }
    return {};
}

// Secondary text that wraps and can be selected.
QLabel *note(const QString &text, QWidget *parent, const char *name = nullptr)
{
    auto *label = new QLabel(text, parent);
    // Besides styling or lookup, names matter to rebuild(), which finds the control that had the
    // keyboard by its object name.
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    // Some of these texts come from failures and from the Claude Code status. As plain text, any
    // markup in them shows as typed instead of being interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setForeground(label, Foreground::secondary);
    return label;
}

// A failure in the accent colour.
QLabel *failure(const QString &text, QWidget *parent, const char *name)
{
    // note() sets the secondary colour first, so the accent colour has to be applied after it.
    QLabel *label = note(text, parent, name);
    label->setFont(brandFont(TextStyle::callout));
    setAccentForeground(label);
    return label;
}

// The size is in pixels, to match what textStyleSize() is used for here, not in points.
QFont monospaced(int size)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(size);
    return font;
}

// A fixed sentence with typed words in the primary colour and a fixed font;
// `words` are escaped into the rich text.
QLabel *sentenceWithCode(QString text, const QStringList &words, QWidget *parent, const char *name)
{
    // The colour and font family are written into the markup as text, so the label does not follow
    // later changes by itself. The parent supplies palette and font and must not be null.
    const QString primary = parent->palette().color(QPalette::WindowText).name();
    const QString family = QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toHtmlEscaped();
    // A pixel under the sentence's size, as inline code in replies: at the
    // same size the monospaced letters stand taller than the text around them.
    const int codeSize = std::max(1, QFontInfo(parent->font()).pixelSize() - 1);
    // The sentence is escaped before the spans go in, since escaping afterwards would turn their
    // tags into visible text. Its %1 and %2 marks pass through unchanged.
    QString html = text.toHtmlEscaped();
    // Each outer arg() fills the lowest mark left, so words go in by position: with "claude" and
    // "/mcp" the first round fills %1 and the second %2. A word followed by another must not
    // contain such a mark itself, or the next round would fill that one.
    for (qsizetype i = 0; i < words.size(); ++i)
        html = html.arg(QStringLiteral("<span style=\"font-family:'%1'; font-size:%2px; color:%3\">%4</span>")
                            .arg(family, QString::number(codeSize), primary, words[i].toHtmlEscaped()));
    auto *label = new QLabel(html, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setForeground(label, Foreground::secondary);
    // The plain sentence, for tests and screen readers.
    QString plain = text;
    // Filled in the same order as the markup, but without escaping, since an accessible name is
    // read as plain text.
    for (const QString &word : words)
        plain = plain.arg(word);
    label->setAccessibleName(plain);
    return label;
}

// With stretchAfterFirst the first item itself takes the spare width and pushes the others to the
// right edge; without it the items keep together on the left. The layout makes the items children
// of the line, so callers may pass widgets that have no parent yet.
QWidget *row(QWidget *parent, std::initializer_list<QWidget *> items, bool stretchAfterFirst)
{
    auto *line = new QWidget(parent);
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    bool first = true;
    for (QWidget *item : items) {
        layout->addWidget(item, first && stretchAfterFirst ? 1 : 0);
        first = false;
    }
    if (!stretchAfterFirst)
        layout->addStretch(1);
    return line;
}

// The rounded panel behind an address or command.
} // namespace

// MARK: HelpView

HelpView::HelpView(Environment environment, QWidget *parent) : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("helpView"));
    // Settings and the Claude Code monitor may be absent, and each use of them is guarded; the app
    // model is used without a check and must be there.
    m_topic = m_env.defaults ? storedHelpTopic(*m_env.defaults) : HelpTopic::claude;
    // Remembers the workspace at the start, so that workspaceMaybeChanged() can tell a real change
    // from other changes of phase.
    if (const std::optional<Account> account = m_env.app->account())
        m_workspace = account->workspace;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("helpScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(m_scroll);

    connect(m_env.app, &AppModel::phaseChanged, this, &HelpView::workspaceMaybeChanged);
    if (m_env.claude)
        connect(m_env.claude, &ClaudeCodeMonitor::statusChanged, this, &HelpView::scheduleRebuild);
    // Built directly rather than scheduled, so the page exists when the constructor returns.
    rebuild();
    // The window opened: a Claude Code page asks again.
    checkClaudeCode();
}

// A click on a topic stores it and then comes here, so the setting decides what is shown. Whoever
// changes the setting elsewhere has to call this for the page to follow.
void HelpView::followStoredTopic()
{
    const HelpTopic topic = m_env.defaults ? storedHelpTopic(*m_env.defaults) : HelpTopic::claude;
    if (topic == m_topic)
        return;
    m_topic = topic;
    // The address is the same for Claude, ChatGPT and Copilot, so without this reset a copy made
    // on one page would still read as "Copied." on the next.
    m_copied.reset();
    checkClaudeCode();
    scheduleRebuild();
}

// Asks again only while the Claude Code page is open and the last status was not ready. It looks
// at m_topic, so followStoredTopic() sets the topic before calling it.
void HelpView::checkClaudeCode()
{
    if (m_topic == HelpTopic::claudeCode && m_env.claude && !m_env.claude->status().isReady())
        m_env.claude->recheck();
}

void HelpView::workspaceMaybeChanged()
{
    std::optional<Workspace> workspace;
    if (const std::optional<Account> account = m_env.app->account())
        workspace = account->workspace;
    // The phase can change with the workspace staying the same, and then a made key has to
    // survive. Signing out counts as a change: the empty value differs from the workspace held
    // before.
    if (workspace == m_workspace)
        return;
    m_workspace = std::move(workspace);
    // A key belongs to the workspace it was made in.
    m_command.reset();
    scheduleRebuild();
}

// The command with the key wins once there is one. The command block, its copy button and the
// "Copied" text all work from this one string.
QString HelpView::shownAddCommand() const
{
    return m_command.value_or(m_env.app->mcpAddCommand());
}

// Every copy on this page goes through here, the plain address as well, so each carries the
// clipboard hint. The text itself is kept in m_copied, not just a flag, so only the row showing
// exactly that text says it was copied.
void HelpView::copy(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    // Clipboard managers leave an entry with this hint out of their history
    // (the desktop's form of a concealed pasteboard entry).
    data->setData(QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret"));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    m_copied = text;
    scheduleRebuild();
}

void HelpView::checkAgain()
{
    if (m_env.claude)
        m_env.claude->recheck();
}

void HelpView::addToClaudeCode()
{
    // m_working is also set while a key is being made, which keeps the two requests apart. After a
    // success m_added stays set and further calls do nothing, as they do when no addWenlo function
    // was supplied.
    if (m_working || m_added || !m_env.addWenlo)
        return;
    m_working = true;
    m_addError.reset();
    scheduleRebuild();
    QPointer<HelpView> self(this);
    const QUrl server = m_env.app->serverURL();
    // The coroutine takes what it needs as parameters because those are copied into its frame.
    // Captures would live in the temporary lambda, which is gone at the end of this statement
    // while the request still runs.
    [](QPointer<HelpView> self, std::function<QCoro::Task<>(QUrl)> add, QUrl server) -> QCoro::Task<> {
        std::function<QCoro::Task<>()> request = [add, server] { return add(server); };
        const std::optional<QString> failed = co_await failureOf(std::move(request));
        // The view may have been deleted during the wait; the QPointer is then null and no member
        // may be touched.
        if (!self)
            co_return;
        if (failed)
            self->m_addError = failed;
        else
            self->m_added = true;
        // The state is complete before the signal goes out, and nothing uses the view after it.
        // The widgets themselves follow on the next turn of the event loop.
        self->m_working = false;
        self->scheduleRebuild();
        Q_EMIT self->requestEnded();
    }(self, m_env.addWenlo, server);
}

void HelpView::makeKey()
{
    if (m_working)
        return;
    m_working = true;
    m_error.reset();
    scheduleRebuild();
    QPointer<HelpView> self(this);
    [](QPointer<HelpView> self, AppModel *app) -> QCoro::Task<> {
        std::optional<QString> command;
        // The result is written through a reference to a local of the outer coroutine. That local
        // lives in the suspended frame, so it outlasts the request that is being awaited.
        std::function<QCoro::Task<>()> request = [app, &command]() -> QCoro::Task<> {
            command = co_await app->makeKeyCommand();
        };
        const std::optional<QString> failed = co_await failureOf(std::move(request));
        if (!self)
            co_return;
        // A command decides the outcome, not the lack of a failure: if a request ends with
        // neither, no key is shown and m_error stays empty.
        if (command) {
            self->m_command = command;
            // Copying the same string that m_command now holds makes the command row show "Copied"
            // on the next rebuild, without a click.
            self->copy(*command);
        } else {
            self->m_error = failed;
        }
        self->m_working = false;
        self->scheduleRebuild();
        Q_EMIT self->requestEnded();
    }(self, m_env.app);
}

void HelpView::openTerminal()
{
    // The desktop's terminal, as the Claude Code scripts find it; when none
    // starts, the user is told.
    if (!m_env.claudeHelp.terminal)
        return;
    const ClaudeCodeMonitor::Terminal terminal = m_env.claudeHelp.terminal();
    // Without a way to start programs the call ends quietly; the message below is for a computer
    // where each candidate was tried and none started.
    if (!terminal.opener)
        return;
    QStringList names {QStringLiteral("x-terminal-emulator")};
    if (terminal.terminalVariable && !terminal.terminalVariable->isEmpty())
        names.append(*terminal.terminalVariable);
    // The candidates are tried in order and the first that starts ends the search. One that is not
    // found, or is found but does not start, leads on to the next.
    for (const QString &name : names) {
        const QString program = QStandardPaths::findExecutable(name, terminal.searchPath);
        if (!program.isEmpty() && terminal.opener->startDetached(program, {}))
            return;
    }
    if (m_env.links)
        m_env.links->reportFailure(
            AppText::tr("No terminal could be opened on this computer. Open one yourself and paste the command there."));
}

void HelpView::changeEvent(QEvent *event)
{
    // The typed words' colour is resolved into the rich text.
    if (event->type() == QEvent::PaletteChange)
        scheduleRebuild();
    QWidget::changeEvent(event);
}

// A rebuild deletes the page's widgets, often including the button whose click led here, so it has
// to wait until that handler has returned. Calls in the same turn are merged: an ended key request
// asks twice, once in copy() and once itself, and the page is built once.
void HelpView::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // With the view as context the timer's call is dropped if the view is deleted first. The flag
    // is cleared before rebuild(), so a change made during it can schedule another one.
    QTimer::singleShot(0, this, [this] {
        m_rebuildPending = false;
        rebuild();
    });
}

void HelpView::rebuild()
{
    // Scroll position and focus have to be read now, since setWidget() below deletes the old page
    // together with its controls.
    const int scrolled = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    // The page is built anew; the keyboard stays on the control it was on.
    QWidget *focus = QApplication::focusWidget();
    // Only a control inside this view counts, so that a rebuild in the background does not take
    // the keyboard from another part of the window.
    const QString focused = focus && isAncestorOf(focus) ? focus->objectName() : QString();
    // Has no parent until setWidget() hands it to the scroll area, which then owns it.
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("helpPage"));
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget(holder);
    page->setMaximumWidth(640);
    centre->addStretch(0);
    centre->addWidget(page, 1);
    centre->addStretch(0);
    auto *stack = new QVBoxLayout(page);
    stack->setContentsMargins(40, 36, 40, 36);
    stack->setSpacing(28);

    // The topic control.
    auto *topics = new QWidget(page);
    auto *topicRow = new QHBoxLayout(topics);
    topicRow->setContentsMargins(0, 0, 0, 0);
    topicRow->setSpacing(0);
    // A button group is exclusive by default, so checking one segment unchecks the others.
    auto *group = new QButtonGroup(topics);
    for (HelpTopic topic : allHelpTopics) {
        auto *segment = new QToolButton(topics);
        segment->setObjectName(QStringLiteral("topic-") + wireString(topic));
        segment->setText(helpTopicTitle(topic));
        segment->setCheckable(true);
        segment->setChecked(topic == m_topic);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(segment);
        topicRow->addWidget(segment);
        // The topic is stored first because followStoredTopic() reads the setting. A click on the
        // topic already shown finds no difference and causes no rebuild.
        connect(segment, &QToolButton::clicked, this, [this, topic] {
            if (m_env.defaults)
                storeHelpTopic(*m_env.defaults, topic);
            followStoredTopic();
        });
    }
    topics->setAccessibleName(AppText::tr("Tool"));
    stack->addWidget(topics);

    // The header.
    auto *header = new QVBoxLayout;
    header->setSpacing(10);
    auto *heading = new QLabel(AppText::tr("Use Wenlo in %1").arg(helpTopicTitle(m_topic)), page);
    heading->setObjectName(QStringLiteral("helpHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(displayFont(26));
    heading->setTextInteractionFlags(Qt::TextSelectableByMouse);
    header->addWidget(heading);
    QLabel *intro = note(introSentence(m_topic), page, "helpIntro");
    QFont introFont = displayFont(17, QFont::Normal);
    intro->setFont(introFont);
    header->addWidget(intro);
    stack->addLayout(header);

    // The steps.
    auto *steps = new QVBoxLayout;
    steps->setSpacing(0);
    // Both branches fill this with finished step boxes, which get their parent and the dividers in
    // the loop further down.
    QList<QWidget *> list;
    if (m_topic == HelpTopic::claudeCode) {
        list = {step(1, AppText::tr("Install Claude Code"), installStep()),
            step(2, AppText::tr("Add Wenlo to Claude Code"), addStep()),
            step(3, AppText::tr("Sign in and connect"), signInStep()), step(4, AppText::tr("Ask away"), guideStep())};
    } else {
        const QString title = helpTopicTitle(m_topic);
        // The three web assistants are given the same endpoint, derived from the server in use;
        // only the wording around it differs.
        const QString address = ClaudeCodeConnection::endpointText(m_env.app->serverURL());
        auto *first = new QWidget(page);
        auto *firstLayout = new QVBoxLayout(first);
        firstLayout->setContentsMargins(0, 0, 0, 0);
        firstLayout->setSpacing(10);
        firstLayout->addWidget(commandBlock(address));
        firstLayout->addWidget(copyAddressRow(address));

        QString instruction;
        QString plan;
        switch (m_topic) {
        case HelpTopic::claude:
            instruction = AppText::tr("In Claude, open Settings → Connectors and choose Add custom connector. Name it "
                                      "Wenlo and paste the address.");
            plan = AppText::tr("On a Team or Enterprise plan, an owner adds it once for everyone.");
            break;
        case HelpTopic::chatGPT:
            instruction = AppText::tr("In ChatGPT, open Settings → Apps & Connectors. Under Advanced, turn on developer "
                                      "mode, then choose Create. Name it Wenlo, paste the address and choose OAuth.");
            plan = AppText::tr("On a Business or Enterprise plan, an admin may need to allow this first.");
            break;
        case HelpTopic::copilot:
            instruction = AppText::tr("In Copilot Studio, open your agent and go to Tools. Choose Add a tool → Model "
                                      "Context Protocol, paste the address, and choose OAuth 2.0 with Dynamic discovery.");
            plan = AppText::tr("This needs Copilot Studio. Whoever manages Microsoft 365 at the company usually sets it "
                               "up once.");
            break;
        // The outer condition already rules this topic out; the case is here so the switch names
        // each topic.
        case HelpTopic::claudeCode: break;
        }
        auto *second = new QWidget(page);
        auto *secondLayout = new QVBoxLayout(second);
        secondLayout->setContentsMargins(0, 0, 0, 0);
        secondLayout->setSpacing(10);
        secondLayout->addWidget(note(instruction, second, "connectorInstruction"));
        secondLayout->addWidget(note(plan, second, "planNote"));
        const QString secondTitle = m_topic == HelpTopic::copilot ? AppText::tr("Add it in Copilot Studio")
                                                                  : AppText::tr("Add it to %1").arg(title);
        QLabel *third = note(
            AppText::tr("%1 opens Wenlo's page. Sign in with Google, check that the company is right, and choose Connect.")
                .arg(title),
            page, "signInText");
        QLabel *fourth = note(m_topic == HelpTopic::copilot
                ? AppText::tr("Publish the agent to Teams and Microsoft 365 Copilot, then ask it about the company in "
                              "your own words, like \"How do we handle refunds?\"")
                : AppText::tr("Start a new chat and ask about the company in your own words, like \"How do we handle "
                              "refunds?\" If %1 doesn't use Wenlo, turn it on in the chat's tools.")
                      .arg(title),
            page, "askText");
        list = {step(1, AppText::tr("Copy Wenlo's address"), first), step(2, secondTitle, second),
            step(3, AppText::tr("Sign in and connect"), third), step(4, AppText::tr("Ask away"), fourth)};
    }
    // Dividers stand between steps only, so four steps get three.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            steps->addWidget(makeDivider(page));
        list[i]->setParent(page);
        steps->addWidget(list[i]);
    }
    stack->addLayout(steps);

    QLabel *closing = note(
        AppText::tr("It sees what you can see in Wenlo, and nothing more. Disconnect it any time in Settings → AI."), page,
        "helpClosingNote");
    closing->setFont(brandFont(TextStyle::callout));
    stack->addWidget(closing);
    stack->addStretch(1);

    // From here on the old page and pointers into it are gone.
    m_scroll->setWidget(holder);
    m_page = holder;
    // The search is by name and takes the first match, so controls that should keep the keyboard
    // need names of their own. If the control no longer exists, such as a button that a new status
    // removed, the focus is not restored.
    if (!focused.isEmpty())
        if (QWidget *again = holder->findChild<QWidget *>(focused))
            again->setFocus();
    if (m_scroll->verticalScrollBar())
        m_scroll->verticalScrollBar()->setValue(scrolled);
}

// Puts the number to the left of a title and the content. The box has no parent yet; rebuild()
// gives it one.
QWidget *HelpView::step(int number, const QString &title, QWidget *content)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("helpStep%1").arg(number));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(16);
    // The number is written with the digits of the user's locale.
    auto *numberLabel = new QLabel(QLocale().toString(number), box);
    numberLabel->setFont(displayFont(17));
    numberLabel->setFixedWidth(16);
    setForeground(numberLabel, Foreground::tertiary);
    // Aligned to the top, or the number would sit halfway down a tall step instead of beside its
    // title.
    layout->addWidget(numberLabel, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    auto *titleLabel = new QLabel(title, box);
    titleLabel->setObjectName(QStringLiteral("helpStepTitle"));
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(displayFont(17));
    titleLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(titleLabel);
    // The box takes the content over from whatever parent it had, so the builders may return
    // widgets with none or with a temporary one.
    content->setParent(box);
    column->addWidget(content);
    layout->addLayout(column, 1);
    return box;
}

// The text is selectable as well as copyable by the button below it. The card has no parent until
// the caller adds it to a layout.
QWidget *HelpView::commandBlock(const QString &text)
{
    auto *panel = new CardView(8);
    panel->setObjectName(QStringLiteral("commandBlock"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(12, 12, 12, 12);
    auto *label = new QLabel(text, panel);
    label->setObjectName(QStringLiteral("commandText"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(monospaced(textStyleSize(TextStyle::callout)));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(label);
    return panel;
}

// The wording depends on whether the last copied text equals this address: after a click, copy()
// schedules a rebuild and the row comes back with "Copied." and "Copy again".
QWidget *HelpView::copyAddressRow(const QString &address)
{
    const bool copied = m_copied == address;
    QLabel *text = note(copied ? AppText::tr("Copied.")
                               : AppText::tr("This is where %1 reaches Wenlo.").arg(helpTopicTitle(m_topic)),
        nullptr, "copyAddressText");
    auto *button = new QPushButton(copied ? AppText::tr("Copy again") : AppText::tr("Copy"));
    button->setObjectName(QStringLiteral("copyAddress"));
    // The address is captured by value, because the button outlives the string it was given.
    connect(button, &QPushButton::clicked, this, [this, address] { copy(address); });
    return row(nullptr, {text, button}, true);
}

QWidget *HelpView::copyCommandRow(const QString &command)
{
    // Compares the whole command, so a copied command stops counting when the shown one changes.
    // If a key's command was copied and the workspace then changes, the plain command appears and
    // asks to be pasted again.
    const bool copied = m_copied == command;
    QLabel *text = note(copied ? AppText::tr("Copied. Paste it in Terminal and press Return.")
                               : AppText::tr("Paste this in Terminal and press Return."),
        nullptr, "copyCommandText");
    auto *button = new QPushButton(copied ? AppText::tr("Copy again") : AppText::tr("Copy"));
    button->setObjectName(QStringLiteral("copyCommand"));
    connect(button, &QPushButton::clicked, this, [this, command] { copy(command); });
    auto *terminal = new QPushButton(AppText::tr("Open Terminal"));
    terminal->setObjectName(QStringLiteral("openTerminal"));
    connect(terminal, &QPushButton::clicked, this, &HelpView::openTerminal);
    return row(nullptr, {text, button, terminal}, true);
}

QWidget *HelpView::installStep()
{
    // Without a monitor the status reads as checking, so the step shows only the spinner.
    const ClaudeCodeStatus status = m_env.claude ? m_env.claude->status() : ClaudeCodeStatus::checking();
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    // The buttons are made by lambdas, on demand, because only some of the cases below show them;
    // one made and left out would have no parent to delete it.
    auto checkAgainButton = [this] {
        auto *button = new QPushButton(AppText::tr("Check again"));
        button->setObjectName(QStringLiteral("checkAgain"));
        connect(button, &QPushButton::clicked, this, &HelpView::checkAgain);
        return button;
    };
    auto installButtons = [this, box, checkAgainButton] {
        auto *how = new TextLinkButton(AppText::tr("How to install"));
        how->setObjectName(QStringLiteral("howToInstall"));
        LinkOpener *links = m_env.links;
        connect(how, &QAbstractButton::clicked, this, [links] {
            if (links)
                links->open(ClaudeCodeMonitor::setupGuideURL());
        });
        return row(box, {how, checkAgainButton()}, false);
    };
    // The click handlers below capture their own copy of this.
    const ClaudeHelp help = m_env.claudeHelp;
    switch (status.statusCase()) {
    case ClaudeCodeStatus::Case::checking: {
        auto *spinner = new Spinner(box);
        spinner->setObjectName(QStringLiteral("claudeChecking"));
        spinner->setFixedSize(20, 20);
        layout->addWidget(spinner, 0, Qt::AlignLeft);
        break;
    }
    case ClaudeCodeStatus::Case::notInstalled:
        layout->addWidget(note(AppText::tr("Claude Code is Anthropic's assistant for Terminal. Wenlo works with your own "
                                           "Claude subscription."),
            box, "installText"));
        layout->addWidget(installButtons());
        break;
    case ClaudeCodeStatus::Case::signedOut: {
        layout->addWidget(note(AppText::tr("Claude Code is installed. Sign in with your Claude account to use it."), box,
            "installText"));
        auto *signIn = new QPushButton(AppText::tr("Sign in…"));
        signIn->setObjectName(QStringLiteral("claudeSignIn"));
        // The terminal is asked for at the click rather than when the page is built, so it
        // reflects the moment it is needed.
        connect(signIn, &QPushButton::clicked, this, [help] {
            if (help.terminal)
                ClaudeCodeMonitor::signIn(help.terminal());
        });
        layout->addWidget(row(box, {signIn}, false));
        break;
    }
    case ClaudeCodeStatus::Case::outdated: {
        // The version can be read without a check because this case is the outdated one; the
        // failed case below relies on the same rule for its text.
        layout->addWidget(note(AppText::tr("Claude Code %1 is too old for Wenlo. Update it, then check again.")
                                   .arg(status.asOutdated()->version),
            box, "installText"));
        auto *update = new QPushButton(AppText::tr("Update…"));
        update->setObjectName(QStringLiteral("claudeUpdate"));
        connect(update, &QPushButton::clicked, this, [help] {
            if (help.terminal)
                ClaudeCodeMonitor::update(help.terminal());
        });
        layout->addWidget(row(box, {update, checkAgainButton()}, false));
        break;
    }
    case ClaudeCodeStatus::Case::ready:
        layout->addWidget(note(AppText::tr("Claude Code is installed and signed in on this computer."), box, "installText"));
        break;
    case ClaudeCodeStatus::Case::failed:
        // The failure's own text is shown, along with the same buttons as when Claude Code is not
        // installed.
        layout->addWidget(note(status.asFailed()->text, box, "installText"));
        layout->addWidget(installButtons());
        break;
    }
    return box;
}

// Offers up to two ways: a button that adds Wenlo directly, when Claude Code is ready, and the
// command to paste, which is there in every state.
QWidget *HelpView::addStep()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const bool ready = m_env.claude && m_env.claude->status().isReady();
    // The button passes on only the server address, not a key, so it disappears once a command
    // with a key is shown.
    if (ready && !m_command) {
        auto *add = new AccentButton(m_added ? AppText::tr("Added") : AppText::tr("Add Wenlo to Claude Code"), box, false);
        add->setObjectName(QStringLiteral("addToClaudeCode"));
        // Also disabled while a key is being made, since addToClaudeCode() would return at once
        // then.
        add->setEnabled(!m_added && !m_working);
        connect(add, &QPushButton::clicked, this, &HelpView::addToClaudeCode);
        if (m_added)
            layout->addWidget(row(box,
                {add, note(AppText::tr("Claude Code can reach Wenlo now. Sign in the first time you use it."), box,
                          "addedNote")},
                false));
        else
            layout->addWidget(row(box, {add}, false));
        if (m_addError)
            layout->addWidget(failure(*m_addError, box, "addError"));
        // Stands inside the condition because "Or" only makes sense below the button.
        layout->addWidget(note(AppText::tr("Or paste this in Terminal yourself:"), box, "pasteYourself"));
    }
    const QString command = shownAddCommand();
    layout->addWidget(commandBlock(command));
    layout->addWidget(copyCommandRow(command));
    layout->addWidget(sentenceWithCode(AppText::tr("If you've added Wenlo before, run %1 first."),
        {ClaudeCodeConnection::removeCommand()}, box, "removeHint"));
    // Others do not get the toggle at all, and with it the key section stays out of reach, even if
    // m_keyExpanded is set.
    if (m_env.app->isAdminOrOwner()) {
        auto *toggle = new QToolButton(box);
        toggle->setObjectName(QStringLiteral("useKeyToggle"));
        toggle->setText(AppText::tr("Use a key instead"));
        toggle->setCheckable(true);
        // Has to come before the handler is connected. With the section open this emits toggled,
        // and a connected handler would schedule a new rebuild during each rebuild, without end.
        toggle->setChecked(m_keyExpanded);
        toggle->setAutoRaise(true);
        toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        toggle->setIconSize(QSize(10, 10));
        setForeground(toggle, Foreground::secondary);
        setToneSymbol(toggle, m_keyExpanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
        connect(toggle, &QToolButton::toggled, this, [this](bool on) {
            m_keyExpanded = on;
            scheduleRebuild();
        });
        layout->addWidget(toggle, 0, Qt::AlignLeft);
        // The section is built only while open; m_keyExpanded keeps that choice across rebuilds,
        // as the toggle itself is replaced each time.
        if (m_keyExpanded)
            layout->addWidget(keySection());
    }
    return box;
}

// Has two states: before a key is made it explains and offers the button, afterwards it says that
// the command was copied. It returns to the first when a change of workspace clears m_command.
QWidget *HelpView::keySection()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("keySection"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(10);
    if (!m_command) {
        layout->addWidget(note(AppText::tr("For a computer where nobody can sign in in a browser: Claude Code reaches Wenlo "
                                           "with a key of its own instead. Only admins and owners can make one."),
            box, "keyExplanation"));
        // While a request runs the label gives way to a spinner. That includes adding Wenlo to
        // Claude Code, since both requests set m_working.
        auto *make = new QPushButton(m_working ? QString() : AppText::tr("Make a key and copy the command"), box);
        make->setObjectName(QStringLiteral("makeKey"));
        make->setEnabled(!m_working);
        if (m_working) {
            auto *inside = new QHBoxLayout(make);
            inside->setContentsMargins(0, 0, 0, 0);
            auto *spinner = new Spinner(make);
            spinner->setFixedSize(16, 16);
            inside->addWidget(spinner, 0, Qt::AlignCenter);
            // Without its text the button would otherwise shrink to little more than the spinner.
            make->setMinimumWidth(120);
        }
        connect(make, &QPushButton::clicked, this, &HelpView::makeKey);
        layout->addWidget(make, 0, Qt::AlignLeft);
    } else {
        layout->addWidget(note(AppText::tr("Copied, with a key in it. The key is in this command only; making a new one "
                                           "replaces it."),
            box, "keyMade"));
    }
    // Outside both states above; makeKey() clears the error when a new attempt begins, so an old
    // one does not stay beside the spinner.
    if (m_error)
        layout->addWidget(failure(*m_error, box, "keyError"));
    return box;
}

// A key replaces signing in, so the step stays in the list, which keeps the numbering, but has
// nothing to ask.
QWidget *HelpView::signInStep()
{
    if (m_command)
        return note(AppText::tr("Nothing to do: the key signs Claude Code in."), nullptr, "signInText");
    // The view is passed as a parent because sentenceWithCode() reads its palette and font; step()
    // moves the label into its box afterwards.
    return sentenceWithCode(AppText::tr("Type %1 and press Return. Then type %2, choose wenlo and Authenticate. Sign in "
                                        "with Google in your browser and choose Connect."),
        {QStringLiteral("claude"), QStringLiteral("/mcp")}, this, "signInText");
}

QWidget *HelpView::guideStep()
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(note(AppText::tr("In Claude Code, ask about the company in your own words, like \"How do we "
                                       "handle refunds?\", or start one of Wenlo's guides by typing its command:"),
        box, "guideIntro"));
    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    const QList<ClaudeCodeConnection::Guide> guides = ClaudeCodeConnection::guides();
    for (qsizetype i = 0; i < guides.size(); ++i) {
        if (i > 0)
            rows->addWidget(makeDivider(box));
        auto *line = new QWidget(box);
        // Each line is named after its prompt, which tells the lines apart, while the command
        // labels inside share one name.
        line->setObjectName(QStringLiteral("guide-") + guides[i].prompt);
        auto *lineLayout = new QHBoxLayout(line);
        lineLayout->setContentsMargins(0, 8, 0, 8);
        auto *title = new QLabel(guides[i].title, line);
        title->setTextFormat(Qt::PlainText);
        title->setTextInteractionFlags(Qt::TextSelectableByMouse);
        lineLayout->addWidget(title);
        lineLayout->addSpacing(12);
        lineLayout->addStretch(1);
        QLabel *command = note(ClaudeCodeConnection::promptCommand(guides[i].prompt), line, "guideCommand");
        // Undoes the wrapping set by note(), so that a command stays in one piece on its line.
        command->setWordWrap(false);
        command->setFont(monospaced(textStyleSize(TextStyle::callout)));
        lineLayout->addWidget(command);
        rows->addWidget(line);
    }
    layout->addLayout(rows);
    return box;
}

} // namespace wenlo
