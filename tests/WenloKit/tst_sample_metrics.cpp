/*
 * Checks the metric results of SampleCanonService, which are worked out from the days, the
 * grouping and the row's position, not from a metric id or definition. The query helper builds a
 * monthly request, the service answers it, and rowsOf turns the rows into short texts that can be
 * compared at once. Amounts start at 38000 and rise by 3250 per month for four months before
 * starting over. The last month is 21000 lower and marked as ongoing, and wholesale is 14000 above
 * webshop.
 */
#include "SampleTesting.h"
#include "TaskTesting.h"
#include "TestSupport.h"

#include "WenloKit/Sample/SampleCanonService.h"

#include <QtTest>

using namespace wenlo;
using namespace wenlo::test;

namespace {

// Fills in what most tests share: monthly grain and the Oslo zone. Tests that need another grain
// change the returned value.
MetricQuery query(const QString &from, const QString &to, std::optional<QString> groupBy = std::nullopt,
                  const QTimeZone &zone = QTimeZone("Europe/Oslo"))
{
    return MetricQuery {from, to, MetricGrain::month, std::move(groupBy), std::nullopt, zone};
}

// Each row as "period group value", with a "*" for an incomplete, ongoing
// one; anything unexpected shows in the text.
QStringList rowsOf(const MetricResult &result)
{
    QStringList rows;
    for (const MetricRow &row : result.rows) {
        QString text = row.period;
        if (row.group)
            text += u' ' + *row.group;
        text += u' ' + row.value;
        // The two flags are expected to agree. If just one is set, the long text makes the
        // comparison fail and shows the reason in the output.
        if (row.isIncomplete && row.isOngoing)
            text += u'*';
        else if (row.isIncomplete || row.isOngoing)
            text += u"(incomplete but not ongoing, or the other way round)"_qs;
        // The unit is written only when it differs from NOK, so the expected rows need not repeat
        // it.
        if (row.unit != u"NOK")
            text += u" unit "_qs + row.unit;
        rows.append(text);
    }
    return rows;
}

} // namespace

