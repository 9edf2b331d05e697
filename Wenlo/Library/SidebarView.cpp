/*
 * Builds the sidebar's rows from the model and turns clicks and arrow keys into the model's
 * selection. Changes in the model and in the open sections go through scheduleRebuild, which
 * gathers them into one rebuild on a later turn of the event loop. The selection lives in the
 * model and the toggled sections in the defaults, so rows hold nothing that a rebuild could lose.
 * keyboardOrder and rebuild each spell out the order of the rows and must be changed together.
 */
#include "SidebarView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/PlainText.h"
#include "Common/SelectableList.h"
#include "Common/Symbols.h"
#include "Library/WorkspaceFooter.h"
#include "Review/ReviewView.h"
#include "Settings/ActivityBar.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Business/ObjectPrompt.h"

#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The room between a row's title and its count, also when the title is
// shortened: a scroll bar takes its width from the rows.
constexpr int badgeGap = 8;

} // namespace

namespace Sidebar {

QString toggledKey()
{
    return QStringLiteral("sidebarToggledSections");
}

namespace {

// Skipping empty parts makes an empty setting an empty list, not a list holding one empty key.
QStringList pieces(const QString &toggled)
{
    return toggled.split(u'\n', Qt::SkipEmptyParts);
}

bool defaultExpansion(const QString &key)
{
    return key == u"Goals and routines";
}

} // namespace

// The setting lists just the sections that differ from their default, so being listed flips it.
// With nothing stored, "Goals and routines" is open and "Market" closed; with "Market" stored,
// Market is open (false != true).
bool isExpanded(const QString &toggled, const QString &key)
{
    return defaultExpansion(key) != pieces(toggled).contains(key);
}

// The key is removed first, so it never stands twice, and goes back in only if the new state
// differs from the default. Closing "Market" in "Market\nIdentity" leaves "Identity"; closing
// "Goals and routines" adds its key.
QString setExpanded(const QString &toggled, const QString &key, bool value)
{
    QStringList list = pieces(toggled);
    list.removeAll(key);
    if (value != defaultExpansion(key))
        list.append(key);
    return list.join(u'\n');
}

// Gives the badge and the tooltip together: 0 has no badge and the general help, 99 gives "99
// new", and 100 or more gives "99+ new".
std::pair<std::optional<QString>, QString> knowledgeBadge(qint64 n)
{
    if (n < 1)
        return {std::nullopt, AppText::tr("What your knowledge covers and what's missing")};
    const QString help = AppText::tr("New documents or email to draft from");
    if (n >= 100)
        return {AppText::tr("99+ new"), help};
    return {AppText::tr("%1 new").arg(n), help};
}

// These keys are stored in the defaults and compared with literals elsewhere in the code, so they
// stay untranslated; changing one loses the state users saved under it. The title shown comes from
// typeGroupTitle.
QString groupKey(TypeGroup group)
{
    switch (group) {
    case TypeGroup::goals: return QStringLiteral("Goals and routines");
    case TypeGroup::identity: return QStringLiteral("Identity");
    case TypeGroup::market: return QStringLiteral("Market");
    case TypeGroup::organization: return QStringLiteral("Organization");
    case TypeGroup::custom: return QStringLiteral("Other");
    }
    return {};
}

} // namespace Sidebar

// MARK: SidebarRow

