#pragma once

// What the widget tests share: an application with the brand fonts and a
// fixed palette, animations off, and screenshots of shown windows.

#include "TestSupport.h"

#include <QApplication>
#include <QEvent>
#include <QString>
#include <QWidget>

#include <map>

namespace wenlo::test {

// Sets up the application for a widget test: fonts, light palette,
// animations off, English texts.
void prepareWidgets();

// Shows `widget` at `size` (when given), lets it lay out and paint, and
// saves a PNG named `name` in the screenshots folder. Returns the path.
// Fails the test when the window shows what an eye would catch (see
// visibleFaults); the image is saved either way, to look at.
QString screenshot(QWidget &widget, const QString &name, QSize size = {});

// What an eye finds wrong in a shown window, one line each: a wrapped label
// shorter than its text at its width, a child running past its parent's
// right edge (a scrolled content only where it cannot scroll sideways), a
// text cut with an ellipsis where the whole would fit, a scroll bar with
// nothing to scroll.
QStringList visibleFaults(const QWidget &window);

// Buttons that show less of their text than they have: narrower than they
// ask to be, their text not shortened with an ellipsis, so it is cut. A text
// link shortens its own, which is a cut too where it could wrap instead: on
// a line of its own, or lower than its wrapped lines.
QStringList cutButtons(const QWidget &window);

// The horizontal lines `widget` draws itself (without its children) across
// the column at `x`, inside its top and bottom `inset`: its dividers.
int drawnLines(QWidget &widget, int x, int inset = 4);

// The font asks for fixed pitch: by the system's fixed family, a typewriter
// style hint or fixed pitch; never what the machine's fonts resolve it to.
bool asksForFixedPitch(const QFont &font);

// Counts, while it lives, the events of the given types that reach the main
// thread's objects, by type and receiver: what wakes the program.
class EventCounter final : public QObject
{
public:
    explicit EventCounter(QList<QEvent::Type> types);
    ~EventCounter() override;
    int total() const { return m_total; }
    // One line per type and receiver (its class, in its nearest named
    // object), with its count.
    QString report() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QEvent::Type> m_types;
    int m_total = 0;
    std::map<QString, int> m_byReceiver;
};

// Lets the event loop finish what destroyed objects left behind (timers a
// cancel fired, deferred deletes), so tasks end before the test does.
void settleEvents();

// The first child of `parent` with that object name and type; fails the
// test when there is none.
template <class T = QWidget>
T *child(const QObject &parent, const char *objectName)
{
    T *found = parent.findChild<T *>(QString::fromLatin1(objectName));
    if (!found)
        qWarning("No child named %s", objectName);
    return found;
}

} // namespace wenlo::test

// A widget test's main: a QApplication, English (United States).
#define WENLO_WIDGET_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        QApplication app(argc, argv);                                                              \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));                    \
        wenlo::test::prepareWidgets();                                                             \
        TestClass test;                                                                            \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

class QMenu;

namespace wenlo::test {

// Clicks the item of `menu` whose object name or text is `item` as soon as
// the menu is open, at the item's place and through the menu's own mouse
// handling, which QAction::trigger() skips. Call it before the menu opens:
// a button that holds its menu runs it in an event loop of its own, which
// the click ends. Fails the test when what the item ran deleted the menu
// before the menu was done with the click.
void clickWhenOpen(QMenu *menu, const QString &item);

} // namespace wenlo::test
