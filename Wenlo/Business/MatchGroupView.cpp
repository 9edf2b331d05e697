/*
 * Builds the page that asks whether the members of one match group are the same object, and sends
 * the answer to the model. Model signals go through scheduleRefresh() to refresh(), which rebuilds
 * the content only if the group, its type or the admin right differs from what was last shown. A
 * group of two gets a side-by-side question with a note; other sizes get a list of members to
 * tick. m_apart and m_note are kept outside the rebuilt widgets, so ticks and typed text outlive
 * them. keepApart() and combine() each hand two id lists to decide(), which refuses another
 * decision until the result is in.
 */
#include "Business/MatchGroupView.h"

#include "Business/MemberDetails.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// A line of "Why Wenlo asks": the link symbol and the text in the page's
// own style.
QWidget *evidenceLine(StyledText text, const QString &name)
{
    auto *line = new QWidget;
    line->setObjectName(name);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *icon = new QLabel(line);
    // The symbol is as high as the line's font, so at the top of the row it sits level with the
    // first line of a wrapped text.
    setToneSymbol(icon, QStringLiteral("link"), QFontMetrics(line->font()).height(), Foreground::primary);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *label = new StyledLabel(line);
    // The text gets its own name derived from the row's: a row called "sharedValue" holds
    // "sharedValueText".
    label->setObjectName(name + QStringLiteral("Text"));
    label->setStyledText(std::move(text));
    row->addWidget(label, 1);
    return line;
}

// Until the side-by-side question is given: the two names on cards.
QWidget *plainPair(const BusinessObjectSummary &a, const BusinessObjectSummary &b)
{
    auto *pair = new QWidget;
    pair->setObjectName(QStringLiteral("pairQuestion"));
    auto *row = new QHBoxLayout(pair);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const BusinessObjectSummary &side : {a, b}) {
        auto *card = new CardView(10, pair);
        auto *inside = new QVBoxLayout(card);
        inside->setContentsMargins(14, 12, 14, 12);
        auto *name = wrappedLabel(side.displayName(), QStringLiteral("pairName"));
        name->setFont(brandFont(TextStyle::headline));
        inside->addWidget(name);
        // Equal stretch shares the width between the two cards, however long either name is.
        row->addWidget(card, 1);
    }
    return pair;
}

// One member of a larger group: the tick that says whether it is combined
// with the others, its name and the details that tell it from them.
class GroupMemberRow final : public QWidget
{
public:
    GroupMemberRow(const Environment &env, const MatchMember &member, const MatchGroup &group,
                   const std::optional<BusinessType> &type, bool isIncluded, std::function<void(bool)> setIncluded);
};

GroupMemberRow::GroupMemberRow(const Environment &env, const MatchMember &member, const MatchGroup &group,
                               const std::optional<BusinessType> &type, bool isIncluded,
                               std::function<void(bool)> setIncluded)
{
    setObjectName(QStringLiteral("groupMemberRow"));
    auto *rowLayout = new QHBoxLayout(this);
    rowLayout->setContentsMargins(0, 8, 0, 8);
    rowLayout->setSpacing(8);
    auto *tick = new QCheckBox(this);
    tick->setObjectName(QStringLiteral("memberTick"));
    // The box has no text of its own, so a screen reader would otherwise not say which member it
    // belongs to.
    tick->setAccessibleName(member.summary.displayName());
    setForeground(tick, Foreground::secondary);
    // Set before the signal is connected, so that showing the starting state doesn't call
    // setIncluded as if the user had ticked the box.
    tick->setChecked(isIncluded);
    connect(tick, &QCheckBox::toggled, this, std::move(setIncluded));
    rowLayout->addWidget(tick, 0, Qt::AlignTop);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *name = wrappedLabel(member.summary.displayName(), QStringLiteral("memberName"));
    text->addWidget(name);
    // The details are held to two lines here; a longer text ends in an ellipsis.
    text->addWidget(new MemberDetails(env, member, group, type, 2, this));
    rowLayout->addLayout(text, 1);
}

} // namespace

