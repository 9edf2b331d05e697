/*
 * Offers a row of ways to add knowledge and turns the chosen one into a guided talk or a reading.
 * The options are rebuilt when coverage or phase changes, while refresh() brings the visible state
 * in line with the flags for reading, asking an address and the last error. Websites, chosen
 * documents and dropped files all end in read(), which lets one reading run at a time and finishes
 * in a coroutine that may outlive the form. Consent is asked before read() is reached, so a new
 * caller of read() has to pass whenAllowed first.
 */
#include "Knowledge/AddInformationForm.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/Failure.h"
#include "Common/GuidedTalk.h"
#include "Common/PlainText.h"
#include "Common/Spinner.h"
#include "Common/WorkspaceGuard.h"
#include "Knowledge/HealthSection.h"
#include "Setup/KnowledgeReading.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/ClaudeCode/ClaudeCodeMonitor.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Drafts/KnowledgePrompts.h"
#include "WenloKit/Guidance/Initiatives.h"
#include "WenloKit/Guidance/Onboarding.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace wenlo {

namespace {

// Addresses that are not local files are left out, so a mixed drop yields just its files and a
// drop of web links yields an empty list.
QStringList localFiles(const QList<QUrl> &urls)
{
    QStringList files;
    for (const QUrl &url : urls)
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

} // namespace

QFileDialog *AddInformationForm::fileDialog() const
{
    return m_dialog;
}

// The members are built in the order the class declares them, so each parent exists before its
// children: m_options before its row, m_addressRow before the field and the button. The reading
// indicator starts without a parent and gets one when rebuild() adds it to the row.
AddInformationForm::AddInformationForm(Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_env(std::move(environment))
    , m_options(new QWidget(this))
    , m_optionsRow(new QHBoxLayout(m_options))
    , m_readingIndicator(new QWidget)
    , m_addressRow(new QWidget(this))
    , m_address(new QLineEdit(m_addressRow))
    , m_read(new AccentButton(AppText::tr("Read"), m_addressRow, false))
    , m_errorLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("addInformationForm"));
    // Without this Qt delivers no drag or drop events to the form.
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_addressRow);
    layout->addWidget(m_options);
    layout->addWidget(m_errorLabel);
    layout->addStretch(1);

    m_optionsRow->setContentsMargins(0, 0, 0, 0);
    m_optionsRow->setSpacing(22);
    // The titles give way to the icons alone on a narrow page (fitOptions):
    // their width never holds the page wider than its window. (A minimum of
    // 0 would mean none set, and the titles' width would hold.)
    m_options->setMinimumWidth(1);
    auto *indicator = new QHBoxLayout(m_readingIndicator);
    indicator->setContentsMargins(0, 0, 0, 0);
    indicator->setSpacing(6);
    auto *spinner = new Spinner(m_readingIndicator);
    spinner->setFixedSize(16, 16);
    indicator->addWidget(spinner);
    auto *reading = new QLabel(AppText::tr("Reading…"), m_readingIndicator);
    reading->setFont(brandFont(TextStyle::callout));
    setForeground(reading, Foreground::secondary);
    indicator->addWidget(reading);
    m_readingIndicator->setObjectName(QStringLiteral("readingIndicator"));

    auto *addressLayout = new QHBoxLayout(m_addressRow);
    addressLayout->setContentsMargins(0, 0, 0, 0);
    addressLayout->setSpacing(8);
    m_addressRow->setObjectName(QStringLiteral("addressRow"));
    m_address->setObjectName(QStringLiteral("webAddress"));
    m_address->setAccessibleName(AppText::tr("Web address"));
    m_address->setPlaceholderText(AppText::tr("https://…"));
    m_address->setToolTip(AppText::tr("A home page reads the site's main pages; any other address reads just that page."));
    m_address->setMaximumWidth(340);
    m_address->setMinimumWidth(120);
    addressLayout->addWidget(m_address, 1);
    m_read->setObjectName(QStringLiteral("readAddress"));
    m_read->setDefault(true);
    addressLayout->addWidget(m_read);
    auto *cancel = new QPushButton(AppText::tr("Cancel"), m_addressRow);
    cancel->setObjectName(QStringLiteral("cancelAddress"));
    addressLayout->addWidget(cancel);
    addressLayout->addStretch(1);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), m_addressRow);
    // Escape cancels only while the focus is inside the address row; elsewhere in the window the
    // key keeps its own meaning.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &AddInformationForm::cancelAddress);
    connect(cancel, &QPushButton::clicked, this, &AddInformationForm::cancelAddress);
    connect(m_read, &QPushButton::clicked, this, &AddInformationForm::readAddress);
    // Return arrives here even while the Read button is disabled, so readAddress checks the
    // address again itself.
    connect(m_address, &QLineEdit::returnPressed, this, &AddInformationForm::readAddress);
    connect(m_address, &QLineEdit::textChanged, this, &AddInformationForm::refresh);

    m_errorLabel->setObjectName(QStringLiteral("readingError"));
    // Failure messages are shown literally, even when they contain characters that look like
    // markup.
    m_errorLabel->setTextFormat(Qt::PlainText);
    m_errorLabel->setWordWrap(true);
    m_errorLabel->setFont(brandFont(TextStyle::callout));
    QPalette red = m_errorLabel->palette();
    red.setColor(QPalette::WindowText, systemRed());
    m_errorLabel->setPalette(red);

    // Coverage and role decide which options exist, so these changes rebuild the row. The
    // conversation's status only changes whether they can be used, for which refresh is enough.
    connect(m_env.app, &AppModel::coverageChanged, this, &AddInformationForm::rebuild);
    connect(m_env.app, &AppModel::phaseChanged, this, &AddInformationForm::rebuild);
    connect(m_env.conversation, &ConversationModel::statusChanged, this, &AddInformationForm::refresh);
    // Last, once the widgets are set up: it makes the first options, and its refresh hides the
    // address row and the error label.
    rebuild();
}

