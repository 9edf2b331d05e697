/*
 * Shows one row for new documents and one for new emails, an area about drafting by routine, and a
 * note. Change signals take two paths: scheduleRebuild gathers them into one rebuild that makes
 * the child widgets anew from the model and the members, and followKey starts a load when the
 * load's key has changed. A load replaces m_own and m_company, then schedules a rebuild; the first
 * waits until the banner is shown. "Draft automatically" goes from the consent through
 * startDrafting to a coroutine that ends by loading the states again. What must outlast a rebuild
 * belongs in a member, not in a widget.
 */
#include "NewDocumentsBanner.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/GuidedTalk.h"
#include "Common/ReviewRow.h"
#include "Common/WorkspaceGuard.h"
#include "Entries/FieldChangeView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Guidance/Onboarding.h"
#include "WenloKit/Routines/RoutineRunner.h"
#include "WenloKit/Support/Formatting.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

namespace {

// With `personal` false this asks for a company document, so a mixed list answers true to both
// questions. An empty list answers false to both, and neither side then counts.
bool anyPersonal(const QList<SourceDocument> &documents, bool personal)
{
    return std::any_of(documents.cbegin(), documents.cend(),
        [personal](const SourceDocument &document) { return document.isPersonal == personal; });
}

QString countTitle(qsizetype count, bool emails)
{
    if (count == 1)
        return emails ? AppText::tr("1 new email") : AppText::tr("1 new document");
    // From 100 on the exact number is no longer shown: 99 gives "99 new emails", 100 and 250 both
    // give "100+ new emails".
    if (count >= 100)
        return emails ? AppText::tr("100+ new emails") : AppText::tr("100+ new documents");
    return emails ? AppText::tr("%1 new emails").arg(count) : AppText::tr("%1 new documents").arg(count);
}

QLabel *wrappedLabel(const QString &name, const QString &text, TextStyle style, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // The texts can hold data such as connection names. As plain text, a name with angle brackets
    // is shown as written instead of being read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(brandFont(style));
    setForeground(label, Foreground::secondary);
    return label;
}

// Starts a conversation that drafts from the new documents of one kind, in
// the conversation screen's conversation. Disabled while a reply runs or
// when nothing of its kind is new; the consent may come later, so the
// action looks again then and does nothing while a reply runs. A function
// rather than a class: the row's choice of look decides the button's class.
QAbstractButton *makeDraftFromDocumentsButton(
    const Environment &env, const QString &title, bool emails, bool prominent, QWidget *parent)
{
    // The cast gives both branches of the conditional one common pointer type; two unrelated
    // button classes would not compile here.
    QAbstractButton *button = prominent ? static_cast<QAbstractButton *>(new AccentButton(title, parent, false))
                                        : new TextLinkButton(title, parent);
    button->setObjectName(emails ? QStringLiteral("draftFromEmails") : QStringLiteral("draftFromDocuments"));
    button->setAccessibleName(title);
    if (!prominent)
        button->setCursor(Qt::PointingHandCursor);
    AppModel *app = env.app;
    ConversationModel *conversation = env.conversation;
    // Both values are read once, when the button is made. They stay right because statusChanged
    // and newDocumentsChanged make the banner build its rows, and so this button, again.
    const bool canSend = conversation && conversation->canSend();
    const qsizetype count = emails ? app->newMailDocuments().size() : app->newDocumentsExceptMail().size();
    button->setEnabled(canSend && count > 0);
    if (!canSend)
        button->setToolTip(AppText::tr("Wenlo is still replying"));
    else
        button->setToolTip(emails ? AppText::tr("Wenlo reads them and drafts what's worth keeping, privately, for you to review")
                                  : AppText::tr("Wenlo reads them and drafts what's new for you to review"));
    // The button is the connection's context, so the connection ends when a rebuild deletes the
    // button. The lambda therefore copies the pointers it needs and takes nothing by reference
    // from this function.
    QObject::connect(button, &QAbstractButton::clicked, button, [app, conversation, claude = env.claude, emails] {
        if (!app || !conversation || !claude)
            return;
        // The consent can come long after the click, so what waits for it holds guarded pointers
        // and looks at them again before use.
        const QPointer<AppModel> model(app);
        const QPointer<ConversationModel> talk(conversation);
        // The documents are this workspace's: a consent given after it was
        // left starts nothing.
        claude->ensureAllowed(inThisWorkspace(app, [model, talk, emails] {
            if (!model || !talk)
                return;
            // Counted again, since the documents may have changed while the consent was open. The
            // prompt and the title use this count, which can differ from the one in the row: 5 at
            // the click and 3 now makes a talk about 3.
            const qsizetype n = emails ? model->newMailDocuments().size() : model->newDocumentsExceptMail().size();
            if (n == 0)
                return;
            startGuidedTalk(*model, *talk, Onboarding::newDocumentsPrompt(n, emails),
                Onboarding::newDocumentsTitle(n, emails));
        }));
    });
    return button;
}

} // namespace

