/*
 * Lays out the Today page: a bar with Refresh above a scrolling column that holds a greeting
 * header and up to five sections. Signals of the model and the routine runner reach schedule(),
 * which merges a burst into one rebuild() or, on a hidden page, just marks it stale. rebuild()
 * takes one digest, compares it with the last and replaces the digest-fed sections whose part
 * changed. A change of workspace clears all sections first instead. Resizing the header leads
 * through eventFilter() to fitHeader(), which decides whether the picture has room. The
 * environment's app must be set; its runner may be null.
 */
#include "TodayView.h"

#include "LetWenloWork.h"
#include "NoticedSection.h"
#include "PreparedCard.h"
#include "SuggestedRoutines.h"
#include "TodayCompass.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Routines/RoutineRunner.h"
#include "Common/PageScroll.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTime>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

constexpr int sectionSpacing = 44;
constexpr int columnWidth = 920;
constexpr int sidePadding = 56;
constexpr int endPadding = 48;
constexpr int headerSpacing = 24;
constexpr QSize spotSize(176, 132);

// No account gives an empty value, which differs from every id, so signing in or out counts as a
// change of workspace.
std::optional<QUuid> workspaceOf(const AppModel &app)
{
    const std::optional<Account> account = app.account();
    if (!account)
        return std::nullopt;
    return account->workspace.id;
}

} // namespace