bool AddInformationForm::hasNoEntriesYet() const
{
    const QList<TypeCoverage> &coverage = m_env.app->coverage();
    // all_of is true for an empty list, so without the first check coverage that has not loaded
    // would pass for a workspace with no entries.
    return !coverage.isEmpty()
        && std::all_of(coverage.begin(), coverage.end(), [](const TypeCoverage &type) { return type.entries == 0; });
}

std::optional<QUrl> AddInformationForm::addressURL() const
{
    QString text = m_address->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    if (!text.contains(QStringLiteral("://")))
        text.prepend(QStringLiteral("https://"));
    // Strict parsing turns malformed text down, where Qt's default mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

ChatSuggestion *AddInformationForm::option(const QString &name) const
{
    for (ChatSuggestion *suggestion : m_suggestions)
        if (suggestion->objectName() == name)
            return suggestion;
    return nullptr;
}

// Makes the options anew for the current role and coverage. An editor sees five either way, since
// "makePrecise" gives way to "startFromScratch" when there are no entries; anyone else sees three,
// or four when there are none.
void AddInformationForm::rebuild()
{
    qDeleteAll(m_suggestions);
    m_suggestions.clear();
    // The indicator is kept across rebuilds, so it is only taken out of the layout here. Deleting
    // the suggestions removes their own layout items; the loop then clears what is left, such as
    // the stretch, and deleting a layout item leaves its widget alone.
    m_optionsRow->removeWidget(m_readingIndicator);
    while (QLayoutItem *item = m_optionsRow->takeAt(0))
        delete item;

    struct Option {
        const char *name;
        QString symbol;
        QString title;
        QString help;
        std::function<void()> action;
    };
    QList<Option> options {
        {"addWebsite", QStringLiteral("globe"), AppText::tr("Add a website"),
            AppText::tr("Wenlo reads it and drafts what's new"), [this] { askAddress(); }},
        {"addDocuments", QStringLiteral("doc.badge.plus"), AppText::tr("Add documents"),
            AppText::tr("Choose files, or drop them here"), [this] { chooseDocuments(); }},
        {"getInterviewed", QStringLiteral("questionmark.bubble"), AppText::tr("Get interviewed"),
            AppText::tr("Wenlo asks about what's missing"),
            [this] { startTalk(Onboarding::companyInterviewPrompt(), Onboarding::companyInterviewTitle()); }},
    };
    const bool editor = m_env.app->canEdit();
    const bool empty = hasNoEntriesYet();
    if (editor)
        options.append({"checkMissing", QStringLiteral("magnifyingglass"), AppText::tr("Check what's missing"),
            AppText::tr("What a company like yours should have"),
            [this] { startTalk(BrainHealth::knowledgeCheckPrompt(), BrainHealth::knowledgeCheckTitle()); }});
    if (editor && !empty)
        options.append({"makePrecise", QStringLiteral("scope"), AppText::tr("Make it precise"),
            AppText::tr("Wenlo asks about what's too vague to act on"),
            [this] { startTalk(BrainHealth::precisionPrompt(), BrainHealth::precisionTitle()); }});
    if (empty)
        options.append({"startFromScratch", QStringLiteral("sparkles"), AppText::tr("Start from scratch"),
            AppText::tr("No website or documents yet"),
            [this] { startTalk(Initiatives::gettingStartedPrompt(), Initiatives::gettingStartedTitle()); }});

    for (const Option &option : options) {
        auto *suggestion = new ChatSuggestion(option.symbol, option.title, m_options);
        suggestion->setObjectName(QString::fromLatin1(option.name));
        suggestion->setFont(brandFont(TextStyle::callout));
        // Kept as a property because fitOptions composes the tooltip again whenever the form or
        // the conversation's state changes.
        suggestion->setProperty("help", option.help);
        connect(suggestion, &QAbstractButton::clicked, this, option.action);
        m_optionsRow->addWidget(suggestion, 0, Qt::AlignVCenter);
        m_suggestions.append(suggestion);
    }
    // Added after the options so that it stands at their end, in front of the stretch that holds
    // the row to the left.
    m_optionsRow->addWidget(m_readingIndicator, 0, Qt::AlignVCenter);
    m_optionsRow->addStretch(1);
    refresh();
}

// Derives what is shown and enabled from the flags and the conversation. Code that changes
// m_reading, m_askingAddress or m_error must call it afterwards, as nothing else carries those
// into the widgets.
void AddInformationForm::refresh()
{
    const bool canSend = m_env.conversation->canSend();
    for (ChatSuggestion *suggestion : m_suggestions)
        suggestion->setEnabled(canSend && !m_reading);
    m_readingIndicator->setVisible(m_reading);
    m_addressRow->setVisible(m_askingAddress);
    m_options->setVisible(!m_askingAddress);
    m_read->setEnabled(addressURL().has_value());
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    fitOptions();
}

// Picks the widest form of the row that fits. Say five options have titles 600 wide in all: the
// row needs 600 + 5 × 22 = 710 with normal gaps and 600 + 5 × 12 = 660 with close ones. A form 720
// wide shows titles with normal gaps, 700 shows titles with close gaps, and 650 shows icons with
// normal gaps.
void AddInformationForm::fitOptions()
{
    // Titles and icons when they fit, closer together when that makes them
    // fit, else the icons alone (the help stays).
    constexpr int spacing = 22;
    constexpr int closeSpacing = 12;
    // Back to the full form before measuring; otherwise a row already reduced to icons would
    // report its small width and the sum would be wrong.
    for (ChatSuggestion *suggestion : m_suggestions)
        suggestion->setIconOnly(false);
    int titles = m_reading ? m_readingIndicator->sizeHint().width() : 0;
    for (ChatSuggestion *suggestion : m_suggestions)
        titles += suggestion->sizeHint().width();
    // One gap for each option, which is exact while the indicator stands behind them and leaves a
    // little to spare when it is hidden.
    const int gaps = int(m_suggestions.size());
    const bool iconsOnly = titles + closeSpacing * gaps > width();
    m_optionsRow->setSpacing(iconsOnly || titles + spacing * gaps <= width() ? spacing : closeSpacing);
    // The help is the tooltip in either form, set after the form (which
    // sets a tooltip of its own); an icon alone has its name said first.
    const bool canSend = m_env.conversation->canSend();
    for (ChatSuggestion *suggestion : m_suggestions) {
        suggestion->setIconOnly(iconsOnly);
        const QString help =
            canSend ? suggestion->property("help").toString() : AppText::tr("Wenlo is still replying.");
        suggestion->setToolTip(plainToolTip(iconsOnly ? suggestion->text() + u'\n' + help : help));
    }
}

void AddInformationForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitOptions();
}