NewDocumentsBanner::NewDocumentsBanner(Environment environment, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment)), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("newDocumentsBanner"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    AppModel *app = m_env.app;
    // serverRunsChanged stands in this list and in the next. The automation text names the server,
    // which needs a rebuild, and canRunRoutines is part of the key, which may need a load.
    for (auto signal : {&AppModel::newDocumentsChanged, &AppModel::connectionsChanged, &AppModel::serverRunsChanged})
        connect(app, signal, this, &NewDocumentsBanner::scheduleRebuild);
    // What the load's key reads.
    for (auto signal : {&AppModel::phaseChanged, &AppModel::inboxChanged, &AppModel::serverRunsChanged})
        connect(app, signal, this, &NewDocumentsBanner::followKey);
    // The runner, the monitor and the conversation may each be absent, while the app is used
    // without a check throughout and must be there.
    if (m_env.runner) {
        connect(m_env.runner, &RoutineRunner::isEnabledChanged, this, &NewDocumentsBanner::followKey);
        connect(m_env.runner, &RoutineRunner::isEnabledChanged, this, &NewDocumentsBanner::scheduleRebuild);
    }
    if (m_env.claude)
        connect(m_env.claude, &ClaudeCodeMonitor::isAllowedChanged, this, &NewDocumentsBanner::followKey);
    if (m_env.conversation)
        connect(m_env.conversation, &ConversationModel::statusChanged, this, &NewDocumentsBanner::scheduleRebuild);
    // Built directly, so the rows exist as soon as the banner does. Both states are still manual
    // here, which gives rows with their main button and no automation area until the first load is
    // done.
    rebuild();
}

NewDocumentsBanner::~NewDocumentsBanner()
{
    // Cancelling only asks the task to stop. The guarded pointer inside the coroutine is what
    // keeps it off a banner that has gone.
    if (m_load)
        m_load->cancel();
}

namespace {

// Routines run on this computer or on the server; read afresh each time,
// with or without a banner to ask.
bool routinesCanRun(const AppModel &app, const RoutineRunner *runner, const ClaudeCodeMonitor *claude)
{
    // This computer needs both the runner switched on and Claude Code allowed; the server needs
    // its key set and the user's leave. Either pair is enough by itself.
    const bool onThisMachine = runner && runner->isEnabled() && claude && claude->isAllowed();
    const std::optional<ServerRuns> &server = app.serverRuns();
    return onThisMachine || (server && server->keySet && server->youAllow);
}

} // namespace

bool NewDocumentsBanner::canRunRoutines() const
{
    return routinesCanRun(*m_env.app, m_env.runner, m_env.claude);
}

