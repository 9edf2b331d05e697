/*
 * Signs a user in through one column of pages that take turns, plus a sheet for choosing another
 * server. No page is remembered as current: refresh() asks phase() to derive it from the
 * AppModel's state, and runs on the model's signals and around the view's own work. Actions that
 * wait go through run(), which admits one at a time, locks the controls through m_working and
 * leaves a failure in m_error. While the view is shown, poll() loads the sign-in providers until
 * the server answers. The coroutines can outlast their widget, so attempt(), runWork() and poll()
 * test a QPointer after waiting.
 */
#include "SignInView.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Failure.h"
#include "Common/PlainText.h"
#include "Common/SettingsForm.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "SignIn/NewWorkspaceFields.h"
#include "SignIn/WebsiteAddress.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Domain/Account.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Guidance/Setup.h"
#include "WenloKit/Support/ContinuousClock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QGridLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// Plain text is forced because QLabel otherwise guesses from the content whether it is markup, and
// these labels later take names and error messages.
QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A rounded box in the secondary background, behind the rows it holds.
class RoundedBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 10, 10);
        painter.fillPath(path, foreground(Foreground::quaternary, palette()));
    }
};

// A workspace row: name, role and a chevron.
class WorkspaceRow : public QPushButton
{
public:
    // The height follows the font: a font 16 pixels high gives a row of 36, which leaves the 10
    // above and below that paintEvent() insets.
    WorkspaceRow(const WorkspaceChoice &choice, QWidget *parent) : QPushButton(parent), m_role(roleLabel(choice.role))
    {
        setLiteralText(this, choice.name);
        setAccessibleName(choice.name);
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(fontMetrics().height() + 20);
    }

protected:
    // Draws the whole row without the base class, so the disabled look has to come from the halved
    // opacity here.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (!isEnabled())
            painter.setOpacity(0.5);
        const QRect inner = rect().adjusted(14, 10, -14, -10);
        painter.setPen(palette().color(QPalette::WindowText));
        const int chevron = 10;
        const int roleWidth = fontMetrics().horizontalAdvance(m_role);
        // Keeps the name clear of the role and chevron. In a row 320 wide with a role 60 wide,
        // inner is 292 and the name gets 292 - (60 + 10 + 16) = 206. The role ends 18 before
        // inner's right edge and so starts at 214, 8 pixels after the name's room; longer names
        // are cut with an ellipsis.
        const QRect nameRect = inner.adjusted(0, 0, -(roleWidth + chevron + 16), 0);
        painter.drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter,
            fontMetrics().elidedText(text(), Qt::ElideRight, nameRect.width()));
        painter.setPen(foreground(Foreground::secondary, palette()));
        painter.drawText(inner.adjusted(0, 0, -(chevron + 8), 0), Qt::AlignRight | Qt::AlignVCenter, m_role);
        symbolIcon(QStringLiteral("chevron.right"), foreground(Foreground::tertiary, palette()))
            .paint(&painter, QRect(inner.right() - chevron, inner.center().y() - chevron / 2, chevron, chevron));
    }

private:
    QString m_role;
};

} // namespace

// MARK: ServerSheet

