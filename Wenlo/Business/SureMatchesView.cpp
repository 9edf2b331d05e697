/*
 * Lists the match groups the model marks as sure, each with a tick, and sends one decision for
 * each ticked group that has members when the user combines them. Signals from the app model lead
 * to a refresh, which compares the current groups and types with those last shown and gives the
 * lazy list new rows only when they differ. Ticks are stored in reverse, as the set of skipped
 * group ids, so a new group counts as chosen without being registered. While a decision is under
 * way the button is disabled and another send is refused.
 */
#include "Business/SureMatchesView.h"

#include "Business/MemberDetails.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/LazyColumn.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

SureMatchesView::SureMatchesView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("sureMatchesView"));
    setWindowTitle(AppText::tr("Sure matches"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QVBoxLayout *column = nullptr;
    // column goes in as null and must come back as the page's layout, since everything below is
    // added to it.
    outer->addWidget(decisionPage(column, 14));

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *heading = wrappedLabel(AppText::tr("These look certain"), QStringLiteral("sureHeading"));
    heading->setFont(brandFont(TextStyle::title2, QFont::DemiBold));
    header->addWidget(heading, 1, Qt::AlignVCenter);
    m_combine = new AccentButton(QString(), nullptr, false);
    m_combine->setObjectName(QStringLiteral("combineSure"));
    m_combine->setAutoDefault(false);
    connect(m_combine, &QPushButton::clicked, this, &SureMatchesView::combine);
    header->addWidget(m_combine, 0, Qt::AlignVCenter);
    column->addLayout(header);

    auto *explanation = wrappedLabel(
        AppText::tr("Each has the same name and shares a phone number, email or website. Combining keeps every "
                    "system's record, and you can separate them again later. Untick any you'd rather look at on its "
                    "own; they stay in the list."),
        QStringLiteral("sureExplanation"));
    setForeground(explanation, Foreground::secondary);
    column->addWidget(explanation);

    // Made inside the page, so its rows wait until they come near the view.
    m_list = new LazyColumn([this](qsizetype index, QWidget *parent) {
        // Rows are asked for by index, so m_shown and m_shownTypes must have the same length and
        // order as the rows last given to setRows().
        return groupRow(m_shown.at(index), m_shownTypes.at(index), parent);
    });
    m_list->setObjectName(QStringLiteral("sureList"));
    column->addWidget(m_list);
    // Each row brings only the divider above it, so the last one needs this to close the list.
    m_endDivider = rowDivider();
    m_endDivider->setVisible(false);
    column->addWidget(m_endDivider);
    column->addStretch(1);

    if (m_env.app) {
        connect(m_env.app, &AppModel::matchGroupsChanged, this, &SureMatchesView::scheduleRefresh);
        connect(m_env.app, &AppModel::businessTypesChanged, this, &SureMatchesView::scheduleRefresh);
        connect(m_env.app, &AppModel::phaseChanged, this, &SureMatchesView::scheduleRefresh);
    }
    pressOnReturn(this, [this] { return m_combine; });
    // Called directly, not scheduled, so the button has its text and state as soon as the page
    // exists.
    refresh();
}

// Reads the model on each call, not m_shown, so the result can be ahead of the drawn rows while a
// refresh is waiting. Without an app model it is empty.
QList<MatchGroup> SureMatchesView::sureGroups() const
{
    QList<MatchGroup> groups;
    if (m_env.app)
        for (const MatchGroup &group : m_env.app->matchGroups())
            if (group.isSure)
                groups.append(group);
    return groups;
}

QList<MatchGroup> SureMatchesView::chosenGroups() const
{
    QList<MatchGroup> groups = sureGroups();
    // Filtering starts from the model's groups, so a skipped id whose group has gone has no
    // effect.
    groups.removeIf([this](const MatchGroup &group) { return m_skipped.contains(group.id); });
    return groups;
}

QString SureMatchesView::typeNoun(const MatchGroup &group) const
{
    const std::optional<BusinessType> type = m_env.app ? m_env.app->businessType(group.typeKey) : std::nullopt;
    return nounInSentence(type ? type->pluralName : AppText::tr("records"));
}

QString SureMatchesView::groupTitle(const MatchGroup &group) const
{
    // A group without members has no first name: it reads as unnamed.
    const QString name = group.members.isEmpty() ? BusinessObjectSummary().displayName()
                                                 : group.members.first().summary.displayName();
    // The count is turned into text because the arg() overload that fills several places at once
    // takes only strings.
    return AppText::tr("%1, %2 %3").arg(name, QString::number(group.members.size()), typeNoun(group));
}

void SureMatchesView::scheduleRefresh()
{
    refreshSoon(this, m_refreshScheduled, [this] { refresh(); });
}

void SureMatchesView::refresh()
{
    const QList<MatchGroup> groups = sureGroups();
    // Kept parallel to groups, since a renamed type changes a row's wording even when its group is
    // equal.
    QList<std::optional<BusinessType>> types;
    for (const MatchGroup &group : groups)
        types.append(m_env.app ? m_env.app->businessType(group.typeKey) : std::nullopt);
    // Set before the early return below, because the user's role can change while the groups stay
    // the same, and updateButton() reads it.
    m_shownAdmin = m_env.app && m_env.app->isAdminOrOwner();
    // m_built tells a list never built from one that is empty: without it, a first refresh with no
    // groups would find everything equal and stop here.
    if (m_built && groups == m_shown && types == m_shownTypes) {
        updateButton();
        return;
    }
    m_built = true;
    // Old positions are looked up by id, so a group that only moved is compared with itself and
    // not with its new neighbour.
    QHash<QUuid, qsizetype> before;
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        before.insert(m_shown.at(i).id, i);
    QList<LazyColumn::Row> rows;
    rows.reserve(groups.size());
    QSet<QString> changed;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const MatchGroup &group = groups.at(i);
        const QString id = group.id.toString(QUuid::WithoutBraces);
        const auto old = before.constFind(group.id);
        // A new group is not marked, as it has no earlier row to replace. With A and B shown, then
        // B altered and C added, the rows are A, B and C, and only B is marked as changed.
        if (old != before.cend() && (!(m_shown.at(*old) == group) || m_shownTypes.at(*old) != types.at(i)))
            changed.insert(id);
        rows.append({id, estimate(group)});
    }
    // Replaced after the comparison above, which needs the old lists, and before setRows(),
    // because making a row reads the new ones.
    m_shown = groups;
    m_shownTypes = types;
    m_list->setRows(rows, changed);
    m_endDivider->setVisible(!groups.isEmpty());
    updateButton();
}

