#pragma once

// Today's "Noticed": up to four metric tiles for the metric entries that
// have a target, then the routine runs that finished with something to say,
// then the runs that failed. Shows nothing at all while all three are empty.

#include "Common/Environment.h"
#include "WenloKit/Domain/Entity.h"
#include "WenloKit/Routines/RoutineRun.h"
#include "WenloKit/Support/Clock.h"

#include <QWidget>

#include <optional>

class QGridLayout;
class QVBoxLayout;

namespace wenlo {

class MetricTile;

class NoticedSection : public QWidget
{
    Q_OBJECT
public:
    // `clock` dates the runs and the tiles' month; it must outlive the view.
    NoticedSection(Environment env, QList<RoutineRun> runs, QList<RoutineRun> failed, QWidget *parent = nullptr,
                   const Clock &clock = Clock::system());

    static constexpr int maxMetrics = 4;

    const QList<Entity> &metrics() const { return m_metrics; }
    QList<MetricTile *> tiles() const { return m_tiles; }
    // False while there are no runs, no failed runs and no metric tiles.
    bool showsAnything() const;

    // The metric entries that get a tile, in the order given, at most four:
    // those with a current version and a target that is not empty.
    static QList<Entity> metricsWithTarget(const QList<Entity> &entries);
    // The run's detail line: its summary, or the failure with its error.
    static QString runDetail(const RoutineRun &run, bool failed);

Q_SIGNALS:
    // The metric list was replaced.
    void metricsLoaded();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void load();
    void workspaceMayHaveChanged();
    void setMetrics(QList<Entity> metrics);
    void placeTiles();
    QWidget *runRow(const RoutineRun &run, bool failed);

    Environment m_env;
    QList<RoutineRun> m_runs;
    QList<RoutineRun> m_failed;
    const Clock &m_clock;
    QList<Entity> m_metrics;
    QList<MetricTile *> m_tiles;
    std::optional<QUuid> m_workspaceID;
    quint64 m_generation = 0;
    int m_columns = 0;
    QWidget *m_body;
    QWidget *m_grid;
    QGridLayout *m_gridLayout;
};

} // namespace wenlo
