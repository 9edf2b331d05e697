#pragma once

// The page of one match group: are these objects one? An admin or the owner
// combines the members that are the same and keeps the others apart.

#include "Common/Environment.h"
#include "WenloKit/Business/GraphProposal.h"

#include <QSet>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace wenlo {

class MatchGroupDetailView : public QWidget
{
    Q_OBJECT
public:
    // The side-by-side question for a group of two: given the two members'
    // summaries, in member order.
    using PairQuestion = std::function<QWidget *(const BusinessObjectSummary &, const BusinessObjectSummary &)>;

    MatchGroupDetailView(Environment environment, QUuid id, PairQuestion pairQuestion = {},
                         QWidget *parent = nullptr);

    QUuid id() const { return m_id; }
    // The group shown, as the model holds it now.
    std::optional<MatchGroup> group() const;
    // The ticked members' object ids, in member order.
    QList<QUuid> includedIDs() const;
    bool isDeciding() const { return m_isDeciding; }
    QString note() const { return m_note; }
    // The word for the group's type in the heading.
    QString typeNoun() const;
    // The group's reasons, without those a shared value's line already says.
    static QStringList shownReasons(const MatchGroup &group);

    // The two decisions; the first press starts one, and the page sends no
    // other until it has ended.
    void keepApart();
    void combine();

private:
    void scheduleRefresh();
    void refresh();
    void build(const MatchGroup &group);
    QWidget *listQuestion(const MatchGroup &group, const std::optional<BusinessType> &type);
    QWidget *whyItAsks(const MatchGroup &group);
    QWidget *decisionRow(bool pair);
    QWidget *pairDecision();
    void setIncluded(const QUuid &objectID, bool included);
    void updateButtons();
    void decide(QList<QUuid> combine, QList<QUuid> apart);
    void setDeciding(bool deciding);

    Environment m_env;
    QUuid m_id;
    PairQuestion m_pairQuestion;
    QSet<QUuid> m_apart;
    QString m_note;
    bool m_isDeciding = false;
    bool m_refreshScheduled = false;

    // What the page was last built from; a change rebuilds it.
    std::optional<MatchGroup> m_shown;
    std::optional<BusinessType> m_shownType;
    bool m_shownAdmin = false;
    bool m_built = false;

    QVBoxLayout *m_outer;
    QWidget *m_content = nullptr;
    QPushButton *m_keepApart = nullptr;
    QPushButton *m_combine = nullptr;
    QPlainTextEdit *m_noteField = nullptr;
};

} // namespace wenlo