SidebarRow::SidebarRow(SidebarItem item, const QString &title, const QString &symbol, std::optional<QString> badge,
    QWidget *parent)
    : QAbstractButton(parent), m_item(std::move(item)), m_symbol(symbol), m_badge(std::move(badge))
{
    // Type names are data: drawn as written, no shortcut.
    setLiteralText(this, title);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SidebarRow::setChosen(bool chosen)
{
    // Repaints only on a real change.
    if (m_chosen != chosen) {
        m_chosen = chosen;
        update();
    }
}

QSize SidebarRow::sizeHint() const
{
    // As wide as the symbol, the whole title and the badge with their gaps
    // (paintEvent's measures), so a sidebar at this width cuts no title.
    int width = 8 + 15 + 8 + fontMetrics().horizontalAdvance(text()) + 8;
    if (m_badge)
        width += QFontMetrics(brandFont(TextStyle::callout)).horizontalAdvance(*m_badge) + badgeGap;
    // The line of text plus 14 pixels. The layout adds no spacing, so all room between rows comes
    // from here.
    return {width, fontMetrics().height() + 8 + 6};
}

void SidebarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // One pixel is left free above and below, which keeps the tint clear of the neighbouring rows.
    const QRectF box = QRectF(rect()).adjusted(0, 1, 0, -1);
    if (m_chosen) {
        QPainterPath path;
        path.addRoundedRect(box, 6, 6);
        QColor tint = palette().color(QPalette::WindowText);
        tint.setAlphaF(0.07);
        painter.fillPath(path, tint);
    }
    const int left = 8;
    const int iconSize = 15;
    const QRect icon(left, (height() - iconSize) / 2, iconSize, iconSize);
    symbolIcon(m_symbol, foreground(Foreground::secondary, palette())).paint(&painter, icon);
    // The right edge of the room still free. The badge is drawn first and moves it left, and the
    // title gets what remains: in a row 200 wide with a badge of 30, it goes from 192 to 154.
    int right = width() - 8;
    if (m_badge) {
        const QFont badgeFont = brandFont(TextStyle::callout);
        painter.setFont(badgeFont);
        painter.setPen(foreground(Foreground::secondary, palette()));
        const int badgeWidth = QFontMetrics(badgeFont).horizontalAdvance(*m_badge);
        painter.drawText(QRect(right - badgeWidth, 0, badgeWidth, height()), Qt::AlignRight | Qt::AlignVCenter, *m_badge);
        right -= badgeWidth + badgeGap;
    }
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // QRect::right() is the last pixel inside, here 22, so the text starts at 30. At the width
    // from sizeHint this leaves the title one pixel more than it needs, so it is not shortened.
    const QRect textRect(icon.right() + 8, 0, right - icon.right() - 8, height());
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
        fontMetrics().elidedText(text(), Qt::ElideRight, textRect.width()));
}

// MARK: SidebarView

SidebarView::SidebarView(Environment environment, QWidget *parent) : QWidget(parent), m_env(std::move(environment))
{
    setObjectName(QStringLiteral("sidebar"));
    // The list asks shownSelection for the current row and hands a new one to choose, so keys and
    // clicks take the same path. An empty choice is ignored: the sidebar never clears the
    // selection.
    m_keys = new SelectableList<SidebarItem>(
        this, [this] { return shownSelection(); },
        [this](const std::optional<SidebarItem> &item) {
            if (item)
                choose(*item);
        },
        false);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    auto *logoBox = new QWidget(this);
    auto *logoLayout = new QVBoxLayout(logoBox);
    logoLayout->setContentsMargins(18, 6, 18, 22);
    logoLayout->addWidget(new WenloLogo(24, logoBox), 0, Qt::AlignLeft);
    m_layout->addWidget(logoBox);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    m_scroll = scroll;
    // A click on a row leaves the focus with the sidebar, which walks the
    // rows with the arrow keys; the scroll area would take them to scroll.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    m_list = new QWidget(scroll);
    m_list->setAutoFillBackground(false);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(10, 0, 10, 10);
    m_listLayout->setSpacing(0);
    scroll->setWidget(m_list);
    m_layout->addWidget(scroll, 1);

    AppModel &app = *m_env.app;
    // One change in the model may emit several of these; scheduleRebuild merges them.
    for (auto signal : {&AppModel::typesChanged, &AppModel::selectionChanged, &AppModel::businessTypesChanged,
             &AppModel::newDocumentsChanged, &AppModel::phaseChanged, &AppModel::inboxChanged, &AppModel::actionsChanged,
             &AppModel::openQuestionsChanged, &AppModel::matchGroupsWaitingChanged, &AppModel::graphProposalsChanged,
             &AppModel::coverageChanged})
        connect(&app, signal, this, &SidebarView::scheduleRebuild);
    connect(&app, &AppModel::selectionChanged, this, &SidebarView::followSelection);
    // Comes before the first rebuild, so that the section of a selection already made is open when
    // its rows are built.
    followSelection();
    rebuild();
}

// Hidden rows of closed sections count too, so opening a section asks for no more width. The
// scroll bar's extent is always added, since the bar would otherwise take its room from the
// titles.
int SidebarView::preferredWidth() const
{
    int widest = 0;
    for (const SidebarRow *row : rows())
        widest = qMax(widest, row->sizeHint().width());
    const QMargins margins = m_listLayout->contentsMargins();
    return widest + margins.left() + margins.right() + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
}

