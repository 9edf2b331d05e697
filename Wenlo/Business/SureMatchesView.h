#pragma once

// Every sure match group on one page: each ticked to begin with, and one
// button combines the ticked ones, one object per group. A group's row is
// made as it comes near the view and kept by the group's id until the group
// changes.

#include "Common/Environment.h"
#include "WenloKit/Business/GraphProposal.h"

#include <QSet>
#include <QUuid>
#include <QWidget>

class QPushButton;

namespace wenlo {

class LazyColumn;

class SureMatchesView : public QWidget
{
    Q_OBJECT
public:
    explicit SureMatchesView(Environment environment, QWidget *parent = nullptr);

    // The model's sure groups, in its order, and those still ticked.
    QList<MatchGroup> sureGroups() const;
    QList<MatchGroup> chosenGroups() const;
    bool isDeciding() const { return m_isDeciding; }
    // "Acme, 2 customers".
    QString groupTitle(const MatchGroup &group) const;
    // The plural of the group's type in a sentence, or "records".
    QString typeNoun(const MatchGroup &group) const;

    // Combines every chosen group; a second press while one runs sends nothing.
    void combine();

    // The groups' rows; a row's widget is made as it comes near the view.
    LazyColumn *list() const { return m_list; }

private:
    void scheduleRefresh();
    void refresh();
    QWidget *groupRow(const MatchGroup &group, const std::optional<BusinessType> &type, QWidget *parent);
    int estimate(const MatchGroup &group) const;
    // The made rows' ticks follow the unticked set.
    void syncTicks();
    void setChosen(const QUuid &groupID, bool chosen);
    void updateButton();
    void setDeciding(bool deciding);

    Environment m_env;
    QSet<QUuid> m_skipped;
    bool m_isDeciding = false;
    bool m_refreshScheduled = false;

    // What the list was last built from; a group that changes is drawn again.
    QList<MatchGroup> m_shown;
    QList<std::optional<BusinessType>> m_shownTypes;
    bool m_shownAdmin = false;
    bool m_built = false;

    LazyColumn *m_list = nullptr;
    QWidget *m_endDivider = nullptr;
    QPushButton *m_combine = nullptr;
};

} // namespace wenlo
