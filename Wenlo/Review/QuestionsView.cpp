/*
 * Two widgets for open questions: a list grouped by type, and a page for one question with its
 * actions and a conversation below. The list keeps no selection of its own; it reads and writes
 * the model's, and builds its rows again when the questions, filter, types or members change. The
 * page never edits its copy of the question: an action goes to the model as an update, and new
 * content comes in through setQuestion. Its lower part is a transcript that is replaced whenever
 * the conversation starts or stops being about this question. Waiting work holds guarded pointers,
 * since the page may be gone when an answer arrives.
 */
#include "QuestionsView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Failure.h"
#include "Common/FreshTimes.h"
#include "Common/PlainText.h"
#include "Common/ReviewRow.h"
#include "Common/SelectableList.h"
#include "Common/Symbols.h"
#include "Common/WorkspaceGuard.h"
#include "Conversation/Composer.h"
#include "Conversation/Transcript.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Support/Clock.h"
#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/TaskHandle.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

const QString dot = QStringLiteral(" \u00b7 ");

QPushButton *borderedButton(const QString &name, const QString &title, const QString &symbol, const QString &help,
    QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setObjectName(name);
    // Inside a dialog Qt would otherwise let the Return key press this button, and here that could
    // share or dismiss a question.
    button->setAutoDefault(false);
    setToneSymbol(button, symbol, Foreground::primary);
    button->setToolTip(help);
    return button;
}

// One open question in the list: the question, to whom it is given and how
// long ago it was asked.
class QuestionRow final : public ReviewRow
{
public:
    QuestionRow(const AppModel &app, const OpenQuestion &question);
};

// The detail line is worked out twice by the same function: once for the first showing and again
// by the callback below, so both always read alike.
QuestionRow::QuestionRow(const AppModel &app, const OpenQuestion &question)
    : ReviewRow(question.question,
        QuestionsListView::rowDetail(
            question, app.members(), app.options().clock->now(), app.options().clock->timeZone()),
        question.isPrivate, 2)
{
    // The age in the text grows old while the row stands there, so it is worked out again from the
    // clock. The question is copied, because the caller's list doesn't last; the model is held by
    // reference and must outlive the row.
    refreshTextWhileShown(detailLabel(), [&app, question] {
        return QuestionsListView::rowDetail(
            question, app.members(), app.options().clock->now(), app.options().clock->timeZone());
    });
}

} // namespace

// MARK: QuestionsListView

QuestionsListView::QuestionsListView(Environment environment, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("questionsList"));
    AppModel *app = m_env.app;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The column gets a reader and a writer for the model's selection instead of a value. The
    // selection thus survives a rebuild, which throws the rows away.
    m_column = new SelectableColumn([app] { return app->selectedQuestionID(); },
        [app](std::optional<QUuid> id) { app->setSelectedQuestionID(id); }, true, this);
    layout->addWidget(m_column);
    // Each of these changes something the rows show: the questions themselves, the filter, the
    // headings' names or the names of those a question is given to.
    for (auto changed : {&AppModel::openQuestionsChanged, &AppModel::questionFilterChanged, &AppModel::typesChanged,
             &AppModel::membersChanged})
        connect(app, changed, this, &QuestionsListView::rebuild);
    // A new selection only tells the column; the rows stay as they are.
    connect(app, &AppModel::selectedQuestionIDChanged, m_column, &SelectableColumn::selectionChanged);
    rebuild();
}

QList<OpenQuestion> QuestionsListView::filtered(const QList<OpenQuestion> &questions, const std::optional<QString> &filter)
{
    // No filter means every question. With a filter, a question without a type is never kept,
    // since an empty optional doesn't equal a set one.
    if (!filter)
        return questions;
    QList<OpenQuestion> kept;
    for (const OpenQuestion &question : questions)
        if (question.typeKey == filter)
            kept.append(question);
    return kept;
}