ServerSheet::ServerSheet(AppModel &app, QWidget *parent) : QDialog(parent), m_app(app)
{
    setObjectName(QStringLiteral("serverSheet"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(400);
    // Laid out as the other sheets are: a title, the fields on a grouped
    // card with the footer beneath, then Cancel and the prominent action at
    // the trailing end.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(14);
    auto *title = new QLabel(AppText::tr("Use another server"), this);
    title->setObjectName(QStringLiteral("serverSheetTitle"));
    title->setFont(brandFont(TextStyle::headline));
    layout->addWidget(title);
    auto *form = new FormSection({}, {}, this);
    m_server = new QLineEdit(this);
    m_server->setObjectName(QStringLiteral("serverAddressField"));
    m_server->setPlaceholderText(app.defaultServerURL().toString());
    // Filled in before textChanged is connected further down, since refresh() uses the footer and
    // the Connect button, which do not exist yet. The constructor calls refresh() once itself at
    // the end.
    m_server->setText(app.serverURL().toString());
    m_key = new QLineEdit(this);
    m_key->setObjectName(QStringLiteral("serverKeyField"));
    m_key->setEchoMode(QLineEdit::Password);
    m_key->setPlaceholderText(AppText::tr("Optional, %1").arg(QStringLiteral("wenlo_") + QChar(0x2026)));
    for (QLineEdit *field : {m_server, m_key})
        field->setMinimumWidth(240);
    form->addLabeledRow(AppText::tr("Server"), m_server);
    form->addLabeledRow(AppText::tr("API key"), m_key);
    layout->addWidget(form);
    m_footer = new QLabel(this);
    m_footer->setObjectName(QStringLiteral("serverSheetFooter"));
    m_footer->setTextFormat(Qt::PlainText);
    m_footer->setWordWrap(true);
    m_footer->setFont(brandFont(TextStyle::callout));
    layout->addWidget(m_footer);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(AppText::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("serverSheetCancel"));
    // Buttons in a dialog are auto-default, so without this Cancel would take over Return from
    // Connect whenever it has the focus.
    cancel->setAutoDefault(false);
    m_connect = new QPushButton(AppText::tr("Connect"), this);
    m_connect->setObjectName(QStringLiteral("serverSheetConnect"));
    m_connect->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_connect);
    layout->addLayout(buttons);
    // Connect runs the sheet's own check; Return in a field does too, even
    // when the button is disabled.
    connect(m_connect, &QPushButton::clicked, this, &ServerSheet::connectToServer);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Return in a field clicks Connect, the sheet's default; while Connect
    // is disabled the field runs the check itself (once either way).
    for (QLineEdit *field : {m_server, m_key}) {
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (!m_connect->isEnabled())
                connectToServer();
        });
    }
    connect(m_server, &QLineEdit::textChanged, this, &ServerSheet::refresh);
    refresh();
}

// Brings the fields, button and footer in line with m_working, m_error and the typed address.
// Editing the address runs this too but does not clear m_error, so a message stays until the next
// attempt.
void ServerSheet::refresh()
{
    m_server->setEnabled(!m_working);
    m_key->setEnabled(!m_working);
    // An address made only of spaces and tabs counts as empty and keeps Connect disabled.
    m_connect->setEnabled(!m_working && !trimmedSpacesAndTabs(m_server->text()).isEmpty());
    if (m_error) {
        m_footer->setText(*m_error);
        m_footer->setForegroundRole(QPalette::Link);
        // The red goes into the label's own palette under the Link role, which the line above made
        // its text colour; other widgets keep their link colour.
        QPalette palette = m_footer->palette();
        palette.setColor(QPalette::Link, Qt::red);
        m_footer->setPalette(palette);
    } else {
        m_footer->setText(AppText::tr("Leave the API key empty to sign in to this server with your account."));
        // An empty palette drops the red that an earlier error left on the label, before the
        // secondary colour is applied.
        m_footer->setPalette(QPalette());
        setForeground(m_footer, Foreground::secondary);
    }
}

// The flag is set and shown before attempt() starts, because a QCoro task runs at once up to its
// first suspension. With a blank key nothing in attempt() suspends, so it has finished, and
// m_working is false again, before this method returns.
void ServerSheet::connectToServer()
{
    if (m_working)
        return;
    m_working = true;
    m_error.reset();
    refresh();
    // Letting go of the task does not stop the coroutine, which carries on by itself and reports
    // through the sheet's members.
    [[maybe_unused]] QCoro::Task<> running = attempt(m_server->text(), m_key->text());
}

