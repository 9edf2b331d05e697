/*
 * Shows a proposed e-mail as a card that can be read, edited and saved as a draft. m_email is the
 * working copy: each edit is written into it at once, and refresh() then derives the read view,
 * texts and button states from it and from the save state. m_proposal stays as it came, and
 * m_savedEmail keeps the version last known as saved, so undo and the save button have something
 * to compare with. Saving and loading run as coroutines that may outlive the card, so they hold
 * guarded pointers and check them after each wait. A load is cancelled when the card is hidden,
 * while a save runs to its end.
 */
#include "EmailDraftCard.h"

#include "Cards.h"
#include "Platform/LinkOpener.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/Failure.h"
#include "Common/Symbols.h"
#include "WenloKit/AppModel/AppModel.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace wenlo {

namespace {

QLabel *selectableText(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    setForeground(label, Foreground::secondary);
    return label;
}

QPushButton *smallButton(const QString &name, const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(brandFont(TextStyle::callout));
    return button;
}

} // namespace

// Trims each piece from both ends until start meets end; a piece of blanks alone leaves nothing
// and is dropped. With " Ann B ,\t, Cy" the pieces give "Ann B" and "Cy": blanks inside a piece
// stay. Duplicates are kept, and nothing checks that a piece is a valid address.
QStringList EmailDraftCard::addressList(const QString &text)
{
    QStringList list;
    for (const QString &piece : text.split(u',')) {
        qsizetype start = 0;
        qsizetype end = piece.size();
        while (start < end && (piece[start] == u' ' || piece[start] == u'\t'))
            ++start;
        while (end > start && (piece[end - 1] == u' ' || piece[end - 1] == u'\t'))
            --end;
        if (end > start)
            list.append(piece.mid(start, end - start));
    }
    return list;
}

// m_email is copied from the member m_proposal, not from the parameter, which has been moved from
// by then; this relies on m_proposal being declared first. build() must come before refresh(),
// which uses the widgets without checking them.
EmailDraftCard::EmailDraftCard(ConversationContext context, EmailPreview proposal, QWidget *parent)
    : QWidget(parent)
    , m_context(std::move(context))
    , m_proposal(std::move(proposal))
    , m_email(m_proposal)
{
    setObjectName(QStringLiteral("emailDraftCard"));
    build();
    refresh();
}

EmailDraftCard::~EmailDraftCard()
{
    // A running save is not cancelled: the draft is still saved.
    if (m_loading)
        m_loading->cancel();
}