MatchGroupDetailView::MatchGroupDetailView(Environment environment, QUuid id, PairQuestion pairQuestion,
                                           QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_id(id)
    , m_pairQuestion(std::move(pairQuestion))
    , m_outer(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("matchGroupView"));
    m_outer->setContentsMargins(0, 0, 0, 0);
    // Without a model nothing can be followed, and group() finds nothing, so the page shows the
    // "Decided" state.
    if (m_env.app) {
        connect(m_env.app, &AppModel::matchGroupsChanged, this, &MatchGroupDetailView::scheduleRefresh);
        connect(m_env.app, &AppModel::businessTypesChanged, this, &MatchGroupDetailView::scheduleRefresh);
        connect(m_env.app, &AppModel::phaseChanged, this, &MatchGroupDetailView::scheduleRefresh);
    }
    // The button is asked for at each press, because refresh() replaces it; a pointer taken here
    // once would go stale with the first rebuild.
    pressOnReturn(this, [this] { return m_combine; });
    // Called directly and not through the timer, so the page has its content and title as soon as
    // it is made.
    refresh();
}

// Returns a copy of what the model holds at this moment, which can be newer than m_shown until the
// scheduled refresh has run.
std::optional<MatchGroup> MatchGroupDetailView::group() const
{
    if (!m_env.app)
        return std::nullopt;
    for (const MatchGroup &group : m_env.app->matchGroups())
        if (group.id == m_id)
            return group;
    return std::nullopt;
}

// The order comes from the group and not from the set, which has none. Since m_apart holds only
// the unticked ids, a member that joins the group later counts as included. With members A, B and
// C and B unticked, the result is A, C.
QList<QUuid> MatchGroupDetailView::includedIDs() const
{
    QList<QUuid> ids;
    if (const std::optional<MatchGroup> shown = group())
        for (const BusinessObjectSummary &summary : shown->memberSummaries())
            if (!m_apart.contains(summary.id))
                ids.append(summary.id);
    return ids;
}

// Falls back to a general word when the group is gone or its type is unknown, so the heading can
// still be formed.
QString MatchGroupDetailView::typeNoun() const
{
    const std::optional<MatchGroup> shown = group();
    const std::optional<BusinessType> type = shown && m_env.app ? m_env.app->businessType(shown->typeKey)
                                                                : std::nullopt;
    return nounInSentence(type ? type->name : AppText::tr("thing"));
}

// Makes the same sentences, with the same arguments, that sharedValueText() puts before a shared
// identifier, and leaves out the reasons equal to one of them. Only an exact match is dropped, so
// the two calls must stay alike or the page says the same thing twice. Shared values that aren't
// identifiers drop no reason.
QStringList MatchGroupDetailView::shownReasons(const MatchGroup &group)
{
    QStringList said;
    for (const BusinessValue &value : group.shared)
        if (const auto *identifier = value.asIdentifier())
            said.append(GraphEvidence::describe(QStringLiteral("shared_identifier"), identifier->scheme,
                                                std::nullopt, false));
    QStringList reasons;
    for (const QString &reason : group.reasons)
        if (!said.contains(reason))
            reasons.append(reason);
    return reasons;
}

// Several model signals in a row lead to a single rebuild, since refreshSoon() ignores further
// calls while one is waiting.
void MatchGroupDetailView::scheduleRefresh()
{
    refreshSoon(this, m_refreshScheduled, [this] { refresh(); });
}

