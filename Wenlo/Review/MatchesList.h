#pragma once

// Review's matches tab: the sure matches as one row, every match group,
// then every graph proposal. It only shows and selects: the selected row is
// the model's selectedProposalID, and the library's detail column shows
// the page for it.

#include "Review/ReviewView.h"
#include "WenloKit/Business/GraphProposal.h"

namespace wenlo {

class GraphProposalListView : public ReviewList
{
    Q_OBJECT
public:
    explicit GraphProposalListView(Environment environment, QWidget *parent = nullptr);

    struct RowText {
        QString title;
        QString detail;
        // The title, then each reason, one a line.
        QString help;
    };
    // `typeName` is the name of the group's type, or of the proposal's
    // first object's type; none when the model has no such type.
    static RowText groupText(const MatchGroup &group, const std::optional<QString> &typeName);
    static RowText proposalText(const GraphProposal &proposal, const std::optional<QString> &typeName);
    static QString sureTitle(qsizetype count);

protected:
    void fillRows() override;
};

} // namespace wenlo
