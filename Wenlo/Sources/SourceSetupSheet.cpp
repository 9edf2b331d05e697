/*
 * Leads one connection through its setup, with one widget at a time for the step held in m_setup.
 * A browser sign-in is awaited in the background and moves on to choosing folders; a saved token
 * does the same or closes the sheet, depending on the kind. setStep() replaces the widget, while
 * refresh() only updates texts and symbols. m_wait identifies the current wait: it is set just
 * before the coroutine starts and reset when it ends or is stopped, so an older wait cannot move
 * the sheet.
 */
#include "Sources/SourceSetupSheet.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Spinner.h"
#include "Platform/LinkOpener.h"
#include "Sources/FolderPicker.h"
#include "Sources/TokenEntry.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// The kinds whose setup ends with choosing what to sync.
bool choosesFolders(const QString &kind)
{
    // For other kinds tokenSaved() closes the sheet, as nothing is left to choose.
    return kind == u"google_drive" || kind == u"gmail" || kind == u"fiken" || kind == u"mystore";
}

// The last text serves Google Drive and also an empty kind, which kind() gives when the connection
// is not listed.
QString signInExplanation(const QString &kind)
{
    if (kind == u"fiken")
        return AppText::tr("Approve Wenlo's access to your company in Fiken. Wenlo only reads; it never changes "
                           "anything.");
    if (kind == u"mystore")
        return AppText::tr("Sign in with your shop's administrator account and approve Wenlo's access. Wenlo only "
                           "reads; it never changes anything in your shop.");
    if (kind == u"gmail")
        return AppText::tr("Allow Wenlo to read your email and save drafts. Only you can see your mail in Wenlo, and "
                           "Wenlo never sends email: you send drafts yourself from Gmail.");
    return AppText::tr("Allow Wenlo to see your Google Drive files. Only you see them in Wenlo, and Wenlo only reads; "
                       "it never changes anything.");
}

QLabel *centredLabel(const QString &name, QWidget *parent)
{
    // Made without text; refresh() writes it, because it changes with the wait and the tool's
    // name.
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

SourceSetupSheet::SourceSetupSheet(Environment environment, SourceSetup setup, QWidget *parent)
    : QDialog(parent)
    , m_env(std::move(environment))
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("sourceSetupSheet"));
    setWindowModality(Qt::WindowModal);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The sheet takes the size of its step.
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    // Kind and tool name are read from the model at each refresh(), so a change in either list may
    // alter the title and the sign-in texts. Neither signal changes the step.
    connect(m_env.app, &AppModel::connectionsChanged, this, &SourceSetupSheet::refresh);
    connect(m_env.app, &AppModel::connectorsChanged, this, &SourceSetupSheet::refresh);
    showStep();
}

SourceSetupSheet::~SourceSetupSheet()
{
    // Leaves no wait marked as current when the sheet is deleted without being closed first.
    stopWaiting();
}

QString SourceSetupSheet::kind() const
{
    // Not stored, so the answer follows the model; it is empty once the connection is no longer
    // listed.
    for (const Connection &connection : m_env.app->connections())
        if (connection.id == m_setup.connectionID)
            return connection.kind;
    return QString();
}

QString SourceSetupSheet::toolName() const
{
    // Without a connector for this kind the texts still read as sentences, such as "Connect the
    // tool".
    const std::optional<Connector> connector = m_env.app->connector(kind());
    return connector ? connector->name : AppText::tr("the tool");
}

void SourceSetupSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Cleared before waitForSignIn(), which refuses to start for a closed sheet. This lets a sheet
    // that was closed be shown again and resume waiting.
    m_isClosed = false;
    if (!m_wait)
        waitForSignIn();
}

void SourceSetupSheet::done(int result)
{
    // Only the first close counts. Steps can report back late, and a second result must not
    // replace the first.
    if (m_isClosed)
        return;
    m_isClosed = true;
    // Closing ends the wait without giving up; a save already sent goes on.
    stopWaiting();
    QDialog::done(result);
}

