#pragma once

// The application's message boxes and confirmations: every text in them is
// plain text and opens no link (names in them come from the server), and
// their buttons are the brand's, without stock icons. A destructive action
// reads as one, and Cancel is never drawn as the prominent choice.

#include <QMessageBox>
#include <QPushButton>

namespace wenlo {

enum class ButtonTone {
    plain, // bordered, never prominent, even while it is the default
    accent, // the prominent choice
    destructive, // bordered, its title in the red of destructive actions
};

// The red of destructive actions and errors in the appearance of `palette`.
QColor destructiveColor(const QPalette &palette);

// A push button drawn in one tone whatever its focus or default state.
class ToneButton : public QPushButton
{
    Q_OBJECT
public:
    ToneButton(const QString &text, ButtonTone tone, QWidget *parent = nullptr);
    ButtonTone tone() const { return m_tone; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    ButtonTone m_tone;
};

// A window-modal box, deleted when it closes, showing `title` and the
// smaller `message` (either may be empty) as plain text. Add its buttons
// with addBoxButton.
QMessageBox *makeMessageBox(const QString &objectName, const QString &title, const QString &message,
    QWidget *parent);
// Replaces the smaller message of a box made by makeMessageBox, plain text.
void setBoxMessage(QMessageBox *box, const QString &message);
// Gives the smaller message of a box made by makeMessageBox at least `width`:
// the box is otherwise as wide as its title, and a message of a sentence or
// two wraps into a narrow column.
void setBoxMessageWidth(QMessageBox *box, int width = 360);
QPushButton *addBoxButton(QMessageBox *box, const QString &title, QMessageBox::ButtonRole role, ButtonTone tone,
    const QString &objectName = {});

// A question before an action: the action's button and Cancel. A
// destructive action leaves Return and the focus to Cancel; any other
// action is the accent and takes Return. Escape cancels.
struct Confirmation
{
    QMessageBox *box;
    QPushButton *action;
    QPushButton *cancel;
};
Confirmation makeConfirmation(const QString &objectName, const QString &title, const QString &message,
    const QString &action, ButtonTone tone, QWidget *parent);

} // namespace wenlo
