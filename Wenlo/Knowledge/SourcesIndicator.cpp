/*
 * Shows the connected tools as a pill with a count and one summary dot, and opens a popover with a
 * row for each connection. Texts, colours and rows are worked out from the app model, with state()
 * as the shared source for the dot and the rows. Model signals are gathered into one deferred
 * update that redraws the pill and rebuilds an open popover. A timer asks the model to re-read its
 * connections while the widget is shown. The popover reports its own closing, which is how the
 * pill learns to turn its chevron back.
 */
#include "Knowledge/SourcesIndicator.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Common/BrandViews.h"
#include "Common/FreshTimes.h"
#include "Common/MenuPlacement.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Settings/SettingsView.h"
#include "Sources/SourcesText.h"
#include "Sources/ToolIcon.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Guidance/KnowledgeMap.h"
#include "WenloKit/Support/Formatting.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

QColor systemGray()
{
    return QColor(142, 142, 147);
}

// A filled circle of `size` pixels.
class Dot : public QWidget
{
public:
    Dot(int size, QColor color, QWidget *parent = nullptr) : QWidget(parent), m_color(std::move(color))
    {
        setFixedSize(size, size);
    }
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_color);
        painter.drawEllipse(QRectF(rect()));
    }

private:
    QColor m_color;
};

// The popover: closed by a click outside it or by Escape; the indicator
// hears of it through `closed`.
class Popover : public QFrame
{
public:
    Popover(QWidget *parent, std::function<void()> closed) : QFrame(parent, Qt::Popup), m_closed(std::move(closed))
    {
        setObjectName(QStringLiteral("sourcesPopover"));
        setAttribute(Qt::WA_DeleteOnClose);
        // The click that closes it must not reopen it through the pill.
        setAttribute(Qt::WA_NoMouseReplay);
        setFrameShape(QFrame::StyledPanel);
        // fillPopover() sizes its rows to this width less the 16 pixel margins on both sides: 320
        // - 32 = 288. These numbers change together.
        setFixedWidth(320);
    }

protected:
    void hideEvent(QHideEvent *event) override
    {
        QFrame::hideEvent(event);
        // Emptied before it is called, so `closed` runs at most once however often the popover is
        // hidden. It runs at the hide itself, ahead of the deletion that WA_DeleteOnClose only
        // schedules.
        if (m_closed)
            std::exchange(m_closed, {})();
    }

private:
    std::function<void()> m_closed;
};

} // namespace

// The pill: the summary dot, the count of tools and a chevron that turns
// while the popover is open, on a capsule of the text colour at 4 or 8 %.
class SourcesPill : public QAbstractButton
{
public:
    explicit SourcesPill(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("sourcesPill"));
        setCursor(Qt::PointingHandCursor);
        setToolTip(AppText::tr("The tools Wenlo keeps in sync"));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Takes the dot and the open state; it hides QWidget::show() and doesn't make the widget
    // visible. The text must be set before the call, because the accessible name and the new size
    // are taken from text().
    void show(std::optional<QColor> dot, bool open)
    {
        m_dot = std::move(dot);
        m_open = open;
        setAccessibleName(text());
        updateGeometry();
        update();
    }
    std::optional<QColor> dot() const { return m_dot; }
    bool isOpen() const { return m_open; }

    // Adds up the parts paintEvent() steps through. With text 50 wide and a chevron of 10 that is
    // 10 + 50 + 6 + 10 + 10 = 86, and a dot with its gap adds 13 to make 99. A gap changed in one
    // method has to change in the other, or the chevron no longer sits 10 from the edge.
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        int width = 10 + metrics.horizontalAdvance(text()) + 6 + chevronSize() + 10;
        if (m_dot)
            width += 7 + 6;
        return {width, std::max(metrics.height(), chevronSize()) + 10};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = palette().color(QPalette::WindowText);
        fill.setAlphaF(m_open || isDown() ? 0.08 : 0.04);
        const QRectF capsule = QRectF(rect());
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(capsule, capsule.height() / 2, capsule.height() / 2);