// Creates the read view and the editor side by side in one container, with the signature, error
// line and buttons below them. Nothing is filled in here: refresh() fills the read view and
// chooses what is visible, and fillEditor() fills the fields when editing starts.
void EmailDraftCard::build()
{
    setFont(brandFont(TextStyle::callout));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *envelope = new QLabel(this);
    setToneSymbol(envelope, QStringLiteral("envelope"), 12, Foreground::secondary);
    header->addWidget(envelope);
    m_kind = new QLabel(this);
    m_kind->setObjectName(QStringLiteral("emailKind"));
    m_kind->setFont(brandFont(TextStyle::caption, QFont::DemiBold));
    setForeground(m_kind, Foreground::secondary);
    header->addWidget(m_kind);
    header->addStretch(1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("emailStatus"));
    m_status->setFont(brandFont(TextStyle::caption));
    setForeground(m_status, Foreground::secondary);
    header->addWidget(m_status);
    column->addLayout(header);

    m_views = new QWidget(this);
    auto *views = new QVBoxLayout(m_views);
    views->setContentsMargins(0, 0, 0, 0);
    // The read view.
    m_read = new QWidget(m_views);
    m_read->setObjectName(QStringLiteral("emailRead"));
    auto *read = new QVBoxLayout(m_read);
    read->setContentsMargins(0, 0, 0, 0);
    read->setSpacing(10);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    m_readTo = selectableText(QStringLiteral("emailReadTo"), m_read);
    m_readCc = selectableText(QStringLiteral("emailReadCc"), m_read);
    m_readSubject = selectableText(QStringLiteral("emailReadSubject"), m_read);
    // One line each: wrapping labels in a grid ask for more height than they
    // use. A long line is cut at the card's edge rather than widening the card.
    for (QLabel *value : {m_readTo, m_readCc, m_readSubject}) {
        value->setWordWrap(false);
        value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    const QStringList titles {AppText::tr("To"), AppText::tr("Cc"), AppText::tr("Subject")};
    const QList<QLabel *> values {m_readTo, m_readCc, m_readSubject};
    for (int i = 0; i < 3; ++i) {
        QLabel *title = rowLabel(titles[i], m_read);
        // The order To, Cc, Subject must match the rows in refresh(), which hides a title by the
        // index of its value.
        m_readLabels.append(title);
        grid->addWidget(title, i, 0, Qt::AlignRight | Qt::AlignTop);
        grid->addWidget(values[i], i, 1, Qt::AlignTop);
    }
    grid->setColumnStretch(1, 1);
    read->addLayout(grid);
    auto *divider = new QFrame(m_read);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    setForeground(divider, Foreground::quaternary);
    read->addWidget(divider);
    m_readBody = selectableText(QStringLiteral("emailReadBody"), m_read);
    read->addWidget(m_readBody);
    views->addWidget(m_read);

    // The editor.
    auto *editor = new QWidget(m_views);
    editor->setObjectName(QStringLiteral("emailEditor"));
    auto *edit = new QVBoxLayout(editor);
    edit->setContentsMargins(0, 0, 0, 0);
    edit->setSpacing(8);
    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(6);
    m_editTo = new QLineEdit(editor);
    m_editTo->setObjectName(QStringLiteral("emailEditTo"));
    m_editCc = new QLineEdit(editor);
    m_editCc->setObjectName(QStringLiteral("emailEditCc"));
    m_editSubject = new QLineEdit(editor);
    m_editSubject->setObjectName(QStringLiteral("emailEditSubject"));
    const QList<QLineEdit *> edits {m_editTo, m_editCc, m_editSubject};
    for (int i = 0; i < 3; ++i) {
        edits[i]->setPlaceholderText(titles[i]);
        edits[i]->setAccessibleName(titles[i]);
        fields->addWidget(rowLabel(titles[i], editor), i, 0);
        fields->addWidget(edits[i], i, 1);
    }
    edit->addLayout(fields);
    m_editBody = new QPlainTextEdit(editor);
    m_editBody->setObjectName(QStringLiteral("emailEditBody"));
    m_editBody->setFont(brandFont(TextStyle::body));
    m_editBody->setMinimumHeight(160);
    edit->addWidget(m_editBody);
    views->addWidget(editor);
    m_editor = editor;
    column->addWidget(m_views);

    // textEdited is sent for the user's typing only, not for setText(), so fillEditor() can write
    // the field without coming back here. The field's own text is left alone while typing: after
    // "a, " the list holds just "a", and rewriting the field at that point would remove the comma
    // the user needs for the next address.
    connect(m_editTo, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_email.to = addressList(text);
        refresh();
    });
    connect(m_editCc, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_email.cc = addressList(text);
        refresh();
    });
    // Leaving a field shows the list as it was stored.
    connect(m_editTo, &QLineEdit::editingFinished, this, [this] { m_editTo->setText(m_email.to.join(u", ")); });
    connect(m_editCc, &QLineEdit::editingFinished, this, [this] { m_editCc->setText(m_email.cc.join(u", ")); });
    connect(m_editSubject, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_email.subject = text;
        refresh();
    });
    // Unlike textEdited, textChanged also follows setPlainText(). The comparison lets a fill from
    // m_email pass without another refresh.
    connect(m_editBody, &QPlainTextEdit::textChanged, this, [this] {
        if (m_editBody->toPlainText() != m_email.body) {
            m_email.body = m_editBody->toPlainText();
            refresh();
        }
    });

    // The signature, in the read view and the editor alike.
    m_signatureBox = new QCheckBox(AppText::tr("Add my Gmail signature"), this);
    m_signatureBox->setObjectName(QStringLiteral("signatureBox"));
    m_signatureBox->setFont(brandFont(TextStyle::caption));
    column->addWidget(m_signatureBox);
    m_signature = selectableText(QStringLiteral("signatureText"), this);
    setForeground(m_signature, Foreground::secondary);
    column->addWidget(m_signature);
    // toggled is sent for changes from code too, which is why refresh() blocks the box's signals
    // while it sets the tick.
    connect(m_signatureBox, &QCheckBox::toggled, this, [this](bool on) {
        m_email.includesSignature = on;
        refresh();
    });

    m_errorLine = new QLabel(this);
    m_errorLine->setObjectName(QStringLiteral("emailError"));
    m_errorLine->setTextFormat(Qt::PlainText);
    m_errorLine->setWordWrap(true);
    QPalette red = m_errorLine->palette();
    red.setColor(QPalette::WindowText, systemRed());
    m_errorLine->setPalette(red);
    column->addWidget(m_errorLine);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_undo = smallButton(QStringLiteral("emailUndo"), AppText::tr("Undo changes"), this);
    m_done = smallButton(QStringLiteral("emailDone"), AppText::tr("Done"), this);
    m_edit = smallButton(QStringLiteral("emailEdit"), AppText::tr("Edit"), this);
    m_open = smallButton(QStringLiteral("emailOpen"), AppText::tr("Open in Gmail"), this);
    m_open->setIcon(symbolIcon(QStringLiteral("arrow.up.forward.square")));
    m_open->setToolTip(AppText::tr("Review and send it from your drafts"));
    m_save = smallButton(QStringLiteral("emailSave"), QString(), this);
    m_save->setIcon(symbolIcon(QStringLiteral("tray.and.arrow.down"), Qt::white));
    m_save->setStyleSheet(QStringLiteral(
        "QPushButton { background: palette(link); color: white; border-radius: 6px; padding: 3px 10px; }"
        "QPushButton:disabled { background: palette(mid); color: palette(base); }"));
    for (QPushButton *button : {m_undo, m_done, m_edit, m_open, m_save})
        buttons->addWidget(button);
    column->addLayout(buttons);

    // Undo and Done belong to the editor, the other three to the read view; refresh() shows them
    // accordingly.
    connect(m_undo, &QPushButton::clicked, this, &EmailDraftCard::undoChanges);
    connect(m_done, &QPushButton::clicked, this, [this] { setEditing(false); });
    connect(m_edit, &QPushButton::clicked, this, [this] { setEditing(true); });
    connect(m_save, &QPushButton::clicked, this, &EmailDraftCard::save);
    connect(m_open, &QPushButton::clicked, this, [this] {
        // The button is shown only for a saved draft with an address, but the link opener may also
        // be absent, so all three are checked before use.
        if (m_saved && m_saved->url && m_context.links)
            m_context.links->open(*m_saved->url);
    });
}

