/*
 * Shows the knowledge page: a dashboard of sections, or the page of one entry type when the app
 * model has one selected. The dashboard asks the model to load when it appears or is refreshed,
 * and redraws its sections from the model's signals and from the entries it reads itself. A key
 * tells whether those entries must be read again, and a generation number discards answers that
 * came too late. Switching between dashboard and type page always goes through the model's
 * selected key, so the views never switch pages directly.
 */
#include "BrainView.h"

#include "AddInformationForm.h"
#include "FactSheet.h"
#include "HealthSummary.h"
#include "KnowledgeFlow.h"
#include "KnowledgeGaps.h"
#include "SourcesIndicator.h"
#include "TypeHealthView.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Failure.h"
#include "Common/PageScroll.h"
#include "Common/PlainText.h"
#include "Review/NewDocumentsBanner.h"
#include "Setup/SetupPath.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Guidance/KnowledgeMap.h"
#include "WenloKit/Support/Text.h"

#include <QCoro/QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QShowEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The new documents banner on a card of its own.
class BannerCard : public QWidget
{
public:
    BannerCard(const Environment &env, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("newDocumentsCard"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(14, 14, 14, 14);
        layout->addWidget(new NewDocumentsBanner(env, this));
    }

protected:
    // The card is painted by hand from the current palette, so it takes on new colours at the next
    // repaint.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, QRectF(rect()), 12, palette());
    }
};

// A titled block of the dashboard: the heading above its views.
QWidget *section(const QString &name, const QString &heading, const QList<QWidget *> &views, QWidget *parent)
{
    auto *block = new QWidget(parent);
    block->setObjectName(name);
    auto *layout = new QVBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *title = new QLabel(heading, block);
    title->setObjectName(name + QStringLiteral("Heading"));
    title->setFont(displayFont(19));
    layout->addWidget(title);
    for (QWidget *view : views)
        layout->addWidget(view);
    return block;
}

} // namespace

// MARK: BrainDashboard

