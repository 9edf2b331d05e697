#pragma once

// The head of the knowledge page: how far the essentials are covered, as a
// large percentage and a bar, and the totals over every entry type.

#include "Common/Environment.h"
#include "WenloKit/Drafts/Coverage.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;

namespace wenlo {

class HealthSummary : public QWidget
{
    Q_OBJECT
public:
    explicit HealthSummary(Environment environment, QWidget *parent = nullptr);

    // The workspace's health report, one element per entry type.
    void setReport(const QList<TypeHealth> &report);
    const QList<TypeHealth> &report() const { return m_report; }

    // The connected-tools indicator the page places at the end of the totals
    // line; shown only while the user is an admin or owner.
    void setToolsIndicator(QWidget *indicator);
    bool showsToolsIndicator() const;

    // What the view shows, as it shows it.
    double progress() const;
    QString percentText() const;
    QString entriesText() const;
    QString staleText() const;
    QString staleToolTip() const;
    QString questionsText() const;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void tintBar();
    void placeIndicator();
    void refresh();

    Environment m_env;
    QList<TypeHealth> m_report;
    QLabel *m_percent;
    QProgressBar *m_bar;
    QLabel *m_entries;
    QLabel *m_stale;
    QLabel *m_staleIcon;
    QWidget *m_staleItem;
    QLabel *m_questions;
    QHBoxLayout *m_totals;
    QHBoxLayout *m_percentLine = nullptr;
    QPointer<QWidget> m_indicator;
};

} // namespace wenlo