// Consent can come much later than the click, or after the form is gone. The guarded pointer drops
// the action in that case, and actions get the form as an argument so that they need not capture
// it.
void AddInformationForm::whenAllowed(std::function<void(AddInformationForm &)> action)
{
    const QPointer<AddInformationForm> self(this);
    m_env.claude->ensureAllowed(inThisWorkspace(m_env.app, [self, action = std::move(action)] {
        if (self)
            action(*self);
    }));
}

void AddInformationForm::askAddress()
{
    whenAllowed([](AddInformationForm &form) {
        form.m_askingAddress = true;
        form.refresh();
        form.m_address->setFocus(Qt::OtherFocusReason);
    });
}

void AddInformationForm::chooseDocuments()
{
    whenAllowed([](AddInformationForm &form) {
        // Checked after consent, not before: two clicks made while consent was pending would
        // otherwise open two dialogs. The dialog deletes itself on closing, which clears this
        // guarded pointer and lets the next one open.
        if (form.m_dialog)
            return;
        auto *dialog = new QFileDialog(form.window(), AppText::tr("Add documents"));
        dialog->setObjectName(QStringLiteral("addDocumentsDialog"));
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowModality(Qt::WindowModal);
        const QPointer<AddInformationForm> self(&form);
        // Consent was given before the dialog opened: the choice reads at once.
        connect(dialog, &QFileDialog::filesSelected, &form, [self](const QStringList &paths) {
            if (self)
                self->importFinished(paths);
        });
        form.m_dialog = dialog;
        dialog->open();
    });
}

