/*
 * The sheet keeps its state in a few members: the waiting versions, the chosen number, a loading
 * flag, the decision under way and an error. The constructor builds the widgets once, and
 * refresh() writes that state into them, so handlers change the state first and then call
 * refresh(). The first show starts load(), which fills the list; the picker then switches
 * versions, and the buttons pass through decide() to the app model. Both requests are coroutines
 * that can resume after the sheet is gone, so they reach it through guarded pointers and test
 * these after waiting.
 */
#include "ReviewSheet.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Failure.h"
#include "Common/FormKeys.h"
#include "Common/FreshTimes.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Entries/FieldChangeView.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Support/Clock.h"
#include "WenloKit/Support/Formatting.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace wenlo {

namespace {

// Plain text format keeps markup in a title or change note from being rendered; it shows as typed.
QLabel *selectableLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

} // namespace

ReviewSheet::ReviewSheet(Environment environment, Entity entity, std::optional<EntityType> type, QWidget *parent)
    : QDialog(parent), m_env(std::move(environment)), m_entity(std::move(entity)), m_type(std::move(type))
{
    setObjectName(QStringLiteral("reviewSheet"));
    setWindowTitle(AppText::tr("Review changes"));
    setFixedSize(760, 600);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // The header: what is reviewed, and which version when several wait.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(24, 24, 24, 24);
    header->setSpacing(12);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(6);
    auto *title = new QLabel(AppText::tr("Review changes"), this);
    title->setObjectName(QStringLiteral("reviewSheetTitle"));
    title->setFont(brandFont(TextStyle::title2, QFont::DemiBold));
    lines->addWidget(title);
    m_line = selectableLabel(QStringLiteral("reviewSheetLine"), QString(), this);
    setForeground(m_line, Foreground::secondary);
    // The line holds a relative date that goes stale while the sheet is open, so the callback
    // builds it anew. Without a version it returns the text already there, which changes nothing.
    refreshTextWhileShown(m_line, [this] {
        const std::optional<Version> version = selectedVersion();
        return version ? lineText(*version) : m_line->text();
    });
    lines->addWidget(m_line);
    m_changeNote = selectableLabel(QStringLiteral("reviewSheetChangeNote"), QString(), this);
    m_changeNote->setContentsMargins(0, 2, 0, 0);
    lines->addWidget(m_changeNote);
    header->addLayout(lines, 1);
    m_picker = new QComboBox(this);
    m_picker->setObjectName(QStringLiteral("versionPicker"));
    m_picker->setAccessibleName(AppText::tr("Version"));
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // activated comes only from a choice by the user, not from setCurrentIndex(), so refilling the
    // picker in refresh() does not lead back here. The number is read from the item before
    // selectNumber() clears the items.
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        selectNumber(m_picker->itemData(index).toLongLong());
    });
    header->addWidget(m_picker, 0, Qt::AlignTop);
    column->addLayout(header);
    column->addWidget(makeDivider(this));

    // The middle: loading, the changes of the chosen version, or nothing.
    m_middle = new QStackedWidget(this);
    m_middle->setObjectName(QStringLiteral("reviewSheetMiddle"));
    auto *loadingPage = new QWidget(m_middle);
    loadingPage->setObjectName(QStringLiteral("reviewSheetLoading"));
    auto *loadingLayout = new QVBoxLayout(loadingPage);
    m_loading = new Spinner(loadingPage);
    m_loading->setFixedSize(20, 20);
    loadingLayout->addWidget(m_loading, 0, Qt::AlignCenter);
    // The loading page must be added first, because refresh() picks it by index 0; the other two
    // pages are picked by pointer.
    m_middle->addWidget(loadingPage);
    m_scroll = new QScrollArea(m_middle);
    m_scroll->setObjectName(QStringLiteral("reviewSheetChanges"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_middle->addWidget(m_scroll);
    m_nothing = new UnavailableState(QStringLiteral("checkmark.circle"), AppText::tr("Nothing to review"),
        AppText::tr("This entry has no pending changes."), m_middle);
    m_nothing->setObjectName(QStringLiteral("reviewSheetNothing"));
    m_middle->addWidget(m_nothing);
    column->addWidget(m_middle, 1);
    column->addWidget(makeDivider(this));

    // The footer: the note, a failure, and the decisions.
    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 16, 16, 16);
    footer->setSpacing(10);
    m_note = new QLineEdit(this);
    m_note->setObjectName(QStringLiteral("reviewSheetNote"));
    m_note->setPlaceholderText(AppText::tr("Note (optional)"));
    m_note->setAccessibleName(AppText::tr("Note (optional)"));
    m_note->setMaximumWidth(280);
    m_note->setMinimumWidth(200);
    footer->addWidget(m_note);
    m_errorRow = new QWidget(this);
    m_errorRow->setObjectName(QStringLiteral("reviewSheetError"));
    auto *errorLayout = new QHBoxLayout(m_errorRow);
    errorLayout->setContentsMargins(0, 0, 0, 0);
    errorLayout->setSpacing(5);
    auto *errorSymbol = new QLabel(m_errorRow);
    errorSymbol->setPixmap(symbolIcon(QStringLiteral("exclamationmark.circle.fill"), systemRed()).pixmap(14, 14));
    errorLayout->addWidget(errorSymbol, 0, Qt::AlignVCenter);
    m_errorText = new ClampedLabel(QString(), 2, m_errorRow);
    m_errorText->setObjectName(QStringLiteral("reviewSheetErrorText"));
    m_errorText->setFont(brandFont(TextStyle::callout));
    QPalette red = m_errorText->palette();
    red.setColor(QPalette::WindowText, systemRed());
    m_errorText->setPalette(red);
    errorLayout->addWidget(m_errorText, 1);
    m_errorRow->hide();
    footer->addWidget(m_errorRow, 1);
    // While the error row is hidden it takes no room, and this spacer fills the gap so that the
    // buttons stay at the trailing edge.
    footer->addStretch(0);
    m_cancel = new QPushButton(AppText::tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("reviewSheetCancel"));
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_reject = new QPushButton(AppText::tr("Reject"), this);
    m_reject->setObjectName(QStringLiteral("reviewSheetReject"));
    connect(m_reject, &QPushButton::clicked, this, [this] { decide(ReviewDecision::reject); });
    m_approve = new AccentButton(AppText::tr("Approve"), this, false);
    m_approve->setObjectName(QStringLiteral("reviewSheetApprove"));
    m_approve->setAccessibleName(AppText::tr("Approve"));
    connect(m_approve, &QPushButton::clicked, this, [this] { decide(ReviewDecision::approve); });
    // The layout centres the spinner in the button, where the label stands until refresh() blanks
    // it for a running approval.
    auto *inside = new QHBoxLayout(m_approve);
    inside->setContentsMargins(0, 0, 0, 0);
    m_approving = new Spinner(m_approve);
    m_approving->setObjectName(QStringLiteral("reviewSheetApproving"));
    m_approving->setFixedSize(16, 16);
    m_approving->hide();
    inside->addWidget(m_approving, 0, Qt::AlignCenter);
    for (QPushButton *button : {m_cancel, m_reject, static_cast<QPushButton *>(m_approve)}) {
        // Qt makes push buttons in a dialog auto-default, and a focused one would then take the
        // default role from Approve.
        button->setAutoDefault(false);
        footer->addWidget(button);
    }
    // Return goes to Approve through the dialog, which leaves a disabled
    // default button alone, unless a button has the focus: that one takes
    // it. Escape rejects the dialog.
    m_approve->setDefault(true);
    pressFocusedButtonOnReturn(this);
    column->addLayout(footer);

    // Needs every widget above. m_isLoading starts out true, so this first pass shows the spinner
    // and disables both decisions.
    refresh();
}

