/*
 * Shows the connections of the AppModel as rows in a card and keeps them matched to it. Model
 * signals lead to scheduleRefresh, which folds a burst of changes into one refresh that lays the
 * card out anew. A timer that runs while the view is shown asks the model to reload. Choosing a
 * tool goes from the picker popup through a coroutine that adds the connection, then on to a setup
 * sheet. Both coroutines check after their wait that the view still exists and that its workspace
 * or showing is still the one they started in.
 */
#include "Sources/SourcesView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Failure.h"
#include "Common/WorkspaceGuard.h"
#include "Platform/LinkOpener.h"
#include "Sources/ConnectionRow.h"
#include "Sources/SourceDocumentsSheet.h"
#include "Sources/SourceSetupSheet.h"
#include "Sources/SourcesText.h"
#include "Sources/ToolPicker.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Support/Localization.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The pause the timer starts out with; setRefreshInterval replaces it.
constexpr std::chrono::milliseconds reloadInterval {5'000};

// The popup that holds the tool picker: closed by a click outside it or by
// Escape, and then gone.
class PickerPopup : public QFrame
{
public:
    explicit PickerPopup(QWidget *parent, std::function<void()> closed)
        : QFrame(parent, Qt::Popup)
        , m_closed(std::move(closed))
    {
        setObjectName(QStringLiteral("toolPickerPopup"));
        // Closing also deletes the popup, so whoever keeps a pointer to it needs a QPointer or the
        // closed callback.
        setAttribute(Qt::WA_DeleteOnClose);
        setFrameShape(QFrame::StyledPanel);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return with nothing to choose stays in the picker.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        // The base handler is what closes a popup on Escape, so the other keys have to reach it.
        QFrame::keyPressEvent(event);
    }

    void hideEvent(QHideEvent *event) override
    {
        QFrame::hideEvent(event);
        // The callback is moved out before it is called, so it runs once even if the popup is
        // hidden again.
        if (m_closed)
            std::exchange(m_closed, {})();
    }

private:
    std::function<void()> m_closed;
};

} // namespace