        qreal x = 10;
        const qreal middle = capsule.center().y();
        if (m_dot) {
            painter.setBrush(*m_dot);
            painter.drawEllipse(QRectF(x, middle - 3.5, 7, 7));
            x += 7 + 6;
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QFontMetrics metrics(font());
        const int textWidth = metrics.horizontalAdvance(text());
        painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        x += textWidth + 6;

        const int size = chevronSize();
        QColor tone = palette().color(QPalette::WindowText);
        // Rendered at the screen's pixel ratio but drawn into logical pixels: at ratio 2 a chevron
        // of 10 can come from a pixmap of 20 by 20. Hence the source rectangle is the pixmap's
        // own, not `size`.
        const QPixmap chevron = symbolIcon(QStringLiteral("chevron.down"), tone).pixmap(QSize(size, size),
            devicePixelRatioF());
        painter.save();
        // The origin moves to the chevron's centre first, so the half turn flips it in place;
        // about the widget's corner it would land outside the pill.
        painter.translate(x + size / 2.0, middle);
        if (m_open)
            painter.rotate(180);
        painter.drawPixmap(QRectF(-size / 2.0, -size / 2.0, size, size), chevron, QRectF(chevron.rect()));
        painter.restore();
    }

private:
    static int chevronSize() { return textStyleSize(TextStyle::caption2); }
    std::optional<QColor> m_dot;
    bool m_open = false;
};

