/*
 * Shows one draft and carries out what the user decides about it: accept, dismiss, edit in place
 * or talk it through. load() reads the draft and the entry it targets into m_draft and m_current,
 * and refresh() picks the page to show from them. Editing works on a pair, m_writing and an
 * untouched m_writingBase; the column's callbacks write into the first, and comparing the two
 * tells whether there are edits. Accepting and dismissing go through decide(), which holds
 * m_working while the request runs. Work that waits holds the view through a QPointer and checks
 * it again after each wait, since the view can go meanwhile.
 */
#include "DraftReviewView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Failure.h"
#include "Common/FormKeys.h"
#include "Common/PlainText.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Common/WorkspaceGuard.h"
#include "Conversation/Transcript.h"
#include "Review/DraftDocument.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Drafts/FieldCheck.h"
#include "WenloKit/Support/Formatting.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// Looks a key up without inserting it, and keeps a missing field apart from one that is set.
// Conflict choices rely on this, as having no value can itself be one of the two sides.
std::optional<FieldValue> valueOf(const FieldValues &fields, const QString &key)
{
    const auto found = fields.constFind(key);
    return found != fields.cend() ? std::optional(*found) : std::nullopt;
}

QHBoxLayout *barRow(QWidget *bar, int spacing = 10)
{
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(spacing);
    return row;
}

// The red failure line of the bars: a symbol and at most two lines of text.
QLabel *errorLine(const QString &name, QWidget *parent, QHBoxLayout *row)
{
    auto *icon = new QLabel(parent);
    icon->setObjectName(name + QStringLiteral("Symbol"));
    auto *label = new ClampedLabel(QString(), 2, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(brandFont(TextStyle::callout));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, systemRed());
    label->setPalette(palette);
    icon->setPixmap(symbolIcon(QStringLiteral("exclamationmark.circle.fill")).pixmap(14, 14));
    QPalette iconPalette = icon->palette();
    iconPalette.setColor(QPalette::WindowText, systemRed());
    icon->setPalette(iconPalette);
    row->addWidget(icon, 0, Qt::AlignVCenter);
    row->addWidget(label, 1);
    // The label carries its symbol as a property, so showError() needs only the label to show or
    // hide both.
    label->setProperty("symbolLabel", QVariant::fromValue<QObject *>(icon));
    return label;
}

// Shows the text with its symbol, or hides both when there is no error. Visibility follows the
// optional and not the text, so an error with an empty text would still show the symbol.
void showError(QLabel *label, const std::optional<QString> &error)
{
    // A ClampedLabel takes the whole text through setFullText() and shortens what it draws; the
    // tooltip below carries the unshortened message.
    if (auto *clamped = qobject_cast<ClampedLabel *>(label))
        clamped->setFullText(error.value_or(QString()));
    else
        label->setText(error.value_or(QString()));
    label->setToolTip(plainToolTip(error.value_or(QString())));
    label->setVisible(error.has_value());
    if (auto *icon = qobject_cast<QWidget *>(label->property("symbolLabel").value<QObject *>()))
        icon->setVisible(error.has_value());
}

// The accept button: its text, or a small spinner in its place while a decision runs.
AccentButton *makeAcceptButton(const QString &name, const QString &help, Spinner **spinner, QWidget *parent)
{
    auto *button = new AccentButton(AppText::tr("Accept"), parent, false);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setToolTip(help);
    button->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    auto *inside = new QHBoxLayout(button);
    inside->setContentsMargins(0, 0, 0, 0);
    *spinner = new Spinner(button);
    (*spinner)->setObjectName(name + QStringLiteral("Spinner"));
    (*spinner)->setFixedSize(16, 16);
    (*spinner)->hide();
    // The spinner lies in a layout inside the button, so it is drawn centred on it once
    // setAcceptLabel() has emptied the text.
    inside->addWidget(*spinner, 0, Qt::AlignCenter);
    return button;
}

// Swaps the button between its title and its spinner. The steps are ordered: the width is measured
// while the title is still there, and only then is the text cleared.
void setAcceptLabel(QPushButton *button, Spinner *spinner, const QString &title, bool working)
{
    // Holding the titled width as the minimum keeps the button from shrinking under the spinner,
    // which would move its neighbours. A minimum of 0 lets it follow its title again once the work
    // is over.
    if (working && !spinner->isVisible())
        button->setMinimumWidth(button->sizeHint().width());
    else if (!working)
        button->setMinimumWidth(0);
    // The title stays the accessible name, since the visible text is empty while the spinner runs.
    button->setAccessibleName(title);
    button->setText(working ? QString() : title);
    spinner->setVisible(working);
}