void MatchGroupDetailView::refresh()
{
    const std::optional<MatchGroup> shown = group();
    const std::optional<BusinessType> type = shown && m_env.app ? m_env.app->businessType(shown->typeKey)
                                                                : std::nullopt;
    const bool admin = m_env.app && m_env.app->isAdminOrOwner();
    // m_built lets the first call through. Without it, a page opened for a group that is already
    // gone would match the starting values (no group, no type, no admin) and stay empty.
    if (m_built && shown == m_shown && type == m_shownType && admin == m_shownAdmin)
        return;
    m_built = true;
    m_shown = shown;
    m_shownType = type;
    m_shownAdmin = admin;

    // deleteLater() waits for the event loop, so the old content is hidden and taken out of the
    // layout now; otherwise both would take up room for a moment.
    if (m_content) {
        m_content->hide();
        m_outer->removeWidget(m_content);
        m_content->deleteLater();
    }
    // These point into the old content and must not be used again. build() sets only those the new
    // content has: without the admin right both buttons stay null, and a list has no note field.
    m_content = nullptr;
    m_keepApart = nullptr;
    m_combine = nullptr;
    m_noteField = nullptr;

    if (!shown) {
        setWindowTitle(QString());
        auto *decided = new UnavailableState(QStringLiteral("checkmark.circle"), AppText::tr("Decided"),
                                             AppText::tr("Choose another suggestion to review it."), this);
        decided->setObjectName(QStringLiteral("decidedState"));
        m_content = decided;
        m_outer->addWidget(m_content);
        return;
    }
    setWindowTitle(AppText::tr("Same thing?"));
    build(*shown);
}

// The question comes first, then the reasons. For a pair the decision follows below them, while a
// list has its buttons beside the heading, made in listQuestion().
void MatchGroupDetailView::build(const MatchGroup &group)
{
    QVBoxLayout *column = nullptr;
    m_content = decisionPage(column, 28);
    m_content->setParent(this);
    const bool pair = group.members.size() == 2;
    if (pair) {
        const BusinessObjectSummary &a = group.members.at(0).summary;
        const BusinessObjectSummary &b = group.members.at(1).summary;
        // An empty std::function tests as false, so a page made without a pair question shows the
        // two plain cards.
        column->addWidget(m_pairQuestion ? m_pairQuestion(a, b) : plainPair(a, b));
    } else {
        column->addWidget(listQuestion(group, m_shownType));
    }
    column->addWidget(whyItAsks(group));
    if (pair)
        column->addWidget(pairDecision());
    // Takes up the spare height, so a short page keeps its content at the top.
    column->addStretch(1);
    m_outer->addWidget(m_content);
    // Has to follow the making of the buttons: the combine button is created without a text and
    // gets its label and state here.
    updateButtons();
}

QWidget *MatchGroupDetailView::listQuestion(const MatchGroup &group, const std::optional<BusinessType> &type)
{
    auto *question = new QWidget;
    question->setObjectName(QStringLiteral("memberQuestion"));
    auto *layout = new QVBoxLayout(question);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);

    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    auto *heading = wrappedLabel(AppText::tr("Are these one %1?").arg(typeNoun()), QStringLiteral("groupHeading"));
    heading->setFont(brandFont(TextStyle::title2, QFont::DemiBold));
    header->addWidget(heading, 1, Qt::AlignVCenter);
    // For others the buttons are not even created, so m_combine stays null and Return on the page
    // does nothing.
    if (m_shownAdmin)
        header->addWidget(decisionRow(false), 0, Qt::AlignVCenter);
    layout->addLayout(header);

    auto *explanation = wrappedLabel(
        AppText::tr("Untick any that aren't the same as the rest. Combining keeps every system's record, and you can "
                    "separate them again later. Those you untick stay as they are, and Wenlo won't ask about them "
                    "with these again."),
        QStringLiteral("groupExplanation"));
    setForeground(explanation, Foreground::secondary);
    layout->addWidget(explanation);

    auto *members = new QVBoxLayout;
    members->setSpacing(0);
    for (const MatchMember &member : group.members) {
        // One line above each member and a last one after the loop: three members are framed by
        // four lines.
        members->addWidget(rowDivider());
        // Copied for the callback, because the group that the loop refers to may be gone by the
        // time the box is toggled.
        const QUuid objectID = member.summary.id;
        // The tick starts from m_apart, so members unticked before a rebuild are still unticked
        // after it.
        members->addWidget(new GroupMemberRow(m_env, member, group, type, !m_apart.contains(objectID),
                                              [this, objectID](bool on) { setIncluded(objectID, on); }));
    }
    members->addWidget(rowDivider());
    layout->addLayout(members);
    return question;
}