// Empty without defaults or before anything was toggled; each section then has its default state.
QString SidebarView::toggled() const
{
    return m_env.defaults ? m_env.defaults->value(Sidebar::toggledKey()).toString() : QString();
}

bool SidebarView::isExpanded(const QString &key) const
{
    return Sidebar::isExpanded(toggled(), key);
}

void SidebarView::setExpanded(const QString &key, bool value)
{
    if (m_env.defaults)
        m_env.defaults->setValue(Sidebar::toggledKey(), Sidebar::setExpanded(toggled(), key, value));
    scheduleRebuild();
}

// Types that ObjectKnowledge says have objects get no row here. The one exception is the type now
// selected, which keeps its row so that the selection can be seen.
QList<EntityType> SidebarView::visibleTypes() const
{
    const AppModel &app = *m_env.app;
    QList<EntityType> shown;
    for (const EntityType &type : app.types()) {
        const bool chosen = app.selection() && *app.selection() == SidebarItem::type(type.key);
        if (chosen || !ObjectKnowledge::hasObjects(type.key, app.businessTypes()))
            shown.append(type);
    }
    return shown;
}

namespace {

using Grouped = QList<std::pair<TypeGroup, QList<EntityType>>>;

} // namespace

// The rows that Up and Down walk, in the order rebuild lays them out: the fixed four, goals,
// business data, the other groups, the library. Rows of closed sections are left out, so the keys
// never land on a hidden row.
QList<SidebarItem> SidebarView::keyboardOrder() const
{
    QList<SidebarItem> order {SidebarItem::today(), SidebarItem::conversation(), SidebarItem::review(ReviewTab::drafts),
        SidebarItem::health()};
    const Grouped groups = typeGroupsOf(visibleTypes());
    auto addGroup = [&](const std::pair<TypeGroup, QList<EntityType>> &group) {
        if (isExpanded(Sidebar::groupKey(group.first)))
            for (const EntityType &type : group.second)
                order.append(SidebarItem::type(type.key));
    };
    for (const auto &group : groups)
        if (group.first == TypeGroup::goals)
            addGroup(group);
    if (isExpanded(QStringLiteral("Business data")))
        for (const BusinessType &type : m_env.app->usedBusinessTypes())
            order.append(SidebarItem::objects(type.key));
    for (const auto &group : groups)
        if (group.first != TypeGroup::goals)
            addGroup(group);
    if (isExpanded(QStringLiteral("Library")))
        order.append(SidebarItem::all());
    return order;
}

// All review tabs share one row, whose item is the drafts tab. A selection on any tab is mapped to
// that item, or the comparisons in rebuild would find no row to mark.
std::optional<SidebarItem> SidebarView::shownSelection() const
{
    const std::optional<SidebarItem> &selection = m_env.app->selection();
    if (selection && selection->reviewTab())
        return SidebarItem::review(ReviewTab::drafts);
    return selection;
}

void SidebarView::choose(const SidebarItem &item)
{
    AppModel &app = *m_env.app;
    if (item.reviewTab()) {
        // The Review row keeps an open tab; from elsewhere it opens the first
        // tab with something waiting.
        if (app.selection() && app.selection()->reviewTab())
            return;
        app.openReview();
        return;
    }
    app.setSelection(item);
}

// Names the section that holds the item's row, with the same keys that rebuild passes to
// addSection. There is none for the fixed rows at the top, nor for a type the model doesn't know.
std::optional<QString> SidebarView::sectionKey(const std::optional<SidebarItem> &item) const
{
    if (!item)
        return std::nullopt;
    switch (item->itemCase()) {
    case SidebarItem::Case::type: {
        const auto type = m_env.app->entityType(*item->key());
        if (!type)
            return std::nullopt;
        return Sidebar::groupKey(typeGroupOf(*type));
    }
    case SidebarItem::Case::objects: return QStringLiteral("Business data");
    case SidebarItem::Case::all: return QStringLiteral("Library");
    default: return std::nullopt;
    }
}

// Opens the section of the new selection, so its row isn't hidden. This runs when the selection
// changes and not on a rebuild, so the user can close the section again while its row stays
// selected.
void SidebarView::followSelection()
{
    const auto key = sectionKey(m_env.app->selection());
    if (key && !isExpanded(*key))
        setExpanded(*key, true);
}