ReviewSheet::~ReviewSheet()
{
    if (m_load)
        m_load->cancel();
}

// A chosen number that is not among the waiting versions falls back to the first, which is the
// highest because load() sorts them so. With 7 and 5 waiting, a choice of 5 gives 5, while no
// choice or a choice of 6 gives 7.
std::optional<Version> ReviewSheet::selectedVersion() const
{
    if (m_pending.isEmpty())
        return std::nullopt;
    if (m_selectedNumber)
        for (const Version &version : m_pending)
            if (version.number == *m_selectedNumber)
                return version;
    return m_pending.first();
}

bool ReviewSheet::canDecide() const
{
    // Only a sheet that shows what it would decide offers the decision:
    // "Nothing to review" (no version, a failed load, an unknown type)
    // offers none.
    return !m_isLoading && !m_inFlight && m_type && selectedVersion();
}

void ReviewSheet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // m_load stays set after the load has ended, so hiding and showing the sheet again does not
    // load a second time.
    if (!m_load)
        load();
}

// QDialog sends both accept() and reject() through here, so Cancel, Escape and a decision that
// went through share this path.
void ReviewSheet::done(int result)
{
    // A load still running ends with the sheet; a decision sent goes on.
    if (m_load)
        m_load->cancel();
    QDialog::done(result);
}