BrainDashboard::BrainDashboard(Environment environment, QWidget *parent)
    : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("knowledgeDashboard"));
    AppModel *app = m_env.app;
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The page's title row, outside the scrolling column.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 12, 4);
    auto *title = new QLabel(AppText::tr("Knowledge"), this);
    title->setObjectName(QStringLiteral("knowledgeTitle"));
    title->setFont(brandFont(TextStyle::headline));
    header->addWidget(title);
    header->addStretch(1);
    m_typeButton = makeLabeledToolbarButton(AppText::tr("Type health"), QStringLiteral("gauge.with.dots.needle.33percent"), this);
    m_typeButton->setObjectName(QStringLiteral("typeHealthButton"));
    m_typeButton->setToolTip(AppText::tr("How complete and current one type of entry is"));
    m_typeButton->setAutoRaise(true);
    m_typeButton->setPopupMode(QToolButton::InstantPopup);
    // The style ends the button in its chevron instead of the menu indicator.
    auto *typeMenu = new QMenu(m_typeButton);
    typeMenu->setObjectName(QStringLiteral("typeHealthMenu"));
    m_typeButton->setMenu(typeMenu);
    // The menu is filled each time it is about to open, so it follows the current report without
    // being kept up to date in between.
    connect(typeMenu, &QMenu::aboutToShow, this, &BrainDashboard::fillTypeMenu);
    header->addWidget(m_typeButton);
    m_refreshButton = makeLabeledToolbarButton(AppText::tr("Refresh"), QStringLiteral("arrow.clockwise"), this);
    m_refreshButton->setObjectName(QStringLiteral("refreshKnowledge"));
    m_refreshButton->setAutoRaise(true);
    connect(m_refreshButton, &QToolButton::clicked, this, &BrainDashboard::refresh);
    header->addWidget(m_refreshButton);
    outer->addLayout(header);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll, 1);
    auto *content = new QWidget;
    // The column grows with the window up to its widest, then stays centred.
    auto *centring = new QHBoxLayout(content);
    centring->setContentsMargins(0, 0, 0, 0);
    // The outer stretches have factor 0 against the column's 1, so the column takes all the width
    // until it reaches its maximum; only then does the rest go to the two sides equally.
    centring->addStretch(0);
    auto *column = new QWidget(content);
    column->setObjectName(QStringLiteral("knowledgeColumn"));
    // The margins count towards the width: 1100 of content plus 36 on each side makes 1172.
    column->setMaximumWidth(1100 + 2 * 36);
    centring->addWidget(column, 1);
    centring->addStretch(0);
    auto *stack = new QVBoxLayout(column);
    m_columnLayout = stack;
    stack->setContentsMargins(36, 16, 36, 32);
    stack->setSpacing(40);

    // Must be set, like m_columnLayout, before followRole runs, which makes the set-up path a
    // child of the column and inserts it into that layout.
    m_column = column;
    followRole();
    // The set-up path comes and goes with the role, inside one workspace too.
    connect(app, &AppModel::phaseChanged, this, &BrainDashboard::followRole);

    auto *head = new QWidget(column);
    auto *headLayout = new QVBoxLayout(head);
    headLayout->setContentsMargins(0, 0, 0, 0);
    headLayout->setSpacing(20);
    m_summary = new HealthSummary(m_env, head);
    m_summary->setToolsIndicator(new SourcesIndicator(m_env));
    headLayout->addWidget(m_summary);
    auto *addInformation = new AddInformationForm(m_env, head);
    m_addInformation = addInformation;
    headLayout->addWidget(addInformation);
    stack->addWidget(head);

    // Made empty, like the flow and the facts below; updateSections at the end of the constructor
    // gives them their first contents.
    m_gaps = new KnowledgeGaps(m_env, {}, {}, column);
    m_gapsSection = section(QStringLiteral("knowledgeGapsSection"), AppText::tr("Where we're lacking"), {m_gaps}, column);
    stack->addWidget(m_gapsSection);

    m_flow = new KnowledgeFlow(m_env, {}, column);
    // New documents wait for someone who may draft from them.
    auto *banner = new BannerCard(m_env, column);
    stack->addWidget(section(QStringLiteral("knowledgeFlowSection"), AppText::tr("Where it comes from"), {m_flow, banner},
                             column));
    // The banner depends on both the role and the waiting documents, so both signals run this. It
    // is called once directly, because neither signal need come after construction.
    const auto followBanner = [banner, app] { banner->setVisible(app->canEdit() && !app->newDocuments().isEmpty()); };
    followBanner();
    connect(app, &AppModel::newDocumentsChanged, banner, followBanner);
    connect(app, &AppModel::phaseChanged, banner, followBanner);

    m_facts = new FactSheet(m_env, {}, column);
    m_factsSection = section(QStringLiteral("knowledgeFactsSection"), AppText::tr("What we know"), {m_facts}, column);
    stack->addWidget(m_factsSection);
    stack->addStretch(1);

    setPageContent(*scroll, content);

    // A single round of loads can raise several of these signals, so they go through
    // scheduleSections, which answers them with one update.
    for (auto signal : {&AppModel::typesChanged, &AppModel::coverageChanged, &AppModel::openQuestionsChanged})
        connect(app, signal, this, &BrainDashboard::scheduleSections);
    // A draft entering or leaving Review changes what the entries hold.
    connect(app, &AppModel::inboxChanged, this, &BrainDashboard::loadEntriesIfNeeded);
    // Run directly, so that sections without contents are hidden before the page is first shown.
    updateSections();
}

// Keeps a set-up path for owners and admins only, one for each workspace. Comparing the wanted
// workspace with the present one leaves the path and its state alone when the phase changes but
// neither role nor workspace does.
void BrainDashboard::followRole()
{
    const std::optional<Account> account = m_env.app->account();
    const std::optional<QUuid> wanted = account && m_env.app->isAdminOrOwner()
        ? std::optional(account->workspace.id) : std::nullopt;
    if (wanted == m_setupWorkspace)
        return;
    delete m_setup;
    m_setup = nullptr;
    m_setupWorkspace = wanted;
    if (!wanted)
        return;
    // Made per workspace: another workspace gets its own stored state.
    m_setup = new SetupPath(m_env, *wanted, m_column);
    // Position 0 keeps the path above the other sections, also when it arrives after they were
    // built.
    m_columnLayout->insertWidget(0, m_setup);
    // A hidden dashboard leaves this to startLoads, which runs when it is shown.
    if (isVisible())
        SetupPath::refresh(*m_env.app);
}