// Both strings are taken by value so that the coroutine's frame owns them while it waits, whatever
// happens to the fields.
QCoro::Task<> ServerSheet::attempt(QString server, QString key)
{
    QPointer<ServerSheet> self(this);
    AppModel &app = m_app;
    std::optional<QString> failure;
    try {
        // A key of nothing but white space means no key: the server is then only changed, and the
        // user signs in on the view behind. The trimmed copy serves this test alone; the key is
        // passed on as typed.
        if (!key.trimmed().isEmpty())
            co_await app.signInWithKey(server, key);
        else
            app.changeServer(server);
    } catch (...) {
        // failureText() may have no text for an exception. The empty string then still marks the
        // attempt as failed, so the sheet stays open, and below it becomes an unset m_error, so
        // the footer shows its usual hint instead of a blank red line.
        failure = failureText(std::current_exception());
        if (!failure)
            failure = QString();
    }
    // The sheet may have been deleted during the wait; from here on its members are used, so this
    // test has to come first.
    if (!self)
        co_return;
    m_working = false;
    if (failure) {
        m_error = failure->isEmpty() ? std::nullopt : failure;
        refresh();
        co_return;
    }
    // The controls are released before accept(), which ends the dialog and emits finished(), the
    // signal on which SignInView clears the model's flag.
    refresh();
    accept();
}

// MARK: SignInView

SignInView::SignInView(AppModel &app, QString localization, QWidget *parent)
    : SignInView(app, std::move(localization), Options {}, parent)
{
}