// The environment must hold an app: it is used here without a test. refresh() at the end gives the
// pill its first text and dot.
SourcesIndicator::SourcesIndicator(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_pill(new SourcesPill(this))
    , m_manage(new QToolButton(this))
    , m_refresh(new QTimer(this))
{
    setObjectName(QStringLiteral("sourcesIndicator"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_pill, 0, Qt::AlignVCenter);
    layout->addWidget(m_manage, 0, Qt::AlignVCenter);

    m_manage->setObjectName(QStringLiteral("manageTools"));
    m_manage->setAutoRaise(true);
    m_manage->setCursor(Qt::PointingHandCursor);
    m_manage->setAccessibleName(AppText::tr("Manage tools"));
    m_manage->setToolTip(AppText::tr("Manage tools"));
    m_manage->setIconSize(QSize(14, 14));
    // The bundled set has no sliders symbol; the gear stands for settings.
    setToneSymbol(m_manage, QStringLiteral("gearshape"), Foreground::secondary);
    connect(m_manage, &QToolButton::clicked, this, &SourcesIndicator::manageTools);
    connect(m_pill, &QAbstractButton::clicked, this, [this] { setShowing(!isShowing()); });

    // Re-reads only while on screen; the first comes one interval after it appears.
    m_refresh->setInterval(refreshInterval);
    connect(m_refresh, &QTimer::timeout, m_env.app, &AppModel::refreshConnections);

    for (auto changed : {&AppModel::connectionsChanged, &AppModel::connectorsChanged, &AppModel::businessTypesChanged})
        connect(m_env.app, changed, this, [this] {
            // Several lists change in one step: redraw once.
            if (std::exchange(m_changePending, true))
                return;
            // The zero timer fires back in the event loop, so the redraw sees the lists as the
            // whole step left them, and the popover's widgets aren't deleted in the middle of a
            // signal. Three signals in a row give one redraw: the first sets the flag, the other
            // two find it set and return.
            QTimer::singleShot(0, this, [this] {
                // Cleared before the redraw, so that a change signalled during it queues another
                // pass instead of being lost.
                m_changePending = false;
                refresh();
                fillPopover();
            });
        });
    refresh();
}

SourcesIndicator::~SourcesIndicator()
{
    if (m_popover)
        delete m_popover.data();
}

QAbstractButton *SourcesIndicator::pill() const
{
    return m_pill;
}

SourcesIndicator::Tool SourcesIndicator::tool(const QString &kind) const
{
    // A kind the catalogue lacks (or not loaded yet) neither signs in nor
    // takes a token, and delivers documents.
    const std::optional<Connector> connector = m_env.app->connector(kind);
    if (!connector)
        return {};
    return {connector->signsIn, connector->usesToken, connector->syncsRecords};
}

// Tests the conditions in order of rank and returns at the first that holds: unfinished setup,
// paused, error, running sync, notice, never synced, synced. So a paused tool that still needs a
// sign-in asks for the sign-in, and a notice stays hidden while a sync runs. The order also
// decides the pill's dot, through the colour.
SourcesIndicator::SourceState SourcesIndicator::state(const Connection &c) const
{
    const Tool t = tool(c.kind);
    SourceState state;
    // Record tools show the total over all business types, not a share per connection: types with
    // 120 and 30 objects give 150. Other tools show the connection's own document count.
    if (t.syncsRecords) {
        qint64 records = 0;
        for (const BusinessType &type : m_env.app->businessTypes())
            records += type.objects;
        state.amount = KnowledgeMap::Feed::make(KnowledgeMap::Feed::Kind::records, records, {}, {}).countText();
    } else {
        state.amount = documentCountText(c.documents);
    }

    // Returns a copy of `state` with the amount already filled in above, so each exit below
    // carries it.
    const auto set = [&](QString text, QColor color, bool busy = false) {
        state.text = std::move(text);
        state.color = std::move(color);
        state.busy = busy;
        return state;
    };
    switch (c.setup(t.signsIn, t.usesToken)) {
    case Connection::Setup::signIn: return set(AppText::tr("Sign in to finish"), systemOrange());
    case Connection::Setup::enterToken: return set(AppText::tr("Enter an API token to finish"), systemOrange());
    case Connection::Setup::chooseFolders:
        if (c.kind == u"fiken")
            return set(AppText::tr("Choose the company"), systemOrange());
        if (c.kind == u"mystore")
            return set(AppText::tr("Choose the shop"), systemOrange());
        return set(AppText::tr("Choose folders"), systemOrange());
    case Connection::Setup::ready: break;
    }
    const Clock &clock = *m_env.app->options().clock;
    if (c.status == Connection::Status::paused)
        return set(AppText::tr("Paused"), systemGray());
    if (c.status == Connection::Status::error)
        return set(c.problemText(clock), systemRed());
    if (c.isSyncing)
        return c.progress ? set(AppText::tr("Syncing · %1").arg(c.progress->text()), systemGreen(), true)
                          : set(AppText::tr("Syncing…"), systemGreen(), true);
    if (!c.notice.isEmpty())
        return set(c.notice, systemOrange());
    if (!c.lastSyncedAt)
        return set(AppText::tr("Waiting for the first sync"), systemGray());
    return set(AppText::tr("Synced %1").arg(format::relativeDate(*c.lastSyncedAt, clock.now(), clock.timeZone(),
                   QLocale())),
        systemGreen());
}

// Compares colours, not conditions, so it relies on state() using the same systemRed() and
// systemOrange(). One red ends the loop at once; orange is only noted, as a red may still follow.
// Green, orange and grey give orange; grey alone gives green.
std::optional<QColor> SourcesIndicator::summaryColor() const
{
    const QList<Connection> &connections = m_env.app->connections();
    if (connections.isEmpty())
        return std::nullopt;
    bool orange = false;
    for (const Connection &connection : connections) {
        const QColor color = state(connection).color;
        if (color == systemRed())
            return systemRed();
        orange = orange || color == systemOrange();
    }
    // Paused and never-synced tools are grey and leave the dot green.
    return orange ? systemOrange() : systemGreen();
}

QString SourcesIndicator::pillText() const
{
    const qsizetype count = m_env.app->connections().size();
    if (count == 0)
        return AppText::tr("No tools connected");
    if (count == 1)
        return AppText::tr("1 tool");
    return AppText::tr("%1 tools").arg(format::integer(count, QLocale()));
}

// A tool that is syncing now stays in the list: the popover needs it to decide on the button, and
// syncNow() leaves out the running ones itself.
QList<Connection> SourcesIndicator::syncable() const
{
    QList<Connection> result;
    for (const Connection &connection : m_env.app->connections()) {
        const Tool t = tool(connection.kind);
        if (connection.status != Connection::Status::paused
            && connection.setup(t.signsIn, t.usesToken) == Connection::Setup::ready)
            result.append(connection);
    }
    return result;
}

void SourcesIndicator::syncNow()
{
    QList<QUuid> ids;
    for (const Connection &connection : syncable())
        if (!connection.isSyncing)
            ids.append(connection.id);
    if (ids.isEmpty())
        return;
    // Not tied to the view: the syncs go on after the popover closes.
    const QPointer<AppModel> app(m_env.app);
    m_env.app->perform([app, ids]() -> QCoro::Task<> {
        for (const QUuid &id : ids) {
            // Tested before each tool, as the model can go away while an earlier sync is awaited;
            // the remaining ids are then dropped.
            if (!app)
                co_return;
            co_await app->syncConnection(id);
        }
    });
}

void SourcesIndicator::manageTools()
{
    if (m_env.defaults)
        storeSettingsTab(*m_env.defaults, SettingsTab::sources);
    if (m_env.openSettings)
        m_env.openSettings();
}

// Does nothing when the popover is already in the wanted state. Closing works through the
// popover's hide, whose callback clears m_popover and redraws the pill; a click outside takes the
// same path.
void SourcesIndicator::setShowing(bool showing)
{
    if (showing == isShowing())
        return;
    if (!showing) {
        m_popover->close();
        return;
    }
    const QPointer<SourcesIndicator> self(this);
    auto *popover = new Popover(this, [self] {
        if (!self)
            return;
        // The deletion comes later, so the QPointer wouldn't be empty yet; without this line
        // isShowing() would stay true and refresh() would draw the chevron as open.
        self->m_popover = nullptr;
        self->refresh();
    });
    // Set before filling, since fillPopover() returns when m_popover is null. Filling comes before
    // show(), so the popover appears at its full height.
    m_popover = popover;
    fillPopover();
    // Below the pill, kept on the pill's screen.
    QPoint at = m_pill->mapToGlobal(QPoint(m_pill->width() / 2 - popover->width() / 2, m_pill->height() + 4));
    if (const QScreen *screen = m_pill->screen()) {
        const QRect area = screen->availableGeometry();
        // The upper bound is raised to the left edge when the screen is narrower than the popover,
        // because std::clamp needs its bounds in order. On an area from 0 to 1919, x is at most
        // 1599.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popover->width())));
    }
    popover->move(at);
    // The pill sits at the window's right: the popover keeps within the window.
    keepMenuInWindow(popover, m_pill);
    popover->show();
    refresh();
}

void SourcesIndicator::fillPopover()
{
    if (!m_popover)
        return;
    // One content widget, built anew: rows follow the model while open.
    if (!m_popover->layout()) {
        auto *frame = new QVBoxLayout(m_popover);
        frame->setContentsMargins(0, 0, 0, 0);
    }
    // On the first fill nothing is found, and deleting null does nothing. Later the old content
    // goes at once, so that two contents never stand in the layout together.
    delete m_popover->findChild<QWidget *>(QStringLiteral("sourcesContent"), Qt::FindDirectChildrenOnly);
    auto *content = new QWidget(m_popover);
    content->setObjectName(QStringLiteral("sourcesContent"));
    m_popover->layout()->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    const QList<Connection> &connections = m_env.app->connections();
    for (const Connection &connection : connections) {
        const SourceState shown = state(connection);
        auto *row = new QWidget(content);
        row->setObjectName(QStringLiteral("sourceRow"));
        row->setFixedWidth(320 - 32);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 8, 0, 8);
        line->setSpacing(12);
        line->addWidget(new ToolIcon(connection.kind, row), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *top = new QHBoxLayout;
        auto *name = new QLabel(connection.name, row);
        name->setObjectName(QStringLiteral("sourceName"));
        name->setTextFormat(Qt::PlainText);
        top->addWidget(name, 1);
        auto *amount = new QLabel(shown.amount, row);
        amount->setObjectName(QStringLiteral("sourceAmount"));
        amount->setFont(brandFont(TextStyle::caption));
        setForeground(amount, Foreground::secondary);
        top->addWidget(amount);
        texts->addLayout(top);
        auto *status = new QHBoxLayout;
        status->setSpacing(6);
        if (shown.busy) {
            auto *spinner = new Spinner(row);
            spinner->setObjectName(QStringLiteral("sourceSpinner"));
            spinner->setFixedSize(12, 12);
            status->addWidget(spinner, 0, Qt::AlignVCenter);
        } else {
            auto *dot = new Dot(6, shown.color, row);
            dot->setObjectName(QStringLiteral("sourceDot"));
            status->addWidget(dot, 0, Qt::AlignVCenter);
        }
        // At most two lines, the second cut when the state runs longer.
        auto *text = new ClampedLabel(shown.text, 2, row);
        text->setObjectName(QStringLiteral("sourceState"));
        // Works on a copy of the connection, so only wording that depends on the time moves on
        // here. A change to the connection itself comes through the model's signals, which rebuild
        // the row.
        refreshTextWhileShown(text, [this, connection] { return state(connection).text; });
        text->setFont(brandFont(TextStyle::caption));
        setForeground(text, Foreground::secondary);
        status->addWidget(text, 1);
        texts->addLayout(status);
        line->addLayout(texts, 1);
        column->addWidget(row);
        auto *divider = new QFrame(content);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        divider->setForegroundRole(QPalette::Mid);
        column->addWidget(divider);
    }

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(0, 10, 0, 0);
    footer->setSpacing(4);
    auto *symbol = new QLabel(content);
    setAccentSymbol(symbol, QStringLiteral("gearshape"), 12);
    footer->addWidget(symbol, 0, Qt::AlignVCenter);
    auto *link = new TextLinkButton(
        connections.isEmpty() ? AppText::tr("Connect a tool…") : AppText::tr("Manage tools…"), content);
    link->setObjectName(QStringLiteral("manageToolsLink"));
    link->setCursor(Qt::PointingHandCursor);
    connect(link, &QAbstractButton::clicked, this, [this] {
        setShowing(false);
        manageTools();
    });
    footer->addWidget(link, 0, Qt::AlignVCenter);
    footer->addStretch(1);
    const QList<Connection> canSync = syncable();
    // The button is there when some tool could sync, and enabled when one of those is idle: with
    // all tools paused it is missing, with all syncing it is shown but disabled.
    if (!canSync.isEmpty()) {
        auto *sync = new QPushButton(AppText::tr("Sync now"), content);
        sync->setObjectName(QStringLiteral("syncNow"));
        sync->setIcon(symbolIcon(QStringLiteral("arrow.triangle.2.circlepath")));
        sync->setIconSize(QSize(12, 12));
        sync->setFont(brandFont(TextStyle::callout));
        sync->setToolTip(AppText::tr("Fetch what's new from every tool now"));
        sync->setEnabled(std::any_of(canSync.begin(), canSync.end(), [](const Connection &c) { return !c.isSyncing; }));
        connect(sync, &QPushButton::clicked, this, &SourcesIndicator::syncNow);
        footer->addWidget(sync, 0, Qt::AlignVCenter);
    }
    auto *footerRow = new QWidget(content);
    footerRow->setFixedWidth(320 - 32);
    footerRow->setLayout(footer);
    column->addWidget(footerRow);
    // A new child is hidden until shown, and a layout leaves hidden widgets out of its size. So
    // the content is shown, the layout brought up to date, and only then the height read.
    content->show();
    m_popover->layout()->activate();
    // Grows with the rows; never scrolls.
    m_popover->setFixedHeight(m_popover->layout()->sizeHint().height());
}

void SourcesIndicator::refresh()
{
    m_pill->setText(pillText());
    m_pill->show(summaryColor(), isShowing());
}

void SourcesIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when the window is minimised or restored,
    // and leave the timer as it is. hideEvent() makes the same test, so starting and stopping stay
    // paired.
    if (!event->spontaneous())
        m_refresh->start();
}

void SourcesIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous() || !m_refresh->isActive())
        return;
    m_refresh->stop();
    // The loop ends with one last re-read.
    m_env.app->refreshConnections();
}

} // namespace wenlo