// Builds the fixed parts once; refresh later only shows, hides and reorders them. Members are
// initialised in the order of their declaration, so m_card has to stay declared before
// m_cardLayout, which is built on it.
SourcesSettingsView::SourcesSettingsView(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_reload(new QTimer(this))
    , m_card(new CardView(10))
    , m_cardLayout(new QVBoxLayout(m_card))
    , m_intro(new QLabel(AppText::tr("Connect where your company's knowledge already lives. Wenlo keeps it in sync and "
                                     "drafts what's new for you to review.")))
    , m_connectRow(new QWidget)
    , m_connect(new QPushButton)
    , m_noTools(new QLabel(AppText::tr("This server has no tools set up yet.")))
    , m_errorLine(new QWidget)
    , m_errorText(new QLabel)
    , m_footer(new QLabel)
{
    setObjectName(QStringLiteral("settings-sources"));
    // As children of the card these parts are owned by it even while they are out of its layout.
    // They start hidden, and refresh shows the ones it needs.
    for (QWidget *part : std::initializer_list<QWidget *> {m_intro, m_connectRow, m_noTools, m_errorLine}) {
        part->setParent(m_card);
        part->hide();
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("sourcesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the viewport, so the long labels wrap; with the horizontal
    // bar off, wider content could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto *content = new QWidget;
    scroll->setWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(m_card);
    m_cardLayout->setContentsMargins(14, 8, 14, 8);
    m_cardLayout->setSpacing(6);

    for (QLabel *label : {m_intro, m_noTools}) {
        label->setWordWrap(true);
        setForeground(label, Foreground::secondary);
    }
    m_intro->setObjectName(QStringLiteral("sourcesIntro"));
    m_noTools->setObjectName(QStringLiteral("sourcesNoTools"));

    auto *connectLayout = new QHBoxLayout(m_connectRow);
    connectLayout->setContentsMargins(0, 4, 0, 4);
    connectLayout->addWidget(new QLabel(AppText::tr("Connect a tool")));
    connectLayout->addStretch(1);
    m_connect->setObjectName(QStringLiteral("connectTool"));
    m_connect->setAccessibleName(AppText::tr("Connect a tool"));
    // The symbol after the title, as a pop-up button has it.
    m_connect->setLayoutDirection(Qt::RightToLeft);
    m_connect->setIconSize(QSize(10, 10));
    setToneSymbol(m_connect, QStringLiteral("chevron.up.chevron.down"), Foreground::secondary);
    connect(m_connect, &QPushButton::clicked, this, &SourcesSettingsView::openToolPicker);
    connectLayout->addWidget(m_connect);

    auto *errorLayout = new QHBoxLayout(m_errorLine);
    errorLayout->setContentsMargins(0, 2, 0, 2);
    errorLayout->setSpacing(6);
    auto *errorIcon = new QLabel;
    setAccentSymbol(errorIcon, QStringLiteral("exclamationmark.circle"), 14);
    errorLayout->addWidget(errorIcon, 0, Qt::AlignTop);
    m_errorText->setObjectName(QStringLiteral("sourcesError"));
    // By default QLabel guesses whether a text is rich; as plain text, any markup in a message is
    // shown literally.
    m_errorText->setTextFormat(Qt::PlainText);
    m_errorText->setWordWrap(true);
    setAccentForeground(m_errorText);
    errorLayout->addWidget(m_errorText, 1);

    m_footer->setObjectName(QStringLiteral("sourcesFooter"));
    m_footer->setWordWrap(true);
    m_footer->setFont(brandFont(TextStyle::caption));
    m_footer->setContentsMargins(14, 0, 14, 0);
    setForeground(m_footer, Foreground::secondary);
    column->addWidget(m_footer);
    column->addStretch(1);

    m_reload->setInterval(reloadInterval);
    // The timer only asks the model. The page itself changes through the two signals connected
    // below.
    connect(m_reload, &QTimer::timeout, this, [this] { m_env.app->refreshConnections(); });
    connect(m_env.app, &AppModel::connectionsChanged, this, &SourcesSettingsView::scheduleRefresh);
    connect(m_env.app, &AppModel::connectorsChanged, this, &SourcesSettingsView::scheduleRefresh);
    // The tab stays across a switch of workspace or a sign-out; nothing the
    // old workspace opened may send to the next one.
    whenWorkspaceLeft(m_env.app, this, [this] { leaveWorkspace(); });
    refresh();
}

// Each sheet is disconnected before it is closed, so its finished handler does not run; the
// pointer, the state and the deletion that the handler would see to are dealt with here instead.
// m_isConnecting stays as it is: a running chooseTool resets it when its answer arrives and it
// finds the workspace changed.
void SourcesSettingsView::leaveWorkspace()
{
    closePicker();
    if (m_setupSheet) {
        SourceSetupSheet *sheet = m_setupSheet;
        sheet->disconnect(this);
        m_setupSheet.clear();
        sheet->close();
        sheet->deleteLater();
    }
    if (m_documentsSheet) {
        SourceDocumentsSheet *sheet = m_documentsSheet;
        sheet->disconnect(this);
        m_documentsSheet.clear();
        sheet->close();
        sheet->deleteLater();
    }
    m_setup.reset();
    m_documentsFor.reset();
    m_error.reset();
    scheduleRefresh();
}

SourcesSettingsView::~SourcesSettingsView() = default;

void SourcesSettingsView::setRefreshInterval(std::chrono::milliseconds interval)
{
    m_reload->setInterval(interval);
}

// m_picker points to the popup frame, so the picker is looked up among its children; null while no
// popup is open.
ToolPicker *SourcesSettingsView::toolPicker() const
{
    return m_picker ? m_picker->findChild<ToolPicker *>() : nullptr;
}

// Follows the model's order, since the hash has none. A connection that arrived after the last
// refresh has no row yet and is left out.
QList<ConnectionRow *> SourcesSettingsView::rows() const
{
    QList<ConnectionRow *> shown;
    for (const Connection &connection : m_env.app->connections())
        if (ConnectionRow *row = m_rows.value(connection.id))
            shown.append(row);
    return shown;
}

// The zero timer fires once control is back in the event loop. If connectionsChanged and
// connectorsChanged come in one go, the second call finds the flag set and a single refresh serves
// both. With this view as context, the timer does nothing once the view is destroyed.
void SourcesSettingsView::scheduleRefresh()
{
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    QTimer::singleShot(0, this, [this] { refresh(); });
}

void SourcesSettingsView::refresh()
{
    // Cleared first, so that a change arriving during this pass can schedule another.
    m_refreshScheduled = false;
    const QList<Connection> &connections = m_env.app->connections();
    const QList<Connector> &connectors = m_env.app->connectors();

    // Rows live as long as their connection: a sync asked for from a row
    // keeps its state across reloads.
    QHash<QUuid, ConnectionRow *> kept;
    for (const Connection &connection : connections) {
        // take removes the row from m_rows, so what is left after the loop belongs to connections
        // that are gone. With rows A and B and connections B and C, B is updated, C is created and
        // A is deleted.
        ConnectionRow *row = m_rows.take(connection.id);
        if (row) {
            row->setConnection(connection);
        } else {
            row = new ConnectionRow(m_env, connection);
            // Connected only at creation: a kept row already has both connections, and a second
            // pair would present each sheet twice.
            connect(row, &ConnectionRow::setupRequested, this, &SourcesSettingsView::presentSetup);
            connect(row, &ConnectionRow::documentsRequested, this, &SourcesSettingsView::presentDocuments);
        }
        kept.insert(connection.id, row);
    }
    qDeleteAll(m_rows);
    m_rows = std::move(kept);

    for (QWidget *divider : std::exchange(m_dividers, {}))
        delete divider;
    // Deletes the layout items only. The widgets they held live on as children of the card, ready
    // to be added again below.
    while (m_cardLayout->count() > 0)
        delete m_cardLayout->takeAt(0);

    QList<QWidget *> items;
    // Parts left out of the layout are still children of the card, so they must be hidden or they
    // would be drawn where they last stood.
    m_intro->setVisible(connections.isEmpty());
    if (connections.isEmpty())
        items.append(m_intro);
    for (const Connection &connection : connections)
        items.append(m_rows.value(connection.id));
    m_connectRow->setVisible(!connectors.isEmpty());
    m_noTools->setVisible(connectors.isEmpty());
    // One of the two is in the list at any time, so the card is never empty.
    items.append(connectors.isEmpty() ? static_cast<QWidget *>(m_noTools) : m_connectRow);
    m_errorLine->setVisible(m_error.has_value());
    if (m_error) {
        m_errorText->setText(*m_error);
        items.append(m_errorLine);
    }
    // A divider goes before each item but the first: three items get two dividers.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0) {
            QFrame *divider = makeDivider(m_card);
            m_dividers.append(divider);
            m_cardLayout->addWidget(divider);
        }
        m_cardLayout->addWidget(items[i]);
        // Shown after addWidget has made it a child of the card; a widget without a parent would
        // open as a window of its own.
        items[i]->setVisible(true);
    }

    m_connect->setText(m_isConnecting ? AppText::tr("Connecting…") : AppText::tr("Choose…"));
    m_connect->setEnabled(!m_isConnecting);

    // Looks at the catalogue, not at the connections: one personal tool on offer brings the longer
    // text, even before it is connected.
    const bool personal = std::any_of(connectors.cbegin(), connectors.cend(),
                                      [](const Connector &connector) { return connector.isPersonal; });
    m_footer->setText(personal
            ? AppText::tr("Wenlo only reads your tools. Your mail and Drive stay private to you: a routine of your "
                          "own drafts from them as they sync, and only you see them and what it drafts, until you "
                          "accept a draft or share a question. Wenlo keeps an email's text only until it's been "
                          "drafted from or skipped, and only saves replies you ask for as drafts in your Gmail; it "
                          "never sends email.")
            : AppText::tr("Wenlo only reads. It never changes anything in your tools."));
}

void SourcesSettingsView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    startKeepingCurrent();
}