TodayView::TodayView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
{
    setObjectName(QStringLiteral("page-today"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The title row with the page's one toolbar item.
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("todayBar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 8, 12, 4);
    auto *title = new QLabel(AppText::tr("Today"), bar);
    title->setObjectName(QStringLiteral("todayTitle"));
    title->setFont(brandFont(TextStyle::headline));
    barRow->addWidget(title);
    barRow->addStretch(1);
    m_refresh = makeLabeledToolbarButton(AppText::tr("Refresh"), QStringLiteral("arrow.clockwise"), bar);
    m_refresh->setObjectName(QStringLiteral("refreshToday"));
    m_refresh->setAutoRaise(true);
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_env.app->refreshToday(); });
    barRow->addWidget(m_refresh);
    outer->addWidget(bar);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("todayScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll, 1);
    auto *content = new QWidget;
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    m_column = new QWidget(content);
    m_column->setObjectName(QStringLiteral("todayColumn"));
    // The margins lie inside the column: 920 + 2 * 56 = 1032 pixels at most leaves the sections up
    // to 920.
    m_column->setMaximumWidth(columnWidth + 2 * sidePadding);
    m_sections = new QVBoxLayout(m_column);
    m_sections->setContentsMargins(sidePadding, endPadding, sidePadding, endPadding);
    m_sections->setSpacing(sectionSpacing);
    // The column has the stretch factor, so it grows to its maximum first; what is left goes to
    // the two spacers and centres it.
    centre->addStretch(0);
    centre->addWidget(m_column, 1);
    centre->addStretch(0);
    setPageContent(*scroll, content);

    // The header: the text block, and the illustration when it fits beside it.
    m_header = new QWidget(m_column);
    m_header->setObjectName(QStringLiteral("todayHeader"));
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(headerSpacing);
    m_textBlock = new QWidget(m_header);
    auto *text = new QVBoxLayout(m_textBlock);
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(10);
    m_greeting = new QLabel(m_textBlock);
    m_greeting->setObjectName(QStringLiteral("todayGreeting"));
    m_greeting->setTextFormat(Qt::PlainText);
    m_greeting->setWordWrap(true);
    QFont greetingFont = displayFont(34, QFont::Medium);
    greetingFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.7);
    m_greeting->setFont(greetingFont);
    text->addWidget(m_greeting);
    auto *subtitleRow = new QHBoxLayout;
    subtitleRow->setSpacing(8);
    m_subtitle = new QLabel(m_textBlock);
    m_subtitle->setObjectName(QStringLiteral("todaySubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(brandFont(TextStyle::title3));
    setForeground(m_subtitle, Foreground::secondary);
    // As wide as its text unwrapped, narrower (wrapping) when the column is.
    subtitleRow->addWidget(m_subtitle, 1, Qt::AlignTop);
    m_openReview = new TextLinkButton(AppText::tr("Open Review"), m_textBlock);
    m_openReview->setObjectName(QStringLiteral("todayOpenReview"));
    m_openReview->setFont(brandFont(TextStyle::title3));
    m_openReview->setCursor(Qt::PointingHandCursor);
    connect(m_openReview, &QAbstractButton::clicked, this, [this] { m_env.app->openReview(); });
    subtitleRow->addWidget(m_openReview, 0, Qt::AlignTop);
    subtitleRow->addStretch(0);
    text->addLayout(subtitleRow);
    headerRow->addWidget(m_textBlock, 1, Qt::AlignVCenter);
    // Whether the picture fits depends on the header's width, which the layout sets later and
    // changes with the window.
    m_header->installEventFilter(this);

    AppModel *app = m_env.app;
    // Everything the digest and the header read.
    for (auto signal : { &AppModel::inboxChanged, &AppModel::actionsChanged, &AppModel::openQuestionsChanged,
             &AppModel::routineRunsChanged, &AppModel::membersChanged, &AppModel::coverageChanged,
             &AppModel::graphProposalsChanged, &AppModel::matchGroupsWaitingChanged })
        connect(app, signal, this, &TodayView::schedule);
    // A phase change may bring another account, so it has its own slot, which falls back to
    // schedule() when the workspace is the same.
    connect(app, &AppModel::phaseChanged, this, &TodayView::workspaceMayHaveChanged);
    if (m_env.runner)
        connect(m_env.runner, &RoutineRunner::currentChanged, this, &TodayView::schedule);
    // Recorded before any signal arrives, so a later phase change with the same account is not
    // taken for a new workspace.
    m_workspaceID = workspaceOf(*app);
    rebuild();
}

QString TodayView::greeting(int hour, const std::optional<QString> &userName)
{
    QString phrase;
    // Both bounds are inclusive: 5 to 11 is morning, 12 to 17 afternoon. The rest, 18 to 23 and 0
    // to 4, is evening.
    if (hour >= 5 && hour <= 11)
        phrase = AppText::tr("Good morning");
    else if (hour >= 12 && hour <= 17)
        phrase = AppText::tr("Good afternoon");
    else
        phrase = AppText::tr("Good evening");
    if (userName) {
        // Skipping empty parts drops leading and doubled spaces, so "  Ada B" greets "Ada". A name
        // of spaces alone leaves no piece and gives the bare phrase.
        const QStringList pieces = userName->split(u' ', Qt::SkipEmptyParts);
        if (!pieces.isEmpty())
            return phrase + QStringLiteral(", ") + pieces.first();
    }
    return phrase;
}

QString TodayView::subtitle(const std::optional<QString> &runTitle, const QString &waiting, bool digestIsEmpty)
{
    // The order sets the precedence: a running routine hides the waiting sentence, and that
    // sentence hides both texts about the digest.
    if (runTitle)
        return AppText::tr("Wenlo is working on “%1”…").arg(*runTitle);
    if (!waiting.isEmpty())
        return waiting;
    if (digestIsEmpty)
        return AppText::tr("Nothing waits on you. Wenlo will prepare what your routines find.");
    return AppText::tr("Here's what Wenlo noticed.");
}

Spot TodayView::spot(bool running, bool digestIsEmpty)
{
    if (running)
        return Spot::flow;
    return digestIsEmpty ? Spot::done : Spot::questions;
}

QString TodayView::greetingText() const
{
    return m_greeting->text();
}

QString TodayView::subtitleText() const
{
    return m_subtitle->text();
}

bool TodayView::showsIllustration() const
{
    // isHidden() reads the picture's own flag, so the answer holds while the page itself is off
    // screen.
    return m_image && !m_image->isHidden();
}

QAbstractButton *TodayView::openReviewButton() const
{
    return m_openReview;
}

QAbstractButton *TodayView::refreshButton() const
{
    return m_refresh;
}

QList<PreparedCard *> TodayView::preparedCards() const
{
    if (!m_prepared)
        return {};
    // Direct children are enough, since rebuild() parents the cards to m_prepared.
    return m_prepared->findChildren<PreparedCard *>(QString(), Qt::FindDirectChildrenOnly);
}

void TodayView::refresh()
{
    m_env.app->refreshToday();
}

void TodayView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_env.app->phase().isSignedIn())
        m_env.app->refreshToday();
    // Set by hideEvent() and by signals that came while hidden. A page that returns is therefore
    // rebuilt even when no list changed, which also brings the greeting up to the current hour.
    if (m_stale)
        rebuild();
}

void TodayView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Nothing is rebuilt for a page nobody sees: the next appearance does it.
    m_stale = true;
}

