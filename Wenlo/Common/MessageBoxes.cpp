/*
 * Builds window-modal message boxes whose texts stay plain and whose buttons keep a fixed look.
 * makeConfirmation takes its box from makeMessageBox and its two buttons from addBoxButton, then
 * settles which of them Return and Escape reach. Qt goes on tracking a default button for the
 * keyboard while ToneButton paints by its tone, so the two may differ. The box owns its buttons
 * and deletes itself on close, so pointers to any of them end with it.
 */
#include "MessageBoxes.h"

#include "Common/AppText.h"
#include "Common/Brand.h"

#include <QLabel>
#include <QStyleOption>
#include <QStylePainter>

namespace wenlo {

namespace {

// The box's own labels read rich text and open links by default; the
// smaller one ignores the box's text format.
void keepPlain(QMessageBox *box)
{
    for (QLabel *label : box->findChildren<QLabel *>()) {
        // A label with a pixmap holds an icon, not text, and is left as it is.
        if (!label->pixmap().isNull())
            continue;
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
        Qt::TextInteractionFlags flags = label->textInteractionFlags();
        flags.setFlag(Qt::LinksAccessibleByMouse, false);
        flags.setFlag(Qt::LinksAccessibleByKeyboard, false);
        label->setTextInteractionFlags(flags);
    }
}

} // namespace

QColor destructiveColor(const QPalette &palette)
{
    return isDark(palette) ? QColor(0xFF, 0x5A, 0x52) : QColor(0xC8, 0x1E, 0x1E);
}

ToneButton::ToneButton(const QString &text, ButtonTone tone, QWidget *parent) : QPushButton(text, parent), m_tone(tone)
{
}

void ToneButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    // This copies the button's real state, default flag included, so the tone has to be applied
    // after it.
    initStyleOption(&option);
    // The style draws the default button as the prominent one; a dialog
    // makes whichever button has the focus its default.
    if (m_tone == ButtonTone::accent)
        option.features |= QStyleOptionButton::DefaultButton;
    else
        option.features &= ~QStyleOptionButton::DefaultButton;
    if (m_tone == ButtonTone::destructive) {
        const QColor red = destructiveColor(option.palette);
        // Disabled is left out, so a disabled destructive button keeps the style's dimmed title.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            option.palette.setColor(group, QPalette::ButtonText, red);
    }
    painter.drawControl(QStyle::CE_PushButton, option);
}

QMessageBox *makeMessageBox(const QString &objectName, const QString &title, const QString &message,
    QWidget *parent)
{
    auto *box = new QMessageBox(parent);
    box->setObjectName(objectName);
    box->setWindowTitle(title);
    box->setTextFormat(Qt::PlainText);
    box->setText(title);
    box->setIcon(QMessageBox::NoIcon);
    // The question stands above its explanation, as a sheet's title does.
    if (auto *heading = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        heading->setFont(brandFont(TextStyle::headline));
    setBoxMessage(box, message);
    box->setWindowModality(Qt::WindowModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    return box;
}

void setBoxMessage(QMessageBox *box, const QString &message)
{
    // QMessageBox drops the smaller label for an empty message and creates a new one, with Qt's
    // defaults, for the next text. The labels are therefore made plain after each change, not once
    // per box.
    box->setInformativeText(message);
    keepPlain(box);
}

void setBoxMessageWidth(QMessageBox *box, int width)
{
    // A box with an empty message has no such label and the width is lost, so set the message
    // first.
    if (auto *message = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        message->setMinimumWidth(width);
}

QPushButton *addBoxButton(QMessageBox *box, const QString &title, QMessageBox::ButtonRole role, ButtonTone tone,
    const QString &objectName)
{
    auto *button = new ToneButton(title, tone, box);
    button->setObjectName(objectName);
    box->addButton(button, role);
    return button;
}

Confirmation makeConfirmation(const QString &objectName, const QString &title, const QString &message,
    const QString &action, ButtonTone tone, QWidget *parent)
{
    QMessageBox *box = makeMessageBox(objectName, title, message, parent);
    const bool destructive = tone == ButtonTone::destructive;
    QPushButton *go = addBoxButton(box, action, destructive ? QMessageBox::DestructiveRole : QMessageBox::AcceptRole,
        tone, QStringLiteral("confirmAction"));
    QPushButton *cancel =
        addBoxButton(box, AppText::tr("Cancel"), QMessageBox::RejectRole, ButtonTone::plain, QStringLiteral("confirmCancel"));
    // Cancel can be the default without looking prominent: its plain tone clears the default look
    // in paintEvent.
    box->setDefaultButton(destructive ? cancel : go);
    box->setEscapeButton(cancel);
    return {box, go, cancel};
}

} // namespace wenlo