// Builds all four pages at once, empty or with fixed text, and leaves the rest to refresh(). That
// call has to stay last: it sets controls on several pages, whichever of them is shown.
SignInView::SignInView(AppModel &app, QString localization, Options options, QWidget *parent)
    : QWidget(parent), m_app(app), m_localization(std::move(localization)), m_options(options)
{
    setObjectName(QStringLiteral("signInView"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(48, 48, 48, 48);
    outer->addStretch(1);
    auto *column = new QVBoxLayout;
    column->setSpacing(28);
    outer->addLayout(column);
    outer->addStretch(1);

    // Header.
    auto *header = new QVBoxLayout;
    header->setSpacing(10);
    auto *mark = new WenloMark(56, this);
    header->addWidget(mark, 0, Qt::AlignHCenter);
    header->addSpacing(6);
    auto *title = plainLabel(AppText::tr("Welcome to Wenlo"), this);
    title->setObjectName(QStringLiteral("signInTitle"));
    title->setFont(displayFont(28, QFont::Medium));
    header->addWidget(title);
    m_subtitle = plainLabel({}, this);
    m_subtitle->setObjectName(QStringLiteral("signInSubtitle"));
    setForeground(m_subtitle, Foreground::secondary);
    header->addWidget(m_subtitle);
    column->addLayout(header);

    // The pages share one place as tall as the tallest of them (a hidden
    // page keeps its room), each with its content at the top: the header
    // stays where it is as the phases change, and a short page's parts stay
    // together.
    m_pages = new QWidget(this);
    m_pages->setObjectName(QStringLiteral("signInPages"));
    auto *pagesLayout = new QGridLayout(m_pages);
    pagesLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages, 0, Qt::AlignHCenter);

    // Providers.
    m_providersPage = new QWidget(m_pages);
    auto *providersColumn = new QVBoxLayout(m_providersPage);
    providersColumn->setSpacing(10);
    // The provider buttons have a layout of their own, so rebuildProviders() can append to it
    // while the hint and Cancel stay below them.
    m_providersLayout = new QVBoxLayout;
    m_providersLayout->setSpacing(10);
    providersColumn->addLayout(m_providersLayout);
    // While the browser has the sign-in: what to do there, and the way out
    // when its page was closed.
    m_browserHint = plainLabel(AppText::tr("Finish signing in in your browser."), m_providersPage);
    m_browserHint->setObjectName(QStringLiteral("signInBrowserHint"));
    m_browserHint->setFont(brandFont(TextStyle::callout));
    setForeground(m_browserHint, Foreground::secondary);
    providersColumn->addWidget(m_browserHint);
    m_cancelSignIn = new TextLinkButton(AppText::tr("Cancel"), m_providersPage);
    m_cancelSignIn->setObjectName(QStringLiteral("cancelSignInButton"));
    m_cancelSignIn->setFont(brandFont(TextStyle::callout));
    providersColumn->addWidget(m_cancelSignIn, 0, Qt::AlignHCenter);
    // Cancel only tells the model. The page unlocks when the awaited signIn() ends and runWork()
    // clears m_working.
    connect(m_cancelSignIn, &QAbstractButton::clicked, this, [this] { m_app.cancelPendingSignIn(); });
    addPage(m_providersPage);

    // Connecting, or no sign-in on this server.
    m_connectingPage = new QWidget(m_pages);
    auto *connecting = new QVBoxLayout(m_connectingPage);
    connecting->setSpacing(12);
    m_connectingSpinner = new Spinner(m_connectingPage);
    connecting->addWidget(m_connectingSpinner, 0, Qt::AlignHCenter);
    m_connectingText = plainLabel({}, m_connectingPage);
    m_connectingText->setObjectName(QStringLiteral("signInConnecting"));
    m_connectingText->setFont(brandFont(TextStyle::callout));
    setForeground(m_connectingText, Foreground::secondary);
    connecting->addWidget(m_connectingText);
    addPage(m_connectingPage);

    // Workspace list.
    m_workspacesPage = new QWidget(m_pages);
    auto *workspaces = new QVBoxLayout(m_workspacesPage);
    workspaces->setSpacing(20);
    m_workspaceList = new RoundedBox(m_workspacesPage);
    m_workspaceList->setObjectName(QStringLiteral("workspaceList"));
    m_workspaceList->setFixedWidth(320);
    m_workspaceListLayout = new QVBoxLayout(m_workspaceList);
    m_workspaceListLayout->setContentsMargins(0, 0, 0, 0);
    m_workspaceListLayout->setSpacing(0);
    workspaces->addWidget(m_workspaceList, 0, Qt::AlignHCenter);
    m_workspaceSpinner = new Spinner(m_workspacesPage);
    workspaces->addWidget(m_workspaceSpinner, 0, Qt::AlignHCenter);
    workspaces->addWidget(accountFooter(m_workspacesPage, &m_chooseAccount, &m_chooseOther));
    addPage(m_workspacesPage);

    // First workspace.
    m_createPage = new QWidget(m_pages);
    auto *create = new QVBoxLayout(m_createPage);
    create->setSpacing(20);
    auto *formBox = new QWidget(m_createPage);
    formBox->setFixedWidth(320);
    auto *form = new QVBoxLayout(formBox);
    form->setContentsMargins(0, 0, 0, 0);
    form->setSpacing(12);
    // Without a language there is no language row here, and createWorkspace() sends
    // preferredContentLanguage() in its place.
    m_fields = new NewWorkspaceFields(std::nullopt, m_localization, formBox);
    form->addWidget(m_fields);
    m_create = new AccentButton(AppText::tr("Create workspace"), formBox);
    m_create->setObjectName(QStringLiteral("createWorkspaceButton"));
    form->addWidget(m_create);
    create->addWidget(formBox, 0, Qt::AlignHCenter);
    auto *note = plainLabel(AppText::tr("Invited to a company? Sign in with the email address the invite was sent to, "
                                        "and you'll go straight in."),
        m_createPage);
    note->setFont(brandFont(TextStyle::callout));
    note->setFixedWidth(320);
    setForeground(note, Foreground::secondary);
    create->addWidget(note, 0, Qt::AlignHCenter);
    create->addWidget(accountFooter(m_createPage, &m_createAccount, &m_createOther));
    addPage(m_createPage);
    connect(m_fields, &NewWorkspaceFields::changed, this, &SignInView::refreshWorking);
    // Return reaches this even while the button is disabled, so the check that governs the button
    // is made again.
    connect(m_fields, &NewWorkspaceFields::submitted, this, [this] {
        if (canCreateWorkspace())
            createWorkspace();
    });
    connect(m_create, &QPushButton::clicked, this, &SignInView::createWorkspace);

    // Error line, below the shown page's content (showPage() moves it).
    m_error_label = plainLabel({}, this);
    m_error_label->setObjectName(QStringLiteral("signInError"));
    m_error_label->setFont(brandFont(TextStyle::callout));
    m_error_label->setFixedWidth(320);
    QPalette red = m_error_label->palette();
    // A QColor made from a number like this ignores the alpha byte, so the colour is opaque
    // although the top byte is zero.
    red.setColor(QPalette::WindowText, QColor(0xC0392B));
    m_error_label->setPalette(red);
    m_error_label->setVisible(false);

    // No control of the sign-in sets the server flag by itself; this is the
    // way to the server sheet.
    m_serverButton = new TextLinkButton(AppText::tr("Use another server…"), this);
    m_serverButton->setObjectName(QStringLiteral("otherServerButton"));
    m_serverButton->setFont(brandFont(TextStyle::callout));
    // The button keeps its room while hidden, so the column above does not shift when refresh()
    // hides it during a sign-in step.
    QSizePolicy serverPolicy = m_serverButton->sizePolicy();
    serverPolicy.setRetainSizeWhenHidden(true);
    m_serverButton->setSizePolicy(serverPolicy);
    outer->addWidget(m_serverButton, 0, Qt::AlignHCenter);
    connect(m_serverButton, &QAbstractButton::clicked, this, [this] { m_app.setIsConnectingToServer(true); });

    connect(&m_app, &AppModel::signInProvidersChanged, this, &SignInView::refresh);
    connect(&m_app, &AppModel::serverAnsweredChanged, this, &SignInView::refresh);
    connect(&m_app, &AppModel::signInStepChanged, this, &SignInView::refresh);
    connect(&m_app, &AppModel::serverURLChanged, this, [this] {
        // What failed on the last server says nothing about this one.
        m_error.reset();
        refresh();
        // A hidden view does not poll; showEvent() starts the loop for the new server when the
        // view comes back.
        if (m_polling)
            startPolling();
    });
    // The sheet follows the model's flag and not the click: the button above sets the flag, this
    // opens or closes the sheet, and the sheet's end clears the flag again.
    connect(&m_app, &AppModel::isConnectingToServerChanged, this,
        [this] { showServerSheet(m_app.isConnectingToServer()); });
    // A refused callback is said; a sign-in that waits goes on waiting.
    connect(&m_app.signInSheet(), &SignInSheet::callbackRefused, this, [this](const QString &message) {
        m_error = message;
        refresh();
    });
    refresh();
}

// The base destructor no longer reaches this class's hideEvent(), so the polling loop is retired
// here as well. The generation is raised first: the QPointer in poll() is still set at this point,
// and a loop woken by the stop must already find itself out of date.
SignInView::~SignInView()
{
    ++m_pollGeneration;
    m_pollStop.request_stop();
}

// Makes the "signed in as" line and the link to another account. It runs once for each of the two
// pages that need it and hands the label and button back through the pointers, so that refresh()
// and refreshWorking() can keep both copies alike.
QWidget *SignInView::accountFooter(QWidget *parent, QLabel **line, QAbstractButton **button)
{
    auto *footer = new QWidget(parent);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(4);
    *line = plainLabel({}, footer);
    (*line)->setObjectName(QStringLiteral("signedInAs"));
    (*line)->setFont(brandFont(TextStyle::callout));
    setForeground(*line, Foreground::secondary);
    layout->addWidget(*line);
    auto *other = new TextLinkButton(AppText::tr("Use a different account"), footer);
    other->setObjectName(QStringLiteral("differentAccountButton"));
    other->setFont(brandFont(TextStyle::callout));
    layout->addWidget(other, 0, Qt::AlignHCenter);
    connect(other, &QAbstractButton::clicked, this, [this] { m_app.cancelPendingSignIn(); });
    *button = other;
    return footer;
}

void SignInView::addPage(QWidget *page)
{
    QSizePolicy policy = page->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    page->setSizePolicy(policy);
    page->hide();
    // As wide as the widest page: a wrapped text on a narrow page wraps at
    // that width, not at its own guess of one.
    static_cast<QGridLayout *>(m_pages->layout())->addWidget(page, 0, 0, Qt::AlignTop);
}

// Moves the shared error label into the given page, then shows that page and hides the other
// three.
void SignInView::showPage(QWidget *shown)
{
    // The error follows right below what failed, inside the page's room, so
    // it moves nothing else unless the tallest page grows.
    if (m_error_label->parentWidget() != shown) {
        // On the first call the label's parent is the view itself, whose layout does not hold it;
        // removing it is then a no-op.
        if (QLayout *old = m_error_label->parentWidget()->layout())
            old->removeWidget(m_error_label);
        // A change of parent hides a widget, so refresh() sets the label's visibility only after
        // this method has run.
        m_error_label->setParent(shown);
        // The cast relies on each page having a QVBoxLayout as its top layout, as the constructor
        // gives them.
        static_cast<QBoxLayout *>(shown->layout())->addWidget(m_error_label, 0, Qt::AlignHCenter);
    }
    for (QWidget *page : {m_providersPage, m_connectingPage, m_workspacesPage, m_createPage})
        page->setVisible(page == shown);
}

// The order decides: a pending step wins over providers, and providers win over the server's
// answer. With no step and no providers, an answered server gives noSignIn and a silent one
// connecting.
SignInView::Phase SignInView::phase() const
{
    if (const auto &step = m_app.signInStep())
        return step->stepCase() == AppModel::SignInStep::Case::chooseWorkspace ? Phase::chooseWorkspace
                                                                               : Phase::noWorkspace;
    if (!m_app.signInProviders().isEmpty())
        return Phase::providers;
    return m_app.serverAnswered() ? Phase::noSignIn : Phase::connecting;
}

// The company is required and the website optional, but a website that is given must parse. "Acme"
// with a website of two spaces passes, since the spaces are trimmed away; "Acme" with text that
// Setup::websiteURL() rejects does not.
bool SignInView::canCreateWorkspace() const
{
    if (trimmedSpacesAndTabs(m_fields->company()).isEmpty())
        return false;
    const QString website = trimmedSpacesAndTabs(m_fields->website());
    return website.isEmpty() || Setup::websiteURL(website).has_value();
}

// Redraws everything from the model and the view's own state, so it can be called at any time and
// in any phase. The page is filled before it is shown, and refreshWorking() comes last because it
// has to cover buttons that were only just made.
void SignInView::refresh()
{
    switch (phase()) {
    case Phase::providers:
        rebuildProviders();
        showPage(m_providersPage);
        break;
    case Phase::connecting:
    case Phase::noSignIn: {
        const bool answered = phase() == Phase::noSignIn;
        m_connectingSpinner->setVisible(!answered);
        if (answered) {
            m_connectingText->setText(AppText::tr("This server doesn't have sign-in set up."));
        } else {
            const QUrl &url = m_app.serverURL();
            // Shows the host alone, without scheme, port or path; an international name appears in
            // its ASCII form. A URL with no host is shown whole, so the line is not left without a
            // name.
            const QString host = url.host(QUrl::FullyEncoded).isEmpty() ? url.toString() : url.host(QUrl::FullyEncoded);
            m_connectingText->setText(AppText::tr("Connecting to %1…").arg(host));
        }
        showPage(m_connectingPage);
        break;
    }
    case Phase::chooseWorkspace:
        rebuildWorkspaces();
        showPage(m_workspacesPage);
        break;
    case Phase::noWorkspace:
        showPage(m_createPage);
        break;
    }
    const auto &step = m_app.signInStep();
    if (!step) {
        m_subtitle->setText(AppText::tr("Everything your company knows, in one place."));
    } else {
        m_subtitle->setText(step->stepCase() == AppModel::SignInStep::Case::chooseWorkspace
                ? AppText::tr("Choose a workspace.")
                : AppText::tr("Set up a workspace for your company."));
        // Name and address go in through one arg() call, which replaces both places in a single
        // pass. With two chained calls, a name containing "%2" would swallow the address.
        const QString line = step->name().isEmpty() ? AppText::tr("Signed in as %1").arg(step->email())
                                                    : AppText::tr("Signed in as %1 · %2").arg(step->name(), step->email());
        // Both footers get the line, whichever of the two pages is showing.
        m_chooseAccount->setText(line);
        m_createAccount->setText(line);
    }
    m_error_label->setText(m_error.value_or(QString()));
    m_error_label->setVisible(m_error.has_value());
    m_serverButton->setVisible(!step.has_value());
    refreshWorking();
}

// Runs only in the providers phase, so when the list becomes empty the old buttons stay on their
// hidden page until there are providers again.
void SignInView::rebuildProviders()
{
    const QList<SignInProvider> &providers = m_app.signInProviders();
    QStringList names;
    for (const SignInProvider &provider : providers)
        names << AppText::tr("Continue with %1").arg(provider.name);
    QStringList shown;
    for (QPushButton *button : std::as_const(m_providerButtons))
        shown << button->text();
    // refresh() also runs from run(), inside the click of one of these buttons. Leaving an
    // unchanged list alone keeps that button alive and saves it from losing the focus.
    if (names == shown)
        return;
    qDeleteAll(m_providerButtons);
    m_providerButtons.clear();
    for (const SignInProvider &provider : providers) {
        auto *button = new AccentButton(AppText::tr("Continue with %1").arg(provider.name), m_providersPage);
        button->setObjectName(QStringLiteral("provider-") + provider.id);
        button->setFixedWidth(240);
        m_providersLayout->addWidget(button, 0, Qt::AlignHCenter);
        m_providerButtons.append(button);
        // The provider is copied into the handler and again into the work, because the coroutine
        // may still need it after the model has replaced its list.
        connect(button, &QPushButton::clicked, this, [this, provider] {
            run([this, provider]() -> QCoro::Task<> { co_await m_app.signIn(provider); });
        });
    }
}

void SignInView::rebuildWorkspaces()
{
    qDeleteAll(m_workspaceList->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    m_workspaceRows.clear();
    const auto &step = m_app.signInStep();
    if (!step)
        return;
    const QList<WorkspaceChoice> &choices = step->workspaces();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const WorkspaceChoice choice = choices[i];
        auto *row = new WorkspaceRow(choice, m_workspaceList);
        row->setObjectName(QStringLiteral("workspace-%1").arg(i));
        m_workspaceListLayout->addWidget(row);
        m_workspaceRows.append(row);
        // The work carries its own copy of the choice and does not read the step's list when it
        // runs.
        connect(row, &QPushButton::clicked, this, [this, choice] {
            run([this, choice]() -> QCoro::Task<> { co_await m_app.chooseWorkspace(choice.id); });
        });
        // Puts a line after each row but the last: three choices with different ids get two
        // dividers, a single choice none.
        if (choice.id != choices.last().id) {
            auto *line = new QFrame(m_workspaceList);
            line->setObjectName(QStringLiteral("workspaceDivider"));
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Plain);
            line->setForegroundRole(QPalette::BrightText);
            m_workspaceListLayout->addWidget(line);
        }
    }
}

