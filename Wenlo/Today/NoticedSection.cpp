/*
 * Combines metric tiles, which load asynchronously, with run rows that are built once from the
 * lists passed in. load() fetches the metric entries, metricsWithTarget() picks those that get a
 * tile, and setMetrics() swaps the tiles and updates what is visible. A change of workspace starts
 * another load, and the generation counter ensures that only the newest one is applied.
 * placeTiles() arranges the tiles in as many columns as fit, both after a swap and on resize.
 */
#include "Today/NoticedSection.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/FreshTimes.h"
#include "Today/MetricTile.h"
#include "Today/TodayRows.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The spacing is also part of the column count in placeTiles(), so the grid has to be laid out
// with the same value.
constexpr int minimumColumnWidth = 220;
constexpr int spacing = 10;

// No app model and no account both give an empty result, so being signed out compares as a
// workspace state of its own.
std::optional<QUuid> workspaceOf(const AppModel *app)
{
    if (!app)
        return std::nullopt;
    const std::optional<Account> account = app->account();
    return account ? std::optional(account->workspace.id) : std::nullopt;
}

} // namespace

// The body, the grid and the grid layout are created in the initializer list, each as a child of
// the one before. Members are initialized in declaration order, so the class must keep declaring
// them in this sequence.
NoticedSection::NoticedSection(Environment env, QList<RoutineRun> runs, QList<RoutineRun> failed, QWidget *parent,
                               const Clock &clock)
    : QWidget(parent)
    , m_env(std::move(env))
    , m_runs(std::move(runs))
    , m_failed(std::move(failed))
    , m_clock(clock)
    , m_body(new QWidget(this))
    , m_grid(new QWidget(m_body))
    , m_gridLayout(new QGridLayout(m_grid))
{
    setObjectName(QStringLiteral("noticedSection"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_body);

    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    auto *heading = new SectionLabel(AppText::tr("Noticed"), m_body);
    heading->setObjectName(QStringLiteral("noticedHeading"));
    column->addWidget(heading);
    m_grid->setObjectName(QStringLiteral("noticedMetrics"));
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(spacing);
    column->addWidget(m_grid);
    for (const RoutineRun &run : std::as_const(m_runs))
        column->addWidget(runRow(run, false));
    for (const RoutineRun &run : std::as_const(m_failed))
        column->addWidget(runRow(run, true));

    // Recorded before connecting, so that the first phase change is compared with the workspace
    // this load is for.
    m_workspaceID = workspaceOf(m_env.app);
    if (m_env.app)
        connect(m_env.app, &AppModel::phaseChanged, this, &NoticedSection::workspaceMayHaveChanged);
    // Hides the empty grid, and the whole body if there are no runs either, until the entries
    // arrive.
    setMetrics({});
    load();
}

bool NoticedSection::showsAnything() const
{
    return !m_runs.isEmpty() || !m_failed.isEmpty() || !m_metrics.isEmpty();
}

QList<Entity> NoticedSection::metricsWithTarget(const QList<Entity> &entries)
{
    QList<Entity> kept;
    for (const Entity &entry : entries) {
        // Only entries that were kept count towards the limit: with six entries of which the
        // second has no target, the first, third, fourth and fifth are kept.
        if (kept.size() == maxMetrics)
            break;
        const auto target = entry.fields.constFind(QStringLiteral("target"));
        if (entry.version && target != entry.fields.cend() && !target->isEmpty())
            kept.append(entry);
    }
    return kept;
}

QString NoticedSection::runDetail(const RoutineRun &run, bool failed)
{
    return failed ? AppText::tr("Couldn't finish: %1").arg(run.error) : run.summary;
}

void NoticedSection::workspaceMayHaveChanged()
{
    const std::optional<QUuid> workspace = workspaceOf(m_env.app);
    // The phase can change while the workspace stays the same; the tiles are then left alone and
    // nothing is fetched.
    if (workspace == m_workspaceID)
        return;
    m_workspaceID = workspace;
    // The old tiles stay until the new list arrives.
    load();
}

void NoticedSection::load()
{
    // If the workspace changes while load 1 is waiting, load 2 raises the counter to 2. The late
    // answer still carries 1 and is dropped, so it can't replace the newer workspace's tiles.
    const quint64 generation = ++m_generation;
    const QPointer<NoticedSection> self(this);
    const QPointer<AppModel> app(m_env.app);
    TaskHandle::start([self, app, generation](std::stop_token) -> QCoro::Task<> {
        QList<Entity> entries;
        try {
            // Without an app model the list stays empty, and the call to setMetrics() then removes
            // the tiles.
            if (app)
                entries = co_await app->loadEntities(QStringLiteral("metric"));
        } catch (...) {
            // Today's sections fail silently: no tiles.
        }
        if (!self || self->m_generation != generation)
            co_return;
        self->setMetrics(metricsWithTarget(entries));
    });
}

void NoticedSection::setMetrics(QList<Entity> metrics)
{
    m_metrics = std::move(metrics);
    // Destroying a tile also takes it out of the grid layout. The list must be cleared straight
    // away, because placeTiles() walks it and would meet deleted tiles.
    qDeleteAll(m_tiles);
    m_tiles.clear();
    for (const Entity &entry : std::as_const(m_metrics)) {
        auto *tile = new MetricTile(m_env, entry, m_grid, m_clock);
        m_tiles.append(tile);
    }
    // placeTiles() returns early when the column count is unchanged. It never computes less than
    // 1, so 0 forces it to place the new tiles.
    m_columns = 0;
    placeTiles();
    m_grid->setVisible(!m_tiles.isEmpty());
    // Only the inner body is hidden; the visibility of the section itself is left to its owner.
    m_body->setVisible(showsAnything());
    Q_EMIT metricsLoaded();
}

void NoticedSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTiles();
}

