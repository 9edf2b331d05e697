// The activity bar: what it says, when it is there, what a click does, and
// the rhythm of its reads of the runs and connections.

#include "PeopleFixture.h"

#include "Common/Appearance.h"
#include "Library/SidebarView.h"
#include "Settings/ActivityBar.h"

#include <QLabel>
#include <QTest>

using namespace wenlo;
using test::PeopleFixture;
using namespace std::chrono_literals;

namespace {

// Each call makes a fresh id, so two runs made here count as two even when title and status agree.
RoutineRun run(const QString &title, RoutineRun::Status status)
{
    RoutineRun r;
    r.id = QUuid::createUuid();
    r.title = title;
    r.status = status;
    r.createdAt = QDateTime::currentDateTimeUtc();
    return r;
}

// isSyncing is set on every connection, so a test that expects one not to count proves that its
// status or its missing sign-in decides.
Connection connection(const QString &name, Connection::Status status, bool signedIn)
{
    Connection c;
    c.id = QUuid::createUuid();
    c.kind = QStringLiteral("gmail");
    c.name = name;
    c.status = status;
    c.isSignedIn = signedIn;
    c.isSyncing = true;
    return c;
}

Activity::Item item(Activity::Kind kind, const QString &text)
{
    return Activity::Item {kind, text};
}

} // namespace

class TestSettingsActivityBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, so events left over from one
    // do not reach the next.
    void cleanup() { test::settleEvents(); }

    // The first argument of each Activity is the list of things going on, the second the number of
    // waiting routines. The label names one thing, the tooltip lists them all.
    void labelAndTooltip_data()
    {
        using K = Activity::Kind;
        QTest::addColumn<Activity>("activity");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("help");
        QTest::newRow("one waiting") << Activity({}, 1, std::nullopt) << QStringLiteral("1 routine waiting to run")
                                     << QStringLiteral("1 routine waiting to run");
        QTest::newRow("two waiting") << Activity({}, 2, std::nullopt) << QStringLiteral("2 routines waiting to run")
                                     << QStringLiteral("2 routines waiting to run");
        // Something going on takes the label from the waiting routine. The label gets no "+1" for
        // it, and only the tooltip mentions it.
        QTest::newRow("one item and one waiting")
            << Activity({item(K::syncing, QStringLiteral("Syncing Gmail"))}, 1, std::nullopt)
            << QStringLiteral("Syncing Gmail") << QStringLiteral("Syncing Gmail\n1 routine waiting to run");
        // Three items give the first one's text and "+2" for the other two. With 0 waiting, the
        // tooltip has one line per item and no line about waiting.
        QTest::newRow("three items")
            << Activity({item(K::routineHere, QStringLiteral("Running “A”")),
                            item(K::routineOnServer, QStringLiteral("Running “B” on the server")),
                            item(K::syncing, QStringLiteral("Syncing Gmail"))},
                   0, std::nullopt)
            << QStringLiteral("Running “A” +2")
            << QStringLiteral("Running “A”\nRunning “B” on the server\nSyncing Gmail");
    }

    // Both texts come from static functions of the activity alone, so no bar, window or fixture is
    // needed.
    void labelAndTooltip()
    {
        QFETCH(Activity, activity);
        QFETCH(QString, label);
        QFETCH(QString, help);
        QCOMPARE(ActivityBar::label(activity), label);
        QCOMPARE(ActivityBar::helpText(activity), help);
    }

    // The bar follows the runs and connections; a sync that is paused, failing
    // or not signed in does not count; a click shows Today.
    void showsWhatRunsOrWaits()
    {
        PeopleFixture f;
        f.launch();
        // The reads answer nothing new, so what the test sets stays.
        f.script->failures.insert(QStringLiteral("routineRuns"), WenloError::unreachable(QStringLiteral("x")));
        f.script->failures.insert(QStringLiteral("connections"), WenloError::unreachable(QStringLiteral("x")));
        Environment env = f.environment();
        // Cleared in the local copy only, so the bar is built without a conversation and depends
        // on the runs and connections set below.
        env.conversation = nullptr;
        QWidget host;
        // The host owns the bar. It is declared after the fixture, so it goes first and the bar
        // never outlives the model it follows.
        auto *bar = new ActivityBar(env, &host);
        host.show();
        QVERIFY(!bar->isShowing());
        // The host is already shown, so the bar is invisible by its own doing and not because of
        // its parent.
        QVERIFY(!bar->isVisible());

        // Each of the three fails on exactly one point: paused, in error, or active but not signed
        // in. If one of them counted, the label below would name a sync instead of the waiting
        // routines.
        f.app->setConnections({connection(QStringLiteral("Paused"), Connection::Status::paused, true),
            connection(QStringLiteral("Failing"), Connection::Status::error, true),
            connection(QStringLiteral("Signed out"), Connection::Status::active, false)});
        f.app->setRoutineRuns({run(QStringLiteral("Weekly"), RoutineRun::Status::queued),
            run(QStringLiteral("Daily"), RoutineRun::Status::queued)});
        QTRY_VERIFY(bar->isShowing());
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->labelView()->text(), QStringLiteral("2 routines waiting to run"));
        QVERIFY(bar->findChild<QLabel *>(QStringLiteral("activityBarWaiting"))->isVisible());
        QVERIFY(!bar->findChild<QWidget *>(QStringLiteral("activityBarSpinner"))->isVisible());

        // This replaces the whole list, while the two queued runs stay. The label moves to the
        // sync, and the runs remain as the tooltip's second line.
        f.app->setConnections({connection(QStringLiteral("Gmail"), Connection::Status::active, true)});
        QTRY_COMPARE(bar->labelView()->text(), QStringLiteral("Syncing Gmail"));
        QVERIFY(bar->findChild<QWidget *>(QStringLiteral("activityBarSpinner"))->isVisible());
        QCOMPARE(bar->button()->toolTip(), QStringLiteral("Syncing Gmail\n2 routines waiting to run"));

        // The selection starts somewhere other than Today, so finding Today afterwards proves that
        // the click put it there.
        f.app->setSelection(SidebarItem::all());
        QTest::mouseClick(bar->button(), Qt::LeftButton);
        QCOMPARE(f.app->selection(), std::optional(SidebarItem::today()));

        f.app->setConnections({});
        f.app->setRoutineRuns({});
        QTRY_VERIFY(!bar->isShowing());
        QVERIFY(!bar->isVisible());
    }

    // A read at once when the bar comes and whenever it shows or hides, then
    // one per interval (5 s shown, 30 s hidden), never two at a time.
    void readsInItsRhythm()
    {
        PeopleFixture f;
        f.launch();
        // Reads that launching started must be counted before the baseline is taken, or they would
        // be mistaken for the bar's own.
        test::settleEvents();
        f.script->failures.insert(QStringLiteral("routineRuns"), WenloError::unreachable(QStringLiteral("x")));
        // Failed reads are counted too, which is why the counts below rise although every answer
        // is an error.
        const auto reads = [&f] { return f.script->count(QStringLiteral("routineRuns")); };
        const qsizetype before = reads();
        Environment env = f.environment();
        env.conversation = nullptr;
        ActivityBar bar(env);
        // Checked without waiting: the constructor itself starts the first read, and with nothing
        // held back that read is already over two lines further down.
        QCOMPARE(reads(), before + 1);
        QCOMPARE(bar.interval(), 30s);
        QVERIFY(!bar.isReading());

        // Holding the answer keeps the next read under way until the gate opens, so the test can
        // look at the bar in the middle of a read.
        test::Gate &held = f.script->hold(QStringLiteral("routineRuns"));
        bar.tick();
        QCOMPARE(reads(), before + 2);
        QVERIFY(bar.isReading());
        // The second tick falls into a running read and is dropped, so the count stays at two
        // above the baseline.
        bar.tick();
        QCOMPARE(reads(), before + 2);

        // Shown while a read is on its way: the quicker pace, no second read.
        f.app->setRoutineRuns({run(QStringLiteral("Weekly"), RoutineRun::Status::running)});
        QTRY_VERIFY(bar.isShowing());
        QCOMPARE(bar.interval(), 5s);
        QCOMPARE(reads(), before + 2);
        held.open();
        QTRY_VERIFY(!bar.isReading());
        // Cleared only once the held read has ended, so later reads answer at once. The reference
        // to the gate is not used after this.
        f.script->gates.clear();

        f.app->setRoutineRuns({});
        QTRY_VERIFY(!bar.isShowing());
        // Hiding starts a read of its own, the third since the baseline: one from the constructor,
        // one from the first tick, one from here.
        QCOMPARE(reads(), before + 3);
        QCOMPARE(bar.interval(), 30s);

        bar.setIntervals(10ms, 20ms);
        // Four more reads have to come from the timer alone. QTRY_VERIFY gives up after five
        // seconds, so the usual 30 s pace could not get there.
        QTRY_VERIFY(reads() >= before + 7);
    }

    void inTheSidebar()
    {
        PeopleFixture f;
        f.launch();
        f.script->failures.insert(QStringLiteral("routineRuns"), WenloError::unreachable(QStringLiteral("x")));
        f.script->failures.insert(QStringLiteral("connections"), WenloError::unreachable(QStringLiteral("x")));
        SidebarView sidebar(f.environment());
        sidebar.resize(240, 640);
        sidebar.show();
        // The sidebar makes the bar itself, so the test looks it up by type instead of building
        // one.
        auto *bar = sidebar.findChild<ActivityBar *>();
        QVERIFY(bar);
        test::screenshot(sidebar, QStringLiteral("activity-bar-idle"), QSize(240, 640));
        // The appearance is set for the application and not for one widget, so each dark picture
        // is followed by a return to light.
        applyAppearance(Appearance::dark);
        test::screenshot(sidebar, QStringLiteral("activity-bar-idle-dark"), QSize(240, 640));
        applyAppearance(Appearance::light);

        f.app->setRoutineRuns({run(QStringLiteral("Weekly sales summary"), RoutineRun::Status::running),
            run(QStringLiteral("Daily"), RoutineRun::Status::queued)});
        f.app->setConnections({connection(QStringLiteral("Gmail"), Connection::Status::active, true)});
        QTRY_VERIFY(bar->isVisible());
        test::screenshot(sidebar, QStringLiteral("activity-bar-running"), QSize(240, 640));
        applyAppearance(Appearance::dark);
        test::screenshot(sidebar, QStringLiteral("activity-bar-running-dark"), QSize(240, 640));
        applyAppearance(Appearance::light);

        // With the sync and the running routine gone, only a queued run is left, which swaps the
        // spinner for the waiting mark.
        f.app->setRoutineRuns({run(QStringLiteral("Daily"), RoutineRun::Status::queued)});
        f.app->setConnections({});
        QTRY_VERIFY(bar->findChild<QLabel *>(QStringLiteral("activityBarWaiting"))->isVisible());
        test::screenshot(sidebar, QStringLiteral("activity-bar-waiting"), QSize(240, 640));
        applyAppearance(Appearance::dark);
        test::screenshot(sidebar, QStringLiteral("activity-bar-waiting-dark"), QSize(240, 640));
        applyAppearance(Appearance::light);

        // Signing out takes the bar away with the footer.
        QPointer<ActivityBar> gone(bar);
        f.app->signOut();
        QTRY_VERIFY(!gone);
    }
};

WENLO_WIDGET_TEST_MAIN(TestSettingsActivityBar)
#include "tst_settings_activity_bar.moc"
