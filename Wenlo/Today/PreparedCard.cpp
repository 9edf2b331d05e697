/*
 * Lists one group of prepared items as rows that can be sent to Review, with actions also offering
 * a dismissal. The constructor picks the header by whether the group belongs to a routine, then
 * passes the actions, drafts and questions through addRow() in that order. Review clicks go to the
 * app model's selection. Dismissals go through a shared request object, whose blockedChanged
 * signal switches the matching button off and on again.
 */
#include "Today/PreparedCard.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Today/TodayRows.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

// The request object has to exist before the rows, because addRow() asks it whether an item is
// blocked. As a child of the card it is destroyed with it.
PreparedCard::PreparedCard(Environment env, TodayDigest::Prepared group, QWidget *parent)
    : CardView(12, parent)
    , m_env(std::move(env))
    , m_group(std::move(group))
    , m_dismissals(new ItemRequests(
          m_env.app, [](AppModel &app, QUuid id) { return app.dismissAction(id); }, this))
{
    setObjectName(QStringLiteral("preparedCard"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);

    const bool fromConversations = !m_group.routineID.has_value();
    auto *header = new QHBoxLayout;
    header->setSpacing(6);
    auto *symbol = new QLabel(this);
    symbol->setObjectName(QStringLiteral("preparedSymbol"));
    const QString symbolName = fromConversations ? QStringLiteral("bubble.left") : QStringLiteral("clock.arrow.circlepath");
    symbol->setProperty("symbol", symbolName);
    setToneSymbol(symbol, symbolName, 13);
    header->addWidget(symbol);
    auto *title = new QLabel(fromConversations ? AppText::tr("From your conversations") : m_group.title, this);
    title->setObjectName(QStringLiteral("preparedTitle"));
    title->setTextFormat(Qt::PlainText);
    title->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
    header->addWidget(title, 1);
    column->addLayout(header);

    // Only actions pass true and get a Dismiss button, matching the request object, which knows
    // only how to dismiss an action.
    for (const ActionProposal &action : std::as_const(m_group.actions))
        addRow(QStringLiteral("envelope"), action.title(), actionDetail(action), ReviewTab::actions, action.id, true);
    for (const Draft &draft : std::as_const(m_group.drafts))
        addRow(QStringLiteral("doc.badge.plus"), draft.title, draft.rationale, ReviewTab::drafts, draft.id, false);
    for (const OpenQuestion &question : std::as_const(m_group.questions))
        addRow(QStringLiteral("questionmark.circle"), question.question, {}, ReviewTab::questions, question.id, false);

    connect(m_dismissals, &ItemRequests::blockedChanged, this, [this](const QUuid &id) {
        // An id without a button here gives null and is skipped.
        if (QAbstractButton *button = m_dismissButtons.value(id)) {
            // A disabled focused button hands focus on, and the page would
            // scroll to whatever takes it: the card keeps it.
            if (button->hasFocus() && m_dismissals->isBlocked(id))
                setFocus(Qt::OtherFocusReason);
            button->setEnabled(!m_dismissals->isBlocked(id));
        }
    });
}

QString PreparedCard::actionDetail(const ActionProposal &action)
{
    // A failure takes precedence over the usual description, so the row says why the action is
    // still waiting.
    if (!action.error.isEmpty())
        return AppText::tr("Couldn't be saved: %1").arg(action.error);
    const EmailPreview *email = action.content.asEmail();
    // Actions that aren't emails, and emails without a recipient, show just their kind. With two
    // recipients, only the first is named.
    if (!email || email->to.isEmpty())
        return action.kindLabel();
    return AppText::tr("%1 to %2").arg(action.kindLabel(), email->to.first());
}

void PreparedCard::addRow(const QString &symbol, const QString &title, const QString &detail, ReviewTab tab,
                          const QUuid &id, bool dismissable)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("preparedRow"));
    row->setProperty("itemID", id);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    line->addWidget(itemSymbol(symbol, row), 0, Qt::AlignTop);
    line->addWidget(itemTextBlock(title, detail, 1, 2, row), 1);
    if (dismissable) {
        auto *dismiss = new QPushButton(AppText::tr("Dismiss"), row);
        dismiss->setObjectName(QStringLiteral("dismissPrepared"));
        dismiss->setFlat(true);
        setForeground(dismiss, Foreground::secondary);
        // Starts the button in the state that the blockedChanged handler keeps up to date
        // afterwards.
        dismiss->setEnabled(!m_dismissals->isBlocked(id));
        // The explicit this-> is needed because the local button has the same name as the method;
        // the review button below is the same case. The id is copied, since the reference ends
        // with this call.
        connect(dismiss, &QPushButton::clicked, this, [this, id] { this->dismiss(id); });
        m_dismissButtons.insert(id, dismiss);
        line->addWidget(dismiss, 0, Qt::AlignTop);
    }
    auto *review = new QPushButton(AppText::tr("Review", "a button"), row);
    review->setObjectName(QStringLiteral("reviewPrepared"));
    review->setFont(brandFont(TextStyle::callout));
    connect(review, &QPushButton::clicked, this, [this, tab, id] { this->review(tab, id); });
    line->addWidget(review, 0, Qt::AlignTop);
    layout()->addWidget(row);
}

void PreparedCard::review(ReviewTab tab, const QUuid &id)
{
    AppModel *app = m_env.app;
    if (!app)
        return;
    // Opening Review clears the selected ids, so the id comes second.
    app->openReview(tab);
    // Each kind of item has its own selected id in the app model. Another tab is just opened, with
    // nothing selected in it.
    switch (tab) {
    case ReviewTab::actions:
        app->setSelectedActionID(id);
        break;
    case ReviewTab::drafts:
        app->setSelectedDraftID(id);
        break;
    case ReviewTab::questions:
        app->setSelectedQuestionID(id);
        break;
    default:
        break;
    }
}

void PreparedCard::dismiss(const QUuid &actionID)
{
    // The row isn't removed here; what this card does in response is limited to the button's
    // state.
    m_dismissals->start(actionID);
}

} // namespace wenlo