QString NewDocumentsBanner::loadKey() const
{
    // With 3 things in the inbox and routines able to run, the key is the workspace's id in
    // capitals followed by "-3-true". Without an account the first part is empty, as in
    // "-0-false".
    const std::optional<Account> account = m_env.app->account();
    const QString workspace = account ? account->workspace.id.toString(QUuid::WithoutBraces).toUpper() : QString();
    return workspace + u'-' + QString::number(m_env.app->inbox().size()) + u'-'
        + (canRunRoutines() ? QStringLiteral("true") : QStringLiteral("false"));
}

void NewDocumentsBanner::showEvent(QShowEvent *event)
{
    // Only the first showing loads from here. After that m_loadedKey is set, and followKey takes
    // care of changes even while the banner is hidden.
    QWidget::showEvent(event);
    if (!m_loadedKey)
        startLoad();
}

// The signals connected here also fire when nothing in the key has moved. Comparing whole keys
// keeps those from starting a load.
void NewDocumentsBanner::followKey()
{
    // Before the first showing there is nothing to follow yet.
    if (m_loadedKey && *m_loadedKey != loadKey())
        startLoad();
}

void NewDocumentsBanner::startLoad()
{
    if (m_load)
        m_load->cancel();
    // Noted at the start of the load, not at its end. Signals that arrive while it runs and leave
    // the key as it is then start no second load.
    m_loadedKey = loadKey();
    // Each load gets its own number. An older coroutine that is already waiting for its answer
    // finds a higher number when it wakes and leaves the states alone.
    const quint64 generation = ++m_loadGeneration;
    const QPointer<NewDocumentsBanner> self(this);
    m_load = TaskHandle::start([self, generation](std::stop_token stop) -> QCoro::Task<> {
        if (!self || stop.stop_requested() || self->m_loadGeneration != generation)
            co_return;
        co_await self->loadStates();
    });
}

QCoro::Task<> NewDocumentsBanner::loadStates()
{
    // The coroutine can be suspended while the banner or the model goes away, so both are held by
    // guarded pointers and checked after the wait before a member is touched.
    const QPointer<NewDocumentsBanner> self(this);
    const QPointer<AppModel> app(m_env.app);
    // Read, not raised: startDrafting also awaits this method directly. Its load then runs under
    // the current number, and a load started meanwhile by a new key still wins.
    const quint64 generation = m_loadGeneration;
    // Not awaited. If serverRunsChanged follows, followKey compares the key again, and a changed
    // answer about the server starts a newer load that replaces this one.
    app->refreshServerRuns();
    QList<Entity> routines;
    try {
        QList<Entity> loaded = co_await app->loadEntities(QStringLiteral("routine"));
        routines = std::move(loaded);
    } catch (...) {
        // No routines known: drafting comes out suggested or by hand.
    }
    // A newer load (a changed key) answers instead.
    if (!self || !app || self->m_loadGeneration != generation)
        co_return;
    // Asked after the wait, so both states are worked out from what holds now and not from what
    // held when the load began.
    const bool canRun = self->canRunRoutines();
    // The two states differ only in the last argument: true for the user's own side, false for the
    // company's.
    self->m_own = DocumentDrafting(routines, app->inbox(), canRun, true);
    self->m_company = DocumentDrafting(routines, app->inbox(), canRun, false);
    // The rebuild runs on a later turn. A listener to statesLoaded therefore finds own() and
    // company() up to date, but still sees the old rows.
    self->scheduleRebuild();
    Q_EMIT self->statesLoaded();
}

void NewDocumentsBanner::draftAutomatically()
{
    // m_isStarting turns true only once startDrafting runs. Several presses can thus be waiting
    // for one consent, and the second check inside the callback lets just the first of them start
    // a run.
    if (m_isStarting || !m_env.claude)
        return;
    const QPointer<NewDocumentsBanner> self(this);
    m_env.claude->ensureAllowed([self] {
        // Consent may arrive after a run already started.
        if (self && !self->m_isStarting)
            self->startDrafting();
    });
}

