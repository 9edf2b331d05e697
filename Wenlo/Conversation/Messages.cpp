/*
 * Draws the small widgets around a conversation: capsules for files, bubbles for text, the queued
 * messages and the busy line. The views nest: a queued message is drawn by UserMessage, which
 * builds its own chips and Bubble. AttachmentRow reloads itself when its model signals a change,
 * while WaitingMessages is handed a list and compares it with the last one. Both replace their
 * child views on an update, so pointers to those children must not be kept across one.
 */
#include "Messages.h"

#include "Common/AppText.h"
#include "Common/Brand.h"
#include "Common/PlainText.h"
#include "Common/Spinner.h"
#include "Common/Symbols.h"
#include "Entries/FieldValueView.h"
#include "WenloKit/Conversation/ConversationModel.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QMimeDatabase>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace wenlo {

// Works from the name alone and never opens the file. Only the last extension counts:
// "scan.old.png" is looked up as "x.png" and gives "photo", while a name without one is a "doc" at
// once.
QString attachmentSymbol(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix();
    if (suffix.isEmpty())
        return QStringLiteral("doc");
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(QStringLiteral("x.") + suffix);
    for (const QMimeType &type : types) {
        if (type.name().startsWith(u"image/"))
            return QStringLiteral("photo");
    }
    return QStringLiteral("doc");
}

// The phrases are matched with the spaces around them, so "4 pages from home" gives "globe" while
// "pages from home.pdf" goes on to attachmentSymbol and ends as "doc".
QString messageChipSymbol(const QString &name)
{
    // The entry under which a website reading lists the pages it sent, in
    // either language (one page reads "1 page from" and keeps its own symbol).
    if (name.contains(u" pages from ") || name.contains(u" sider fra "))
        return QStringLiteral("globe");
    return attachmentSymbol(name);
}

FileChip::FileChip(const QString &symbol, const QString &name, int maxTextWidth, bool removable, QWidget *parent)
    : QWidget(parent)
    , m_name(name)
    , m_symbol(symbol)
{
    setObjectName(QStringLiteral("fileChip"));
    // Set before the name is cut below: the cut is measured with the chip's own font metrics, and
    // the labels inherit this font.
    setFont(brandFont(TextStyle::caption));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(4);
    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("chipSymbol"));
    setToneSymbol(icon, symbol, 12, Foreground::secondary);
    row->addWidget(icon);
    auto *text = new QLabel(this);
    text->setTextFormat(Qt::PlainText);
    // Only the label holds the shortened name; m_name and the tooltip keep the whole. A cut in the
    // middle leaves the extension in sight.
    text->setText(fontMetrics().elidedText(name, Qt::ElideMiddle, maxTextWidth));
    text->setToolTip(plainToolTip(name));
    text->setObjectName(QStringLiteral("chipName"));
    row->addWidget(text);
    if (removable) {
        m_remove = new QToolButton(this);
        m_remove->setObjectName(QStringLiteral("removeAttachment"));
        m_remove->setAutoRaise(true);
        m_remove->setToolTip(AppText::tr("Remove"));
        m_remove->setAccessibleName(AppText::tr("Remove"));
        m_remove->setIconSize({12, 12});
        setToneSymbol(m_remove, QStringLiteral("xmark.circle.fill"), Foreground::secondary);
        m_remove->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
        connect(m_remove, &QToolButton::clicked, this, &FileChip::removeClicked);
        row->addWidget(m_remove);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FileChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(foreground(Foreground::quaternary, palette()));
    const QRectF r = QRectF(rect());
    painter.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

AttachmentChips::AttachmentChips(const QStringList &names, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("attachmentChips"));
    auto *flow = new FlowLayout(6, Qt::AlignRight, this);
    for (const QString &name : names)
        flow->addWidget(new FileChip(messageChipSymbol(name), name, 240 - 40, false, this));
}

QList<FileChip *> AttachmentChips::chips() const
{
    return findChildren<FileChip *>(QString(), Qt::FindDirectChildrenOnly);
}

AttachmentRow::AttachmentRow(ConversationModel &conversation, QWidget *parent)
    : QWidget(parent)
    , m_conversation(conversation)
    , m_flow(new FlowLayout(6, Qt::AlignLeft, this))
{
    setObjectName(QStringLiteral("attachmentRow"));
    connect(&conversation, &ConversationModel::attachmentsChanged, this, &AttachmentRow::refresh);
    // The signal tells only of later changes, so attachments already there are fetched by hand.
    refresh();
}

QList<FileChip *> AttachmentRow::chips() const
{
    return findChildren<FileChip *>(QString(), Qt::FindDirectChildrenOnly);
}

// Rebuilds the row from the model's list instead of patching it. A remove click only tells the
// model; the chips change when attachmentsChanged leads back here.
void AttachmentRow::refresh()
{
    m_flow->clear();
    for (const ConversationAttachment &attachment : m_conversation.attachments()) {
        auto *chip = new FileChip(attachmentSymbol(attachment.name), attachment.name, 200, true, this);
        // Copied, as the queued lambda runs after the loop's reference is gone. Unlike a position,
        // an id stays right when the list changes in between.
        const QUuid id = attachment.id;
        // Queued: the click's own button goes away with the chips.
        connect(chip, &FileChip::removeClicked, this, [this, id] { m_conversation.removeAttachment(id); },
            Qt::QueuedConnection);
        m_flow->addWidget(chip);
    }
    setVisible(!m_conversation.attachments().isEmpty());
    updateGeometry();
}