// n columns take n * 220 pixels plus n - 1 gaps of 10, which is n * 230 - 10; hence the added gap
// in the division. A width of 680 gives 690 / 230 = 3 columns, 679 gives 2, and a width below 220
// still gets one.
void NoticedSection::placeTiles()
{
    // Adaptive columns: as many of at least 220 pixels as the width holds.
    const int columns = std::max(1, (width() + spacing) / (minimumColumnWidth + spacing));
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (MetricTile *tile : std::as_const(m_tiles))
        m_gridLayout->removeWidget(tile);
    // A QGridLayout doesn't forget columns it once had. Going from 3 to 2, the third would keep
    // its stretch and hold a share of the width while empty.
    for (int c = 0; c < m_gridLayout->columnCount(); ++c)
        m_gridLayout->setColumnStretch(c, 0);
    // Fills row by row: with 3 columns, the tile at index 3 starts the second row.
    for (qsizetype i = 0; i < m_tiles.size(); ++i)
        m_gridLayout->addWidget(m_tiles[i], int(i / columns), int(i % columns));
    for (int c = 0; c < columns; ++c)
        m_gridLayout->setColumnStretch(c, 1);
}

QWidget *NoticedSection::runRow(const RoutineRun &run, bool failed)
{
    auto *row = new QWidget(m_body);
    row->setObjectName(failed ? QStringLiteral("failedRun") : QStringLiteral("noticedRun"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    QLabel *symbol = failed ? itemSymbol(QStringLiteral("exclamationmark.triangle"), row, systemOrange())
                            : itemSymbol(QStringLiteral("checkmark.circle"), row);
    line->addWidget(symbol, 0, Qt::AlignTop);

    auto *text = new QWidget(row);
    auto *column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    auto *title = new QLabel(run.title, text);
    title->setObjectName(QStringLiteral("runTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
    header->addWidget(title);
    // A run without a finishing time is dated by its creation.
    const QDateTime when = run.finishedAt.value_or(run.createdAt);
    auto *time = new QLabel(format::relativeDate(when, m_clock.now(), m_clock.timeZone(), QLocale()), text);
    time->setObjectName(QStringLiteral("runTime"));
    // The label's text ages while it is on screen, so it is computed again from the clock. The
    // date is captured by value, so the callback doesn't depend on the run reference.
    refreshTextWhileShown(time, [this, when] {
        return format::relativeDate(when, m_clock.now(), m_clock.timeZone(), QLocale());
    });
    time->setFont(brandFont(TextStyle::caption));
    setForeground(time, Foreground::secondary);
    header->addWidget(time);
    header->addStretch(1);
    column->addLayout(header);
    auto *detail = new QLabel(runDetail(run, failed), text);
    detail->setObjectName(QStringLiteral("runDetail"));
    detail->setTextFormat(Qt::PlainText);
    detail->setWordWrap(true);
    setForeground(detail, Foreground::secondary);
    column->addWidget(detail);
    line->addWidget(text, 1);
    return row;
}

} // namespace wenlo
