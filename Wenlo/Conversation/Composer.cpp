/*
 * Turns typing, pasting and picked files into messages for the conversation. The field only
 * translates keys into signals, and the composer answers them in `send`, which hands the trimmed
 * text to `onSend` if one is installed and to the conversation model otherwise. Which of the send
 * and stop buttons shows is worked out afresh in `refresh`, run whenever the text, the attachments
 * or the model's status change. Focus matters too: the paste monitor is installed only while the
 * field has it.
 */
#include "Composer.h"

#include "Messages.h"
#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/CenteredColumn.h"
#include "Common/Symbols.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

namespace {

constexpr int maxLines = 8;
// Used both for the viewport margins and in `sizeHint`; if the two differed, the last line would
// be cut off or float.
constexpr int fieldVerticalPadding = 8;

QToolButton *iconButton(const QString &name, const QString &label, const QString &symbol, int iconSize, QSize frame,
    QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(label);
    button->setAutoRaise(true);
    button->setFixedSize(frame);
    button->setIconSize({iconSize, iconSize});
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; }"));
    setToneSymbol(button, symbol, Foreground::secondary);
    return button;
}

} // namespace

ComposerField::ComposerField(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("composerField"));
    setFont(conversationFont());
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    // The margins leave a strip around the viewport, which is where `event` can draw the rounded
    // outline.
    setViewportMargins(14, fieldVerticalPadding, 14, fieldVerticalPadding);
    // `sizeHint` counts only lines and padding, so a document margin would make the field too
    // short for its text.
    document()->setDocumentMargin(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A filled viewport would cover the rounded shape painted beneath it.
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    connect(document(), &QTextDocument::contentsChanged, this, &ComposerField::fitHeight);
    fitHeight();
}

// Counts lines as wrapped, not paragraphs: three blocks of which one wraps onto two lines give 4.
// A block without a layout yet counts as one line, and the result stays between 1 and `maxLines`,
// so twelve lines give 8.
int ComposerField::visibleLines() const
{
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines += block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    return qBound(1, lines, maxLines);
}

QSize ComposerField::sizeHint() const
{
    const int line = QFontMetrics(font()).lineSpacing();
    // With a line spacing of 20, one line gives 20 + 16 + 2 = 38 and eight give 178. With a
    // spacing of 15, one line would give 33, so the minimum of 36 applies.
    return {200, qMax(36, visibleLines() * line + 2 * fieldVerticalPadding + 2)};
}

void ComposerField::fitHeight()
{
    const int height = sizeHint().height();
    // Setting the height causes a resize, which calls this method again; the check ends that loop
    // once the height fits.
    if (height != this->height())
        setFixedHeight(height);
    // `visibleLines` never exceeds the limit, so this holds from the eighth line on. Below that
    // the field grows instead of scrolling.
    setVerticalScrollBarPolicy(visibleLines() >= maxLines ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ComposerField::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    // A new width wraps the text differently, so the height is worked out again after the base
    // class has handled the resize.
    fitHeight();
}

void ComposerField::keyPressEvent(QKeyEvent *event)
{
    // Paging scrolls the transcript; Ctrl+Home and Ctrl+End too while
    // there is no text to move through.
    const Qt::KeyboardModifiers keys = event->modifiers() & ~Qt::KeypadModifier;
    if ((keys == Qt::NoModifier && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown))
        || (keys == Qt::ControlModifier && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)
            && document()->isEmpty())) {
        // An ignored key event goes on to the parent widget; passing it to the base class would
        // let the editor use it up.
        event->ignore();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter on the number pad carries the keypad modifier and would match none of the branches
        // below if it were kept. Other combinations, such as Alt-Return, fall through to the base
        // class.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ShiftModifier) {
            insertPlainText(QStringLiteral("\n"));
            return;
        }
        if (modifiers == Qt::ControlModifier) {
            // A held key sends once. The return stands outside the check so that repeats are
            // swallowed and don't reach the editor as line breaks.
            if (!event->isAutoRepeat())
                Q_EMIT sendNowRequested();
            return;
        }
        if (modifiers == Qt::NoModifier) {
            if (!event->isAutoRepeat())
                Q_EMIT submitted();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ComposerField::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    Q_EMIT focusChanged(true);
}