// Names the state the entries were read in. With three drafts in the inbox and no refresh yet it
// ends in "-3-0"; one draft leaving makes it "-2-0", and a press of Refresh then "-2-1". Each
// difference causes a new load.
QString BrainDashboard::entriesKey() const
{
    const std::optional<Account> account = m_env.app->account();
    const QString workspace = account ? uuidUpper(account->workspace.id) : QString();
    return QStringLiteral("%1-%2-%3").arg(workspace).arg(m_env.app->inbox().size()).arg(m_refreshes);
}

void BrainDashboard::refresh()
{
    // Changes the key, so the entries are read again even when workspace and inbox are the same.
    ++m_refreshes;
    startLoads();
    loadEntriesIfNeeded();
}

void BrainDashboard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. The page was not left in that case, so nothing is loaded again; hideEvent skips
    // the same kind.
    if (event->spontaneous())
        return;
    startLoads();
    loadEntriesIfNeeded();
}

void BrainDashboard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A narrow window gives the column's room to its content.
    const int side = width() < 640 ? 24 : 36;
    // At a width of 600 this leaves 600 − 48 = 552 for the content, at 700 it leaves 700 − 72 =
    // 628, before any scroll bar.
    m_columnLayout->setContentsMargins(side, 16, side, 32);
}

void BrainDashboard::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    // Off screen the load's answer is no longer wanted; the next appearance
    // asks again.
    ++m_generation;
    // With no key remembered, the next appearance always differs and loads the entries.
    m_loadedKey.clear();
}

// Only starts the loads. Their results come back through the model's signals, which update the
// sections or, for the inbox, may start another read of the entries.
void BrainDashboard::startLoads()
{
    AppModel *app = m_env.app;
    app->refreshCoverage();
    app->refreshOpenQuestions();
    app->refreshInbox();
    app->refreshConnections();
    SetupPath::refresh(*app);
}

// Appearing with an empty inbox loads for a key ending in "-0-0". If the inbox then arrives with
// three drafts, the key ends in "-3-0" and a second load begins, whose newer generation makes the
// first answer void.
void BrainDashboard::loadEntriesIfNeeded()
{
    if (!isVisible())
        return;
    const QString key = entriesKey();
    if (key == m_loadedKey)
        return;
    // Remembered before the load starts, so further signals during the wait do not start the same
    // load twice. A failed load keeps the key too; Refresh or the next appearance asks again.
    m_loadedKey = key;
    loadEntries();
}

void BrainDashboard::loadEntries()
{
    // Each load takes the next number, and only the load holding the latest one may report or
    // store anything.
    const quint64 generation = ++m_generation;
    [](QPointer<BrainDashboard> self, AppModel *app, quint64 generation) -> QCoro::Task<> {
        std::optional<QString> failure;
        QList<Entity> entries;
        try {
            entries = co_await app->allEntries();
        } catch (...) {
            failure = failureText(std::current_exception());
            if (!failure) // ended quietly: a sign-out or a workspace switch
                co_return;
        }
        // Checked before the failure is looked at, so a load that was superseded or whose page was
        // hidden shows no error either.
        if (!self || self->m_generation != generation)
            co_return;
        if (failure) {
            // The entries from the last good load stay in place, and the sections go on showing
            // them.
            app->setActionError(*failure);
            co_return;
        }
        self->m_entries = std::move(entries);
        self->updateSections();
        Q_EMIT self->entriesLoaded();
    }(QPointer<BrainDashboard>(this), m_env.app, generation);
}

// Gathers signals that arrive together: the first starts a timer of zero length, the others find
// the flag set, and the sections update once when control is back in the event loop.
void BrainDashboard::scheduleSections()
{
    if (m_sectionsPending)
        return;
    m_sectionsPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the update, so a signal raised during it schedules another instead of
        // being lost.
        m_sectionsPending = false;
        updateSections();
    });
}

