// The metric views of an entry: the section's queries, load and chart with
// its hover readout, the check of a proposed definition with its share bars,
// and the business objects linked to an entry.

#include "AppFixture.h"
#include "../WenloKit/AppModelTesting.h"

#include "Common/Appearance.h"
#include "Common/Brand.h"
#include "Common/Symbols.h"
#include "Markdown/RankingChart.h"
#include "Metrics/EntryObjectsSection.h"
#include "Metrics/MetricChart.h"
#include "Metrics/MetricCheckSection.h"
#include "Metrics/MetricSection.h"
#include "Metrics/ShareBar.h"

#include <QAbstractButton>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace wenlo {

namespace {

// The monthly queries of an entry can fail at once while its totals wait.
struct MetricRouting {
    // Read when a query runs, not when the service is built, so a test can set it at any time. It
    // applies to queries with a grain other than none, which among the section's queries means the
    // monthly one.
    bool monthsFail = false;
    // A test calls hold() before the section loads and open() to let the waiting queries on. Tests
    // that never hold it run straight through.
    test::Gate totals;
};

// Sorts metric queries by grain before the recording base sees them. A monthly query that fails
// here never reaches the base, so it leaves no trace in the script or the sample. Checks of a
// proposed definition go through another call and are not touched.
class RoutingService final : public test::RecordingCanonService
{
public:
    RoutingService(SampleCanonService sample, std::shared_ptr<test::ServiceScript> script,
        std::shared_ptr<MetricRouting> routing)
        : RecordingCanonService(std::move(sample), std::move(script)), m_routing(std::move(routing))
    {
    }

    // The arguments come by value because the coroutine may suspend at the gate. The copies in its
    // frame stay valid however long the call waits, even when the caller's own objects have gone.
    QCoro::Task<MetricResult> queryMetric(QUuid entityID, MetricQuery query) override
    {
        // The copy in the coroutine's frame keeps the gate alive while this call waits on it, even
        // after the fixture has let go of its own pointer.
        const std::shared_ptr<MetricRouting> routing = m_routing;
        // The grain alone tells the queries apart. The total and the ranking both have none, so a
        // held gate stops both, while the monthly query goes on or fails without waiting.
        if (query.grain == MetricGrain::none)
            co_await routing->totals.wait();
        else if (routing->monthsFail)
            throw WenloError::unreachable(u"No route to the server."_s);
        co_return co_await RecordingCanonService::queryMetric(std::move(entityID), std::move(query));
    }

private:
    std::shared_ptr<MetricRouting> m_routing;
};

// The model over the sample behind a recording service that can hold or fail calls.
struct MetricFixture : test::AppFixture {
    // The base fixture has already built a model over the plain sample. This constructor replaces
    // it with one whose service can be steered, then launches it and seeds the metric that
    // channelMetric() refers to.
    MetricFixture()
    {
        // The conversation was built on a reference to the current model, so it has to go before
        // that model is replaced below. It is built again once the new model stands.
        conversation.reset();
        // The factory captures these copies and not the fixture itself. The script and routing are
        // members of the derived struct and are destroyed before the base's model, so a captured
        // this would leave the factory pointing at dead members.
        const std::shared_ptr<SampleCanonService> base = sample;
        const std::shared_ptr<test::ServiceScript> calls = script;
        const std::shared_ptr<MetricRouting> routes = routing;
        app = std::make_unique<AppModel>(secrets, defaults,
            [base, calls, routes](const QUrl &, const QString &key) -> AppModel::ServicePointer {
                // Whatever key the model asks for, the new service shares the same script and
                // routing. A hold or failure set by a test therefore reaches whichever service the
                // model is using at that moment.
                return std::make_shared<RoutingService>(base->withKey(key), calls, routes);
            },
            sessions, sheet, u"test-host"_s, QUrl(u"https://wenlo.example"_s));
        conversation = std::make_unique<ConversationModel>(*app, conversationEngine, defaults);
        test::awaited(app->launch());
        channels = sample->seedChannelMetric();
    }

    // Builds the entry in memory without saving it to the sample. The views take their dimensions
    // from the definition text given here, so a test makes a new version by changing that text or
    // the version number and passing the entity on.
    Entity metric(const QUuid &id, const QString &definition)
    {
        Entity entity;
        entity.id = id;
        entity.typeKey = u"metric"_s;
        entity.version = 1;
        entity.fields = {{u"definition"_s, FieldValue::text(definition)}};
        return entity;
    }
    // The order of the dimensions fixes the picker: index 0 is the total, 1 is the channel and 2
    // is the customer country. Tests that choose by index depend on it.
    Entity channelMetric() { return metric(channels, u"{\"dimensions\":[\"channel\",\"customer.country\"]}"_s); }

    std::shared_ptr<test::ServiceScript> script = std::make_shared<test::ServiceScript>();
    std::shared_ptr<MetricRouting> routing = std::make_shared<MetricRouting>();
    QUuid channels;
};

// Noon keeps the calendar date the same in zones less than twelve hours from UTC, so the month and
// year under test don't depend on a time close to midnight.
QDateTime at(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(12, 0), QTimeZone::utc());
}

// Value and unit are fixed because the tests that use this look at periods, labels and
// completeness, not at amounts.
MetricRow row(const QString &period, std::optional<QString> group, bool incomplete = false, bool ongoing = false)
{
    return MetricRow {period, std::move(group), u"1200"_s, u"NOK"_s, incomplete, ongoing};
}

QStringList items(const QComboBox *picker)
{
    QStringList found;
    for (int i = 0; i < picker->count(); ++i)
        found.append(picker->itemText(i));
    return found;
}