int SureMatchesView::estimate(const MatchGroup &group) const
{
    // The divider, the row's margins, the title and a line for each shared
    // value and member.
    const int title = QFontMetrics(font()).height();
    const int line = QFontMetrics(brandFont(TextStyle::callout)).height();
    const qsizetype lines = group.shared.size() + group.members.size();
    // 20 is the row's two margins of 10, and 3 the spacing between texts. With a title 16 high,
    // callout lines of 14, two shared values and three members, this gives 1 + 20 + 16 + 5 * 17 =
    // 122. Each text counts as one line, so wrapped ones can make the real row taller.
    return 1 + 20 + title + int(lines) * (line + 3);
}

QWidget *SureMatchesView::groupRow(const MatchGroup &group, const std::optional<BusinessType> &type, QWidget *parent)
{
    // The divider above the row, so a row and its divider come together.
    auto *made = new QWidget(parent);
    auto *stacked = new QVBoxLayout(made);
    stacked->setContentsMargins(0, 0, 0, 0);
    stacked->setSpacing(0);
    stacked->addWidget(rowDivider());
    auto *row = new QWidget(made);
    row->setObjectName(QStringLiteral("sureGroupRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(8);
    auto *tick = new QCheckBox(row);
    tick->setObjectName(QStringLiteral("groupTick"));
    const QString title = groupTitle(group);
    // The check box has no text of its own, so assistive tools need the title from here.
    tick->setAccessibleName(title);
    setForeground(tick, Foreground::secondary);
    // Set before the signal is connected, so the initial state is not taken for a choice by the
    // user.
    tick->setChecked(!m_skipped.contains(group.id));
    // The id is copied because the row can outlive the group that the reference points to: a
    // refresh replaces m_shown.
    const QUuid groupID = group.id;
    connect(tick, &QCheckBox::toggled, this, [this, groupID](bool on) { setChosen(groupID, on); });
    layout->addWidget(tick, 0, Qt::AlignTop);

    auto *text = new QVBoxLayout;
    text->setSpacing(3);
    text->addWidget(wrappedLabel(title, QStringLiteral("groupTitle")));
    for (StyledText &shared : sharedValueTexts(group)) {
        auto *line = new StyledLabel(row);
        line->setObjectName(QStringLiteral("sharedValue"));
        line->setFont(brandFont(TextStyle::callout));
        line->setTone(Foreground::secondary);
        line->setStyledText(std::move(shared));
        text->addWidget(line);
    }
    for (const MatchMember &member : group.members)
        text->addWidget(new MemberDetails(m_env, member, group, type, 1, row));
    layout->addLayout(text, 1);
    stacked->addWidget(row);
    return made;
}

void SureMatchesView::setChosen(const QUuid &groupID, bool chosen)
{
    // The set holds what is left out, so a chosen group must end up absent from it.
    setTicked(m_skipped, groupID, chosen);
    updateButton();
}

void SureMatchesView::updateButton()
{
    m_combine->setVisible(m_shownAdmin);
    const QList<MatchGroup> chosen = chosenGroups();
    m_combine->setText(chosen.size() == 1 ? AppText::tr("Combine 1 match")
                                          : AppText::tr("Combine %1 matches").arg(chosen.size()));
    // Only groups with members give something to combine.
    const bool anyMembers = std::any_of(chosen.cbegin(), chosen.cend(),
                                        [](const MatchGroup &group) { return !group.members.isEmpty(); });
    m_combine->setEnabled(!m_isDeciding && anyMembers);
}

void SureMatchesView::combine()
{
    // combine() is public and can be called without the button, so the conditions that hide or
    // disable it are checked again.
    if (m_isDeciding || !m_env.app || !m_shownAdmin)
        return;
    // Two ticked groups with two and three members become two decisions, holding two and three
    // ids.
    QList<MatchGroupDecision> decisions;
    for (const MatchGroup &group : chosenGroups()) {
        MatchGroupDecision decision;
        for (const BusinessObjectSummary &summary : group.memberSummaries())
            decision.combine.append(summary.id);
        // A group without members names nothing to combine.
        if (!decision.combine.isEmpty())
            decisions.append(std::move(decision));
    }
    if (decisions.isEmpty())
        return;
    // Set before sending, so that a callback arriving at once would still be the last to change
    // the flag.
    setDeciding(true);
    sendMatchDecisions(m_env.app, this, std::move(decisions), QString(), [this](bool succeeded) {
        // After a combine every group left starts ticked again; a failure
        // keeps the user's choices.
        if (succeeded) {
            m_skipped.clear();
            // Gets the next refresh() past its equality check even if the model's groups are still
            // the same.
            m_built = false;
        }
        // Runs after a failure too, or the button would stay disabled and no retry would be
        // possible.
        setDeciding(false);
        if (succeeded) {
            refresh();
            // refresh() does not mark unchanged groups, so their existing rows can still show the
            // old ticks, which the cleared set no longer matches.
            syncTicks();
        }
    });
}

void SureMatchesView::syncTicks()
{
    for (qsizetype i = 0; i < m_list->rowCount(); ++i)
        if (QWidget *row = m_list->rowWidget(i))
            if (auto *tick = row->findChild<QCheckBox *>(QStringLiteral("groupTick"))) {
                // The set is already right, so the toggled signal is held back from calling
                // setChosen() for each row.
                const QSignalBlocker quiet(tick);
                tick->setChecked(!m_skipped.contains(m_shown.at(i).id));
            }
}

void SureMatchesView::setDeciding(bool deciding)
{
    m_isDeciding = deciding;
    updateButton();
}

} // namespace wenlo