// A draft saved from this card outranks an earlier one it revises. Edits made after a save do not
// change this text; they show through the save button coming back.
QString EmailDraftCard::statusText() const
{
    if (m_saved)
        return AppText::tr("In your drafts · not sent");
    if (m_earlier)
        return AppText::tr("Not saved · replaces your earlier draft");
    return AppText::tr("Not saved");
}

// Follows the same order as statusText(), so the button and the status line tell the same story:
// update this card's draft, replace the one it revises, or save a new one.
QString EmailDraftCard::saveTitle() const
{
    if (m_saved)
        return AppText::tr("Update draft");
    if (m_earlier)
        return AppText::tr("Replace earlier draft");
    return AppText::tr("Save to Gmail drafts");
}

QString EmailDraftCard::saveHelp() const
{
    return m_saved || m_earlier
        ? AppText::tr("Replaces the draft in your Gmail with this version. Wenlo never sends email.")
        : AppText::tr("Saves it in your Gmail drafts for you to send. Wenlo never sends email.");
}

// Before the first save the button is always offered. Afterwards it appears only while the working
// copy differs from m_savedEmail, so changing the subject brings it back and restoring the old
// subject hides it again. An empty m_savedEmail counts as different.
bool EmailDraftCard::showsSaveButton() const
{
    return !m_saved || m_savedEmail != m_email;
}