QWidget *MatchGroupDetailView::whyItAsks(const MatchGroup &group)
{
    auto *why = new QWidget;
    why->setObjectName(QStringLiteral("whyItAsks"));
    auto *layout = new QVBoxLayout(why);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *heading = wrappedLabel(AppText::tr("Why Wenlo asks"), QStringLiteral("whyHeading"));
    heading->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
    setForeground(heading, Foreground::secondary);
    layout->addWidget(heading);
    // The returned list lives until the loop ends, so each text can be moved out of it. The shared
    // values come before the remaining reasons.
    for (StyledText &text : sharedValueTexts(group))
        layout->addWidget(evidenceLine(std::move(text), QStringLiteral("sharedValue")));
    for (const QString &reason : shownReasons(group))
        layout->addWidget(evidenceLine({StyledRun {reason, false}}, QStringLiteral("reason")));
    return why;
}

// Makes both buttons and stores them in the members that updateButtons() and the Return key use,
// so it may be called only once for each build. For a pair the buttons go into the frame shared
// with the other decision pages, for a list into a plain row that fits beside the heading.
QWidget *MatchGroupDetailView::decisionRow(bool pair)
{
    m_keepApart = new QPushButton(pair ? AppText::tr("Not the same") : AppText::tr("None are the same"));
    m_keepApart->setObjectName(QStringLiteral("keepApart"));
    m_keepApart->setAutoDefault(false);
    connect(m_keepApart, &QPushButton::clicked, this, &MatchGroupDetailView::keepApart);
    m_combine = new AccentButton(QString(), nullptr, false);
    m_combine->setObjectName(QStringLiteral("combine"));
    m_combine->setAutoDefault(false);
    connect(m_combine, &QPushButton::clicked, this, &MatchGroupDetailView::combine);
    if (pair)
        return decisionButtons(m_keepApart, m_combine);
    auto *buttons = new QWidget;
    buttons->setObjectName(QStringLiteral("decisionButtons"));
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_keepApart, 0, Qt::AlignVCenter);
    row->addWidget(m_combine, 0, Qt::AlignVCenter);
    return buttons;
}

// Without the admin right this is one sentence, and neither the buttons nor the note field exist.
// The code that uses them therefore checks for null.
QWidget *MatchGroupDetailView::pairDecision()
{
    if (!m_shownAdmin) {
        auto *only = wrappedLabel(AppText::tr("An admin decides this."), QStringLiteral("adminDecides"));
        setForeground(only, Foreground::secondary);
        return only;
    }
    auto *decision = new QWidget;
    decision->setObjectName(QStringLiteral("pairDecision"));
    auto *layout = new QVBoxLayout(decision);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    m_noteField = new QPlainTextEdit(decision);
    m_noteField->setObjectName(QStringLiteral("note"));
    m_noteField->setPlaceholderText(AppText::tr("Note (optional)"));
    m_noteField->setAccessibleName(AppText::tr("Note (optional)"));
    m_noteField->setTabChangesFocus(true);
    // Puts back what was typed before a rebuild. The signal is connected further down, so this
    // doesn't count as a change by the user.
    m_noteField->setPlainText(m_note);
    pressOnReturnIn(m_noteField, [this] { return m_combine; });
    // One line to begin with, growing to three.
    const auto fit = [field = m_noteField] {
        // Five lines count as three for the height, and the scroll bar may then appear; an empty
        // note is one line high.
        const int lines = qBound(1, field->document()->lineCount(), 3);
        const QMargins margins = field->contentsMargins();
        const int height = lines * field->fontMetrics().lineSpacing() + int(2 * field->document()->documentMargin())
            + margins.top() + margins.bottom();
        field->setFixedHeight(height);
        field->setVerticalScrollBarPolicy(field->document()->lineCount() > 3 ? Qt::ScrollBarAsNeeded
                                                                             : Qt::ScrollBarAlwaysOff);
    };
    // The text is copied into m_note at each change, because the field itself goes away with the
    // next rebuild.
    connect(m_noteField, &QPlainTextEdit::textChanged, this, [this, fit] {
        m_note = m_noteField->toPlainText();
        fit();
    });
    // The text was set before the connection, so a restored note of several lines gets its height
    // only here.
    fit();
    layout->addWidget(m_noteField);

    layout->addWidget(decisionRow(true));

    auto *explanation = wrappedLabel(AppText::tr("Combining keeps every system's record; you can separate them again "
                                                 "later. Wenlo won't ask about the same pair twice."),
                                     QStringLiteral("pairExplanation"));
    explanation->setFont(brandFont(TextStyle::caption));
    setForeground(explanation, Foreground::secondary);
    layout->addWidget(explanation);
    return decision;
}