// The share of the symbol's solid pixels that the link shows in its own
// colour at its left end, where the type's symbol belongs.
double symbolShown(QAbstractButton *button, const QString &symbol)
{
    // The symbol is taken to be a square two pixels smaller than the line height, at x 0 and
    // centred vertically. With a line height of 16 and a button 24 high, the side is 14 and the
    // top is (24 - 14) / 2 = 5. If the link draws its symbol at another size or place, the
    // measured share drops.
    const int side = button->fontMetrics().height() - 2;
    const QColor accent = brandColor(BrandColor::accent, button->palette());
    const QImage drawn = button->grab().toImage();
    const QImage icon = symbolIcon(symbol, accent).pixmap(side, side).toImage();
    const int top = (button->height() - side) / 2;
    int solid = 0;
    int shown = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            // Soft edge pixels are blended with whatever lies behind them and would not match the
            // accent even in a correct drawing, so nearly opaque pixels alone are counted.
            if (qAlpha(icon.pixel(x, y)) < 230)
                continue;
            ++solid;
            const QColor seen = drawn.pixelColor(x, top + y);
            // Each channel may differ by up to 39 to allow for slight differences in drawing. For
            // an accent red of 100, values from 61 to 139 pass, and green and blue must pass as
            // well.
            if (qAbs(seen.red() - accent.red()) < 40 && qAbs(seen.green() - accent.green()) < 40
                && qAbs(seen.blue() - accent.blue()) < 40)
                ++shown;
        }
    }
    // A symbol without solid pixels gives 0 and not a division by zero, so an icon that failed to
    // load fails the caller's threshold.
    return solid > 0 ? double(shown) / solid : 0;
}

// Finds labels by object name whether or not they are visible, so an empty list means that no such
// label exists, not that it is hidden. Callers that may get an empty list use value(0), which
// gives an empty string where first() would assert.
QStringList texts(const QWidget &widget, const char *name)
{
    QStringList found;
    for (const QLabel *label : widget.findChildren<QLabel *>(QString::fromLatin1(name)))
        found.append(label->text());
    return found;
}

} // namespace

