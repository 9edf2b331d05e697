// The one keyboard selection of the application's lists: where an arrow key
// lands, what a list opens on, and the scrolling column of selectable rows
// with real widgets offscreen.

#include "WidgetTesting.h"

#include "Common/ReviewRow.h"
#include "Common/SelectableList.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

using namespace wenlo;

using Ids = QList<int>;
using Pick = std::optional<int>;
using Index = std::optional<qsizetype>;

// QTest columns hold their values as QVariant, so these two optional types are declared as
// metatypes for addColumn and QFETCH to carry them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Pick)
Q_DECLARE_METATYPE(Index)

namespace {

// The number fills the first field and the rest stays zero, so different numbers give different
// ids. 0 would give the null QUuid, which is why the tests number their rows from 1.
QUuid uuid(int n)
{
    return QUuid(uint(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Counts the keys that reach it: what a list leaves to the rest of the window.
class KeyWitness : public QWidget
{
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        event->ignore();
    }
};

// A column over a selection held here, inside a window that sees the keys
// the column does not take.
struct Column {
    explicit Column(bool opensFirst)
    {
        auto *layout = new QVBoxLayout(&window);
        // Both callbacks capture this, so a Column must stay where it was built; a copy or a move
        // would leave them pointing at the old object.
        column = new SelectableColumn([this] { return selection; },
            [this](std::optional<QUuid> id) {
                // The value is stored before selectionChanged, so a column that reads the
                // selection back through the first callback sees the new one.
                selection = id;
                ++writes;
                column->selectionChanged();
            },
            opensFirst, &window);
        column->setEmptyText(QStringLiteral("Nothing waiting"));
        layout->addWidget(column);
        window.resize(320, 400);
        // isVisible is true only when all the ancestors are shown too, so the visibility checks
        // depend on this.
        window.show();
    }

    // Replaces the whole set of rows, in the order of the numbers. An empty list is valid and
    // leaves the column with no rows.
    void fill(const QList<int> &numbers, bool privateRows = false)
    {
        column->beginRows();
        for (int n : numbers)
            column->addRow(uuid(n), new ReviewRow(QStringLiteral("Row %1").arg(n), {}, privateRows, 1),
                QStringLiteral("Help %1").arg(n));
        column->endRows();
    }

    // Sends the key as the window would and says whether the column took it.
    bool press(Qt::Key key)
    {
        // A key event that a widget ignores is passed on by Qt to its parent, here the window,
        // which counts it. An unchanged count therefore means the column accepted the key. The
        // event is sent straight to the column, so no keyboard focus is needed.
        const int before = window.keys;
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(column, &event);
        return window.keys == before;
    }

    // Parent of the column, which it deletes along with itself; the pointer below needs no delete.
    KeyWitness window;
    SelectableColumn *column;
    std::optional<QUuid> selection;
    // Counts calls of the writing callback, even those that repeat the same value. A test that
    // assigns selection directly leaves it alone.
    int writes = 0;
};

} // namespace

// QtTest runs a slot once for each row of the _data slot of the same name. The two table-driven
// tests check plain functions without widgets; the others each build their own Column, so no
// selection carries over from one test to the next.
class TestSelectableList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { test::settleEvents(); }

    void arrowTarget_data()
    {
        QTest::addColumn<Ids>("ids");
        QTest::addColumn<Pick>("selected");
        QTest::addColumn<int>("step");
        QTest::addColumn<Index>("target");
        const Ids three {1, 2, 3};
        QTest::newRow("empty list: not the list's key") << Ids {} << Pick(1) << 1 << Index();
        QTest::newRow("nothing selected, down: first") << three << Pick() << 1 << Index(0);
        QTest::newRow("nothing selected, up: first") << three << Pick() << -1 << Index(0);
        // 9 is not among the ids, so it counts as no selection: even a step of -1 gives index 0.
        QTest::newRow("selection left the list: first") << three << Pick(9) << -1 << Index(0);
        QTest::newRow("down from the middle") << three << Pick(2) << 1 << Index(2);
        QTest::newRow("up from the middle") << three << Pick(2) << -1 << Index(0);
        // Index 2 plus 1 would be 3, past the end, so the target is held at 2. It is still a
        // value, unlike the empty one for an empty list, so the key counts as the list's own.
        QTest::newRow("down on the last stays") << three << Pick(3) << 1 << Index(2);
        QTest::newRow("up on the first stays") << three << Pick(1) << -1 << Index(0);
        // Id 1 stands at indexes 0 and 2. Counting from the first gives 0 + 1 = 1; counting from
        // the last would give 3.
        QTest::newRow("listed twice: from the first") << Ids {1, 2, 1, 3} << Pick(1) << 1 << Index(1);
    }

    void arrowTarget()
    {
        QFETCH(Ids, ids);
        QFETCH(Pick, selected);
        QFETCH(int, step);
        QFETCH(Index, target);
        // The slot hides the function of the same name, so the namespace has to be spelled out.
        QCOMPARE(wenlo::arrowTarget(ids, selected, step), target);
    }

    void openingSelection_data()
    {
        QTest::addColumn<Ids>("ids");
        QTest::addColumn<Pick>("selected");
        QTest::addColumn<Pick>("opened");
        QTest::newRow("nothing selected: first") << Ids {4, 5} << Pick() << Pick(4);
        QTest::newRow("selection left: first") << Ids {4, 5} << Pick(9) << Pick(4);
        // The result is an id and not an index: 4 has moved from the front to index 1 and is kept
        // all the same.
        QTest::newRow("reordered, still listed: kept") << Ids {5, 4} << Pick(4) << Pick(4);
        QTest::newRow("emptied: none") << Ids {} << Pick(4) << Pick();
        QTest::newRow("empty, nothing selected: none") << Ids {} << Pick() << Pick();
    }

    void openingSelection()
    {
        QFETCH(Ids, ids);
        QFETCH(Pick, selected);
        QFETCH(Pick, opened);
        QCOMPARE(wenlo::openingSelection(ids, selected), opened);
    }

    void clickSelectsAndMarksTheRow()
    {
        Column f(false);
        f.fill({1, 2, 3});
        QTRY_COMPARE(f.column->rows().size(), 3);
        SelectableRow *second = f.column->row(uuid(2));
        // The click lands on the title's label: the row takes it all the same.
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, second->height() / 2));
        QCOMPARE(f.selection, std::optional(uuid(2)));
        // The mark follows from the selectionChanged call made in the writing callback, not from
        // the test.
        QVERIFY(second->isSelected());
        QVERIFY(!f.column->row(uuid(1))->isSelected());
        QCOMPARE(second->toolTip(), QStringLiteral("Help 2"));
        // A click on the selected row writes nothing more.
        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(f.writes, 1);
        test::screenshot(f.window, QStringLiteral("selectable-column"));
    }

    void arrowsMoveAndAreConsumedAtTheEnds()
    {
        Column f(false);
        f.fill({1, 2, 3});
        QVERIFY(f.press(Qt::Key_Down));
        QCOMPARE(f.selection, std::optional(uuid(1)));
        // The selection is already on the first row: the key moves nothing, yet it must not reach
        // the window.
        QVERIFY(f.press(Qt::Key_Up));
        QCOMPARE(f.selection, std::optional(uuid(1)));
        QVERIFY(f.press(Qt::Key_Down));
        QVERIFY(f.press(Qt::Key_Down));
        QCOMPARE(f.selection, std::optional(uuid(3)));
        QVERIFY(f.column->row(uuid(3))->isSelected());
        // Two steps down led from row 1 to row 3, the last. One more must be taken without calling
        // the writing callback again.
        const int writes = f.writes;
        QVERIFY(f.press(Qt::Key_Down));
        QCOMPARE(f.selection, std::optional(uuid(3)));
        QCOMPARE(f.writes, writes);
    }

    void emptyListLeavesTheArrowsToTheWindow()
    {
        Column f(true);
        f.fill({});
        QVERIFY(!f.press(Qt::Key_Down));
        QVERIFY(!f.press(Qt::Key_Up));
        QVERIFY(!f.selection);
        QVERIFY(f.column->emptyLabel()->isVisible());
    }

    void opensFirstFollowsTheRows()
    {
        Column f(true);
        f.fill({1, 2, 3});
        QTRY_COMPARE(f.selection, std::optional(uuid(1)));
        f.column->list()->step(1);
        QCOMPARE(f.selection, std::optional(uuid(2)));
        // Reordered with the selection still there: it stays.
        f.fill({3, 2, 1});
        // The expected value already holds before the refill, so a retrying compare would pass at
        // once and miss a late change. Events are settled first, then compared once.
        test::settleEvents();
        QCOMPARE(f.selection, std::optional(uuid(2)));
        // The selected row leaves: the first remaining one opens.
        f.fill({3, 1});
        QTRY_COMPARE(f.selection, std::optional(uuid(3)));
        QVERIFY(f.column->row(uuid(3))->isSelected());
        // Emptied: none, and the quiet text shows.
        f.fill({});
        QTRY_VERIFY(!f.selection);
        QVERIFY(f.column->emptyLabel()->isVisible());
        // A row arriving in the empty list opens at once.
        f.fill({7});
        QTRY_COMPARE(f.selection, std::optional(uuid(7)));
        QVERIFY(!f.column->emptyLabel()->isVisible());
    }

    void withoutOpensFirstNothingIsChosenForTheUser()
    {
        Column f(false);
        f.fill({1, 2});
        test::settleEvents();
        QVERIFY(!f.selection);
        // Set behind the column's back, so writes stays 0. The next fill drops row 2, and the
        // selection must still name it.
        f.selection = uuid(2);
        f.fill({1});
        test::settleEvents();
        QCOMPARE(f.selection, std::optional(uuid(2)));
        QCOMPARE(f.writes, 0);
    }

    void rowsBuiltAnewReplaceTheOldAtOnce()
    {
        Column f(false);
        f.fill({1, 2, 3});
        // The old rows have to be on screen first; otherwise finding them hidden below would prove
        // nothing.
        QTRY_VERIFY(f.column->row(uuid(1))->isVisible());
        f.fill({4});
        // The old rows go on a later turn; none of them may show meanwhile.
        const QList<SelectableRow *> rows = f.column->rows();
        QCOMPARE(rows.size(), 1);
        // findChildren also returns old rows that still await deletion, while rows() lists only
        // the current ones. No events are processed after the fill, so this looks at the moment in
        // between.
        for (const SelectableRow *row : f.column->findChildren<SelectableRow *>())
            QVERIFY(rows.contains(row) || !row->isVisible());
    }

    void lockKeepsItsOwnHelpInsideTheRow()
    {
        Column f(false);
        f.fill({1}, true);
        SelectableRow *row = f.column->row(uuid(1));
        // The positions below are taken from the laid-out geometry, so the row must be showing
        // first.
        QTRY_VERIFY(row->isVisible());
        auto *row1 = qobject_cast<ReviewRow *>(row->content());
        QVERIFY(row1 && row1->lockLabel());
        QLabel *lock = row1->lockLabel();
        // The event goes to the row and not to the label, so the label's centre is converted to
        // the row's coordinates.
        const QPoint onLock = lock->mapTo(row, lock->rect().center());
        QHelpEvent help(QEvent::ToolTip, onLock, row->mapToGlobal(onLock));
        QApplication::sendEvent(row, &help);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Only you can see this"));
        // Clears the lock's text before the row's own help is asked for.
        QToolTip::hideText();
        const QPoint onTitle(12, row->height() / 2);
        QHelpEvent rowHelp(QEvent::ToolTip, onTitle, row->mapToGlobal(onTitle));
        QApplication::sendEvent(row, &rowHelp);
        QTRY_COMPARE(QToolTip::text(), QStringLiteral("Help 1"));
        QToolTip::hideText();
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
WENLO_WIDGET_TEST_MAIN(TestSelectableList)
#include "tst_selectable_list.moc"
