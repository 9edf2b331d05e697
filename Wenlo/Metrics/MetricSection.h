#pragma once

// A metric entry's figures by period and breakdown, loaded by the section
// itself: a headline and a monthly chart per unit (or a ranking of the
// largest groups when a breakdown has more than the chart keeps), then notes
// on how complete the figures are.

#include "Common/Environment.h"
#include "WenloKit/Business/Metric.h"
#include "WenloKit/Domain/Entity.h"

#include <QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QVBoxLayout;

namespace wenlo {

class MetricChart;
class Spinner;

class MetricSection : public QWidget
{
    Q_OBJECT
public:
    enum class Period { last12, thisYear, lastYear };
    static QString rawValue(Period period);
    static std::optional<Period> periodFromRawValue(const QString &raw);
    static QString periodLabel(Period period);

    struct Queries {
        MetricQuery main;
        MetricQuery total;
        MetricQuery ranking;
    };
    static Queries queries(Period period, const std::optional<QString> &groupBy, const QDateTime &now,
        const QTimeZone &zone);
    // "customer_segment" reads "Customer segment", "region.name" "Region name".
    static QString dimensionLabel(const QString &key);

    // The completeness notes: the lighter-marks legend (empty when none
    // applies), one line per source, and the server's notes that are shown.
    static QString lighterMarksText(const MetricResult &shown, bool showsPeriods, bool running);
    static QString sourceLine(const MetricSourceStatus &source);
    static QStringList shownNotes(const MetricResult &shown, bool showsPeriods);

    MetricSection(Environment environment, Entity entity, QWidget *parent = nullptr);
    ~MetricSection() override;

    // A new version of the entry (or another entry) loads again.
    void setEntity(const Entity &entity);
    const Entity &entity() const { return m_entity; }
    Period period() const { return m_period; }
    void setPeriod(Period period);
    const std::optional<QString> &groupBy() const { return m_groupBy; }
    void setGroupBy(const std::optional<QString> &groupBy);
    // id|version|period|breakdown
    QString loadKey() const;

    const std::optional<MetricResult> &result() const { return m_result; }
    const std::optional<MetricResult> &total() const { return m_total; }
    const std::optional<MetricResult> &ranking() const { return m_ranking; }
    const std::optional<QString> &error() const { return m_error; }
    bool isLoading() const { return m_isLoading; }
    // The period label under the pointer, shared by every chart of the section.
    const std::optional<QString> &hovered() const { return m_hovered; }
    void setHovered(const std::optional<QString> &label);
    bool isRunning() const;
    // What follows a headline figure: "Now", "At the end of the period", or
    // the period's label and its note.
    QString headlineNote(const MetricRow &totalRow) const;
    QList<MetricChart *> charts() const;

Q_SIGNALS:
    // A load wrote its outcome.
    void loaded();

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void load();
    // The breakdown picker offers the dimensions the entry names now.
    void fillBreakdown();
    // A load's failure replaces the figures with its text.
    void fail(const QString &failure);
    void finishLoad();
    void rebuild();
    void placeSpinner();
    QWidget *headline(const QString &unit, QWidget *parent);
    QWidget *rankingBlock(const QString &unit, QWidget *parent);
    QWidget *chartBlock(const QString &unit, QWidget *parent);
    QWidget *notesBlock(QWidget *parent);

    Environment m_env;
    Entity m_entity;
    Period m_period = Period::last12;
    std::optional<QString> m_groupBy;
    std::optional<MetricResult> m_result;
    std::optional<MetricResult> m_ranking;
    std::optional<MetricResult> m_total;
    std::optional<QString> m_hovered;
    std::optional<QString> m_error;
    bool m_isLoading = false;
    quint64 m_generation = 0;
    QString m_loadedKey;

    QLabel *m_breakdownTitle = nullptr;
    QComboBox *m_breakdown = nullptr;
    QComboBox *m_periodPicker = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
    Spinner *m_overSpinner = nullptr;
};

} // namespace wenlo
