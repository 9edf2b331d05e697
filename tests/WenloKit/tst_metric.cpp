/*
 * Checks how metric queries pick their date range and how result rows are labelled, formatted,
 * identified and judged complete. Tables of named cases sit in functions ending in _data, and Qt
 * Test runs the function of the matching name once for each row, which fetches its columns by
 * name. Small builders create rows and sources with just the fields a case needs. Instants, time
 * zones and locales are passed in explicitly, so the expected texts and dates do not hang on the
 * machine's clock or zone.
 */
#include "TestSupport.h"

#include "WenloKit/Business/Metric.h"

#include <QtTest>

#include <thread>

using namespace wenlo;

namespace {

// Sets a fixed value of "1" and leaves unit and group at their defaults, for cases where only the
// period and the two flags matter. The period is read as Latin-1, so keep it to ASCII.
MetricRow row(const char *period, bool isIncomplete = false, bool isOngoing = false)
{
    MetricRow r;
    r.period = QString::fromLatin1(period);
    r.value = QStringLiteral("1");
    r.isIncomplete = isIncomplete;
    r.isOngoing = isOngoing;
    return r;
}

// Counterpart of row() for cases about value and unit. The period is always 2026-03, and
// identities() relies on that in the ids it expects.
MetricRow valued(const QString &value, const QString &unit)
{
    MetricRow r;
    r.period = QStringLiteral("2026-03");
    r.value = value;
    r.unit = unit;
    return r;
}

// The members are filled by position, so a change in their order in MetricSourceStatus has to be
// repeated here. The first two strings make up the id that identities() expects; an absent status
// does not count as failing.
MetricSourceStatus source(std::optional<QString> status)
{
    return {QStringLiteral("Tripletex"), QStringLiteral("invoice"), false, std::move(status), std::nullopt};
}

// Labels and values take a locale as an argument, so the tests name both locales instead of using
// the default one. The expected texts follow Qt's own locale data for en_US and nb_NO.
const QLocale english(QStringLiteral("en_US"));
const QLocale norwegian(QStringLiteral("nb_NO"));

} // namespace