// Sets only what depends on m_working and the typed fields. Edits on the create page come straight
// here, so typing does not rebuild any list.
void SignInView::refreshWorking()
{
    for (QPushButton *button : std::as_const(m_providerButtons))
        button->setEnabled(!m_working);
    for (QPushButton *row : std::as_const(m_workspaceRows))
        row->setEnabled(!m_working);
    m_workspaceSpinner->setVisible(m_working);
    m_fields->setEnabled(!m_working);
    // The button needs both an idle view and valid fields, and so changes as the user types.
    m_create->setEnabled(!m_working && canCreateWorkspace());
    m_chooseOther->setEnabled(!m_working);
    m_createOther->setEnabled(!m_working);
    // Only the provider sign-in waits on the browser.
    const bool waiting = m_working && phase() == Phase::providers;
    m_browserHint->setVisible(waiting);
    m_cancelSignIn->setVisible(waiting);
}

// A second action is dropped, not queued, while one is running. The flag is set and the old error
// cleared before the work starts, since the work may finish before runWork() returns here.
void SignInView::run(std::function<QCoro::Task<>()> work)
{
    if (m_working)
        return;
    m_working = true;
    m_error.reset();
    refresh();
    [[maybe_unused]] QCoro::Task<> running = runWork(std::move(work));
}