void ComposerField::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    Q_EMIT focusChanged(false);
}

bool ComposerField::event(QEvent *event)
{
    // The field's own area, around the text's viewport: the rounded shape
    // with its outline. (The viewport clips whatever it paints itself.)
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the one-pixel outline on whole pixels, so it stays sharp
        // and inside the widget.
        const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setBrush(palette().color(QPalette::Base));
        painter.setPen(QPen(foreground(Foreground::quaternary, palette()), 1));
        painter.drawRoundedRect(shape, 18, 18);
        return true;
    }
    return QPlainTextEdit::event(event);
}

Composer::Composer(ConversationModel &conversation, Options options, QWidget *parent)
    : QWidget(parent)
    , m_conversation(conversation)
    , m_options(std::move(options))
    , m_row(new AttachmentRow(conversation, this))
    , m_field(new ComposerField(this))
{
    setObjectName(QStringLiteral("composer"));
    m_field->setPlaceholderText(m_options.placeholder);

    m_attach = iconButton(QStringLiteral("attachButton"), AppText::tr("Attach files"), QStringLiteral("paperclip"), 20,
        {28, 36}, this);
    m_attach->setToolTip(AppText::tr("Attach documents or images for Wenlo to read. You can also paste them."));
    m_send = iconButton(QStringLiteral("sendButton"), AppText::tr("Send"), QStringLiteral("arrow.up.circle.fill"), 26,
        {32, 36}, this);
    m_stop = iconButton(QStringLiteral("stopButton"), AppText::tr("Stop"), QStringLiteral("stop.circle.fill"), 26,
        {32, 36}, this);
    m_stop->setToolTip(AppText::tr("Stop Wenlo (Esc)"));
    setAccentForeground(m_send);

    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    outer->addWidget(new CenteredColumn(content, 760, this));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);
    column->addWidget(m_row);
    auto *line = new QHBoxLayout;
    line->setSpacing(8);
    line->addWidget(m_attach, 0, Qt::AlignBottom);
    // Bottom alignment keeps the buttons beside the last line as the field grows upwards.
    line->addWidget(m_field, 1, Qt::AlignBottom);
    line->addWidget(m_send, 0, Qt::AlignBottom);
    line->addWidget(m_stop, 0, Qt::AlignBottom);
    column->addLayout(line);

    connect(m_field, &ComposerField::submitted, this, [this] { send(false); });
    connect(m_field, &ComposerField::sendNowRequested, this, [this] { send(true); });
    connect(m_field, &QPlainTextEdit::textChanged, this, &Composer::refresh);
    connect(m_send, &QToolButton::clicked, this, [this] { send(false); });
    connect(m_stop, &QToolButton::clicked, this, [this] {
        if (m_options.stop)
            m_options.stop();
    });
    connect(m_attach, &QToolButton::clicked, this, &Composer::openChooser);
    connect(m_field, &ComposerField::focusChanged, this, [this](bool focused) {
        // Installed only for the time the field has the focus, so a paste made in another widget
        // isn't taken as an attachment.
        if (focused)
            m_paste.install(m_field, [this] { return paste(); });
        else
            m_paste.remove();
    });
    connect(&conversation, &ConversationModel::statusChanged, this, &Composer::refresh);
    connect(&conversation, &ConversationModel::attachmentsChanged, this, &Composer::refresh);
    connect(&conversation, &ConversationModel::conversationIDChanged, this, &Composer::focusIfIdle);
    // Recorded before connecting, so that the field is focused only when the transcript goes from
    // empty to filled or back, not on each change of its items.
    m_hadItems = !conversation.items().isEmpty();
    connect(&conversation, &ConversationModel::itemsChanged, this, [this] {
        const bool hasItems = !m_conversation.items().isEmpty();
        if (hasItems != m_hadItems) {
            m_hadItems = hasItems;
            focusIfIdle();
        }
    });
    refresh();
}

