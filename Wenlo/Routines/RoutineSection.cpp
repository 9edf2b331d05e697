/*
 * Shows a routine entry's recent runs and lets an editor start one at once. Nothing is read until
 * the first show; from then on a change of the model's recent runs starts a new load when
 * loadingKey() gives another key. A press of the button goes through runNow() to queue(), which
 * asks the model for a run, wakes the runner and reads the list again. Both paths end in
 * setRuns(), which builds the rows anew. The async work holds a guarded pointer to the section and
 * tests it after waiting, because the widget may be gone by then.
 */
#include "Routines/RoutineSection.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Failure.h"
#include "Common/FreshTimes.h"
#include "Common/Symbols.h"
#include "Common/WorkspaceGuard.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Routines/RoutineRunner.h"
#include "WenloKit/Support/Formatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// Limits the rows alone: m_runs keeps the whole loaded list.
constexpr qsizetype shownRuns = 5;

QLabel *secondaryText(const QString &text, TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(brandFont(style));
    label->setWordWrap(true);
    setForeground(label, Foreground::secondary);
    return label;
}

} // namespace

RoutineSection::RoutineSection(Environment environment, Entity entity, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_entity(std::move(entity))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("routineSection"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(10);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(AppText::tr("Runs"), this);
    title->setObjectName(QStringLiteral("routineRunsTitle"));
    title->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
    setForeground(title, Foreground::secondary);
    header->addWidget(title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    m_runNow = new QPushButton(AppText::tr("Run now"), this);
    m_runNow->setObjectName(QStringLiteral("routineRunNow"));
    m_runNow->setFont(brandFont(TextStyle::callout));
    m_runNow->setIconSize(QSize(12, 12));
    setToneSymbol(m_runNow, QStringLiteral("play"), Foreground::primary);
    m_runNow->setToolTip(AppText::tr("Wenlo runs it now with your Claude Code; what it prepares waits in Review."));
    header->addWidget(m_runNow, 0, Qt::AlignVCenter);
    m_column->addLayout(header);

    // Starts in the layout like the other lines; refreshReminder() at the end of the constructor
    // decides whether it shows.
    m_reminder = secondaryText(AppText::tr("Turn on Run routines in the background in Settings, and your computer "
                                           "carries out this routine when its time comes while Wenlo is open. To run "
                                           "it even when your computer is closed, use an API key, under AI in "
                                           "Settings."),
        TextStyle::callout, this);
    m_reminder->setObjectName(QStringLiteral("routineReminder"));
    m_column->addWidget(m_reminder);

    m_empty = secondaryText(AppText::tr("It hasn't run for you yet."), TextStyle::callout, this);
    m_empty->setObjectName(QStringLiteral("routineNoRuns"));
    m_column->addWidget(m_empty);

    // Last in the column on purpose: setRuns() finds the place for the rows by looking up this
    // line, so it must be in the layout before the first setRuns().
    m_errorLine = symbolLine(QStringLiteral("routineRunError"), QStringLiteral("exclamationmark.circle.fill"), {},
        systemRed(), true, this);
    // The label is found by its object name, so this string has to match the name symbolLine()
    // gives it; setError() writes through the pointer.
    m_errorText = m_errorLine->findChild<QLabel *>(QStringLiteral("text"));
    m_errorText->setFont(brandFont(TextStyle::callout));
    m_errorLine->hide();
    m_column->addWidget(m_errorLine);

    connect(m_runNow, &QPushButton::clicked, this, &RoutineSection::runNow);
    AppModel *app = m_env.app;
    connect(app, &AppModel::phaseChanged, this, &RoutineSection::refreshRunButton);
    connect(app, &AppModel::serverRunsChanged, this, &RoutineSection::refreshReminder);
    // Before the first show this does nothing, so a section that is never opened reads nothing.
    connect(app, &AppModel::routineRunsChanged, this, [this] {
        if (m_started)
            restartLoading();
    });
    // The runner is optional; without one the reminder depends on the server's runs alone.
    if (m_env.runner)
        connect(m_env.runner, &RoutineRunner::isEnabledChanged, this, &RoutineSection::refreshReminder);

    // Gives the section its empty state, with the "hasn't run" text, until a load delivers. It
    // also creates m_rows, which is null up to here.
    setRuns({});
    refreshRunButton();
    refreshReminder();
}

RoutineSection::~RoutineSection()
{
    // Asks a load still under way to stop; should it resume later, its guarded pointer is null and
    // it leaves without touching the section.
    if (m_loading)
        m_loading->cancel();
}

QString RoutineSection::statusSymbol(RoutineRun::Status status)
{
    // No default case, so a compiler can warn when a status is added without a symbol; the empty
    // string after the switch only serves values outside the enum.
    switch (status) {
    case RoutineRun::Status::queued: return QStringLiteral("clock");
    case RoutineRun::Status::running: return QStringLiteral("arrow.triangle.2.circlepath");
    case RoutineRun::Status::done: return QStringLiteral("checkmark.circle");
    case RoutineRun::Status::failed: return QStringLiteral("exclamationmark.triangle");
    case RoutineRun::Status::skipped: return QStringLiteral("minus.circle");
    }
    return {};
}

QString RoutineSection::statusText(RoutineRun::Status status)
{
    switch (status) {
    case RoutineRun::Status::queued: return AppText::tr("Waiting to run");
    case RoutineRun::Status::running: return AppText::tr("Running");
    case RoutineRun::Status::done: return AppText::tr("Done");
    case RoutineRun::Status::failed: return AppText::tr("Couldn't finish");
    case RoutineRun::Status::skipped: return AppText::tr("Skipped");
    }
    return {};
}

QString RoutineSection::detailText(const RoutineRun &run)
{
    // A skipped run counts as failed here, since its reason is in the error too. The result may be
    // empty, and makeRow() then adds no detail line.
    const bool failed = run.status == RoutineRun::Status::failed || run.status == RoutineRun::Status::skipped;
    return failed ? run.error : run.summary;
}

void RoutineSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    // Set before the load and never cleared: hiding and showing the section again does not read
    // again, while routineRunsChanged keeps it current even when hidden.
    m_started = true;
    restartLoading();
}

QString RoutineSection::loadingKey() const
{
    // The id followed by the statuses in list order. A run going from running to done changes the
    // key and so causes a load; a change that leaves the statuses and their order alike, such as a
    // new summary, does not.
    QString key = m_entity.id.toString(QUuid::WithoutBraces) + u'-';
    for (const RoutineRun &run : m_env.app->routineRuns())
        key += wireString(run.status);
    return key;
}

void RoutineSection::restartLoading()
{
    const QString key = loadingKey();
    if (key == m_loadingKey)
        return;
    // Recorded when the load starts, not when it ends, so further signals with the same statuses
    // neither cancel the load under way nor start a second one.
    m_loadingKey = key;
    if (m_loading)
        m_loading->cancel();
    QPointer<RoutineSection> self(this);
    AppModel *app = m_env.app;
    // Copied out along with the model pointer, so the task can pass both to readRuns() without
    // reaching into the section.
    const QUuid id = m_entity.id;
    m_loading = TaskHandle::start([self, app, id](std::stop_token cancelled) -> QCoro::Task<> {
        std::optional<QList<RoutineRun>> runs = co_await readRuns(app, id);
        // All three are tested after the wait. The stop request matters when a newer load has
        // replaced this one: an older answer arriving late must not overwrite the newer rows.
        if (!self || cancelled.stop_requested() || !runs)
            co_return;
        self->setRuns(std::move(*runs));
    });
}

QCoro::Task<std::optional<QList<RoutineRun>>> RoutineSection::readRuns(AppModel *app, QUuid id)
{
    // Stays empty when the read fails, while a routine without runs gives a list of length 0.
    // Callers rely on that difference: the first keeps the old rows, the second clears them. The
    // lambda fills it by reference, which holds because this coroutine waits for the lambda's work
    // before returning.
    std::optional<QList<RoutineRun>> runs;
    std::function<QCoro::Task<>()> read = [app, id, &runs]() -> QCoro::Task<> {
        runs = co_await app->loadRunsOfRoutine(id);
    };
    // A failed load is silent: the rows stay as they are.
    co_await failureOf(std::move(read));
    co_return runs;
}

void RoutineSection::runNow()
{
    // The consent may come much later, from the prompt: only a guarded
    // pointer to the section waits with it, and the routine is this
    // workspace's, so a consent given after it was left queues nothing.
    QPointer<RoutineSection> self(this);
    std::function<void()> action = inThisWorkspace(m_env.app, [self] {
        if (self)
            self->queue();
    });
    // The consent decides when, and whether, the action is called. Without a Claude Code monitor
    // there is nobody to ask, so it runs right away.
    if (m_env.claude)
        m_env.claude->ensureAllowed(std::move(action));
    else
        action();
}

void RoutineSection::queue()
{
    // Disables the button until the task ends, so a second press cannot queue another run
    // meanwhile; the error of the previous attempt goes away at the same time.
    setQueueing(true);
    setError(std::nullopt);
    QPointer<RoutineSection> self(this);
    AppModel *app = m_env.app;
    QPointer<RoutineRunner> runner(m_env.runner);
    const QUuid id = m_entity.id;
    // Unlike m_loading, this handle is not kept, so the destructor does not cancel the task: a run
    // once asked for is still handed to the runner after the section has closed.
    TaskHandle::start([self, app, runner, id](std::stop_token) -> QCoro::Task<> {
        bool queued = false;
        std::function<QCoro::Task<>()> run = [app, id, &queued]() -> QCoro::Task<> {
            co_await app->runRoutine(id);
            // Reached only when runRoutine() returns normally; a failure leaves the flag false and
            // its text comes back from failureOf().
            queued = true;
        };
        const std::optional<QString> failed = co_await failureOf(std::move(run));
        if (queued) {
            // A forced turn: this computer carries the run out even with
            // background routines off.
            if (runner)
                runner->pollNow(true);
            // Read outside the guarded step above, so a failed reload is not reported as a failed
            // run: the run is queued and the old rows stay.
            std::optional<QList<RoutineRun>> runs = co_await readRuns(app, id);
            if (self && runs)
                self->setRuns(std::move(*runs));
        }
        if (!self)
            co_return;
        if (failed)
            self->setError(failed);
        // Comes after success and failure alike, otherwise the button would stay disabled.
        self->setQueueing(false);
    });
}

void RoutineSection::setRuns(QList<RoutineRun> runs)
{
    m_runs = std::move(runs);
    // Deletes the old rows with everything in them and takes them out of the layout. On the first
    // call the pointer is null, which delete accepts.
    delete m_rows;
    // Must be set before the loop, because makeRow() takes m_rows as the parent of each row.
    m_rows = new QWidget(this);
    m_rows->setObjectName(QStringLiteral("routineRuns"));
    auto *rows = new QVBoxLayout(m_rows);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(10);
    // first() must not be asked for more than the list holds, hence the minimum: 7 runs give 5
    // rows, 3 runs give 3.
    for (const RoutineRun &run : m_runs.first(std::min(shownRuns, m_runs.size())))
        rows->addWidget(makeRow(run));
    m_rows->setVisible(!m_runs.isEmpty());
    // Inserts just above the error line. With header, reminder and empty text at 0 to 2, the error
    // line is at 3, so the rows take 3 and push it to 4.
    m_column->insertWidget(m_column->indexOf(m_errorLine), m_rows);
    m_empty->setVisible(m_runs.isEmpty());
}

QWidget *RoutineSection::makeRow(const RoutineRun &run)
{
    auto *row = new QWidget(m_rows);
    row->setObjectName(QStringLiteral("routineRun"));
    row->setProperty("runID", run.id);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    auto *symbol = new QLabel(row);
    symbol->setObjectName(QStringLiteral("runSymbol"));
    symbol->setProperty("symbol", statusSymbol(run.status));
    // Only a failed run gets the orange; a skipped one keeps the quiet tone, although both show
    // their error text.
    if (run.status == RoutineRun::Status::failed)
        symbol->setPixmap(symbolIcon(statusSymbol(run.status), systemOrange()).pixmap(14, 14));
    else
        setToneSymbol(symbol, statusSymbol(run.status), 14, Foreground::secondary);
    line->addWidget(symbol, 0, Qt::AlignVCenter);
    auto *status = new QLabel(statusText(run.status), row);
    status->setObjectName(QStringLiteral("runStatus"));
    status->setFont(brandFont(TextStyle::callout));
    line->addWidget(status, 0, Qt::AlignVCenter);
    const Clock &clock = *m_env.app->options().clock;
    auto *date = new QLabel(format::relativeDate(run.createdAt, clock.now(), clock.timeZone(), QLocale()), row);
    date->setObjectName(QStringLiteral("runDate"));
    // The time is copied because run belongs to a list that the next setRuns() replaces. The clock
    // is held by address, so the model's options must outlive the label.
    refreshTextWhileShown(date, [clock = &clock, when = run.createdAt] {
        return format::relativeDate(when, clock->now(), clock->timeZone(), QLocale());
    });
    date->setFont(brandFont(TextStyle::caption));
    setForeground(date, Foreground::secondary);
    line->addWidget(date, 0, Qt::AlignVCenter);
    line->addStretch(1);
    column->addLayout(line);

    const QString detail = detailText(run);
    if (!detail.isEmpty()) {
        auto *text = secondaryText(detail, TextStyle::callout, row);
        text->setObjectName(QStringLiteral("runDetail"));
        // The text comes from the run, so anything in it that looks like markup is shown as
        // written instead of being rendered.
        text->setTextFormat(Qt::PlainText);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(text);
    }
    return row;
}

void RoutineSection::setQueueing(bool queueing)
{
    // The flag and the button change together here, so isQueueing() agrees with what the button
    // shows.
    m_isQueueing = queueing;
    m_runNow->setEnabled(!queueing);
}

void RoutineSection::setError(std::optional<QString> error)
{
    // Passing no value both clears the text and hides the line, so it takes no room in the column.
    m_error = std::move(error);
    m_errorText->setText(m_error.value_or(QString()));
    m_errorLine->setVisible(bool(m_error));
}

// Changes visibility alone and leaves the enabled state to setQueueing(), so a phase change while
// a run is being queued does not enable the button early.
void RoutineSection::refreshRunButton()
{
    // Viewers see the runs but cannot start one.
    m_runNow->setVisible(m_env.app->canEdit());
}

void RoutineSection::refreshReminder()
{
    // A missing runner counts as off, and so do server runs that are not known yet: with neither,
    // the reminder shows. Either one being on hides it.
    const bool background = m_env.runner && m_env.runner->isEnabled();
    const std::optional<ServerRuns> &server = m_env.app->serverRuns();
    m_reminder->setVisible(!background && !(server && server->isOn()));
}

} // namespace wenlo