class TestMetric : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void grains()
    {
        // The comparison covers the order of the cases as well as their presence. The extra
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(allCases<MetricGrain>(),
                 (QList<MetricGrain> {MetricGrain::none, MetricGrain::day, MetricGrain::week, MetricGrain::month,
                                      MetricGrain::quarter, MetricGrain::year}));
        QCOMPARE(fromWireName<MetricGrain>(u"quarter"), MetricGrain::quarter);
        // Wire names match by exact case, so a capital letter gives no value instead of the month
        // grain.
        QCOMPARE(fromWireName<MetricGrain>(u"Month"), std::nullopt);
    }

    // Both ends are inclusive days, and the month holding endingAt counts as the last one. Twelve
    // months ending on 10 March 2026 therefore run from 1 April 2025 to 31 March 2026, past the
    // instant itself.
    void lastMonths_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QDateTime>("endingAt");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("a calendar year") << 12 << test::utc("2026-12-15T12:00:00Z") << QByteArray("Europe/Oslo")
                                         << QStringLiteral("2026-01-01") << QStringLiteral("2026-12-31");
        QTest::newRow("across years") << 12 << test::utc("2026-03-10T12:00:00Z") << QByteArray("Europe/Oslo")
                                      << QStringLiteral("2025-04-01") << QStringLiteral("2026-03-31");
        // 2024 is a leap year, so the last day has to come from the calendar and be the 29th.
        QTest::newRow("one month") << 1 << test::utc("2024-02-10T12:00:00Z") << QByteArray("UTC")
                                   << QStringLiteral("2024-02-01") << QStringLiteral("2024-02-29");
        // Late on 31 March in UTC is already April in Oslo.
        QTest::newRow("month of the given zone") << 12 << test::utc("2026-03-31T22:30:00Z") << QByteArray("Europe/Oslo")
                                                 << QStringLiteral("2025-05-01") << QStringLiteral("2026-04-30");
        // Here the instant still falls in March, so the whole range lies one month earlier than in
        // the Oslo row above.
        QTest::newRow("same instant in UTC") << 12 << test::utc("2026-03-31T22:30:00Z") << QByteArray("UTC")
                                             << QStringLiteral("2025-04-01") << QStringLiteral("2026-03-31");
        // 03:00 UTC on 1 January is 22:00 on 31 December in New York, so December 2025 is the
        // current month and November the one before it.
        QTest::newRow("behind UTC") << 2 << test::utc("2026-01-01T03:00:00Z") << QByteArray("America/New_York")
                                    << QStringLiteral("2025-11-01") << QStringLiteral("2025-12-31");
        // Not checked: no count gives a first day after the last.
        QTest::newRow("count 0") << 0 << test::utc("2026-03-10T12:00:00Z") << QByteArray("UTC")
                                 << QStringLiteral("2026-04-01") << QStringLiteral("2026-03-31");
    }

    void lastMonths()
    {
        QFETCH(int, count);
        QFETCH(QDateTime, endingAt);
        QFETCH(QByteArray, zone);
        const auto query = MetricQuery::lastMonths(count, endingAt, QTimeZone(zone));
        QTEST(query.from, "from");
        QTEST(query.to, "to");
        // These hold for each row whatever the count: the query asks for months, with no grouping
        // and no top limit, and keeps the zone it was given.
        QCOMPARE(query.grain, MetricGrain::month);
        QCOMPARE(query.groupBy, std::nullopt);
        QCOMPARE(query.top, std::nullopt);
        QCOMPARE(query.timeZone, QTimeZone(zone));
    }

    // Oslo and Stockholm share the same offset at this instant, so both queries cover the same
    // days. Only the zone itself can tell them apart, which is why equality and hash must both
    // take it in.
    void queryComparesTheZone()
    {
        const auto endingAt = test::utc("2026-03-10T12:00:00Z");
        const auto oslo = MetricQuery::lastMonths(12, endingAt, QTimeZone("Europe/Oslo"));
        const auto stockholm = MetricQuery::lastMonths(12, endingAt, QTimeZone("Europe/Stockholm"));
        QCOMPARE(oslo.from, stockholm.from);
        QVERIFY(oslo != stockholm);
        // A hash does not promise different results for different values in general; this line
        // checks that the zone feeds into it. The next one builds an equal query afresh to show
        // that equal values hash alike.
        QVERIFY(qHash(oslo) != qHash(stockholm));
        QCOMPARE(qHash(oslo), qHash(MetricQuery::lastMonths(12, endingAt, QTimeZone("Europe/Oslo"))));
    }

    // The whole text must read as a number with a point as decimal sign. A leading space, a unit,
    // a comma or an empty text gives no value, not a partial one such as 12.
    void number_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("decimal") << QStringLiteral("12.5") << std::optional(12.5);
        QTest::newRow("negative with exponent") << QStringLiteral("-3e2") << std::optional(-300.0);
        QTest::newRow("leading space") << QStringLiteral(" 12.5") << std::optional<double>();
        QTest::newRow("with a unit") << QStringLiteral("12.5 kr") << std::optional<double>();
        QTest::newRow("comma") << QStringLiteral("12,5") << std::optional<double>();
        QTest::newRow("empty") << QString() << std::optional<double>();
    }

    void number()
    {
        QFETCH(QString, value);
        QTEST(valued(value, QString()).number(), "expected");
    }

    void periodLabel_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("englishShort");
        QTest::addColumn<QString>("englishLong");
        QTest::addColumn<QString>("norwegianShort");
        QTest::addColumn<QString>("norwegianLong");

        // Takes the expected texts in the order English short, English long, Norwegian short,
        // Norwegian long.
        const auto label = [](const char *name, const char *period, const char *enShort, const char *enLong,
                              const char *nbShort, const char *nbLong) {
            QTest::newRow(name) << QString::fromUtf8(period) << QString::fromUtf8(enShort) << QString::fromUtf8(enLong)
                                << QString::fromUtf8(nbShort) << QString::fromUtf8(nbLong);
        };
        // Expects the period back exactly as written, for both lengths and both locales.
        const auto unchanged = [](const char *name, const char *period) {
            const QString text = QString::fromUtf8(period);
            QTest::newRow(name) << text << text << text << text << text;
        };

        // The short form of a day drops the year, while months, quarters and weeks keep its last
        // two digits.
        label("day", "2026-03-05", "Mar 5", "March 5, 2026", "5. mar.", "5. mars 2026");
        label("month", "2026-03", "Mar 26", "March 2026", "mar. 26", "mars 2026");
        // The quarter letter follows the locale argument: Q in English, K in Norwegian.
        label("first quarter", "2026-Q1", "Q1 26", "Q1 2026", "K1 26", "K1 2026");
        label("last quarter", "2026-Q4", "Q4 26", "Q4 2026", "K4 26", "K4 2026");
        // The week text follows the user's language, not the locale argument.
        label("week", "2026-W07", "W07 26", "W07 2026", "W07 26", "W07 2026");
        // Empty pieces around hyphens do not count, so this still reads as the two pieces 2026 and
        // 03.
        label("doubled hyphen", "2026--03", "Mar 26", "March 2026", "mar. 26", "mars 2026");
        label("leading hyphen", "-2026-03", "Mar 26", "March 2026", "mar. 26", "mars 2026");
        // Components out of range roll over, as a calendar does.
        label("month 13", "2026-13", "Jan 27", "January 2027", "jan. 27", "januar 2027");
        // February 2024 has 29 days, so day 30 lands one day later, on 1 March.
        label("30 February", "2024-02-30", "Mar 1", "March 1, 2024", "1. mar.", "1. mars 2024");

        // Periods that fit none of the shapes above are shown as they stand instead of as an error
        // or an empty label. Quarters do not roll over the way months do: month 13 becomes
        // January, but Q5 stays unchanged.
        unchanged("year alone", "2026");
        unchanged("short year", "26-03");
        unchanged("four pieces", "2026-03-05-01");
        unchanged("empty", "");
        unchanged("quarter 5", "2026-Q5");
        unchanged("quarter x", "2026-Qx");
        unchanged("quarter without number", "2026-Q");
        unchanged("month not a number", "2026-March");
        unchanged("day with a time", "2026-03-05T10");
        unchanged("year not a number", "20x6-03");
        // This number fits in 64 bits but not in 32, while the one in the next row fits in
        // neither. The two rows check that neither size is cut down to some valid month.
        unchanged("month beyond any calendar", "2026-99999999999999");
        unchanged("month beyond 64 bits", "2026-99999999999999999999");
    }

    void periodLabel()
    {
        QFETCH(QString, period);
        // The temporary byte array lives until the end of this statement, and row() copies the
        // text into a QString before then.
        const auto r = row(period.toUtf8().constData());
        QTEST(r.periodLabel(false, english), "englishShort");
        QTEST(r.periodLabel(true, english), "englishLong");
        QTEST(r.periodLabel(false, norwegian), "norwegianShort");
        QTEST(r.periodLabel(true, norwegian), "norwegianLong");
    }

    void weekLabelIsTranslated()
    {
        // Under this scope the week letter turns to U for the English and the Norwegian argument
        // alike. The digits stay as written: W07 gives U07, and W7 gives U7.
        test::LocaleScope nb(norwegian);
        QCOMPARE(row("2026-W07").periodLabel(false, english), QStringLiteral("U07 26"));
        QCOMPARE(row("2026-W7").periodLabel(true, norwegian), QStringLiteral("U7 2026"));
    }

    // Labels must come out the same when many threads ask for them at once with different locales.
    // One thread works out the nine expected texts first, from three locales times three periods,
    // and each of eight threads then repeats the work in the same order.
    void periodLabelsFromManyThreads()
    {
        const QStringList periods {QStringLiteral("2026-03-05"), QStringLiteral("2026-Q2"), QStringLiteral("2026-11")};
        const QList<QLocale> locales {english, norwegian, QLocale(QStringLiteral("de_DE"))};
        QStringList expected;
        for (const auto &locale : locales)
            for (const auto &period : periods)
                expected.append(row(period.toUtf8().constData()).periodLabel(true, locale));

        std::vector<std::thread> threads;
        // Sized before any thread starts, so the elements never move while threads hold references
        // to them. Each thread appends to its own list, which is why no lock is needed.
        std::vector<QStringList> results(8);
        for (auto &result : results) {
            // Capturing result by reference binds to the vector's element, not to the loop
            // variable, so it stays valid after the iteration ends.
            threads.emplace_back([&] {
                for (const auto &locale : locales)
                    for (const auto &period : periods)
                        result.append(row(period.toUtf8().constData()).periodLabel(true, locale));
            });
        }
        // All threads are joined before the first comparison. A failing QCOMPARE returns at once,
        // and destroying a thread that is still joinable would end the program.
        for (auto &thread : threads)
            thread.join();
        for (const auto &result : results)
            QCOMPARE(result, expected);
    }

    void valueTexts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("englishCompact");
        QTest::addColumn<QString>("norwegian");
        QTest::addColumn<QString>("norwegianCompact");

        const auto texts = [](const char *name, const char *value, const char *unit, const char *en,
                              const char *enCompact, const char *nb, const char *nbCompact) {
            QTest::newRow(name) << QString::fromUtf8(value) << QString::fromUtf8(unit) << QString::fromUtf8(en)
                                << QString::fromUtf8(enCompact) << QString::fromUtf8(nb)
                                << QString::fromUtf8(nbCompact);
        };
        // The compact form rounds to whole units, so 1234.56 becomes 1,235.
        texts("money", "1234.56", "NOK", "NOK\u00a01,234.56", "NOK\u00a01,235", "kr\u00a01\u00a0234,56",
              "kr\u00a01\u00a0235");
        // With the next row this pins the limit for money: 999.99 keeps its decimals in the
        // compact form, while 1000 drops them.
        texts("money below 1000", "999.99", "USD", "$999.99", "$999.99", "USD\u00a0999,99", "USD\u00a0999,99");
        texts("money at 1000", "1000", "USD", "$1,000.00", "$1,000", "USD\u00a01\u00a0000,00", "USD\u00a01\u00a0000");
        // -2500 drops its decimals too, so the limit goes by the size of the amount and not its
        // sign.
        texts("negative money", "-2500", "EUR", "-\u20ac2,500.00", "-\u20ac2,500", "\u20ac\u00a0\u22122\u00a0500,00",
              "\u20ac\u00a0\u22122\u00a0500");
        // A value that is not a number is shown as written, followed by its unit, in each of the
        // four forms.
        texts("money that does not read", "n/a", "NOK", "n/a NOK", "n/a NOK", "n/a NOK", "n/a NOK");
        // As a quantity the unit goes after the number, and the compact form does not round:
        // 1,234.5 stays as it is.
        texts("lower-case code is a quantity", "1234.5", "eur", "1,234.5 eur", "1,234.5 eur", "1\u00a0234,5 eur",
              "1\u00a0234,5 eur");
        texts("quantity", "2500", "kg", "2,500 kg", "2,500 kg", "2\u00a0500 kg", "2\u00a0500 kg");
        // An empty unit must not leave a trailing space.
        texts("plain number", "2500.5", "", "2,500.5", "2,500.5", "2\u00a0500,5", "2\u00a0500,5");
    }

    void valueTexts()
    {
        QFETCH(QString, value);
        QFETCH(QString, unit);
        const auto r = valued(value, unit);
        QTEST(r.valueText(english), "english");
        QTEST(r.compactValueText(english), "englishCompact");
        QTEST(r.valueText(norwegian), "norwegian");
        QTEST(r.compactValueText(norwegian), "norwegianCompact");
    }

    void identities()
    {
        auto r = valued(QStringLiteral("1"), QStringLiteral("NOK"));
        // The id joins period, group and unit. Without a group the middle part stays empty but
        // keeps its separators.
        QCOMPARE(r.id(), QStringLiteral("2026-03||NOK"));
        r.group = QStringLiteral("Oslo");
        QCOMPARE(r.id(), QStringLiteral("2026-03|Oslo|NOK"));
        QCOMPARE(source(std::nullopt).id(), QStringLiteral("Tripletex|invoice"));
    }

    void unitsInOrderOfFirstAppearance()
    {
        MetricResult result;
        result.rows = {valued(QStringLiteral("1"), QStringLiteral("NOK")), valued(QStringLiteral("2"), QString()),
                       valued(QStringLiteral("3"), QStringLiteral("NOK")), valued(QStringLiteral("4"), QStringLiteral("kg"))};
        // The third row repeats NOK and adds nothing. An empty unit counts as a unit of its own
        // and keeps its place between the others.
        QCOMPARE(result.units(), (QStringList {QStringLiteral("NOK"), QString(), QStringLiteral("kg")}));
        QCOMPARE(MetricResult().units(), QStringList());
    }

    // The clock in the test stands at 10:00 UTC on 15 March 2026. The answer is true when each
    // incomplete row is also ongoing, the data is complete at least through the start of today in
    // the clock's zone, and no source fails.
    void incompleteRowsAreOngoing_data()
    {
        QTest::addColumn<QList<MetricRow>>("rows");
        QTest::addColumn<QList<MetricSourceStatus>>("sources");
        QTest::addColumn<std::optional<QDateTime>>("completeThrough");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<bool>("expected");

        const QList<MetricRow> running {row("2026-02", false, false), row("2026-03", true, true)};
        const auto startOfToday = std::optional(test::utc("2026-03-14T23:00:00Z")); // midnight in Oslo
        const QByteArray oslo("Europe/Oslo");
        QTest::newRow("complete through the start of today")
            << running << QList<MetricSourceStatus> {source(std::nullopt)} << startOfToday << oslo << true;
        // Reaching the start of today exactly is enough, as the row above shows; one millisecond
        // short of it is not.
        QTest::newRow("one instant earlier")
            << running << QList<MetricSourceStatus> {} << std::optional(startOfToday->addMSecs(-1)) << oslo << false;
        // In UTC today starts at 00:00 on the 15th, an hour after the instant given here, so the
        // same data falls short.
        QTest::newRow("today starts later in UTC")
            << running << QList<MetricSourceStatus> {} << startOfToday << QByteArray("UTC") << false;
        QTest::newRow("no complete-through") << running << QList<MetricSourceStatus> {} << std::optional<QDateTime>()
                                             << oslo << false;
        // The February row is incomplete without being ongoing, and one such row turns the answer
        // false.
        QTest::newRow("incomplete but not ongoing")
            << QList<MetricRow> {row("2026-02", true, false), row("2026-03", true, true)} << QList<MetricSourceStatus> {}
            << startOfToday << oslo << false;
        QTest::newRow("a source fails") << running
                                        << QList<MetricSourceStatus> {source(QStringLiteral("ok")),
                                                                      source(QStringLiteral("error"))}
                                        << startOfToday << oslo << false;
        QTest::newRow("a source mismatches") << running << QList<MetricSourceStatus> {source(QStringLiteral("mismatch"))}
                                             << startOfToday << oslo << false;
        // Capitalised, the status is not taken for a failure, so the answer stays true.
        QTest::newRow("status is exact") << running << QList<MetricSourceStatus> {source(QStringLiteral("Error"))}
                                         << startOfToday << oslo << true;
        // With no incomplete row there is nothing to explain, so neither the failing source nor
        // the absent complete-through changes the answer.
        QTest::newRow("nothing incomplete") << QList<MetricRow> {row("2026-03", false, true)}
                                            << QList<MetricSourceStatus> {source(QStringLiteral("error"))}
                                            << std::optional<QDateTime>() << oslo << true;
    }

    void incompleteRowsAreOngoing()
    {
        QFETCH(QList<MetricRow>, rows);
        QFETCH(QList<MetricSourceStatus>, sources);
        QFETCH(std::optional<QDateTime>, completeThrough);
        QFETCH(QByteArray, zone);
        const MetricResult result {rows, completeThrough, sources, {}};
        // The zone under test enters through the clock, which supplies both the current time and
        // the zone that decides when today starts.
        const FixedClock clock(test::utc("2026-03-15T10:00:00Z"), QTimeZone(zone));
        QTEST(result.incompleteRowsAreOngoing(clock), "expected");
    }

    void failingSourcesAndIncompleteRows()
    {
        MetricResult result;
        QVERIFY(!result.hasIncompleteRows());
        QVERIFY(!result.hasFailingSource());
        result.rows = {row("2026-02"), row("2026-03", true, false)};
        // An absent status and a capitalised one both leave the result without a failing source;
        // the exact lower-case text appended below changes that.
        result.sources = {source(std::nullopt), source(QStringLiteral("Mismatch"))};
        QVERIFY(result.hasIncompleteRows());
        QVERIFY(!result.hasFailingSource());
        result.sources.append(source(QStringLiteral("mismatch")));
        QVERIFY(result.hasFailingSource());
    }

    void rowMustBeMarkedIncomplete()
    {
        MetricResult result;
        // This is exactly the start of today in UTC, so the time condition holds for both rows and
        // only the incomplete flag differs between them.
        result.completeThrough = test::utc("2026-03-15T00:00:00Z");
        const auto now = test::utc("2026-03-15T10:00:00Z");
        const QTimeZone utc = QTimeZone::utc();
        QVERIFY(!result.rowIsOngoing(row("2026-03", false, true), now, utc));
        QVERIFY(result.rowIsOngoing(row("2026-03", true, true), now, utc));
    }
};

// The include after this line is needed because a class with Q_OBJECT is declared in a source file
// and not in a header.
WENLO_TEST_MAIN(TestMetric)
#include "tst_metric.moc"
