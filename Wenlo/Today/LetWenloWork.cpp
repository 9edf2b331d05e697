/*
 * Counts the routines that could run and shows a card while nothing is able to run them. Changes
 * of phase or inbox go through reloadIfNeeded(), which starts a count only when loadKey() differs
 * from the last one. Changes of the runner, the Claude Code permission or the server's runs need
 * no new count and go straight to refresh(). That method alone sets the title, the box and the
 * visibility from the current state, so the card never keeps a copy of the runner's setting.
 */
#include "LetWenloWork.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Settings/SettingsView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Routines/RoutineRunner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

namespace wenlo {

LetWenloWork::LetWenloWork(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("letWenloWork"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto *heading = new QHBoxLayout;
    heading->setSpacing(6);
    auto *symbol = new QLabel(this);
    setToneSymbol(symbol, QStringLiteral("pause.circle"), 15, Foreground::primary);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("letWorkTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_title->setFont(brandFont(TextStyle::headline, QFont::DemiBold));
    heading->addWidget(symbol, 0, Qt::AlignVCenter);
    heading->addWidget(m_title, 1);
    column->addLayout(heading);

    auto *text = new QLabel(AppText::tr("Wenlo does them by itself once something can carry them out: this computer "
                                        "while Wenlo is open, or an API key, even when your computer is closed."),
                            this);
    text->setObjectName(QStringLiteral("letWorkText"));
    text->setWordWrap(true);
    text->setFont(brandFont(TextStyle::body));
    setForeground(text, Foreground::secondary);
    column->addWidget(text);

    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    m_switch = new QCheckBox(AppText::tr("Run them on this computer"), this);
    m_switch->setObjectName(QStringLiteral("runHere"));
    m_switch->setFont(brandFont(TextStyle::body));
    m_switch->setToolTip(AppText::tr("While Wenlo is open, your Claude Code carries out your routines"));
    // User clicks only: the runner's own changes reach the box through refresh().
    connect(m_switch, &QCheckBox::clicked, this, &LetWenloWork::runHere);
    auto *apiKey = new TextLinkButton(AppText::tr("Use an API key…"), this);
    apiKey->setObjectName(QStringLiteral("useAPIKey"));
    apiKey->setCursor(Qt::PointingHandCursor);
    connect(apiKey, &QAbstractButton::clicked, this, &LetWenloWork::useAPIKey);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);
    row->addWidget(apiKey, 0, Qt::AlignVCenter);
    row->addStretch(1);
    column->addLayout(row);

    AppModel &app = *m_env.app;
    connect(&app, &AppModel::phaseChanged, this, &LetWenloWork::reloadIfNeeded);
    connect(&app, &AppModel::inboxChanged, this, &LetWenloWork::reloadIfNeeded);
    connect(&app, &AppModel::serverRunsChanged, this, &LetWenloWork::refresh);
    if (m_env.runner)
        connect(m_env.runner, &RoutineRunner::isEnabledChanged, this, &LetWenloWork::refresh);
    if (m_env.claude)
        connect(m_env.claude, &ClaudeCodeMonitor::isAllowedChanged, this, &LetWenloWork::refresh);
    // Hidden until a count says otherwise; the section takes no space.
    setVisible(false);
    // The first count, once the section is on its way to the page.
    QTimer::singleShot(0, this, &LetWenloWork::reloadIfNeeded);
}

QString LetWenloWork::title(int routines)
{
    // One routine has its own sentence because the wording changes, not just the number. Zero
    // would take the plural, but showsCard() hides the card then.
    if (routines == 1)
        return AppText::tr("Your routine isn't running");
    return AppText::tr("Your %1 routines aren't running").arg(routines);
}

bool LetWenloWork::showsCard() const
{
    // Runner and monitor are optional in the environment; a missing one counts as not able to run
    // routines here.
    const bool here = m_env.runner && m_env.runner->isEnabled();
    const bool allowed = m_env.claude && m_env.claude->isAllowed();
    return m_routines >= 1 && !ServerRuns::routinesCanRun(here, allowed, m_env.app->serverRuns());
}

QString LetWenloWork::loadKey() const
{
    const std::optional<Account> account = m_env.app->account();
    const QString workspace = account ? account->workspace.id.toString(QUuid::WithoutBraces) : QString();
    // With three drafts the key is the workspace id followed by "-3", and without an account just
    // "-3". Only the number of drafts counts, so replacing one draft by another does not change
    // the key.
    return workspace + u'-' + QString::number(m_env.app->inbox().size());
}

void LetWenloWork::reloadIfNeeded()
{
    const QString key = loadKey();
    if (key == m_loadKey)
        return;
    // The key is stored before the load ends, so further signals during the wait don't start the
    // same count again. The initial empty key never equals a real one, which contains at least the
    // dash, so the first call loads.
    m_loadKey = key;
    load();
}

void LetWenloWork::load()
{
    // Each load takes a new number. If load 2 starts while load 1 waits, load 1 finds 2 in
    // m_generation when it returns and drops its result, even if it ends last.
    const quint64 generation = ++m_generation;
    // The server's runs are asked for along with the count, since showsCard() needs both; their
    // answer arrives through serverRunsChanged.
    m_env.app->refreshServerRuns();
    [](QPointer<LetWenloWork> self, AppModel *app, quint64 generation) -> QCoro::Task<> {
        int count = 0;
        try {
            const QList<Entity> entries = co_await app->loadEntities(QStringLiteral("routine"));
            for (const Entity &entry : entries)
                if (entry.version && entry.status == EntityStatus::active)
                    ++count;
        } catch (...) {
            // A failed count is no routine: the card stays hidden.
        }
        // The card may have been deleted during the wait, so self is tested before its generation
        // is read. An outdated load also emits no loadEnded().
        if (!self || self->m_generation != generation)
            co_return;
        self->m_routines = count;
        self->refresh();
        Q_EMIT self->loadEnded();
    }(QPointer<LetWenloWork>(this), m_env.app, generation);
}

void LetWenloWork::refresh()
{
    m_title->setText(title(m_routines));
    {
        // setChecked() emits toggled() for changes made in code too; the blocker keeps this update
        // from looking like the user's action. It ends with the inner block, before the visibility
        // changes.
        const QSignalBlocker blocker(m_switch);
        m_switch->setChecked(m_env.runner && m_env.runner->isEnabled());
    }
    setVisible(showsCard());
}

void LetWenloWork::runHere(bool on)
{
    // The box shows the runner's value, never the click: switching on waits
    // for the consent and stays off when the user declines.
    refresh();
    RoutineRunner *runner = m_env.runner;
    if (!runner)
        return;
    if (!on) {
        runner->setEnabled(false);
        return;
    }
    // The consent may be answered much later, so the callback holds the runner weakly and does
    // nothing if it is gone. It does not refer to the card, which may be closed in the meantime.
    QPointer<RoutineRunner> target(runner);
    m_env.claude->ensureAllowed([target] {
        if (target)
            target->setEnabled(true);
    });
}

void LetWenloWork::useAPIKey()
{
    // The tab is stored before the window is asked to open, so that the choice is in place by
    // then. Either step is skipped when the environment does not provide it.
    if (m_env.defaults)
        storeSettingsTab(*m_env.defaults, SettingsTab::claude);
    if (m_env.openSettings)
        m_env.openSettings();
}

void LetWenloWork::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The tint has a separate orange for dark and light palettes and is chosen at each paint, so
    // it follows a theme change. At 8 % it stays a background behind the child widgets.
    QColor orange = isDark(palette()) ? QColor(0xFF, 0x9F, 0x0A) : QColor(0xFF, 0x95, 0x00);
    orange.setAlphaF(0.08);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 12, 12);
    painter.fillPath(path, orange);
}

} // namespace wenlo