void NewDocumentsBanner::startDrafting()
{
    // Switches the button off before anything else, then drops the note of an earlier run so that
    // it can't be taken for the result of this one.
    setStarting(true);
    m_note.reset();
    scheduleRebuild();
    const QPointer<NewDocumentsBanner> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QPointer<RoutineRunner> runner(m_env.runner);
    const QPointer<ClaudeCodeMonitor> claude(m_env.claude);
    // The two sides are settled before the first wait, so documents that arrive during the run
    // don't change which routines it starts. Mail always counts as the user's own, even when no
    // personal document is new.
    const QList<SourceDocument> documents = m_env.app->newDocumentsExceptMail();
    const bool ownSide = anyPersonal(documents, true) || !m_env.app->newMailDocuments().isEmpty();
    const bool companySide = anyPersonal(documents, false);
    // Copies, because a load that ends during one of the waits below replaces m_own and m_company,
    // and the run must keep to the states it began with.
    const DocumentDrafting own = m_own;
    const DocumentDrafting company = m_company;
    m_env.app->perform([self, app, runner, claude, ownSide, companySide, own, company]() -> QCoro::Task<> {
        try {
            QList<QUuid> routines;
            if (ownSide && own.routineID())
                routines.append(*own.routineID());
            if (companySide && company.routineID())
                routines.append(*company.routineID());
            // A company routine that is still a draft has to be accepted before it can run. If the
            // accepted entity has a version, it joins the list; if not, only the note is set and
            // the user's own routine, if there is one, still runs.
            if (companySide && company.draftID() && app) {
                const Entity accepted = co_await app->acceptDraft(*company.draftID(), DraftEdits(), QString());
                if (accepted.version) {
                    routines.append(accepted.id);
                } else if (self) {
                    self->m_note = AppText::tr("The company's routine waits for an admin to approve it in Review. "
                                               "Until then, draft from its documents just this once.");
                    self->scheduleRebuild();
                }
            }
            // With nothing to run, the run ends here and the button comes back on. The runner is
            // not switched on, and a note set just above stays.
            if (routines.isEmpty() || !app) {
                if (self)
                    self->setStarting(false);
                co_return;
            }
            // Also when the banner closed meanwhile: the routines are queued.
            if (runner && !routinesCanRun(*app, runner, claude))
                runner->setEnabled(true);
            // One after the other: each run is asked for only when the one before has been taken.
            // An exception leaves the rest unasked and goes to the handler below.
            for (const QUuid &routine : routines)
                co_await app->runRoutine(routine);
            if (runner)
                runner->pollNow(false);
            // The button stays off while the states are loaded again, so the rebuild that follows
            // judges by the new states. The banner can go away during this wait, which is why
            // `self` is checked once more after it.
            if (self)
                co_await self->loadStates();
            if (self)
                self->setStarting(false);
        } catch (...) {
            // Without this the button would stay off for good, since draftAutomatically returns
            // early while a run is marked. The exception is then passed on to perform's side.
            if (self)
                self->setStarting(false);
            throw;
        }
    });
}

void NewDocumentsBanner::setStarting(bool starting)
{
    if (starting == m_isStarting)
        return;
    m_isStarting = starting;
    // At once: the rows are laid out again only on the next turn, and a
    // second press must not find the button still on.
    if (auto *start = findChild<QPushButton *>(QStringLiteral("draftAutomatically")))
        start->setEnabled(!starting);
    scheduleRebuild();
}

void NewDocumentsBanner::scheduleRebuild()
{
    // Many signals in one turn give one rebuild: the first sets the flag and the timer, the others
    // return here.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // The wait of zero also lets the click that led here finish before its button is deleted. With
    // the banner as context, the call is dropped if the banner goes first.
    QTimer::singleShot(0, this, &NewDocumentsBanner::rebuild);
}

