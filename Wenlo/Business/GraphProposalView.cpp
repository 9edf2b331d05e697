/*
 * Shows one graph proposal, looked up by id in the model whenever it is needed, and sends the
 * accept or reject choice back to the model. The constructor and the graphProposalsChanged signal
 * both lead to follow(), which builds the question page once while the proposal exists and turns
 * to the "Decided" state when it doesn't. The buttons, Return on the page and Return in the note
 * all end in decide(), where m_isDeciding holds back a second decision until the first has ended.
 * refreshDecision() turns that flag and the account's rights into what is visible and enabled.
 */
#include "GraphProposalView.h"

#include "Business/MemberDetails.h"
#include "Business/MergeQuestion.h"
#include "Business/RelationQuestion.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtMath>

namespace wenlo {

namespace {

// The keypad modifier is not among those refused, so Enter on the number pad counts as Return.
// Shift+Return doesn't count and stays with the text field.
bool isReturn(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

QLabel *secondaryLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Without this the label would guess the format, and a text with markup in it could be shown
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    setForeground(label, Foreground::secondary);
    return label;
}

// One reason, after the symbol of who proposed it.
QWidget *reasonLine(const QString &text, bool byAgent, QWidget *parent)
{
    auto *line = new QWidget(parent);
    line->setObjectName(QStringLiteral("proposalReason"));
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *symbol = new QLabel(line);
    setToneSymbol(symbol, byAgent ? QStringLiteral("sparkles") : QStringLiteral("link"), 14, Foreground::primary);
    row->addWidget(symbol, 0, Qt::AlignTop);
    auto *label = new QLabel(text, line);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    return line;
}

} // namespace

GraphProposalDetailView::GraphProposalDetailView(Environment environment, QUuid id, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_id(id)
{
    setObjectName(QStringLiteral("detail-graph-proposal"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    AppModel *app = m_env.app;
    connect(app, &AppModel::graphProposalsChanged, this, &GraphProposalDetailView::follow);
    // A new phase can bring another account or role, so the right to decide is worked out again.
    connect(app, &AppModel::phaseChanged, this, &GraphProposalDetailView::refreshDecision);
    // Comes last because follow() adds its pages to m_stack, which has to exist by then.
    follow();
}

// Returns a copy, so what the caller holds stays valid when the model's list changes. No match
// means the model doesn't hold the proposal now, and follow() and decide() both treat that as
// nothing left to decide.
std::optional<GraphProposal> GraphProposalDetailView::proposal() const
{
    for (const GraphProposal &each : m_env.app->graphProposals()) {
        if (each.id == m_id)
            return each;
    }
    return std::nullopt;
}

// A merge needs an admin or the owner. A relation can be decided by an account with any role but
// viewer, and by nobody while no account is there.
bool GraphProposalDetailView::mayDecide(const AppModel &app, GraphProposal::Kind kind)
{
    if (kind == GraphProposal::Kind::merge)
        return app.isAdminOrOwner();
    const std::optional<Account> account = app.account();
    return account && account->role != Role::viewer;
}

// The page is built on the first call that finds the proposal; later calls only choose which of
// the two widgets the stack shows. The "Decided" state is also made once, when first needed, and a
// proposal that comes back gets its page shown again.
void GraphProposalDetailView::follow()
{
    const std::optional<GraphProposal> found = proposal();
    if (found && !m_page) {
        buildPage(*found);
    } else if (!found) {
        if (!m_decided) {
            m_decided = new UnavailableState(QStringLiteral("checkmark.circle"), AppText::tr("Decided"),
                AppText::tr("Choose another suggestion to review it."), m_stack);
            m_decided->setObjectName(QStringLiteral("proposalDecided"));
            m_stack->addWidget(m_decided);
        }
        m_stack->setCurrentWidget(m_decided);
        return;
    }
    m_stack->setCurrentWidget(m_page);
}

void GraphProposalDetailView::buildPage(const GraphProposal &proposal)
{
    // Kept apart from the proposal because refreshDecision() and decide() need the kind later, and
    // refreshDecision() may run when the model no longer has the proposal.
    m_kind = proposal.kind;
    const bool isMerge = proposal.kind == GraphProposal::Kind::merge;
    setWindowTitle(isMerge ? AppText::tr("Same thing?") : AppText::tr("New relation"));

    // The decision pages' frame, whose side margins give way on a narrow page.
    QVBoxLayout *items = nullptr;
    // decisionPage() sets items to the column's layout. The layout's parent widget is the column
    // itself, which becomes the parent of what is built below.
    QWidget *scroll = decisionPage(items, 28);
    scroll->setObjectName(QStringLiteral("proposalScroll"));
    QWidget *page = items->parentWidget();
    page->setObjectName(QStringLiteral("proposalColumn"));

    if (isMerge)
        items->addWidget(new MergeQuestion(m_env, proposal.a, proposal.b, page));
    else
        items->addWidget(new RelationQuestion(m_env, proposal, page));

    auto *why = new QWidget(page);
    why->setObjectName(QStringLiteral("proposalWhy"));
    auto *whyLines = new QVBoxLayout(why);
    whyLines->setContentsMargins(0, 0, 0, 0);
    whyLines->setSpacing(8);
    QLabel *heading = secondaryLabel(AppText::tr("Why Wenlo asks"), why);
    heading->setFont(brandFont(TextStyle::subheadline, QFont::DemiBold));
    whyLines->addWidget(heading);
    for (const QString &reason : proposal.reasons)
        whyLines->addWidget(reasonLine(reason, proposal.byAgent, why));
    // An empty rationale gets no line, as otherwise a bare pair of quotation marks would show.
    if (!proposal.rationale.isEmpty()) {
        QLabel *rationale = secondaryLabel(QStringLiteral("“") + proposal.rationale + QStringLiteral("”"), why);
        rationale->setObjectName(QStringLiteral("proposalRationale"));
        whyLines->addWidget(rationale);
    }
    items->addWidget(why);

    m_adminDecides = secondaryLabel(AppText::tr("An admin decides this."), page);
    m_adminDecides->setObjectName(QStringLiteral("adminDecides"));
    items->addWidget(m_adminDecides);

    // The note, the buttons and the explanation share this container, so refreshDecision() can
    // hide all of them with one call and show the admin sentence instead.
    m_decision = new QWidget(page);
    m_decision->setObjectName(QStringLiteral("proposalDecision"));
    auto *decision = new QVBoxLayout(m_decision);
    decision->setContentsMargins(0, 0, 0, 0);
    decision->setSpacing(10);
    m_note = new QPlainTextEdit(m_decision);
    m_note->setObjectName(QStringLiteral("proposalNote"));
    m_note->setPlaceholderText(AppText::tr("Note (optional)"));
    m_note->setAccessibleName(AppText::tr("Note (optional)"));
    // Tab moves on to the buttons instead of putting a tab character into the note.
    m_note->setTabChangesFocus(true);
    // A text edit handles Return itself, so the page's keyPressEvent() would not see it; the
    // filter gets it first.
    m_note->installEventFilter(this);
    // From one line up to three, then it scrolls.
    auto fitNote = [note = m_note] {
        // For five lines, qBound gives 3, so the field is three line spacings high plus the frame,
        // and the scroll bar may appear. For an empty note it is one line high without a scroll
        // bar.
        const int lines = note->document()->lineCount();
        const QMargins margins = note->contentsMargins();
        const int frame = 2 * (note->frameWidth() + qCeil(note->document()->documentMargin())) + margins.top()
            + margins.bottom() + 2;
        note->setVerticalScrollBarPolicy(lines > 3 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        note->setFixedHeight(qBound(1, lines, 3) * note->fontMetrics().lineSpacing() + frame);
    };
    // The note is also the connection's context, so the pointer held by fitNote is not used after
    // the note is gone.
    connect(m_note, &QPlainTextEdit::textChanged, m_note, fitNote);
    // No text change has happened yet, so the first height has to be set by hand.
    fitNote();
    decision->addWidget(m_note);

    // The first title belongs to the reject button, the second to the accept button. Those of a
    // relation depend on which relation is proposed.
    const std::pair<QString, QString> titles = isMerge
        ? std::pair {AppText::tr("Not the same"), AppText::tr("Same, combine them")}
        : relationDecisionTitles(relationKind(proposal));
    m_reject = new QPushButton(titles.first);
    m_reject->setObjectName(QStringLiteral("rejectProposal"));
    // Keeps a surrounding dialog from making this button its default; Return is handled by the
    // page, and it accepts.
    m_reject->setAutoDefault(false);
    m_accept = new AccentButton(titles.second, nullptr, false);
    m_accept->setObjectName(QStringLiteral("acceptProposal"));
    m_accept->setAutoDefault(false);
    decision->addWidget(decisionButtons(m_reject, m_accept));
    connect(m_reject, &QPushButton::clicked, this, [this] { decide(false); });
    connect(m_accept, &QPushButton::clicked, this, [this] { decide(true); });

    QLabel *explanation = secondaryLabel(isMerge
            ? AppText::tr("Combining keeps every system's record; you can separate them again later. Wenlo won't "
                          "ask about the same pair twice.")
            : AppText::tr("Nothing changes in your tools, and you can end it later. Wenlo won't suggest the same "
                          "pair again."),
        m_decision);
    explanation->setFont(brandFont(TextStyle::caption));
    decision->addWidget(explanation);
    items->addWidget(m_decision);
    items->addStretch(1);

    // m_page is set only when the page is complete, and follow() takes it as the sign that nothing
    // needs building.
    m_page = scroll;
    m_stack->addWidget(m_page);
    refreshDecision();
}

// May be called by phaseChanged before a page was ever built, hence the early return. The decision
// and the admin sentence are shown in turn, never both; while a decision is on its way the buttons
// stay in place but are disabled.
void GraphProposalDetailView::refreshDecision()
{
    if (!m_decision)
        return;
    const bool may = mayDecide(*m_env.app, m_kind);
    m_decision->setVisible(may);
    m_adminDecides->setVisible(!may);
    m_reject->setEnabled(!m_isDeciding);
    m_accept->setEnabled(!m_isDeciding);
}

void GraphProposalDetailView::decide(bool accept)
{
    // One decision at a time: a second click or Return while the first is
    // on its way would decide the same proposal again.
    if (m_isDeciding || !m_decision || !mayDecide(*m_env.app, m_kind) || !proposal())
        return;
    m_isDeciding = true;
    refreshDecision();
    // Both pointers turn null when their object is destroyed, so after the wait the coroutine can
    // tell whether there is still a page to update. The id and the note are copied for the same
    // reason.
    const QPointer<GraphProposalDetailView> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QUuid id = m_id;
    const QString note = m_note->toPlainText().trimmed();
    // Not bound to the page: the decision ends even when the page has gone.
    app->perform([self, app, id, note, accept]() -> QCoro::Task<> {
        try {
            co_await app->decideGraphProposal(id, accept, note);
        } catch (...) {
            // After a failure the buttons work again and the note keeps its text for another try.
            // The exception is thrown on so that the task run by perform() still ends as failed.
            if (self) {
                self->m_isDeciding = false;
                self->refreshDecision();
            }
            throw;
        }
        if (self) {
            self->m_note->clear();
            self->m_isDeciding = false;
            self->refreshDecision();
        }
    });
}

void GraphProposalDetailView::keyPressEvent(QKeyEvent *event)
{
    // isVisible() is false when the account may not decide and when the stack shows the "Decided"
    // state, so in both cases Return goes on to the base class.
    if (isReturn(event) && m_decision && m_decision->isVisible()) {
        decide(true);
        return;
    }
    QWidget::keyPressEvent(event);
}

bool GraphProposalDetailView::eventFilter(QObject *watched, QEvent *event)
{
    // Return in the note decides, as it does anywhere on the page; Shift+Return breaks the line.
    if (watched == m_note && event->type() == QEvent::KeyPress && isReturn(static_cast<QKeyEvent *>(event))) {
        decide(true);
        // Returning true keeps the key from the note, which would otherwise also insert a line
        // break.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace wenlo
