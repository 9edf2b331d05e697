/*
 * Lists possible duplicates and proposed relations between business objects as rows to select.
 * Changes to the app model's groups, proposals, waiting count or business types schedule new rows,
 * while a selection change goes straight to the column. Filling goes from a summary row for sure
 * matches to the match groups, then to the single proposals. The static text functions turn model
 * data into title, detail and help, and need no widget.
 */
#include "MatchesList.h"

#include "Business/ObjectColumn.h"
#include "Business/RelationQuestion.h"
#include "Common/AppText.h"
#include "Common/ReviewRow.h"
#include "Common/SelectableList.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QCoro/QCoroTask>
#include <QLocale>

namespace wenlo {

namespace {

std::optional<QString> typeName(const AppModel &app, const QString &key)
{
    // The type may be unknown to the model; the callers then get no name and the row text falls
    // back to "thing".
    if (const std::optional<BusinessType> type = app.businessType(key))
        return type->name;
    return std::nullopt;
}

QString withReasons(const QString &title, const QStringList &reasons)
{
    // The title is the first line and each reason follows on its own; without reasons the result
    // is just the title.
    return (QStringList {title} + reasons).join(u'\n');
}

} // namespace

// The callbacks capture the app pointer rather than this, because they are built before the base
// class is constructed.
GraphProposalListView::GraphProposalListView(Environment environment, QWidget *parent)
    : ReviewList(environment, [app = environment.app] { return app->selectedProposalID(); },
          [app = environment.app](std::optional<QUuid> id) { app->setSelectedProposalID(id); },
          QStringLiteral("refreshMatches"),
          [app = environment.app] { app->perform([app]() -> QCoro::Task<> { co_await app->loadGraphProposals(); }); },
          parent)
{
    setObjectName(QStringLiteral("graphProposalList"));
    AppModel *app = m_env.app;
    for (auto signal : {&AppModel::matchGroupsChanged, &AppModel::graphProposalsChanged,
             &AppModel::matchGroupsWaitingChanged, &AppModel::businessTypesChanged})
        connect(app, signal, this, &GraphProposalListView::scheduleRows);
    connect(app, &AppModel::selectedProposalIDChanged, column(), &SelectableColumn::selectionChanged);
    // The first fill runs here directly; later ones come through the connections above.
    buildRows();
}

QString GraphProposalListView::sureTitle(qsizetype count)
{
    return count == 1 ? AppText::tr("1 sure match") : AppText::tr("%1 sure matches").arg(count);
}

GraphProposalListView::RowText GraphProposalListView::groupText(const MatchGroup &group,
    const std::optional<QString> &typeName)
{
    const QString noun = sentenceNoun(typeName.value_or(AppText::tr("thing")));
    const QList<BusinessObjectSummary> members = group.memberSummaries();
    const QString first = (members.isEmpty() ? BusinessObjectSummary() : members.first()).displayName();
    RowText text;
    // Only a pair names both members. Three members starting with Anna give "Anna and 2 more",
    // with "3 that may be one" and the type's noun as detail.
    if (members.size() == 2) {
        text.title = AppText::tr("%1 and %2").arg(first, members.at(1).displayName());
        text.detail = AppText::tr("Same %1?").arg(noun);
    } else {
        // A group without members reads as one unnamed object and nothing more.
        text.title = AppText::tr("%1 and %2 more").arg(first, QLocale().toString(qMax<qsizetype>(0, members.size() - 1)));
        text.detail = AppText::tr("%1 that may be one %2").arg(QLocale().toString(members.size()), noun);
    }
    text.help = withReasons(text.title, group.reasons);
    return text;
}

GraphProposalListView::RowText GraphProposalListView::proposalText(const GraphProposal &proposal,
    const std::optional<QString> &typeName)
{
    RowText text;
    switch (proposal.kind) {
    case GraphProposal::Kind::merge:
        text.title = AppText::tr("%1 and %2").arg(proposal.a.displayName(), proposal.b.displayName());
        text.detail = AppText::tr("Same %1?").arg(typeName.value_or(AppText::tr("thing")).toLower());
        break;
    case GraphProposal::Kind::relation:
        // The title reads as a sentence from a to b, so swapping the two would reverse the
        // relation's meaning.
        text.title = proposal.a.displayName() + u' ' + relationPhrase(relationKind(proposal)) + u' '
            + proposal.b.displayName();
        text.detail = AppText::tr("New relation");
        break;
    }
    text.help = withReasons(text.title, proposal.reasons);
    return text;
}

void GraphProposalListView::fillRows()
{
    const AppModel &app = *m_env.app;
    const qsizetype sure = std::count_if(app.matchGroups().cbegin(), app.matchGroups().cend(),
        [](const MatchGroup &group) { return group.isSure; });
    // The summary row has no model id of its own and uses fixedRowID(). The groups it counts still
    // get their own rows below, as that loop does not filter on isSure.
    if (sure > 0) {
        auto *row = new ReviewRow(sureTitle(sure), AppText::tr("Same name, and the same phone, email or website"),
            false, 1);
        row->setObjectName(QStringLiteral("sureMatchesRow"));
        column()->addRow(fixedRowID(), row);
    }
    for (const MatchGroup &group : app.matchGroups()) {
        const RowText text = groupText(group, typeName(app, group.typeKey));
        column()->addRow(group.id, new ReviewRow(text.title, text.detail, false, 1), text.help);
    }
    for (const GraphProposal &proposal : app.graphProposals()) {
        // The type name comes from the first object's key, and only a merge uses it.
        const RowText text = proposalText(proposal, typeName(app, proposal.a.typeKey));
        column()->addRow(proposal.id, new ReviewRow(text.title, text.detail, false, 1), text.help);
    }
    // While the model still counts waiting matches, the empty text stays blank, so a list without
    // rows does not claim that nothing is waiting.
    column()->setEmptyText(app.matchesWaiting() == 0 ? AppText::tr("Nothing waiting") : QString());
}

} // namespace wenlo