QPushButton *plainButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Builds every page and bar once; later calls only show, hide and relabel them, apart from the
// transcript, which refresh() makes when a talk is first shown. The column's callbacks are set
// before anything is presented, because m_draft is still empty during the first refresh().
DraftReviewView::DraftReviewView(Environment environment, QUuid id, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_id(id)
{
    setObjectName(QStringLiteral("draftReview"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("draftReviewStates"));
    outer->addWidget(m_stack);

    m_spinner = new Spinner(m_stack);
    m_spinner->setObjectName(QStringLiteral("draftLoading"));
    // The first page added to a stacked widget becomes its current one, so the view starts on the
    // spinner.
    m_stack->addWidget(m_spinner);
    m_unavailable = new UnavailableState(QStringLiteral("exclamationmark.triangle"),
        AppText::tr("Couldn't load draft"), QString(), m_stack);
    m_unavailable->setObjectName(QStringLiteral("draftUnavailable"));
    m_stack->addWidget(m_unavailable);

    // The document and the bars under it.
    m_documentPage = new QWidget(m_stack);
    m_documentPage->setObjectName(QStringLiteral("draftDocumentPage"));
    auto *page = new QVBoxLayout(m_documentPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_document = new DraftDocument(m_env, m_documentPage);
    page->addWidget(m_document, 1);
    m_barDivider = makeDivider(m_documentPage, wenlo::foregroundRole(Foreground::quaternary));
    m_barDivider->setObjectName(QStringLiteral("barDivider"));
    page->addWidget(m_barDivider);

    m_decisionBar = new QWidget(m_documentPage);
    m_decisionBar->setObjectName(QStringLiteral("decisionBar"));
    auto *decisions = barRow(m_decisionBar);
    m_errorLabel = errorLine(QStringLiteral("decisionError"), m_decisionBar, decisions);
    // While the error line is hidden this spacer pushes the buttons to the right edge. When the
    // line shows, its stretch factor of 1 takes the free room instead.
    decisions->addStretch(0);
    m_dismiss = plainButton(QStringLiteral("dismissDraft"), AppText::tr("Dismiss"), m_decisionBar);
    m_edit = plainButton(QStringLiteral("editDraft"), AppText::tr("Edit"), m_decisionBar);
    m_edit->setToolTip(AppText::tr("Change the draft in place before accepting it"));
    m_talk = plainButton(QStringLiteral("talkDraft"), AppText::tr("Talk it through"), m_decisionBar);
    setToneSymbol(m_talk, QStringLiteral("bubble.left.and.text.bubble.right"), Foreground::primary);
    m_discard = plainButton(QStringLiteral("discardEdits"), AppText::tr("Discard edits"), m_decisionBar);
    m_discard->setShortcut(QKeySequence(Qt::Key_Escape));
    m_accept = makeAcceptButton(QStringLiteral("acceptDraft"), AppText::tr("Accept it (⌘↩)"), &m_acceptSpinner,
        m_decisionBar);
    for (QPushButton *button : {m_dismiss, m_edit, m_talk, m_discard, static_cast<QPushButton *>(m_accept)})
        decisions->addWidget(button, 0, Qt::AlignVCenter);
    page->addWidget(m_decisionBar);

    m_newerBar = new QWidget(m_documentPage);
    m_newerBar->setObjectName(QStringLiteral("newerDraftBar"));
    auto *newer = barRow(m_newerBar);
    newer->addWidget(symbolLabel(QStringLiteral("newerDraftLine"), QStringLiteral("arrow.uturn.forward.circle"),
                         AppText::tr("A newer draft replaced this one and includes its changes."),
                         brandFont(TextStyle::callout), m_newerBar),
        1);
    auto *openNewer = new AccentButton(AppText::tr("Open newer draft"), m_newerBar, false);
    openNewer->setObjectName(QStringLiteral("openNewerDraft"));
    openNewer->setAutoDefault(false);
    newer->addWidget(openNewer, 0, Qt::AlignVCenter);
    page->addWidget(m_newerBar);

    m_acceptedBar = new QWidget(m_documentPage);
    m_acceptedBar->setObjectName(QStringLiteral("acceptedBar"));
    auto *accepted = barRow(m_acceptedBar);
    accepted->addWidget(symbolLabel(QStringLiteral("acceptedLine"), QStringLiteral("checkmark.circle.fill"),
                            AppText::tr("Accepted"), brandFont(TextStyle::callout), m_acceptedBar, systemGreen()),
        1);
    auto *openEntry = new AccentButton(AppText::tr("Open entry"), m_acceptedBar, false);
    openEntry->setObjectName(QStringLiteral("openEntry"));
    openEntry->setAutoDefault(false);
    accepted->addWidget(openEntry, 0, Qt::AlignVCenter);
    page->addWidget(m_acceptedBar);
    m_stack->addWidget(m_documentPage);

    // The talk, under a slim bar that still allows the decision.
    m_discussionPage = new QWidget(m_stack);
    m_discussionPage->setObjectName(QStringLiteral("draftDiscussionPage"));
    auto *talk = new QVBoxLayout(m_discussionPage);
    talk->setContentsMargins(0, 0, 0, 0);
    talk->setSpacing(0);
    m_discussionBar = new QWidget(m_discussionPage);
    m_discussionBar->setObjectName(QStringLiteral("discussionBar"));
    auto *slim = new QHBoxLayout(m_discussionBar);
    slim->setContentsMargins(16, 10, 16, 10);
    slim->setSpacing(10);
    auto *back = plainButton(QStringLiteral("backToDraft"), AppText::tr("Back to the draft"), m_discussionBar);
    back->setFlat(true);
    back->setToolTip(AppText::tr("Read or edit the draft"));
    setToneSymbol(back, QStringLiteral("chevron.left"), Foreground::primary);
    slim->addWidget(back, 0, Qt::AlignVCenter);
    slim->addStretch(1);
    m_discussionError = errorLine(QStringLiteral("discussionError"), m_discussionBar, slim);
    m_discussionDismiss = plainButton(QStringLiteral("discussionDismiss"), AppText::tr("Dismiss"), m_discussionBar);
    slim->addWidget(m_discussionDismiss, 0, Qt::AlignVCenter);
    m_discussionAccept = makeAcceptButton(QStringLiteral("discussionAccept"),
        AppText::tr("Accept the draft as it is now (⌘↩)"), &m_discussionSpinner, m_discussionBar);
    slim->addWidget(m_discussionAccept, 0, Qt::AlignVCenter);
    talk->addWidget(m_discussionBar);
    talk->addWidget(makeDivider(m_discussionPage, wenlo::foregroundRole(Foreground::quaternary)));
    m_stack->addWidget(m_discussionPage);

    m_document->onTitle = [this](const QString &title) { storeTitle(title); };
    m_document->onField = [this](const QString &key, const std::optional<FieldValue> &value) {
        storeField(key, value);
    };
    // A default an editor shows is sent with the edits, yet is no edit of its own.
    m_document->onDefault = [this](const QString &key, const FieldValue &value) {
        // An editor may report its default only while a copy exists; without one there is nothing
        // to store it in.
        if (!m_writing || !m_writingBase)
            return;
        // The same value goes into the copy and its base, so hasUnsavedEdits() finds no
        // difference, while accept() still sends it as part of the copy's fields. Written to the
        // copy alone, merely opening the editor would count as an edit.
        m_writing->fields.insert(key, value);
        m_writingBase->fields.insert(key, value);
    };
    m_document->onChoice = [this](const QString &key, bool draftsSide) { setConflictChoice(key, draftsSide); };
    m_document->choiceOf = [this](const QString &key) { return conflictChoice(key); };

    connect(m_dismiss, &QPushButton::clicked, this, &DraftReviewView::dismiss);
    connect(m_discussionDismiss, &QPushButton::clicked, this, &DraftReviewView::dismiss);
    connect(m_edit, &QPushButton::clicked, this, &DraftReviewView::startEditing);
    connect(m_talk, &QPushButton::clicked, this, &DraftReviewView::talkItThrough);
    connect(m_discard, &QPushButton::clicked, this, &DraftReviewView::discardEdits);
    connect(m_accept, &QPushButton::clicked, this, &DraftReviewView::accept);
    connect(m_discussionAccept, &QPushButton::clicked, this, &DraftReviewView::acceptAsIs);
    connect(back, &QPushButton::clicked, this, [this] { setShowsDocument(true); });
    connect(openNewer, &QPushButton::clicked, this, [this] {
        // Worked out at the click and not when the bar was drawn, so the button leads to the
        // newest draft known by then.
        if (const auto newer = newerDraftID())
            m_env.app->setSelectedDraftID(*newer);
    });
    connect(openEntry, &QPushButton::clicked, this, [this] {
        if (!m_draft || !m_draft->resultEntityID)
            return;
        // What the jump needs is copied into locals first: clearing the selected draft can take
        // this view away, and m_draft with it.
        AppModel *app = m_env.app;
        const QString typeKey = m_draft->typeKey;
        const QUuid entity = *m_draft->resultEntityID;
        app->setSelectedDraftID(std::nullopt);
        app->setSelection(SidebarItem::type(typeKey));
        app->setSelectedEntityID(entity);
    });

    AppModel *app = m_env.app;
    // A new revision means the draft itself may differ, so it is read again. The signals connected
    // below only change how the loaded draft is drawn, and lead to a refresh().
    connect(app, &AppModel::draftsRevisionChanged, this, &DraftReviewView::restartLoading);
    // Gathers a burst of signals into one redraw. If the status and the items change in the same
    // turn of the event loop, the first sets the flag and a timer, the second returns at once, and
    // refresh() runs a single time afterwards.
    const auto scheduleRefresh = [this] {
        if (m_refreshPending)
            return;
        m_refreshPending = true;
        // With the view as its context, the timer does not fire into a view that was destroyed in
        // the meantime.
        QTimer::singleShot(0, this, [this] {
            m_refreshPending = false;
            refresh();
        });
    };
    for (auto signal : {&AppModel::typesChanged, &AppModel::phaseChanged})
        connect(app, signal, this, scheduleRefresh);
    if (ConversationModel *conversation = m_env.conversation) {
        // The newest draft in this one's line as last seen. draftsChanged compares against it, so
        // that only a move to another draft leads anywhere.
        m_followed = conversation->currentDraftID(m_id);
        for (auto signal : {&ConversationModel::statusChanged, &ConversationModel::draftTopicChanged,
                 &ConversationModel::itemsChanged})
            connect(conversation, signal, this, scheduleRefresh);
        // Follows the draft when the conversation replaces it. Say this view shows A and B takes
        // its place: without edits the view selects B; with edits it stays on A and loads it
        // again, so that the bar for a newer draft can appear.
        connect(conversation, &ConversationModel::draftsChanged, this, [this, scheduleRefresh] {
            scheduleRefresh();
            const QUuid newest = m_env.conversation->currentDraftID(m_id);
            if (newest == m_followed)
                return;
            // Recorded before the branches below, so one replacement is acted on once even if the
            // signal comes again.
            m_followed = newest;
            if (newest == m_id)
                return;
            if (hasUnsavedEdits()) {
                // The edits stay; the draft on screen learns that it was replaced.
                [](QPointer<DraftReviewView> self) -> QCoro::Task<> {
                    if (self)
                        co_await self->load();
                }(QPointer<DraftReviewView>(this));
                return;
            }
            m_env.app->setSelectedDraftID(newest);
        });
    }
    // Draws the waiting state at once; the load started next calls refresh() again when it has its
    // answer.
    refresh();
    restartLoading();
}

DraftReviewView::~DraftReviewView()
{
    // Cancelling sets the stop token that load() checks after each read.
    if (m_loading)
        m_loading->cancel();
}

// MARK: Derived values

std::optional<EntityType> DraftReviewView::entityType() const
{
    if (!m_draft)
        return std::nullopt;
    return m_env.app->entityType(m_draft->typeKey);
}

// The talk is shown only when the conversation is about this draft and the user has not gone back
// to the document. m_showsDocument therefore lets the document come forward without ending the
// talk.
bool DraftReviewView::isDiscussing() const
{
    return m_env.conversation && m_env.conversation->discusses(m_id) && !m_showsDocument;
}

// Compares the trimmed copy with the trimmed base it was opened with. Without a copy there are no
// edits, and a value changed and then put back counts as none.
bool DraftReviewView::hasUnsavedEdits() const
{
    if (!m_writing || !m_writingBase)
        return false;
    return m_writing->trimmedFields() != m_writingBase->trimmedFields()
        || m_writing->trimmedTitle() != m_writingBase->trimmedTitle();
}

// Finds the draft that took this one's place. A superseded draft names it itself, possibly with no
// id; for a pending one the conversation may already know of a newer draft before this one has
// been loaded again. Accepted or dismissed drafts have none.
std::optional<QUuid> DraftReviewView::newerDraftID() const
{
    if (!m_draft)
        return std::nullopt;
    if (m_draft->status == DraftStatus::superseded)
        return m_draft->supersededBy;
    if (m_draft->status != DraftStatus::pending || !m_env.conversation)
        return std::nullopt;
    const QUuid newest = m_env.conversation->currentDraftID(m_draft->id);
    if (newest != m_draft->id)
        return newest;
    return std::nullopt;
}

// Chooses the draft to open after this one is decided: the one after it, or the one before it at
// the end of the list. With the list A, B, C, deciding A gives B and deciding C gives B. An id not
// in the list gives A, and a list holding only the decided draft gives nothing.
std::optional<QUuid> DraftReviewView::nextDraftID(const QUuid &id, const QList<QUuid> &ids)
{
    const qsizetype at = ids.indexOf(id);
    if (at < 0)
        return ids.isEmpty() ? std::nullopt : std::optional(ids.first());
    if (at + 1 < ids.size())
        return ids.at(at + 1);
    if (ids.size() == 1)
        return std::nullopt;
    // Reached only for the last of at least two ids, so the index before it exists.
    return ids.at(at - 1);
}

// Collects the warnings for the top of the draft, from none to three sentences. An entry added
// meanwhile takes precedence over a changed one, so at most one of the first two is used.
QStringList DraftReviewView::conflictNotice(const Draft &draft, const EntityType &type, bool editing)
{
    QStringList sentences;
    const QString name = type.name.toLower();
    if (draft.existingEntityID)
        sentences << AppText::tr("Someone added this %1 while the draft waited. Accepting it updates that entry "
                                 "instead of adding a second one.")
                         .arg(name);
    else if (draft.entryChanged)
        sentences << AppText::tr("This %1 changed after the draft was made. Accepting it adds the draft's changes "
                                 "to the latest version.")
                         .arg(name);
    QStringList labels;
    // Going through the type's fields and not the draft's conflicts puts the labels in the type's
    // own order and gives each key its readable label.
    for (const FieldDefinition &definition : type.fields)
        if (draft.conflicts.contains(definition.key))
            labels << AppText::tr("\u201C%1\u201D").arg(definition.label);
    // Keys that name no field of the type are shown nowhere, so no sentence
    // speaks of them either.
    if (!labels.isEmpty()) {
        const QString list = format::list(labels, QLocale());
        sentences << (editing ? AppText::tr("Both changed %1. The latest stays unless you choose the draft's.").arg(list)
                              : AppText::tr("Both changed %1. The latest stays unless you edit the draft and choose "
                                            "the draft's.")
                                    .arg(list));
    }
    if (draft.sourcesChanged)
        sentences << AppText::tr("A source it cites changed after the draft was made. Check the source before accepting.");
    return sentences;
}

// Gives the definition text to check for a metric, as it would stand after accepting: the draft's
// proposal first, else the entry's present value.
std::optional<QString> DraftReviewView::metricCheckDefinition(const Draft &draft, const std::optional<Entity> &current)
{
    if (draft.typeKey != u"metric")
        return std::nullopt;
    const QString key = QStringLiteral("definition");
    std::optional<FieldValue> value = draft.proposedValue(key);
    if (!value && current)
        value = valueOf(current->fields, key);
    // A value that is not text, or is empty, yields nothing. An empty text proposed by the draft
    // counts as its answer, so the entry's old definition is not used in its place.
    if (!value || !value->asText() || value->asText()->isEmpty())
        return std::nullopt;
    return *value->asText();
}

// MARK: Loading

void DraftReviewView::restartLoading()
{
    // The key joins the draft's id with the revision, so revision 7 and revision 8 of the same
    // draft give different keys.
    const QString key = m_id.toString(QUuid::WithoutBraces) + u'-' + QString::number(m_env.app->draftsRevision());
    // A load already running for this key will bring the same answer, so it is left alone. Once it
    // has finished, the same key may load again.
    if (key == m_loadingKey && m_loading && !m_loading->isFinished())
        return;
    m_loadingKey = key;
    if (m_loading)
        m_loading->cancel();
    QPointer<DraftReviewView> self(this);
    // The lambda holds a QPointer and not the view itself, so a task that starts after the view is
    // gone does nothing.
    m_loading = TaskHandle::start([self](std::stop_token cancelled) -> QCoro::Task<> {
        if (self)
            co_await self->load(cancelled);
    });
}

// Reads the draft, then the entry it targets, and publishes both together, so the page never pairs
// a new draft with the previous entry. Loads may overlap, because other paths call this directly
// beside restartLoading(); the numbers settle whose answer stands.
QCoro::Task<> DraftReviewView::load(std::stop_token cancelled)
{
    const quint64 number = ++m_loadsStarted;
    QPointer<DraftReviewView> self(this);
    AppModel *app = m_env.app;
    const QUuid id = m_id;
    // Stale: the view is gone, or a later load has shown its answer.
    const auto stale = [self, number, cancelled] {
        // Say loads 3 and 4 overlap. If 4 finishes first, m_loadShown is 4 and load 3 gives up, as
        // 4 is greater than 3. If 3 finishes first it is shown, and 4 replaces it later.
        return !self || self->m_loadShown > number || cancelled.stop_requested();
    };

    std::optional<Draft> loaded;
    // The closure writes into a local of this coroutine by reference. That holds because the local
    // lives in the coroutine's frame, which stays while the read is awaited.
    std::function<QCoro::Task<>()> readDraft = [app, id, &loaded]() -> QCoro::Task<> {
        loaded = co_await app->loadDraft(id);
    };
    std::optional<QString> failed = co_await failureOf(std::move(readDraft));
    if (stale())
        co_return;
    std::optional<Entity> entity;
    if (!failed) {
        // A draft without a target leaves the entry empty, which then also clears any entry shown
        // before.
        if (const std::optional<QUuid> target = loaded->targetEntityID()) {
            const QUuid entityID = *target;
            std::function<QCoro::Task<>()> readEntity = [app, entityID, &entity]() -> QCoro::Task<> {
                entity = co_await app->loadEntity(entityID);
            };
            failed = co_await failureOf(std::move(readEntity));
            if (stale())
                co_return;
        }
    }
    // Set for a failure too, so an older load cannot overwrite the newer outcome. A failed load
    // leaves the draft on screen in place and only adds the error.
    self->m_loadShown = number;
    if (failed) {
        self->m_error = failed;
    } else {
        self->m_current = entity;
        self->m_draft = loaded;
    }
    self->refresh();
}

// MARK: Decisions

void DraftReviewView::decide(bool acceptsAsIs, std::function<QCoro::Task<>()> work)
{
    // Once a decision runs, a second press (a double click, Ctrl+Return
    // again) starts nothing.
    if (m_working)
        return;
    // Set before the work starts. From here the decision functions, storeTitle(), storeField() and
    // setConflictChoice() all refuse, so the copy cannot change under a running request.
    m_working = true;
    m_error.reset();
    AppModel *app = m_env.app;
    std::optional<QUuid> next;
    // The next draft is picked now, while this one's place among the others can still be found.
    // Outside the review tab none is picked, and success simply clears the selection.
    if (app->selection() && app->selection()->reviewTab()) {
        QList<QUuid> ids;
        for (const Draft &draft : app->inbox())
            ids << draft.id;
        next = nextDraftID(m_id, ids);
    }
    // Disables the bars and makes the editors read-only before the request begins.
    refresh();
    // Everything the coroutine needs comes in as a parameter, because parameters are kept in its
    // frame. Captures would belong to the temporary lambda, which is gone after the first
    // suspension.
    [](QPointer<DraftReviewView> self, QPointer<AppModel> app, QPointer<ConversationModel> conversation, QUuid id,
        std::optional<QUuid> next, bool acceptsAsIs, std::function<QCoro::Task<>()> work) -> QCoro::Task<> {
        // The exception is kept for later because C++ allows no co_await inside a catch block, and
        // a conflict has to load the draft again.
        std::exception_ptr failure;
        try {
            co_await work();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            if (self) {
                // Raising the number makes a copy still being loaded for editing arrive too late,
                // so it cannot reopen the editor on a decided draft.
                ++self->m_editRequest;
                self->m_writing.reset();
                self->m_writingBase.reset();
            }
            if (conversation)
                conversation->reloadDraft(id);
            // Only while the draft is still the one selected: a choice the
            // user made meanwhile stands.
            if (app && app->selectedDraftID() == id)
                app->setSelectedDraftID(next);
            // Asked again because changing the selection just above may have removed the view.
            if (self) {
                self->m_working = false;
                self->refresh();
            }
            co_return;
        }
        const std::optional<QString> text = failureText(failure);
        // With the view gone its error line is gone too, so the failure is handed to the app to
        // show.
        if (!self) {
            if (app && text)
                app->setActionError(text);
            co_return;
        }
        bool conflict = false;
        // Thrown again only to learn its type. Anything that is not a WenloError leaves conflict
        // false and is shown as plain text.
        try {
            std::rethrow_exception(failure);
        } catch (const WenloError &error) {
            conflict = error.isConflict();
        } catch (...) {
        }
        self->m_error = text;
        // Accepting as it is met a conflict, so the user has to choose a side. The draft is loaded
        // again to learn what differs, the document is brought forward and editing begins. With a
        // copy already open only the error is shown, so nothing typed is lost. m_working stays set
        // throughout, which keeps the buttons off.
        if (conflict && acceptsAsIs && !self->m_writing) {
            self->refresh();
            co_await self->load();
            // The load may show that the draft was decided or replaced elsewhere; then there is
            // nothing left to edit.
            if (self && self->m_draft && self->m_draft->status == DraftStatus::pending
                && !self->m_draft->supersededBy) {
                self->m_showsDocument = true;
                self->startEditing();
            }
        }
        if (self) {
            self->m_working = false;
            self->refresh();
        }
    }(QPointer<DraftReviewView>(this), QPointer<AppModel>(app), QPointer<ConversationModel>(m_env.conversation), m_id,
        next, acceptsAsIs, std::move(work));
}

// Decides what Accept means at this moment. Conflicts without a copy open the editor; a copy with
// edits or conflicts is checked and sent; everything else is accepted as it is.
void DraftReviewView::accept()
{
    // Ctrl+Return moves no focus: what is being typed is committed first.
    commitTypedEdit(this);
    if (m_working || !m_draft || m_draft->status != DraftStatus::pending)
        return;
    const bool conflicts = !m_draft->conflicts.isEmpty();
    // A conflict is not accepted unseen: the first press opens the editor, whose button is then
    // labelled for accepting.
    if (!m_writing && conflicts) {
        startEditing();
        return;
    }
    // With conflicts an untouched copy is sent as well, since leaving the latest value in place is
    // a choice too. A copy with neither edits nor conflicts adds nothing and takes the plain way
    // below.
    if (m_writing && (hasUnsavedEdits() || conflicts)) {
        const std::optional<EntityType> type = entityType();
        if (!type)
            return;
        // Issues stop the request before it is sent; their messages are joined into one line for
        // the bar, and the copy stays open.
        const QList<FieldIssue> issues = entityTypeValidate(*type, *m_writing);
        if (!issues.isEmpty()) {
            QStringList messages;
            for (const FieldIssue &issue : issues)
                messages << issue.message;
            setError(messages.join(u' '));
            return;
        }
        // The copy as it is now: what is typed later is not sent.
        const EntityDraft copy = *m_writing;
        DraftEdits edits;
        edits.title = copy.trimmedTitle();
        edits.sensitivity = copy.sensitivity;
        edits.fields = copy.trimmedFields();
        // Only a change to an existing entry has a version to be based on; a new entry sends none.
        if (!copy.isNew())
            edits.baseVersion = copy.baseVersion;
        AppModel *app = m_env.app;
        const QUuid id = m_draft->id;
        // The work captures the app, the id and the edits but not the view, so the request can
        // finish after the view has closed.
        decide(false, [app, id, edits]() -> QCoro::Task<> { co_await app->acceptDraft(id, edits, QString()); });
        return;
    }
    acceptAsIs();
}

// Accepts with empty edits, whatever copy may be open. The talk's bar calls this directly, and
// accept() ends here when it has nothing to add.
void DraftReviewView::acceptAsIs()
{
    if (m_working || !m_draft || m_draft->status != DraftStatus::pending)
        return;
    AppModel *app = m_env.app;
    const QUuid id = m_draft->id;
    decide(true, [app, id]() -> QCoro::Task<> { co_await app->acceptDraft(id, DraftEdits(), QString()); });
}

// Passes false, so a conflict while dismissing only shows its error and does not open the editor.
void DraftReviewView::dismiss()
{
    if (m_working || !m_draft || m_draft->status != DraftStatus::pending)
        return;
    AppModel *app = m_env.app;
    const QUuid id = m_draft->id;
    decide(false, [app, id]() -> QCoro::Task<> { co_await app->dismissDraft(id, QString()); });
}

// MARK: Talking it through

void DraftReviewView::talkItThrough()
{
    if (!m_draft || !m_env.conversation)
        return;
    // A talk about this draft already exists, so it is only brought back to the front, with no new
    // start and no question of consent.
    if (m_env.conversation->discusses(m_draft->id)) {
        setShowsDocument(false);
        return;
    }
    // The draft is this workspace's: a consent given after it was left
    // starts nothing.
    QPointer<DraftReviewView> self(this);
    // The consent may come much later, so the callback checks that the view still exists before it
    // uses it.
    const auto talk = inThisWorkspace(m_env.app, [self] {
        if (self)
            self->discuss(std::nullopt);
    });
    if (m_env.claude)
        m_env.claude->ensureAllowed(talk);
    else
        talk();
}

// Starts the talk without a message, or sends what was typed in the transcript. Clearing
// m_showsDocument first lets the refresh() at the end switch to the talk.
void DraftReviewView::discuss(const std::optional<QString> &message)
{
    if (!m_draft || !m_env.conversation)
        return;
    m_showsDocument = false;
    m_env.conversation->discussDraft(*m_draft, entityType(),
        m_current ? std::optional(m_current->title) : std::nullopt, message);
    refresh();
}

// A link to this very draft goes back to its document, as selecting it again would not leave the
// talk.
void DraftReviewView::openDraft(const QUuid &id)
{
    if (id == m_id)
        setShowsDocument(true);
    else
        m_env.app->setSelectedDraftID(id);
}

void DraftReviewView::setShowsDocument(bool shows)
{
    m_showsDocument = shows;
    refresh();
}

// MARK: Edit mode

void DraftReviewView::startEditing()
{
    if (!m_draft)
        return;
    setError(std::nullopt);
    // Each request takes a number. If this one is 5 and Discard edits raises the count to 6, the
    // copy that arrives for 5 is dropped.
    const quint64 request = ++m_editRequest;
    [](QPointer<DraftReviewView> self, AppModel *app, Draft draft, quint64 request) -> QCoro::Task<> {
        std::optional<EntityDraft> copy;
        std::function<QCoro::Task<>()> read = [app, draft, &copy]() -> QCoro::Task<> {
            const AppModel::DraftToEdit loaded = co_await app->loadReviewDraftForEditing(draft);
            copy = loaded.draft;
        };
        const std::optional<QString> failed = co_await failureOf(std::move(read));
        // Only the newest request counts: a discard or a later Edit since
        // this one began leaves its copy unused.
        if (!self || self->m_editRequest != request)
            co_return;
        if (failed) {
            self->setError(failed);
            co_return;
        }
        // Both start as the same copy, so there are no unsaved edits until one of them changes.
        self->m_writing = copy;
        self->m_writingBase = copy;
        // The copy has to be presented before the title editor is asked for. That editor may be
        // missing, as not everyone can change the title of an existing entry, so the pointer is
        // tested.
        self->refresh();
        if (self->m_document->titleEdit())
            self->m_document->titleEdit()->setFocus();
    }(QPointer<DraftReviewView>(this), m_env.app, *m_draft, request);
}

// Qt asks with ShortcutOverride before it looks for shortcuts. Accepting it makes Escape arrive as
// an ordinary key press, which keyPressEvent() turns into a press of the discard button.
bool DraftReviewView::event(QEvent *event)
{
    // While editing, Escape is Discard edits, before any Escape of what
    // holds the view (the side panel closes on it).
    if (event->type() == QEvent::ShortcutOverride && m_writing && shownPage() == m_documentPage) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void DraftReviewView::keyPressEvent(QKeyEvent *event)
{
    if (m_writing && shownPage() == m_documentPage && event->key() == Qt::Key_Escape
        && event->modifiers() == Qt::NoModifier) {
        // Through the button: while a decision runs nothing happens.
        if (m_discard->isVisible() && m_discard->isEnabled())
            m_discard->animateClick();
        // Escape is used up here even when the button is disabled, so it does not travel on and
        // close what holds the view during a decision.
        return;
    }
    QWidget::keyPressEvent(event);
}

// Drops the copy, its base and the error. Raising the number also discards a copy that is still
// being loaded.
void DraftReviewView::discardEdits()
{
    if (m_working)
        return;
    ++m_editRequest;
    m_writing.reset();
    m_writingBase.reset();
    m_error.reset();
    refresh();
}

// True when the copy holds the draft's value and that value differs from the latest. With 10 as
// the latest and 12 in the draft, a copy of 12 is the draft's side, while 10 or a typed 15 is not.
// A missing value compares like any other, so a draft that clears the field can be chosen too.
bool DraftReviewView::conflictChoice(const QString &key) const
{
    if (!m_draft || !m_writing)
        return false;
    const std::optional<FieldValue> latest = m_current ? valueOf(m_current->fields, key) : std::nullopt;
    const std::optional<FieldValue> drafted = m_draft->proposedValue(key);
    return valueOf(m_writing->fields, key) == drafted && drafted != latest;
}

// Writes the chosen side's value into the copy. Nothing else records the choice: conflictChoice()
// reads it back from the value.
void DraftReviewView::setConflictChoice(const QString &key, bool draftsSide)
{
    if (!m_draft || !m_writing || m_working)
        return;
    const std::optional<FieldValue> chosen = draftsSide
        ? m_draft->proposedValue(key)
        : (m_current ? valueOf(m_current->fields, key) : std::nullopt);
    // A side without a value removes the key, which is how the copy expresses an empty field.
    if (chosen)
        m_writing->fields.insert(key, *chosen);
    else
        m_writing->fields.remove(key);
    // The editor is told directly, because presenting the column again leaves its widgets alone
    // when only the copy's values changed.
    m_document->showWrittenValue(key, chosen);
    refresh();
}

void DraftReviewView::storeTitle(const QString &title)
{
    if (!m_writing || m_working)
        return;
    m_writing->title = title;
    // Typing redraws just the bars, where the accept label depends on whether there are edits. The
    // column is not presented again under the cursor.
    refreshBars();
}

void DraftReviewView::storeField(const QString &key, const std::optional<FieldValue> &value)
{
    if (!m_writing || m_working)
        return;
    if (value)
        m_writing->fields.insert(key, *value);
    else
        m_writing->fields.remove(key);
    // Typing can leave the draft's side or arrive at it, so the conflict controls are read again
    // from the copy.
    m_document->refreshChoices();
    refreshBars();
}

void DraftReviewView::setError(std::optional<QString> error)
{
    m_error = std::move(error);
    refreshBars();
}

// MARK: Drawing

QWidget *DraftReviewView::shownPage() const
{
    return m_stack->currentWidget();
}

// Draws the whole view from its state and can be called at any time. It chooses between the
// waiting or failure page, the talk and the document, and ends with refreshBars() once a draft and
// its type are known.
void DraftReviewView::refresh()
{
    const std::optional<EntityType> type = entityType();
    if (!m_draft || !type) {
        m_unavailable->setMessage(m_error.value_or(QString()));
        // The failure page is only for a draft that could not be read. If the draft is there but
        // its type is not known yet, the spinner stays until typesChanged leads back here.
        m_stack->setCurrentWidget(!m_draft && m_error ? static_cast<QWidget *>(m_unavailable) : m_spinner);
        return;
    }
    setWindowTitle(m_draft->title);
    if (isDiscussing()) {
        // Made when the talk is first shown and then kept, so going back to the draft and
        // returning finds the same transcript.
        if (!m_transcript) {
            ConversationContext context {m_env.app, m_env.conversation, m_env.links, {}};
            QPointer<DraftReviewView> self(this);
            context.openDraft = [self](QUuid id) {
                if (self)
                    self->openDraft(id);
            };
            Transcript::Options options;
            options.showsItems = true;
            options.placeholder = AppText::tr("Tell Wenlo what to change…");
            options.continues = m_env.conversation->discusses(m_id);
            options.send = [self](QString text) {
                if (self)
                    self->discuss(text);
            };
            options.empty = [](QWidget *parent) -> QWidget * {
                auto *spinner = new Spinner(parent);
                spinner->setObjectName(QStringLiteral("transcriptWaiting"));
                return spinner;
            };
            m_transcript = new Transcript(context, options, m_discussionPage);
            m_transcript->setObjectName(QStringLiteral("draftTranscript"));
            m_discussionPage->layout()->addWidget(m_transcript);
        }
        m_stack->setCurrentWidget(m_discussionPage);
    } else {
        DraftDocument::Inputs inputs;
        inputs.draft = *m_draft;
        inputs.current = m_current;
        inputs.type = *type;
        inputs.writing = m_writing ? &*m_writing : nullptr;
        const std::optional<Account> account = m_env.app->account();
        // The title can be edited only with a copy open, and then for a new entry or by an account
        // that may save directly.
        inputs.titleEditable = m_writing && (m_draft->isNew() || (account && accountCanSaveDirectly(*account)));
        m_document->present(inputs);
        m_stack->setCurrentWidget(m_documentPage);
    }
    refreshBars();
}

// Brings the errors, bars and buttons in line with the state without touching the column's
// sections, which makes it light enough to run on each edit.
void DraftReviewView::refreshBars()
{
    m_document->setReadOnly(m_working);
    showError(m_errorLabel, m_error);
    showError(m_discussionError, m_error);
    // The read-only state and the error lines above are set even without a draft; everything below
    // needs one.
    if (!m_draft)
        return;
    const bool pending = m_draft->status == DraftStatus::pending;
    const bool newer = newerDraftID().has_value();
    const bool accepted = m_draft->status == DraftStatus::accepted && m_draft->resultEntityID;
    m_newerBar->setVisible(newer);
    // The three bars exclude one another, and a newer draft wins: a pending draft that was
    // replaced offers the way to its successor and no decision. A dismissed draft shows no bar,
    // and so no divider.
    m_decisionBar->setVisible(!newer && pending);
    m_acceptedBar->setVisible(!newer && !pending && accepted);
    m_barDivider->setVisible(newer || pending || accepted);
    m_decisionBar->setEnabled(!m_working);
    m_discussionBar->setEnabled(!m_working);

    const bool editing = m_writing.has_value();
    m_dismiss->setVisible(!editing);
    m_edit->setVisible(!editing);
    m_talk->setVisible(!editing);
    m_discard->setVisible(editing);
    ConversationModel *conversation = m_env.conversation;
    const bool discusses = conversation && conversation->discusses(m_id);
    // An existing talk can be reopened even while the conversation cannot send; starting a new one
    // needs it to be able to.
    m_talk->setEnabled(conversation && (conversation->canSend() || discusses));
    m_talk->setToolTip(discusses ? AppText::tr("Back to the conversation about this draft")
                                 : AppText::tr("Fine-tune it with Wenlo: say what you'd like different, and Wenlo "
                                               "updates the draft"));
    QString title;
    // Matches what accept() will do: with conflicts and no copy the press opens the editor, so the
    // label speaks of choosing and not of accepting.
    if (!editing && !m_draft->conflicts.isEmpty())
        title = AppText::tr("Choose what to keep");
    else if (hasUnsavedEdits())
        title = AppText::tr("Accept with your edits");
    else
        title = AppText::tr("Accept");
    setAcceptLabel(m_accept, m_acceptSpinner, title, m_working);
    m_discussionDismiss->setVisible(pending);
    m_discussionAccept->setVisible(pending);
    setAcceptLabel(m_discussionAccept, m_discussionSpinner, AppText::tr("Accept"), m_working);
}

} // namespace wenlo