void AddInformationForm::importFinished(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    // Goes straight to read(), because the dialog opened only after consent.
    read(std::nullopt, paths);
}

// True means the drop was accepted, not that reading has begun: consent may still be pending.
// read() therefore checks again whether a reading or a reply is running by then.
bool AddInformationForm::receiveDrop(const QList<QUrl> &urls)
{
    const QStringList files = localFiles(urls);
    if (m_reading || !m_env.conversation->canSend() || files.isEmpty())
        return false;
    whenAllowed([files](AddInformationForm &form) { form.read(std::nullopt, files); });
    return true;
}

void AddInformationForm::dragEnterEvent(QDragEnterEvent *event)
{
    // Looks only at what is dragged. Whether a reading or a reply stands in the way is decided at
    // the drop, which is then ignored.
    if (!localFiles(event->mimeData()->urls()).isEmpty())
        event->acceptProposedAction();
}

void AddInformationForm::dropEvent(QDropEvent *event)
{
    if (receiveDrop(event->mimeData()->urls()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void AddInformationForm::startTalk(const QString &prompt, const QString &shown)
{
    if (m_reading || !m_env.conversation->canSend())
        return;
    // The models outlive the page: the talk starts even if the user has
    // moved on by the time consent is given, unless to another workspace.
    startGuidedTalkWhenAllowed(m_env, prompt, shown);
}

// Closes the address row before reading, so the options and the indicator are in view. The text
// stays in the field and is cleared only when a reading ends without a failure, so that a failed
// address can be tried again without typing it.
void AddInformationForm::readAddress()
{
    const std::optional<QUrl> url = addressURL();
    if (!url)
        return;
    m_askingAddress = false;
    refresh();
    read(*url, {});
}

void AddInformationForm::cancelAddress()
{
    m_askingAddress = false;
    refresh();
}

// Starts one reading and returns at once; the rest happens in the coroutine below, which ends with
// readingEnded while the form exists. Nothing happens when a reading or a reply is running, or
// when a website is asked for without a network manager. Files alone need no network manager.
void AddInformationForm::read(std::optional<QUrl> website, QStringList files)
{
    if (m_reading || !m_env.conversation->canSend() || (website && !m_env.network))
        return;
    m_error.reset();
    // Set before the coroutine starts, so a second call made while it waits is turned away by the
    // check above.
    m_reading = true;
    refresh();
    // Taken now, since the coverage may have changed by the time the pages have been read.
    const bool firstRound = hasNoEntriesYet();
    // Pages read before, while a reply ran, are sent without a second reading.
    std::optional<QList<WebsiteReader::Page>> kept;
    // Only the same address may use the kept pages. They are dropped right after in either case,
    // so they serve one try, unless that try meets a running reply and keeps them again.
    if (website && m_kept && m_kept->website == *website)
        kept = m_kept->pages;
    m_kept.reset();

    // Not cancelled with the page: what it reads still reaches the
    // conversation, as long as the workspace it was read for is still the one
    // signed in to.
    [](QPointer<AddInformationForm> self, std::optional<QUrl> website, QStringList files, bool firstRound,
        std::optional<QList<WebsiteReader::Page>> kept, QPointer<AppModel> app,
        QPointer<ConversationModel> conversation, QNetworkAccessManager *network,
        std::optional<QUuid> workspace) -> QCoro::Task<> {
        // Everything the coroutine uses comes in as a parameter, which is copied into its frame.
        // Captures would live in the temporary lambda object and be gone after the first
        // suspension.
        std::optional<QString> failed;
        std::optional<KeptPages> keep;
        try {
            QList<WebsiteReader::Page> pages;
            if (kept)
                pages = *kept;
            else if (website)
                pages = co_await KnowledgeReading::readPages(*website, *network);
            // Both may have been destroyed while the pages were being read, so they are checked
            // after the wait.
            if (!app || !conversation)
                co_return;
            // After a switch to another workspace the pages are not sent, so knowledge read for
            // one never reaches the other's conversation.
            if (currentWorkspace(app) == workspace)
                KnowledgeReading::send(website, pages, files, firstRound, *app, *conversation);
        } catch (const KnowledgeReading::StillReplying &replying) {
            // A reply got in the way after the pages were read. They are kept with their address,
            // so the next try at it skips the download; a reading of files alone has no pages to
            // keep.
            failed = replying.message();
            if (website && !replying.pages().isEmpty())
                keep = KeptPages {*website, replying.pages()};
        } catch (...) {
            failed = failureText(std::current_exception());
        }
        // The sending above does not need the form; only the state and the signal below do.
        if (!self)
            co_return;
        self->m_reading = false;
        self->m_error = failed;
        self->m_kept = std::move(keep);
        if (!failed)
            self->m_address->clear();
        self->refresh();
        // Emitted last, so that listeners find the flags, the error and the widgets already up to
        // date.
        Q_EMIT self->readingEnded();
    }(QPointer<AddInformationForm>(this), std::move(website), std::move(files), firstRound, std::move(kept),
        QPointer<AppModel>(m_env.app), QPointer<ConversationModel>(m_env.conversation), m_env.network,
        currentWorkspace(m_env.app));
}

} // namespace wenlo
