// A metric tile with real widgets offscreen: the month it asks for (the
// user's own, not UTC's), its value, em dash and blank states, its target
// line, and opening the entry.

#include "TodayWorkFixture.h"
#include "WidgetTesting.h"

#include "Common/Appearance.h"
#include "Common/EmptyStates.h"
#include "Today/MetricTile.h"

#include <QGridLayout>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace wenlo;
using test::metricEntry;
using test::todayID;

namespace {

// Takes an IANA name such as "Europe/Oslo". A name the system's time zone data doesn't know gives
// an invalid zone, and no check here reports it.
QTimeZone zone(const char *id)
{
    return QTimeZone(QByteArray(id));
}

// The text needs its trailing Z: without an offset Qt reads it as local time, and the result would
// depend on the machine.
QDateTime utc(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

// The label is used without a null check, so this relies on the tile having it in its blank,
// failed and loaded states alike.
QString valueLine(const MetricTile &tile)
{
    return tile.findChild<QLabel *>(QStringLiteral("metricValue"))->text();
}

} // namespace

class TestTodayWorkMetric : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after each data row as well as after each test, so a dark screenshot row doesn't leave
    // its appearance to the next one.
    void cleanup()
    {
        applyAppearance(Appearance::light);
        test::settleEvents();
    }