void SourcesSettingsView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Stopping the timer is not enough while members are still loading, as it has not started yet.
    // If the tab was shown as generation 1, hiding makes it 2, and the load that ends with 1
    // starts nothing.
    ++m_shownGeneration;
    m_reload->stop();
}

// Loads the members if there are none, reloads once, then starts the timer. When two showings
// overlap in their loads, only the later one matches the generation and starts it.
void SourcesSettingsView::startKeepingCurrent()
{
    if (m_reload->isActive())
        return;
    const quint64 generation = ++m_shownGeneration;
    // Handed over as parameters, not captured: parameters are kept in the coroutine's frame, while
    // the temporary lambda and its captures would be gone after the first suspension.
    const QPointer<SourcesSettingsView> self(this);
    const QPointer<AppModel> app(m_env.app);
    // The rows name who added each connection: the members come first when
    // no other screen has loaded them.
    [](QPointer<SourcesSettingsView> self, QPointer<AppModel> app, quint64 generation) -> QCoro::Task<> {
        // A failed load is swallowed on purpose of order: the reloads below start with or without
        // the members.
        if (app && app->members().isEmpty()) {
            try {
                co_await app->loadMembers();
            } catch (...) {
            }
        }
        // View and model may both have been destroyed during the wait, so they are checked before
        // the generation is read.
        if (!self || !app || self->m_shownGeneration != generation)
            co_return;
        // Reloads at once, because the timer's first tick comes only after a full interval.
        app->refreshConnections();
        self->m_reload->start();
    }(self, app, generation);
}

