/*
 * Puts a Claude Code monitor's status in front of the user and sends the user's answers back to
 * it. The sheet stacks a spinner, the consent view and the setup view, and picks one from the
 * monitor's status; the two views can also be built with asking false, which changes what their
 * buttons offer. All three hold the same monitor by reference, so it has to outlive them, and each
 * redraws itself on statusChanged. Clicks only call the monitor: the sheet closes when the monitor
 * reports that it no longer asks, or through reject(). The setup view also runs a status watch for
 * as long as it is shown.
 */
#include "ClaudePrompt.h"

#include "Platform/LinkOpener.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/CenteredColumn.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The symbol is rendered once, in the colour passed in, so the label keeps that colour and size
// for its lifetime.
QLabel *symbolLabel(const QString &symbol, int size, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(symbolIcon(symbol, color).pixmap(size, size));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Plain text format stops QLabel from guessing that a string with tags in it is rich text, which
// matters for text that comes from a status. Word wrap lets the label's height depend on its
// width, which CenteredColumn asks for when it places one.
QLabel *plain(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

// MARK: Consent

ClaudeConsentView::ClaudeConsentView(ClaudeCodeMonitor &claude, bool asking, QWidget *parent)
    : QWidget(parent), m_claude(claude), m_asking(asking)
{
    setObjectName(QStringLiteral("claudeConsentView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(20);
    layout->addStretch(1);
    layout->addWidget(symbolLabel(QStringLiteral("person.badge.key"), 40, brandColor(BrandColor::accent, this), this));

    auto *heading = new QVBoxLayout;
    heading->setSpacing(8);
    auto *title = plain(AppText::tr("Use your Claude Code?"), this);
    title->setObjectName(QStringLiteral("claudeConsentTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(brandFont(TextStyle::title2, QFont::DemiBold));
    heading->addWidget(title);
    m_account = new QLabel(this);
    m_account->setObjectName(QStringLiteral("claudeConsentAccount"));
    // refresh() puts the account in bold with a tag, so this label can't come from plain().
    m_account->setTextFormat(Qt::RichText);
    m_account->setWordWrap(true);
    m_account->setAlignment(Qt::AlignCenter);
    heading->addWidget(m_account);
    layout->addLayout(heading);

    auto *points = new QVBoxLayout;
    points->setSpacing(10);
    const std::pair<QString, QString> rows[] = {
        {AppText::tr("Conversations count toward that account's usage."), QStringLiteral("gauge.with.dots.needle.33percent")},
        {AppText::tr("Wenlo never sees your Claude credentials."), QStringLiteral("key")},
        {AppText::tr("Claude can only do what Wenlo allows, and read files you attach."), QStringLiteral("lock")},
        {AppText::tr("Nothing changes your company's knowledge until you accept it."), QStringLiteral("checkmark.circle")},
    };
    for (const auto &[text, symbol] : rows) {
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        row->addWidget(symbolLabel(symbol, 16, foreground(Foreground::secondary, palette()), this), 0, Qt::AlignTop);
        auto *label = plain(text, this);
        setForeground(label, Foreground::secondary);
        row->addWidget(label, 1);
        points->addLayout(row);
    }
    auto *pointsBox = new QWidget(this);
    pointsBox->setLayout(points);
    // The holder becomes the parent of pointsBox. In the 540 wide sheet the margins leave 540 - 64
    // = 476, so the box gets its full 460 with 8 on either side; in a narrower place it shrinks
    // with the holder.
    layout->addWidget(new CenteredColumn(pointsBox, 460, this));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_secondary = new QPushButton(asking ? AppText::tr("Not now") : AppText::tr("Check again"), this);
    m_secondary->setObjectName(asking ? QStringLiteral("claudeNotNow") : QStringLiteral("claudeCheckAgain"));
    // Inside a dialog a push button is auto-default unless told otherwise, and would take over the
    // Return key from the accent button when focused.
    m_secondary->setAutoDefault(false);
    m_use = new AccentButton(AppText::tr("Use Claude Code"), this);
    m_use->setObjectName(QStringLiteral("claudeUse"));
    m_use->setDefault(true);
    m_use->setAutoDefault(true);
    // The row is of the large size: the plain button as tall as the other.
    m_secondary->setMinimumHeight(m_use->sizeHint().height());
    buttons->addWidget(m_secondary);
    buttons->addWidget(m_use);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto *note = plain(AppText::tr("You can turn this off in Settings."), this);
    note->setAlignment(Qt::AlignCenter);
    note->setFont(brandFont(TextStyle::caption));
    setForeground(note, Foreground::tertiary);
    layout->addWidget(note);
    layout->addStretch(1);

    // While the monitor asks, the click answers that question; otherwise there is no question to
    // answer and it only grants the permission. m_asking is fixed at construction, so the button's
    // meaning never changes during the view's life.
    connect(m_use, &QPushButton::clicked, this, [this] {
        if (m_asking)
            m_claude.accept();
        else
            m_claude.allow();
    });
    connect(m_secondary, &QPushButton::clicked, this, [this] {
        if (m_asking)
            m_claude.decline();
        else
            m_claude.recheck();
    });
    connect(&m_claude, &ClaudeCodeMonitor::statusChanged, this, &ClaudeConsentView::refresh);
    // The signal reports only later changes, so the account line needs this first fill.
    refresh();
}

void ClaudeConsentView::refresh()
{
    // Our own sentence around the account, which is data: escaped.
    const QString sentence = AppText::tr("Wenlo talks with you through Claude Code on this computer, signed in as %1.");
    const QString account = QStringLiteral("<b>%1</b>").arg(m_claude.accountLine().toHtmlEscaped());
    // Escaping has to come before arg(): it leaves %1 alone, while escaping the finished string
    // would show the bold tags as text. An account line "A & B" goes in as "A &amp; B" between the
    // tags and reads "A & B" on screen.
    m_account->setText(sentence.toHtmlEscaped().arg(account));
}

// MARK: Setup

ClaudeSetupView::ClaudeSetupView(ClaudeCodeMonitor &claude, bool asking, ClaudeHelp help, QWidget *parent)
    : QWidget(parent), m_claude(claude), m_asking(asking), m_help(std::move(help))
{
    setObjectName(QStringLiteral("claudeSetupView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(symbolLabel(QStringLiteral("bubble.left.and.text.bubble.right"), 36,
        foreground(Foreground::secondary, palette()), this));
    // Title, description and action start empty; refresh() at the end of the constructor fills
    // them from the status.
    m_title = plain({}, this);
    m_title->setObjectName(QStringLiteral("claudeSetupTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFont(brandFont(TextStyle::title3, QFont::DemiBold));
    layout->addWidget(m_title);
    m_description = plain({}, this);
    m_description->setObjectName(QStringLiteral("claudeSetupDescription"));
    m_description->setAlignment(Qt::AlignCenter);
    setForeground(m_description, Foreground::secondary);
    // The description changes length with the status. The holder measures it again when the label
    // requests a new layout, so a longer text gets more height.
    layout->addWidget(new CenteredColumn(m_description, 440, this));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    m_first = new AccentButton({}, this);
    m_first->setObjectName(QStringLiteral("claudeSetupAction"));
    buttons->addWidget(m_first);
    auto *again = new QPushButton(AppText::tr("Check again"), this);
    again->setObjectName(QStringLiteral("claudeCheckAgain"));
    again->setAutoDefault(false);
    // The row is of the large size: the plain buttons as tall as the first.
    again->setMinimumHeight(m_first->sizeHint().height());
    buttons->addWidget(again);
    if (asking) {
        auto *notNow = new QPushButton(AppText::tr("Not now"), this);
        notNow->setObjectName(QStringLiteral("claudeNotNow"));
        notNow->setAutoDefault(false);
        notNow->setMinimumHeight(m_first->sizeHint().height());
        buttons->addWidget(notNow);
        connect(notNow, &QPushButton::clicked, &m_claude, &ClaudeCodeMonitor::decline);
    }
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(again, &QPushButton::clicked, &m_claude, &ClaudeCodeMonitor::recheck);
    // The status is read at the click, not captured, so the action fits the state the button's
    // text was last set for. The helpers are optional: calling an empty terminal function would
    // throw, and links may be null, so each is checked before use.
    connect(m_first, &QPushButton::clicked, this, [this] {
        const ClaudeCodeStatus &status = m_claude.status();
        if (status.isSignedOut() && m_help.terminal)
            ClaudeCodeMonitor::signIn(m_help.terminal());
        else if (status.isOutdated() && m_help.terminal)
            ClaudeCodeMonitor::update(m_help.terminal());
        else if (status.isNotInstalled() && m_help.links)
            m_help.links->open(ClaudeCodeMonitor::setupGuideURL());
    });
    connect(&m_claude, &ClaudeCodeMonitor::statusChanged, this, &ClaudeSetupView::refresh);
    refresh();
}

// When the QWidget destructor runs, hideEvent() no longer reaches this class, so a watch still
// running has to be stopped here.
ClaudeSetupView::~ClaudeSetupView()
{
    stopWatching();
}

// A status that is ready or being checked matches no branch and leaves the texts empty; the sheet
// shows another view then. A failure sets no action, which hides the first button and leaves
// "Check again" as the way on.
void ClaudeSetupView::refresh()
{
    const ClaudeCodeStatus &status = m_claude.status();
    QString title;
    QString description;
    QString action;
    if (status.isNotInstalled()) {
        title = AppText::tr("Connect Claude");
        description = AppText::tr("Wenlo talks with you through your own Claude Code, using your Claude subscription. "
                                  "Install Claude Code and sign in; Wenlo notices when it's ready.");
        action = AppText::tr("How to install Claude Code");
    } else if (status.isSignedOut()) {
        title = AppText::tr("Sign in to Claude Code");
        description = AppText::tr("Claude Code is installed but not signed in. Sign in with your Claude account; "
                                  "Wenlo never sees your credentials.");
        action = AppText::tr("Sign in to Claude Code…");
    } else if (const auto *outdated = status.asOutdated()) {
        title = AppText::tr("Update Claude Code");
        description = AppText::tr("Claude Code %1 is too old for Wenlo. Update it; Wenlo notices when it's done.")
                          .arg(outdated->version);
        action = AppText::tr("Update Claude Code…");
    } else if (const auto *failed = status.asFailed()) {
        title = AppText::tr("Claude Code isn't responding");
        description = failed->text;
    }
    m_title->setText(title);
    m_description->setText(description);
    m_first->setText(action);
    m_first->setAccessibleName(action);
    m_first->setVisible(!action.isEmpty());
    m_first->updateGeometry();
}

void ClaudeSetupView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Show events also come when the window system restores a minimised window. The guard keeps it
    // to one watch at a time.
    if (m_watch)
        return;
    m_watch.emplace();
    // Dropping the task doesn't cancel the coroutine, which goes on by itself. The stop token is
    // the only handle this view keeps on it.
    [[maybe_unused]] QCoro::Task<> running = m_claude.watchStatus(m_watch->get_token());
}

void ClaudeSetupView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    stopWatching();
}

void ClaudeSetupView::stopWatching()
{
    // The stop is requested before the source is dropped, since destroying a stop_source doesn't
    // signal its tokens. The check makes a second call harmless, as when the view is hidden and
    // then destroyed.
    if (m_watch) {
        m_watch->request_stop();
        m_watch.reset();
    }
}

// MARK: Sheet

ClaudePromptSheet::ClaudePromptSheet(ClaudeCodeMonitor &claude, ClaudeHelp help, QWidget *parent)
    : QDialog(parent), m_claude(claude)
{
    setObjectName(QStringLiteral("claudePromptSheet"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(540);
    m_stack = new QStackedLayout(this);
    m_spinner = new Spinner(this);
    m_spinner->setObjectName(QStringLiteral("claudeChecking"));
    m_spinner->setMinimumHeight(240);
    m_consent = new ClaudeConsentView(claude, true, this);
    m_setup = new ClaudeSetupView(claude, true, std::move(help), this);
    // These margins add to those of the view's own layout, giving 24 + 24 = 48 above and below in
    // the sheet.
    m_setup->setContentsMargins(0, 24, 0, 24);
    m_stack->addWidget(m_spinner);
    m_stack->addWidget(m_consent);
    m_stack->addWidget(m_setup);
    connect(&m_claude, &ClaudeCodeMonitor::statusChanged, this, &ClaudePromptSheet::refresh);
    // Claude Code became allowed while the sheet shows (a sign-in finished in
    // Terminal): the waiting work runs without a click.
    connect(&m_claude, &ClaudeCodeMonitor::isAllowedChanged, this, [this] {
        if (isVisible() && m_claude.isAllowed())
            m_claude.accept();
    });
    // However the asking ended, the sheet closes with Accepted, so the dialog's result doesn't
    // tell an accepted question from a declined one. done() doesn't pass through reject(), so
    // decline() isn't called again from here.
    connect(&m_claude, &ClaudeCodeMonitor::isAskingChanged, this, [this] {
        if (!m_claude.isAsking())
            done(QDialog::Accepted);
    });
    refresh();
}

QWidget *ClaudePromptSheet::currentView() const
{
    return m_stack->currentWidget();
}

// Every status other than ready or checking lands on the setup view, failures included. The stack
// hides the page it leaves, so switching to or from the setup view also starts or stops its watch.
void ClaudePromptSheet::refresh()
{
    const ClaudeCodeStatus &status = m_claude.status();
    if (status.isReady())
        m_stack->setCurrentWidget(m_consent);
    else if (status.isChecking())
        m_stack->setCurrentWidget(m_spinner);
    else
        m_stack->setCurrentWidget(m_setup);
}

void ClaudePromptSheet::reject()
{
    // Escape, the close button, or "Not now": the waiting work is dropped.
    m_claude.decline();
    QDialog::reject();
}

} // namespace wenlo
