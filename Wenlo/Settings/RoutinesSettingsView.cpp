/*
 * Shows two switches and a status line, and keeps them in step with what the routine runner, the
 * Claude Code monitor and the system report. A click passes the wish on and then sets the box from
 * the reported state, so the box never settles on the click alone. Changes from the runner or the
 * monitor arrive as signals and end in refresh(), which works out the background switch, the
 * status row and the footer together. The login switch stands apart: it is read at construction
 * and again after each click on it. Runner, monitor and login functions may each be absent, and
 * the tab then shows them as off.
 */
#include "Settings/RoutinesSettingsView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/SettingsForm.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Routines/RoutineRunner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// A labelled switch: the title leading, the box trailing, one tooltip.
QCheckBox *toggleRow(FormSection *section, const QString &name, const QString &title, const QString &help)
{
    auto *box = new QCheckBox;
    box->setObjectName(name);
    box->setToolTip(help);
    QWidget *row = section->addLabeledRow(title, box);
    // The row's name follows from the box's: "runInBackground" sits in "runInBackgroundRow".
    row->setObjectName(name + QStringLiteral("Row"));
    row->setToolTip(help);
    // The box carries no text of its own, so the buddy link is what ties it to its title, for
    // assistive technology for instance.
    if (auto *label = row->findChild<QLabel *>(QStringLiteral("rowLabel")))
        label->setBuddy(box);
    return box;
}

} // namespace

RoutinesSettingsView::RoutinesSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("settings-routines"));
    // An unset function counts as off; calling an empty std::function would throw.
    m_opensAtLogin = m_env.opensAtLogin && m_env.opensAtLogin();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *form = new SettingsForm(this);
    column->addWidget(form);
    FormSection *section = form->addSection(AppText::tr("On this computer"));
    section->setObjectName(QStringLiteral("routinesForm"));
    m_background = toggleRow(section, QStringLiteral("runInBackground"), AppText::tr("Run routines in the background"),
        AppText::tr("While Wenlo is open, your Claude Code carries out your routines. What they prepare waits in Review."));
    m_login = toggleRow(section, QStringLiteral("openAtLogin"), AppText::tr("Open Wenlo when you log in"),
        AppText::tr("So routines keep running after your computer restarts"));

    // Built once and then shown or hidden by refresh(), so its labels exist whenever a signal
    // arrives.
    m_statusRow = new QWidget;
    m_statusRow->setObjectName(QStringLiteral("routineStatusRow"));
    auto *statusLine = new QHBoxLayout(m_statusRow);
    statusLine->setSpacing(10);
    m_statusTitle = new QLabel(m_statusRow);
    m_statusTitle->setObjectName(QStringLiteral("routineStatusTitle"));
    m_statusTitle->setFont(brandFont(TextStyle::body));
    m_statusValue = new QLabel(m_statusRow);
    m_statusValue->setObjectName(QStringLiteral("routineStatusValue"));
    m_statusValue->setFont(brandFont(TextStyle::body));
    // Shows a routine's title or an error text, which is data and must not be read as markup.
    m_statusValue->setTextFormat(Qt::PlainText);
    m_statusValue->setWordWrap(true);
    m_statusValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_statusValue->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusLine->addWidget(m_statusTitle, 0, Qt::AlignTop);
    statusLine->addWidget(m_statusValue, 1);
    section->addRow(m_statusRow);

    // Kept because refresh() changes the footer whenever the permission changes.
    m_section = section;
    section->footerLabel()->setObjectName(QStringLiteral("routinesFooter"));

    m_login->setChecked(m_opensAtLogin);
    // User signals only: the runner's own changes reach the box through refresh().
    connect(m_background, &QCheckBox::clicked, this, [this](bool on) {
        if (m_env.runner)
            m_env.runner->setEnabled(on);
        // The click has already flipped the box. Refreshing here puts it back to the runner's
        // state even if setEnabled() changed nothing and so no signal came.
        refresh();
    });
    connect(m_login, &QCheckBox::clicked, this, [this](bool on) { setOpensAtLogin(on); });
    if (m_env.runner) {
        connect(m_env.runner, &RoutineRunner::isEnabledChanged, this, &RoutinesSettingsView::refresh);
        connect(m_env.runner, &RoutineRunner::currentChanged, this, &RoutinesSettingsView::refresh);
        connect(m_env.runner, &RoutineRunner::lastErrorChanged, this, &RoutinesSettingsView::refresh);
    }
    if (m_env.claude)
        connect(m_env.claude, &ClaudeCodeMonitor::isAllowedChanged, this, &RoutinesSettingsView::refresh);
    refresh();
}

RoutinesSettingsView::~RoutinesSettingsView() = default;

void RoutinesSettingsView::setOpensAtLogin(bool on)
{
    // The box shows what the system reports back: a refused or pending
    // registration springs back to off, a failed removal stays on.
    m_opensAtLogin = m_env.setOpensAtLogin && m_env.setOpensAtLogin(on);
    // setChecked() does not emit clicked, so setting the box back does not call this function
    // again.
    m_login->setChecked(m_opensAtLogin);
}

void RoutinesSettingsView::refresh()
{
    const bool allowed = m_env.claude && m_env.claude->isAllowed();
    const RoutineRunner *runner = m_env.runner;
    {
        // Keeps the box's toggled signal quiet while its state is merely copied from the runner;
        // the braces end the silence before the box is enabled or disabled below.
        const QSignalBlocker quiet(m_background);
        m_background->setChecked(runner && runner->isEnabled());
    }
    // Checked and enabled are separate: with the runner on but Claude Code not allowed, the box
    // stays checked and is greyed out.
    m_background->setEnabled(allowed && runner);

    // A running routine takes precedence over an earlier error. With both present the row reads
    // "Running" and the title; once nothing runs and the error remains, it reads "Last routine"
    // and the error. With neither, the row is hidden.
    const bool running = runner && runner->current();
    const bool failed = !running && runner && runner->lastError();
    m_statusRow->setVisible(running || failed);
    if (running) {
        m_statusTitle->setText(AppText::tr("Running"));
        m_statusValue->setText(runner->current()->title);
    } else if (failed) {
        m_statusTitle->setText(AppText::tr("Last routine"));
        m_statusValue->setText(*runner->lastError());
    }
    // While running, the title is primary and the value secondary; after a failure both are
    // secondary.
    const Foreground tone = failed ? Foreground::secondary : Foreground::primary;
    setForeground(m_statusTitle, tone);
    setForeground(m_statusValue, running ? Foreground::secondary : tone);

    m_section->setFooter(allowed
            ? AppText::tr("Routines here run while Wenlo is open on this computer. To run them whenever they're due, add an "
                          "API key under AI.")
            : AppText::tr("Routines on this computer use your Claude Code. Allow it under AI first, or add an API key there "
                          "to run them whenever they're due."));
}

} // namespace wenlo
