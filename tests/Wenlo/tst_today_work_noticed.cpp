// The "Noticed" section with real widgets offscreen: which metric entries
// get a tile, the order of heading, tiles and runs, the run rows' texts, a
// failed load, and showing nothing when there is nothing to notice.

#include "TodayWorkFixture.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Today/MetricTile.h"
#include "Today/NoticedSection.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace wenlo;
using test::metricEntry;
using test::todayID;

namespace {

// Relative times in the run rows are measured from this instant, so their expected texts don't
// depend on the day the tests run. It is 13:00 in Oslo, so three hours earlier is still the same
// local day and one day earlier is the calendar day before.
const QDateTime now = QDateTime::fromString(QStringLiteral("2026-03-17T12:00:00Z"), Qt::ISODate);

// Without finishedAt the run counts as unfinished, and createdAt, three days before now, is the
// date left to show. The error text doesn't make a run failed here: that follows from which of the
// section's two lists the run is passed in.
RoutineRun run(int n, const QString &title, const QString &summary, std::optional<QDateTime> finishedAt,
               const QString &error = {})
{
    RoutineRun r;
    r.id = todayID(n);
    r.title = title;
    r.summary = summary;
    r.error = error;
    r.finishedAt = finishedAt;
    r.createdAt = now.addDays(-3);
    return r;
}

// The labels the section shows, top to bottom, as "kind: text".
QStringList shown(const NoticedSection &section)
{
    QList<QWidget *> parts;
    // isVisibleTo() asks whether a widget would show if the section did, so a part that was
    // explicitly hidden is left out even while it still exists as a child.
    for (QWidget *w : section.findChildren<QWidget *>())
        if (w->isVisibleTo(const_cast<NoticedSection *>(&section))
            && (w->objectName() == u"noticedHeading" || w->objectName() == u"metricTile"
                || w->objectName() == u"noticedRun" || w->objectName() == u"failedRun"))
            parts.append(w);
    // findChildren() follows the object tree, not the screen, so the parts are sorted by position.
    // Positions are mapped to the section because pos() is relative to each widget's own parent.
    // Tiles side by side share a y and are then ordered by x. This needs a finished layout, so
    // callers resize and show the section first.
    std::sort(parts.begin(), parts.end(), [&](QWidget *a, QWidget *b) {
        const QPoint pa = a->mapTo(&section, QPoint()), pb = b->mapTo(&section, QPoint());
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList lines;
    for (QWidget *w : parts) {
        // The tile is recognised by its class, then the heading as a plain label. What remains is
        // a run row, whose object name becomes the prefix and which must contain a "runTitle"
        // label, since the result is used without a null check.
        if (auto *tile = qobject_cast<MetricTile *>(w))
            lines << QStringLiteral("tile: ") + tile->entity().title;
        else if (auto *label = qobject_cast<QLabel *>(w))
            lines << QStringLiteral("heading: ") + label->text();
        else
            lines << w->objectName() + QStringLiteral(": ") + w->findChild<QLabel *>(QStringLiteral("runTitle"))->text();
    }
    return lines;
}

} // namespace

// Most tests build a fixture with metric entries in the sample service, pass runs straight to the
// section's constructor, and then compare what shown() reads back. Runs are there from the start,
// while tiles arrive with an asynchronous load, so a test must wait for metricsLoaded or for the
// tiles before it judges them.
class TestTodayWorkNoticed : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and data row. It undoes the dark appearance a
    // screenshot row may have set, so that the next test starts light.
    void cleanup()
    {
        applyAppearance(Appearance::light);
        test::settleEvents();
    }

    // Calls the static filter directly, without a widget or a load, so each rule for leaving an
    // entry out is tested apart from the display.
    void metricsWithTarget()
    {
        using T = std::optional<FieldValue>;
        // Entries 1, 2, 3 and 5 each lack one thing: a version, visible text in the target, a
        // target, or items in the list. Number 0 does count as a target, so the filter must test
        // for presence and not for a non-zero value.
        const QList<Entity> entries {
            metricEntry(1, QStringLiteral("No version"), T(FieldValue::text(QStringLiteral("10"))), std::nullopt),
            metricEntry(2, QStringLiteral("Blank target"), T(FieldValue::text(QStringLiteral(" \n "))), 1),
            metricEntry(3, QStringLiteral("No target"), T(), 1),
            metricEntry(4, QStringLiteral("Number target"), T(FieldValue::number(0)), 1),
            metricEntry(5, QStringLiteral("Empty list"), T(FieldValue::list({})), 1),
            metricEntry(6, QStringLiteral("A"), T(FieldValue::text(QStringLiteral("1"))), 1),
            metricEntry(7, QStringLiteral("B"), T(FieldValue::text(QStringLiteral("2"))), 1),
            metricEntry(8, QStringLiteral("C"), T(FieldValue::text(QStringLiteral("3"))), 1),
            metricEntry(9, QStringLiteral("D"), T(FieldValue::text(QStringLiteral("4"))), 1),
        };
        QStringList titles;
        for (const Entity &e : NoticedSection::metricsWithTarget(entries))
            titles << e.title;
        // Five entries qualify, but the result stops at four and keeps the input order, so "D" is
        // dropped.
        QCOMPARE(titles, (QStringList {QStringLiteral("Number target"), QStringLiteral("A"), QStringLiteral("B"),
                                       QStringLiteral("C")}));
    }

    void runDetail_data()
    {
        QTest::addColumn<RoutineRun>("item");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("detail");
        QTest::newRow("noticed") << run(1, QStringLiteral("Inbox"), QStringLiteral("Three orders need a reply."), now)
                                 << false << QStringLiteral("Three orders need a reply.");
        QTest::newRow("failed") << run(1, QStringLiteral("Inbox"), {}, now, QStringLiteral("Gmail timed out")) << true
                                << QStringLiteral("Couldn't finish: Gmail timed out");
        // With no error text the prefix stays, including its colon and trailing space.
        QTest::newRow("failed without error") << run(1, QStringLiteral("Inbox"), {}, now) << true
                                              << QStringLiteral("Couldn't finish: ");
    }
    void runDetail()
    {
        QFETCH(RoutineRun, item);
        QFETCH(bool, failed);
        // The failed flag picks the text: the run's summary when false, the prefixed error when
        // true.
        QTEST(NoticedSection::runDetail(item, failed), "detail");
    }

    void nothingToNoticeShowsNothing()
    {
        test::TodayWork f;
        NoticedSection section(f.environment(), {}, {});
        // The spy exists before the section is shown, so the signal can't be missed. Waiting for
        // it matters because the section is also empty before the load ends, and the checks below
        // would then pass without proving anything.
        QSignalSpy loaded(&section, &NoticedSection::metricsLoaded);
        section.resize(760, 400);
        section.show();
        QTRY_COMPARE(loaded.size(), 1);
        QVERIFY(!section.showsAnything());
        QCOMPARE(shown(section), QStringList());
        // One request in total: showing and resizing the section must not start a second load.
        QCOMPARE(f.script->count(QStringLiteral("entities")), 1);
    }

    void orderOfHeadingTilesAndRuns()
    {
        // Entry 2 is inserted before entry 1, yet Revenue is expected first, so the tiles follow
        // neither the insertion order nor the alphabet.
        test::TodayWork f([](SampleCanonService &s) {
            s.insertEntity(metricEntry(2, QStringLiteral("Orders"), FieldValue::text(QStringLiteral("40"))));
            s.insertEntity(metricEntry(1, QStringLiteral("Revenue"), FieldValue::text(QStringLiteral("200k"))));
        });
        const FixedClock clock(now, QTimeZone(QByteArray("Europe/Oslo")));
        NoticedSection section(f.environment(),
            {run(10, QStringLiteral("Inbox sweep"), QStringLiteral("Two replies drafted."), now.addSecs(-3 * 3600)),
             run(11, QStringLiteral("Price watch"), QStringLiteral("Prices unchanged."), std::nullopt)},
            {run(12, QStringLiteral("Supplier sync"), {}, now.addDays(-1), QStringLiteral("Timed out"))}, nullptr, clock);
        section.resize(760, 600);
        section.show();
        // Checked right after show(), before the test waits for the load: the heading and runs
        // must not wait for the metrics. Unfinished "Price watch" stays among the noticed runs,
        // and failed runs come last.
        QCOMPARE(shown(section), (QStringList {QStringLiteral("heading: NOTICED"), QStringLiteral("noticedRun: Inbox sweep"),
                                               QStringLiteral("noticedRun: Price watch"), QStringLiteral("failedRun: Supplier sync")}));
        QTRY_COMPARE(section.tiles().size(), 2);
        // The tiles are put between the heading and the runs that were already showing, not added
        // at the end.
        QCOMPARE(shown(section), (QStringList {QStringLiteral("heading: NOTICED"), QStringLiteral("tile: Revenue"),
                                               QStringLiteral("tile: Orders"), QStringLiteral("noticedRun: Inbox sweep"),
                                               QStringLiteral("noticedRun: Price watch"), QStringLiteral("failedRun: Supplier sync")}));
        // A run that never finished is dated by its creation.
        QStringList times;
        for (QLabel *time : section.findChildren<QLabel *>(QStringLiteral("runTime")))
            times << time->text();
        // With the fixed clock, 09:00 UTC the same day gives "3 hours ago", the creation date of
        // the unfinished run gives "3 days ago", and exactly 24 hours back gives "yesterday" and
        // not a number of hours.
        QCOMPARE(times, (QStringList {QStringLiteral("3 hours ago"), QStringLiteral("3 days ago"), QStringLiteral("yesterday")}));
    }

    void tilesOnlyOnceLoaded()
    {
        test::TodayWork f([](SampleCanonService &s) {
            s.insertEntity(metricEntry(1, QStringLiteral("Revenue"), FieldValue::text(QStringLiteral("200k"))));
        });
        NoticedSection section(f.environment(), {}, {});
        section.resize(760, 400);
        section.show();
        // With no runs, the section has nothing to show until the entries are in. This check must
        // stay ahead of the QTRY below, which runs the event loop and lets the load finish.
        QVERIFY(!section.showsAnything());
        QTRY_VERIFY(section.showsAnything());
        QCOMPARE(shown(section), (QStringList {QStringLiteral("heading: NOTICED"), QStringLiteral("tile: Revenue")}));
    }

    void failedLoadKeepsTheRuns()
    {
        test::TodayWork f([](SampleCanonService &s) {
            s.insertEntity(metricEntry(1, QStringLiteral("Revenue"), FieldValue::text(QStringLiteral("200k"))));
        });
        // The entry above has a target and would get a tile, so the missing tile below is due to
        // the failed request and not to missing data.
        f.script->failures.insert(QStringLiteral("entities"), WenloError::server(QStringLiteral("down")));
        NoticedSection section(f.environment(), {run(10, QStringLiteral("Inbox sweep"), QStringLiteral("Done."), now)}, {});
        QSignalSpy loaded(&section, &NoticedSection::metricsLoaded);
        section.resize(760, 400);
        section.show();
        // metricsLoaded is also emitted when the load fails, so it marks the end of the attempt
        // and not its success.
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(section.tiles().size(), 0);
        // A failed metrics load stays quiet: it must not set the app-wide error that failed user
        // actions set.
        QVERIFY(!f.app->actionError());
        // Two parts are left, the heading and the one run.
        QCOMPARE(shown(section).size(), 2);
    }

    void screenshots_data() { test::addScreenshotRows(); }
    void screenshots()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        test::TodayWork f([](SampleCanonService &s) {
            s.insertEntity(metricEntry(3, QStringLiteral("Wholesale orders"), FieldValue::text(QStringLiteral("40"))));
            s.insertEntity(metricEntry(2, QStringLiteral("Webshop revenue"), FieldValue::text(QStringLiteral("NOK 60,000"))));
            s.insertEntity(metricEntry(1, QStringLiteral("Revenue"), FieldValue::text(QStringLiteral("NOK 200,000 a month"))));
        });
        const FixedClock clock(now, QTimeZone(QByteArray("Europe/Oslo")));
        // Declared after the fixture and the clock, so it is destroyed before them and takes the
        // section, its child, with it. The section then never outlives what it was built from.
        QWidget page;
        page.setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(24, 24, 24, 24);
        auto *section = new NoticedSection(f.environment(),
            {run(10, QStringLiteral("Inbox sweep"),
                 QStringLiteral("Two customers asked about delivery dates for the spring order; replies are drafted and wait "
                                "in Review. One supplier sent a new price list, which changes three product entries."),
                 now.addSecs(-3 * 3600))},
            {run(12, QStringLiteral("Supplier sync"), {}, now.addDays(-1), QStringLiteral("The accounting system timed out"))},
            &page, clock);
        layout->addWidget(section);
        // The stretch takes the spare height, so the section keeps its natural size at the top.
        layout->addStretch(1);
        // The page hasn't been shown yet, so this wait relies on the load starting without a show
        // event. Without the wait the picture could be taken before the tiles exist.
        QTRY_COMPARE(section->tiles().size(), 3);
        test::screenshot(page, QStringLiteral("today-noticed-%1").arg(QString::fromLatin1(QTest::currentDataTag())),
                         QSize(width, 460));
    }
};

// The class is declared in a source file, so the moc output is included after it, where its
// definition is complete.
WENLO_WIDGET_TEST_MAIN(TestTodayWorkNoticed)
#include "tst_today_work_noticed.moc"