class TestMetricSection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareWidgets(); }

    void queries_data()
    {
        QTest::addColumn<MetricSection::Period>("period");
        QTest::addColumn<QString>("groupBy");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The running month counts as the twelfth. From 15 March 2026 the range starts on 1 April
        // 2025 and goes to the end of March, beyond the current day.
        QTest::newRow("last 12 months") << MetricSection::Period::last12 << QString() << at(2026, 3, 15) << "2025-04-01" << "2026-03-31";
        // The first day of the year is the edge case: the range must already be the new year, and
        // it runs to 31 December although nearly all of it lies ahead.
        QTest::newRow("this year on 1 January") << MetricSection::Period::thisYear << "channel" << at(2026, 1, 1) << "2026-01-01" << "2026-12-31";
        QTest::newRow("last year") << MetricSection::Period::lastYear << "channel" << at(2026, 7, 9) << "2025-01-01" << "2025-12-31";
    }
    void queries()
    {
        QFETCH(MetricSection::Period, period);
        QFETCH(QString, groupBy);
        QFETCH(QDateTime, now);
        // The data column is a plain string, so an empty one stands for no breakdown and is turned
        // into nullopt here.
        const std::optional<QString> by = groupBy.isEmpty() ? std::nullopt : std::optional(groupBy);
        const auto made = MetricSection::queries(period, by, now, QTimeZone::utc());
        // The headline total, the monthly marks and the ranking are shown for one choice of
        // period, so their queries must cover exactly the same days.
        for (const MetricQuery &query : {made.main, made.total, made.ranking}) {
            QTEST(query.from, "from");
            QTEST(query.to, "to");
        }
        QCOMPARE(made.main.grain, MetricGrain::month);
        QCOMPARE(made.main.groupBy, by);
        // The limit of five makes sense only with groups, so it is absent without a breakdown.
        QCOMPARE(made.main.top, by ? std::optional<qint64>(5) : std::nullopt);
        QCOMPARE(made.total.grain, MetricGrain::none);
        QCOMPARE(made.total.groupBy, std::nullopt);
        // The total carries the same limit as the main query although it isn't grouped, so a
        // change to one must be made to both.
        QCOMPARE(made.total.top, made.main.top);
        QCOMPARE(made.ranking.grain, MetricGrain::none);
        QCOMPARE(made.ranking.groupBy, by);
        // The ranking asks for ten groups in every row of the data, even the one without a
        // breakdown. The caller decides whether to send it at all.
        QCOMPARE(made.ranking.top, 10);
        QCOMPARE(MetricSection::periodFromRawValue(MetricSection::rawValue(period)), period);
        // An unknown raw value gives nullopt and not some default period, so the caller can tell
        // that it was not recognised.
        QCOMPARE(MetricSection::periodFromRawValue(u"lastWeek"_s), std::nullopt);
    }

    void labels()
    {
        // Underscores and dots both become spaces, and only the first letter of the whole label is
        // raised: customer_segment gives "Customer segment", not "Customer Segment".
        QCOMPARE(MetricSection::dimensionLabel(u"customer_segment"_s), u"Customer segment"_s);
        QCOMPARE(MetricSection::dimensionLabel(u"region.name"_s), u"Region name"_s);
        // Months over two years keep their short labels; the same day in two years does not.
        const auto months = MetricChart::periodAxisLabels({row(u"2025-12"_s, {}), row(u"2026-01"_s, {})});
        QCOMPARE(months.value(u"2025-12"_s), row(u"2025-12"_s, {}).periodLabel(false));
        // Guards the comparison above: if periodLabel simply returned its input, both sides would
        // agree without any shortening.
        QVERIFY(months.value(u"2025-12"_s) != u"2025-12"_s);
        // 5 March occurs in both years, so its short label would stand for two periods. One clash
        // turns the whole axis to full dates, including 2026-03-06, which has no twin, so that one
        // axis never mixes two forms.
        const auto days = MetricChart::periodAxisLabels({row(u"2025-03-05"_s, {}), row(u"2026-03-05"_s, {}), row(u"2026-03-06"_s, {})});
        QCOMPARE(days.value(u"2025-03-05"_s), u"2025-03-05"_s);
        QCOMPARE(days.value(u"2026-03-06"_s), u"2026-03-06"_s);
    }

    // "Lighter bars may be missing data": an incomplete mark, laid on the
    // chart's ground, is lighter than a complete one in light and dark.
    void incompleteMarksAreLighter_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void incompleteMarksAreLighter()
    {
        QFETCH(bool, dark);
        const QPalette palette = brandPalette(dark);
        const QColor ground = palette.color(QPalette::Base);
        const QColor series = brandColor(BrandColor::chartSlate, palette);
        // Lays the half-transparent mark over the ground as the chart does: each channel is mark *
        // a + ground * (1 - a). With a mark of 0.2, a ground of 1.0 and an opacity of 0.35, that
        // gives 0.07 + 0.65 = 0.72.
        const auto shown = [&](bool incomplete) {
            // On a dark ground a lower opacity alone would pull the mark towards the dark. The
            // palette is passed so that markColour can choose a colour that still ends up lighter,
            // which the dark row checks.
            const QColor mark = MetricChart::markColour(series, MetricChart::markOpacity(u"Mar"_s, std::nullopt, incomplete), palette);
            const qreal a = mark.alphaF();
            return QColor::fromRgbF(mark.redF() * a + ground.redF() * (1 - a), mark.greenF() * a + ground.greenF() * (1 - a),
                mark.blueF() * a + ground.blueF() * (1 - a));
        };
        // The margin of 0.1 asks for a difference that can be seen, since rounding alone could
        // make one colour lighter by a hair.
        QVERIFY2(shown(true).lightnessF() > shown(false).lightnessF() + 0.1,
            qPrintable(shown(true).name() + u" vs "_s + shown(false).name()));
    }

    void marksAndReadout()
    {
        // Opacity is a product of two factors: 0.35 for an incomplete period and 0.45 when another
        // period is hovered. Both together give 0.35 * 0.45 = 0.1575. The hovered period itself,
        // or any period while nothing is hovered, keeps its full share.
        QCOMPARE(MetricChart::markOpacity(u"Mar"_s, std::nullopt, false), 1.0);
        QCOMPARE(MetricChart::markOpacity(u"Mar"_s, u"Mar"_s, true), 0.35);
        QCOMPARE(MetricChart::markOpacity(u"Mar"_s, u"Apr"_s, false), 0.45);
        QVERIFY(qFuzzyCompare(MetricChart::markOpacity(u"Mar"_s, u"Apr"_s, true), 0.1575));

        const MetricRow ended = row(u"2026-02"_s, {});
        // A running month is both incomplete and ongoing. The two flags are separate because a
        // month that has ended can still lack data.
        const MetricRow running = row(u"2026-03"_s, {}, true, true);
        QCOMPARE(MetricChart::readoutTitle({ended}, false), ended.periodLabel(true));
        // With the flag set, the title itself says where the period stands: "End of" for one that
        // has ended, "up until today" for a running one. That is why readoutNote below stays empty
        // for the running row with the same flag.
        QCOMPARE(MetricChart::readoutTitle({ended}, true), u"End of "_s + ended.periodLabel(true));
        QCOMPARE(MetricChart::readoutTitle({running}, true), running.periodLabel(true) + u", up until today"_s);

        const QDateTime now = QDateTime::currentDateTimeUtc();
        MetricResult fresh;
        fresh.completeThrough = now;
        MetricResult stale = fresh;
        // Three days behind is enough to count as stale. The running month is incomplete in either
        // case, but with fresh data that is merely because it hasn't ended, while with stale data
        // the warning about missing data takes over.
        stale.completeThrough = now.addDays(-3);
        QCOMPARE(MetricChart::readoutNote({ended}, false, fresh, now, QTimeZone::utc()), QString());
        QCOMPARE(MetricChart::readoutNote({running}, false, fresh, now, QTimeZone::utc()), u"Up until today"_s);
        QCOMPARE(MetricChart::readoutNote({running}, true, fresh, now, QTimeZone::utc()), QString());
        QCOMPARE(MetricChart::readoutNote({running}, true, stale, now, QTimeZone::utc()), u"May be missing data"_s);
        QVERIFY(MetricChart::accessibleValue(running).endsWith(u", may be incomplete"_s));
    }

    void completenessNotes()
    {
        MetricResult shown;
        // Incomplete but not ongoing: the month has ended and still lacks data, which is the case
        // the text about lighter marks is for.
        shown.rows = {row(u"2026-03"_s, {}, true, false)};
        shown.notes = {u"Computed from 412 orders"_s, u"Showing the five largest"_s, u"Prices include VAT"_s};
        QCOMPARE(MetricSection::lighterMarksText(shown, true, false), u"Lighter bars may be missing data."_s);
        QCOMPARE(MetricSection::lighterMarksText(shown, true, true), u"Lighter points may be missing data."_s);
        QCOMPARE(MetricSection::lighterMarksText(shown, false, false), QString());
        // The note on how many orders were counted is dropped in both calls. The note on the five
        // largest stays only when the second argument is true, and the remaining note is kept
        // either way.
        QCOMPARE(MetricSection::shownNotes(shown, true), (QStringList {u"Showing the five largest"_s, u"Prices include VAT"_s}));
        QCOMPARE(MetricSection::shownNotes(shown, false), QStringList {u"Prices include VAT"_s});

        // The steps below show which fact wins. Being pushed outranks the error status and the
        // missing date; then a status outranks a date; then the date is used; and with none of
        // them the source is said to be not fully synced.
        MetricSourceStatus source {u"Shop"_s, u"order"_s, true, u"error"_s, std::nullopt};
        QCOMPARE(MetricSection::sourceLine(source), u"Shop (order): sent by an integration, so Wenlo can't tell whether it's complete."_s);
        source.isPushed = false;
        source.status = u"mismatch"_s;
        // The date is set while the status still reports a mismatch, to show that a known date
        // doesn't hide a sync problem.
        source.completeThrough = QDateTime::currentDateTimeUtc();
        QCOMPARE(MetricSection::sourceLine(source), u"Shop (order): has a sync problem; numbers may be off."_s);
        source.status.reset();
        QVERIFY(MetricSection::sourceLine(source).startsWith(u"Shop (order): complete up to "_s));
        source.completeThrough.reset();
        QCOMPARE(MetricSection::sourceLine(source), u"Shop (order): not fully synced yet."_s);
    }

    // Monthly bars per unit, then the ranking once a breakdown gathers
    // groups into "others"; a breakdown without them stays monthly.
    void sectionLoads()
    {
        MetricFixture f;
        MetricSection section(f.environment(), f.channelMetric());
        section.resize(760, 600);
        section.show();
        QVERIFY(QTest::qWaitFor([&] { return section.result().has_value(); }));
        QCOMPARE(section.charts().size(), 1);
        // Without a breakdown there is a single series, so a legend would have nothing to tell
        // apart.
        QVERIFY(!section.charts().first()->chart()->legend()->isVisible());
        QCOMPARE(texts(section, "metricHeadlineValue").size(), 1);
        QVERIFY(texts(section, "metricHeadlineNote").first().contains(u"Last 12 months · may be missing data"_s));
        QVERIFY(texts(section, "metricServerNote").contains(u"Showing the five largest channels."_s));

        // The sample keeps a growing list of queries, so the count taken here lets the test cut
        // off those of the first load.
        const qsizetype before = f.sample->metricQueries().size();
        // The choice goes through the picker and not through setGroupBy, so the connection between
        // the two is tested as well.
        section.findChild<QComboBox *>(u"breakdownPicker"_s)->setCurrentIndex(1);
        QCOMPARE(section.groupBy(), u"channel"_s);
        QVERIFY(QTest::qWaitFor([&] { return !section.isLoading(); }));
        const QList<MetricQuery> asked = f.sample->metricQueries().mid(before);
        // The main and total queries come first. The answer gathers groups into "others", so the
        // ranking follows as a third query, which is why last() is the one that asks for ten.
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked.last().top, 10);
        QCOMPARE(asked.last().grain, MetricGrain::none);
        QVERIFY(section.ranking());
        QVERIFY(section.charts().isEmpty());
        QVERIFY(section.findChild<RankingChart *>());
        QVERIFY(texts(section, "metricRankingText").first().contains(u"The 10 largest"_s));
        // The note about five groups belongs to the monthly answer and would contradict a ranking
        // of ten.
        QVERIFY(!texts(section, "metricServerNote").contains(u"Showing the five largest channels."_s));

        // Another metric whose groups all fit: monthly bars and a legend.
        MetricSection fitting(f.environment(), f.metric(QUuid::createUuid(), u"{\"dimensions\":[\"channel\"]}"_s));
        fitting.show();
        QVERIFY(QTest::qWaitFor([&] { return fitting.result().has_value(); }));
        fitting.setGroupBy(u"channel"_s);
        QVERIFY(QTest::qWaitFor([&] { return !fitting.isLoading(); }));
        // This entry has a fresh id, for which the sample returns no gathered groups. No ranking
        // replaces the bars, and the several series now need a legend.
        QVERIFY(!fitting.ranking());
        QCOMPARE(fitting.charts().size(), 1);
        QVERIFY(fitting.charts().first()->chart()->legend()->isVisible());

        // A new version loads again with the same choices.
        Entity newer = f.channelMetric();
        newer.version = 2;
        const qsizetype sent = f.sample->metricQueries().size();
        section.setEntity(newer);
        QVERIFY(QTest::qWaitFor([&] { return !section.isLoading(); }));
        // The first query after the change must be the main one, as the total never has a groupBy.
        // It shows that the breakdown survived the new version.
        QCOMPARE(f.sample->metricQueries().mid(sent).first().groupBy, u"channel"_s);
    }

    // An answer to an earlier choice that comes after a newer one keeps out,
    // failure or figures.
    void supersededLoadDoesNotWriteOver()
    {
        MetricFixture f;
        // The gate has to be in place before the section exists, or its first load could pass
        // before it is held.
        test::Gate &gate = f.script->hold(u"queryMetric"_s);
        MetricSection section(f.environment(), f.channelMetric());
        section.show();
        // Two calls wait because a load without a breakdown sends the main query and the total
        // together and needs no ranking.
        QVERIFY(QTest::qWaitFor([&] { return gate.waiting() == 2; }));
        // Calls already waiting stay on the held gate, while later ones find no gate and run
        // through. That lets the newer load finish before the older one.
        f.script->gates.remove(u"queryMetric"_s);
        section.setPeriod(MetricSection::Period::lastYear);
        QVERIFY(QTest::qWaitFor([&] { return section.result().has_value(); }));
        // The script looks for a failure after a call has passed its gate, so inserting one now
        // makes the old calls fail once released, without touching the newer load that has already
        // finished.
        f.script->failures.insert(u"queryMetric"_s, WenloError::unreachable(u"No route to the server."_s));
        gate.open();
        // The test expects nothing to happen, so there is no condition to wait for. The fixed
        // pause gives the late answers time to arrive and do harm if they could.
        QTest::qWait(50);
        QCOMPARE(section.error(), std::nullopt);
        QVERIFY(section.result()->rows.first().period.startsWith(QString::number(QDate::currentDate().year() - 1)));
        test::settleEvents();
    }

    void failureShowsTheError()
    {
        MetricFixture f;
        f.script->failures.insert(u"queryMetric"_s, WenloError::unreachable(u"No route to the server."_s));
        MetricSection section(f.environment(), f.channelMetric());
        section.show();
        QVERIFY(QTest::qWaitFor([&] { return section.error().has_value(); }));
        QVERIFY(texts(section, "metricError").value(0).contains(u"No route to the server."_s));
        // The error stays while the next choice loads.
        test::Gate &gate = f.script->hold(u"queryMetric"_s);
        section.setPeriod(MetricSection::Period::thisYear);
        // Loading starts within setPeriod itself, so this holds before any event is processed.
        QVERIFY(section.isLoading());
        QCOMPARE(texts(section, "metricError").size(), 1);
        // The failure must be gone before the gate opens, because the waiting calls look for it
        // once they are let through.
        f.script->failures.clear();
        gate.open();
        QVERIFY(QTest::qWaitFor([&] { return section.result().has_value(); }));
        QCOMPARE(section.error(), std::nullopt);
    }

    // A failed main query is said at once, while the total still runs.
    void aFailureDoesNotWaitForTheTotal()
    {
        MetricFixture f;
        // Both switches are set before the section is built, so they apply to its very first load.
        f.routing->totals.hold();
        f.routing->monthsFail = true;
        MetricSection section(f.environment(), f.channelMetric());
        section.show();
        QTRY_VERIFY(section.error().has_value());
        QCOMPARE(f.routing->totals.waiting(), 1);
        // The failed main query ends the load as far as the section is concerned, although the
        // total is still waiting at the gate.
        QVERIFY(!section.isLoading());
        QVERIFY(texts(section, "metricError").value(0).contains(u"No route to the server."_s));
        f.routing->totals.open();
        test::settleEvents();
        // The total succeeds late, and that success must neither clear the error nor put figures
        // beside it.
        QVERIFY(section.error().has_value());
    }

    // The breakdown picker offers what the current version names; a
    // breakdown by a dimension a new version dropped goes back to the total.
    void breakdownFollowsTheVersion()
    {
        MetricFixture f;
        MetricSection section(f.environment(), f.channelMetric());
        section.show();
        QTRY_VERIFY(section.result().has_value());
        // The same pointer is used for every version below, so the section has to refill this
        // picker and not replace it with a new one.
        auto *picker = section.findChild<QComboBox *>(u"breakdownPicker"_s);
        QCOMPARE(items(picker), (QStringList {u"Total"_s, u"Channel"_s, u"Customer country"_s}));
        section.setGroupBy(u"customer.country"_s);
        QTRY_VERIFY(!section.isLoading());

        Entity newer = f.metric(f.channels, u"{\"dimensions\":[\"channel\"]}"_s);
        newer.version = 2;
        const qsizetype sent = f.sample->metricQueries().size();
        section.setEntity(newer);
        // The picker follows within setEntity, before the new figures arrive. Customer country was
        // chosen and is no longer offered, so the index and the breakdown fall back to the total
        // at once.
        QCOMPARE(items(picker), (QStringList {u"Total"_s, u"Channel"_s}));
        QCOMPARE(picker->currentIndex(), 0);
        QCOMPARE(section.groupBy(), std::nullopt);
        QTRY_VERIFY(!section.isLoading());
        // The fallback must reach the server query as well, or the new version would be asked for
        // a dimension it doesn't have.
        QCOMPARE(f.sample->metricQueries().mid(sent).first().groupBy, std::nullopt);

        // A breakdown the next version keeps stays chosen.
        section.setGroupBy(u"channel"_s);
        QTRY_VERIFY(!section.isLoading());
        newer.version = 3;
        section.setEntity(newer);
        QCOMPARE(picker->currentText(), u"Channel"_s);
        QTRY_VERIFY(!section.isLoading());

        // None left: no picker.
        Entity plain = f.metric(f.channels, u"{}"_s);
        // A definition without dimensions leaves just the total to choose, so the picker and its
        // title are both hidden.
        plain.version = 4;
        section.setEntity(plain);
        QVERIFY(picker->isHidden());
        QVERIFY(section.findChild<QLabel *>(u"breakdownTitle"_s)->isHidden());
        QTRY_VERIFY(!section.isLoading());
    }

    // The sources note names the month, never a numeric date.
    void sourceDateNamesTheMonth()
    {
        const MetricSourceStatus source {u"Shop"_s, u"order"_s, false, std::nullopt,
            QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc())};
        // A default-constructed QLocale is the current default. It is put back before the checks,
        // because a failed QVERIFY leaves the function at once and would carry the American locale
        // into later tests.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const QString line = MetricSection::sourceLine(source);
        QLocale::setDefault(before);
        // The day is left out of the check: noon UTC on 5 March is already 6 March in a zone
        // twelve hours ahead, while month and year hold everywhere.
        QVERIFY2(line.startsWith(u"Shop (order): complete up to Mar "_s), qPrintable(line));
        QVERIFY2(line.contains(u", 2026"_s), qPrintable(line));
    }

    // One hovered period for the whole section: the pointer sets it, the
    // readout follows it, leaving clears it.
    void hoverReadout()
    {
        MetricFixture f;
        MetricSection section(f.environment(), f.channelMetric());
        section.resize(760, 600);
        section.show();
        QVERIFY(QTest::qWaitFor([&] { return section.result().has_value(); }));
        // Mouse events need a window that is on screen, and the positions of the categories depend
        // on a finished layout.
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        MetricChart *chart = section.charts().first();
        // The last period lies at the right edge, where a plate placed beside the pointer would
        // run out of the chart. The check of its right side relies on this choice.
        const QString last = chart->categories().last();
        auto *view = chart->findChild<QChartView *>();
        // categoryCentre gives a position in the chart widget, but the view takes its mouse events
        // in its viewport, so the point is mapped from one to the other.
        const QPoint point = view->viewport()->mapFrom(chart, QPoint(int(chart->categoryCentre(last)), 110));
        QTest::mouseMove(view->viewport(), point);
        QTRY_COMPARE(section.hovered(), last);
        QVERIFY(chart->readout()->isVisible());
        QVERIFY(chart->readout()->geometry().right() <= chart->width());
        // The latest month is still running, but a source has a sync problem.
        QCOMPARE(chart->readout()->findChild<QLabel *>(u"readoutNote"_s)->text(), u"May be missing data"_s);
        section.setHovered(std::nullopt);
        QVERIFY(!chart->readout()->isVisible());
    }

    // Moving from one period to the next, the plate shows that period's
    // title and values, each line inside the plate, never an empty pill.
    void readoutFollowsThePointer()
    {
        MetricFixture f;
        MetricSection section(f.environment(), f.channelMetric());
        section.resize(760, 600);
        section.show();
        QVERIFY(QTest::qWaitFor([&] { return section.result().has_value(); }));
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        MetricChart *chart = section.charts().first();
        auto *view = chart->findChild<QChartView *>();
        QWidget *plate = chart->readout();
        QVERIFY(chart->categories().size() >= 3);
        QStringList titles;
        for (const QString &period : chart->categories()) {
            const QPoint point = view->viewport()->mapFrom(chart, QPoint(int(chart->categoryCentre(period)), 110));
            QTest::mouseMove(view->viewport(), point);
            QTRY_COMPARE(section.hovered(), period);
            // The hovered period is already set, but the layout of the plate's labels may still be
            // waiting as an event. The geometry below is read only after it has run.
            QCoreApplication::processEvents();
            QVERIFY(plate->isVisible());
            QStringList shown;
            int values = 0;
            for (const QLabel *label : plate->findChildren<QLabel *>()) {
                if (!label->isVisible() || label->text().isEmpty())
                    continue;
                // A label's geometry is relative to its parent, so this comparison with the
                // plate's own rectangle works for labels placed directly on the plate.
                QVERIFY2(plate->rect().contains(label->geometry()), qPrintable(period + u": "_s + label->text()));
                if (label->objectName() == u"readoutTitle")
                    titles.append(label->text());
                values += label->objectName() == u"readoutValue" ? 1 : 0;
                shown.append(label->text());
            }
            // One visible title is expected per period: at the third period, index 2, the list
            // must hold 3. A missing title or a second one breaks the count, and at least one
            // value must show too.
            QVERIFY2(titles.size() == chart->categories().indexOf(period) + 1 && values >= 1,
                qPrintable(period + u": "_s + shown.join(u" | "_s)));
        }
        // Each period its own title.
        QCOMPARE(QSet<QString>(titles.cbegin(), titles.cend()).size(), titles.size());
    }

    void shareBar_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("width");
        QTest::newRow("none") << 0.0 << 3.0;
        QTest::newRow("raised to the stub") << 0.01 << 3.0;
        // The full width is 120 and the smallest fill is 3, which is exactly 0.025 * 120. Shares
        // below that are raised to the stub, so even an empty bar can be seen.
        QTest::newRow("exactly the stub") << 0.025 << 3.0;
        QTest::newRow("half") << 0.5 << 60.0;
        QTest::newRow("all") << 1.0 << 120.0;
        QTest::newRow("more than all") << 1.7 << 120.0;
        QTest::newRow("negative") << -0.2 << 3.0;
        // Comparisons with NaN are all false, so a plain clamp could let it through as a width. It
        // has to end at the stub like zero.
        QTest::newRow("not a number") << std::nan("") << 3.0;
        QTest::newRow("a quarter") << 0.253 << 30.36;
    }
    void shareBar()
    {
        QFETCH(double, share);
        QTEST(ShareBar::fillWidth(share), "width");
        // The fill stops at the full width, but the label keeps the true figure, so 1.7 reads
        // 170%. Comparing doubles for equality works here because both sides come from the same
        // literal.
        if (share == 1.7)
            QCOMPARE(ShareBar::shareLabel(share), u"170%"_s);
        if (share == 0.253)
            QCOMPARE(ShareBar(share).accessibleName(), u"25%"_s);
    }

    void checkPeriod_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("label");
        // The period checked is the last whole month before now, so the running month never
        // counts.
        QTest::newRow("April") << at(2025, 4, 15) << "2025-03-01" << "2025-03-31" << "March 2025";
        QTest::newRow("January") << at(2025, 1, 2) << "2024-12-01" << "2024-12-31" << "December 2024";
        // On the 31st, one month back has no such day. The range must be all of February,
        // including the 29th in a leap year.
        QTest::newRow("March of a leap year") << at(2024, 3, 31) << "2024-02-01" << "2024-02-29" << "February 2024";
    }
    void checkPeriod()
    {
        QFETCH(QDateTime, now);
        // The locale is given so that the month names match the expected text on any machine.
        const auto period = MetricCheckSection::checkPeriod(now, QTimeZone::utc(), QLocale(QLocale::English));
        QTEST(period.from, "from");
        QTEST(period.to, "to");
        QTEST(period.label, "label");
        QCOMPARE(MetricCheckSection::periodText(u"{\"window\":{\"months\":12}}"_s, period.label),
            u"The 12 months to the end of "_s + period.label);
        QCOMPARE(MetricCheckSection::periodText(u"{\"window\":{\"days\":30}}"_s, period.label),
            u"The 30 days to the end of "_s + period.label);
        // Text that can't be parsed is treated like a definition without a window, so the caption
        // still reads sensibly.
        QCOMPARE(MetricCheckSection::periodText(u"not json"_s, period.label), u"In all, "_s + period.label);
    }

    void shares()
    {
        MetricResult total;
        total.rows = {MetricRow {u"2026"_s, {}, u"200"_s, u"NOK"_s}};
        const MetricRow group {u"2026"_s, u"webshop"_s, u"50"_s, u"NOK"_s};
        QCOMPARE(MetricCheckSection::share(group, total), 0.25);
        // A share of a zero, negative or unreadable total means nothing. It becomes 0 and so draws
        // the stub, instead of an infinite, negative or invalid width.
        for (const QString &value : {u"0"_s, u"-10"_s, u"n/a"_s}) {
            total.rows.first().value = value;
            QCOMPARE(MetricCheckSection::share(group, total), 0.0);
        }
        QCOMPARE(MetricCheckSection::share(group, MetricResult {}), 0.0);
        QCOMPARE(MetricCheckSection::share(group, std::nullopt), 0.0);
    }

    // Groups by the first dimension; a new definition without one drops the
    // earlier groups; a superseded check keeps out.
    void checkRuns()
    {
        MetricFixture f;
        MetricCheckSection check(f.environment(), u"{\"dimensions\":[\"customer.country\",\"product_group\"]}"_s);
        check.resize(760, 400);
        check.show();
        QVERIFY(QTest::qWaitFor([&] { return check.groups().has_value(); }));
        // The total is asked first and the groups after it, so the last query is the grouped one.
        // It uses the first of the two dimensions.
        const MetricQuery grouped = f.sample->metricQueries().last();
        QCOMPARE(grouped.groupBy, u"customer.country"_s);
        QCOMPARE(grouped.top, 5);
        QCOMPARE(grouped.grain, MetricGrain::none);
        QCOMPARE(texts(check, "metricCheckGroupsHeading"), QStringList {u"By customer country"_s});
        QCOMPARE(check.findChildren<ShareBar *>().size(), check.groups()->rows.size());
        QCOMPARE(texts(check, "metricCheckNote"), QStringList());

        check.setDefinition(u"{\"measure\":\"sum\"}"_s);
        // An empty result must replace the earlier groups, or bars for a breakdown the new
        // definition doesn't have would stay.
        QTRY_COMPARE(check.groups(), std::nullopt);
        QVERIFY(check.findChildren<ShareBar *>().isEmpty());

        test::Gate &gate = f.script->hold(u"queryMetricDefinition"_s);
        check.setDefinition(u"{\"dimensions\":[\"region\"]}"_s);
        // One call waits, not two: the query by region is sent only after the total has been
        // answered.
        QVERIFY(QTest::qWaitFor([&] { return gate.waiting() == 1; }));
        f.script->gates.remove(u"queryMetricDefinition"_s);
        const qsizetype asked = f.sample->metricQueries().size();
        check.setDefinition(u"{\"measure\":\"count\"}"_s);
        // The held call hasn't reached the sample yet, so exactly one more query arrives: the
        // total of the newest definition, which has no dimension to group by.
        QTRY_COMPARE(f.sample->metricQueries().size(), asked + 1);
        f.script->failures.insert(u"queryMetricDefinition"_s, WenloError::unreachable(u"No route to the server."_s));
        gate.open();
        QTest::qWait(50);
        // The old check fails once released, but it has been superseded, so neither its failure
        // nor an empty total may appear.
        QCOMPARE(check.failure(), std::nullopt);
        QVERIFY(check.total());
        test::settleEvents();
    }

    // While a new definition is checked, the caption and the heading stay
    // those of the figures shown.
    void checkKeepsItsWordsUntilTheFigures()
    {
        MetricFixture f;
        MetricCheckSection check(f.environment(), u"{\"dimensions\":[\"customer.country\"],\"window\":{\"months\":12}}"_s);
        check.show();
        QTRY_VERIFY(check.groups().has_value());
        const QString caption = texts(check, "metricCheckPeriod").value(0);
        QVERIFY(caption.startsWith(u"The 12 months to the end of "_s));
        test::Gate &gate = f.script->hold(u"queryMetricDefinition"_s);
        check.setDefinition(u"{\"dimensions\":[\"channel\"]}"_s);
        QTRY_COMPARE(gate.waiting(), 1);
        // The new definition has no window and another dimension, so both texts would change if
        // they followed the definition and not the figures still on screen.
        QCOMPARE(texts(check, "metricCheckPeriod").value(0), caption);
        QCOMPARE(texts(check, "metricCheckGroupsHeading"), QStringList {u"By customer country"_s});
        // The gate is taken out before it opens so that the grouped query, sent after the total,
        // isn't held in turn.
        f.script->gates.remove(u"queryMetricDefinition"_s);
        gate.open();
        QTRY_COMPARE(texts(check, "metricCheckGroupsHeading"), QStringList {u"By channel"_s});
        QVERIFY(texts(check, "metricCheckPeriod").value(0).startsWith(u"In all, "_s));
    }

    void checkFails()
    {
        MetricFixture f;
        f.script->failures.insert(u"queryMetricDefinition"_s, WenloError::unreachable(u"No route to the server."_s));
        MetricCheckSection check(f.environment(), u"{\"dimensions\":[\"region\"]}"_s);
        // The section is never shown here: the check starts when it is built.
        QTRY_VERIFY(check.failure().has_value());
        QVERIFY(texts(check, "metricCheckFailure").value(0).contains(u"No route to the server."_s));
        QVERIFY(texts(check, "metricCheckTotal").isEmpty());
        // Only the total query went out.
        QCOMPARE(f.script->count(u"queryMetricDefinition"_s), 1);
    }

    void entryObjects()
    {
        MetricFixture f;
        const auto parties = test::awaited(f.sample->objects(u"party"_s, QString(), std::nullopt, std::nullopt)).items;
        QVERIFY(parties.size() >= 2);
        const Entity entry = f.channelMetric();
        {
            // The inner scope destroys this section before any object is linked, so it is tested
            // with an empty list alone.
            EntryObjectsSection none(f.environment(), entry);
            QTest::qWait(20);
            QVERIFY(none.isHidden());
        }
        test::awaited(f.sample->linkObject(entry.id, parties.at(0).id));
        test::awaited(f.sample->linkObject(entry.id, parties.at(1).id));
        EntryObjectsSection section(f.environment(), entry);
        QSignalSpy loaded(&section, &EntryObjectsSection::loaded);
        QTRY_COMPARE(section.objects().size(), 2);
        QVERIFY(!section.isHidden());
        QCOMPARE(section.findChildren<QAbstractButton *>(u"entryObject"_s).size(), 2);
        QVERIFY(section.canUnlink());
        // Each name stands beside its type's symbol, in the link's colour.
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        for (QAbstractButton *link : section.findChildren<QAbstractButton *>(u"entryObject"_s)) {
            // Buttons and objects come in the same order, so the position of a button finds the
            // object it stands for.
            const BusinessObjectSummary &object = section.objects().at(section.findChildren<QAbstractButton *>(u"entryObject"_s).indexOf(link));
            const std::optional<BusinessType> type = f.app->businessType(object.typeKey);
            // An object whose type the model doesn't know gets the cube, and the link must draw
            // that same fallback.
            const QString symbol = type ? type->symbol : u"cube"_s;
            QVERIFY2(symbolShown(link, symbol) > 0.8, qPrintable(symbol));
            // The button must be wider than its name plus about one line height, which leaves room
            // for the symbol without cutting off the text.
            QVERIFY(link->width() > link->fontMetrics().horizontalAdvance(object.displayName()) + link->fontMetrics().height());
        }

        f.script->failures.insert(u"unlinkObject"_s, WenloError::unreachable(u"No route to the server."_s));
        section.unlink(section.objects().first());
        QTRY_VERIFY(f.app->actionError().value_or(QString()).contains(u"No route to the server."_s));
        // The row goes only once the server has confirmed, so after a failure both objects are
        // still listed.
        QCOMPARE(section.objects().size(), 2);
        f.script->failures.clear();

        section.unlink(section.objects().first());
        QTRY_COMPARE(section.objects().size(), 1);
        // The revision the unlink raised loads the list again.
        QTRY_VERIFY(loaded.size() >= 1);
        section.unlink(section.objects().first());
        // Removing the last object hides the whole section, as when nothing was ever linked.
        QTRY_VERIFY(section.isHidden());
    }

    // The Unlink menu of one object stays open while another's unlink
    // finishes and lays the rows out again: the menu goes with its row, and
    // a menu opened on a new row still unlinks.
    void anUnlinkMenuOutlivesARebuild()
    {
        MetricFixture f;
        const auto parties = test::awaited(f.sample->objects(u"party"_s, QString(), std::nullopt, std::nullopt)).items;
        QVERIFY(parties.size() >= 2);
        const Entity entry = f.channelMetric();
        test::awaited(f.sample->linkObject(entry.id, parties.at(0).id));
        test::awaited(f.sample->linkObject(entry.id, parties.at(1).id));
        EntryObjectsSection section(f.environment(), entry);
        section.show();
        QTRY_COMPARE(section.objects().size(), 2);
        auto *first = section.findChildren<QAbstractButton *>(u"entryObject"_s).first();

        QPointer<QMenu> menu;
        bool open = false;
        // The timer fires once events run, after the request below has opened the menu. It notes
        // that the menu is open, then unlinks the other object directly, so the rows are laid out
        // again underneath it.
        QTimer::singleShot(0, &section, [&] {
            menu = first->findChild<QMenu *>();
            open = menu && menu->isVisible();
            section.unlink(section.objects().last());
        });
        Q_EMIT first->customContextMenuRequested(QPoint(4, 4));
        QTRY_COMPARE(section.objects().size(), 1);
        // Without this the next check could pass for the wrong reason: a menu that never opened
        // also leaves the pointer null.
        QVERIFY(open);
        // QPointer turns null when the menu is deleted. The rebuild deletes the old buttons too,
        // so first must not be used from here on, and the next step looks up its row again.
        QTRY_VERIFY(!menu);

        // Unlink clicked in the open menu: the sample answers at once, so
        // the reload that deletes the row, its button and the menu would run
        // inside the menu's own handling of the click.
        auto *row = section.findChildren<QAbstractButton *>(u"entryObject"_s).first();
        Q_EMIT row->customContextMenuRequested(QPoint(4, 4));
        menu = row->findChild<QMenu *>();
        QVERIFY(menu && menu->isVisible());
        test::clickWhenOpen(menu, u"unlinkObject"_s);
        // The unlink has to take effect although its reload removes the very menu that was
        // clicked. The list empties first, and then the menu and the row are seen to be gone.
        QTRY_VERIFY(section.objects().isEmpty());
        QTRY_VERIFY(!menu);
        QVERIFY(section.findChildren<QAbstractButton *>(u"entryObject"_s).isEmpty());
    }

    void screenshots()
    {
        MetricFixture f;
        // Two linked objects show under the figures, each with its symbol.
        const auto parties = test::awaited(f.sample->objects(u"party"_s, QString(), std::nullopt, std::nullopt)).items;
        // The links are made before the loop, so all four pictures, two widths in two appearances,
        // show the same two objects.
        for (const auto &party : parties.mid(0, 2))
            test::awaited(f.sample->linkObject(f.channels, party.id));
        for (const int width : {760, 520}) {
            for (const auto appearance : {Appearance::light, Appearance::dark}) {
                // Set before the widgets are built, so they take their colours from this
                // appearance from the start.
                applyAppearance(appearance);
                QScrollArea area;
                area.setWidgetResizable(true);
                auto *page = new QWidget;
                auto *column = new QVBoxLayout(page);
                column->setContentsMargins(width < 600 ? 20 : 48, 32, width < 600 ? 20 : 48, 32);
                auto *section = new MetricSection(f.environment(), f.channelMetric(), page);
                column->addWidget(section);
                column->addWidget(new MetricCheckSection(f.environment(), u"{\"dimensions\":[\"channel\"],\"window\":{\"months\":12}}"_s, page));
                auto *objects = new EntryObjectsSection(f.environment(), f.channelMetric(), page);
                column->addWidget(objects);
                column->addStretch(1);
                // The scroll area takes ownership of the page, and with it the three sections, so
                // everything is deleted at the end of each round.
                area.setWidget(page);
                area.resize(width, 900);
                area.show();
                QVERIFY(QTest::qWaitFor([&] { return section->result().has_value(); }));
                QVERIFY(QTest::qWaitFor([&] { return objects->objects().size() == 2; }));
                QVERIFY(QTest::qWaitForWindowExposed(&area));
                QTest::qWait(20);
                // The narrow picture hovers the last of the twelve months, where the plate has
                // least room, and the wide one the seventh. Both indexes need the twelve months of
                // the default period.
                section->setHovered(section->charts().first()->categories().at(width < 600 ? 11 : 6));
                const QString name = u"metric_section_%1%2"_s.arg(width).arg(appearance == Appearance::dark ? u"_dark"_s : QString());
                test::screenshot(area, name, {width, 900});
            }
        }
        // The appearance applies to the whole application, so it is set back to light after the
        // last dark picture.
        applyAppearance(Appearance::light);
    }
};

} // namespace wenlo

WENLO_WIDGET_TEST_MAIN(wenlo::TestMetricSection)
#include "tst_metric_section.moc"