void ReviewSheet::load()
{
    m_isLoading = true;
    refresh();
    // The sheet or the model can be destroyed while the answer is awaited; a QPointer then turns
    // null where a plain pointer would dangle.
    const QPointer<ReviewSheet> self(this);
    const QPointer<AppModel> app(m_env.app);
    const QUuid id = m_entity.id;
    m_load = TaskHandle::start([self, app, id](std::stop_token stop) -> QCoro::Task<> {
        if (!app)
            co_return;
        std::optional<QList<Version>> loaded;
        std::optional<QString> failure;
        try {
            QList<Version> answer = co_await app->loadVersions(id);
            loaded = std::move(answer);
        } catch (...) {
            failure = failureText(std::current_exception());
        }
        // Cancelling only requests a stop, so an answer may still arrive. It is dropped here,
        // before anything of the sheet is touched.
        if (stop.stop_requested() || !self)
            co_return;
        if (loaded) {
            QList<Version> pending;
            // Keeps the pending versions and puts the highest number first, the order that
            // selectedVersion() and the picker rely on. From 3 approved, 4 pending and 6 pending
            // the list becomes 6, 4, and 6 is selected.
            std::copy_if(loaded->cbegin(), loaded->cend(), std::back_inserter(pending),
                [](const Version &version) { return version.state == VersionState::pending; });
            std::stable_sort(pending.begin(), pending.end(),
                [](const Version &a, const Version &b) { return a.number > b.number; });
            self->m_pending = std::move(pending);
            self->m_selectedNumber = self->m_pending.isEmpty()
                ? std::nullopt
                : std::optional<qint64>(self->m_pending.first().number);
        } else {
            // The list stays empty after a failed load, so refresh() shows this text in the middle
            // of the sheet and not in the footer.
            self->m_error = failure;
        }
        self->m_isLoading = false;
        self->refresh();
    });
}

void ReviewSheet::selectNumber(qint64 number)
{
    m_selectedNumber = number;
    refresh();
}

void ReviewSheet::decide(ReviewDecision decision)
{
    // One decision at a time, and only on what the sheet shows: a second
    // Return or click while the first runs does nothing.
    if (!canDecide())
        return;
    // Has a value here, since canDecide() has just checked for one.
    const std::optional<Version> version = selectedVersion();
    // Set before the request starts: from here canDecide() is false, which blocks a second
    // decision and disables both buttons.
    m_inFlight = decision;
    m_error.reset();
    refresh();
    // The task outlives the sheet: a decision sent is not withdrawn when the
    // sheet closes.
    [](QPointer<ReviewSheet> self, QPointer<AppModel> app, QUuid id, qint64 number, ReviewDecision decision,
        QString note) -> QCoro::Task<> {
        // The lambda captures nothing on purpose: its closure is a temporary that is gone after
        // this statement, while parameters are copied into the coroutine's frame and last until it
        // ends. The note is therefore the text as it stood when the decision was sent.
        std::optional<QString> failure;
        bool failed = false;
        try {
            if (!app)
                co_return;
            co_await app->decideVersion(id, number, decision, note);
        } catch (...) {
            failed = true;
            failure = failureText(std::current_exception());
        }
        if (!self)
            co_return;
        if (!failed) {
            // Closing runs handlers that may delete the sheet, so the pointer is tested again
            // before the next write. m_inFlight stays set until then, so no other decision can
            // start while the sheet closes.
            self->accept();
            if (self)
                self->m_inFlight.reset();
            co_return;
        }
        // After a failure the sheet stays open with its versions and the typed note, and clearing
        // m_inFlight enables the buttons for another try.
        self->m_error = failure;
        self->m_inFlight.reset();
        self->refresh();
    }(QPointer<ReviewSheet>(this), QPointer<AppModel>(m_env.app), m_entity.id, version->number, decision, m_note->text());
}

// The three values go into one arg() call, which replaces the markers in a single pass. Chained
// calls would also replace a marker inside the title, such as the "%2" in "50%2".
QString ReviewSheet::lineText(const Version &version) const
{
    const Clock &clock = *m_env.app->options().clock;
    return AppText::tr("%1 · Version %2 · Proposed %3")
        .arg(m_entity.title, QString::number(version.number),
            format::relativeDate(version.createdAt, clock.now(), clock.timeZone(), QLocale()));
}

