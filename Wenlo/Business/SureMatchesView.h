#pragma once

// Every sure match group on one page: each ticked to begin with, and one
// button combines the ticked ones, one object per group.

#include "Common/Environment.h"
#include "WenloKit/Business/GraphProposal.h"

#include <QSet>
#include <QUuid>
#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace wenlo {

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

private:
    void scheduleRefresh();
    void refresh();
    QWidget *groupRow(const MatchGroup &group);
    void setChosen(const QUuid &groupID, bool chosen);
    void updateButton();
    void setDeciding(bool deciding);

    Environment m_env;
    QSet<QUuid> m_skipped;
    bool m_isDeciding = false;
    bool m_refreshScheduled = false;

    // What the list was last built from; a change rebuilds it.
    QList<MatchGroup> m_shown;
    QList<std::optional<BusinessType>> m_shownTypes;
    bool m_shownAdmin = false;
    bool m_built = false;

    QVBoxLayout *m_list = nullptr;
    QPushButton *m_combine = nullptr;
};

} // namespace wenlo
