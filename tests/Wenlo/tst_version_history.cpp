/*
 * Checks what a HistoryView shows for an entry's versions: their order, badges, field changes,
 * notes and failures. A test starts a signed-in app over sample data, hands the view an entity and
 * its type, and waits for the versions to load before reading anything. The helpers then turn rows
 * into plain numbers and strings that can be compared in one step. Rows exist only after a load,
 * so a wait comes before any row is looked up. A reload is caused by handing the view a changed
 * entity, not by changing the sample.
 */
#include "AppFixture.h"
#include "EntrySeed.h"
#include "TaskTesting.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/EmptyStates.h"
#include "Conversation/Cards.h"
#include "Entries/FieldChangeView.h"
#include "Entries/HistoryView.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>

using namespace wenlo;

namespace {

struct Seeded : test::AppFixture {
    Seeded()
    {
        seed = test::seedEntries(*sample);
        test::awaited(app->launch());
        QTRY_VERIFY(app->phase().isSignedIn());
    }

    // Hands out a copy, so a test can alter the entity's version or flags without touching what
    // the sample holds. An unknown id gives a default entity and a warning, not a failure.
    Entity stored(const QUuid &id) const
    {
        for (const Entity &entity : sample->storedEntities())
            if (entity.id == id)
                return entity;
        qWarning("no stored entry");
        return {};
    }

    std::optional<EntityType> account() const { return app->entityType(QStringLiteral("account")); }

    // An account entry with these versions, newest first; its current
    // version is the highest approved one.
    Entity insert(QList<Version> versions)
    {
        Entity entity = test::seedEntry(QStringLiteral("account"), QStringLiteral("Versioned"), {}, 10, std::nullopt);
        // The first approved version in the list wins, because the number is set only while it is
        // still empty. That is why the list must run newest first: approved 3, rejected 2,
        // approved 1 gives 3, while pending 2, approved 1 gives 1.
        for (const Version &version : versions)
            if (version.state == VersionState::approved && !entity.version)
                entity.version = version.number;
        // The entity goes in after its version is settled, so the stored entry and the returned
        // one agree.
        sample->insertEntity(entity, versions);
        return entity;
    }

    test::EntrySeed seed;
};

// The history at the inspector's width, shown.
struct ShownHistory {
    ShownHistory(Environment env, Entity entity, std::optional<EntityType> type)
        : view(std::move(env), std::move(entity), std::move(type))
    {
        view.resize(320, 760);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view))
            qWarning("the history never showed");
    }
    // Tests declare this after their Seeded, so the view is destroyed before the app whose
    // environment it uses.
    HistoryView view;
};

// The creation time follows the number, so a higher version is also a later one: version 1 is nine
// days old and version 3 seven. Each call makes a new id.
Version version(qint64 number, VersionState state, FieldValues fields, QString reviewNote = {})
{
    Version v;
    v.id = QUuid::createUuid();
    v.number = number;
    v.state = state;
    v.fields = std::move(fields);
    v.reviewNote = std::move(reviewNote);
    v.createdAt = QDateTime::currentDateTimeUtc().addDays(-10 + number);
    return v;
}

FieldValues text(const char *key, const char *value)
{
    return {{QString::fromLatin1(key), FieldValue::text(QString::fromUtf8(value))}};
}

// Keeps the view's own row order. The list is empty while there are no rows, so a QTRY_COMPARE on
// it also serves as the wait for the load.
QList<qint64> numbers(const HistoryView &view)
{
    QList<qint64> shown;
    for (const VersionRow *row : view.rows())
        shown << row->version().number;
    return shown;
}

// Gives one string per row, empty where the row has no badge text, so positions match those of
// numbers().
QStringList badges(const HistoryView &view)
{
    QStringList shown;
    for (const VersionRow *row : view.rows())
        shown << row->label()->badgeText();
    return shown;
}

// The opened row's changes as "label: badge", in order.
QStringList changesOf(VersionRow *row)
{
    // Opening has to come first, since changes() is null on a row that was never opened. The row
    // stays open afterwards.
    row->setOpen(true);
    QStringList shown;
    for (const FieldChangeView *change : row->changes()->findChildren<FieldChangeView *>())
        shown << change->change().definition.label + QStringLiteral(": ") + change->badge()->text();
    return shown;
}