QString Composer::text() const
{
    return m_field->toPlainText();
}

void Composer::setText(const QString &text)
{
    // Setting equal text again would throw away the cursor position and the undo history. New text
    // puts the cursor at the start, hence the move to the end.
    if (text != m_field->toPlainText()) {
        m_field->setPlainText(text);
        m_field->moveCursor(QTextCursor::End);
    }
}

bool Composer::hasContent() const
{
    return !text().trimmed().isEmpty() || !m_conversation.attachments().isEmpty();
}

// Exactly one of the two buttons shows. While a reply runs and `continues` is set, an empty
// composer shows stop, and typing "hi" swaps it for an enabled send button that queues the
// message. Without `continues`, send stays in place but is disabled until the model can send
// again.
void Composer::refresh()
{
    const bool canSend = m_conversation.canSend();
    const bool content = hasContent();
    const bool showsSend = canSend || !m_options.continues || content;
    m_send->setVisible(showsSend);
    m_stop->setVisible(!showsSend);
    m_send->setEnabled(content && (canSend || m_options.continues));
    m_send->setToolTip(canSend ? AppText::tr("Send (↩)") : AppText::tr("Send when Wenlo is done (↩), or now (⌃↩)"));
}

void Composer::send(bool now)
{
    // Read before submitting, since submitting can itself start a reply and change the answer.
    const bool couldSend = m_conversation.canSend();
    if (!couldSend && !m_options.continues)
        return;
    const QString trimmed = text().trimmed();
    bool sent = false;
    if (m_options.onSend) {
        if (!trimmed.isEmpty() || !m_conversation.attachments().isEmpty()) {
            m_options.onSend(trimmed);
            sent = true;
        }
    } else {
        sent = m_conversation.submit(trimmed);
    }
    // The field is cleared only once the message is taken; refused text stays for another try.
    if (sent) {
        m_field->clear();
        // Only a reply that was already running is stopped. Without the second condition,
        // Ctrl-Return in an idle conversation would stop the reply it had just asked for.
        if (now && !couldSend)
            m_conversation.stop();
        return;
    }
    // Ctrl-Return with nothing new to send still cuts the running reply short if messages are
    // waiting behind it.
    if (now && !couldSend && !m_conversation.waiting().isEmpty())
        m_conversation.stop();
}

bool Composer::paste()
{
    const std::optional<PastedContent> content = readPastedContent(QGuiApplication::clipboard()->mimeData());
    if (!content)
        return false;
    // Image data from the clipboard has no file name, so it is given one here; copied files are
    // attached as files.
    if (content->isImage())
        m_conversation.attachData(content->png, AppText::tr("Pasted Image.png"));
    else
        m_conversation.attach(content->files);
    return true;
}

void Composer::openChooser()
{
    // The pointer is guarded and the dialog deletes itself on closing, so this becomes null again
    // by itself and at most one chooser is open.
    if (m_chooser)
        return;
    auto *chooser = new QFileDialog(window(), AppText::tr("Attach files"));
    chooser->setObjectName(QStringLiteral("attachChooser"));
    chooser->setFileMode(QFileDialog::ExistingFiles);
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(chooser, &QFileDialog::filesSelected, this, [this](const QStringList &files) {
        m_conversation.attach(files);
    });
    m_chooser = chooser;
    // Returns at once; the files arrive later through the signal, which a cancelled dialog doesn't
    // send.
    chooser->open();
}

// Leaves the focus alone while a reply runs, and altogether where `onSend` replaces the model.
void Composer::focusIfIdle()
{
    if (!m_options.onSend && m_conversation.canSend())
        m_field->setFocus();
}

void Composer::showEvent(QShowEvent *)
{
    m_field->setFocus();
}

void Composer::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), brandColor(BrandColor::surface, this));
}

} // namespace wenlo