// Derives what is shown from the members alone, so it can run after any change of state and as
// often as needed.
void ReviewSheet::refresh()
{
    const std::optional<Version> version = selectedVersion();
    if (version) {
        m_line->setText(lineText(*version));
        m_changeNote->setText(AppText::tr("“%1”").arg(version->changeNote));
    }
    m_line->setVisible(version.has_value());
    m_changeNote->setVisible(version && !version->changeNote.isEmpty());

    {
        // Clearing and refilling moves the current index, and the blocker keeps the picker from
        // announcing those steps as changes.
        const QSignalBlocker quiet(m_picker);
        m_picker->clear();
        for (const Version &each : m_pending)
            m_picker->addItem(AppText::tr("Version %1").arg(each.number), each.number);
        if (version)
            m_picker->setCurrentIndex(m_picker->findData(version->number));
    }
    // A single version leaves nothing to choose, and the header line already names its number.
    m_picker->setVisible(m_pending.size() >= 2);

    if (m_isLoading) {
        m_middle->setCurrentIndex(0);
    } else if (version && m_type) {
        // m_shownNumber is empty before the first build and so differs from any number. Later
        // passes for the same version, such as when a decision starts or fails, keep the built
        // list with its scroll position and text selection.
        if (m_shownNumber != version->number)
            rebuildChanges();
        m_middle->setCurrentWidget(m_scroll);
    } else {
        m_nothing->messageLabel()->setText(m_error.value_or(AppText::tr("This entry has no pending changes.")));
        m_nothing->messageLabel()->show();
        m_middle->setCurrentWidget(m_nothing);
    }

    m_errorText->setFullText(m_error.value_or(QString()));
    // Only a failed decision shows here, as it leaves a version selected; a failed load leaves
    // none.
    m_errorRow->setVisible(m_error && version);

    const bool enabled = canDecide();
    m_reject->setEnabled(enabled);
    // An empty m_inFlight compares unequal. A running rejection disables the buttons too, but
    // shows no spinner.
    const bool approving = m_inFlight == ReviewDecision::approve;
    // Holds the button at the width of its label, so it must come before the text is blanked
    // below. Once the spinner is visible the width is not measured again, since the hint would
    // then be that of an empty label.
    if (approving && !m_approving->isVisible())
        m_approve->setMinimumWidth(m_approve->sizeHint().width());
    else if (!approving)
        m_approve->setMinimumWidth(0);
    m_approve->setText(approving ? QString() : AppText::tr("Approve"));
    m_approving->setVisible(approving);
    m_approve->setEnabled(enabled);
}

// Needs both a selected version and a type, which it reads unchecked; refresh() tests for them
// before the call.
void ReviewSheet::rebuildChanges()
{
    const std::optional<Version> version = selectedVersion();
    m_shownNumber = version->number;
    // Always the entry's content as it stands against the chosen version.
    const QList<FieldChange> changes = m_type->fieldChanges(m_entity.fields, version->fields);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("reviewSheetChangeList"));
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(24, 24, 24, 24);
    list->setSpacing(28);
    if (changes.isEmpty()) {
        QLabel *none = selectableLabel(
            QStringLiteral("noContentChanges"), AppText::tr("This version doesn't change any content."), content);
        setForeground(none, Foreground::secondary);
        list->addWidget(none);
    }
    for (const FieldChange &change : changes)
        list->addWidget(new FieldChangeView(m_env, change, false, content));
    // With 5 fields, 2 changes leave "3 other fields are unchanged.", 4 changes give the singular
    // text and 5 give no line. Without any change the label above has already said so.
    const qsizetype unchanged = m_type->fields.size() - changes.size();
    if (!changes.isEmpty() && unchanged > 0) {
        QLabel *rest = selectableLabel(QStringLiteral("unchangedFields"),
            unchanged == 1 ? AppText::tr("1 other field is unchanged.")
                           : AppText::tr("%1 other fields are unchanged.").arg(unchanged),
            content);
        rest->setFont(brandFont(TextStyle::callout));
        setForeground(rest, Foreground::tertiary);
        list->addWidget(rest);
    }
    // Takes up spare height, so a short list stays at the top.
    list->addStretch(1);
    // The comparison can be selected and copied.
    for (QLabel *label : content->findChildren<QLabel *>())
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::TextSelectableByMouse);
    // takeWidget() hands ownership of the old list back, so it is deleted here. On the first build
    // it returns null and the delete does nothing.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(content);
    // setWidget() turns this property on for its widget, so it can only be cleared afterwards.
    content->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
}

} // namespace wenlo