// Includes the hidden rows of closed sections. The order is that of creation, not of the screen:
// rebuild makes Review before Today.
QList<SidebarRow *> SidebarView::rows() const
{
    return m_list->findChildren<SidebarRow *>();
}

SidebarRow *SidebarView::row(const SidebarItem &item) const
{
    for (SidebarRow *row : rows())
        if (row->item() == item)
            return row;
    return nullptr;
}

void SidebarView::scheduleRebuild()
{
    // A rebuild already waiting will read the latest state of the model, so further requests
    // before it add nothing.
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the rebuild, so a change that arrives during it schedules another one and
        // isn't dropped.
        m_rebuildPending = false;
        rebuild();
    });
}

// Appends one section to the list's layout. Without collapsible there is no header, key and title
// go unused, and the rows are always shown. A closed section still gets its rows, only hidden.
void SidebarView::addSection(const QString &key, const QString &title, bool collapsible, const QList<SidebarRow *> &rows)
{
    const bool expanded = !collapsible || isExpanded(key);
    if (collapsible) {
        auto *header = new QToolButton(m_list);
        header->setFocusPolicy(Qt::StrongFocus);
        header->setObjectName(QStringLiteral("section-") + key);
        header->setText(title.toUpper());
        header->setAccessibleName(title);
        header->setAutoRaise(true);
        header->setCheckable(true);
        // Done before toggled is connected below; otherwise building an open section would itself
        // call setExpanded and schedule another rebuild.
        header->setChecked(expanded);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setIconSize(QSize(10, 10));
        setToneSymbol(header, expanded ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"));
        QFont font = brandFont(TextStyle::caption, QFont::DemiBold);
        font.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
        header->setFont(font);
        header->setForegroundRole(QPalette::PlaceholderText);
        header->setCursor(Qt::PointingHandCursor);
        // A header with the focus still lets Up and Down walk the rows.
        header->installEventFilter(m_keys);
        m_listLayout->addSpacing(12);
        m_listLayout->addWidget(header, 0, Qt::AlignLeft);
        // Shown at once, not on a later turn: the list is laid out whole
        // before the event loop sees it without its headers.
        header->show();
        connect(header, &QToolButton::toggled, this, [this, key](bool on) { setExpanded(key, on); });
    }
    for (SidebarRow *row : rows) {
        // The layout gives a hidden row no room, so a closed section is just its header.
        row->setVisible(expanded);
        m_listLayout->addWidget(row);
    }
}

// Empties the list and fills it again, then marks the selected row, restores the scroll and
// finally adds or removes the footer. The steps depend on this order: marking needs the new rows,
// and scrolling needs them laid out.
void SidebarView::rebuild()
{
    m_keys->setIds(keyboardOrder());
    // Read before the list is emptied, as the bar's value is cut to the range of whatever content
    // is there.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // Rows and headers are made anew from the model each time.
    while (QLayoutItem *item = m_listLayout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            // Out of the list at once, so lookups never find a stale row.
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        // takeAt hands the item over to the caller. Deleting it does not delete its widget, which
        // is why that is released separately; spacings and the stretch have no widget.
        delete item;
    }
    AppModel &app = *m_env.app;
    auto makeRow = [this](SidebarItem item, const QString &title, const QString &symbol, std::optional<QString> badge) {
        auto *row = new SidebarRow(std::move(item), title, symbol, std::move(badge), m_list);
        connect(row, &SidebarRow::clicked, this, [this, row] { choose(row->item()); });
        return row;
    };

    auto *review = makeRow(SidebarItem::review(ReviewTab::drafts), AppText::tr("Review"), QStringLiteral("tray"),
        reviewBadge(app.waitingCount(), app.hasManyGraphProposals()));
    review->setObjectName(QStringLiteral("row-review"));
    review->setToolTip(AppText::tr("Drafts, questions and changes waiting for you"));
    // Someone who can't edit is counted as having 0 new documents, and so sees no badge and the
    // general help.
    const auto [knowledgeBadge, knowledgeHelp] = Sidebar::knowledgeBadge(app.canEdit() ? app.newDocuments().size() : 0);
    auto *knowledge = makeRow(SidebarItem::health(), AppText::tr("Knowledge"), QStringLiteral("books.vertical"), knowledgeBadge);
    knowledge->setObjectName(QStringLiteral("row-knowledge"));
    knowledge->setToolTip(knowledgeHelp);
    auto *today = makeRow(SidebarItem::today(), AppText::tr("Today"), QStringLiteral("sun.max"), std::nullopt);
    today->setObjectName(QStringLiteral("row-today"));
    auto *talk = makeRow(SidebarItem::conversation(), AppText::tr("Talk to Wenlo"),
        QStringLiteral("bubble.left.and.text.bubble.right"), std::nullopt);
    talk->setObjectName(QStringLiteral("row-conversation"));
    // The order on screen is set here, not by the order in which the rows were made.
    addSection({}, {}, false, {today, talk, review, knowledge});

    const Grouped groups = typeGroupsOf(visibleTypes());
    auto typeRows = [&](const QList<EntityType> &types) {
        QList<SidebarRow *> rows;
        for (const EntityType &type : types) {
            auto *row = makeRow(SidebarItem::type(type.key), type.pluralName, type.symbol, std::nullopt);
            row->setObjectName(QStringLiteral("row-type-") + type.key);
            rows.append(row);
        }
        return rows;
    };
    // The groups are gone through twice, goals now and the rest further down, so that the business
    // data stands between them.
    for (const auto &group : groups)
        if (group.first == TypeGroup::goals)
            addSection(Sidebar::groupKey(group.first), typeGroupTitle(group.first), true, typeRows(group.second));
    const QList<BusinessType> used = app.usedBusinessTypes();
    // Without a used business type the section is left out altogether, header included.
    if (!used.isEmpty()) {
        QList<SidebarRow *> rows;
        for (const BusinessType &type : used) {
            std::optional<QString> badge;
            // A count of 0 shows no badge. Others are written in the user's locale, so 1234 reads
            // 1,234 in US English.
            if (type.objects >= 1)
                badge = QLocale().toString(type.objects);
            auto *row = makeRow(SidebarItem::objects(type.key), type.pluralName, type.symbol, badge);
            row->setObjectName(QStringLiteral("row-objects-") + type.key);
            rows.append(row);
        }
        addSection(QStringLiteral("Business data"), AppText::tr("Business data"), true, rows);
    }
    for (const auto &group : groups)
        if (group.first != TypeGroup::goals)
            addSection(Sidebar::groupKey(group.first), typeGroupTitle(group.first), true, typeRows(group.second));
    auto *all = makeRow(SidebarItem::all(), AppText::tr("All entries"), QStringLiteral("square.stack"), std::nullopt);
    all->setObjectName(QStringLiteral("row-all"));
    addSection(QStringLiteral("Library"), AppText::tr("Library"), true, {all});
    // Takes up the spare height, which keeps a short list at the top.
    m_listLayout->addStretch(1);

    const std::optional<SidebarItem> shown = shownSelection();
    SidebarRow *chosen = nullptr;
    for (SidebarRow *row : rows()) {
        row->setChosen(shown && row->item() == *shown);
        if (row->isChosen())
            chosen = row;
    }
    // Laid out now, as it will be drawn: the rows never stand a turn of the
    // event loop without their headers, which would shorten the list and
    // take its scroll back to the top. It keeps the scroll the user left,
    // and a row newly chosen (by a click, the keys or from elsewhere) comes
    // into view.
    m_listLayout->activate();
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // Comparing with the last selection keeps a rebuild for some other reason, such as a new
    // count, from pulling the list back to the selected row.
    if (chosen && shown != m_chosenBefore)
        m_scroll->ensureWidgetVisible(chosen, 0, 8);
    m_chosenBefore = shown;

    // The new rows are in place, marked and scrolled by now, but the footer below may still
    // change.
    Q_EMIT rowsRebuilt();

    // The activity bar and the footer under it while someone is signed in.
    const std::optional<Account> account = app.account();
    // The bar and the footer are made and deleted together, so m_footer stands for both. They last
    // across rebuilds and change only when an account appears or goes.
    if (account && !m_footer) {
        m_activityBar = new ActivityBar(m_env, this);
        m_layout->addWidget(m_activityBar);
        m_footer = new WorkspaceFooter(m_env, this);
        m_layout->addWidget(m_footer);
    } else if (!account && m_footer) {
        delete m_activityBar;
        m_activityBar = nullptr;
        delete m_footer;
        m_footer = nullptr;
    }
}

} // namespace wenlo
