#pragma once

// "Check the numbers": a metric definition run against last month's data
// before a metric draft is accepted, so the reviewer can compare the figures
// with ones they know.

#include "Common/Environment.h"
#include "WenloKit/Business/Metric.h"

#include <QDateTime>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace wenlo {

class MetricCheckSection : public QWidget
{
    Q_OBJECT
public:
    MetricCheckSection(Environment environment, QString definition, QWidget *parent = nullptr);
    ~MetricCheckSection() override;

    // The last complete calendar month before `now`, in `zone`.
    struct CheckPeriod {
        QString from;
        QString to;
        QString label; // "March 2025"
    };
    static CheckPeriod checkPeriod(const QDateTime &now, const QTimeZone &zone, const QLocale &locale = QLocale());
    // The caption under a total: the definition's window to the end of the month, or the month in all.
    static QString periodText(const QString &definition, const QString &label);
    // A group's share of the first total row; 0 when that total is not above 0.
    static double share(const MetricRow &row, const std::optional<MetricResult> &total);

    const QString &definition() const { return m_definition; }
    // A different definition checks again; what is shown stays until it answers.
    void setDefinition(const QString &definition);

    const std::optional<MetricResult> &total() const { return m_total; }
    const std::optional<MetricResult> &groups() const { return m_groups; }
    const std::optional<QString> &failure() const { return m_failure; }

Q_SIGNALS:
    // A check wrote its outcome.
    void checked();

private:
    void runCheck();
    void rebuild();

    Environment m_env;
    QString m_definition;
    std::optional<MetricResult> m_total;
    std::optional<MetricResult> m_groups;
    // The definitions that `m_total` and `m_groups` were figured from.
    QString m_totalDefinition;
    QString m_groupsDefinition;
    std::optional<QString> m_failure;
    quint64 m_generation = 0;
    QWidget *m_sentence = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
};

} // namespace wenlo