// Sections follow the order of `types`, and the questions within each keep the order they came in.
// With types a and b and questions of type b, of none and of a, the result is a, b and then the
// empty key.
QList<std::pair<QString, QList<OpenQuestion>>> QuestionsListView::sections(
    const QList<OpenQuestion> &questions, const QList<EntityType> &types)
{
    QStringList keys;
    for (const EntityType &type : types)
        keys.append(type.key);
    // The empty key stands for questions without a type. Added last, it puts their section at the
    // end, where rebuild gives it the heading "General".
    keys.append(QString());
    QList<std::pair<QString, QList<OpenQuestion>>> found;
    for (const QString &key : std::as_const(keys)) {
        QList<OpenQuestion> group;
        for (const OpenQuestion &question : questions)
            if (question.typeKey.value_or(QString()) == key)
                group.append(question);
        // A type listed twice gets one section.
        const bool listed = std::any_of(found.cbegin(), found.cend(), [&](const auto &s) { return s.first == key; });
        // A type without questions gets no section, so the list shows no heading with nothing
        // under it.
        if (!group.isEmpty() && !listed)
            found.append({key, group});
    }
    return found;
}

// Static, with the time and the zone passed in, so the row's first text and its later refreshes
// can share it. The result is "For …" and "Asked …" with a dot between them, or the second part
// alone.
QString QuestionsListView::rowDetail(const OpenQuestion &question, const QList<Member> &members, const QDateTime &now,
    const QTimeZone &zone)
{
    QStringList parts;
    if (question.assigneeID) {
        const auto member = std::find_if(members.cbegin(), members.cend(),
            [&](const Member &m) { return m.id == *question.assigneeID; });
        // Someone who is not among the members has no name to show, so the part is left out and
        // the row tells only the age.
        if (member != members.cend())
            parts << AppText::tr("For %1").arg(member->name);
    }
    parts << AppText::tr("Asked %1").arg(format::relativeDate(question.createdAt, now, zone, QLocale()));
    return parts.join(dot);
}

void QuestionsListView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A spontaneous event comes from the window system, for instance when a minimised window is
    // restored. Only a showing by the app itself, such as a change of tab, asks for the questions
    // again.
    if (!event->spontaneous())
        m_env.app->refreshOpenQuestions();
}

// Made without a parent; rebuild passes it straight to the column as a header.
QWidget *QuestionsListView::filterHeader(const QString &filter)
{
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("questionFilterHeader"));
    header->setFont(brandFont(TextStyle::callout));
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(8, 4, 8, 4);
    const std::optional<EntityType> type = m_env.app->entityType(filter);
    // The plain conversion: the name stays as stored in any locale.
    const QString name = type ? type->pluralName.toLower() : AppText::tr("one topic");
    auto *label = new QLabel(AppText::tr("Only %1").arg(name), header);
    label->setObjectName(QStringLiteral("questionFilterText"));
    label->setTextFormat(Qt::PlainText);
    setForeground(label, Foreground::secondary);
    row->addWidget(label, 1);
    auto *all = new QPushButton(AppText::tr("Show all"), header);
    all->setObjectName(QStringLiteral("questionFilterShowAll"));
    all->setFlat(true);
    all->setCursor(Qt::PointingHandCursor);
    AppModel *app = m_env.app;
    // The button only changes the model. The list follows through questionFilterChanged, as it
    // does when the filter is changed from elsewhere.
    connect(all, &QPushButton::clicked, app, [app] { app->setQuestionFilter(std::nullopt); });
    row->addWidget(all);
    return header;
}

void QuestionsListView::rebuild()
{
    AppModel &app = *m_env.app;
    const QList<OpenQuestion> shown = filtered(app.openQuestions(), app.questionFilter());
    // Every header and row has to be added between beginRows and endRows.
    m_column->beginRows();
    // Added even when the filter leaves no question, so that "Show all" stays within reach.
    if (app.questionFilter())
        m_column->addHeader(filterHeader(*app.questionFilter()));
    for (const auto &[key, group] : sections(shown, app.types())) {
        const std::optional<EntityType> type = key.isEmpty() ? std::nullopt : app.entityType(key);
        auto *header = new QLabel(type ? type->pluralName : AppText::tr("General"));
        header->setObjectName(QStringLiteral("questionSection"));
        header->setTextFormat(Qt::PlainText);
        header->setFont(brandFont(TextStyle::caption, QFont::DemiBold));
        header->setContentsMargins(8, 10, 8, 2);
        setForeground(header, Foreground::secondary);
        m_column->addHeader(header);
        for (const OpenQuestion &question : group)
            m_column->addRow(question.id, new QuestionRow(app, question), question.question);
    }
    m_column->endRows();
    // Three cases: with rows the text is cleared; with no open question at all it says that
    // nothing waits; and when open questions exist but the filter hides them, it speaks of the
    // topic.
    if (!shown.isEmpty())
        m_column->setEmptyText({});
    else
        m_column->setEmptyText(app.openQuestions().isEmpty() ? AppText::tr("Nothing waiting")
                                                             : AppText::tr("None on this topic"));
}