Bubble::Bubble(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("bubble"));
    m_label->setObjectName(QStringLiteral("bubbleText"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setText(text);
    m_label->setWordWrap(true);
    m_label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(m_label);
}

QSize Bubble::sizeHint() const
{
    int widest = 0;
    for (const QString &line : m_label->text().split(u'\n'))
        widest = qMax(widest, m_label->fontMetrics().horizontalAdvance(line));
    const int width = widest + 24 + 2;
    return {width, heightForWidth(width)};
}

// Mirrors the constructor's margins (12 + 12 across, 8 + 8 down), so a change there must be made
// here and in sizeHint() too. At 226 the label is asked for 202; the floor of 1 covers widths of
// 24 or less.
int Bubble::heightForWidth(int width) const
{
    return m_label->heightForWidth(qMax(1, width - 24)) + 16;
}

void Bubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCard(painter, QRectF(rect()), 14, palette());
}

// Either part may be missing: an empty text leaves bubble() null and an empty list leaves chips()
// null, so callers must check.
UserMessage::UserMessage(const QString &text, const QStringList &attachments, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("userMessage"));
    // Kept 80 points off the leading edge; short messages hug the trailing edge.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(80, 0, 0, 0);
    column->setSpacing(6);
    if (!attachments.isEmpty()) {
        m_chips = new AttachmentChips(attachments, this);
        column->addWidget(m_chips);
    }
    if (!text.isEmpty()) {
        m_bubble = new Bubble(text, this);
        // The stretch takes the spare width and so pushes the bubble to the trailing edge.
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(m_bubble);
        column->addLayout(row);
    }
}

QLabel *makeStopHint(QWidget *parent)
{
    auto *label = new QLabel(AppText::tr("Esc to stop"), parent);
    label->setObjectName(QStringLiteral("stopHint"));
    setForeground(label, Foreground::tertiary);
    return label;
}

WaitingMessages::WaitingMessages(QWidget *parent)
    : QWidget(parent)
    , m_list(new QWidget(this))
    , m_hint(new QLabel(this))
{
    setObjectName(QStringLiteral("waitingMessages"));
    setForeground(this, Foreground::secondary);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *list = new QVBoxLayout(m_list);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);
    column->addWidget(m_list);
    m_hint->setObjectName(QStringLiteral("waitingHint"));
    m_hint->setFont(brandFont(TextStyle::caption));
    setForeground(m_hint, Foreground::tertiary);
    column->addWidget(m_hint, 0, Qt::AlignRight);
}

// An equal list changes nothing, which keeps a text selection in a bubble alive. Otherwise the old
// views are deleted at once; Qt drops a deleted widget from its layout, so the new ones fill an
// empty column in list order.
void WaitingMessages::setMessages(const QList<WaitingMessage> &messages)
{
    if (messages == m_messages)
        return;
    m_messages = messages;
    qDeleteAll(m_list->findChildren<UserMessage *>(QString(), Qt::FindDirectChildrenOnly));
    for (const WaitingMessage &message : messages) {
        QStringList names;
        for (const ConversationAttachment &attachment : message.attachments)
            names.append(attachment.name);
        // A message with attachments but no text has no bubble to dim.
        auto *view = new UserMessage(message.text, names, m_list);
        // Dimmed: the bubble's text in the secondary colour.
        if (view->bubble())
            setForeground(view->bubble()->label(), Foreground::secondary);
        m_list->layout()->addWidget(view);
    }
    // Comes after m_messages is set, because hint() chooses its wording by that list's size.
    m_hint->setText(hint());
}

QString WaitingMessages::hint() const
{
    return m_messages.size() == 1 ? AppText::tr("Sends when Wenlo is done. ⌃↩ sends it now.")
                                  : AppText::tr("Send when Wenlo is done. ⌃↩ sends them now.");
}

ThinkingIndicator::ThinkingIndicator(QWidget *parent)
    : QWidget(parent)
    , m_hint(makeStopHint(this))
{
    setObjectName(QStringLiteral("thinkingIndicator"));
    setFont(brandFont(TextStyle::callout));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new MiniSpinner(14, this));
    auto *text = new QLabel(AppText::tr("Thinking…"), this);
    text->setObjectName(QStringLiteral("thinkingText"));
    setForeground(text, Foreground::secondary);
    row->addWidget(text);
    row->addWidget(m_hint);
    row->addStretch(1);
}

void ThinkingIndicator::setStoppable(bool stoppable)
{
    m_hint->setVisible(stoppable);
}

// Asks isHidden() rather than isVisible(), which is false as long as an ancestor is not shown and
// would lose what setStoppable() was told.
bool ThinkingIndicator::isStoppable() const
{
    return !m_hint->isHidden();
}

MiniSpinner::MiniSpinner(int size, QWidget *parent)
    : Spinner(parent)
    , m_size(size)
{
    setFixedSize(size, size);
}

void MiniSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is 2 wide and spreads 1 to each side of the path, so an inset of 1.5 keeps the
    // stroke inside: size 14 gives a circle 11 across, 13 with its stroke.
    const QRectF r = ring().adjusted(1.5, 1.5, -1.5, -1.5);
    QPen track(foreground(Foreground::quaternary, palette()), 2);
    painter.setPen(track);
    painter.drawEllipse(r);
    QPen arc(foreground(Foreground::secondary, palette()), 2, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(arc);
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // minus sign turns the arc clockwise as angle() grows: at 90 it starts at -1440, six o'clock.
    // It spans 100 degrees.
    painter.drawArc(r, int(-angle() * 16), 100 * 16);
}

} // namespace wenlo