void NewDocumentsBanner::rebuild()
{
    // Cleared before the work, so a change that is signalled during the rebuild gets a rebuild of
    // its own.
    m_rebuildPending = false;
    // The layout gives up the item but the item doesn't own its widget, so both are deleted. They
    // go at once, not later: call this method only from the constructor or the timer, never from a
    // child's signal.
    while (QLayoutItem *item = m_layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const AppModel &app = *m_env.app;
    if (!app.newDocumentsExceptMail().isEmpty())
        m_layout->addWidget(makeRow(false));
    if (!app.newMailDocuments().isEmpty())
        m_layout->addWidget(makeRow(true));
    if (QWidget *automation = makeAutomation()) {
        // Adds to the layout's spacing of 8, which puts 14 pixels between the rows and this area.
        automation->setContentsMargins(0, 6, 0, 0);
        m_layout->addWidget(automation);
    }
    if (m_note) {
        QLabel *note = wrappedLabel(QStringLiteral("bannerNote"), *m_note, TextStyle::callout, this);
        m_layout->addWidget(note);
    }
}

QWidget *NewDocumentsBanner::makeRow(bool emails)
{
    const AppModel &app = *m_env.app;
    const QList<SourceDocument> documents = emails ? app.newMailDocuments() : app.newDocumentsExceptMail();
    const bool hasOwn = anyPersonal(documents, true);
    const bool hasCompany = anyPersonal(documents, false);

    auto *row = new TintedPanel(0.08, 10, this);
    row->setObjectName(emails ? QStringLiteral("emailRow") : QStringLiteral("documentsRow"));
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(10);
    auto *symbol = new QLabel(row);
    symbol->setObjectName(QStringLiteral("rowSymbol"));
    setAccentSymbol(symbol, emails ? QStringLiteral("envelope.badge") : QStringLiteral("doc.badge.arrow.up"),
        textStyleSize(TextStyle::title3));
    line->addWidget(symbol, 0, Qt::AlignVCenter);

    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(6);
    auto *title = new QLabel(countTitle(documents.size(), emails), row);
    title->setObjectName(QStringLiteral("rowTitle"));
    title->setFont(brandFont(TextStyle::headline));
    heading->addWidget(title, 0, Qt::AlignVCenter);
    if (emails)
        heading->addWidget(new PrivateBadge(AppText::tr("Only you can see your email in Wenlo"), row), 0, Qt::AlignVCenter);
    heading->addStretch(1);
    text->addLayout(heading);
    QString subtitle;
    if (emails) {
        subtitle = AppText::tr("From your own mailbox. Only you see them and what Wenlo drafts from them; nothing is "
                               "shared until you accept a draft or share a question.");
    } else {
        const QStringList names = app.newDocumentSourceNames();
        // Connection names are data; only the list's joining words are the locale's.
        subtitle = names.isEmpty() ? AppText::tr("From your tools")
                                   : AppText::tr("From %1").arg(format::list(names, QLocale()));
        // Both endings begin with a comma because they continue the sentence started above. One
        // personal document is enough for the private wording, also when company documents are in
        // the list.
        subtitle += hasOwn ? AppText::tr(", changed since anyone drafted from them. What Wenlo drafts from your own "
                                         "Drive stays private to you until you accept it.")
                           : AppText::tr(", changed since anyone drafted from them. What you accept is shared with "
                                         "the company.");
    }
    text->addWidget(wrappedLabel(QStringLiteral("rowSubtitle"), subtitle, TextStyle::caption, row));
    line->addLayout(text, 1);

    // The states that apply to this row: mail looks at the user's own alone, documents at one side
    // or both. The list is never empty, as rebuild asks for a row only when it has documents; over
    // an empty list both tests below would be true.
    QList<DocumentDrafting> states;
    if (emails || hasOwn)
        states.append(m_own);
    if (!emails && hasCompany)
        states.append(m_company);
    const bool allManual = std::all_of(states.cbegin(), states.cend(), [](const auto &s) { return s.isManual(); });
    const bool allAutomatic
        = std::all_of(states.cbegin(), states.cend(), [](const auto &s) { return s.isAutomatic(); });
    // Three outcomes. If every side is manual, the main button is offered; if every side is
    // automatic, no button is needed; otherwise a quiet link drafts once. Own automatic with
    // company manual, for example, gives the link.
    if (allManual) {
        line->addWidget(makeDraftFromDocumentsButton(m_env,
                            emails ? AppText::tr("Go through them") : AppText::tr("Draft from them"), emails, true, row),
            0, Qt::AlignVCenter);
    } else if (!allAutomatic) {
        line->addWidget(makeDraftFromDocumentsButton(m_env, AppText::tr("Just this once"), emails, false, row), 0,
            Qt::AlignVCenter);
    }
    return row;
}

QWidget *NewDocumentsBanner::makeAutomation()
{
    const AppModel &app = *m_env.app;
    const QList<SourceDocument> documents = app.newDocumentsExceptMail();
    QList<DocumentDrafting> states;
    // These conditions match the ones in startDrafting, so the area speaks of the same sides that
    // the button would act on.
    if (anyPersonal(documents, true) || !app.newMailDocuments().isEmpty())
        states.append(m_own);
    if (anyPersonal(documents, false))
        states.append(m_company);
    if (states.isEmpty())
        return nullptr;
    const auto is = [&states](DocumentDrafting::Case c) {
        return std::any_of(states.cbegin(), states.cend(), [c](const auto &s) { return s.draftingCase() == c; });
    };
    const bool allAutomatic
        = std::all_of(states.cbegin(), states.cend(), [](const auto &s) { return s.isAutomatic(); });

    auto *area = new QWidget(this);
    area->setObjectName(QStringLiteral("bannerAutomation"));
    auto *line = new QHBoxLayout(area);
    if (allAutomatic) {
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto *symbol = new QLabel(area);
        setToneSymbol(symbol, QStringLiteral("clock.arrow.circlepath"), textStyleSize(TextStyle::callout));
        line->addWidget(symbol, 0, Qt::AlignTop);
        const std::optional<ServerRuns> &server = app.serverRuns();
        // The server is named whenever it can run routines, even if this computer could run them
        // too, because drafting then doesn't depend on the app being open.
        const bool onServer = server && server->keySet && server->youAllow;
        line->addWidget(wrappedLabel(QStringLiteral("automationText"),
                            onServer ? AppText::tr("Wenlo drafts from these by itself as they sync, on the server. "
                                                   "What it drafts waits in Review.")
                                     : AppText::tr("Wenlo drafts from these by itself as they sync, while it's open on "
                                                   "this computer. What it drafts waits in Review."),
                            TextStyle::callout, area),
            1);
        return area;
    }
    if (!is(DocumentDrafting::Case::paused) && !is(DocumentDrafting::Case::suggested)) {
        // The area is already a child of the banner. Returning without deleting it would leave an
        // empty widget that no layout holds and no rebuild removes. Own automatic with company
        // manual ends up here.
        delete area;
        return nullptr;
    }
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    line->addWidget(wrappedLabel(QStringLiteral("automationText"),
                        AppText::tr("Wenlo can draft from these by itself whenever something new syncs, with your "
                                    "Claude Code while Wenlo is open. What it drafts waits in Review for you to accept."),
                        TextStyle::callout, area),
        1);
    line->addSpacing(12);
    auto *start = new AccentButton(AppText::tr("Draft automatically"), area, false);
    // setStarting finds the button by this name to switch it off at once, so the two must stay the
    // same.
    start->setObjectName(QStringLiteral("draftAutomatically"));
    // A rebuild in the middle of a run makes a new button, which has to start out switched off as
    // well.
    start->setEnabled(!m_isStarting);
    connect(start, &QPushButton::clicked, this, &NewDocumentsBanner::draftAutomatically);
    line->addWidget(start, 0, Qt::AlignVCenter);
    return area;
}

} // namespace wenlo
