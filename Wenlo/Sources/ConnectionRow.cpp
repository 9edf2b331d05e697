/*
 * Builds the row's widgets once and afterwards only refills them from the connection it was given
 * and from the application model. A new connection, or a change in the model's connectors or
 * members, leads to a refresh, which works out the setup step and from it the status line, the
 * main button, the menu and the detail line. Actions send their request through the model's
 * perform and never edit the stored connection, so a server change shows only after setConnection
 * passes it in. Requests can outlast the row, so they hold guarded pointers and a copied id.
 */
#include "Sources/ConnectionRow.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Common/MessageBoxes.h"
#include "Common/PlainText.h"
#include "Common/FreshTimes.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Entries/FieldValueView.h"
#include "Platform/LinkOpener.h"
#include "Sources/SourcesText.h"
#include "Sources/ToolIcon.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Support/Formatting.h"
#include "WenloKit/Support/Localization.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The number of items a test sync takes of each kind.
constexpr int sampleSize = 200;

// Made without a parent; the layout it is added to takes it over. Each dot is its own label so
// that it can be hidden together with the text that follows it.
QLabel *middleDot()
{
    auto *dot = new QLabel(QStringLiteral("·"));
    setForeground(dot, Foreground::secondary);
    return dot;
}

} // namespace

// The parameters are moved into the members first, so the icon has to read its kind from
// m_connection and not from the emptied parameter. That relies on m_connection being declared
// before m_icon in the class. The menu gets the row as parent because a tool button does not take
// ownership of its menu.
ConnectionRow::ConnectionRow(Environment environment, Connection connection, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_connection(std::move(connection))
    , m_icon(new ToolIcon(m_connection.kind))
    , m_name(new QLabel)
    , m_spinner(new Spinner)
    , m_status(new ClampedLabel({}, 3))
    , m_notice(new ClampedLabel({}, 2))
    , m_visibility(new VisibilityLabel)
    , m_folderDot(middleDot())
    , m_folders(new ClampedLabel({}, 1))
    , m_addedDot(middleDot())
    , m_addedBy(new ClampedLabel({}, 1))
    , m_primary(new QPushButton)
    , m_more(new QToolButton)
    , m_menu(new QMenu(this))
{
    // Set once from the id, and setConnection does not renew it, so a row is meant to keep showing
    // the connection with the same id.
    setObjectName(QStringLiteral("connectionRow-%1").arg(m_connection.id.toString(QUuid::WithoutBraces)));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_name->setObjectName(QStringLiteral("connectionName"));
    // Names, status texts and folder lists can come from outside the application. Plain text keeps
    // a name such as "<b>Shop</b>" from being drawn as markup.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setFont(brandFont(TextStyle::headline));
    lines->addWidget(m_name);

    auto *statusRow = new QHBoxLayout;
    statusRow->setSpacing(6);
    m_spinner->setFixedSize(18, 18);
    statusRow->addWidget(m_spinner, 0, Qt::AlignVCenter);
    m_status->setObjectName(QStringLiteral("connectionStatus"));
    m_status->setTextFormat(Qt::PlainText);
    m_status->setFont(brandFont(TextStyle::callout));
    statusRow->addWidget(m_status, 1);
    lines->addLayout(statusRow);
    m_notice->setObjectName(QStringLiteral("connectionNotice"));
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->setFont(brandFont(TextStyle::callout));
    setAccentForeground(m_notice);
    lines->addWidget(m_notice);

    // Who sees it, what it syncs and who added it wrap onto a second line
    // rather than cutting the names short.
    auto *detailLine = new QWidget;
    auto *detail = new FlowLayout(6, Qt::AlignLeft | Qt::AlignVCenter, detailLine);
    detail->setContentsMargins(0, 0, 0, 0);
    const QFont caption = brandFont(TextStyle::caption);
    for (QWidget *part : std::initializer_list<QWidget *> {m_visibility, m_folderDot, m_folders, m_addedDot, m_addedBy})
        part->setFont(caption);
    m_visibility->setObjectName(QStringLiteral("connectionVisibility"));
    m_folders->setObjectName(QStringLiteral("connectionFolders"));
    m_addedBy->setObjectName(QStringLiteral("connectionAddedBy"));
    for (ClampedLabel *label : {m_folders, m_addedBy}) {
        label->setTextFormat(Qt::PlainText);
        setForeground(label, Foreground::secondary);
    }
    detail->addWidget(m_visibility);
    detail->addWidget(m_folderDot);
    detail->addWidget(m_folders);
    detail->addWidget(m_addedDot);
    detail->addWidget(m_addedBy);
    lines->addWidget(detailLine);
    row->addLayout(lines, 1);
    row->addSpacing(8);

    m_primary->setObjectName(QStringLiteral("connectionPrimary"));
    row->addWidget(m_primary, 0, Qt::AlignVCenter);
    m_more->setObjectName(QStringLiteral("connectionMore"));
    m_more->setAccessibleName(AppText::tr("More"));
    m_more->setToolTip(AppText::tr("More"));
    m_more->setAutoRaise(true);
    m_more->setPopupMode(QToolButton::InstantPopup);
    // With InstantPopup a click opens the menu at once, so the small arrow Qt would draw beside
    // the symbol is taken away.
    m_more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_more->setIconSize(QSize(18, 18));
    setToneSymbol(m_more, QStringLiteral("ellipsis.circle"), Foreground::secondary);
    m_more->setMenu(m_menu);
    m_menu->setObjectName(QStringLiteral("connectionMenu"));
    row->addWidget(m_more, 0, Qt::AlignVCenter);
    // Building on opening gives the entries the connection and connector as they are at that
    // moment, including changes that came while an earlier menu was open and refresh had to leave
    // it alone.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { rebuildMenu(tool()); });

    // The connectors decide which setup step applies and which entries the menu has; the members
    // supply the name behind "Added by". Both can change without a new connection being passed in,
    // so the row listens for them itself.
    connect(m_env.app, &AppModel::connectorsChanged, this, &ConnectionRow::refresh);
    connect(m_env.app, &AppModel::membersChanged, this, &ConnectionRow::refresh);
    // The widgets are still without text here; this first pass fills them and connects the main
    // button to its action.
    refresh();
    // "Synced 2 minutes ago" and "Failing since…" age while the tab is open.
    refreshWhileShown(this, [this] {
        // Only the status line is redone as time passes, so the menu, the button and the details
        // are not rebuilt for it. The tool is looked up again each time, as the connectors may
        // have changed since.
        const Tool t = tool();
        refreshStatus(m_connection.setup(t.signsIn, t.usesToken), t);
    });
}

ConnectionRow::~ConnectionRow() = default;

// An equal connection ends here and costs no rebuild. The ageing of the times does not depend on
// this call.
void ConnectionRow::setConnection(const Connection &connection)
{
    if (connection == m_connection)
        return;
    m_connection = connection;
    refresh();
}

ConnectionRow::Tool ConnectionRow::tool() const
{
    // A kind the catalogue no longer lists neither signs in nor takes a token.
    const std::optional<Connector> connector = m_env.app->connector(m_connection.kind);
    // All three flags are then false: the menu offers documents but neither a token nor a new
    // sign-in, and the setup step is worked out as for a tool that needs neither.
    if (!connector)
        return {};
    return {connector->signsIn, connector->usesToken, connector->syncsRecords};
}

Connection::Setup ConnectionRow::step() const
{
    const Tool t = tool();
    return m_connection.setup(t.signsIn, t.usesToken);
}

QString ConnectionRow::statusText() const
{
    return m_status->fullText();
}

QLabel *ConnectionRow::noticeLabel() const
{
    return m_notice;
}

QString ConnectionRow::folderList() const
{
    // Joins the names in the way of the user's locale. Without folders the result is an empty
    // string, which refresh uses to hide both the label and its dot.
    QStringList names;
    for (const SourceFolder &folder : m_connection.folders)
        names.append(folder.name);
    return names.isEmpty() ? QString() : format::list(names, QLocale());
}

std::optional<QString> ConnectionRow::addedBy() const
{
    const QList<Member> &members = m_env.app->members();
    // With an empty member list no creator could be found and each shared connection would claim
    // to be from someone who has left, so nothing is said until there are members. Personal
    // connections and those without a recorded creator name no one either.
    if (m_connection.isPersonal || !m_connection.createdBy || members.isEmpty())
        return std::nullopt;
    if (m_connection.createdBy == m_env.app->currentMemberID())
        return AppText::tr("Added by you");
    // A member without a name is shown by email. Running through the whole list without a match
    // means the creator is no longer among the members.
    for (const Member &member : members)
        if (member.id == *m_connection.createdBy)
            return AppText::tr("Added by %1").arg(member.name.isEmpty() ? member.email : member.name);
    return AppText::tr("Added by someone who has left");
}

QString ConnectionRow::relative(const QDateTime &date) const
{
    // The time comes from the model's clock and not from the system directly, so that the row
    // agrees with whatever clock the application was set up with.
    const Clock &clock = *m_env.app->options().clock;
    return format::relativeDate(date, clock.now(), clock.timeZone(), QLocale());
}

void ConnectionRow::refresh()
{
    // The tool and the step are worked out once and handed on, so the status line and the button
    // describe the same step.
    const Tool t = tool();
    const Connection::Setup setup = m_connection.setup(t.signsIn, t.usesToken);
    m_icon->setKind(m_connection.kind);
    m_name->setText(m_connection.name);
    refreshStatus(setup, t);
    refreshPrimary(setup);
    // An open menu is left as it is; it is built afresh when it opens.
    if (!m_menu->isVisible())
        rebuildMenu(t);

    // A personal connection ignores its sensitivity here, and rebuildMenu leaves out the
    // visibility choices for it to match.
    if (m_connection.isPersonal) {
        m_visibility->setLabel(QStringLiteral("lock"), AppText::tr("Only you"));
    } else {
        const Sensitivity sensitivity = m_connection.sensitivity;
        m_visibility->setLabel(
            sensitivity == Sensitivity::restricted ? QStringLiteral("person.badge.key") : QStringLiteral("person.2"),
            sourceVisibilityTitle(sensitivity));
    }
    const QString folders = folderList();
    m_folders->setFullText(folders);
    m_folders->setToolTip(plainToolTip(folders));
    m_folders->setVisible(!folders.isEmpty());
    m_folderDot->setVisible(!folders.isEmpty());
    const std::optional<QString> added = addedBy();
    m_addedBy->setFullText(added.value_or(QString()));
    m_addedBy->setToolTip(plainToolTip(added.value_or(QString())));
    m_addedBy->setVisible(added.has_value());
    m_addedDot->setVisible(added.has_value());
}

// Picks one text for the step, then colours it: the accent marks what waits for the user or has
// failed, the secondary colour everything else. The spinner turns only in the branches that set
// busy.
void ConnectionRow::refreshStatus(Connection::Setup setup, const Tool &tool)
{
    const Connection &c = m_connection;
    QString text;
    bool accent = false;
    bool busy = false;
    switch (setup) {
    case Connection::Setup::signIn:
        text = AppText::tr("Sign in to finish connecting");
        accent = true;
        break;
    case Connection::Setup::enterToken:
        text = c.kind == u"cropster" ? AppText::tr("Enter the service account to finish connecting")
                                     : AppText::tr("Enter an API token to finish connecting");
        accent = true;
        break;
    case Connection::Setup::chooseFolders:
        text = folderPickerTitle(c.kind);
        accent = true;
        break;
    case Connection::Setup::ready:
        // The order of these tests decides which state wins. An error comes before a pause, and a
        // pause before any syncing: a paused connection with isTestSync and isSyncing both set
        // shows "Paused" without a spinner. The test sync in turn comes before the progress of a
        // full sync.
        if (c.status == Connection::Status::error) {
            text = c.problemText(*m_env.app->options().clock);
            accent = true;
        } else if (c.status == Connection::Status::paused) {
            text = AppText::tr("Paused");
        } else if (c.isTestSync && c.isSyncing) {
            text = AppText::tr("Taking a sample…");
            busy = true;
        } else if (c.isTestSync) {
            text = AppText::tr("Test sync: about %1 of each, to check before Wenlo takes everything")
                       .arg(format::integer(sampleSize, QLocale()));
        } else if (c.isSyncing && c.progress) {
            text = AppText::tr("Syncing everything · %1").arg(c.progress->text());
            busy = true;
        } else if (c.isSyncing) {
            busy = true;
            // A sync without progress figures falls into three cases: never synced before, a tool
            // that syncs records and so has no document count to show, and a tool with documents,
            // whose count is shown.
            if (!c.lastSyncedAt)
                text = AppText::tr("Syncing for the first time…");
            else if (tool.syncsRecords)
                text = AppText::tr("Syncing…");
            else
                text = AppText::tr("Syncing · %1").arg(documentCountText(c.documents));
        } else if (c.lastSyncedAt) {
            text = tool.syncsRecords
                ? AppText::tr("Synced %1").arg(relative(*c.lastSyncedAt))
                : AppText::tr("%1 · synced %2").arg(documentCountText(c.documents), relative(*c.lastSyncedAt));
        } else {
            text = AppText::tr("Waiting for the first sync");
        }
        break;
    }
    m_status->setFullText(text);
    if (accent)
        setAccentForeground(m_status);
    else
        setForeground(m_status, Foreground::secondary);
    m_spinner->setVisible(busy);
    // The notice belongs to the synced line only.
    const bool notice = setup == Connection::Setup::ready && c.status == Connection::Status::active && !c.isSyncing
        && !c.isTestSync && c.lastSyncedAt && !c.notice.isEmpty();
    // The text is emptied as well as hidden, so noticeLabel does not keep a notice that no longer
    // applies.
    m_notice->setFullText(notice ? c.notice : QString());
    m_notice->setVisible(notice);
}

// Chooses title, tool tip, enabled state and action together, so that what the button says is what
// it does. An unfinished setup comes first; only a ready connection can offer a sync.
void ConnectionRow::refreshPrimary(Connection::Setup setup)
{
    const Connection &c = m_connection;
    const bool paused = c.status == Connection::Status::paused;
    QString title;
    QString tip;
    bool enabled = true;
    std::function<void()> action;
    switch (setup) {
    case Connection::Setup::signIn:
        title = AppText::tr("Sign in…");
        action = [this] { startSignIn(); };
        break;
    case Connection::Setup::enterToken:
        title = c.kind == u"cropster" ? AppText::tr("Enter service account…") : AppText::tr("Enter token…");
        action = [this] { openSetup(SourceSetup::EnteringToken {}); };
        break;
    case Connection::Setup::chooseFolders:
        title = c.kind == u"fiken" || c.kind == u"mystore" ? chooseCompanyTitle(c.kind)
            : c.kind == u"gmail"                           ? AppText::tr("Choose labels…")
                                                           : AppText::tr("Choose folders…");
        action = [this] { openSetup(SourceSetup::ChoosingFolders {}); };
        break;
    case Connection::Setup::ready:
        // Case-sensitive on purpose: the server's own wording asks for it.
        if (c.status == Connection::Status::error && c.lastError.contains(u"sign in")) {
            title = AppText::tr("Sign in again…");
            action = [this] { startSignIn(); };
        } else if (c.isTestSync) {
            title = AppText::tr("Sync everything…");
            // Only a pause blocks this step; a sample still being taken does not. The tool tip
            // tells the user why the button is disabled.
            enabled = !paused;
            tip = paused ? AppText::tr("Resume syncing first")
                         : AppText::tr("Take everything from %1, not just a sample").arg(c.name);
            action = [this] { confirmSyncEverything(); };
        } else {
            title = AppText::tr("Sync now");
            // m_requestsSync covers the time between the click and the end of the request, when
            // the connection may not yet say that it is syncing.
            enabled = !c.isSyncing && !m_requestsSync && !paused;
            tip = paused ? AppText::tr("Resume syncing to sync again") : AppText::tr("Check %1 for changes now").arg(c.name);
            action = [this] { syncNow(); };
        }
        break;
    }
    m_primary->setText(title);
    m_primary->setToolTip(plainToolTip(tip));
    m_primary->setEnabled(enabled);
    // Each refresh connects a new action, so the old one has to go first: after three refreshes a
    // single click would otherwise run three actions. This removes all of the button's connections
    // to the row, so any further one must be made again here too.
    m_primary->disconnect(this);
    connect(m_primary, &QPushButton::clicked, this, std::move(action));
}

void ConnectionRow::rebuildMenu(const Tool &tool)
{
    const Connection &c = m_connection;
    // Clearing leaves submenus behind: they go first.
    qDeleteAll(m_menu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    m_menu->clear();
    // Gives an entry its title, object name and action, and returns it so that the caller can
    // still disable it. The actions run later and read m_connection at that time, not as it was
    // when the menu was built.
    const auto add = [this](const QString &title, const char *name, std::function<void()> run) {
        QAction *action = m_menu->addAction(title);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, std::move(run));
        return action;
    };
    if (!tool.syncsRecords)
        add(c.kind == u"gmail" ? AppText::tr("Show conversations…") : AppText::tr("Show documents…"), "showDocuments",
            [this] { Q_EMIT documentsRequested(m_connection); });
    if (tool.usesToken)
        add(c.kind == u"cropster" ? AppText::tr("Change service account…") : AppText::tr("Change API token…"),
            "changeToken", [this] { openSetup(SourceSetup::EnteringToken {}); });
    // Stays empty for the kinds not named below, and they get no entry for choosing.
    QString chooseTitle;
    if (c.kind == u"fiken" || c.kind == u"mystore")
        chooseTitle = chooseCompanyTitle(c.kind);
    else if (c.kind == u"google_drive")
        chooseTitle = AppText::tr("Choose folders…");
    else if (c.kind == u"gmail")
        chooseTitle = AppText::tr("Choose labels…");
    // The entry is shown but disabled until the connection is signed in.
    if (!chooseTitle.isEmpty())
        add(chooseTitle, "chooseFolders", [this] { openSetup(SourceSetup::ChoosingFolders {}); })
            ->setEnabled(c.isSignedIn);
    if (!c.isPersonal) {
        QMenu *visibility = m_menu->addMenu(
            tool.syncsRecords ? AppText::tr("Who can see its data") : AppText::tr("Who can see its documents"));
        visibility->setObjectName(QStringLiteral("visibilityMenu"));
        // An action group is exclusive by default, so checking one choice unchecks the other two.
        auto *group = new QActionGroup(visibility);
        for (const Sensitivity sensitivity : {Sensitivity::public_, Sensitivity::internal, Sensitivity::restricted}) {
            QAction *choice = visibility->addAction(sourceVisibilityTitle(sensitivity));
            choice->setObjectName(QStringLiteral("visibility-%1").arg(wireString(sensitivity)));
            choice->setCheckable(true);
            choice->setChecked(sensitivity == c.sensitivity);
            group->addAction(choice);
            connect(choice, &QAction::triggered, this, [this, sensitivity] {
                // Choosing the entry that is already checked still triggers it; without this test
                // an update that changes nothing would be sent.
                if (sensitivity == m_connection.sensitivity)
                    return;
                ConnectionUpdate change;
                change.sensitivity = sensitivity;
                sendUpdate(change);
            });
        }
    }
    // The value is kept in the action, so the entry does what its title said when the menu opened,
    // even if the connection changes meanwhile.
    const bool paused = c.status == Connection::Status::paused;
    add(paused ? AppText::tr("Resume syncing") : AppText::tr("Pause syncing"), "pauseSyncing", [this, paused] {
        ConnectionUpdate change;
        change.paused = !paused;
        sendUpdate(change);
    });
    if (tool.signsIn)
        add(AppText::tr("Sign in again…"), "signInAgain", [this] { startSignIn(); });
    m_menu->addSeparator();
    add(AppText::tr("Disconnect…"), "disconnect", [this] { confirmDisconnect(); });
}

// Sends a change for this connection. Callers set just the field they mean to change. The id is
// copied and the model guarded, so the update does not need the row once it has been handed over.
void ConnectionRow::sendUpdate(ConnectionUpdate change)
{
    const QPointer<AppModel> app(m_env.app);
    const QUuid id = m_connection.id;
    m_env.app->perform([app, id, change]() -> QCoro::Task<> {
        if (!app)
            co_return;
        co_await app->updateConnection(id, change);
    });
}

void ConnectionRow::syncNow()
{
    if (m_requestsSync)
        return;
    // Raised before the refresh, since refreshPrimary reads it to disable the button. Further
    // calls return early until the request has ended.
    m_requestsSync = true;
    refresh();
    const QPointer<ConnectionRow> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QUuid id = m_connection.id;
    m_env.app->perform([self, app, id]() -> QCoro::Task<> {
        // Lowers the flag and enables the button again as far as the connection allows. The row
        // may have been destroyed during the wait, and then there is nothing to reset.
        const auto done = [self] {
            if (!self)
                return;
            self->m_requestsSync = false;
            self->refresh();
        };
        // The flag must come down on failure too, or the button would stay disabled for good. The
        // exception is thrown on so that the failure still reaches perform.
        try {
            if (app)
                co_await app->syncConnection(id);
        } catch (...) {
            done();
            throw;
        }
        done();
    });
}

void ConnectionRow::startSignIn()
{
    const QPointer<ConnectionRow> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QPointer<LinkOpener> links(m_env.links);
    const QUuid id = m_connection.id;
    m_env.app->perform([self, app, links, id]() -> QCoro::Task<> {
        // Without the model there is nobody to ask for a new address, so neither the sheet nor the
        // browser is opened.
        if (!app)
            co_return;
        const QUrl address = co_await app->restartConnectionSignIn(id);
        // Only a web page is opened, and only then is the sign-in waited for.
        if (!LinkOpener::isWebPage(address))
            throw WenloError::server(QStringLiteral("invalid_response"), KitText::tr("The sign-in address isn't valid."));
        // The sheet first, then the browser: a browser that does not open
        // is told over the sheet, not under it where the sheet would hide
        // the alert.
        if (self)
            Q_EMIT self->setupRequested(SourceSetup {id, SourceSetup::SigningIn {address}});
        // Checked again after the wait for the address, during which the opener may have gone.
        if (links)
            links->openWebPage(address);
    });
}

// Only announces the step with the connection's id; whoever receives the signal presents the
// sheet.
void ConnectionRow::openSetup(SourceSetup::Step step)
{
    Q_EMIT setupRequested(SourceSetup {m_connection.id, std::move(step)});
}

void ConnectionRow::confirmSyncEverything()
{
    // The callback may use the row directly, because confirm drops the answer if the row is
    // destroyed first.
    confirm(AppText::tr("Sync everything from %1?").arg(m_connection.name),
        AppText::tr("Wenlo takes all of it and keeps it up to date. The first time can take a while when there's a lot."),
        AppText::tr("Sync everything"), false, [this] {
            ConnectionUpdate change;
            change.syncEverything = true;
            sendUpdate(change);
        });
}

void ConnectionRow::confirmDisconnect()
{
    const Connection &c = m_connection;
    // The kind is tested before isPersonal, so a personal gmail connection gets the text about
    // mail and drafts and not the one about Drive files.
    const QString message = c.kind == u"gmail"
        ? AppText::tr("Wenlo forgets the mail it synced and your private drafts from it. Entries you accepted stay.")
        : c.isPersonal
        ? AppText::tr("Wenlo forgets the files it synced from your Drive. Entries you accepted stay.")
        : AppText::tr("Wenlo forgets the documents it synced from it. Entries already in Knowledge stay.");
    // The id is taken now, so the answer applies to the connection named in the question even if
    // the row is given another one while the box is open.
    const QPointer<AppModel> app(m_env.app);
    const QUuid id = c.id;
    confirm(AppText::tr("Disconnect %1?").arg(c.name), message, AppText::tr("Disconnect"), true, [app, id] {
        if (!app)
            return;
        app->perform([app, id]() -> QCoro::Task<> {
            // The model is checked a second time because perform may start the work later than
            // this call.
            if (app)
                co_await app->deleteConnection(id);
        });
    });
}

// Asks without blocking: open returns at once and the answer arrives through finished. The
// accepted callback runs only for the action button.
void ConnectionRow::confirm(const QString &title, const QString &message, const QString &action, bool destructive,
    std::function<void()> accepted)
{
    // One question at a time: while a box exists, another request is ignored. The guarded pointer
    // turns null by itself once the box is deleted.
    if (m_confirmation)
        return;
    const Confirmation confirmation = makeConfirmation(QStringLiteral("connectionConfirmation"), title, message, action,
        destructive ? ButtonTone::destructive : ButtonTone::accent, window());
    QMessageBox *box = confirmation.box;
    QPushButton *go = confirmation.action;
    // Return never starts a sync or a disconnection by itself.
    box->setDefaultButton(confirmation.cancel);
    // The clicked button is compared, so Escape or closing the window counts as a no. With the row
    // as context, the connection ends when the row is destroyed.
    connect(box, &QMessageBox::finished, this, [box, go, accepted = std::move(accepted)] {
        if (box->clickedButton() == go)
            accepted();
    });
    m_confirmation = box;
    box->open();
}

} // namespace wenlo
