/*
 * Builds the list of action proposals and the page for one of them. The list takes its rows from
 * the app model and schedules new ones when the model's actions change; the page loads its own
 * copy by ID. The page's state is in m_action, m_error and m_isDismissing: the load and the
 * dismissal change these fields and then call refresh(), which alone decides what is visible.
 * showLoaded() has to build the content before refresh() can switch to it.
 */
#include "ActionsView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Failure.h"
#include "Common/FreshTimes.h"
#include "Common/ReviewRow.h"
#include "Common/SelectableList.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Conversation/Cards.h"
#include "Conversation/EmailDraftCard.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Formatting.h"
#include "Common/PageScroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// A symbol before a wrapping line of text, both in one colour.
QWidget *symbolLine(const QString &name, const QString &symbol, const QColor &color, const QString &text,
    QLabel **label, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *icon = new QLabel(row);
    icon->setObjectName(name + QStringLiteral("Symbol"));
    icon->setPixmap(symbolIcon(symbol, color).pixmap(14, 14));
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto *line = new QLabel(text, row);
    line->setObjectName(name + QStringLiteral("Text"));
    // Plain text, since the line can carry error messages that must show as written and not as
    // markup.
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    line->setFont(brandFont(TextStyle::callout));
    QPalette tinted = line->palette();
    tinted.setColor(QPalette::WindowText, color);
    line->setPalette(tinted);
    layout->addWidget(line, 1);
    // A caller that changes the text later asks for the label, as the error line does; the
    // last-failure line passes null.
    if (label)
        *label = line;
    return row;
}

} // namespace

// MARK: ActionListView

ActionListView::ActionListView(Environment environment, QWidget *parent)
    : ReviewList(environment, [app = environment.app] { return app->selectedActionID(); },
          [app = environment.app](std::optional<QUuid> id) { app->setSelectedActionID(id); },
          QStringLiteral("refreshActions"), [app = environment.app] { app->refreshActions(); }, parent)
{
    setObjectName(QStringLiteral("actionList"));
    AppModel *app = m_env.app;
    // A changed list schedules new rows, while a changed selection only updates the column.
    connect(app, &AppModel::actionsChanged, this, &ActionListView::scheduleRows);
    connect(app, &AppModel::selectedActionIDChanged, column(), &SelectableColumn::selectionChanged);
    // The model may hold actions already, and no signal would announce those.
    buildRows();
}

QString ActionListView::detail(const ActionProposal &action, const AppModel &app)
{
    const Clock &clock = *app.options().clock;
    const QString age = format::relativeDate(action.createdAt, clock.now(), clock.timeZone(), QLocale());
    // Kind K, first recipient R and age A give "K to R · A"; without a recipient it is "K · A".
    // All three go into one arg() call, so a %2 inside a recipient is not taken for a placeholder.
    const EmailPreview *email = action.content.asEmail();
    if (email && !email->to.isEmpty())
        return AppText::tr("%1 to %2 · %3").arg(action.kindLabel(), email->to.first(), age);
    return action.kindLabel() + QStringLiteral(" · ") + age;
}

void ActionListView::fillRows()
{
    const AppModel &app = *m_env.app;
    for (const ActionProposal &action : app.actions()) {
        auto *row = new ReviewRow(action.title(), detail(action, app), action.isPrivate, 1);
        // The age goes stale while the row is shown, so the text is worked out again from a copy
        // of the action, which stays valid when the model's list is replaced.
        refreshTextWhileShown(row->detailLabel(), [action, app = &app] { return detail(action, *app); });
        column()->addRow(action.id, row, action.rationale.isEmpty() ? action.title() : action.rationale);
    }
}

// MARK: ActionDetailView

