#include "Common/FormKeys.h"

#include <QAbstractButton>
#include <QApplication>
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

class ReturnPressesButton final : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button)
            return false;
        if (button->isEnabled())
            button->animateClick();
        event->accept();
        return true;
    }
};

} // namespace

void pressFocusedButtonOnReturn(QWidget *form)
{
    auto *filter = new ReturnPressesButton(form);
    for (QAbstractButton *button : form->findChildren<QAbstractButton *>())
        button->installEventFilter(filter);
}

QList<QWidget *> tabStops(const QWidget *scope)
{
    // Read from the whole window's order, as Tab walks it: a control moved
    // there may stand before its scope, and one that hands its focus to
    // another is no stop itself.
    QList<QWidget *> stops;
    const QWidget *window = scope->window();
    for (QWidget *widget = window->nextInFocusChain(); widget != window; widget = widget->nextInFocusChain())
        if (scope->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            stops.append(widget);
    return stops;
}

void placeTabStopsAfter(QWidget *after, const QList<QWidget *> &stops)
{
    for (QWidget *stop : stops) {
        QWidget::setTabOrder(after, stop);
        after = stop;
    }
}

} // namespace wenlo