// Needs at least one entry in To and a body with more than white space; Cc alone is not enough,
// and an empty subject is accepted. It is false during a save, which both disables the button and
// stops save() from starting a second one.
bool EmailDraftCard::canSave() const
{
    return !m_saving && !m_email.to.isEmpty() && !m_email.body.trimmed().isEmpty();
}

// Copies the working copy into the fields. The body is written only if it differs, since
// setPlainText() resets the cursor and the editor's undo history.
void EmailDraftCard::fillEditor()
{
    m_editTo->setText(m_email.to.join(u", "));
    m_editCc->setText(m_email.cc.join(u", "));
    m_editSubject->setText(m_email.subject);
    if (m_editBody->toPlainText() != m_email.body)
        m_editBody->setPlainText(m_email.body);
}

// Entering fills the fields from m_email. Leaving needs no copy back, because each edit has
// already been stored, so Done merely closes the editor and keeps the changes.
void EmailDraftCard::setEditing(bool editing)
{
    m_editing = editing;
    if (editing)
        fillEditor();
    refresh();
}

void EmailDraftCard::undoChanges()
{
    // Goes back to the last saved version, or to the proposal when nothing has been saved. This
    // covers the whole e-mail, including the signature choice, not just the text fields.
    m_email = m_savedEmail.value_or(m_proposal);
    fillEditor();
    setEditing(false);
}

// Derives what the card shows from the members, so any code that changes one of them has to call
// this afterwards. It never writes to the editor's fields, which keeps the cursor in place while
// the user types.
void EmailDraftCard::refresh()
{
    m_kind->setText(m_email.reply ? AppText::tr("Reply") : AppText::tr("Email"));
    m_status->setText(statusText());
    // Only the page shown takes room.
    m_read->setVisible(!m_editing);
    m_editor->setVisible(m_editing);
    // The read view lists only the fields that are not empty.
    const QList<std::pair<QLabel *, QString>> rows {{m_readTo, m_email.to.join(u", ")},
        {m_readCc, m_email.cc.join(u", ")}, {m_readSubject, m_email.subject}};
    // An empty value hides its title as well: without Cc entries, neither the "Cc" label nor its
    // line is shown.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i].first->setText(rows[i].second);
        rows[i].first->setVisible(!rows[i].second.isEmpty());
        m_readLabels[i]->setVisible(!rows[i].second.isEmpty());
    }
    m_readBody->setText(m_email.body);
    const bool hasSignature = !m_email.signature.isEmpty();
    m_signatureBox->setVisible(hasSignature);
    {
        // Without the blocker, setting the tick would send toggled, whose handler calls refresh()
        // again from within this call.
        const QSignalBlocker block(m_signatureBox);
        m_signatureBox->setChecked(m_email.includesSignature);
    }
    m_signature->setText(m_email.signature);
    m_signature->setVisible(hasSignature && m_email.includesSignature);
    m_errorLine->setVisible(m_error.has_value());
    m_errorLine->setText(m_error.value_or(QString()));
    m_undo->setVisible(m_editing);
    m_done->setVisible(m_editing);
    m_edit->setVisible(!m_editing);
    // The fields cannot be opened during a save, so the text on its way to the mailbox is not
    // edited meanwhile.
    m_edit->setEnabled(!m_saving);
    m_open->setVisible(!m_editing && m_saved && m_saved->url);
    m_save->setVisible(!m_editing && showsSaveButton());
    m_save->setText(saveTitle());
    m_save->setToolTip(saveHelp());
    m_save->setEnabled(canSave());
    update();
}