// Changes the set and the buttons only. The box already shows its new state, so no rebuild is
// needed.
void MatchGroupDetailView::setIncluded(const QUuid &objectID, bool included)
{
    setTicked(m_apart, objectID, included);
    updateButtons();
}

// With four members, all ticked, the button says "Combine all 4"; with one unticked, "Combine 3";
// with three unticked, "Combine 1", and it is disabled because combining takes at least two. A
// pair has a fixed label, as it has no boxes to count.
void MatchGroupDetailView::updateButtons()
{
    if (!m_combine || !m_keepApart)
        return;
    const std::optional<MatchGroup> shown = group();
    const qsizetype members = shown ? shown->members.size() : 0;
    const qsizetype included = includedIDs().size();
    if (members == 2)
        m_combine->setText(AppText::tr("Same, combine them"));
    else if (included == members)
        m_combine->setText(AppText::tr("Combine all %1").arg(included));
    else
        m_combine->setText(AppText::tr("Combine %1").arg(included));
    m_combine->setEnabled(!m_isDeciding && included >= 2);
    // A group without members has nothing to keep apart.
    m_keepApart->setEnabled(!m_isDeciding && members > 0);
}

// The ticks play no part here: all members go into the list of those kept apart, and nothing is
// combined.
void MatchGroupDetailView::keepApart()
{
    const std::optional<MatchGroup> shown = group();
    if (!shown || shown->members.isEmpty())
        return;
    QList<QUuid> all;
    for (const BusinessObjectSummary &summary : shown->memberSummaries())
        all.append(summary.id);
    decide({}, all);
}

// With A, B, C and D and only C unticked, this sends A, B, D to be combined and C to be kept
// apart. The size is checked again because the method is public and can be called without the
// button.
void MatchGroupDetailView::combine()
{
    const std::optional<MatchGroup> shown = group();
    const QList<QUuid> included = includedIDs();
    if (!shown || included.size() < 2)
        return;
    // Goes through the group's present members instead of sending m_apart as it is, since the set
    // may still hold ids of members that have left the group.
    QList<QUuid> apart;
    for (const BusinessObjectSummary &summary : shown->memberSummaries())
        if (m_apart.contains(summary.id))
            apart.append(summary.id);
    decide(included, apart);
}

void MatchGroupDetailView::decide(QList<QUuid> combine, QList<QUuid> apart)
{
    // One decision at a time, however often the button or Return is pressed.
    if (m_isDeciding || !m_env.app)
        return;
    // Set before sending, so the buttons are disabled and a second call is refused from the start.
    setDeciding(true);
    sendMatchDecisions(m_env.app, this, {MatchGroupDecision {std::move(combine), std::move(apart)}},
                       m_note.trimmed(), [this](bool succeeded) {
                           // A failure keeps the note and the ticks for another try.
                           if (succeeded) {
                               // The stored note is cleared on its own as well, because a rebuild
                               // may have removed the field by now, for instance when the decided
                               // group has left the model.
                               m_note.clear();
                               if (m_noteField)
                                   m_noteField->clear();
                           }
                           // Runs after success and after failure alike; otherwise the page could
                           // not send another decision.
                           setDeciding(false);
                       });
}

// The flag is changed only here, so the buttons follow it each time.
void MatchGroupDetailView::setDeciding(bool deciding)
{
    m_isDeciding = deciding;
    updateButtons();
}

} // namespace wenlo
