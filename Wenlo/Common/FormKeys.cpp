#include "Common/FormKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPointer>

namespace wenlo {

void commitTypedEdit(QWidget *scope)
{
    QWidget *focus = QApplication::focusWidget();
    if (!scope || !focus || (focus != scope && !scope->isAncestorOf(focus)))
        return;
    // Editors commit when the focus leaves them; it comes back at once.
    const QPointer<QWidget> held(focus);
    focus->clearFocus();
    if (held && held->isVisible() && held->isEnabled())
        held->setFocus(Qt::OtherFocusReason);
}

namespace {

class FocusedButtonOnReturn final : public QObject
{
public:
    explicit FocusedButtonOnReturn(QDialog *dialog) : QObject(dialog), m_dialog(dialog) { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_dialog || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(m_dialog->focusWidget());
        if (!button || !button->isVisible())
            return false;
        if (button->isEnabled())
            button->animateClick();
        event->accept();
        return true;
    }

private:
    QDialog *m_dialog;
};

} // namespace

void pressFocusedButtonOnReturn(QDialog *dialog)
{
    dialog->installEventFilter(new FocusedButtonOnReturn(dialog));
}

} // namespace wenlo