// Takes a copy of the working e-mail, marks the card as busy and hands the copy to the
// application. When the answer comes, the outcome is stored and the card refreshed, provided it
// still exists.
void EmailDraftCard::save()
{
    // A second click or key press while a save runs saves nothing more.
    if (!canSave() || m_editing)
        return;
    // Set before the task starts, so that the refresh disables the button and a further call is
    // turned away. An old error is cleared at the same time and does not stand beside the new
    // attempt.
    m_saving = true;
    m_error.reset();
    refresh();
    const QPointer<EmailDraftCard> self(this);
    const QPointer<AppModel> app(m_context.app);
    const EmailPreview email = m_email;
    // The returned handle is not kept, so neither hiding nor destroying the card can cancel the
    // save through m_loading.
    TaskHandle::start([self, app, email](std::stop_token) -> QCoro::Task<> {
        std::optional<SavedEmailDraft> saved;
        std::optional<QString> failure;
        if (!app)
            co_return;
        try {
            SavedEmailDraft result = co_await app->executeAction(email);
            saved = result;
        } catch (...) {
            // A save superseded by a sign-out or a workspace switch ends quietly.
            failure = failureText(std::current_exception());
        }
        // The card may have been destroyed during the wait; the draft is saved by then, and there
        // is nothing left to update.
        if (!self)
            co_return;
        if (saved) {
            self->m_saved = saved;
            // Stores the copy that was sent, not the present m_email. The signature box can still
            // be ticked during a save; the two then differ and the button stays, now offering an
            // update.
            self->m_savedEmail = email;
            // The earlier draft has been replaced, so it no longer plays a part in the titles.
            self->m_earlier.reset();
        } else {
            // failure may be empty, in which case the error line stays hidden.
            self->m_error = failure;
        }
        self->m_saving = false;
        self->refresh();
    });
}

// Looks first for a draft saved from this very proposal. Only if there is none does it look for
// the draft of the proposal this one revises, which turns the button into a replacement. Any load
// still running is cancelled first, so that two do not report to the same card.
void EmailDraftCard::loadSavedState()
{
    if (m_loading)
        m_loading->cancel();
    const QPointer<EmailDraftCard> self(this);
    const QPointer<AppModel> app(m_context.app);
    const EmailPreview proposal = m_proposal;
    m_loading = TaskHandle::start([self, app, proposal](std::stop_token stop) -> QCoro::Task<> {
        // A failed load counts as nothing saved.
        if (proposal.proposalID && app) {
            std::optional<SavedEmailDraft> draft;
            try {
                draft = co_await app->loadEmailDraft(*proposal.proposalID);
            } catch (...) {
            }
            // Checked after the wait and before any member is touched: a cancelled load must not
            // change the card, and a destroyed card cannot be changed.
            if (stop.stop_requested() || !self)
                co_return;
            if (draft) {
                self->m_saved = draft;
                self->m_savedEmail = self->m_email;
                self->refresh();
            }
        }
        if (proposal.revises && app && self && !self->m_saved) {
            std::optional<SavedEmailDraft> earlier;
            try {
                earlier = co_await app->loadEmailDraft(*proposal.revises);
            } catch (...) {
            }
            if (stop.stop_requested() || !self)
                co_return;
            // Assigned even when nothing was found, so a value from a previous load does not
            // linger.
            self->m_earlier = earlier;
            self->refresh();
        }
    });
}

// Loads on the first showing and again on later ones, unless a load is still running.
void EmailDraftCard::showEvent(QShowEvent *)
{
    if (!m_loading || m_loading->isFinished())
        loadSavedState();
}

// Stops only the load; its result is of no use to a hidden card. A save goes on.
void EmailDraftCard::hideEvent(QHideEvent *)
{
    if (m_loading)
        m_loading->cancel();
}

void EmailDraftCard::paintEvent(QPaintEvent *)
{
    // A plain QWidget draws no card of its own. This is painted before the child widgets, which
    // therefore appear on top.
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), 10, palette());
}

} // namespace wenlo
