/*
 * Shows one entry in a window-modal sheet, lets the user write in it and stores the result through
 * AppModel. Showing the sheet starts load(), which turns the request into m_draft, the working
 * copy, and m_opened, the state that unsaved changes are measured against. The controls write
 * straight into m_draft; rebuildForm() fills the form from it, and refresh() derives pages,
 * buttons, texts and locks from the current members, so a change to those members has to be
 * followed by refresh(). save() checks a copy and hands it to runSave(), which may finish after
 * the sheet is gone. done() raises m_generation, and work that waited on the server compares that
 * number before it touches the sheet again.
 */
#include "EditorSheet.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/BrandViews.h"
#include "Common/EmptyStates.h"
#include "Common/Failure.h"
#include "Common/FormKeys.h"
#include "Common/MessageBoxes.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Entries/FieldEditor.h"
#include "Entries/UnsavedWriting.h"
#include "WenloKit/AppModel/AppModel.h"
#include "WenloKit/Conversation/ConversationModel.h"
#include "WenloKit/Domain/WenloError.h"
#include "WenloKit/Drafts/FieldCheck.h"
#include "WenloKit/Guidance/Navigation.h"

#include <QComboBox>
#include <QFrame>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace wenlo {

namespace {

constexpr int sheetWidth = 640;
constexpr int sheetHeight = 720;
// What the sheet leaves of its window's height above and below it.
constexpr int windowRoom = 40;
// The item role under which both drop-down lists keep what a row stands for: the type's key as a
// string in the type list, the EntryVisibility as an int in the visibility list. Group headings in
// the type list carry no such data.
constexpr int keyRole = Qt::UserRole + 1;

// One group of the form: its rows on a card.
class FormSection : public QWidget
{
public:
    explicit FormSection(QWidget *parent)
        : QWidget(parent)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(14, 12, 14, 14);
        m_layout->setSpacing(14);
    }
    QVBoxLayout *rows() const { return m_layout; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintCard(painter, QRectF(rect()), 10, palette());
    }

private:
    QVBoxLayout *m_layout;
};

QLabel *controlLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(brandFont(TextStyle::callout, QFont::Medium));
    return label;
}

QLabel *caption(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(brandFont(TextStyle::caption));
    setForeground(label, Foreground::secondary);
    return label;
}

// Changes a copy of the widget's own palette, so its other colours stay as they were. It works for
// widgets that draw their text in the WindowText role.
void setRed(QWidget *widget)
{
    QPalette red = widget->palette();
    red.setColor(QPalette::WindowText, QColor(0xC0392B));
    widget->setPalette(red);
}

// A caption is set up in the secondary colour, so the foreground role is put back to WindowText,
// the role setRed() colours. The label starts hidden and takes no room in the layout until
// showIssue() gives it a text.
QLabel *issueLabel(const QString &name, QWidget *parent)
{
    QLabel *label = caption(name, parent);
    label->setForegroundRole(QPalette::WindowText);
    setRed(label);
    label->hide();
    return label;
}

// No issue both empties and hides the label, so the same call serves to show an issue and to take
// it away.
void showIssue(QLabel *label, const std::optional<QString> &issue)
{
    label->setText(issue.value_or(QString()));
    label->setVisible(issue.has_value());
}

// A line with its label above it and its captions below.
QVBoxLayout *controlGroup(QVBoxLayout *rows)
{
    auto *group = new QVBoxLayout;
    group->setSpacing(6);
    rows->addLayout(group);
    return group;
}

QLineEdit *lineField(const QString &name, const QString &prompt, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setPlaceholderText(prompt);
    field->setFont(brandFont(TextStyle::body));
    field->setMinimumHeight(30);
    return field;
}

} // namespace