void SourceSetupSheet::setStep(SourceSetup::Step step)
{
    // Setting the step already held changes nothing: ChoosingFolders has no fields, so two of them
    // are equal, and the open picker keeps its unsaved ticks.
    if (m_setup.step == step)
        return;
    m_setup.step = std::move(step);
    // Ends the old step's wait before its widget is replaced, so the wait cannot act on the new
    // step.
    stopWaiting();
    showStep();
}

void SourceSetupSheet::setGaveUp(bool gaveUp)
{
    if (m_gaveUp == gaveUp)
        return;
    // The flag is set before the calls below because both read it: refresh() picks the symbol and
    // texts by it, and waitForSignIn() returns at once while it is true. So true leaves no wait
    // running, and false starts one with the full time limit.
    m_gaveUp = gaveUp;
    refresh();
    // The wait is keyed on this flag: a change starts it over.
    stopWaiting();
    waitForSignIn();
}

void SourceSetupSheet::openBrowserAgain()
{
    // Null for the other steps, which have no address to open.
    const auto *signingIn = std::get_if<SourceSetup::SigningIn>(&m_setup.step);
    if (!signingIn)
        return;
    // The same address, and only as a web page: the server's address is
    // never handed to another kind of program.
    if (m_env.links)
        m_env.links->openWebPage(signingIn->url);
    // While a wait runs this only reopens the browser: the flag is already
    // off and the wait keeps its deadline.
    setGaveUp(false);
}

void SourceSetupSheet::stopWaiting()
{
    if (m_wait)
        m_wait->cancel();
    // Without the reset showEvent() would take the cancelled wait for a running one and start
    // none.
    m_wait.reset();
}

void SourceSetupSheet::waitForSignIn()
{
    // A wait needs an open, visible sheet at the sign-in step that has not given up. Before the
    // first show isVisible() is false, so it is showEvent() that starts the first wait.
    if (m_gaveUp || m_isClosed || !isVisible() || !std::holds_alternative<SourceSetup::SigningIn>(m_setup.step))
        return;
    // Each wait gets a task of its own. It is stored before the coroutine starts, because the
    // coroutine runs at once up to its first suspension and later compares its task with m_wait.
    const AppTask task;
    m_wait = task;
    const AppModel::Options &options = m_env.app->options();
    // Everything is passed as a parameter, which the coroutine's frame keeps; captures would be
    // lost with the temporary lambda while the wait goes on.
    [](QPointer<SourceSetupSheet> self, QPointer<AppModel> app, QUuid id, std::chrono::milliseconds interval,
        std::chrono::milliseconds limit, AppTask task) -> QCoro::Task<> {
        if (!app)
            co_return;
        // Holds a connection once the sign-in has come through; without one the sheet gives up and
        // offers to open the browser again.
        const std::optional<Connection> signedIn = co_await app->awaitConnectionSignIn(id, interval, limit, task);
        // Only the sheet's current wait moves it on; a cancelled one (the
        // sheet closed, the step changed, a newer wait) ends quietly.
        if (!self || task.isCancelled() || self->m_wait != task)
            co_return;
        // This wait is over, so it is forgotten before the sheet moves on; the stopWaiting()
        // inside either call then has nothing to cancel.
        self->m_wait.reset();
        if (signedIn)
            self->setStep(SourceSetup::ChoosingFolders {});
        else
            self->setGaveUp(true);
    }(QPointer<SourceSetupSheet>(this), QPointer<AppModel>(m_env.app), m_setup.connectionID,
        options.connectionRecheckInterval, options.connectionRecheckLimit, task);
}

void SourceSetupSheet::tokenSaved()
{
    // A save that ends after the sheet closed moves nothing on.
    if (m_isClosed)
        return;
    // The kind decides: a shop goes on to the picker, while a tool with nothing to choose is
    // finished and the sheet closes as accepted.
    if (choosesFolders(kind()))
        setStep(SourceSetup::ChoosingFolders {});
    else
        accept();
}