// Gives null for a number that has no row. Callers use the result unchecked, so they confirm the
// numbers first, and they look a row up again after a reload instead of keeping the pointer.
VersionRow *rowOf(const HistoryView &view, qint64 number)
{
    for (VersionRow *row : view.rows())
        if (row->version().number == number)
            return row;
    return nullptr;
}

// The object name of the stack's current page tells the states apart: historyLoading, historyList
// or historyError.
QWidget *shownPage(const HistoryView &view)
{
    return view.findChild<QStackedWidget *>()->currentWidget();
}

} // namespace

// Each test builds its own Seeded, so signing out or inserting entries in one does not reach the
// next.
class TestVersionHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every test and every data row, when the test's own view and app are already gone.
    void cleanup() { test::settleEvents(); }

    void newestFirstEachAgainstTheLastApprovedBefore()
    {
        Seeded f;
        ShownHistory shown(f.environment(), f.stored(f.seed.changed), f.account());
        HistoryView &view = shown.view;
        // The comparisons below look only once, so the load must have ended before them.
        QTRY_VERIFY(!view.isLoading());
        QCOMPARE(shownPage(view)->objectName(), QStringLiteral("historyList"));
        QCOMPARE(numbers(view), QList<qint64>({3, 2, 1}));
        // Version 1 is approved but no longer current, which earns no badge.
        QCOMPARE(badges(view), QStringList({QStringLiteral("Pending"), QStringLiteral("Current"), QString()}));
        QCOMPARE(rowOf(view, 3)->label()->badge()->palette().color(QPalette::WindowText), systemOrange());
        QCOMPARE(rowOf(view, 2)->label()->badge()->foregroundRole(), QPalette::Link);
        // Closed at first.
        QVERIFY(!rowOf(view, 3)->changes());
        // Version 3 is compared with version 2, and version 2 with version 1, so Seats can count
        // as changed in both.
        QCOMPARE(changesOf(rowOf(view, 3)), QStringList({QStringLiteral("Seats: Changed")}));
        QCOMPARE(changesOf(rowOf(view, 2)),
            QStringList({QStringLiteral("Summary: Changed"), QStringLiteral("Seats: Changed"),
                QStringLiteral("Phone: New")}));
        // The first version shows every filled field as new.
        const QStringList first = changesOf(rowOf(view, 1));
        // Ten is the number of fields the seed fills in version 1. Filling another one there
        // changes this count.
        QCOMPARE(first.size(), 10);
        QVERIFY(std::all_of(first.cbegin(), first.cend(), [](const QString &c) { return c.endsWith(u": New"); }));
        // The change notes, as written.
        QCOMPARE(rowOf(view, 2)->findChild<QLabel *>(QStringLiteral("changeNote"))->text(),
            QStringLiteral("Added contacts and phrasing"));
        QVERIFY(!rowOf(view, 1)->findChild<QLabel *>(QStringLiteral("changeNote")));

        // Leaves only row 2 open for the screenshots, since changesOf() opened all three.
        rowOf(view, 1)->setOpen(false);
        rowOf(view, 3)->setOpen(false);
        test::screenshot(view, QStringLiteral("history-opened"));
        applyAppearance(Appearance::dark);
        test::screenshot(view, QStringLiteral("history-opened-dark"));
        // The appearance belongs to the whole application, and cleanup() does not reset it, so
        // later tests would otherwise run dark.
        applyAppearance(Appearance::light);
    }

    void rejectedAndPendingVersionsArePassedOver()
    {
        Seeded f;
        const Entity entity = f.insert({
            version(3, VersionState::approved, text("summary", "Third")),
            version(2, VersionState::rejected, text("summary", "Second"), QStringLiteral("Not what we sell.")),
            version(1, VersionState::approved, text("summary", "First")),
        });
        ShownHistory shown(f.environment(), entity, f.account());
        HistoryView &view = shown.view;
        QTRY_COMPARE(numbers(view), QList<qint64>({3, 2, 1}));
        QCOMPARE(badges(view), QStringList({QStringLiteral("Current"), QStringLiteral("Rejected"), QString()}));
        QCOMPARE(rowOf(view, 2)->label()->badge()->foregroundRole(), foregroundRole(Foreground::secondary));
        // Version 3 against version 1: the rejected one in between counts for nothing.
        rowOf(view, 3)->setOpen(true);
        const QList<FieldChangeView *> third = rowOf(view, 3)->changes()->findChildren<FieldChangeView *>();
        // Each version here has just a summary, so there is one change. Its old value tells which
        // version it was compared with: "First" means version 1, "Second" would mean the rejected
        // one.
        QCOMPARE(third.size(), 1);
        QCOMPARE(third.first()->change().before, FieldValue::text(QStringLiteral("First")));
        // The rejected one against version 1, with its review note.
        QCOMPARE(changesOf(rowOf(view, 2)), QStringList({QStringLiteral("Summary: Changed")}));
        QCOMPARE(rowOf(view, 2)->findChild<QLabel *>(QStringLiteral("reviewNoteText"))->text(),
            QStringLiteral("Not what we sell."));
    }

    void baselines_data()
    {
        // The first column becomes approved version 1, the second pending version 2, and the third
        // is what opening row 2 must list.
        QTest::addColumn<FieldValues>("before");
        QTest::addColumn<FieldValues>("after");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("equal values") << text("summary", "Same") << text("summary", "Same") << QStringList();
        // Neither text is blank, so this is a change and not an addition, and the trailing space
        // is not trimmed away before comparing.
        QTest::newRow("surrounding spaces are a change")
            << text("summary", "Same") << text("summary", "Same ") << QStringList {QStringLiteral("Summary: Changed")};
        // Text made only of white space counts as no value, so filling it in reads as New, not
        // Changed. The next row is the same rule the other way round.
        QTest::newRow("from blank to text is new")
            << text("segment", " \n ") << text("segment", "Enterprise") << QStringList {QStringLiteral("Segment: New")};
        QTest::newRow("to blank is removed")
            << text("segment", "Enterprise") << text("segment", "  ") << QStringList {QStringLiteral("Segment: Removed")};
    }

    void baselines()
    {
        QFETCH(FieldValues, before);
        QFETCH(FieldValues, after);
        QFETCH(QStringList, expected);
        Seeded f;
        const Entity entity = f.insert({
            version(2, VersionState::pending, after, QStringLiteral("Checked twice.")),
            version(1, VersionState::approved, before),
        });
        ShownHistory shown(f.environment(), entity, f.account());
        QTRY_COMPARE(numbers(shown.view), QList<qint64>({2, 1}));
        VersionRow *row = rowOf(shown.view, 2);
        QCOMPARE(changesOf(row), expected);
        auto *none = row->findChild<QLabel *>(QStringLiteral("noContentChanges"));
        // The label must be there exactly when no change is expected, so of these rows only the
        // one with equal values has it.
        QCOMPARE(bool(none), expected.isEmpty());
        if (none)
            QCOMPARE(none->text(), QStringLiteral("No content changes."));
        // The review note shows beneath, whatever changed.
        QVERIFY(row->findChild<QWidget *>(QStringLiteral("reviewNote")));
    }

    // With no approved version before it, the pending one is compared with nothing, and both of
    // its fields read as New.
    void waitingForItsFirstApproval()
    {
        Seeded f;
        ShownHistory shown(f.environment(), f.stored(f.seed.firstApproval), f.account());
        QTRY_COMPARE(numbers(shown.view), QList<qint64>({1}));
        QCOMPARE(badges(shown.view), QStringList({QStringLiteral("Pending")}));
        QCOMPARE(changesOf(rowOf(shown.view, 1)),
            QStringList({QStringLiteral("Segment: New"), QStringLiteral("Summary: New")}));
    }

    void aLongChangeNoteShowsTwoLines()
    {
        Seeded f;
        Version five = version(1, VersionState::approved, text("summary", "One"));
        five.changeNote = QStringLiteral("First line\nSecond line\nThird line\nFourth line\nFifth line");
        const Entity entity = f.insert({five});
        ShownHistory shown(f.environment(), entity, f.account());
        QTRY_COMPARE(numbers(shown.view), QList<qint64>({1}));
        auto *note = rowOf(shown.view, 1)->findChild<QLabel *>(QStringLiteral("changeNote"));
        // The label's text itself is cut, perhaps only once it is laid out, hence the wait.
        // Comparing just the start leaves room for whatever follows the second line.
        QTRY_VERIFY(note->text().startsWith(QStringLiteral("First line\nSecond line")));
        QVERIFY(!note->text().contains(u"Third"));
    }

    // Numbers and badges come from the versions alone, but field changes need the type's
    // definitions.
    void withoutItsTypeRowsOpenToNothing()
    {
        Seeded f;
        ShownHistory shown(f.environment(), f.stored(f.seed.changed), std::nullopt);
        QTRY_COMPARE(numbers(shown.view), QList<qint64>({3, 2, 1}));
        QCOMPARE(badges(shown.view), QStringList({QStringLiteral("Pending"), QStringLiteral("Current"), QString()}));
        VersionRow *row = rowOf(shown.view, 3);
        QVERIFY(changesOf(row).isEmpty());
        // Saying that nothing changed would be a claim the row cannot make without the type.
        QVERIFY(!row->findChild<QLabel *>(QStringLiteral("noContentChanges")));
    }

    void failuresShowUntilALoadSucceeds()
    {
        Seeded f;
        // This entry is never inserted into the sample, so loading its history ends in notFound.
        Entity missing = test::seedEntry(QStringLiteral("account"), QStringLiteral("Gone"), {}, 1);
        // Built directly and not through ShownHistory, which would show the view before its first
        // state could be checked.
        HistoryView view(f.environment(), missing, f.account());
        // Before it comes on screen: loading, with nothing to show.
        QVERIFY(view.isLoading());
        QCOMPARE(shownPage(view)->objectName(), QStringLiteral("historyLoading"));
        view.resize(320, 500);
        view.show();
        QTRY_COMPARE(shownPage(view)->objectName(), QStringLiteral("historyError"));
        auto *error = qobject_cast<UnavailableState *>(shownPage(view));
        QCOMPARE(error->titleLabel()->text(), QStringLiteral("Couldn't load history"));
        QCOMPARE(error->messageLabel()->text(), WenloError::notFound().message());

        // Another entry: its own history, the failure gone.
        view.setEntity(f.stored(f.seed.changed), f.account());
        QTRY_COMPARE(numbers(view), QList<qint64>({3, 2, 1}));
        QCOMPARE(shownPage(view)->objectName(), QStringLiteral("historyList"));
        QVERIFY(!view.error());

        // A failure after a success covers the rows it keeps, through reloads.
        rowOf(view, 2)->setOpen(true);
        // The rows are already loaded, so the next load is the one that fails, this time as
        // unauthenticated.
        f.app->signOut();
        Entity changed = f.stored(f.seed.changed);
        changed.version = 3;
        view.setEntity(changed, f.account());
        QTRY_COMPARE(shownPage(view)->objectName(), QStringLiteral("historyError"));
        QCOMPARE(qobject_cast<UnavailableState *>(shownPage(view))->messageLabel()->text(),
            WenloError::unauthenticated().message());
        // The error page covers the list, but the three versions loaded earlier are still held.
        QCOMPARE(view.versions().size(), 3);
        // A second difference in the entity asks for another load, which must not bring the old
        // rows back into sight.
        changed.hasPendingChanges = false;
        view.setEntity(changed, f.account());
        QTRY_VERIFY(!view.isLoading());
        QCOMPARE(shownPage(view)->objectName(), QStringLiteral("historyError"));
    }

    void aReloadKeepsOpenRowsOpen()
    {
        Seeded f;
        Entity changed = f.stored(f.seed.changed);
        ShownHistory shown(f.environment(), changed, f.account());
        QTRY_COMPARE(numbers(shown.view), QList<qint64>({3, 2, 1}));
        rowOf(shown.view, 2)->setOpen(true);
        // Published: the entry's version moves on and the history reloads.
        changed.version = 3;
        // Only this copy changes and the sample still holds the old state, so the new Current
        // badge follows from the entity handed to the view.
        changed.hasPendingChanges = false;
        shown.view.setEntity(changed, f.account());
        // Waits on the badges because the numbers are 3, 2, 1 both before and after the reload.
        QTRY_COMPARE(badges(shown.view), QStringList({QStringLiteral("Current"), QString(), QString()}));
        QVERIFY(rowOf(shown.view, 2)->isOpen());
        QVERIFY(!rowOf(shown.view, 3)->isOpen());
        // Another entry forgets what was open.
        shown.view.setEntity(f.stored(f.seed.firstApproval), f.account());
        QTRY_COMPARE(numbers(shown.view), QList<qint64>({1}));
        QVERIFY(!rowOf(shown.view, 1)->isOpen());
    }
};

// The test class is defined in a source file, so its moc output has to be included here for its
// meta-object to be linked.
WENLO_WIDGET_TEST_MAIN(TestVersionHistory)
#include "tst_version_history.moc"