    void monthSoFar_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QTimeZone>("zone");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The range runs from the first of the month to the current day, not to the month's end:
        // on March 17 it is March 1 to 17.
        QTest::newRow("mid-month") << utc(QStringLiteral("2026-03-17T12:00:00Z")) << zone("Europe/Oslo")
                                   << QStringLiteral("2026-03-01") << QStringLiteral("2026-03-17");
        QTest::newRow("first day") << utc(QStringLiteral("2026-03-01T09:00:00Z")) << zone("Europe/Oslo")
                                   << QStringLiteral("2026-03-01") << QStringLiteral("2026-03-01");
        // Still March 31 in UTC, already April in Oslo.
        QTest::newRow("ahead of UTC at midnight") << utc(QStringLiteral("2026-03-31T22:30:00Z")) << zone("Europe/Oslo")
                                                  << QStringLiteral("2026-04-01") << QStringLiteral("2026-04-01");
        // Already April in UTC, still March in New York.
        QTest::newRow("behind UTC at midnight") << utc(QStringLiteral("2026-04-01T02:00:00Z")) << zone("America/New_York")
                                                << QStringLiteral("2026-03-01") << QStringLiteral("2026-03-31");
        // 23:30 UTC is 8:30 the next morning in Tokyo, nine hours ahead, so day, month and year
        // all move on together.
        QTest::newRow("new year") << utc(QStringLiteral("2025-12-31T23:30:00Z")) << zone("Asia/Tokyo")
                                  << QStringLiteral("2026-01-01") << QStringLiteral("2026-01-01");
    }
    void monthSoFar()
    {
        QFETCH(QDateTime, now);
        QFETCH(QTimeZone, zone);
        const MetricQuery query = MetricTile::monthSoFar(now, zone);
        QTEST(query.from, "from");
        QTEST(query.to, "to");
        // No grain, grouping or top limit: the tile asks for one total over the whole range. The
        // zone goes along in the query as well.
        QCOMPARE(query.grain, MetricGrain::none);
        QCOMPARE(query.groupBy, std::nullopt);
        QCOMPARE(query.top, std::nullopt);
        QCOMPARE(query.timeZone, zone);
    }

    // Only a text target gives a line. A number, a list or a missing target gives an empty string.
    void targetText_data()
    {
        QTest::addColumn<std::optional<FieldValue>>("target");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << std::optional(FieldValue::text(QStringLiteral("NOK 200,000 a month")))
                              << QStringLiteral("Target: NOK 200,000 a month");
        // The value isn't trimmed: its two spaces follow the one after the colon, which makes
        // three in the expected text.
        QTest::newRow("leading spaces kept") << std::optional(FieldValue::text(QStringLiteral("  40")))
                                             << QStringLiteral("Target:   40");
        QTest::newRow("number") << std::optional(FieldValue::number(40)) << QString();
        QTest::newRow("list") << std::optional(FieldValue::list({QStringLiteral("a")})) << QString();
        QTest::newRow("none") << std::optional<FieldValue>() << QString();
    }
    void targetText()
    {
        QFETCH(std::optional<FieldValue>, target);
        QTEST(MetricTile::targetText(metricEntry(1, QStringLiteral("Revenue"), target)), "text");
    }

    // The tile asks for the month the user's clock is in, and shows the
    // first row the server gives.
    void loadsTheUsersMonth()
    {
        test::TodayWork f;
        // In Oslo, two hours ahead in summer time, this moment is 0:30 on April 1, so both ends of
        // the range must be April 1. The clock is declared before the tile and so outlives it.
        const FixedClock clock(utc(QStringLiteral("2026-03-31T22:30:00Z")), zone("Europe/Oslo"));
        MetricTile tile(f.environment(), metricEntry(1, QStringLiteral("Revenue"), FieldValue::text(QStringLiteral("200k"))),
                        nullptr, clock);
        // Checked before events run: until the answer comes the line holds a single space, which
        // differs from the em dash of a failure.
        QCOMPARE(valueLine(tile), QStringLiteral(" "));
        QCOMPARE(tile.toolTip(), QStringLiteral("This month so far"));
        // The spy is attached after the tile is built, which works only as long as the tile
        // doesn't emit loaded from its constructor.
        QSignalSpy loaded(&tile, &MetricTile::loaded);
        QTRY_COMPARE(loaded.size(), 1);
        QCOMPARE(f.queries->size(), 1);
        QCOMPARE(f.queries->first().from, QStringLiteral("2026-04-01"));
        QCOMPARE(f.queries->first().to, QStringLiteral("2026-04-01"));
        QVERIFY(tile.value());
        QCOMPARE(tile.value()->unit, QStringLiteral("NOK"));
        QCOMPARE(valueLine(tile), tile.value()->valueText(QLocale()));
        // The comparison above uses the tile's own value on both sides, so this one pins the
        // amount. It needs a default locale that groups thousands with a comma.
        QVERIFY(valueLine(tile).contains(QStringLiteral("17,000")));
    }

    void failedQueryShowsEmDash()
    {
        test::TodayWork f;
        // Set before the tile is built, since the tile sends its query without being asked.
        f.script->failures.insert(QStringLiteral("queryMetric"), WenloError::server(QStringLiteral("bad_metric")));
        MetricTile tile(f.environment(), metricEntry(1, QStringLiteral("Revenue"), {}));
        QTRY_VERIFY(tile.failed());
        QCOMPARE(valueLine(tile), QStringLiteral("\u2014"));
        QCOMPARE(tile.toolTip(), QStringLiteral("This month so far"));
        // The entry has no target, so the label must be missing altogether, not just empty.
        QVERIFY(!tile.findChild<QLabel *>(QStringLiteral("metricTarget")));
    }

    void signedOutShowsEmDash()
    {
        // No failure is scripted here: without a sign-in the tile must reach the failed state by
        // itself instead of staying blank.
        test::AppFixture f;
        MetricTile tile(f.environment(), metricEntry(1, QStringLiteral("Revenue"), {}));
        QTRY_VERIFY(tile.failed());
        QCOMPARE(valueLine(tile), QStringLiteral("\u2014"));
    }

    void clickOpensTheEntryInItsTypeList()
    {
        test::TodayWork f;
        // Starts on another type with another entry selected, so the click has to change both
        // values for the checks to pass.
        f.app->setSelection(SidebarItem::type(QStringLiteral("process")));
        f.app->setSelectedEntityID(todayID(50));
        MetricTile tile(f.environment(), metricEntry(1, QStringLiteral("Revenue"), {}));
        tile.resize(240, 100);
        tile.show();
        // A point near the lower right corner of the 240 by 100 tile, so the tile must react to
        // clicks beyond its title.
        QTest::mouseClick(&tile, Qt::LeftButton, {}, QPoint(200, 80));
        QCOMPARE(f.app->selection(), std::optional(SidebarItem::type(QStringLiteral("metric"))));
        QCOMPARE(f.app->selectedEntityID(), std::optional(todayID(1)));
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screenshots()
    {
        QFETCH(bool, dark);
        // Applied before the widgets are made, so they are built in the appearance that is
        // photographed.
        applyAppearance(dark ? Appearance::dark : Appearance::light);
        test::TodayWork f;
        QWidget page;
        page.setAutoFillBackground(true);
        auto *grid = new QGridLayout(&page);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setSpacing(10);
        // The page owns both tiles and is declared after the fixture, so they are gone before the
        // environment they use.
        auto *revenue = new MetricTile(f.environment(),
            metricEntry(1, QStringLiteral("Webshop revenue"),
                        FieldValue::text(QStringLiteral("NOK 60,000 a month, rising to NOK 80,000 by the summer season"))),
            &page);
        auto *orders = new MetricTile(f.environment(), metricEntry(2, QStringLiteral("Wholesale orders"), FieldValue::text(QStringLiteral("40"))), &page);
        grid->addWidget(revenue, 0, 0);
        grid->addWidget(orders, 0, 1);
        // The empty second row takes the spare height, which keeps the tiles at the top instead of
        // stretching them.
        grid->setRowStretch(1, 1);
        // Both answers must be in, or the picture would catch a tile with its blank value line.
        QTRY_VERIFY(revenue->value() && orders->value());
        // The row's tag goes into the name, giving the light and dark pictures separate names.
        test::screenshot(page, QStringLiteral("today-metric-%1").arg(QString::fromLatin1(QTest::currentDataTag())),
                         QSize(520, 220));
    }
};

WENLO_WIDGET_TEST_MAIN(TestTodayWorkMetric)
#include "tst_today_work_metric.moc"