void SourceSetupSheet::showStep()
{
    if (m_step) {
        // The step may be the sender of what brought the sheet here.
        m_layout->removeWidget(m_step);
        // Hidden at once, since the widget itself lives until control returns to the event loop
        // and would otherwise still be seen beside the new step.
        m_step->hide();
        // Deleting it directly could destroy a token entry while its own saved signal is still
        // being handled.
        m_step->deleteLater();
    }
    // These four belong to the sign-in panel that is going away. Only makeSignInPanel() sets them
    // again, so on the other steps they stay null and refresh() leaves them alone.
    m_spinner = nullptr;
    m_clock = nullptr;
    m_heading = nullptr;
    m_explanation = nullptr;
    if (std::holds_alternative<SourceSetup::EnteringToken>(m_setup.step)) {
        auto *entry = new TokenEntry(m_env, m_setup.connectionID, kind(), this);
        connect(entry, &TokenEntry::cancelled, this, &QDialog::reject);
        connect(entry, &TokenEntry::saved, this, &SourceSetupSheet::tokenSaved);
        m_step = entry;
    } else if (std::holds_alternative<SourceSetup::ChoosingFolders>(m_setup.step)) {
        auto *picker = new FolderPicker(m_env, m_setup.connectionID, this);
        // The picker can report twice: "Cancel" during a running save closes the sheet, and the
        // save emits the signal again when it ends. The second one is ignored.
        connect(picker, &FolderPicker::finished, this, [this] {
            if (!m_isClosed)
                accept();
        });
        m_step = picker;
    } else {
        m_step = makeSignInPanel();
    }
    m_layout->addWidget(m_step);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_step->show();
    refresh();
}

QWidget *SourceSetupSheet::makeSignInPanel()
{
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("sourceSetupSignIn"));
    // The fixed width gives the wrapped texts a definite line length: 380 less the two margins of
    // 28 leaves 324. The height then follows from the text.
    panel->setFixedWidth(380);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(28, 28, 28, 28);
    column->setSpacing(16);
    // Spinner and clock both sit in the column, and refresh() shows one of them at a time.
    m_spinner = new Spinner(panel);
    m_spinner->setObjectName(QStringLiteral("sourceSetupWaiting"));
    column->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_clock = new QLabel(panel);
    m_clock->setObjectName(QStringLiteral("sourceSetupGaveUpSymbol"));
    setToneSymbol(m_clock, QStringLiteral("clock.badge.exclamationmark"), 36);
    column->addWidget(m_clock, 0, Qt::AlignHCenter);
    m_heading = centredLabel(QStringLiteral("sourceSetupHeading"), panel);
    m_heading->setFont(brandFont(TextStyle::headline));
    column->addWidget(m_heading);
    m_explanation = centredLabel(QStringLiteral("sourceSetupExplanation"), panel);
    setForeground(m_explanation, Foreground::secondary);
    column->addWidget(m_explanation);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(AppText::tr("Cancel"), panel);
    cancel->setObjectName(QStringLiteral("sourceSetupCancel"));
    cancel->setAutoDefault(false);
    // Goes through done(), which also stops the wait.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    auto *again = new QPushButton(AppText::tr("Open browser again"), panel);
    again->setObjectName(QStringLiteral("sourceSetupOpenAgain"));
    again->setAutoDefault(false);
    connect(again, &QPushButton::clicked, this, &SourceSetupSheet::openBrowserAgain);
    buttons->addWidget(again);
    buttons->addStretch(1);
    column->addLayout(buttons);
    return panel;
}

void SourceSetupSheet::refresh()
{
    setWindowTitle(AppText::tr("Connect %1").arg(toolName()));
    // The window title applies to every step, the rest to the sign-in panel only. Its four widgets
    // are set and cleared together, so testing one is enough.
    if (!m_heading)
        return;
    m_spinner->setVisible(!m_gaveUp);
    m_clock->setVisible(m_gaveUp);
    if (m_gaveUp) {
        m_heading->setText(AppText::tr("Still waiting for you to sign in"));
        m_explanation->setText(AppText::tr("If the browser didn't open, or you closed it, open it again."));
    } else {
        m_heading->setText(AppText::tr("Sign in to %1 in your browser").arg(toolName()));
        m_explanation->setText(signInExplanation(kind()));
    }
}

} // namespace wenlo