class TestSampleMetrics : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Amounts depend on the place in the period, not on the calendar month: November 2025 is 38000
    // when the period starts there, but 44500 as the eleventh month of a year.
    void monthlyRows_data()
    {
        QTest::addColumn<MetricQuery>("query");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("a year")
            << query(u"2025-01-01"_qs, u"2025-12-31"_qs)
            << QStringList {u"2025-01 38000"_qs, u"2025-02 41250"_qs, u"2025-03 44500"_qs, u"2025-04 47750"_qs,
                            u"2025-05 38000"_qs, u"2025-06 41250"_qs, u"2025-07 44500"_qs, u"2025-08 47750"_qs,
                            u"2025-09 38000"_qs, u"2025-10 41250"_qs, u"2025-11 44500"_qs, u"2025-12 26750*"_qs};
        // The first month is also the last, so the reduction applies to it: 38000 - 21000 = 17000.
        QTest::newRow("a single day") << query(u"2025-06-15"_qs, u"2025-06-15"_qs) << QStringList {u"2025-06 17000*"_qs};
        QTest::newRow("a single day, grouped")
            << query(u"2025-06-15"_qs, u"2025-06-15"_qs, u"channel"_qs)
            << QStringList {u"2025-06 webshop 17000*"_qs, u"2025-06 wholesale 31000*"_qs};
        QTest::newRow("across the year's end")
            << query(u"2025-11-01"_qs, u"2026-02-28"_qs)
            << QStringList {u"2025-11 38000"_qs, u"2025-12 41250"_qs, u"2026-01 44500"_qs, u"2026-02 26750*"_qs};
        // Each month is added to the previous cursor: 31 January, 28 February, 28 March.
        QTest::newRow("from the end of a month")
            << query(u"2025-01-31"_qs, u"2025-03-29"_qs)
            << QStringList {u"2025-01 38000"_qs, u"2025-02 41250"_qs, u"2025-03 23500*"_qs};
        // The steps fall on 15 January and 15 February; 15 March is past the end, so March has no
        // row and February is the reduced, ongoing one.
        QTest::newRow("a period starting mid-month")
            << query(u"2025-01-15"_qs, u"2025-03-14"_qs) << QStringList {u"2025-01 38000"_qs, u"2025-02 20250*"_qs};
        // No rows is not the same as an empty result: monthlyRows still expects the source, the
        // note and the completion time here.
        QTest::newRow("from later than to") << query(u"2025-03-01"_qs, u"2025-02-28"_qs) << QStringList();
        // This zone is 14 hours ahead of UTC, so a local midnight is still the day before in UTC.
        // Converting the days would turn 1 January into December and shift the rows.
        QTest::newRow("a zone far from UTC")
            << query(u"2025-01-01"_qs, u"2025-02-01"_qs, std::nullopt, QTimeZone("Pacific/Kiritimati"))
            << QStringList {u"2025-01 38000"_qs, u"2025-02 20250*"_qs};

        // Reading the grain would give one row for the year, and a limit of 1 would drop a month;
        // both months are expected.
        MetricQuery grainAndTop = query(u"2025-01-01"_qs, u"2025-02-28"_qs);
        grainAndTop.grain = MetricGrain::year;
        grainAndTop.top = 1;
        QTest::newRow("grain and top are not read") << grainAndTop
                                                    << QStringList {u"2025-01 38000"_qs, u"2025-02 20250*"_qs};
    }

    void monthlyRows()
    {
        QFETCH(MetricQuery, query);
        QFETCH(QStringList, rows);

        SampleCanonService service(sampleKey);
        // The completion time lies half an hour before the moment of the call, which the test
        // cannot know exactly. Times taken on both sides of the call, each moved back 1800
        // seconds, give the range it must fall in.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const MetricResult result = awaited(service.queryMetric(QUuid::createUuid(), query));
        const QDateTime after = QDateTime::currentDateTimeUtc();

        QCOMPARE(rowsOf(result), rows);
        // Has to come before the next check, which reads the value inside the optional.
        QVERIFY(result.completeThrough);
        QVERIFY(*result.completeThrough >= before.addSecs(-1800) && *result.completeThrough <= after.addSecs(-1800));
        // The source is compared with the result's own completion time, so the two must be
        // identical.
        QCOMPARE(result.sources, (QList {MetricSourceStatus {u"Webshop"_qs, u"order"_qs, false, u"ok"_qs,
                                                             result.completeThrough}}));
        QCOMPARE(result.notes, QStringList {u"Computed from the records your access lets you see."_qs});
    }

    // Twelve months with two groups give 24 rows, webshop before wholesale within each month.
    // Index 20 is therefore the first row of November, and only the two December rows are reduced
    // and marked.
    void groupedYear()
    {
        SampleCanonService service(sampleKey);
        const MetricResult result =
            awaited(service.queryMetric(QUuid(), query(u"2025-01-01"_qs, u"2025-12-31"_qs, QString())));
        const QStringList rows = rowsOf(result);
        QCOMPARE(rows.size(), 24);
        QCOMPARE(rows.mid(0, 4), (QStringList {u"2025-01 webshop 38000"_qs, u"2025-01 wholesale 52000"_qs,
                                              u"2025-02 webshop 41250"_qs, u"2025-02 wholesale 55250"_qs}));
        QCOMPARE(rows.mid(20), (QStringList {u"2025-11 webshop 44500"_qs, u"2025-11 wholesale 58500"_qs,
                                            u"2025-12 webshop 26750*"_qs, u"2025-12 wholesale 40750*"_qs}));
    }

    // One unreadable day is enough to empty the result. The format is strict, with two-digit
    // months and nothing around the date, and the day must also exist, which rules out 30
    // February.
    void unreadableDaysGiveAnEmptyResult_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");

        QTest::newRow("empty from") << QString() << u"2025-12-31"_qs;
        QTest::newRow("empty to") << u"2025-01-01"_qs << QString();
        QTest::newRow("no such day") << u"2025-02-30"_qs << u"2025-12-31"_qs;
        QTest::newRow("one-digit month") << u"2025-1-01"_qs << u"2025-12-31"_qs;
        QTest::newRow("with a time") << u"2025-01-01"_qs << u"2025-12-31T00:00"_qs;
        QTest::newRow("a blank around it") << u" 2025-01-01"_qs << u"2025-12-31"_qs;
        QTest::newRow("a month only") << u"2025-01"_qs << u"2025-12"_qs;
    }

    void unreadableDaysGiveAnEmptyResult()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        SampleCanonService service(sampleKey);
        // Compared with a default result as a whole, so sources, notes and completion time must be
        // absent too, not just the rows.
        QCOMPARE(awaited(service.queryMetric(QUuid(), query(from, to))), MetricResult());
        QCOMPARE(awaited(service.queryMetricDefinition(u"{}"_qs, query(from, to, u"channel"_qs))),
                 MetricResult());
    }

    void definitionsAreNotRead_data()
    {
        QTest::addColumn<QString>("definition");
        QTest::newRow("a definition") << u"{\"objectType\":\"order\",\"measure\":{\"agg\":\"sum\",\"field\":\"total\"}}"_qs;
        QTest::newRow("not JSON") << u"{\"objectType\":"_qs;
        QTest::newRow("empty") << QString();
    }

    // Whatever the definition holds, even text that is not JSON, the rows must equal those of a
    // query by id with the same days and grouping.
    void definitionsAreNotRead()
    {
        QFETCH(QString, definition);
        SampleCanonService service(sampleKey);
        const MetricQuery grouped = query(u"2025-01-01"_qs, u"2025-03-31"_qs, u"channel"_qs);
        const MetricResult byID = awaited(service.queryMetric(QUuid::createUuid(), grouped));
        const MetricResult byDefinition = awaited(service.queryMetricDefinition(definition, grouped));
        QCOMPARE(byDefinition.rows, byID.rows);
        QCOMPARE(byDefinition.notes, byID.notes);
        // Only the number of sources is compared, because each source carries a time taken from
        // its own call and the two calls can differ.
        QCOMPARE(byDefinition.sources.size(), 1);
    }

    // The lowest role used in these tests, with public clearance, still gets all twelve months. A
    // wrong key is refused by both ways of querying.
    void onlyTheKeyCanRefuse()
    {
        SampleCanonService service(sampleKey);
        service.sampleAccount.role = Role::viewer;
        service.sampleAccount.clearance = Sensitivity::public_;
        const MetricQuery year = query(u"2025-01-01"_qs, u"2025-12-31"_qs);
        QCOMPARE(awaited(service.queryMetric(QUuid(), year)).rows.size(), 12);

        SampleCanonService stranger = service.withKey(u"wrong"_qs);
        QCOMPARE(failureOf(stranger.queryMetric(QUuid(), year)), WenloError::unauthenticated());
        QCOMPARE(failureOf(stranger.queryMetricDefinition(u"{}"_qs, year)), WenloError::unauthenticated());
    }
};

WENLO_TEST_MAIN(TestSampleMetrics)
#include "tst_sample_metrics.moc"