// The pages and the footer must exist before the refresh() at the end, which touches widgets of
// both. With no draft yet, that refresh shows the loading page; the load itself waits for
// showEvent().
EditorSheet::EditorSheet(Environment environment, EditorRequest request, QWidget *parent)
    : QDialog(parent)
    , m_env(std::move(environment))
    , m_request(std::move(request))
{
    setObjectName(QStringLiteral("editorSheet"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(sheetWidth);
    resize(sheetWidth, sheetHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_pages = new QStackedWidget(this);
    m_loadingPage = new QWidget(m_pages);
    m_loadingPage->setObjectName(QStringLiteral("editorLoading"));
    auto *loading = new QVBoxLayout(m_loadingPage);
    loading->addWidget(new Spinner(m_loadingPage), 1, Qt::AlignCenter);
    m_pages->addWidget(m_loadingPage);
    m_editingPage = buildEditing();
    m_pages->addWidget(m_editingPage);
    layout->addWidget(m_pages, 1);
    m_footer = buildFooter();
    layout->addWidget(m_footer);

    // The keys go through their buttons, so a disabled button also
    // disables its key. Escape is the sheet's key press (keyPressEvent): an
    // open drop-down list takes it first.
    auto *saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // The shortcut belongs to the whole sheet and fires whatever has the focus, hence the check of
    // the button's state. animateClick() ends in the button's clicked signal, so the key takes the
    // same way into save(false) as the mouse.
    connect(saveKey, &QShortcut::activated, this, [this] {
        if (m_primary->isVisible() && m_primary->isEnabled())
            m_primary->animateClick();
    });

    AppModel *app = m_env.app;
    // A change of the types or the phase can make the draft's type known or unknown, which decides
    // between editing and loading in state(). The form is rebuilt first, so that its editors exist
    // by the time refresh() shows the page and locks or unlocks them.
    for (auto signal : { &AppModel::phaseChanged, &AppModel::typesChanged })
        connect(app, signal, this, [this] {
            rebuildForm();
            refresh();
        });
    // The coverage decides which singleton types are still offered, see creatableTypes(). Nothing
    // else in the form depends on it, so the list alone is rebuilt.
    connect(app, &AppModel::coverageChanged, this, [this] { rebuildTypePicker(); });
    connect(app, &AppModel::leavingWorkspace, this, &EditorSheet::keepTypingOfLeftWorkspace);
    refresh();
}

QWidget *EditorSheet::buildEditing()
{
    auto *page = new QWidget(m_pages);
    page->setObjectName(QStringLiteral("editorEditing"));
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QVBoxLayout;
    header->setContentsMargins(24, 18, 24, 18);
    header->setSpacing(4);
    m_heading = new QLabel(page);
    m_heading->setObjectName(QStringLiteral("editorHeading"));
    m_heading->setTextFormat(Qt::PlainText);
    m_heading->setFont(brandFont(TextStyle::title2, QFont::DemiBold));
    header->addWidget(m_heading);
    m_subtitle = new QLabel(page);
    m_subtitle->setObjectName(QStringLiteral("editorSubtitle"));
    m_subtitle->setTextFormat(Qt::PlainText);
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(brandFont(TextStyle::body));
    setForeground(m_subtitle, Foreground::secondary);
    header->addWidget(m_subtitle);
    layout->addLayout(header);
    layout->addWidget(makeDivider(page));

    m_scroll = new QScrollArea(page);
    m_scroll->setObjectName(QStringLiteral("editorForm"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab walks the form's controls, and the form scrolls to each; the area
    // itself is no stop.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    auto *form = new QWidget(m_scroll);
    form->setObjectName(QStringLiteral("editorFormContent"));
    auto *sections = new QVBoxLayout(form);
    sections->setContentsMargins(20, 18, 20, 20);
    sections->setSpacing(10);

    auto *basics = new FormSection(form);
    // The label and the list share a widget of their own, so that refresh() can hide the whole row
    // at once for entries that already exist and for reviews.
    m_typeRow = new QWidget(basics);
    auto *typeGroup = new QVBoxLayout(m_typeRow);
    typeGroup->setContentsMargins(0, 0, 0, 0);
    typeGroup->setSpacing(6);
    typeGroup->addWidget(controlLabel(AppText::tr("Type"), m_typeRow));
    m_typePicker = new QComboBox(m_typeRow);
    m_typePicker->setObjectName(QStringLiteral("editorType"));
    m_typePicker->setAccessibleName(AppText::tr("Type"));
    m_typePicker->setModel(new QStandardItemModel(m_typePicker));
    m_typePicker->setMinimumHeight(30);
    typeGroup->addWidget(m_typePicker);
    basics->rows()->addWidget(m_typeRow);
    // activated comes from the user's choice and not from setCurrentIndex(), so
    // rebuildTypePicker() can select the draft's type without starting a change of type.
    connect(m_typePicker, &QComboBox::activated, this,
        [this](int index) { changeType(m_typePicker->itemData(index, keyRole).toString()); });

    QVBoxLayout *titleGroup = controlGroup(basics->rows());
    titleGroup->addWidget(controlLabel(AppText::tr("Title"), basics));
    m_title = lineField(QStringLiteral("editorTitle"), AppText::tr("Name this entry"), basics);
    m_title->setAccessibleName(AppText::tr("Title"));
    titleGroup->addWidget(m_title);
    m_renameCaption = caption(QStringLiteral("editorRenameCaption"), basics);
    m_renameCaption->setText(AppText::tr("Renaming needs an admin, because it changes what agents see."));
    titleGroup->addWidget(m_renameCaption);
    m_titleIssue = issueLabel(QStringLiteral("editorTitleIssue"), basics);
    titleGroup->addWidget(m_titleIssue);
    // textEdited is not sent for setText(), so filling the line in rebuildForm() does not write
    // back into the draft. The draft may still be missing while the sheet loads.
    connect(m_title, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_draft)
            m_draft->title = text;
    });

    QVBoxLayout *visibilityGroup = controlGroup(basics->rows());
    visibilityGroup->addWidget(controlLabel(AppText::tr("Visibility"), basics));
    m_visibility = new QComboBox(basics);
    m_visibility->setObjectName(QStringLiteral("editorVisibility"));
    m_visibility->setAccessibleName(AppText::tr("Visibility"));
    m_visibility->setMinimumHeight(30);
    visibilityGroup->addWidget(m_visibility);
    m_visibilityCaption = caption(QStringLiteral("editorVisibilityCaption"), basics);
    visibilityGroup->addWidget(m_visibilityCaption);
    m_visibilityIssue = issueLabel(QStringLiteral("editorVisibilityIssue"), basics);
    visibilityGroup->addWidget(m_visibilityIssue);
    // The refresh afterwards fills this list again and brings the explanation below it in line
    // with the new choice. As with the type list, activated leaves out changes made by code, so
    // that refill does not call back here.
    connect(m_visibility, &QComboBox::activated, this, [this](int index) {
        if (!m_draft)
            return;
        m_draft->setVisibility(EntryVisibility(m_visibility->itemData(index, keyRole).toInt()));
        refresh();
    });
    sections->addWidget(basics);

    auto *contentHeading = new SectionLabel(AppText::tr("Content"), form);
    contentHeading->setContentsMargins(4, 8, 0, 0);
    sections->addWidget(contentHeading);
    auto *content = new FormSection(form);
    content->setObjectName(QStringLiteral("editorContent"));
    // The field editors go into this card later, when the type is known. rebuildForm() also uses
    // the layout's parent widget, the card, as the parent of the editors.
    m_fieldsLayout = content->rows();
    m_fieldsLayout->setSpacing(18);
    sections->addWidget(content);

    auto *note = new FormSection(form);
    // The whole card is kept, so that refresh() can hide the note together with its label.
    m_changeNoteSection = note;
    QVBoxLayout *noteGroup = controlGroup(note->rows());
    noteGroup->addWidget(controlLabel(AppText::tr("Change note"), note));
    m_changeNote
        = lineField(QStringLiteral("editorChangeNote"), AppText::tr("What changed, and why? (optional)"), note);
    m_changeNote->setAccessibleName(AppText::tr("Change note"));
    noteGroup->addWidget(m_changeNote);
    connect(m_changeNote, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (m_draft)
            m_draft->changeNote = text;
    });
    sections->addWidget(note);
    sections->addStretch(1);

    m_scroll->setWidget(form);
    // The form's cards sit on the sheet's own background.
    m_scroll->viewport()->setAutoFillBackground(false);
    form->setAutoFillBackground(false);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(makeDivider(page));
    return page;
}

QWidget *EditorSheet::buildFooter()
{
    auto *footer = new QWidget(this);
    footer->setObjectName(QStringLiteral("editorFooter"));
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(10);
    m_messageIcon = new QLabel(footer);
    m_messageIcon->setPixmap(symbolIcon(QStringLiteral("exclamationmark.circle"), QColor(0xC0392B)).pixmap(14, 14));
    m_messageIcon->setAlignment(Qt::AlignTop);
    row->addWidget(m_messageIcon, 0, Qt::AlignVCenter);
    m_messageLabel = new ClampedLabel(QString(), 2, footer);
    m_messageLabel->setObjectName(QStringLiteral("editorMessage"));
    m_messageLabel->setFont(brandFont(TextStyle::callout));
    setRed(m_messageLabel);
    row->addWidget(m_messageLabel, 1);
    row->addStretch(0);

    m_close = new QPushButton(AppText::tr("Cancel"), footer);
    m_close->setObjectName(QStringLiteral("editorSheetClose"));
    // In a dialog, Return typed in a line presses an auto-default button. All three footer buttons
    // turn that off, so Return in the title neither closes the sheet nor saves.
    m_close->setAutoDefault(false);
    connect(m_close, &QPushButton::clicked, this, &EditorSheet::cancel);
    row->addWidget(m_close);

    m_review = new QPushButton(AppText::tr("Send for review"), footer);
    m_review->setObjectName(QStringLiteral("editorSendForReview"));
    m_review->setToolTip(AppText::tr("Save a new version and leave it waiting in Review"));
    m_review->setAutoDefault(false);
    connect(m_review, &QPushButton::clicked, this, [this] { save(true); });
    row->addWidget(m_review);

    m_primary = new AccentButton(QString(), footer, false);
    m_primary->setObjectName(QStringLiteral("editorSave"));
    m_primary->setAutoDefault(false);
    m_primary->setMinimumHeight(30);
    // The spinner sits in a layout inside the button. While a save runs, refresh() empties the
    // button's text and shows the spinner in its place.
    auto *inside = new QHBoxLayout(m_primary);
    inside->setContentsMargins(0, 0, 0, 0);
    m_saving = new Spinner(m_primary);
    m_saving->setObjectName(QStringLiteral("editorSaving"));
    // Drawn in the button's own text colour.
    QPalette onAccent = m_saving->palette();
    onAccent.setColor(QPalette::WindowText, QColor(0xFBFAF8));
    m_saving->setPalette(onAccent);
    m_saving->hide();
    inside->addWidget(m_saving);
    connect(m_primary, &QPushButton::clicked, this, [this] { save(false); });
    row->addWidget(m_primary);
    for (QWidget *button : { static_cast<QWidget *>(m_close), static_cast<QWidget *>(m_review) })
        button->setMinimumHeight(30);
    return footer;
}

// The state is worked out from the members each time and not stored. Editing needs a draft, a
// known type for it and an account, and refresh() relies on that when it reads the type without a
// further check. The draft is tested first, so a draft that can be edited wins over a load error.
// If the draft's type disappears from the model, the sheet falls back to loading and returns to
// editing once the type is there again.
EditorSheet::State EditorSheet::state() const
{
    if (m_draft && m_env.app->entityType(m_draft->typeKey) && m_env.app->account())
        return State::editing;
    if (m_loadError)
        return State::failed;
    return State::loading;
}

// The failed page has its own button and hides the footer, so Escape has to press whichever of the
// two is on screen.
QPushButton *EditorSheet::closeButton() const
{
    return state() == State::failed && m_failedClose ? m_failedClose : m_close;
}

FieldEditor *EditorSheet::fieldEditor(const QString &key) const
{
    for (FieldEditor *editor : m_editors)
        if (editor->definition().key == key)
            return editor;
    return nullptr;
}

bool EditorSheet::maySaveDirectly() const
{
    const std::optional<Account> account = m_env.app->account();
    return account && accountCanSaveDirectly(*account);
}

// An entry that was created but not yet linked keeps the form locked after the save has ended:
// saving again sends just the link, so anything typed now would not be stored.
bool EditorSheet::isFormLocked() const
{
    return m_isSaving || m_createdEntity.has_value();
}

// Where a field has several issues, the first one in the list is shown.
std::optional<QString> EditorSheet::issueFor(const QString &key) const
{
    for (const FieldIssue &issue : m_issues)
        if (issue.field == key)
            return issue.message;
    return std::nullopt;
}

// Types that are no singletons are all offered. A singleton is offered while it has no entry,
// which means no coverage row or a row with 0 entries, and also when it is the draft's own type,
// so that the list can show the current choice. A singleton with 1 entry is left out for a draft
// of another type.
QList<EntityType> EditorSheet::creatableTypes() const
{
    QList<EntityType> types;
    const QList<TypeCoverage> &coverage = m_env.app->coverage();
    for (const EntityType &type : m_env.app->types()) {
        const auto row = std::find_if(
            coverage.cbegin(), coverage.cend(), [&type](const TypeCoverage &c) { return c.typeKey == type.key; });
        if (!type.isSingleton || (m_draft && m_draft->typeKey == type.key) || row == coverage.cend()
            || row->entries == 0)
            types.append(type);
    }
    return types;
}

// MARK: Loading

void EditorSheet::showEvent(QShowEvent *event)
{
    // As high as the window it covers allows; the form scrolls.
    if (const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr; over && over->height() > 0)
        setFixedHeight(std::clamp(over->height() - windowRoom, 360, sheetHeight));
    // The height set above stays between 360 and sheetHeight. Over a window 600 high the sheet
    // gets 600 - 40 = 560; over one 900 high, 860 is cut to 720; over one 300 high, 260 is raised
    // to 360.
    QDialog::showEvent(event);
    // load() sets the flag itself, and does so once it has found an account. A show without an
    // account therefore leaves the flag unset, and the next show tries again.
    if (!m_loadStarted) {
        // The coroutine runs on its own after its task object is gone, so nothing has to hold or
        // await it here.
        [[maybe_unused]] QCoro::Task<> loading = load();
    }
}

// Both accept() and reject() pass through here. Raising the generation makes a load still under
// way drop its result, and makes a running save report a failure over the covered window instead
// of in the sheet. A discard question still open is closed along with the sheet.
void EditorSheet::done(int result)
{
    ++m_generation;
    if (m_discardQuestion)
        m_discardQuestion->close();
    QDialog::done(result);
}

void EditorSheet::keyPressEvent(QKeyEvent *event)
{
    // Only a key that nothing inside took reaches the sheet: an open
    // drop-down list closes on Escape, and the sheet stays.
    if (event->matches(QKeySequence::Cancel)) {
        closeButton()->animateClick();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void EditorSheet::closeEvent(QCloseEvent *event)
{
    // The window's own close button is a Cancel; the program closing the
    // sheet (its request ended) asks nothing.
    if (event->spontaneous() && hasUnsavedChanges()) {
        event->ignore();
        cancel();
        return;
    }
    QDialog::closeEvent(event);
}

// Compares the working copy with the opened one by content, so a change that was typed and then
// undone does not count, nor does a space added at the end of the title. Outside the editing state
// there is nothing to lose. After a partial save the answer is no as well, which lets the sheet
// close without a question.
bool EditorSheet::hasUnsavedChanges() const
{
    // A running save carries the changes, and so does an entry already made.
    if (state() != State::editing || !m_opened || m_isSaving || m_savedPartially || m_createdEntity)
        return false;
    const EntityDraft &now = *m_draft;
    const EntityDraft &opened = *m_opened;
    return now.trimmedTitle() != opened.trimmedTitle() || now.trimmedFields() != opened.trimmedFields()
        || now.visibility() != opened.visibility() || now.changeNote.trimmed() != opened.changeNote.trimmed();
}

void EditorSheet::cancel()
{
    // What is being typed counts as written.
    commitTypedEdit(this);
    if (!hasUnsavedChanges()) {
        reject();
        return;
    }
    // Escape or Cancel pressed again while the question is open must not open a second one.
    if (m_discardQuestion)
        return;
    const Confirmation question = makeConfirmation(QStringLiteral("discardChangesQuestion"),
        AppText::tr("Discard your changes?"), AppText::tr("What you wrote in this sheet isn't saved."),
        AppText::tr("Discard"), ButtonTone::destructive, this);
    QMessageBox *box = question.box;
    QPushButton *discard = question.action;
    discard->setObjectName(QStringLiteral("discardChanges"));
    question.cancel->setText(AppText::tr("Keep editing"));
    question.cancel->setObjectName(QStringLiteral("keepEditing"));
    // Only the Discard button ends the sheet. Any other way out of the question, including closing
    // it, leaves the sheet and the draft as they are.
    connect(box, &QMessageBox::finished, this, [this, box, discard] {
        if (box->clickedButton() == discard)
            reject();
    });
    m_discardQuestion = box;
    // open() returns at once, so the answer arrives in the finished handler above and not here.
    box->open();
}

void EditorSheet::keepTypingOfLeftWorkspace()
{
    // What is being typed counts as written. A running save tells of its
    // own failure.
    commitTypedEdit(this);
    if (!hasUnsavedChanges())
        return;
    // The message goes over the window the sheet covered and not over the sheet, which may be
    // closing as its workspace is left.
    showUnsavedWriting(unsavedTitle(*m_draft), leftWorkspaceReason(), writtenText(*m_draft), coveredWindow());
}

// Falls back from the title to the type's name, and to the bare type key when the type is no
// longer known, so a message about the entry has something to call it by.
QString EditorSheet::unsavedTitle(const EntityDraft &written) const
{
    if (const QString title = written.trimmedTitle(); !title.isEmpty())
        return title;
    const std::optional<EntityType> type = m_env.app->entityType(written.typeKey);
    return type ? type->name : written.typeKey;
}

QString EditorSheet::renamedTitle(const EntityDraft &written) const
{
    return renamedText(written.trimmedTitle(), m_opened ? m_opened->trimmedTitle() : QString());
}

// Collects what differs from the opened entry: the title, the fields and the change note, with an
// empty line between the parts. Field values are compared with the opened ones only if both copies
// have the same type; otherwise they are compared with nothing, so all that were written count. A
// note "Fixed the dates" becomes the heading "Change note" with that text on the line below.
QString EditorSheet::writtenText(const EntityDraft &written) const
{
    const bool sameType = m_opened && m_opened->typeKey == written.typeKey;
    QStringList parts;
    if (const QString title = renamedTitle(written); !title.isEmpty())
        parts.append(title);
    const std::optional<EntityType> type = m_env.app->entityType(written.typeKey);
    const QString fields = unsavedFieldsText(written.trimmedFields(),
        sameType ? m_opened->trimmedFields() : FieldValues(), type ? type->fields : QList<FieldDefinition>());
    if (!fields.isEmpty())
        parts.append(fields);
    if (const QString note = written.changeNote.trimmed();
        !note.isEmpty() && (!m_opened || note != m_opened->changeNote.trimmed()))
        parts.append(AppText::tr("Change note") + u'\n' + note);
    return parts.join(QStringLiteral("\n\n"));
}

// Null when the sheet was made without a parent.
QWidget *EditorSheet::coveredWindow() const
{
    return parentWidget() ? parentWidget()->window() : nullptr;
}

QCoro::Task<> EditorSheet::load()
{
    if (m_draft || m_loadStarted)
        co_return;
    AppModel *app = m_env.app;
    const std::optional<Account> account = app->account();
    if (!account)
        co_return;
    // Set before the first co_await, so a second show while the load is waiting does not start
    // another one.
    m_loadStarted = true;
    QPointer<EditorSheet> self(this);
    // Each co_await below gives control back to the event loop, where the sheet can be closed or
    // destroyed. After each one current() must hold before a member is touched: the guarded
    // pointer covers a destroyed sheet, the generation one that was closed but still exists.
    const quint64 generation = m_generation;
    auto current = [&self, generation] { return self && self->m_generation == generation; };

    if (const auto *edit = m_request.asEdit()) {
        try {
            EntityDraft loaded = co_await app->loadEntryForEditing(edit->entityID);
            if (current())
                setDraft(std::move(loaded));
        } catch (...) {
            if (current())
                failed(std::current_exception());
        }
    } else if (const auto *review = m_request.asDraft()) {
        try {
            Draft waiting = co_await app->loadDraft(review->draftID);
            if (!current())
                co_return;
            // Two requests follow each other, and the check between them saves the second one when
            // the sheet has closed in the meantime.
            AppModel::DraftToEdit toEdit = co_await app->loadReviewDraftForEditing(waiting);
            if (current()) {
                // Must be set before setDraft(), whose rebuild and refresh read m_reviewing for
                // the button's label, the visibility choices and the parts of the form that a
                // review hides.
                m_reviewing = std::move(waiting);
                setDraft(std::move(toEdit.draft));
            }
        } catch (...) {
            if (current())
                failed(std::current_exception());
        }
    } else if (const auto *about = m_request.asAbout()) {
        if (const std::optional<EntityType> type = app->entityType(about->typeKey)) {
            EntityDraft blank = EntityDraft::forType(*type, account->clearance);
            blank.title = about->title;
            setDraft(std::move(blank));
        }
    } else if (const auto *wanted = m_request.asNew()) {
        // The requested type is taken if it is known. Otherwise the first creatable type that is
        // no singleton is chosen, and a singleton only when nothing else is left. With a singleton
        // first and an ordinary type second in the list, the second one is opened.
        std::optional<EntityType> type = wanted->typeKey ? app->entityType(*wanted->typeKey) : std::nullopt;
        if (!type) {
            const QList<EntityType> creatable = creatableTypes();
            const auto plain = std::find_if(
                creatable.cbegin(), creatable.cend(), [](const EntityType &t) { return !t.isSingleton; });
            if (plain != creatable.cend())
                type = *plain;
            else if (!creatable.isEmpty())
                type = creatable.first();
        }
        if (type)
            setDraft(EntityDraft::forType(*type, account->clearance));
    }
}

// The order matters. m_opened has to be there before editors are made, because defaultTaken writes
// into both copies. The cursor comes last: placeCursor() looks for visible and enabled controls,
// and refresh() is what brings up the editing page and sets the locks.
void EditorSheet::setDraft(EntityDraft draft)
{
    m_draft = std::move(draft);
    m_opened = m_draft;
    rebuildForm();
    refresh();
    placeCursor();
}

void EditorSheet::placeCursor()
{
    // The cursor starts where the user writes first: the title while it is
    // empty (a new entry), else the first field (the title came filled in).
    if (m_title->isEnabled() && !m_title->isReadOnly() && m_title->text().trimmed().isEmpty()) {
        m_title->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Reached when the title is filled in or can't be typed in. The first control that is both
    // visible and enabled gets the cursor, which passes over a field whose controls are all hidden
    // or disabled.
    for (FieldEditor *editor : std::as_const(m_editors))
        for (QWidget *stop : tabStops(editor))
            if (stop->isVisible() && stop->isEnabled()) {
                stop->setFocus(Qt::OtherFocusReason);
                return;
            }
    // No field could take the cursor, so a filled title gets it after all.
    if (m_title->isEnabled())
        m_title->setFocus(Qt::OtherFocusReason);
}

bool EditorSheet::focusNextPrevChild(bool next)
{
    // What stands below the fields comes after them, though it was made
    // first: the fields of a type are made when it is chosen, and join the
    // end of the window's Tab order, as do the rows added to a list.
    const QList<QWidget *> below { m_changeNote, m_close, m_review, m_primary };
    // The focus chain is a ring, so the widget before the sheet is the last one in it. The walk
    // goes backwards past the controls that belong below the fields and past those that Tab does
    // not stop at. With the chain title, change note, Cancel, Save, field A, field B, it ends at
    // field B, and the lower controls are then placed after that. Coming back to the sheet itself
    // means there is no such stop, and the order is left alone.
    QWidget *last = previousInFocusChain();
    while (last != this && (below.contains(last) || !(last->focusPolicy() & Qt::TabFocus)))
        last = last->previousInFocusChain();
    if (last != this)
        placeTabStopsAfter(last, below);
    return QDialog::focusNextPrevChild(next);
}

void EditorSheet::failed(std::exception_ptr failure)
{
    // A load that a sign-out or a newer state superseded ends quietly; the
    // sheet can still be closed.
    if (const std::optional<QString> text = failureText(failure))
        setLoadError(*text);
}

// Builds the failed page when it is first needed. The page and its button must be stored before
// refresh(), which switches to the page and hides the footer. The button rejects without a
// question, since there is no writing to lose in this state.
void EditorSheet::setLoadError(const QString &error)
{
    m_loadError = error;
    auto *state = new QWidget(m_pages);
    state->setObjectName(QStringLiteral("editorFailed"));
    auto *layout = new QVBoxLayout(state);
    layout->setContentsMargins(32, 32, 32, 32);
    layout->setSpacing(10);
    layout->addStretch(1);
    auto *icon = new QLabel(state);
    setToneSymbol(icon, QStringLiteral("exclamationmark.triangle"), 36);
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto *title = new QLabel(AppText::tr("Couldn't open entry"), state);
    title->setObjectName(QStringLiteral("editorFailedTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setFont(brandFont(TextStyle::title3, QFont::DemiBold));
    layout->addWidget(title);
    auto *description = new QLabel(error, state);
    description->setObjectName(QStringLiteral("editorFailedDescription"));
    description->setTextFormat(Qt::PlainText);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    setForeground(description, Foreground::secondary);
    layout->addWidget(description);
    m_failedClose = new QPushButton(AppText::tr("Close"), state);
    m_failedClose->setObjectName(QStringLiteral("editorFailedClose"));
    m_failedClose->setAutoDefault(false);
    connect(m_failedClose, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(m_failedClose, 0, Qt::AlignCenter);
    layout->addStretch(1);
    m_failedPage = state;
    m_pages->addWidget(state);
    refresh();
}

// MARK: The form

void EditorSheet::rebuildTypePicker()
{
    // The cast holds because buildEditing() gave the list a QStandardItemModel.
    auto *model = static_cast<QStandardItemModel *>(m_typePicker->model());
    model->clear();
    int selected = -1;
    for (const auto &[group, types] : typeGroupsOf(creatableTypes())) {
        auto *header = new QStandardItem(typeGroupTitle(group));
        // Without flags the heading can't be selected or chosen, so changeType() is not called for
        // it.
        header->setFlags(Qt::NoItemFlags);
        header->setFont(brandFont(TextStyle::caption, QFont::DemiBold));
        model->appendRow(header);
        for (const EntityType &type : types) {
            auto *item = new QStandardItem(symbolIcon(type.symbol), type.name);
            item->setData(type.key, keyRole);
            model->appendRow(item);
            if (m_draft && m_draft->typeKey == type.key)
                selected = model->rowCount() - 1;
        }
    }
    // The index counts the headings too: in a first group with two types, the heading is row 0 and
    // the second type is row 2. It stays -1, which selects nothing, when there is no draft or its
    // type is not among those offered.
    m_typePicker->setCurrentIndex(selected);
}

void EditorSheet::rebuildVisibility()
{
    m_visibility->clear();
    if (!m_draft)
        return;
    const std::optional<Account> account = m_env.app->account();
    const std::optional<EntityType> type = m_env.app->entityType(m_draft->typeKey);
    // The accept of a Review draft carries no private flag, so "only me"
    // is not offered while reviewing.
    const bool allowsOnlyMe = type && !type->isSingleton && m_draft->isNew() && !m_reviewing;
    // Without an account the choices are those of the internal clearance.
    QList<EntryVisibility> choices
        = entryVisibilityChoices(account ? account->clearance : Sensitivity::internal, allowsOnlyMe);
    // What the entry has now stays shown, even where it is no longer offered.
    const EntryVisibility now = m_draft->visibility();
    if (!choices.contains(now))
        choices.append(now);
    for (EntryVisibility choice : choices) {
        m_visibility->addItem(symbolIcon(entryVisibilitySymbolName(choice)), entryVisibilityTitle(choice));
        m_visibility->setItemData(m_visibility->count() - 1, int(choice), keyRole);
    }
    // The rows were added in the order of the choices, so a position in one is the position in the
    // other. The current visibility is found for certain, having been appended above if it was
    // missing.
    m_visibility->setCurrentIndex(int(choices.indexOf(now)));
}

void EditorSheet::rebuildForm()
{
    if (!m_draft)
        return;
    rebuildTypePicker();
    // Typing is written to the draft as it happens, so setting the lines from the draft loses
    // nothing when a model signal rebuilds the form in the middle of writing.
    m_title->setText(m_draft->title);
    m_changeNote->setText(m_draft->changeNote);
    const std::optional<EntityType> type = m_env.app->entityType(m_draft->typeKey);
    const QString shownType = type ? type->key : QString();
    // The editors keep what was typed; they are made again only for another type.
    if (!m_editors.isEmpty() && m_editors.first()->property("typeKey").toString() == shownType)
        return;
    // Deleting an editor also takes it out of the layout. If the type is unknown at this point,
    // the form stays without editors, but the values remain in the draft and fill the new editors
    // once the type is back.
    qDeleteAll(m_editors);
    m_editors.clear();
    if (!type)
        return;
    for (const FieldDefinition &definition : type->fields) {
        const QString key = definition.key;
        const auto stored = m_draft->fields.constFind(key);
        auto *editor = new FieldEditor(m_env, definition,
            stored == m_draft->fields.cend() ? std::nullopt : std::optional<FieldValue>(*stored), issueFor(key), true,
            m_fieldsLayout->parentWidget());
        editor->setProperty("typeKey", shownType);
        // The key is captured by value, as the definition belongs to a type that is gone when this
        // function ends. An emptied field is removed from the draft and not stored as an empty
        // value.
        connect(editor, &FieldEditor::valueChanged, this, [this, key, editor](const std::optional<FieldValue> &value) {
            if (!m_draft)
                return;
            if (value)
                m_draft->fields.insert(key, *value);
            else
                m_draft->fields.remove(key);
            // The field's issue goes as soon as the user changes the field.
            if (m_issues.removeIf([&key](const FieldIssue &issue) { return issue.field == key; }) > 0)
                editor->setIssue(std::nullopt);
        });
        // What the editor shows is what a save stores, and no change of the user's.
        connect(editor, &FieldEditor::defaultTaken, this, [this, key](const FieldValue &value) {
            if (!m_draft)
                return;
            m_draft->fields.insert(key, value);
            // The default goes into the opened copy as well. With the draft alone changed, a sheet
            // the user hasn't touched would ask whether to discard changes. The types are compared
            // because the keys of one type mean nothing in a copy of another.
            if (m_opened && m_opened->typeKey == m_draft->typeKey)
                m_opened->fields.insert(key, value);
        });
        m_fieldsLayout->addWidget(editor);
        m_editors.append(editor);
    }
}

void EditorSheet::changeType(const QString &typeKey)
{
    const std::optional<EntityType> type = m_env.app->entityType(typeKey);
    const std::optional<Account> account = m_env.app->account();
    // Choosing the current type again must not wipe the fields, and a locked form keeps its type.
    if (!type || !account || isFormLocked() || (m_draft && m_draft->typeKey == typeKey))
        return;
    const QString title = m_draft ? m_draft->title : QString();
    const std::optional<EntityType> previous = m_draft ? m_env.app->entityType(m_draft->typeKey) : std::nullopt;
    EntityDraft fresh = EntityDraft::forType(*type, account->clearance);
    // A singleton's title was its type's name, not the user's.
    const bool keepsTitle = !title.isEmpty() && !(previous && previous->isSingleton);
    // The new baseline is a blank entry of the new type, so changing the type alone is no unsaved
    // change. The title keeps its own baseline: if the sheet opened with an empty title and the
    // user typed "Plan", the draft has "Plan", the baseline has the empty title, and closing still
    // asks.
    EntityDraft opened = fresh;
    if (keepsTitle) {
        fresh.title = title;
        if (m_opened)
            opened.title = m_opened->title;
    }
    m_opened = std::move(opened);
    m_draft = std::move(fresh);
    // The issues and the message were about the fields of the former type.
    m_issues.clear();
    m_message.reset();
    // Field values are not carried over: the editors start afresh.
    qDeleteAll(m_editors);
    m_editors.clear();
    rebuildForm();
    applyIssues();
    refresh();
}

// Issues under "title" and "sensitivity" belong to the two fixed controls; the others are matched
// to the editors by field key. A control without an issue is passed none, which clears what it
// showed before.
void EditorSheet::applyIssues()
{
    showIssue(m_titleIssue, issueFor(QStringLiteral("title")));
    showIssue(m_visibilityIssue, issueFor(QStringLiteral("sensitivity")));
    for (FieldEditor *editor : m_editors)
        editor->setIssue(issueFor(editor->definition().key));
}

// Can be called at any time and any number of times. It doesn't set the text of the title, the
// note or the fields, so it does not disturb typing. Everything past the early return needs the
// editing state.
void EditorSheet::refresh()
{
    const State shown = state();
    m_pages->setCurrentWidget(shown == State::editing ? m_editingPage
            : shown == State::failed && m_failedPage  ? m_failedPage
                                                      : m_loadingPage);
    // The failed state closes with its own button; every other state keeps
    // the footer's, so the sheet can always be closed.
    m_footer->setVisible(shown != State::failed);
    const bool editing = shown == State::editing;
    const bool direct = maySaveDirectly();
    const bool isNew = m_draft && m_draft->isNew();

    m_messageIcon->setVisible(editing && m_message.has_value());
    m_messageLabel->setVisible(editing && m_message.has_value());
    m_messageLabel->setFullText(m_message.value_or(QString()));
    m_close->setText(m_savedPartially ? AppText::tr("Close") : AppText::tr("Cancel"));
    // Sending for review is a second way to save, for those who may also publish. For others the
    // main button already submits for review, and a new entry or a review offers a single action.
    m_review->setVisible(editing && direct && m_draft && !isNew && !m_reviewing);
    m_primary->setVisible(editing);
    // The first case that fits decides. Someone who may not save directly reads "Submit for
    // review" for new and existing entries alike, while accepting a review comes before that
    // question.
    const QString label = m_reviewing ? AppText::tr("Accept")
        : !direct                     ? AppText::tr("Submit for review")
        : isNew                       ? AppText::tr("Save")
                                      : AppText::tr("Publish");
    m_primary->setAccessibleName(label);
    if (m_isSaving) {
        // The spinner takes the label's place at the label's width.
        m_primary->setMinimumWidth(m_primary->width());
        m_primary->setText(QString());
    } else {
        m_primary->setMinimumWidth(0);
        m_primary->setText(label);
    }
    m_saving->setVisible(m_isSaving);
    // After a partial save neither button can be used again, and the way out is the Cancel button,
    // which then reads "Close". A failed link leaves the main button enabled, so it can be tried
    // again.
    m_primary->setEnabled(!m_isSaving && !m_savedPartially);
    m_review->setEnabled(!m_isSaving && !m_savedPartially);
    if (!editing)
        return;

    const std::optional<EntityType> type = m_env.app->entityType(m_draft->typeKey);
    const std::optional<Account> account = m_env.app->account();
    m_heading->setText(m_reviewing ? AppText::tr("Review draft")
            : isNew                ? AppText::tr("New %1").arg(type->name)
                                   : AppText::tr("Edit %1").arg(type->name));
    m_subtitle->setText(m_reviewing ? AppText::tr("Adjust anything that's off, then accept.")
            : !direct               ? AppText::tr("An admin will review your changes before they're published.")
            : isNew                 ? AppText::tr("It's published when you save.")
                                    : AppText::tr("Saving creates a new version: publish it, or send it for review."));

    const bool locked = isFormLocked();
    m_typeRow->setVisible(isNew && !m_reviewing);
    m_typePicker->setEnabled(!locked);
    const bool renameNeedsAdmin = !isNew && !direct;
    m_title->setEnabled(!renameNeedsAdmin);
    m_title->setReadOnly(locked);
    m_renameCaption->setVisible(renameNeedsAdmin);
    // The choices depend on the type, the account and the draft, so they are made anew here,
    // before the list is enabled or disabled below.
    rebuildVisibility();
    // This asks for the role of admin or owner, while renaming above depends on whether the
    // account may save directly. The two can differ for the same person.
    const bool visibilityNeedsAdmin = !isNew && !(account && isAdminOrOwner(account->role));
    // Reviewing a private entry: the accept cannot carry a change of the flag.
    const bool privateInReview = m_reviewing && m_draft->isPrivate;
    m_visibility->setEnabled(!visibilityNeedsAdmin && !privateInReview && !locked);
    m_visibilityCaption->setText(visibilityNeedsAdmin ? AppText::tr("Only admins can change who can see an entry.")
                                                      : entryVisibilityExplanation(m_draft->visibility()));
    for (FieldEditor *editor : m_editors)
        editor->setReadOnly(locked);
    // The accept carries no change note, so it is not asked for while reviewing.
    m_changeNoteSection->setVisible(!isNew && !m_reviewing);
    m_changeNote->setReadOnly(locked);
}

// MARK: Saving

void EditorSheet::save(bool forReview)
{
    // A save by key moves no focus: what is being typed is committed first.
    commitTypedEdit(this);
    if (!m_draft)
        return;
    const std::optional<EntityType> type = m_env.app->entityType(m_draft->typeKey);
    // The shortcut and the buttons check this too, but a click that was already animating can
    // arrive after the state has changed.
    if (!type || m_isSaving || m_savedPartially)
        return;
    // The save works on its own copy. forReview is set there alone, so a failed attempt leaves no
    // trace of it in the working copy.
    EntityDraft copy = *m_draft;
    copy.forReview = forReview;
    // Once the entry of an `about` request exists, only its link is left.
    if (!m_createdEntity) {
        // The former issues are replaced even when the new list is empty, and applyIssues() then
        // clears them from the form. With issues left, nothing is sent and the draft stays open
        // for correction.
        m_issues = entityTypeValidate(*type, copy);
        applyIssues();
        if (!m_issues.isEmpty()) {
            m_message = WenloError::invalid(m_issues).message();
            refresh();
            return;
        }
    }
    m_message.reset();
    // Set before runSave() starts, because the coroutine runs at once up to its first wait. The
    // refresh in between locks the form and shows the spinner.
    m_isSaving = true;
    refresh();
    [[maybe_unused]] QCoro::Task<> saving = runSave(std::move(copy));
}

// Runs in three steps: send the save, sort out how much of it the server took, then report in the
// sheet or, if that has closed, over the window it covered. The draft is taken by value, because a
// reference would not outlast the caller.
QCoro::Task<> EditorSheet::runSave(EntityDraft copy)
{
    // The save outlives the sheet: closing it meanwhile stops nothing, and
    // the sheet is touched only while it exists.
    QPointer<EditorSheet> self(this);
    AppModel *app = m_env.app;
    QPointer<ConversationModel> conversation = m_env.conversation;
    const std::optional<Draft> reviewing = m_reviewing;
    const std::optional<EditorRequest::About> about
        = m_request.asAbout() ? std::optional(*m_request.asAbout()) : std::nullopt;
    // Filled when an earlier attempt created the entry but could not link it. This run then skips
    // the creation and goes straight to the link.
    std::optional<QUuid> created = m_createdEntity;
    // The sheet may close while the save runs (Cancel, Escape, the
    // workspace left): a failure then is told over the window it covered,
    // with what was written.
    const quint64 generation = m_generation;
    const QPointer<QWidget> covered = coveredWindow();
    const QString title = unsavedTitle(copy);
    // Part of it saved, the entry keeps the title it had.
    const QString keptTitle = m_opened ? unsavedTitle(*m_opened) : title;
    // These texts are made before the first wait, while the sheet and its opened copy are certain
    // to exist. After it, only local values may be used until the sheet has been checked.
    const QString written = writtenText(copy);
    const QString renamed = renamedTitle(copy);
    // Kept as a pointer because the failure is looked at more than once further down, first for
    // what was taken and later for its message.
    std::exception_ptr failure;
    // Tells the two steps of an `about` request apart when a failure arrives: false means the
    // creation was interrupted, true that the link was.
    bool linking = false;
    try {
        if (reviewing) {
            DraftEdits edits;
            edits.title = copy.trimmedTitle();
            edits.sensitivity = copy.sensitivity;
            edits.fields = copy.trimmedFields();
            // An edit of an existing entry names the version it was based on; a new entry has none
            // to name.
            if (!copy.isNew())
                edits.baseVersion = copy.baseVersion;
            co_await app->acceptDraft(reviewing->id, std::move(edits), QString());
            if (conversation)
                conversation->reloadDraft(reviewing->id);
        } else {
            if (!created) {
                const SaveOutcome outcome = co_await app->saveDraft(copy);
                if (about) {
                    created = outcome.entity().id;
                    // Remembered at once: a failed link must not create the entry again.
                    if (self)
                        self->m_createdEntity = created;
                }
            }
            // Reached after a fresh creation and also on a retry. In both cases `created` holds
            // the id, since the block above fills it whenever it was empty.
            if (about) {
                linking = true;
                co_await app->linkObject(*created, about->objectID);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    // What the server took before its workspace was left is saved there:
    // taken whole, the save ends as any save does; else only the rest is
    // told as not saved.
    std::optional<QString> restUnsent;
    QString restWritten;
    // The failure is thrown again just to find out its type. One that is not TakenThenSuperseded
    // falls into the empty handler and stays in `failure` for the code below.
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const AppModel::TakenThenSuperseded &taken) {
        if (!taken.isWhole()) {
            // Part of the entry was taken. What is left to tell is the new title, which is empty
            // if the title was not changed.
            restWritten = renamed;
            restUnsent = fieldsSavedReason(!renamed.isEmpty());
        } else if (about && !linking) {
            // The entry itself was taken whole, but the workspace was left before the link was
            // begun, so the link is what remains unsaved.
            restUnsent = entrySavedReason();
        } else {
            // Clearing the failure sends this case down the same path as a save that ended
            // normally.
            failure = nullptr;
        }
    } catch (...) {
    }
    // The sheet is gone or was closed while the save ran. A success needs no word here; a failure
    // is told with the texts prepared above. The flag is reset if the sheet object still exists.
    if (!self || self->m_generation != generation) {
        if (restUnsent) {
            showPartlyUnsavedWriting(keptTitle, *restUnsent, restWritten, covered);
        } else if (failure) {
            // No text means the failure was superseded by a newer state, and the message then
            // gives leaving the workspace as the reason.
            const std::optional<QString> text = failureText(failure);
            // Superseded: the workspace was left before the server took anything.
            showUnsavedWriting(title, text ? failedSaveReason(*text) : leftWorkspaceReason(), written, covered);
        }
        if (self)
            self->m_isSaving = false;
        co_return;
    }
    if (!failure) {
        // accept() closes the sheet through done(). There are no changes to ask about, so it goes
        // without a question.
        accept();
        m_isSaving = false;
        co_return;
    }
    m_isSaving = false;
    try {
        std::rethrow_exception(failure);
    } catch (const WenloError &error) {
        if (error.isPartiallySaved()) {
            // Part of the save is already stored, so sending it again is blocked: save() returns
            // early, both save buttons are disabled, and hasUnsavedChanges() says no.
            m_savedPartially = true;
            m_message = error.message();
        } else if (const QList<FieldIssue> *issues = error.asInvalid(); issues && !issues->isEmpty()) {
            // Issues found by the server take the place of the local ones and appear at the same
            // fields. Other failures set just the message in the footer.
            m_issues = *issues;
            m_message = error.message();
        } else {
            m_message = error.message();
        }
    } catch (...) {
        // A superseded failure has no text, which leaves the footer without a message.
        m_message = failureText(failure);
    }
    // The flag, the issues and the message are all set by now, so this unlocks the form and shows
    // the outcome in one go. The draft was not touched, and the user can go on from what was
    // written.
    applyIssues();
    refresh();
}

} // namespace wenlo