void TodayView::schedule()
{
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    // Several lists land in one step: one rebuild for all.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        // The page may have been hidden between the signal and this pass.
        if (isVisible())
            rebuild();
        else
            m_stale = true;
    });
}

void TodayView::workspaceMayHaveChanged()
{
    const std::optional<QUuid> workspace = workspaceOf(*m_env.app);
    // Two empty values compare equal, so phase changes without an account end here as well.
    if (workspace == m_workspaceID) {
        schedule();
        return;
    }
    m_workspaceID = workspace;
    // At once: nothing of the old workspace stays on screen, and the old
    // sections' loads have nobody left to answer.
    clearSections();
    // The sections are already gone, and showEvent() builds the new ones and asks for the refresh.
    if (!isVisible()) {
        m_stale = true;
        return;
    }
    rebuild();
    if (workspace && m_env.app->phase().isSignedIn())
        m_env.app->refreshToday();
}

void TodayView::clearSections()
{
    // Deleting a null pointer does nothing, so sections that were not built need no test. The
    // pointers are cleared below because rebuild() reads them to see what exists.
    for (QWidget *section :
        std::initializer_list<QWidget *> { m_compass, m_letWork, m_prepared, m_noticed, m_suggested })
        delete section;
    m_compass = nullptr;
    m_letWork = nullptr;
    m_prepared = nullptr;
    m_noticed = nullptr;
    m_suggested = nullptr;
    // With no digest to compare against, the next rebuild() treats every part as changed, even if
    // the new workspace's digest equals the old one.
    m_digest.reset();
}

void TodayView::rebuild()
{
    m_stale = false;
    // One digest for the header and every section.
    const TodayDigest digest = m_env.app->todayDigest();
    updateHeader(digest);

    // The digest does not feed these two, so they stay until the workspace changes. That keeps the
    // entries the compass has loaded.
    if (!m_compass) {
        m_compass = new TodayCompass(m_env, m_column);
        // Shows itself only when it has something to offer.
        m_letWork = new LetWenloWork(m_env, m_column);
    }
    if (!m_digest || m_digest->prepared != digest.prepared) {
        delete m_prepared;
        m_prepared = nullptr;
        if (!digest.prepared.isEmpty()) {
            m_prepared = new QWidget(m_column);
            m_prepared->setObjectName(QStringLiteral("preparedForYou"));
            auto *block = new QVBoxLayout(m_prepared);
            block->setContentsMargins(0, 0, 0, 0);
            block->setSpacing(10);
            block->addWidget(new SectionLabel(AppText::tr("Prepared for you"), m_prepared));
            for (const TodayDigest::Prepared &group : digest.prepared) {
                auto *card = new PreparedCard(m_env, group, m_prepared);
                card->setProperty("groupID", group.id());
                block->addWidget(card);
            }
        }
    }
    if (!m_digest || m_digest->noticed != digest.noticed || m_digest->failed != digest.failed) {
        delete m_noticed;
        // Made even when nothing was noticed or failed, because metricsLoaded asks it again
        // whether it has anything to show.
        m_noticed = new NoticedSection(m_env, digest.noticed, digest.failed, m_column);
        // An empty section takes no room between its neighbours.
        NoticedSection *noticed = m_noticed;
        // The local pointer ties the lambda to this very section, not to whatever m_noticed holds
        // later. With the section as receiver too, the connection ends when it is deleted.
        const auto follow = [noticed] { noticed->setVisible(noticed->showsAnything()); };
        connect(noticed, &NoticedSection::metricsLoaded, noticed, follow);
        follow();
    }
    // An unchanged list keeps its section, and with it the ids whose accept is running or done.
    if (!m_digest || m_digest->suggestedRoutines != digest.suggestedRoutines) {
        delete m_suggested;
        m_suggested = nullptr;
        if (!digest.suggestedRoutines.isEmpty())
            m_suggested = new SuggestedRoutines(m_env, digest.suggestedRoutines, m_column);
    }
    // Stored after the comparisons above, which need the previous digest.
    m_digest = digest;

    // The order of the page, top to bottom.
    while (QLayoutItem *item = m_sections->takeAt(0))
        delete item;
    // Deleting the layout items left their widgets alive, so each is added again in this fixed
    // order, whatever order they were created in.
    for (QWidget *section :
        std::initializer_list<QWidget *> { m_header, m_compass, m_letWork, m_prepared, m_noticed, m_suggested }) {
        if (!section)
            continue;
        // A child made after its parent was shown starts hidden without anyone having asked for
        // it. The attribute tells that case from a section that called setVisible(false).
        m_sections->addWidget(section);
        // A section that hid itself stays hidden.
        if (section->isHidden() && !section->testAttribute(Qt::WA_WState_ExplicitShowHide))
            section->show();
    }
    // Takes the spare height, so that short content stays at the top. The next rebuild removes it
    // with the other items.
    m_sections->addStretch(1);
    Q_EMIT rebuilt();
}