ActionDetailView::ActionDetailView(Environment environment, QUuid id, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_id(id)
{
    setObjectName(QStringLiteral("actionDetail"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The toolbar: the proposal's title, and its item at the trailing side.
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("actionToolbar"));
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(24, 6, 8, 6);
    bar->setSpacing(4);
    m_title = new QLabel(m_toolbar);
    m_title->setObjectName(QStringLiteral("actionTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(brandFont(TextStyle::headline));
    // The ignored width lets a long title be cut off instead of forcing the page to grow wider.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_title, 1);
    m_dismiss = makeLabeledToolbarButton(AppText::tr("Dismiss"), QStringLiteral("xmark"), m_toolbar);
    m_dismiss->setObjectName(QStringLiteral("dismissAction"));
    m_dismiss->setAutoRaise(true);
    m_dismiss->setToolTip(AppText::tr("Set it aside without doing it"));
    bar->addWidget(m_dismiss);
    column->addWidget(m_toolbar);
    connect(m_dismiss, &QToolButton::clicked, this, &ActionDetailView::dismiss);

    m_stack = new QStackedWidget(this);
    m_spinner = new Spinner(m_stack);
    m_spinner->setObjectName(QStringLiteral("actionLoading"));
    m_stack->addWidget(m_spinner);
    column->addWidget(m_stack, 1);

    // refresh() runs first, so the page shows the spinner and no toolbar while load() waits.
    refresh();
    load();
}

ActionDetailView::~ActionDetailView()
{
    // Asks a load still running to stop; its own stop check and the guarded pointer then keep it
    // away from the destroyed view.
    if (m_loading)
        m_loading->cancel();
}

void ActionDetailView::load()
{
    // The task takes guarded pointers and a copy of the ID, since the view and the model can both
    // go away while it is suspended.
    const QPointer<ActionDetailView> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QUuid id = m_id;
    m_loading = TaskHandle::start([self, app, id](std::stop_token stop) -> QCoro::Task<> {
        if (!app)
            co_return;
        std::optional<ActionProposal> loaded;
        std::optional<QString> failure;
        try {
            ActionProposal answer = co_await app->loadAction(id);
            loaded = std::move(answer);
        } catch (...) {
            failure = failureText(std::current_exception());
        }
        // Checked after the wait, because everything from here on touches the view.
        if (stop.stop_requested() || !self)
            co_return;
        if (loaded) {
            // Stored first, because showLoaded() reads the proposal from m_action.
            self->m_action = std::move(loaded);
            self->showLoaded();
        } else if (failure) {
            self->m_error = failure;
        }
        self->refresh();
    });
}

// Builds the page from the loaded proposal: rationale, last failure, e-mail card, error line. It
// needs m_action to be set, and leaves m_scroll, m_errorLine and m_errorText for refresh() to use.
void ActionDetailView::showLoaded()
{
    const ActionProposal &action = *m_action;
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("actionScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    auto *centre = new QHBoxLayout(body);
    centre->setContentsMargins(0, 0, 0, 0);
    auto *page = new QWidget(body);
    page->setObjectName(QStringLiteral("actionColumn"));
    page->setMaximumWidth(720);
    auto *items = new QVBoxLayout(page);
    items->setContentsMargins(24, 24, 24, 24);
    items->setSpacing(16);
    // The stretches centre the column once it has reached its maximum: a body 1000 wide leaves 280
    // beside the 720, so 140 on each side.
    centre->addStretch(0);
    centre->addWidget(page, 1);
    centre->addStretch(0);

    if (!action.rationale.isEmpty()) {
        auto *rationale = new QLabel(action.rationale, page);
        rationale->setObjectName(QStringLiteral("actionRationale"));
        rationale->setTextFormat(Qt::PlainText);
        rationale->setWordWrap(true);
        rationale->setTextInteractionFlags(Qt::TextSelectableByMouse);
        setForeground(rationale, Foreground::secondary);
        items->addWidget(rationale);
    }
    if (!action.error.isEmpty())
        items->addWidget(symbolLine(QStringLiteral("actionLastFailure"), QStringLiteral("exclamationmark.triangle"),
            systemOrange(), AppText::tr("Last attempt failed: %1").arg(action.error), nullptr, page));
    // For content that is no e-mail asEmail() gives null, and the page does without a card.
    if (const EmailPreview *email = action.content.asEmail()) {
        const ConversationContext context {m_env.app, m_env.conversation, m_env.links, {}};
        items->addWidget(new EmailDraftCard(context, *email, page));
    }
    // Built empty; refresh() fills and shows it when a dismissal has failed.
    m_errorLine = symbolLine(QStringLiteral("actionError"), QStringLiteral("exclamationmark.circle.fill"), systemRed(),
        {}, &m_errorText, page);
    items->addWidget(m_errorLine);
    items->addStretch(1);
    setPageContent(*m_scroll, body);
    m_stack->addWidget(m_scroll);
}

void ActionDetailView::dismiss()
{
    // Stops a second click while a dismissal runs, and a call made before the proposal has loaded.
    if (m_isDismissing || !m_action)
        return;
    m_isDismissing = true;
    refresh();
    // Not bound to the view: the dismissal ends even when the view has gone.
    const QPointer<ActionDetailView> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QUuid id = m_id;
    TaskHandle::start([self, app, id](std::stop_token) -> QCoro::Task<> {
        if (!app)
            co_return;
        std::optional<QString> failure;
        try {
            co_await app->dismissAction(id);
        } catch (...) {
            // A dismissal superseded by a sign-out or a workspace switch ends quietly.
            failure = failureText(std::current_exception());
        }
        // The request is over by now; only showing its result needs the view.
        if (!self)
            co_return;
        if (failure)
            self->m_error = failure;
        // Cleared after a failure too, so the button works again for another try.
        self->m_isDismissing = false;
        self->refresh();
    });
}

// Brings the widgets in line with the fields. A loaded proposal wins over an error: a failed load
// fills the whole page with its message, while a failed dismissal only adds a line below the
// content.
void ActionDetailView::refresh()
{
    using Status = ActionProposal::Status;
    if (m_action) {
        m_title->setText(m_action->title());
        m_toolbar->show();
        // Only a pending or failed proposal can still be set aside.
        m_dismiss->setVisible(m_action->status == Status::pending || m_action->status == Status::failed);
        m_dismiss->setEnabled(!m_isDismissing);
        m_errorText->setText(m_error.value_or(QString()));
        m_errorLine->setVisible(m_error.has_value());
        m_stack->setCurrentWidget(m_scroll);
        return;
    }
    m_toolbar->hide();
    if (m_error) {
        // Made on the first failure and reused by later calls.
        if (!m_failed) {
            m_failed = new UnavailableState(QStringLiteral("exclamationmark.triangle"), AppText::tr("Can't open this"),
                *m_error, m_stack);
            m_failed->setObjectName(QStringLiteral("actionUnavailable"));
            m_stack->addWidget(m_failed);
        }
        m_stack->setCurrentWidget(m_failed);
        return;
    }
    m_stack->setCurrentWidget(m_spinner);
}

} // namespace wenlo