void SourcesSettingsView::openToolPicker()
{
    if (m_picker || m_isConnecting)
        return;
    QSet<QString> connected;
    for (const Connection &connection : m_env.app->connections())
        connected.insert(connection.kind);
    const QPointer<SourcesSettingsView> self(this);
    // Clears m_picker as soon as the popup hides. Its deletion comes later, and until then
    // openToolPicker would take it for an open one.
    auto *popup = new PickerPopup(this, [self] {
        if (self)
            self->m_picker.clear();
    });
    auto *layout = new QVBoxLayout(popup);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ToolPicker(m_env.app->connectors(), connected,
        [self](const Connector &connector) {
            if (self)
                self->chooseTool(connector);
        }));
    m_picker = popup;
    // The size has to be settled before the width is used for centring: with the button's centre
    // at x 400 and a popup 300 wide, the left edge lands at 250.
    popup->adjustSize();
    // Under the button, centred on it.
    const QPoint below = m_connect->mapToGlobal(QPoint(m_connect->width() / 2, m_connect->height()));
    popup->move(below.x() - popup->width() / 2, below.y() + 4);
    popup->show();
}

// Closing normally clears m_picker through the popup's callback; clearing it here as well leaves
// it null in every case.
void SourcesSettingsView::closePicker()
{
    if (m_picker)
        m_picker->close();
    m_picker.clear();
}