// MARK: QuestionDetailView

QuestionDetailView::QuestionDetailView(Environment environment, OpenQuestion question, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_question(std::move(question))
{
    setObjectName(QStringLiteral("questionDetail"));
    setWindowTitle(AppText::tr("Open question"));
    setMinimumWidth(360);
    auto *body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    // The header stays at most 760 wide, at the leading edge.
    auto *frame = new QHBoxLayout;
    frame->setContentsMargins(0, 0, 0, 0);
    auto *header = new QWidget(this);
    header->setObjectName(QStringLiteral("questionHeader"));
    header->setMaximumWidth(760);
    frame->addWidget(header, 1);
    frame->addStretch(0);
    body->addLayout(frame);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(24, 18, 24, 18);
    column->setSpacing(8);

    auto *topic = new QHBoxLayout;
    topic->setSpacing(5);
    m_typeIcon = new QLabel(header);
    m_typeIcon->setObjectName(QStringLiteral("questionTypeIcon"));
    topic->addWidget(m_typeIcon);
    m_topic = new QLabel(header);
    m_topic->setObjectName(QStringLiteral("questionTopic"));
    m_topic->setTextFormat(Qt::PlainText);
    m_topic->setFont(brandFont(TextStyle::callout));
    setForeground(m_topic, Foreground::secondary);
    topic->addWidget(m_topic);
    topic->addStretch(1);
    // Made once and kept. updateHeader shows or hides it as the question leaves or enters the list
    // of open ones.
    m_answered = symbolLine(QStringLiteral("questionAnswered"), QStringLiteral("checkmark.circle.fill"),
        AppText::tr("Answered"), systemGreen(), false, header);
    // Relies on symbolLine naming its label "text"; the pointer is used without a check.
    auto *answeredText = m_answered->findChild<QLabel *>(QStringLiteral("text"));
    answeredText->setFont(brandFont(TextStyle::callout));
    answeredText->setWordWrap(false);
    topic->addWidget(m_answered);
    column->addLayout(topic);

    m_text = new ClampedLabel(m_question.question, 6, header);
    m_text->setObjectName(QStringLiteral("questionText"));
    m_text->setFont(brandFont(TextStyle::title3, QFont::DemiBold));
    // With the width ignored, a long question doesn't force the page wider. The label takes the
    // width it is given and wraps or clamps within it.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(m_text);

    m_context = new ClampedLabel(m_question.context, 4, header);
    m_context->setObjectName(QStringLiteral("questionContext"));
    m_context->setFont(brandFont(TextStyle::body));
    m_context->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setForeground(m_context, Foreground::secondary);
    column->addWidget(m_context);

    m_errorRow = symbolLine(QStringLiteral("questionError"), QStringLiteral("exclamationmark.circle.fill"), {},
        systemRed(), true, header);
    // Looked up before the next line renames it. After that the name "text" no longer finds it, so
    // the member is the way to reach it.
    m_errorText = m_errorRow->findChild<QLabel *>(QStringLiteral("text"));
    m_errorText->setObjectName(QStringLiteral("questionErrorText"));
    column->addWidget(m_errorRow);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(0, 4, 0, 0);
    actions->setSpacing(8);
    m_assign = new QToolButton(header);
    m_assign->setObjectName(QStringLiteral("questionAssign"));
    m_assign->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A press opens the menu at once. The button has no action of its own; the menu's items send
    // the updates.
    m_assign->setPopupMode(QToolButton::InstantPopup);
    setToneSymbol(m_assign, QStringLiteral("person.crop.circle"), Foreground::primary);
    m_assign->setToolTip(AppText::tr("Give this question to who likely knows. Once it's someone else's, it leaves your list."));
    m_assign->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_menu = new QMenu(m_assign);
    m_menu->setObjectName(QStringLiteral("questionAssignMenu"));
    m_assign->setMenu(m_menu);
    actions->addWidget(m_assign);
    m_share = borderedButton(QStringLiteral("questionShare"), AppText::tr("Share"), QStringLiteral("person.2"),
        AppText::tr("Only you can see this question: it comes from your mail. Share it with the workspace so others can answer it."),
        header);
    actions->addWidget(m_share);
    m_dismiss = borderedButton(QStringLiteral("questionDismiss"), AppText::tr("Dismiss"),
        QStringLiteral("xmark.circle"), AppText::tr("Not relevant anymore"), header);
    actions->addWidget(m_dismiss);
    // One height for the row's three buttons.
    m_assign->setMinimumHeight(m_share->sizeHint().height());
    actions->addStretch(1);
    column->addLayout(actions);

    auto *divider = new QFrame(this);
    divider->setObjectName(QStringLiteral("questionDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    setForeground(divider, Foreground::quaternary);
    body->addWidget(divider);

    m_talk = new QWidget(this);
    m_talk->setObjectName(QStringLiteral("questionTalk"));
    auto *talk = new QVBoxLayout(m_talk);
    talk->setContentsMargins(0, 0, 0, 0);
    body->addWidget(m_talk, 1);

    // An update carries only what is set on it. Here that is the share mark, so the assignee and
    // the status are not part of what is sent.
    connect(m_share, &QPushButton::clicked, this, [this] {
        QuestionUpdate update;
        update.share = true;
        send(Control::share, update);
    });
    // Setting a status makes leavesList answer true, so when the update succeeds the selection is
    // cleared as well.
    connect(m_dismiss, &QPushButton::clicked, this, [this] {
        QuestionUpdate update;
        update.status = OpenQuestion::Status::dismissed;
        send(Control::dismiss, update);
    });

    AppModel *app = m_env.app;
    for (auto changed : {&AppModel::openQuestionsChanged, &AppModel::typesChanged, &AppModel::membersChanged,
             &AppModel::phaseChanged})
        connect(app, changed, this, &QuestionDetailView::updateHeader);
    // The invitation depends on three things: whether the conversation can take a message, whether
    // it has items, and which tab is selected. Each has its signal here.
    connect(app, &AppModel::selectionChanged, this, &QuestionDetailView::updateInvitation);
    ConversationModel *conversation = m_env.conversation;
    connect(conversation, &ConversationModel::questionChanged, this, &QuestionDetailView::scheduleTranscript);
    connect(conversation, &ConversationModel::statusChanged, this, &QuestionDetailView::updateInvitation);
    connect(conversation, &ConversationModel::itemsChanged, this, &QuestionDetailView::updateInvitation);

    // The topic, the assign button's text and its menu are still blank at this point, and
    // updateHeader fills them. The transcript can be built directly, as no composer is in the
    // middle of a send yet.
    updateHeader();
    buildTranscript();
}

// Sets the two clamped texts here, as updateHeader renews only their tooltips. The transcript is
// merely scheduled: it is replaced only if the conversation's link to the question has changed, so
// a refresh of the same question leaves a half-written answer alone.
void QuestionDetailView::setQuestion(OpenQuestion question)
{
    m_question = std::move(question);
    m_text->setFullText(m_question.question);
    m_context->setFullText(m_question.context);
    updateHeader();
    scheduleTranscript();
}

bool QuestionDetailView::isDiscussing() const
{
    // Compared by id, so the conversation still belongs to this page after the question's text or
    // assignee has changed.
    const std::optional<OpenQuestion> &discussed = m_env.conversation->question();
    return discussed && discussed->id == m_question.id;
}

bool QuestionDetailView::isClosed() const
{
    // No status is read: a question counts as closed once its id is missing from the model's open
    // questions. With an empty list every question is closed.
    const QList<OpenQuestion> &open = m_env.app->openQuestions();
    return std::none_of(open.cbegin(), open.cend(), [&](const OpenQuestion &q) { return q.id == m_question.id; });
}

// Empty both for a question without a type and for a key that the model doesn't know, so callers
// have one case to handle.
std::optional<EntityType> QuestionDetailView::questionType() const
{
    if (!m_question.typeKey)
        return std::nullopt;
    return m_env.app->entityType(*m_question.typeKey);
}

QList<Member> QuestionDetailView::assignableMembers() const
{
    const QList<Member> &members = m_env.app->members();
    if (!m_question.isPrivate)
        return members;
    // Exact text: only the signed-in user may take a private question.
    const std::optional<Account> account = m_env.app->account();
    // Without an account or its email nobody can be matched, and the list stays empty. The menu
    // then offers at most "Unassign".
    QList<Member> mine;
    if (!account || !account->userEmail)
        return mine;
    for (const Member &member : members)
        if (member.email == *account->userEmail)
            mine.append(member);
    return mine;
}

// Tells before sending whether the question will leave the user's list. Dismissing does; sharing,
// unassigning or taking it oneself doesn't; giving it to someone else does. If the user's own
// member isn't known, any person counts as someone else.
bool QuestionDetailView::leavesList(const QuestionUpdate &update) const
{
    if (update.status)
        return true;
    if (!update.assignee || update.assignee->isNobody())
        return false;
    const std::optional<QUuid> me = m_env.app->currentMemberID();
    return !me || *update.assignee->asPerson() != *me;
}

// Brings all of the header in line with the question, the model and m_error. It can be called at
// any time and as often as needed, as each part is set from scratch or compared first.
void QuestionDetailView::updateHeader()
{
    const std::optional<EntityType> type = questionType();
    if (type) {
        setToneSymbol(m_typeIcon, type->symbol, 14, Foreground::secondary);
        QString topic = type->name;
        // With a known field the topic reads as the type's name, a dot and the field's label. A
        // field key the type doesn't have leaves the type's name alone.
        if (m_question.fieldKey) {
            const auto field = std::find_if(type->fields.cbegin(), type->fields.cend(),
                [&](const FieldDefinition &f) { return f.key == *m_question.fieldKey; });
            if (field != type->fields.cend())
                topic += dot + field->label;
        }
        m_topic->setText(topic);
    }
    // Without a type the label keeps its former text, so hiding it is what stops an old topic from
    // showing.
    m_typeIcon->setVisible(type.has_value());
    m_topic->setVisible(type.has_value());
    m_answered->setVisible(isClosed());
    // The labels are clamped to 6 and 4 lines, so the tooltip holds the whole text. Qt renders a
    // tooltip that looks like markup, which is why the text goes through plainToolTip.
    m_text->setToolTip(plainToolTip(m_question.question));
    m_context->setToolTip(plainToolTip(m_question.context));
    m_context->setVisible(!m_question.context.isEmpty());
    m_errorText->setText(m_error.value_or(QString()));
    m_errorRow->setVisible(m_error.has_value());

    // The test for an assignee sits inside the search, so a question given to nobody and one given
    // to an unknown member both end in "Assign".
    const QList<Member> &members = m_env.app->members();
    const auto assignee = std::find_if(members.cbegin(), members.cend(),
        [&](const Member &m) { return m_question.assigneeID && m.id == *m_question.assigneeID; });
    // Qt takes an ampersand in a button's text as the mark of a shortcut key, so a name that may
    // contain one goes through plainTitle.
    m_assign->setText(
        assignee != members.cend() ? plainTitle(AppText::tr("For %1").arg(assignee->name)) : AppText::tr("Assign"));
    m_share->setVisible(m_question.isPrivate);
    updateMenu();
    updateControls();
}

void QuestionDetailView::updateMenu()
{
    const QList<Member> members = assignableMembers();
    const bool unassigns = m_question.assigneeID.has_value();
    // updateHeader runs on many signals. Leaving an unchanged menu alone keeps its items in place,
    // also while the user has it open.
    if (m_menuMembers == members && m_menuUnassigns == unassigns && !m_menu->isEmpty())
        return;
    m_menuMembers = members;
    m_menuUnassigns = unassigns;
    // Later: the item that was chosen may be what made the menu change.
    for (QAction *action : m_menu->actions()) {
        // Taken out at once, so old and new items never stand side by side, though the objects
        // live until the event loop deletes them.
        m_menu->removeAction(action);
        action->deleteLater();
    }
    for (const Member &member : members) {
        QAction *item = m_menu->addAction(plainTitle(member.name));
        // The id is copied into the lambda, because `member` refers to an element of a list that
        // ends with this call.
        connect(item, &QAction::triggered, this, [this, id = member.id] {
            QuestionUpdate update;
            update.assignee = QuestionUpdate::Assignee::person(id);
            send(Control::assign, update);
        });
    }
    if (unassigns) {
        m_menu->addSeparator();
        QAction *unassign = m_menu->addAction(AppText::tr("Unassign"));
        unassign->setObjectName(QStringLiteral("questionUnassign"));
        connect(unassign, &QAction::triggered, this, [this] {
            QuestionUpdate update;
            update.assignee = QuestionUpdate::Assignee::nobody();
            send(Control::assign, update);
        });
    }
}

void QuestionDetailView::updateControls()
{
    // Each control is locked by itself: while a share is on its way, the question can still be
    // assigned. Dismiss is also off once the question is closed.
    m_assign->setEnabled(!m_inFlight.contains(Control::assign));
    m_share->setEnabled(!m_inFlight.contains(Control::share));
    m_dismiss->setEnabled(!isClosed() && !m_inFlight.contains(Control::dismiss));
}

// The entrance for the page's own controls. The control stays in m_inFlight until the answer is
// back, which also keeps it switched off.
void QuestionDetailView::send(Control control, QuestionUpdate update)
{
    // A second click while the first is on its way sends nothing.
    if (m_inFlight.contains(control))
        return;
    startUpdate(update, control);
}

void QuestionDetailView::applyUpdate(const QuestionUpdate &update)
{
    // Without a control there is nothing to lock: this update is sent even while one from a button
    // is on its way, and it leaves the buttons as they are.
    startUpdate(update, std::nullopt);
}

void QuestionDetailView::startUpdate(const QuestionUpdate &update, std::optional<Control> control)
{
    // The message of an earlier failure goes as soon as a new try begins. updateHeader, called
    // below, then hides its row and switches off the control in one pass.
    m_error.reset();
    if (control)
        m_inFlight.append(*control);
    updateHeader();
    AppModel *app = m_env.app;
    // The question and the answer about leaving are taken now. After the wait the page may show
    // another question or be gone, and leavesList needs the page.
    const OpenQuestion question = m_question;
    const bool leaves = leavesList(update);
    QPointer<QuestionDetailView> page = this;
    // Not bound to the page: the update goes through when the page has gone.
    TaskHandle::start([app, question, update, leaves, page, control](std::stop_token) -> QCoro::Task<> {
        // Named first: GCC 12 destroys a temporary made inside a co_await twice.
        std::function<QCoro::Task<>()> send = [app, id = question.id, update]() {
            return app->updateQuestion(id, update);
        };
        // The failure comes back as a text and not as an exception, so the steps below run in both
        // cases and the control is always released.
        const std::optional<QString> failure = co_await failureOf(std::move(send));
        if (failure) {
            // The text stays until the next update starts, and the selection is left alone, so the
            // user can read it and try again.
            if (page)
                page->m_error = failure;
        } else if (leaves && app->selectedQuestionID() == question.id) {
            // Only while the user still has this question selected.
            app->setSelectedQuestionID(std::nullopt);
        }
        // Checked again instead of once for all: clearing the selection just above may have taken
        // the page away. A failed dismissal, for example, ends here with the button on again and
        // the error shown.
        if (page) {
            if (control)
                page->m_inFlight.removeOne(*control);
            page->updateHeader();
        }
    });
}

// Serves two callers: the composer passes the text the user typed, the "Ask me about it" button
// passes nothing.
void QuestionDetailView::talkItThrough(const std::optional<QString> &answer)
{
    ConversationModel *conversation = m_env.conversation;
    const std::optional<EntityType> type = questionType();
    // The type's plural name is looked up now, because the callback must not need the page when
    // the consent finally comes.
    const std::optional<QString> subject = type ? std::optional(type->pluralName) : std::nullopt;
    // The models outlive the page: the talk starts even when the consent
    // comes after the user moved on, but only in the question's workspace.
    m_env.claude->ensureAllowed(inThisWorkspace(m_env.app,
        [conversation = QPointer<ConversationModel>(conversation), question = m_question, subject, answer] {
            if (conversation)
                conversation->discussQuestion(question, subject, answer);
        }));
}

void QuestionDetailView::scheduleTranscript()
{
    // Several signals in one turn need only one check.
    if (m_transcriptPending)
        return;
    m_transcriptPending = true;
    // On the next turn: the composer or button that started the talk is
    // still on the stack, and the composer empties itself after its send.
    QTimer::singleShot(0, this, [this] {
        m_transcriptPending = false;
        // Judged when the timer fires, not when it was set. If the conversation went to this
        // question and away again in the same turn, nothing is replaced.
        if (isDiscussing() != m_transcriptDiscusses)
            buildTranscript();
    });
}

void QuestionDetailView::buildTranscript()
{
    // The text and the focus move to the new composer, so replacing the transcript doesn't
    // interrupt someone who is typing.
    QString typed;
    bool focused = false;
    if (m_transcript) {
        typed = m_transcript->composer()->text();
        focused = m_transcript->composer()->isAncestorOf(QApplication::focusWidget());
        // Hidden right away, because deleteLater leaves the old transcript in place until the
        // event loop runs, and it would show beside the new one.
        m_transcript->hide();
        m_transcript->deleteLater();
    }
    // Set before the options are filled from it. scheduleTranscript compares against this value
    // later, so it has to tell what the transcript on screen was built for.
    m_transcriptDiscusses = isDiscussing();
    Transcript::Options options;
    // When the conversation is about something else, its messages must not appear under this
    // question, so the items are shown only while this question is discussed.
    options.showsItems = m_transcriptDiscusses;
    options.placeholder = AppText::tr("Answer, or tell Wenlo what you know…");
    options.send = [this](const QString &text) { talkItThrough(text); };
    options.continues = m_transcriptDiscusses;
    // The invitation is made only when the transcript asks for it, and belongs to the parent that
    // the transcript hands over.
    options.empty = [this](QWidget *parent) { return invitation(parent); };
    m_transcript = new Transcript(ConversationContext {m_env.app, m_env.conversation, m_env.links, {}}, options, m_talk);
    m_talk->layout()->addWidget(m_transcript);
    m_transcript->composer()->setText(typed);
    // Last, after the text is in place and the transcript is in its layout. Focus is given only if
    // the old composer had it, so a rebuild never takes it from another widget.
    if (focused)
        m_transcript->composer()->field()->setFocus();
}

// Fills m_ask and m_note besides returning the view, since updateInvitation needs both later.
QWidget *QuestionDetailView::invitation(QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("questionInvitation"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    column->addStretch(1);

    auto *symbol = new QLabel(view);
    symbol->setObjectName(QStringLiteral("questionInvitationSymbol"));
    setAccentSymbol(symbol, QStringLiteral("bubble.left.and.text.bubble.right"), 34);
    column->addWidget(symbol, 0, Qt::AlignHCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(6);
    auto *title = new QLabel(AppText::tr("Answer in your own words"), view);
    title->setFont(brandFont(TextStyle::headline));
    title->setAlignment(Qt::AlignHCenter);
    texts->addWidget(title, 0, Qt::AlignHCenter);
    auto *explanation = new QLabel(
        AppText::tr("Wenlo asks if something is unclear, records the answer, and drafts any changes for you to review."),
        view);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignHCenter);
    explanation->setMaximumWidth(380);
    explanation->setFont(brandFont(TextStyle::body));
    setForeground(explanation, Foreground::secondary);
    texts->addWidget(explanation, 0, Qt::AlignHCenter);
    column->addLayout(texts);

    m_ask = new QPushButton(AppText::tr("Ask me about it"), view);
    m_ask->setObjectName(QStringLiteral("questionAsk"));
    m_ask->setAutoDefault(false);
    m_ask->setToolTip(AppText::tr("Wenlo asks you questions to figure it out together"));
    // Passing no answer makes this the start of a talk in which Wenlo asks first, in contrast to
    // text sent from the composer.
    connect(m_ask, &QPushButton::clicked, this, [this] { talkItThrough(std::nullopt); });
    column->addWidget(m_ask, 0, Qt::AlignHCenter);

    m_note = new QLabel(AppText::tr("This starts a new conversation. Your current one is saved in History."), view);
    m_note->setObjectName(QStringLiteral("questionNewConversationNote"));
    m_note->setFont(brandFont(TextStyle::caption));
    m_note->setWordWrap(true);
    m_note->setAlignment(Qt::AlignHCenter);
    setForeground(m_note, Foreground::secondary);
    column->addWidget(m_note, 0, Qt::AlignHCenter);
    column->addStretch(1);
    // Sets the button and the note right now; otherwise they would keep their defaults until the
    // next signal.
    updateInvitation();
    return view;
}

void QuestionDetailView::updateInvitation()
{
    // The checks are needed because the signals can arrive before an invitation has been made.
    if (m_ask)
        m_ask->setEnabled(m_env.conversation->canSend());
    if (m_note) {
        const std::optional<SidebarItem> &selection = m_env.app->selection();
        const bool onQuestions = selection && selection->reviewTab() == ReviewTab::questions;
        // An empty conversation has nothing to save, so the note about History would only puzzle
        // there. It is also left out when the page is shown while another tab or screen is
        // selected.
        m_note->setVisible(onQuestions && !m_env.conversation->items().isEmpty());
    }
}

} // namespace wenlo