// Taking the function by value matters: a lambda that is a coroutine reads its captures from the
// closure object, so that object has to live until the work is done. This coroutine's frame holds
// it for that long.
QCoro::Task<> SignInView::runWork(std::function<QCoro::Task<>()> work)
{
    QPointer<SignInView> self(this);
    std::optional<QString> failure;
    try {
        co_await work();
    } catch (...) {
        failure = failureText(std::current_exception());
    }
    // If the view was deleted during the wait there is nothing left to update, and its members
    // must not be touched.
    if (!self)
        co_return;
    m_working = false;
    // Success and an exception without a text both leave this unset, so the error line is hidden
    // in either case.
    m_error = failure;
    refresh();
}

// Makes no check of its own for an empty company: the button is enabled, and Return let through,
// only when canCreateWorkspace() holds. Everything is read from the fields before run() starts, so
// the work uses the values of that moment.
void SignInView::createWorkspace()
{
    const QString company = trimmedSpacesAndTabs(m_fields->company());
    const QString website = trimmedSpacesAndTabs(m_fields->website());
    // A blank website is sent as no address at all and is not parsed.
    const std::optional<QUrl> address = website.isEmpty() ? std::nullopt : Setup::websiteURL(website);
    run([this, company, address]() -> QCoro::Task<> {
        co_await m_app.createWorkspace(company, preferredContentLanguage(), address);
    });
}