void TodayView::updateHeader(const TodayDigest &digest)
{
    const AppModel &app = *m_env.app;
    const std::optional<Account> account = app.account();
    m_greeting->setText(greeting(QTime::currentTime().hour(), account ? account->userName : std::nullopt));
    std::optional<QString> runTitle;
    // Without a runner, or with none of its routines running, the title stays empty and the header
    // describes the digest.
    if (m_env.runner && m_env.runner->current())
        runTitle = m_env.runner->current()->title;
    const QString waiting = app.waitingSentence();
    m_subtitle->setText(subtitle(runTitle, waiting, digest.isEmpty()));
    m_openReview->setVisible(!waiting.isEmpty());
    const Spot shown = spot(runTitle.has_value(), digest.isEmpty());
    // The picture is replaced when its subject changes, and kept otherwise.
    if (!m_image || shown != m_spot) {
        // Cleared first: the new picture's layout pass reaches fitHeader.
        delete std::exchange(m_image, nullptr);
        m_spot = shown;
        m_image = new SpotImage(spotImagePath(shown), m_header);
        m_image->setObjectName(QStringLiteral("todaySpot"));
        m_image->setFixedSize(spotSize);
        m_image->setAccessibleName(QString());
        // The cast holds because the constructor gave the header a QHBoxLayout.
        static_cast<QHBoxLayout *>(m_header->layout())->addWidget(m_image, 0, Qt::AlignVCenter);
    }
    fitHeader();
}

void TodayView::fitHeader()
{
    // A resize can arrive before the first picture exists, or while updateHeader() is exchanging
    // it.
    if (!m_image)
        return;
    // The wide form while the text block fits unwrapped beside the picture.
    const int greetingWidth = QFontMetrics(m_greeting->font()).horizontalAdvance(m_greeting->text());
    int subtitleWidth = QFontMetrics(m_subtitle->font()).horizontalAdvance(m_subtitle->text());
    // The label has the row's stretch factor and would otherwise take the full width; capped near
    // its unwrapped length, it keeps the link right behind the text.
    m_subtitle->setMaximumWidth(subtitleWidth + 2);
    // The 8 matches the spacing of the subtitle row.
    if (!m_openReview->isHidden())
        subtitleWidth += 8 + m_openReview->sizeHint().width();
    // Example: a greeting of 300 and a subtitle of 420 with a link of 90 give max(300, 420 + 8 +
    // 90) = 518, plus 24 and 176 makes 718. A header 920 wide shows the picture, one 700 wide
    // hides it. The header's width does not depend on the picture, so hiding it cannot flip the
    // result back.
    const int needed = std::max(greetingWidth, subtitleWidth) + headerSpacing + spotSize.width();
    const bool wide = needed <= m_header->width();
    // Equal values mean the picture is in the opposite state from the wanted one. Leaving it alone
    // otherwise avoids needless layout passes, which could lead back here.
    if (m_image->isHidden() == wide)
        m_image->setVisible(wide);
}

bool TodayView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && event->type() == QEvent::Resize)
        fitHeader();
    // The resize is observed, not consumed, so the header still handles it.
    return QWidget::eventFilter(watched, event);
}

} // namespace wenlo