// Hands the model's current report and the last loaded entries to every section, and hides the
// gaps and the facts when they have nothing to show. It reads only what is already in memory, so
// it can run at any time.
void BrainDashboard::updateSections()
{
    const AppModel &app = *m_env.app;
    const QList<TypeHealth> report = app.healthReport();
    m_summary->setReport(report);
    const QList<KnowledgeMap::Gap> gaps = KnowledgeMap::gaps(report, app.checklist());
    m_gaps->setGaps(gaps, m_entries);
    m_gapsSection->setVisible(!gaps.isEmpty());
    m_flow->setEntries(m_entries);
    FactSheet::Groups facts = KnowledgeMap::facts(app.types(), m_entries);
    // Asked before the groups are moved away in the next line; a moved list could no longer
    // answer.
    m_factsSection->setVisible(!facts.isEmpty());
    m_facts->setGroups(std::move(facts));
    m_typeButton->setEnabled(!report.isEmpty());
}

void BrainDashboard::fillTypeMenu()
{
    QMenu *menu = m_typeButton->menu();
    menu->clear();
    AppModel *app = m_env.app;
    for (const TypeHealth &health : app->healthReport()) {
        QAction *action = menu->addAction(plainTitle(health.type.name));
        action->setToolTip(health.summary());
        // The key is copied into the action, because the report is a temporary that is gone once
        // the loop ends. Choosing a type only sets the key in the model; BrainView then changes
        // the page.
        connect(action, &QAction::triggered, this,
                [app, key = health.type.key] { app->setSelectedHealthTypeKey(key); });
    }
}

// MARK: BrainView

BrainView::BrainView(Environment environment, QWidget *parent) : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("page-knowledge"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    layout->addWidget(m_stack);
    m_dashboard = new BrainDashboard(m_env, m_stack);
    m_stack->addWidget(m_dashboard);
    AppModel *app = m_env.app;
    connect(app, &AppModel::selectedHealthTypeKeyChanged, this, &BrainView::showSelectedType);
    // A type may have been selected before this view existed, and no signal would tell of it now.
    showSelectedType();
}

SetupPath *BrainView::setupPath() const
{
    return m_dashboard->setupPath();
}

// Brings the stack in line with the selected key. The dashboard stays in the stack throughout,
// while there is at most one type page, made when its key is selected and dropped when the key
// changes.
void BrainView::showSelectedType()
{
    const std::optional<QString> key = m_env.app->selectedHealthTypeKey();
    // The same key again must not replace the page, or its state would be lost.
    if (key == m_typeKey)
        return;
    m_typeKey = key;
    // Another key gets a page of its own, with fresh state.
    if (m_typePage) {
        m_stack->removeWidget(m_typePage);
        // Deleted later, not at once: the change can come from the page's own back button, whose
        // click is still being handled at this point.
        m_typePage->deleteLater();
        m_typePage = nullptr;
    }
    if (!key) {
        m_stack->setCurrentWidget(m_dashboard);
        return;
    }
    m_typePage = makeTypePage(*key);
    m_stack->addWidget(m_typePage);
    m_stack->setCurrentWidget(m_typePage);
}

QWidget *BrainView::makeTypePage(const QString &key)
{
    const QList<TypeHealth> report = m_env.app->healthReport();
    const auto health = std::find_if(report.cbegin(), report.cend(),
                                     [&key](const TypeHealth &h) { return h.type.key == key; });
    // The page's way back above what it shows; a key of no entry type shows
    // nothing else.
    auto *page = new QWidget(m_stack);
    page->setObjectName(QStringLiteral("typeHealthPage"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *back = makeLabeledToolbarButton(AppText::tr("Knowledge"), QStringLiteral("chevron.left"), page);
    back->setObjectName(QStringLiteral("typeHealthBack"));
    back->setAutoRaise(true);
    // Only clears the selection in the model; showSelectedType then returns to the dashboard and
    // drops this page.
    const auto goBack = [app = m_env.app] { app->setSelectedHealthTypeKey(std::nullopt); };
    connect(back, &QToolButton::clicked, this, goBack);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(16, 8, 12, 4);
    bar->addWidget(back);
    bar->addStretch(1);
    layout->addLayout(bar);
    if (health == report.cend()) {
        // The stretch keeps the bar at the top when nothing stands below it.
        layout->addStretch(1);
        return page;
    }
    auto *view = new TypeHealthView(m_env, *health, page);
    // The view asks to go when the workspace it shows is gone.
    connect(view, &TypeHealthView::backRequested, this, goBack);
    layout->addWidget(view, 1);
    return page;
}

} // namespace wenlo