// Adds the connection in a coroutine and then opens the sheet for its first step. The connector,
// the workspace at the start and guarded pointers are copied into the coroutine, as the caller's
// references may not outlast the wait.
void SourcesSettingsView::chooseTool(const Connector &connector)
{
    // The popup is deleted later from the event loop, not within this call, so a connector that
    // belongs to the picker can still be read below.
    closePicker();
    // One tool at a time: the first attempt ends before another starts.
    if (m_isConnecting)
        return;
    // The old error goes and the button turns to "Connecting…" before the request is sent.
    m_error.reset();
    m_isConnecting = true;
    refresh();
    // Not bound to the view: the connection is made even when the tab goes.
    [](QPointer<SourcesSettingsView> self, QPointer<AppModel> app, QPointer<LinkOpener> links,
        Connector connector, std::optional<QUuid> workspace) -> QCoro::Task<> {
        std::optional<AppModel::AddedConnection> added;
        std::optional<QString> failure;
        try {
            if (!app)
                co_return;
            AppModel::AddedConnection answer = co_await app->addConnection(connector, Sensitivity::internal);
            added = std::move(answer);
        } catch (...) {
            failure = failureText(std::current_exception());
        }
        // Without the view the connection stays added, but no sheet and no browser opens.
        if (!self)
            co_return;
        // Compares the workspace at the time of the choice with the present one. On a mismatch a
        // failure is dropped too, so the next workspace does not show an error that is not its
        // own.
        if (currentWorkspace(app) != workspace) {
            // Added to a workspace that was left meanwhile: nothing of it opens here.
            self->m_isConnecting = false;
            self->refresh();
            co_return;
        }
        std::optional<SourceSetup> setup;
        if (added) {
            const QUuid id = added->connection.id;
            // The order of the tests decides: a token tool goes to token entry even if an address
            // came back, a tool without an address goes straight to its folders, and only a web
            // page address leads to the sign-in. An unusable address leaves setup empty and sets
            // the error, though the connection has been added.
            if (connector.usesToken) {
                setup = SourceSetup {id, SourceSetup::EnteringToken {}};
            } else if (!added->signInURL) {
                setup = SourceSetup {id, SourceSetup::ChoosingFolders {}};
            } else if (!LinkOpener::isWebPage(*added->signInURL)) {
                // Never handed to the desktop, never waited for: the row
                // offers the sign-in again.
                failure = KitText::tr("The sign-in address isn't valid.");
            } else {
                setup = SourceSetup {id, SourceSetup::SigningIn {*added->signInURL}};
            }
        }
        // Empty after a success, so this also clears the line.
        self->m_error = failure;
        self->m_isConnecting = false;
        self->refresh();
        if (setup)
            self->presentSetup(*setup);
        // The browser opens once the sheet shows: a browser that does not
        // open is told over the sheet, not under it where the sheet would
        // block the alert.
        if (const auto *signingIn = setup ? std::get_if<SourceSetup::SigningIn>(&setup->step) : nullptr; signingIn && links)
            links->openWebPage(signingIn->url);
    }(QPointer<SourcesSettingsView>(this), QPointer<AppModel>(m_env.app), QPointer<LinkOpener>(m_env.links), connector,
        currentWorkspace(m_env.app));
}

void SourcesSettingsView::presentSetup(const SourceSetup &setup)
{
    // A new setup replaces the one shown, as the sheet follows its item.
    if (m_setupSheet) {
        // Without the disconnect, close could run the finished handler, which clears m_setupSheet,
        // and the deleteLater after it would go through a null pointer.
        m_setupSheet->disconnect(this);
        m_setupSheet->close();
        m_setupSheet->deleteLater();
    }
    m_setup = setup;
    auto *sheet = new SourceSetupSheet(m_env, setup, this);
    sheet->setWindowModality(Qt::WindowModal);
    m_setupSheet = sheet;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        // Only the sheet that is still current may clear the state; one that has been replaced
        // just deletes itself.
        if (m_setupSheet == sheet) {
            m_setup.reset();
            m_setupSheet.clear();
        }
        // Deferred because the sheet is still in the middle of emitting finished.
        sheet->deleteLater();
    });
    // Returns at once, unlike exec, so chooseTool can go on to open the browser with the sheet
    // already up.
    sheet->open();
}

// Works as presentSetup does but on its own pointer and state, so replacing one kind of sheet
// leaves the other alone.
void SourcesSettingsView::presentDocuments(const Connection &connection)
{
    if (m_documentsSheet) {
        m_documentsSheet->disconnect(this);
        m_documentsSheet->close();
        m_documentsSheet->deleteLater();
    }
    // A copy, so later reloads of the model do not change what documentsFor returns while the
    // sheet is open.
    m_documentsFor = connection;
    auto *sheet = new SourceDocumentsSheet(m_env, connection, this);
    m_documentsSheet = sheet;
    connect(sheet, &QDialog::finished, this, [this, sheet] {
        if (m_documentsSheet == sheet) {
            m_documentsFor.reset();
            m_documentsSheet.clear();
        }
        sheet->deleteLater();
    });
    sheet->open();
}

} // namespace wenlo
