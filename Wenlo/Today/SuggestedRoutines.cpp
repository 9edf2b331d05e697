/*
 * Builds Today's list of suggested drafts, capped at maxRows, and turns a click on a row into
 * navigation or an accept request. A row is handed two callbacks by the section and does not touch
 * the model itself; the section routes them to open() and accept(). Accepting runs through
 * ItemRequests, whose blockedChanged signal comes back to enable or disable the matching button. A
 * change of the account's role swaps each row's trailing widget in place, after which the blocked
 * state is applied again because the button is new.
 */
#include "Today/SuggestedRoutines.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Today/TodayRows.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Guidance/SidebarItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The row's text and the space after it: one area that opens the draft.
class OpenArea final : public QWidget
{
public:
    OpenArea(std::function<void()> open, QWidget *parent)
        : QWidget(parent)
        , m_open(std::move(open))
    {
        setObjectName(QStringLiteral("openSuggestion"));
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Acts on release inside the area, as a button does, so a press dragged off the row opens
        // nothing. position() and rect() are both in this widget's coordinates.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_open)
            m_open();
    }
    // QWidget ignores a press by default and hands it to the parent; accepting it ends that here.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    std::function<void()> m_open;
};

} // namespace

SuggestionRow::SuggestionRow(Draft draft, bool canAccept, std::function<void()> open, std::function<void()> accept,
                             QWidget *parent)
    : QWidget(parent)
    , m_draft(std::move(draft))
{
    setObjectName(QStringLiteral("suggestionRow"));
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 12, 0, 12);
    line->setSpacing(24);
    auto *area = new OpenArea(std::move(open), this);
    auto *label = new QHBoxLayout(area);
    label->setContentsMargins(0, 0, 0, 0);
    label->setSpacing(12);
    QWidget *text = itemTextBlock(m_draft.title, m_draft.rationale, 2, 2, area);
    // Presses on the labels fall through to the block, a plain QWidget that passes them up to the
    // area.
    for (QWidget *child : text->findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->addWidget(text, 1);
    label->addSpacing(8);
    line->addWidget(area, 1);
    m_line = line;
    m_acceptAction = std::move(accept);
    // m_line must be set by now, because setCanAccept() adds the trailing widget to it.
    setCanAccept(canAccept);
}

void SuggestionRow::setCanAccept(bool canAccept)
{
    // m_accept is non-null exactly while the button is shown, so it doubles as the current state.
    // The m_trailing test lets the first call through: for a viewer, false and a null m_accept
    // already agree, yet no chevron exists.
    if (m_trailing && canAccept == (m_accept != nullptr))
        return;
    // Deleting the widget also takes it out of the line's layout. m_accept may point to this same
    // object, so it is cleared next.
    delete m_trailing;
    m_accept = nullptr;
    if (canAccept) {
        m_accept = new QPushButton(AppText::tr("Accept"), this);
        m_accept->setObjectName(QStringLiteral("acceptSuggestion"));
        connect(m_accept, &QPushButton::clicked, this, [this] {
            if (m_acceptAction)
                m_acceptAction();
        });
        m_trailing = m_accept;
    } else {
        auto *chevron = new QLabel(this);
        chevron->setObjectName(QStringLiteral("suggestionChevron"));
        setToneSymbol(chevron, QStringLiteral("chevron.right"), 10, Foreground::tertiary);
        m_trailing = chevron;
    }
    m_line->addWidget(m_trailing);
}

SuggestedRoutines::SuggestedRoutines(Environment env, QList<Draft> drafts, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(env))
    , m_accepts(new ItemRequests(
          m_env.app,
          [](AppModel &app, QUuid id) -> QCoro::Task<> { co_await app.acceptDraft(id, DraftEdits {}, QString()); },
          this))
{
    setObjectName(QStringLiteral("suggestedRoutines"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeDivider(this));
    column->addSpacing(32);
    column->addWidget(new SectionLabel(AppText::tr("Suggested routines"), this));
    column->addSpacing(6);

    const bool canAccept = this->canAccept();
    // Seven drafts give four rows, two give two.
    for (qsizetype i = 0; i < std::min<qsizetype>(drafts.size(), maxRows); ++i) {
        // Copied for the callbacks, which outlive the drafts parameter.
        const QUuid id = drafts[i].id;
        if (i > 0)
            column->addWidget(makeDivider(this));
        auto *row = new SuggestionRow(drafts[i], canAccept, [this, id] { open(id); }, [this, id] { accept(id); }, this);
        m_rows.append(row);
        column->addWidget(row);
    }
    connect(m_accepts, &ItemRequests::blockedChanged, this, [this](const QUuid &id) {
        for (SuggestionRow *row : std::as_const(m_rows))
            if (row->draft().id == id && row->acceptButton()) {
                QPushButton *accept = row->acceptButton();
                // A disabled focused button hands focus on, and the page
                // would scroll to whatever takes it: the section keeps it.
                if (accept->hasFocus() && m_accepts->isBlocked(id))
                    setFocus(Qt::OtherFocusReason);
                accept->setEnabled(!m_accepts->isBlocked(id));
            }
    });
    // A change of role while the page is shown gives or takes "Accept".
    if (m_env.app)
        connect(m_env.app, &AppModel::phaseChanged, this, &SuggestedRoutines::followRole);
}

bool SuggestedRoutines::canAccept() const
{
    // A missing model or account counts as unable to accept.
    const std::optional<Account> account = m_env.app ? m_env.app->account() : std::nullopt;
    return account && account->role != Role::viewer;
}

void SuggestedRoutines::followRole()
{
    const bool canAccept = this->canAccept();
    for (SuggestionRow *row : std::as_const(m_rows)) {
        // A row already in the right form returns early and keeps its button. A new button starts
        // enabled, so it must be disabled again for an id that is still blocked.
        row->setCanAccept(canAccept);
        if (row->acceptButton())
            row->acceptButton()->setEnabled(!m_accepts->isBlocked(row->draft().id));
    }
}

void SuggestedRoutines::open(const QUuid &draftID)
{
    if (!m_env.app)
        return;
    // Opening Review clears the selected draft, so the draft comes second.
    m_env.app->openReview(ReviewTab::drafts);
    m_env.app->setSelectedDraftID(draftID);
}

void SuggestedRoutines::accept(const QUuid &draftID)
{
    // The result can be dropped, since the button follows blockedChanged.
    m_accepts->start(draftID);
}

} // namespace wenlo
