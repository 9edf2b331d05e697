#pragma once

// A chart of a reply: runs the metric its chart text names (or the
// definition it carries) through the application model and draws the result
// as a line, stacked bars, shares, a ring, a ranking or large numbers, one
// chart per unit, with a notice about lighter periods.

#include "WenloKit/Business/Metric.h"
#include "WenloKit/Drafts/ChartSpec.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace wenlo {

class AppModel;

class ChartBlock : public QWidget
{
    Q_OBJECT
public:
    enum class State { loading, failed, empty, drawn };
    Q_ENUM(State)

    // `app` may be null: the block then fails as signed out.
    explicit ChartBlock(AppModel *app, ChartSpec spec, QWidget *parent = nullptr);
    ~ChartBlock() override;

    // Different chart text loads again; the chart shown stays until the
    // new result arrives, and stays when the new load fails.
    void setSpec(const ChartSpec &spec);
    const ChartSpec &spec() const { return m_spec; }

    State state() const;
    const std::optional<MetricResult> &result() const { return m_result; }
    const std::optional<QString> &error() const { return m_error; }
    // The period label pointed at, shared by the block's line, bar and share charts.
    const std::optional<QString> &hovered() const { return m_hovered; }
    void setHovered(const std::optional<QString> &label);

    // The spec's label for the row's group, else its display name.
    QString seriesName(const MetricRow &row) const;
    // The caption over a chart of `rows` while a period is pointed at.
    QString hoverCaption(const QList<MetricRow> &rows) const;
    // The sentences under a drawn chart; empty when none applies.
    QString notices() const;
    static int placeholderHeight(const ChartSpec &spec);

Q_SIGNALS:
    // The block's content changed (loaded, failed, redrawn).
    void stateChanged();

protected:
    void changeEvent(QEvent *event) override;

private:
    void load();
    void rebuild();
    QWidget *unitChart(const QList<MetricRow> &rows, const QString &unit);

    QPointer<AppModel> m_app;
    ChartSpec m_spec;
    std::optional<MetricResult> m_result;
    std::optional<QString> m_error;
    std::optional<QString> m_hovered;
    quint64 m_generation = 0;
    QLabel *m_title = nullptr;
    QVBoxLayout *m_content = nullptr;
    QWidget *m_body = nullptr;
};

} // namespace wenlo