void SignInView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_polling says that the view is shown and wants polling, not that a loop is running. It
    // stays true after the server has answered, so a change of server can start a new loop.
    if (!m_polling) {
        m_polling = true;
        startPolling();
    }
    // The flag may have been set while the view was hidden, when showServerSheet() refuses to
    // open; it is looked at again now.
    showServerSheet(m_app.isConnectingToServer());
}

// The generation is raised before the stop is requested, so a loop that the stop wakes at once
// already sees that it is out of date.
void SignInView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_polling = false;
    ++m_pollGeneration;
    m_pollStop.request_stop();
}

// A stop source cannot be reset once used, so each loop gets a new one, in place before poll()
// starts. The new generation retires an older loop: if that was number 4, the new one is 5, and
// number 4 ends at its next check.
void SignInView::startPolling()
{
    m_pollStop = std::stop_source();
    [[maybe_unused]] QCoro::Task<> running = poll(++m_pollGeneration);
}

// Loads the providers, then waits and tries again until the server has answered. An answer without
// providers ends the loop too, and phase() then reports noSignIn.
QCoro::Task<> SignInView::poll(quint64 generation)
{
    QPointer<SignInView> self(this);
    while (true) {
        co_await m_app.loadSignInProviders();
        // Checked after each wait, because the view may have been deleted, hidden or pointed at
        // another server meanwhile. The pointer is tested first, as m_pollGeneration belongs to
        // the view.
        if (!self || generation != m_pollGeneration)
            co_return;
        if (m_app.serverAnswered())
            co_return;
        // The token is taken anew on each round; the check just above ensures that it comes from
        // this loop's own source and not from a later one.
        co_await sleepContinuous(m_options.providerRetry, m_pollStop.get_token());
        if (!self || generation != m_pollGeneration)
            co_return;
    }
}

// Can be called again with the same value: a second call to open finds m_sheet set and does
// nothing, and a call to close without a sheet returns.
void SignInView::showServerSheet(bool shown)
{
    if (!shown) {
        if (m_sheet)
            m_sheet->close();
        return;
    }
    // With the view hidden, the model's flag stays set, and showEvent() opens the sheet later.
    if (m_sheet || !isVisible())
        return;
    m_sheet = new ServerSheet(m_app, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Connect, Cancel and Escape all end in finished(), so the flag is cleared however the sheet
    // closes and the button can open it again.
    connect(m_sheet, &QDialog::finished, this, [this] { m_app.setIsConnectingToServer(false); });
    m_sheet->open();
}

} // namespace wenlo
